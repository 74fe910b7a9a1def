#!/usr/bin/env python3
"""The manual check on small manual files: code spans and source paths fail
it, with their lines; what a clerk types passes."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import check_manual  # noqa: E402


class CheckManualTest(unittest.TestCase):
    def found(self, text):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "02-payables.md")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            return check_manual.findings(path)

    def test_what_a_clerk_types_passes(self):
        text = ("# Payables\n\nStart it with `bash scripts/run.sh`; the demo is "
                "`~/.local/share/Orvanta/Orvanta/orvanta.db`.\n"
                "Run `./orvanta --setup`, then `--set-password` (each `chmod 600`),\n"
                "`Engine=sqlite` with `File=/path/to/orvanta.db`; put the password in `~/.pgpass`\n"
                "(`db.hospital.local:5432:orvanta:accounting:<password>`).\n\n"
                "    ./orvanta --add-user\n")
        self.assertEqual(self.found(text), [])

    def test_code_and_source_paths_fail_with_their_lines(self):
        cases = [
            ("The list is `frmChkOutstanding`.", "code span `frmChkOutstanding`"),
            ("It calls ``sp_Insert_CDBDT``.", "code span ``sp_Insert_CDBDT``"),
            ("Kept in src/database/InUse.h for each row.", "source path src/database/InUse.h"),
            ("The test tests/program/tst_walkThroughs.cpp plays it.", "source path tests/program/tst_walkThroughs.cpp"),
            ("Its hooks are in LookupHooks.h.", "source path LookupHooks.h"),
            ("Run scripts/putback.py to see.", "source path scripts/putback.py"),
            # A span over two lines is one span, on the line it starts.
            ("A `db::Command\nobject` is made.", "code span `db::Command\nobject`"),
            # Near an allowed entry is not allowed.
            ("Type `bash scripts/run.sh --debug`.", "code span `bash scripts/run.sh --debug`"),
        ]
        for sentence, what in cases:
            with self.subTest(sentence=sentence):
                self.assertEqual(self.found("# Payables\n\n" + sentence + "\n"), [(3, what)])

    def test_a_fenced_block_is_read_for_source_paths_only(self):
        text = "# Payables\n\n```\nUPDATE SYS SET x = 1\nsee src/app/frmMain.cpp\n```\n"
        self.assertEqual(self.found(text), [(5, "source path src/app/frmMain.cpp")])

    def test_the_script_exits_1_listing_file_and_line(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "docs", "manual"))
            with open(os.path.join(root, "docs", "manual", "07-banks.md"), "w", encoding="utf-8") as f:
                f.write("# Banks\n\nEach line has a row in `BankClearing`.\n")
            self.assertEqual(check_manual.main(["check_manual.py", root]), 1)
            os.remove(os.path.join(root, "docs", "manual", "07-banks.md"))
            with open(os.path.join(root, "docs", "manual", "07-banks.md"), "w", encoding="utf-8") as f:
                f.write("# Banks\n\nEach line has a row of its own.\n")
            self.assertEqual(check_manual.main(["check_manual.py", root]), 0)


if __name__ == "__main__":
    unittest.main()
