#!/usr/bin/env bash
# Holds every C++ file of src, tests, bench, fuzz and tools to the build's habits:
# laid out as .clang-format says, and no finding of the checks .clang-tidy names (on
# what the Linux build compiles; the Windows files and the benchmarks are laid out only).
#   scripts/lint.sh [BUILD_DIR]   a built tree (build/ by default), whose compile
#                                 commands and generated headers clang-tidy reads
# The layout is clang-format 14's, Debian 12's, in which the tree is written: later
# versions lay some lines out otherwise. clang-tidy 14 cannot parse libstdc++ 12's
# ranges in display.cpp and input_box.cpp (views::split of a string_view,
# partition_point over an iota view): they are laid out, not tidied.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
started=$SECONDS

for tool in clang-format-14 run-clang-tidy-14 clang-tidy-14; do
    command -v "$tool" >/dev/null ||
        { echo "lint: $tool is missing (scripts/setup.sh installs it on Debian 12)" >&2; exit 1; }
done
[ -e "$build/compile_commands.json" ] ||
    { echo "lint: $build/compile_commands.json is missing: configure and build first" >&2; exit 1; }

mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | sort)
echo "lint: the layout of ${#files[@]} files"
clang-format-14 --dry-run --Werror "${files[@]}"

echo "lint: clang-tidy's checks"
ours="^$root/(src|tests|bench|fuzz|tools)/"
untidied="^$root/(src/platform/process/linux/display|src/ui/widgets/input_box)\.cpp$"
# Of clang's own warnings only those .clang-tidy names count (-Wno-error): the rest
# are the compiler's of the build to give. Any finding fails.
if ! run-clang-tidy-14 -quiet -p "$build" -j 6 -clang-tidy-binary clang-tidy-14 \
    -extra-arg=-Wno-error -header-filter="$ours" \
    "(?!$untidied)$ours" >"$build/lint-tidy.log" 2>&1; then
    # run-clang-tidy always asks for colours.
    sed 's/\x1b\[[0-9;]*m//g' "$build/lint-tidy.log" |
        grep -v '^clang-tidy-14 \|^[0-9]* warnings\? generated\|^[0-9]* warnings and' >&2
    exit 1
fi
echo "lint: clean in $((SECONDS - started)) s"
