#include "cli/stub_json.h"

#include <cmath>
#include <limits>

#include "base/version.h"

namespace strav {

std::string modelNumber(double value, Precision precision) {
  // A single widened is written as that single; what a single-precision model computes on top of
  // its singles in double (a wavelength, a loss) stays a double.
  const bool single = precision == Precision::single && std::isfinite(value) &&
                      std::fabs(value) <= std::numeric_limits<float>::max() &&
                      static_cast<double>(static_cast<float>(value)) == value;
  return single ? jsonReal(static_cast<float>(value)) : jsonReal(value);
}

VocabularyObject::VocabularyObject(const std::string& model, Precision precision)
    : precision_(precision) {
  object_.text("version", kStravVersion);
  object_.text("model", model);
}

namespace {

struct EndNames {
  const char* kind;
  const char* valueKey;  ///< null for a short
};

EndNames endNames(EndKind kind) {
  switch (kind) {
    case EndKind::capacitance:
      return {"C", "C2_pF"};
    case EndKind::inductance:
      return {"L", "L2_nH"};
    case EndKind::reactance:
      return {"X", "X2_ohm"};
    case EndKind::shorted:
      break;
  }
  return {"short", nullptr};
}

}  // namespace

void addStubInputs(VocabularyObject& object, const StubEngine& engine, bool lossy,
                   bool withFrequency) {
  const StubSpec& stub = engine.stub();
  const Substrate& substrate = stub.substrate;
  object.number("Er", substrate.Er);
  object.number("h_mm", substrate.h_mm);
  object.number("t_um", substrate.t_um);
  object.number("w1_mm", stub.w1_mm);
  object.number("w2_mm", stub.w2_mm);
  object.integer("n", stub.n);
  object.number("l_mm", stub.l_mm);
  if (withFrequency) object.number("f_MHz", stub.f_MHz);
  const EndNames end = endNames(stub.end.kind);
  object.text("termination", end.kind);
  if (end.valueKey) object.number(end.valueKey, stub.end.value);
  object.flag("fringing", stub.fringing);
  if (lossy) {
    object.number("tand", substrate.tand);
    object.number("rho_ohm_m", substrate.rho_ohm_m);
    object.number("rough_um", substrate.rough_um);
  }
}

void addEndOneView(VocabularyObject& object, const EndOneView& view) {
  object.number("X1_ohm", view.X1_ohm);
  if (!view.lossless) object.number("R1_ohm", view.R1_ohm);
  object.number("C1_pF", view.C1_pF);
  object.number("L1_nH", view.L1_nH);
  object.number("Zo_ohm", view.Zo_ohm);
  object.number("eeff", view.eeff);
  object.number("vf", view.vf);
  object.number("dl_mm", view.dl_mm);
}

void addResonance(VocabularyObject& object, const Outcome<SeriesResonanceView>& resonance,
                  bool lossy) {
  if (!resonance) {
    object.json("fres_MHz", "null");
    object.text("reason", resonance.reason());
    return;
  }
  const SeriesResonanceView& found = *resonance;
  object.number("fres_MHz", found.fres_MHz);
  object.flag("converged", found.converged);
  object.json("Q", found.Q ? jsonReal(*found.Q) : "null");
  if (lossy) object.number("R1_fres_ohm", found.R1_at_fres_ohm);
  object.json("dX1_df_ohm_MHz",
              found.dX1_df_ohm_per_MHz ? jsonReal(*found.dX1_df_ohm_per_MHz) : "null");
  object.integer("evaluations", found.evaluations);
}

}  // namespace strav
