#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_man_page.sh on a small page: the page as written passes, and each
# change in the table below, one at a time, must pass or fail as it says.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/page.1" <<'PAGE'
.TH EXAMPLE 1 2026-12-22 "Example 1.0" "User Commands"
.SH NAME
example \- a page for the example checker
.SH EXAMPLES
.EX
$ printf \(aqa\enb\enc\en\(aq
a
\&...
c
$ printf \(aqa\enb\enc\en\(aq | tail \-n 2
b
c
$ printf \(aqx\-y\(ha2\en\en\(ti\en\(aq
x-y^2

~
$ printf \(aqab\en\(aq >&2
ab
$ printf \(aqtime     12 ms\en\(aq
time  \fIn\fP ms
$ true
.EE
.SH SEE ALSO
.BR sh (1)
PAGE

# expected status | what the change does | sed program
cases='
0|the page as written|
0|a leading "..." matches the lines before c|s/^a$/\\\&.../
1|an output line differs|s/^c$/d/
1|a line the command does not print|s/^ab$/ab\nzz/
1|a missing line at the end|/^~$/d
1|a command that prints where none is shown|s/^\$ true$/$ echo z/
1|an escape that the checker does not know|s/^\$ true$/$ echo \\fBz\\fP/
1|a request inside an example|s/^\$ true$/.B z/
0|an italic word stands for any word, its blanks for any blanks|s/^time  \\fIn\\fP/time \\fIxyz\\fR/
1|the text around an italic word differs|s/^time  \\fIn\\fP ms$/time  \\fIn\\fP s/
1|an italic word stands for one word, not two|s/^time  \\fIn\\fP ms$/time  \\fIn\\fP/
1|an italic word needs a word|s/^time  \\fIn\\fP ms$/time \\fIn\\fP  \\fIn\\fP ms/
1|an italic word stands for a word, not for a blank before it|s/^time  \\fIn\\fP ms$/time\\fIn\\fP ms/
1|an italic word in a command|s/^\$ true$/$ echo \\fIz\\fP/
1|an EXAMPLES section without examples|/^\.EX$/,/^\.EE$/d
0|a page without EXAMPLES|/^\.SH EXAMPLES$/,/^\.EE$/d
1|a page that man warns about|s/^\.SH SEE ALSO$/.XYZ\n&/
'
run_case() {
  sed "$1" "$work/page.1" > "$work/case.1"
  sh "$here/check_man_page.sh" "$work/case.1"
}
. "$here/case_table.sh"
run_cases "$cases" || exit 1
echo "check_man_page.sh: every case as expected"
