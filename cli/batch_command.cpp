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
    options.target = LengthTarget{goal, static_cast<float>(*value)};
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

int runSweepCommand(const BatchOptions& options, const StubState& inputs,
                    const ModelOptions& model) {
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
  const bool lossy = model.model == LineModelKind::hjkj;
  const std::vector<SweepPoint> rows =
      lossy ? runLossySweep(lossyStubFromState(inputs, model.model, model.losses), frequencies,
                            options.jobs)
            : runSweep(inputs, frequencies, options.jobs);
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
  const std::string table = options.json ? sweepJson(rows) : sweepCsv(rows);
  std::fwrite(table.data(), 1, table.size(), stdout);
  const std::vector<std::string> description = describeStub(inputs, model.model, model.losses);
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

int runSolveCommand(const BatchOptions& options, const StubState& inputs,
                    const ModelOptions& model) {
  try {
    const LengthSolution solution =
        model.model == LineModelKind::hjkj
            ? solveLossyLength(lossyStubFromState(inputs, model.model, model.losses), inputs.f,
                               *options.target, options.jobs)
            : solveLength(inputs, *options.target, options.jobs);
    std::printf("{%s, \"l\": %s, \"reached\": %s, \"steps\": %d}\n", versionMember().c_str(),
                realText(solution.l).c_str(), realText(solution.reached).c_str(), solution.steps);
    return 0;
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
  ModelOptions model;
  model.model = *lineModelFromName(entry.name());
  model.losses.tand = stub.substrate.tand;
  model.losses.rho = stub.substrate.rho_ohm_m;
  model.losses.rough_um = stub.substrate.rough_um;
  const StubState inputs = screenRecordOf(stub);
  return options.sweep ? runSweepCommand(options, inputs, model)
                       : runSolveCommand(options, inputs, model);
}

}  // namespace strav
