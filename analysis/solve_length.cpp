#include "analysis/solve_length.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/lossy_sweep.h"
#include "base/fault.h"
#include "calc/evaluation_pass.h"
#include "calc/line_walk.h"
#include "calc/resonance.h"
#include "calc/termination.h"
#include "analysis/parallel_for.h"
#include "analysis/real_text.h"

namespace strav {
namespace {

// Grid steps per shortest line wavelength: a half wavelength (pole to pole) spans 32 steps, so no
// step holds both a zero of X1 - target and a pole.
constexpr double kStepsPerWavelength = 64.0;
// Lengths searched: this many free-space wavelengths, more than the longest line wavelength by a
// factor, so every value of X1 is met at least once.
constexpr double kWavelengthsSearched = 2.0;

/// The quantity compared with the target at one length: its value, or nothing when the pass
/// faulted there.
using Probe = std::function<std::optional<double>(float l)>;

struct Bracket {
  float below = 0;  ///< a length with value - target <= 0
  float above = 0;  ///< a length with value - target >= 0
  double belowValue = 0;
  double aboveValue = 0;
};

/// A quantity computed in double, in a message: to single precision, as the inputs are given.
std::string shownText(double value) {
  return realText(static_cast<float>(value));
}

std::string lengthText(double mm) {
  return shownText(mm) + " mm";
}

/// The first grid interval in [0, lMax] in which probe - target rises through zero. The probes
/// run ahead on up to `jobs` threads; the scan over their values is the one of a single thread,
/// and `steps` counts the lengths that scan tried.
std::optional<Bracket> firstRise(const Probe& probe, double target, double lMax, double step,
                                 int jobs, int& steps) {
  const int count = static_cast<int>(std::ceil(lMax / step));
  const auto lengthAt = [step](std::size_t k) {
    return static_cast<float>(static_cast<int>(k) * step);
  };
  const std::size_t lengths = static_cast<std::size_t>(count) + 1;
  std::vector<std::optional<double>> values(lengths);
  std::vector<std::atomic<bool>> known(lengths);
  const auto risesAt = [&](std::size_t k) {
    return values[k - 1] && values[k] && *values[k - 1] - target < 0 && *values[k] - target > 0;
  };
  // Where the scan will have stopped at the latest: lengths past a rise or a hit are not needed.
  std::atomic<std::size_t> end{lengths};
  parallelFor(
      lengths, jobs,
      [&](std::size_t k) {
        values[k] = probe(lengthAt(k));
        known[k].store(true);
        if (values[k] && *values[k] - target == 0) lowerEnd(end, k + 1);
        if (k > 0 && known[k - 1].load() && risesAt(k)) lowerEnd(end, k + 1);
        if (k + 1 < lengths && known[k + 1].load() && risesAt(k + 1)) lowerEnd(end, k + 2);
      },
      &end);

  std::optional<double> previous;
  float previousL = 0;
  for (std::size_t k = 0; k < lengths; ++k) {
    const float l = lengthAt(k);
    const std::optional<double> value = values[k];
    ++steps;
    if (value && *value - target == 0) return Bracket{l, l, *value, *value};
    if (value && previous && *previous - target < 0 && *value - target > 0)
      return Bracket{previousL, l, *previous, *value};
    previous = value;
    previousL = l;
  }
  return std::nullopt;
}

/// Halves the bracket until its ends are neighbouring single-precision lengths; returns the end
/// nearer the target.
float refine(const Probe& probe, double target, Bracket bracket, int& steps) {
  while (bracket.below != bracket.above) {
    const float middle = static_cast<float>((double{bracket.below} + bracket.above) / 2);
    if (middle == bracket.below || middle == bracket.above) break;
    const std::optional<double> value = probe(middle);
    ++steps;
    if (!value) break;  // a fault inside the bracket: keep what is known
    if (*value - target <= 0) {
      bracket.below = middle;
      bracket.belowValue = *value;
    } else {
      bracket.above = middle;
      bracket.aboveValue = *value;
    }
  }
  return std::abs(bracket.belowValue - target) <= std::abs(bracket.aboveValue - target)
             ? bracket.below
             : bracket.above;
}

/// The reactance X1 that a capacitance (pF) or inductance (nH) at end 1 has at f, by the same
/// conversions (and signs) as the termination at end 2.
double reactanceOfTarget(const LengthTarget& target, float f) {
  switch (target.goal) {
    case LengthGoal::kCapacitance:
      return -double{reactanceFromC(f, target.value).X};
    case LengthGoal::kInductance:
      return reactanceFromL(f, target.value).X;
    default:
      return target.value;
  }
}

/// The pass of reactance mode at length l (f and the termination as `inputs` hold them).
std::optional<StubState> reactancePass(const StubState& inputs, float l) {
  StubState s = inputs;
  s.l = l;
  s.mode = OperatingMode::kReactance;
  PassObserver quiet;
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, quiet);
  } catch (const Fault&) {
    return std::nullopt;
  }
  return s;
}

double step(double wavelength, float Er) {
  // The line wavelength is at least the free-space one over sqrt(Er), since eeff <= Er.
  return wavelength / (std::sqrt(std::max(double{Er}, 1.0)) * kStepsPerWavelength);
}

LengthSolution solveForReactance(const StubState& inputs, const LengthTarget& target, int jobs) {
  if (!(inputs.f > 0))
    throw NoLengthFound("solving for a reactance, capacitance or inductance needs f above 0 MHz");
  if (target.goal != LengthGoal::kReactance && target.value == 0)
    throw NoLengthFound("a capacitance or inductance target must not be 0");
  const double wanted = reactanceOfTarget(target, inputs.f);
  const double wavelength = kScreenLightSpeed_mm_MHz / inputs.f;
  const double lMax = kWavelengthsSearched * wavelength;
  const Probe probe = [&inputs](float l) -> std::optional<double> {
    const auto s = reactancePass(inputs, l);
    if (!s) return std::nullopt;
    return s->X1;
  };
  LengthSolution solution;
  const auto bracket =
      firstRise(probe, wanted, lMax, step(wavelength, inputs.Er), jobs, solution.steps);
  if (!bracket)
    throw NoLengthFound("no length from 0 to " + lengthText(lMax) + " makes end 1 see X1 = " +
                        shownText(wanted) + " ohm at " + realText(inputs.f) + " MHz");
  solution.l = refine(probe, wanted, *bracket, solution.steps);
  const StubState s = *reactancePass(inputs, solution.l);
  solution.reached = target.goal == LengthGoal::kCapacitance  ? s.C1
                     : target.goal == LengthGoal::kInductance ? s.L1
                                                              : s.X1;
  return solution;
}

/// Catches the converged (or abandoned) step of a resonance search.
class SearchEnd : public PassObserver {
 public:
  void trialJudged(const StubState&, SearchOutcome outcome, float shownFrequency) override {
    if (outcome == SearchOutcome::kConverged || outcome == SearchOutcome::kAbandoned) {
      outcome_ = outcome;
      frequency_ = shownFrequency;
    }
  }
  std::optional<SearchOutcome> outcome_;
  float frequency_ = 0;
};

LengthSolution solveForResonance(const StubState& inputs, const LengthTarget& target, int jobs) {
  const float fTarget = target.value;
  if (!(fTarget > 0)) throw NoLengthFound("a resonance target must be above 0 MHz");
  // The termination as it is at the target frequency, so that the stub resonates there with
  // the load it really has (resonance mode holds it at its reactance at the frequency it was
  // converted at).
  StubState converted = inputs;
  converted.mode = OperatingMode::kReactance;
  converted.f = fTarget;
  try {
    PassObserver quiet;
    runEvaluationPass(converted, EvaluationStart::atTermination, quiet);
  } catch (const Fault& fault) {
    throw NoLengthFound(std::string("the pass at the target frequency faults (") + fault.what() +
                        ")");
  }
  const Probe probe = [&converted, fTarget](float l) -> std::optional<double> {
    StubState s = converted;
    s.l = l;
    s.f = fTarget;
    PassObserver quiet;
    try {
      runEvaluationPass(s, EvaluationStart::atLineWalk, quiet);
    } catch (const Fault&) {
      return std::nullopt;
    }
    return s.X1;
  };
  const double wavelength = kScreenLightSpeed_mm_MHz / fTarget;
  const double lMax = kWavelengthsSearched * wavelength;
  LengthSolution solution;
  const auto bracket =
      firstRise(probe, 0.0, lMax, step(wavelength, inputs.Er), jobs, solution.steps);
  const std::string wantedText = "a series resonance at " + realText(fTarget) + " MHz";
  if (!bracket)
    throw NoLengthFound("no length from 0 to " + lengthText(lMax) + " gives " + wantedText);
  solution.l = refine(probe, 0.0, *bracket, solution.steps);
  const double atTarget = *probe(solution.l);
  if (!(std::abs(atTarget) <= kSearchWindow))
    throw NoLengthFound("no single-precision length gives " + wantedText +
                        ": at l = " + lengthText(solution.l) + " end 1 still sees " +
                        shownText(atTarget) + " ohm there");

  // The search of resonance mode at that length, as `strav calc --resonance --f TARGET` runs it:
  // a pass of reactance mode (the termination converted at the target), then the entry by Tab.
  StubState s = inputs;
  s.l = solution.l;
  s.f = fTarget;
  s.mode = OperatingMode::kReactance;
  SearchEnd end;
  try {
    runEvaluationPass(s, EvaluationStart::atTermination, end);
    s.mode = OperatingMode::kResonance;
    enterResonanceMode(s, end);
  } catch (const Fault& fault) {
    throw NoLengthFound("at l = " + lengthText(solution.l) + " the walk at " + realText(fTarget) +
                        " MHz lies in the search window, but the resonance search there fails (" +
                        fault.what() +
                        "); the search finds a series resonance for an open or capacitive end");
  }
  if (end.outcome_ != SearchOutcome::kConverged)
    throw NoLengthFound("at l = " + lengthText(solution.l) + " the walk at " + realText(fTarget) +
                        " MHz lies in the search window, but the resonance search there ends "
                        "without a resonance");
  solution.reached = end.frequency_;
  // The search starts low and climbs to the lowest resonance; if that is another one, the target
  // is not the resonance the search reports.
  if (std::abs(double{solution.reached} - fTarget) > 0.01 * fTarget)
    throw NoLengthFound("at l = " + lengthText(solution.l) + " the resonance search converges at " +
                        realText(solution.reached) + " MHz, another resonance than " + wantedText);
  return solution;
}

double lossyReactance(const LossyStub& stub, float l, double f) {
  LossyStub at = stub;
  at.l_mm = l;
  const LossyWalk walk = walkLossyStub(at, f);
  return !walk.finite || walk.Z1.open ? std::nan("") : walk.Z1.Z.imag();
}

Probe lossyProbe(const LossyStub& stub, double f) {
  return [stub, f](float l) -> std::optional<double> {
    const double x = lossyReactance(stub, l, f);
    if (!std::isfinite(x)) return std::nullopt;
    return x;
  };
}

}  // namespace

LengthSolution solveLossyLength(const LossyStub& stub, double f_MHz, const LengthTarget& target,
                                int jobs) {
  const auto Er = static_cast<float>(stub.substrate.Er);
  LengthSolution solution;
  if (target.goal != LengthGoal::kResonance) {
    if (target.goal != LengthGoal::kReactance && target.value == 0)
      throw NoLengthFound("a capacitance or inductance target must not be 0");
    const double omega = 2 * 3.141592653589793 * f_MHz;
    const double wanted = target.goal == LengthGoal::kCapacitance ? -1e6 / (omega * target.value)
                          : target.goal == LengthGoal::kInductance ? omega * target.value / 1000
                                                                  : double{target.value};
    const double wavelength = kScreenLightSpeed_mm_MHz / f_MHz;
    const double lMax = kWavelengthsSearched * wavelength;
    const Probe probe = lossyProbe(stub, f_MHz);
    const auto bracket = firstRise(probe, wanted, lMax, step(wavelength, Er), jobs, solution.steps);
    if (!bracket)
      throw NoLengthFound("no length from 0 to " + lengthText(lMax) + " makes end 1 see X1 = " +
                          realText(wanted) + " ohm at " + realText(f_MHz) + " MHz");
    solution.l = refine(probe, wanted, *bracket, solution.steps);
    const double x = lossyReactance(stub, solution.l, f_MHz);
    const ReactanceEquivalents eq = equivalentsOfReactance(x, f_MHz);
    solution.reached = static_cast<float>(target.goal == LengthGoal::kCapacitance  ? eq.C_pF
                                          : target.goal == LengthGoal::kInductance ? eq.L_nH
                                                                                   : x);
    return solution;
  }
  const float fTarget = target.value;
  if (!(fTarget > 0)) throw NoLengthFound("a resonance target must be above 0 MHz");
  const double wavelength = kScreenLightSpeed_mm_MHz / fTarget;
  const double lMax = kWavelengthsSearched * wavelength;
  const Probe probe = lossyProbe(stub, fTarget);
  const auto bracket = firstRise(probe, 0.0, lMax, step(wavelength, Er), jobs, solution.steps);
  const std::string wantedText = "a series resonance at " + realText(fTarget) + " MHz";
  if (!bracket)
    throw NoLengthFound("no length from 0 to " + lengthText(lMax) + " gives " + wantedText);
  solution.l = refine(probe, 0.0, *bracket, solution.steps);
  const double atTarget = lossyReactance(stub, solution.l, fTarget);
  if (!(std::abs(atTarget) <= kSearchWindow))
    throw NoLengthFound("no single-precision length gives " + wantedText + ": at l = " +
                        lengthText(solution.l) + " end 1 still sees " + realText(atTarget) +
                        " ohm there");
  LossyStub at = stub;
  at.l_mm = solution.l;
  const SeriesResonance found = lossyStubResonance(at);
  if (!found.found)
    throw NoLengthFound("at l = " + lengthText(solution.l) + " the walk at " + realText(fTarget) +
                        " MHz lies in the search window, but no series resonance is found there");
  solution.reached = static_cast<float>(found.fres_MHz);
  if (std::abs(found.fres_MHz - fTarget) > 0.01 * fTarget)
    throw NoLengthFound("at l = " + lengthText(solution.l) + " the lowest series resonance lies at " +
                        realText(found.fres_MHz) + " MHz, another resonance than " + wantedText);
  return solution;
}

LengthSolution solveLength(const StubState& inputs, const LengthTarget& target, int jobs) {
  return target.goal == LengthGoal::kResonance ? solveForResonance(inputs, target, jobs)
                                               : solveForReactance(inputs, target, jobs);
}

}  // namespace strav
