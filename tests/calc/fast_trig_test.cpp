// The quick arctangent, sine and cosine of the walk's transforms against the library path: every
// stored single bit for bit, faults included, over wide random inputs and the awkward corners
// (Gamma near 1, angles near 0 and pi, signed zeros, angles beyond the table, poor estimates).

#include "calc/fast_trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "base/fault.h"
#include "calc/reflection.h"

namespace strav {
namespace {

struct Values {
  float Zo, R, X, mag, theta;
};

std::string bitsOf(const Values& v, const std::optional<std::string>& fault) {
  if (fault) return "fault " + *fault;
  std::string out;
  for (float f : {v.Zo, v.R, v.X, v.mag, v.theta}) {
    out += std::to_string(std::bit_cast<std::uint32_t>(f)) + " ";
  }
  return out;
}

template <typename Step>
std::string run(Values v, Step step) {
  try {
    step(v);
    return bitsOf(v, std::nullopt);
  } catch (const Fault& f) {
    return bitsOf(v, std::string(f.what()));
  }
}

void expectSameToReflection(Values v) {
  const std::string library =
      run(v, [](Values& w) { impedanceToReflectionByLibrary(w.Zo, w.R, w.X, w.mag, w.theta); });
  const std::string quick = run(v, [](Values& w) {
    AngleEstimate estimate;
    impedanceToReflection(w.Zo, w.R, w.X, w.mag, w.theta, fast_trig::tables(), estimate);
  });
  ASSERT_EQ(quick, library) << "Zo " << v.Zo << " R " << v.R << " X " << v.X;
}

void expectSameToImpedance(Values v, double estimate) {
  const std::string library =
      run(v, [](Values& w) { reflectionToImpedanceByLibrary(w.Zo, w.R, w.X, w.mag, w.theta); });
  const std::string quick = run(v, [estimate](Values& w) {
    reflectionToImpedance(w.Zo, w.R, w.X, w.mag, w.theta, fast_trig::tables(),
                          AngleEstimate{estimate});
  });
  ASSERT_EQ(quick, library) << "Zo " << v.Zo << " mag " << v.mag << " theta " << v.theta
                            << " estimate " << estimate;
}

float logUniform(std::mt19937_64& random, double low, double high) {
  std::uniform_real_distribution<double> exponent(std::log(low), std::log(high));
  return static_cast<float>(std::exp(exponent(random)));
}

TEST(QuickTransforms, ImpedanceToReflectionMatchesTheLibraryBitForBit) {
  std::mt19937_64 random(20261222);
  std::bernoulli_distribution coin(0.5);
  std::uniform_int_distribution<int> kind(0, 5);
  for (int i = 0; i < 300000; ++i) {
    const float Zo = logUniform(random, 1.0, 500.0);
    float R = 0, X = 0;
    switch (kind(random)) {
      case 0:
        R = 0;
        X = logUniform(random, 1e-3, 1e7);
        break;  // a pure reactance
      case 1:
        R = 1.0e-4f;
        X = logUniform(random, 1e-6, 1e9);
        break;  // the walk's usual
      case 2:
        R = logUniform(random, 1e-3, 1e4);
        X = logUniform(random, 1e-3, 1e4);
        break;
      case 3:
        R = Zo;
        X = logUniform(random, 1e-9, 1e-2);
        break;  // near matched
      case 4:
        R = logUniform(random, 1e-30, 1e30);
        X = logUniform(random, 1e-30, 1e30);
        break;
      default:
        R = logUniform(random, 1e-3, 1e4);
        X = 0;
        break;  // the X guard
    }
    if (coin(random)) X = -X;
    if (kind(random) == 0) R = -R;
    expectSameToReflection({Zo, R, X, 0, 0});
  }
}

TEST(QuickTransforms, ReflectionToImpedanceMatchesTheLibraryBitForBit) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> angle(-12.0, 12.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> kind(0, 4);
  for (int i = 0; i < 300000; ++i) {
    const float Zo = logUniform(random, 1.0, 500.0);
    float mag = 0, theta = 0;
    switch (kind(random)) {
      case 0:
        mag = 1.0f;
        theta = logUniform(random, 1e-8, 3.0);
        break;  // an open end
      case 1:
        mag = static_cast<float>(unit(random));
        theta = static_cast<float>(angle(random));
        break;
      case 2:
        mag = 1.0f - logUniform(random, 1e-7, 1e-2);
        theta = logUniform(random, 1e-6, 1e-1);
        break;
      case 3:
        mag = static_cast<float>(unit(random));
        theta = static_cast<float>(3.14159 + (unit(random) - 0.5) * 1e-4);
        break;
      default:
        mag = 1.0f;
        theta = static_cast<float>(angle(random));
        break;
    }
    if (kind(random) == 0) theta = -theta;
    // The walk's estimate is within a few single roundings of theta; also exact and poor ones.
    const double near = theta * (1.0 + (unit(random) - 0.5) * 1e-6);
    expectSameToImpedance({Zo, 0, 0, mag, theta}, near);
    expectSameToImpedance({Zo, 0, 0, mag, theta}, theta);
    if (i % 16 == 0) expectSameToImpedance({Zo, 0, 0, mag, theta}, theta + 0.5);
  }
}

TEST(QuickTransforms, CornersAndFaultsMatchTheLibrary) {
  const float kInf = std::numeric_limits<float>::infinity();
  // Gamma = 1 exactly divides by zero on both paths; zero angles keep their sign.
  for (float theta : {0.0f, -0.0f, 1e-30f, -1e-30f, 10.0f, 10.01f, -10.01f, 1000.0f, 3e38f}) {
    for (float mag : {0.0f, 0.5f, 1.0f, 2.0f}) {
      expectSameToImpedance({50.0f, 0, 0, mag, theta}, theta);
      expectSameToImpedance({50.0f, 0, 0, mag, theta}, kInf);
    }
  }
  // Zero Zo divides by zero; tiny and huge impedances overflow or underflow alike.
  for (float Zo : {0.0f, 1e-30f, 50.0f, 1e30f}) {
    for (float R : {0.0f, 1e-38f, 1.0f, 3e38f}) {
      for (float X : {0.0f, -1e-38f, 1.0f, -3e38f}) expectSameToReflection({Zo, R, X, 0, 0});
    }
  }
}

}  // namespace
}  // namespace strav

namespace strav {
namespace {

// The error bounds the proofs in calc/fast_trig.h claim for the quick values alone (the rest of
// each bound is the library's own ulp), measured against long double.
TEST(QuickFunctions, StayWithinTheirClaimedErrorBounds) {
  const fast_trig::Tables& t = fast_trig::tables();
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double worstAtan = 0, worstSinCos = 0;
  for (int i = 0; i < 400000; ++i) {
    // Ratios over many decades, both signs, and the inverse formed as the walk forms it.
    const double numerator = (unit(random) - 0.5) * std::exp((unit(random) - 0.5) * 40);
    const double denominator = (unit(random) - 0.5) * std::exp((unit(random) - 0.5) * 40);
    if (numerator == 0 || denominator == 0) continue;
    const double q = numerator / denominator;
    const double quick = fast_trig::atan(q, denominator / numerator, t);
    const long double exact = std::atan(static_cast<long double>(q));
    worstAtan = std::max(worstAtan, static_cast<double>(std::fabs((quick - exact) / exact)));

    const double angle = (unit(random) - 0.5) * 20.0;
    double sine, cosine;
    ASSERT_TRUE(fast_trig::sinCos(angle, t, sine, cosine));
    const long double a = angle;
    for (auto [value, reference] : {std::pair{sine, std::sin(a)}, std::pair{cosine, std::cos(a)}}) {
      const double allowed = 0x1p-52 * std::fabs(value) + 0x1p-58;
      worstSinCos =
          std::max(worstSinCos, static_cast<double>(std::fabs(value - reference)) / allowed);
    }
  }
  EXPECT_LT(worstAtan, 0x1p-49);
  EXPECT_LT(worstSinCos, 1.0);
  double sine, cosine;
  EXPECT_FALSE(fast_trig::sinCos(10.001, t, sine, cosine));
  EXPECT_FALSE(fast_trig::sinCos(std::nan(""), t, sine, cosine));
}

}  // namespace
}  // namespace strav
