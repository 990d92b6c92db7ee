#!/usr/bin/env bash
# Sets up, builds and runs every test; exits non-zero on any failure.
#   1. the whole suite: unit, widget (offscreen) and end-to-end (Xvfb) tests
#   2. the unit and widget tests again under AddressSanitizer and UBSan
#   3. the fuzz targets, for a bounded time each
#   4. the Debian package: validated, built, installed, started, removed
#   5. the Windows build: cross-built; its unit tests, the program and its installer under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure --parallel "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINPOD_SANITIZE=ON >/dev/null
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" -E '^e2e\.'

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZINPOD_FUZZ=ON -DZINPOD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target insertion_fuzz version_data_fuzz
for target in insertion version_data; do
    work=$(mktemp -d)
    echo "fuzz: $target for 30 s"
    if ! build-fuzz/fuzz/${target}_fuzz -max_total_time=30 -print_final_stats=1 \
        -artifact_prefix="$work/" "$work" "fuzz/corpus/$target" >"$work/log" 2>&1; then
        tail -n 40 "$work/log"
        exit 1
    fi
    grep -E '^(stat::number_of_executed_units|Done)' "$work/log"
    rm -rf "$work"
done

tests/packaging/check_package.sh build-package

scripts/build-windows.sh build-windows
ctest --test-dir build-windows --output-on-failure --parallel "$jobs"
