// `strav fit`: the board's Er, loss tangent and roughness from a measured one-port of a stub of
// known geometry, with their uncertainties, the fitted and the measured resonance, and the plot.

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

#include "analysis/fit/board_fit.h"
#include "analysis/fit/fit_plot.h"
#include "analysis/json_writer.h"
#include "analysis/stub_engine.h"
#include "analysis/svg_writer.h"
#include "analysis/touchstone_reader.h"
#include "base/number_text.h"
#include "base/version.h"
#include "cli/commands.h"
#include "cli/option_help.h"
#include "cli/option_parser.h"
#include "cli/output_file.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav fit";

struct FitCommand {
  FitRequest request;
  std::string s1pPath;
  OnePortMeasurement data;
  std::optional<std::string> plotPath;
};

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("--s1p: " + path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<FitParameter> parametersOf(const std::string& list) {
  std::vector<FitParameter> out;
  std::stringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    FitParameter p;
    if (item == "Er") p = FitParameter::Er;
    else if (item == "tand") p = FitParameter::tand;
    else if (item == "rough") p = FitParameter::rough;
    else throw UsageError("--fit: \"" + item + "\" is none of Er, tand and rough");
    for (const FitParameter q : out)
      if (q == p) throw UsageError("--fit names " + item + " twice");
    out.push_back(p);
  }
  if (out.empty()) throw UsageError("--fit names no parameter");
  return out;
}

FitCommand parse(const ParsedOptions& options) {
  FitCommand c;
  FitRequest& r = c.request;
  r.model = options.model;
  requireLossyModelForLosses(options);
  StubSpec& spec = r.stub;
  Substrate& s = spec.substrate;
  if (!r.model->lossy()) s.rho_ohm_m = 0;
  spec.fringing = options.has(OptionId::fringing);
  s.Er = options.real(OptionId::Er, s.Er);
  s.h_mm = options.real(OptionId::h, s.h_mm);
  s.t_um = options.real(OptionId::t, s.t_um);
  s.tand = options.real(OptionId::tand, s.tand);
  s.rho_ohm_m = options.real(OptionId::rho, s.rho_ohm_m);
  s.rough_um = options.real(OptionId::rough, s.rough_um);
  spec.w1_mm = options.real(OptionId::w1, spec.w1_mm);
  spec.w2_mm = options.real(OptionId::w2, spec.w2_mm);
  spec.l_mm = options.real(OptionId::l, spec.l_mm);
  spec.n = options.whole(OptionId::n, spec.n);
  r.feed_l_mm = options.real(OptionId::feedL, r.feed_l_mm);
  int ends = 0;
  for (const auto& [option, kind] : {std::pair{OptionId::C, EndKind::capacitance},
                                     std::pair{OptionId::L, EndKind::inductance},
                                     std::pair{OptionId::X, EndKind::reactance}}) {
    if (!options.has(option)) continue;
    ++ends;
    spec.end = {kind, options.real(option, 0)};
  }
  if (ends > 1) throw UsageError("only one of --C, --L and --X may be given");
  // One section has one width, w2: it follows w1 unless given, as in strav calc.
  if (spec.n == 1 && !options.has(OptionId::w2)) spec.w2_mm = spec.w1_mm;
  if (const std::optional<std::string> list = options.text(OptionId::fitList))
    r.parameters = parametersOf(*list);
  const std::optional<std::string> s1p = options.text(OptionId::s1p);
  if (!s1p) throw UsageError("--s1p FILE is required");
  c.s1pPath = *s1p;
  c.plotPath = options.text(OptionId::fitPlot);
  if (c.plotPath)
    if (const std::string mistake = outputPathsMistake({{"--plot", *c.plotPath}}); !mistake.empty())
      throw UsageError(mistake);
  return c;
}

std::string endText(const StubSpec& spec) {
  switch (spec.end.kind) {
    case EndKind::capacitance:
      return spec.end.value == 0 ? "open" : realText(spec.end.value) + " pF";
    case EndKind::inductance: return realText(spec.end.value) + " nH";
    case EndKind::reactance: return realText(spec.end.value) + " ohm";
    case EndKind::shorted: break;
  }
  return "short";
}

std::string optionalReal(const std::optional<double>& v) { return v ? jsonReal(*v) : "null"; }

}  // namespace

int runFitCommand(const std::vector<std::string>& args) {
  FitCommand c;
  try {
    const ParsedOptions options = parseOptions(CommandId::fit, args);
    if (options.helpAsked) return printHelp(CommandId::fit);
    if (options.versionAsked) return printVersion();
    c = parse(options);
    const Outcome<OnePortMeasurement> file = readOnePort(readWhole(c.s1pPath));
    if (!file) throw UsageError("--s1p: " + c.s1pPath + ": " + file.reason());
    c.data = *file;
    if (c.data.f_MHz.size() < 8)
      throw UsageError("--s1p: " + c.s1pPath + " holds " + std::to_string(c.data.f_MHz.size()) +
                       " points; a fit needs at least 8");
    c.request.data = &c.data;
    c.request.stub.f_MHz = 0.5 * (c.data.lowMHz() + c.data.highMHz());
    // The requests no fit can answer: a usage error before any fit.
    const std::optional<std::string> error = fitRequestError(c.request);
    if (error && error->find("no series resonance") == std::string::npos) throw UsageError(*error);
    if (error) {
      std::fprintf(stderr, "%s: %s\n", kCommand, error->c_str());
      return 1;
    }
  } catch (const UsageError& bad) {
    return reportUsageError(kCommand, bad);
  }
  const FitRequest& r = c.request;
  const Outcome<FitResult> outcome = fitBoard(r);
  if (!outcome) {
    std::fprintf(stderr, "%s: %s\n", kCommand, outcome.reason().c_str());
    return 1;
  }
  const FitResult& fit = *outcome;
  const StubSpec& spec = r.stub;
  const Substrate& s = spec.substrate;
  JsonObject json;
  json.text("version", kStravVersion);
  json.text("model", r.model->name());
  JsonObject file;
  file.text("file", c.s1pPath);
  file.text("options", c.data.optionLine);
  file.integer("points", static_cast<long long>(c.data.f_MHz.size()));
  file.add("band_MHz", "[" + realText(c.data.lowMHz()) + ", " + realText(c.data.highMHz()) + "]");
  file.real("reference_ohm", c.data.referenceOhm);
  json.add("s1p", file.finish());
  const Precision precision = r.model->precision();
  JsonObject stub;
  stub.real("w1_mm", spec.w1_mm, precision);
  stub.real("w2_mm", spec.w2_mm, precision);
  stub.real("l_mm", spec.l_mm, precision);
  stub.integer("n", spec.n);
  static const char* const kTerminations[] = {"short", "C", "L", "X"};
  static const char* const kValueKeys[] = {"", "C2_pF", "L2_nH", "X2_ohm"};
  const int kind = static_cast<int>(spec.end.kind);
  stub.text("termination", kTerminations[kind]);
  if (spec.end.kind != EndKind::shorted) stub.real(kValueKeys[kind], spec.end.value, precision);
  stub.add("fringing", spec.fringing ? "true" : "false");
  stub.real("feed_l_mm", r.feed_l_mm);
  json.add("stub", stub.finish());
  JsonObject fixed;
  fixed.real("Er", s.Er, precision);
  fixed.real("h_mm", s.h_mm, precision);
  fixed.real("t_um", s.t_um, precision);
  if (r.model->lossy()) {
    fixed.real("tand", s.tand, precision);
    fixed.real("rho_ohm_m", s.rho_ohm_m, precision);
    fixed.real("rough_um", s.rough_um, precision);
  }
  json.add("start", fixed.finish());
  JsonObject data;
  if (fit.measured) {
    data.real("fres_MHz", fit.measured->fres_MHz);
    data.real("Q", fit.measured->Q);
    data.real("R_ohm", fit.measured->R_ohm);
  } else {
    data.add("fres_MHz", "null");
    data.add("Q", "null");
  }
  data.text("method", "the impedance at the reference plane from S11: fres where its reactance "
                      "rises through zero, Q = (f / 2) dphi/df from its phase slope there (lines "
                      "fitted to R and X over 7 points)");
  json.add("data", data.finish());
  std::string resonances = "[";
  for (std::size_t k = 0; k < fit.resonances.size(); ++k)
    resonances += (k ? ", " : "") + realText(fit.resonances[k].fres_MHz);
  json.add("resonances_MHz", resonances + "]");
  std::vector<std::string> leftOut = {
      "the connector and its launch onto the strip: the reference plane is taken as end 1 (or "
      "--feed-l before it) of an ideal strip"};
  // A lossy model radiates from an open end (its conductance is in R1); a lossless one has none.
  if (r.model->lossy())
    leftOut.push_back("surface waves launched at the open end: they show as loss in tand");
  else
    leftOut.push_back("radiation and surface waves of the open end: the " + r.model->name() +
                      " model is lossless");
  json.add("left_out", jsonStringList(leftOut));
  json.text("status", fit.status);
  json.integer("evaluations", fit.evaluations);
  JsonObject values;
  for (const FittedValue& v : fit.values) {
    JsonObject one;
    one.real("value", v.value);
    one.real("sigma", v.sigma);
    one.real("start", v.start);
    values.add(v.parameter == FitParameter::rough ? "rough_um" : fitParameterName(v.parameter),
               one.finish());
  }
  json.add("fit", values.finish());
  json.real("residual", fit.residual);
  json.real("fres_MHz", fit.nearest->fres_MHz);
  json.add("Q", optionalReal(fit.nearest->Q));

  if (c.plotPath) {
    std::string fitted;
    for (const FittedValue& v : fit.values)
      fitted += std::string(fitted.empty() ? "" : ", ") + fitParameterName(v.parameter) + " " +
                labelNumber(v.value) + " +/- " + labelNumber(v.sigma);
    const std::vector<std::string> caption = {
        "STRAV " + std::string(kStravVersion) + ", model " + r.model->name() + ": " + c.s1pPath +
            "; stub w1 " + realText(spec.w1_mm) + " mm, w2 " + realText(spec.w2_mm) + " mm, l " +
            realText(spec.l_mm) + " mm, n " + std::to_string(spec.n) + ", end " + endText(spec) +
            (spec.fringing ? " with its extension" : "") + ", feed " + realText(r.feed_l_mm) +
            " mm; h " + realText(s.h_mm) + " mm, t " + realText(s.t_um) + " um",
        "fitted: " + fitted + "; residual " + labelNumber(fit.residual)};
    if (!writeOutputFile(*c.plotPath, fitPlotSvg(c.data, fit, caption), kCommand)) return 1;
  }
  std::printf("%s\n", json.finish().c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace strav
