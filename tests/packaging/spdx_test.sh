#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/spdx.sh on a scratch repository of every kind of file it knows: the
# check finds each source file without the licence line and no other file,
# the adder puts the line in each file's comment syntax after its shebang,
# keeps the files' modes and the fixtures byte for byte, a second run
# changes nothing, and then the check passes.
set -u
spdx=$(cd "$(dirname "$0")/../../tools" && pwd)/spdx.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
line='SPDX-License-Identifier: GPL-3.0-or-later'

cd "$work" || exit 1
git init -q .
mkdir -p src/a tests/data debian cmake scripts
printf '// A header.\n#pragma once\n' > src/a/unit.h
printf '#include "a/unit.h"\n' > src/a/unit.cpp
printf 'add_library(a unit.cpp)\n' > src/a/CMakeLists.txt
printf '# Helpers.\n' > cmake/Helpers.cmake
printf '#!/bin/sh\necho run\n' > scripts/run.sh
printf '#!/usr/bin/env bash\necho ci\n' > scripts/ci
printf '#!/usr/bin/python3\nprint(1)\n' > scripts/tool
printf 'print(2)\n' > scripts/helper.py
: > src/a/empty.h
printf '// %s\nint done;\n' "$line" > src/a/done.cpp
printf '#!/bin/sh\n# %s\n' "$line" > scripts/done.sh
printf 'int fixture_bytes;\n' > tests/data/fixture.cpp
printf '[Section]\r\nKey=1\r\n' > tests/data/sample.opn
printf 'Plain text.\n' > README.md
chmod +x scripts/run.sh scripts/ci scripts/tool
cat > debian/copyright <<'COPYRIGHT'
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
Copyright: 2026 Example
License: GPL-3.0-or-later

Files: docs/*.png
       tests/data/*
Copyright: 2026 Example
License: GPL-3.0-or-later
COPYRIGHT
git add -A

# 1. The check names exactly the source files without the line.
sh "$spdx" check > check.out 2>&1 && fail "the check passes with files missing the line"
want='cmake/Helpers.cmake scripts/ci scripts/helper.py scripts/run.sh scripts/tool src/a/CMakeLists.txt src/a/empty.h src/a/unit.cpp src/a/unit.h'
got=$(sed -n 's/: no .*//p' check.out | sort | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$want" ] || fail "the check names '$got', want '$want'"

# 2. The adder: the line on top, or after the shebang, in the file's syntax.
sums=$(md5sum tests/data/fixture.cpp tests/data/sample.opn README.md src/a/done.cpp scripts/done.sh)
sh "$spdx" add > add.out 2>&1 || fail "the adder failed: $(cat add.out)"
expect() {  # FILE LINE_NUMBER TEXT
  got=$(sed -n "$2p" "$1")
  [ "$got" = "$3" ] || fail "$1 line $2 is '$got', want '$3'"
}
expect src/a/unit.h 1 "// $line"
expect src/a/unit.h 2 '// A header.'
expect src/a/unit.cpp 1 "// $line"
expect src/a/empty.h 1 "// $line"
expect src/a/CMakeLists.txt 1 "# $line"
expect src/a/CMakeLists.txt 2 'add_library(a unit.cpp)'
expect cmake/Helpers.cmake 1 "# $line"
expect scripts/helper.py 1 "# $line"
for script in scripts/run.sh scripts/ci scripts/tool; do
  expect "$script" 2 "# $line"
  head -n 1 "$script" | grep -q '^#!' || fail "$script no longer starts with its shebang"
  [ -x "$script" ] || fail "$script lost its execute bit"
done
[ "$(md5sum tests/data/fixture.cpp tests/data/sample.opn README.md src/a/done.cpp scripts/done.sh)" = "$sums" ] ||
  fail "the adder changed a fixture, a file of no source kind or one that had the line"

# 3. A second run changes nothing; the check passes.
before=$(git ls-files | xargs md5sum)
sh "$spdx" add > /dev/null 2>&1 || fail "the second run of the adder failed"
[ "$(git ls-files | xargs md5sum)" = "$before" ] || fail "the second run of the adder changed files"
sh "$spdx" check > check.out 2>&1 || fail "the check fails after the adder: $(cat check.out)"

# 4. Another licence's line is neither accepted nor doubled.
printf '// SPDX-License-Identifier: MIT\nint other;\n' > src/a/other.cpp
git add src/a/other.cpp
sh "$spdx" check > check.out 2>&1 && fail "the check accepts another licence"
sh "$spdx" add > add.out 2>&1 && fail "the adder accepts another licence"
[ "$(grep -c SPDX src/a/other.cpp)" = 1 ] || fail "the adder doubled a licence line"

# 5. A file that git does not track is not looked at.
git rm -q --cached src/a/other.cpp
sh "$spdx" check > check.out 2>&1 || fail "the check looks at an untracked file: $(cat check.out)"

[ $failures -eq 0 ] || exit 1
echo "spdx.sh: every case as expected"
