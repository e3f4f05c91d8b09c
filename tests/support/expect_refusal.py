#!/usr/bin/env python3
"""Runs a command once that must refuse what it is given, and judges both ways
at once: its exit status and what it says.

Usage: expect_refusal.py --says REGEX [--not-says REGEX] [--status N] -- COMMAND...

Succeeds only when COMMAND ends with a failing exit status (N when given) and
its output (standard output and error together) matches REGEX, and does not
match the --not-says REGEX when one is given; else it fails, saying which.
As in CMake's regular expressions, "." matches a line's end too.
"""
import argparse
import re
import subprocess
import sys


def main(argv):
    if "--" not in argv:
        print("expect_refusal: no command after --")
        return 2
    split = argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--says", required=True)
    parser.add_argument("--not-says")
    parser.add_argument("--status", type=int)
    args = parser.parse_args(argv[:split])
    done = subprocess.run(argv[split + 1:], capture_output=True, text=True)
    output = done.stdout + done.stderr
    print(output)
    wrong = []
    if done.returncode == 0 or (args.status is not None and done.returncode != args.status):
        wrong.append(f"it ended with exit status {done.returncode}, not a refusal" +
                     (f" ({args.status})" if args.status is not None else ""))
    if not re.search(args.says, output, re.S):
        wrong.append(f"it does not say: {args.says}")
    if args.not_says and re.search(args.not_says, output, re.S):
        wrong.append(f"it says what it must not: {args.not_says}")
    for why in wrong:
        print(f"expect_refusal: {why}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
