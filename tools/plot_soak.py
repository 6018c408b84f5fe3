#!/usr/bin/python3
"""Plots the resident sizes of a soak run (`./quarnel.sh soak [CALLS]`) to a PNG.

    tools/plot_soak.py SOAK_OUTPUT PNG

SOAK_OUTPUT is what the soak printed: its "[ soak ] | calls | program | web |" rows are read.
Runs on the system's python3 and needs its matplotlib (Debian: apt-get install
python3-matplotlib); nothing else in the project does.
"""
import re
import sys

ROW = re.compile(r"^\[ soak \] \| (\d+) \| ([\d.]+) MiB \| ([\d.]+) MiB \|$")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("plot_soak.py needs the system python3's matplotlib: "
                 "apt-get install python3-matplotlib")
    calls, program, web = [], [], []
    with open(sys.argv[1], encoding="utf-8") as output:
        for line in output:
            row = ROW.match(line.strip())
            if row:
                calls.append(int(row.group(1)))
                program.append(float(row.group(2)))
                web.append(float(row.group(3)))
    if not calls:
        sys.exit(f"no soak rows in {sys.argv[1]}")
    figure, axes = plt.subplots(figsize=(8, 4.5), dpi=100)
    axes.plot(calls, program, label="program (quarnel)")
    axes.plot(calls, web, label="web process (WebKitWebProcess)")
    tenth = calls[-1] / 10
    axes.axvline(tenth, color="grey", linestyle=":", label="a tenth of the calls")
    axes.set_xlabel("calls")
    axes.set_ylabel("resident size (MiB)")
    axes.set_ylim(bottom=0)
    axes.set_title(f"Soak: resident size over {calls[-1]:,} calls")
    axes.grid(True, alpha=0.3)
    axes.legend(loc="lower right")
    figure.tight_layout()
    figure.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
