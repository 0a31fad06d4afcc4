#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (default 60)
# from its seed corpus in fuzz/corpus/NAME, several side by side. Fails on any crash, sanitizer
# report or timeout.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-60}
shift || true
scripts/install-deps.sh scripts/packages.txt scripts/packages-test.txt
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRAV_FUZZ=ON -DSTRAV_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  mapfile -t targets < <(find build-fuzz/fuzz -maxdepth 1 -type f -name '*_fuzz' -printf '%f\n' | sort)
fi
# Runs one target in a folder of its own; its report and status go to $results/TARGET.*, and an
# input that failed is kept in build-fuzz/artifacts/.
run_target() {
  local target=$1 work status=0
  work=$(mktemp -d)
  mkdir -p "$work/corpus"
  [[ -d "fuzz/corpus/${target%_fuzz}" ]] && cp -r "fuzz/corpus/${target%_fuzz}/." "$work/corpus/"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$top/build-fuzz/fuzz/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    corpus >log 2>&1) || status=$?
  tail -n 15 "$work/log" >"$results/$target.log"
  if compgen -G "$work/crash-*" >/dev/null || compgen -G "$work/timeout-*" >/dev/null ||
    compgen -G "$work/leak-*" >/dev/null || compgen -G "$work/oom-*" >/dev/null; then
    mkdir -p "$top/build-fuzz/artifacts"
    mv "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-* "$top/build-fuzz/artifacts/" \
      2>/dev/null || true
  fi
  echo "$status" >"$results/$target.status"
  rm -rf "$work"
}
# The targets run side by side, at most STRAV_FUZZ_JOBS (4) at once.
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for target in "${targets[@]}"; do
  target=${target%_fuzz}_fuzz  # "settings_reader" and "settings_reader_fuzz" name the same target
  while [[ $(jobs -rp | wc -l) -ge ${STRAV_FUZZ_JOBS:-4} ]]; do wait -n || true; done
  run_target "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
  target=${target%_fuzz}_fuzz
  echo "== $target for ${seconds}s"
  cat "$results/$target.log"
  status=$(cat "$results/$target.status")
  if [[ $status -ne 0 ]]; then
    echo "$target failed with status $status (a failing input is kept in build-fuzz/artifacts/)"
    failed=1
  fi
done
exit $failed
