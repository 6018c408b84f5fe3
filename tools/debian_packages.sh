# Sourced by the entry script, the sanitizer, fuzz and package-check scripts and CI: the Debian
# packages each of them needs, and the function that installs those of a list that are missing.
# Installing needs root; without it the missing ones are named.

say() { printf '%s\n' "$*" >&2; }

# Building the library, the program and its unit tests.
build_packages=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libboost1.81-dev libboost-json1.81-dev libicu-dev
  libgtest-dev libgmock-dev
  nodejs          # runs the page-script tests (tests/js); configuring the tests needs it
)

# Running the real-window tests: the X server, window manager and probes, a private session
# bus per run of the program, an XSETTINGS manager for the theme test, and the rest below.
window_packages=(
  xvfb xauth xdotool openbox x11-utils
  dbus-daemon dbus-session-bus-common xsettingsd
  hunspell-en-us  # the dictionary the spelling tests' suggestions come from
  # What the real-window tests read of the window as a screen reader does (AT-SPI), and the
  # desktop notification service they run on the private session bus
  at-spi2-core gir1.2-atspi-2.0 python3-gi
)

# The entry script's commands besides: the benchmarks, screenshots, type-checking frontend/.
entry_packages=(
  libbenchmark-dev imagemagick
  node-typescript # type-checks frontend/
)

# The clang tool chain of the sanitizer and fuzzer builds: the compiler, the sanitizer and
# libFuzzer runtimes, llvm-symbolizer for readable stacks; valgrind for the memcheck run.
clang_packages=(clang libclang-rt-14-dev llvm)
memcheck_packages=(valgrind)

# Building the Debian package, and checking it.
package_packages=(dpkg-dev file)
package_check_packages=(desktop-file-utils appstream lintian)

# Everything CI's steps use, installed once at its start.
ci_packages=(
  "${build_packages[@]}" "${window_packages[@]}" "${entry_packages[@]}" "${clang_packages[@]}"
  "${memcheck_packages[@]}" "${package_packages[@]}" "${package_check_packages[@]}"
)

install_debian_packages() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    say "These Debian packages are missing: ${missing[*]}"
    say "Run this command as root once (or install them with sudo apt-get install)."
    exit 1
  fi
  say "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
