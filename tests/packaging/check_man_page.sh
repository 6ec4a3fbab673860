#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a manual page: man reads it without a warning, and every example in
# its EXAMPLES section prints what the page shows, so the page cannot drift
# from the tool.
#
#   check_man_page.sh PAGE TOOL_DIR...
#
# An example is a .EX/.EE block of the EXAMPLES section: a line "$ COMMAND" is
# run by sh (with the TOOL_DIRs first in PATH, in an empty scratch folder, for
# a user of its own whose settings are the programs' defaults), the
# lines up to the next command are its standard output and standard error
# together, and a line "\&..." matches any number of lines. A word in italics
# in an output line (\fI...\fP), which the reader takes for a placeholder,
# matches any one word, and the blanks before it any run of blanks: a time,
# say, which no two runs share. The roff escapes used in commands and output
# are \- \(aq \(ha \(dq \e \& \(ti; any other one is an error here, so that no
# example is compared in a form that the reader does not see. A page without
# an EXAMPLES section is only read.
set -u
page=$1
shift
for dir in "$@"; do PATH=$(cd "$dir" && pwd):$PATH; done
export PATH LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scratch" "$work/home"
mkdir -m 700 "$work/runtime"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR

# 1. The page as man shows it, in the check that lintian makes.
MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" > /dev/null 2> "$work/warnings"
if [ -s "$work/warnings" ]; then
  echo "FAIL: man warns about $page:"
  cat "$work/warnings"
  exit 1
fi

# 2. Split the examples into N.cmd (the command) and N.want (its output).
awk -v out="$work" '
  function unescape(s) {
    gsub(/\\-/, "-", s); gsub(/\\\(aq/, "\047", s); gsub(/\\\(ha/, "^", s)
    gsub(/\\\(dq/, "\"", s); gsub(/\\\(ti/, "~", s); gsub(/\\&/, "", s)
    gsub(/\\e/, "\001", s)
    if (index(s, "\\")) { printf "%s:%d: unknown escape in an example: %s\n", FILENAME, FNR, $0; bad = 1 }
    gsub(/\001/, "\\", s)
    return s
  }
  /^\.SH / { examples = ($0 ~ /^\.SH "?EXAMPLES"?$/); if (examples) section = 1; next }
  !examples { next }
  /^\.EX/ { inside = 1; next }
  /^\.EE/ { inside = 0; next }
  !inside { next }
  /^[.\047]/ { printf "%s:%d: a request inside an example: %s\n", FILENAME, FNR, $0; bad = 1; next }
  /^\$ / { n++; printf "%s\n", unescape(substr($0, 3)) > (out "/" n ".cmd"); printf "" > (out "/" n ".want"); next }
  {
    if (!n) { printf "%s:%d: output before the first command\n", FILENAME, FNR; bad = 1; next }
    line = $0
    gsub(/\\fI[^\\]*\\f[PR]/, "\002", line)
    printf "%s\n", unescape(line) > (out "/" n ".want")
  }
  END { if (section && !n) { printf "%s: an EXAMPLES section without examples\n", FILENAME; bad = 1 } exit bad }
' "$page" || exit 1

# 3. Run each one and match its output: the parts between "..." lines must
# appear in order, the first at the start and the last at the end unless a
# "..." stands there.
match() {
  awk '
    function esc(s,    out, i, c) {
      out = ""
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        out = out (index("\\^$.[]|()*+?{}/", c) ? "\\" c : c)
      }
      return out
    }
    # A want line against a got line; \002 is a placeholder.
    function same(w, g,    parts, n, i, p, re) {
      if (index(w, "\002") == 0) return w == g
      n = split(w, parts, "\002")
      re = "^"
      for (i = 1; i < n; i++) {
        p = parts[i]
        if (p ~ / +$/) { sub(/ +$/, "", p); re = re esc(p) " +[^ ]+" } else re = re esc(p) "[^ ]+"
      }
      return g ~ (re esc(parts[n]) "$")
    }
    FNR == NR { want[++nw] = $0; next }
    { got[++ng] = $0 }
    END {
      g = 1; w = 1
      while (w <= nw) {
        if (want[w] == "...") { w++; free = 1; continue }
        end = w; while (end <= nw && want[end] != "...") end++
        len = end - w
        found = 0
        for (start = g; start + len - 1 <= ng; start++) {
          ok = 1
          for (i = 0; i < len; i++) if (!same(want[w + i], got[start + i])) { ok = 0; break }
          # The last part is anchored at the end unless "..." follows it.
          if (ok && end > nw && start + len - 1 != ng) ok = 0
          if (ok) { found = 1; break }
          if (!free) break
        }
        if (!found) exit 1
        g = start + len; w = end; free = 0
      }
      exit (free || g > ng) ? 0 : 1
    }
  ' "$1" "$2"
}

passed=0
failed=0
i=1
while [ -f "$work/$i.cmd" ]; do
  command=$(cat "$work/$i.cmd")
  (cd "$work/scratch" && sh -c "$command") > "$work/$i.got" 2>&1
  if match "$work/$i.want" "$work/$i.got"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf "FAIL: $ %s\n" "$command"
    echo "--- the page shows"
    awk '{ gsub(/\002/, "<word>"); print }' "$work/$i.want"
    echo "--- the tool printed"
    head -n 40 "$work/$i.got"
  fi
  i=$((i + 1))
done
if [ $((passed + failed)) -eq 0 ]; then
  echo "$(basename "$page"): read without warnings; no examples"
else
  echo "$(basename "$page") examples: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
