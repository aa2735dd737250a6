# The same player's second start (the home folder of the first): no walkthrough
# covers the window. Sourced by standalone_smoke.sh once the window is up, it
# opens the "⋯" menu with a click, turns the ear workout mode on from it (the
# chord names give way to eyes), opens the menu again, where the mode is now
# ticked, and opens the about box from it, which Escape closes.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

cards=(18 64 964 232)
monitor=(30 532 940 82)
menu_button=(964 27)
# The menu opens below the button; editor coordinates of its parts.
menu=(930 42 200 106)
tick=(932 76 18 16)
ear_item=(1000 84)
about_item=(1000 136)
about_title="About Virel Harmonaut"

# pick_from_menu X Y: clicks a menu item. JUCE ignores a click released within
# a quarter second of its menu opening (it would be the release of the click
# that opened the menu), a fixed time of its own that no screen shows.
pick_from_menu() {
    sleep 0.25
    click_at "$1" "$2"
}

# await_change SHOT BEFORE X Y W H WHAT: waits for the area to change.
await_change() { await "$1" "$7" differ "$2" "$1" "$3" "$4" "$5" "$6" 500; }

names_hidden() { [ "$(names_differ "$1")" -lt 150 ]; }
# ticked_menu_open SHOT: the menu is open again, and its ear workout item now has a tick.
ticked_menu_open() { differ ear "$1" "${menu[@]}" 500 && differ menu "$1" "${tick[@]}" 10; }
about_shown() {
    nudge
    about=$("$xwindow" find "$about_title" || true)
    [ -n "$about" ]
}
about_gone() {
    nudge
    ! "$xwindow" find "$about_title" > /dev/null
}

shot start
[ "$(mean start "${monitor[@]}" intensity)" -gt 25 ] || fail "the window is covered on the second start"
[ "$(names_differ start)" -gt 1000 ] || fail "the cards show no chord names"

xdotool windowfocus --sync "$window"
click_at "${menu_button[@]}"
await_change menu start "${menu[@]}" "the menu to open"

pick_from_menu "${ear_item[@]}"
await ear "the ear workout mode to hide the chord names" names_hidden ear

click_at "${menu_button[@]}"
await menu-ticked "the menu to open again with its ear workout item ticked" ticked_menu_open menu-ticked

pick_from_menu "${about_item[@]}"
about=
wait_for "the about box to open" about_shown
# A window that has just appeared shows what was beneath it until it paints.
await_change about menu-ticked 200 100 600 400 "the about box to paint"

xdotool windowfocus --sync "${about%% *}"
xdotool key Escape
wait_for "Escape to close the about box" about_gone
# The window shows again where the about box was.
await_change about-closed about 200 100 600 400 "the window to show again where the about box was"
