#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (default 60)
# from its seed corpus in fuzz/corpus/NAME. Fails on any crash, sanitizer report or timeout.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-60}
shift || true
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRAV_FUZZ=ON -DSTRAV_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  mapfile -t targets < <(find build-fuzz/fuzz -maxdepth 1 -type f -name '*_fuzz' -printf '%f\n' | sort)
fi
for target in "${targets[@]}"; do
  target=${target%_fuzz}_fuzz  # "settings_reader" and "settings_reader_fuzz" name the same target
  work=$(mktemp -d)
  corpus="$work/corpus"
  mkdir -p "$corpus"
  [[ -d "fuzz/corpus/${target%_fuzz}" ]] && cp -r "fuzz/corpus/${target%_fuzz}/." "$corpus/"
  echo "== $target for ${seconds}s"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$top/build-fuzz/fuzz/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" 2>&1 | tail -n 15)
  status=${PIPESTATUS[0]}
  rm -rf "$work"
  [[ $status -eq 0 ]] || { echo "$target failed with status $status"; exit 1; }
done
