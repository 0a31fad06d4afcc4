#pragma once
// Solving for the strip length: the l at which end 1 sees a wanted reactance (or capacitance, or
// inductance) at f, or at which the series resonance lies at a wanted frequency, on any engine.

#include <optional>
#include <string>

#include "analysis/stub_engine.h"

namespace strav {

enum class LengthGoal {
  kReactance,    ///< X1 in ohm at f
  kCapacitance,  ///< C1 in pF at f
  kInductance,   ///< L1 in nH at f
  kResonance,    ///< the series-resonance frequency fres in MHz, as resonance() finds it
};

struct LengthTarget {
  LengthGoal goal = LengthGoal::kReactance;
  double value = 0;
  /// The single the screen stores for the typed target (see StubSingles); without it the
  /// screen's model takes the double rounded.
  std::optional<float> single;
};

struct LengthSolution {
  /// The stub at the length found (and, for fres, at the target frequency): a pass or a
  /// resonance run of this stub gives `atF` and `reached` again, to the last digit.
  StubSpec stub;
  double l_mm = 0;
  double reached = 0;  ///< the goal's quantity at l: X1, C1, L1 (at f), or the fres found
  EndOneView atF;      ///< what end 1 sees at l: at f, or at the target fres
  std::optional<SeriesResonanceView> resonance;  ///< for fres, the resonance found at l
  int steps = 0;                                 ///< the lengths tried
};

/// The shortest length in 0 .. 2 free-space wavelengths (at f, or at the target fres) that
/// reaches the target, refined to the neighbouring lengths the model tells apart (singles on the
/// screen's model, doubles on the others) that bracket it; of the two, the one nearer the
/// target. The search compares the goal's own quantity: X1, C1 or L1 of engine.at(f) at each
/// length.
///
/// For fres the length found makes the walk at exactly the target frequency, with the
/// termination converted there (the load as it is at that frequency), land in the search window
/// |X1| <= 0.01 ohm; the engine's resonance() is then run at that length with f = the target
/// (the screen's model holds the termination there), and its fres is `reached`: within 1 % of
/// the target, or no solution.
///
/// The scan over the grid of lengths runs on up to `jobs` threads (0: every core the process may
/// use); the solution, `steps` included, is the same for any `jobs`. No length: a failure that
/// says why.
Outcome<LengthSolution> solveLength(const StubEngine& engine, const LengthTarget& target,
                                    int jobs = 1);

/// The key of the goal's quantity in the batch outputs: "X1_ohm", "C1_pF", "L1_nH", "fres_MHz".
const char* goalKey(LengthGoal goal);

}  // namespace strav
