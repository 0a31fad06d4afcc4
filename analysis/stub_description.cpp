#include "analysis/stub_description.h"

#include "analysis/real_text.h"
#include "base/version.h"

namespace strav {
namespace {

std::string termination(const StubState& s) {
  if (s.terminationKind == TerminationKind::kC)
    return "C " + realText(s.enteredC) + " pF" + (s.enteredC == 0 ? " (an open end)" : "");
  if (s.terminationKind == TerminationKind::kL) return "L " + realText(s.enteredL) + " nH";
  if (s.terminationKind == TerminationKind::kX) return "X " + realText(s.enteredX) + " ohm";
  return "none (a short)";
}

}  // namespace

std::vector<std::string> describeStub(const StubState& s, LineModelKind model,
                                      const LineSubstrate& losses) {
  std::vector<std::string> lines;
  lines.push_back(std::string("STRAV ") + kStravVersion);
  lines.push_back(model == LineModelKind::h75
                      ? "model: h75 (the screen's quasi-static, lossless model)"
                      : "model: hjkj (Hammerstad-Jensen, Kirschning-Jansen dispersion, lossy)");
  lines.push_back("substrate: Er " + realText(s.Er) + ", h " + realText(s.h) + " mm, t " +
                  realText(s.t) + " um");
  lines.push_back("strip: w1 " + realText(s.w1) + " mm (end 1), w2 " + realText(s.w2) +
                  " mm (end 2), l " + realText(s.l) + " mm, n " + std::to_string(s.n) +
                  (s.n == 1 ? " section" : " sections"));
  lines.push_back("termination at end 2: " + termination(s) + "; open-end extension " +
                  (s.fringingOn ? "added (fringing on)" : "not added (fringing off)"));
  if (model == LineModelKind::h75) {
    lines.push_back("losses: none (the model is lossless)");
  } else {
    lines.push_back("losses: tan d " + realText(losses.tand) + ", rho " +
                    realText(losses.rho) + " ohm m, roughness " +
                    realText(losses.rough_um) + " um RMS");
  }
  return lines;
}

}  // namespace strav
