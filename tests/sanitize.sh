#!/usr/bin/env bash
# The tests under the sanitizers and memory checkers:
#
#   tests/sanitize.sh [address|window|thread|memcheck|all|build]
#                                  (default: all = address, window, thread and memcheck, in that
#                                   order)
#
#   address  AddressSanitizer with UndefinedBehaviorSanitizer (and LeakSanitizer), built with
#            clang in build-asan: the C++ unit tests (label "unit" without "script": the
#            page-script and type-checking tests run in Node and tsc, with no native code for the
#            sanitizers to watch). Undefined behaviour is not recovered from, so it fails the test
#            that reaches it.
#   window   the real-window suite (label "e2e") against the application built in the same
#            build-asan tree (after address, only the real-window programs and tests are left to
#            build), under Xvfb with openbox: the GTK backend, where the native handles live, runs
#            under both sanitizers there. The programs' reports are written to
#            build-asan/sanitizer-reports/ and any of them fails the run. Leak checking is off for
#            it: GTK, fontconfig and the web engine keep caches for the life of the process.
#   thread   ThreadSanitizer, in build-tsan: every C++ unit test (the task pool, channels, the
#            event bus, the resource tables, the dispatcher and the shell all run their work
#            across threads there).
#   memcheck the release program (the RelWithDebInfo build of quarnel.sh) under valgrind's
#            memcheck through a few real-window scenarios (tests/e2e/memcheck/): faults inside
#            GLib and GTK, which AddressSanitizer cannot see, show up there.
#
#   build    builds what address and window and the fuzz script use in build-asan, runs nothing.
#
# Any report fails the run. Third-party reports are suppressed narrowly by the files in
# tests/sanitizers/, each entry explained there. Environment: QUARNEL_ASAN_BUILD_DIR,
# QUARNEL_TSAN_BUILD_DIR and QUARNEL_BUILD_DIR (build folders), JOBS (parallel jobs, default: one
# per processor).
# Installs missing Debian packages with apt-get, so the first run on a fresh machine needs root.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/sanitizers/clang_env.sh"

tsan_build_dir="${QUARNEL_TSAN_BUILD_DIR:-$root_dir/build-tsan}"

# The caller's own sanitizer options, added after each run's settings (so they win): each run
# sets its options from these, never from what an earlier run of "all" exported.
caller_asan_options="${ASAN_OPTIONS:-}"
caller_ubsan_options="${UBSAN_OPTIONS:-}"
caller_lsan_options="${LSAN_OPTIONS:-}"
caller_tsan_options="${TSAN_OPTIONS:-}"

elapsed() { printf '%dm%02ds' $((SECONDS / 60)) $((SECONDS % 60)); }

run_address() {
  say "== AddressSanitizer + UndefinedBehaviorSanitizer ($asan_build_dir)"
  build_asan_targets "$asan_build_dir" quarnel_unit_tests quarnel_gtk_unit_tests
  say "built after $(elapsed)"
  local asan="detect_leaks=1:detect_stack_use_after_return=1"
  asan+=":check_initialization_order=1:strict_init_order=1"
  export ASAN_OPTIONS="$asan:$caller_asan_options"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:$caller_ubsan_options"
  export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0:$caller_lsan_options"
  # "-L unit" rather than "-LE e2e": the real-window tests are not built here, and ctest would
  # count their missing executable as a failing test.
  ctest --test-dir "$asan_build_dir" -L unit -LE script --output-on-failure -j"$jobs"
  say "AddressSanitizer run passed after $(elapsed)"
}

# Runs the command given after $1 under a private Xvfb display with openbox, as quarnel.sh test
# does; QUARNEL_PRIVATE_SCREEN tells the real-window tests that a screen is promised, so that one
# that finds none fails instead of skipping.
ctest_in_window() {
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 & wm=$!
    QUARNEL_PRIVATE_SCREEN=1 "${@:2}"; status=$?
    kill "$wm" 2>/dev/null; exit $status
  ' _ "$@"
}

run_window() {
  say "== the real-window suite under AddressSanitizer + UndefinedBehaviorSanitizer ($asan_build_dir)"
  build_asan_targets "$asan_build_dir" quarnel_e2e_tests
  say "built after $(elapsed)"
  # The tests start the programs and end them with a signal, and most never read how a program
  # ended or what it wrote: every report goes to a file in sanitizer-reports/, and any file there
  # fails the run, whichever program wrote it.
  local reports="$asan_build_dir/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  local asan="detect_leaks=0:detect_stack_use_after_return=1:log_path=$reports/asan"
  export ASAN_OPTIONS="$asan:$caller_asan_options"
  local ubsan="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizer_dir/ubsan.supp"
  export UBSAN_OPTIONS="$ubsan:log_path=$reports/ubsan:$caller_ubsan_options"
  local status=0
  ctest_in_window "$asan_build_dir" ctest --test-dir "$asan_build_dir" -L e2e --output-on-failure ||
    status=$?
  local report
  for report in "$reports"/*; do
    [ -e "$report" ] || continue
    say "--- $report"
    cat "$report" >&2
    status=1
  done
  if [ "$status" -ne 0 ]; then
    say "real-window suite under the sanitizers failed after $(elapsed)"
    exit "$status"
  fi
  say "real-window suite under the sanitizers passed after $(elapsed)"
}

# Builds, and runs nothing: what the address and window runs and the fuzz script use in build-asan,
# so that CI can compile it all while the plain real-window suite runs.
run_build() {
  say "== building the AddressSanitizer tree ($asan_build_dir)"
  build_asan_targets "$asan_build_dir" quarnel_unit_tests quarnel_gtk_unit_tests \
    quarnel_e2e_tests quarnel_fuzzers
  say "built after $(elapsed)"
}

run_memcheck() {
  local build_dir="${QUARNEL_BUILD_DIR:-$root_dir/build}"
  say "== the release program under valgrind memcheck ($build_dir)"
  cmake -S "$root_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" -j"$jobs" --target quarnel_memcheck_scenarios quarnel_e2e_app
  ctest_in_window "$build_dir" "$build_dir/tests/e2e/quarnel_memcheck_scenarios"
  say "memcheck scenarios passed after $(elapsed)"
}

run_thread() {
  say "== ThreadSanitizer ($tsan_build_dir)"
  configure_clang_build "$tsan_build_dir" -DQUARNEL_BUILD_TESTS=ON -DQUARNEL_SANITIZE=thread
  cmake --build "$tsan_build_dir" -j"$jobs" --target quarnel_unit_tests quarnel_gtk_unit_tests
  say "built after $(elapsed)"
  local tsan="suppressions=$sanitizer_dir/tsan.supp:print_suppressions=0:second_deadlock_stack=1"
  export TSAN_OPTIONS="$tsan:$caller_tsan_options"
  ctest --test-dir "$tsan_build_dir" -L unit -LE script --output-on-failure -j"$jobs"
  say "ThreadSanitizer run passed after $(elapsed)"
}

mode="${1:-all}"
case "$mode" in
  address | window | thread | memcheck | all | build) ;;
  *)
    say "usage: $0 [address|window|thread|memcheck|all|build]"
    exit 2
    ;;
esac

install_clang_packages
case "$mode" in
  window | memcheck | all) install_window_packages ;;
esac
case "$mode" in
  build) run_build ;;
  address) run_address ;;
  window) run_window ;;
  thread) run_thread ;;
  memcheck) run_memcheck ;;
  all)
    run_address
    run_window
    run_thread
    run_memcheck
    ;;
esac
