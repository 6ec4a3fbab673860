#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build and start, or set-up, build and test, on Debian 12.
#
#   ./setup.sh run [optimor|tunivar]   install what is missing, build, start a program
#   ./setup.sh test                    install what is missing, build, run the whole suite
#   ./setup.sh sanitize                the suite once more under ASan and UBSan (CI)
#   ./setup.sh package                 install what is missing, make the Debian packages
#                                      (build/debian-out/*.deb)
#
# A second call only rebuilds what changed.
#
# VELTRANE_WERROR=ON (set by CI) makes the compiler's warnings errors in
# every build folder this script configures, including ones configured before.
set -euo pipefail
cd "$(dirname "$0")"

# The packaging needs: librsvg2-bin renders the icons at build time; the
# validators of the installed files (desktop-file-utils, appstream,
# shared-mime-info, man-db) run in the tests; libglib2.0-bin's gio tells the
# data files' types by their content there; lintian checks the packages in CI.
# debhelper: the packages are built from debian/ with dh.
# qt6-translations-l10n: Qt's own dialogs in the programs' languages.
# qt6-svg-dev: the plots' pictures saved as SVG (and read back in the tests).
# locales: the tests build a German locale from its sources, to see that the
# exported tables keep their decimal point under a decimal comma.
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev fonts-dejavu-core qt6-translations-l10n qt6-svg-dev locales
          libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
          clang libclang-rt-14-dev clang-format
          librsvg2-bin desktop-file-utils appstream shared-mime-info man-db libglib2.0-bin lintian
          debhelper)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)

werror=()
[ -z "${VELTRANE_WERROR:-}" ] || werror=(-DVELTRANE_WERROR="$VELTRANE_WERROR")

# configure DIR [cmake options...]: once; again only to set VELTRANE_WERROR.
configure() {
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ] || [ ${#werror[@]} -gt 0 ]; then
    cmake -S . -B "$dir" -G Ninja "$@" "${werror[@]}"
  fi
}

# build DIR [cmake options...]: configure once, then build incrementally.
build() {
  configure "$@"
  cmake --build "$1" -j "$jobs"
}

run_fuzzers() {
  # A short bounded libFuzzer run of every target; a crash or a sanitizer
  # report fails the suite.
  local seconds=${FUZZ_SECONDS:-15}
  CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_FUZZ=ON -DVELTRANE_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzzers
  local found=0
  for dir in fuzz/*/; do
    local name
    name=$(basename "$dir")
    local bin
    bin=$(find build-fuzz/fuzz -type f -name "fuzz_$name" -perm -u+x | head -n 1)
    [ -n "$bin" ] || continue
    found=1
    local work
    work=$(mktemp -d)
    cp -r "$dir/corpus/." "$work/" 2>/dev/null || true
    echo "fuzzing $name for ${seconds}s"
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 "$work" \
      > "build-fuzz/fuzz_$name.log" 2>&1 || { tail -n 60 "build-fuzz/fuzz_$name.log"; rm -rf "$work"; return 1; }
    rm -rf "$work"
  done
  [ $found -eq 1 ] || echo "no fuzz targets"
}

mode=${1:-run}
install_missing
case "$mode" in
  run)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    program=${2:-optimor}
    case "$program" in
      optimor|tunivar) exec "build/apps/$program/$program" ;;
      *) echo "usage: $0 run [optimor|tunivar]" >&2; exit 2 ;;
    esac
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ctest --test-dir build --output-on-failure -j "$jobs"
    run_fuzzers
    ;;
  sanitize)
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DVELTRANE_SANITIZE=ON -DVELTRANE_BENCH=OFF
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
    ;;
  package)
    # dpkg-buildpackage in its nocheck profile: the suite is `test`'s, so its
    # own build folder (dh's obj-*) compiles only what ships. The packages,
    # .buildinfo and .changes go to build/debian-out, not beside the checkout.
    out=$PWD/build/debian-out
    rm -rf "$out"
    mkdir -p "$out"
    name=$(dpkg-parsechangelog -S Source)_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture)
    options="nocheck ${DEB_BUILD_OPTIONS:-}"
    case " $options " in *" parallel="*) ;; *) options="$options parallel=$jobs" ;; esac
    DEB_BUILD_OPTIONS=$options VELTRANE_DEB_OUT=$out \
      dpkg-buildpackage -us -uc -b -Pnocheck \
        --buildinfo-file="$out/$name.buildinfo" --buildinfo-option=-u"$out" \
        --changes-file="$out/$name.changes" --changes-option=-u"$out"
    # dh's files and its build folder go again; the packages stay.
    debian/rules clean > /dev/null
    ls "$out"/*.deb
    ;;
  *)
    echo "usage: $0 run [optimor|tunivar] | test | sanitize | package" >&2
    exit 2
    ;;
esac
