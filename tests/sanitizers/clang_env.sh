# Shared by tests/sanitize.sh and tests/fuzz/run.sh (sourced, not run): installs what a clang
# sanitizer build of the library needs, and names the compiler and the build settings.
# QUARNEL_ASAN_BUILD_DIR names the sanitizer script's AddressSanitizer build (build-asan).
#
# Set-up installs Debian packages with apt-get, so the first run on a fresh machine needs root.

sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root_dir="$(cd "$sanitizer_dir/../.." && pwd)"
source "$root_dir/tools/debian_packages.sh"

# The library's own build packages and the clang tool chain (tools/debian_packages.sh).
install_clang_packages() { install_debian_packages "${build_packages[@]}" "${clang_packages[@]}"; }

# What the real-window runs need besides: the X server, window manager, probes and session bus
# of quarnel.sh test, and valgrind for memcheck.
install_window_packages() {
  install_debian_packages "${window_packages[@]}" "${memcheck_packages[@]}"
}

# Parallel build and test jobs: JOBS, else one per processor.
jobs="${JOBS:-$(nproc)}"

asan_build_dir="${QUARNEL_ASAN_BUILD_DIR:-$root_dir/build-asan}"

# Configures a clang build of the repository in $1 with the further CMake arguments given.
# -O1 with line tables only: stacks keep file and line, and the sanitizer builds compile in
# about a third of the time that -O2 -g takes.
configure_clang_build() {
  local build_dir="$1"
  shift
  cmake -S "$root_dir" -B "$build_dir" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    "$@" >/dev/null
}

# The AddressSanitizer + UndefinedBehaviorSanitizer build in $1, where the sanitizer script
# builds its unit tests and real-window programs and the fuzz script its fuzzers (which need the
# library's coverage instrumentation: cmake/fuzzing.cmake). Undefined behaviour is not recovered
# from, so it fails the test that reaches it.
configure_asan_build() {
  configure_clang_build "$1" -DQUARNEL_BUILD_TESTS=ON -DQUARNEL_SANITIZE=address,undefined \
    -DQUARNEL_BUILD_FUZZ=ON \
    -DCMAKE_C_FLAGS=-fno-sanitize-recover=undefined \
    -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=undefined
}

# Configures the AddressSanitizer tree in $1 and builds the targets named after it. One build at a
# time holds the tree: CI's fuzz step may start while the real-window step is still building
# there, and two builds of one tree would write the same files.
build_asan_targets() {
  local build_dir="$1"
  shift
  mkdir -p "$build_dir"
  (
    flock 9
    configure_asan_build "$build_dir"
    cmake --build "$build_dir" -j"$jobs" --target "$@"
  ) 9>"$build_dir/.build-lock"
}
