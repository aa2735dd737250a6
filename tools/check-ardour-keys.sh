#!/usr/bin/env bash
# For maintainers, run by hand (not part of tools/test.sh): the VST3 in
# Debian's Ardour, as a DAW user meets it. Ardour runs under a private Xvfb
# with openbox, on its "None (Dummy)" audio backend, with a session whose MIDI
# track holds the plug-in and opens its window. Space is typed with the
# pointer over the plug-in's window, first before any click in it, then after
# a click on its plate; each time the script reports whether Ardour's
# transport rolled, read off Ardour's big clock (it moves while rolling).
# Everything lives in a throw-away folder, the user's Ardour set-up untouched.
# Usage: tools/check-ardour-keys.sh [VST3 bundle]   (default: the Linux build's)
# Needs: ardour openbox xvfb xdotool x11-utils imagemagick (apt-get install ...).
# Exits 0 when Space rolled the transport after the click, 1 when it did not,
# 2 when something it needs is missing.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
bundle=$(realpath -m "${1:-$root/build/plugin/Harmonaut_artefacts/Release/VST3/Virel Harmonaut.vst3}")
source "$root/tests/support/waiting.sh"

ardour_lib=/usr/lib/ardour7
[ -d "$bundle" ] || { echo "no VST3 bundle at $bundle" >&2; exit 2; }

missing=()
for program in ardour ardour7-lua openbox Xvfb xdotool xwininfo import compare; do
    command -v "$program" > /dev/null || missing+=("$program")
done
[ -x "$ardour_lib/ardour-vst3-scanner" ] || missing+=("$ardour_lib/ardour-vst3-scanner")
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]}" >&2
    echo "install them with: apt-get install ardour openbox xvfb xdotool x11-utils imagemagick" >&2
    exit 2
fi

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
config="$HOME/.config/ardour7"
mkdir -p "$config" "$HOME/.vst3"

# Ardour's set-up: no first-run wizard (.a7), the Dummy backend offered and
# started at once, plug-ins looked for at start (else Ardour asks first
# whether to scan for the session's plug-in), and its big clock shown.
touch "$config/.a7"
cat > "$config/config" << 'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="discover-plugins-on-start" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
    <UI>
      <Window name="big-clock" visible="1" x-off="1100" y-off="40" x-size="480" y-size="120"/>
    </UI>
  </Extra>
</Ardour>
EOF

# Ardour finds a VST3 once its own scanner has indexed the bundle; the index
# names the plug-in's class.
cp -r "$bundle" "$HOME/.vst3/"
LD_LIBRARY_PATH=$ardour_lib "$ardour_lib/ardour-vst3-scanner" -q "$HOME/.vst3/$(basename "$bundle")"
uid=$(sed -n 's/.*<VST3Info uid="\([0-9A-F]*\)".*/\1/p' "$HOME"/.cache/ardour7/vst/*.v3i)
[ -n "$uid" ] || { echo "Ardour's scanner did not index $bundle" >&2; exit 2; }

# A session with a MIDI track, made by Ardour's Lua tool; the plug-in goes in
# afterwards (the tool lists no plug-ins), with its window open, as a session
# saved with the window open has it.
session="$work/session"
cat > "$work/session.lua" << EOF
AudioEngine:set_backend ("None (Dummy)", "", "")
local s = create_session ("$session", "keys", 48000)
local noInstrument = ARDOUR.LuaAPI.new_plugin_info ("", ARDOUR.PluginType.VST3)
s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
                  true, noInstrument, nil, nil, 1, "Keys", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
s:save_state ("", false, false, false, false, false)
close_session ()
EOF
ardour7-lua "$work/session.lua" > "$work/session.log" 2>&1
file="$session/keys.ardour"
route=$(sed -n 's/.*<Route [^>]*id="\([0-9]*\)" name="Keys".*/\1/p' "$file")
[ -n "$route" ] || { cat "$work/session.log" >&2; echo "Ardour's Lua tool made no session" >&2; exit 2; }
processor=900000
awk -v route="$route" -v processor="$processor" -v uid="$uid" '
    /<Route / && /name="Keys"/ { keys = 1 }
    /<\/Session>/ {
        print "  <Extra><UI><Window name=\"P-" route "-" processor "\" visible=\"1\" x-off=\"-1\" y-off=\"-1\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/></UI></Extra>"
    }
    { print }
    keys && /type="polarity"/ {
        print "      <Processor id=\"" processor "\" name=\"Virel Harmonaut\" active=\"1\" user-latency=\"0\" use-user-latency=\"0\" type=\"vst3\" unique-id=\"" uid "\" count=\"1\" custom=\"0\"/>"
        keys = 0
    }' "$file" > "$file.new"
mv "$file.new" "$file"

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -ac -noreset > "$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
ardour "$file" > "$work/ardour.log" 2>&1 &
pids+=($!)

find_window() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n1; }
plugin_window= clock_window= editor_id= editor_x= editor_y=
windows_shown() {
    plugin_window=$(find_window "Keys: Virel Harmonaut")
    clock_window=$(find_window "Big Clock")
    [ -n "$plugin_window" ] && [ -n "$clock_window" ]
}
wait_for -t 180 "Ardour to show the plug-in's window and its big clock" windows_shown

# Side by side, so that what the plug-in draws never shows in the clock's shots.
xdotool windowmove --sync "$plugin_window" 0 0 windowmove --sync "$clock_window" 1100 0

# The plug-in's own X window: the innermost 1000 x 726 one in Ardour's window for it.
editor_placed() {
    read -r editor_id editor_x editor_y < <(xwininfo -tree -id "$plugin_window" \
        | sed -n 's/^ *\(0x[0-9a-f]*\) .* 1000x726+-*[0-9]*+-*[0-9]*  +\([0-9]*\)+\([0-9]*\)$/\1 \2 \3/p' | tail -n1)
    [ -n "$editor_id" ]
}
wait_for "the plug-in's window inside Ardour's" editor_placed

# painted: the plug-in's window shows something other than the bare black.
painted() {
    import -window root "$work/screen.png"
    [ "$(convert "$work/screen.png[1000x726+$editor_x+$editor_y]" -fill white +opaque black \
            -format '%[fx:round(1000*(1-mean))]' info:)" -lt 10 ]
}
wait_for -t 120 "the plug-in's window to paint" painted

clock() { import -window "$clock_window" "$work/$1.png"; }
# clock_moved SHOT BEFORE: takes SHOT of the clock; true when it differs from BEFORE.
clock_moved() { clock "$1"; [ "$(compare -metric AE "$work/$2.png" "$work/$1.png" null: 2>&1 || true)" -gt 0 ]; }
# A rolling clock's last digit counts frames, faster than two shots follow each other.
clock_stands() { clock first; ! clock_moved second first; }

# rolls: types Space and tells whether the big clock then moves within ten
# seconds; a rolling transport is stopped again by the same key.
rolls() {
    clock before
    xdotool key space
    local deadline=$(( SECONDS + 10 ))
    until clock_moved after before; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
    done
    xdotool key space
    wait_for "Ardour's transport to stop" clock_stands
}

report() {
    if rolls; then
        echo "$1: Ardour's transport rolled (its clock moved)"
    else
        echo "$1: Ardour's transport did not roll (its clock stood still)"
        return 1
    fi
}

# The player works in Ardour's window for the plug-in, focused by the window
# manager, with the pointer on the plug-in's plate.
wait_for "Ardour's transport to stand" clock_stands
xdotool windowactivate --sync "$plugin_window"
xdotool mousemove --sync $(( editor_x + 330 )) $(( editor_y + 40 ))
report "Space before any click in the plug-in's window" || true

xdotool click 1
focus=$(printf '0x%x' "$(xdotool getwindowfocus -f)")
[ "$focus" = "$editor_id" ] && focus="the plug-in's own window ($focus)"
echo "After a click on the plug-in's plate the X keyboard focus is on $focus"
report "Space after a click on the plug-in's plate"
