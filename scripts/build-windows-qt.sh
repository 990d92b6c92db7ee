#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows (mingw-w64) from the source of the Qt
# this release installs (qt6-base-dev), with Debian's patches, and with that Qt's
# tools, once: the result is cached outside the work tree, keyed by the Debian
# version, the configure line, the toolchain file and the compilers, and reused.
#   scripts/build-windows-qt.sh                 build when missing
#   scripts/build-windows-qt.sh --print-prefix  print where it is (or will be)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# The Debian version names the patches too: a security update builds anew.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version#*:}
qt_version=${qt_version%%[+~-]*}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zinpod
jobs=$(nproc)
[ "$jobs" -le 12 ] || jobs=12

# Only what Zinpod needs: Core, Gui, Widgets and the Windows plugins (Windows draws
# the fonts itself; no JPEG, PDF or Markdown). OpenGL stays (the Windows platform
# plugin needs it); Debian's source has no wintab.h.
configure=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=$host_cmake_dir
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_freetype=OFF
)

key=$( (echo "$debian_version"; printf '%s\n' "${configure[@]}"; cat "$toolchain"
    dpkg-query -W g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev) | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-mingw-$key

if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -e "$prefix/.complete" ]; then
    echo "qt-windows: using the cached Qt $qt_version for Windows in $prefix"
    exit 0
fi

work=$cache/build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log=$work/build.log
started=$(date +%s)
echo "qt-windows: building Qt $qt_version for Windows into $prefix" \
    "(not cached yet; about 4 minutes with 12 jobs, 20 with 2; log in $log)"

fail() {
    echo "qt-windows: $1 failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
}

# The source as a release root holds it (its runs have no network), else from the archive.
dsc=/usr/src/qt6-base/qt6-base_${debian_version#*:}.dsc
if [ ! -e "$dsc" ]; then
    (cd "$work" && apt-get source --download-only "qt6-base=$debian_version") >>"$log" 2>&1 ||
        fail "apt-get source"
    dsc=$work/$(basename "$dsc")
fi
source_dir=$work/source
dpkg-source -x "$dsc" "$source_dir" >>"$log" 2>&1 || fail "unpacking the source"

# The Qt prefix keeps its own copy of the toolchain: Qt's qt-cmake loads it from
# there, whichever work tree built it.
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${configure[@]}" >>"$log" 2>&1 || fail "configure"

# One progress line per tenth of the build.
progress() {
    local line shown=0 tenth
    while IFS= read -r line; do
        echo "$line" >>"$log"
        [[ $line =~ ^\[\ *([0-9]+)% ]] || continue
        tenth=$((BASH_REMATCH[1] / 10))
        if [ "$tenth" -gt "$shown" ]; then
            shown=$tenth
            echo "qt-windows: $((tenth * 10))% built ($(($(date +%s) - started)) s)"
        fi
    done
}
NINJA_STATUS='[%p %f/%t] ' cmake --build "$work/build" -j "$jobs" 2>&1 | progress ||
    fail "building"
cmake --install "$work/build" >>"$log" 2>&1 || fail "installing"
touch "$prefix/.complete"
rm -rf "$work"
echo "qt-windows: Qt $qt_version for Windows built in $(($(date +%s) - started)) s"
