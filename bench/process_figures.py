#!/usr/bin/env python3
"""The batch build as a whole process, beside a program that does nothing.

Saves the maximal project of bench_generation (and the others) in a temporary
folder, then runs, in turn and RUNS times over:

  - the batch build of that project (`morvelan <folder>/maximal/plant.mvl`),
  - the same with the programs of a second build (--before), on its own copy of
    the project, when one is given,
  - `morvelan_idle`, a program that does nothing, linked like `morvelan`,

and prints the median wall time, CPU time (user + system), peak resident
memory and minor page faults of each, then the ratios the batch build is
judged by. With --before it also says whether both builds wrote the same
bytes.

    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELAN_TESTS=OFF
    cmake --build build/bench
    bench/process_figures.py --build build/bench [--before build/before] [--runs 15]
"""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TIME = "/usr/bin/time"   # GNU time: peak memory and page faults of exactly one child


def program(build, name):
    for path in (os.path.join(build, "bin", name), os.path.join(build, name)):
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit(f"{name} not found in {build} (build the benchmarks there first)")


def measure(argv):
    """One run: (wall ms, CPU ms, peak MiB, minor faults), or None when it failed."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as out:
        start = time.perf_counter()
        proc = subprocess.Popen([TIME, "-f", "%M %R %x", "-o", out.name] + argv,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, _, usage = os.wait4(proc.pid, 0)
        wall = (time.perf_counter() - start) * 1000
        errors = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        proc.returncode = 0
        fields = out.read().split()
    if len(fields) != 3 or fields[2] != "0":
        print(f"failed: {' '.join(argv)} (status {fields[2] if len(fields) == 3 else '?'})\n{errors}",
              file=sys.stderr)
        return None
    # The CPU time of `time` itself (well under a millisecond) is counted as well,
    # the same for every row.
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    return wall, cpu, int(fields[0]) / 1024, int(fields[1])


def differing_files(a, b):
    cmp = filecmp.dircmp(a, b)
    names = [n for n in cmp.left_only + cmp.right_only]
    _, mismatch, errors = filecmp.cmpfiles(a, b, cmp.common_files, shallow=False)
    return names + mismatch + errors


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/bench", help="the release build measured (default build/bench)")
    ap.add_argument("--before", help="a second build to compare with (its morvelan only)")
    ap.add_argument("--runs", type=int, default=15, help="runs of each program, taken in turn (default 15)")
    ap.add_argument("--project", default="maximal", help="maximal, half, quarter or fits64k (default maximal)")
    args = ap.parse_args()
    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} (GNU time) is needed")

    folder = tempfile.mkdtemp(prefix="morvelan_process_")
    try:
        saved = subprocess.run([program(args.build, "bench_generation"), "--save-projects=" + folder],
                               capture_output=True, text=True)
        if saved.returncode != 0:
            sys.exit("the projects could not be saved:\n" + saved.stderr)
        project = os.path.join(folder, args.project)
        rows = [("batch build", [program(args.build, "morvelan"), os.path.join(project, "plant.mvl")], project)]
        if args.before:
            before = project + "_before"
            shutil.copytree(project, before)
            rows.append(("batch build, before", [program(args.before, "morvelan"),
                                                 os.path.join(before, "plant.mvl")], before))
        rows.append(("do-nothing program, linked like morvelan", [program(args.build, "morvelan_idle")], None))

        figures = {label: [] for label, _, _ in rows}
        for _ in range(args.runs):
            for label, argv, _ in rows:
                run = measure(argv)
                if run is None:
                    sys.exit(1)
                figures[label].append(run)

        medians = {label: [statistics.median(r[i] for r in runs) for i in range(4)]
                   for label, runs in figures.items()}
        print(f"{args.project} project, medians of {args.runs} runs taken in turn\n")
        print("| command | wall ms | CPU ms | peak MiB | minor page faults |")
        print("|---|---|---|---|---|")
        for label, (wall, cpu, peak, faults) in medians.items():
            print(f"| {label} | {wall:.0f} | {cpu:.0f} | {peak:.1f} | {faults:.0f} |")

        idle = medians[rows[-1][0]]
        print()
        for label, _, _ in rows[:-1]:
            wall, cpu, peak, faults = medians[label]
            print(f"{label}: {wall / idle[0]:.2f} x the do-nothing program's wall time, "
                  f"{cpu / idle[1]:.2f} x its CPU time, {peak - idle[2]:.1f} MiB above its peak, "
                  f"{faults - idle[3]:.0f} page faults more")
        if args.before:
            after, before = medians[rows[0][0]], medians[rows[1][0]]
            print("after / before: " + ", ".join(f"{name} {a / b:.2f}" for name, a, b in
                                                zip(("wall", "CPU", "peak", "faults"), after, before)))
            differ = differing_files(rows[0][2], rows[1][2])
            print("outputs: " + ("the same bytes" if not differ else "DIFFER: " + ", ".join(sorted(differ))))
            if differ:
                return 1
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
