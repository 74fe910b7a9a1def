#!/usr/bin/env python3
"""Checks the includes of src/ against the layering rules.

The rules (docs/adding-a-subsystem.md and ARCHITECTURE.md, "Layers and folders"):

1. Core folders, bottom-up: platform/* -> database -> ui (with ui/dialogs) -> app.
   Each includes only its own folder and folders to its left; none includes
   a subsystem.
2. A subsystem's root folder (with its data/ library) is its API; other
   subsystems may include it when its library is in their link closure.
3. A subsystem's sub-folders are windows: nothing outside such a folder
   includes it.
4. Core code reaches subsystems only through registries (for includes this
   is rule 1 again: a core folder including a subsystem breaks both).
5. An include reaches only the folder's own library and the libraries in its
   link closure (the transitive LIBS of orvanta_library in the CMakeLists).

Beside the five rules, a window never opens a transaction: a form's own
source file (frm*.cpp, or a source whose header of the same name declares a
window class) builds an entry and calls its subsystem's save. A save may
share the window's folder in a file of its own.

Folders and libraries are read from src/**/CMakeLists.txt
(orvanta_library(name ... LIBS ...), orvanta_subsystem(folder),
add_subdirectory(folder)). Known breaks are listed in
scripts/layers-allowed.txt, one "file:included-header  # why" a line; a
listed break passes, an entry that no longer matches is reported as stale.

Exit status 0 when every include keeps the rules (or is listed), 1 otherwise.
Standard library only.
"""

import argparse
import os
import re
import sys

# Core folders and their place bottom-up; a folder below one of them that
# has no library of its own belongs to it.
CORE_RANKS = [
    ("platform", 0),
    ("database", 1),
    ("ui", 2),
    ("ui/dialogs", 2),
    ("app", 3),
]
# Groups whose subsystems share one root folder, the group itself: each of
# their sub-folders is a window folder even while the root library is still
# to be made (payables/entry below payables), and a subsystem of the group
# with a data library of its own is a root (disbursements/checks).
SHARED_ROOTS = ("payables", "disbursements")
# Sub-folders of a subsystem root that belong to its API, not to its
# windows: its data library (procedures, schema steps, demo rows).
API_SUBFOLDERS = ("data",)
# The program's own file links every library.
PROGRAM_FILES = ("main.cpp",)

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".inc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY_RE = re.compile(r"orvanta_library\s*\(([^)]*)\)", re.S)


# A transaction opened: db::Transaction t(c), or BeginTrans().
TRANSACTION_RE = re.compile(r"\b(?:db::)?Transaction\s+\w+\s*[({]|\bBeginTrans\s*\(")
# A window class: a class deriving from the form base or a window base.
WINDOW_CLASS_RE = re.compile(r"\bclass\s+\w+\s*(?:final\s*)?:\s*public\s+[\w:]*(?:Form|BookWindow|Dialog|frmSearch)\b")


def is_form_source(path):
    """Whether a .cpp file is a form's own source (not a save beside it)."""
    name = os.path.basename(path)
    if not name.endswith(".cpp"):
        return False
    if name.startswith("frm"):
        return True
    for candidate in (path, path[:-len(".cpp")] + ".h"):
        if os.path.exists(candidate):
            with open(candidate, encoding="utf-8", errors="replace") as f:
                if WINDOW_CLASS_RE.search(f.read()):
                    return True
    return False


def window_transactions(path):
    """The lines of a form's own source that open a transaction."""
    if not is_form_source(path):
        return []
    lines = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            if TRANSACTION_RE.search(line.split("//", 1)[0]):
                lines.append(n)
    return lines


def _strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


class Tree:
    """The folders of src/, their libraries and the libraries' link closure."""

    def __init__(self, src):
        self.src = src
        self.folder_lib = {}  # folder (relative, "/"-separated) -> library
        self.lib_libs = {}  # library -> libraries it lists
        self.lib_cmake = {}  # library -> its CMakeLists, for messages
        self.subsystems = set()  # folders named by orvanta_subsystem
        for dirpath, dirnames, filenames in os.walk(src):
            dirnames.sort()
            if "CMakeLists.txt" not in filenames:
                continue
            folder = os.path.relpath(dirpath, src).replace(os.sep, "/")
            folder = "" if folder == "." else folder
            path = os.path.join(dirpath, "CMakeLists.txt")
            with open(path, encoding="utf-8") as f:
                text = _strip_comments(f.read())
            for m in LIBRARY_RE.finditer(text):
                words = m.group(1).split()
                name, rest = words[0], words[1:]
                libs = []
                if "LIBS" in rest:
                    libs = [w for w in rest[rest.index("LIBS") + 1:] if w.startswith("orvanta_")]
                self.folder_lib[folder] = name
                self.lib_libs[name] = libs
                self.lib_cmake[name] = os.path.relpath(path, os.path.dirname(src))
            for m in re.finditer(r"orvanta_subsystem\s*\(\s*([^)\s]+)\s*\)", text):
                self.subsystems.add(m.group(1) if not folder else folder + "/" + m.group(1))
        # orvanta_subsystem(folder) links the subsystem's library to its own
        # data library (folder/data) when there is one.
        for folder in self.subsystems:
            lib, data = self.folder_lib.get(folder), self.folder_lib.get(folder + "/data")
            if lib and data and data not in self.lib_libs[lib]:
                self.lib_libs[lib].append(data)
        self._closure = {}

    def closure(self, lib):
        """The libraries `lib` links, directly or through others."""
        if lib in self._closure:
            return self._closure[lib]
        seen, todo = set(), list(self.lib_libs.get(lib, []))
        while todo:
            other = todo.pop()
            if other in seen:
                continue
            seen.add(other)
            todo.extend(self.lib_libs.get(other, []))
        self._closure[lib] = seen
        return seen

    def cycles(self):
        """Libraries that reach themselves through their LIBS."""
        return sorted(lib for lib in self.lib_libs if lib in self.closure(lib))

    def owner(self, folder):
        """The nearest folder at or above `folder` that has a library."""
        f = folder
        while True:
            if f in self.folder_lib:
                return f
            if not f:
                return None
            f = f.rsplit("/", 1)[0] if "/" in f else ""

    @staticmethod
    def core_rank(folder):
        best = None
        for core, rank in CORE_RANKS:
            if folder == core or folder.startswith(core + "/"):
                if best is None or len(core) > len(best[0]):
                    best = (core, rank)
        return best[1] if best else None

    def is_core(self, folder):
        # A subsystem filed below a core folder (app/settings) is not core.
        if folder in self.subsystems or (self.owner(folder) or "") in self.subsystems:
            return False
        return self.core_rank(folder) is not None

    def root(self, folder):
        """The root folder of the subsystem `folder` belongs to."""
        parts = folder.split("/")
        if parts[0] in SHARED_ROOTS:
            # A subsystem of the group with a data library of its own
            # (payables/purchases) is a root itself: its sub-folders are
            # its windows.
            if len(parts) > 1:
                own = parts[0] + "/" + parts[1]
                if own in self.subsystems and own + "/data" in self.folder_lib:
                    return own
            return parts[0]
        owner = self.owner(folder) or folder
        best = owner
        f = owner
        # The highest library folder above it that is not core is its root.
        while "/" in f:
            f = f.rsplit("/", 1)[0]
            if f in self.folder_lib and not self.is_core(f):
                best = f
        return best


def _folder_of(rel):
    return rel.rsplit("/", 1)[0] if "/" in rel else ""


def _inside(folder, outer):
    return folder == outer or folder.startswith(outer + "/")


def check_include(tree, file_rel, header):
    """The (rule, reason) an include breaks, or None. Paths are relative to src/."""
    if "/" not in header:
        return None  # a header beside the file, or a generated one
    hdir = _folder_of(header)
    if tree.owner(hdir) is None or not os.path.exists(os.path.join(tree.src, header)):
        return None  # not a header of src/ (Qt, generated)
    fdir = _folder_of(file_rel)
    if fdir == hdir:
        return None
    program = file_rel in PROGRAM_FILES
    f_core, h_core = tree.is_core(fdir), tree.is_core(hdir)
    if f_core and not program:
        if not h_core:
            return (1, "core folder %s includes subsystem folder %s (rules 1 and 4: reach it through a registry)"
                    % (fdir, hdir))
        if tree.core_rank(hdir) > tree.core_rank(fdir):
            return (1, "core folder %s includes %s, a layer above it" % (fdir, hdir))
    if not h_core:
        hroot = tree.root(hdir)
        api = hdir == hroot or any(_inside(hdir, hroot + "/" + sub) for sub in API_SUBFOLDERS)
        if not api and not _inside(fdir, hdir):
            return (3, "%s is a window folder of %s; nothing outside it includes it (open its forms by name)"
                    % (hdir, hroot))
    if program:
        return None
    flib = tree.folder_lib.get(tree.owner(fdir))
    hlib = tree.folder_lib.get(tree.owner(hdir))
    if flib and hlib and flib != hlib and hlib not in tree.closure(flib):
        rule = 5 if h_core else 2
        return (rule, "%s is not in the link closure of %s (%s); list it in LIBS or drop the include"
                % (hlib, flib, tree.lib_cmake.get(flib, "?")))
    return None


def read_allowed(path):
    """{(file, header): line number} from the allow-list."""
    allowed = {}
    if not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            entry = line.split("#", 1)[0].strip()
            if not entry:
                continue
            if ":" not in entry:
                raise SystemExit("%s:%d: expected file:included-header" % (path, n))
            file_part, header = entry.split(":", 1)
            allowed[(file_part.strip(), header.strip())] = n
    return allowed


def scan(root, allowed):
    """(breaks, used allow-list keys); each break is (file, line, rule, why)."""
    src = os.path.join(root, "src")
    tree = Tree(src)
    breaks, used = [], set()
    for lib in tree.cycles():
        breaks.append((tree.lib_cmake[lib], 1, 2, "%s reaches itself through its LIBS (a cycle)" % lib))
    for dirpath, dirnames, filenames in os.walk(src):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            shown = "src/" + rel
            if not rel.startswith(("platform/", "database/")):
                for n in window_transactions(path):
                    breaks.append((shown, n, "window", "%s is a window and opens a transaction; it builds an entry "
                                   "and calls its subsystem's save (a save may sit beside it in a file of its own)"
                                   % name))
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    found = check_include(tree, rel, m.group(1))
                    if not found:
                        continue
                    key = (shown, m.group(1))
                    if key in allowed:
                        used.add(key)
                        continue
                    breaks.append((shown, n, found[0], found[1]))
    return breaks, used


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this checkout)")
    parser.add_argument("--allowed", help="the allow-list (default: ROOT/scripts/layers-allowed.txt)")
    args = parser.parse_args(argv)
    allowed_path = args.allowed or os.path.join(args.root, "scripts", "layers-allowed.txt")
    allowed = read_allowed(allowed_path)
    breaks, used = scan(args.root, allowed)
    for file_rel, line, rule, why in breaks:
        label = "rule %d" % rule if isinstance(rule, int) else rule
        print("%s:%d: %s: %s" % (file_rel, line, label, why))
    for key in sorted(set(allowed) - used):
        print("%s:%d: warning: stale entry %s:%s (it no longer breaks a rule; remove it)"
              % (os.path.relpath(allowed_path, args.root), allowed[key], key[0], key[1]))
    if breaks:
        print("check_layers: %d include(s) or window(s) break the layering rules" % len(breaks))
        return 1
    print("check_layers: the includes keep the layering rules (%d listed exception(s))" % len(used))
    return 0


if __name__ == "__main__":
    sys.exit(main())
