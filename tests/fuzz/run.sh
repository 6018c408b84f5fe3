#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer, the
# library instrumented for coverage) and runs each for a while on a copy of its seed corpus, so
# that what fuzzing adds stays out of the repository. They are built in the sanitizer script's
# AddressSanitizer tree (build-asan, or QUARNEL_ASAN_BUILD_DIR), whose library they share.
#
#   tests/fuzz/run.sh [SECONDS] [BUILD_DIR]     (defaults: 30 seconds per target, build-asan)
#
# Any crash, leak, undefined behaviour or slow input (30 s, or what options/<target> sets) fails
# the run; the input that caused it is kept as BUILD_DIR/fuzz-run/<target>/crash-* (or leak-*,
# timeout-*, ...) and its log beside it.
# To replay one: BUILD_DIR/tests/fuzz/<target>_fuzzer <file>. Targets run JOBS at a time
# (default: one per processor). Installs missing Debian packages with apt-get, so the first run
# on a fresh machine needs root.
set -euo pipefail

fuzz_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$fuzz_dir/../sanitizers/clang_env.sh"

seconds="${1:-30}"
build_dir="${2:-$asan_build_dir}"
case "$seconds" in
  '' | *[!0-9]*)
    say "usage: $0 [SECONDS] [BUILD_DIR]"
    exit 2
    ;;
esac

install_clang_packages
build_asan_targets "$build_dir" quarnel_fuzzers

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$sanitizer_dir/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

work_dir="$build_dir/fuzz-run"
rm -rf "$work_dir"
mkdir -p "$work_dir"

# Runs one target; its output goes to <target>/log, its findings next to it.
fuzz_one() {
  local name="$1"
  local out="$work_dir/$name"
  mkdir -p "$out/corpus"
  cp "$fuzz_dir/corpus/$name"/* "$out/corpus/"
  local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048
    -print_final_stats=1 -artifact_prefix="$out/")
  if [ -f "$fuzz_dir/dict/$name.dict" ]; then
    options+=(-dict="$fuzz_dir/dict/$name.dict")
  fi
  # A target's own libFuzzer options, one a line, come last and so win (options/<target>).
  if [ -f "$fuzz_dir/options/$name" ]; then
    local word
    while read -r word; do
      case "$word" in
        '' | '#'*) ;;
        *) options+=("$word") ;;
      esac
    done <"$fuzz_dir/options/$name"
  fi
  if "$build_dir/tests/fuzz/${name}_fuzzer" "${options[@]}" "$out/corpus" >"$out/log" 2>&1; then
    say "passed  $name ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$out/log" |
      grep -o '[0-9]*$') runs)"
  else
    say "FAILED  $name: see $out/log"
    tail -n 60 "$out/log" >&2
    return 1
  fi
}

targets=()
for source in "$fuzz_dir"/*_fuzzer.cpp; do
  name="$(basename "$source" _fuzzer.cpp)"
  targets+=("$name")
done

say "Fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
failed=0
running=0
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

if [ "$failed" -ne 0 ]; then
  say "Fuzzing found faults; the inputs are in $work_dir/<target>/"
  exit 1
fi
say "Fuzzing passed"
