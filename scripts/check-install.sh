#!/usr/bin/env bash
# The package installed for real, as a user installs it, and removed again (run by .ci/run; it
# changes the machine, so it runs only where CI=true or when asked with --really):
# apt-get install ./strav_<version>_amd64.deb, `strav calc --C 0` and `man strav` from the PATH in
# another folder, apt-get remove, and then no file or folder that the package brought is left.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${CI:-}" != "true" && "${1:-}" != "--really" ]]; then
  echo "check-install: skipped: it installs and removes strav on this machine, so it runs only" \
       "where CI=true (or with --really)"
  exit 0
fi
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
fail() { echo "check-install: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' strav 2>/dev/null | grep -q "install ok installed"; then
  fail "strav is installed already; remove it first"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$("$top/scripts/package.sh" --output "$work" | tail -1)
[[ -f "$deb" ]] || fail "scripts/package.sh gave no package"

# What the package brings, and which of its folders the machine had before.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$' >"$work/paths"
while read -r path; do
  [[ -d "$path" ]] && echo "$path"
done <"$work/paths" >"$work/folders-before"

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install failed"; }

mkdir "$work/elsewhere"
(
  cd "$work/elsewhere"
  [[ "$(command -v strav)" == /usr/bin/strav ]] || fail "strav is not on the PATH as /usr/bin/strav"
  strav calc --C 0 >"$work/calc.json" || fail "strav calc --C 0 failed"
  grep -q '"X1_ohm": ' "$work/calc.json" || fail "strav calc --C 0 printed no X1_ohm"
  [[ "$(strav --version)" == "strav $(dpkg-deb -f "$deb" Version)" ]] || fail "wrong --version"
  man -w strav | grep -q '^/usr/share/man/man1/strav.1.gz$' || fail "man strav finds no page"
  man strav 2>/dev/null | grep -q "microstrip stubs" || fail "man strav shows no page"
)
echo "installed: $(command -v strav), $(strav --version)"

$sudo apt-get -o DPkg::Lock::Timeout=300 remove -y -qq strav >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt-get remove failed"; }

left=()
while read -r path; do
  if [[ -d "$path" ]]; then
    grep -qxF "$path" "$work/folders-before" || left+=("$path")
  elif [[ -e "$path" || -L "$path" ]]; then
    left+=("$path")
  fi
done <"$work/paths"
compgen -G "/var/lib/dpkg/info/strav.*" >/dev/null && left+=(/var/lib/dpkg/info/strav.*)
dpkg-query -W strav >/dev/null 2>&1 && left+=("the dpkg record of strav")
((${#left[@]} == 0)) || fail "left behind after apt-get remove: ${left[*]}"
echo "removed: nothing of the package is left"
