#!/usr/bin/env bash
# Configures and builds the tree in build/ (Release with assertions kept by the tests).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTRAV_WERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
