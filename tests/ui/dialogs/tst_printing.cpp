/*
 * Works the year and voucher range dialogs as a user would and checks the reports they print, down
 * to the text on the laid-out pages. Each test gets a new session with its own database and
 * prompts, and a temporary program folder that holds no report layout until ship copies one in, so
 * the missing-layout case can be tried before the good one. The dialogs run modally: checks and
 * clicks on an open window sit in the first function given to drive, and the second opens it. What
 * the viewer received is copied into a Shown while the viewer is up and compared after the dialog
 * has closed.
 */
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "ReportUiSupport.h"
#include "DialogTestSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "TestMain.h"
#include "platform/reports/Layout.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/frmSelectYear.h"
#include "ui/dialogs/frmVoucherRange.h"
#include "ui/modReports.h"

using namespace orv::ui::dialogs;
using orv::Currency;
using orv::db::Params;
using orv::forms::instance;
using orv::test::click;
using orv::test::drive;
using orv::test::find;
using orv::test::option;
using orv::test::ScriptedPrompts;
using orv::test::TestDatabase;
using orv::test::typeInto;

namespace {

QVariant money(const char* amount) { return Params::money(Currency::parse(QString::fromLatin1(amount))); }

// What the viewer was given: caption, values by position, the
// "Documents" sub-report's values, and the pages as laid out.
struct Shown {
  // Set through the pointer given to whenViewerShown, so a test can tell a viewer that did not
  // open from one with empty values.
  bool shown = false;
  QString caption;
  QVariantList values, documents;
  QStringList pages;
};

// Has to be called before the click that prints, since it only leaves a function to run when the
// viewer appears. That function keeps a reference to s, so s must outlive the dialog run.
void captureViewer(Shown& s) {
  orv::test::whenViewerShown(
      [&s](QDialog& v) {
        s.caption = v.windowTitle();
        orv::reports::Report* r = orv::ui::CurrentReport();
        for (int i = 0; i < r->parameterCount(); ++i) s.values << r->parameterValue(i);
        // A report without this sub-report leaves the documents list empty.
        if (orv::reports::Report* d = r->subreport(QStringLiteral("Documents")))
          for (int i = 0; i < d->parameterCount(); ++i) s.documents << d->parameterValue(i);
        // Lays the current report out on the program's connection, so the page text comes from the
        // rows the test put in the database.
        const orv::reports::Document doc = orv::reports::layoutReport(*r, orv::db::DBConnection());
        for (int p = 0; p < doc.pageCount(); ++p) s.pages << doc.pageText(p);
      },
      &s.shown);
}

QStringList texts(const QVariantList& values) {
  QStringList out;
  for (const QVariant& v : values) out << v.toString();
  return out;
}

// Three credit memos of one payee, two lines and one invoice each, the
// second across the six-digit boundary; and a voucher that is no memo.
void addCreditMemos(orv::db::Connection& c) {
  c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) VALUES ('V001', 'APEX MEDICAL SUPPLY', 'S', 1)"));
  c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) VALUES "
                           "('2010', 'ACCOUNTS PAYABLE - TRADE', '', '', 'LI', 0), ('5020', 'MEDICAL SUPPLIES', '', '', 'EX', 0)"));
  // Amounts are given as positive text. The AP row stores them negated, while the two lines and
  // the invoice keep them positive.
  const struct {
    const char* memo;
    const char* reference;
    const char* amount;
    const char* invoice;
  } memos[] = {{"CM999999", "APV-0101", "1200.00", "SI-7001"},
               {"CM1000000", "APV-0102", "350.50", "SI-7002"},
               {"CM1000001", "APV-0103", "99.00", "SI-7003"}};
  for (const auto& m : memos) {
    const QString memo = QString::fromLatin1(m.memo);
    c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Particular, Amount, Payee, Period, Reference) "
                             "VALUES (?, 'V001', ?, ?, ?, '', '202402', ?)"),
              Params{memo, QDate(2024, 2, 10), QStringLiteral("Returned goods of ") + QString::fromLatin1(m.reference),
                     Params::money(-Currency::parse(QString::fromLatin1(m.amount))), QString::fromLatin1(m.reference)});
    // Each memo balances: a debit to 2010 and a credit to 5020 of the same amount. "Line of" plus
    // the memo number marks the first line, so creditMemoPrint can tell whose lines are on a page.
    c.Execute(QStringLiteral("INSERT INTO APDT (Voucher, SeqNo, Code, Dept, Description, Debit, Credit, Period) VALUES "
                             "(?, 1, '2010', '', ?, ?, 0, '202402'), (?, 2, '5020', '', '', 0, ?, '202402')"),
              Params{memo, QStringLiteral("Line of ") + memo, money(m.amount), memo, money(m.amount)});
    c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, Period, SeqNo, Source) "
                             "VALUES (?, 'V001', ?, 'PO-1', 'RR-1', ?, ?, '202402', 1, 'AP')"),
              Params{memo, QString::fromLatin1(m.invoice), QDate(2024, 2, 1), money(m.amount)});
  }
  // Shares its number with the reference of the first memo, but is a voucher of its own that a
  // memo range must not return.
  c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, Amount, Period) VALUES ('APV-0101', 'V001', 0, '202402')"));
}

// Revenue and expenses of two departments and of the year before, with a
// line outside either year and one of an asset account (both left out).
void addLedger(orv::db::Connection& c) {
  c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) VALUES "
                           "('4010', 'ROOM REVENUE', '', '', 'IN', 1), ('5010', 'SALARIES', '', '', 'EX', 1), "
                           "('1010', 'CASH ON HAND', '', '', 'AS', 0)"));
  c.Execute(QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('NUR', 'NURSING SERVICE'), ('PHA', 'PHARMACY')"));
  // For 2024 nursing earns 100,000 + 50,500 - 500 = 150,000 and spends 80,000, a net of 70,000.
  // Pharmacy only spends 20,000, which leaves 50,000 for all departments. The line of 202501 falls
  // one month after the later year ends.
  const struct {
    const char* period;
    const char* code;
    const char* dept;
    const char* debit;
    const char* credit;
  } lines[] = {{"202401", "4010", "NUR", "0", "100000"},   {"202412", "4010", "NUR", "500", "50500"},
               {"202406", "5010", "NUR", "80000", "0"},     {"202312", "4010", "NUR", "0", "120000"},
               {"202305", "5010", "NUR", "100000", "0"},    {"202403", "5010", "PHA", "20000", "0"},
               {"202501", "4010", "PHA", "0", "999999"},     {"202402", "1010", "PHA", "777", "0"}};
  for (const auto& l : lines)
    c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, Dept, Debit, Credit) VALUES (?, 'JV', ?, ?, ?, ?)"),
              Params{QString::fromLatin1(l.period), QString::fromLatin1(l.code), QString::fromLatin1(l.dept),
                     money(l.debit), money(l.credit)});
}

}  // namespace

// QtTest runs init before and cleanup after each test, and once for each row of a _data function,
// so nothing a test stores in the database reaches the next one.
class TestPrintingDialogs : public QObject {
  Q_OBJECT

  std::unique_ptr<orv::test::DialogSession> s_;
  std::unique_ptr<QTemporaryDir> app_;

  // The shipped layout in the program's report folder.
  void ship(const char* file) {
    // QFile::copy does not overwrite, so a layout can be shipped only once in a test. A failed
    // QVERIFY marks the test as failed but returns from this helper alone; the caller goes on.
    QDir().mkpath(app_->filePath(QStringLiteral("Reports")));
    QVERIFY(QFile::copy(QStringLiteral(ORV_REPORTS_DIR "/") + QString::fromLatin1(file),
                        app_->filePath(QStringLiteral("Reports/")) + QString::fromLatin1(file)));
  }

 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void init() {
    s_ = std::make_unique<orv::test::DialogSession>();
    app_ = std::make_unique<QTemporaryDir>();
    orv::ui::ReportContext c = orv::test::hospitalContext(app_->path());
    // In capitals on purpose: the credit memo must show it as "Juan Dela Cruz".
    c.signedInName = QStringLiteral("JUAN DELA CRUZ");
    orv::ui::setReportContext(c);
  }
  void cleanup() {
    ORV_VERIFY_PROMPTS(s_->prompts);
    // The report is let go while the session and its database still exist. The context is shared
    // by the whole program, so it is then set back to an empty one.
    orv::ui::ReleaseCurrentReport();
    orv::ui::setReportContext(orv::ui::ReportContext());
    s_.reset();
    app_.reset();
  }

  // The year: this year proposed; four digits, blanks around allowed; Year
  // changes only on OK, and every other way out leaves Valid false.
  void year() {
    // A reference to one dialog that is shown again and again here, so the year accepted in one
    // run is still there in the next.
    auto& f = instance<frmSelectYear>();
    f.Task(0);
    QString shown;
    drive(
        [&](QWidget* w) {
          shown = find<QLineEdit>(w, QStringLiteral("txtYear"))->text();
          click(option(w, 0));
        },
        [&] { return f.ShowModal(); });
    QCOMPARE(shown, QStringLiteral("2024"));
    QVERIFY(f.Valid());
    QCOMPARE(f.Year(), QStringLiteral("2024"));

    drive(
        [&](QWidget* w) {
          typeInto(find<QLineEdit>(w, QStringLiteral("txtYear")), QStringLiteral(" 2023 "));
          // Alt+O presses OK from the keyboard. The blanks around 2023 are accepted and are gone
          // from Year().
          QTest::keyClick(w, Qt::Key_O, Qt::AltModifier);
        },
        [&] { return f.ShowModal(); });
    QVERIFY(f.Valid());
    QCOMPARE(f.Year(), QStringLiteral("2023"));

    // Too short, four characters that are not all digits, and nothing at all.
    for (const QString& bad : {QStringLiteral("24"), QStringLiteral("20a4"), QString()}) {
      // Planned before the dialog opens, because leaving the box brings up the message while the
      // window is still being driven.
      s_->prompts.answer(orv::forms::vbOK);
      drive(
          [&](QWidget* w) {
            auto* box = find<QLineEdit>(w, QStringLiteral("txtYear"));
            typeInto(box, bad);
            QTest::keyClick(box, Qt::Key_Return);  // Enter leaves the box: the year is checked
            // Waits for the message, which need not be there as soon as the key click returns. The
            // focus must then be back in the box for another try.
            QTRY_COMPARE(int(s_->prompts.seen().size()), 1);
            QVERIFY(box->hasFocus());
            // Leaves without OK. Valid must turn false although the run before left it true, and
            // Year must keep 2023.
            w->close();
          },
          [&] { return f.ShowModal(); });
      QCOMPARE(s_->prompts.messages(), QStringList{bad + QStringLiteral(" is not a valid year.")});
      QCOMPARE(s_->prompts.last().icon(), int(orv::forms::vbExclamation));
      // Empties the list of seen prompts too; without it the wait for exactly one prompt would
      // fail on the next bad year.
      s_->prompts.clear();
      QVERIFY(!f.Valid());
      QCOMPARE(f.Year(), QStringLiteral("2023"));
    }
  }

  // Task 1 prints the comparative report for the year in the box and stays
  // open; without the file it says where it looked.
  void comparativeReport() {
    addLedger(s_->db.conn());
    auto& f = instance<frmSelectYear>();
    f.Task(1);
    // Answers the one message expected, that of the first click, made before the layout is
    // shipped.
    s_->prompts.answer(orv::forms::vbOK);
    Shown s;
    drive(
        [&](QWidget* w) {
          click(option(w, 0));  // no file yet
          QVERIFY(w->isVisible());
          ship("CompDeptRevenueExpense.rpt");
          // Set up after the first click, which opens no viewer, and before the second, which
          // does.
          captureViewer(s);
          click(option(w, 0));
          QVERIFY(w->isVisible());
          click(option(w, 1));
        },
        [&] { return f.ShowModal(); });
    QCOMPARE(s_->prompts.messages(), QStringList{QStringLiteral("Cannot view report because the file ") +
                                               app_->filePath(QStringLiteral("CompDeptRevenueExpense.rpt")) +
                                               QStringLiteral(" was not found.")});
    // Printing does not count as choosing a year: the dialog was left by its other button.
    QVERIFY(!f.Valid());
    QVERIFY(s.shown);
    QCOMPARE(s.caption, QStringLiteral("Comparative Analysis of Dept Income/Expense"));
    // The year 2024 from the box becomes the closing periods 202412 and 202312, followed by the
    // two years themselves.
    QCOMPARE(texts(s.values), QStringList({"Saint Luke Hospital", "Quezon City", "202412", "202312", "2024", "2023"}));
    QCOMPARE(s.pages.size(), 1);
    // Percentages are the change measured against the earlier year: expenses give (80,000 -
    // 100,000) / 100,000 = -20.00.
    const QString page = s.pages[0];
    // Nursing: revenue 150,000 against 120,000 (+30,000, 25%), expenses
    // 80,000 against 100,000, net 70,000 against 20,000 (+250%).
    for (const char* expected : {"For the years ended December 31, 2024 and 2023", "NUR  NURSING SERVICE",
                                 "150,000.00", "120,000.00", "30,000.00", "25.00", "-20.00", "250.00",
                                 "PHA  PHARMACY", "TOTAL, ALL DEPARTMENTS", "50,000.00"})
      QVERIFY2(page.contains(QString::fromLatin1(expected)), expected);
    QVERIFY(!page.contains(QStringLiteral("999,999.00")));  // the next year
    QVERIFY(!page.contains(QStringLiteral("777.00")));      // an asset account
  }

  // The proposal is the last memo issued, from the settings row.
  void creditMemoProposal_data() {
    // The settings hold the next number to issue, so the proposal is one less, filled with zeros
    // to six digits: 15 gives CM000014. Null proposes zero and not a negative number, and 1000001
    // gives CM1000000, where seven digits are kept whole.
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("15") << QVariant(15) << "CM000014";
    QTest::newRow("null") << QVariant() << "CM000000";
    QTest::newRow("above a million") << QVariant(1000001) << "CM1000000";
  }
  void creditMemoProposal() {
    QFETCH(QVariant, next);
    QFETCH(QString, proposed);
    s_->db.conn().Execute(QStringLiteral("UPDATE SYS SET CreditMemo = ?"), Params{next});
    auto& f = instance<frmVoucherRange>();
    f.Task(1);
    QStringList shown;
    drive(
        [&](QWidget* w) {
          shown << w->windowTitle() << find<QLineEdit>(w, QStringLiteral("txtAPV(0)"))->text()
                << find<QLineEdit>(w, QStringLiteral("txtAPV(1)"))->text();
          // Escape closes the dialog without printing, so no layout or viewer is needed here.
          QTest::keyClick(w, Qt::Key_Escape);
        },
        [&] { return f.ShowModal(); });
    QCOMPARE(shown, QStringList({"Credit Memo Range", proposed, proposed}));
  }

  // A range across CM999999: each memo on its own page with only its own
  // lines and documents; the user prepared it, the settings' signatory
  // stays; the range goes trimmed to both reports. Printing twice keeps the
  // boxes; a missing layout shows the error and the pointer comes back.
  void creditMemoPrint() {
    addCreditMemos(s_->db.conn());
    auto& f = instance<frmVoucherRange>();
    f.Task(1);
    Shown first, second;
    // For the error of the first print; the two good prints must bring up no message, as the count
    // of one below confirms.
    s_->prompts.answer(orv::forms::vbOK);
    drive(
        [&](QWidget* w) {
          auto* from = find<QLineEdit>(w, QStringLiteral("txtAPV(0)"));
          auto* to = find<QLineEdit>(w, QStringLiteral("txtAPV(1)"));
          typeInto(from, QStringLiteral(" CM999999 "));
          typeInto(to, QStringLiteral("CM1000000"));
          click(option(w, 0));  // no layout shipped yet
          QVERIFY(w->isVisible());
          // The wait pointer must also be taken back when printing fails, or it would stay over
          // the whole program.
          QVERIFY(!QApplication::overrideCursor());
          ship("CreditMemo.rpt");
          captureViewer(first);
          click(option(w, 0));
          QVERIFY(w->isVisible());
          // The blanks stay in the box as typed, while the report values below carry CM999999
          // without them.
          QCOMPARE(from->text(), QStringLiteral(" CM999999 "));
          typeInto(from, QStringLiteral("CM1000001"));
          typeInto(to, QStringLiteral("CM1000001"));
          // Captured apart from the first print, whose pages are still to be compared after the
          // dialog closes.
          captureViewer(second);
          click(option(w, 0));
          click(option(w, 1));
        },
        [&] { return f.ShowModal(); });
    QCOMPARE(s_->prompts.messages().size(), 1);
    QVERIFY2(s_->prompts.messages()[0].contains(QStringLiteral("CreditMemo.rpt")), qPrintable(s_->prompts.messages()[0]));
    QCOMPARE(s_->prompts.last().title, QStringLiteral("Application Error"));

    QCOMPARE(first.caption, QStringLiteral("Credit Memo"));
    QCOMPARE(texts(first.values), QStringList({"Saint Luke Hospital", "Quezon City", "Juan Dela Cruz", "V. Reyes", "A. Lim",
                                               "CM999999", "CM1000000"}));
    // The sub-report needs the range as well, so that it picks the documents of the same memos.
    QCOMPARE(texts(first.documents), QStringList({"3", "CM999999", "CM1000000"}));
    // The user's name goes to this print alone: the signatory in the shared context must be
    // unchanged afterwards.
    QCOMPARE(orv::ui::reportContext().postedBy, QStringLiteral("P. Santos"));

    QCOMPARE(first.pages.size(), 2);
    // Page by page, the memo and invoice that must appear and those of the other page that must
    // not. CM999999 comes first because the order is by number; as text, CM1000000 would sort
    // before it.
    const struct {
      const char* memo;
      const char* other;
      const char* invoice;
      const char* otherInvoice;
    } pages[] = {{"CM999999", "CM1000000", "SI-7001", "SI-7002"}, {"CM1000000", "CM999999", "SI-7002", "SI-7001"}};
    for (int p = 0; p < 2; ++p) {
      const QString& text = first.pages[p];
      QVERIFY2(text.contains(QStringLiteral("CREDIT MEMO")), qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("Line of ") + QString::fromLatin1(pages[p].memo)), qPrintable(text));
      QVERIFY2(!text.contains(QStringLiteral("Line of ") + QString::fromLatin1(pages[p].other)), qPrintable(text));
      QVERIFY2(text.contains(QString::fromLatin1(pages[p].invoice)), qPrintable(text));
      QVERIFY2(!text.contains(QString::fromLatin1(pages[p].otherInvoice)), qPrintable(text));
      // Page numbers start again for each memo, so both pages of this print read 1 of 1.
      QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("Juan Dela Cruz")), qPrintable(text));
    }
    QVERIFY(first.pages[0].contains(QStringLiteral("1,200.00")));
    QVERIFY(first.pages[0].contains(QStringLiteral("APV-0101")));

    // A range with equal ends still prints its one memo.
    QCOMPARE(second.pages.size(), 1);
    QVERIFY(second.pages[0].contains(QStringLiteral("CM1000001")));
  }

  // The memos of a range by their numbers; a range of other texts compares
  // as text.
  void creditMemoRange_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("memos");
    // Compared as text, CM1000001 sorts before CM999999 and this range would be empty; by number
    // it holds all three.
    QTest::newRow("across a million") << "CM999999" << "CM1000001" << QStringList{"CM999999", "CM1000000", "CM1000001"};
    // The prefix matches in either case and the zero in front does not count, so both ends mean
    // 999999.
    QTest::newRow("leading zeros, lower case") << "cm0999999" << "CM999999" << QStringList{"CM999999"};
    QTest::newRow("reversed") << "CM1000001" << "CM999999" << QStringList{};
    // CM1z has no number, so both ends are compared as text: CM1000000 and CM1000001 lie between
    // them, while CM999999 sorts after CM1z.
    QTest::newRow("as text") << "CM1000000" << "CM1z" << QStringList{"CM1000000", "CM1000001"};
    QTest::newRow("empty") << "" << "" << QStringList{};
  }
  void creditMemoRange() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, memos);
    addCreditMemos(s_->db.conn());
    // Calls the procedure directly, without dialog or layout, so a failure here points to the
    // choice of rows and not to the printing.
    orv::db::Recordset rs = s_->db.conn().Call(QStringLiteral("sp_Report_CreditMemo"), {from, to});
    QStringList got;
    // Keeps the order of the rows, so the comparison checks the sorting by number along with the
    // choice of memos.
    for (; !rs.Eof(); rs.MoveNext()) got << rs.Text(QStringLiteral("Voucher"));
    QCOMPARE(got, memos);
  }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included at the end
// for its slots to be known to Qt.
ORV_TEST_CLASS(TestPrintingDialogs)
#include "tst_printing.moc"
