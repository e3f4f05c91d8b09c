#!/usr/bin/env python3
"""Builds the link check of a library that holds a planted call into a higher
layer, and says which layer's code it reached.

Usage: planted_call.py --cmake CMAKE --build DIR --target TARGET --program FILE
           --symbol MANGLED --call NAME --layer LAYER --above LAYER (--fails | --links)

The link check is linked afresh (FILE, the target's program, is removed first)
and the linker is asked where it finds the called symbol (-Wl,--trace-symbol,
set on the target by the build). With --fails, succeeds only when the link
fails with "undefined reference" to NAME; with --links, only when it links.
Either way it says, naming the layers, what the link did: a link that takes
the call in names the file, and the layer, that defined it.
"""
import argparse
import os
import re
import subprocess
import sys

# A layer's objects or library in the build folder (CMakeFiles/morvelan_<layer>.dir/...,
# libmorvelan_<layer>.a) -> the layer's name.
LAYER_FILE = re.compile(r"(?:CMakeFiles/|lib)morvelan_(\w+?)(?:\.dir/|\.a\b)")


def layer_of(path):
    m = LAYER_FILE.search(path)
    return m.group(1).replace("_", "-") if m else None


def main(argv):
    parser = argparse.ArgumentParser()
    for name in ("cmake", "build", "target", "program", "symbol", "call", "layer", "above"):
        parser.add_argument("--" + name, required=True)
    expect = parser.add_mutually_exclusive_group(required=True)
    expect.add_argument("--fails", action="store_true")
    expect.add_argument("--links", action="store_true")
    args = parser.parse_args(argv)

    try:
        os.remove(args.program)
    except FileNotFoundError:
        pass
    done = subprocess.run([args.cmake, "--build", args.build, "--target", args.target],
                          capture_output=True, text=True)
    output = done.stdout + done.stderr
    print(output)
    where = f"{args.target} (layer {args.layer}'s link check)"
    undefined = f"undefined reference to `{args.call}'" in output
    definitions = sorted({m.group(1) for m in re.finditer(rf"(?:^|\s)(\S+): definition of {re.escape(args.symbol)}\s*$",
                                                          output, re.M)})
    found = "; ".join(f"{d} (layer {layer_of(d)})" if layer_of(d) else d for d in definitions) or "nowhere the linker named"
    if done.returncode == 0:
        if args.links:
            print(f"planted_call: {where} links its call of {args.call}, found in {found}")
            return 0
        print(f"planted_call: {where} linked its call of {args.call} into layer {args.above}, found in {found}: "
              f"the build lets layer {args.layer} reach code above it (a link option or library of the link "
              f"check, or a layer's library that takes in another's code); see the layer check "
              f"(tools/check_layers.py --build {args.build})")
        return 1
    if args.fails and undefined:
        print(f"planted_call: {where} does not link its call of {args.call} into layer {args.above}, as it must not")
        return 0
    if undefined:
        print(f"planted_call: {where} does not link: its call of {args.call} finds no definition")
    else:
        print(f"planted_call: {where} does not build, for another reason than its call of {args.call} "
              f"into layer {args.above}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
