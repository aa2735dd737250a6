#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only the packages that are
# missing, through sudo when not root) and prepares the piano recordings.
# With --windows, also what the 64-bit Windows build and its tests under Wine
# need, including the libraries built from Debian's sources.
set -euo pipefail
cd "$(dirname "$0")/.."

windows=false
[ "${1:-}" = "--windows" ] && windows=true

packages=(
    # the build
    g++ cmake ninja-build pkgconf ccache juce-modules-source ca-certificates libx11-dev
    # the tests
    libgtest-dev googletest xvfb xauth x11-utils imagemagick clang libclang-rt-14-dev
    # the update check's test server, in namespaces of its own
    openssl iproute2 util-linux
    # the piano renderer, for checkouts without the shared recordings
    python3 fluidsynth musescore-general-soundfont-small sox libsox-fmt-base vorbis-tools
)
if $windows; then
    packages+=(g++-mingw-w64-x86-64 libz-mingw-w64-dev wine64 dpkg-dev)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The FreePats recordings beside the checkout are used when present (the
# build finds them itself); otherwise render our own set once.
if [ ! -f ../shared/assets/piano/p060_soft.ogg ]; then
    if [ ! -f .assets/piano/SOURCE.txt ] || [ "$(ls .assets/piano/*.ogg 2>/dev/null | wc -l)" -ne 66 ]; then
        echo "Rendering the piano recordings into .assets/piano"
        rm -rf .assets/piano
        tools/render-piano.sh .assets/piano.partial
        mv .assets/piano.partial .assets/piano
    fi
fi

if $windows; then
    tools/windows/setup-libraries.sh
fi
