#include "calc/termination.h"

#include <gtest/gtest.h>

namespace strav {
namespace {

struct Termination {
  float f = 100.0f, L = 0, C = 0, X = 0;
};

using Conversion = void (*)(float&, float&, float&, float&);

Termination converted(Conversion convert, Termination t) {
  convert(t.f, t.L, t.C, t.X);
  return t;
}

TEST(TerminationConversions, GiveTheOtherTwoQuantitiesWithTheSignsOfTheirFormulas) {
  // The examples are given to three significant figures.
  const Termination fromC = converted(reactanceFromC, {.C = 10.0f});
  EXPECT_NEAR(fromC.L, 253.3, 0.1);
  EXPECT_NEAR(fromC.X, 159.2, 0.1);
  EXPECT_EQ(fromC.C, 10.0f);

  const Termination fromL = converted(reactanceFromL, {.L = 250.0f});
  EXPECT_NEAR(fromL.C, 10.13, 0.01);
  EXPECT_NEAR(fromL.X, 157.1, 0.1);
  EXPECT_EQ(fromL.L, 250.0f);

  const Termination inductive = converted(equivalentsFromX, {.X = 100.0f});
  EXPECT_NEAR(inductive.C, 15.92, 0.01);
  EXPECT_NEAR(inductive.L, 159.2, 0.1);
  // Nothing is negated here: a capacitive X gives both equivalents negative.
  const Termination capacitive = converted(equivalentsFromX, {.X = -100.0f});
  EXPECT_EQ(capacitive.C, -inductive.C);
  EXPECT_EQ(capacitive.L, -inductive.L);
  EXPECT_EQ(capacitive.X, -100.0f);
}

TEST(TerminationConversions, UseTheShortenedPi) {
  // X = 2 pi f L / 1000 with pi = 3.14159 (single): 2 * 3.14159 * 100 * 1 / 1000 rounded once.
  const Termination t = converted(reactanceFromL, {.L = 1.0f});
  EXPECT_EQ(t.X, static_cast<float>(2.0 * double{3.14159f} * 100.0 / 1000.0));
  EXPECT_NE(t.X, static_cast<float>(2.0 * 3.14159265358979 * 100.0 / 1000.0));
}

TEST(TerminationConversions, ZeroGuardsReplaceFThenTheirOwnQuantityInPlace) {
  struct Case {
    const char* name;
    Conversion convert;
    float Termination::*own;  // the quantity the conversion reads
    Termination in;
    float f, ownAfter;
  } cases[] = {
      {"C = 0", reactanceFromC, &Termination::C, {.f = 144.0f}, 144.0f, 1.0e-5f},
      {"L = 0", reactanceFromL, &Termination::L, {.f = 144.0f}, 144.0f, 1.0e-5f},
      {"X = 0", equivalentsFromX, &Termination::X, {.f = 144.0f}, 144.0f, 1.0e-5f},
      {"f = 0 from C", reactanceFromC, &Termination::C, {.f = 0, .C = 5}, 1.0e-5f, 5},
      {"f = 0 from L", reactanceFromL, &Termination::L, {.f = 0, .L = 5}, 1.0e-5f, 5},
      {"f = 0 from X", equivalentsFromX, &Termination::X, {.f = 0, .X = 5}, 1.0e-5f, 5},
  };
  for (const Case& c : cases) {
    const Termination out = converted(c.convert, c.in);
    EXPECT_EQ(out.f, c.f) << c.name;
    EXPECT_EQ(out.*c.own, c.ownAfter) << c.name;
  }

  // 0 pF acts as an open end: about 1.1e8 ohm and 1.2e8 nH at 144 MHz.
  const Termination open = converted(reactanceFromC, {.f = 144.0f});
  EXPECT_NEAR(open.X, 1.105e8, 0.001e8);
  EXPECT_NEAR(open.L, 1.22e8, 0.01e8);
  // 0 nH acts as a short: X = 2 pi f 1e-8 ohm.
  const Termination shorted = converted(reactanceFromL, {.f = 144.0f});
  EXPECT_NEAR(shorted.X, 9.05e-6, 0.01e-6);
}

}  // namespace
}  // namespace strav
