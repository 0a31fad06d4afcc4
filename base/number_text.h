#pragma once
// The number syntax shared by the line input and the settings reader: an optional sign, decimal
// digits with an optional point, and an optional exponent introduced by E or D (either case).
// Each caller applies its own rule to what follows the number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace strav {

struct NumberText {
  std::size_t length = 0;  ///< characters of the input the number took
  std::string normalized;  ///< the same number in C syntax (D exponent written as e)
};

/// The longest number at the very start of `text` (no blanks skipped), or nothing when the text
/// does not begin with one. A mantissa needs at least one digit; an exponent marker without digits
/// counts as exponent 0.
std::optional<NumberText> scanNumber(std::string_view text);

/// The number `text` holds as a whole, spaces before and after it allowed (an option's value, a
/// part of a sweep range), or nothing when anything else stands in it.
std::optional<NumberText> wholeNumber(std::string_view text);

/// The single-precision value nearest to the number; beyond the single range it is a fault
/// ("Overflow"). A value too small for single precision becomes 0 (or the nearest subnormal).
float singleFromNumber(const NumberText& number);

/// The number rounded to a whole number, a tie going to the even one; outside -32768..32767 it
/// is a fault ("Overflow").
std::int16_t integerFromNumber(const NumberText& number);

}  // namespace strav
