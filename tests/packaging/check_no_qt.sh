#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks which programs load Qt: the command-line tools run where no Qt is
# installed, and a binary built on the computing cores alone shows that they
# need none either.
#
#   check_no_qt.sh [--loads-qt] PROGRAM...
#
# A program's libraries are those the dynamic loader resolves for it (ldd),
# so a library that brings Qt in counts as well. With --loads-qt every
# PROGRAM must load Qt instead: the check itself checked on the windows.
set -u
expect_qt=0
if [ "${1:-}" = --loads-qt ]; then
  expect_qt=1
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--loads-qt] PROGRAM..."; exit 2; }
failures=0
for program in "$@"; do
  if ! libraries=$(ldd "$program" 2>&1); then
    echo "FAIL: ldd cannot read $program: $libraries"
    failures=$((failures + 1))
    continue
  fi
  qt=$(printf '%s\n' "$libraries" | grep 'libQt' | sed 's/^[[:space:]]*//; s/ =>.*//')
  if [ $expect_qt -eq 0 ] && [ -n "$qt" ]; then
    echo "FAIL: $program loads Qt:" $qt
    failures=$((failures + 1))
  elif [ $expect_qt -eq 1 ] && [ -z "$qt" ]; then
    echo "FAIL: $program loads no Qt library, though it is a Qt program"
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "ok: $#"
