# A new player's first start of the standalone application, sourced by
# standalone_smoke.sh once the window is up: the walkthrough covers the window,
# and the player goes through all nine steps with real X input (Return, Space,
# a click on the dimmed window, clicks on the card's Next and Back keys) and
# finishes it with its "Finish lesson" key. Each step is checked on a
# screenshot: its area is outlined in the accent colour. The lesson is then
# marked as seen in the settings file, and the window shows uncovered.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

# Editor coordinates (the window's first layout) of the area each step
# highlights, x y w h; the first step highlights nothing.
targets=(
    ""
    "18 310 476 192"    # CHORDS
    "18 64 964 232"     # the cards
    "30 346 124 52"     # Roll
    "30 406 124 79"     # Auto and EVERY
    "506 310 476 192"   # LOOP
    "18 506 964 118"    # MONITOR
    "18 634 964 82"     # HISTORY
    "946 13 36 28"      # the "⋯" button
)
monitor=(30 532 940 82)
lesson_file="$HOME/Virel/Virel.settings"

# blue_over_red SHOT X Y W H: how much the area's blue mean exceeds its red, 0 to 100.
blue_over_red() {
    convert "$(crop "$@")" -format "%[fx:round(100*mean.b)-round(100*mean.r)]" info:
}

# The band above a step's area, where its outline runs.
band_of() {
    local x y w h
    read -r x y w h <<< "${targets[$1 - 1]}"
    echo $(( x + 10 )) $(( y - 10 )) $(( w - 20 )) 4
}

# outlined SHOT STEP: the band above the step's area is bluer than in the first
# step's shot, which outlines nothing (its blueness there is $unlit).
outlined() {
    local band
    read -ra band <<< "$(band_of "$2")"
    [ $(( $(blue_over_red "$1" "${band[@]}") - unlit )) -ge 8 ]
}

# await_step SHOT STEP: waits for the step to outline its area.
await_step() {
    local band
    read -ra band <<< "$(band_of "$2")"
    unlit=$(blue_over_red tour-1 "${band[@]}")
    await "$1" "step $2 to outline its area" outlined "$1" "$2"
}

# first_card SHOT: a centred card whose Next key is lit in the accent colour.
first_card() { [ "$(blue_over_red "$1" 652 372 96 30)" -ge 30 ]; }

lesson_marked_seen() {
    nudge
    grep -q '<VALUE name="tourSeen_chords" val="1"/>' "$lesson_file" 2>/dev/null
}
uncovered() { [ "$(mean "$1" "${monitor[@]}" intensity)" -gt 25 ]; }

xdotool windowfocus --sync "$window"

# The first step, over a dimmed window.
await tour-1 "the walkthrough's first card in the middle of the window" first_card tour-1
[ "$(mean tour-1 "${monitor[@]}" intensity)" -lt 15 ] || fail "the window is not dimmed under the walkthrough"

xdotool key Return
await_step tour-2 2
xdotool key space
await_step tour-3 3
# Anywhere on the dimmed window but the card's keys goes on.
click_at 5 5
await_step tour-4 4
click_at 476 477     # Next, on the card below Roll
await_step tour-5 5
click_at 476 564     # Next, on the card below Auto and EVERY
await_step tour-6 6
click_at 829 581     # Back, on the card below LOOP
await_step tour-5-again 5
for step in 6 7 8 9; do
    xdotool key Return
    await_step "tour-$step" "$step"
done
click_at 896 130     # Finish lesson, on the card below the "⋯" button

wait_for "finishing the walkthrough to mark it as seen" lesson_marked_seen
await finished "the window to show uncovered after the walkthrough" uncovered finished
