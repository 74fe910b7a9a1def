#!/usr/bin/env python3
"""The table of walk-throughs in docs/developing.md (manual file | walk-through
| tests) still points at something on both sides: each test it names is a test
function of a registered test class, and each manual file and section heading
it names is in docs/manual/. The manual itself names no test: the link between
a walk-through and its test is kept in the table only.

    python3 scripts/check_walkthroughs.py [repository root]

A walk-through is named by its section heading; where a heading stands more
than once in its file ("In the demo"), by the heading above it and its own,
joined by " › " ("Disbursement book › In the demo").
"""

import glob
import os
import re
import sys

NAMED = re.compile(r"`(Test[A-Za-z0-9_]+)::([A-Za-z0-9_]+)`")
CLASS = re.compile(r"^ORV_TEST_CLASS\((Test[A-Za-z0-9_]+)\)", re.M)
HEADER = re.compile(r"^\|\s*Manual file\s*\|\s*Walk-through\s*\|\s*Tests?\s*\|\s*$", re.I)
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
# What the manual may not say: a test's name with its function, a class that
# is a registered test class, or the old "(Played by …)" note.
TEST_FUNCTION = re.compile(r"\bTest[A-Z][A-Za-z0-9_]*::[A-Za-z0-9_]+")
PLAYED = re.compile(r"\b[Pp]layed by\s+`?Test")
SEPARATOR = " › "


def test_functions(root):
    """{class: set of its slot names}, read from the test sources."""
    classes = {}
    for path in glob.glob(os.path.join(root, "tests", "**", "*.cpp"), recursive=True):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for cls in CLASS.findall(text):
            # The class body's declarations and the out-of-class definitions.
            body = re.search(r"class " + cls + r"\b.*?\n};", text, re.S)
            names = set(re.findall(r"\bvoid ([A-Za-z0-9_]+)\(", body.group(0))) if body else set()
            names |= set(re.findall(r"\bvoid " + cls + r"::([A-Za-z0-9_]+)\(", text))
            classes.setdefault(cls, set()).update(names)
    return classes


def table_rows(guide):
    """[(line, manual file, walk-through, [(class, function)])] of the guide's
    walk-through table (the one whose header is "Manual file | Walk-through |
    Tests"); None when there is no such table."""
    with open(guide, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next((i for i, l in enumerate(lines) if HEADER.match(l.strip())), None)
    if start is None:
        return None
    rows = []
    for i in range(start + 2, len(lines)):  # past the header and its |---| row
        line = lines[i].strip()
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) < 3:
            rows.append((i + 1, None, None, []))
            continue
        file = cells[0].strip("`")
        # A link to the file is read as its name.
        link = re.match(r"\[([^\]]+)\]\(([^)]+)\)", file)
        if link:
            file = os.path.basename(link.group(2).split("#")[0])
        rows.append((i + 1, file, cells[1], NAMED.findall(cells[2])))
    return rows


def headings(path):
    """[(level, text)] of a markdown file's headings (outside code blocks)."""
    out, fenced = [], False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("```"):
                fenced = not fenced
            m = None if fenced else HEADING.match(line.rstrip("\n"))
            if m:
                out.append((len(m.group(1)), m.group(2)))
    return out


def has_section(heads, name):
    """Whether the walk-through name ("Heading" or "Outer › Inner") is a
    heading of the file, the inner one within the outer's section."""
    parts = [p.strip() for p in name.split(SEPARATOR.strip())]
    if len(parts) == 1:
        return any(text == parts[0] for _, text in heads)
    outer, inner = parts[0], SEPARATOR.join(parts[1:])
    for i, (level, text) in enumerate(heads):
        if text != outer:
            continue
        section = []
        for lv, tx in heads[i + 1:]:
            if lv <= level:
                break
            section.append((lv, tx))
        if has_section(section, inner):
            return True
    return False


def tests_named_in_manual(root, classes):
    """[(file, line, text)] of every test the manual names."""
    class_word = re.compile(r"\b(" + "|".join(sorted(classes)) + r")\b") if classes else None
    out = []
    for path in sorted(glob.glob(os.path.join(root, "docs", "manual", "*.md"))):
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                hits = TEST_FUNCTION.findall(line)
                if class_word:
                    hits += class_word.findall(line)
                hits += PLAYED.findall(line)
                if hits:  # once a line, by its fullest name
                    out.append((os.path.relpath(path, root), n, hits[0]))
    return out


def check(root):
    """The faults found, each a line to print; the number of rows read."""
    guide = os.path.join(root, "docs", "developing.md")
    manual = os.path.join(root, "docs", "manual")
    rows = table_rows(guide)
    if not rows:
        return ["docs/developing.md: no walk-through table (| Manual file | Walk-through | Tests |) with rows"], 0
    classes = test_functions(root)
    faults = []
    for line, file, walk, named in rows:
        where = f"docs/developing.md:{line}"
        if file is None:
            faults.append(f"{where}: a row of the walk-through table without its three columns")
            continue
        path = os.path.join(manual, file)
        if not os.path.isfile(path):
            faults.append(f"{where}: {file} is no file of docs/manual/")
        elif not has_section(headings(path), walk):
            faults.append(f"{where}: {file} has no section \"{walk}\"")
        if not named:
            faults.append(f"{where}: the walk-through \"{walk}\" names no test")
        for cls, fn in named:
            if fn not in classes.get(cls, ()):
                faults.append(f"{where}: {cls}::{fn} is no test function")
    for file, line, text in tests_named_in_manual(root, classes):
        faults.append(f"{file}:{line}: the manual names the test {text}; name it in the table of docs/developing.md")
    return faults, len(rows)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults, rows = check(root)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"check_walkthroughs: {rows} walk-throughs, each in the manual and played by test functions that exist")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
