#include "calc/checked_arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace strav {
namespace {

std::string faultOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "";
}

TEST(Single, StoreRoundsToNearestFloatAndFaultsBeyondTheRange) {
  EXPECT_EQ(store(0.1), 0.1f);
  EXPECT_EQ(store(double{FLT_MAX}), FLT_MAX);
  // Values that still round to FLT_MAX are stored; the first that rounds away overflows.
  EXPECT_EQ(store(double{FLT_MAX} * (1 + 0x1p-25)), FLT_MAX);
  EXPECT_EQ(faultOf([] { store(double{FLT_MAX} * (1 + 0x1p-24)); }), "Overflow");
  EXPECT_EQ(faultOf([] { store(-1e39); }), "Overflow");
  EXPECT_EQ(faultOf([] { store(std::numeric_limits<double>::quiet_NaN()); }),
            "Illegal function call");
  // Too small for single precision is no fault.
  EXPECT_EQ(store(1e-50), 0.0f);
  EXPECT_EQ(store(1e-40), static_cast<float>(1e-40));
}

TEST(Single, CheckedOperationsFaultOutsideTheirDomain) {
  struct Case {
    const char* name;
    std::function<void()> action;
    const char* fault;
  };
  const Case cases[] = {
      {"x/0", [] { quotient(1, 0); }, "Division by zero"},
      {"0/0", [] { quotient(0, 0); }, "Division by zero"},
      {"x/-0", [] { quotient(1, -0.0); }, "Division by zero"},
      {"huge quotient", [] { quotient(1e300, 1e-300); }, "Overflow"},
      {"ln 0", [] { ln(0); }, "Illegal function call"},
      {"ln -1", [] { ln(-1); }, "Illegal function call"},
      {"root -1e-30", [] { root(-1e-30); }, "Illegal function call"},
      {"16-bit 32768", [] { store16(32768); }, "Overflow"},
      {"-32768 - 1", [] { minus16(-32768, 1); }, "Overflow"},
  };
  for (const Case& c : cases) EXPECT_EQ(faultOf(c.action), c.fault) << c.name;

  EXPECT_EQ(quotient(1, 4), 0.25);
  EXPECT_EQ(ln(1), 0.0);
  EXPECT_EQ(root(0), 0.0);
  EXPECT_EQ(store16(-32768), -32768);
  EXPECT_EQ(minus16(8, 1), 7);
}

TEST(Single, ZeroGuardReplacesOnlyAnExactZero) {
  float zero = 0.0f;
  float negativeZero = -0.0f;
  float tiny = 1e-30f;
  guardZero(zero, 1.0e-4f);
  guardZero(negativeZero, 1.0e-4f);
  guardZero(tiny, 1.0e-4f);
  EXPECT_EQ(zero, 1.0e-4f);
  EXPECT_EQ(negativeZero, 1.0e-4f);
  EXPECT_EQ(tiny, 1e-30f);
}

}  // namespace
}  // namespace strav
