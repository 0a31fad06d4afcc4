// The strict side of strav1.dat: the line written at exit.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/decimal_digits.h"
#include "base/fault.h"
#include "control/settings_file.h"

namespace strav {
namespace {

constexpr int kSignificantDigits = 7;
// The widest place either side of the point the plain form may use.
constexpr int kPlainPlaces = 7;

/// Significant digits with no trailing zeros, and the decimal exponent of the first one.
struct Rounded {
  std::string digits;
  int exponent = 0;
};

/// The magnitude rounded to 7 significant digits, a dropped digit of 5 or more rounding up. It
/// starts from the exact decimal expansion of the float, so that a value lying exactly halfway
/// rounds up too (printf alone would round such a tie to even).
Rounded roundedMagnitude(float value) {
  const DecimalDigits exact = exactDecimalDigits(value);
  Rounded rounded{keepRoundedHalfUp(exact, 0, kSignificantDigits), exact.integerDigits - 1};
  if (rounded.digits.size() > static_cast<std::size_t>(kSignificantDigits)) {
    rounded.digits.pop_back();  // a carry to 1000000 from 9999995 and more
    ++rounded.exponent;
  }
  while (rounded.digits.size() > 1 && rounded.digits.back() == '0') rounded.digits.pop_back();
  return rounded;
}

std::string plainForm(const Rounded& d) {
  const int k = static_cast<int>(d.digits.size());
  const int integerDigits = d.exponent + 1;
  if (integerDigits >= k) return d.digits + std::string(integerDigits - k, '0');
  if (integerDigits > 0)
    return d.digits.substr(0, integerDigits) + "." + d.digits.substr(integerDigits);
  return "." + std::string(-integerDigits, '0') + d.digits;
}

std::string exponentForm(const Rounded& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const std::string digits = std::to_string(std::abs(d.exponent));
  text += d.exponent < 0 ? "E-" : "E+";
  return text + (digits.size() < 2 ? "0" : "") + digits;
}

}  // namespace

std::string freeFormNumber(float value) {
  const double v = value;
  // Every stored real is finite; a value that is not cannot be written so that it reads back.
  if (!std::isfinite(v)) raiseFault(fault_text::kOverflow);
  if (v == 0.0) return "0";

  const Rounded d = roundedMagnitude(value);
  const int k = static_cast<int>(d.digits.size());
  const int lastDigitPlace = d.exponent - k + 1;  // the value is digits x 10^lastDigitPlace
  const bool plain = std::abs(lastDigitPlace) <= kPlainPlaces && k + lastDigitPlace <= kPlainPlaces;
  return (v < 0 ? "-" : "") + (plain ? plainForm(d) : exponentForm(d));
}

namespace {

/// The kind between quotes. A quote inside it (only a damaged file's unquoted kind can hold one)
/// would end the text early when read back, turning, say, c"x into the kind c: it is written as an
/// apostrophe instead.
std::string quotedText(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return "\"" + text + "\"";
}

}  // namespace

std::string settingsLine(const StubState& s) {
  std::string line;
  for (const float real : {s.Er, s.h, s.t, s.w1, s.w2}) line += freeFormNumber(real) + ",";
  line += std::to_string(s.n) + ",";
  for (const float real : {s.l, s.f, s.C2, s.X2, s.L2}) line += freeFormNumber(real) + ",";
  line += quotedText(terminationKindText(s)) + "\r\n";
  return line;
}

}  // namespace strav
