#!/usr/bin/env bash
# Builds the benchmarks optimised in build-bench/ and runs them; extra arguments go to Google
# Benchmark. With --plot, the results are also written to docs/performance.json and the plot of
# time against n to docs/performance-n.svg. With --batch, whole-process timings of strav calc instead
# (scripts/bench_batch.py): its start against plain C++ programs, and a sweep on 1, 2, 4, ... threads,
# into docs/performance-batch.json and the plot docs/performance-threads.svg.
#   scripts/bench.sh [--plot | --batch] [BENCHMARK OPTIONS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-deps.sh" "$top/scripts/packages.txt" "$top/scripts/packages-test.txt"
plot=0
if [[ "${1:-}" == "--plot" ]]; then plot=1; shift; fi
if [[ "${1:-}" == "--batch" ]]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRAV_WERROR=ON >/dev/null
  cmake --build build-bench -j "$(nproc)" --target strav plain_print plain_pass
  python3 scripts/bench_batch.py build-bench docs/performance-batch.json
  python3 scripts/plot_bench.py --threads docs/performance-batch.json docs/performance-threads.svg
  exit 0
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSTRAV_WERROR=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target strav_bench strav
if [[ $plot -eq 1 ]]; then
  build-bench/bench/strav_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out=docs/performance.json --benchmark_out_format=json "$@"
  python3 scripts/plot_bench.py docs/performance.json docs/performance-n.svg
else
  build-bench/bench/strav_bench "$@"
fi
