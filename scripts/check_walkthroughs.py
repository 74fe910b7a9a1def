#!/usr/bin/env python3
"""Each test the manual names beside a walk-through ("Played by `TestX::f`")
is a test function of a registered test class, so that a renamed or removed
test does not leave the manual pointing at nothing.

    python3 scripts/check_walkthroughs.py [repository root]
"""

import glob
import os
import re
import sys

NAMED = re.compile(r"`(Test[A-Za-z0-9_]+)::([A-Za-z0-9_]+)`")
PLAYED = re.compile(r"[Pp]layed by\b(.*?)\)", re.S)
CLASS = re.compile(r"^ORV_TEST_CLASS\((Test[A-Za-z0-9_]+)\)", re.M)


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


def named_tests(root):
    """[(file, line, class, function)] of every test the manual names."""
    out = []
    for path in sorted(glob.glob(os.path.join(root, "docs", "manual", "*.md"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for played in PLAYED.finditer(text):
            line = text.count("\n", 0, played.start()) + 1
            for cls, fn in NAMED.findall(played.group(1)):
                out.append((os.path.relpath(path, root), line, cls, fn))
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    classes = test_functions(root)
    named = named_tests(root)
    missing = [(p, l, c, f) for p, l, c, f in named if f not in classes.get(c, ())]
    for p, l, c, f in missing:
        print(f"{p}:{l}: {c}::{f} is no test function")
    if not named:
        print("No walk-through names a test")
        return 1
    if missing:
        return 1
    print(f"check_walkthroughs: the manual names {len(named)} walk-through tests, each a test function")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
