#!/usr/bin/env bash
# Sets up, builds and runs every test on each Debian release asked for, stage by stage:
#   root        the release's root (scripts/release-root.sh), made once and cached;
#               on every release but this machine's, whose stages run in that root
#   set-up      the packages the build and the tests need
#   1 suite     unit, widget (offscreen) and end-to-end tests
#   lint        the layout of every C++ file, and clang-tidy's checks on that build
#   2 sanitizers  the unit and widget tests again under AddressSanitizer and UBSan, and
#               the abuse test of other clients' MULTIPLE requests against that build
#   3 fuzz      the fuzz targets, for a bounded time each
#   4 package   the Debian package: validated, built, installed, started, removed
#   5 windows   the Windows build: cross-built with Qt built from Debian 13's own Qt
#               source; its tests and its installer under Wine
# The stage list below says which releases each stage runs on. The releases run side
# by side, each its stages in order, going on when one fails; their end-to-end tests
# take turns, as they are timed against what the desktop shows. Output lines start
# with their release. The run ends with a summary of every stage and its time, and
# exits non-zero when any failed. A skipped test fails; a stage that cannot run on a
# release (Windows without Wine) says why and counts as not applicable. Every build
# is made with a preset of CMakePresets.json, in the release's build directory.
#   scripts/test.sh [--releases "12 13 testing"]
# The releases are 12 (this machine's), 13 and testing; by default ZINPOD_RELEASES, or
# "12 13". CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL bound the jobs of the
# builds and of the tests (each by default the number of processors).
set -uo pipefail
cd "$(dirname "$0")/.."
export CI=true
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
NOT_APPLICABLE=77 # a stage's exit code where it cannot run on the release
host_release=$(. /etc/os-release && echo "${VERSION_ID:-}")

# name|releases it runs on|function|what it does
stages=(
    "root|13 testing|make_root|the release's root, made once and cached"
    "set-up|12 13 testing|setup|the packages the build and the tests need"
    "1 suite|12 13 testing|suite|unit, widget and end-to-end tests"
    "lint|12|lint|the layout of every C++ file, and clang-tidy's checks on the suite's build"
    "2 sanitizers|12|sanitizers|unit and widget tests, and the MULTIPLE abuse test, under ASan and UBSan"
    "3 fuzz|12|fuzz|the fuzz targets, 10 to 30 s each"
    "4 package|12 13 testing|package|the Debian package built, checked, installed, started and removed"
    "5 windows|13 testing|windows|the Windows build and its tests under Wine"
)

# A build directory of the release: build, build-package... on this machine's,
# build-debian13, build-debian13-package... in a root (ZINPOD_BUILD_DIR).
build_dir() {
    echo "${ZINPOD_BUILD_DIR:-build}${1:+-$1}"
}

# Runs the rest of its arguments while no other lane of this run runs what takes the
# turn NAME, on this machine or in a root: the run's directory is in the cache, which
# roots share.
in_turn() {
    local lock=$ZINPOD_TEST_RUN/$1.lock
    shift
    # The wait counts in the stage's time: it is said.
    # shellcheck disable=SC2016 # for the inner shell to expand
    flock "$lock" bash -c 'waited=$(($(date +%s) - $1))
        [ "$waited" -lt 5 ] || echo "test: waited $waited s for the turn of another release"
        shift
        exec "$@"' in_turn "$(date +%s)" "$@"
}

# The end-to-end tests of one release at a time: they are timed against what the
# desktop shows.
one_desktop_at_a_time() {
    in_turn desktops "$@"
}

# Builds, fuzzing and the making of a root give way to the other releases' desktop
# tests, which run meanwhile and are timed against what a desktop shows.
giving_way() {
    nice -n 10 ionice -c 2 -n 7 "$@"
}

# This machine's packages, which a root is made with, by one apt at a time.
host_packages() {
    in_turn host-packages scripts/setup.sh
}

make_root() {
    host_packages
    giving_way scripts/release-root.sh "$release" true
}

setup() {
    if [ -n "${ZINPOD_BUILD_DIR:-}" ]; then
        # In a root, which runs without network: the set-up must find everything there.
        scripts/setup.sh
    else
        host_packages
    fi
}

suite() {
    local build
    build=$(build_dir)
    cmake --preset suite -B "$build" >/dev/null
    giving_way cmake --build "$build"
    one_desktop_at_a_time ctest --test-dir "$build" --output-on-failure
}

lint() {
    giving_way scripts/lint.sh "$(build_dir)"
}

sanitizers() {
    local build
    build=$(build_dir sanitize)
    cmake --preset sanitize -B "$build" >/dev/null
    giving_way cmake --build "$build"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir "$build" --output-on-failure -E '^e2e\.'
}

fuzz() {
    local build
    build=$(build_dir fuzz)
    cmake --preset fuzz -B "$build" >/dev/null
    # Each target with its seconds: the checks of what other programs send find nothing
    # new after a few seconds.
    local targets=(insertion version_data bus_address bus_handshake menu_call multiple_request selection_answer)
    local -A seconds=([insertion]=30 [version_data]=30 [bus_address]=15 [bus_handshake]=15 [menu_call]=15
        [multiple_request]=10 [selection_answer]=10)
    giving_way cmake --build "$build" --target "${targets[@]/%/_fuzz}"
    for target in "${targets[@]}"; do
        work=$(mktemp -d)
        echo "fuzz: $target for ${seconds[$target]} s"
        if ! giving_way "$build/fuzz/${target}_fuzz" -max_total_time="${seconds[$target]}" -print_final_stats=1 \
            -artifact_prefix="$work/" "$work" "fuzz/corpus/$target" >"$work/log" 2>&1; then
            tail -n 40 "$work/log"
            return 1
        fi
        grep -E '^(stat::number_of_executed_units|Done)' "$work/log"
        rm -rf "$work"
    done
}

package() {
    giving_way tests/packaging/check_package.sh "$(build_dir package)"
}

# In the Debian 13 root: Qt for Windows is cross-built from that release's Qt, with
# Debian's fixes, and its Wine runs the tests.
windows() {
    if ! command -v wine >/dev/null; then
        echo "windows: not applicable: this release has no Wine to run the tests in"
        return "$NOT_APPLICABLE"
    fi
    local build
    build=$(build_dir windows)
    giving_way scripts/build-windows.sh "$build"
    one_desktop_at_a_time ctest --test-dir "$build" --output-on-failure
}

# Inside a root: one stage's function, which the release's lane asked for.
if [ "${1:-}" = --stage ]; then
    for stage in "${stages[@]}"; do
        IFS='|' read -r _ _ function _ <<<"$stage"
        if [ "$function" = "${2:-}" ]; then
            set -e
            "$function"
            exit 0
        fi
    done
    echo "test: no stage runs $2" >&2
    exit 2
fi

releases=${ZINPOD_RELEASES:-12 13}
if [ "${1:-}" = --releases ] && [ $# -eq 2 ]; then
    releases=$2
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--releases \"12 13 testing\"]" >&2
    exit 2
fi
for release in $releases; do
    case $release in
        12 | 13 | testing) ;;
        *) echo "test: no release $release: 12, 13 or testing" >&2; exit 2 ;;
    esac
done

duration() {
    printf '%dm %02ds' $(($1 / 60)) $(($1 % 60))
}

# Runs one stage of the release: on this machine for its own release and for making
# a root, in the release's root otherwise.
run_stage() {
    local function=$1
    if [ "$release" = "$host_release" ] || [ "$function" = make_root ]; then
        # A subshell of its own, so that its first failing command ends the stage only.
        (set -e; "$function")
    else
        scripts/release-root.sh "$release" CI=true CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL" \
            CTEST_PARALLEL_LEVEL="$CTEST_PARALLEL_LEVEL" ZINPOD_TEST_RUN="$ZINPOD_TEST_RUN" \
            scripts/test.sh --stage "$function" </dev/null
    fi
}

# The release's stages in order; each one's name, result and time as a line of `results`.
run_release() {
    local name runs_on function description stage_started status result elapsed no_root=false
    for stage in "${stages[@]}"; do
        IFS='|' read -r name runs_on function description <<<"$stage"
        [[ " $runs_on " == *" $release "* ]] || continue
        echo "==> $name: $description"
        stage_started=$SECONDS
        if $no_root; then
            status=1
            echo "test: not run, as the root could not be made"
        else
            run_stage "$function"
            status=$?
        fi
        case $status in
            0) result=passed ;;
            "$NOT_APPLICABLE") result="not applicable" ;;
            *) result="FAILED ($status)" ;;
        esac
        [ "$function" != make_root ] || [ "$status" -eq 0 ] || no_root=true
        elapsed=$(duration $((SECONDS - stage_started)))
        echo "<== $name: $result in $elapsed"
        printf '%-8s %-14s %-16s %s\n' "$release" "$name" "$result" "$elapsed" >>"$results"
    done
}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/zinpod
mkdir -p "$cache"
ZINPOD_TEST_RUN=$(mktemp -d "$cache/test-run-XXXXXX")
export ZINPOD_TEST_RUN
trap 'rm -rf "$ZINPOD_TEST_RUN"' EXIT
started=$SECONDS
lanes=()
for release in $releases; do
    results=$ZINPOD_TEST_RUN/$release
    : >"$results"
    # Each line as it comes, marked with its release.
    run_release 2>&1 | sed -u "s/^/$release | /" &
    lanes+=($!)
done
wait "${lanes[@]}"

echo
echo "== summary"
summary=()
for release in $releases; do
    mapfile -t -O "${#summary[@]}" summary <"$ZINPOD_TEST_RUN/$release"
done
printf '%s\n' "${summary[@]}"
failed=$(printf '%s\n' "${summary[@]}" | grep -c ' FAILED (')
not_applicable=$(printf '%s\n' "${summary[@]}" | grep -c ' not applicable ')
echo "total $(duration $((SECONDS - started))): $failed of ${#summary[@]} stages failed," \
    "$not_applicable not applicable"
[ "$failed" -eq 0 ]
