#!/usr/bin/env bash
# Builds the Debian package the way ./quarnel.sh package does, checks it with lintian, unpacks it
# into a scratch root, validates the desktop entry and AppStream metadata there, and starts the
# installed program in a real window (tests/package/installed_package_test.cpp).
#
# The package under test differs from the release package in one compiled-in value: its front
# end is the real-window tests' page server (QUARNEL_FRONTEND_URL, the cache setting that points
# any build at another front end), since the program reads no configuration at run time.
# Everything else -- the CMake and CPack settings, the installed files and the step that marks
# the staged executable -- is the release package's own.
#
#   tests/package/check.sh               (after ./quarnel.sh test, which builds the real-window
#                                         tests)
#   tests/package/check.sh --build-only  the package's Release build alone, after the tests'
#                                         build is configured: CI compiles it while the tests run
set -euo pipefail

build_only=false
case "${1:-}" in
  --build-only) build_only=true ;;
  '') ;;
  *)
    echo "usage: $0 [--build-only]" >&2
    exit 2
    ;;
esac

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="${QUARNEL_BUILD_DIR:-$root_dir/build}"
package_build_dir="${QUARNEL_PACKAGE_CHECK_DIR:-$root_dir/build-package-check}"
source "$root_dir/tools/debian_packages.sh"

install_debian_packages "${package_check_packages[@]}" "${window_packages[@]}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  say "$build_dir is not configured; run ./quarnel.sh test first"
  exit 1
fi
port="$(cmake -N -L "$build_dir" 2>/dev/null | sed -n 's/^QUARNEL_E2E_PORT:STRING=//p')"
if ! "$build_only"; then
  cmake --build "$build_dir" -j"$(nproc)" --target quarnel_package_tests quarnel_e2e_app
fi

QUARNEL_PACKAGE_BUILD_DIR="$package_build_dir" "$root_dir/quarnel.sh" package \
  -DQUARNEL_FRONTEND_URL="http://127.0.0.1:$port/"
"$build_only" && exit 0
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build_dir/CMakeCache.txt")"
deb="$package_build_dir/quarnel_${version}_$(dpkg --print-architecture).deb"

say "== dpkg-deb --info $deb"
dpkg-deb --info "$deb"
say "== lintian"
lintian --fail-on error --display-info "$deb"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"
say "== desktop-file-validate"
desktop-file-validate "$scratch"/usr/share/applications/*.desktop
say "== appstreamcli validate"
# --no-net: the addresses in the metadata are checked for their form, not fetched.
appstreamcli validate --no-net --explain "$scratch"/usr/share/metainfo/*.metainfo.xml
appstreamcli validate-tree --no-net "$scratch"

say "== the installed program in a real window"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 & wm=$!
  QUARNEL_PRIVATE_SCREEN=1 QUARNEL_PACKAGE_ROOT="$1" "$2"; status=$?
  kill "$wm" 2>/dev/null; exit $status
' _ "$scratch" "$build_dir/tests/package/quarnel_package_tests"
