#!/usr/bin/env python3
"""Puts small faults back into the program one at a time and tells which the
month played at random catches.

Each fault is a patch of src/ in a folder (tests/faults by default): its
first line, before the diff, says the fault in a sentence ("Fault: …"), and
the patch is one small edit. For each fault the script copies the tree as it
stands now (uncommitted changes too) into a scratch folder once, applies the
patch there, builds the test program, plays the six fixed seeds, then long-run
seeds from 1 until the first month that breaks (at most --seeds), and puts the
file back before the next fault. With --ordinary it also runs the ordinary
tests (every CTest entry but the random month, on SQLite, or those --ordinary
names by a regular expression) and lists those that fail.

    python3 scripts/putback.py                      # every fault of tests/faults
    python3 scripts/putback.py --only aging-from-voucher-date --seeds 80
    python3 scripts/putback.py --engine postgres    # needs scripts/pg.sh's server (ORVANTA_TEST_PG)
    python3 scripts/putback.py --ordinary 'tst_payables|tst_ledger'
    python3 scripts/putback.py --spare late-line-under-reconciliation,adjusted-fee-voucher

--spare names known faults of the tree (the random month's ORVANTA_RANDOM_SPARE)
whose steps both the fault's months and the clean tree's leave out, so that
long-run seeds that would break on them still count.

It prints a table (Markdown): fault, caught or not, seed, rule, minutes, and
the ordinary tests that failed. A patch that no longer applies says so.

It also keeps caught.txt in the faults' folder: a line per fault put back,
"fault<TAB>seed<TAB>rule" (empty seed and rule when not caught, and then a
fourth column, written by hand, saying why: it stays), the faults of this run
replacing their earlier lines. The random month's coverage check
(everyWriterIsPlayed) reads it and tells which rules broke on at least one
fault, and which never did.
"""
import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(cmd, cwd, env=None, quiet=True, check=True):
    r = subprocess.run(cmd, cwd=cwd, env=env, text=True,
                       stdout=subprocess.PIPE if quiet else None,
                       stderr=subprocess.STDOUT if quiet else None)
    if check and r.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(cmd), (r.stdout or "")[-4000:]))
    return r


def statement(patch):
    with open(patch, encoding="utf-8") as f:
        for line in f:
            if line.startswith(("diff ", "--- ", "Index:")):
                break
            line = line.strip()
            if line:
                return re.sub(r"^Fault:\s*", "", line)
    return "(no statement)"


def scratch_copy(scratch):
    """The tree as it stands (tracked and untracked files git does not ignore),
    in a git repository of its own so that each fault is put back cleanly."""
    files = [f for f in run(["git", "ls-files", "-co", "--exclude-standard", "-z"], ROOT).stdout.split("\0")
             if f and os.path.exists(os.path.join(ROOT, f))]
    os.makedirs(scratch, exist_ok=True)
    # Keep the scratch build between runs: a file is copied only when it
    # differs from the scratch's, stamped with the time of the copy (the
    # source's own time may be older than the scratch build's outputs, which
    # would leave them stale), and files no longer in the tree go.
    wanted = set(files)
    for top, dirs, names in os.walk(scratch):
        rel_top = os.path.relpath(top, scratch)
        if rel_top == ".":
            dirs[:] = [d for d in dirs if d not in ("build", ".git")]
        for n in names:
            rel = os.path.normpath(os.path.join(rel_top, n))
            if rel not in wanted and not (rel_top == "." and n.startswith("tst_program")):
                os.remove(os.path.join(scratch, rel))
    for rel in files:
        src, dst = os.path.join(ROOT, rel), os.path.join(scratch, rel)
        if os.path.exists(dst) and filecmp.cmp(src, dst, shallow=False):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)
    if not os.path.isdir(os.path.join(scratch, ".git")):
        run(["git", "init", "-q"], scratch)
    run(["git", "add", "-A", "."], scratch)
    run(["git", "-c", "user.name=putback", "-c", "user.email=putback@localhost", "commit", "-q",
         "--allow-empty", "-m", "tree under test"], scratch)


def put_back_clean(scratch):
    run(["git", "checkout", "-q", "--", "."], scratch)
    run(["git", "clean", "-qfd", "--", "src", "tests", "reports"], scratch)


def build(scratch, targets, jobs):
    run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja"], scratch)
    run(["cmake", "--build", "build", "--parallel", str(jobs)] + sum((["--target", t] for t in targets), []), scratch)


FAIL = re.compile(r"^FAIL!\s+:\s+TestRandomMonth::monthKeepsTheBooksRules\(seed (\d+)\)\s*(.*)$")
# A month that cannot even start (the demo hospital's making fails with the
# fault): the first seed of the run, and what was thrown.
CRASH = re.compile(r"^FAIL!\s+:\s+TestRandomMonth::monthKeepsTheBooksRules\(\)\s*(.*)$")


def first_fixed_seed():
    """The first of the fixed seeds CTest plays (tests/program/tst_randomMonth.cpp)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "program", "tst_randomMonth.cpp")
    with open(path, encoding="utf-8") as f:
        m = re.search(r"QList<quint64> seeds\{(\d+)", f.read())
    return int(m.group(1)) if m else 1


FIRST_FIXED_SEED = first_fixed_seed()


SPARE = {}


def play(scratch, engine, env_extra, timeout, exe=None):
    """Plays months until the first that breaks; (seed, rule text) or None."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ORVANTA_TEST_ENGINE=engine, **SPARE,
               ORVANTA_TEST_CLASS="TestRandomMonth", QTEST_FUNCTION_TIMEOUT="86400000", **env_extra)
    exe = exe or os.path.join(scratch, "build", "tests", "program", "tst_program")
    p = subprocess.Popen([exe, "monthKeepsTheBooksRules"], cwd=os.path.join(scratch, "build"), env=env,
                         text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
    found = None
    crashed = None
    started = time.time()
    try:
        for line in p.stdout:
            c = CRASH.match(line.strip())
            if c:
                crashed = c.group(1)
            if crashed is not None and "what():" in line:
                crashed = line.split("what():", 1)[1].strip()
            m = FAIL.match(line.strip())
            if m:
                seed, rest = m.group(1), m.group(2)
                rule = re.search(r'rule "([^"]+)"', rest)
                why = rule.group(1) if rule else re.sub(r"^seed \d+ on \w+ \([^)]*\):\s*", "", rest)
                found = (int(seed), why[:120])
                break
            if time.time() - started > timeout:
                break
    finally:
        if p.poll() is None:
            os.killpg(p.pid, 9)
        p.wait()
    if found is None and crashed is not None:
        first = int(env_extra.get("ORVANTA_RANDOM_SEED") or env_extra.get("ORVANTA_RANDOM_FIRST") or FIRST_FIXED_SEED)
        found = (first, ("the month could not start: " + crashed)[:120])
    return found


class CleanTree:
    """The test program of the tree without a fault, to tell a month that breaks
    for the fault from one that breaks on the tree as it stands: such a seed
    does not count, and the search goes on after it."""

    def __init__(self, scratch, engine):
        self.exe = os.path.join(scratch, "tst_program.clean")
        shutil.copy2(os.path.join(scratch, "build", "tests", "program", "tst_program"), self.exe)
        self.scratch, self.engine, self.known = scratch, engine, {}

    def breaks(self, seed, fixed):
        key = (seed, fixed)
        if key not in self.known:
            extra = {"ORVANTA_RANDOM_FIXED": str(seed)} if fixed else {"ORVANTA_RANDOM_SEED": str(seed)}
            self.known[key] = play(self.scratch, self.engine, extra, 600, self.exe) is not None
        return self.known[key]


def first_caught(scratch, engine, seeds, timeout, clean):
    """The fixed seeds, then long-run seeds from 1: the first month that breaks
    with the fault and not without it, as ("fixed n" or "n", rule)."""
    began = time.time()
    found = play(scratch, engine, {}, timeout)
    if found and not clean.breaks(found[0], True):
        return "fixed %d" % found[0], found[1]
    first, spared = 1, []
    while first <= seeds and time.time() - began < timeout:
        found = play(scratch, engine, {"ORVANTA_RANDOM_MONTHS": str(seeds - first + 1),
                                       "ORVANTA_RANDOM_FIRST": str(first)}, max(1, timeout - int(time.time() - began)))
        if not found:
            break
        if not clean.breaks(found[0], False):
            return str(found[0]), found[1]
        spared.append(found[0])
        print("  seed %d breaks without the fault too: not counted" % found[0], file=sys.stderr)
        first = found[0] + 1
    return None


def ordinary_failures(scratch, regex, jobs):
    args = ["ctest", "-E", "TestRandomMonth", "--parallel", str(jobs * 2)]
    args += ["-R", regex] if regex else ["-R", "_sqlite$|^[^_]*$"]
    r = run(args, os.path.join(scratch, "build"), check=False)
    return sorted(set(re.findall(r"^\s*\d+ - (\S+) \(Failed|Timeout|SEGFAULT", r.stdout, re.M)))


def keep_caught(folder, rows):
    """caught.txt: this run's faults replace their lines; the others stay."""
    path = os.path.join(folder, "caught.txt")
    lines = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    lines[line.split("\t", 1)[0]] = line.rstrip("\n")
    for name, _, caught, seed, rule, _, _ in rows:
        if caught == "caught":
            lines[name] = "\t".join([name, seed, rule])
        elif caught == "NOT caught":
            # A fault not caught keeps the reason written beside it by hand.
            cells = lines.get(name, "").split("\t")
            lines[name] = "\t".join([name, "", ""] + ([cells[3]] if len(cells) > 3 and cells[3].strip() else []))
    with open(path, "w", encoding="utf-8") as f:
        f.write("# written by scripts/putback.py: fault, seed that caught it, rule that broke"
                " (for a fault not caught, the reason in a fourth column, kept from run to run)\n")
        for name in sorted(lines):
            f.write(lines[name] + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--faults", default=os.path.join(ROOT, "tests", "faults"))
    ap.add_argument("--only", nargs="*", default=[], help="faults by file name, without .patch")
    ap.add_argument("--seeds", type=int, default=80, help="long-run seeds to play at the most (from 1)")
    ap.add_argument("--engine", default="sqlite", choices=["sqlite", "postgres"])
    ap.add_argument("--scratch", default=os.path.join(ROOT, "build-putback"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=int, default=3600, help="seconds of months a fault may take")
    ap.add_argument("--ordinary", nargs="?", const="", default=None,
                    help="also run the ordinary tests (a CTest regular expression; all SQLite ones by default)")
    ap.add_argument("--spare", default="", help="known faults' steps to leave out (names between commas)")
    a = ap.parse_args()
    if a.spare:
        SPARE["ORVANTA_RANDOM_SPARE"] = a.spare
    if a.engine == "postgres" and not os.environ.get("ORVANTA_TEST_PG"):
        sys.exit("PostgreSQL: start the server first (source scripts/pg.sh; pg_start)")
    patches = sorted(f for f in os.listdir(a.faults) if f.endswith(".patch"))
    if a.only:
        patches = [f for f in patches if f[:-len(".patch")] in a.only]
    if not patches:
        sys.exit("no fault to put back")
    scratch_copy(a.scratch)
    targets = ["tst_program"] if a.ordinary is None else []  # the ordinary tests need every test program
    print("building the tree as it stands in %s …" % a.scratch, file=sys.stderr)
    build(a.scratch, targets, a.jobs)
    clean = CleanTree(a.scratch, a.engine)
    # The tree as it stands must pass its fixed seeds: a scratch build that
    # does not (an object left from a fault put back by a run that was
    # stopped) would spare every fault.
    if play(a.scratch, a.engine, {}, 1800, clean.exe):
        sys.exit("the tree as it stands breaks its fixed seeds in %s: mend the tree, or remove the scratch "
                 "folder and run again" % a.scratch)
    rows = []
    for f in patches:
        name = f[:-len(".patch")]
        began = time.time()
        put_back_clean(a.scratch)
        r = run(["patch", "-p1", "-F2", "-s", "--no-backup-if-mismatch", "-i", os.path.join(a.faults, f)],
                a.scratch, check=False)
        if r.returncode != 0:
            rows.append((name, statement(os.path.join(a.faults, f)), "does not apply", "", "", "", ""))
            print("%s: does not apply\n%s" % (name, r.stdout), file=sys.stderr)
            continue
        print("%s: building …" % name, file=sys.stderr)
        try:
            build(a.scratch, targets, a.jobs)
        except RuntimeError as e:
            rows.append((name, statement(os.path.join(a.faults, f)), "does not build", "", "", "", ""))
            print(str(e)[-2000:], file=sys.stderr)
            continue
        found = first_caught(a.scratch, a.engine, a.seeds, a.timeout, clean)
        ordinary = ordinary_failures(a.scratch, a.ordinary, a.jobs) if a.ordinary is not None else None
        minutes = "%.1f" % ((time.time() - began) / 60)
        if found:
            rows.append((name, statement(os.path.join(a.faults, f)), "caught", found[0], found[1], minutes,
                         ", ".join(ordinary) if ordinary is not None else ""))
        else:
            rows.append((name, statement(os.path.join(a.faults, f)), "NOT caught", "", "", minutes,
                         ", ".join(ordinary) if ordinary is not None else ""))
        print("%s: %s" % (name, rows[-1][2:5]), file=sys.stderr)
    put_back_clean(a.scratch)
    keep_caught(a.faults, rows)
    print("| fault | statement | caught | seed | rule | minutes | ordinary tests failing |")
    print("|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(str(x).replace("|", "/") for x in row) + " |")
    caught = sum(1 for r in rows if r[2] == "caught")
    print("\n%d of %d caught (%s, up to %d long-run seeds)" % (caught, len(rows), a.engine, a.seeds))


if __name__ == "__main__":
    main()
