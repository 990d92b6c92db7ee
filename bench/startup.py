#!/usr/bin/env python3
"""Zinpod's start beside the baseline tray program's: the time from exec to the docked
icon and the resident memory 2 s after the exec, in three bus situations (no session
bus, a private bus on which nothing starts, that bus with a StatusNotifierItem
watcher). The programs run in turn, run after run, on one Xvfb + openbox + trayer
session; each run has its own runtime directory and session id. With --before, a
second build of Zinpod runs in the same turns, so a change is measured side by side."""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

import bench_session
from bench_session import Bus, DockWatch, harness

RSS_AFTER_SECONDS = 2
TARGET_RATIO = 1.1
SITUATIONS = [
    # kind, caption, whether the targets are judged on it
    ("none", "no session bus", True),
    ("private", "a private session bus that starts no services", True),
    ("watcher", "that bus with a StatusNotifierItem watcher (its host registered)", False),
]


class Program:
    def __init__(self, label, binary, instance):
        self.label = label
        self.binary = binary
        self.instance = instance  # the first half of WM_CLASS


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmRSS for {pid}")


def panel_of(session):
    found = harness.wait_for(
        lambda: re.search(r"(0x[0-9a-f]+) \"panel\": \(\"panel\" \"trayer\"\)",
                          session.x("xwininfo", "-root", "-tree")), what="the trayer panel")
    return int(found.group(1), 16)


def in_panel(session, panel, program):
    tree = session.x("xwininfo", "-tree", "-id", str(panel))
    return re.search(r"\(\"%s\" " % re.escape(program.instance), tree) is not None


def start_and_read(session, bus, watch, panel, program, number, read):
    """Starts the program, waits for its icon to dock, and gives the time that took,
    in ms, with what `read` gives for its process id RSS_AFTER_SECONDS after the exec."""
    runtime_dir = tempfile.mkdtemp(prefix="zinpod-bench-")
    os.chmod(runtime_dir, 0o700)
    env = dict(session.env, XDG_RUNTIME_DIR=runtime_dir, DBUS_SESSION_BUS_ADDRESS=bus.address,
               XDG_SESSION_ID=f"bench{session.display.lstrip(':')}n{number}")
    watch.forget()
    started = time.monotonic()
    process = subprocess.Popen([program.binary], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        docked = bus.registration(10) if bus.watcher else watch.docked(program.instance, 10)
        time.sleep(max(0.0, started + RSS_AFTER_SECONDS - time.monotonic()))
        return (docked - started) * 1000, read(process.pid)
    finally:
        harness.end_process(process)
        shutil.rmtree(runtime_dir, ignore_errors=True)
        harness.wait_for(lambda: not in_panel(session, panel, program), what="the icon gone")


def run_once(session, bus, watch, panel, program, number):
    start_ms, rss_mib = start_and_read(session, bus, watch, panel, program, number, resident_mib)
    return {"start_ms": start_ms, "rss_mib": rss_mib}


def summary(values, digits):
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def print_table(caption, judged, programs, results):
    print(f"\n{caption}")
    baseline = results["baseline"]
    header = ["program", "start to icon docked, ms", "ratio", "VmRSS 2 s after start, MiB",
              "ratio", "result"]
    rows = []
    for program in programs:
        figures = results[program.label]
        start_ratio = statistics.median(figures["start_ms"]) / statistics.median(baseline["start_ms"])
        rss_ratio = statistics.median(figures["rss_mib"]) / statistics.median(baseline["rss_mib"])
        result = "-"
        if judged and program.label != "baseline":
            met = start_ratio <= TARGET_RATIO and rss_ratio <= TARGET_RATIO
            result = f"{'met' if met else 'missed'} (<= {TARGET_RATIO}x each)"
        rows.append([program.label, summary(figures["start_ms"], 1), f"{start_ratio:.2f}x",
                     summary(figures["rss_mib"], 1), f"{rss_ratio:.2f}x", result])
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", default=os.path.join(bench_session.HERE, "..", "build-bench"))
    parser.add_argument("--before", metavar="BUILD_DIR",
                        help="another build of Zinpod to run beside this one")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--situations", default="none,private,watcher")
    arguments = parser.parse_args()

    programs = [Program("zinpod", os.path.join(arguments.build_dir, "zinpod"), "zinpod")]
    if arguments.before:
        programs.append(Program("zinpod before", os.path.join(arguments.before, "zinpod"), "zinpod"))
    programs.append(Program("baseline", os.path.join(arguments.build_dir, "bench", "baseline_tray"),
                            "baseline_tray"))
    chosen = arguments.situations.split(",")

    with harness.Session() as session:
        panel = panel_of(session)
        watch = DockWatch(session, panel)
        print(f"startup: {arguments.runs} runs of each program in turn, on display {session.display}; "
              "docked: trayer's reparenting of the icon, or the watcher's registration of the item")
        number = 0
        for kind, caption, judged in SITUATIONS:
            if kind not in chosen:
                continue
            results = {program.label: {"start_ms": [], "rss_mib": []} for program in programs}
            with Bus(kind) as bus:
                for run in range(arguments.runs):
                    for program in programs:
                        number += 1
                        figures = run_once(session, bus, watch, panel, program, number)
                        for key, value in figures.items():
                            results[program.label][key].append(value)
                        print(f"startup: {kind} run {run + 1}/{arguments.runs} {program.label}: "
                              f"start {figures['start_ms']:.1f} ms, rss {figures['rss_mib']:.1f} MiB",
                              flush=True)
            print_table(caption, judged, programs, results)
        watch.close()


if __name__ == "__main__":
    main()
