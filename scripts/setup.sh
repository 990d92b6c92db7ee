#!/usr/bin/env bash
# Installs what building, running and testing Zinpod needs on Debian 12, Debian 13
# and Debian testing, and only what is missing; safe to run again. Qt for Windows is
# built by the Windows build itself (scripts/build-windows-qt.sh), from the Qt of the
# release it runs on.
set -euo pipefail
export LC_ALL=C

# A name is installed everywhere; "a|b" is the first of a and b that this release's
# archive has (names differ between releases, and apt refuses the whole list for one
# it does not know); "name?" is installed where the archive has it.

packages=(
    # build
    g++ cmake ninja-build pkg-config qt6-base-dev libxcb1-dev libgl-dev libgtest-dev
    # the Wayland seat's clipboard: libwayland-client, wayland-scanner, the wlroots protocols' XML
    libwayland-dev 'librust-wayland-protocols-wlr-dev|librust-wayland-protocols-dev'
    # fonts for Korean text and the symbols
    fonts-noto-cjk fonts-dejavu-core fonts-dejavu-extra fonts-hosny-amiri
    # a real X session for the end-to-end tests and screenshots
    python3 xvfb xauth openbox 'trayer|stalonetray' xdotool xclip x11-utils x11-apps imagemagick strace
    # a private session bus with a screen reader's view and Korean input methods
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0 python3-xlib
    ibus ibus-hangul dconf-gsettings-backend dconf-service libglib2.0-bin
    fcitx5 fcitx5-hangul fcitx5-frontend-qt6
    # a real Wayland desktop: sway with XWayland, waybar's tray, dunst, foot and the clipboard tools
    sway xwayland waybar dunst foot wl-clipboard grim dbus-daemon
    # keys through the compositor, and a small GTK window that pastes, native or through XWayland
    wtype gir1.2-gtk-3.0
    # KDE Plasma on Wayland: KWin, Plasma's shell with its tray and notifications (and
    # below, the Wayland platform of the Qt the shell is built on)
    kwin-wayland plasma-workspace plasma-desktop
    # GNOME 43 on Wayland: the shell on mutter's headless backend, the AppIndicator extension
    # and gjs for the shell's notification service
    gnome-shell mutter gnome-shell-extension-appindicator gjs gsettings-desktop-schemas
    # XFCE's panel, whose tray hosts StatusNotifierItems on X11
    xfce4-panel xfconf
    # sanitizers and fuzzing
    clang libclang-rt-dev
    # packaging checks
    desktop-file-utils appstream lintian dpkg-dev file binutils gzip devscripts
    # benchmarks
    libbenchmark-dev
    # the Windows build (Qt cross-built from Debian's qtbase source), Wine with what its
    # X driver loads, and the installer with its plugin interface and its signing tool
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev 'wine?' 'wine64?' 'fonts-wine?' nsis nsis-pluginapi osslsigncode openssl
    libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
    # roots of other Debian releases for their tests, in namespaces of their own
    debootstrap iproute2
)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_updated=false
apt_update() {
    $apt_updated || "${sudo[@]}" apt-get update -qq
    apt_updated=true
}

# Debian's own qtbase source, for the Windows build of Qt.
if [ -z "$(apt-get indextargets --no-release-info --format '$(IDENTIFIER)' 'Identifier: Sources')" ]; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    # The machine's archive and its suite as the sources name it (testing's name it
    # "testing", not by its codename), from the release files apt has.
    own_suite() {
        apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' \
            "Codename: $codename" | head -n 1
    }
    [ -n "$(own_suite)" ] || apt_update
    read -r archive suite < <(own_suite)
    echo "setup: adding the source entry of $archive $suite"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$archive" \
        "$suite" /usr/share/keyrings/debian-archive-keyring.gpg |
        "${sudo[@]}" tee /etc/apt/sources.list.d/zinpod-source.sources >/dev/null
    apt_updated=false
    apt_update
fi

# The NAMES that apt can install, one a line: one question for all, as each costs a
# third of a second.
installable() {
    apt-cache policy "$@" | awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) }
        /^  Candidate: [^(]/ { print name }'
}

# Each entry's name in this release: `chosen`; the entries it has no name of in
# `absent`, and those of them that may not be absent in `lacking`.
resolve() {
    local entry name candidate names
    local -A known=()
    mapfile -t names < <(printf '%s\n' "${packages[@]}" | tr -d '?' | tr '|' '\n')
    for name in $(installable "${names[@]}"); do
        known[$name]=1
    done
    chosen=()
    absent=()
    lacking=()
    for entry in "${packages[@]}"; do
        IFS='|' read -ra names <<<"${entry%\?}"
        name=
        for candidate in "${names[@]}"; do
            if [ -n "${known[$candidate]:-}" ]; then
                name=$candidate
                break
            fi
        done
        if [ -n "$name" ]; then
            chosen+=("$name")
        else
            absent+=("${entry%\?}")
            [[ $entry == *\? ]] || lacking+=("$entry")
        fi
    done
}
resolve
if [ ${#lacking[@]} -gt 0 ] && ! $apt_updated; then
    apt_update
    resolve
fi
if [ ${#lacking[@]} -gt 0 ]; then
    echo "setup: this release's archive has none of ${lacking[*]}" >&2
    exit 1
fi
[ ${#absent[@]} -eq 0 ] || echo "setup: not in this release's archive, left out: ${absent[*]}"
# Plasma's shell needs the Wayland platform of the Qt it is built on.
if [[ $(apt-cache depends plasma-workspace) == *' libqt6core'* ]]; then
    chosen+=(qt6-wayland)
else
    chosen+=(qtwayland5)
fi

missing=()
for package in "${chosen[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    apt_update
    echo "setup: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" </dev/null
fi
