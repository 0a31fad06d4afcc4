#include "cli/lossy_calc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/lossy_sweep.h"
#include "analysis/real_text.h"
#include "base/version.h"

namespace strav {

std::vector<std::string> lossyInputErrors(const LossyStub& stub, float f, bool checkF) {
  std::vector<std::string> errors = lossyStubErrors(stub);
  if (checkF && !(f > 0))
    errors.push_back("--f must be above 0 MHz (it is " + realText(f) + ")");
  return errors;
}

int runLossyCalc(const StubState& inputs, const ModelOptions& model, bool resonance) {
  const LossyStub stub = lossyStubFromState(inputs, model.model, model.losses);
  const double f = inputs.f;
  const LossyWalk walk = walkLossyStub(stub, f);
  if (!walk.finite) {
    // As a fault of the screen's model is reported: the reason, exit status 1.
    std::printf("{\"version\": %s, \"fault\": %s}\n", jsonString(kStravVersion).c_str(),
                jsonString(kNoFiniteLine).c_str());
    std::fprintf(stderr, "strav calc: %s\n", kNoFiniteLine);
    return 1;
  }
  std::vector<std::string> warnings = lossyStubWarnings(stub, f);

  JsonObject m;
  m.add("version", jsonString(kStravVersion));
  m.add("model", jsonString(lineModelName(model.model)));
  m.real("Er", inputs.Er);
  m.real("h", inputs.h);
  m.real("t", inputs.t);
  m.real("w1", inputs.w1);
  m.real("w2", inputs.w2);
  m.add("n", std::to_string(inputs.n));
  m.real("l", inputs.l);
  m.real("f", inputs.f);
  m.add("terminationKind", jsonString(terminationKindText(inputs)));
  m.real("enteredC", inputs.enteredC);
  m.real("enteredL", inputs.enteredL);
  m.real("enteredX", inputs.enteredX);
  m.add("fringingOn", inputs.fringingOn ? "1" : "0");
  m.real("tand", model.losses.tand);
  m.real("rho", model.losses.rho);
  m.real("rough", model.losses.rough_um);
  if (walk.Z1.open) {
    // End 1 sees an open circuit: no finite resistance or reactance.
    m.add("C1", "null");
    m.add("L1", "null");
    m.add("X1", "null");
    m.add("R1", "null");
  } else {
    const ReactanceEquivalents eq = equivalentsOfReactance(walk.Z1.Z.imag(), f);
    m.real("C1", eq.C_pF);
    m.real("L1", eq.L_nH);
    m.real("X1", walk.Z1.Z.imag());
    m.real("R1", walk.Z1.Z.real());
  }
  // The line of the section at end 1, as the screen shows Zo for one section.
  m.real("Zo", walk.atEnd1.Zo);
  m.real("eeff", walk.atEnd1.eeff);
  m.real("vf", walk.atEnd1.vf);
  m.real("dl", walk.dl_mm);
  if (resonance) {
    const SeriesResonance found = lossyStubResonance(stub);
    if (found.found) {
      for (const std::string& w : lossyStubWarnings(stub, found.fres_MHz))
        if (std::find(warnings.begin(), warnings.end(), w) == warnings.end()) warnings.push_back(w);
    }
    m.add("fres", found.found ? jsonReal(found.fres_MHz) : "null");
    if (!found.found)
      m.text("reason", "X1 does not rise through 0 below " + realText(found.scannedTo_MHz) +
                           " MHz, as far as the scan went");
    m.add("Q", found.Q ? jsonReal(*found.Q) : "null");
    m.add("R1_fres", found.found ? jsonReal(found.R_ohm) : "null");
    m.add("dX1_df", found.found ? jsonReal(found.dXdf_ohmPerMHz) : "null");
    m.add("converged", found.found && found.converged ? "true" : "false");
    m.add("evaluations", std::to_string(found.evaluations));
    m.real("scanned_to", found.scannedTo_MHz);
  }
  m.add("warnings", jsonStringList(warnings));
  std::printf("%s\n", m.finish().c_str());
  return 0;
}

}  // namespace strav
