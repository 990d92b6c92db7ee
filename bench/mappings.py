#!/usr/bin/env python3
"""Where Zinpod's resident memory goes beside the baseline tray program's: the
resident KiB of each mapping (the heap, anonymous maps, each library's code and data,
each font file) 2 s after the exec, as startup.py takes VmRSS, on the private bus that
starts no services. One run of each program (file-backed pages hardly vary between
runs); the rows whose difference is at least 16 KiB, the largest first. With --before,
a second build of Zinpod runs in the same session and is listed beside it."""

import argparse
import collections
import os
import re

import bench_session
import startup
from bench_session import Bus, DockWatch, harness

SHOWN_FROM_KIB = 16
MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \S+\s*(.*)$")


def resident_by_mapping(pid):
    """Resident KiB per (name, permissions): a file by its base name, [heap], [stack],
    [anon] for maps without a name."""
    kib = collections.Counter()
    key = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            found = MAPPING.match(line)
            if found:
                key = (os.path.basename(found.group(2)) or "[anon]", found.group(1))
            elif line.startswith("Rss:"):
                kib[key] += int(line.split()[1])
    return kib


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", default=os.path.join(bench_session.HERE, "..", "build-bench"))
    parser.add_argument("--before", metavar="BUILD_DIR",
                        help="another build of Zinpod to list beside this one")
    arguments = parser.parse_args()

    programs = [startup.Program("zinpod", os.path.join(arguments.build_dir, "zinpod"), "zinpod")]
    if arguments.before:
        programs.append(startup.Program("zinpod before", os.path.join(arguments.before, "zinpod"),
                                        "zinpod"))
    programs.append(startup.Program("baseline", os.path.join(arguments.build_dir, "bench",
                                                             "baseline_tray"), "baseline_tray"))
    with harness.Session() as session, Bus("private") as bus:
        panel = startup.panel_of(session)
        watch = DockWatch(session, panel)
        kib = {program.label: startup.start_and_read(session, bus, watch, panel, program, number,
                                                     resident_by_mapping)[1]
               for number, program in enumerate(programs)}
        watch.close()

    baseline = kib["baseline"]
    labels = [program.label for program in programs]
    rows = sorted(set().union(*kib.values()), key=lambda key: -abs(kib["zinpod"][key] - baseline[key]))
    header = ["mapping", "permissions"] + [f"{label}, KiB" for label in labels] + ["zinpod - baseline"]
    table = [["total", ""] + [str(sum(kib[label].values())) for label in labels] +
             [str(sum(kib["zinpod"].values()) - sum(baseline.values()))]]
    for key in rows:
        difference = kib["zinpod"][key] - baseline[key]
        if abs(difference) >= SHOWN_FROM_KIB:
            table.append([key[0], key[1]] + [str(kib[label][key]) for label in labels] + [str(difference)])
    widths = [max(len(row[i]) for row in table + [header]) for i in range(len(header))]
    print("resident memory by mapping, 2 s after the exec, on a private bus that starts no services")
    for row in [header] + table:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


if __name__ == "__main__":
    main()
