#!/usr/bin/env bash
# Sets up, builds both deliverables, installs the VST3 into ~/.vst3 and starts
# the standalone application.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
tools/build.sh --target Harmonaut_Standalone Harmonaut_VST3

artefacts="build/plugin/Harmonaut_artefacts/Release"
mkdir -p ~/.vst3
rm -rf ~/.vst3/"Virel Harmonaut.vst3"
cp -R "$artefacts/VST3/Virel Harmonaut.vst3" ~/.vst3/
echo "Installed ~/.vst3/Virel Harmonaut.vst3"

exec "$artefacts/Standalone/Virel Harmonaut" "$@"
