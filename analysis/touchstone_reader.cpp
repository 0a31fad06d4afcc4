/*
 * Parses a one-port file into frequencies in MHz and reflections, and evaluates them between the
 * points. readOnePort goes through the text once: it cuts comments, lets readOptions fill one
 * Options from the first option line, and turns each data line into S11 through numberOf and
 * valueOf. A faulty line ends the read with a Failure that at() prefixes with the line number.
 * s11At and impedanceAt rely on what a successful read ensures: at least one point, strictly
 * rising frequencies and two vectors of equal length.
 */
#include "analysis/touchstone_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

#include "analysis/json_writer.h"

namespace strav {
namespace {

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

/// A number of a data line, or nullopt for a word that is not one.
std::optional<double> numberOf(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" is refused here, as are "inf",
  // "nan" and numbers that overflow.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The defaults apply when the file has no option line, and singly for whatever that line leaves
// out.
struct Options {
  double toMHz = 1e3;  // GHZ
  char parameter = 'S';
  std::string format = "MA";
  double reference = 50;
};

Failure at(int line, const std::string& what) {
  return Failure{"line " + std::to_string(line) + ": " + what};
}

/// The option line's words after "#", in any order; a failure names what it cannot take.
std::optional<std::string> readOptions(const std::vector<std::string>& words, Options& options) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string word = upper(words[i]);
    if (word == "HZ") options.toMHz = 1e-6;
    else if (word == "KHZ") options.toMHz = 1e-3;
    else if (word == "MHZ") options.toMHz = 1;
    else if (word == "GHZ") options.toMHz = 1e3;
    else if (word == "S" || word == "Z" || word == "Y") options.parameter = word[0];
    else if (word == "G" || word == "H")
      return "the parameter " + word + " belongs to two-ports; a one-port is S, Z or Y";
    else if (word == "MA" || word == "DB" || word == "RI") options.format = word;
    else if (word == "R") {
      const std::optional<double> r = i + 1 < words.size() ? numberOf(words[i + 1]) : std::nullopt;
      if (!r) return std::string("R must be followed by the reference resistance in ohm");
      if (!(*r > 0)) return "the reference resistance must be above 0 ohm, not " + words[i + 1];
      options.reference = *r;
      // Steps over the resistance, which would otherwise be refused as an unknown option word.
      ++i;
    } else {
      return "the option line cannot hold \"" + words[i] + "\"";
    }
  }
  return std::nullopt;
}

/// The pair of a data line in the file's format as a complex value of its parameter.
std::complex<double> valueOf(const Options& options, double a, double b) {
  const double degree = std::numbers::pi / 180;
  if (options.format == "RI") return {a, b};
  // The DB pair (-20, 90) has the magnitude 10^(-20/20) = 0.1 and the angle pi/2, so about 0.1j.
  const double magnitude = options.format == "DB" ? std::pow(10.0, a / 20) : a;
  return std::polar(magnitude, b * degree);
}

}  // namespace

Outcome<OnePortMeasurement> readOnePort(const std::string& text) {
  OnePortMeasurement data;
  Options options;
  bool optionsSeen = false;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.erase(bang);
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    if (words.front().starts_with("#")) {
      // "#GHZ" without a space becomes "#" and "GHZ", since readOptions starts at the second word.
      if (words.front() != "#") words.insert(words.begin() + 1, words.front().substr(1));
      // Only the first option line counts; a later one is ignored, as the format says.
      if (optionsSeen) continue;
      // Earlier points were already converted with the default unit and format.
      if (!data.f_MHz.empty()) return at(number, "the option line must come before the data");
      if (const auto fault = readOptions(words, options)) return at(number, *fault);
      optionsSeen = true;
      data.optionLine = line.substr(line.find('#'));
      // Also drops the carriage return that getline leaves on lines ending in CR LF.
      while (!data.optionLine.empty() && std::isspace(static_cast<unsigned char>(data.optionLine.back())))
        data.optionLine.pop_back();
      continue;
    }
    if (words.front().starts_with("["))
      return at(number, "a Touchstone 2 keyword (" + words.front() + "): only Touchstone 1.1 is read");
    if (words.size() != 3) {
      return at(number, "a one-port data line holds 3 numbers (f and a pair), not " +
                            std::to_string(words.size()));
    }
    double values[3];
    for (int k = 0; k < 3; ++k) {
      const std::optional<double> value = numberOf(words[static_cast<std::size_t>(k)]);
      if (!value) return at(number, "not a number: \"" + words[static_cast<std::size_t>(k)] + "\"");
      values[k] = *value;
    }
    const double f = values[0] * options.toMHz;
    if (!(f > 0)) return at(number, "the frequency must be above 0, not " + words[0]);
    // s11At needs the strict rise for its binary search and for a divisor that is not 0.
    if (!data.f_MHz.empty() && !(f > data.f_MHz.back()))
      return at(number, "the frequencies must rise (" + words[0] + " follows " +
                            realText(data.f_MHz.back() / options.toMHz) + ")");
    const std::complex<double> value = valueOf(options, values[1], values[2]);
    std::complex<double> s11 = value;
    // Z and Y values are already relative to the reference: z = 3 gives 2 / 4 = 0.5, and so does y
    // = 1/3.
    if (options.parameter == 'Z') s11 = (value - 1.0) / (value + 1.0);
    if (options.parameter == 'Y') s11 = (1.0 - value) / (1.0 + value);
    // Catches the pole at z or y = -1, where the divisor is 0.
    if (!std::isfinite(s11.real()) || !std::isfinite(s11.imag()))
      return at(number, "the value gives no finite reflection");
    data.f_MHz.push_back(f);
    data.s11.push_back(s11);
  }
  if (data.f_MHz.empty()) return Failure{"the file holds no data line"};
  if (!optionsSeen) data.optionLine = "# GHZ S MA R 50";
  data.referenceOhm = options.reference;
  return data;
}

std::complex<double> OnePortMeasurement::s11At(double f) const {
  const auto above = std::lower_bound(f_MHz.begin(), f_MHz.end(), f);
  // Above the band the last point's value is held; below it, k == 0 gives the first.
  if (above == f_MHz.end()) return s11.back();
  const std::size_t k = static_cast<std::size_t>(above - f_MHz.begin());
  if (k == 0 || *above == f) return s11[k];
  // Between points at 100 and 200 MHz, f = 125 has the share 0.25.
  const double share = (f - f_MHz[k - 1]) / (f_MHz[k] - f_MHz[k - 1]);
  return s11[k - 1] + share * (s11[k] - s11[k - 1]);
}

std::complex<double> OnePortMeasurement::impedanceAt(double f) const {
  const std::complex<double> s = s11At(f);
  // With s = 0.5 against 50 ohm this is 50 * 1.5 / 0.5 = 150 ohm.
  return referenceOhm * (1.0 + s) / (1.0 - s);
}

}  // namespace strav
