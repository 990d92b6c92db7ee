#!/usr/bin/env bash
# Builds Zinpod and the baseline into build-bench/ with the benchmarks, then runs them:
# the footprint figures on a private X session, then the edit timing on its own one.
# `bench/run.sh --quick` is a smoke run: 3 runs each, 2 s idle, 3 repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=()
repetitions=9
if [ "${1:-}" = "--quick" ]; then
    quick=(--quick)
    repetitions=3
fi

cmake -S . -B build-bench -G Ninja -DZINPOD_BENCH=ON -DZINPOD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench

echo "== footprint: zinpod beside the baseline tray program"
python3 bench/footprint.py --build-dir build-bench "${quick[@]}"

echo
echo "== edit: InsertAtCaret and the auto-copy on a box at 1,900 of 2,048 units"
runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT
# On no session bus: one started for the display (dbus-x11) would start a notification service.
XDG_RUNTIME_DIR="$runtime_dir" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zinpod-no-bus \
    xvfb-run --auto-servernum --server-args="-nolisten tcp -screen 0 1024x768x24" \
    build-bench/bench/edit_benchmark --benchmark_repetitions="$repetitions"
