#!/usr/bin/env bash
# Remakes the README's two pictures in docs/ with the project's own screenshot
# tests: the standalone playing a series (pose chords-01) and in ear workout mode
# (pose chords-04), each at its first size, 1000 × 726.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
tools/build.sh
(cd build && ctest -R '^standalone_pose_shots_chords-0[14]$' --output-on-failure)

cp build/tests/plugin/standalone_pose_chords-01-1000x726.png docs/playing.png
cp build/tests/plugin/standalone_pose_chords-04-1000x726.png docs/ear-workout.png
echo "docs/playing.png and docs/ear-workout.png remade"
