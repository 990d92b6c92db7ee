#!/usr/bin/env bash
# Builds and tests Zinpod on another Debian release from this machine: a root of
# that release with everything scripts/setup.sh installs there, made once from the
# archive this machine's apt uses and cached outside the work tree (keyed by this
# script and the set-up), and a command run in it through scripts/enter-root.sh.
#   scripts/release-root.sh RELEASE [NAME=VALUE...] [COMMAND [ARG...]]  (a shell by default)
#   scripts/release-root.sh RELEASE --print-root                        where it is (or will be)
# RELEASE is 13 (or trixie) or testing. Inside, ZINPOD_BUILD_DIR names the release's
# own build directory (build-debian13, build-testing), which the tests and scripts
# use for build/: the host's build directories belong to the host's release.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case ${1:-} in
    13 | trixie) suite=trixie build_dir=build-debian13 ;;
    testing) suite=testing build_dir=build-testing ;;
    *)
        echo "usage: $0 13|trixie|testing [--print-root | [NAME=VALUE...] [COMMAND [ARG...]]]" >&2
        exit 2
        ;;
esac
shift
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zinpod
key=$( (echo "$suite"; cat "$here/release-root.sh" "$here/setup.sh") | sha256sum | cut -c1-12)
root=$cache/root-$suite-$key

if [ "${1:-}" = --print-root ]; then
    echo "$root"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "release-root: needs root (debootstrap, mounts, namespaces)" >&2; exit 1; }

# The archive of this machine's own release, where apt finds it: the other
# releases come from the same one.
archive_of() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")$1
    apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' "Codename: $codename" | head -n 1
}

# One deb822 entry, binaries and sources, of each suite the archive has.
sources_entry() {
    local uri=$1 suites=() suite
    shift
    for suite in "$@"; do
        if wget -q --spider --timeout=20 --tries=2 "${uri}dists/$suite/InRelease"; then
            suites+=("$suite")
        fi
    done
    [ ${#suites[@]} -gt 0 ] || return 0
    printf 'Types: deb deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n\n' "$uri" \
        "${suites[*]}" /usr/share/keyrings/debian-archive-keyring.gpg
}

step() {
    echo "release-root: $1 ($((SECONDS - step_started)) s)"
    step_started=$SECONDS
}

make_root() {
    local log=$root.log archive security
    archive=$(archive_of '')
    security=$(archive_of -security)
    [ -n "$archive" ] || { echo "release-root: apt names no archive of this machine's release" >&2; exit 1; }
    rm -rf "$root"
    echo "release-root: making a $suite root from $archive in $root (log in $log)"
    step_started=$SECONDS
    if ! debootstrap --variant=minbase "$suite" "$root" "$archive" >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        exit 1
    fi
    step "debootstrap done"

    rm "$root/etc/apt/sources.list"
    { sources_entry "$archive" "$suite" "$suite-updates"
      [ -z "$security" ] || sources_entry "$security" "$suite-security"
    } >"$root/etc/apt/sources.list.d/debian.sources"
    # Testing's Release files are not renewed when it stands still, and go past
    # their Valid-Until.
    [ "$suite" != testing ] ||
        echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99zinpod-valid-until"
    # The packages' own services stay down: each test starts what it needs itself.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod +x "$root/usr/sbin/policy-rc.d"

    # The tests' compositors run as uid 1000 of a user namespace; sway's XWayland
    # refuses every client of a uid that passwd does not know. Qt's source is
    # fetched now for the Windows build, as the runs have no network.
    if ! "$here/enter-root.sh" --network --in-place "$root" bash -ec "
        useradd --uid 1000 --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin zinpod
        $here/setup.sh
        mkdir -p /usr/src/qt6-base
        cd /usr/src/qt6-base && apt-get source --download-only -qq qt6-base
        apt-get clean" >>"$log" 2>&1 </dev/null; then
        tail -n 40 "$log" >&2
        exit 1
    fi
    step "packages installed"
    touch "$root/.complete"
    echo "release-root: $(du -sh "$root" | cut -f1) in $root"
}

mkdir -p "$cache"
exec 9>"$root.lock"
flock 9
[ -e "$root/.complete" ] || make_root
exec 9>&-
exec "$here/enter-root.sh" "$root" ZINPOD_BUILD_DIR="$build_dir" "$@"
