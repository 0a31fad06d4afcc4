#pragma once
// Single-precision stores and checked double arithmetic. Every stored real of the calculation is
// a float; every formula runs in double and goes through these helpers, so that an arithmetic
// fault raises the run-time message instead of quietly producing inf or NaN.

#include <cmath>
#include <cstdint>

#include "base/fault.h"

namespace strav {

/// Rounds a double to the nearest float, as storing it in a variable does. A value beyond the
/// single range is an overflow; a NaN is an invalid operation. Tiny values become subnormal or 0.
inline float store(double x) {
  if (std::isnan(x)) raiseFault(fault_text::kIllegalFunctionCall);
  const float single = static_cast<float>(x);
  if (std::isinf(single)) raiseFault(fault_text::kOverflow);
  return single;
}

/// a / b; a zero divisor is a fault, and so is a quotient beyond the double range.
inline double quotient(double a, double b) {
  if (b == 0) raiseFault(fault_text::kDivisionByZero);
  const double q = a / b;
  if (std::isinf(q)) raiseFault(fault_text::kOverflow);
  return q;
}

/// store(quotient(a, b)) for two singles, done as one single-precision division: the quotient
/// rounded once to single is the same bits as the double quotient rounded to single (double
/// carries more than twice the digits of single), and it is quicker on the walk's critical path.
inline float storedQuotient(float a, float b) {
  if (b == 0) raiseFault(fault_text::kDivisionByZero);
  const float q = a / b;
  if (std::isinf(q)) raiseFault(fault_text::kOverflow);
  return q;
}

/// Natural logarithm, defined for x > 0 only.
inline double ln(double x) {
  if (!(x > 0)) raiseFault(fault_text::kIllegalFunctionCall);
  return std::log(x);
}

/// Square root, defined for x >= 0 only.
inline double root(double x) {
  if (!(x >= 0)) raiseFault(fault_text::kIllegalFunctionCall);
  return std::sqrt(x);
}

/// A whole number stored as a signed 16-bit integer; outside -32768..32767 it overflows.
inline std::int16_t store16(int value) {
  if (value < INT16_MIN || value > INT16_MAX) raiseFault(fault_text::kOverflow);
  return static_cast<std::int16_t>(value);
}

/// The 16-bit difference a - b (as the section count minus one is formed).
inline std::int16_t minus16(std::int16_t a, std::int16_t b) {
  return store16(int{a} - int{b});
}

/// Replaces an exact zero in the caller's variable by `guard` (the zero guards of the models).
inline void guardZero(float& value, float guard) {
  if (value == 0) value = guard;
}

}  // namespace strav
