#!/usr/bin/env bash
# Runs every case of the kit's and the window's tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
#
#   tools/check-asan.sh [build-dir]
#
# Builds them in build-dir (default build-fuzz), the folder the saved-state
# fuzzer is built in (tools/build-sanitized.sh): after the fuzzer, they add only
# their own sources. The memory tests, which bring their own allocation
# functions, and the update check, which mostly waits on its test servers, are
# left out.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-fuzz}")
programs=(ui_tests ui_widget_tests ui_settings_tests ui_walkthrough_tests editor_tests editor_menu_tests)

"$root/tools/build-sanitized.sh" "$build" "${programs[@]}"

# The GUI tests need a display; give them a virtual one when there is none.
wrap=()
[ -n "${DISPLAY:-}" ] || wrap=(xvfb-run -a -s "-screen 0 1280x900x24")

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tools/ubsan-suppressions.txt:${UBSAN_OPTIONS:-}"

# JUCE unloads libX11 when it shuts down, and with it the only references to
# the locale tables libX11 keeps for the life of a process: loaded from the
# start, it stays, and the leak checker sees those tables still held.
pattern="^($(IFS='|'; echo "${programs[*]}"))(\.|$)"
cd "$build"
"${wrap[@]}" env LD_PRELOAD=libX11.so.6 ctest --output-on-failure -j "$(nproc)" -R "$pattern"
