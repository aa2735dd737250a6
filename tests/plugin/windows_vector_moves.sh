#!/usr/bin/env bash
# Checks that Windows binaries make no aligned moves of AVX or AVX-512 registers
# to or from memory. GCC for Windows spills those registers with aligned moves to
# a stack it cannot keep aligned for them, which faults at random; the build has
# the assembler make every such move an unaligned one.
# Usage: windows_vector_moves.sh OBJDUMP BINARY...
set -euo pipefail

objdump=$1
shift

failures=0
for binary in "$@"; do
    # The disassembly runs to a hundred megabytes: one pass of awk reads it as
    # it comes, where the shell would take minutes to hold it in a variable.
    read -r avx aligned < <("$objdump" -d "$binary" | awk '
        /%ymm/ { avx = 1 }
        /(vmovap[sd]|vmovdqa(32|64)?)[[:space:]].*%[yz]mm/ && /\(/ { ++aligned }
        END { print avx + 0, aligned + 0 }')
    [ "$avx" -eq 1 ] || { echo "FAIL: no AVX code in $(basename "$binary")" >&2; exit 1; }

    if [ "$aligned" -ne 0 ]; then
        echo "FAIL: $(basename "$binary") makes $aligned aligned wide vector moves to or from memory" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "no aligned wide vector moves to or from memory"
