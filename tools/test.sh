#!/usr/bin/env bash
# Sets up, builds everything and runs every test: the Linux build (build/) with
# the ThreadSanitizer, fuzzing and AddressSanitizer runs, then the 64-bit Windows build
# (build-windows/) with its tests and runs of the synthesizer benchmark and the
# window's benchmark at the largest size and at 150 % under Wine. HARMONAUT_SKIP_WINDOWS=1
# leaves Windows out for a quick local run.
set -euo pipefail
cd "$(dirname "$0")/.."

windows=true
[ -z "${HARMONAUT_SKIP_WINDOWS:-}" ] || windows=false

if $windows; then tools/setup.sh --windows; else tools/setup.sh; fi

# The GUI tests need a display; give them a virtual one when there is none.
wrap=()
[ -n "${DISPLAY:-}" ] || wrap=(xvfb-run -a -s "-screen 0 1280x900x24")

# A new warning in the project's own code fails the run, on both platforms.
export HARMONAUT_WERROR=ON

# Both platforms run, whatever the first one's result; either failing fails.
status=0
tools/build.sh
(cd build && "${wrap[@]}" ctest --output-on-failure -j "$(nproc)") || status=1

# The message/audio hand-off under ThreadSanitizer, in a build folder of its own.
tools/check-tsan.sh || status=1

# The saved-state reader under libFuzzer with AddressSanitizer and UBSan, for about a minute.
tools/check-fuzz.sh build-fuzz 60 || status=1

# The kit's and the window's tests under AddressSanitizer and UBSan, built beside the fuzzer.
tools/check-asan.sh build-fuzz || status=1

if $windows; then
    tools/build-windows.sh

    # Smoke runs of the synthesizer benchmark on the Windows kernels and of the
    # window's paints at the largest size and at 150 % on the Windows heap, printing their figures.
    wine_run=(tests/support/wine-run.sh "$PWD/build-windows/wine-benchmark" /usr/lib/wine/wine64)
    "${wine_run[@]}" "$PWD/build-windows/benchmarks/synth_benchmark.exe" || status=1
    "${wine_run[@]}" "$PWD/build-windows/benchmarks/window_benchmark.exe" --short || status=1
    "${wine_run[@]}" --end

    (cd build-windows && "${wrap[@]}" ctest --output-on-failure -j "$(nproc)") || status=1
else
    echo "Windows build and tests skipped (HARMONAUT_SKIP_WINDOWS)"
fi

exit $status
