#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed tree as a desktop would use it: the menu entries, the
# metainfo, the MIME types, the icons and the manual pages through their own
# validators, then starts every tool and every window from the tree.
#
#   check_installed.sh [--data-only] ROOT
#
# ROOT holds usr/ (a `cmake --install --prefix ROOT/usr`, a `dpkg -x` of the
# packages, or / where they are installed). Only the programs' own files are
# looked at (menu entries, metainfo and MIME types named org.veltrane.*, the
# programs, tools and their manual pages), never the rest of the system's.
# The programs run from ROOT/usr/bin with the system's Qt. With --data-only
# the tree holds only desktop data (the files of a program whose executable
# is not built yet): the programs, pages and tools are not looked for.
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
tools="optimor-cli tunivar-cli"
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

# An icon of the hicolor theme's CONTEXT: scalable, and in every size.
check_icon() {
  [ -f "$share/icons/hicolor/scalable/$2/$1.svg" ] || fail "no scalable icon $1 in $2"
  for size in $icon_sizes; do
    png=$share/icons/hicolor/${size}x${size}/$2/$1.png
    if [ ! -f "$png" ]; then
      fail "no ${size}x${size} icon $1 in $2"
    elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
      fail "$png is $(png_size "$png")"
    fi
  done
}

# 1. The menu entries, each with its program, its icon in every size and the
# MIME types it opens. The validator says nothing at all, not even a hint
# (two main categories put a program twice into a menu).
entries=$(find "$share/applications" -name 'org.veltrane.*.desktop' 2>/dev/null | sort)
[ -n "$entries" ] || fail "no menu entry in $share/applications"
for entry in $entries; do
  report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] || fail "desktop-file-validate $entry: $report"
  program=$(desktop_value "$entry" Exec | cut -d' ' -f1)
  [ $data_only -eq 1 ] || [ -x "$bin/$program" ] || fail "$entry starts $program, which is not in $bin"
  check_icon "$(desktop_value "$entry" Icon)" apps
done

# 2. The metainfo, and its launchable beside it, as AppStream reads the tree:
# a tree of the programs' own files in the scratch folder, no warning.
mkdir -p "$work/tree/usr/share/applications" "$work/tree/usr/share/metainfo"
for entry in $entries; do cp "$entry" "$work/tree/usr/share/applications/"; done
cp "$share"/metainfo/org.veltrane.*.metainfo.xml "$work/tree/usr/share/metainfo/" 2> /dev/null ||
  fail "no metainfo in $share/metainfo"
(cd "$share" && find icons/hicolor -path '*/apps/org.veltrane.*' -print) | while read -r icon; do
  mkdir -p "$work/tree/usr/share/$(dirname "$icon")"
  cp "$share/$icon" "$work/tree/usr/share/$icon"
done
appstreamcli validate-tree --pedantic --strict --no-net "$work/tree" || fail "appstreamcli validate-tree"
for metainfo in "$work"/tree/usr/share/metainfo/*.xml; do
  appstreamcli validate --pedantic --strict --no-net "$metainfo" > "$work/validate.out" 2>&1 ||
    fail "appstreamcli validate $(basename "$metainfo"): $(cat "$work/validate.out")"
done

# 3. The MIME types: the database builds from the programs' types without a
# word; every type that a menu entry opens is defined with a glob and an icon
# of its own, and tells its data file by the content as well: without the
# name's extension, behind another section, but not a text without its
# section header.
mkdir -p "$work/mime/packages" "$work/content"
cp "$share"/mime/packages/org.veltrane.*.xml "$work/mime/packages/" 2> /dev/null || fail "no MIME type in $share/mime"
XDG_DATA_DIRS=$work update-mime-database "$work/mime" > /dev/null 2> "$work/mime.err"
[ -s "$work/mime.err" ] && fail "update-mime-database: $(cat "$work/mime.err")"
content_type() {
  XDG_DATA_DIRS=$work XDG_DATA_HOME=$work/no-data gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
printf 'A plain text\r\n[Section]\r\nKey=1\r\n' > "$work/content/plain"
for entry in $entries; do
  for type in $(desktop_value "$entry" MimeType | tr ';' ' '); do
    grep -q "^[0-9]*:$type:\*\." "$work/mime/globs2" || fail "$type of $entry has no glob"
    icon=$(sed -n "s|^$type:||p" "$work/mime/icons" 2> /dev/null)
    if [ -n "$icon" ]; then check_icon "$icon" mimetypes; else fail "$type has no icon of its own"; fi
    extension=$(sed -n "s|^[0-9]*:$type:\*\.||p" "$work/mime/globs2" | head -n 1)
    sample=$here/sample.$extension
    [ -f "$sample" ] || { fail "no sample file for $type"; continue; }
    cp "$sample" "$work/content/$extension-alone"
    { printf '[Other]\r\n'; head -c 2000 /dev/zero | tr '\0' 'x'; printf '\r\n'; cat "$sample"; } > "$work/content/$extension-behind"
    for file in "$work/content/$extension-alone" "$work/content/$extension-behind"; do
      got=$(content_type "$file")
      [ "$got" = "$type" ] || fail "$(basename "$file") is taken for '$got', not $type"
    done
    [ "$(content_type "$work/content/plain")" != "$type" ] || fail "a plain text is taken for $type"
  done
done

if [ $data_only -eq 1 ]; then
  [ $failures -eq 0 ] && echo "desktop data in $root: all checks passed"
  exit $failures
fi

# 4. The manual pages of the programs and tools, and their examples against
# the installed tools.
programs=$tools
for entry in $entries; do programs="$(desktop_value "$entry" Exec | cut -d' ' -f1) $programs"; done
for program in $programs; do
  page=$share/man/man1/$program.1.gz
  [ -f "$page" ] || { fail "no manual page of $program in $share/man/man1"; continue; }
  gzip -dc "$page" > "$work/$program.1"
  sh "$here/check_man_page.sh" "$work/$program.1" "$bin" || fail "manual page $program.1"
done

# 5. The command-line tools, and the data files of both programs through them.
for name in $tools; do
  tool=$bin/$name
  [ -x "$tool" ] || { fail "no $name in $bin"; continue; }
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
