// The stub engines behind every batch command: the model table, the screen's model as the core's
// own pass and search (bit for bit), the walked engine in doubles, the sections that reproduce
// what end 1 sees, and the failures in place of faults.

#include "analysis/stub_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/h75_stub_engine.h"
#include "analysis/line_models/open_end.h"
#include "analysis/walked_stub_engine.h"
#include "base/fault.h"
#include "calc/evaluation_pass.h"

namespace strav {
namespace {

const LineModelEntry& model(const std::string& name) {
  const LineModelEntry* entry = findLineModel(name);
  EXPECT_NE(entry, nullptr) << name;
  return *entry;
}

StubSpec stub(int n, double w1, double w2, double l, double f, EndKind kind, double value,
              bool fringing) {
  StubSpec spec;
  spec.n = n;
  spec.w1_mm = w1;
  spec.w2_mm = w2;
  spec.l_mm = l;
  spec.f_MHz = f;
  spec.end = {kind, value};
  spec.fringing = fringing;
  return spec;
}

/// A table of stubs: every termination kind, fringing on and off, one section and a taper.
std::vector<StubSpec> stubTable() {
  return {
      stub(8, 1, 3, 10, 144, EndKind::shorted, 0, false),
      stub(8, 1, 3, 10, 144, EndKind::capacitance, 0, true),
      stub(1, 3, 3, 10, 3000, EndKind::capacitance, 0, true),
      stub(3, 0.5, 2.5, 23.7, 1800, EndKind::capacitance, 5, false),
      stub(13, 2, 0.4, 41, 950, EndKind::inductance, 10, true),
      stub(5, 1.2, 1.2, 7.5, 4400, EndKind::reactance, -30, false),
  };
}

/// The core's pass as `strav calc` ran it before the engines: the record, reactance mode.
StubState corePass(const StubSpec& spec, float f) {
  StubState s = screenRecordOf(spec);
  s.f = f;
  PassObserver quiet;
  runEvaluationPass(s, EvaluationStart::atTermination, quiet);
  return s;
}

TEST(ModelTable, NamesEachModelOnceTheScreensFirst) {
  const std::vector<const LineModelEntry*>& all = lineModels();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[0]->name(), "h75");
  EXPECT_EQ(&model("hjkj"), findLineModel("hjkj"));
  EXPECT_EQ(findLineModel("h76"), nullptr);
  EXPECT_EQ(findLineModel(""), nullptr);
  for (const LineModelEntry* entry : all) {
    EXPECT_EQ(findLineModel(entry->name()), entry);
    EXPECT_FALSE(entry->description().empty());
    // The physical ranges hold for every model.
    EXPECT_FALSE(entry->range("Er").holds(0.5)) << entry->name();
    EXPECT_FALSE(entry->range("h_mm").holds(0)) << entry->name();
    EXPECT_FALSE(entry->range("w_mm").holds(0)) << entry->name();
    EXPECT_FALSE(entry->range("t_um").holds(-5)) << entry->name();
    EXPECT_TRUE(entry->range("t_um").holds(0)) << entry->name();
    EXPECT_FALSE(entry->range("n").holds(0)) << entry->name();
    EXPECT_FALSE(entry->range("f_MHz").holds(-5)) << entry->name();
  }
  EXPECT_FALSE(model("h75").lossy());
  EXPECT_TRUE(model("hjkj").lossy());
  // The screen's model takes a negative length, as its arrows reach one.
  EXPECT_TRUE(model("h75").range("l_mm").holds(-3));
  EXPECT_FALSE(model("hjkj").range("l_mm").holds(-3));
}

TEST(H75Engine, AtIsTheCorePassBitForBit) {
  for (const StubSpec& spec : stubTable()) {
    const auto engine = model("h75").engine(spec);
    EXPECT_EQ(engine->precision(), Precision::single);
    for (const float f : {144.0f, 1000.0f, 2345.678f, 6000.0f}) {
      const StubState s = corePass(spec, f);
      const Outcome<EndOneView> view = engine->at(f);
      ASSERT_TRUE(view.ok()) << view.reason();
      EXPECT_EQ(view->f_MHz, double{f});
      EXPECT_EQ(view->X1_ohm, double{s.X1});
      EXPECT_EQ(view->C1_pF, double{s.C1});
      EXPECT_EQ(view->L1_nH, double{s.L1});
      EXPECT_EQ(view->R1_ohm, 0);
      EXPECT_EQ(view->Z1_ohm, std::complex<double>(0, s.X1));
      EXPECT_EQ(view->Zo_ohm, double{s.Zo});
      EXPECT_EQ(view->dl_mm, double{s.dl});
      EXPECT_TRUE(view->lossless);
    }
  }
}

TEST(H75Engine, ResonanceIsTheScreensSearchHeldAtTheStubsFrequency) {
  for (const StubSpec& spec : stubTable()) {
    StubState s = screenRecordOf(spec);
    PassObserver quiet;
    runEvaluationPass(s, EvaluationStart::atTermination, quiet);
    s.mode = OperatingMode::kResonance;
    class Converged : public PassObserver {
     public:
      void trialJudged(const StubState&, SearchOutcome outcome, float shown) override {
        if (outcome == SearchOutcome::kConverged) fres = shown;
        done = outcome == SearchOutcome::kConverged || outcome == SearchOutcome::kAbandoned;
      }
      float fres = -1;
      bool done = false;
    } search;
    enterResonanceMode(s, search);
    const Outcome<SeriesResonanceView> found = model("h75").engine(spec)->resonance();
    ASSERT_TRUE(search.done);
    if (search.fres < 0) {
      EXPECT_FALSE(found.ok());
      continue;
    }
    ASSERT_TRUE(found.ok()) << found.reason();
    EXPECT_EQ(found->fres_MHz, double{search.fres});
    EXPECT_FALSE(found->Q);
    EXPECT_GT(found->evaluations, 0);
  }
}

TEST(H75Engine, AFaultOfTheScreensArithmeticIsAFailureWithItsText) {
  // A width far below any strip: the model's logarithm leaves its domain.
  const StubSpec narrow = stub(8, 1e-30, 3, 10, 144, EndKind::shorted, 0, false);
  const Outcome<EndOneView> view = model("h75").engine(narrow)->at(144);
  ASSERT_FALSE(view.ok());
  EXPECT_EQ(view.reason(), "Illegal function call");
  EXPECT_TRUE(view.failure().fault);
  EXPECT_FALSE(model("h75").engine(narrow)->resonance().ok());
  // No frequency at or below 0, for any model.
  for (const LineModelEntry* entry : lineModels())
    EXPECT_FALSE(entry->engine(stubTable()[0])->at(0).ok()) << entry->name();
}

TEST(H75Engine, TakesTheTypedSinglesWhereTheyDifferFromTheRoundedDouble) {
  // A decimal a hair above the midpoint of 1 and the next single: read as a double it lands on
  // the midpoint and rounds to 1; read as a single (strtof, the screen) it is the next single.
  const char* text = "1.00000005960464477539062500001";
  const double asDouble = std::strtod(text, nullptr);
  const float asSingle = std::strtof(text, nullptr);
  ASSERT_NE(static_cast<float>(asDouble), asSingle);

  StubSpec spec = stub(8, 1, 3, 10, 144, EndKind::capacitance, 0, true);
  spec.l_mm = asDouble;
  spec.f_MHz = asDouble * 1000;
  StubSingles singles{4.5f, 1.6f, 30.0f, 1.0f, 3.0f, asSingle, static_cast<float>(asDouble * 1000),
                      0.0f};
  spec.singles = singles;
  const auto engine = model("h75").engine(spec);
  EXPECT_EQ(engine->stub().l_mm, double{asSingle});
  EXPECT_EQ(screenRecordOf(spec).l, asSingle);
  const Outcome<EndOneView> typed = engine->at(spec.f_MHz);
  ASSERT_TRUE(typed.ok());
  EXPECT_EQ(typed->X1_ohm, double{corePass(spec, singles.f_MHz).X1});
  // Without the singles, the doubles rounded: another length.
  StubSpec rounded = spec;
  rounded.singles.reset();
  EXPECT_EQ(screenRecordOf(rounded).l, static_cast<float>(asDouble));
  // A double changed since it was typed (a tolerance sample) is taken, not the stale single.
  StubSpec moved = spec;
  moved.l_mm = 1.05;
  moved.substrate.Er = 4.6;
  EXPECT_EQ(screenRecordOf(moved).l, 1.05f);
  EXPECT_EQ(screenRecordOf(moved).Er, 4.6f);
  EXPECT_EQ(screenRecordOf(moved).h, 1.6f);
  EXPECT_EQ(screenRecordOf(withLength(spec, 2.5)).l, 2.5f);
}

TEST(StubEngines, FringingOnAShortedEndIsWarnedOnEveryModel) {
  // A short has no open-end field: fringing there lengthens the stub (fres 5.7 % low for 10 mm).
  for (const LineModelEntry* entry : lineModels()) {
    const auto shorted = entry->engine(stub(1, 3, 3, 10, 1000, EndKind::shorted, 0, true));
    const auto open = entry->engine(stub(1, 3, 3, 10, 1000, EndKind::capacitance, 0, true));
    const auto plain = entry->engine(stub(1, 3, 3, 10, 1000, EndKind::shorted, 0, false));
    auto says = [](const std::vector<std::string>& warnings) {
      for (const std::string& w : warnings)
        if (w.find("fringing lengthens the shorted end") != std::string::npos) return true;
      return false;
    };
    EXPECT_TRUE(says(shorted->at(1000)->warnings)) << entry->name();
    EXPECT_FALSE(says(open->at(1000)->warnings)) << entry->name();
    EXPECT_FALSE(says(plain->at(1000)->warnings)) << entry->name();
    // The resonance says it too (the screen's search, from f upward, may find none here).
    const Outcome<SeriesResonanceView> r = shorted->resonance();
    if (entry->precision() == Precision::full) {
      ASSERT_TRUE(r) << entry->name();
    }
    if (r) {
      EXPECT_TRUE(says(r->warnings)) << entry->name();
    }
  }
}

TEST(WalkedEngine, SectionsCascadedFromTheLoadGiveWhatEndOneSees) {
  for (const LineModelEntry* entry : lineModels()) {
    for (const StubSpec& spec : stubTable()) {
      const auto engine = entry->engine(spec);
      for (const double f : {300.0, 2450.0}) {
        const Outcome<EndOneView> view = engine->at(f);
        const Outcome<std::vector<SectionLine>> lines = engine->sections(f);
        ASSERT_TRUE(view.ok() && lines.ok()) << entry->name();
        ASSERT_EQ(lines->size(), static_cast<std::size_t>(spec.n));
        EXPECT_EQ(lines->front().w_mm, engine->stub().w2_mm);
        LoadImpedance load = terminationAt(engine->stub().end, view->f_MHz);
        if (load.open && entry->lossy() &&
            (spec.substrate.tand > 0 || spec.substrate.rho_ohm_m > 0)) {
          // A lossy model's open end radiates: Lewin's conductance across it.
          const Outcome<UniformLine> end2 = entry->line(spec.substrate, spec.w2_mm, f);
          load = LoadImpedance{false, {1 / radiation::openEndConductance(
                                                end2->Zo_ohm, end2->eeff, spec.substrate.h_mm, f),
                                       0}};
        }
        const LoadImpedance Z = cascade(load, *lines);
        ASSERT_FALSE(Z.open);
        if (entry->precision() == Precision::full) {
          // The same arithmetic: the same doubles.
          EXPECT_EQ(Z.Z_ohm, view->Z1_ohm) << entry->name();
        } else {
          // The screen's walk in singles against the same lossless lines in doubles: compared as
          // reflections (against 50 ohm), which stay tame near a pole of X1. The walk stores its
          // angle as a single each section and corrects it with pi as 3.14159.
          const auto reflection = [](std::complex<double> z) { return (z - 50.0) / (z + 50.0); };
          EXPECT_LT(std::abs(reflection(Z.Z_ohm) - reflection(view->Z1_ohm)), 1e-4)
              << entry->name() << " n " << spec.n << " f " << f;
          EXPECT_EQ(Z.Z_ohm.real(), 0);
        }
      }
    }
  }
}

TEST(WalkedEngine, HjkjIsLossyInDoublesAndResonatesWithAFiniteQ) {
  StubSpec spec = stub(1, 3, 3, 10, 144, EndKind::capacitance, 0, true);
  spec.substrate.tand = 0.02;
  const auto engine = model("hjkj").engine(spec);
  EXPECT_EQ(engine->precision(), Precision::full);
  const Outcome<EndOneView> view = engine->at(144);
  ASSERT_TRUE(view.ok());
  EXPECT_FALSE(view->lossless);
  EXPECT_GT(view->R1_ohm, 0);
  // A double, not a widened single.
  EXPECT_NE(view->X1_ohm, double{static_cast<float>(view->X1_ohm)});
  const double omega = 2 * 3.141592653589793 * 144;
  EXPECT_DOUBLE_EQ(view->C1_pF, -1e6 / (omega * view->X1_ohm));
  const Outcome<SeriesResonanceView> found = engine->resonance();
  ASSERT_TRUE(found.ok()) << found.reason();
  ASSERT_TRUE(found->Q);
  EXPECT_GT(*found->Q, 10);
  EXPECT_LT(*found->Q, 200);
  // At the resonance end 1 sees (nearly) no reactance, the load following f.
  const Outcome<EndOneView> there = engine->at(found->fres_MHz);
  ASSERT_TRUE(there.ok());
  EXPECT_LT(std::abs(there->X1_ohm), 1e-6);
  // Below the screen's model's resonance of the same stub: dispersion raises eeff with f.
  const Outcome<SeriesResonanceView> h75 = model("h75").engine(spec)->resonance();
  ASSERT_TRUE(h75.ok());
  EXPECT_LT(found->fres_MHz, h75->fres_MHz);
}

}  // namespace
}  // namespace strav
