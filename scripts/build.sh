#!/usr/bin/env bash
# Configures and builds the tree in build/ (Release with assertions kept by the tests). One short
# line per stage; the whole log of both stages is build/build.log, shown when a stage fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mkdir -p build
log=build/build.log
: >"$log"

failed() {
  cat "$log" >&2
  echo "build: $1 failed (the log above is $log)" >&2
  exit 1
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRAV_WERROR=ON >>"$log" 2>&1 ||
  failed "configure"
echo "configure: done"
echo "build: building (log in $log) ..."
cmake --build build -j "$(nproc)" >>"$log" 2>&1 || failed "the build"
# What the build did, from the log: compiled objects and linked targets.
compiled=$(grep -cE 'Building (CXX|C) object' "$log" || true)
linked=$(grep -cE 'Linking (CXX|C) (executable|static library|shared library|shared module)' "$log" || true)
plural() { if [[ $1 -eq 1 ]]; then echo "$1 $2"; else echo "$1 $2s"; fi; }
if [[ $compiled -eq 0 && $linked -eq 0 ]]; then
  echo "build: up to date"
else
  echo "build: done ($(plural "$compiled" file) compiled, $(plural "$linked" target) linked)"
fi
