#!/bin/sh
# Installs the build into a scratch root as the package would and checks the
# tree; with a component, only that component (the desktop data of both
# programs is `desktop_data`, checked without programs).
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
  sh "$here/check_installed.sh" "$root"
fi
