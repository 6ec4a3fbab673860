# SPDX-License-Identifier: GPL-3.0-or-later
# The table runner of the checkers' own tests, sourced by them.
#
#   run_cases TABLE
#
# TABLE holds lines "expected status|what the case is|change"; each runs
# `run_case CHANGE` (the caller's function, with $work its scratch folder),
# whose status must be 0 or non-zero as expected. VERBOSE=1 shows every
# case's output. Fails if a case did not go as expected.
run_cases() {
  rm -f "$work/failures"
  printf '%s\n' "$1" | while IFS='|' read -r want what change; do
    [ -n "$want" ] || continue
    run_case "$change" > "$work/out" 2>&1
    got=$?
    [ -n "${VERBOSE:-}" ] && { echo "== $what"; cat "$work/out"; }
    [ "$got" -ne 0 ] && got=1
    if [ "$got" != "$want" ]; then
      printf 'FAIL: %s: status %s, want %s\n' "$what" "$got" "$want"
      sed 's/^/  /' "$work/out"
      echo x >> "$work/failures"
    fi
  done
  [ ! -f "$work/failures" ]
}
