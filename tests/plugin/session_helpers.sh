# Helpers for the sessions that standalone_smoke.sh sources once the window is
# up ($window, $DISPLAY, $outdir and $name set): where the editor lies on the
# screen, screenshots, measures of parts of them, and clicks.

# The editor is 1000 × 726 inside the window's frame, which JUCE draws with its
# title bar on top and equal borders elsewhere.
eval "$(xdotool getwindowgeometry --shell "$window")"
frame_width=$WIDTH frame_height=$HEIGHT
border=$(( (WIDTH - 1000) / 2 ))
editor_x=$(( X + border )) editor_y=$(( Y + HEIGHT - 726 - border ))

shot() { import -display "$DISPLAY" -window root "$outdir/$name-$1.png"; }

# crop SHOT X Y W H: the part of a screenshot at editor coordinates.
crop() { echo "$outdir/$name-$1.png[${4}x${5}+$(( editor_x + $2 ))+$(( editor_y + $3 ))]"; }

# differing_pixels SHOT1 SHOT2 X Y W H
differing_pixels() {
    compare -metric AE -fuzz 8% "$(crop "$1" "$3" "$4" "$5" "$6")" "$(crop "$2" "$3" "$4" "$5" "$6")" null: 2>&1 || true
}

# mean SHOT X Y W H CHANNEL: the channel's mean over the area, 0 to 100.
mean() { convert "$(crop "$1" "$2" "$3" "$4" "$5")" -format "%[fx:round(100*mean.$6)]" info:; }

# light_pixels SHOT X Y W H: pixels brighter than light grey (the monitor's white keys).
light_pixels() {
    convert "$(crop "$1" "$2" "$3" "$4" "$5")" -colorspace gray -threshold 80% -format "%[fx:round(mean*w*h)]" info:
}

click_at() {
    xdotool mousemove --sync $(( editor_x + $1 )) $(( editor_y + $2 )) click 1
}
