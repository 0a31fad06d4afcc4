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
#include "cli/option_text.h"
#include "cli/output_file.h"

namespace strav {
namespace {

constexpr const char* kCommand = "strav fit";

constexpr const char* kHelp =
    "usage: strav fit --s1p FILE [stub options] [--fit Er,tand] [options]\n"
    "The board's Er, loss tangent and roughness from a measured one-port of a stub of known\n"
    "geometry: the stub on the line model, seen through the feed line, fitted to the measured\n"
    "S11 (real and imaginary part at every point) by Levenberg-Marquardt least squares.\n"
    "  --s1p FILE      the measurement, a Touchstone 1.1 one-port, its reference plane at end 1\n"
    "                  (or --feed-l before it); it must hold a series resonance of the stub\n"
    "  --feed-l MM     a feed line of the strip (width w1) from the reference plane to end 1 (0)\n"
    "  --fit LIST      what to fit, of Er, tand and rough (Er,tand); rough only when the band\n"
    "                  holds two resonances: one cannot tell tand from roughness\n"
    "  --w1 MM --w2 MM --l MM --n N   the stub as in strav calc (1, 3, 10, 8; n = 1: width w1)\n"
    "  --C PF | --L NH | --X OHM  the termination of end 2 (--C 0: an open end; none: a short)\n"
    "  --fringing      the open end's extension lengthens the stub\n"
    "  --model NAME    the line model (below; hjkj, with dispersion and losses, is the default\n"
    "                  here: a model without loss can fit Er alone)\n"
    "  --Er N --h MM --t UM --tand N --rho OHMM --rough UM   the substrate, metal and losses:\n"
    "                  the fixed values, and the starting values of the fitted ones (4.5, 1.6,\n"
    "                  30, 0, 1.72e-8, 0; a fit from tand 0 starts at 0.01, from rough 0 at 1 um)\n"
    "  --plot FILE     also the measured and fitted |S11| and phase against f (SVG)\n"
    "Prints one JSON object: the inputs, the resonance read from the data alone (\"data\": where\n"
    "the impedance's reactance rises through zero, Q from its phase slope, the feed line\n"
    "included), what the fit leaves out, then \"fit\" (each value with its sigma, from the\n"
    "covariance scaled by the residual), \"residual\" (RMS of |S11 fitted - S11 measured|),\n"
    "and the fitted stub's \"fres_MHz\" and \"Q\". A band that holds no resonance of the stub\n"
    "exits with status 1, a bad option with status 2.\n";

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

struct FitCommand {
  FitRequest request;
  std::string s1pPath;
  OnePortMeasurement data;
  std::optional<std::string> plotPath;
  bool help = false;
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

FitCommand parse(const std::vector<std::string>& args) {
  FitCommand c;
  std::map<std::string, std::string> given;
  bool fringing = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      c.help = true;
      continue;
    }
    if (args[i] == "--fringing") {
      fringing = true;
      continue;
    }
    OptionArgument split = splitOption(args[i]);
    static const char* const known[] = {"--s1p", "--feed-l", "--fit", "--w1", "--w2", "--l",
                                        "--n", "--C", "--L", "--X", "--model", "--Er", "--h",
                                        "--t", "--tand", "--rho", "--rough", "--plot"};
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
  FitRequest& r = c.request;
  r.model = findLineModel(has("--model") ? given["--model"] : "hjkj");
  if (!r.model) throw UsageError("--model: no model is called \"" + given["--model"] + "\"");
  if (!r.model->lossy() && (has("--tand") || has("--rho") || has("--rough")))
    throw UsageError("--tand, --rho and --rough need a lossy model (" + r.model->name() +
                     " is lossless)");
  StubSpec& spec = r.stub;
  Substrate& s = spec.substrate;
  if (!r.model->lossy()) s.rho_ohm_m = 0;
  spec.fringing = fringing;
  const auto value = [&](const char* o, double& into) {
    if (has(o)) into = numberOf(o, given[o]);
  };
  value("--Er", s.Er);
  value("--h", s.h_mm);
  value("--t", s.t_um);
  value("--tand", s.tand);
  value("--rho", s.rho_ohm_m);
  value("--rough", s.rough_um);
  value("--w1", spec.w1_mm);
  value("--w2", spec.w2_mm);
  value("--l", spec.l_mm);
  value("--feed-l", r.feed_l_mm);
  if (has("--n")) {
    const double n = numberOf("--n", given["--n"]);
    if (!(n >= 1 && n <= 32767 && n == std::floor(n)))
      throw UsageError("--n: a whole number from 1 to 32767, not " + given["--n"]);
    spec.n = static_cast<int>(n);
  }
  int ends = 0;
  for (const auto& [option, kind] : {std::pair{"--C", EndKind::capacitance},
                                     std::pair{"--L", EndKind::inductance},
                                     std::pair{"--X", EndKind::reactance}}) {
    if (!has(option)) continue;
    ++ends;
    spec.end = {kind, numberOf(option, given[option])};
  }
  if (ends > 1) throw UsageError("--C, --L and --X each give the termination: one of them");
  // One section has one width, w2: it follows w1 unless given, as in strav calc.
  if (spec.n == 1 && !has("--w2")) spec.w2_mm = spec.w1_mm;
  if (has("--fit")) r.parameters = parametersOf(given["--fit"]);
  if (!has("--s1p")) throw UsageError("--s1p FILE is required");
  c.s1pPath = given["--s1p"];
  if (has("--plot")) c.plotPath = given["--plot"];
  const LineModelEntry& model = *r.model;
  checkRange(model, "Er", "--Er", s.Er);
  checkRange(model, "h_mm", "--h", s.h_mm);
  checkRange(model, "t_um", "--t", s.t_um);
  checkRange(model, "w_mm", "--w1", spec.w1_mm);
  checkRange(model, "w_mm", "--w2", spec.w2_mm);
  checkRange(model, "l_mm", "--l", spec.l_mm);
  checkRange(model, "n", "--n", spec.n);
  if (model.lossy()) {
    checkRange(model, "tand", "--tand", s.tand);
    checkRange(model, "rho_ohm_m", "--rho", s.rho_ohm_m);
    checkRange(model, "rough_um", "--rough", s.rough_um);
  }
  if (!(r.feed_l_mm >= 0))
    throw UsageError("--feed-l: must be at least 0, not " + realText(r.feed_l_mm));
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
    c = parse(args);
    if (c.help) {
      std::fputs(kHelp, stdout);
      std::fputs("line models:\n", stdout);
      for (const LineModelEntry* model : lineModels()) {
        const std::string& name = model->name();
        std::printf("  %s%s%s\n", name.c_str(), std::string(name.size() < 14 ? 14 - name.size() : 1, ' ').c_str(),
                    model->description().c_str());
      }
      return 0;
    }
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
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", kCommand, bad.what(), kCommand);
    return 2;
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
  if (r.model->name() == "h75" || r.model->name() == "hjkj")
    leftOut.push_back("radiation and surface waves of the open end: the " + r.model->name() +
                      " model has none, so they show as loss in tand");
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
