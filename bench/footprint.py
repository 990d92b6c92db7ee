#!/usr/bin/env python3
"""Zinpod's footprint beside the baseline tray program once started (startup.py
measures the start): resident memory after the window was shown, idle wake-ups and
the time the main window takes to show; with --quick-copies N instead, the resident
memory before and after N quick copies chosen through the tray menu, beside the
baseline choosing as many items of its own menu's submenu. The programs run in turn
on one private X session (Xvfb, openbox, trayer) and a private session bus that
starts no services; each run gets its own runtime directory and session id. With
--before, a second build of Zinpod runs in the same turns."""

import argparse
import contextlib
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

import bench_session
import tray_menu
from bench_session import Bus, harness

HERE = bench_session.HERE

POLL_PAUSE = 0.002
QUICK_COPY_GROWTH_BYTES = 16
BALLOON_SECONDS = 10.5  # both programs' balloons close 10 s after the icon docks
SETTLE_SECONDS = 0.5


class Program:
    def __init__(self, label, binary, instance, title, copy_submenus):
        self.label = label
        self.binary = binary
        self.instance = instance  # the first half of WM_CLASS
        self.title = title
        self.copy_submenus = copy_submenus  # the Down presses to each submenu that copies

    def quick_copy_keys(self, number):
        """The keys, once the menu is open, to the submenu of copy `number` and, once
        that is open, to its item: the submenus in turn, and in each an item four
        further on than the last time."""
        submenu = self.copy_submenus[number % len(self.copy_submenus)]
        return ["Down"] * submenu + ["Right"], ["Down"] * (number * 4 % 9) + ["Return"]


# Down from a menu just opened, none of its items highlighted, to each quick-copy submenu.
ZINPOD_COPY_SUBMENUS = [len(tray_menu.keys_within(name)) + 1 for name in tray_menu.QUICK_COPY_SUBMENUS]


def programs(build_dir, before):
    compared = [Program("zinpod", os.path.join(build_dir, "zinpod"), "zinpod", harness.MAIN_TITLE,
                        ZINPOD_COPY_SUBMENUS)]
    if before:
        compared.append(Program("zinpod before", os.path.join(before, "zinpod"), "zinpod",
                                harness.MAIN_TITLE, ZINPOD_COPY_SUBMENUS))
    compared.append(Program("baseline", os.path.join(build_dir, "bench", "baseline_tray"),
                            "baseline_tray", "Zinpod baseline", [1]))
    return compared


# -- what /proc says ------------------------------------------------------------
def status_field(path, field):
    with open(path) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"{field} missing in {path}")


def resident_mib(pid):
    return status_field(f"/proc/{pid}/status", "VmRSS") / 1024


def context_switches(pid):
    """Voluntary plus involuntary switches of each thread the process has now."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        path = f"/proc/{pid}/task/{task}/status"
        try:
            counts[task] = (status_field(path, "voluntary_ctxt_switches") +
                            status_field(path, "nonvoluntary_ctxt_switches"))
        except FileNotFoundError:
            pass  # the thread ended between the listing and the read
    return counts


def wake_ups(pid, seconds):
    """Switches over the interval, thread by thread; a thread that ended meanwhile
    takes its switches with it, one that started counts all of its own."""
    before = context_switches(pid)
    time.sleep(seconds)
    after = context_switches(pid)
    return sum(count - before.get(task, 0) for task, count in after.items())


# -- the X session ----------------------------------------------------------------
class Desktop:
    """The shared session and the few X look-ups the figures are polled with."""

    def __init__(self, session):
        self.session = session
        # trayer's own top-level window and its panel share a class; icons dock in the panel.
        tree = harness.wait_for(lambda: re.search(r"(0x[0-9a-f]+) \"panel\": \(\"panel\" \"trayer\"\)",
                                                  session.x("xwininfo", "-root", "-tree")),
                                what="the trayer panel")
        self.panel = tree.group(1)

    def docked_icon(self, program):
        tree = self.session.x("xwininfo", "-tree", "-id", self.panel)
        found = re.search(r"(0x[0-9a-f]+) [^\n]*\(\"%s\" " % re.escape(program.instance), tree)
        return int(found.group(1), 16) if found else None

    def clients(self):
        listing = self.session.x("xprop", "-root", "-notype", "_NET_CLIENT_LIST")
        return {int(w, 16) for w in re.findall(r"0x[0-9a-f]+", listing)}

    def viewable(self, window):
        return self.session.is_viewable(window)

    def window_name(self, window):
        return self.session.x("xdotool", "getwindowname", str(window)).strip()

    def active_window(self):
        found = re.search(r"window id # (0x[0-9a-f]+)",
                          self.session.x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        return int(found.group(1), 16) if found else None

    def popup_menu(self, program, icon):
        ids = self.session.x("xdotool", "search", "--onlyvisible", "--classname",
                             "^%s$" % re.escape(program.instance)).split()
        return [int(w) for w in ids if int(w) != icon and self.session.geometry(int(w))[3] > 40]

    def press(self, key):
        self.session.x("xdotool", "key", "--delay", "0", key, check=True)


def median_cost(action, times=15):
    costs = []
    for _ in range(times):
        start = time.perf_counter()
        action()
        costs.append(time.perf_counter() - start)
    return statistics.median(costs) * 1000


# -- one run of one program ---------------------------------------------------------
def poll_until(predicate, timeout, what):
    deadline = time.perf_counter() + timeout
    while True:
        result = predicate()
        if result:
            return result, time.perf_counter()
        if time.perf_counter() > deadline:
            raise RuntimeError(f"timed out waiting for {what}")
        time.sleep(POLL_PAUSE)


@contextlib.contextmanager
def started(desktop, bus, program, number):
    """The program started on its own runtime directory, docked, and its balloon closed:
    its process and its icon."""
    runtime_dir = tempfile.mkdtemp(prefix="zinpod-bench-")
    os.chmod(runtime_dir, 0o700)
    env = dict(desktop.session.env, XDG_RUNTIME_DIR=runtime_dir, DBUS_SESSION_BUS_ADDRESS=bus.address,
               XDG_SESSION_ID=f"bench{desktop.session.display.lstrip(':')}n{number}")
    process = subprocess.Popen([program.binary], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        icon, docked = poll_until(lambda: desktop.docked_icon(program), 10, "the icon docked")
        time.sleep(max(0.0, docked + BALLOON_SECONDS - time.perf_counter()))
        yield process, icon
    finally:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=5)
        shutil.rmtree(runtime_dir, ignore_errors=True)
        harness.wait_for(lambda: not desktop.docked_icon(program), what="the icon gone")


def run_once(desktop, bus, program, number, idle_seconds):
    figures = {}
    with started(desktop, bus, program, number) as (process, icon):
        figures["idle_hidden"] = wake_ups(process.pid, idle_seconds)

        window = open_window(desktop, program, icon, figures)
        harness.wait_for(lambda: desktop.active_window() == window, what="the window active")
        time.sleep(SETTLE_SECONDS)
        figures["idle_shown"] = wake_ups(process.pid, idle_seconds)

        desktop.session.key("alt+F4")
        harness.wait_for(lambda: not desktop.viewable(window), what="the window hidden")
        if process.poll() is not None:
            raise RuntimeError(f"{program.label} ended when its window was closed")
        time.sleep(2)
        figures["rss_after_show"] = resident_mib(process.pid)
    return figures


def open_window(desktop, program, icon, figures):
    """Left click on the icon, Up, Up, Return: the time from Return to the window mapped."""
    x, y, w, h = desktop.session.geometry(icon)
    desktop.session.click_at(x + w // 2, y + h // 2)
    harness.wait_for(lambda: desktop.popup_menu(program, icon), what="the tray menu")
    desktop.session.key("Up", "Up")
    time.sleep(0.1)
    before = desktop.clients()
    pressed = time.perf_counter()
    desktop.press("Return")
    fresh, _ = poll_until(lambda: desktop.clients() - before, 5, "the window managed")
    window = fresh.pop()
    _, mapped = poll_until(lambda: desktop.viewable(window), 5, "the window mapped")
    figures["show_ms"] = (mapped - pressed) * 1000
    name = desktop.window_name(window)
    if name != program.title:
        raise RuntimeError(f"{program.label} showed {name!r}, not its main window")
    return window


def quick_copy(desktop, program, number, icon):
    """Copy `number`: a left click on the icon, the keys to a submenu once the menu
    shows, the keys to an item once the submenu shows too, then the menus closed. The
    clicks fall on the icon's left and right quarters in turn: two clicks in one spot
    within the double-click time would be a double click, which opens no menu."""
    x, y, w, h = desktop.session.geometry(icon)
    desktop.session.x("xdotool", "mousemove", str(x + w * (1 + number % 2 * 2) // 4),
                      str(y + h // 2), "click", "1", check=True)
    for keys, menus in zip(program.quick_copy_keys(number), (1, 2)):
        poll_until(lambda: len(desktop.popup_menu(program, icon)) == menus, 5,
                   f"{menus} of {program.label}'s menus shown")
        desktop.session.x("xdotool", "key", "--delay", "4", *keys, check=True)
    poll_until(lambda: not desktop.popup_menu(program, icon), 5, f"{program.label}'s menus closed")


def quick_copy_run(desktop, bus, program, number, copies):
    """VmRSS before the first copy, after the first quarter of them (the first openings
    load the menus' fonts and glyphs, and the allocator takes a while to settle) and
    after all. Before each measured copy the
    clipboard holds a mark of the script's own, which that copy must replace."""
    figures = {}
    warmed_up = warm_up_copies(copies)
    with started(desktop, bus, program, number) as (process, icon):
        windows = desktop.clients()
        figures["rss_before_copies"] = resident_mib(process.pid)
        for copy in range(1, copies + 1):
            measured = copy in (warmed_up, copies)
            if measured:
                mark = desktop.session.set_clipboard(f"mark {copy}")
            quick_copy(desktop, program, copy, icon)
            if measured:
                harness.wait_for(lambda: mark.poll() is not None, timeout=5,
                                 what=f"{program.label}'s copy {copy} on the clipboard")
                time.sleep(SETTLE_SECONDS)
                key = "rss_after_warm_up" if copy == warmed_up else "rss_after_copies"
                figures[key] = resident_mib(process.pid)
        if desktop.clients() != windows or process.poll() is not None:
            raise RuntimeError(f"{program.label}: a key went astray during the copies")
    figures["growth_per_copy"] = ((figures["rss_after_copies"] - figures["rss_after_warm_up"]) *
                                  1024 * 1024 / (copies - warmed_up))
    return figures


# -- the table ----------------------------------------------------------------------
FIGURES = [
    # key, caption, unit, what the target is measured on, target value, target caption
    ("rss_after_show", "VmRSS after shown and hidden", "MiB", None, None, "-"),
    ("idle_hidden", "idle wake-ups, hidden", "", "value", 0, "0"),
    ("idle_shown", "idle wake-ups, shown", "", None, None, "-"),
    ("show_ms", "show latency (Return to mapped)", "ms", "value", 50, "<= 50 ms"),
]


def warm_up_copies(copies):
    return max(1, copies // 4)


def quick_copy_figures(copies):
    warmed_up = warm_up_copies(copies)
    return [
        ("rss_before_copies", "VmRSS before the copies", "MiB", None, None, "-"),
        ("rss_after_warm_up", f"VmRSS after {warmed_up} copies", "MiB", None, None, "-"),
        ("rss_after_copies", f"VmRSS after {copies} copies", "MiB", None, None, "-"),
        ("growth_per_copy", f"growth per copy from {warmed_up} on", "B", "value",
         QUICK_COPY_GROWTH_BYTES, f"<= {QUICK_COPY_GROWTH_BYTES} B"),
    ]


def summary(values, unit):
    median = statistics.median(values)
    digits = 1 if unit in ("MiB", "ms") else 0
    return median, f"{median:.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f}) {unit}"


def verdict(measured_on, target, value, ratio):
    if measured_on is None:
        return "-"
    if measured_on == "ratio":
        met = ratio is not None and ratio <= target
    else:
        met = value <= target
    return "met" if met else "missed"


def print_table(compared, results, figures):
    header = ["figure"] + [f"{program.label} median (min-max)" for program in compared] + [
        "ratio", "target", "result"]
    rows = []
    for key, caption, unit, measured_on, target, target_caption in figures:
        texts = [summary(results[program.label][key], unit)[1] for program in compared]
        zinpod = summary(results["zinpod"][key], unit)[0]
        baseline = summary(results["baseline"][key], unit)[0]
        ratio = zinpod / baseline if baseline > 0 and zinpod >= 0 else None
        rows.append([caption] + texts + [f"{ratio:.2f}x" if ratio else "-", target_caption,
                                         verdict(measured_on, target, zinpod, ratio)])
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def measure(compared, runs, run, what, introduce=lambda desktop: None):
    """Each program's figures from `runs` turns of `run(desktop, bus, program, number)`;
    `introduce(desktop)` first prints what the runs' figures depend on."""
    results = {program.label: {} for program in compared}
    with harness.Session() as session, Bus("private") as bus:
        desktop = Desktop(session)
        print(f"{what}: {runs} runs of each program, alternating, on display {session.display}.")
        introduce(desktop)
        number = 0
        for turn in range(runs):
            for program in compared:
                number += 1
                figures = run(desktop, bus, program, number)
                for key, value in figures.items():
                    results[program.label].setdefault(key, []).append(value)
                print(f"{what}: run {turn + 1}/{runs} {program.label}: " +
                      ", ".join(f"{key} {value:.1f}" for key, value in figures.items()), flush=True)
    print()
    return results


def print_poll_costs(desktop, program):
    print("footprint: wake-ups counted from the balloon's close on; the polls' own cost, median ms: "
          f"icon in the tray {median_cost(lambda: desktop.docked_icon(program)):.1f}, "
          f"managed windows {median_cost(desktop.clients):.1f}, "
          f"map state {median_cost(lambda: desktop.viewable(int(desktop.panel, 16))):.1f}, "
          f"key press {median_cost(lambda: desktop.press('shift')):.1f} "
          "(show latency counts from the key tool's start)")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", default=os.path.join(HERE, "..", "build-bench"))
    parser.add_argument("--before", metavar="BUILD_DIR",
                        help="another build of Zinpod to run beside this one")
    parser.add_argument("--runs", type=int, help="runs of each program (9; 1 with --quick-copies)")
    parser.add_argument("--quick", action="store_true", help="a smoke run: 3 runs, 2 s idle")
    parser.add_argument("--quick-copies", type=int, metavar="N",
                        help="instead of the footprint, the memory over N quick copies")
    arguments = parser.parse_args()
    compared = programs(arguments.build_dir, arguments.before)

    if arguments.quick_copies:
        copies = arguments.quick_copies
        results = measure(compared, arguments.runs or 1,
                          lambda desktop, bus, program, number:
                              quick_copy_run(desktop, bus, program, number, copies),
                          f"quick copies ({copies} each)")
        print_table(compared, results, quick_copy_figures(copies))
        return

    runs, idle_seconds = (3, 2) if arguments.quick else (arguments.runs or 9, 10)
    results = measure(compared, runs,
                      lambda desktop, bus, program, number:
                          run_once(desktop, bus, program, number, idle_seconds),
                      "footprint", lambda desktop: print_poll_costs(desktop, compared[0]))
    print_table(compared, results, [
        (key, caption + (f" per {idle_seconds:g} s" if key.startswith("idle") else ""), *rest)
        for key, caption, *rest in FIGURES])


if __name__ == "__main__":
    main()
