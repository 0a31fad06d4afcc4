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
#include "cli/output_file.h"
#include "analysis/real_text.h"
#include "analysis/svg_plot.h"
#include "analysis/touchstone.h"

namespace strav {

const char* const kBatchHelp =
    "\nsweep, export and length solve (the options above give the inputs):\n"
    "  --sweep F1:F2:N      the reactance-mode pass at N frequencies from F1 to F2 MHz (both\n"
    "                       included), the termination converted at each one as an edit of f "
    "does;\n"
    "                       CSV on standard output: f_MHz,X1_ohm,C1_pF,L1_nH (a fifth column\n"
    "                       \"fault\" names the fault of a row whose pass faulted; the sweep goes "
    "on)\n"
    "  --log                logarithmic steps (equal ratios; F1 and F2 above 0)\n"
    "  --json               with --sweep: the rows as a JSON list of objects, the same keys\n"
    "  --touchstone FILE    also write the one-port seen at end 1, S11 of the lossless reactance\n"
    "                       jX1 against Z0, as a Touchstone 1.1 file (# MHZ S RI R 50)\n"
    "  --z0 OHM             the reference impedance of the Touchstone file (default 50)\n"
    "  --plot FILE          also write an SVG plot of X1 against f, the series resonances (X1\n"
    "                       rising through 0, interpolated between rows) marked and labelled\n"
    "  --solve-l            the shortest length l in 0 to 2 free-space wavelengths that reaches\n"
    "                       one target, refined to single precision; prints\n"
    "                       {\"l\": mm, \"reached\": value at l, \"steps\": lengths tried}\n"
    "    --target-X OHM     end 1 sees X1 = OHM at f\n"
    "    --target-C PF      end 1 sees C1 = PF at f\n"
    "    --target-L NH      end 1 sees L1 = NH at f\n"
    "    --target-fres MHZ  the series resonance at MHZ: the walk at exactly MHZ (termination\n"
    "                       converted at f, as resonance mode keeps it) lies in the search window\n"
    "                       |X1| <= 0.01 ohm; \"reached\" is the fres that --resonance reports at "
    "l,\n"
    "                       which lies in the same window\n"
    "                       when no length reaches the target: a message, exit status 1\n"
    "examples:\n"
    "  strav calc --C 0 --fringing --sweep 100:6000:60 --touchstone stub.s1p --plot stub.svg\n"
    "  strav calc --C 0 --fringing --solve-l --target-fres 3000\n";

namespace {

/// The number an option's value holds (blanks around it allowed), or a usage error.
NumberText numberText(const std::string& name, const std::string& typed) {
  std::string_view text = typed;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  auto number = scanNumber(text);
  if (!number || number->length != text.size())
    throw BatchUsageError(name + ": not a number: \"" + typed + "\"");
  return std::move(*number);
}

/// A target, stored in single precision as every input is.
float numberOption(const std::string& name, const std::string& typed) {
  try {
    return singleFromNumber(numberText(name, typed));
  } catch (const Fault&) {
    throw BatchUsageError(name + ": out of range: " + typed);
  }
}

/// The reference impedance: only written into the file and the S11 arithmetic, so kept as typed.
double referenceOption(const std::string& name, const std::string& typed) {
  const double z0 = std::strtod(numberText(name, typed).normalized.c_str(), nullptr);
  if (!(z0 > 0 && z0 < HUGE_VAL))
    throw BatchUsageError(name + " must be a finite number above 0 ohm");
  return z0;
}

}  // namespace

BatchOptions takeBatchOptions(std::vector<std::string>& args) {
  BatchOptions options;
  std::vector<std::string> rest;
  bool z0Seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--option=value" as well as "--option value", as the input options take them.
    std::string arg = args[i];
    std::optional<std::string> attached;
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      attached = arg.substr(equals + 1);
      arg.resize(equals);
    }
    auto value = [&]() -> std::string {
      if (attached) return *std::exchange(attached, std::nullopt);
      if (i + 1 == args.size()) throw BatchUsageError(arg + " needs a value");
      return args[++i];
    };
    auto setTarget = [&](LengthGoal goal) {
      if (options.target) throw BatchUsageError("--solve-l takes one target");
      options.target = LengthTarget{goal, numberOption(arg, value())};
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
  if (!options.sweep &&
      (options.logarithmic || options.json || options.touchstonePath || options.plotPath))
    throw BatchUsageError("--log, --json, --touchstone and --plot need --sweep");
  if (z0Seen && !options.touchstonePath) throw BatchUsageError("--z0 needs --touchstone");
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

int runSweepCommand(const BatchOptions& options, const StubState& inputs) {
  std::vector<float> frequencies;
  try {
    frequencies = sweepFrequencies(parseSweepRange(*options.sweep, options.logarithmic));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "strav calc: %s\n", e.what());
    return 2;
  }
  const std::vector<SweepPoint> rows = runSweep(inputs, frequencies);
  const std::string table = options.json ? sweepJson(rows) : sweepCsv(rows);
  std::fwrite(table.data(), 1, table.size(), stdout);
  int status = 0;
  if (options.touchstonePath) {
    if (std::none_of(rows.begin(), rows.end(), [](const SweepPoint& row) { return row.ok(); })) {
      std::fprintf(stderr, "strav calc: %s not written: no frequency of the sweep gave a result\n",
                   options.touchstonePath->c_str());
      status = 1;
    } else if (!writeOutputFile(*options.touchstonePath, touchstoneText(rows, options.z0),
                                "strav calc")) {
      status = 1;
    }
  }
  if (options.plotPath &&
      !writeOutputFile(*options.plotPath, reactancePlotSvg(rows, options.logarithmic),
                       "strav calc"))
    status = 1;
  return status;
}

int runSolveCommand(const BatchOptions& options, const StubState& inputs) {
  try {
    const LengthSolution solution = solveLength(inputs, *options.target);
    std::printf("{\"l\": %s, \"reached\": %s, \"steps\": %d}\n", realText(solution.l).c_str(),
                realText(solution.reached).c_str(), solution.steps);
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

int runBatch(const BatchOptions& options, const StubState& inputs, bool resonance) {
  if (resonance) {
    std::fprintf(stderr, "strav calc: --resonance cannot be combined with %s\n",
                 options.sweep ? "--sweep" : "--solve-l (use --target-fres)");
    return 2;
  }
  return options.sweep ? runSweepCommand(options, inputs) : runSolveCommand(options, inputs);
}

}  // namespace strav
