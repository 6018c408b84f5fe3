#!/usr/bin/env bash
# Quarnel's entry script: set-up, build, run and test.
#
#   ./quarnel.sh run                 install what is missing, build, start the application
#   ./quarnel.sh test                install what is missing, build, run every test
#   ./quarnel.sh build               install what is missing, build what test runs, run nothing
#   ./quarnel.sh screenshot [FILE]   start the application under Xvfb and save a screenshot
#   ./quarnel.sh demo                build against examples/playground, serve it, start the app
#   ./quarnel.sh package [ARGS]      Release build, Debian package in build-package (ARGS: CMake's)
#   ./quarnel.sh bench [RUNS]        build the benchmarks and print their tables
#   ./quarnel.sh soak [CALLS]        a long mixed load in a real window (default 1,000,000 calls)
#   ./quarnel.sh sanitize [KIND]     tests under the sanitizers and valgrind (tests/sanitize.sh)
#   ./quarnel.sh fuzz [SECONDS]      build the fuzzers and run each for SECONDS (default 30)
#
# Set-up installs Debian packages with apt-get, so the first run needs root.
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${QUARNEL_BUILD_DIR:-$root_dir/build}"
source "$root_dir/tools/debian_packages.sh"

packages=("${build_packages[@]}" "${window_packages[@]}" "${entry_packages[@]}")

install_missing_packages() { install_debian_packages "${packages[@]}"; }

configure() {
  cmake -S "$root_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Builds the given targets (everything when none is named), with make's progress lines.
build() {
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  say "Building ${*:-everything} in $build_dir (the first build takes a few minutes)"
  cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
}

configure_and_build() {
  configure "$@"
  build
}

# The application alone: what run, screenshot and demo start. The tests are built by test.
configure_and_build_app() {
  configure "$@"
  build quarnel
}

have_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

# Runs the application under a private Xvfb server, saves a screenshot, then asks it to quit.
screenshot() {
  local file="${1:-$build_dir/quarnel-screenshot.png}"
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1" & app=$!
    for _ in $(seq 1 100); do
      xdotool search --name "^Quarnel$" >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 4
    import -window root "$2"
    kill -TERM "$app"; wait "$app"
  ' _ "$build_dir/quarnel" "$file"
  say "Screenshot saved to $file"
}

# Builds the application with examples/playground as its front end (in build-demo, so the
# normal build keeps its address) as a developer build (the page's context menu offers
# "Inspect Element"), serves that folder on a loopback port with python3, runs the
# application and stops the server when the application ends.
demo() {
  local port="${QUARNEL_DEMO_PORT:-47800}"
  local url="http://127.0.0.1:$port/"
  local build_dir="$root_dir/build-demo" # configure_and_build_app builds in this folder
  configure_and_build_app -DQUARNEL_FRONTEND_URL="$url" -DQUARNEL_BUILD_TESTS=OFF \
    -DQUARNEL_DEVELOPER_TOOLS=ON
  if ! have_display; then
    say "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window"
    say "cannot be shown here. docs/images/playground.png shows what the playground looks like."
    exit 2
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    say "Port $port is taken; choose another one: QUARNEL_DEMO_PORT=<port> $0 demo"
    exit 1
  fi
  local log="$build_dir/playground-server.log"
  # python3's http.server, with "Cache-Control: no-store" so that an edited playground file is
  # what the next start shows, not the web view's cached copy.
  python3 -c '
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()
handler = functools.partial(Handler, directory=sys.argv[2])
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
' "$port" "$root_dir/examples/playground" >"$log" 2>&1 &
  local server=$!
  trap "kill $server 2>/dev/null || true" EXIT # the pid is expanded now
  trap 'exit 130' INT TERM
  local tries=0
  until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || ((++tries > 100)); then
      say "The playground server did not start on 127.0.0.1:$port; see $log"
      exit 1
    fi
    sleep 0.1
  done
  say "Serving examples/playground at $url (requests are logged to $log)"
  "$build_dir/quarnel"
}

# Native dispatch (Google Benchmark), then page round trips, start-up and memory next to the
# bare WebKitGTK floor under a private Xvfb display, median of RUNS runs (default 3).
bench() {
  local build_dir="$root_dir/build-bench" # configure_and_build builds in this folder
  configure_and_build -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BUILD_TESTS=OFF -DQUARNEL_BUILD_BENCH=ON
  "$build_dir/bench/quarnel_bench"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/bench/quarnel_page_bench" "$@"
}

# The soak (tests/e2e/soak_test.cpp) with CALLS calls under a private Xvfb display with openbox:
# a table of the program's and its web process's resident sizes as it goes, and a verdict line.
soak() {
  local calls="${1:-1000000}"
  if ! [[ "$calls" =~ ^[1-9][0-9]*$ ]]; then
    say "usage: $0 soak [CALLS]   (CALLS: a positive whole number)"
    exit 2
  fi
  configure
  build quarnel_e2e_tests
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 & wm=$!
    QUARNEL_PRIVATE_SCREEN=1 QUARNEL_SOAK_CALLS="$2" LC_ALL=C.UTF-8 \
      "$1/tests/e2e/quarnel_e2e_tests" --gtest_filter="Soak.*"
    status=$?
    kill "$wm" 2>/dev/null; exit $status
  ' _ "$build_dir" "$calls"
}

# A Release build with Debian's hardening flags in build-package (QUARNEL_PACKAGE_BUILD_DIR to
# change it), then CPack's Debian package of it. Extra arguments go to CMake, e.g.
# -DQUARNEL_FRONTEND_URL=... for a package of a build pointed at another front end.
package() {
  local build_dir="${QUARNEL_PACKAGE_BUILD_DIR:-$root_dir/build-package}"
  local flags=(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP="-g -O2"
    DEB_CXXFLAGS_MAINT_STRIP="-g -O2")
  local cppflags cxxflags cflags ldflags
  cppflags="$(env "${flags[@]}" dpkg-buildflags --get CPPFLAGS)"
  cflags="$(env "${flags[@]}" dpkg-buildflags --get CFLAGS)"
  cxxflags="$(env "${flags[@]}" dpkg-buildflags --get CXXFLAGS)"
  ldflags="$(env "${flags[@]}" dpkg-buildflags --get LDFLAGS)"
  cmake -S "$root_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BUILD_TESTS=OFF \
    -DQUARNEL_BUILD_BENCH=OFF -DQUARNEL_BUILD_FUZZ=OFF -DQUARNEL_SANITIZE= \
    -DQUARNEL_DEVELOPER_TOOLS=OFF \
    -DCMAKE_C_FLAGS="$cppflags $cflags" -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
  build
  (cd "$build_dir" && cpack -G DEB)
}

command="${1:-}"
shift || true
case "$command" in
  run)
    install_missing_packages
    configure_and_build_app
    if ! have_display; then
      say "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window"
      say "cannot be shown here. To see it anyway, run it under Xvfb and save a screenshot:"
      say "    ./quarnel.sh screenshot [FILE]"
      exit 2
    fi
    exec "$build_dir/quarnel"
    ;;
  test)
    install_missing_packages
    configure_and_build
    # Real-window tests need an X server and a window manager (focus, maximize): every test
    # runs under one private Xvfb display with openbox. QUARNEL_PRIVATE_SCREEN promises them that
    # screen: a real-window test that finds none fails instead of skipping.
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      openbox >/dev/null 2>&1 & wm=$!
      QUARNEL_PRIVATE_SCREEN=1 ctest --test-dir "$1" --output-on-failure -j"$(nproc)" "${@:2}"
      status=$?
      kill "$wm" 2>/dev/null; exit $status
    ' _ "$build_dir" "$@"
    ;;
  build)
    install_missing_packages
    configure_and_build
    ;;
  screenshot)
    install_missing_packages
    configure_and_build_app
    screenshot "$@"
    ;;
  demo)
    packages+=(python3)
    install_missing_packages
    demo
    ;;
  bench)
    install_missing_packages
    bench "$@"
    ;;
  soak)
    install_missing_packages
    soak "$@"
    ;;
  package)
    packages+=("${package_packages[@]}")
    install_missing_packages
    package "$@"
    ;;
  sanitize)
    exec "$root_dir/tests/sanitize.sh" "$@"
    ;;
  fuzz)
    exec "$root_dir/tests/fuzz/run.sh" "$@"
    ;;
  *)
    say "usage: $0 run | test | build | screenshot [FILE] | demo | package [CMAKE_ARGS] |"
    say "       bench [RUNS] | soak [CALLS] | sanitize [KIND] | fuzz [SECONDS]"
    exit 2
    ;;
esac
