#!/usr/bin/env bash
# Renders a few piano notes twice, in opposite orders, and checks the files are
# well-formed recordings and byte-identical between the runs.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

notes=(21:hard 60:soft 108:hard)
"$root/tools/render-piano.sh" "$tmp/a" "${notes[@]}"
"$root/tools/render-piano.sh" "$tmp/b" 108:hard 60:soft 21:hard

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Only the notes asked for, plus the credit line the build reads.
expected=$(printf '%s\n' SOURCE.txt p021_hard.ogg p060_soft.ogg p108_hard.ogg)
actual=$(LC_ALL=C ls "$tmp/a")
[[ $actual == "$expected" ]] || fail "rendered files are [${actual//$'\n'/ }], expected [${expected//$'\n'/ }]"
source_line='MuseScore General Lite soundfont (Splendid Grand piano), MIT licence'
[[ -f $tmp/a/SOURCE.txt && $(<"$tmp/a/SOURCE.txt") == "$source_line" ]] ||
    fail "SOURCE.txt missing or not '$source_line'"

for name in p021_hard p060_soft p108_hard; do
    f=$tmp/a/$name.ogg
    [[ -f $f ]] || continue
    format="$(soxi -t "$f") $(soxi -c "$f") $(soxi -r "$f")"
    [[ $format == "vorbis 1 44100" ]] || fail "$name: type/channels/rate are '$format', expected 'vorbis 1 44100'"
    length=$(soxi -D "$f")
    awk -v l="$length" 'BEGIN { exit !(l >= 0.4 && l <= 8.0005) }' ||
        fail "$name: $length s long, expected 0.4..8.0 s"
    # Normalised to -1 dBFS before lossy coding, which moves the peak a little.
    peak=$(sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    awk -v p="$peak" 'BEGIN { exit !(p >= -1.6 && p <= -0.4) }' ||
        fail "$name: peak $peak dBFS, expected about -1"
    cmp -s "$f" "$tmp/b/$name.ogg" || fail "$name: differs between the two renders"
done

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "render-piano: all checks passed"
