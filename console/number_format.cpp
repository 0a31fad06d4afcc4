#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/decimal_digits.h"
#include "console/console.h"

namespace strav {
namespace {

/// Where the number field lies in a template, and its shape.
struct Field {
  std::size_t start = 0;
  std::size_t length = 0;  ///< 0 when the template holds no field
  int before = 0;          ///< "#" places before the point
  int after = 0;           ///< "#" places after the point
  bool hasPoint = false;
};

/// The first run of "#" (with a "." inside it or in front of it); everything else is literal.
Field findField(std::string_view text) {
  const auto isHash = [&](std::size_t i) { return i < text.size() && text[i] == '#'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isHash(i) && !(text[i] == '.' && isHash(i + 1))) continue;
    Field field;
    field.start = i;
    std::size_t j = i;
    for (; isHash(j); ++j) ++field.before;
    if (j < text.size() && text[j] == '.' && isHash(j + 1)) {
      field.hasPoint = true;
      for (++j; isHash(j); ++j) ++field.after;
    }
    field.length = j - i;
    return field;
  }
  return {};
}

/// The exact binary value of a single to 16 significant digits.
DecimalDigits decimalOf(float value) { return decimalDigits(value, 16); }

DecimalDigits decimalOf(std::int16_t value) {
  DecimalDigits decimal;
  decimal.digits = std::to_string(std::abs(static_cast<int>(value)));
  decimal.integerDigits = static_cast<int>(decimal.digits.size());
  return decimal;
}

/// A magnitude rounded to a number of decimals.
struct Fixed {
  std::string integer;  ///< the integer digits, empty below 1
  std::string fraction;
};

Fixed roundToDecimals(const DecimalDigits& decimal, int decimals) {
  const int keep = std::max(decimal.integerDigits + decimals, 0);
  std::string kept =
      keepRoundedHalfUp(decimal, keep == 0 ? decimal.integerDigits + decimals : 0, keep);
  if (kept.size() < static_cast<std::size_t>(decimals)) {
    kept.insert(0, static_cast<std::size_t>(decimals) - kept.size(), '0');
  }
  Fixed fixed;
  fixed.fraction = kept.substr(kept.size() - static_cast<std::size_t>(decimals));
  fixed.integer = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
  fixed.integer.erase(0, fixed.integer.find_first_not_of('0'));
  if (fixed.integer.find_first_not_of('0') == std::string::npos) fixed.integer.clear();
  return fixed;
}

/// "E+nn" / "E-nn", two digits at least.
std::string exponentText(int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text;
}

/// The field far too narrow: "%", a space or the minus, `before` digits, the point and the
/// decimals, and the exponent, the digits being the value rounded to before + after
/// significant digits.
std::string exponentForm(const DecimalDigits& decimal, bool negative, const Field& field) {
  int before = std::max(field.before - 1, 0);
  if (before + field.after == 0) before = 1;
  const int significant = before + field.after;
  const auto firstNonZero = decimal.digits.find_first_not_of('0');
  const int first = firstNonZero == std::string::npos ? 0 : static_cast<int>(firstNonZero);
  int firstPlace = decimal.integerDigits - 1 - first;  // power of ten of the first kept digit
  std::string kept = keepRoundedHalfUp(decimal, first, significant);
  if (kept.size() > static_cast<std::size_t>(significant)) {
    kept.pop_back();
    ++firstPlace;
  }
  std::string text = negative ? "%-" : "% ";
  text += kept.substr(0, static_cast<std::size_t>(before));
  if (field.hasPoint) text += "." + kept.substr(static_cast<std::size_t>(before));
  text += exponentText(firstPlace - (before - 1));
  return text;
}

/// The number as it stands in (or in place of) the field.
std::string fieldText(const DecimalDigits& decimal, bool negative, const Field& field) {
  const Fixed fixed = roundToDecimals(decimal, field.after);
  const int integerDigits = static_cast<int>(fixed.integer.size());
  const int needed = integerDigits + (negative ? 1 : 0);
  if (needed > field.before + 4) return exponentForm(decimal, negative, field);

  std::string text = negative ? "-" : "";
  text += fixed.integer;
  // Below 1 a "0" stands before the point when the field has a place to spare for it.
  if (integerDigits == 0 && needed < field.before) text += '0';
  if (field.hasPoint) text += "." + fixed.fraction;
  if (needed > field.before) return "%" + text;
  const int width = field.before + (field.hasPoint ? 1 + field.after : 0);
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string formatInto(std::string_view numberTemplate, const DecimalDigits& decimal, bool negative) {
  const Field field = findField(numberTemplate);
  if (field.length == 0) return std::string(numberTemplate);
  std::string text(numberTemplate.substr(0, field.start));
  text += fieldText(decimal, negative, field);
  text += numberTemplate.substr(field.start + field.length);
  return text;
}

}  // namespace

std::string formatNumber(std::string_view numberTemplate, float value) {
  if (!std::isfinite(value)) {
    // Never stored by the system; shown rather than formatted so that nothing here can fail.
    const Field field = findField(numberTemplate);
    std::string text(numberTemplate.substr(0, field.start));
    text += std::isnan(value) ? "%NaN" : (value < 0 ? "%-Inf" : "% Inf");
    text += numberTemplate.substr(field.start + field.length);
    return text;
  }
  return formatInto(numberTemplate, decimalOf(value), value < 0.0f);
}

std::string formatNumber(std::string_view numberTemplate, std::int16_t value) {
  return formatInto(numberTemplate, decimalOf(value), value < 0);
}

void printFormatted(Console& console, std::string_view numberTemplate, float value) {
  console.printText(formatNumber(numberTemplate, value), true);
}

void printFormatted(Console& console, std::string_view numberTemplate, std::int16_t value) {
  console.printText(formatNumber(numberTemplate, value), true);
}

}  // namespace strav
