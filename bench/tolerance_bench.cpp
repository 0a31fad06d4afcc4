// The tolerance study against the work it is judged by, on the same threads: 100 000 samples of
// the default stub (n = 8, h75) against the sweep driver's 100 000 frequencies of that stub, and
// in resonance mode 10 000 samples against as many resonance searches. per_s_per_core is the
// rate on each of the threads the batch may use (wall time); the CPU column is the process's,
// every thread's, so the work done compares fairly on a busy machine too.

#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/parallel_for.h"
#include "analysis/stub_engine.h"
#include "analysis/sweep.h"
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
  return study;
}

/// The threads of a run: its argument, 0 for every core the process may use.
int threadsOf(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : availableCores();
}

void perCore(benchmark::State& state, std::size_t pieces) {
  const double threads = threadsOf(state);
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
  ToleranceStudy study = defaultStudy(kReactancePieces, StudyResult::X1);
  study.jobs = threadsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(runToleranceStudy(model, study));
  perCore(state, kReactancePieces);
}
BENCHMARK(BM_ToleranceSamples_Reactance)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_SweepPoints_Reactance(benchmark::State& state) {
  // The sweep driver of `strav calc --sweep 100:6000:100000` on the same stub and threads.
  const LineModelEntry& model = *findLineModel("h75");
  const std::unique_ptr<StubEngine> engine = model.engine(defaultStub());
  SweepRange range;
  range.first_MHz = 100;
  range.last_MHz = 6000;
  range.count = static_cast<int>(kReactancePieces);
  const std::vector<double> frequencies = *sweepFrequencies(range, model.precision());
  for (auto _ : state) benchmark::DoNotOptimize(runSweep(*engine, frequencies, threadsOf(state)));
  perCore(state, kReactancePieces);
}
BENCHMARK(BM_SweepPoints_Reactance)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ToleranceSamples_Resonance(benchmark::State& state) {
  const LineModelEntry& model = *findLineModel("h75");
  ToleranceStudy study = defaultStudy(kResonancePieces, StudyResult::fres);
  study.jobs = threadsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(runToleranceStudy(model, study));
  perCore(state, kResonancePieces);
}
BENCHMARK(BM_ToleranceSamples_Resonance)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ResonanceSearches(benchmark::State& state) {
  const LineModelEntry& model = *findLineModel("h75");
  const std::unique_ptr<StubEngine> engine = model.engine(defaultStub());
  std::vector<double> fres(kResonancePieces);
  for (auto _ : state) {
    parallelFor(kResonancePieces, threadsOf(state), [&](std::size_t i) {
      const Outcome<SeriesResonanceView> view = engine->resonance();
      fres[i] = view ? view->fres_MHz : 0;
    });
    benchmark::DoNotOptimize(fres.data());
  }
  perCore(state, kResonancePieces);
}
BENCHMARK(BM_ResonanceSearches)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace strav
