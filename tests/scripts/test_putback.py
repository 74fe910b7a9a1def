#!/usr/bin/env python3
"""The put-back tool's own parts (scripts/putback.py): ctest's list of
failing entries, the test programs a selection runs, caught.txt's lines, a
patch that needs fuzz, the months' output read with a timeout, a month that
crashes or hangs, a month that ends early, a timeout used up before the
seeds, the seeds a fault not caught played, and the clean build checked
against the scratch's tree."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import putback  # noqa: E402

# ctest 3.25's output of a run whose entries fail in each way it knows, one
# passing and one skipped as the PostgreSQL entries skip without a server.
CTEST_RUN = """\
Test project /tmp/ci-ctest/b
    Start 1: tst_a.TestFail_sqlite
    Start 2: tst_a.TestAbort_sqlite
    Start 3: tst_b.TestSegv_sqlite
    Start 4: tst_b.TestHang_sqlite
1/8 Test #1: tst_a.TestFail_sqlite ............***Failed    0.01 sec
    Start 5: tst_c.TestPass_sqlite
2/8 Test #2: tst_a.TestAbort_sqlite ...........Subprocess aborted***Exception:   0.01 sec
    Start 6: tst_c.TestSkip_postgres
3/8 Test #3: tst_b.TestSegv_sqlite ............***Exception: SegFault  0.01 sec
    Start 7: tst_c.TestMissing_sqlite
Could not find executable /nonexistent/tst_c
Unable to find executable: /nonexistent/tst_c
4/8 Test #7: tst_c.TestMissing_sqlite .........***Not Run   0.00 sec
    Start 8: check_layers
5/8 Test #5: tst_c.TestPass_sqlite ............   Passed    0.01 sec
6/8 Test #6: tst_c.TestSkip_postgres ..........***Skipped   0.00 sec
7/8 Test #8: check_layers .....................***Failed    0.00 sec
8/8 Test #4: tst_b.TestHang_sqlite ............***Timeout   1.00 sec

25% tests passed, 6 tests failed out of 8

Total Test time (real) =   1.01 sec

The following tests did not run:
\t  6 - tst_c.TestSkip_postgres (Skipped)

The following tests FAILED:
\t  1 - tst_a.TestFail_sqlite (Failed)
\t  2 - tst_a.TestAbort_sqlite (Subprocess aborted)
\t  3 - tst_b.TestSegv_sqlite (SEGFAULT)
\t  4 - tst_b.TestHang_sqlite (Timeout)
\t  7 - tst_c.TestMissing_sqlite (Not Run)
\t  8 - check_layers (Failed)
Errors while running CTest
Output from these tests are in: /tmp/ci-ctest/b/Testing/Temporary/LastTest.log
Use "--rerun-failed --output-on-failure" to re-run the failed cases verbosely.
"""

# ctest 3.25's --show-only=json-v1 of a test program of the build, a script
# run by the interpreter, and a test program not built yet (no command).
CTEST_LIST = (
    '{"backtraceGraph": {"commands": ["add_test"], "files": ["/src/CMakeLists.txt"], "nodes": [{"file": 0}]}, '
    '"kind": "ctestInfo", "tests": [{"backtrace": 1, "command": ["/b/tests/payables/tst_payables"], '
    '"name": "tst_payables.TestVoucher_sqlite", "properties": [{"name": "COST", "value": 1.0}, '
    '{"name": "ENVIRONMENT", "value": ["ORVANTA_TEST_CLASS=TestVoucher"]}, {"name": "WORKING_DIRECTORY", '
    '"value": "/b"}]}, {"backtrace": 1, "command": ["/b/tests/payables/tst_payables"], '
    '"name": "tst_payables.TestCreditMemo_sqlite", "properties": []}, {"backtrace": 1, "command": '
    '["/usr/bin/python3", "/src/tests/scripts/test_check_layers.py"], "name": "check_layers", "properties": '
    '[{"name": "WORKING_DIRECTORY", "value": "/b"}]}, {"backtrace": 1, "name": "tst_ledger.TestClose_sqlite", '
    '"properties": [{"name": "WORKING_DIRECTORY", "value": "/b"}]}], "version": {"major": 1, "minor": 0}}')


# QtTest 6.4's output of the month when a step dereferences a null pointer,
# and when an exception nothing catches leaves a step (the program then ends
# on SIGABRT, and QtTest names no seed); the stack traces cut.
QTEST_START = """\
********* Start testing of TestRandomMonth *********
Config: Using QtTest library 6.4.2, Qt 6.4.2 (x86_64-little_endian-lp64 shared (dynamic) release build; by GCC 12.2.0), debian 12
PASS   : TestRandomMonth::initTestCase()
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 7) step 0 starts: the month's hospital made
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 7) step 1 starts: a voucher saved
PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed 7)
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 44) step 0 starts: the month's hospital made
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 44) step 1 starts: a voucher saved
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 44) step 2 starts: a debit memo of a voucher and a credit
"""
QTEST_SEGV = """\
Received signal 11 (SIGSEGV), code 1, for address 0x0000000000000000
         monthKeepsTheBooksRules function time: 3ms, total time: 11ms

=== Stack trace ===
=== End of stack trace ===
"""
QTEST_UNCAUGHT = """\
FAIL!  : TestRandomMonth::monthKeepsTheBooksRules() Caught unhandled exception
   Loc: [./src/testlib/qtestcase.cpp(2341)]
Totals: 2 passed, 1 failed, 0 skipped, 0 blacklisted, 12ms
********* Finished testing of TestRandomMonth *********
terminate called after throwing an instance of 'orv::AppError'
Received signal 6 (SIGABRT)
         [Non-test] function time: 4ms, total time: 12ms
"""


# The same month's run ending with exit status 0 while a step plays (a
# std::exit(0) in the program), after the seeds before it passed: QtTest
# prints no totals. And a run that ends as QtTest ends, totals and all, but
# played only two of the months it was asked for.
QTEST_LONG_RUN = """\
********* Start testing of TestRandomMonth *********
Config: Using QtTest library 6.4.2, Qt 6.4.2 (x86_64-little_endian-lp64 shared (dynamic) release build; by GCC 12.2.0), debian 12
PASS   : TestRandomMonth::initTestCase()
""" + "".join(
    "QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed %d) step 1 starts: AP voucher\n"
    "PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed %d)\n" % (s, s) for s in range(1, 7)) + """\
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 7) step 0 starts: the month's hospital made
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 7) step 35 starts: hospital discharge
"""
QTEST_TWO_OF_MANY = """\
********* Start testing of TestRandomMonth *********
PASS   : TestRandomMonth::initTestCase()
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 1) step 1 starts: AP voucher
PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed 1)
QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed 2) step 1 starts: AP voucher
PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed 2)
PASS   : TestRandomMonth::cleanupTestCase()
Totals: 4 passed, 0 failed, 0 skipped, 0 blacklisted, 5012ms
********* Finished testing of TestRandomMonth *********
"""


def git(cwd, *args):
    subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@localhost"] + list(args), cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, rel, text, mode=None):
        path = os.path.join(self.dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        if mode:
            os.chmod(path, mode)
        return path


class CtestOutput(unittest.TestCase):
    def test_every_failing_entry_is_named_and_no_other(self):
        self.assertEqual(putback.failing_tests(CTEST_RUN),
                         ["check_layers", "tst_a.TestAbort_sqlite", "tst_a.TestFail_sqlite", "tst_b.TestHang_sqlite",
                          "tst_b.TestSegv_sqlite", "tst_c.TestMissing_sqlite"])
        self.assertEqual(putback.failing_tests(CTEST_RUN.split("The following tests did not run")[0]), [])

    def test_the_programs_a_selection_runs_are_the_builds_own(self):
        self.assertEqual(putback.programs_of(CTEST_LIST, "/b"), ["tst_ledger", "tst_payables"])
        self.assertEqual(putback.programs_of(CTEST_LIST, "/elsewhere"), ["tst_ledger"])


class CaughtLines(unittest.TestCase):
    def row(self, name, status, seed="", rule=""):
        return putback.Row(name, "", status, seed, rule, "", "")

    def test_each_status_replaces_its_faults_line(self):
        before = {"a": "a\tfixed 7\tAP aging = account", "b": "b\t\t\tno step reaches it", "c": "c\t3\tdrawers = cash on hand",
                  "d": "d\t\t\tdoes not apply", "e": "e\t5\tGL = closed books' lines"}
        after = putback.caught_lines(before, [
            self.row("a", "caught", "12", "withholding = its account"),
            self.row("b", "NOT caught"),       # the reason written by hand stays
            self.row("c", "needs fuzz"),       # the stale seed goes
            self.row("d", "NOT caught"),       # the tool's own status does not stay as a reason
            self.row("f", "does not build"),
        ])
        self.assertEqual(after, {"a": "a\t12\twithholding = its account", "b": "b\t\t\tno step reaches it",
                                 "c": "c\t\t\tneeds fuzz", "d": "d\t\t", "e": "e\t5\tGL = closed books' lines",
                                 "f": "f\t\t\tdoes not build"})

    def test_a_used_up_timeout_is_said_and_replaced_by_the_next_run(self):
        used_up = "timeout (60 s) used up: 3 of 80 long-run seeds played"
        after = putback.caught_lines({"b": "b\t\t\tno step reaches it"},
                                     [self.row("a", "NOT caught", "", used_up), self.row("b", "NOT caught", "", used_up)])
        self.assertEqual(after, {"a": "a\t\t\t" + used_up, "b": "b\t\t\tno step reaches it"})
        self.assertEqual(putback.caught_lines(after, [self.row("a", "NOT caught")]), {"a": "a\t\t", "b": after["b"]})


@unittest.skipUnless(shutil.which("patch"), "patch is not installed")
class Patches(Folder):
    SOURCE = "".join("line %d\n" % i for i in range(1, 21))

    def patch(self, name, old_context, edit):
        return self.write(name, "Fault: a line changed\n--- a/f.txt\n+++ b/f.txt\n@@ -9,5 +9,5 @@\n"
                          " %s\n line 10\n-line 11\n+%s\n line 12\n line 13\n" % (old_context, edit))

    def test_an_exact_patch_applies_and_a_drifted_one_is_not_applied(self):
        self.write("f.txt", self.SOURCE)
        self.assertEqual(putback.apply_fault(self.dir, self.patch("exact.patch", "line 9", "eleven"))[0], "applies")
        self.write("f.txt", self.SOURCE.replace("line 9\n", "line nine\n"))
        self.assertEqual(putback.apply_fault(self.dir, self.patch("fuzz.patch", "line 9", "eleven"))[0], "needs fuzz")
        with open(os.path.join(self.dir, "f.txt"), encoding="utf-8") as f:
            self.assertNotIn("eleven", f.read())
        self.write("f.txt", "something else\n")
        self.assertEqual(putback.apply_fault(self.dir, self.patch("gone.patch", "line 9", "eleven"))[0],
                         "does not apply")


class Months(Folder):
    def program(self, script):
        os.makedirs(os.path.join(self.dir, putback.BUILD), exist_ok=True)
        return self.write("fake", "#!/bin/sh\n" + script, 0o755)

    def test_a_silent_hang_is_stopped_at_the_timeout(self):
        began = time.time()
        self.assertIsNone(putback.play(self.dir, "sqlite", {}, 1, self.program("echo started\nsleep 30\n")))
        self.assertLess(time.time() - began, 10)

    def test_a_broken_month_and_an_unplayed_writer_are_findings(self):
        month = self.program(
            "echo 'PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed 7)'\n"
            "echo 'FAIL!  : TestRandomMonth::monthKeepsTheBooksRules(seed 44) seed 44 on sqlite (replay: x=44): "
            "rule \"AP aging = account\" broken after step 3: 30 Apr'\nsleep 30\n")
        self.assertEqual(putback.play(self.dir, "sqlite", {}, 20, month), (44, "AP aging = account"))
        writers = self.program(
            "echo 'PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed 7)'\n"
            "echo 'FAIL!  : TestRandomMonth::everyWriterIsPlayed() 2 writers never played with an accepted outcome:'\n"
            "echo '  procedure sp_Save_Deposit'\necho '  transaction at src/a.cpp:9 (src/a.cpp f)'\nsleep 30\n")
        found = putback.play(self.dir, "sqlite", {}, 20, writers, coverage=True)
        self.assertEqual(found[0], putback.COVERAGE)
        self.assertIn("2 never played, first procedure sp_Save_Deposit", found[1])


class CrashesAndHangs(Folder):
    """A month that crashes or hangs is a finding, with its seed, its step and
    the signal; a timeout used up before the seeds says how many it played."""

    def program(self, script, path="fake"):
        os.makedirs(os.path.join(self.dir, putback.BUILD), exist_ok=True)
        return self.write(path, "#!/bin/sh\n" + script, 0o755)

    def printing(self, text):
        return "cat <<'EOF'\n%sEOF\n" % text

    def test_a_crash_names_its_seed_step_and_signal(self):
        cases = [
            ("segmentation fault", QTEST_START + QTEST_SEGV, "SEGV",
             "crashed in step 2 (a debit memo of a voucher and a credit): SIGSEGV"),
            ("exception nothing caught", QTEST_START + QTEST_UNCAUGHT, "ABRT",
             "crashed in step 2 (a debit memo of a voucher and a credit): SIGABRT (Caught unhandled exception)"),
            ("no line of QtTest's at all", QTEST_START, "KILL",
             "crashed in step 2 (a debit memo of a voucher and a credit): signal SIGKILL"),
        ]
        for what, text, sig, why in cases:
            with self.subTest(what):
                month = self.program(self.printing(text) + "kill -%s $$\n" % sig)
                self.assertEqual(putback.play(self.dir, "sqlite", {}, 20, month), (44, why))

    def test_a_month_that_stops_printing_is_hung_at_its_step(self):
        began = time.time()
        month = self.program(self.printing(QTEST_START) + "sleep 30\n")
        found = putback.play(self.dir, "sqlite", {}, 20, month, silence=1)
        self.assertEqual(found, (44, "hung in step 2 (a debit memo of a voucher and a credit): no line for 1 s"))
        self.assertLess(time.time() - began, 10)

    def test_a_timeout_used_up_before_the_seeds_says_how_many_it_played(self):
        # The fixed seeds pass at once; the long run passes a seed every
        # tenth of a second and would play 80 in eight.
        self.program(
            'if [ -z "$ORVANTA_RANDOM_FIRST" ]; then for s in %s; do '
            'echo "PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed $s)"; done; echo "Totals: 8 passed"; exit 0; fi\n'
            % " ".join(str(s) for s in putback.FIXED_SEEDS) +
            'i=$ORVANTA_RANDOM_FIRST; while :; do '
            'echo "QINFO  : TestRandomMonth::monthKeepsTheBooksRules(seed $i) step 1 starts: a voucher saved"; '
            'sleep 0.1; echo "PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed $i)"; i=$((i+1)); done\n',
            os.path.join(putback.BUILD, "tests", "program", "tst_program"))

        class NeverBreaks:
            def breaks(self, seed, fixed):
                return False

        seed, why = putback.first_caught(self.dir, "sqlite", 80, 2, NeverBreaks())
        self.assertIsNone(seed)
        self.assertRegex(why, r"^timeout \(2 s\) used up: %d fixed and \d+ of 80 long-run seeds played$" % len(putback.FIXED_SEEDS))
        self.assertNotRegex(why, r": 0 of ")


class EarlyEnds(Folder):
    """A month that ends before its totals, or plays fewer months than
    asked, is caught at its seed with the seeds it played; a fault not
    caught says how many fixed and long-run seeds it played."""

    def program(self, script, path="fake"):
        os.makedirs(os.path.join(self.dir, putback.BUILD), exist_ok=True)
        return self.write(path, "#!/bin/sh\n" + script, 0o755)

    def printing(self, text):
        return "cat <<'EOF'\n%sEOF\n" % text

    def test_an_early_end_is_caught_at_its_seed(self):
        long_run = {"ORVANTA_RANDOM_MONTHS": "80", "ORVANTA_RANDOM_FIRST": "1"}
        cases = [
            ("status 0 in the middle of a step, long run", QTEST_LONG_RUN, long_run,
             (7, "ended early in step 35 (hospital discharge): status 0, seeds 1\u20137 of 80 played")),
            ("status 0 in the middle of a step, fixed seeds", QTEST_START, {},
             (44, "ended early in step 2 (a debit memo of a voucher and a credit): status 0, "
                  "fixed seeds 7, 44 of %d played" % len(putback.FIXED_SEEDS))),
            ("totals, but two months of 80", QTEST_TWO_OF_MANY, long_run,
             (2, "ended early after seed 2: status 0, seeds 1\u20132 of 80 played")),
            ("totals and every month asked", QTEST_TWO_OF_MANY, {"ORVANTA_RANDOM_MONTHS": "2"}, None),
        ]
        for what, text, env, found in cases:
            with self.subTest(what):
                month = self.program(self.printing(text) + "exit 0\n")
                self.assertEqual(putback.play(self.dir, "sqlite", env, 20, month), found)

    def test_a_long_step_is_cut_not_the_seeds_played(self):
        month = self.program(self.printing(QTEST_LONG_RUN.replace("hospital discharge", "x" * 200)) + "exit 0\n")
        seed, why = putback.play(self.dir, "sqlite", {"ORVANTA_RANDOM_MONTHS": "80"}, 20, month)
        self.assertEqual(seed, 7)
        self.assertLessEqual(len(why), 120)
        self.assertTrue(why.endswith("): status 0, seeds 1\u20137 of 80 played"), why)

    def test_a_fault_not_caught_says_the_seeds_it_played(self):
        # Every month passes: the fixed seeds, then 80 long-run seeds.
        self.program(
            'if [ -z "$ORVANTA_RANDOM_FIRST" ]; then for s in %s; do '
            'echo "PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed $s)"; done; echo "Totals: 8 passed"; exit 0; fi\n'
            'i=$ORVANTA_RANDOM_FIRST; while [ $i -le 80 ]; do '
            'echo "PASS   : TestRandomMonth::monthKeepsTheBooksRules(seed $i)"; i=$((i+1)); done\n'
            'echo "Totals: 82 passed"\n' % " ".join(str(s) for s in putback.FIXED_SEEDS),
            os.path.join(putback.BUILD, "tests", "program", "tst_program"))

        class NeverBreaks:
            def breaks(self, seed, fixed):
                return False

        seed, why = putback.first_caught(self.dir, "sqlite", 80, 60, NeverBreaks())
        self.assertIsNone(seed)
        self.assertEqual(why, "%d fixed and 80 of 80 long-run seeds played" % len(putback.FIXED_SEEDS))
        # caught.txt keeps it until the next run, a reason written by hand for good.
        row = putback.Row("a", "", "NOT caught", "", why, "", "")
        after = putback.caught_lines({"b": "b\t\t\tno step reaches it"}, [row, row._replace(name="b")])
        self.assertEqual(after, {"a": "a\t\t\t" + why, "b": "b\t\t\tno step reaches it"})
        self.assertEqual(putback.caught_lines(after, [row._replace(rule="6 fixed and 20 of 20 long-run seeds played")])["a"],
                         "a\t\t\t6 fixed and 20 of 20 long-run seeds played")


class CleanBuild(Folder):
    def test_the_clean_build_stays_out_of_git_and_must_be_the_trees(self):
        self.write("src/a.cpp", "int a;\n")
        self.write(os.path.join(putback.BUILD, "tests", "program", "tst_program"), "built from int a\n", 0o755)
        putback.commit_scratch(self.dir)
        clean = putback.CleanTree(self.dir, "sqlite")
        putback.commit_scratch(self.dir)
        putback.put_back_clean(self.dir)
        self.assertEqual(subprocess.run(["git", "ls-files"], cwd=self.dir, stdout=subprocess.PIPE, text=True).stdout,
                         "src/a.cpp\n")
        self.assertEqual(clean.checked(), clean.exe)
        self.write("src/a.cpp", "int b;\n")
        putback.commit_scratch(self.dir)
        with self.assertRaises(RuntimeError):
            clean.checked()
        self.write("src/a.cpp", "int a;\n")
        putback.commit_scratch(self.dir)
        self.assertEqual(clean.checked(), clean.exe)
        self.write(os.path.join(putback.CLEAN, "tst_program"), "an older build\n")
        with self.assertRaises(RuntimeError):
            clean.checked()


if __name__ == "__main__":
    unittest.main()
