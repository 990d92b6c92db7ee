#!/usr/bin/env python3
"""Renders Zinpod on a virtual X server into docs/screenshots/: each page of the
main window, the tray menu and the about window. Needs a build (build/zinpod, or
zinpod in the directory ZINPOD_BUILD_DIR names). With --windows: the Windows build
under Wine (build-windows/Zinpod), page 일반, the tray menu and the about window, as
windows-*.png."""

import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))

from harness import Session, wait_for  # noqa: E402
from tray_menu import keys_to  # noqa: E402

OUT = os.path.join(ROOT, "docs", "screenshots")
TABS = {"general": (33, 208), "faces": (80, 208), "greetings": (138, 208), "gif": (224, 208), "tips": (300, 208)}


def shoot(session, name, box):
    x, y, w, h = box
    path = os.path.join(OUT, name + ".png")
    session.x("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path, check=True)
    print("wrote", os.path.relpath(path, ROOT))


def framed(session, window):
    x, y, w, h = session.geometry(window)
    return x - 1, y - 20, w + 2, h + 21  # openbox's title bar and border


def main():
    windows = sys.argv[1:] == ["--windows"]
    if windows:
        from wine import WineSession as session_type
        prefix, tabs = "windows-", {"general": TABS["general"]}
    else:
        session_type, prefix, tabs = Session, "", TABS
    os.makedirs(OUT, exist_ok=True)
    with session_type() as s:
        s.start_zinpod()
        window = s.choose_open()
        s.click_in_main(443, 168)  # a letter in the box, so it is not empty
        s.type_text("Zinpod ")
        s.click_in_main(*TABS["faces"])
        for name, tab in tabs.items():
            s.click_in_main(*tab)
            s.xdotool("mousemove", "0", "700")
            time.sleep(0.3)
            shoot(s, prefix + name, framed(s, window))

        s.click_in_main(*TABS["general"])
        s.open_tray_menu()
        s.key(*keys_to("특수 기호"), "Right")
        time.sleep(0.4)
        shoot(s, prefix + "tray-menu", (0, 0, 1024, 768))
        s.key("Escape", "Escape")

        s.open_tray_menu()
        s.key(*keys_to("진포드 V2.0"), "Return")
        about = wait_for(lambda: s.windows(name="진포드는..."), what="the about window")[0]
        time.sleep(0.3)
        shoot(s, prefix + "about", framed(s, about))


if __name__ == "__main__":
    main()
