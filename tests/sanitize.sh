#!/usr/bin/env bash
# The unit tests under the sanitizers, built with clang:
#
#   tests/sanitize.sh [address|thread|all]     (default: all, address first)
#
#   address  AddressSanitizer with UndefinedBehaviorSanitizer (and LeakSanitizer), in build-asan:
#            the unit tests with the "unit" label, i.e. the C++ unit tests and the page-script
#            tests (the real-window tests are left to quarnel.sh test). Undefined behaviour is
#            not recovered from, so it fails the test that reaches it.
#   thread   ThreadSanitizer, in build-tsan: every C++ unit test (the task pool, channels, the
#            event bus, the resource tables, the dispatcher and the shell all run their work
#            across threads there).
#
# Any report fails the run. Third-party reports are suppressed narrowly by the files in
# tests/sanitizers/, each entry explained there. Environment: QUARNEL_ASAN_BUILD_DIR and
# QUARNEL_TSAN_BUILD_DIR (build folders), JOBS (parallel jobs, default: one per processor).
# Installs missing Debian packages with apt-get, so the first run on a fresh machine needs root.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/sanitizers/clang_env.sh"

asan_build_dir="${QUARNEL_ASAN_BUILD_DIR:-$root_dir/build-asan}"
tsan_build_dir="${QUARNEL_TSAN_BUILD_DIR:-$root_dir/build-tsan}"

elapsed() { printf '%dm%02ds' $((SECONDS / 60)) $((SECONDS % 60)); }

build_unit_tests() {
  local build_dir="$1"
  shift
  configure_clang_build "$build_dir" -DQUARNEL_BUILD_TESTS=ON "$@"
  cmake --build "$build_dir" -j"$jobs" --target quarnel_unit_tests
}

run_address() {
  say "== AddressSanitizer + UndefinedBehaviorSanitizer ($asan_build_dir)"
  build_unit_tests "$asan_build_dir" -DQUARNEL_SANITIZE=address,undefined \
    -DCMAKE_C_FLAGS=-fno-sanitize-recover=undefined \
    -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=undefined
  say "built after $(elapsed)"
  local asan="detect_leaks=1:detect_stack_use_after_return=1"
  asan+=":check_initialization_order=1:strict_init_order=1"
  export ASAN_OPTIONS="$asan:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
  # "-L unit" rather than "-LE e2e": the real-window tests are not built here, and ctest would
  # count their missing executable as a failing test.
  ctest --test-dir "$asan_build_dir" -L unit --output-on-failure -j"$jobs"
  say "AddressSanitizer run passed after $(elapsed)"
}

run_thread() {
  say "== ThreadSanitizer ($tsan_build_dir)"
  build_unit_tests "$tsan_build_dir" -DQUARNEL_SANITIZE=thread
  say "built after $(elapsed)"
  local tsan="suppressions=$sanitizer_dir/tsan.supp:print_suppressions=0:second_deadlock_stack=1"
  export TSAN_OPTIONS="$tsan:${TSAN_OPTIONS:-}"
  # The page-script tests run in Node and have nothing for ThreadSanitizer to watch.
  ctest --test-dir "$tsan_build_dir" -L unit -E '^js_' --output-on-failure -j"$jobs"
  say "ThreadSanitizer run passed after $(elapsed)"
}

mode="${1:-all}"
case "$mode" in
  address | thread | all) ;;
  *)
    say "usage: $0 [address|thread|all]"
    exit 2
    ;;
esac

install_clang_packages
case "$mode" in
  address) run_address ;;
  thread) run_thread ;;
  all)
    run_address
    run_thread
    ;;
esac
