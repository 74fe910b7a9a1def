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

It prints a table (Markdown) headed by the tree's commit and the date: fault,
caught or not, seed, rule, minutes, and the ordinary tests that failed (every
failing entry: failed, aborted, crashed, timed out or not run). The fixed
seeds are played with the coverage check (everyWriterIsPlayed), as CTest
plays them: a fault that only turns accepted saves into refusals breaks no
rule but leaves writers unplayed, and is caught at "fixed seeds, coverage". A
patch that applies only with fuzz (its context lines changed) is not played:
its row says "needs fuzz" until the patch is written again against the tree;
nor is one that does not apply or does not build, and caught.txt forgets the
seed and rule it once caught at.

The build of the tree without a fault (the "clean" one, which tells a seed
broken by the fault from one broken on the tree as it stands) is kept in
clean/ of the scratch folder, outside the scratch's git, beside the git tree
hash of the sources it was built from and its own checksum; each use checks
both against the scratch's tree.

It also keeps caught.txt in the faults' folder: a line per fault put back,
"fault<TAB>seed<TAB>rule" (empty seed and rule when not caught, and then a
fourth column, written by hand, saying why: it stays), the faults of this run
replacing their earlier lines. The random month's coverage check
(everyWriterIsPlayed) reads it and tells which rules broke on at least one
fault, and which never did.
"""
import argparse
import collections
import datetime
import filecmp
import hashlib
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The scratch folder's own parts that are no part of the tree copied in.
BUILD, CLEAN = "build", "clean"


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
    # would leave them stale), and files no longer in the tree go (the
    # clean build an older version of this script kept at the root too).
    wanted = set(files)
    for top, dirs, names in os.walk(scratch):
        rel_top = os.path.relpath(top, scratch)
        if rel_top == ".":
            dirs[:] = [d for d in dirs if d not in (BUILD, CLEAN, ".git")]
        for n in names:
            rel = os.path.normpath(os.path.join(rel_top, n))
            if rel not in wanted:
                os.remove(os.path.join(scratch, rel))
    for rel in files:
        src, dst = os.path.join(ROOT, rel), os.path.join(scratch, rel)
        if os.path.exists(dst) and filecmp.cmp(src, dst, shallow=False):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        shutil.copymode(src, dst)
    commit_scratch(scratch)


def commit_scratch(scratch):
    """Commits the scratch's tree. The build and the clean build stay out of
    its git whatever the tree's .gitignore says: a commit of the clean build
    would be put back, older, by the next checkout."""
    if not os.path.isdir(os.path.join(scratch, ".git")):
        run(["git", "init", "-q"], scratch)
    os.makedirs(os.path.join(scratch, ".git", "info"), exist_ok=True)
    with open(os.path.join(scratch, ".git", "info", "exclude"), "w", encoding="utf-8") as f:
        f.write("/%s/\n/%s/\n" % (BUILD, CLEAN))
    run(["git", "add", "-A", "."], scratch)
    run(["git", "-c", "user.name=putback", "-c", "user.email=putback@localhost", "commit", "-q",
         "--allow-empty", "-m", "tree under test"], scratch)


def put_back_clean(scratch):
    run(["git", "checkout", "-q", "--", "."], scratch)
    run(["git", "clean", "-qfd", "--", "src", "tests", "reports"], scratch)


def configure(scratch):
    run(["cmake", "-S", ".", "-B", BUILD, "-G", "Ninja"], scratch)


def build(scratch, targets, jobs):
    configure(scratch)
    run(["cmake", "--build", BUILD, "--parallel", str(jobs)] + sum((["--target", t] for t in targets), []), scratch)


def apply_fault(scratch, patch):
    """Applies a fault's patch exactly (context lines as written, offsets
    allowed): "applies", else "needs fuzz" (the context changed around it,
    so the edit may land where its author did not mean it; the patch is not
    applied) or "does not apply"; and patch's words."""
    base = ["patch", "-p1", "-s", "--no-backup-if-mismatch", "-i", patch]
    exact = run(base + ["-F0", "--dry-run"], scratch, check=False)
    if exact.returncode == 0:
        run(base + ["-F0"], scratch)
        return "applies", exact.stdout
    fuzzy = run(base + ["-F3", "--dry-run"], scratch, check=False)
    return ("needs fuzz" if fuzzy.returncode == 0 else "does not apply"), exact.stdout


# What the months print: a month that breaks, a month that cannot even start
# (the demo hospital's making fails with the fault: the first seed of the
# run, and what was thrown), and the coverage check's failure, whose next
# line names the first writer never played. Each step says its number and
# kind as it starts, so a month that crashes or hangs is told by its step;
# QtTest says a signal it received ("Received signal 11 (SIGSEGV), code 1 …").
FAIL = re.compile(r"^FAIL!\s+:\s+TestRandomMonth::monthKeepsTheBooksRules\(seed (\d+)\)\s*(.*)$")
CRASH = re.compile(r"^FAIL!\s+:\s+TestRandomMonth::monthKeepsTheBooksRules\(\)\s*(.*)$")
UNPLAYED = re.compile(r"^FAIL!\s+:\s+TestRandomMonth::everyWriterIsPlayed\(\)\s*(\d+) writers never played")
STEP = re.compile(r"TestRandomMonth::monthKeepsTheBooksRules\(seed (\d+)\)\s+step (\S+) starts: (.*)$")
PASSED = re.compile(r"^PASS\s+:\s+TestRandomMonth::monthKeepsTheBooksRules\(seed (\d+)\)")
TOTALS = re.compile(r"^Totals:\s")
SIGNAL = re.compile(r"Received signal (\d+)(?: \((\w+)\))?")
COVERAGE = "fixed seeds, coverage"

# How long a month may print nothing before it is taken for hung: a step and
# the rules after it take seconds, and each step prints as it starts.
SILENCE = 300


def fixed_seeds():
    """The fixed seeds CTest plays (tests/program/tst_randomMonth.cpp)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "program", "tst_randomMonth.cpp")
    with open(path, encoding="utf-8") as f:
        m = re.search(r"QList<quint64> seeds\{([\d,\s]+)\}", f.read())
    return [int(s) for s in m.group(1).split(",")] if m else [1]


FIXED_SEEDS = fixed_seeds()
FIRST_FIXED_SEED = FIXED_SEEDS[0]


SPARE = {}


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return "signal %d" % number


class Reading:
    """What the lines printed so far tell: the first month broken, the
    coverage check failed, the month that crashed or hung, or the program
    that ended early (without QtTest's totals, or with fewer months passed
    than the `asked` it was to play), as (seed or COVERAGE, why); and how
    many months passed, the seed and the step the program was last in."""

    def __init__(self, first_seed, asked=None, fixed=False):
        self.first_seed, self.crashed, self.unplayed, self.found = first_seed, None, None, None
        self.seed, self.step, self.signal, self.passed = None, None, None, 0
        self.ended = None  # "exited", "hung" or "timeout", with the exit status
        self.status, self.silence = None, SILENCE
        self.asked, self.fixed, self.totals, self.started = asked, fixed, False, []

    def take(self, line):
        """Reads a line; True once a finding ends the run."""
        line = line.strip()
        if self.unplayed is not None and self.unplayed[1] is None and line:
            self.unplayed = (self.unplayed[0], line)
            self.found = (COVERAGE, ("every writer played: %s never played, first %s" % self.unplayed)[:120])
            return True
        s = STEP.search(line)
        if s:
            self.seed, self.step = int(s.group(1)), "%s (%s)" % (s.group(2), s.group(3).strip())
            if self.seed not in self.started:
                self.started.append(self.seed)
        if TOTALS.match(line):
            self.totals = True
        p = PASSED.match(line)
        if p:
            self.passed += 1
            self.step = None
        g = SIGNAL.search(line)
        if g:
            self.signal = signal_name(int(g.group(1)))
        c = CRASH.match(line)
        if c:
            self.crashed = c.group(1)
        if self.crashed is not None and "what():" in line:
            self.crashed = line.split("what():", 1)[1].strip()
        u = UNPLAYED.match(line)
        if u:
            self.unplayed = (u.group(1), None)
        m = FAIL.match(line)
        if m:
            seed, rest = m.group(1), m.group(2)
            rule = re.search(r'rule "([^"]+)"', rest)
            why = rule.group(1) if rule else re.sub(r"^seed \d+ on \w+ \([^)]*\):\s*", "", rest)
            self.found = (int(seed), why[:120])
            return True
        return False

    def where(self):
        return " in step %s" % self.step if self.step else ""

    def ending(self):
        """How the program ended: the signal QtTest said or the exit status
        told, with what QtTest caught."""
        why = self.signal
        if why is None and self.ended == "exited" and self.status:
            why = "signal %s" % signal_name(-self.status) if self.status < 0 else "exit status %d" % self.status
        if self.crashed:
            why = "%s (%s)" % (why, self.crashed) if why else self.crashed
        return why

    def played(self):
        """The seeds the program began, beside those it was to play: "seeds
        1–7 of 80 played", "fixed seeds 7, 44 of 6 played"."""
        asked = " of %d" % self.asked if self.asked is not None else ""
        if not self.started:
            return "no seed%s played" % asked
        if self.fixed:
            return "fixed seeds %s%s played" % (", ".join(str(s) for s in self.started), asked)
        if len(self.started) == 1:
            return "seed %d%s played" % (self.started[0], asked)
        return "seeds %d\u2013%d%s played" % (self.started[0], self.started[-1], asked)

    def early(self):
        """A program that exited well before its months were played: no
        totals (something ended it in the middle, std::exit(0) in a step),
        or fewer months passed than asked."""
        if self.ended != "exited" or self.status != 0:
            return False
        return not self.totals or (self.asked is not None and self.passed < self.asked)

    def finding(self):
        if self.found is None and self.unplayed is not None:
            return COVERAGE, "every writer played: %s never played" % self.unplayed[0]
        if self.found is None and self.ended == "hung":
            return self.seed or self.first_seed, ("hung%s: no line for %d s" % (self.where(), self.silence))[:120]
        if self.found is None and self.step is not None and self.ending():
            # A month that ended in the middle of a step: a signal, or an
            # exception nothing caught (QtTest then names no seed).
            return self.seed, ("crashed%s: %s" % (self.where(), self.ending()))[:120]
        if self.found is None and self.crashed is not None:
            return self.first_seed, ("the month could not start: " + self.crashed)[:120]
        if self.found is None and self.ending():
            return self.seed or self.first_seed, ("crashed: %s" % self.ending())[:120]
        if self.found is None and self.early():
            where = self.where() if self.step else (" after seed %d" % self.seed if self.seed else "")
            return self.seed or self.first_seed, shortened("ended early" + where,
                                                           ": status 0, %s" % self.played())
        return self.found


def shortened(head, tail, width=120):
    """head + tail within width, the head cut (a step's long words) so that
    the tail (what the run played) is kept whole."""
    if len(head) + len(tail) <= width:
        return head + tail
    return head[:max(0, width - len(tail) - 2)] + "\u2026)" + tail


def read_until(cmd, cwd, env, timeout, reading, silence=None):
    """Runs the test program, reading its lines until a finding, its end, the
    timeout (which fires whether or not the program prints), or `silence`
    seconds without a line (a month that hangs). reading.ended says which:
    "exited" (reading.status its exit status, negative for a signal),
    "hung" or "timeout"; True when the timeout was used up."""
    p = subprocess.Popen(cmd, cwd=cwd, env=env, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         start_new_session=True)
    lines = queue.Queue()

    def pump():
        for line in p.stdout:
            lines.put(line)
        lines.put(None)

    pumping = threading.Thread(target=pump, daemon=True)
    pumping.start()
    deadline = time.time() + timeout
    silence = reading.silence = silence or SILENCE
    finished = False
    try:
        while True:
            wait = min(max(0.0, deadline - time.time()), silence)
            try:
                line = lines.get(timeout=wait)
            except queue.Empty:
                reading.ended = "timeout" if time.time() >= deadline - 0.01 else "hung"
                break
            if line is None:
                finished = True
                break
            if reading.take(line):
                break
    finally:
        if p.poll() is None:
            os.killpg(p.pid, 9)
        p.wait()
        pumping.join(5)
        p.stdout.close()
    if finished:
        reading.ended, reading.status = "exited", p.returncode
    return reading.ended == "timeout"


def play(scratch, engine, env_extra, timeout, exe=None, coverage=False, reading=None, silence=None):
    """Plays months until the first that breaks, crashes or hangs; (seed, rule
    text) or None. With coverage (the fixed seeds as CTest plays them) the
    coverage check follows the months, and a writer it finds unplayed is
    (COVERAGE, …). A Reading passed in tells afterwards how many months
    passed and whether the timeout was used up."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ORVANTA_TEST_ENGINE=engine, **SPARE,
               ORVANTA_TEST_CLASS="TestRandomMonth", QTEST_FUNCTION_TIMEOUT="86400000", **env_extra)
    exe = exe or os.path.join(scratch, BUILD, "tests", "program", "tst_program")
    first = int(env_extra.get("ORVANTA_RANDOM_SEED") or env_extra.get("ORVANTA_RANDOM_FIRST") or FIRST_FIXED_SEED)
    reading = reading or Reading(first)
    if reading.asked is None:
        reading.asked, reading.fixed = months_asked(env_extra)
    functions = ["monthKeepsTheBooksRules"] + (["everyWriterIsPlayed"] if coverage else [])
    if read_until([exe] + functions, os.path.join(scratch, BUILD), env, timeout, reading, silence):
        print("  stopped after %d s without a finding (%d months played)" % (timeout, reading.passed),
              file=sys.stderr)
    return reading.finding()


def months_asked(env_extra):
    """How many months the program is to play with these settings, and
    whether they are fixed seeds."""
    if env_extra.get("ORVANTA_RANDOM_SEED"):
        return 1, False
    if env_extra.get("ORVANTA_RANDOM_MONTHS"):
        return int(env_extra["ORVANTA_RANDOM_MONTHS"]), False
    fixed = env_extra.get("ORVANTA_RANDOM_FIXED")
    if fixed:
        count = 0
        for part in fixed.split(","):
            if "-" in part:
                lo, hi = part.split("-", 1)
                count += int(hi) - int(lo) + 1
            elif part.strip():
                count += 1
        return count, True
    return len(FIXED_SEEDS), True


def tree_hash(scratch):
    """The git tree of the sources the scratch holds (its last commit)."""
    return run(["git", "rev-parse", "HEAD^{tree}"], scratch).stdout.strip()


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


class CleanTree:
    """The test program of the tree without a fault, to tell a month that breaks
    for the fault from one that breaks on the tree as it stands: such a seed
    does not count, and the search goes on after it. It is kept outside the
    scratch's git with the tree hash it was built from and its checksum,
    checked before each use."""

    def __init__(self, scratch, engine):
        folder = os.path.join(scratch, CLEAN)
        os.makedirs(folder, exist_ok=True)
        self.exe, self.stamp = os.path.join(folder, "tst_program"), os.path.join(folder, "stamp")
        shutil.copy2(os.path.join(scratch, BUILD, "tests", "program", "tst_program"), self.exe)
        with open(self.stamp, "w", encoding="utf-8") as f:
            f.write("%s %s\n" % (tree_hash(scratch), file_hash(self.exe)))
        self.scratch, self.engine, self.known = scratch, engine, {}

    def checked(self):
        """The program, once it is known to be the build of the scratch's tree."""
        with open(self.stamp, encoding="utf-8") as f:
            tree, binary = f.read().split()
        if tree != tree_hash(self.scratch) or binary != file_hash(self.exe):
            raise RuntimeError("%s is not the build of the tree in %s: run again" % (self.exe, self.scratch))
        return self.exe

    def breaks(self, seed, fixed):
        key = (seed, fixed)
        if key not in self.known:
            extra = {"ORVANTA_RANDOM_FIXED": str(seed)} if fixed else {"ORVANTA_RANDOM_SEED": str(seed)}
            self.known[key] = play(self.scratch, self.engine, extra, 600, self.checked()) is not None
        return self.known[key]


def first_caught(scratch, engine, seeds, timeout, clean):
    """The fixed seeds with their coverage check, then long-run seeds from 1:
    the first month that breaks, crashes or hangs with the fault and not
    without it, as ("fixed n" or "n", rule), or the coverage check failed
    (the clean tree passes it: main() checks); else (None, why), why saying
    how far the timeout let the search go when it was used up first."""
    began = time.time()
    fixed = Reading(FIRST_FIXED_SEED)
    found = play(scratch, engine, {}, timeout, coverage=True, reading=fixed)
    if found and found[0] == COVERAGE:
        return found
    if found and not clean.breaks(found[0], True):
        return "fixed %d" % found[0], found[1]
    if fixed.ended == "timeout":
        return None, "timeout (%d s) used up in the fixed seeds: %d played, no long-run seed" % (timeout, fixed.passed)
    first, spared, played = 1, [], 0
    used_up = "timeout (%d s) used up: %d fixed and %d of %d long-run seeds played"
    while first <= seeds:
        left = timeout - int(time.time() - began)
        if left <= 0:
            return None, used_up % (timeout, fixed.passed, played, seeds)
        reading = Reading(first)
        found = play(scratch, engine, {"ORVANTA_RANDOM_MONTHS": str(seeds - first + 1),
                                       "ORVANTA_RANDOM_FIRST": str(first)}, left, reading=reading)
        played += reading.passed
        if not found:
            if reading.ended == "timeout":
                return None, used_up % (timeout, fixed.passed, played, seeds)
            break
        played += 1
        if not clean.breaks(found[0], False):
            return str(found[0]), found[1]
        spared.append(found[0])
        print("  seed %d breaks without the fault too: not counted" % found[0], file=sys.stderr)
        first = found[0] + 1
    return None, SEEDS_PLAYED % (fixed.passed, played, seeds)


# What a fault not caught played, in its rule cell (and caught.txt, until a
# reason is written there by hand).
SEEDS_PLAYED = "%d fixed and %d of %d long-run seeds played"


def failing_tests(ctest_output):
    """Every entry ctest's summary lists as failed, whatever the way (Failed,
    Subprocess aborted, SEGFAULT, Timeout, Not Run, Exception…); entries
    that did not run by design (skipped, disabled) are in another list."""
    names, inside = set(), False
    for line in ctest_output.splitlines():
        if line.startswith("The following tests "):
            inside = line.startswith("The following tests FAILED:")
            continue
        m = re.match(r"^\s*\d+ - (\S+) \((.+)\)\s*$", line)
        if inside and m:
            names.add(m.group(1))
        elif inside and line.strip():
            inside = False
    return sorted(names)


def programs_of(show_only_json, build_dir):
    """The test programs of the build the listed CTest entries run (ctest
    --show-only=json-v1), by their target's name: the program a command
    names in the build folder, or, for a program not built yet (ctest then
    lists no command), the target the entry is named after ("tst_x.Class")."""
    programs = set()
    for t in json.loads(show_only_json).get("tests", []):
        command = t.get("command") or []
        if command and os.path.abspath(command[0]).startswith(os.path.abspath(build_dir) + os.sep):
            programs.add(os.path.basename(command[0]))
        elif not command and re.match(r"^tst_\w+\.", t.get("name", "")):
            programs.add(t["name"].split(".", 1)[0])
    return sorted(programs)


def ordinary_selection(regex):
    return ["-E", "TestRandomMonth"] + (["-R", regex] if regex else ["-R", "_sqlite$|^[^_]*$"])


def ordinary_programs(scratch, regex):
    build_dir = os.path.join(scratch, BUILD)
    listed = run(["ctest", "--show-only=json-v1"] + ordinary_selection(regex), build_dir)
    return programs_of(listed.stdout, build_dir)


def ordinary_failures(scratch, regex, jobs):
    r = run(["ctest", "--parallel", str(jobs * 2)] + ordinary_selection(regex), os.path.join(scratch, BUILD),
            check=False)
    return failing_tests(r.stdout)


Row = collections.namedtuple("Row", "name statement status seed rule minutes ordinary")

# Statuses of a fault not played, which caught.txt records in place of a
# reason written by hand.
NOT_PLAYED = ("needs fuzz", "does not apply", "does not build")


def tool_written(reason):
    """A reason the tool wrote itself (a fault not played, a timeout used
    up, the seeds a fault not caught played), which the next run replaces;
    any other was written by hand."""
    return (reason in NOT_PLAYED or reason.startswith("timeout (")
            or re.match(r"^\d+ fixed and \d+ of \d+ long-run seeds played$", reason) is not None)


def caught_lines(lines, rows):
    """caught.txt's lines (fault → line) with this run's faults in place of
    theirs: a caught fault's seed and rule; a fault not caught keeps the
    reason written beside it by hand, or says how far a used-up timeout let
    it go; a fault not played (its patch needs fuzz, does not apply or does
    not build) forgets the seed that once caught it and says why."""
    lines = dict(lines)
    for r in rows:
        if r.status == "caught":
            lines[r.name] = "\t".join([r.name, r.seed, r.rule])
        elif r.status == "NOT caught":
            cells = lines.get(r.name, "").split("\t")
            reason = cells[3] if len(cells) > 3 and cells[3].strip() and not tool_written(cells[3]) else ""
            reason = reason or r.rule
            lines[r.name] = "\t".join([r.name, "", ""] + ([reason] if reason else []))
        elif r.status in NOT_PLAYED:
            lines[r.name] = "\t".join([r.name, "", "", r.status])
    return lines


def keep_caught(folder, rows):
    """caught.txt: this run's faults replace their lines; the others stay."""
    path = os.path.join(folder, "caught.txt")
    lines = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    lines[line.split("\t", 1)[0]] = line.rstrip("\n")
    lines = caught_lines(lines, rows)
    with open(path, "w", encoding="utf-8") as f:
        f.write("# written by scripts/putback.py: fault, seed that caught it, rule that broke"
                " (for a fault not caught, the reason in a fourth column, kept from run to run)\n")
        for name in sorted(lines):
            f.write(lines[name] + "\n")


def tree_named():
    """The tree a run played: its commit, and whether changes were on top."""
    commit = run(["git", "rev-parse", "--short", "HEAD"], ROOT).stdout.strip()
    changed = run(["git", "status", "--porcelain", "--untracked-files=no"], ROOT).stdout.strip()
    return commit + (" with uncommitted changes" if changed else "")


def main():
    global SILENCE
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--faults", default=os.path.join(ROOT, "tests", "faults"))
    ap.add_argument("--only", nargs="*", default=[], help="faults by file name, without .patch")
    ap.add_argument("--seeds", type=int, default=80, help="long-run seeds to play at the most (from 1)")
    ap.add_argument("--engine", default="sqlite", choices=["sqlite", "postgres"])
    ap.add_argument("--scratch", default=os.path.join(ROOT, "build-putback"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=int, default=3600, help="seconds of months a fault may take")
    ap.add_argument("--silence", type=int, default=SILENCE,
                    help="seconds a month may print nothing before it is taken for hung")
    ap.add_argument("--ordinary", nargs="?", const="", default=None,
                    help="also run the ordinary tests (a CTest regular expression; all SQLite ones by default)")
    ap.add_argument("--spare", default="", help="known faults' steps to leave out (names between commas)")
    a = ap.parse_args()
    SILENCE = a.silence
    if a.spare:
        SPARE["ORVANTA_RANDOM_SPARE"] = a.spare
    if a.engine == "postgres" and not os.environ.get("ORVANTA_TEST_PG"):
        sys.exit("PostgreSQL: start the server first (source scripts/pg.sh; pg_start)")
    patches = sorted(f for f in os.listdir(a.faults) if f.endswith(".patch"))
    if a.only:
        patches = [f for f in patches if f[:-len(".patch")] in a.only]
    if not patches:
        sys.exit("no fault to put back")
    began = datetime.datetime.now(datetime.timezone.utc)
    scratch_copy(a.scratch)
    targets = ["tst_program"]
    if a.ordinary is not None:
        # Only the test programs the ordinary tests named run.
        configure(a.scratch)
        targets = sorted(set(targets + ordinary_programs(a.scratch, a.ordinary)))
    print("building %s of the tree as it stands in %s …" % (", ".join(targets), a.scratch), file=sys.stderr)
    build(a.scratch, targets, a.jobs)
    clean = CleanTree(a.scratch, a.engine)
    # The tree as it stands must pass its fixed seeds and their coverage
    # check: a scratch build that does not (an object left from a fault put
    # back by a run that was stopped) would spare every fault.
    broken = play(a.scratch, a.engine, {}, 1800, clean.checked(), coverage=True)
    if broken:
        sys.exit("the tree as it stands breaks its fixed seeds in %s (%s: %s): mend the tree, or remove the "
                 "scratch folder and run again" % (a.scratch, broken[0], broken[1]))
    rows = []
    for f in patches:
        name, path = f[:-len(".patch")], os.path.join(a.faults, f)
        started = time.time()
        put_back_clean(a.scratch)
        applied, words = apply_fault(a.scratch, path)
        if applied != "applies":
            rows.append(Row(name, statement(path), applied, "", "", "", ""))
            print("%s: %s (write the patch again against the tree)\n%s" % (name, applied, words), file=sys.stderr)
            continue
        print("%s: building …" % name, file=sys.stderr)
        try:
            build(a.scratch, targets, a.jobs)
        except RuntimeError as e:
            rows.append(Row(name, statement(path), "does not build", "", "", "", ""))
            print(str(e)[-2000:], file=sys.stderr)
            continue
        seed, why = first_caught(a.scratch, a.engine, a.seeds, a.timeout, clean)
        ordinary = ", ".join(ordinary_failures(a.scratch, a.ordinary, a.jobs)) if a.ordinary is not None else ""
        minutes = "%.1f" % ((time.time() - started) / 60)
        rows.append(Row(name, statement(path), "NOT caught" if seed is None else "caught", seed or "", why or "",
                        minutes, ordinary))
        print("%s: %s" % (name, rows[-1][2:5]), file=sys.stderr)
    put_back_clean(a.scratch)
    keep_caught(a.faults, rows)
    print("One run of %s on %s, %s, the fixed seeds and up to %d long-run seeds%s:\n"
          % (tree_named(), began.strftime("%Y-%m-%d %H:%M UTC"), a.engine, a.seeds,
             ", spared: " + a.spare if a.spare else ""))
    print("| fault | statement | caught | seed | rule | minutes | ordinary tests failing |")
    print("|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(str(x).replace("|", "/") for x in row) + " |")
    caught = sum(1 for r in rows if r.status == "caught")
    print("\n%d of %d caught (%s, up to %d long-run seeds)" % (caught, len(rows), a.engine, a.seeds))


if __name__ == "__main__":
    main()
