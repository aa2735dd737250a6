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

# transport_lit SHOT: the transport key shows lit green, as while playing.
transport_lit() {
    differ start "$1" "${transport[@]}" 100 \
        && [ "$(mean "$1" "${transport[@]}" g)" -gt "$(( $(mean "$1" "${transport[@]}" r) + 10 ))" ]
}

# pin_lit SHOT: the clicked pin shows lit.
pin_area=($(( pin[0] - 5 )) $(( pin[1] - 5 )) 10 10)
pin_lit() { [ "$(mean "$1" "${pin_area[@]}" r)" -gt "$(( $(mean "$1" "${pin_area[@]}" b) + 15 ))" ]; }

shot start

# The window has the keyboard focus as it would from a window manager; the
# shortcuts must work at once, before any click.
xdotool windowfocus --sync "$window"
xdotool key r
await rolled "R to roll new cards" differ start rolled "${cards[@]}" 500

xdotool key space
await playing "Space to start the transport, its key lit green" transport_lit playing

click_at "${pin[@]}"
await pinned "the clicked pin to light" pin_lit pinned

# The new roll waits for the next chord; at 300 BPM a chord lasts 0.8 s. The
# roll it replaces goes to the history then.
click_at "${roll[@]}"
await switched "the roll made with the Roll button to switch in" differ pinned switched "${history[@]}" 100

# The controls refuse the focus: the click left it with the window.
xdotool key e
await ear "E to hide the chord names" two_faces_alike ear

to_smallest smallest ear
[ "$(light_pixels smallest 0 0 1000 520)" -lt 10000 ] || fail "the monitor keyboard still shows at the smallest size"

# Ear workout mode covers the monitor's keys, which still show through the cover.
monitor_shows() { [ "$(mean "$1" "${monitor[@]}" intensity)" -gt 8 ]; }
xdotool windowsize --sync "$window" "$frame_width" "$frame_height"
await restored "the monitor keyboard to come back at the first size" monitor_shows restored

xdotool key space
await stopped "Space to stop the transport" alike start stopped "${transport[@]}" 50

# Names hidden: the card row no longer shows what the roll showed.
[ "$(differing_pixels rolled stopped "${cards[@]}")" -gt 500 ] || fail "the cards did not change"
# The history holds the roll that switched in: Stop took nothing back.
[ "$(differing_pixels rolled stopped "${history[@]}")" -gt 100 ] || fail "the roll made with the Roll button did not switch in"
