// `strav match`: the single shunt-stub match of a load (an impedance, or a measured one-port) on
// the chosen line model, its solutions walked on the built lines, and its Smith chart.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/match/match_smith.h"
#include "analysis/match/stub_match.h"
#include "analysis/line_models/synthesis.h"
#include "analysis/json_writer.h"
#include "analysis/stub_engine.h"
#include "analysis/touchstone_reader.h"
#include "base/number_text.h"
#include "base/version.h"
#include "cli/commands.h"
#include "cli/option_text.h"
#include "cli/output_file.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav match";

constexpr const char* kHelp =
    "usage: strav match (--load R+jX | --load-s1p FILE) --f MHZ [options]\n"
    "The classic single shunt-stub match on the real substrate: a line of the strip from the load\n"
    "to the stub, and an open or shorted stub of the same strip in shunt there. The lossless\n"
    "closed form starts a solve on the model's own lines at f (dispersion, loss, the open end's\n"
    "extension); each solution is then walked on the built lines: |S11| at f and the bandwidths\n"
    "where |S11| < -10 dB and -20 dB.\n"
    "  --load R+jX     the load in ohm (25-j30, 100+j0, 75), the same at every frequency\n"
    "  --load-s1p FILE the load as a Touchstone 1.1 one-port (its units, S/Z/Y, MA/DB/RI and R\n"
    "                  as its option line says), interpolated between its points\n"
    "  --f MHZ         the design frequency (required; inside the file's band with --load-s1p)\n"
    "  --stub open|short  the stub's far end (open, with its end's extension)\n"
    "  --z0 OHM        the system impedance the match is made to (50)\n"
    "  --w MM          the strip width of line and stub (3); or\n"
    "  --Zo OHM        the strip width of this Zo at f\n"
    "  --model NAME    the line model (below; the first is the default)\n"
    "  --Er N --h MM --t UM   the substrate and metal (4.5, 1.6, 30)\n"
    "  --tand N --rho OHMM --rough UM   the losses (0, 1.72e-8, 0; a lossy model only)\n"
    "  --smith FILE    also the Smith chart of the match at f (SVG)\n"
    "Prints one JSON object: the inputs, the load, the line at f, \"case\" (matched, already\n"
    "matched, cannot be matched, no solution) and its \"message\", and \"solutions\": for each,\n"
    "d_mm (the line from the load to the stub), l_mm (the stub's physical length, its open end's\n"
    "extension not included), S11_dB at f, bw10_MHz and bw20_MHz, scanned over the file's band\n"
    "or f +/- 50 % (\"scan_MHz\"; a band cut by the scan's end is named in \"notes\"). A load that\n"
    "cannot be matched or has no solution exits with status 1, a bad option with status 2.\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A usage error unless `value` lies in the model's range of `input`.
void checkRange(const LineModelEntry& model, const char* input, const char* option, double value) {
  const InputRange range = model.range(input);
  if (range.holds(value)) return;
  const bool unbounded = !(range.high < 1e300);
  throw UsageError(std::string(option) + ": the " + model.name() + " model takes " +
                   (unbounded ? std::string(range.lowIncluded ? "at least " : "above ") + realText(range.low)
                              : std::string(range.lowIncluded ? "[" : "(") + realText(range.low) + ", " +
                                    realText(range.high) + (range.highIncluded ? "]" : ")")) +
                   ", not " + realText(value));
}

double numberOf(const std::string& option, const std::string& text) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) throw UsageError(option + ": not a number: \"" + text + "\"");
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) throw UsageError(option + ": out of range: " + text);
  return value;
}

/// "25-j30", "25+j30", "25", "-j30", "25-30j" as R + jX.
std::complex<double> impedanceOf(const std::string& text) {
  std::string t;
  for (const char c : text)
    if (c != ' ') t += c;
  const std::size_t j = t.find_first_of("jJ");
  if (j == std::string::npos) return {numberOf("--load", t), 0};
  std::string rest = t;
  rest.erase(j, 1);
  // The sign of the imaginary part: the last + or - that is not an exponent's.
  std::size_t split = std::string::npos;
  for (std::size_t i = rest.size(); i-- > 0;) {
    if ((rest[i] == '+' || rest[i] == '-') && !(i > 0 && (rest[i - 1] == 'e' || rest[i - 1] == 'E'))) {
      split = i;
      break;
    }
  }
  const std::string real = split == std::string::npos ? "" : rest.substr(0, split);
  std::string imag = split == std::string::npos ? rest : rest.substr(split);
  if (imag == "+" || imag == "-" || imag.empty()) imag += "1";
  try {
    return {real.empty() ? 0.0 : numberOf("--load", real), numberOf("--load", imag)};
  } catch (const UsageError&) {
    throw UsageError("--load: not an impedance R+jX: \"" + text + "\"");
  }
}

struct MatchCommand {
  MatchRequest request;
  const LineModelEntry* model = nullptr;
  std::optional<std::complex<double>> load;
  std::optional<std::string> loadFile;
  OnePortMeasurement file;
  std::optional<double> Zo;
  std::optional<std::string> smithPath;
  bool help = false;
};

MatchCommand parse(const std::vector<std::string>& args) {
  MatchCommand c;
  std::map<std::string, std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      c.help = true;
      continue;
    }
    OptionArgument split = splitOption(args[i]);
    static const char* const known[] = {"--load", "--load-s1p", "--f", "--stub", "--z0", "--w",
                                        "--Zo", "--model", "--Er", "--h", "--t", "--tand",
                                        "--rho", "--rough", "--smith"};
    bool isKnown = false;
    for (const char* k : known) isKnown = isKnown || split.name == k;
    if (!isKnown) throw UsageError("unknown option: " + split.name);
    if (!split.attached) {
      if (i + 1 >= args.size()) throw UsageError(split.name + " needs a value");
      split.attached = args[++i];
    }
    given[split.name] = *split.attached;
  }
  if (c.help) return c;
  const auto has = [&given](const char* o) { return given.count(o) > 0; };
  c.model = findLineModel(has("--model") ? given["--model"] : lineModels().front()->name());
  if (!c.model) throw UsageError("--model: no model is called \"" + given["--model"] + "\"");
  if (!c.model->lossy() && (has("--tand") || has("--rho") || has("--rough")))
    throw UsageError("--tand, --rho and --rough need a lossy model (" + c.model->name() +
                     " is lossless)");
  MatchRequest& r = c.request;
  r.model = c.model;
  Substrate& s = r.substrate;
  if (!c.model->lossy()) s.rho_ohm_m = 0;
  const auto value = [&](const char* o, double& into) {
    if (has(o)) into = numberOf(o, given[o]);
  };
  value("--Er", s.Er);
  value("--h", s.h_mm);
  value("--t", s.t_um);
  value("--tand", s.tand);
  value("--rho", s.rho_ohm_m);
  value("--rough", s.rough_um);
  value("--w", r.w_mm);
  value("--z0", r.z0_ohm);
  if (!has("--f")) throw UsageError("--f MHZ is required");
  value("--f", r.f_MHz);
  if (has("--Zo")) c.Zo = numberOf("--Zo", given["--Zo"]);
  if (has("--Zo") && has("--w")) throw UsageError("--w and --Zo both give the width: one of them");
  if (has("--stub")) {
    if (given["--stub"] != "open" && given["--stub"] != "short")
      throw UsageError("--stub: open or short, not \"" + given["--stub"] + "\"");
    r.end = given["--stub"] == "open" ? StubEnd::open : StubEnd::shorted;
  }
  if (has("--smith")) c.smithPath = given["--smith"];
  if (has("--load") == has("--load-s1p"))
    throw UsageError("give the load once: --load R+jX or --load-s1p FILE");
  if (has("--load")) c.load = impedanceOf(given["--load"]);
  if (has("--load-s1p")) c.loadFile = given["--load-s1p"];

  const LineModelEntry& model = *c.model;
  checkRange(model, "Er", "--Er", s.Er);
  checkRange(model, "h_mm", "--h", s.h_mm);
  checkRange(model, "t_um", "--t", s.t_um);
  checkRange(model, "w_mm", "--w", r.w_mm);
  checkRange(model, "f_MHz", "--f", r.f_MHz);
  if (model.lossy()) {
    checkRange(model, "tand", "--tand", s.tand);
    checkRange(model, "rho_ohm_m", "--rho", s.rho_ohm_m);
    checkRange(model, "rough_um", "--rough", s.rough_um);
  }
  if (!(r.z0_ohm > 0)) throw UsageError("--z0: must be above 0, not " + realText(r.z0_ohm));
  if (c.Zo && !(*c.Zo > 0)) throw UsageError("--Zo: must be above 0, not " + realText(*c.Zo));
  return c;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("--load-s1p: " + path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The models --model takes, each with its line of help.
std::string modelsHelp() {
  std::string text = "line models:\n";
  for (const LineModelEntry* model : lineModels())
    text += "  " + model->name() + std::string(model->name().size() < 14 ? 14 - model->name().size() : 1, ' ') +
            model->description() + "\n";
  return text;
}

std::string bandJson(const MatchBand& b) {
  return realText(b.width());
}

}  // namespace

int runMatchCommand(const std::vector<std::string>& args) {
  MatchCommand c;
  try {
    c = parse(args);
    if (c.help) {
      std::fputs(kHelp, stdout);
      std::fputs(modelsHelp().c_str(), stdout);
      return 0;
    }
    MatchRequest& r = c.request;
    if (c.loadFile) {
      const Outcome<OnePortMeasurement> file = readOnePort(readWhole(*c.loadFile));
      if (!file) throw UsageError("--load-s1p: " + *c.loadFile + ": " + file.reason());
      c.file = *file;
      if (r.f_MHz < c.file.lowMHz() || r.f_MHz > c.file.highMHz()) {
        throw UsageError("--f " + realText(r.f_MHz) + " lies outside the load file's band, " +
                         realText(c.file.lowMHz()) + " to " + realText(c.file.highMHz()) + " MHz");
      }
      const OnePortMeasurement* file_ = &c.file;
      r.load = [file_](double f) { return file_->impedanceAt(f); };
      r.scanLow_MHz = c.file.lowMHz();
      r.scanHigh_MHz = c.file.highMHz();
    } else {
      const std::complex<double> Z = *c.load;
      r.load = [Z](double) { return Z; };
      r.scanLow_MHz = 0.5 * r.f_MHz;
      r.scanHigh_MHz = 1.5 * r.f_MHz;
    }
    if (c.Zo) {
      const std::optional<WidthSynthesis> w = synthesizeWidth(*c.model, r.substrate, *c.Zo, r.f_MHz);
      if (!w) {
        std::fprintf(stderr, "%s: no width gives Zo = %s ohm at f with the %s model\n", kCommand,
                     realText(*c.Zo).c_str(), c.model->name().c_str());
        return 1;
      }
      r.w_mm = w->w_mm;
    }
  } catch (const UsageError& bad) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", kCommand, bad.what(), kCommand);
    return 2;
  }

  const MatchRequest& r = c.request;
  const Outcome<MatchResult> outcome = matchSingleStub(r);
  if (!outcome) {
    std::fprintf(stderr, "%s: %s\n", kCommand, outcome.reason().c_str());
    return 1;
  }
  const MatchResult& m = *outcome;
  static const char* const kCases[] = {"matched", "already matched", "cannot be matched",
                                       "no solution"};
  const Substrate& s = r.substrate;
  JsonObject json;
  json.text("version", kStravVersion);
  json.text("model", c.model->name());
  const Precision precision = c.model->precision();
  json.real("Er", s.Er, precision);
  json.real("h_mm", s.h_mm, precision);
  json.real("t_um", s.t_um, precision);
  if (c.model->lossy()) {
    json.real("tand", s.tand, precision);
    json.real("rho_ohm_m", s.rho_ohm_m, precision);
    json.real("rough_um", s.rough_um, precision);
  }
  json.real("w_mm", r.w_mm, precision);
  if (c.Zo) json.real("Zo_target_ohm", *c.Zo);
  json.real("f_MHz", r.f_MHz);
  json.real("z0_ohm", r.z0_ohm);
  json.text("stub", r.end == StubEnd::open ? "open" : "short");
  JsonObject load;
  if (c.loadFile) {
    load.text("file", *c.loadFile);
    load.text("options", c.file.optionLine);
    load.integer("points", static_cast<long long>(c.file.f_MHz.size()));
  }
  load.real("R_ohm", m.loadOhm.real());
  load.real("X_ohm", m.loadOhm.imag());
  load.real("S11_dB", std::max(kFloor_dB, 20 * std::log10(std::abs(m.loadGamma))));
  load.text("at", c.loadFile ? "f, interpolated between the file's points"
                             : "every frequency: the load is taken as the same at every f");
  json.add("load", load.finish());
  JsonObject line;
  line.real("Zo_ohm", m.line.Zo_ohm, precision);
  line.real("eeff", m.line.eeff, precision);
  line.real("lambda_g_mm", m.line.lambda_g_mm);
  line.real("dl_mm", m.line.dl_mm, precision);
  line.real("alpha_c_dB_m", m.line.alpha_c_dB_m);
  line.real("alpha_d_dB_m", m.line.alpha_d_dB_m);
  line.add("Zc_ohm", "[" + realText(m.line.Zc_ohm.real()) + ", " + realText(m.line.Zc_ohm.imag()) + "]");
  line.add("gamma_per_mm", "[" + realText(m.line.gamma_per_mm.real()) + ", " +
                               realText(m.line.gamma_per_mm.imag()) + "]");
  json.add("line", line.finish());
  json.add("scan_MHz", "[" + realText(r.scanLow_MHz) + ", " + realText(r.scanHigh_MHz) + "]");
  json.text("case", kCases[static_cast<int>(m.kind)]);
  json.text("message", m.message);
  std::string solutions = "[";
  std::vector<std::string> notes = m.notes;
  for (std::size_t k = 0; k < m.solutions.size(); ++k) {
    const MatchSolution& sol = m.solutions[k];
    JsonObject o;
    o.real("d_mm", sol.d_mm);
    o.real("l_mm", sol.l_mm);
    o.real("S11_dB", sol.S11_dB);
    o.add("bw10_MHz", bandJson(sol.band10));
    o.add("bw20_MHz", bandJson(sol.band20));
    solutions += (k ? ", " : "") + o.finish();
    for (const auto& [band, name] : {std::pair{&sol.band10, "-10"}, std::pair{&sol.band20, "-20"}}) {
      if (band->cutByScan) {
        notes.push_back("solution " + std::to_string(k + 1) + ": the " + name +
                        " dB band reaches the end of the scan (" + realText(band->low_MHz) +
                        " to " + realText(band->high_MHz) + " MHz): it is wider still");
      }
    }
  }
  json.add("notes", jsonStringList(notes));
  json.add("warnings", jsonStringList(m.line.warnings));
  json.add("solutions", solutions + "]");

  if (c.smithPath) {
    const std::vector<std::string> caption = {
        "STRAV " + std::string(kStravVersion) + ", model " + c.model->name() + ": Er " +
            realText(s.Er) + ", h " + realText(s.h_mm) + " mm, t " + realText(s.t_um) +
            " um, w " + realText(r.w_mm) + " mm, " + (r.end == StubEnd::open ? "open" : "shorted") +
            " stub, z0 " + realText(r.z0_ohm) + " ohm",
        c.loadFile ? "load: " + *c.loadFile + " at " + realText(r.f_MHz) + " MHz"
                   : "load: " + realText(m.loadOhm.real()) + (m.loadOhm.imag() < 0 ? " - j" : " + j") +
                         realText(std::abs(m.loadOhm.imag())) + " ohm at every frequency"};
    if (!writeOutputFile(*c.smithPath, matchSmithSvg(r, m, caption), kCommand)) return 1;
  }
  std::printf("%s\n", json.finish().c_str());
  if (std::fflush(stdout) != 0) return 1;
  return m.kind == MatchCase::unmatchable || m.kind == MatchCase::noSolution ? 1 : 0;
}

}  // namespace strav
