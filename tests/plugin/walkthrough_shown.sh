# Checks whether the start covered the window with the walkthrough, sourced by
# standalone_smoke.sh as its session: WALKTHROUGH=shown for a new player's
# first start, WALKTHROUGH=none for a start in a demonstration pose. The
# walkthrough dims the whole window; the monitor's white keys show it best.

source "$(dirname "${BASH_SOURCE[0]}")/session_helpers.sh"

shot walkthrough
brightness=$(mean walkthrough 30 532 940 82 intensity)
case "$WALKTHROUGH" in
    shown) [ "$brightness" -lt 15 ] || fail "the first start shows no walkthrough" ;;
    none) [ "$brightness" -gt 25 ] || fail "a walkthrough covers the window" ;;
    *) fail "WALKTHROUGH must be shown or none" ;;
esac
