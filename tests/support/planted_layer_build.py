#!/usr/bin/env python3
"""Builds a small planted tree with CMake and Ninja as the program's layers are
built (tests/fixtures/layer_build/CMakeLists.txt) and runs the layer check's
build half on it (tools/check_layers.py --build).

Usage: planted_layer_build.py --plant DIR --work DIR --cmake CMAKE --ninja NINJA
           --cxx CXX --nm NM --readelf READELF (--refused REGEX | --passes)

With --refused, succeeds only when the check refuses the tree (exit status 1)
and its output matches REGEX; with --passes, only when the check passes. A
tree that cannot be configured or built fails, whatever was expected: a build
error is no refusal.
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
    for name in ("plant", "work", "cmake", "ninja", "cxx", "nm", "readelf"):
        parser.add_argument("--" + name, required=True)
    expect = parser.add_mutually_exclusive_group(required=True)
    expect.add_argument("--refused")
    expect.add_argument("--passes", action="store_true")
    args = parser.parse_args(argv)

    shutil.rmtree(args.work, ignore_errors=True)
    status, output = run([args.cmake, "-S", os.path.join(ROOT, "tests", "fixtures", "layer_build"), "-B", args.work,
                          "-G", "Ninja", f"-DCMAKE_MAKE_PROGRAM={args.ninja}", f"-DCMAKE_CXX_COMPILER={args.cxx}",
                          f"-DPLANT={os.path.abspath(args.plant)}", f"-DMORVELAN_ROOT={ROOT}"])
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
                          "--no-baseline", "--build", args.work, "--ninja", args.ninja, "--nm", args.nm,
                          "--readelf", args.readelf])
    print(output)
    if args.passes:
        if status != 0:
            print(f"planted_layer_build: the check refused the tree (exit status {status}); it should pass")
            return 1
        return 0
    if status != 1:
        print(f"planted_layer_build: the check ended with exit status {status}; it should refuse the tree (1)")
        return 1
    if not re.search(args.refused, output):
        print(f"planted_layer_build: the refusal does not say: {args.refused}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
