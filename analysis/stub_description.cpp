#include "analysis/stub_description.h"

#include <cstdio>

#include "analysis/version.h"

namespace strav {
namespace {

std::string shortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

std::string termination(const StubState& s) {
  if (s.terminationKind == TerminationKind::kC)
    return "C " + shortNumber(s.enteredC) + " pF" + (s.enteredC == 0 ? " (an open end)" : "");
  if (s.terminationKind == TerminationKind::kL) return "L " + shortNumber(s.enteredL) + " nH";
  if (s.terminationKind == TerminationKind::kX) return "X " + shortNumber(s.enteredX) + " ohm";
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
  lines.push_back("substrate: Er " + shortNumber(s.Er) + ", h " + shortNumber(s.h) + " mm, t " +
                  shortNumber(s.t) + " um");
  lines.push_back("strip: w1 " + shortNumber(s.w1) + " mm (end 1), w2 " + shortNumber(s.w2) +
                  " mm (end 2), l " + shortNumber(s.l) + " mm, n " + std::to_string(s.n) +
                  (s.n == 1 ? " section" : " sections"));
  lines.push_back("termination at end 2: " + termination(s) + "; open-end extension " +
                  (s.fringingOn ? "added (fringing on)" : "not added (fringing off)"));
  if (model == LineModelKind::h75) {
    lines.push_back("losses: none (the model is lossless)");
  } else {
    lines.push_back("losses: tan d " + shortNumber(losses.tand) + ", rho " +
                    shortNumber(losses.rho) + " ohm m, roughness " +
                    shortNumber(losses.rough_um) + " um RMS");
  }
  return lines;
}

}  // namespace strav
