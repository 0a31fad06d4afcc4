#include "cli/batch_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/fault.h"
#include "base/number_text.h"
#include "base/version.h"
#include "analysis/batch_json.h"
#include "analysis/smith_chart.h"
#include "analysis/stub_description.h"
#include "analysis/sweep_csv.h"
#include "cli/output_file.h"
#include "cli/option_text.h"
#include "analysis/parallel_for.h"
#include "analysis/json_writer.h"
#include "analysis/svg_plot.h"
#include "analysis/touchstone.h"

namespace strav {

const char* const kBatchHelp =
    "\nsweep, export and length solve (the options above give the inputs):\n"
    "  --sweep F1:F2:N      the reactance-mode pass at N frequencies from F1 to F2 MHz (both\n"
    "                       included), the termination converted at each one as an edit of f "
    "does;\n"
    "                       CSV on standard output: f_MHz,X1_ohm,C1_pF,L1_nH (hjkj adds R1_ohm\n"
    "                       and says its warnings on standard error; a last column\n"
    "                       \"fault\" names the fault of a row whose pass faulted; the sweep goes "
    "on)\n"
    "  --log                logarithmic steps (equal ratios; F1 and F2 above 0)\n"
    "  --json               with --sweep: one JSON object, the stub and its \"rows\" (the same\n"
    "                       keys as the CSV's columns)\n"
    "  --touchstone FILE    also write the one-port seen at end 1, S11 of the lossless reactance\n"
    "                       jX1 (with hjkj of R1 + jX1) against Z0, as a Touchstone 1.1 file\n"
    "                       (# MHZ S RI R 50)\n"
    "  --z0 OHM             the reference impedance of the Touchstone file and the Smith chart\n"
    "                       (default 50)\n"
    "  --plot FILE          also write an SVG plot of X1 against f, the series resonances (X1\n"
    "                       rising through 0, interpolated between rows) marked and labelled\n"
    "  --ylim LOW:HIGH      with --plot: the reactance axis from LOW to HIGH ohm\n"
    "  --smith FILE         also write S11 of the sweep (against Z0) on a Smith chart, SVG, the\n"
    "                       ends and the series resonances marked in MHz\n"
    "                       (the Touchstone file and the plots name the stub and the version)\n"
    "  --solve-l            the shortest length l in 0 to 2 free-space wavelengths that reaches\n"
    "                       one target, refined to the lengths the model tells apart; prints the\n"
    "                       stub at that length (l_mm), goal, target, reached (the value there),\n"
    "                       X1_ohm, C1_pF, L1_nH (R1_ohm on a lossy model) and steps\n"
    "    --target-X OHM     end 1 sees X1 = OHM at f\n"
    "    --target-C PF      end 1 sees C1 = PF at f\n"
    "    --target-L NH      end 1 sees L1 = NH at f\n"
    "    --target-fres MHZ  the series resonance at MHZ: the walk at exactly MHZ, the termination\n"
    "                       converted at MHZ (the load follows f), lies in the search window\n"
    "                       |X1| <= 0.01 ohm; \"reached\" is the fres that --resonance --f MHZ\n"
    "                       reports at l (h75), or the resonance with the load following f (hjkj)\n"
    "                       when no length reaches the target: a message, exit status 1\n"
    "  --jobs N             with --sweep, --solve-l or --tolerance: compute on N threads (every\n"
    "                       core the process may use); the output is the same for any N\n"
    "examples:\n"
    "  strav calc --C 0 --fringing --sweep 100:6000:60 --touchstone stub.s1p --plot stub.svg\n"
    "  strav calc --C 0 --fringing --solve-l --target-fres 3000\n";

int calcUsageError(const std::string& reason) {
  std::fprintf(stderr, "strav calc: %s (strav calc --help lists the options)\n", reason.c_str());
  return 2;
}

std::string versionMember() {
  return "\"version\": " + jsonString(kStravVersion);
}

namespace {

/// The number an option's value holds (blanks around it allowed), or a usage error.
NumberText numberText(const std::string& name, const std::string& typed) {
  std::optional<NumberText> number = wholeNumber(typed);
  if (!number)
    throw BatchUsageError(name + ": not a number: \"" + typed + "\"");
  return std::move(*number);
}

/// A target as both kinds of model read it: the double and the single the screen stores.
LengthTarget targetOption(LengthGoal goal, const std::string& name, const std::string& typed) {
  const NumberText number = numberText(name, typed);
  LengthTarget target;
  target.goal = goal;
  target.value = std::strtod(number.normalized.c_str(), nullptr);
  try {
    target.single = singleFromNumber(number);
  } catch (const Fault&) {
    throw BatchUsageError(name + ": out of range: " + typed);
  }
  return target;
}

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

/// One frequency of "F1:F2:N": the double and the single of the typed text.
std::pair<double, float> frequencyFromText(std::string_view typed, std::string_view whole) {
  const std::string_view text = withoutBlanks(typed);
  const auto number = wholeNumber(text);
  if (!number)
    throw BatchUsageError("--sweep " + std::string(whole) + ": \"" + std::string(text) +
                          "\" is not a frequency in MHz");
  try {
    return {std::strtod(number->normalized.c_str(), nullptr), singleFromNumber(*number)};
  } catch (const Fault&) {
    throw BatchUsageError("--sweep " + std::string(whole) + ": \"" + std::string(text) +
                          "\" is beyond the single-precision range");
  }
}

int countFromText(std::string_view typed, std::string_view whole) {
  const std::string_view text = withoutBlanks(typed);
  int count = 0;
  bool digits = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    count = count * 10 + (c - '0');
    if (count > kMaxSweepPoints) break;
  }
  if (!digits)
    throw BatchUsageError("--sweep " + std::string(whole) + ": \"" + std::string(text) +
                          "\" is not a number of points");
  return count;
}

/// "F1:F2:N" (numbers as the line input takes them, N a whole number).
SweepRange parseSweepRange(std::string_view text, bool logarithmic) {
  const auto firstColon = text.find(':');
  const auto secondColon =
      firstColon == std::string_view::npos ? firstColon : text.find(':', firstColon + 1);
  if (secondColon == std::string_view::npos || text.find(':', secondColon + 1) != text.npos)
    throw BatchUsageError("--sweep " + std::string(text) + ": expected F1:F2:N");
  SweepRange range;
  std::tie(range.first_MHz, range.firstSingle) = frequencyFromText(text.substr(0, firstColon), text);
  std::tie(range.last_MHz, range.lastSingle) =
      frequencyFromText(text.substr(firstColon + 1, secondColon - firstColon - 1), text);
  range.count = countFromText(text.substr(secondColon + 1), text);
  range.logarithmic = logarithmic;
  return range;
}

/// The reference impedance: only written into the file and the S11 arithmetic, so kept as typed.
double referenceOption(const std::string& name, const std::string& typed) {
  const double z0 = std::strtod(numberText(name, typed).normalized.c_str(), nullptr);
  if (!(z0 > 0 && z0 < HUGE_VAL))
    throw BatchUsageError(name + " must be a finite number above 0 ohm");
  return z0;
}

/// A number of threads: a whole number from 1 to kMaxJobs.
int jobsOption(const std::string& name, const std::string& typed) {
  std::string_view text = typed;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int jobs = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || jobs > kMaxJobs) {
      jobs = 0;
      break;
    }
    jobs = jobs * 10 + (c - '0');
  }
  if (jobs < 1 || jobs > kMaxJobs)
    throw BatchUsageError(name + " must be a whole number from 1 to " + std::to_string(kMaxJobs) +
                          ": \"" + typed + "\"");
  return jobs;
}

/// "LOW:HIGH" in ohm, LOW below HIGH.
std::pair<double, double> limitsOption(const std::string& name, const std::string& typed) {
  const auto colon = typed.find(':');
  if (colon == std::string::npos || typed.find(':', colon + 1) != std::string::npos)
    throw BatchUsageError(name + " " + typed + ": expected LOW:HIGH (ohm)");
  const double low = std::strtod(numberText(name, typed.substr(0, colon)).normalized.c_str(), nullptr);
  const double high =
      std::strtod(numberText(name, typed.substr(colon + 1)).normalized.c_str(), nullptr);
  if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
    throw BatchUsageError(name + " " + typed + ": LOW must be below HIGH, both finite");
  return {low, high};
}

}  // namespace

BatchOptions takeBatchOptions(std::vector<std::string>& args, bool tolerance) {
  BatchOptions options;
  std::vector<std::string> rest;
  bool z0Seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--option=value" as well as "--option value", as the input options take them.
    OptionArgument split = splitOption(args[i]);
    const std::string& arg = split.name;
    std::optional<std::string>& attached = split.attached;
    auto value = [&]() -> std::string {
      if (attached) return *std::exchange(attached, std::nullopt);
      if (i + 1 == args.size()) throw BatchUsageError(arg + " needs a value");
      return args[++i];
    };
    auto setTarget = [&](LengthGoal goal) {
      if (options.target) throw BatchUsageError("--solve-l takes one target");
      options.target = targetOption(goal, arg, value());
    };
    if (arg == "--sweep") {
      options.sweep = value();
    } else if (arg == "--log") {
      options.logarithmic = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--touchstone") {
      options.touchstonePath = value();
    } else if (arg == "--z0") {
      options.z0 = referenceOption(arg, value());
      z0Seen = true;
    } else if (arg == "--plot") {
      options.plotPath = value();
    } else if (arg == "--jobs") {
      options.jobs = jobsOption(arg, value());
    } else if (arg == "--ylim") {
      options.plotLimits = limitsOption(arg, value());
    } else if (arg == "--smith") {
      options.smithPath = value();
    } else if (arg == "--solve-l") {
      options.solveLength = true;
    } else if (arg == "--target-X") {
      setTarget(LengthGoal::kReactance);
    } else if (arg == "--target-C") {
      setTarget(LengthGoal::kCapacitance);
    } else if (arg == "--target-L") {
      setTarget(LengthGoal::kInductance);
    } else if (arg == "--target-fres") {
      setTarget(LengthGoal::kResonance);
    } else {
      rest.push_back(args[i]);
      continue;
    }
    if (attached) throw BatchUsageError(arg + " takes no value");
  }
  if (options.sweep && options.solveLength)
    throw BatchUsageError("--sweep and --solve-l cannot be combined");
  if (!options.sweep && (options.logarithmic || options.json || options.touchstonePath ||
                         options.plotPath || options.smithPath))
    throw BatchUsageError("--log, --json, --touchstone, --plot and --smith need --sweep");
  if (options.plotLimits && !options.plotPath) throw BatchUsageError("--ylim needs --plot");
  if (z0Seen && !options.touchstonePath && !options.smithPath)
    throw BatchUsageError("--z0 needs --touchstone or --smith");
  if (options.jobs != 0 && !options.sweep && !options.solveLength && !tolerance)
    throw BatchUsageError("--jobs needs --sweep, --solve-l or --tolerance");
  if (!options.solveLength && options.target)
    throw BatchUsageError("--target-X, --target-C, --target-L and --target-fres need --solve-l");
  if (options.target && options.target->goal == LengthGoal::kResonance &&
      !(options.target->value > 0))
    throw BatchUsageError("--target-fres must be above 0 MHz");
  if (options.solveLength && !options.target)
    throw BatchUsageError(
        "--solve-l needs a target: --target-X, --target-C, --target-L or --target-fres");
  args = std::move(rest);
  return options;
}

namespace {

int runSweepCommand(const BatchOptions& options, const StubEngine& engine) {
  std::vector<double> frequencies;
  try {
    const Outcome<std::vector<double>> grid =
        sweepFrequencies(parseSweepRange(*options.sweep, options.logarithmic), engine.precision());
    if (!grid) return calcUsageError("--sweep " + *options.sweep + ": " + grid.reason());
    frequencies = *grid;
  } catch (const BatchUsageError& e) {
    return calcUsageError(e.what());
  }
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
  const std::vector<std::string> description = describeStub(engine);
  int status = 0;
  if (options.touchstonePath) {
    if (std::none_of(sweep.rows.begin(), sweep.rows.end(),
                     [](const SweepRow& row) { return row.ok(); })) {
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

int runBatch(const BatchOptions& options, const StubEngine& engine, bool resonance) {
  if (resonance) {
    return calcUsageError(std::string("--resonance cannot be combined with ") +
                          (options.sweep ? "--sweep" : "--solve-l (use --target-fres)"));
  }
  return options.sweep ? runSweepCommand(options, engine) : runSolveCommand(options, engine);
}

}  // namespace strav
