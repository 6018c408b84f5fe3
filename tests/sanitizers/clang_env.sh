# Shared by tests/sanitize.sh and tests/fuzz/run.sh (sourced, not run): installs what a clang
# sanitizer build of the library needs, and names the compiler and the build settings.
#
# Set-up installs Debian packages with apt-get, so the first run on a fresh machine needs root.

sanitizer_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root_dir="$(cd "$sanitizer_dir/../.." && pwd)"
source "$root_dir/tools/debian_packages.sh"

# The library's own build packages and the clang tool chain: the compiler, the sanitizer and
# libFuzzer runtimes, llvm-symbolizer for readable stacks, and node for the page-script tests.
clang_packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libboost1.81-dev libboost-json1.81-dev libicu-dev
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev llvm
  nodejs
)

install_clang_packages() { install_debian_packages "${clang_packages[@]}"; }

# What the real-window runs need besides: the X server, window manager and probes of
# quarnel.sh test, and valgrind.
window_packages=(xvfb xauth xdotool openbox x11-utils valgrind)
install_window_packages() { install_debian_packages "${window_packages[@]}"; }

# Parallel build and test jobs: JOBS, else one per processor.
jobs="${JOBS:-$(nproc)}"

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
