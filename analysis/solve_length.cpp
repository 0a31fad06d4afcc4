#include "analysis/solve_length.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/parallel_for.h"
#include "analysis/json_writer.h"
#include "calc/resonance.h"

namespace strav {
namespace {

// Grid steps per shortest line wavelength: a half wavelength (pole to pole) spans 32 steps, so no
// step holds both a zero of the goal's quantity minus the target and a pole.
constexpr double kStepsPerWavelength = 64.0;
// Lengths searched: this many free-space wavelengths, more than the longest line wavelength by a
// factor, so every value of X1 is met at least once.
constexpr double kWavelengthsSearched = 2.0;
// Where a model takes no zero length, the scan starts this fraction of a step above 0.
constexpr double kFirstLengthSliver = 0x1p-20;

/// The quantity compared with the target at one length: its value, or nothing when the engine
/// gave none there.
using Probe = std::function<std::optional<double>(double l)>;

struct Bracket {
  double below = 0;  ///< a length with value - target <= 0
  double above = 0;  ///< a length with value - target >= 0
  double belowValue = 0;
  double aboveValue = 0;
};

/// A quantity in a message: to single precision, as the inputs are typed.
std::string shownText(double value) { return realText(static_cast<float>(value)); }
std::string lengthText(double mm) { return shownText(mm) + " mm"; }

/// The grid of lengths the scan tries: k steps, at the model's precision; the first one 0, or a
/// sliver above it where the model takes no zero length.
class LengthGrid {
 public:
  LengthGrid(const LineModelEntry& model, double step)
      : step_(step),
        precision_(model.precision()),
        first_(model.range("l_mm").holds(0) ? 0.0 : storedAs(precision_, step * kFirstLengthSliver)) {}
  double at(std::size_t k) const {
    return k == 0 ? first_ : storedAs(precision_, static_cast<double>(k) * step_);
  }

 private:
  double step_;
  Precision precision_;
  double first_;
};

/// The first grid interval in [0, lMax] in which probe - target rises through zero. The probes
/// run ahead on up to `jobs` threads; the scan over their values is the one of a single thread,
/// and `steps` counts the lengths that scan tried.
std::optional<Bracket> firstRise(const Probe& probe, double target, double lMax, double step,
                                 const LengthGrid& grid, int jobs, int& steps) {
  const int count = static_cast<int>(std::ceil(lMax / step));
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
        values[k] = probe(grid.at(k));
        known[k].store(true);
        if (values[k] && *values[k] - target == 0) lowerEnd(end, k + 1);
        if (k > 0 && known[k - 1].load() && risesAt(k)) lowerEnd(end, k + 1);
        if (k + 1 < lengths && known[k + 1].load() && risesAt(k + 1)) lowerEnd(end, k + 2);
      },
      &end);

  std::optional<double> previous;
  double previousL = 0;
  for (std::size_t k = 0; k < lengths; ++k) {
    const double l = grid.at(k);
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

/// Halves the bracket until its ends are neighbouring lengths of the model's precision; returns
/// the end nearer the target.
double refine(const Probe& probe, double target, Bracket bracket, Precision precision,
              int& steps) {
  while (bracket.below != bracket.above) {
    const double middle = storedAs(precision, (bracket.below + bracket.above) / 2);
    if (middle == bracket.below || middle == bracket.above) break;
    const std::optional<double> value = probe(middle);
    ++steps;
    if (!value) break;  // no value inside the bracket: keep what is known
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

double quantityOf(const EndOneView& view, LengthGoal goal) {
  switch (goal) {
    case LengthGoal::kCapacitance:
      return view.C1_pF;
    case LengthGoal::kInductance:
      return view.L1_nH;
    default:
      return view.X1_ohm;
  }
}

double gridStep(double wavelength, double Er) {
  // The line wavelength is at least the free-space one over sqrt(Er), since eeff <= Er.
  return wavelength / (std::sqrt(std::max(Er, 1.0)) * kStepsPerWavelength);
}

/// The goal's quantity of a pass at f on the stub at each length.
Probe passProbe(const LineModelEntry& model, const StubSpec& stub, double f, LengthGoal goal) {
  return [&model, stub, f, goal](double l) -> std::optional<double> {
    const Outcome<EndOneView> view = model.engine(withLength(stub, l))->at(f);
    if (!view) return std::nullopt;
    const double value = quantityOf(*view, goal);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  };
}

Outcome<LengthSolution> solveForQuantity(const StubEngine& engine, LengthGoal goal,
                                         double target, int jobs) {
  const LineModelEntry& model = engine.model();
  const StubSpec& stub = engine.stub();
  const double f = stub.f_MHz;
  if (goal != LengthGoal::kReactance && target == 0)
    return Failure{"a capacitance or inductance target must not be 0"};
  // An inductance is sought as the reactance the model gives it at f: L1 is X1 scaled, with the
  // same rises. A capacitance is sought as C1 itself: C1 = -1/(w X1) rises through a target just
  // past a pole of X1, inside a grid step where X1 itself shows no rise through the target's
  // reactance.
  const LengthGoal compared = goal == LengthGoal::kInductance ? LengthGoal::kReactance : goal;
  const double wanted = goal == LengthGoal::kInductance
                            ? engine.reactanceOf({EndKind::inductance, target}, f)
                            : target;
  const double wavelength = model.freeSpaceWavelength_mm(f);
  const double lMax = kWavelengthsSearched * wavelength;
  const double step = gridStep(wavelength, stub.substrate.Er);
  const Probe probe = passProbe(model, stub, f, compared);
  LengthSolution solution;
  const auto bracket =
      firstRise(probe, wanted, lMax, step, LengthGrid(model, step), jobs, solution.steps);
  if (!bracket)
    return Failure{"no length from 0 to " + lengthText(lMax) + " makes end 1 see " +
                   goalKey(goal) + " = " + shownText(target) + " at " +
                   realText(f, engine.precision()) + " MHz"};
  solution.l_mm = refine(probe, wanted, *bracket, model.precision(), solution.steps);
  solution.stub = withLength(stub, solution.l_mm);
  const Outcome<EndOneView> view = model.engine(solution.stub)->at(f);
  if (!view) return view.failure();
  solution.atF = *view;
  solution.reached = quantityOf(*view, goal);
  return solution;
}

Outcome<LengthSolution> solveForResonance(const StubEngine& engine, double fTarget, int jobs) {
  const LineModelEntry& model = engine.model();
  if (!(fTarget > 0) || !std::isfinite(fTarget))
    return Failure{"a resonance target must be above 0 MHz"};
  // The stub at the target frequency: the termination converted there, so that the stub
  // resonates with the load it really has at that frequency.
  const StubSpec stub = atFrequency(engine.stub(), fTarget);
  const double wavelength = model.freeSpaceWavelength_mm(fTarget);
  const double lMax = kWavelengthsSearched * wavelength;
  const double step = gridStep(wavelength, stub.substrate.Er);
  const Probe probe = passProbe(model, stub, fTarget, LengthGoal::kReactance);
  LengthSolution solution;
  const auto bracket =
      firstRise(probe, 0.0, lMax, step, LengthGrid(model, step), jobs, solution.steps);
  const std::string fText = realText(fTarget, model.precision());
  const std::string wantedText = "a series resonance at " + fText + " MHz";
  if (!bracket) return Failure{"no length from 0 to " + lengthText(lMax) + " gives " + wantedText};
  solution.l_mm = refine(probe, 0.0, *bracket, model.precision(), solution.steps);
  solution.stub = withLength(stub, solution.l_mm);
  const auto solved = model.engine(solution.stub);
  const Outcome<EndOneView> view = solved->at(fTarget);
  if (!view) return view.failure();
  solution.atF = *view;
  const std::string at = "at l = " + lengthText(solution.l_mm);
  if (!(std::abs(view->X1_ohm) <= kSearchWindow))
    return Failure{"no length the model tells apart gives " + wantedText + ": " + at +
                   " end 1 still sees " + shownText(view->X1_ohm) + " ohm there"};

  const Outcome<SeriesResonanceView> found = solved->resonance();
  if (!found)
    return Failure{at + " the walk at " + fText + " MHz lies in the search window, but the " +
                   "resonance search there finds none (" + found.reason() +
                   "); the search finds a series resonance for an open or capacitive end"};
  solution.resonance = *found;
  solution.reached = found->fres_MHz;
  // The search starts low and climbs to the lowest resonance; if that is another one, the target
  // is not the resonance the search reports.
  if (std::abs(solution.reached - fTarget) > 0.01 * fTarget)
    return Failure{at + " the resonance search converges at " + shownText(solution.reached) +
                   " MHz, another resonance than " + wantedText};
  return solution;
}

}  // namespace

const char* goalKey(LengthGoal goal) {
  switch (goal) {
    case LengthGoal::kCapacitance:
      return "C1_pF";
    case LengthGoal::kInductance:
      return "L1_nH";
    case LengthGoal::kResonance:
      return "fres_MHz";
    case LengthGoal::kReactance:
      break;
  }
  return "X1_ohm";
}

Outcome<LengthSolution> solveLength(const StubEngine& engine, const LengthTarget& target,
                                    int jobs) {
  const Precision precision = engine.precision();
  const double value = precision == Precision::single && target.single
                           ? double{*target.single}
                           : storedAs(precision, target.value);
  return target.goal == LengthGoal::kResonance ? solveForResonance(engine, value, jobs)
                                               : solveForQuantity(engine, target.goal, value, jobs);
}

}  // namespace strav
