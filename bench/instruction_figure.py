#!/usr/bin/env python3
"""The instructions the batch build of the maximal project executes above a
program that does nothing, as valgrind's callgrind counts them for the whole
process. Unlike a time, the count repeats to the instruction whatever the
machine's load, so it shows a change's cost on a shared machine.

    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVELAN_TESTS=OFF
    cmake --build build/release
    bench/instruction_figure.py --build build/release [--most 125]

Saves the benchmark projects (`bench_generation --save-projects=<folder>`) in a
temporary folder, then runs under callgrind

  - the batch build `morvelan <folder>/maximal/plant.mvl`,
  - `morvelan_idle`, a program that does nothing, linked like `morvelan`,

and prints both totals and their difference in millions of instructions. With
--most (millions) it says whether the difference stays within that bound.

Exit status: 0 measured (and within --most); 1 above --most, or a run failed;
2 the build cannot be measured (no valgrind, a build with sanitizers or not a
release build: its counts say nothing of the program as shipped).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


def program(build, name):
    for path in (os.path.join(build, "bin", name), os.path.join(build, name)):
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit(f"{name} not found in {build} (build the benchmarks there first)")


def cache_value(build, key):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def instructions(argv, folder, label):
    """The instructions callgrind counts for the whole run of argv; exits when it fails."""
    out = os.path.join(folder, label + ".callgrind")
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print(f"failed: {' '.join(argv)} (status {run.returncode})\n{run.stderr}", file=sys.stderr)
        sys.exit(1)
    with open(out, encoding="utf-8", errors="replace") as f:
        for line in f:
            found = re.match(r"(?:totals|summary):\s+(\d+)", line)
            if found:
                return int(found.group(1))
    print(f"no total in {out}", file=sys.stderr)
    sys.exit(1)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/release", help="the release build measured (default build/release)")
    ap.add_argument("--project", default="maximal", help="maximal, half, quarter or fits64k (default maximal)")
    ap.add_argument("--most", type=float, help="the bound, in millions of instructions above the do-nothing program")
    args = ap.parse_args()
    if shutil.which("valgrind") is None:
        print("valgrind is needed (apt-get install valgrind)", file=sys.stderr)
        return 2
    if cache_value(args.build, "MORVELAN_SANITIZE") in ("ON", "TRUE", "1"):
        print(f"{args.build} is built with sanitizers: measure a release build", file=sys.stderr)
        return 2
    build_type = cache_value(args.build, "CMAKE_BUILD_TYPE")
    if build_type is not None and build_type != "Release":
        print(f"{args.build} is a {build_type or 'plain'} build: measure a release build", file=sys.stderr)
        return 2

    folder = tempfile.mkdtemp(prefix="morvelan_instructions_")
    try:
        saved = subprocess.run([program(args.build, "bench_generation"), "--save-projects=" + folder],
                               capture_output=True, text=True)
        if saved.returncode != 0:
            print("the projects could not be saved:\n" + saved.stderr, file=sys.stderr)
            return 1
        project = os.path.join(folder, args.project, "plant.mvl")
        build = instructions([program(args.build, "morvelan"), project], folder, "batch")
        idle = instructions([program(args.build, "morvelan_idle")], folder, "idle")
        above = (build - idle) / 1e6
        print(f"{args.project} project, instructions of the whole process (callgrind)\n")
        print("| command | instructions |")
        print("|---|---|")
        print(f"| batch build | {build / 1e6:.1f} M |")
        print(f"| do-nothing program, linked like morvelan | {idle / 1e6:.1f} M |")
        print(f"\nthe batch build's own work: {above:.1f} M instructions above the do-nothing program")
        if args.most is not None:
            if above > args.most:
                print(f"ABOVE the bound of {args.most:g} M by {above - args.most:.1f} M")
                return 1
            print(f"within the bound of {args.most:g} M ({args.most - above:.1f} M to spare)")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
