#!/usr/bin/env bash
# Runs a command in a Debian root (scripts/release-root.sh makes them) as the tests
# need it: in mount, PID and network namespaces of its own (loopback only: the tests
# use 127.0.0.1), with /proc, /sys, /dev/pts, /dev/shm, /run and /tmp fresh for the
# run, the host's /dev, and this work tree and the cache bound in at their own paths
# (so that the paths a build directory holds stay valid), in a clean environment.
# It pivot_roots into the root where a chroot would not do: a chrooted process may
# not make user namespaces, and the Wayland tests run their compositors in one.
# Whatever it mounts goes with the namespaces, and whatever the command leaves
# running goes with the PID namespace, when the command ends.
#   scripts/enter-root.sh [--network] [--in-place] ROOT [NAME=VALUE...] [COMMAND [ARG...]]
# COMMAND (a shell by default) runs as root in the work tree, or in the directory
# of it it was started in, with NAME=VALUE added to its environment. The root is seen
# through an overlay that takes the run's changes and goes with it, so that runs
# side by side neither see nor undo each other's; --in-place writes into ROOT itself
# and --network keeps the host's network (both for making the root).
set -euo pipefail

tree=$(cd "$(dirname "$0")/.." && pwd)
cache_home=${XDG_CACHE_HOME:-$HOME/.cache}
cache=$cache_home/zinpod

if [ "${1:-}" != --in-namespaces ]; then
    network=false
    in_place=false
    while [ $# -gt 0 ]; do
        case $1 in
            --network) network=true ;;
            --in-place) in_place=true ;;
            *) break ;;
        esac
        shift
    done
    if [ $# -eq 0 ] || [ ! -d "$1" ]; then
        echo "usage: $0 [--network] [--in-place] ROOT [NAME=VALUE...] [COMMAND [ARG...]]" >&2
        exit 2
    fi
    [ "$(id -u)" -eq 0 ] || { echo "enter-root: needs root (mounts and namespaces)" >&2; exit 1; }
    root=$(cd "$1" && pwd)
    shift
    case $PWD/ in
        "$tree"/*) workdir=$PWD ;;
        *) workdir=$tree ;;
    esac
    namespaces=(--mount --pid)
    $network || namespaces+=(--net)
    mkdir -p "$cache/mnt"
    # Without --fork, which would leave an unshare that ignores SIGTERM: the shell
    # that unshare starts is what a signal to this script reaches, and its one child
    # is the first process of the new PID namespace, which the kernel ends with it
    # (--pdeathsig); that one sets up the root and runs the command.
    exec unshare "${namespaces[@]}" bash -c 'setpriv --pdeathsig KILL -- "$@"; exit $?' enter-root \
        "$0" --in-namespaces "$root" "$in_place" "$network" "$workdir" "$@"
fi

# Here as the first process of the new PID namespace: it stays, to reap what the
# command leaves behind; when it ends, every process left in the namespace ends.
root=$2 in_place=$3 network=$4 workdir=$5
shift 5
# Loopback's addresses do not count for getaddrinfo's AI_ADDRCONFIG, which libdbus
# uses: asked for one family (the family=ipv4 that dbus-daemon puts in the TCP address
# it prints), it finds no address at all, not even for 127.0.0.1, so no TCP bus could
# listen on "localhost" or be reached. An address from the documentation ranges beside
# each of loopback's makes it a machine on a network that routes nowhere.
if ! $network; then
    ip link set lo up
    ip address add 192.0.2.1/32 dev lo
    if [ -n "$(ip -6 address show dev lo)" ]; then
        ip address add 2001:db8::1/128 dev lo
    fi
fi
# The new root on a tmpfs of the run's own, mounted over a directory of the cache
# (each run's is its own: its mount namespace is).
scratch=$cache/mnt
mount -t tmpfs zinpod-run "$scratch"
new=$scratch/root
mkdir "$new"
if $in_place; then
    mount --bind "$root" "$new"
else
    mkdir "$scratch/upper" "$scratch/work"
    mount -t overlay zinpod-root -o "lowerdir=$root,upperdir=$scratch/upper,workdir=$scratch/work" "$new"
fi
mount -t sysfs sysfs "$new/sys"
mount -t proc proc "$new/proc"
mount --bind /dev "$new/dev"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$new/dev/pts"
mount --bind "$new/dev/pts/ptmx" "$new/dev/ptmx"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$new/dev/shm"
mount -t tmpfs -o mode=1777,nosuid tmp "$new/tmp"
# What a booted system's tmpfiles.d (x11.conf) makes there, which X servers and
# mutter expect.
mkdir -m 1777 "$new/tmp/.X11-unix" "$new/tmp/.ICE-unix"
mount -t tmpfs -o mode=0755,nosuid,nodev run "$new/run"
mkdir -m 1777 "$new/run/lock"
for shared in "$tree" "$cache"; do
    mkdir -p "$new$shared"
    mount --bind "$shared" "$new$shared"
done
cd "$new"
mkdir -p .old-root
pivot_root . .old-root
umount -l /.old-root
rmdir /.old-root

environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 XDG_CACHE_HOME="$cache_home")
for name in TERM CI; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done
[ $# -gt 0 ] || set -- bash
cd "$workdir"
status=0
env -i "${environment[@]}" "$@" || status=$?
exit "$status"
