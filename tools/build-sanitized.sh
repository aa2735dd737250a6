#!/usr/bin/env bash
# Builds targets in a build folder whose whole tree clang 14 compiles with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's instrumentation.
# The saved-state fuzzer (tools/check-fuzz.sh) and the sanitized run of the
# kit's and the window's tests (tools/check-asan.sh) share the folder, so each
# adds only its own sources to what the other built.
#
#   tools/build-sanitized.sh build-dir target...
#
# JOBS limits the build jobs (default 4).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "$1")
shift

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
cmake --build "$build" --target "$@" -j "${JOBS:-4}"
