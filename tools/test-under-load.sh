#!/usr/bin/env bash
# Runs the Linux half of the test command on a machine made busy on purpose:
# a CPU hog on every core while CTest runs twice as many tests at once as
# there are cores, then the ThreadSanitizer and fuzzing runs; RUNS times in a
# row (default 3). Prints each run's time and result. A test that fails here
# and passes alone waits for time where it should wait for an event.
# Not part of the test command. Usage: tools/test-under-load.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
cores=$(nproc)
export HARMONAUT_WERROR=ON
tools/build.sh > /dev/null

hogs=()
stop_hogs() { [ ${#hogs[@]} -eq 0 ] || kill "${hogs[@]}" 2> /dev/null || true; }
trap stop_hogs EXIT
for _ in $(seq "$cores"); do
    (while :; do :; done) &
    hogs+=($!)
done

wrap=()
[ -n "${DISPLAY:-}" ] || wrap=(xvfb-run -a -s "-screen 0 1280x900x24")

summary=()
for run in $(seq "$runs"); do
    log="build/test-under-load-$run.log"
    start=$SECONDS
    status=0
    {
        (cd build && "${wrap[@]}" ctest --output-on-failure -j $(( 2 * cores ))) || status=1
        tools/check-tsan.sh || status=1
        tools/check-fuzz.sh build-fuzz 60 || status=1
    } > "$log" 2>&1
    result=$(grep -E "tests passed|tests failed" "$log" | tail -n1)
    summary+=("run $run: $(( SECONDS - start )) s, status $status, ctest: $result ($log)")
    echo "${summary[-1]}"
done

printf '%s\n' "${summary[@]}"
