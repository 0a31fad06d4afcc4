#!/usr/bin/env bash
# Configures and builds the tree in build/ (Release with assertions kept by the tests), showing the
# build's progress as it goes; the whole log of both stages is build/build.log, shown when a stage
# fails.
#   scripts/build.sh            the program, its front-end modules, the tests and the benchmarks
#   scripts/build.sh --program  the program and its front-end modules only (what ./run needs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tests=ON
targets=()
case "${1:-}" in
  --program) tests=OFF; targets=(--target strav strav_window_module strav_terminal_module) ;;
  "") ;;
  *) echo "usage: scripts/build.sh [--program]" >&2; exit 2 ;;
esac
mkdir -p build
log=build/build.log
: >"$log"

failed() {
  cat "$log" >&2
  echo "build: $1 failed (the log above is $log)" >&2
  exit 1
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRAV_WERROR=ON -DSTRAV_TESTS=$tests \
  >>"$log" 2>&1 || failed "configure"
echo "configure: done"
# Make prints "[ 42%] Building ...": one line of progress each time a tenth more is done, and the
# number of objects compiled so far.
set +e
cmake --build build -j "$(nproc)" "${targets[@]}" 2>&1 | tee -a "$log" | awk '
  /^\[ *[0-9]+%\]/ { p = substr($0, 2, index($0, "%") - 2) + 0 }
  /Building (CXX|C) object/ { n++ }
  p >= next_p { printf "build: %3d%% (%d files compiled)\n", p, n; fflush(); next_p = (int(p / 10) + 1) * 10 }
'
status=${PIPESTATUS[0]}
set -e
[[ $status -eq 0 ]] || failed "the build"
# What the build did, from the log: compiled objects and linked targets.
compiled=$(grep -cE 'Building (CXX|C) object' "$log" || true)
linked=$(grep -cE 'Linking (CXX|C) (executable|static library|shared library|shared module)' "$log" || true)
plural() { if [[ $1 -eq 1 ]]; then echo "$1 $2"; else echo "$1 $2s"; fi; }
if [[ $compiled -eq 0 && $linked -eq 0 ]]; then
  echo "build: up to date"
else
  echo "build: done ($(plural "$compiled" file) compiled, $(plural "$linked" target) linked)"
fi
