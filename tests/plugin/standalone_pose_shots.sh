# Screenshots of the standalone application in a pose, for a person to review
# the whole window: sourced by standalone_smoke.sh once the window is up (it
# sets $window, $DISPLAY, $outdir, $name and fail). The window is shot at its
# first size and at its smallest ($name-1000x726.png, $name-1000x520.png).

eval "$(xdotool getwindowgeometry --shell "$window")"
import -display "$DISPLAY" -window "$window" "$outdir/$name-1000x726.png"

# The editor is 1000 × 726 inside the window's frame; its smallest height is 520.
xdotool windowsize --sync "$window" "$WIDTH" $(( HEIGHT - 206 ))
sleep 0.5
[ "$("$xwindow" find "$title" | cut -d' ' -f2)" = "${WIDTH}x$(( HEIGHT - 206 ))" ] \
    || fail "the window did not take its smallest size"
import -display "$DISPLAY" -window "$window" "$outdir/$name-1000x520.png"
echo "screenshots: $outdir/$name-1000x726.png $outdir/$name-1000x520.png"
