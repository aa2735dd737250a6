#!/usr/bin/env bash
# Checks that Windows binaries import only DLLs that every Windows installation
# has: everything else is linked statically. Wine cannot show a slip here, as
# it supplies some such DLLs itself (zlib1.dll among them).
# Usage: windows_imports.sh OBJDUMP BINARY...
set -euo pipefail

objdump=$1
shift
system=(advapi32 comctl32 comdlg32 crypt32 d2d1 dwmapi dwrite dxgi gdi32 imm32 kernel32 msvcrt
        ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uxtheme version winhttp
        wininet winmm ws2_32 wsock32)

failures=0
for binary in "$@"; do
    imports=$("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || { echo "FAIL: no imports read from $binary" >&2; exit 1; }

    for dll in $imports; do
        # A here-string, not a pipe: grep -q stops reading at its first match, and
        # with pipefail a writer cut off by that fails the check.
        grep -qixF "${dll%.*}" <<< "$(printf '%s\n' "${system[@]}")" \
            || { echo "FAIL: $(basename "$binary") imports $dll" >&2; failures=$((failures + 1)); }
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "only system DLLs imported"
