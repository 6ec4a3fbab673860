#!/bin/sh
# Checks an installed tree as a desktop would use it: the menu entries, the
# metainfo, the MIME types, the icons and the manual pages through their own
# validators, then starts every tool and every window from the tree.
#
#   check_installed.sh [--data-only] ROOT
#
# ROOT holds usr/ (a `cmake --install --prefix ROOT/usr` or a `dpkg -x` of the
# package). The programs run from ROOT/usr/bin with the system's Qt. With
# --data-only the tree holds only desktop data (the files of a program whose
# executable is not built yet): the programs, pages and tools are not looked for.
set -u
data_only=0
if [ "$1" = --data-only ]; then
  data_only=1
  shift
fi
root=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
share=$root/usr/share
bin=$root/usr/bin
icon_sizes="16 22 24 32 48 64 128 256"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Value of KEY in a .desktop file's main group.
desktop_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1" | head -n 1
}

# Width and height of a PNG, from its IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $3 * 256 + $4, $7 * 256 + $8 }'
}

# 1. The menu entries, each with its program, its icon in every size and the
# MIME types it opens.
entries=$(find "$share/applications" -name '*.desktop' 2>/dev/null | sort)
[ -n "$entries" ] || fail "no menu entry in $share/applications"
for entry in $entries; do
  desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  program=$(desktop_value "$entry" Exec | cut -d' ' -f1)
  [ $data_only -eq 1 ] || [ -x "$bin/$program" ] || fail "$entry starts $program, which is not in $bin"
  icon=$(desktop_value "$entry" Icon)
  [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
  for size in $icon_sizes; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
      fail "no ${size}x${size} icon $icon"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
      fail "$png is $(png_size "$png")"
    fi
  done
done

# 2. The metainfo, and its launchable beside it, as AppStream reads the tree.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree $root"

# 3. The MIME types: the database builds from the packages without a word, and
# every type that a menu entry opens is defined with a glob.
cp -r "$share/mime" "$work/mime"
XDG_DATA_DIRS=$work update-mime-database "$work/mime" > /dev/null 2> "$work/mime.err"
[ -s "$work/mime.err" ] && fail "update-mime-database: $(cat "$work/mime.err")"
for entry in $entries; do
  for type in $(desktop_value "$entry" MimeType | tr ';' ' '); do
    grep -q "^[0-9]*:$type:\*\." "$work/mime/globs2" || fail "$type of $entry has no glob"
  done
done

if [ $data_only -eq 1 ]; then
  [ $failures -eq 0 ] && echo "desktop data in $root: all checks passed"
  exit $failures
fi

# 4. The manual pages, and their examples against the installed tools.
for page in "$share"/man/man1/*.1.gz; do
  [ -f "$page" ] || { fail "no manual page in $share/man/man1"; break; }
  name=$(basename "$page" .gz)
  gzip -dc "$page" > "$work/$name"
  sh "$here/check_man_page.sh" "$work/$name" "$bin" || fail "manual page $name"
done

# 5. The command-line tools, and the data files of both programs through them.
for tool in "$bin"/*-cli; do
  name=$(basename "$tool")
  version=$("$tool" --version)
  status=$?
  [ $status -eq 0 ] && [ "$version" = "$name 1.0" ] || fail "$name --version: status $status, '$version'"
  "$tool" --help | grep -q '^usage:' || fail "$name --help"
done
"$bin/optimor-cli" run --data "$here/sample.opn" > /dev/null || fail "optimor-cli run --data sample.opn"
"$bin/tunivar-cli" run --data "$here/sample.tvn" --seed 1 > /dev/null || fail "tunivar-cli run --data sample.tvn"

# 6. Every window starts offscreen with a data file of its type, opens it and
# closes by itself; its settings go to a scratch folder.
for entry in $entries; do
  program=$(desktop_value "$entry" Exec | cut -d' ' -f1)
  type=$(desktop_value "$entry" MimeType | cut -d';' -f1)
  extension=$(sed -n "s|^[0-9]*:$type:\*\.||p" "$work/mime/globs2" | head -n 1)
  sample=$here/sample.$extension
  [ -f "$sample" ] || { fail "no sample file for $type"; continue; }
  version=$("$bin/$program" --version)
  [ "$version" = "$program 1.0" ] || fail "$program --version: '$version'"
  HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen \
    timeout 20 "$bin/$program" --quit-after 500 "$sample" > "$work/$program.out" 2>&1
  status=$?
  [ $status -eq 0 ] || fail "$program $sample ended with status $status: $(head -n 20 "$work/$program.out")"
  # Closing stores the step shown, which is the file's once it was opened
  # (the programs' own default steps are other ones).
  case $program in optimor) settings=Optimor ;; tunivar) settings=Morvant ;; *) settings=$program ;; esac
  step=$(sed -n 's/^Step=//p' "$sample" | tr -d '\r')
  grep -qx "Step=$step" "$work/config/Veltrane/$settings.conf" || fail "$program did not open $sample (no Step=$step stored)"
done

if [ $failures -eq 0 ]; then
  echo "installed tree $root: all checks passed"
else
  echo "installed tree $root: $failures failures"
fi
[ $failures -eq 0 ]
