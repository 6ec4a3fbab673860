#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root as the package would and checks the
# tree; with a component, only that component (the desktop data of both
# programs is `desktop_data`, checked without programs). The whole build is
# installed beside other programs' files, broken ones, as on a system where
# the packages are installed: the check looks at the programs' own files only.
#
#   installed_tree_test.sh CMAKE BUILD_DIR [COMPONENT]
set -eu
cmake=$1
build=$2
component=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
if [ -n "$component" ]; then
  "$cmake" --install "$build" --prefix "$root/usr" --component "$component" > /dev/null
  sh "$here/check_installed.sh" --data-only "$root"
else
  "$cmake" --install "$build" --prefix "$root/usr" > /dev/null
  share=$root/usr/share
  printf '[Desktop Entry]\nName=Other\nBroken\n' > "$share/applications/other.desktop"
  printf '.TH OTHER 1\n.XYZ\n' | gzip -n > "$share/man/man1/other.1.gz"
  printf '.TH OTHER-CLI 1\n.XYZ\n' | gzip -n > "$share/man/man1/other-cli.1.gz"
  printf '<component><id>other</id>\n' > "$share/metainfo/other.metainfo.xml"
  printf '<mime-info>\n' > "$share/mime/packages/other.xml"
  printf '#!/bin/sh\nexit 3\n' > "$root/usr/bin/other-cli"
  chmod +x "$root/usr/bin/other-cli"
  sh "$here/check_installed.sh" "$root"
fi
