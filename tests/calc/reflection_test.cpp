#include "calc/reflection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace strav {
namespace {

struct Point {
  float Zo = 50.0f, R = 0, X = 0, mag = 0, theta = 0;
};

// R and X as the transform took them (its zero guards), and Gamma.
Point toReflection(Point p) {
  const Reflection gamma = impedanceToReflection(p.Zo, {.R = p.R, .X = p.X});
  if (p.R == 0) p.R = kReflectionZeroGuard;
  if (p.X == 0) p.X = kReflectionZeroGuard;
  p.mag = gamma.mag;
  p.theta = gamma.theta;
  return p;
}

Point toImpedance(Point p) {
  const Impedance z = reflectionToImpedance(p.Zo, {.mag = p.mag, .theta = p.theta});
  p.R = z.R;
  p.X = z.X;
  return p;
}

TEST(ReflectionTransforms, AnglesAndGuardsOfTheWorkedExamples) {
  const float kPi = 3.14159f;
  struct Case {
    const char* name;
    float R, X;
    float guardedR, guardedX, mag, theta;
    double magTolerance, thetaTolerance;
  } cases[] = {
      {"R = 0, X = 100", 0, 100, 1.0e-4f, 100, 1.0f, float(std::atan(4.0 / 3.0)), 1e-5, 1e-6},
      {"R = 0, X = -100", 0, -100, 1.0e-4f, -100, 1.0f, float(-std::atan(4.0 / 3.0)), 1e-5, 1e-6},
      // Gr = -1/3 < 0: the shortened pi is added to an angle just below zero.
      {"R = 25, X = 0", 25, 0, 25, 1.0e-4f, 1.0f / 3, kPi, 1e-7, 1e-5},
      // Matched: Gr is about 1e-12, not zero, and theta is just below pi/2.
      {"R = 50, X = 0", 50, 0, 50, 1.0e-4f, 1.0e-6f, float(M_PI / 2), 1e-9, 1e-5},
      {"R = 0, X = 0", 0, 0, 1.0e-4f, 1.0e-4f, 1.0f, kPi, 1e-5, 1e-5},
  };
  for (const Case& c : cases) {
    const Point p = toReflection({.R = c.R, .X = c.X});
    EXPECT_EQ(p.R, c.guardedR) << c.name;
    EXPECT_EQ(p.X, c.guardedX) << c.name;
    EXPECT_NEAR(p.mag, c.mag, c.magTolerance) << c.name;
    EXPECT_NEAR(p.theta, c.theta, c.thetaTolerance) << c.name;
    EXPECT_LT(p.mag, 1.0f) << c.name;
  }
  // The added constant is 3.14159, so the angle of R = 25 lies just below it, not below pi.
  EXPECT_LT(toReflection({.R = 25}).theta, kPi);
  EXPECT_LT(toReflection({.R = 50}).theta, float(M_PI / 2));
}

TEST(ReflectionTransforms, RoundTripGivesTheImpedanceBack) {
  struct Case {
    float R, X, rTolerance, xTolerance;
  } cases[] = {
      {0, 100, 1e-4f, 1e-3f},  // R comes back of the order of 1e-4
      {0, -100, 1e-4f, 1e-3f},
      {25, 0, 1e-4f, 1e-3f},
      {75, -30, 1e-4f, 1e-4f},
  };
  for (const Case& c : cases) {
    const Point there = toReflection({.R = c.R, .X = c.X});
    const Point back = toImpedance({.mag = there.mag, .theta = there.theta});
    EXPECT_NEAR(back.R, there.R, c.rTolerance) << c.R << "," << c.X;
    EXPECT_NEAR(back.X, there.X, c.xTolerance) << c.R << "," << c.X;
  }
}

TEST(ReflectionTransforms, BitForBitWithTheIndependentReading) {
  const Point p = toReflection({.R = 50});
  EXPECT_EQ(p.mag, 9.999999974752427e-07f);
  EXPECT_EQ(p.theta, 1.5707952976226807f);
  const Point back = toImpedance({.mag = 0.9999992251396179f, .theta = 0.9272952079772949f});
  EXPECT_EQ(back.R, 9.685758413979784e-05f);
  EXPECT_EQ(back.X, 100.0f);
}

}  // namespace
}  // namespace strav
