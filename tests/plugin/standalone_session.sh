# A player's session with the standalone application, sourced by
# standalone_smoke.sh once the window is up (it sets $window, $DISPLAY, $outdir,
# $name and fail). Real X input through xdotool: R rolls while stopped, Space
# starts, a click pins the second card, a click on Roll rolls again and the
# switch lands at the next chord, E turns ear workout mode on, the window goes
# to its smallest size and back, and Space stops. Each step is checked on a
# screenshot of the window; the smoke script then closes it, and the state it
# saved is checked by standalone_session_state.
# The session starts from a state of C F G Am at 300 BPM without automatic
# rolls, and plays through a null audio device, so chords change quickly. The
# player has seen the walkthrough before, so none covers the window.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

# Editor coordinates of what the session touches (the window's first layout).
cards=(18 64 964 232)
transport=(496 13 76 28)
pin=(477 81)
roll=(92 372)
history=(30 662 940 46)
monitor=(30 532 940 82)

# Waits up to about 3 s for the card row to differ from the given shot's.
wait_for_new_cards() {
    for _ in $(seq 30); do
        shot "$2"
        [ "$(differing_pixels "$1" "$2" "${cards[@]}")" -gt 500 ] && return 0
        sleep 0.1
    done
    fail "$3"
}

shot start

# The window has the keyboard focus as it would from a window manager; the
# shortcuts must work at once, before any click.
xdotool windowfocus --sync "$window"
sleep 0.2
xdotool key r
wait_for_new_cards start rolled "R did not roll"

xdotool key space
sleep 0.3
shot playing
[ "$(differing_pixels start playing "${transport[@]}")" -gt 100 ] || fail "Space did not start the transport"
[ "$(mean playing "${transport[@]}" g)" -gt "$(( $(mean playing "${transport[@]}" r) + 10 ))" ] \
    || fail "the transport key is not lit green while playing"

click_at "${pin[@]}"
sleep 0.2
shot pinned
[ "$(mean pinned $(( pin[0] - 5 )) $(( pin[1] - 5 )) 10 10 r)" -gt "$(( $(mean pinned $(( pin[0] - 5 )) $(( pin[1] - 5 )) 10 10 b) + 15 ))" ] \
    || fail "the clicked pin is not lit"

# The new roll waits for the next chord; at 300 BPM a chord lasts 0.8 s.
click_at "${roll[@]}"
sleep 1.5
shot switched

# The controls refuse the focus: the click left it with the window.
xdotool key e
sleep 0.3
shot ear

xdotool windowsize --sync "$window" "$frame_width" $(( frame_height - 206 ))
sleep 0.3
[ "$("$xwindow" find "$title" | cut -d' ' -f2)" = "${frame_width}x$(( frame_height - 206 ))" ] \
    || fail "the window did not take its smallest size"
shot smallest
[ "$(light_pixels smallest 0 0 1000 520)" -lt 10000 ] || fail "the monitor keyboard still shows at the smallest size"

xdotool windowsize --sync "$window" "$frame_width" "$frame_height"
sleep 0.3
shot restored
# Ear workout mode covers its keys, which still show through the cover.
[ "$(mean restored "${monitor[@]}" intensity)" -gt 8 ] || fail "the monitor keyboard did not come back"

xdotool key space
sleep 0.3
shot stopped
[ "$(differing_pixels start stopped "${transport[@]}")" -lt 50 ] || fail "Space did not stop the transport"

# Names hidden: the card row no longer shows what the roll showed.
[ "$(differing_pixels rolled stopped "${cards[@]}")" -gt 500 ] || fail "the cards did not change"
# The history holds the roll that switched in: Stop took nothing back.
[ "$(differing_pixels rolled stopped "${history[@]}")" -gt 100 ] || fail "the roll made with the Roll button did not switch in"
