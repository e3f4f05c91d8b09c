#!/usr/bin/env python3
"""Checks that every include of a project header in src/ and app/ points into its
own layer or one below it.

Each file belongs to a layer by its path (the table LAYER_OF_PATH below; the
longest matching prefix wins). An include of a header whose layer stands higher
in LAYERS than the including file's layer is an upward include. Known upward
includes are listed in the baseline file beside this script; any other one
fails the check.

The check reads the sources' text, and, given a Ninja build (--build), the
build's own records and one symbol listing:

- The text: an include in angle brackets whose path starts with a folder of
  src/ (<editor/Repaint.h>) is a project header and is checked as a quoted one.
  Refused outright (no baseline), with their lines: an include that is not a
  literal path (#include SOME_MACRO); a weak declaration spelled the plain ways
  (__attribute__((weak)), [[gnu::weak]], #pragma weak, an assembler ".weak");
  an explicit specialisation (template <>) of a template the project declares
  (one of the standard library's, std::hash, stays allowed): the link keeps
  one copy of it for every file that uses the template, whatever its layer;
  and a symbolic link anywhere under src/ and app/, whose path names a layer
  its contents need not belong to.
- What each compilation read (ninja -t deps): every file each compilation of a
  layer's library (or of the program) read, taken at its real path. The
  compilations are those whose objects the library's edge in build.ninja takes
  in, and those they need (a precompiled header). A file of src/ or app/ read
  by a layer below its own fails the check, however it was reached: an include
  path, a header outside src/ and app/, a path that leaves the tree and comes
  back, a precompiled header, a directive spelled oddly (#/**/include,
  #import). So does a file of the build folder, but the compiling target's own
  generated moc and resource files (<target>_autogen): a copy made there is
  named with the tree's file it copies.
- What each archive holds (build.ninja and the symbol listing): only objects
  that the build compiled for the layer's own target.
- What each link line names (ninja -t commands): the link of the program and of
  each layer's link check takes in only the layers' own libraries (a link
  check: its layer's and those below), its own objects, and the libraries and
  options the build files declare beside the layers (MORVELAN_LINK_LIBRARIES,
  MORVELAN_LINK_OPTIONS in cmake/MorvelanLayers.cmake, written into the link
  record morvelan_layer_links.txt); anything else is refused, naming the link,
  the item, the target that makes it and the layer that hands it on.
- One symbol listing (nm) of the layers' libraries and the program's own
  objects: no undefined weak symbol but the toolchain's own (through one, a
  call into a layer above links as a null address instead of failing the
  layers' link checks), and no symbol that two layers define unless both hold
  it as a weak or shared copy (an inline function, a template): otherwise the
  link takes one layer's code for the other's calls, without a word.

The build check needs a Ninja build; without one it fails, saying so.

Usage:
  tools/check_layers.py                     check the source tree's text against the baseline
  tools/check_layers.py --build DIR         also check what the Ninja build in DIR compiled and linked
  tools/check_layers.py --root DIR          check the tree under DIR (DIR/src, DIR/app)
  tools/check_layers.py --baseline FILE     use FILE as the list of known upward includes
  tools/check_layers.py --no-baseline       report every upward include
  tools/check_layers.py --write-baseline    rewrite the baseline from the current tree
  tools/check_layers.py --summary           also print the upward includes counted by layer pair
  tools/check_layers.py --circles           also list the include circles (a header and its
                                            .cpp count as one unit; report only)

Exit status: 0 when no upward include is missing from the baseline and nothing
is refused, 1 otherwise, 2 when a file has no layer, a build record is missing,
or the arguments are wrong.
"""
import argparse
import collections
import fnmatch
import functools
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys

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
# Comments, and string and character literals (not a digit separator, 1'000),
# which the specialisation rule does not read.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|(?<![\w\'])\'(?:\\.|[^\'\\\n]){1,4}\'', re.S)
TEMPLATE_HEAD = re.compile(r'\btemplate\s*<')
IDENTIFIER = re.compile(r'(::\s*)?\b([A-Za-z_]\w*)\b')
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


def code_text(text):
    """The text with its comments and literals blanked, lines kept."""
    return NOT_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def angle_end(text, at):
    """The index past the ">" that closes the "<" at `at` (nested pairs counted),
    or of the first ";", "{" or "}" when none does."""
    depth = 0
    for i in range(at, len(text)):
        c = text[i]
        if c == "<":
            depth += 1
        elif c == ">" and text[i - 1] != "-":
            depth -= 1
            if depth == 0:
                return i + 1
        elif c in ";{}":
            return i
    return len(text)


def declaration_head(code, at):
    """A declaration's text from `at` up to its body, parameters or initialiser,
    template argument lists left out: "std::vector<Foo<int>> F<int>" -> "std::vector F"."""
    out, i = [], at
    while i < len(code) and code[i] not in "({;=":
        if code[i] == "<" and code[i + 1:i + 2] != "<":
            i = angle_end(code, i)
            continue
        out.append(code[i])
        i += 1
    return "".join(out)


def declared_templates(codes):
    """The templates the tree declares (classes, functions, variables and
    aliases): name -> the first file that declares it."""
    names = {}
    for path, code in sorted(codes.items()):
        for m in TEMPLATE_HEAD.finditer(code):
            end = angle_end(code, m.end() - 1)
            if not code[m.end():end - 1].strip():   # template <>: a specialisation
                continue
            head = declaration_head(code, end)
            kind = re.match(r"\s*(?:class|struct|union|using|concept)\s+(?:\[\[.*?\]\]\s*)?(\w+)", head)
            words = re.findall(r"[A-Za-z_]\w*", head)
            if kind or words:
                names.setdefault(kind.group(1) if kind else words[-1], path)
    return names


def specialisations(code, templates):
    """The explicit specialisations (template <>) of the named templates in
    one file's code, but those qualified by std::: (line, name)."""
    found = []
    for m in re.finditer(r"\btemplate\s*<\s*>", code):
        head = declaration_head(code, m.end())
        for word in re.finditer(r"[A-Za-z_]\w*", head):
            if word.group(0) in templates and not re.search(r"\bstd\s*::\s*$", head[:word.start()]):
                found.append((code.count("\n", 0, m.start()) + 1, word.group(0)))
                break
    return found


def symbolic_links(root):
    """The symbolic links under src/ and app/: (path, where it points)."""
    for folder in SCANNED_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(dirnames + filenames):
                full = os.path.join(dirpath, name)
                if os.path.islink(full):
                    yield os.path.relpath(full, root).replace(os.sep, "/"), os.readlink(full)


def scan(root):
    """Returns (upward includes, refused lines, files without a layer). An upward
    include is (file, line, target, file's layer, target's layer); a refused
    line is (file, line or None for a whole file, what was found)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    folders = project_folders(root)
    upward, refused, unplaced, codes = [], [], [], {}
    for path, target in symbolic_links(root):
        real = tree_path(os.path.realpath(root), os.path.join(root, os.path.dirname(path), target))
        theirs = f", layer {layer_of(real + '/') or 'none'}" if real else ", outside the tree"
        refused.append((path, None, f"symbolic link to {target} ({real or target}{theirs}) in layer "
                        f"{layer_of(path + '/')}: a file or folder of src/ and app/ must be itself, not a link, or "
                        "its path names a layer its contents need not belong to"))
    for path in source_files(root):
        own = layer_of(path)
        if own is None:
            unplaced.append(path)
            continue
        with open(os.path.join(root, path), encoding="latin-1") as f:
            text = f.read()
        lines = text.splitlines()
        codes[path] = code_text(text)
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
    templates = declared_templates(codes)
    for path, code in codes.items():
        for number, name in specialisations(code, templates):
            declared = templates[name]
            refused.append((path, number, f"explicit specialisation in layer {layer_of(path)} of {name}, a template "
                            f"of the project's own ({declared}, layer {layer_of(declared)}): the "
                            "link keeps one copy of a template's code for every file that uses it, whatever its "
                            "layer, so a specialisation can run for calls that never saw it; specialise only the "
                            "standard library's templates (std::hash)"))
    return upward, refused, unplaced



class BuildError(Exception):
    """A build record that is missing: the check cannot say what the build did."""


# The real path of a file, symbolic links and ".." resolved; the same headers
# are read by many compilations.
real_path = functools.lru_cache(maxsize=None)(os.path.realpath)


def tree_path(real_root, path):
    """The path of a file relative to the tree, taken at its real path; None when
    it lies outside the tree."""
    real = real_path(path)
    if real != real_root and not real.startswith(real_root + os.sep):
        return None
    return os.path.relpath(real, real_root).replace(os.sep, "/")


def layer_targets():
    """The library (or program) of each layer: its CMake target's name -> layer."""
    targets = {"morvelan": "app"}
    for layer in LAYERS:
        if layer != "app":
            targets["morvelan_" + layer.replace("-", "_")] = layer
    return targets


COMPILER_RULE = re.compile(r"^(?:C|CXX|OBJC|OBJCXX)_COMPILER__")
# The target whose compile rule made an object (CMakeFiles/<target>.dir/...).
OBJECT_TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")
# What a target's automatic moc and resource compilers write into its
# <target>_autogen folder and its compilations read.
AUTOGEN_FILE = re.compile(r"^(?:mocs_compilation(?:_\w+)?\.cpp|moc_[^/]+\.cpp|[^/]+\.moc|qrc_[^/]+\.cpp"
                          r"|ui_[^/]+\.h|moc_predefs\.h)$")
LINK_RECORD = "morvelan_layer_links.txt"


def ninja_words(text):
    """The paths of a build statement's part, Ninja's escapes read ("$ ", "$:", "$$")."""
    words, current, i = [], "", 0
    while i < len(text):
        c = text[i]
        if c == "$" and i + 1 < len(text):
            current += text[i + 1]
            i += 2
            continue
        if c == " ":
            if current:
                words.append(current)
            current = ""
        else:
            current += c
        i += 1
    if current:
        words.append(current)
    return words


def ninja_edges(build):
    """The build statements of build.ninja: output -> (rule, explicit inputs,
    implicit inputs), the first output of each as its name in the dependency
    records under "first"."""
    path = os.path.join(build, "build.ninja")
    if not os.path.isfile(path):
        raise BuildError(f"no build.ninja in {build}: the build check needs a Ninja build "
                         "(configure with -G Ninja)")
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    edges = {}
    for line in re.sub(r"\$\n\s*", "", text).splitlines():
        if not line.startswith("build "):
            continue
        # The first ":" that no "$" escapes ends the outputs.
        m = re.match(r"build ((?:[^$:]|\$.)*):\s*(\S+)\s*(.*)$", line)
        if not m:
            continue
        outputs = ninja_words(m.group(1).replace(" | ", " "))
        inputs = re.split(r" \|\|? |\s\|@ ", " " + m.group(3) + " ")
        explicit = ninja_words(inputs[0])
        implicit = ninja_words(inputs[1]) if len(inputs) > 1 and " | " in " " + m.group(3) + " " else []
        for output in outputs:
            edges[output] = (m.group(2), explicit, implicit, outputs[0])
    return edges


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


def build_reads(root, build, ninja, edges):
    """What every compilation whose object ends in a layer's library or in the
    program read, by build.ninja and the dependency records: the objects the
    library's edge takes in and the compilations they need (a precompiled
    header). Returns (reads keyed by (compiled file, layer) -> paths, the
    compiling target of each key, the layers' artifacts: (layer, target, file,
    the compiled objects it takes in, its other inputs))."""
    real_root = os.path.realpath(root)
    records = dependency_records(build, ninja)
    reads, compiled_by, artifacts, missing, stale = {}, {}, [], [], []
    compiled = lambda node: node in edges and COMPILER_RULE.match(edges[node][0])
    for target, layer in layer_targets().items():
        if target not in edges:
            continue
        for artifact in edges[target][1]:
            if not os.path.isfile(os.path.join(build, artifact)):
                raise BuildError(f"no {artifact} in {build}: build it first")
            inputs = edges.get(artifact, (None, [], [], None))[1]
            objects = [n for n in inputs if compiled(n)]
            others = [n for n in inputs if not compiled(n)]
            artifacts.append((layer, target, artifact, objects, others))
            seen, queue = set(objects), list(objects)
            while queue:
                node = queue.pop()
                rule, explicit, implicit, first = edges[node]
                record = records.get(first)
                if record is None:
                    missing.append(first)
                    continue
                if not record[0]:
                    stale.append(first)
                source = explicit[0] if explicit else node
                where = source if os.path.isabs(source) else os.path.join(build, source)
                source = tree_path(real_root, where) or os.path.relpath(where, build).replace(os.sep, "/")
                key = (f"{source} (in {artifact})", layer)
                reads[key] = record[1]
                owner = OBJECT_TARGET.search(node)
                compiled_by[key] = owner.group(1) if owner else target
                for item in explicit + implicit:
                    if compiled(item) and edges[item][3] not in seen:
                        seen.add(edges[item][3])
                        queue.append(edges[item][3])
    if not artifacts:
        raise BuildError(f"no layer's library in {build}")
    if missing:
        raise BuildError(f"no dependency record for {', '.join(missing[:5])} in {build}: build it first")
    if stale:
        raise BuildError(f"out-of-date dependency records in {build} (build it first): {', '.join(stale[:5])}")
    return reads, compiled_by, artifacts


def upward_reads(root, reads):
    """Files of a higher layer that compilations read: (compiled file, read
    file, own layer, read file's layer)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    real_root = os.path.realpath(root)
    found, layer_read = [], {}   # the same headers are read by many compilations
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


def build_folder_reads(root, build, reads, compiled_by):
    """Files in the build folder that compilations of a layer read, but their
    own target's generated moc and resource files (<target>_autogen) and
    precompiled header (CMakeFiles/<target>.dir/cmake_pch*): a copy
    of a file made while configuring or building, found through an include
    path or taken in as a source, is another layer's code the tree's paths no
    longer show. Returns (compiled file, the file read (relative to the build
    folder), own layer, the tree's file it is a copy of or None, that file's
    layer)."""
    real_build = os.path.realpath(build)
    found, copies = [], None
    for key, paths in sorted(reads.items()):
        source, own = key
        autogen = f"{compiled_by.get(key, '')}_autogen"
        own_folder = ["CMakeFiles", f"{compiled_by.get(key, '')}.dir"]
        seen = set()
        for path in paths:
            real = real_path(path)
            if not real.startswith(real_build + os.sep):
                continue
            read = os.path.relpath(real, real_build).replace(os.sep, "/")
            parts = read.split("/")
            if (autogen in parts[:-1] and AUTOGEN_FILE.match(parts[-1])) or read in seen or \
                    (parts[:2] == own_folder and parts[-1].startswith("cmake_pch")):
                continue
            seen.add(read)
            if copies is None:
                copies = {}
                for tree_file in source_files(root):
                    copies.setdefault(file_key(os.path.join(root, tree_file)), tree_file)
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


def symbol_listing(nm, files):
    """One listing of the symbols of the libraries and objects (nm -P -A):
    [(file or "library[member]", symbol, nm's type letter)]."""
    run = subprocess.run([nm, "-P", "-A"] + list(files), capture_output=True, text=True)
    if run.returncode != 0:
        raise BuildError(f"{nm}: {run.stderr.strip()}")
    found = []
    for line in run.stdout.splitlines():
        where, _, rest = line.rpartition(": ")
        fields = rest.split()
        if len(fields) >= 2:
            found.append((where, fields[0], fields[1]))
    return found


def undefined_weak(listing):
    """The undefined weak symbols (nm's "w" and "v"), but the toolchain's own:
    (file, symbol)."""
    return [(where, symbol) for where, symbol, kind in listing
            if kind in ("w", "v") and not TOOLCHAIN_WEAK.match(symbol)]


def twice_defined(listing, layer_of_file):
    """Symbols that two layers (the program's own objects standing for app)
    define, where not both hold a weak or shared copy (nm's W, V, u: an inline
    function's or a template's copy, of which the link keeps any one). Of two
    strong definitions in archives the link takes whichever member it pulls in
    first; a strong one beside a weak or shared one is taken for both layers'
    calls. Returns (lower member, symbol, its layer, how it defines it
    ("strong" or "weak"), the higher member, its layer); members as
    "library(member)"."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    defined = collections.defaultdict(dict)   # symbol -> layer -> (member, strong)
    for where, symbol, kind in listing:
        if kind in "UwvNn" or kind.islower() and kind != "u" or TOOLCHAIN_WEAK.match(symbol):
            continue
        file = where.split("[", 1)[0]
        layer = layer_of_file.get(file)
        strong = kind not in "WVu"
        if layer is None:
            continue
        had = defined[symbol].get(layer)
        if had is None or (strong and not had[1]):
            defined[symbol][layer] = (where, strong)
    found = []
    for symbol, layers in sorted(defined.items()):
        if len(layers) < 2:
            continue
        order = sorted(layers, key=lambda name: rank[name])
        for lower, higher in zip(order, order[1:]):
            (low_member, low_strong), (high_member, high_strong) = layers[lower], layers[higher]
            if low_strong or high_strong:
                member = lambda where: re.sub(r"\[(.*)\]$", r"(\1)", where)
                found.append((member(low_member), symbol, lower, "strong" if low_strong else "weak",
                              member(high_member), higher))
                break
    return found


def demangled(symbols):
    """symbol -> " (its C++ name)" for the mangled ones, when c++filt is there."""
    names = [s for s in symbols if s.startswith("_Z")]
    if not names or not shutil.which("c++filt"):
        return {}
    run = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    told = run.stdout.splitlines()
    return {s: f" ({t})" for s, t in zip(names, told) if run.returncode == 0 and t and t != s}


def foreign_objects(root, build, edges, artifacts, listing):
    """What a layer's library holds that the build did not compile for the
    layer's own target: an object made by another rule (a custom command) or
    by none (added as a source), an object another target compiled (an object
    library's), a member none of the library's inputs accounts for. Returns
    (library, layer, member, how)."""
    real_root = os.path.realpath(root)
    members = collections.defaultdict(set)
    for where, _, _ in listing:
        m = re.match(r"^(.*)\[(.*)\]$", where)
        if m:
            members[m.group(1)].add(m.group(2))
    found = []
    for layer, target, artifact, objects, others in artifacts:
        if layer == "app":
            continue
        library = os.path.basename(artifact)
        for o in objects:
            owner = OBJECT_TARGET.search(o)
            if owner and owner.group(1) != target:
                found.append((library, layer, os.path.basename(o), f"an object compiled for target {owner.group(1)} ({o})"))
        for node in others:
            rule, explicit, implicit, _ = edges.get(node, (None, [], [], None))
            sources = []
            for item in explicit + implicit:
                inside = tree_path(real_root, item if os.path.isabs(item) else os.path.join(build, item))
                if inside and layer_of(inside):
                    sources.append(f"{inside}, layer {layer_of(inside)}")
            made = ("made by a custom command" if rule == "CUSTOM_COMMAND" else
                    f"made by the rule {rule}" if rule else "which nothing in the build makes")
            how = f"{os.path.relpath(node, build) if os.path.isabs(node) else node}, {made}"
            how += f" from {'; '.join(sources)}" if sources else ""
            found.append((library, layer, os.path.basename(node), f"no compiler rule of the build made this object ({how})"))
        accounted = {os.path.basename(n) for n in objects + others}
        for member in sorted(members.get(os.path.join(build, artifact), set()) - accounted):
            found.append((library, layer, member, "no compiler rule of the build made this object "
                          "(among none of the library's inputs)"))
    return found


def read_link_record(build):
    """The link record the configuration wrote: (target -> the targets it links,
    the libraries a link may name, the options a link may name)."""
    path = os.path.join(build, LINK_RECORD)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise BuildError(f"no record of the layers' links ({path}: {e.strerror}): "
                         "configure the build again with cmake/MorvelanLayers.cmake")
    links, libraries, options = {}, [], []
    for line in lines:
        if line.startswith("may link library: "):
            libraries.append(line.partition(": ")[2])
        elif line.startswith("may link option: "):
            options.append(line.partition(": ")[2])
        else:
            # Names may hold colons themselves (Qt6::Core): the record's is followed by a space.
            name, separator, rest = line.partition(": ")
            if not separator:
                name, _, rest = line.partition(":")
            if name.strip():
                links[name.strip()] = rest.split()
    return links, libraries, options


def link_holders(links):
    """The targets each layer's library takes in, directly or through targets
    that are no layer's (a name inside a generator expression counts whatever
    its condition): target -> the layers' libraries that hand it on."""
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


def link_commands(ninja, build, files):
    """The command that links each file, by the build's own rules (ninja -t
    commands -s, one call): file -> the words of the link's compiler call, a
    response file read in."""
    run = subprocess.run([ninja, "-C", build, "-t", "commands", "-s"] + sorted(files), capture_output=True, text=True)
    if run.returncode != 0:
        raise BuildError(f"{ninja} -t commands in {build}: {(run.stderr or run.stdout).strip()}")
    found = {}
    for line in run.stdout.splitlines():
        for part in re.split(r"\s&&\s", line):
            try:
                words = shlex.split(part)
            except ValueError:
                continue
            if "-o" not in words or words.index("-o") + 1 >= len(words):
                continue
            file = os.path.normpath(words[words.index("-o") + 1])
            expanded = []
            for word in words[1:]:
                if word.startswith("@") and os.path.isfile(os.path.join(build, word[1:])):
                    with open(os.path.join(build, word[1:]), encoding="utf-8") as f:
                        expanded.extend(shlex.split(f.read()))
                else:
                    expanded.append(word)
            found[file] = expanded
    for file in files:
        if os.path.normpath(file) not in found:
            raise BuildError(f"no command that links {file} in {build}")
    return {file: found[os.path.normpath(file)] for file in files}


def link_closure(build, ninja, edges, libraries):
    """What the links of the program and of each layer's link check name that
    they may not: anything but the layers' own libraries (in a layer's link
    check, that layer's and those below it), the link's own objects, and the
    libraries and options the build files declare (the link record's "may
    link" lines: file names of libraries, as with -l, and options, shell
    patterns both). `libraries` maps each layer's library file (as the build
    names it) to its layer. Returns (the linking target, its layer, what it
    names)."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    links, may_libraries, may_options = read_link_record(build)
    holders = link_holders(links)
    targets = layer_targets()
    linking = {"morvelan": "app"}
    linking.update({t + "_links": layer for t, layer in targets.items() if layer != "app"})
    # A target is its file, or a phony name for the file it stands for.
    files = {}
    for target in linking:
        if target in edges:
            files.update({f: target for f in edges[target][1]} if edges[target][0] == "phony" else {target: target})
    commands = link_commands(ninja, build, files)
    real_build = os.path.realpath(build)
    library_allowed = lambda name: name is not None and any(fnmatch.fnmatchcase(name, p) for p in may_libraries)
    # A library's file by its name as -l names it (libQt6Core.so.6 -> Qt6Core).
    library_name = lambda base: (re.match(r"^lib(.+?)\.(?:so(?:\.[\d.]+)?|a)$", base) or [None, None])[1]
    option_allowed = lambda word: any(fnmatch.fnmatchcase(word, p) for p in may_options)

    def in_build(path):
        real = os.path.realpath(path if os.path.isabs(path) else os.path.join(build, path))
        return real == real_build or real.startswith(real_build + os.sep)

    def maker(node):
        """The target that makes a file of the build folder, and who hands it on."""
        owner = OBJECT_TARGET.search(node)
        name = owner.group(1) if owner else None
        if name is None:
            rule = edges.get(node, (None,))[0]
            m = re.match(r"^\w+?_(?:LINKER|LIBRARY_LINKER)__(.+?)_[A-Za-z]*$", rule or "")
            if m:
                name = m.group(1)
            elif rule:
                return f"made by the rule {rule}"
            else:
                return "which nothing in the build makes"
        handed, layer = holders.get(name, []), targets.get(name)
        return (f"of target {name}" + (f", layer {layer}" if layer else "") +
                (f", handed on by {', '.join(handed)}" if handed else ""))

    found = []
    for file, target in sorted(files.items()):
        own = linking[target]
        words = commands[file]
        i = 0
        while i < len(words):
            word = words[i]
            i += 1
            problem = None
            if word == "-o":
                i += 1
            elif word.startswith("-Wl,") or word == "-Xlinker":
                parts = word[4:].split(",") if word.startswith("-Wl,") else [words[i] if i < len(words) else ""]
                i += word == "-Xlinker"
                j = 0
                while j < len(parts):
                    part, j = parts[j], j + 1
                    if part in ("-z", "-rpath", "-rpath-link") and j < len(parts):
                        part, value, j = f"{part} {parts[j]}", parts[j], j + 1
                        if part.startswith("-rpath") and in_build(value):
                            problem = f"the link option {word}, which names the build folder"
                            continue
                    if not option_allowed("-Wl," + part):
                        problem = f"the link option {word}"
            elif word.startswith("-l"):
                if not library_allowed(word[2:]):
                    problem = f"the library {word}"
            elif word.startswith("-"):
                if not option_allowed(word):
                    problem = f"the option {word}"
            else:
                node = os.path.relpath(os.path.realpath(os.path.join(build, word)), real_build).replace(os.sep, "/")
                if in_build(word):
                    layer = libraries.get(node)
                    owner = OBJECT_TARGET.search(node)
                    if layer is not None:
                        if own != "app" and rank[layer] > rank[own]:
                            problem = f"{node}, layer {layer}'s library, which is above layer {own}"
                    elif not (owner and owner.group(1) == target):   # its own objects
                        base = os.path.basename(node)
                        what = ("the object" if owner or base.endswith((".o", ".obj")) else
                                "the archive" if base.endswith(".a") else "the file")
                        problem = f"{what} {node}, {maker(node)}"
                elif not library_allowed(library_name(os.path.basename(word))):
                    problem = f"the file {word}"
            if problem:
                found.append((target, own, problem))
    return found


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
    parser.add_argument("--build", help="a Ninja build of the tree: check what it compiled and linked")
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--nm", default="nm")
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

    # What the build compiled, holds and links.
    read_upward, weak, closure, replaced, foreign, build_folder, names = [], [], [], [], [], [], {}
    if args.build:
        try:
            edges = ninja_edges(args.build)
            reads, compiled_by, artifacts = build_reads(args.root, args.build, args.ninja, edges)
            read_upward = upward_reads(args.root, reads)
            build_folder = build_folder_reads(args.root, args.build, reads, compiled_by)
            layer_of_file = {}
            for layer, _, artifact, objects, _ in artifacts:
                for file in (objects if layer == "app" else [artifact]):
                    layer_of_file[os.path.join(args.build, file)] = layer
            listing = symbol_listing(args.nm, sorted(layer_of_file))
            weak = [(os.path.basename(where), layer_of_file.get(where.split("[", 1)[0]), symbol)
                    for where, symbol in undefined_weak(listing)]
            replaced = twice_defined(listing, layer_of_file)
            names = demangled({symbol for _, symbol, *_ in replaced})
            foreign = foreign_objects(args.root, args.build, edges, artifacts, listing)
            closure = link_closure(args.build, args.ninja, edges,
                                   {artifact: layer for layer, _, artifact, _, _ in artifacts if layer != "app"})
        except BuildError as e:
            print(f"check_layers: {e}", file=sys.stderr)
            return 2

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
        print(f"{path}:{number}: {what}" if number else f"{path}: {what}")
    for source, read, own, theirs in read_upward:
        print(f"{source}: the compiler read {read}: layer {own} must not include layer {theirs}, which is above it")
    for source, read, own, original, theirs in build_folder:
        copy = f" (a copy of {original}, layer {theirs})" if original else ""
        print(f"{source}: the compiler read {read} from the build folder{copy}: layer {own}'s compilations must read "
              "from the build folder only their own target's generated moc and resource files")
    for where, layer, symbol in weak:
        print(f"{where} (layer {layer}): undefined weak symbol {symbol}: a call into a layer above would link to "
              "nothing instead of failing the link check")
    inside = lambda where: os.path.relpath(where, args.build) if os.path.isabs(where) else where
    for lower_member, symbol, lower, how, higher_member, higher in replaced:
        name = f"{symbol}{names.get(symbol, '')}"
        lower_member, higher_member = inside(lower_member), inside(higher_member)
        if how == "weak":
            print(f"{lower_member}: weak definition or shared copy of {name}, which layer {higher} defines outright "
                  f"({higher_member}): the link takes layer {higher}'s for layer {lower}'s calls, so layer {lower} "
                  f"must not be replaced by layer {higher}, which is above it")
        else:
            print(f"{lower_member}: definition of {name}, which layer {higher} defines too ({higher_member}): the "
                  f"link takes whichever it meets first, so layer {lower} must not define what layer {higher}, "
                  "which is above it, defines")
    for library, own, member, how in foreign:
        print(f"{library}({member}): {how}: layer {own}'s library must hold only what the build compiles from the "
              "layer's sources for its own target")
    for target, own, what in closure:
        who = "the program" if own == "app" else f"layer {own}'s link check"
        print(f"{target} ({who}): links {what}: a link of {'the program' if own == 'app' else f'layer {own}'} may take "
              "in only the layers' own libraries" + ("" if own == "app" else f" up to {own}") + ", its own objects, "
              "and the libraries and options declared beside the layers (MORVELAN_LINK_LIBRARIES, "
              "MORVELAN_LINK_OPTIONS in cmake/MorvelanLayers.cmake)")

    gone = known - {baseline_key(u[0], u[2]) for u in upward}
    for key in sorted(gone):
        print(f"note: no longer found, remove from the baseline: {key}")

    counts = [(new, "upward include(s) not in the baseline"), (refused, "line(s) or file(s) refused"),
              (read_upward, "file(s) of a higher layer read by the compiler"),
              (build_folder, "file(s) of the build folder read by a layer's compilation"),
              (weak, "undefined weak symbol(s)"), (replaced, "symbol(s) that two layers define"),
              (foreign, "object(s) that are not the layer's own"), (closure, "item(s) that a link may not take in")]
    if any(found for found, _ in counts):
        for found, what in counts:
            if found:
                print(f"check_layers: {len(found)} {what}")
        return 1
    print(f"check_layers: no new upward include ({len(upward)} known, listed in the baseline)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
