#include "analysis/lossy_walk.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/real_text.h"

namespace strav {

LossyStub lossyStubFromState(const StubState& s, LineModelKind model, const LineSubstrate& losses) {
  LossyStub stub;
  stub.model = model;
  stub.substrate = losses;
  stub.substrate.Er = s.Er;
  stub.substrate.h_mm = s.h;
  stub.substrate.t_um = s.t;
  stub.w1_mm = s.w1;
  stub.w2_mm = s.w2;
  stub.l_mm = s.l;
  stub.n = s.n;
  stub.fringing = s.fringingOn;
  if (s.terminationKind == TerminationKind::kC) {
    stub.end = EndKind::capacitance;
    stub.endValue = s.enteredC;
  } else if (s.terminationKind == TerminationKind::kL) {
    stub.end = EndKind::inductance;
    stub.endValue = s.enteredL;
  } else if (s.terminationKind == TerminationKind::kX) {
    stub.end = EndKind::reactance;
    stub.endValue = s.enteredX;
  } else {
    stub.end = EndKind::shorted;
    stub.endValue = 0;
  }
  return stub;
}

EndImpedance terminationImpedance(const LossyStub& stub, double f_MHz) {
  const double omega = 2 * std::numbers::pi * f_MHz;  // rad/us: pF and nH give ohm below
  switch (stub.end) {
    case EndKind::capacitance:
      if (stub.endValue == 0) return {true, {}};
      return {false, {0, -1e6 / (omega * stub.endValue)}};
    case EndKind::inductance:
      return {false, {0, omega * stub.endValue / 1000}};
    case EndKind::reactance:
      return {false, {0, stub.endValue}};
    case EndKind::shorted:
      break;
  }
  return {false, {0, 0}};
}

EndImpedance walkSections(EndImpedance load, const std::vector<WalkSection>& sections) {
  EndImpedance Z = load;
  for (const WalkSection& section : sections) {
    const std::complex<double> Zc = section.line.Zc;
    const std::complex<double> tanhGl = std::tanh(section.line.gamma * section.length_mm);
    // An open load: the limit of the general form, Zc / tanh(gamma l).
    const std::complex<double> next =
        Z.open ? Zc / tanhGl : Zc * (Z.Z + Zc * tanhGl) / (Zc + Z.Z * tanhGl);
    Z = std::isfinite(next.real()) && std::isfinite(next.imag()) ? EndImpedance{false, next}
                                                                  : EndImpedance{true, {}};
  }
  return Z;
}

LossyWalk walkLossyStub(const LossyStub& stub, double f_MHz) {
  LossyWalk walk;
  walk.atEnd2 = lineProperties(stub.model, stub.substrate, stub.w2_mm, f_MHz);
  walk.dl_mm = walk.atEnd2.dl_mm;
  const int n = std::max(stub.n, 1);
  const double lSection = stub.l_mm / n;
  const double wStep = n == 1 ? 0.0 : (stub.w2_mm - stub.w1_mm) / (n - 1);
  std::vector<WalkSection> sections;
  sections.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    // The last section has exactly w1 (no sum of rounded steps).
    const double w = n == 1 ? stub.w2_mm : (k == n - 1 ? stub.w1_mm : stub.w2_mm - k * wStep);
    const LineProperties properties =
        k == 0 ? walk.atEnd2 : lineProperties(stub.model, stub.substrate, w, f_MHz);
    if (k == n - 1) walk.atEnd1 = properties;
    const double length = k == 0 && stub.fringing ? lSection + walk.dl_mm : lSection;
    const LossyLine line = lossyLine(properties, f_MHz);
    if (!std::isfinite(std::abs(line.Zc)) || !std::isfinite(std::abs(line.gamma)) ||
        !std::isfinite(walk.dl_mm))
      walk.finite = false;
    sections.push_back({line, length});
  }
  walk.Z1 = walkSections(terminationImpedance(stub, f_MHz), sections);
  return walk;
}


std::vector<std::string> lossyStubErrors(const LossyStub& stub) {
  std::vector<std::string> errors;
  const LineSubstrate& s = stub.substrate;
  auto need = [&errors](bool ok, const std::string& sentence) {
    if (!ok) errors.push_back(sentence);
  };
  need(s.Er >= 1, "--Er must be at least 1 (it is " + realText(s.Er) + ")");
  need(s.h_mm > 0, "--h must be above 0 mm (it is " + realText(s.h_mm) + ")");
  need(s.t_um >= 0, "--t must not be negative (it is " + realText(s.t_um) + " um)");
  need(stub.w1_mm > 0, "--w1 must be above 0 mm (it is " + realText(stub.w1_mm) + ")");
  need(stub.w2_mm > 0, "--w2 must be above 0 mm (it is " + realText(stub.w2_mm) + ")");
  need(stub.l_mm > 0, "--l must be above 0 mm (it is " + realText(stub.l_mm) + ")");
  need(stub.n >= 1, "--n must be at least 1 (it is " + std::to_string(stub.n) + ")");
  need(s.tand >= 0, "--tand must not be negative (it is " + realText(s.tand) + ")");
  need(s.rho >= 0, "--rho must not be negative (it is " + realText(s.rho) + " ohm m)");
  need(s.rough_um >= 0, "--rough must not be negative (it is " + realText(s.rough_um) + " um)");
  return errors;
}

std::vector<std::string> lossyStubWarnings(const LossyStub& stub, double f_MHz) {
  std::vector<std::string> all;
  for (const double w : {stub.w1_mm, stub.w2_mm}) {
    for (std::string& warning : validityWarnings(stub.model, stub.substrate, w, f_MHz)) {
      if (std::find(all.begin(), all.end(), warning) == all.end()) all.push_back(std::move(warning));
    }
  }
  return all;
}

bool isLossless(const LineSubstrate& substrate) {
  return substrate.tand == 0 && substrate.rho == 0;
}

}  // namespace strav
