// The field solver of the cross-section: one whole solution (the solves with and without the
// substrate at two panel counts, the extrapolation and its error estimate) over random
// cross-sections of the ranges it is held to (Er 1-50, w/h 0.05-20, t/h 0-0.3), and at the
// costliest corners apart.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/line_models/field/cross_section.h"
#include "analysis/stub_engine.h"

namespace strav::field {
namespace {

std::vector<CrossSection> randomSections(int count) {
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<CrossSection> out;
  for (int i = 0; i < count; ++i) {
    const double Er = std::exp(std::log(50.0) * unit(random));
    const double u = std::exp(std::log(0.05) + std::log(20.0 / 0.05) * unit(random));
    const double T = 0.3 * unit(random);
    out.push_back(CrossSection{Er, 1.0, u, T});
  }
  return out;
}

// Each iteration solves one section of the list in turn; the median over the sections is the
// counter median_ms (the mean is Google Benchmark's own time).
void BM_FieldSolveRandom(benchmark::State& state) {
  const std::vector<CrossSection> sections = randomSections(101);
  std::vector<std::vector<double>> times(sections.size());
  std::size_t next = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(solveCrossSection(sections[next]));
    times[next].push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    next = (next + 1) % sections.size();
  }
  std::vector<double> best;
  for (auto& t : times) {
    if (t.empty()) continue;
    std::sort(t.begin(), t.end());
    best.push_back(t[t.size() / 2]);
  }
  std::sort(best.begin(), best.end());
  if (!best.empty()) {
    state.counters["median_ms"] = best[best.size() / 2];
    state.counters["slowest_ms"] = best.back();
  }
}
BENCHMARK(BM_FieldSolveRandom)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FieldSolveSection(benchmark::State& state, CrossSection section) {
  for (auto _ : state) benchmark::DoNotOptimize(solveCrossSection(section));
}
BENCHMARK_CAPTURE(BM_FieldSolveSection, Er50_wh20_th0p3, CrossSection{50, 1, 20, 0.3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldSolveSection, Er50_wh0p05_th0p3, CrossSection{50, 1, 0.05, 0.3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldSolveSection, Er4p5_w0p2_h1p6_t30um, CrossSection{4.5, 1.6, 0.2, 0.03})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldSolveSection, Er4p5_wh1_thin, CrossSection{4.5, 1, 1, 0})
    ->Unit(benchmark::kMillisecond);

// A pass at n = 32767 (the default taper, 1 to 3 mm, open with fringing, at 3 GHz) on the field
// model against hjkj: the sections' statics come from the substrate's interpolants (built once,
// before the timing).
void BM_TaperPass(benchmark::State& state, const char* model) {
  StubSpec spec;
  spec.n = 32767;
  spec.fringing = true;
  spec.end = {EndKind::capacitance, 0};
  spec.substrate.tand = 0.02;
  const std::unique_ptr<StubEngine> engine = findLineModel(model)->engine(spec);
  benchmark::DoNotOptimize(engine->at(3000));
  for (auto _ : state) benchmark::DoNotOptimize(engine->at(3000));
}
BENCHMARK_CAPTURE(BM_TaperPass, hjkj, "hjkj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TaperPass, field, "field")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace strav::field
