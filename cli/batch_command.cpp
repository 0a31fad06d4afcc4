#include "cli/batch_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/fault.h"
#include "base/number_text.h"
#include "base/version.h"
#include "analysis/lossy_sweep.h"
#include "analysis/smith_chart.h"
#include "analysis/stub_description.h"
#include "analysis/h75_stub_engine.h"
#include "cli/output_file.h"
#include "cli/option_table.h"
#include "cli/usage_error.h"
#include "analysis/parallel_for.h"
#include "analysis/real_text.h"
#include "analysis/svg_plot.h"
#include "analysis/touchstone.h"
#include "cli/stub_json.h"

namespace strav {

namespace {

/// The model as the sweep and the solve of the core and the lossy walk take it.
struct ModelOptions {
  LineModelKind model = LineModelKind::h75;
  LineSubstrate losses;
};

int calcUsageError(const std::string& reason) {
  return reportUsageError(commandName(CommandId::calc), UsageError(reason));
}

}  // namespace

std::string versionMember() {
  return "\"version\": " + jsonString(kStravVersion);
}

BatchOptions batchOptionsFrom(const ParsedOptions& given) {
  BatchOptions options;
  if (const GivenOption* sweep = given.last(OptionId::sweep)) options.sweep = sweep->grid;
  options.logarithmic = given.has(OptionId::log);
  options.json = given.has(OptionId::json);
  options.touchstonePath = given.text(OptionId::touchstone);
  options.z0 = given.real(OptionId::z0, options.z0);
  options.plotPath = given.text(OptionId::plot);
  if (const GivenOption* ylim = given.last(OptionId::ylim))
    options.plotLimits = std::pair{ylim->low, ylim->high};
  options.smithPath = given.text(OptionId::smith);
  options.solveLength = given.has(OptionId::solveL);
  options.jobs = given.whole(OptionId::jobs, 0);
  const std::pair<OptionId, LengthGoal> targets[] = {
      {OptionId::targetX, LengthGoal::kReactance},
      {OptionId::targetC, LengthGoal::kCapacitance},
      {OptionId::targetL, LengthGoal::kInductance},
      {OptionId::targetFres, LengthGoal::kResonance}};
  for (const auto& [option, goal] : targets) {
    const std::optional<double> value = given.real(option);
    if (!value) continue;
    if (options.target) throw UsageError("--solve-l takes one target");
    options.target = LengthTarget{goal, given.single(option, 0)};
    options.targetValue = *value;
  }

  if (options.sweep && options.solveLength)
    throw UsageError("--sweep and --solve-l cannot be combined");
  if (!options.sweep && (options.logarithmic || options.json || options.touchstonePath ||
                         options.plotPath || options.smithPath))
    throw UsageError("--log, --json, --touchstone, --plot and --smith need --sweep");
  if (options.plotLimits && !options.plotPath) throw UsageError("--ylim needs --plot");
  if (given.has(OptionId::z0) && !options.touchstonePath && !options.smithPath)
    throw UsageError("--z0 needs --touchstone or --smith");
  if (options.jobs != 0 && !options.sweep && !options.solveLength)
    throw UsageError("--jobs needs --sweep or --solve-l");
  if (!options.solveLength && options.target)
    throw UsageError("--target-X, --target-C, --target-L and --target-fres need --solve-l");
  if (options.solveLength && !options.target)
    throw UsageError(
        "--solve-l needs a target: --target-X, --target-C, --target-L or --target-fres");
  return options;
}

namespace {

/// The lines that name the stub in the files written of it (Touchstone comments, plot captions).
std::vector<std::string> stubDescription(const LineModelEntry& model, const StubSpec& spec) {
  const std::unique_ptr<StubEngine> engine = model.engine(spec);
  const StubSpec& s = engine->stub();
  const auto number = [&engine](double value) { return modelNumber(value, engine->precision()); };
  std::string end = "none (a short)";
  switch (s.end.kind) {
    case EndKind::capacitance:
      end = "C " + number(s.end.value) + " pF" + (s.end.value == 0 ? " (an open end)" : "");
      break;
    case EndKind::inductance:
      end = "L " + number(s.end.value) + " nH";
      break;
    case EndKind::reactance:
      end = "X " + number(s.end.value) + " ohm";
      break;
    case EndKind::shorted:
      break;
  }
  const Substrate& substrate = s.substrate;
  std::vector<std::string> lines = {
      std::string("STRAV ") + kStravVersion,
      "model: " + model.name() + " (" + model.description() + ")",
      "substrate: Er " + number(substrate.Er) + ", h " + number(substrate.h_mm) + " mm, t " +
          number(substrate.t_um) + " um",
      "strip: w1 " + number(s.w1_mm) + " mm (end 1), w2 " + number(s.w2_mm) + " mm (end 2), l " +
          number(s.l_mm) + " mm, n " + std::to_string(s.n) + (s.n == 1 ? " section" : " sections"),
      "termination at end 2: " + end + "; open-end extension " +
          (s.fringing ? "added (fringing on)" : "not added (fringing off)"),
      model.lossy() ? "losses: tan d " + number(substrate.tand) + ", rho " +
                          number(substrate.rho_ohm_m) + " ohm m, roughness " +
                          number(substrate.rough_um) + " um RMS"
                    : "losses: none (the model is lossless)"};
  return lines;
}

/// At each frequency what end 1 sees, from the engine of the stub, as the rows the writers take.
std::vector<SweepPoint> sweepRows(const LineModelEntry& model, const StubSpec& stub,
                                  const std::vector<float>& frequencies, int jobs) {
  const std::unique_ptr<StubEngine> engine = model.engine(stub);
  std::vector<SweepPoint> rows(frequencies.size());
  parallelFor(rows.size(), jobs, [&](std::size_t i) {
    SweepPoint& row = rows[i];
    row.f = frequencies[i];
    const Outcome<EndOneView> view = engine->at(frequencies[i]);
    if (!view) {
      row.fault = view.reason();
      return;
    }
    row.X1 = static_cast<float>(view->X1_ohm);
    row.C1 = static_cast<float>(view->C1_pF);
    row.L1 = static_cast<float>(view->L1_nH);
    if (!view->lossless) row.Z1 = view->Z1_ohm;
    row.warnings = view->warnings;
  });
  return rows;
}

/// The sweep's JSON: the model and the stub (its inputs but f), and the rows.
std::string sweepObject(const LineModelEntry& model, const StubSpec& stub,
                        const std::vector<SweepPoint>& rows) {
  const std::unique_ptr<StubEngine> engine = model.engine(stub);
  VocabularyObject object(model.name(), engine->precision());
  addStubInputs(object, *engine, model.lossy(), false);
  std::string list = sweepJson(rows);
  while (!list.empty() && list.back() == '\n') list.pop_back();
  object.json("rows", list);
  return object.finish() + "\n";
}

int runSweepCommand(const BatchOptions& options, const LineModelEntry& entry,
                    const StubSpec& stub) {
  std::vector<float> frequencies;
  try {
    SweepRange range;
    range.first = static_cast<float>(options.sweep->first_MHz);
    range.last = static_cast<float>(options.sweep->last_MHz);
    range.count = options.sweep->count;
    range.logarithmic = options.logarithmic;
    frequencies = sweepFrequencies(range);
  } catch (const std::invalid_argument& e) {
    return calcUsageError(e.what());
  }
  const bool lossy = entry.lossy();
  const std::vector<SweepPoint> rows = sweepRows(entry, stub, frequencies, options.jobs);
  if (lossy && !options.json) {
    // The JSON rows carry their warnings; the CSV's go to standard error, each once.
    std::vector<std::string> said;
    for (const SweepPoint& row : rows)
      for (const std::string& warning : row.warnings)
        if (std::find(said.begin(), said.end(), warning) == said.end()) {
          said.push_back(warning);
          std::fprintf(stderr, "strav calc: warning: %s\n", warning.c_str());
        }
  }
  const std::string table = options.json ? sweepObject(entry, stub, rows) : sweepCsv(rows);
  std::fwrite(table.data(), 1, table.size(), stdout);
  const std::vector<std::string> description = stubDescription(entry, stub);
  int status = 0;
  if (options.touchstonePath) {
    if (std::none_of(rows.begin(), rows.end(), [](const SweepPoint& row) { return row.ok(); })) {
      std::fprintf(stderr, "strav calc: %s not written: no frequency of the sweep gave a result\n",
                   options.touchstonePath->c_str());
      status = 1;
    } else if (!writeOutputFile(*options.touchstonePath,
                                touchstoneText(rows, options.z0, description), "strav calc")) {
      status = 1;
    }
  }
  if (options.plotPath) {
    ReactancePlotOptions plot;
    plot.logarithmicFrequency = options.logarithmic;
    plot.reactanceLimits = options.plotLimits;
    plot.caption = description;
    if (!writeOutputFile(*options.plotPath, reactancePlotSvg(rows, plot), "strav calc")) status = 1;
  }
  if (options.smithPath &&
      !writeOutputFile(*options.smithPath, smithChartSvg(rows, options.z0, description),
                       "strav calc"))
    status = 1;
  return status;
}

/// The quantity a length goal sets, by its key.
const char* goalKey(LengthGoal goal) {
  switch (goal) {
    case LengthGoal::kReactance:
      return "X1_ohm";
    case LengthGoal::kCapacitance:
      return "C1_pF";
    case LengthGoal::kInductance:
      return "L1_nH";
    case LengthGoal::kResonance:
      break;
  }
  return "fres_MHz";
}

/// The stub at the length found, as `strav calc` computes it there: its inputs (for a resonance
/// goal with f at the target, where the termination is converted), what end 1 sees at f, and for
/// a resonance goal the resonance itself.
int printSolution(const BatchOptions& options, const LineModelEntry& model, StubSpec stub,
                  float l, int steps) {
  const LengthTarget& target = *options.target;
  const bool resonanceGoal = target.goal == LengthGoal::kResonance;
  StubSingles singles = stub.singles.value_or(StubSingles{});
  stub.l_mm = l;
  singles.l_mm = l;
  if (resonanceGoal) {
    stub.f_MHz = options.targetValue;
    singles.f_MHz = target.value;
  }
  stub.singles = singles;
  const std::unique_ptr<StubEngine> engine = model.engine(stub);
  const Outcome<EndOneView> view = engine->at(engine->stub().f_MHz);
  if (!view) {
    std::fprintf(stderr, "strav calc: --solve-l: at l = %s mm: %s\n", realText(l).c_str(),
                 view.reason().c_str());
    return 1;
  }
  VocabularyObject object(model.name(), engine->precision());
  addStubInputs(object, *engine, model.lossy());
  object.text("goal", goalKey(target.goal));
  object.number("target", options.targetValue);
  const Outcome<SeriesResonanceView> found =
      resonanceGoal ? engine->resonance() : Outcome<SeriesResonanceView>(Failure{});
  const double reached = resonanceGoal ? (found ? found->fres_MHz : 0)
                         : target.goal == LengthGoal::kReactance   ? view->X1_ohm
                         : target.goal == LengthGoal::kCapacitance ? view->C1_pF
                                                                   : view->L1_nH;
  if (resonanceGoal && !found)
    object.json("reached", "null");
  else
    object.number("reached", reached);
  addEndOneView(object, *view);
  std::vector<std::string> warnings = view->warnings;
  if (resonanceGoal) {
    addResonance(object, found, model.lossy());
    if (found)
      for (const std::string& warning : found->warnings)
        if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
          warnings.push_back(warning);
  }
  object.integer("steps", steps);
  object.json("warnings", jsonStringList(warnings));
  std::printf("%s\n", object.finish().c_str());
  return 0;
}

int runSolveCommand(const BatchOptions& options, const StubState& inputs,
                    const ModelOptions& model, const LineModelEntry& entry,
                    const StubSpec& stub) {
  try {
    const LengthSolution solution =
        model.model == LineModelKind::hjkj
            ? solveLossyLength(lossyStubFromState(inputs, model.model, model.losses), inputs.f,
                               *options.target, options.jobs)
            : solveLength(inputs, *options.target, options.jobs);
    return printSolution(options, entry, stub, solution.l, solution.steps);
  } catch (const NoLengthFound& e) {
    std::fprintf(stderr, "strav calc: --solve-l: %s\n", e.what());
    return 1;
  } catch (const Fault& fault) {
    std::fprintf(stderr, "strav calc: --solve-l: %s\n", fault.what());
    return 1;
  }
}

}  // namespace

int runBatch(const BatchOptions& options, const LineModelEntry& entry, const StubSpec& stub) {
  if (options.sweep) return runSweepCommand(options, entry, stub);
  // The length solver walks the screen's record or the lossy walk of hjkj.
  const std::optional<LineModelKind> kind = lineModelFromName(entry.name());
  if (!kind)
    return calcUsageError("--solve-l solves on --model h75 or hjkj, not on " + entry.name());
  ModelOptions model;
  model.model = *kind;
  model.losses.tand = stub.substrate.tand;
  model.losses.rho = stub.substrate.rho_ohm_m;
  model.losses.rough_um = stub.substrate.rough_um;
  return runSolveCommand(options, screenRecordOf(stub), model, entry, stub);
}

}  // namespace strav
