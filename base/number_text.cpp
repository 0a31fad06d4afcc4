#include "base/number_text.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "base/fault.h"

namespace strav {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<NumberText> scanNumber(std::string_view text) {
  NumberText number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.normalized += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) number.normalized += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number.normalized += text[i++];
    while (i < text.size() && isDigit(text[i])) number.normalized += text[i++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    std::size_t exponentDigits = 0;
    while (j < text.size() && isDigit(text[j])) exponent += text[j++], ++exponentDigits;
    if (exponentDigits == 0) exponent += '0';
    number.normalized += exponent;
    i = j;
  }
  number.length = i;
  return number;
}

std::optional<NumberText> wholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::optional<NumberText> number = scanNumber(text);
  if (!number || number->length != text.size()) return std::nullopt;
  return number;
}

float singleFromNumber(const NumberText& number) {
  errno = 0;
  const float value = std::strtof(number.normalized.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) raiseFault(fault_text::kOverflow);
  return value;
}

std::int16_t integerFromNumber(const NumberText& number) {
  errno = 0;
  const double value = std::strtod(number.normalized.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) raiseFault(fault_text::kOverflow);
  const int previousRounding = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double whole = std::nearbyint(value);
  std::fesetround(previousRounding);
  if (whole < -32768.0 || whole > 32767.0) raiseFault(fault_text::kOverflow);
  return static_cast<std::int16_t>(whole);
}

}  // namespace strav
