#!/usr/bin/env bash
# Installs what building, running and testing Zinpod needs on Debian 12, and only
# what is missing; safe to run again. With --no-windows-qt it leaves out the one
# long step, Qt's build for Windows, which only the Windows build needs.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config qt6-base-dev libxcb1-dev libgl-dev libgtest-dev
    # the Wayland seat's clipboard: libwayland-client, wayland-scanner, the wlroots protocols' XML
    libwayland-dev librust-wayland-protocols-dev
    # fonts for Korean text and the symbols
    fonts-noto-cjk fonts-dejavu-core fonts-hosny-amiri
    # a real X session for the end-to-end tests and screenshots
    python3 xvfb xauth openbox trayer xdotool xclip x11-utils x11-apps imagemagick strace
    # a private session bus with a screen reader's view and Korean input methods
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0 python3-xlib
    ibus ibus-hangul dconf-gsettings-backend dconf-service libglib2.0-bin
    fcitx5 fcitx5-hangul fcitx5-frontend-qt6
    # a real Wayland desktop: sway with XWayland, waybar's tray, dunst, foot and the clipboard tools
    sway xwayland waybar dunst foot wl-clipboard grim dbus-daemon
    # keys through the compositor, and a small GTK window that pastes, native or through XWayland
    wtype gir1.2-gtk-3.0
    # KDE Plasma on Wayland: KWin, Plasma's shell with its tray and notifications (Qt 5's
    # Wayland platform for it)
    kwin-wayland plasma-workspace plasma-desktop qtwayland5
    # GNOME 43 on Wayland: the shell on mutter's headless backend, the AppIndicator extension
    # and gjs for the shell's notification service
    gnome-shell mutter gnome-shell-extension-appindicator gjs gsettings-desktop-schemas
    # XFCE's panel, whose tray hosts StatusNotifierItems on X11
    xfce4-panel xfconf
    # sanitizers and fuzzing
    clang libclang-rt-14-dev
    # packaging checks
    desktop-file-utils appstream lintian dpkg-dev file binutils gzip devscripts
    # benchmarks
    libbenchmark-dev
    # the Windows build (Qt cross-built from Debian's qtbase source), Wine with what its
    # X driver loads, and the installer with its plugin interface and its signing tool
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev wine wine64 fonts-wine nsis nsis-pluginapi osslsigncode openssl
    libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_lists_stale=false
# Debian's own qtbase source, for the Windows build of Qt.
if [ -z "$(apt-get indextargets --format '$(IDENTIFIER)' 'Identifier: Sources')" ]; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    archive=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' "Release: $codename" |
        head -n 1)
    echo "setup: adding the source entry of $archive $codename"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$archive" \
        "$codename" /usr/share/keyrings/debian-archive-keyring.gpg |
        "${sudo[@]}" tee /etc/apt/sources.list.d/zinpod-source.sources >/dev/null
    apt_lists_stale=true
fi
if [ ${#missing[@]} -gt 0 ] || $apt_lists_stale; then
    "${sudo[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" </dev/null
fi

# Qt for the Windows build, built once and cached outside the work tree.
[ "${1:-}" = --no-windows-qt ] || "$(dirname "$0")/build-windows-qt.sh"
