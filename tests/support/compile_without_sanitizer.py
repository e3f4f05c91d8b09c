#!/usr/bin/env python3
"""Compiles the test build's test and benchmark sources once more without the
sanitizer, syntax only (-fsyntax-only: no object, no link), so that code that
only a sanitizer build declares or makes true (a constant that is 0 without
it, a call of the sanitizer's interface) cannot stop a build without it unseen.

Each source's command is taken from the build's compile_commands.json with the
sanitizer's options and the output and dependency files left out; --define
adds a macro (NDEBUG: as a release build compiles).

By default only the sources that speak of a sanitizer (its interface, its
macros, the build's MORVELAN_ASAN, __has_feature), in their own text or in a
header of the tree they include, are compiled: the others read nothing that
differs without it, and compiling all of them costs as much as a third of the
test build. --all compiles every one.

Usage: compile_without_sanitizer.py --build DIR [--jobs N] [--define NAME]... [--all] [FOLDER...]
FOLDERs are relative to the source tree (tests and bench when none is given).
Exit status: 0 when every source compiles, 1 when one does not (its errors
are printed), 2 when the build has no compile commands.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Options that take the next word as their value and are left out with it.
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}


# Words that only mean something where a sanitizer is built in.
SANITIZER_WORDS = re.compile(r"__asan|__lsan|__ubsan|__sanitizer|sanitizer/|MORVELAN_ASAN|MORVELAN_SANITIZE|"
                             r"__SANITIZE_|__has_feature|address_sanitizer|ASAN_|LSAN_|UBSAN_")
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def speaks_of_sanitizer(source, seen=None):
    """Whether the source, or a header of the tree it includes (followed
    through the tree's own headers), names a sanitizer's word."""
    seen = set() if seen is None else seen
    if source in seen:
        return False
    seen.add(source)
    try:
        with open(source, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return False
    if SANITIZER_WORDS.search(text):
        return True
    for name in QUOTED_INCLUDE.findall(text):
        for base in (os.path.dirname(source), ROOT, os.path.join(ROOT, "src")):
            header = os.path.realpath(os.path.join(base, name))
            if os.path.isfile(header) and header.startswith(os.path.realpath(ROOT) + os.sep):
                if speaks_of_sanitizer(header, seen):
                    return True
                break
    return False


def plain_command(entry, defines):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(words[0]) in ("ccache", "sccache"):
        words = words[1:]
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in DROPPED_WITH_VALUE:
            skip = True
        elif word in DROPPED or word.startswith(("-fsanitize", "-fno-sanitize")):
            continue
        else:
            command.append(word)
    return command + [f"-D{d}" for d in defines] + ["-fsyntax-only"]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--define", action="append", default=[])
    parser.add_argument("--all", action="store_true", help="every source, not only those that speak of a sanitizer")
    parser.add_argument("folders", nargs="*", default=["tests", "bench"])
    args = parser.parse_args(argv)
    path = os.path.join(args.build, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as e:
        print(f"compile_without_sanitizer: no compile commands in {path}: {e}", file=sys.stderr)
        return 2
    roots = tuple(os.path.join(os.path.realpath(ROOT), folder) + os.sep for folder in args.folders)
    chosen, seen = [], set()
    for entry in entries:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if source.startswith(roots) and source not in seen and (args.all or speaks_of_sanitizer(source)):
            seen.add(source)
            chosen.append((source, entry["directory"], plain_command(entry, args.define)))

    def compile_one(item):
        source, directory, command = item
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return source, done.returncode, done.stdout + done.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, status, output in pool.map(compile_one, chosen):
            if status != 0:
                failed += 1
                print(output, end="")
                print(f"compile_without_sanitizer: {os.path.relpath(source, ROOT)} does not compile without the sanitizer")
    defined = "".join(f" with {d}" for d in args.define)
    print(f"compile_without_sanitizer: {len(chosen) - failed} of {len(chosen)} sources compile without the "
          f"sanitizer{defined}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
