# Helpers for the sessions that standalone_smoke.sh sources once the window is
# up ($window, $DISPLAY, $outdir and $name set): where the editor lies on the
# screen, screenshots, measures of parts of them, and clicks.

# The editor is 1000 × 726 inside the window's frame, which JUCE draws with its
# title bar on top and equal borders elsewhere.
eval "$(xdotool getwindowgeometry --shell "$window")"
frame_width=$WIDTH frame_height=$HEIGHT
border=$(( (WIDTH - 1000) / 2 ))
editor_x=$(( X + border )) editor_y=$(( Y + HEIGHT - 726 - border ))

# shot SHOT: a screenshot of the whole screen, $outdir/$name-SHOT.png. It is
# taken again while waiting for the window to react, so it nudges the
# application first (see standalone_smoke.sh).
shot() {
    nudge
    import -display "$DISPLAY" -window root "$outdir/$name-$1.png"
}

# await SHOT WHAT COMMAND [ARGS...]: takes the screenshot SHOT again until the
# command, which reads it, succeeds. What the window shows after an input comes
# when it has painted, which a busy machine delays: the screen is read until it
# shows the change (or wait_for's limit passes), never after a fixed time.
await() {
    local shot_name=$1 what=$2
    shift 2
    wait_for "$what" shot_then "$shot_name" "$@"
}
shot_then() {
    shot "$1"
    shift
    "$@"
}

# crop SHOT X Y W H: the part of a screenshot at editor coordinates.
crop() { echo "$outdir/$name-$1.png[${4}x${5}+$(( editor_x + $2 ))+$(( editor_y + $3 ))]"; }

# differing_pixels SHOT1 SHOT2 X Y W H
differing_pixels() {
    compare -metric AE -fuzz 8% "$(crop "$1" "$3" "$4" "$5" "$6")" "$(crop "$2" "$3" "$4" "$5" "$6")" null: 2>&1 || true
}

# differ SHOT1 SHOT2 X Y W H MIN: more than MIN pixels of the area differ.
differ() { [ "$(differing_pixels "$1" "$2" "$3" "$4" "$5" "$6")" -gt "$7" ]; }

# alike SHOT1 SHOT2 X Y W H MAX: fewer than MAX pixels of the area differ.
alike() { [ "$(differing_pixels "$1" "$2" "$3" "$4" "$5" "$6")" -lt "$7" ]; }

# mean SHOT X Y W H CHANNEL: the channel's mean over the area, 0 to 100.
mean() { convert "$(crop "$1" "$2" "$3" "$4" "$5")" -format "%[fx:round(100*mean.$6)]" info:; }

# light_pixels SHOT X Y W H: pixels brighter than light grey (the monitor's white keys).
light_pixels() {
    convert "$(crop "$1" "$2" "$3" "$4" "$5")" -colorspace gray -threshold 80% -format "%[fx:round(mean*w*h)]" info:
}

# face_differences SHOT: for each two neighbouring cards, the pixels in which
# their faces differ: their names, or nothing where both show the eye that
# hides the names in ear workout mode.
face_differences() {
    local x
    for x in 30 274 518; do
        compare -metric AE -fuzz 8% "$(crop "$1" $x 100 208 180)" "$(crop "$1" $(( x + 244 )) 100 208 180)" null: 2>&1 || true
        echo
    done
}
names_differ() { face_differences "$1" | awk '{ total += $1 } END { print total }'; }

# two_faces_alike SHOT: some two neighbouring cards show the same face, as every
# card but the playing one (which is lit) does in ear workout mode.
two_faces_alike() { [ "$(face_differences "$1" | awk 'NR == 1 || $1 < least { least = $1 } END { print least }')" -lt 150 ]; }

# at_smallest_layout SHOT BEFORE: the window has painted its smallest layout,
# which puts the history where the first layout (in BEFORE) has the bottom of
# the control panels; until it paints, that band shows what it showed before.
at_smallest_layout() { differ "$2" "$1" 14 440 964 70 3000; }

window_has_size() {
    nudge
    [ "$("$xwindow" find "$title" | cut -d' ' -f2)" = "$1" ]
}

# to_smallest SHOT BEFORE: takes the window to its smallest size (the editor's
# height 520) and waits until it has painted there, in the screenshot SHOT;
# BEFORE is a screenshot at its first size.
to_smallest() {
    local size="${frame_width}x$(( frame_height - 206 ))"
    xdotool windowsize --sync "$window" "$frame_width" $(( frame_height - 206 ))
    wait_for "the window to take its smallest size, $size" window_has_size "$size"
    await "$1" "the window to paint at its smallest size" at_smallest_layout "$1" "$2"
}

click_at() {
    xdotool mousemove --sync $(( editor_x + $1 )) $(( editor_y + $2 )) click 1
}
