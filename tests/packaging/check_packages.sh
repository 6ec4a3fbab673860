#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages twice and checks them: byte-identical builds,
# lintian without a tag, every binary hardened, the command-line tools' package without a Qt, X or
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

# 4. Both packages unpacked: the tools load no Qt, the windows do.
dpkg -x "$windows" "$root"
dpkg -x "$tools" "$root"
sh tests/packaging/check_no_qt.sh "$root"/usr/bin/optimor-cli "$root"/usr/bin/tunivar-cli
sh tests/packaging/check_no_qt.sh --loads-qt "$root"/usr/bin/optimor "$root"/usr/bin/tunivar

# 5. Every binary with the stack protector, FORTIFY's checked functions, a
# read-only GOT bound at start (BIND_NOW) and position independence.
for program in "$root"/usr/bin/*; do
  symbols=$(nm -D "$program")
  dynamic=$(readelf -d "$program")
  printf '%s\n' "$symbols" | grep -q ' __stack_chk_fail' || { echo "FAIL: $program without the stack protector"; exit 1; }
  printf '%s\n' "$symbols" | grep -q '_chk@' || { echo "FAIL: $program without FORTIFY's functions"; exit 1; }
  printf '%s\n' "$dynamic" | grep -q 'BIND_NOW' || { echo "FAIL: $program without BIND_NOW"; exit 1; }
  printf '%s\n' "$dynamic" | grep -q 'Flags: .*PIE' || { echo "FAIL: $program is no PIE"; exit 1; }
  readelf -lW "$program" | grep -q GNU_RELRO || { echo "FAIL: $program without RELRO"; exit 1; }
done
echo "hardened: $(cd "$root/usr/bin" && ls | tr '\n' ' ')"

# 6. The autopkgtest's check.
sh tests/packaging/check_installed.sh "$root"
