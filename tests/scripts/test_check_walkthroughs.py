#!/usr/bin/env python3
"""The walk-through check on a small tree: the guide's table against the test
sources and the manual's headings, and a manual that names a test."""

import os
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import check_walkthroughs  # noqa: E402

TESTS = """
    class TestDemo : public QObject {
      Q_OBJECT
     private slots:
      void walksTheMonth();
    };
    void TestDemo::alsoDefinedOutside() {}
    ORV_TEST_CLASS(TestDemo)
    """
MANUAL = """
    # Payables

    ## Vouchers

    ### In the demo

    The demo's first voucher.

    ## Checks

    ### Releasing a check

    ### In the demo
    """
TABLE = """
    # Developing

    | Manual file | Walk-through | Tests |
    |---|---|---|
    {rows}

    ## Layout
    """
GOOD = [
    "| 02-payables.md | Vouchers › In the demo | `TestDemo::walksTheMonth` |",
    "| 02-payables.md | Releasing a check | `TestDemo::alsoDefinedOutside` |",
]


class CheckWalkthroughsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("tests/demo/tst_demo.cpp", TESTS)
        self.write("docs/manual/02-payables.md", MANUAL)
        self.table(GOOD)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text).lstrip())

    def table(self, rows):
        self.write("docs/developing.md", TABLE.replace("{rows}", "\n    ".join(rows)))

    def faults(self):
        return check_walkthroughs.check(self.root)[0]

    def test_a_table_that_holds_passes(self):
        self.assertEqual(self.faults(), [])
        self.assertEqual(check_walkthroughs.check(self.root)[1], 2)

    def test_each_broken_row_is_named(self):
        cases = [
            ("| 02-payables.md | Vouchers › In the demo | `TestDemo::renamed` |", "TestDemo::renamed is no test function"),
            ("| 02-payables.md | Vouchers › In the demo | `TestGone::walksTheMonth` |", "TestGone::walksTheMonth is no test function"),
            ("| 09-gone.md | In the demo | `TestDemo::walksTheMonth` |", "09-gone.md is no file of docs/manual/"),
            ("| 02-payables.md | Cancelling | `TestDemo::walksTheMonth` |", 'has no section "Cancelling"'),
            # The inner heading must stand within the outer one's section.
            ("| 02-payables.md | Vouchers › Releasing a check | `TestDemo::walksTheMonth` |",
             'has no section "Vouchers › Releasing a check"'),
            ("| 02-payables.md | Vouchers › In the demo | the demo's own test |", "names no test"),
        ]
        for row, fault in cases:
            with self.subTest(row=row):
                self.table(GOOD + [row])
                faults = self.faults()
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("docs/developing.md:", faults[0])
                self.assertIn(fault, faults[0])

    def test_the_manual_naming_a_test_fails(self):
        for sentence in ["(Played by `TestDemo::walksTheMonth`.)", "TestDemo::walksTheMonth plays it.",
                         "See TestDemo for the figures."]:
            with self.subTest(sentence=sentence):
                self.write("docs/manual/02-payables.md", MANUAL + "\n    " + sentence + "\n")
                faults = self.faults()
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(os.path.join("docs", "manual", "02-payables.md") + ":"), faults)

    def test_without_the_table_it_fails(self):
        self.write("docs/developing.md", "# Developing\n\nNo table.\n")
        self.assertIn("no walk-through table", self.faults()[0])


if __name__ == "__main__":
    unittest.main()
