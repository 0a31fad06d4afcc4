// The numerical core alone: the line model, one walk and one whole resonance search at section
// counts from 1 to the 16-bit limit, with the section models reused within a search and without.

#include <benchmark/benchmark.h>

#include "calc/evaluation_pass.h"
#include "calc/line_walk.h"
#include "calc/microstrip.h"
#include "calc/stub_state.h"

namespace strav {
namespace {

/// The defaults with an open end (0 pF) and fringing on: the case the help text recommends.
StubState openEndStub(std::int16_t n) {
  StubState s;
  setDefaultInputs(s);
  s.n = n;
  s.terminationKind = TerminationKind::kC;
  s.enteredC = 0;
  s.fringingOn = true;
  return s;
}

void BM_MicrostripModel(benchmark::State& state) {
  float Er = 4.5f, h = 1.6f, t = 30.0f, w = 3.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(microstripModel(Er, h, t, w));
  }
}
BENCHMARK(BM_MicrostripModel);

void BM_LineWalk(benchmark::State& state) {
  StubState s = openEndStub(static_cast<std::int16_t>(state.range(0)));
  convertTermination(s);
  for (auto _ : state) {
    benchmark::DoNotOptimize(walkSections(s));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LineWalk)->Arg(1)->Arg(8)->Arg(1000)->Arg(32767)->Complexity(benchmark::oN);

/// A walk of a resonance search after its first: the section models come from the record.
void BM_LineWalkReplayed(benchmark::State& state) {
  StubState s = openEndStub(static_cast<std::int16_t>(state.range(0)));
  convertTermination(s);
  StripModels models;
  computeOpenEnd(s, models);
  benchmark::DoNotOptimize(walkSections(s, models));
  for (auto _ : state) {
    benchmark::DoNotOptimize(walkSections(s, models));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LineWalkReplayed)->Arg(1)->Arg(8)->Arg(1000)->Arg(32767)->Complexity(benchmark::oN);

void resonanceSearch(benchmark::State& state, bool reuseStripModels) {
  const StubState start = openEndStub(static_cast<std::int16_t>(state.range(0)));
  PassObserver quiet;
  for (auto _ : state) {
    StubState s = start;
    runEvaluationPass(s, EvaluationStart::atTermination, quiet);
    s.mode = OperatingMode::kResonance;
    enterResonanceMode(s, quiet, {.reuseStripModels = reuseStripModels});
    benchmark::DoNotOptimize(s.f);
  }
  state.SetComplexityN(state.range(0));
}

void BM_ResonanceSearch(benchmark::State& state) {
  resonanceSearch(state, true);
}
BENCHMARK(BM_ResonanceSearch)->Arg(1)->Arg(8)->Arg(1000)->Arg(32767)->Complexity(benchmark::oN);

void BM_ResonanceSearchPlain(benchmark::State& state) {
  resonanceSearch(state, false);
}
BENCHMARK(BM_ResonanceSearchPlain)
    ->Arg(1)
    ->Arg(8)
    ->Arg(1000)
    ->Arg(32767)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace strav
