#!/usr/bin/env bash
# Fuzzes the saved-state reader for a bounded time.
#
#   tools/check-fuzz.sh [build-dir] [seconds]
#
# Configures build-dir (default build-fuzz) with clang 14, the whole tree under
# libFuzzer's instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer,
# builds only the fuzz target, and runs it (default 60 s) on a corpus seeded with
# the stored state blocks of tests/engine/data/state and the inputs of earlier
# findings (tests/engine/data/state/fuzz). Prints its figures as
# "name: value unit" lines; exits non-zero when the fuzzer finds a fault, whose
# input is then left in build-dir/fuzz-artifacts.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-fuzz}")
seconds=${2:-60}

instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
sanitizers="-fsanitize=address,undefined"

launcher=()
if command -v ccache > /dev/null; then
    export CCACHE_BASEDIR=$root CCACHE_SLOPPINESS=time_macros
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DHARMONAUT_BUILD_FUZZ=ON -DHARMONAUT_BUILD_BENCHMARKS=OFF > "$build/configure.log" \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target saved_state_fuzz -j "${JOBS:-4}"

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
