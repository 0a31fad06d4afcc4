// The tolerance study against the work it is judged by, on the same threads: 100 000 samples of
// the default stub (n = 8, h75) against a sweep of 100 000 frequencies of that stub, and in
// resonance mode samples against the same number of resonance searches. samples_per_s_per_core
// is the rate on each of the threads the batch may use.

#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/parallel_for.h"
#include "analysis/stub_engine.h"
#include "analysis/tolerance/tolerance_study.h"

namespace strav {
namespace {

/// The default stub of a first run, open at end 2.
StubSpec defaultStub() {
  StubSpec stub;
  stub.end = {EndKind::capacitance, 0};
  return stub;
}

/// The study of the README's example: etching, laminate and length tolerances.
ToleranceStudy defaultStudy(std::size_t samples, StudyResult result) {
  ToleranceStudy study;
  study.nominal = defaultStub();
  study.tolerances = {{"w1", ToleranceInput::w1, 0.05},       {"w2", ToleranceInput::w2, 0.05},
                      {"l", ToleranceInput::l, 0.1},          {"h", ToleranceInput::h, 0.08},
                      {"Er", ToleranceInput::Er, 0.09},       {"t", ToleranceInput::t, 5},
                      {"C", ToleranceInput::termination, 0.1}};
  study.samples = samples;
  study.result = result;
  study.window = result == StudyResult::fres ? SpecWindow{4000, 4300} : SpecWindow{-1200, -1100};
  study.jobs = availableCores();
  return study;
}

void perCore(benchmark::State& state, std::size_t pieces) {
  const double threads = availableCores();
  state.counters["threads"] = threads;
  state.counters["per_s_per_core"] = benchmark::Counter(
      static_cast<double>(pieces) * static_cast<double>(state.iterations()) / threads,
      benchmark::Counter::kIsRate);
  state.SetItemsProcessed(static_cast<std::int64_t>(pieces) * state.iterations());
}

constexpr std::size_t kReactancePieces = 100000;
constexpr std::size_t kResonancePieces = 10000;

void BM_ToleranceSamples_Reactance(benchmark::State& state) {
  const LineModelEntry& model = *findLineModel("h75");
  const ToleranceStudy study = defaultStudy(kReactancePieces, StudyResult::X1);
  for (auto _ : state) benchmark::DoNotOptimize(runToleranceStudy(model, study));
  perCore(state, kReactancePieces);
}
BENCHMARK(BM_ToleranceSamples_Reactance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SweepPoints_Reactance(benchmark::State& state) {
  const LineModelEntry& model = *findLineModel("h75");
  const std::unique_ptr<StubEngine> engine = model.engine(defaultStub());
  std::vector<double> X1(kReactancePieces);
  for (auto _ : state) {
    parallelFor(kReactancePieces, availableCores(), [&](std::size_t i) {
      const Outcome<EndOneView> view = engine->at(100 + 0.059 * static_cast<double>(i));
      X1[i] = view ? view->X1_ohm : 0;
    });
    benchmark::DoNotOptimize(X1.data());
  }
  perCore(state, kReactancePieces);
}
BENCHMARK(BM_SweepPoints_Reactance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToleranceSamples_Resonance(benchmark::State& state) {
  const LineModelEntry& model = *findLineModel("h75");
  const ToleranceStudy study = defaultStudy(kResonancePieces, StudyResult::fres);
  for (auto _ : state) benchmark::DoNotOptimize(runToleranceStudy(model, study));
  perCore(state, kResonancePieces);
}
BENCHMARK(BM_ToleranceSamples_Resonance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResonanceSearches(benchmark::State& state) {
  const LineModelEntry& model = *findLineModel("h75");
  const std::unique_ptr<StubEngine> engine = model.engine(defaultStub());
  std::vector<double> fres(kResonancePieces);
  for (auto _ : state) {
    parallelFor(kResonancePieces, availableCores(), [&](std::size_t i) {
      const Outcome<SeriesResonanceView> view = engine->resonance();
      fres[i] = view ? view->fres_MHz : 0;
    });
    benchmark::DoNotOptimize(fres.data());
  }
  perCore(state, kResonancePieces);
}
BENCHMARK(BM_ResonanceSearches)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace strav
