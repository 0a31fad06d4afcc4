#include "cli/lossy_calc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/lossy_sweep.h"
#include "analysis/real_text.h"

namespace strav {
namespace {

std::string jsonNumber(double value) {
  return std::isfinite(value) ? realText(value) : std::string("null");
}

/// Writes the fields of one object, a comma before every one but the first.
class Members {
 public:
  void add(const char* name, const std::string& value) {
    text_ += text_.size() > 1 ? ", \"" : "\"";
    text_ += name;
    text_ += "\": ";
    text_ += value;
  }
  void number(const char* name, double value) { add(name, jsonNumber(value)); }
  std::string finish() const { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

}  // namespace

std::string jsonTextList(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i == 0 ? "" : ", ") + jsonString(texts[i]);
  return out + "]";
}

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
    std::printf("{\"fault\": %s}\n", jsonString(kNoFiniteLine).c_str());
    std::fprintf(stderr, "strav calc: %s\n", kNoFiniteLine);
    return 1;
  }
  std::vector<std::string> warnings = lossyStubWarnings(stub, f);

  Members m;
  m.add("model", jsonString(lineModelName(model.model)));
  m.number("Er", inputs.Er);
  m.number("h", inputs.h);
  m.number("t", inputs.t);
  m.number("w1", inputs.w1);
  m.number("w2", inputs.w2);
  m.add("n", std::to_string(inputs.n));
  m.number("l", inputs.l);
  m.number("f", f);
  m.add("terminationKind", jsonString(terminationKindText(inputs)));
  m.number("enteredC", inputs.enteredC);
  m.number("enteredL", inputs.enteredL);
  m.number("enteredX", inputs.enteredX);
  m.add("fringingOn", inputs.fringingOn ? "1" : "0");
  m.number("tand", model.losses.tand);
  m.number("rho", model.losses.rho);
  m.number("rough", model.losses.rough_um);
  if (walk.Z1.open) {
    // End 1 sees an open circuit: no finite resistance or reactance.
    m.add("C1", "null");
    m.add("L1", "null");
    m.add("X1", "null");
    m.add("R1", "null");
  } else {
    const ReactanceEquivalents eq = equivalentsOfReactance(walk.Z1.Z.imag(), f);
    m.number("C1", eq.C_pF);
    m.number("L1", eq.L_nH);
    m.number("X1", walk.Z1.Z.imag());
    m.number("R1", walk.Z1.Z.real());
  }
  // The line of the section at end 1, as the screen shows Zo for one section.
  m.number("Zo", walk.atEnd1.Zo);
  m.number("eeff", walk.atEnd1.eeff);
  m.number("vf", walk.atEnd1.vf);
  m.number("dl", walk.dl_mm);
  if (resonance) {
    const SeriesResonance found = lossyStubResonance(stub);
    if (found.found) {
      for (const std::string& w : lossyStubWarnings(stub, found.fres_MHz))
        if (std::find(warnings.begin(), warnings.end(), w) == warnings.end()) warnings.push_back(w);
    }
    m.add("fres", found.found ? jsonNumber(found.fres_MHz) : "null");
    m.add("Q", found.Q ? jsonNumber(*found.Q) : "null");
    m.add("R1_fres", found.found ? jsonNumber(found.R_ohm) : "null");
    m.add("dX1_df", found.found ? jsonNumber(found.dXdf_ohmPerMHz) : "null");
    m.add("converged", found.found && found.converged ? "true" : "false");
    m.add("evaluations", std::to_string(found.evaluations));
    m.number("scanned_to", found.scannedTo_MHz);
  }
  m.add("warnings", jsonTextList(warnings));
  std::printf("%s\n", m.finish().c_str());
  return 0;
}

}  // namespace strav
