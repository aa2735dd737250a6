# Sourced by the test scripts that wait for something outside them: a server,
# a window appearing or painting, a process ending. They wait for the event
# itself, never for a fixed time, so a busy machine makes them slower, not red.

# wait_for [-t SECONDS] WHAT COMMAND [ARGS...]: runs the command until it
# succeeds. If it has not after SECONDS (60 unless given, a limit only a hang
# reaches), the script fails, saying what it was waiting for.
wait_for() {
    local limit=60
    if [ "$1" = "-t" ]; then
        limit=$2
        shift 2
    fi
    local what=$1 deadline=$(( SECONDS + limit ))
    shift
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "FAIL: waited $limit s for $what" >&2
            exit 1
        fi
        sleep 0.1
    done
}
