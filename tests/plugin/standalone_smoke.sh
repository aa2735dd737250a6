#!/usr/bin/env bash
# Starts the standalone application on its own Xvfb display with a throw-away
# HOME, checks that it stays up and shows its window, saves a screenshot,
# closes it through its window and checks that it exits cleanly and saves its
# settings. With --wine=WINE, APP is the Windows .exe, run by that Wine loader
# in a throw-away prefix, where the settings go to %APPDATA%\<product>.
# With SMOKE_NO_AUDIO=1 the application gets no audio device, so its clock
# never runs and what it shows stays as it started.
# With SMOKE_SETTINGS=FILE the Linux application starts from that settings file
# (the state its shell saved); with SMOKE_SESSION=SCRIPT that script is sourced
# once the window is up, to drive the application before it is closed.
# With SMOKE_HOME=DIR the Linux application's home folder is DIR, kept after
# the run, so that a later run starts where this one ended. With
# SMOKE_LESSON_SEEN=1 the player has seen the walkthrough before.
# Usage: standalone_smoke.sh [--wine=WINE] APP XWINDOW OUTDIR [NAME] [-- APP_ARGS...]
set -euo pipefail

wine=
if [[ "${1:-}" == --wine=* ]]; then
    wine=${1#--wine=}
    shift
fi
app=$1 xwindow=$2 outdir=$3
name=${4:-standalone}
shift $(( $# >= 4 ? 4 : 3 ))
[ "${1:-}" = "--" ] && shift
title="Virel Harmonaut"

mkdir -p "$outdir"
work=$(mktemp -d)
app_pid= xvfb_pid=
wine_run="$(dirname "$0")/../support/wine-run.sh"
# shellcheck source=../support/waiting.sh
source "$(dirname "$0")/../support/waiting.sh"
cleanup() {
    local status=$?
    # What the screen showed when the run failed, to see what it waited for.
    if [ "$status" -ne 0 ] && [ -n "${DISPLAY:-}" ]; then
        import -display "$DISPLAY" -window root "$outdir/$name-failed.png" 2>/dev/null \
            && echo "screen at the failure: $outdir/$name-failed.png" >&2
    fi
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
    [ -z "$wine" ] || "$wine_run" "$work/wine" "$wine" --end
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own, so parallel tests and the user's desktop stay apart;
# -noreset keeps the window-manager atoms that "xwindow prepare" creates.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -ac -noreset > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
"$xwindow" prepare

launch=("$app")
# wine-run.sh boots the prefix in $work/wine and gives Wine its HOME there.
[ -z "$wine" ] || launch=("$wine_run" "$work/wine" "$wine" "$app")

# No sound card here: a null ALSA device lets the audio callback run (Wine's
# ALSA driver reads the same file).
export HOME="${SMOKE_HOME:-$work/home}"
if [ -n "$wine" ]; then
    [ -z "${SMOKE_HOME:-}" ] || fail "SMOKE_HOME is for the Linux application"
    HOME="$work/wine/home"
fi
mkdir -p "$HOME"
if [ -z "${SMOKE_NO_AUDIO:-}" ]; then
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"
fi

settings="$HOME/.config/$title.settings"
if [ -n "${SMOKE_SETTINGS:-}" ]; then
    [ -z "$wine" ] || fail "SMOKE_SETTINGS is for the Linux application"
    mkdir -p "$(dirname "$settings")"
    cp "$SMOKE_SETTINGS" "$settings"
fi

if [ -n "${SMOKE_LESSON_SEEN:-}" ]; then
    [ -z "$wine" ] || fail "SMOKE_LESSON_SEEN is for the Linux application"
    mkdir -p "$HOME/Virel"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="tourSeen_chords" val="1"/>\n</PROPERTIES>\n' \
        > "$HOME/Virel/Virel.settings"
fi

"${launch[@]}" "$@" > "$work/app.log" 2>&1 &
app_pid=$!

still_running() {
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "application exited during $1"; }
}
window=
window_shown() {
    still_running start-up
    window=$("$xwindow" find "$title" || true)
    [ -n "$window" ]
}
# Booting a Wine prefix comes first under Wine, hence the longer wait.
wait_for -t 300 "a window titled '$title'" window_shown
echo "window: $window"

# JUCE handles X events when its connection brings new data, but its own
# requests to the server (the mouse position it polls, for one) can take in
# waiting events with their replies, which then stay unhandled until more
# data comes. On a desktop the window manager's traffic brings it soon; on a
# bare X server nothing does. So whatever waits for the application to react
# first gives it a harmless event: a property of its window changes.
nudge() { xprop -id "${window%% *}" -f _HARMONAUT_NUDGE 8s -set _HARMONAUT_NUDGE 1 2>/dev/null || true; }

# A window shows the bare screen's black until it paints: the screenshot is
# taken again until almost nothing of the window's area is black.
window_painted() {
    still_running start-up
    nudge
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "${window%% *}")"
    import -display "$DISPLAY" -window root "$outdir/$name.png"
    [ "$(convert "$outdir/$name.png[${WIDTH}x${HEIGHT}+$X+$Y]" -fill white +opaque black \
            -format '%[fx:round(1000*(1-mean))]' info:)" -lt 10 ]
}
wait_for "the window to paint" window_painted

if [ -n "${SMOKE_SESSION:-}" ]; then
    window=${window%% *}
    # shellcheck source=/dev/null
    source "$SMOKE_SESSION"
    still_running "the session"
fi

"$xwindow" close "$title" || fail "could not close the window"
app_ended() {
    nudge
    ! kill -0 "$app_pid" 2>/dev/null
}
wait_for "the application to quit after its window was closed" app_ended
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { cat "$work/app.log" >&2; fail "application exited with status $status"; }

if [ -n "$wine" ]; then
    # JUCE keeps it in a folder named after the product in %APPDATA% (of
    # whichever user Wine runs as).
    settings=$(find "$work/wine/prefix/drive_c/users" -path "*/AppData/Roaming/$title/$title.settings" -print -quit)
fi
[ -n "$settings" ] && [ -f "$settings" ] || fail "the shell saved no settings"
cp "$settings" "$outdir/$name.settings"
echo "screenshot: $outdir/$name.png"
