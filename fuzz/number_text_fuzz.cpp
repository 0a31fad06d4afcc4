// Any bytes given to the number syntax. scanNumber must take a prefix made of number characters
// only, whose C form the C library reads to its very end; the longest such prefix; and the
// conversions either fault with "Overflow" or give a finite single, or a whole number in the
// 16-bit range that lies within a half of the number read.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "base/number_text.h"

namespace {

bool isNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || std::string_view("+-.eEdD").find(c) != std::string_view::npos;
}

void requireOverflowFault(const strav::Fault& fault) {
  if (std::string_view(fault.what()) != strav::fault_text::kOverflow) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<strav::NumberText> number = strav::scanNumber(text);
  if (!number) {
    // No number begins here: at most a sign and a point before the first non-digit.
    std::size_t i = 0;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < size && text[i] == '.') ++i;
    if (i < size && text[i] >= '0' && text[i] <= '9') __builtin_trap();
    return 0;
  }
  if (number->length == 0 || number->length > size) __builtin_trap();
  for (std::size_t i = 0; i < number->length; ++i) {
    if (!isNumberCharacter(text[i])) __builtin_trap();
  }
  // Nothing right after it could have continued the number.
  const std::string_view taken = text.substr(0, number->length);
  const bool hasExponent = taken.find_first_of("eEdD") != std::string_view::npos;
  if (number->length < size) {
    const char next = text[number->length];
    if (next >= '0' && next <= '9') __builtin_trap();
    if (!hasExponent && std::string_view("eEdD").find(next) != std::string_view::npos)
      __builtin_trap();
    if (!hasExponent && next == '.' && taken.find('.') == std::string_view::npos) __builtin_trap();
  }
  // The same prefix alone scans the same, and its C form is a complete C number.
  const std::optional<strav::NumberText> again = strav::scanNumber(text.substr(0, number->length));
  if (!again || again->length != number->length || again->normalized != number->normalized)
    __builtin_trap();
  char* end = nullptr;
  const double read = std::strtod(number->normalized.c_str(), &end);
  if (*end != '\0') __builtin_trap();

  try {
    const float single = strav::singleFromNumber(*number);
    if (!std::isfinite(double(single))) __builtin_trap();
    // Rounding to single moves a value by at most half a unit in the last place (or to the
    // largest finite single, just below the overflow threshold).
    if (std::isfinite(read) &&
        std::fabs(read - double(single)) > std::fabs(read) * 0x1p-24 + 0x1p-149)
      __builtin_trap();
  } catch (const strav::Fault& fault) {
    requireOverflowFault(fault);
  }
  try {
    const std::int16_t whole = strav::integerFromNumber(*number);
    if (!(std::fabs(read - double(whole)) <= 0.5)) __builtin_trap();
    // A tie goes to the even whole number.
    if (std::fabs(read - double(whole)) == 0.5 && whole % 2 != 0) __builtin_trap();
  } catch (const strav::Fault& fault) {
    requireOverflowFault(fault);
    if (std::fabs(read) < 32767.5) __builtin_trap();
  }
  return 0;
}
