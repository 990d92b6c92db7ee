#!/usr/bin/env bash
# Builds Zinpod and the baseline into build-bench/ with the benchmarks, then runs them:
# the start figures, the footprint and the memory over quick copies on a private X
# session each, then the edit timing on the offscreen platform and on an X display of
# its own.
# `bench/run.sh --quick` is a smoke run: 3 runs each, 2 s idle, 200 quick copies, 3
# repetitions.
# `bench/run.sh --before BUILD_DIR` runs another build of Zinpod beside this one
# (the start, footprint and quick-copy figures; its own edit_benchmark, if built, after
# this one's).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=()
before=()
runs=21
repetitions=9
quick_copies=2000
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) quick=(--quick) runs=3 repetitions=3 quick_copies=200 ;;
    --before) before=(--before "$(cd "$2" && pwd)") && shift ;;
    *) echo "usage: $0 [--quick] [--before BUILD_DIR]" >&2 && exit 2 ;;
    esac
    shift
done

cmake -S . -B build-bench -G Ninja -DZINPOD_BENCH=ON -DZINPOD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench

# Debian's own interpreter, which python3-xlib and python3-gi serve.
echo "== start: zinpod beside the baseline tray program, in three bus situations"
/usr/bin/python3 bench/startup.py --build-dir build-bench --runs "$runs" "${before[@]}"

echo
echo "== footprint: zinpod beside the baseline tray program"
/usr/bin/python3 bench/footprint.py --build-dir build-bench "${quick[@]}" "${before[@]}"

echo
echo "== memory over quick copies through the tray menu: zinpod beside the baseline tray program"
/usr/bin/python3 bench/footprint.py --build-dir build-bench --quick-copies "$quick_copies" "${before[@]}"

echo
echo "== resident memory by mapping: zinpod beside the baseline tray program"
/usr/bin/python3 bench/mappings.py --build-dir build-bench "${before[@]}"

runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT
edit_benchmarks=(build-bench/bench/edit_benchmark)
if [ ${#before[@]} -gt 0 ] && [ -x "${before[1]}/bench/edit_benchmark" ]; then
    edit_benchmarks+=("${before[1]}/bench/edit_benchmark")
fi
for benchmark in "${edit_benchmarks[@]}"; do
    echo
    echo "== edit: InsertAtCaret and the auto-copy on a full box ($benchmark)"
    echo "-- the clipboard stubbed, offscreen"
    XDG_RUNTIME_DIR="$runtime_dir" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zinpod-no-bus \
        QT_QPA_PLATFORM=offscreen \
        "$benchmark" --benchmark_repetitions="$repetitions" \
        --benchmark_filter='stubbed|core_rule'
    echo "-- the X clipboard, on Xvfb"
    XDG_RUNTIME_DIR="$runtime_dir" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zinpod-no-bus \
        xvfb-run --auto-servernum --server-args="-nolisten tcp -screen 0 1024x768x24" \
        "$benchmark" --benchmark_repetitions="$repetitions" \
        --benchmark_filter='system|core_rule'
done
