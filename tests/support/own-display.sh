#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own. Tests that send real X input
# or read the screen back must not share a display with other tests running
# beside them: a window of another test could take their clicks or cover what
# they read.
# Usage: own-display.sh COMMAND [ARGS...]
set -euo pipefail
# shellcheck source=waiting.sh
source "$(dirname "$0")/waiting.sh"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -ac -noreset > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

status=0
"$@" || status=$?
exit $status
