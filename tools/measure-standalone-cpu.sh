#!/usr/bin/env bash
# Measures how much of one core the standalone application takes while it
# plays: the built Linux application in the pose chords-03 (six chords, auto
# roll, strings), its window open on an Xvfb display of its own, with a
# throw-away HOME.
#
# There is no sound card here, and ALSA's null device takes audio as fast as it
# is written, so the audio callback would run flat out. The audio device here is
# paced in real time instead, as a sound card is:
# - pipe (the default): ALSA's file plug-in writes the stream (converted to
#   16-bit stereo at 44.1 kHz) into a pipe of about 46 ms that a reader empties
#   at 176,400 bytes a second, so a write blocks until the "card" has room, as
#   with a sound card; no process of the sound system runs inside the
#   application, as with ALSA on hardware.
# - pulse (HARMONAUT_PACED_AUDIO=pulse): ALSA's PulseAudio plug-in to a
#   PulseAudio server of our own with a null sink that consumes samples on the
#   system clock, as on a desktop that plays through PulseAudio; the plug-in's
#   client thread then runs inside the application too.
#
# Prints the share of one core over the measured time, from utime + stime in
# /proc/<pid>/stat, and each thread's share.
# Needs: Xvfb, xdotool, python3; for pulse also pulseaudio and libasound2-plugins.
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
audio=${HARMONAUT_PACED_AUDIO:-pipe}
tools=(Xvfb xdotool python3)
[ "$audio" = pulse ] && tools+=(pulseaudio)
for tool in "${tools[@]}"; do
    command -v "$tool" > /dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ "$audio" != pulse ] || [ -n "$(find /usr/lib -name 'libasound_module_pcm_pulse.so' -print -quit)" ] \
    || { echo "ALSA's PulseAudio plug-in is missing (libasound2-plugins)" >&2; exit 1; }

work=$(mktemp -d)
app_pid= xvfb_pid= audio_pid=
cleanup() {
    [ -n "$app_pid" ] && { kill -9 "$app_pid"; wait "$app_pid"; } 2>/dev/null || true
    [ -n "$audio_pid" ] && kill "$audio_pid" 2>/dev/null || true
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
if [ "$audio" = pulse ]; then
    export PULSE_SERVER="unix:$work/pulse.socket"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --system=no \
        -L "module-null-sink sink_name=paced rate=44100" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.socket" \
        > "$work/pulse.log" 2>&1 &
    audio_pid=$!
    for _ in $(seq 100); do [ -S "$work/pulse.socket" ] && break; sleep 0.1; done
    [ -S "$work/pulse.socket" ] || { cat "$work/pulse.log" >&2; fail "PulseAudio did not start"; }
    printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' > "$HOME/.asoundrc"
else
    mkfifo "$work/card"
    python3 - "$work/card" 176400 "$work/played" <<'PY' &
import fcntl, os, sys, time
path, rate, played = sys.argv[1], int(sys.argv[2]), sys.argv[3]
fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
fcntl.fcntl(fd, 1031, 8192)            # F_SETPIPE_SZ: about 46 ms of audio
fcntl.fcntl(fd, fcntl.F_SETFL, 0)
start, taken = None, 0
while True:
    if start is not None:
        time.sleep (max (0.0, start + taken / rate - time.monotonic()))
    data = os.read(fd, rate // 100)     # 10 ms at a time, when it is due
    if not data:
        time.sleep(0.01)                # no writer yet, or between writers
        continue
    start = start if start is not None else time.monotonic()
    taken += len(data)
    with open(played + ".new", "w") as out:     # seconds of audio the card has played
        out.write("%.3f\n" % (taken / rate))
    os.replace(played + ".new", played)
PY
    audio_pid=$!
    printf '%s\n' "pcm.card { type file slave.pcm \"null\" file \"$work/card\" format \"raw\" }" \
        'pcm.!default { type plug slave { pcm "card" format S16_LE rate 44100 channels 2 } }' \
        'ctl.!default { type hw card 0 }' > "$HOME/.asoundrc"
fi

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
played() { local seconds; seconds=$(cat "$work/played" 2>/dev/null || true); echo "${seconds:-0}"; }
start_played=$(played)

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

echo "paced audio device: $audio"
[ "$audio" = pulse ] || printf 'audio played: %.1f s in %.1f s\n' "$(echo "$(played) - $start_played" | bc -l)" "$elapsed"
printf 'standalone_playing_cpu: %.2f %%\n' "$(echo "100 * ($end_total - $start_total) / $hz / $elapsed" | bc -l)"
