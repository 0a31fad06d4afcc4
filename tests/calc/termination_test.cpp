#include "calc/termination.h"

#include <gtest/gtest.h>

#include "calc/line_walk.h"

namespace strav {
namespace {

struct Termination {
  float f = 100.0f, L = 0, C = 0, X = 0;
};

using Conversion = Termination (*)(Termination);

// Each conversion reads f and its own quantity and gives all three.
Termination viaC(Termination t) {
  const ReactiveEquivalents e = reactanceFromC(t.f, t.C);
  return {.f = t.f, .L = e.L, .C = e.C, .X = e.X};
}
Termination viaL(Termination t) {
  const ReactiveEquivalents e = reactanceFromL(t.f, t.L);
  return {.f = t.f, .L = e.L, .C = e.C, .X = e.X};
}
Termination viaX(Termination t) {
  const ReactiveEquivalents e = equivalentsFromX(t.f, t.X);
  return {.f = t.f, .L = e.L, .C = e.C, .X = e.X};
}

Termination converted(Conversion convert, Termination t) {
  return convert(t);
}

TEST(TerminationConversions, GiveTheOtherTwoQuantitiesWithTheSignsOfTheirFormulas) {
  // The examples are given to three significant figures.
  const Termination fromC = converted(viaC, {.C = 10.0f});
  EXPECT_NEAR(fromC.L, 253.3, 0.1);
  EXPECT_NEAR(fromC.X, 159.2, 0.1);
  EXPECT_EQ(fromC.C, 10.0f);

  const Termination fromL = converted(viaL, {.L = 250.0f});
  EXPECT_NEAR(fromL.C, 10.13, 0.01);
  EXPECT_NEAR(fromL.X, 157.1, 0.1);
  EXPECT_EQ(fromL.L, 250.0f);

  const Termination inductive = converted(viaX, {.X = 100.0f});
  EXPECT_NEAR(inductive.C, 15.92, 0.01);
  EXPECT_NEAR(inductive.L, 159.2, 0.1);
  // Nothing is negated here: a capacitive X gives both equivalents negative.
  const Termination capacitive = converted(viaX, {.X = -100.0f});
  EXPECT_EQ(capacitive.C, -inductive.C);
  EXPECT_EQ(capacitive.L, -inductive.L);
  EXPECT_EQ(capacitive.X, -100.0f);
}

TEST(TerminationConversions, UseTheShortenedPi) {
  // X = 2 pi f L / 1000 with pi = 3.14159 (single): 2 * 3.14159 * 100 * 1 / 1000 rounded once.
  const Termination t = converted(viaL, {.L = 1.0f});
  EXPECT_EQ(t.X, static_cast<float>(2.0 * double{3.14159f} * 100.0 / 1000.0));
  EXPECT_NE(t.X, static_cast<float>(2.0 * 3.14159265358979 * 100.0 / 1000.0));
}

TEST(TerminationConversions, ZeroGuardsReplaceFThenTheirOwnQuantity) {
  struct Case {
    const char* name;
    Conversion convert;
    float Termination::*own;  // the quantity the conversion reads
    Termination in;
    float ownAfter;
  } cases[] = {
      {"C = 0", viaC, &Termination::C, {.f = 144.0f}, 1.0e-5f},
      {"L = 0", viaL, &Termination::L, {.f = 144.0f}, 1.0e-5f},
      {"X = 0", viaX, &Termination::X, {.f = 144.0f}, 1.0e-5f},
  };
  for (const Case& c : cases) {
    const Termination out = converted(c.convert, c.in);
    EXPECT_EQ(out.*c.own, c.ownAfter) << c.name;
  }
  // A zero f converts as 1e-5 MHz: the same quantities as that f gives.
  for (const Conversion convert : {viaC, viaL, viaX}) {
    const Termination atZero = converted(convert, {.f = 0, .L = 5, .C = 5, .X = 5});
    const Termination atGuard = converted(convert, {.f = 1.0e-5f, .L = 5, .C = 5, .X = 5});
    EXPECT_EQ(atZero.L, atGuard.L);
    EXPECT_EQ(atZero.C, atGuard.C);
    EXPECT_EQ(atZero.X, atGuard.X);
  }

  // The pass keeps the guards in the record: f, then the kind's own entered quantity.
  struct StageCase {
    const char* name;
    TerminationKind kind;
    float f, entered;
    float fAfter, ownAfter;
  } stageCases[] = {
      {"C = 0", TerminationKind::kC, 144.0f, 0, 144.0f, 1.0e-5f},
      {"L = 0", TerminationKind::kL, 144.0f, 0, 144.0f, 1.0e-5f},
      {"X = 0", TerminationKind::kX, 144.0f, 0, 144.0f, 1.0e-5f},
      {"f = 0 from C", TerminationKind::kC, 0, 5, 1.0e-5f, 5},
      {"f = 0 from L", TerminationKind::kL, 0, 5, 1.0e-5f, 5},
      {"f = 0 from X", TerminationKind::kX, 0, 5, 1.0e-5f, 5},
  };
  for (const StageCase& c : stageCases) {
    StubState s;
    s.terminationKind = c.kind;
    s.f = c.f;
    s.enteredC = s.enteredL = s.enteredX = c.entered;
    convertTermination(s);
    EXPECT_EQ(s.f, c.fAfter) << c.name;
    const float own = c.kind == TerminationKind::kC   ? s.C2
                      : c.kind == TerminationKind::kL ? s.L2
                                                      : s.X2;
    EXPECT_EQ(own, c.ownAfter) << c.name;
  }

  // 0 pF acts as an open end: about 1.1e8 ohm and 1.2e8 nH at 144 MHz.
  const Termination open = converted(viaC, {.f = 144.0f});
  EXPECT_NEAR(open.X, 1.105e8, 0.001e8);
  EXPECT_NEAR(open.L, 1.22e8, 0.01e8);
  // 0 nH acts as a short: X = 2 pi f 1e-8 ohm.
  const Termination shorted = converted(viaL, {.f = 144.0f});
  EXPECT_NEAR(shorted.X, 9.05e-6, 0.01e-6);
}

}  // namespace
}  // namespace strav
