#pragma once
// The JSON of the batch commands, in one vocabulary (docs/vocabulary.md): every quantity under
// one key with its unit in the name (h_mm, f_MHz, X1_ohm; dimensionless ones bare: Er, eeff, Q),
// booleans as true/false, "version" and "model" first in every object, the numbers at the
// model's precision, and never a number that is not finite (null, with a "reason"). The screen's
// record under its own names is analysis/state_json.h, for --state only.

#include <optional>
#include <string>

#include "analysis/line_models/synthesis.h"
#include "analysis/solve_length.h"
#include "analysis/stub_engine.h"
#include "analysis/sweep.h"

namespace strav {

/// `strav calc`: the stub, what end 1 sees at f, and with `resonance` the series resonance (or
/// "fres_MHz": null and the reason there is none), then "warnings".
std::string calcJson(const StubEngine& engine, const EndOneView& atF,
                     const std::optional<Outcome<SeriesResonanceView>>& resonance);

/// "version", "model" and the stub's inputs as the members of an object of the vocabulary,
/// without its braces: the opening of an object about the stub written elsewhere (a tolerance
/// study's).
std::string stubInputMembers(const StubEngine& engine);

/// What a command prints when its computation broke down: {"version", "model", "fault"}.
std::string faultJson(const std::string& model, const std::string& reason);

/// `--sweep --json`: the stub, then "rows": one object per frequency (f_MHz, X1_ohm, C1_pF,
/// L1_nH, R1_ohm on a lossy model, "warnings"; a row without a result has null numbers and
/// "fault").
std::string sweepJson(const StubEngine& engine, const Sweep& sweep);

/// `--solve-l`: the stub at the length found (l_mm, and f_MHz at the target for fres), "goal",
/// "target", "reached", what end 1 sees there (X1_ohm, C1_pF, L1_nH, R1_ohm on a lossy model),
/// "steps" and "warnings".
std::string solveJson(const StubEngine& engine, const LengthTarget& target,
                      const LengthSolution& solution);

/// `strav line`: the model, the substrate, f_MHz, w_mm, the line (Zo_ohm, eeff, vf,
/// lambda_g_mm, dl_mm, alpha_c_dB_m, alpha_d_dB_m) and "warnings".
std::string lineJson(const UniformLineModel& model, const Substrate& substrate, double w_mm,
                     double f_MHz, const UniformLine& line);

/// `strav synth`: as lineJson at the width found, with "Zo_target_ohm", and with `deg` the
/// length of that electrical length ("deg", "l_mm"), and "steps".
std::string synthJson(const UniformLineModel& model, const Substrate& substrate, double f_MHz,
                      double Zo_target_ohm, const WidthSynthesis& found,
                      std::optional<double> deg);

}  // namespace strav
