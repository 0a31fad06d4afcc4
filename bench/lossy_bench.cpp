// The lossy walk of the stub and its series-resonance search (scan and Brent's method), at
// section counts from 1 to the 16-bit limit.

#include <benchmark/benchmark.h>

#include "analysis/lossy_sweep.h"
#include "analysis/lossy_walk.h"

namespace strav {
namespace {

/// The default taper with an open end, fringing on, copper and tan d 0.02.
LossyStub openStub(int n) {
  LossyStub stub;
  stub.n = n;
  stub.fringing = true;
  stub.end = EndKind::capacitance;
  stub.endValue = 0;
  stub.substrate.tand = 0.02;
  return stub;
}

void BM_LossyWalk(benchmark::State& state) {
  const LossyStub stub = openStub(static_cast<int>(state.range(0)));
  double f = 3000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(walkLossyStub(stub, f));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LossyWalk)->RangeMultiplier(8)->Range(1, 32767)->Arg(32767)->Complexity();

void BM_LossyResonance(benchmark::State& state) {
  const LossyStub stub = openStub(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(lossyStubResonance(stub));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LossyResonance)->RangeMultiplier(8)->Range(1, 32767)->Arg(32767)->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace strav
