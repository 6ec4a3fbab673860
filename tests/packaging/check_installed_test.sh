#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_installed.sh on both programs' desktop data: the tree as installed
# passes, and each change in the table below, one at a time, must pass or
# fail as it says.
#
#   check_installed_test.sh CMAKE BUILD_DIR
set -u
cmake=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/installed/usr" --component desktop_data > /dev/null || exit 1

# expected status | what the change does | shell commands run in usr/share
cases='
0|the data as installed|true
0|another program'"'"'s broken menu entry and MIME type|printf "[Desktop Entry]\nBroken\n" > applications/other.desktop; printf "<mime-info>\n" > mime/packages/other.xml
1|a menu entry in two main categories|sed -i "s/^Categories=.*/Categories=Education;Science;Math;/" applications/org.veltrane.Optimor.desktop
1|a data file type without an icon of its own|sed -i "/<icon name/d" mime/packages/org.veltrane.Tunivar.xml
1|a missing size of a data file type'"'"'s icon|rm icons/hicolor/48x48/mimetypes/application-x-optimor-data.png
1|a data file type told by its name only|sed -i "/<magic>/,/<\/magic>/d" mime/packages/org.veltrane.Optimor.xml
1|a content rule that looks at the first line only|sed -i "s/offset=\"0:4096\"/offset=\"0\"/" mime/packages/org.veltrane.Tunivar.xml
1|a content rule that any sectioned text meets|sed -i "s/value=\"\[[^\"]*\"/value=\"[\"/" mime/packages/org.veltrane.Optimor.xml
1|metainfo that AppStream warns about|sed -i "s|<control>keyboard<|<control>keys<|" metainfo/org.veltrane.Tunivar.metainfo.xml
1|metainfo that AppStream has a note on|sed -i "s|\(<summary>[^<]*\)</summary>|\1.</summary>|" metainfo/org.veltrane.Optimor.metainfo.xml
1|metainfo with a broken homepage|sed -i "s|<url type=\"homepage\">[^<]*|<url type=\"homepage\">veltrane|" metainfo/org.veltrane.Optimor.metainfo.xml
'
run_case() {
  rm -rf "$work/case"
  cp -r "$work/installed" "$work/case"
  (cd "$work/case/usr/share" && sh -c "$1")
  sh "$here/check_installed.sh" --data-only "$work/case"
}
. "$here/case_table.sh"
run_cases "$cases" || exit 1
echo "check_installed.sh: every case as expected"
