# Checks whether the start covered the window with the walkthrough, sourced by
# standalone_smoke.sh as its session: WALKTHROUGH=shown for a new player's
# first start, WALKTHROUGH=none for a start in a demonstration pose. The
# walkthrough dims the whole window; the monitor's white keys show it best.
# The window offers the walkthrough in a call it posts before it first paints,
# so once the smoke script has seen it painted, a walkthrough would show.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

monitor_brightness() { mean "$1" 30 532 940 82 intensity; }
dimmed() { [ "$(monitor_brightness "$1")" -lt 15 ]; }

case "$WALKTHROUGH" in
    shown) await walkthrough "the walkthrough to dim the window on a first start" dimmed walkthrough ;;
    none)
        shot walkthrough
        [ "$(monitor_brightness walkthrough)" -gt 25 ] || fail "a walkthrough covers the window"
        ;;
    *) fail "WALKTHROUGH must be shown or none" ;;
esac
