#include "cli/batch_command.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/batch_json.h"
#include "analysis/smith_chart.h"
#include "analysis/stub_description.h"
#include "analysis/svg_plot.h"
#include "analysis/sweep_csv.h"
#include "analysis/touchstone.h"
#include "cli/option_table.h"
#include "cli/output_file.h"
#include "cli/usage_error.h"

namespace strav {
namespace {

int calcUsageError(const std::string& reason) {
  return reportUsageError(commandName(CommandId::calc), UsageError(reason));
}

}  // namespace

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
    const GivenOption* target = given.last(option);
    if (!target) continue;
    if (options.target) throw UsageError("--solve-l takes one target");
    options.target = LengthTarget{goal, target->number, target->single};
  }

  if (options.sweep && options.solveLength)
    throw UsageError("--sweep and --solve-l cannot be combined");
  if (!options.sweep && (options.logarithmic || options.json || options.touchstonePath ||
                         options.plotPath || options.smithPath))
    throw UsageError("--log, --json, --touchstone, --plot and --smith need --sweep");
  if (options.plotLimits && !options.plotPath) throw UsageError("--ylim needs --plot");
  if (given.has(OptionId::z0) && !options.touchstonePath && !options.smithPath)
    throw UsageError("--z0 needs --touchstone or --smith");
  if (options.jobs != 0 && !options.sweep && !options.solveLength &&
      !given.has(OptionId::tolerance))
    throw UsageError("--jobs needs --sweep, --solve-l or --tolerance");
  if (!options.solveLength && options.target)
    throw UsageError("--target-X, --target-C, --target-L and --target-fres need --solve-l");
  if (options.solveLength && !options.target)
    throw UsageError(
        "--solve-l needs a target: --target-X, --target-C, --target-L or --target-fres");
  return options;
}

namespace {

int runSweepCommand(const BatchOptions& options, const StubEngine& engine) {
  // Two files of one name, or the settings file: refused before anything is computed or written.
  std::vector<NamedOutput> outputs;
  if (options.touchstonePath) outputs.push_back({"--touchstone", *options.touchstonePath});
  if (options.plotPath) outputs.push_back({"--plot", *options.plotPath});
  if (options.smithPath) outputs.push_back({"--smith", *options.smithPath});
  if (const std::string mistake = outputPathsMistake(outputs); !mistake.empty())
    return calcUsageError(mistake);
  const SweepGrid& typed = *options.sweep;
  SweepRange range;
  range.first_MHz = typed.first_MHz;
  range.last_MHz = typed.last_MHz;
  range.count = typed.count;
  range.logarithmic = options.logarithmic;
  range.firstSingle = typed.firstSingle;
  range.lastSingle = typed.lastSingle;
  const Outcome<std::vector<double>> grid = sweepFrequencies(range, engine.precision());
  if (!grid) return calcUsageError("--sweep " + typed.text + ": " + grid.reason());
  const std::vector<double>& frequencies = *grid;
  const Sweep sweep = runSweep(engine, frequencies, options.jobs);
  if (!options.json) {
    // The JSON rows carry their warnings; the CSV's go to standard error, each once.
    std::vector<std::string> said;
    for (const SweepRow& row : sweep.rows)
      if (row.ok())
        for (const std::string& warning : row.view->warnings)
          if (std::find(said.begin(), said.end(), warning) == said.end()) {
            said.push_back(warning);
            std::fprintf(stderr, "strav calc: warning: %s\n", warning.c_str());
          }
  }
  const std::string table = options.json ? sweepJson(engine, sweep) + "\n" : sweepCsv(sweep);
  std::fwrite(table.data(), 1, table.size(), stdout);
  // The table names each row's failure; a sweep of which no row gave a result has failed.
  const bool anyResult =
      std::any_of(sweep.rows.begin(), sweep.rows.end(), [](const SweepRow& row) { return row.ok(); });
  if (!anyResult) std::fputs("strav calc: no frequency of the sweep gave a result\n", stderr);
  const std::vector<std::string> description = describeStub(engine);
  int status = anyResult ? 0 : 1;
  if (options.touchstonePath) {
    if (!anyResult) {
      std::fprintf(stderr, "strav calc: %s not written: no frequency of the sweep gave a result\n",
                   options.touchstonePath->c_str());
      status = 1;
    } else if (!writeOutputFile(*options.touchstonePath,
                                touchstoneText(sweep, options.z0, description), "strav calc")) {
      status = 1;
    }
  }
  if (options.plotPath) {
    ReactancePlotOptions plot;
    plot.logarithmicFrequency = options.logarithmic;
    plot.reactanceLimits = options.plotLimits;
    plot.caption = description;
    if (!writeOutputFile(*options.plotPath, reactancePlotSvg(sweep.rows, plot), "strav calc"))
      status = 1;
  }
  if (options.smithPath) {
    // The curve between the rows follows the stub, evaluated at further frequencies.
    const SweepEvaluator evaluate = [&](const std::vector<double>& more) {
      return runSweep(engine, more, options.jobs).rows;
    };
    if (!writeOutputFile(*options.smithPath,
                         smithChartSvg(sweep.rows, options.z0, description, evaluate),
                         "strav calc"))
      status = 1;
  }
  return status;
}

int runSolveCommand(const BatchOptions& options, const StubEngine& engine) {
  const Outcome<LengthSolution> solution = solveLength(engine, *options.target, options.jobs);
  if (!solution) {
    std::fprintf(stderr, "strav calc: --solve-l: %s\n", solution.reason().c_str());
    return 1;
  }
  std::printf("%s\n", solveJson(engine, *options.target, *solution).c_str());
  return 0;
}

}  // namespace

int runBatch(const BatchOptions& options, const StubEngine& engine) {
  return options.sweep ? runSweepCommand(options, engine) : runSolveCommand(options, engine);
}

}  // namespace strav
