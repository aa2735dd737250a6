#!/usr/bin/env bash
# Measures how much of one core the standalone application takes while it
# plays: the built Linux application in the pose chords-03 (six chords, auto
# roll, strings), its window open on an Xvfb display of its own, with a
# throw-away HOME.
#
# There is no sound card here, and ALSA's null device takes audio as fast as it
# is written, so the audio callback would run flat out. Instead the audio goes
# through ALSA's PulseAudio plug-in to a PulseAudio server of our own with a
# null sink: the sink consumes samples on the system clock, so the callback
# runs 44100 samples a second in blocks, as with a real sound card, and the
# application's audio thread is paced the same way.
#
# Prints the share of one core over the measured time, from utime + stime in
# /proc/<pid>/stat, and each thread's share.
# Needs: Xvfb, pulseaudio, libasound2-plugins, xdotool (apt-get install them).
# Usage: tools/measure-standalone-cpu.sh [SECONDS (default 60)] [-- APP_ARGS...]
# HARMONAUT_APP overrides the application (default: the Release build in build/).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
[ $# -gt 0 ] && [ "$1" != "--" ] && { seconds=$1; shift; }
[ "${1:-}" = "--" ] && shift
app_args=("$@")
[ ${#app_args[@]} -gt 0 ] || app_args=(--pose chords-03)

app=${HARMONAUT_APP:-build/plugin/Harmonaut_artefacts/Release/Standalone/Virel Harmonaut}
xwindow=build/tests/plugin/xwindow
title="Virel Harmonaut"
[ -x "$app" ] || { echo "no application at $app (tools/build.sh first)" >&2; exit 1; }
[ -x "$xwindow" ] || { echo "no $xwindow (tools/build.sh first)" >&2; exit 1; }
for tool in Xvfb pulseaudio xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -n "$(find /usr/lib -name 'libasound_module_pcm_pulse.so' -print -quit)" ] \
    || { echo "ALSA's PulseAudio plug-in is missing (libasound2-plugins)" >&2; exit 1; }

work=$(mktemp -d)
app_pid= xvfb_pid= pulse_pid=
cleanup() {
    [ -n "$app_pid" ] && { kill -9 "$app_pid"; wait "$app_pid"; } 2>/dev/null || true
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The display, as the standalone tests make it.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -ac -noreset > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
"$xwindow" prepare

# The paced audio device.
export PULSE_SERVER="unix:$work/pulse.socket"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --system=no \
    -L "module-null-sink sink_name=paced rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.socket" \
    > "$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do [ -S "$work/pulse.socket" ] && break; sleep 0.1; done
[ -S "$work/pulse.socket" ] || { cat "$work/pulse.log" >&2; fail "PulseAudio did not start"; }
printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$HOME/.asoundrc"

"$app" "${app_args[@]}" > "$work/app.log" 2>&1 &
app_pid=$!

window=
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the application exited during start-up"; }
    window=$("$xwindow" find "$title" || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled '$title' appeared"

# Let start-up (the piano samples, the first paints) settle.
sleep 5

ticks() { awk '{ print $14 + $15 }' "$1"; }
declare -A before names
for task in /proc/"$app_pid"/task/*; do
    id=${task##*/}
    before[$id]=$(ticks "$task/stat" 2>/dev/null || echo 0)
    names[$id]=$(cat "$task/comm" 2>/dev/null || echo "?")
done
start_total=$(ticks /proc/"$app_pid"/stat)
start_time=$(date +%s.%N)

sleep "$seconds"

kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the application exited while measured"; }
end_total=$(ticks /proc/"$app_pid"/stat)
end_time=$(date +%s.%N)
hz=$(getconf CLK_TCK)
elapsed=$(echo "$end_time - $start_time" | bc -l)

# Threads that ran throughout, by share.
for task in /proc/"$app_pid"/task/*; do
    id=${task##*/}
    [ -n "${before[$id]:-}" ] || continue
    used=$(( $(ticks "$task/stat" 2>/dev/null || echo "${before[$id]}") - before[$id] ))
    printf 'thread %s (%s): %.2f %%\n' "$id" "${names[$id]}" "$(echo "100 * $used / $hz / $elapsed" | bc -l)"
done | sort -t: -k2 -rn

sink=$(pactl list short sink-inputs 2>/dev/null | wc -l)
echo "audio streams on the paced sink: $sink"
printf 'standalone_playing_cpu: %.2f %%\n' "$(echo "100 * ($end_total - $start_total) / $hz / $elapsed" | bc -l)"
