#!/usr/bin/env python3
"""Runs every benchmark of one benchmark program once (one iteration each), so
that a change that breaks a benchmark fails a test instead of showing only when
the figures are next taken.

Usage: bench/run_once.py <benchmark program> [arguments for it]

A minimum time of 0 s stops every benchmark after its first iteration; a
benchmark that sets its own number of iterations takes one when
MORVELAN_BENCH_ONCE is set, as this script does.

Fails (exit status 1) when the program exits with another status than 0, when
it prints "ERROR OCCURRED" (a benchmark that ended with an error), or when a
benchmark that --benchmark_list_tests lists gave no result of its own.
"""
import json
import os
import subprocess
import sys
import tempfile


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    program, extra = argv[0], argv[1:]
    # A benchmark that fixes its own number of iterations takes one under this.
    env = dict(os.environ, MORVELAN_BENCH_ONCE="1")
    listed = subprocess.run([program, "--benchmark_list_tests=true"] + extra, capture_output=True, text=True, env=env)
    names = [line.strip() for line in listed.stdout.splitlines() if line.strip()]
    if listed.returncode != 0 or not names:
        print(f"{program} --benchmark_list_tests: status {listed.returncode}, {len(names)} benchmarks")
        print(listed.stdout + listed.stderr)
        return 1

    with tempfile.TemporaryDirectory(prefix="bench_once_") as folder:
        out = os.path.join(folder, "results.json")
        # A minimum time of 0 s: every benchmark stops after its first iteration.
        run = subprocess.run([program, "--benchmark_min_time=0", "--benchmark_repetitions=1",
                              f"--benchmark_out={out}", "--benchmark_out_format=json"] + extra,
                             capture_output=True, text=True, env=env)
        text = run.stdout + run.stderr
        print(text)
        failures = []
        if run.returncode != 0:
            failures.append(f"the program ended with status {run.returncode}")
        if "ERROR OCCURRED" in text:
            failures.append("a benchmark ended with an error (ERROR OCCURRED above)")
        results = {}
        try:
            with open(out, encoding="utf-8") as f:
                for result in json.load(f).get("benchmarks", []):
                    results.setdefault(result.get("run_name", result["name"]), result)
        except (OSError, ValueError) as e:
            failures.append(f"no results written: {e}")
        for name in names:
            result = results.get(name)
            if result is None:
                failures.append(f"{name}: did not run")
            elif result.get("error_occurred"):
                failures.append(f"{name}: {result.get('error_message', 'error')}")
            elif result.get("iterations", 0) < 1:
                failures.append(f"{name}: no iteration")
    for failure in failures:
        print(f"FAILED: {failure}")
    if failures:
        return 1
    print(f"{len(names)} benchmarks of {os.path.basename(program)} ran once each")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
