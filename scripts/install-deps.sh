#!/usr/bin/env bash
# Installs the Debian packages of the lists named (scripts/packages.txt, what building and
# starting the program needs, when none is named) that this machine lacks.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < <(if (($#)); then cat "$@"; else cat "$here/packages.txt"; fi)
if [[ ${#missing[@]} -eq 0 ]]; then
  echo "packages: all installed"
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq || true
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
