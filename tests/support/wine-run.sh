#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix of the build folder's own,
# never the user's ~/.wine. The first program of a test run boots the prefix
# (about 8 s) with a wineserver that outlives each program by a minute, and the
# rest share both (a wineserver start alone costs seconds); "--end" stops that
# wineserver and deletes the prefix, so every test run starts from a fresh one.
# Usage: wine-run.sh DIR WINE PROGRAM [ARGS...] | wine-run.sh DIR WINE --end
set -euo pipefail

dir=$1 wine=$2
shift 2

export WINEPREFIX="$dir/prefix" WINEDEBUG=-all
# Wine's own links into the user's folders and caches point here instead.
export HOME="$dir/home"
# No Mono or Gecko installer, no menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

wineserver="$(dirname "$wine")/wineserver"

if [ "${1:-}" = "--end" ]; then
    if [ -d "$WINEPREFIX" ]; then
        "$wineserver" -k 2> /dev/null || true
        "$wineserver" -w 2> /dev/null || true
    fi
    rm -rf "$dir"
    exit 0
fi

mkdir -p "$HOME"
(
    flock 9
    if [ ! -f "$dir/booted" ]; then
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        # What outlives this program (the wineserver, Wine's services) must
        # hold neither the lock nor the output that CTest waits to see closed.
        "$wineserver" -p60 < /dev/null > "$dir/wineserver.log" 2>&1 9>&-
        "$wine" wineboot -i < /dev/null > "$dir/wineboot.log" 2>&1 9>&-
        # There is no window manager: left managed, every window that closes
        # waits seconds for one to answer.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            < /dev/null >> "$dir/wineboot.log" 2>&1 9>&-
        touch "$dir/booted"
    fi
) 9> "$dir/lock"

# Wine's helper processes that a program starts (services, devices) outlive it
# by seconds and would hold its output open, and CTest waits for that to close:
# the program writes to a file instead, which follows to the output meanwhile.
# With many programs starting at once, Wine now and then fails one before it
# runs (it ends at once, having printed nothing); such a start gets one more try.
for attempt in 1 2; do
    log=$(mktemp "$dir/output.XXXXXX")
    "$wine" "$@" > "$log" 2>&1 &
    program=$!
    tail -s 0.1 -f --pid="$program" "$log"
    status=0
    wait "$program" || status=$?
    printed=false
    [ -s "$log" ] && printed=true
    rm -f "$log"

    if [ "$status" -eq 0 ] || $printed || [ "$attempt" -eq 2 ]; then
        exit "$status"
    fi
    echo "wine-run: $1 ended with status $status before printing anything; starting it once more" >&2
done
