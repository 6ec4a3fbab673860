#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# optimor-cli diff and eval: output, error text and exit status.
cli=$1
failures=0

# check EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR ARGS...
check() {
  status=$1 out=$2 err=$3
  shift 3
  actual_out=$("$cli" "$@" 2>/tmp/optimor_cli_test_$$)
  actual_status=$?
  actual_err=$(cat /tmp/optimor_cli_test_$$)
  rm -f /tmp/optimor_cli_test_$$
  if [ "$actual_status" != "$status" ] || [ "$actual_out" != "$out" ] ||
     { [ -n "$err" ] && [ "$actual_err" != "$err" ]; }; then
    echo "FAIL: $*"
    echo "  status $actual_status (want $status), stdout '$actual_out' (want '$out'), stderr '$actual_err' (want '$err')"
    failures=$((failures + 1))
  fi
}

check 0 "2*(x2-1)*4" "" diff "(x1-1)^2+4*(x2-1)^2" x2
check 0 "((-x1))/x2^2" "" diff "x1/x2" x2
check 0 "0" "" diff "x1^2" X1
check 1 "" "Error in formula." diff "x1^x2" x1
check 1 "" "Dividion by zero." diff "x1*(x2/0)" x1
check 1 "" "Invalid floating point operation" diff "x1/0" x1
check 0 "7" "" eval "X1+X2" 3 4
check 0 "4" "" eval "-2^2"
check 0 "1.5E-7" "" eval "x8*1.5e-7" 0 0 0 0 0 0 0 1
check 0 "1E20" "" eval "x1^2" 1e10
check 1 "" "Ошибка в формуле!" eval "x1+-x2" 1 2
check 1 "" "Ошибка в формуле!" eval "x9" 1
check 1 "" "Floating point division by zero" eval "ln(x1)" 0
check 1 "" "'1e5000' is not a valid floating point value" eval "1e5000"
check 2 "" "'1,5' is not a valid floating point value" eval "x1" 1,5
check 2 "" "" eval
check 2 "" "" eval x1 1 2 3 4 5 6 7 8 9
check 2 "" "" diff x1
check 2 "" "" diff x1 x1 x2

# A result nobody could read is no success.
for args in "diff x1 x1" "eval x1 2"; do
  # shellcheck disable=SC2086
  actual_err=$("$cli" $args 2>&1 >/dev/full)
  actual_status=$?
  if [ "$actual_status" != 1 ] || [ "$actual_err" != "The output could not be written." ]; then
    echo "FAIL: $args >/dev/full"
    echo "  status $actual_status (want 1), stderr '$actual_err'"
    failures=$((failures + 1))
  fi
done

[ $failures -eq 0 ] && echo "optimor-cli diff/eval: all passed"
exit $failures
