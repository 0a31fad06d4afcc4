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
#include "cli/option_help.h"
#include "cli/option_parser.h"
#include "cli/output_file.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav match";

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
};

MatchCommand parse(const ParsedOptions& options) {
  MatchCommand c;
  c.model = options.model;
  requireLossyModelForLosses(options);
  MatchRequest& r = c.request;
  r.model = c.model;
  Substrate& s = r.substrate;
  if (!c.model->lossy()) s.rho_ohm_m = 0;
  s.Er = options.real(OptionId::Er, s.Er);
  s.h_mm = options.real(OptionId::h, s.h_mm);
  s.t_um = options.real(OptionId::t, s.t_um);
  s.tand = options.real(OptionId::tand, s.tand);
  s.rho_ohm_m = options.real(OptionId::rho, s.rho_ohm_m);
  s.rough_um = options.real(OptionId::rough, s.rough_um);
  r.w_mm = options.real(OptionId::matchW, r.w_mm);
  r.z0_ohm = options.real(OptionId::matchZ0, r.z0_ohm);
  if (!options.has(OptionId::matchF)) throw UsageError("--f MHZ is required");
  r.f_MHz = options.real(OptionId::matchF, r.f_MHz);
  c.Zo = options.real(OptionId::matchZo);
  if (c.Zo && options.has(OptionId::matchW))
    throw UsageError("--w and --Zo both give the width: one of them");
  if (const std::optional<std::string> stub = options.text(OptionId::stub)) {
    if (*stub != "open" && *stub != "short")
      throw UsageError("--stub: open or short, not \"" + *stub + "\"");
    r.end = *stub == "open" ? StubEnd::open : StubEnd::shorted;
  }
  c.smithPath = options.text(OptionId::matchSmith);
  if (c.smithPath)
    if (const std::string mistake = outputPathsMistake({{"--smith", *c.smithPath}}); !mistake.empty())
      throw UsageError(mistake);
  if (options.has(OptionId::load) == options.has(OptionId::loadS1p))
    throw UsageError("give the load once: --load R+jX or --load-s1p FILE");
  if (const std::optional<std::string> load = options.text(OptionId::load))
    c.load = impedanceOf(*load);
  c.loadFile = options.text(OptionId::loadS1p);
  return c;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("--load-s1p: " + path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string bandJson(const MatchBand& b) {
  return realText(b.width());
}

}  // namespace

int runMatchCommand(const std::vector<std::string>& args) {
  MatchCommand c;
  try {
    const ParsedOptions options = parseOptions(CommandId::match, args);
    if (options.helpAsked) return printHelp(CommandId::match);
    if (options.versionAsked) return printVersion();
    c = parse(options);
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
    return reportUsageError(kCommand, bad);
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
