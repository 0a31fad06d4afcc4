#include "cli/line_options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/fault.h"
#include "base/number_text.h"
#include "analysis/real_text.h"

namespace strav {

const char* const kLineOptionsHelp =
    "  --model h75|hjkj  h75: the screen's quasi-static lossless model (default); hjkj:\n"
    "                    Hammerstad-Jensen with dispersion (Kirschning-Jansen) and losses\n"
    "  --Er N     relative permittivity of the substrate, >= 1 (default 4.5)\n"
    "  --h MM     substrate height (1.6)\n"
    "  --t UM     metal thickness (30; 0 is a zero-thickness strip)\n"
    "  --f MHZ    frequency (144)\n"
    "  --tand N   loss tangent of the substrate (0)\n"
    "  --rho OHMM resistivity of the conductor in ohm m (1.72e-8, copper; 0: lossless)\n"
    "  --rough UM RMS roughness of the conductor surface (0)\n";

namespace {

/// The number syntax of the program, blanks around it allowed, nothing else.
std::optional<NumberText> wholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::optional<NumberText> number = scanNumber(text);
  if (!number || number->length != text.size()) return std::nullopt;
  return number;
}

/// The value as the model will use it: a double, or with h75 the single the screen stores.
double valueOf(const std::string& option, const std::string& text, LineModelKind model) {
  const std::optional<NumberText> number = wholeNumber(text);
  if (!number) throw LineUsageError(option + ": not a number: \"" + text + "\"");
  if (model == LineModelKind::h75) {
    try {
      return double{singleFromNumber(*number)};
    } catch (const Fault&) {
      throw LineUsageError(option + ": out of range: " + text);
    }
  }
  const double value = std::strtod(number->normalized.c_str(), nullptr);
  if (!std::isfinite(value)) throw LineUsageError(option + ": out of range: " + text);
  return value;
}

struct Check {
  const char* option;
  double value;
  bool positive;  // > 0, else >= 0
};

}  // namespace

LineRequest parseLineRequest(const std::vector<std::string>& args,
                             const std::vector<std::string>& extraOptions, bool withWidth) {
  LineRequest request;
  std::vector<std::string> shared = {"--Er", "--h",    "--t",    "--f",
                                     "--tand", "--rho", "--rough"};
  if (withWidth) shared.push_back("--w");
  // Values are read after the model is known: with h75 they are the screen's singles.
  std::vector<std::pair<std::string, std::string>> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    if (option == "--help") {
      request.help = true;
      continue;
    }
    std::optional<std::string> value;
    if (const std::size_t equals = option.find('=');
        option.starts_with("--") && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    const bool known = option == "--model" || std::find(shared.begin(), shared.end(), option) !=
                                                  shared.end() ||
                       std::find(extraOptions.begin(), extraOptions.end(), option) !=
                           extraOptions.end();
    if (!known) throw LineUsageError("unknown option: " + option);
    if (!value) {
      if (i + 1 >= args.size()) throw LineUsageError(option + " needs a value");
      value = args[++i];
    }
    if (option == "--model") {
      const std::optional<LineModelKind> kind = lineModelFromName(*value);
      if (!kind) throw LineUsageError("--model: \"" + *value + "\" is neither h75 nor hjkj");
      request.model = *kind;
    } else {
      given.emplace_back(option, *value);
    }
  }
  if (request.help) return request;

  LineSubstrate& s = request.substrate;
  // The screen's defaults, as the model stores them.
  s.Er = 4.5;
  s.h_mm = request.model == LineModelKind::h75 ? double{1.6f} : 1.6;
  s.t_um = 30;
  for (const auto& [option, text] : given) {
    const double value = valueOf(option, text, request.model);
    if (option == "--Er") s.Er = value;
    else if (option == "--h") s.h_mm = value;
    else if (option == "--t") s.t_um = value;
    else if (option == "--w") request.w_mm = value;
    else if (option == "--f") request.f_MHz = value;
    else if (option == "--tand") s.tand = value;
    else if (option == "--rho") s.rho = value;
    else if (option == "--rough") s.rough_um = value;
    else request.extra[option] = value;
  }
  if (!(s.Er >= 1)) throw LineUsageError("--Er: the permittivity must be at least 1, not " +
                                         lineNumber(s.Er));
  const Check checks[] = {{"--h", s.h_mm, true},       {"--w", request.w_mm, true},
                          {"--f", request.f_MHz, true}, {"--t", s.t_um, false},
                          {"--tand", s.tand, false},    {"--rho", s.rho, false},
                          {"--rough", s.rough_um, false}};
  for (const Check& c : checks) {
    if (c.positive ? !(c.value > 0) : !(c.value >= 0)) {
      throw LineUsageError(std::string(c.option) + ": must be " +
                           (c.positive ? "greater than 0" : "0 or more") + ", not " +
                           lineNumber(c.value));
    }
  }
  return request;
}

std::string lineNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string jsonStringList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += jsonString(items[i]);
  }
  return out + "]";
}

std::string propertiesJson(const LineProperties& p) {
  return "\"Zo\": " + lineNumber(p.Zo) + ", \"eeff\": " + lineNumber(p.eeff) +
         ", \"vf\": " + lineNumber(p.vf) + ", \"lambda_g_mm\": " + lineNumber(p.lambda_g_mm) +
         ", \"dl_mm\": " + lineNumber(p.dl_mm) + ", \"alpha_c_dB_m\": " +
         lineNumber(p.alpha_c_dB_m) + ", \"alpha_d_dB_m\": " + lineNumber(p.alpha_d_dB_m);
}

std::string inputsJson(const LineRequest& r) {
  const LineSubstrate& s = r.substrate;
  return "\"model\": " + jsonString(lineModelName(r.model)) + ", \"Er\": " + lineNumber(s.Er) +
         ", \"h_mm\": " + lineNumber(s.h_mm) + ", \"t_um\": " + lineNumber(s.t_um) +
         ", \"tand\": " + lineNumber(s.tand) + ", \"rho\": " + lineNumber(s.rho) +
         ", \"rough_um\": " + lineNumber(s.rough_um) + ", \"f_MHz\": " + lineNumber(r.f_MHz);
}

bool allFinite(const LineProperties& p) {
  for (const double v : {p.Zo, p.eeff, p.vf, p.lambda_g_mm, p.dl_mm, p.alpha_c_dB_m,
                         p.alpha_d_dB_m}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool printResult(const std::string& text, const char* command) {
  std::printf("%s\n", text.c_str());
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: standard output: %s\n", command,
                 errno != 0 ? std::strerror(errno) : "write error");
    return false;
  }
  return true;
}

}  // namespace strav
