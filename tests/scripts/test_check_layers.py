#!/usr/bin/env python3
"""The layering check on small source trees: each rule, the link closure,
cycles and the allow-list."""

import contextlib
import io
import os
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import check_layers  # noqa: E402

# A tree shaped like the program's: the core, two master-file subsystems with
# a window folder each, and a payables group whose entry folder is a window
# folder of the payables root.
CMAKE = {
    "": """
        add_subdirectory(platform/runtime)
        add_subdirectory(platform/db)
        add_subdirectory(database)
        add_subdirectory(ui)
        add_subdirectory(app)
        orvanta_subsystem(masters/accounts)
        orvanta_subsystem(masters/accounts/setup)
        orvanta_subsystem(masters/payees)
        orvanta_subsystem(app/settings)
        orvanta_subsystem(payables/entry)
        orvanta_subsystem(books/journal)
        """,
    "platform/runtime": "orvanta_library(orvanta_runtime CORE)",
    "platform/db": "orvanta_library(orvanta_db CORE LIBS orvanta_runtime)",
    "database": "orvanta_library(orvanta_database CORE LIBS orvanta_db)",
    "ui": "orvanta_library(orvanta_ui LIBS orvanta_database)",
    "app": "orvanta_library(orvanta_app LIBS orvanta_ui)",
    "masters/accounts": "orvanta_library(orvanta_masters_accounts LIBS orvanta_app)",
    "masters/accounts/setup": "orvanta_library(orvanta_masters_accounts_setup LIBS orvanta_masters_accounts)",
    "masters/payees": "orvanta_library(orvanta_masters_payees LIBS orvanta_masters_accounts)",
    "app/settings": "orvanta_library(orvanta_app_settings LIBS orvanta_app)",
    "payables/entry": "orvanta_library(orvanta_payables_entry LIBS orvanta_masters_accounts)",
    "masters/payees/setup": "orvanta_library(orvanta_masters_payees_setup LIBS orvanta_masters_payees_data)",
    "masters/payees/data": "orvanta_library(orvanta_masters_payees_data LIBS orvanta_database)",
    "books/journal": """
        # the journal uses the accounts and the payables
        orvanta_library(orvanta_books_journal
                        LIBS orvanta_masters_accounts orvanta_payables_entry)
        """,
}
HEADERS = [
    "platform/runtime/Text.h", "platform/db/Connection.h", "database/Schema.h", "ui/Grid.h", "app/Main.h",
    "masters/accounts/clsAccount.h", "masters/accounts/setup/frmChart.h", "masters/payees/clsVendor.h",
    "app/settings/frmSettings.h", "payables/entry/clsVoucher.h", "books/journal/frmJournal.h",
    "masters/payees/data/Payees.h",
]


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.dir = None
        self.fresh()

    def fresh(self):
        if self.dir:
            self.dir.cleanup()
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        for folder, text in CMAKE.items():
            self.write(os.path.join("src", folder, "CMakeLists.txt"), textwrap.dedent(text))
        for h in HEADERS:
            self.write(os.path.join("src", h), "#pragma once\n")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self, *extra):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_layers.main(["--root", self.root, *extra])
        return rc, out.getvalue()

    def include(self, file_rel, header):
        self.write(os.path.join("src", file_rel), '#include <QString>\n\n#include "%s"\n' % header)

    def test_clean_tree_passes(self):
        self.include("ui/Grid.cpp", "database/Schema.h")
        self.include("app/Main.cpp", "ui/Grid.h")
        self.include("masters/payees/clsVendor.cpp", "masters/accounts/clsAccount.h")
        self.include("masters/accounts/setup/frmChart.cpp", "masters/accounts/clsAccount.h")
        self.include("masters/accounts/setup/frmChart2.cpp", "masters/accounts/setup/frmChart.h")
        self.include("books/journal/frmJournal.cpp", "platform/db/Connection.h")
        self.include("masters/payees/setup/frmTerms.cpp", "masters/payees/data/Payees.h")  # a root's data library
        self.include("app/Other.cpp", "Main.h")  # a header beside the file
        self.include("main.cpp", "app/Main.h")
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)

    def test_each_broken_rule_is_named_with_file_and_line(self):
        cases = [
            # (file, header, rule, words of the message)
            ("database/Schema.cpp", "ui/Grid.h", 1, "a layer above it"),
            ("ui/Grid.cpp", "app/Main.h", 1, "a layer above it"),
            ("app/Main.cpp", "masters/accounts/clsAccount.h", 1, "reach it through a registry"),
            ("platform/db/Connection.cpp", "app/settings/frmSettings.h", 1, "subsystem folder app/settings"),
            ("masters/payees/clsVendor.cpp", "masters/accounts/setup/frmChart.h", 3, "window folder of masters/accounts"),
            ("books/journal/frmJournal.cpp", "payables/entry/clsVoucher.h", 3, "window folder of payables"),
            ("main.cpp", "masters/accounts/setup/frmChart.h", 3, "window folder"),
            ("masters/accounts/clsAccount.cpp", "masters/payees/clsVendor.h", 2, "orvanta_masters_payees is not in"),
            ("masters/accounts/clsAccount.cpp", "masters/payees/data/Payees.h", 2, "orvanta_masters_payees_data"),
            ("platform/db/Connection.cpp", "database/Schema.h", 1, "a layer above it"),
            ("database/Schema.cpp", "platform/runtime/Text.h", None, ""),
        ]
        for file_rel, header, rule, words in cases:
            with self.subTest(file=file_rel, header=header):
                self.fresh()
                self.include(file_rel, header)
                rc, out = self.run_check()
                if rule is None:
                    self.assertEqual(rc, 0, out)
                    continue
                self.assertEqual(rc, 1, out)
                self.assertIn("src/%s:3: rule %d:" % (file_rel, rule), out)
                self.assertIn(words, out)

    def test_library_outside_the_link_closure(self):
        # A platform folder whose library platform/db does not link.
        self.write("src/platform/forms/CMakeLists.txt", "orvanta_library(orvanta_forms LIBS orvanta_runtime)\n")
        self.write("src/platform/forms/Box.h", "#pragma once\n")
        self.include("platform/db/Query.cpp", "platform/forms/Box.h")
        rc, out = self.run_check()
        self.assertEqual(rc, 1, out)
        self.assertIn("src/platform/db/Query.cpp:3: rule 5: orvanta_forms is not in the link closure of orvanta_db", out)
        # Reached through another library's LIBS counts.
        self.fresh()
        self.include("books/journal/frmJournal.cpp", "app/Main.h")
        self.assertEqual(self.run_check()[0], 0)

    def test_cycle_in_libs(self):
        self.write("src/app/CMakeLists.txt", "orvanta_library(orvanta_app LIBS orvanta_ui orvanta_masters_accounts)\n")
        rc, out = self.run_check()
        self.assertEqual(rc, 1, out)
        self.assertIn("rule 2: orvanta_app reaches itself through its LIBS", out)

    def test_allow_list(self):
        self.include("ui/Grid.cpp", "app/Main.h")
        self.include("app/Main.cpp", "masters/payees/clsVendor.h")
        allowed = os.path.join(self.root, "scripts", "layers-allowed.txt")
        self.write("scripts/layers-allowed.txt",
                   "# known breaks\n\nsrc/ui/Grid.cpp:app/Main.h  # the grid reads a global; goes with the registry\n")
        rc, out = self.run_check()
        self.assertEqual(rc, 1, out)
        self.assertNotIn("src/ui/Grid.cpp", out)
        self.assertIn("src/app/Main.cpp:3: rule 1:", out)
        # Listing the second passes; an entry that matches nothing is stale.
        with open(allowed, "a", encoding="utf-8") as f:
            f.write("src/app/Main.cpp:masters/payees/clsVendor.h  # look-up registry\n")
            f.write("src/app/Gone.cpp:ui/Grid.h  # fixed already\n")
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)
        self.assertIn("scripts/layers-allowed.txt:5: warning: stale entry src/app/Gone.cpp:ui/Grid.h", out)
        # An entry names a file and a header, not a folder.
        self.write("scripts/layers-allowed.txt", "src/ui/Grid.cpp:app/Other.h\n")
        self.assertEqual(self.run_check()[0], 1)

    def test_a_window_never_opens_a_transaction(self):
        self.write("src/masters/accounts/setup/frmChart.cpp",
                   "#include \"masters/accounts/setup/frmChart.h\"\n\nvoid frmChart::Save() {\n"
                   "  db::Transaction tx(c);  // the window's own\n}\n")
        self.write("src/masters/accounts/setup/ChartWindow.h",
                   "#pragma once\nclass ChartWindow final : public forms::Form {};\n")
        self.write("src/masters/accounts/setup/ChartWindow.cpp", "void f() {\n  c.BeginTrans();\n}\n")
        rc, out = self.run_check()
        self.assertEqual(rc, 1, out)
        self.assertIn("src/masters/accounts/setup/frmChart.cpp:4: window: frmChart.cpp is a window and opens a "
                      "transaction", out)
        self.assertIn("src/masters/accounts/setup/ChartWindow.cpp:2: window:", out)
        # A save beside the window, a subsystem's save, a comment and the
        # core's own transactions pass.
        self.fresh()
        self.write("src/masters/accounts/setup/ChartSave.cpp", "void save() {\n  db::Transaction t(c);\n}\n")
        self.write("src/masters/accounts/AccountSave.cpp", "void save() {\n  db::Transaction t(c);\n}\n")
        self.write("src/masters/accounts/setup/frmChart.cpp",
                   "void frmChart::Save() {\n  saveChart(c);  // one db::Transaction t(c) inside\n}\n")
        self.write("src/platform/db/frmProbe.cpp", "void f() {\n  db::Transaction t(c);\n}\n")
        rc, out = self.run_check()
        self.assertEqual(rc, 0, out)

    def test_the_source_tree_keeps_the_rules(self):
        buf = io.StringIO()
        with contextlib.redirect_stdout(buf):
            rc = check_layers.main([])
        self.assertEqual(rc, 0, buf.getvalue())


if __name__ == "__main__":
    unittest.main()
