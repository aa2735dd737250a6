#!/usr/bin/env bash
# Builds the libraries that JUCE takes from the system (libogg, libvorbis,
# libpng, libjpeg-turbo) as static 64-bit Windows libraries from Debian's own
# source packages, into .cache/windows/libraries. Debian ships mingw builds of
# zlib only. Skips the work when the cache was built by this very script and
# toolchain. A private apt configuration fetches the sources, so the machine's
# apt set-up stays untouched.
set -euo pipefail
cd "$(dirname "$0")/../.."

root=$PWD
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
cache="$root/.cache/windows"
prefix="$cache/libraries"
stamp="$prefix/.built-by"
key=$(cat "$0" "$toolchain" | sha256sum | cut -d' ' -f1)

[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] && exit 0

echo "Building the Windows libraries into ${prefix#"$root"/}"
work="$cache/work"
rm -rf "$prefix" "$work"
mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

cat > "$work/apt/sources/bookworm-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF

apt_private=(
    -o Dir::Etc::SourceList=/dev/null
    -o "Dir::Etc::SourceParts=$work/apt/sources"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o Acquire::Languages=none
)
# As root, apt would hand downloads to its sandbox user, who cannot write here.
[ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)

apt-get -q "${apt_private[@]}" update > "$work/apt.log"
(cd "$work/src" && apt-get -q "${apt_private[@]}" source libogg libvorbis libpng1.6 libjpeg-turbo >> "$work/apt.log" 2>&1) \
    || { cat "$work/apt.log" >&2; exit 1; }

build() {
    local name=$1
    shift
    local source
    source=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$name-*")
    cmake -S "$source" -B "$work/build/$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" > "$work/$name.log" 2>&1 \
        && cmake --build "$work/build/$name" --target install >> "$work/$name.log" 2>&1 \
        || { cat "$work/$name.log" >&2; echo "building $name for Windows failed" >&2; exit 1; }
    echo "  $(basename "$source")"
}

# Configuring for mingw is the slow part; three independent chains side by side.
pids=()
{ build libogg && build libvorbis; } & pids+=($!)
build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF & pids+=($!)
build libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF & pids+=($!)
for pid in "${pids[@]}"; do wait "$pid"; done

# JUCE's JPEG loader defines JPEG_INTERNALS, which needs jpegint.h.
cp "$(find "$work/src" -maxdepth 2 -path '*/libjpeg-turbo-*/jpegint.h')" "$prefix/include/"

# JUCE includes jpeglib.h inside a namespace after <windows.h>; mingw's
# jconfig.h then skips its "boolean" typedef (rpcndr.h has one at global
# scope), leaving the namespace without it. The typedef is the same type, so
# it can be unconditional.
sed -i '/#ifndef __RPCNDR_H__/,/#endif/c\typedef unsigned char boolean;' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;$' "$prefix/include/jconfig.h" \
    || { echo "jconfig.h did not take the boolean typedef" >&2; exit 1; }

rm -rf "$work"
echo "$key" > "$stamp"
