#pragma once
// Decimal digits of a magnitude and their rounding half up, for the texts that round as the
// system's own number writing does: the formatted print of the screen and the settings file.
// In both only the first dropped digit decides, 5 to 9 rounding away from zero; they differ only
// in the digits they start from.

#include <string>

namespace strav {

/// A magnitude as decimal digits with the point after the first `integerDigits` of them (a count
/// that may be zero, negative for zeros after the point, or beyond the digits).
struct DecimalDigits {
  std::string digits;
  int integerDigits = 0;

  /// The digit at `index` counted from the first one; zeros all around.
  char at(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  }
};

/// |value| to `significant` digits, the last one rounded to nearest (from the exact binary value).
/// 121 digits hold the exact expansion of every single, the smallest subnormal included.
DecimalDigits decimalDigits(double value, int significant);

/// The exact expansion of |value| for a single (every digit it has).
inline DecimalDigits exactDecimalDigits(float value) { return decimalDigits(value, 121); }

/// `count` digits of `decimal` from index `first` on, rounded half up: the digit after them alone
/// decides. A carry out of the first kept digit puts a "1" in front (the result is then one digit
/// longer than `count`).
std::string keepRoundedHalfUp(const DecimalDigits& decimal, int first, int count);

}  // namespace strav
