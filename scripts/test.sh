#!/usr/bin/env bash
# Sets up, builds and runs every test, stage by stage:
#   1. the whole suite: unit, widget (offscreen) and end-to-end (Xvfb) tests
#   2. the unit and widget tests again under AddressSanitizer and UBSan, and the
#      abuse test of other clients' MULTIPLE requests against that build
#   3. the fuzz targets, for a bounded time each
#   4. the Debian package: validated, built, installed, started, removed
#   5. the Windows build: cross-built; its unit tests, the program and its installer under Wine
# Each stage runs whatever the ones before it gave; the run ends with a summary of
# every stage and its time, and exits non-zero when any failed. A skipped test fails.
set -uo pipefail
cd "$(dirname "$0")/.."
export CI=true
jobs=$(nproc)

setup() {
    scripts/setup.sh
}

suite() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build
    ctest --test-dir build --output-on-failure --parallel "$jobs"
}

sanitizers() {
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINPOD_SANITIZE=ON >/dev/null
    cmake --build build-sanitize
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" -E '^e2e\.'
}

fuzz() {
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZINPOD_FUZZ=ON -DZINPOD_TESTS=OFF >/dev/null
    # Each target with its seconds: the checks of what other programs send find nothing
    # new after a few seconds.
    local targets=(insertion version_data bus_address bus_handshake menu_call multiple_request selection_answer)
    local -A seconds=([insertion]=30 [version_data]=30 [bus_address]=15 [bus_handshake]=15 [menu_call]=15
        [multiple_request]=10 [selection_answer]=10)
    cmake --build build-fuzz --target "${targets[@]/%/_fuzz}"
    for target in "${targets[@]}"; do
        work=$(mktemp -d)
        echo "fuzz: $target for ${seconds[$target]} s"
        if ! build-fuzz/fuzz/${target}_fuzz -max_total_time="${seconds[$target]}" -print_final_stats=1 \
            -artifact_prefix="$work/" "$work" "fuzz/corpus/$target" >"$work/log" 2>&1; then
            tail -n 40 "$work/log"
            return 1
        fi
        grep -E '^(stat::number_of_executed_units|Done)' "$work/log"
        rm -rf "$work"
    done
}

package() {
    tests/packaging/check_package.sh build-package
}

# In the Debian 13 root: Qt for Windows is cross-built from that release's Qt, with
# Debian's fixes, and its Wine runs the tests.
windows() {
    scripts/release-root.sh 13 sh -c 'scripts/build-windows.sh build-windows &&
        ctest --test-dir build-windows --output-on-failure --parallel "$1"' windows "$jobs"
}

# name|function|what it does
stages=(
    "set-up|setup|the packages the build and the tests need"
    "1 suite|suite|unit, widget and end-to-end tests"
    "2 sanitizers|sanitizers|unit and widget tests, and the MULTIPLE abuse test, under ASan and UBSan"
    "3 fuzz|fuzz|the fuzz targets, 10 to 30 s each"
    "4 package|package|the Debian package built, checked, installed, started and removed"
    "5 windows|windows|the Windows build and its tests under Wine"
)

duration() {
    printf '%dm %02ds' $(($1 / 60)) $(($1 % 60))
}

results=()
failed=0
started=$SECONDS
for stage in "${stages[@]}"; do
    IFS='|' read -r name function description <<<"$stage"
    echo "==> $name: $description"
    stage_started=$SECONDS
    # A subshell of its own, so that its first failing command ends the stage only.
    (set -e; "$function")
    status=$?
    elapsed=$(duration $((SECONDS - stage_started)))
    if [ "$status" -eq 0 ]; then
        result=passed
    else
        result="FAILED ($status)"
        failed=$((failed + 1))
    fi
    echo "<== $name: $result in $elapsed"
    results+=("$(printf '%-14s %-12s %s' "$name" "$result" "$elapsed")")
done

echo
echo "== summary"
printf '%s\n' "${results[@]}"
echo "total $(duration $((SECONDS - started))): $failed of ${#stages[@]} stages failed"
[ "$failed" -eq 0 ]
