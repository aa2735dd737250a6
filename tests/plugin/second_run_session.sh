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

# names_differ SHOT: pixels that differ between neighbouring cards' faces,
# which show their names, or all the same eye when the names are hidden.
names_differ() {
    local total=0 x
    for x in 30 274 518; do
        total=$(( total + $(compare -metric AE -fuzz 8% "$(crop "$1" $x 100 208 180)" \
                                "$(crop "$1" $(( x + 244 )) 100 208 180)" null: 2>&1 || true) ))
    done
    echo $total
}

# await_change SHOT BEFORE X Y W H MESSAGE: waits up to about 3 s for the area to change.
await_change() {
    for _ in $(seq 30); do
        shot "$1"
        [ "$(differing_pixels "$2" "$1" "$3" "$4" "$5" "$6")" -gt 500 ] && return 0
        sleep 0.1
    done
    fail "$7"
}

shot start
[ "$(mean start "${monitor[@]}" intensity)" -gt 25 ] || fail "the window is covered on the second start"
[ "$(names_differ start)" -gt 1000 ] || fail "the cards show no chord names"

xdotool windowfocus --sync "$window"
click_at "${menu_button[@]}"
await_change menu start "${menu[@]}" "the menu did not open"

click_at "${ear_item[@]}"
await_change ear start "${cards[@]}" "choosing the ear workout mode changed nothing"
[ "$(names_differ ear)" -lt 150 ] || fail "the chord names still show in ear workout mode"

click_at "${menu_button[@]}"
await_change menu-ticked ear "${menu[@]}" "the menu did not open again"
[ "$(differing_pixels menu menu-ticked "${tick[@]}")" -gt 10 ] || fail "the ear workout item is not ticked"

click_at "${about_item[@]}"
about=
for _ in $(seq 50); do
    about=$("$xwindow" find "$about_title" || true)
    [ -n "$about" ] && break
    sleep 0.1
done
[ -n "$about" ] || fail "the about box did not open"
# A window that has just appeared shows what was beneath it until it paints.
await_change about menu-ticked 200 100 600 400 "the about box did not paint"

xdotool windowfocus --sync "${about%% *}"
xdotool key Escape
for _ in $(seq 50); do
    "$xwindow" find "$about_title" > /dev/null || break
    sleep 0.1
done
"$xwindow" find "$about_title" > /dev/null && fail "Escape did not close the about box"
# The window shows again where the about box was.
await_change about-closed about 200 100 600 400 "the window did not show again after the about box"
