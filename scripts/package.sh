#!/usr/bin/env bash
# Builds the Debian package strav_<version>_amd64.deb with CPack, in build-package/ (a release
# build with Debian's hardening flags, no tests), and checks it with lintian.
#   scripts/package.sh [--output DIR]     the .deb goes to DIR (default: the top of the tree)
# Install it with: apt-get install ./strav_<version>_amd64.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
output=$top
while (($#)); do
  case $1 in
    --output) output=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    *) echo "usage: scripts/package.sh [--output DIR]" >&2; exit 2 ;;
  esac
done
build=${STRAV_PACKAGE_BUILD:-$top/build-package}
log=$build/package.log
mkdir -p "$build"

"$top/scripts/install-deps.sh"

# Debian's flags for packages: hardening (fortify, stack protector, relro, now) and -O2; the
# project's own flags (bit-exact floating point) come on top of them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSTRAV_TESTS=OFF -DSTRAV_WERROR=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >"$log" 2>&1 ||
  { cat "$log"; exit 1; }
jobs=$(nproc)
((jobs > 8)) && jobs=8  # a shared machine
cmake --build "$build" -j "$jobs" >>"$log" 2>&1 || { tail -50 "$log"; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=strav_${version}_amd64.deb
(cd "$build" && cpack -G DEB -B "$build/cpack" >>"$log" 2>&1) || { tail -50 "$log"; exit 1; }
mv "$build/cpack/$deb" "$output/$deb"
rm -rf "$build/cpack/_CPack_Packages"

# lintian's errors fail the build; its warnings are shown. One stays: maintscript-calls-ldconfig,
# as CPack calls ldconfig after installing and removing any shared object under /usr/lib, here
# the front-end modules in /usr/lib/strav, which ldconfig does not even look at (harmless).
if command -v lintian >/dev/null; then
  status=0
  report=$(lintian --tag-display-limit 0 "$output/$deb" 2>&1) || status=$?
  grep -v "^running with root privileges" <<<"$report" || true
  ((status == 0)) || { echo "lintian: errors in $deb" >&2; exit 1; }
fi
echo "$output/$deb"
