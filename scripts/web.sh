#!/usr/bin/env bash
# Builds STRAV for the browser into build-web/site/ (static files: index.html, strav.js, strav.wasm)
# and serves it on http://127.0.0.1:8000/ (scripts/web.sh --build-only stops after the build).
# Also builds build-web/strav.js, `strav calc` for node.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/install-deps.sh" "$top/scripts/packages-web.txt"
source "$top/scripts/web-env.sh"
cd "$top"

# The font is converted at build time by fontgen, which must run on this machine.
host="$top/build-web/host"
mkdir -p "$host"
if [[ ! -x "$host/fontgen" || "$top/tools/fontgen/fontgen.cpp" -nt "$host/fontgen" ]]; then
  c++ -std=c++20 -O2 -o "$host/fontgen" "$top/tools/fontgen/fontgen.cpp" -lz
fi

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DSTRAV_WERROR=ON \
  -DSTRAV_HOST_FONTGEN="$host/fontgen" >/dev/null
cmake --build build-web -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
echo "The site: $top/build-web/site/"
if [[ "${1:-}" == "--build-only" ]]; then exit 0; fi
echo "STRAV in the browser: http://127.0.0.1:8000/ (Ctrl+C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$top/build-web/site"
