#!/usr/bin/env bash
# Sets up, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
tools/build.sh

# The GUI tests need a display; give them a virtual one when there is none.
wrap=()
[ -n "${DISPLAY:-}" ] || wrap=(xvfb-run -a -s "-screen 0 1280x900x24")
(cd build && "${wrap[@]}" ctest --output-on-failure -j "$(nproc)")

# The message/audio hand-off under ThreadSanitizer, in a build folder of its own.
tools/check-tsan.sh

# The saved-state reader under libFuzzer with AddressSanitizer and UBSan, for about a minute.
tools/check-fuzz.sh build-fuzz 60
