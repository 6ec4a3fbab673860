#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line of the source files tracked by git: every C++, CMake,
# shell and Python file carries "SPDX-License-Identifier: GPL-3.0-or-later"
# in its first lines, in its own comment syntax ("//" or "#"), after its
# shebang line if it has one. Data that must stay byte-exact is listed in
# debian/copyright instead: a file that a Files: pattern there other than "*"
# matches is left out.
#
#   spdx.sh check   names each file without the line; fails if there is one
#   spdx.sh add     adds the line where it is missing; a second run changes
#                   nothing
#
# Run from anywhere inside the checkout.
set -u
# The patterns are matched against names, never expanded into files.
set -f
line='SPDX-License-Identifier: GPL-3.0-or-later'
# How many lines from the top the line may stand in.
head_lines=5

mode=${1:-}
case $mode in check | add) ;; *) echo "usage: $0 check|add" >&2; exit 2 ;; esac
cd "$(git rev-parse --show-toplevel)" || exit 2

# The Files: patterns of debian/copyright but "*", one a line.
exempt=$(awk '
  /^[^ \t]/ { files = ($0 ~ /^Files:/); sub(/^Files:/, "") }
  /^[ \t]*$/ { files = 0; next }
  files { for (i = 1; i <= NF; i++) if ($i != "*") print $i }
' debian/copyright 2> /dev/null)

# The comment that starts the line in FILE, or nothing for a file that is no
# C++, CMake, shell or Python source.
comment_of() {
  case $1 in
    *.cpp | *.cc | *.cxx | *.h | *.hpp) echo '//'; return ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo '#'; return ;;
  esac
  case $(head -n 1 "$1" 2> /dev/null) in
    '#!'*[/\ ]sh | '#!'*[/\ ]sh\ * | '#!'*bash* | '#!'*dash* | '#!'*python*) echo '#' ;;
  esac
}

is_exempt() {
  for pattern in $exempt; do
    # shellcheck disable=SC2254
    case $1 in $pattern) return 0 ;; esac
  done
  return 1
}

git ls-files | while IFS= read -r file; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  comment=$(comment_of "$file")
  [ -n "$comment" ] || continue
  is_exempt "$file" && continue
  top=$(head -n "$head_lines" "$file")
  if printf '%s\n' "$top" | grep -qxF "$comment $line"; then
    continue
  elif printf '%s\n' "$top" | grep -q 'SPDX-License-Identifier:'; then
    echo "$file: another licence line: $(printf '%s\n' "$top" | grep 'SPDX-License-Identifier:')"
    echo x >&3
  elif [ "$mode" = check ]; then
    echo "$file: no '$comment $line' in its first $head_lines lines"
    echo x >&3
  elif [ ! -s "$file" ]; then
    printf '%s %s\n' "$comment" "$line" > "$file"
  elif head -n 1 "$file" | grep -q '^#!'; then
    sed -i "1a\\
$comment $line" "$file"
  else
    sed -i "1i\\
$comment $line" "$file"
  fi
done 3> "${TMPDIR:-/tmp}/spdx.$$"
faults=$(wc -l < "${TMPDIR:-/tmp}/spdx.$$")
rm -f "${TMPDIR:-/tmp}/spdx.$$"
[ "$faults" -eq 0 ] || { echo "$faults files without the licence line"; exit 1; }
[ "$mode" = check ] && echo "every source file carries the licence line"
exit 0
