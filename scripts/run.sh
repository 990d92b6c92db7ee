#!/usr/bin/env bash
# Sets up, builds and starts Zinpod (in build/, or the directory ZINPOD_BUILD_DIR
# names, as in a root of another release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZINPOD_BUILD_DIR:-build}
scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zinpod
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: there is no desktop here (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "run: scripts/screenshots.py shows Zinpod at work on a virtual X server instead."
    exit 1
fi
exec "$build/zinpod"
