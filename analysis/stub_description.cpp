#include "analysis/stub_description.h"

#include "analysis/json_writer.h"
#include "base/version.h"

namespace strav {
namespace {

std::string termination(const EndTermination& end, Precision p) {
  switch (end.kind) {
    case EndKind::capacitance:
      return "C " + realText(end.value, p) + " pF" + (end.value == 0 ? " (an open end)" : "");
    case EndKind::inductance:
      return "L " + realText(end.value, p) + " nH";
    case EndKind::reactance:
      return "X " + realText(end.value, p) + " ohm";
    case EndKind::shorted:
      break;
  }
  return "none (a short)";
}

}  // namespace

std::vector<std::string> describeStub(const StubEngine& engine) {
  const StubSpec& s = engine.stub();
  const Precision p = engine.precision();
  const LineModelEntry& model = engine.model();
  const auto number = [p](double value) { return realText(value, p); };
  std::vector<std::string> lines;
  lines.push_back(std::string("STRAV ") + kStravVersion);
  lines.push_back("model: " + model.name() + " (" + model.description() + ")");
  lines.push_back("substrate: Er " + number(s.substrate.Er) + ", h " + number(s.substrate.h_mm) +
                  " mm, t " + number(s.substrate.t_um) + " um");
  lines.push_back("strip: w1 " + number(s.w1_mm) + " mm (end 1), w2 " + number(s.w2_mm) +
                  " mm (end 2), l " + number(s.l_mm) + " mm, n " + std::to_string(s.n) +
                  (s.n == 1 ? " section" : " sections"));
  lines.push_back("termination at end 2: " + termination(s.end, p) + "; open-end extension " +
                  (s.fringing ? "added (fringing on)" : "not added (fringing off)"));
  if (!model.lossy()) {
    lines.push_back("losses: none (the model is lossless)");
  } else {
    lines.push_back("losses: tan d " + realText(s.substrate.tand) + ", rho " +
                    realText(s.substrate.rho_ohm_m) + " ohm m, roughness " +
                    realText(s.substrate.rough_um) + " um RMS");
  }
  return lines;
}

}  // namespace strav
