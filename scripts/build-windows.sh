#!/usr/bin/env bash
# Cross-builds Zinpod for 64-bit Windows: build-windows/Zinpod/ holds zinpod.exe with
# the DLLs it needs, build-windows/Zinpod-<version>-setup.exe is the installer.
# Builds the cross Qt first when it is not cached yet (scripts/build-windows-qt.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}

scripts/build-windows-qt.sh
qt=$(scripts/build-windows-qt.sh --print-prefix)
# A build directory keeps the Qt it was first configured with: start it anew for another.
if [ -e "$build/CMakeCache.txt" ] && ! grep -qF "$qt/" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
ZINPOD_WINDOWS_QT=$qt cmake --preset windows -B "$build" >/dev/null
cmake --build "$build"
echo "build-windows: $build/Zinpod/zinpod.exe and $(ls "$build"/Zinpod-*-setup.exe)"
