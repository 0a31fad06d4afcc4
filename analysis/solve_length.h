#pragma once
// Solving for the strip length: the l at which end 1 sees a wanted reactance (or capacitance, or
// inductance) at f, or at which the series resonance lies at a wanted frequency.

#include <stdexcept>
#include <string>

#include "analysis/lossy_walk.h"
#include "calc/stub_state.h"

namespace strav {

enum class LengthGoal {
  kReactance,    ///< X1 in ohm at f
  kCapacitance,  ///< C1 in pF at f
  kInductance,   ///< L1 in nH at f
  kResonance,    ///< the series-resonance frequency fres in MHz, as resonance mode finds it
};

struct LengthTarget {
  LengthGoal goal = LengthGoal::kReactance;
  float value = 0;
};

struct LengthSolution {
  float l = 0;        ///< mm
  float reached = 0;  ///< the goal's quantity at l: X1, C1, L1 (at f), or the fres found
  int steps = 0;      ///< the lengths tried
};

/// No length in the range searched reaches the target (or the target cannot be searched for);
/// the message says which and why.
class NoLengthFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The shortest length in 0 .. 2 free-space wavelengths (at f, or at the target fres) that reaches
/// the target, refined to the neighbouring single-precision lengths that bracket it; of the two,
/// the one nearer the target.
///
/// For X, C and L the value is that of a pass at l with f and the termination converted at f,
/// exactly as the reactance mode shows it. For fres the length found makes the walk at exactly the
/// target frequency, with the termination converted there (the load as it is at that frequency),
/// land in the search window |X1| <= 0.01 ohm; the search of resonance mode is then run at that
/// length from f = the target, and its converged frequency is `reached`. As X1 rises with
/// frequency through the resonance, both lie in the one frequency interval whose walks are inside
/// the window.
///
/// The scan over the grid of lengths runs on up to `jobs` threads (0: every core the process may
/// use); the solution, `steps` included, is the same for any `jobs`.
LengthSolution solveLength(const StubState& inputs, const LengthTarget& target, int jobs = 1);

/// The same on the lossy walk at f (MHz): X1 (or its C or L equivalent) of the walk at f; for fres
/// the walk at the target frequency within the window, and `reached` the series resonance with
/// the load following f (findSeriesResonance) at the length found. The scan runs on up to `jobs`
/// threads as solveLength's does.
LengthSolution solveLossyLength(const LossyStub& stub, double f_MHz, const LengthTarget& target,
                                int jobs = 1);

}  // namespace strav
