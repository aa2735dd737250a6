#!/usr/bin/env bash
# Fuzzes the saved-state reader for a bounded time.
#
#   tools/check-fuzz.sh [build-dir] [seconds]
#
# Builds only the fuzz target in build-dir (default build-fuzz), whose whole
# tree is under libFuzzer's instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer (tools/build-sanitized.sh), and runs it (default
# 60 s) on a corpus seeded with the stored state blocks of
# tests/engine/data/state and the inputs of earlier findings
# (tests/engine/data/state/fuzz). Prints its figures as
# "name: value unit" lines; exits non-zero when the fuzzer finds a fault, whose
# input is then left in build-dir/fuzz-artifacts.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-fuzz}")
seconds=${2:-60}

"$root/tools/build-sanitized.sh" "$build" saved_state_fuzz

corpus=$build/fuzz-corpus/saved-state
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
cp "$root"/tests/engine/data/state/*.bin "$root"/tests/engine/data/state/fuzz/*.bin "$corpus/"

log=$build/saved-state-fuzz.log
status=0
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    "$build/tests/engine/saved_state_fuzz" "$corpus" \
        -dict="$root/tools/fuzz/saved-state.dict" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 > "$log" 2>&1 || status=$?

stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
echo "saved_state_fuzz_execs_per_second: $(stat average_exec_per_sec) execs/s"
echo "saved_state_fuzz_total_execs: $(stat number_of_executed_units) execs"
echo "saved_state_fuzz_corpus: $(find "$corpus" -type f | wc -l) inputs"

if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "saved-state fuzzing found a fault (exit $status); inputs in $artifacts" >&2
fi
exit "$status"
