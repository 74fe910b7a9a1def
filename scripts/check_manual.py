#!/usr/bin/env python3
"""The manual (docs/manual/*.md) speaks to the clerk: it holds no code span
(`…`) and names no file of the source tree, except the few things a clerk or
the hospital's administrator types or opens, listed below with the reason each
is there. Code, tests and history belong in docs/developing.md.

    python3 scripts/check_manual.py [repository root]

Prints file:line for each span or source path found and exits 1; exits 0 when
there is none.
"""

import glob
import os
import re
import sys

# Code spans the manual may hold: what is typed at a terminal or into a file,
# and files the administrator opens. Each exact (whitespace collapsed).
ALLOWED = {
    # The one command that builds and starts the program on a fresh machine.
    "bash scripts/run.sh",
    # The demo database, the file a clerk copies, puts back or deletes to begin
    # again with a fresh demo.
    "~/.local/share/Orvanta/Orvanta/orvanta.db",
    # The sign-in settings file, which the administrator writes by hand on each
    # workstation to point the program at a database.
    "~/.config/Orvanta/Orvanta/signin.ini",
    "signin.ini",
    # PostgreSQL's own password file and the command that makes it (and the
    # settings file) private: typed when a hospital moves to a server.
    "~/.pgpass",
    "chmod 600",
    # Setting up the server: the system user the commands run as, and the two
    # server files and the setting the administrator edits so that the
    # workstations reach it.
    "postgres",
    "postgresql.conf",
    "pg_hba.conf",
    "listen_addresses",
    "host ... orvanta accounting ... scram-sha-256",
    # The demo's administrator, the user ID typed at the sign-in.
    "ADMIN",
}
ALLOWED_PATTERNS = [
    # The program's set-up options, typed at the terminal ("./orvanta --setup",
    # "--set-password", "orvanta --setup --demo").
    re.compile(r"(\./)?(orvanta)?(\s*--[a-z]+(-[a-z]+)*)+"),
    # A line of the sign-in settings file ("Engine=sqlite") or one of its keys.
    re.compile(r"(Engine|File|Host|Port|Database|User)(=\S+)?"),
    # A line of the password file: host:port:database:role:password.
    re.compile(r"[\w.-]+:\d+:\w+:\w+:<password>"),
]

SPAN = re.compile(r"(?<!`)(`+)(?!`)(.+?)(?<!`)\1(?!`)", re.S)
FENCE = re.compile(r"^\s*(```|~~~)")
# A file of the source tree: a path under one of its folders, or a source
# file's name.
SOURCE_PATH = re.compile(
    r"(?<![\w/.~-])(?:src|tests|scripts|bench|cmake|\.ci)/[\w./<>*…-]*"
    r"|\b[\w*<>…-]+\.(?:cpp|h|hpp|py|cmake)\b"
    r"|\bCMakeLists\.txt\b")


def allowed(span):
    text = " ".join(span.split())
    return text in ALLOWED or any(p.fullmatch(text) for p in ALLOWED_PATTERNS)


def findings(path):
    """[(line, what)] of the spans and source paths of one manual file."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # Fenced blocks are read for source paths only; their fences are no spans.
    prose, fenced = [], False
    for line in lines:
        if FENCE.match(line):
            fenced = not fenced
            prose.append("")
        else:
            prose.append("" if fenced else line)
    text = "\n".join(prose)
    out = []
    blanked = list(text)
    for m in SPAN.finditer(text):
        if "\n\n" in m.group(2):
            continue
        # A span is read once: a path inside it is not reported again.
        for i in range(m.start(), m.end()):
            if blanked[i] != "\n":
                blanked[i] = " "
        if not allowed(m.group(2)):
            out.append((text.count("\n", 0, m.start()) + 1, f"code span {m.group(0)}"))
    scanned = "".join(blanked).split("\n")
    for n, (line, prose_line) in enumerate(zip(lines, scanned), 1):
        for m in SOURCE_PATH.finditer(prose_line if prose_line or not line else line):
            out.append((n, f"source path {m.group(0).rstrip('.,;:)')}"))
    return sorted(set(out))


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    files = sorted(glob.glob(os.path.join(root, "docs", "manual", "*.md")))
    if not files:
        print("check_manual: no docs/manual/*.md")
        return 1
    count = 0
    for path in files:
        rel = os.path.relpath(path, root)
        for line, what in findings(path):
            print(f"{rel}:{line}: {what}")
            count += 1
    if count:
        print(f"check_manual: {count} code spans or source paths in the manual; "
              "what a clerk cannot use belongs in docs/developing.md")
        return 1
    print(f"check_manual: {len(files)} files of the manual, no code span or source path but those a clerk types")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
