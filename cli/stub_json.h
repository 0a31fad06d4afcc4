#pragma once
// The batch side's vocabulary in JSON: every command writes the same key, with the same unit, for
// the same quantity (h_mm, f_MHz, X1_ohm, C1_pF, fres_MHz, ...; dimensionless ones bare: Er,
// eeff, Q), booleans as true and false, and opens with "version" and "model". A model's numbers
// are written as it holds them: a single-precision model's as singles, the others' as doubles.

#include <string>

#include "analysis/real_text.h"
#include "analysis/stub_engine.h"

namespace strav {

/// `value` as a JSON number: on a single-precision model a single (widened) as the shortest
/// text of that single, every other value as the shortest text of the double; null for what
/// JSON has no number for.
std::string modelNumber(double value, Precision precision);

/// A JSON object of the vocabulary, opened with "version" and "model".
class VocabularyObject {
 public:
  VocabularyObject(const std::string& model, Precision precision);
  /// A number of the model (an input, a result).
  void number(const char* key, double value) { object_.add(key, modelNumber(value, precision_)); }
  /// A number the model does not hold (a frequency typed, a count): written as a double.
  void exact(const char* key, double value) { object_.real(key, value); }
  void integer(const char* key, long long value) { object_.integer(key, value); }
  void flag(const char* key, bool value) { object_.add(key, value ? "true" : "false"); }
  void text(const char* key, const std::string& value) { object_.text(key, value); }
  void json(const char* key, const std::string& value) { object_.add(key, value); }
  std::string finish() const { return object_.finish(); }

 private:
  JsonObject object_;
  Precision precision_;
};

/// The stub's inputs as the engine computes them: Er, h_mm, t_um, w1_mm, w2_mm, n, l_mm, f_MHz,
/// termination ("short", "C", "L", "X") with C2_pF, L2_nH or X2_ohm,
/// fringing, and the losses (tand, rho_ohm_m, rough_um) where the model computes them.
/// Without `withFrequency` f_MHz is left out (a sweep's rows have their own).
void addStubInputs(VocabularyObject& object, const StubEngine& engine, bool lossy,
                   bool withFrequency = true);

/// What end 1 sees: X1_ohm, R1_ohm (on a lossy model), C1_pF, L1_nH, the line at end 1 (Zo_ohm,
/// eeff, vf) and the open-end extension dl_mm.
void addEndOneView(VocabularyObject& object, const EndOneView& view);

/// The lowest series resonance: fres_MHz (null, with "reason", when there is none), converged,
/// Q, R1_fres_ohm (on a lossy model), dX1_df_ohm_MHz, evaluations.
void addResonance(VocabularyObject& object, const Outcome<SeriesResonanceView>& resonance,
                  bool lossy);

}  // namespace strav
