// The walked engine on hjkj (the lossy walk of the stub) and its series-resonance search (scan
// and Brent's method), at section counts from 1 to the 16-bit limit.

#include <benchmark/benchmark.h>

#include "analysis/stub_engine.h"

namespace strav {
namespace {

/// The default taper with an open end, fringing on, copper and tan d 0.02.
std::unique_ptr<StubEngine> openStub(int n) {
  StubSpec stub;
  stub.n = n;
  stub.fringing = true;
  stub.end = {EndKind::capacitance, 0};
  stub.substrate.tand = 0.02;
  return findLineModel("hjkj")->engine(stub);
}

void BM_LossyWalk(benchmark::State& state) {
  const auto engine = openStub(static_cast<int>(state.range(0)));
  double f = 3000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(engine->at(f));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LossyWalk)->RangeMultiplier(8)->Range(1, 32767)->Arg(32767)->Complexity();

void BM_LossyResonance(benchmark::State& state) {
  const auto engine = openStub(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine->resonance());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LossyResonance)->RangeMultiplier(8)->Range(1, 32767)->Arg(32767)->Complexity()
    ->Unit(benchmark::kMillisecond);

/// The screen's model through its engine: the core's pass and its search, with the copies and
/// the failure in place of a fault that the engine adds.
void BM_ScreenEnginePass(benchmark::State& state) {
  StubSpec stub;
  stub.n = static_cast<int>(state.range(0));
  stub.fringing = true;
  stub.end = {EndKind::capacitance, 0};
  const auto engine = findLineModel("h75")->engine(stub);
  for (auto _ : state) benchmark::DoNotOptimize(engine->at(3000));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScreenEnginePass)->RangeMultiplier(8)->Range(1, 32767)->Arg(32767)->Complexity();

}  // namespace
}  // namespace strav
