#pragma once
// A small Touchstone 1.x one-port reader for the tests: the option line and the data lines of an
// .s1p file, with comments and blank lines skipped. Anything it does not expect is a failure.

#include <complex>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace strav::test {

struct TouchstoneOnePort {
  std::string frequencyUnit;  ///< "MHZ", ...
  std::string parameter;      ///< "S"
  std::string format;         ///< "RI", "MA" or "DB"
  double referenceOhm = 0;
  std::vector<double> frequencies;
  std::vector<std::complex<double>> s11;  ///< as real and imaginary parts
};

inline double readNumber(const std::string& token) {
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  if (token.empty() || *end != '\0') throw std::runtime_error("not a number: " + token);
  return value;
}

inline TouchstoneOnePort readTouchstoneOnePort(const std::string& text) {
  TouchstoneOnePort file;
  bool optionsSeen = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (const auto bang = line.find('!'); bang != std::string::npos) line.erase(bang);
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;
    if (tokens.front() == "#") {
      if (optionsSeen) throw std::runtime_error("a second option line");
      if (tokens.size() != 6 || tokens[4] != "R") throw std::runtime_error("option line: " + line);
      optionsSeen = true;
      file.frequencyUnit = tokens[1];
      file.parameter = tokens[2];
      file.format = tokens[3];
      file.referenceOhm = readNumber(tokens[5]);
      continue;
    }
    if (!optionsSeen) throw std::runtime_error("data before the option line");
    if (tokens.size() != 3) throw std::runtime_error("a one-port line has 3 numbers: " + line);
    const double f = readNumber(tokens[0]);
    if (!file.frequencies.empty() && !(f > file.frequencies.back()))
      throw std::runtime_error("frequencies must rise: " + line);
    file.frequencies.push_back(f);
    if (file.format != "RI") throw std::runtime_error("only RI is read");
    file.s11.emplace_back(readNumber(tokens[1]), readNumber(tokens[2]));
  }
  if (!optionsSeen) throw std::runtime_error("no option line");
  return file;
}

}  // namespace strav::test
