#!/usr/bin/env python3
"""Checks that every include of a project header in src/ and app/ points into its
own layer or one below it.

Each file belongs to a layer by its path (the table LAYER_OF_PATH below; the
longest matching prefix wins). An include of a header whose layer stands higher
in LAYERS than the including file's layer is an upward include. Known upward
includes are listed in the baseline file beside this script; any other one
fails the check.

The check reads the sources' text, and, given a build (--build) or a compiler
(--compile), what the compiler read and made:

- The text: an include in angle brackets whose path starts with a folder of
  src/ (<editor/Repaint.h>) is a project header and is checked as a quoted one.
  An include that is not a literal path (#include SOME_MACRO), whose target the
  text does not tell, and a weak declaration spelled the plain ways
  (__attribute__((weak)), [[gnu::weak]], #pragma weak, an assembler ".weak")
  are refused outright (no baseline), with their lines.
- What the compiler read: every file each compilation of a layer's library (or
  of the program) read, taken at its real path (symbolic links and ".."
  resolved). With a build, the compilations are all those the build graph
  (ninja -t query) shows going into the library or the program: its target's
  own objects, an OBJECT library's, unity files, and the precompiled headers
  they were compiled with, each by its dependency record (ninja -t deps); with
  a compiler, its own list (-MD). A file of src/ or app/ read by a layer below
  its own fails the check, however it was reached: through a linked folder, a
  header outside src/ and app/, a path that leaves the tree and comes back, an
  include path, a precompiled header, or a directive spelled oddly
  (#/**/include, #import). With a build, also no file of the build folder but
  the compiling target's own generated moc and resource files
  (<target>_autogen): a copy of a header made there, found through an include
  path, is named with the tree's file it copies.
- What the compiler made: no undefined weak symbol (nm's "w" or "v") in a
  layer's library (or object) but the toolchain's own (TOOLCHAIN_WEAK): through
  one, a call into a layer above links as a null address instead of failing
  the layers' link checks, however the declaration was spelled. With a build,
  also no symbol that two layers (or a layer and the program's own objects)
  both define, unless both definitions sit in COMDAT groups (inline
  functions' and templates' shared copies; readelf): the higher one would
  replace a lower weak one at link time, of two strong ones in archives the
  link takes whichever it meets first, and a higher layer's own definition
  beside a lower layer's shared copy is what the lower layer's calls run
  wherever they are not inlined, all without a word. No symbol that two
  layers define as shared copies that differ (the section's bytes with its
  relocated fields masked, or what its relocations point at; read from the
  objects themselves), unless the debugging information shows both copies'
  code starting at the same source line: one definition the compiler laid
  out a little differently per file. And no object in a layer's library that
  is not the layer's own: the output of a custom command, an object added as
  a source, a member none of the library's inputs accounts for, an object
  another target compiled. Each library is read once by nm and once by
  readelf.
- What the links take in (with a build): the link of the program and of each
  layer's link check, by its command in the build (ninja -t commands), takes
  in only the layers' own libraries (a link check: its layer's and those
  below), its own objects, the external libraries (EXTERNAL_LIBRARY: Qt, the
  test framework) and the toolchain's runtimes (RUNTIME_LIBRARIES), with the
  options that choose how it links (DRIVER_OPTION, LINKER_WORD). Anything
  else (another target's objects or archive, a file, -l, -L, another link
  option) is refused, naming the link, the item, the target that makes it
  and the layer that hands it on (the configuration's link record,
  morvelan_layer_links.txt, cmake/MorvelanLayers.cmake).
  The build check needs a Ninja build; without one it fails, saying so.

Usage:
  tools/check_layers.py                     check the source tree's text against the baseline
  tools/check_layers.py --build DIR         also check what the Ninja build in DIR compiled
  tools/check_layers.py --compile CXX       also compile every source of the tree with CXX
                                            (into a temporary folder) and check that
  tools/check_layers.py --root DIR          check the tree under DIR (DIR/src, DIR/app)
  tools/check_layers.py --baseline FILE     use FILE as the list of known upward includes
  tools/check_layers.py --no-baseline       report every upward include
  tools/check_layers.py --write-baseline    rewrite the baseline from the current tree
  tools/check_layers.py --summary           also print the upward includes counted by layer pair
  tools/check_layers.py --circles           also list the include circles (a header and its
                                            .cpp count as one unit; report only)

Exit status: 0 when no upward include is missing from the baseline and nothing
is refused, 1 otherwise, 2 when a file has no layer, a build record or compile
is missing or fails, or the arguments are wrong.
"""
import argparse
import bisect
import collections
import hashlib
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

# The layers, bottom to top. An include may point into its own layer or to one
# listed before it. The build reads this list too (cmake/MorvelanLayers.cmake
# makes one library of each, in this order): keep one "name", a line.
LAYERS = [
    "platform",        # the seams, Picture, the pixel font, the legacy numbers
    "data",            # definition tables, lookups, item files, error log, encoders, display settings
    "model",           # page objects, pages, page list, bitmap library, document state
    "store",           # project files and the definition file readers
    "generator",       # exports
    "device",          # link, download, bootloader
    "definitions",     # the definition window's rules
    "dialogs",         # object properties, axis ticks, bitmap editor
    "editor",          # commands, canvas, selection, tools, undo; start-up and batch build
    "platform-qt",     # the Qt implementations of the seams
    "device-ui",       # the device windows
    "definitions-ui",  # the definition window and its small dialogs
    "dialogs-ui",      # the object, axis and bitmap windows
    "editor-ui",       # the main window, which opens all the others
    "app",             # start-up
]

# Path prefix (relative to the tree's root) -> layer. The longest matching prefix
# wins, so a single file can be placed apart from its folder. Entries naming
# single files mark files that sit in a folder other than their layer's; they go
# once the file has moved to its layer's folder.
LAYER_OF_PATH = {
    "src/platform/": "platform",
    "src/platform/qt/": "platform-qt",
    "src/data/": "data",
    "src/model/": "model",
    "src/store/": "store",
    "src/generator/": "generator",
    "src/device/": "device",
    "src/device/ui/": "device-ui",
    "src/definitions/": "definitions",
    "src/definitions/ui/": "definitions-ui",
    "src/dialogs/": "dialogs",
    "src/dialogs/ui/": "dialogs-ui",
    "src/editor/": "editor",
    "src/editor/ui/": "editor-ui",
    "app/": "app",
}

SCANNED_FOLDERS = ["src", "app"]
SOURCE_SUFFIXES = (".h", ".hh", ".hp", ".hpp", ".HPP", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tpp", ".tcc",
                   ".c", ".cc", ".cp", ".cpp", ".CPP", ".cxx", ".c++", ".C", ".H", ".cppm", ".ixx")
# Any include directive: "#" or its digraph "%:", then include (or include_next).
DIRECTIVE = re.compile(r'^\s*(?:#|%:)\s*include(?:_next)?\b\s*(.*)$')
QUOTED = re.compile(r'"([^"]+)"')
ANGLED = re.compile(r'<([^>]+)>')
WEAK = re.compile(r'__attribute__\s*\(\(.*\b(?:__)?weak(?:ref)?(?:__)?\b'
                  r'|\[\[.*\b(?:gnu|__gnu__)\s*::\s*(?:__)?weak(?:ref)?(?:__)?\b'
                  r'|^\s*(?:#|%:)\s*pragma\s+weak\b'
                  r'|["\s]\.weak\s')
# The files the compiler takes as C++ sources (each compiled on its own).
COMPILED_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".c++", ".cp", ".C", ".CPP", ".cppm", ".ixx")
# Undefined weak symbols the toolchain's own code leaves in an object: the C++
# runtime's, the thread library's, the profiler's and transactional memory's
# hooks, and the sanitizers' (in a sanitizer build).
TOOLCHAIN_WEAK = re.compile(r"^(?:__cxa_pure_virtual|__cxa_deleted_virtual|__gmon_start__|_ITM_\w+|__pthread_key_create"
                            r"|__(?:asan|ubsan|lsan|sanitizer)_\w+)$")
DEFAULT_BASELINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers-baseline.txt")


def project_folders(root):
    """The folders directly under src/ (platform, data, model, ...): an include in
    angle brackets that starts with one of them names a project header."""
    top = os.path.join(root, "src")
    return {name for name in os.listdir(top) if os.path.isdir(os.path.join(top, name))}


def includes(path, text_lines, folders):
    """The includes of one file: (line number, target, kind), kind "quoted",
    "angled" (a project header in angle brackets) or "not-literal" (the target
    is no literal path, for instance a macro). Includes of headers from outside
    the project (<vector>, <QString>) are left out."""
    found = []
    for number, line in enumerate(text_lines, 1):
        m = DIRECTIVE.match(line)
        if not m:
            continue
        rest = m.group(1)
        quoted, angled = QUOTED.match(rest), ANGLED.match(rest)
        if quoted:
            found.append((number, quoted.group(1), "quoted"))
        elif angled:
            target = angled.group(1).strip()
            if target.replace("\\", "/").split("/", 1)[0] in folders:
                found.append((number, target, "angled"))
        else:
            found.append((number, rest.strip(), "not-literal"))
    return found


def layer_of(path):
    best = None
    for prefix in LAYER_OF_PATH:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best)):
            best = prefix
    return LAYER_OF_PATH[best] if best else None


def source_files(root, suffixes=SOURCE_SUFFIXES):
    for folder in SCANNED_FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(suffixes):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def included_path(root, including, target):
    """The tree path of an included header: beside the including file when it is
    there, else under src/ (the include root of the build)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    return "src/" + os.path.normpath(target).replace(os.sep, "/")


def scan(root):
    """Returns (upward includes, refused lines, files without a layer). An upward
    include is (file, line, target, file's layer, target's layer); a refused
    line is (file, line, what was found)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    folders = project_folders(root)
    upward, refused, unplaced = [], [], []
    for path in source_files(root):
        own = layer_of(path)
        if own is None:
            unplaced.append(path)
            continue
        with open(os.path.join(root, path), encoding="latin-1") as f:
            lines = f.read().splitlines()
        for number, target, kind in includes(path, lines, folders):
            if kind == "not-literal":
                refused.append((path, number, f"include of no literal path ({target}): name the header in quotes"))
                continue
            if kind == "angled":
                target_path = "src/" + os.path.normpath(target).replace(os.sep, "/")
            else:
                target_path = included_path(root, path, target)
            theirs = layer_of(target_path)
            if theirs is not None and rank[theirs] > rank[own]:
                upward.append((path, number, target, own, theirs))
        if path.startswith("src/"):
            for number, line in enumerate(lines, 1):
                if WEAK.search(line):
                    refused.append((path, number, "weak declaration: a call into a layer above would link "
                                    "to nothing instead of failing the link check"))
    return upward, refused, unplaced


class BuildError(Exception):
    """A build record that is missing or a compile that fails: the check cannot
    say what the compiler read."""


def tree_path(real_root, path):
    """The path of a file relative to the tree, taken at its real path; None when
    it lies outside the tree."""
    real = os.path.realpath(path)
    if real != real_root and not real.startswith(real_root + os.sep):
        return None
    return os.path.relpath(real, real_root).replace(os.sep, "/")


def upward_reads(root, reads):
    """Files of a higher layer that compilations read: `reads` maps (the compiled
    file as named, its layer) to the paths the compilation read. Returns
    (compiled file, read file, own layer, read file's layer)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    real_root = os.path.realpath(root)
    found = []
    layer_read = {}   # the same headers are read by many compilations
    for (source, own), paths in sorted(reads.items()):
        seen = set()
        for path in paths:
            if path not in layer_read:
                read = tree_path(real_root, path)
                layer_read[path] = (read, layer_of(read) if read else None)
            read, theirs = layer_read[path]
            if theirs is not None and rank[theirs] > rank[own] and read not in seen:
                seen.add(read)
                found.append((source, read, own, theirs))
    return found


def depfile_paths(text):
    """The prerequisites of a make rule as the compiler writes it (-MD)."""
    text = text.replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    paths, current, i = [], "", 0
    while i < len(rest):
        c = rest[i]
        if c == "\\" and i + 1 < len(rest) and rest[i + 1] in " #":
            current += rest[i + 1]
            i += 2
            continue
        if c.isspace():
            if current:
                paths.append(current)
            current = ""
        elif c == "$" and rest[i + 1:i + 2] == "$":
            current += "$"
            i += 1
        else:
            current += c
        i += 1
    if current:
        paths.append(current)
    return paths


def undefined_symbols(nm, objects):
    """The undefined symbols of the objects or libraries: (file, symbol, nm's
    type letter), the file of a library's member as "library[member]". One nm
    for all."""
    if not objects:
        return []
    run = subprocess.run([nm, "-P", "-A", "--undefined-only"] + list(objects), capture_output=True, text=True)
    if run.returncode != 0:
        raise BuildError(f"{nm}: {run.stderr.strip()}")
    found = []
    for line in run.stdout.splitlines():
        where, _, rest = line.rpartition(": ")
        fields = rest.split()
        if len(fields) >= 2:
            found.append((where, fields[0], fields[1]))
    return found


def undefined_weak(undefined):
    """The undefined weak symbols (nm's "w" and "v") among `undefined`, but the
    toolchain's own: (file, symbol)."""
    return [(where, symbol) for where, symbol, kind in undefined
            if kind in ("w", "v") and not TOOLCHAIN_WEAK.match(symbol)]


def compiled_reads(root, compiler):
    """Compiles every source of src/ and app/ (C++20, src/ as the include
    root) into a temporary folder. Returns what each compilation read (keyed
    by (file, layer)), the objects, and the folder (the caller removes it)."""
    reads, objects = {}, []
    root = os.path.abspath(root)
    work = tempfile.mkdtemp(prefix="check_layers_")
    try:
        for number, path in enumerate(source_files(root, COMPILED_SUFFIXES)):
            own = layer_of(path)
            if own is None:
                continue
            obj = os.path.join(work, f"{number}.o")
            dep = os.path.join(work, f"{number}.d")
            command = shlex.split(compiler) + ["-std=c++20", "-x", "c++", "-I", os.path.join(root, "src"),
                                               "-MD", "-MF", dep, "-c", os.path.join(root, path), "-o", obj]
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0:
                raise BuildError(f"{path} does not compile:\n{run.stderr}")
            with open(dep, encoding="utf-8", errors="replace") as f:
                reads[(path, own)] = [os.path.abspath(p) for p in depfile_paths(f.read())]
            objects.append(obj)
        return reads, objects, work
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise


def layer_targets():
    """The library (or program) of each layer: its CMake target's name -> layer."""
    targets = {"morvelan": "app"}
    for layer in LAYERS:
        if layer != "app":
            targets["morvelan_" + layer.replace("-", "_")] = layer
    return targets


COMPILER_RULE = re.compile(r"^(?:C|CXX|OBJC|OBJCXX)_COMPILER__")
LINK_RECORD = "morvelan_layer_links.txt"


def ninja_graph(ninja, build, nodes):
    """The build edges that make the nodes, by `ninja -t query`: node -> (rule,
    explicit inputs, implicit inputs); a node no edge makes has rule None."""
    found = {}
    nodes = list(nodes)
    for i in range(0, len(nodes), 200):
        run = subprocess.run([ninja, "-C", build, "-t", "query"] + nodes[i:i + 200], capture_output=True, text=True)
        if run.returncode != 0:
            raise BuildError(f"{ninja} -t query in {build}: {(run.stderr or run.stdout).strip()}")
        node, section = None, None
        for line in run.stdout.splitlines():
            if not line.strip():
                continue
            if not line[0].isspace():
                node = line[:-1] if line.endswith(":") else line
                found[node] = [None, [], []]
                section = None
            elif line.startswith("  ") and not line.startswith("    "):
                word = line.strip()
                section = "input" if word.startswith("input:") else "other"
                if section == "input":
                    found[node][0] = word.split(":", 1)[1].strip()
            elif section == "input":
                item = line.strip()
                if item.startswith("||") or item.startswith("|@"):
                    continue
                if item.startswith("|"):
                    found[node][2].append(item[1:].strip())
                else:
                    found[node][1].append(item)
    return {node: tuple(value) for node, value in found.items()}


def dependency_records(build, ninja):
    """Every dependency record of the build (ninja -t deps): output -> (valid, paths)."""
    run = subprocess.run([ninja, "-C", build, "-t", "deps"], capture_output=True, text=True)
    if run.returncode != 0:
        raise BuildError(f"{ninja} -t deps in {build}: {run.stderr.strip()}")
    records, current = {}, None
    for line in run.stdout.splitlines():
        if not line.strip():
            current = None
        elif not line[0].isspace():
            name, _, rest = line.partition(": #deps")
            current = name
            records[name] = ("(VALID)" in rest, [])
        elif current is not None:
            path = line.strip()
            records[current][1].append(path if os.path.isabs(path) else os.path.join(build, path))
    return records


def build_reads(root, build, ninja):
    """What every compilation whose object ends in a layer's library or in the
    program read, by the Ninja build's graph and dependency records: the
    objects of the library's own target, of object libraries and of other
    targets taken in, the precompiled headers they were compiled with, unity
    files alike. Returns (reads keyed by (compiled file, layer), the layers'
    artifacts: (layer, target, file, compiled objects), and for each layer's
    library the objects in it that no compiler rule made: file -> [(object
    as the build names it, rule or None when nothing builds it, the rule's
    inputs)])."""
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        raise BuildError(f"no build.ninja in {build}: the build check needs a Ninja build "
                         "(configure with -G Ninja)")
    targets = layer_targets()
    real_root = os.path.realpath(root)
    listed = subprocess.run([ninja, "-C", build, "-t", "targets", "all"], capture_output=True, text=True)
    if listed.returncode != 0:
        raise BuildError(f"{ninja} -t targets in {build}: {listed.stderr.strip()}")
    outputs = {}
    for line in listed.stdout.splitlines():
        node, _, rule = line.rpartition(": ")
        outputs[node] = rule.strip()
    present = [t for t in targets if outputs.get(t) == "phony"]
    if not present:
        raise BuildError(f"no layer's library in {build}")
    artifacts = []
    for target, (rule, explicit, _) in ninja_graph(ninja, build, present).items():
        for artifact in explicit:
            artifacts.append((targets[target], target, artifact))
    objects = {}   # the compiled objects each artifact takes in
    uncompiled = {}
    records = dependency_records(build, ninja)
    reads, missing, stale = {}, [], []
    compiled_by = {}   # the key of each compilation's reads -> the target that compiled it
    for layer, target, artifact in artifacts:
        # The compilations whose objects go into the artifact, and those they
        # need (a precompiled header): every one has its record. The objects of the
        # artifact itself are its explicit inputs.
        seen, level, top = set(), [artifact], set()
        while level:
            graph = ninja_graph(ninja, build, level)
            if level == [artifact]:
                top = set(graph[artifact][1]) if artifact in graph else set()
                # An object of a layer's library made by another rule (a custom
                # command) or by none (a file added as a source) is code no
                # compilation of the layer's own sources made.
                others = [n for n in sorted(top) if not COMPILER_RULE.match(outputs.get(n, ""))]
                if layer != "app" and others:
                    made = ninja_graph(ninja, build, others)
                    uncompiled[os.path.join(build, artifact)] = [
                        (n, made.get(n, (None, [], []))[0], made.get(n, (None, [], []))[1] + made.get(n, (None, [], []))[2])
                        for n in others]
            level = []
            for node, (rule, explicit, implicit) in graph.items():
                compiled = node != artifact
                if compiled and not (rule and COMPILER_RULE.match(rule)):
                    continue
                if compiled:
                    if node in top:
                        objects.setdefault(artifact, []).append(os.path.join(build, node))
                    record = records.get(node)
                    if record is None:
                        missing.append(node)
                        continue
                    if not record[0]:
                        stale.append(node)
                    source = explicit[0] if explicit else node
                    inside = tree_path(real_root, source if os.path.isabs(source) else os.path.join(build, source))
                    source = inside or source
                    reads[(f"{source} (in {artifact})", layer)] = record[1]
                    owner = OBJECT_TARGET.search(node)
                    compiled_by[(f"{source} (in {artifact})", layer)] = owner.group(1) if owner else target
                for item in explicit + implicit:
                    if item in outputs and item not in seen and COMPILER_RULE.match(outputs[item]):
                        seen.add(item)
                        level.append(item)
    if missing:
        raise BuildError(f"no dependency record for {', '.join(missing[:5])} in {build}: build it first")
    if stale:
        raise BuildError(f"out-of-date dependency records in {build} (build it first): {', '.join(stale[:5])}")
    for layer, target, artifact in artifacts:
        if not os.path.isfile(os.path.join(build, artifact)):
            raise BuildError(f"no {artifact} in {build}: build it first")
    return reads, [(layer, target, os.path.join(build, artifact), objects.get(artifact, []))
                   for layer, target, artifact in artifacts], uncompiled, compiled_by, outputs


# The target whose compile rule made an object (CMakeFiles/<target>.dir/...).
OBJECT_TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")
# What a target's automatic moc and resource compilers write into its
# <target>_autogen folder and its compilations read.
AUTOGEN_FILE = re.compile(r"^(?:mocs_compilation(?:_\w+)?\.cpp|moc_[^/]+\.cpp|[^/]+\.moc|qrc_[^/]+\.cpp"
                          r"|ui_[^/]+\.h|moc_predefs\.h)$")


def build_folder_reads(root, build, reads, compiled_by):
    """Files in the build folder that compilations of a layer read, but their
    own target's generated moc and resource files (<target>_autogen): a copy
    of a header made while configuring or building, found through an include
    path, is another layer's code the tree's paths no longer show. Returns
    (compiled file, the file read (relative to the build folder), own layer,
    the tree's file it is a copy of or None, that file's layer)."""
    real_build = os.path.realpath(build)
    found, copies, real_of = [], None, {}
    for key, paths in sorted(reads.items()):
        source, own = key
        autogen = f"{compiled_by.get(key, '')}_autogen"
        seen = set()
        for path in paths:
            if path not in real_of:
                real_of[path] = os.path.realpath(path)
            real = real_of[path]
            if not real.startswith(real_build + os.sep):
                continue
            read = os.path.relpath(real, real_build).replace(os.sep, "/")
            parts = read.split("/")
            if autogen in parts[:-1] and AUTOGEN_FILE.match(parts[-1]):
                continue
            if read in seen:
                continue
            seen.add(read)
            if copies is None:
                copies = tree_copies(root)
            original = copies.get(file_key(real))
            found.append((source, read, own, original, layer_of(original) if original else None))
    return found


def file_key(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    return (len(data), hashlib.sha1(data).hexdigest())


def tree_copies(root):
    """The tree's source files by their contents, to name what a file in the
    build folder is a copy of."""
    found = {}
    for path in source_files(root):
        found.setdefault(file_key(os.path.join(root, path)), path)
    return found


def read_link_record(build):
    """The link record the configuration wrote: target -> the targets it links."""
    path = os.path.join(build, LINK_RECORD)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise BuildError(f"no record of the layers' links ({path}: {e.strerror}): "
                         "configure the build again with cmake/MorvelanLayers.cmake")
    links = {}
    for line in lines:
        # Names may hold colons themselves (Qt6::Core): the record's is followed by a space.
        name, separator, rest = line.partition(": ")
        if not separator:
            name, _, rest = line.partition(":")
        if name.strip():
            links[name.strip()] = rest.split()
    return links


READELF_FILE = re.compile(r"^File: (.+)$")
READELF_GROUP_MEMBER = re.compile(r"^\s+\[\s*(\d+)\]\s+\S")
READELF_SYMBOL = re.compile(r"^\s*\d+:\s+[0-9a-fA-F]+\s+\S+\s+(\w+)\s+(\w+)\s+\w+\s+(\S+)\s+(\S+)")


_READELF_CACHE = {}


def read_archive(readelf, path):
    """The members of a library (or the object itself) and the global symbols
    they define: (members, symbol -> [(member, binding, outside a COMDAT
    group)]). A definition outside a COMDAT group is the member's own, not an
    inline function's or a template's shared copy. Read once a file."""
    if path in _READELF_CACHE:
        return _READELF_CACHE[path]
    run = subprocess.run([readelf, "-W", "-g", "-s", path], capture_output=True, text=True)
    if run.returncode != 0:
        raise BuildError(f"{readelf}: {run.stderr.strip()}")
    found = collections.defaultdict(list)
    members = []
    member, grouped, in_group, symbols = path, set(), False, []

    def flush():
        for name, bind, ndx in symbols:
            plain = not (ndx.isdigit() and int(ndx) in grouped)
            found[name].append((member, bind, plain))

    for line in run.stdout.splitlines():
        m = READELF_FILE.match(line)
        if m:
            flush()
            member, grouped, in_group, symbols = m.group(1), set(), False, []
            members.append(member)
            continue
        if line.startswith("COMDAT group section"):
            in_group = True
            continue
        if in_group:
            g = READELF_GROUP_MEMBER.match(line)
            if g:
                grouped.add(int(g.group(1)))
                continue
            if not line.strip() or "[Index]" in line:
                continue
            in_group = False
        m = READELF_SYMBOL.match(line)
        if m:
            _, bind, ndx, name = m.groups()
            if bind in ("GLOBAL", "WEAK", "GNU_UNIQUE") and ndx != "UND":
                symbols.append((name, bind, ndx))
    flush()
    _READELF_CACHE[path] = (members or [path], found)
    return _READELF_CACHE[path]


def defined_symbols(readelf, path):
    """The global symbols a library (or object) defines: symbol -> [(member,
    binding, outside a COMDAT group)]."""
    return read_archive(readelf, path)[1]


def demangled(symbol):
    """ " (the C++ name)" of a mangled symbol, when c++filt is there to tell it."""
    if not symbol.startswith("_Z") or not shutil.which("c++filt"):
        return ""
    run = subprocess.run(["c++filt", symbol], capture_output=True, text=True)
    name = run.stdout.strip()
    return f" ({name})" if run.returncode == 0 and name and name != symbol else ""


def layer_definitions(readelf, artifacts):
    """What each layer defines, bottom to top: [(layer, symbol -> [(member,
    binding, outside a COMDAT group)])]. The program's own objects stand for
    the program (app): it holds every layer."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    defined = []
    for layer, _, path, objects in sorted(artifacts, key=lambda a: rank[a[0]]):
        symbols = collections.defaultdict(list)
        for part in (objects if layer == "app" else [path]):
            for name, where in defined_symbols(readelf, part).items():
                symbols[name].extend(where)
        defined.append((layer, symbols))
    return defined


def twice_defined(defined):
    """Symbols that two layers define, where not both sit in COMDAT groups
    (the shared copies of inline functions and templates, of which the link
    keeps one and any is right). A lower layer's own definition is replaced
    by the higher one's at link time when it is weak, and when both are
    strong in archives the link takes whichever member it pulls in first,
    without a word; a higher layer's own definition beside a lower layer's
    shared copy is taken for the lower layer's calls wherever they are not
    inlined. Either way a call in the lower layer can run the higher layer's
    code. Returns (member, symbol, its layer, the other layer's member, that
    layer, how): how is "weak" or "strong" for a lower layer's own
    definition (member and layer are the lower one's), "again" for a higher
    layer's own definition beside a lower layer's shared copy (member and
    layer are the higher one's)."""
    found, again = [], set()
    for i, (layer, symbols) in enumerate(defined):
        for name, where in sorted(symbols.items()):
            if TOOLCHAIN_WEAK.match(name):
                continue
            own = [w for w in where if w[2]]
            for other, theirs in defined[i + 1:]:
                if name not in theirs:
                    continue
                if own:
                    member, bind, _ = own[0]
                    found.append((member, name, layer, theirs[name][0][0], other, "weak" if bind == "WEAK" else "strong"))
                    break
                for member, _, plain in theirs[name]:
                    if plain and (member, name) not in again:
                        again.add((member, name))
                        found.append((member, name, other, where[0][0], layer, "again"))
    return found


def uncompiled_objects(root, build, readelf, artifacts, uncompiled):
    """Objects in a layer's library that no compiler rule of the build made:
    those the build graph shows made by another rule (a custom command) or by
    none (an object added as a source), members the library holds that
    none of its inputs accounts for, and objects another target compiled (an
    object library's): code that is not the layer's own. Returns (library,
    layer, member, how)."""
    real_root = os.path.realpath(root)
    found = []
    for layer, target, path, objects in artifacts:
        if layer == "app":
            continue
        for o in objects:
            node = os.path.relpath(o, build).replace(os.sep, "/")
            owner = OBJECT_TARGET.search(node)
            if owner and owner.group(1) != target:
                found.append((os.path.basename(path), layer, os.path.basename(o),
                              f"an object compiled for target {owner.group(1)} ({node})"))
        members, _ = read_archive(readelf, path)
        compiled = collections.Counter(os.path.basename(o) for o in objects)
        others = {os.path.basename(n): (n, rule, inputs) for n, rule, inputs in uncompiled.get(path, [])}
        for member in members:
            name = member[len(path) + 1:-1] if member.startswith(path + "(") else os.path.basename(member)
            if compiled[name] > 0:
                compiled[name] -= 1
                continue
            if name in others:
                node, rule, inputs = others[name]
                sources = []
                for item in inputs:
                    inside = tree_path(real_root, item if os.path.isabs(item) else os.path.join(build, item))
                    if inside and layer_of(inside):
                        sources.append(f"{inside}, layer {layer_of(inside)}")
                made = ("made by a custom command" if rule == "CUSTOM_COMMAND" else
                        f"made by the rule {rule}" if rule else "which nothing in the build makes")
                how = f"{node}, {made}" + (f" from {'; '.join(sources)}" if sources else "")
            else:
                how = "among none of the library's inputs"
            how = f"no compiler rule of the build made this object ({how})"
            found.append((os.path.basename(path), layer, name, how))
    return found


def link_holders(build):
    """The targets each layer's library takes in, directly or through targets
    that are no layer's, by the link record the configuration wrote
    (MorvelanLayers.cmake; a name inside a generator expression counts
    whatever its condition): target -> the layers' libraries that hand it on."""
    links = read_link_record(build)
    targets = layer_targets()
    holders = collections.defaultdict(list)
    for start in sorted(t for t in links if t in targets):
        seen, queue = {start}, [start]
        while queue:
            for link in links.get(queue.pop(0), []):
                if link not in seen and link not in targets:
                    seen.add(link)
                    holders[link].append(start)
                    queue.append(link)
    return holders


# What a link of the program or of a layer's link check may take in besides
# the layers' own libraries and its own objects: the external libraries the
# check names (Qt, with the OpenGL libraries its Gui module links, and the test
# framework) and the toolchain's runtimes (C, C++, math, threads, and the
# sanitizers', which -fsanitize brings).
EXTERNAL_LIBRARY = re.compile(r"^lib(?:Qt6\w+|GLX|OpenGL|GL|EGL|gtest|gtest_main|gmock|gmock_main)\.(?:so(?:\.[\d.]+)?|a)$")
RUNTIME_LIBRARIES = {"c", "m", "dl", "rt", "pthread", "util", "atomic", "gcc", "gcc_s", "stdc++", "stdc++fs",
                     "c++", "c++abi", "c++fs", "asan", "ubsan", "lsan", "tsan"}
RUNTIME_LIBRARY = re.compile(r"^lib(?:" + "|".join(sorted(map(re.escape, RUNTIME_LIBRARIES))) + r")\.(?:so(?:\.[\d.]+)?|a)$")
# The compiler driver's options that choose how it compiles or links, not what:
# debugging, optimisation, machine and sanitizer options, threads, a position
# independent program, and these options of the linker (-Wl,): the whole-
# archive bracket CMake writes, as-needed, groups, the run path, the build id,
# -z's hardening words and a symbol's trace.
DRIVER_OPTION = re.compile(r"^-(?:g\S*|O\w*|f(?!plugin)[\w-]+(?:=[\w,.-]+)?|m[\w-]+(?:=[\w.-]+)?|pthread|rdynamic"
                           r"|pie|no-pie|static-pie|W(?!l,)[\w-]*(?:=\S*)?|std=\S+|[DU]\w+(?:=\S*)?)$")
LINKER_WORD = re.compile(r"^(?:--push-state|--pop-state|--whole-archive|--no-whole-archive|--as-needed|--no-as-needed"
                         r"|--start-group|--end-group|-\(|-\)|--gc-sections|--no-gc-sections|-O\d|--build-id(?:=\w+)?"
                         r"|--enable-new-dtags|--disable-new-dtags|--eh-frame-hdr|--hash-style=\w+|--trace-symbol=\S+"
                         r"|-Bdynamic|-Bstatic)$")
LINKER_VALUE_WORD = {"-rpath", "-rpath-link", "-z"}
LINKER_Z_WORD = {"relro", "norelro", "now", "lazy", "noexecstack", "defs", "origin", "separate-code",
                 "noseparate-code"}


def link_commands(ninja, build, files):
    """The command that links each file, by the build's own rules (ninja -t
    commands -s): file -> the words of the link's compiler call."""
    found = {}
    for file in files:
        run = subprocess.run([ninja, "-C", build, "-t", "commands", "-s", file], capture_output=True, text=True)
        if run.returncode != 0:
            raise BuildError(f"{ninja} -t commands in {build}: {(run.stderr or run.stdout).strip()}")
        lines = run.stdout.strip().splitlines()
        words = []
        for part in re.split(r"\s&&\s", lines[-1] if lines else ""):
            try:
                split = shlex.split(part)
            except ValueError:
                continue
            if "-o" in split and split.index("-o") + 1 < len(split) and \
                    os.path.normpath(split[split.index("-o") + 1]) == os.path.normpath(file):
                words = split
        if not words:
            raise BuildError(f"no command that links {file} in {build}")
        # A response file stands for its words.
        expanded = []
        for word in words[1:]:
            if word.startswith("@") and os.path.isfile(os.path.join(build, word[1:])):
                with open(os.path.join(build, word[1:]), encoding="utf-8") as f:
                    expanded.extend(shlex.split(f.read()))
            else:
                expanded.append(word)
        found[file] = expanded
    return found


def link_closure(build, ninja, outputs, libraries):
    """What the links of the program and of each layer's link check take in
    that they may not: anything but the layers' own libraries (in a layer's
    link check, that layer's and those below it), the link's own objects, the
    external libraries and runtimes named above and the driver's options
    that choose how it links. `libraries` maps each layer's library file (as
    the build names it) to its layer. Returns (the linking target, its layer
    or "the program", what it takes in)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    targets = layer_targets()
    links = {"morvelan": "app"}
    links.update({t + "_links": layer for t, layer in targets.items() if layer != "app"})
    # A target is its file, or a phony name for the file it stands for.
    files = {t: t for t in links if re.match(r"^\w+_LINKER__", outputs.get(t, ""))}
    present = [t for t in links if outputs.get(t) == "phony"]
    for target, (_, explicit, _) in ninja_graph(ninja, build, present).items():
        for file in explicit:
            files[file] = target
    commands = link_commands(ninja, build, files)
    holders = None
    real_build = os.path.realpath(build)

    def in_build(path):
        real = os.path.realpath(path if os.path.isabs(path) else os.path.join(build, path))
        return real == real_build or real.startswith(real_build + os.sep)

    def maker(path):
        """The target that makes a file of the build folder, and who hands it on."""
        nonlocal holders
        node = os.path.relpath(os.path.realpath(os.path.join(build, path)), real_build).replace(os.sep, "/")
        owner = OBJECT_TARGET.search(node)
        name = owner.group(1) if owner else None
        if name is None:
            rule = outputs.get(node, "")
            m = re.match(r"^\w+?_(?:LINKER|LIBRARY_LINKER)__(.+?)_[A-Za-z]*$", rule)
            if m:
                name = m.group(1)
            elif rule:
                return f"made by the rule {rule}"
            else:
                return "which nothing in the build makes"
        if holders is None:
            holders = link_holders(build)
        handed = holders.get(name, [])
        layer = layer_targets().get(name)
        return (f"of target {name}" + (f", layer {layer}" if layer else "") +
                (f", handed on by {', '.join(handed)}" if handed else ""))

    found = []
    for file, target in sorted(files.items()):
        own = links[target]
        words = commands[file]
        i = 0
        while i < len(words):
            word = words[i]
            i += 1
            problem = None
            if word == "-o":
                i += 1
                continue
            if word.startswith("-Wl,") or word == "-Xlinker":
                parts = word[4:].split(",") if word.startswith("-Wl,") else [words[i] if i < len(words) else ""]
                if word == "-Xlinker":
                    i += 1
                j = 0
                while j < len(parts):
                    part = parts[j]
                    j += 1
                    if part in LINKER_VALUE_WORD:
                        value = parts[j] if j < len(parts) else ""
                        j += 1
                        if part == "-z" and value not in LINKER_Z_WORD:
                            problem = f"the link option {word}"
                        elif part != "-z" and in_build(value):
                            problem = f"the link option {word}, which names the build folder"
                    elif not LINKER_WORD.match(part):
                        problem = f"the link option {word}"
            elif word.startswith("-l"):
                name = word[2:]
                if not (name in RUNTIME_LIBRARIES or EXTERNAL_LIBRARY.match(f"lib{name}.so")):
                    problem = f"the library {word}"
            elif word.startswith("-"):
                if not DRIVER_OPTION.match(word):
                    problem = f"the option {word}"
            else:
                base = os.path.basename(word)
                node = os.path.relpath(os.path.realpath(os.path.join(build, word)), real_build).replace(os.sep, "/")
                if in_build(word):
                    layer = libraries.get(node)
                    owner = OBJECT_TARGET.search(node)
                    if layer is not None:
                        if own != "app" and rank[layer] > rank[own]:
                            problem = (f"{node}, layer {layer}'s library, which is above layer {own}")
                    elif owner and owner.group(1) == target:
                        pass   # its own objects
                    else:
                        what = ("the object" if owner or base.endswith((".o", ".obj")) else
                                "the archive" if base.endswith(".a") else "the file")
                        problem = f"{what} {node}, {maker(word)}"
                elif not (EXTERNAL_LIBRARY.match(base) or RUNTIME_LIBRARY.match(base)):
                    problem = f"the file {word}"
            if problem:
                found.append((target, own, problem))
    return found


def archive_members(path):
    """The members of an archive (or the object itself): [(name, its bytes as
    a view into the file's)]."""
    with open(path, "rb") as f:
        data = memoryview(f.read())
    if data[:4] == b"\x7fELF":
        return [(os.path.basename(path), data)]
    if data[:8] != b"!<arch>\n":
        raise BuildError(f"{path} is neither an archive nor an ELF object")
    members, names, at = [], b"", 8
    while at + 60 <= len(data):
        header = bytes(data[at:at + 60])
        name, size = header[:16].decode("latin-1").rstrip(), int(header[48:58])
        body = data[at + 60:at + 60 + size]
        at += 60 + size + (size & 1)
        if name == "//":
            names = bytes(body)
        elif name.startswith("/") and name[1:].isdigit():
            start = int(name[1:])
            members.append((names[start:names.index(b"/\n", start)].decode("latin-1"), body))
        elif name not in ("/", "/SYM64/"):
            members.append((name.rstrip("/"), body))
    return members


# x86-64 relocations whose field is 8 bytes wide (the others are 4), and those
# relative to the place, whose target lies 4 bytes past the addend.
WIDE_RELOCATIONS = {1, 24, 25, 26, 17, 18}
PLACE_RELOCATIONS = {2, 4, 9, 41, 42, 19, 22, 26}


class ElfObject:
    """The sections, symbols and COMDAT groups of one 64-bit little-endian ELF
    object, enough to compare two copies of a shared definition."""

    def __init__(self, data, where):
        if data[:6] != b"\x7fELF\x02\x01":
            raise BuildError(f"{where}: not a 64-bit little-endian ELF object")
        self.data = data = bytes(data)
        self.machine = struct.unpack_from("<H", data, 0x12)[0]
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shnum, shstrndx = struct.unpack_from("<HH", data, 0x3C)
        first = struct.unpack_from("<IIQQQQIIQQ", data, shoff)
        if shnum == 0:
            shnum = first[5]
        if shstrndx == 0xFFFF:
            shstrndx = first[6]
        self.sections = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + 64 * i) for i in range(shnum)]
        names = self.sections[shstrndx]
        self.names = [self.string(names[4], s[0]) for s in self.sections]
        self.group_of, self.relocations, self.symbols, xindex = {}, collections.defaultdict(list), {}, None
        self._places = None
        for index, (_, kind, _, _, offset, size, link, info, _, _) in enumerate(self.sections):
            if kind == 17:   # a group
                words = struct.unpack_from(f"<{size // 4}I", data, offset)
                if words and words[0] & 1:
                    for member in words[1:]:
                        self.group_of[member] = index
            elif kind in (4, 9):   # relocations of section `info`
                self.relocations[info].append(index)
            elif kind == 2:
                self.symtab = index
            elif kind == 18:
                xindex = index
        _, _, _, _, offset, size, link, _, _, _ = self.sections[self.symtab]
        strings = self.sections[link][4]
        self.entries = []
        for n, (name, info, _, shndx, value, _) in enumerate(struct.iter_unpack("<IBBHQQ",
                                                                                 data[offset:offset + size])):
            if shndx == 0xFFFF and xindex is not None:
                shndx, = struct.unpack_from("<I", data, self.sections[xindex][4] + 4 * n)
            self.entries.append((name, info, shndx, value))
        self.strings = strings
        for n, (name, info, shndx, _) in enumerate(self.entries):
            if info >> 4 in (1, 2, 10) and shndx in self.group_of:
                self.symbols[self.string(strings, name)] = n

    def string(self, offset, at):
        end = self.data.index(b"\0", offset + at)
        return self.data[offset + at:end].decode("latin-1")

    def section_of(self, symbol):
        """The index of the section that holds a symbol's shared copy."""
        n = self.symbols.get(symbol)
        return None if n is None else self.entries[n][2]

    def copy(self, symbol):
        """The shared copy of `symbol`: its section's bytes with every relocated
        field masked, and the relocations' places and targets."""
        shndx = self.section_of(symbol)
        if shndx is None:
            return None
        group = self.group_of[shndx]
        _, kind, _, _, offset, size, _, _, _, _ = self.sections[shndx]
        body = bytearray(b"" if kind == 8 else self.data[offset:offset + size])
        targets = []
        for index in self.relocations.get(shndx, []):
            _, rkind, _, _, roffset, rsize, _, _, _, _ = self.sections[index]
            width = 24 if rkind == 4 else 16
            for r in range(rsize // width):
                place, info = struct.unpack_from("<QQ", self.data, roffset + width * r)
                addend = struct.unpack_from("<q", self.data, roffset + width * r + 16)[0] if rkind == 4 else 0
                rtype, rsymbol = info & 0xFFFFFFFF, info >> 32
                field = 8 if self.machine == 62 and rtype in WIDE_RELOCATIONS else 4
                body[place:place + field] = b"\0" * len(body[place:place + field])
                targets.append((place, self.target(rsymbol, rtype, addend, group, symbol)))
        return bytes(body), tuple(sorted(targets))

    def target(self, n, rtype, addend, group, symbol):
        """What a relocation points at, as it reads in any copy: a symbol by
        its name; a place in a section of the same group by its section's name
        (the symbol's name left out) and offset; a constant or string of a
        merged section by its bytes; another section by its name and offset."""
        name, info, shndx, value = self.entries[n]
        if info & 0xF != 3:
            return ("symbol", self.string(self.strings, name), addend)
        _, _, flags, _, offset, size, _, _, _, entsize = self.sections[shndx]
        section = self.names[shndx]
        if self.group_of.get(shndx) == group:
            return ("own", section.replace(symbol, "*"), addend)
        at = addend + (4 if self.machine == 62 and rtype in PLACE_RELOCATIONS else 0)
        start = offset + max(at, 0)
        if self.sections[shndx][1] == 8:   # zeroed data
            return ("zeroed", section)
        if flags & 0x10:   # merged constants or strings
            end = self.data.index(b"\0", start) if flags & 0x20 else start + max(entsize, 1)
            return ("merged", section, bytes(self.data[start:min(end, offset + size)]))
        # The file's own data (a constant, a table, the sanitizer's notes of a
        # place in the source) lies elsewhere in each file: its bytes up to
        # the next place the file's code points at stand for it.
        end = min(start + 16, offset + size)
        places = self.places(shndx)
        later = bisect.bisect_right(places, at)
        if later < len(places):
            end = min(end, offset + places[later])
        return ("data", section, bytes(self.data[start:end]))

    def places(self, shndx):
        """The offsets in a section that the code's relocations point at."""
        if self._places is None:
            self._places = collections.defaultdict(set)
            for target, indexes in self.relocations.items():
                if not self.sections[target][2] & 0x4:   # code only
                    continue
                for index in indexes:
                    _, rkind, _, _, roffset, rsize, _, _, _, _ = self.sections[index]
                    if rkind != 4:
                        continue
                    for r in range(rsize // 24):
                        _, info, addend = struct.unpack_from("<QQq", self.data, roffset + 24 * r)
                        n, rtype = info >> 32, info & 0xFFFFFFFF
                        if self.entries[n][1] & 0xF == 3:
                            at = addend + (4 if self.machine == 62 and rtype in PLACE_RELOCATIONS else 0)
                            self._places[self.entries[n][2]].add(at)
            self._places = {k: sorted(v) for k, v in self._places.items()}
        return self._places.get(shndx, [])


_ELF_CACHE = {}


def elf_members(path):
    """The ELF objects of an archive (or the object itself) by member, as
    readelf names them ("library(member)"): [(member, ElfObject)]."""
    if path not in _ELF_CACHE:
        members = archive_members(path)
        named = [(f"{path}({name})" if len(members) > 1 or not path.endswith(name) else path, data)
                 for name, data in members]
        _ELF_CACHE[path] = named
    return _ELF_CACHE[path]


def differing_shared_copies(defined, artifacts, objdump="objdump"):
    """Symbols that two layers both define only as shared (COMDAT) copies,
    where the copies differ: their section's bytes (relocated fields masked)
    or what their relocations point at. The link keeps one copy for every
    caller, so a higher layer's different copy (an explicit specialisation of
    a lower layer's template, an inline function of the same name) can run
    for the lower layer's calls. The compiler may lay out one definition a
    little differently from file to file (an exception cleanup it can leave
    out where it knows a callee does not throw, a position-independent
    load): copies whose code starts at the same line of the same source file,
    by the debugging information, are one definition. Returns ([(lower
    member, symbol, its layer, higher member, its layer)], the differing
    symbols that a copy without debugging information leaves untold)."""
    paths = {layer: [path] if layer != "app" else objects for layer, _, path, objects in artifacts}
    parsed, copies = {}, {}

    def copy_in(layer, member, symbol):
        """(the copy, the file that holds it, its member, its section's name) or None."""
        if (member, symbol) not in copies:
            copies[(member, symbol)] = find_copy(layer, member, symbol)
        return copies[(member, symbol)]

    def find_copy(layer, member, symbol):
        for path in paths.get(layer, []):
            if member != path and not member.startswith(path + "("):
                continue
            for name, data in elf_members(path):
                if name != member:
                    continue
                if (path, name) not in parsed:
                    parsed[(path, name)] = ElfObject(data, name)
                elf = parsed[(path, name)]
                found = elf.copy(symbol)
                if found is not None:
                    return found, path, name, elf.names[elf.section_of(symbol)]
        return None

    differing = []
    first = {}   # symbol -> (layer, member) of its lowest shared copy
    for layer, symbols in defined:
        for symbol, where in symbols.items():
            if any(plain for _, _, plain in where) or TOOLCHAIN_WEAK.match(symbol):
                continue
            if symbol not in first:
                first[symbol] = (layer, where[0][0])
                continue
            lower, lower_member = first[symbol]
            mine, theirs = copy_in(layer, where[0][0], symbol), copy_in(lower, lower_member, symbol)
            if mine is not None and theirs is not None and mine[0] != theirs[0]:
                differing.append((lower_member, symbol, lower, where[0][0], layer, theirs[1:], mine[1:]))
    # Where each differing copy's code starts, by the line table: the members
    # that hold them written out, and one objdump for all, its first
    # instruction of each section only.
    wanted, sections = {}, set()
    for *_, theirs, mine in differing:
        for path, member, section in (theirs, mine):
            wanted[member] = parsed[(path, member)]
            sections.add(section)
    places = {}
    if wanted:
        work = tempfile.mkdtemp(prefix="check_layers_")
        try:
            files = {}
            for number, (member, elf) in enumerate(sorted(wanted.items())):
                files[os.path.join(work, f"{number}.o")] = member
                with open(os.path.join(work, f"{number}.o"), "wb") as f:
                    f.write(elf.data)
            command = [objdump, "-d", "-l", "--stop-address=1"]
            for section in sorted(sections):
                command += ["-j", section]
            run = subprocess.run(command + sorted(files), capture_output=True, text=True)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        member, section = None, None
        for line in run.stdout.splitlines():
            m = re.match(r"^(\S+\.o):\s+file format ", line)
            if m:
                member = files.get(m.group(1))
                continue
            m = re.match(r"^Disassembly of section (\S+):$", line)
            if m:
                section = m.group(1)
                continue
            m = re.match(r"^(/\S*|\S+\.\w+):(\d+)", line)
            if m and member and section and (member, section) not in places:
                # The file by its name: the same header may be named by
                # another folder in another file's debugging information.
                places[(member, section)] = (os.path.basename(m.group(1)), m.group(2))

    def one_definition(a, b):
        """Both copies start at the same line of the same file. A member the
        compiler defines implicitly (a destructor) is named by the line of its
        class and the file it was compiled in."""
        here, there = places.get((a[1], a[2])), places.get((b[1], b[2]))
        if here[1] != there[1]:
            return False
        compiled = lambda place, member: re.sub(r"\.o(?:bj)?\)?$", "", member).endswith(place[0])
        return here[0] == there[0] or compiled(here, a[1]) or compiled(there, b[1])

    found, unplaced = [], []
    for lower_member, symbol, lower, member, layer, theirs, mine in differing:
        if places.get((mine[1], mine[2])) is None or places.get((theirs[1], theirs[2])) is None:
            unplaced.append(symbol)
        elif not one_definition(mine, theirs):
            found.append((lower_member, symbol, lower, member, layer))
    return found, sorted(set(unplaced))


def include_circles(root):
    """The include circles: strongly connected groups of two or more units, where
    a unit is a file name without its extension (X.h and X.cpp are one unit)."""
    unit = lambda path: os.path.splitext(path)[0]
    edges = collections.defaultdict(set)
    folders = project_folders(root)
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="latin-1") as f:
            lines = f.read().splitlines()
        for _, name, kind in includes(path, lines, folders):
            if kind == "not-literal":
                continue
            target = unit("src/" + os.path.normpath(name).replace(os.sep, "/") if kind == "angled"
                          else included_path(root, path, name))
            if target != unit(path) and os.path.exists(os.path.join(root, target + ".h")):
                edges[unit(path)].add(target)
    # Tarjan's algorithm, without recursion.
    index, low, on_stack, stack, circles = {}, {}, set(), [], []
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    circles.append(sorted(group))
    return sorted(circles), edges


def baseline_key(path, target):
    return f"{path} -> {target}"


def read_baseline(path):
    keys = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                keys.add(line)
    return keys


def write_baseline(path, upward):
    by_pair = collections.defaultdict(list)
    for file, _, target, own, theirs in upward:
        by_pair[(own, theirs)].append(baseline_key(file, target))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Upward includes that the layer check still accepts (tools/check_layers.py).\n")
        f.write("# One \"file -> included header\" a line; the list only shrinks.\n")
        for own, theirs in sorted(by_pair, key=lambda p: (LAYERS.index(p[0]), LAYERS.index(p[1]))):
            f.write(f"\n# {own} -> {theirs}\n")
            for key in sorted(set(by_pair[(own, theirs)])):
                f.write(key + "\n")


def main(argv):
    parser = argparse.ArgumentParser(description="Checks that includes point only to the same or a lower layer.")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--baseline", default=DEFAULT_BASELINE)
    parser.add_argument("--no-baseline", action="store_true")
    parser.add_argument("--write-baseline", action="store_true")
    parser.add_argument("--summary", action="store_true")
    parser.add_argument("--circles", action="store_true")
    parser.add_argument("--build", help="a Ninja build of the tree: check what it compiled")
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--compile", metavar="CXX", help="compile the tree's sources with CXX and check that")
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("--objdump", default="objdump")
    args = parser.parse_args(argv)

    unknown = set(LAYER_OF_PATH.values()) - set(LAYERS)
    if unknown:
        print(f"check_layers: the path table names unknown layers: {', '.join(sorted(unknown))}", file=sys.stderr)
        return 2
    if not os.path.isdir(os.path.join(args.root, "src")):
        print(f"check_layers: no src folder under {args.root}", file=sys.stderr)
        return 2

    upward, refused, unplaced = scan(args.root)
    for path in unplaced:
        print(f"{path}: no layer for this file; add its folder to LAYER_OF_PATH in {os.path.basename(__file__)}")
    if unplaced:
        return 2

    # What the compiler read and made.
    read_upward, weak, closure, replaced, differing, uncompiled, build_folder = [], [], [], [], [], [], []
    unplaced = []
    if args.build or args.compile:
        work = None
        try:
            if args.build:
                reads, artifacts, made_otherwise, compiled_by, outputs = build_reads(args.root, args.build, args.ninja)
                libraries = [a for a in artifacts if a[0] != "app"]
                objects = [path for _, _, path, _ in libraries]
                closure = link_closure(args.build, args.ninja, outputs,
                                       {os.path.relpath(path, args.build): layer for layer, _, path, _ in libraries})
                uncompiled = uncompiled_objects(args.root, args.build, args.readelf, artifacts, made_otherwise)
                defined = layer_definitions(args.readelf, artifacts)
                replaced = twice_defined(defined)
                differing, unplaced = differing_shared_copies(defined, artifacts, args.objdump)
                build_folder = build_folder_reads(args.root, args.build, reads, compiled_by)
            else:
                reads, objects, work = compiled_reads(args.root, args.compile)
            read_upward = upward_reads(args.root, reads)
            undefined = undefined_symbols(args.nm, objects)
            weak = undefined_weak(undefined)
        except BuildError as e:
            print(f"check_layers: {e}", file=sys.stderr)
            return 2
        finally:
            if work:
                shutil.rmtree(work, ignore_errors=True)
        if args.compile:
            # The objects are temporary: name the source each came from.
            names = {obj: path for (path, _), obj in zip(reads, objects)}
            weak = [(names.get(obj, obj), symbol) for obj, symbol in weak]
        elif args.build:
            weak = [(os.path.basename(lib), symbol) for lib, symbol in weak]

    if args.write_baseline:
        write_baseline(args.baseline, upward)
        print(f"check_layers: wrote {len(upward)} upward includes to {args.baseline}")
        return 0

    known = set()
    if not args.no_baseline:
        try:
            known = read_baseline(args.baseline)
        except OSError as e:
            print(f"check_layers: cannot read the baseline {args.baseline}: {e.strerror}", file=sys.stderr)
            return 2

    if args.summary:
        pairs = collections.Counter((own, theirs) for _, _, _, own, theirs in upward)
        print(f"{len(upward)} upward includes:")
        for (own, theirs), count in sorted(pairs.items(), key=lambda p: (LAYERS.index(p[0][0]), LAYERS.index(p[0][1]))):
            print(f"  {count:4d}  {own} -> {theirs}")

    if args.circles:
        circles, edges = include_circles(args.root)
        print(f"{len(circles)} include circles:")
        for group in circles:
            members = set(group)
            print("  " + ", ".join(group))
            for a in group:
                for b in sorted(edges[a] & members):
                    print(f"      {a} -> {b}")

    new = [u for u in upward if baseline_key(u[0], u[2]) not in known]
    for path, number, target, own, theirs in new:
        print(f'{path}:{number}: includes "{target}": layer {own} must not include layer {theirs}, which is above it')
    for path, number, what in refused:
        print(f"{path}:{number}: {what}")
    for source, read, own, theirs in read_upward:
        print(f"{source}: the compiler read {read}: layer {own} must not include layer {theirs}, which is above it")
    for where, symbol in weak:
        print(f"{where}: undefined weak symbol {symbol}: a call into a layer above would link to nothing "
              "instead of failing the link check")
    if args.build:
        inside = lambda where: os.path.relpath(where, args.build) if where.startswith(os.path.abspath(args.build)) else where
        replaced = [(inside(w), s, own, inside(h), theirs, how) for w, s, own, h, theirs, how in replaced]
        differing = [(inside(w), s, own, inside(h), theirs) for w, s, own, h, theirs in differing]
    for where, symbol, own, higher, theirs, how in replaced:
        if how == "again":
            print(f"{where}: definition of {symbol}{demangled(symbol)} outside a COMDAT group, which layer {theirs} "
                  f"holds as the shared copy of an inline function or template ({higher}): wherever the call is not "
                  f"inlined, the link takes one for both, so layer {own} must not define again what layer {theirs}, "
                  "which is below it, defines")
        elif how == "weak":
            print(f"{where}: weak definition of {symbol}{demangled(symbol)}, which layer {theirs} defines too ({higher}): "
                  f"layer {own} must not be replaced by layer {theirs}, which is above it")
        else:
            print(f"{where}: definition of {symbol}{demangled(symbol)}, which layer {theirs} defines too ({higher}): "
                  f"the link takes whichever it meets first, so layer {own} must not define what layer {theirs}, "
                  "which is above it, defines")
    for where, symbol, own, higher, theirs in differing:
        print(f"{where}: shared copy of {symbol}{demangled(symbol)}, which layer {theirs} defines as a shared copy "
              f"that differs ({higher}): the link keeps one copy for both, so layer {own}'s calls may run layer "
              f"{theirs}'s code; layers {own} and {theirs} must not define the same shared symbol differently")
    for source, read, own, original, theirs in build_folder:
        copy = f" (a copy of {original}, layer {theirs})" if original else ""
        print(f"{source}: the compiler read {read} from the build folder{copy}: layer {own}'s compilations must read "
              "from the build folder only their own target's generated moc and resource files")
    for library, own, member, how in uncompiled:
        print(f"{library}({member}): {how}: layer {own}'s library must hold only what the build compiles from the "
              "layer's sources for its own target")
    for target, own, what in closure:
        who = "the program" if own == "app" else f"layer {own}'s link check"
        print(f"{target} ({who}): links {what}: a link of {'the program' if own == 'app' else f'layer {own}'} may take "
              "in only the layers' own libraries" + ("" if own == "app" else f" up to {own}") + ", its own objects, "
              "the external libraries the layer check names (Qt, the test framework) and the toolchain's runtimes")

    if unplaced:
        print(f"note: {len(unplaced)} shared symbol(s) whose layers' copies differ could not be told one definition "
              "or two: the build has no debugging information to say where each copy's code starts (a build with -g, "
              f"such as the tests' Debug build, checks them): {', '.join(unplaced[:3])}{', ...' if len(unplaced) > 3 else ''}")
    gone = known - {baseline_key(u[0], u[2]) for u in upward}
    for key in sorted(gone):
        print(f"note: no longer found, remove from the baseline: {key}")

    if new or refused or read_upward or weak or replaced or differing or closure or uncompiled or build_folder:
        if new:
            print(f"check_layers: {len(new)} upward include(s) not in the baseline")
        if refused:
            print(f"check_layers: {len(refused)} line(s) refused")
        if read_upward:
            print(f"check_layers: {len(read_upward)} file(s) of a higher layer read by the compiler")
        if weak:
            print(f"check_layers: {len(weak)} undefined weak symbol(s)")
        if replaced:
            print(f"check_layers: {len(replaced)} definition(s) outside COMDAT groups that another layer defines too")
        if differing:
            print(f"check_layers: {len(differing)} shared symbol(s) whose layers' copies differ")
        if build_folder:
            print(f"check_layers: {len(build_folder)} file(s) of the build folder read by a layer's compilation")
        if closure:
            print(f"check_layers: {len(closure)} item(s) that a link may not take in")
        if uncompiled:
            print(f"check_layers: {len(uncompiled)} object(s) that are not the layer's own")
        return 1
    print(f"check_layers: no new upward include ({len(upward)} known, listed in the baseline)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
