#!/usr/bin/env bash
# Configures and builds the 64-bit Windows build folder (build-windows/) with
# Debian's mingw-w64, with ccache; sets up the Windows packages and libraries
# first. Usage: tools/build-windows.sh [cmake --build arguments, e.g. --target X]
# HARMONAUT_WERROR=ON makes warnings in the project's own code errors (tools/test.sh sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh --windows

export CCACHE_BASEDIR="$PWD" CCACHE_SLOPPINESS=time_macros
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DHARMONAUT_WERROR="${HARMONAUT_WERROR:-OFF}" \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > /dev/null
cmake --build build-windows "$@"
