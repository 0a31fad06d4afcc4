#include "base/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace strav {

DecimalDigits decimalDigits(double value, int significant) {
  // "d.ddd...e+XX": one digit, the point, significant - 1 digits, the exponent.
  std::vector<char> text(static_cast<std::size_t>(significant) + 16);
  std::snprintf(text.data(), text.size(), "%.*e", significant - 1, std::fabs(value));
  DecimalDigits decimal;
  decimal.digits = text[0];
  const char* p = text.data() + 1;
  if (*p == '.') ++p;
  while (*p != 'e') decimal.digits += *p++;
  decimal.integerDigits = std::atoi(p + 1) + 1;
  return decimal;
}

std::string keepRoundedHalfUp(const DecimalDigits& decimal, int first, int count) {
  std::string kept;
  for (int i = first; i < first + count; ++i) kept += decimal.at(i);
  if (decimal.at(first + count) < '5') return kept;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return kept;
    }
    *it = '0';
  }
  kept.insert(kept.begin(), '1');
  return kept;
}

}  // namespace strav
