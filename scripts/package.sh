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

"$top/scripts/install-deps.sh" "$top/scripts/packages.txt" "$top/scripts/packages-test.txt"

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

# CPack gives any package with a shared object under /usr/lib maintainer scripts that run
# ldconfig. The front-end modules in /usr/lib/strav are private (ldconfig does not look there),
# and a postrm would keep the package's dpkg record after `apt-get remove`. The package is
# rebuilt without them, and only when they are exactly those ldconfig calls.
unpacked=$build/cpack/unpacked
rm -rf "$unpacked"
dpkg-deb -R "$build/cpack/$deb" "$unpacked"
# shellcheck disable=SC2016  # the scripts' own text, $1 included
ldconfig_script() { printf '#!/bin/sh\n\nset -e\n\nif [ "$1" = "%s" ]; then\n\tldconfig\nfi' "$1"; }
for script in "$unpacked"/DEBIAN/{preinst,postinst,prerm,postrm}; do
  [[ -e "$script" ]] || continue
  case $(basename "$script") in
    postinst) expected=$(ldconfig_script configure) ;;
    postrm) expected=$(ldconfig_script remove) ;;
    *) expected="" ;;
  esac
  if [[ -z "$expected" || "$(cat "$script")" != "$expected" ]]; then
    echo "package.sh: $(basename "$script") does more than run ldconfig:" >&2
    cat "$script" >&2
    exit 1
  fi
  rm "$script"
done
dpkg-deb --root-owner-group -Zxz -b "$unpacked" "$output/$deb" >>"$log"
rm -rf "$unpacked" "$build/cpack/$deb" "$build/cpack/_CPack_Packages"

# lintian's errors fail the build; its warnings are shown (none at the time of writing; at the
# info level it notes the LICENSE beside the copyright file, kept as the project's own licence
# text, the .comment sections that CMake's strip leaves, and "abov" in the program: a false
# match in its string data, where texts lie end to end; no text of ours spells it so).
if command -v lintian >/dev/null; then
  status=0
  report=$(lintian --tag-display-limit 0 "$output/$deb" 2>&1) || status=$?
  grep -v "^running with root privileges" <<<"$report" || true
  ((status == 0)) || { echo "lintian: errors in $deb" >&2; exit 1; }
fi
echo "$output/$deb"
