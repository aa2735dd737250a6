# Screenshots of the standalone application in a pose, for a person to review
# the whole window: sourced by standalone_smoke.sh once the window is up (it
# sets $window, $DISPLAY, $outdir, $name and fail). The window is shot at its
# first size and at its smallest ($name-1000x726.png, $name-1000x520.png).

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

import -display "$DISPLAY" -window "$window" "$outdir/$name-1000x726.png"

shot first
to_smallest smallest first
import -display "$DISPLAY" -window "$window" "$outdir/$name-1000x520.png"
echo "screenshots: $outdir/$name-1000x726.png $outdir/$name-1000x520.png"
