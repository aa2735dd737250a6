# The keyboard in the standalone application, sourced by standalone_smoke.sh
# once the window is up. Real X input through xdotool: the shortcuts typed
# with control held (Ctrl+R rolls, Ctrl+E hides the names and shows them
# again, Ctrl+A turns automatic rolling on), the plain shortcuts after clicks
# on a card, the Roll button and the plate (the window keeps them: in the
# plug-in the same keys go to the host), then the walkthrough started from
# the "⋯" menu, twice: once as the focus comes back by itself when the menu
# closes, once given back to the window as a window manager gives it. Each
# time Return and Space go on with the lesson, Escape ends it, and nothing
# behind it rolled or started. Each step is checked on a screenshot.
# The session starts from a state of C F G Am without automatic rolls; the
# player has seen the walkthrough before, so none covers the window at first.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

# Editor coordinates of what the session looks at (the window's first layout).
cards=(18 64 964 232)
transport=(496 13 76 28)
auto=(30 406 124 32)
second_card=(378 180)
roll=(92 372)
plate=(330 40)
history=(30 662 940 46)
monitor=(30 532 940 82)
menu_button=(964 27)
menu=(930 42 200 106)
walkthrough_item=(1000 110)
# The bands just above the areas the lesson's second and third steps outline
# (CHORDS, then the cards): bluer while outlined.
chords_band=(28 300 456 4)
cards_band=(28 54 944 4)

# await_change SHOT BEFORE X Y W H WHAT: takes SHOT until the area differs from BEFORE.
await_change() { await "$1" "$7" differ "$1" "$2" "$3" "$4" "$5" "$6" 100; }

# blue_over_red SHOT X Y W H: how much the area's blue mean exceeds its red, 0 to 100.
blue_over_red() { echo $(( $(mean "$1" "$2" "$3" "$4" "$5" b) - $(mean "$1" "$2" "$3" "$4" "$5" r) )); }

# bluer SHOT BEFORE X Y W H: the band is bluer in SHOT than in BEFORE, as when outlined.
bluer() { [ $(( $(blue_over_red "$1" "$3" "$4" "$5" "$6") - $(blue_over_red "$2" "$3" "$4" "$5" "$6") )) -ge 8 ]; }

# await_outline SHOT BEFORE X Y W H WHAT: takes SHOT until the band is outlined.
await_outline() { await "$1" "$7" bluer "$1" "$2" "$3" "$4" "$5" "$6"; }

# The player clicks into the window first, on the plate beside the status:
# under heavy load the very first key after the window gains the focus was
# seen to go unheard now and then, which is not what this session is about.
xdotool windowfocus --sync "$window"
click_at 330 40
shot start

# Control held: X11 types a control character, which names no letter.
xdotool key ctrl+r
await_change rolled start "${cards[@]}" "Ctrl+R did not roll"
xdotool key ctrl+e
await_change ear rolled "${cards[@]}" "Ctrl+E did not hide the chord names"
xdotool key ctrl+e
await_change names ear "${cards[@]}" "Ctrl+E did not show the chord names again"
[ "$(differing_pixels rolled names "${cards[@]}")" -lt 50 ] || fail "the names came back other than they were"
xdotool key ctrl+a
await_change auto names "${auto[@]}" "Ctrl+A did not turn automatic rolling on"
[ "$(blue_over_red auto "${auto[@]}")" -gt "$(( $(blue_over_red names "${auto[@]}") + 10 ))" ] \
    || fail "the Auto key is not lit after Ctrl+A"
# Off again, so that no automatic roll changes the cards behind the lessons.
xdotool key ctrl+a
await_change manual auto "${auto[@]}" "Ctrl+A did not turn automatic rolling off"

# The plain shortcuts, each after a click somewhere else in the window.
click_at "${second_card[@]}"
xdotool key Return
await_change return manual "${cards[@]}" "Return did not roll after a click on a card"
click_at "${roll[@]}"
await_change roll-button return "${cards[@]}" "the Roll button did not roll"
xdotool key r
await_change r roll-button "${cards[@]}" "R did not roll after a click on the Roll button"
xdotool key e
await_change e-ear r "${cards[@]}" "E did not hide the chord names"
xdotool key e
await_change e-names e-ear "${cards[@]}" "E did not show the chord names again"
click_at "${plate[@]}"
xdotool key a
await_change a-auto e-names "${auto[@]}" "A did not turn automatic rolling on after a click on the plate"
xdotool key a
await_change a-manual a-auto "${auto[@]}" "A did not turn automatic rolling off"
xdotool key space
await_change space-playing a-manual "${transport[@]}" "Space did not start the transport after a click on the plate"
xdotool key space
await_change space-stopped space-playing "${transport[@]}" "Space did not stop the transport"

# lesson NAME REFOCUS: starts the walkthrough from the menu; with REFOCUS the
# window is then given the focus as a window manager gives it back.
lesson() {
    local before="$1-before"
    shot "$before"
    click_at "${menu_button[@]}"
    await_change "$1-menu" "$before" "${menu[@]}" "the menu did not open ($1)"
    click_at "${walkthrough_item[@]}"
    await_change "$1-step-1" "$1-menu" "${monitor[@]}" "the walkthrough did not start from the menu ($1)"
    [ "$(mean "$1-step-1" "${monitor[@]}" intensity)" -lt 15 ] || fail "no walkthrough dims the window ($1)"
    if [ "$2" = refocus ]; then
        xdotool windowfocus --sync "$window"
    fi

    xdotool key Return
    await_outline "$1-step-2" "$1-step-1" "${chords_band[@]}" "Return did not go on with the lesson ($1)"
    xdotool key space
    await_outline "$1-step-3" "$1-step-2" "${cards_band[@]}" "Space did not go on with the lesson ($1)"
    xdotool key Escape
    await_change "$1-ended" "$1-step-3" "${monitor[@]}" "Escape did not end the lesson ($1)"

    # Behind the lesson nothing rolled and nothing started.
    [ "$(differing_pixels "$before" "$1-ended" "${cards[@]}")" -lt 50 ] || fail "a key rolled behind the lesson ($1)"
    [ "$(differing_pixels "$before" "$1-ended" "${history[@]}")" -lt 50 ] || fail "a roll behind the lesson went to the history ($1)"
    [ "$(differing_pixels "$before" "$1-ended" "${transport[@]}")" -lt 50 ] || fail "Space started the transport behind the lesson ($1)"
}

lesson menu-closed keep
lesson refocused refocus
