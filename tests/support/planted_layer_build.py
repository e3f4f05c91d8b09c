#!/usr/bin/env python3
"""Builds a small planted tree with CMake and Ninja as the program's layers are
built (tests/fixtures/layer_build/CMakeLists.txt) and runs the layer check's
build half on it (tools/check_layers.py --build).

Usage: planted_layer_build.py --plant DIR --work DIR --cmake CMAKE --ninja NINJA
           --cxx CXX --nm NM
           (--refused REGEX | --passes | --configure-refused REGEX)

With --refused, succeeds only when the check refuses the tree (exit status 1)
and its output matches REGEX; with --passes, only when the check passes; with
--configure-refused, only when the configuration stops with a message that
matches REGEX. A tree that cannot be configured or built fails otherwise,
whatever was expected: a build error is no refusal. Each layer's library has
its link check, as in the program's build.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def main(argv):
    parser = argparse.ArgumentParser()
    for name in ("plant", "work", "cmake", "ninja", "cxx", "nm"):
        parser.add_argument("--" + name, required=True)
    expect = parser.add_mutually_exclusive_group(required=True)
    expect.add_argument("--refused")
    expect.add_argument("--passes", action="store_true")
    expect.add_argument("--configure-refused")
    args = parser.parse_args(argv)

    shutil.rmtree(args.work, ignore_errors=True)
    status, output = run([args.cmake, "-S", os.path.join(ROOT, "tests", "fixtures", "layer_build"), "-B", args.work,
                          "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug", f"-DCMAKE_MAKE_PROGRAM={args.ninja}",
                          f"-DCMAKE_CXX_COMPILER={args.cxx}",
                          f"-DPLANT={os.path.abspath(args.plant)}", f"-DMORVELAN_ROOT={ROOT}"])
    if args.configure_refused is not None:
        print(output)
        return refusal(status != 0, output, args.configure_refused, f"{args.plant} configures; its configuration "
                       "should stop", "the configuration's refusal")
    if status != 0:
        print(output)
        print(f"planted_layer_build: {args.plant} does not configure")
        return 1
    status, output = run([args.cmake, "--build", args.work])
    if status != 0:
        print(output)
        print(f"planted_layer_build: {args.plant} does not build")
        return 1
    status, output = run([sys.executable, os.path.join(ROOT, "tools", "check_layers.py"), "--root", args.plant,
                          "--no-baseline", "--build", args.work, "--ninja", args.ninja, "--nm", args.nm])
    print(output)
    if args.passes:
        if status != 0:
            print(f"planted_layer_build: the check refused the tree (exit status {status}); it should pass")
            return 1
        return 0
    return refusal(status == 1, output, args.refused,
                   f"the check ended with exit status {status}; it should refuse the tree (1)", "the refusal")


def refusal(refused, output, expected, otherwise, what):
    """0 when the step refused the tree saying `expected`; else 1, saying why."""
    if not refused:
        print(f"planted_layer_build: {otherwise}")
        return 1
    if not re.search(expected, output):
        print(f"planted_layer_build: {what} does not say: {expected}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
