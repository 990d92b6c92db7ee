#!/usr/bin/env bash
# Builds the Debian package in BUILD_DIR, checks the desktop files and the package,
# installs it, checks its hardening, sees the installed program dock its tray icon,
# and removes it again.
# Usage: tests/packaging/check_package.sh BUILD_DIR
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
mkdir -p "$1"
build_dir="$(cd "$1" && pwd)"
app_id=com.sorvelan.Zinpod

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() {
    timeout 600 "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq "$@" </dev/null
}
fail() {
    echo "check_package: $*" >&2
    exit 1
}

# Removing a package that was there before would not leave the machine as it was.
if dpkg-query -W -f='${Status}' zinpod 2>/dev/null | grep -q 'install ok installed'; then
    fail "zinpod is installed already; remove it first (apt-get remove zinpod)"
fi

echo "check_package: desktop entry and metainfo"
desktop-file-validate "$root/packaging/$app_id.desktop"
appstreamcli validate --no-net "$root/packaging/$app_id.metainfo.xml"

# The Release build, to which the preset adds only that a warning stops it: the
# project's own flags must harden it.
echo "check_package: Release build"
cd "$root"
timeout 300 cmake --preset package -B "$build_dir" >/dev/null
timeout 1800 cmake --build "$build_dir"

rm -f "$build_dir"/zinpod_*.deb
(cd "$build_dir" && timeout 300 cpack -G DEB >/dev/null)
debs=("$build_dir"/zinpod_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "cpack made no single zinpod_*.deb"
deb="${debs[0]}"
echo "check_package: built $(basename "$deb")"
dpkg-deb --field "$deb"

echo "check_package: lintian"
lintian_report="$build_dir/lintian.txt"
lintian_status=0
timeout 600 lintian --fail-on error --tag-display-limit 0 "$deb" >"$lintian_report" ||
    lintian_status=$?
cat "$lintian_report"
echo "check_package: lintian: $(grep -c '^E: ' "$lintian_report" || true) errors," \
    "$(grep -c '^W: ' "$lintian_report" || true) warnings"
[ "$lintian_status" -eq 0 ] || fail "lintian failed ($lintian_status)"

installed=false
cleanup() {
    if $installed; then
        echo "check_package: removing zinpod"
        apt_get remove -y zinpod || echo "check_package: could not remove zinpod" >&2
    fi
}
trap cleanup EXIT

echo "check_package: installing"
installed=true
(cd "$build_dir" && apt_get install -y --no-install-recommends "./$(basename "$deb")")

[ -x /usr/bin/zinpod ] || fail "/usr/bin/zinpod is missing or not executable"
# strip must leave the section that the program reads its version from.
readelf --section-headers --wide /usr/bin/zinpod | grep -q ' \.zinpod_version ' ||
    fail "the installed program lost its .zinpod_version section"

echo "check_package: hardening of the installed program"
# Debian's own start files (crti.o, on 12 and 13 alike) carry no CET note, so no
# program linked here is marked for control-flow protection; its code must still be
# built for it.
not_checked=(--nocfprotection)
# Branch protection is AArch64's; Debian 13's hardening-check asks every program for it.
if [ "$(dpkg --print-architecture)" != arm64 ] &&
    [[ $(hardening-check --help 2>&1 || true) == *--nobranchprotection* ]]; then
    not_checked+=(--nobranchprotection)
fi
hardening-check "${not_checked[@]}" /usr/bin/zinpod || fail "the installed program is not hardened"
[ "$(objdump --disassemble /usr/bin/zinpod | grep -c endbr64)" -gt 0 ] ||
    fail "the installed program was built without -fcf-protection"

listing="$(dpkg -L zinpod)"
# Each installed file with what `file` must say about it: an icon of the wrong size
# in a size folder is never picked.
expected_files=(
    "/usr/share/applications/$app_id.desktop|text"
    "/usr/share/metainfo/$app_id.metainfo.xml|XML"
    "/usr/share/icons/hicolor/48x48/apps/$app_id.png|PNG image data, 48 x 48"
    "/usr/share/icons/hicolor/256x256/apps/$app_id.png|PNG image data, 256 x 256"
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg|SVG"
    "/usr/share/doc/zinpod/copyright|text"
    "/usr/share/doc/zinpod/changelog.Debian.gz|gzip compressed data"
)
for entry in "${expected_files[@]}"; do
    path="${entry%%|*}"
    kind="${entry#*|}"
    grep -qxF "$path" <<<"$listing" || fail "dpkg -L zinpod does not list $path"
    file --brief "$path" | grep -qF "$kind" || fail "$path is not '$kind': $(file --brief "$path")"
done

echo "check_package: the installed program docks its icon"
ZINPOD_BINARY=/usr/bin/zinpod timeout 120 python3 - "$root/tests/e2e" <<'EOF'
import sys

sys.path.insert(0, sys.argv[1])
from harness import Session, catches_sigterm, wait_for

with Session(tray=True) as session:
    zinpod = session.start_zinpod()
    # The icon can dock before the program has set up its handling of SIGTERM.
    wait_for(lambda: catches_sigterm(zinpod.pid), timeout=10, what="zinpod handling SIGTERM")
    code = session.terminate()
    if code != 0:
        sys.exit(f"check_package: /usr/bin/zinpod ended with {code} on SIGTERM")
    wait_for(lambda: not session.docked_icons(), timeout=5, what="the icon leaving the tray")
EOF

apt_get remove -y zinpod
installed=false
[ ! -e /usr/bin/zinpod ] || fail "/usr/bin/zinpod is still there after removal"
echo "check_package: passed"
