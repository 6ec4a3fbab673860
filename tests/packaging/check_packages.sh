#!/bin/bash
# Builds the Debian packages twice and checks them: byte-identical builds,
# lintian without a tag, the command-line tools' package without a Qt, X or
# desktop dependency, and the installed-tree check (the autopkgtest's) on both
# packages unpacked into a scratch root. CI runs it; the packages stay in
# build/debian-out.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/debian-out
first=$(mktemp -d)
root=$(mktemp -d)
trap 'rm -rf "$first" "$root"' EXIT

# 1. Two builds of the same tree, byte for byte.
./setup.sh package
cp "$out"/*.deb "$first/"
./setup.sh package
for deb in "$first"/*.deb; do
  cmp "$deb" "$out/$(basename "$deb")" || { echo "FAIL: two builds differ in $(basename "$deb")"; exit 1; }
done
echo "two builds are byte-identical: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"

windows=$(ls "$out"/optimor-tunivar_*.deb)
tools=$(ls "$out"/optimor-tunivar-cli_*.deb)
ls "$out"/optimor-tunivar-dbgsym_*.deb "$out"/optimor-tunivar-cli-dbgsym_*.deb > /dev/null

# 2. lintian, every tag down to the pedantic ones; the informative ones are
# explained.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$out"/*.deb

# 3. The tools' package needs no Qt, no X and no desktop.
depends=$(dpkg-deb -f "$tools" Depends)
echo "$(basename "$tools") depends on: $depends"
if printf '%s\n' "$depends" | grep -Eiq 'qt|x11|libx|xcb|wayland|libgl|libegl|opengl|fontconfig|freetype|fonts-|desktop'; then
  echo "FAIL: $(basename "$tools") depends on a Qt, X or desktop package"
  exit 1
fi

# 4. The autopkgtest's check on both packages unpacked.
dpkg -x "$windows" "$root"
dpkg -x "$tools" "$root"
sh tests/packaging/check_no_qt.sh "$root"/usr/bin/optimor-cli "$root"/usr/bin/tunivar-cli
sh tests/packaging/check_no_qt.sh --loads-qt "$root"/usr/bin/optimor "$root"/usr/bin/tunivar
sh tests/packaging/check_installed.sh "$root"
