#!/usr/bin/env bash
# Builds the engine tests with ThreadSanitizer in a build folder of their own and
# runs them. The message/audio hand-off is only as good as its worst interleaving,
# so CI runs this next to the ordinary tests.
#
# Usage: tools/check-tsan.sh [build-folder]   (default: build-tsan in the source tree)
# CC and CXX pick the compiler (default: clang if present, else gcc);
# CMAKE_BUILD_PARALLEL_LEVEL limits the build jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-tsan}"

if [[ -z "${CC:-}" || -z "${CXX:-}" ]]; then
    if command -v clang > /dev/null && command -v clang++ > /dev/null; then
        CC=clang CXX=clang++
    else
        CC=gcc CXX=g++
    fi
fi

launcher=()
if command -v ccache > /dev/null; then
    # Debug info would otherwise tie every cached object to one build folder.
    export CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=time_macros CCACHE_NOHASHDIR=true
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

sanitize="-fsanitize=thread -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread \
    -DHARMONAUT_BUILD_TESTS=ON \
    -DHARMONAUT_BUILD_BENCHMARKS=OFF \
    "${launcher[@]}"

cmake --build "$build" --target engine_tests

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
"$build/tests/engine/engine_tests"
