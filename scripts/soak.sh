#!/usr/bin/env bash
# The long soak: KEYS random keys (default 100000, weighted toward the commands and the editing
# keys, with numbers of every sort) through build/strav --headless in a temporary folder, ending
# with F7, then a second start in the same folder, saved at once with F7. Fails on a crash, a hang
# (more than STRAV_SOAK_SECONDS, default 900), a saved settings file that does not read back to
# the state the run ended with, or a second start that neither gives back the saved inputs nor
# keeps the file it could not use as strav1.dat.bak.
#   scripts/soak.sh [KEYS] [SEED]     STRAV_BUILD: the build folder (build); STRAV_JOBS: -j
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
keys=${1:-100000}
seed=${2:-1}
build=$(realpath -m "${STRAV_BUILD:-build}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRAV_WERROR=ON >/dev/null
cmake --build "$build" -j "${STRAV_JOBS:-$(nproc)}" --target strav strav_soak >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
"$build/tests/reliability/strav_soak" keys "$keys" "$seed" >"$work/keys.txt"
start=$(date +%s%N)
status=0
(cd "$work/run" && timeout "${STRAV_SOAK_SECONDS:-900}" "$build/strav" --headless \
  --keys-file ../keys.txt --state ../state.json --screen ../screen.txt) || status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
seconds="$((elapsed / 1000)).$(printf %03d $((elapsed % 1000)))"
if [[ $status -ne 0 ]]; then
  [[ $status -eq 124 ]] && echo "soak: the program hung (no end after ${STRAV_SOAK_SECONDS:-900} s)"
  echo "soak: $keys keys, seed $seed: failed, status $status after $seconds s"
  exit 1
fi
"$build/tests/reliability/strav_soak" check "$work/state.json" "$work/run/strav1.dat"
cp "$work/run/strav1.dat" "$work/saved.dat"
(cd "$work/run" && timeout 60 "$build/strav" --headless --keys '<F7>' --state ../next.json) || {
  echo "soak: $keys keys, seed $seed: the start after the run failed"
  exit 1
}
"$build/tests/reliability/strav_soak" restart "$work/state.json" "$work/next.json" \
  "$work/saved.dat" "$work/run/strav1.dat.bak"
echo "soak: $keys keys, seed $seed: passed in $seconds s"
