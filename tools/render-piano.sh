#!/usr/bin/env bash
# Renders the piano recordings (p<NNN>_<hard|soft>.ogg) from Debian's MuseScore
# General Lite soundfont, for checkouts that do not have the prepared recordings.
#
#   tools/render-piano.sh <out-dir> [note:layer ...]
#
# With no note list it renders the full set of 66. Output is byte-for-byte
# repeatable on a given set of Debian packages, and a note comes out the same
# whichever list it was rendered in.
set -euo pipefail

SOUNDFONT=/usr/share/sounds/sf3/MuseScore_General_Lite.sf3
SOURCE_LINE='MuseScore General Lite soundfont (Splendid Grand piano), MIT licence'

# Every note gets its own 9 s slot in one MIDI file, so the soundfont (slow to
# load) is read once: 0.5 s of rest, the note, and 8.5 s later "all sound off".
# At 480 ticks per beat and the default 120 bpm a tick is 1/960 s.
SLOT=396900        # samples per slot (9 s)
NOTE_LENGTH=370440 # 8.4 s kept per note, well before its "all sound off"

die() { echo "render-piano: $*" >&2; exit 2; }

full_set() {
    local n
    for n in 21 24 27 30 33 36 39 42 48 51 54 57 63 66 69 72 75 78 81 84 87 90 93 96 99 102 105 108; do
        printf '%s\n' "$n:hard" "$n:soft"
    done
    for n in 23 35 47 59 71 83 95 107; do echo "$n:hard"; done
    for n in 45 60; do echo "$n:soft"; done
}

# write_midi <file> <note:layer>... : a type-0 file playing piano (bank 0,
# program 0) on channel 1, one note per slot.
write_midi() {
    local file=$1
    shift
    local events='\x00\xb0\x00\x00\x00\xc0\x00' request velocity event
    for request; do
        velocity=60
        [[ ${request#*:} == hard ]] && velocity=110
        # delta 480 note-on, delta 8160 all-sound-off
        printf -v event '\\x83\\x60\\x90\\x%02x\\x%02x\\xbf\\x60\\xb0\\x78\\x00' \
            "$((10#${request%%:*}))" "$velocity"
        events+=$event
    done
    events+='\x00\xff\x2f\x00'
    local length=$((11 + 10 * $#)) size
    printf -v size '\\x%02x' $((length >> 24 & 255)) $((length >> 16 & 255)) \
        $((length >> 8 & 255)) $((length & 255))
    printf "MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk$size$events" >"$file"
}

# note_starts <render> <count>: the first sample of each slot's note. The synth
# works in blocks of 64 samples and a voice's first block depends on what the
# previous voice left behind, so the note is taken from the block after its
# first sound. That keeps the attack whole and makes a note's bytes
# independent of the notes rendered before it.
note_starts() {
    python3 - "$1" "$2" "$SLOT" <<'PY'
import mmap, sys

path, count, slot = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
frame = 8  # stereo float
with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as audio:
    for k in range(count):
        # From 0.25 s into the slot: the previous note is silenced, this one not yet begun.
        rest = (k * slot + 11025) * frame
        window = audio[rest:rest + slot * frame]
        first = (rest + len(window) - len(window.lstrip(b"\0"))) // frame
        print(first - first % 64 + 64)
PY
}

# finish_one <note:layer> <first-sample> <out-dir> <work-dir>: cut one note
# from the render and shape it into its recording.
finish_one() {
    local note=$((10#${1%%:*})) layer=${1#*:} first=$2 out=$3 work=$4
    local name base serial
    printf -v name 'p%03d_%s' "$note" "$layer"
    base=$work/$name
    # A fixed stream serial per file; oggenc would otherwise pick a random one.
    serial=$((note * 10 + 1))
    [[ $layer == hard ]] || serial=$((serial + 1))

    # Mono, and trim the tail once it is 60 dB below the peak, so short treble
    # notes end where they die away.
    dd if="$work/all.f32" bs=1M iflag=skip_bytes,count_bytes status=none \
        skip=$((first * 8)) count=$((NOTE_LENGTH * 8)) |
        sox -V1 -D -t f32 -r 44100 -c 2 - -e floating-point "$base.trim.wav" \
            channels 1 gain -n reverse silence 1 0 -60d reverse

    # At most 8 s (longer notes fade out over their last second), at least 0.4 s.
    local length fade=(-0 0.02) pad=0
    length=$(soxi -s "$base.trim.wav")
    ((length <= 8 * 44100)) || fade=(8 1)
    ((length >= 17640)) || pad=$((17640 - length))
    sox -V1 -D "$base.trim.wav" -b 16 "$base.wav" fade t 0 "${fade[@]}" pad 0 "${pad}s" gain -n -1

    oggenc -Q -q 6 --serial "$serial" -o "$base.ogg" "$base.wav"
    mv "$base.ogg" "$out/$name.ogg"
}
export -f finish_one
export NOTE_LENGTH

(($# >= 1)) || die "usage: render-piano.sh <out-dir> [note:layer ...]"
out=$1
shift
if (($# == 0)); then
    mapfile -t requests < <(full_set)
else
    requests=("$@")
fi
for request in "${requests[@]}"; do
    [[ $request =~ ^[0-9]{1,3}:(hard|soft)$ ]] && ((10#${request%%:*} >= 21 && 10#${request%%:*} <= 108)) ||
        die "bad note '$request' (expected a piano key 21..108 and a layer, e.g. 60:soft)"
done
[[ -r $SOUNDFONT ]] || die "missing $SOUNDFONT (Debian package musescore-general-soundfont-small)"

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_midi "$work/all.mid" "${requests[@]}"
# Dry (no reverb or chorus) float render, so nothing clips before normalising;
# -f /dev/null keeps a user's ~/.fluidsynth from changing the sound.
fluidsynth -q -n -i -f /dev/null -R 0 -C 0 -r 44100 -T raw -O float -E little \
    -F "$work/all.f32" "$SOUNDFONT" "$work/all.mid"

note_starts "$work/all.f32" "${#requests[@]}" >"$work/starts"
paste -d ' ' <(printf '%s\n' "${requests[@]}") "$work/starts" |
    xargs -P "$(nproc)" -L 1 bash -c 'set -euo pipefail; finish_one "$3" "$4" "$1" "$2"' _ \
        "$out" "$work"
echo "$SOURCE_LINE" >"$out/SOURCE.txt"
