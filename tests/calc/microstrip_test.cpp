#include "calc/microstrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/fault.h"
#include "calc/line_walk.h"
#include "calc/stub_state.h"

namespace strav {
namespace {

struct Line {
  float Er = 4.5f, h = 1.6f, t = 30.0f, w = 3.0f;
  float Zo = 0, eeff = 0, vf = 0;
  void model() {
    const MicrostripResult result = microstripModel(Er, h, t, w);
    Zo = result.Zo;
    eeff = result.eeff;
    vf = result.vf;
  }
};

Line modelled(Line line) {
  line.model();
  return line;
}

TEST(MicrostripModel, MatchesTheWorkedExamplesOfEachRegime) {
  // The examples are given to three significant figures, hence the tolerances.
  struct Case {
    float w, eeff, Zo, zoTolerance, vf;
  } cases[] = {
      {3.0f, 3.40f, 49.8f, 0.05f, 0.542f},  // wide pair
      {1.0f, 3.16f, 84.8f, 0.05f, 0.563f},  // narrow pair, wide-strip thickness correction
      {0.2f, 3.00f, 136.0f, 0.5f, 0.577f},  // narrow pair, narrow-strip thickness correction
  };
  for (const Case& c : cases) {
    Line line;
    line.w = c.w;
    line.model();
    EXPECT_NEAR(line.eeff, c.eeff, 0.005) << "w=" << c.w;
    EXPECT_NEAR(line.Zo, c.Zo, c.zoTolerance) << "w=" << c.w;
    EXPECT_NEAR(line.vf, c.vf, 0.0005) << "w=" << c.w;
    EXPECT_EQ(line.vf, static_cast<float>(1 / std::sqrt(double{line.eeff}))) << "w=" << c.w;
  }
  // Bit for bit as the independent Python reading of the same rules gives them.
  const Line wide = modelled({});
  EXPECT_EQ(wide.Zo, 49.7783088684082f);
  EXPECT_EQ(wide.eeff, 3.398301839828491f);
  EXPECT_EQ(wide.vf, 0.542461633682251f);
}

TEST(MicrostripModel, ZeroGuardsTakeTheGuardValue) {
  Line h0;
  h0.h = 0;
  h0.model();
  EXPECT_EQ(h0.Zo, 0.0059991516172885895f);

  Line t0;
  t0.t = 0;
  t0.model();
  EXPECT_EQ(t0.Zo, 50.31209182739258f);

  Line w0;
  w0.w = 0;
  w0.t = 1.0f;  // thin enough metal for a 1e-4 mm strip to keep a positive weff
  w0.model();
  EXPECT_EQ(w0.Zo, 362.7478942871094f);

  // Er is not guarded: Er = 0 is used as it is, giving an eeff below that of air.
  const Line er0 = modelled({.Er = 0});
  EXPECT_EQ(er0.Er, 0.0f);
  EXPECT_LT(er0.eeff, 1.0f);
}

TEST(MicrostripModel, ThePassKeepsTheGuardsOfHAndTInTheRecord) {
  StubState s;
  setDefaultInputs(s);
  s.h = 0;
  s.t = 0;
  computeOpenEnd(s);
  EXPECT_EQ(s.h, 1.0e-4f);
  EXPECT_EQ(s.t, 1.0e-4f);
  // The width's guard stays with the walk's own copy: w2 is the user's.
  StubState w0;
  setDefaultInputs(w0);
  w0.t = 1.0f;
  w0.w2 = 0;
  computeOpenEnd(w0);
  EXPECT_EQ(w0.w2, 0.0f);
  EXPECT_EQ(w0.Zo, microstripModel(4.5f, 1.6f, 1.0f, 1.0e-4f).Zo);
}

/// The model's results jump where the regime changes and move smoothly elsewhere, so a jump
/// between two neighbouring floats shows on which side of the boundary each lies.
TEST(MicrostripModel, RegimeBoundariesBelongToTheNarrowSide) {
  struct Boundary {
    const char* name;
    float h, w;
  } boundaries[] = {
      {"thickness correction at w/h = 0.16", 1.0f, 0.16f},
      {"equation pair at w/h = 1", 1.0f, 1.0f},
      {"equation pair at w = h = 1.6", 1.6f, 1.6f},
  };
  for (const Boundary& b : boundaries) {
    auto zoAt = [&](float w) {
      Line line;
      line.h = b.h;
      line.w = w;
      line.model();
      return line.Zo;
    };
    const float below = zoAt(std::nextafter(b.w, 0.0f));
    const float at = zoAt(b.w);
    const float above = zoAt(std::nextafter(b.w, 10.0f));
    EXPECT_LT(std::fabs(at - below), 1e-4) << b.name;
    EXPECT_GT(std::fabs(above - at), 5e-3) << b.name;
  }
  Line narrowest = modelled({.h = 1.0f, .w = 0.16f});
  EXPECT_EQ(narrowest.Zo, 125.71051025390625f);
  Line square = modelled({.h = 1.0f, .w = 1.0f});
  EXPECT_EQ(square.Zo, 68.75889587402344f);
}

TEST(MicrostripModel, AirGivesUnitPermittivityAtEveryWidth) {
  for (const float w : {0.05f, 0.16f, 1.0f, 1.6f, 3.0f, 30.0f}) {
    Line line = modelled({.Er = 1.0f, .w = w});
    EXPECT_EQ(line.eeff, 1.0f) << "w=" << w;
    EXPECT_EQ(line.vf, 1.0f) << "w=" << w;
  }
}

TEST(MicrostripModel, OutsideTheDomainTheArithmeticFaults) {
  // Metal far thicker than the substrate drives weff negative, and a root meets a negative number.
  Line thick{.h = 1.0f, .t = 20000.0f};
  try {
    thick.model();
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()), "Illegal function call");
  }
  // The default 30 um metal with the guarded 1e-4 mm strip: the log of the narrow correction is
  // negative enough to push weff below zero.
  EXPECT_THROW(modelled({.w = 0.0f}), Fault);
}

}  // namespace
}  // namespace strav
