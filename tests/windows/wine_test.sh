#!/usr/bin/env bash
# Runs a cross-built test program under Wine (the Windows build's emulator):
#   wine_test.sh PREFIX DLL_FOLDERS PROGRAM [ARGUMENTS...]
#   wine_test.sh PREFIX DLL_FOLDERS --start | --stop
# PREFIX is made on first use, without network and without dialogs; DLL_FOLDERS
# (host paths joined by ':') are where Wine looks for the program's DLLs. --start
# makes it and keeps its wineserver running, booted, until --stop: a server that
# ends 3 s after its last program resets a program that connects as it goes.
set -euo pipefail
prefix=$1
dll_folders=$2
shift 2

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
# Test programs open no windows.
unset DISPLAY WAYLAND_DISPLAY
wine_path=
IFS=: read -r -a folders <<<"$dll_folders"
for folder in "${folders[@]}"; do
    wine_path+="Z:${folder//\//\\};"
done
export WINEPATH=$wine_path

# A prefix counts as made once its wineserver has written the registry out and
# ended; a half-made one (an interrupted run) is made again.
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -e "$prefix.made" ]; then
        rm -rf "$prefix"
        timeout 120 wineboot --init >/dev/null 2>&1
        timeout 60 wineserver -w
        touch "$prefix.made"
    fi
) 9>"$prefix.lock"
case "${1:-}" in
--start)
    # Whatever server the test listing left is ended; the boot's services, which
    # live as long as the new one, get no output of a test to hold open.
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w
    wineserver --persistent </dev/null >/dev/null 2>&1
    timeout 120 wineboot </dev/null >/dev/null 2>&1
    ;;
--stop)
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w
    ;;
*)
    exec wine "$@"
    ;;
esac
