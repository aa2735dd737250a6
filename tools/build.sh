#!/usr/bin/env bash
# Configures and builds the Linux build folder (build/), with ccache.
# Usage: tools/build.sh [cmake --build arguments, e.g. --target X]
# HARMONAUT_WERROR=ON makes warnings in the project's own code errors (tools/test.sh sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD" CCACHE_SLOPPINESS=time_macros
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DHARMONAUT_WERROR="${HARMONAUT_WERROR:-OFF}" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build build "$@"
