/*
 * Drives the range dialog in each of its modes against one set of vouchers, checks and journal
 * batches, then renders two of its reports directly. A test sets the parameters and globals first,
 * queues what is to happen in the window, and then calls ShowDialog, which runs the queued steps.
 * Where a report is expected, a chain of viewer callbacks is armed before "&Ok" is clicked and
 * records file, caption and values. The data is chosen so that order as text, order as numbers and
 * order of entry disagree, which makes a wrong comparison visible in the results.
 */
#include <QtTest>
#include <QtWidgets>

#include "ProcessingSupport.h"
#include "ReportGolden.h"
#include "ReportUiSupport.h"
#include "TestMain.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "payables/processing/Register.h"
#include "payables/processing/frmAPVRange.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/modReports.h"

using namespace orv;
using test::ProcessingFixture;

namespace {

// Handed to each rendering below in place of a live stamp, so that the pages do not change with
// the user or the clock.
const QString kStamp = QStringLiteral("Printed by: MARIA L. SANTOS; Print date: 03/31/2026 17:00; HALVEX 8.0");

// The range dialog's fixture: the shipped layouts, the test hospital, and
// documents of every kind with numbers whose text order differs from their
// order as numbers.
struct RangeFixture : ProcessingFixture {
  // The report context and the app and ui globals are set anew for each fixture, so a value that a
  // printsByMode row changes, such as app::Client or app::sw_ChkPrint, does not reach the next
  // row.
  RangeFixture() {
    ui::ReportContext rc;
    rc.applicationFolder = QStringLiteral(ORV_REPORTS_DIR);
    rc.client = QStringLiteral("TEST");
    rc.hospitalName = QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL");
    rc.hospitalAddress = QStringLiteral("MAIN STREET");
    rc.verifiedBy = QStringLiteral("V. REYES");
    rc.approvedBy = QStringLiteral("A. LIM");
    ui::setReportContext(rc);
    app::CheckNoFormat = QStringLiteral("000000");
    app::sw_ChkPrint = QStringLiteral("0");
    app::Client = QStringLiteral("TEST");
    ui::BookCode = QStringLiteral("JV");
    auto& c = this->c();
    // Moves any voucher already in AP back to 2020, so that those added below, entered on 12 March
    // 2026, are the latest.
    c.Execute(QStringLiteral("UPDATE AP SET TransDate = ?"), db::Params{QDateTime(QDate(2020, 1, 1), QTime(8, 0))});
    // Vouchers 90 and 100 (100 entered last), a later credit memo; printed
    // numbers that sort the other way round.
    const struct {
      const char* voucher;
      const char* printed;
      int minute;
    } vouchers[] = {{"90", "APV-B", 1}, {"100", "APV-A", 2}, {"CM90", "", 3}};
    // The minute sets the order of entry: 90 at 9:01, 100 at 9:02, CM90 at 9:03. The memo is thus
    // the newest row, and a proposal of 100 proves that it was passed over.
    for (const auto& v : vouchers) {
      addVoucher(QString::fromLatin1(v.voucher), QStringLiteral("202603"));
      c.Execute(QStringLiteral("UPDATE AP SET TransDate = ? WHERE Voucher = ?"),
                db::Params{QDateTime(QDate(2026, 3, 12), QTime(9, v.minute)), QString::fromLatin1(v.voucher)});
      // The memo has no printed number and so gets no AP2 row.
      if (*v.printed)
        c.Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher, Division) VALUES (?, ?, '')"),
                  db::Params{QString::fromLatin1(v.voucher), QString::fromLatin1(v.printed)});
    }
    // The proposals expected in defaultsPerMode_data lie one below these counters: 1000 gives
    // "000999" in the form of CheckNoFormat, and 57 gives "056".
    c.Execute(QStringLiteral("UPDATE SYS SET CheckNo = 1000, CVNo = 57"));
    // Checks 998 to 1001 of two banks, one cancelled.
    const struct {
      const char* cv;
      const char* check;
      int bank;
      int cancelled;
      qint64 amount;
    } checks[] = {{"TCV1", "000998", 2, 0, 1500}, {"TCV2", "000999", 2, 0, 250}, {"TCV3", "001000", 2, 1, 75},
                  {"TCV4", "000999", 1, 0, 1234}};
    // Number 000999 exists at both banks, so a range by number has to bring up two rows for it.
    // The checks that are not cancelled add up to 1,500 + 250 + 1,234 = 2,984; counting the
    // cancelled one would make 3,059.
    for (const auto& k : checks)
      c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, "
                               "Cancelled) VALUES (?, '1022', ?, ?, 'METRO MEDICAL SUPPLY CORPORATION', ?, ?, '202603', ?)"),
                db::Params{QString::fromLatin1(k.cv), QString::fromLatin1(k.check), QDate(2026, 3, 20),
                           db::Params::money(Currency(k.amount)), k.bank, k.cancelled});
    // JV batches 90 and 100 (100 the latest), printed the other way round.
    const struct {
      const char* batch;
      const char* printed;
      int day;
    } batches[] = {{"90", "JV-B", 18}, {"100", "JV-A", 19}};
    // The day also serves as the minute of TransDate: 8:18 for batch 90 and 8:19 for batch 100.
    // Batch 100 is therefore the latest, although "90" sorts after "100" as text and JV-B after
    // JV-A.
    for (const auto& b : batches) {
      c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, "
                               "Particular, Encoder, Posted, Cancelled, TransDate) VALUES (?, ?, 'JV', ?, ?, ?, "
                               "'202603', ?, 'E0002', 0, 0, ?)"),
                db::Params{QString::fromLatin1(b.batch), QDate(2026, 3, b.day), db::Params::money(Currency(300)),
                           db::Params::money(Currency(300)), db::Params::money(Currency(300)),
                           QStringLiteral("Reclass of batch %1").arg(QString::fromLatin1(b.batch)),
                           QDateTime(QDate(2030, 1, 1), QTime(8, b.day))});
      c.Execute(QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, Division) VALUES (?, ?, '')"),
                db::Params{QString::fromLatin1(b.batch), QString::fromLatin1(b.printed)});
      // Two lines of 300, debit and credit, keep each batch in balance with its header. The second
      // description differs from the account's title in case and by a trailing blank, so that
      // goldenPages can check that the two still count as the same text.
      c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, "
                               "Credit) VALUES (?, 1, '202603', '5020', 'ADM', ?, 'Supplies', ?, 0), "
                               "(?, 2, '202603', '2010', '', ?, 'accounts payable - TRADE ', 0, ?)"),
                db::Params{QString::fromLatin1(b.batch), QDate(2026, 3, b.day), db::Params::money(Currency(300)),
                           QString::fromLatin1(b.batch), QDate(2026, 3, b.day), db::Params::money(Currency(300))});
    }
  }
  // Vouchers and JV batches have a parameter each, and lookupsAndOrder sets just the first. Call
  // this before ShowDialog, as the tests do, since the proposals depend on it.
  void usePrintedNumbers() {
    setParameter("USEPRINTVOUCHER", "Y");
    setParameter("USEPRINTJVBATCH", "Y");
  }
  // Runs before the base fixture is destroyed, so the report is released while the database it was
  // run on is still there.
  ~RangeFixture() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

// What the viewers showed: "<file>|<caption>|<values>" each.
struct RangeViewers {
  QStringList shown;
  // Arms one callback for the next viewer, which re-arms itself with count - 1 until none is left.
  // With 2, the first viewer is recorded and the second awaited; with 0, nothing is armed. The
  // callback keeps a pointer to this object, which must therefore outlive the viewers.
  void expect(int count) {
    if (count <= 0) return;
    test::whenViewerShown([this, count](QDialog& v) {
      reports::Report* r = ui::CurrentReport();
      QStringList values;
      // Values are joined in parameter order, and an empty one leaves its place between two
      // commas, as in "MAIN STREET,,V. REYES".
      for (int i = 0; i < r->parameterCount(); ++i) values << r->parameterValue(i).toString();
      shown << QFileInfo(r->file()).fileName() + u'|' + v.windowTitle() + u'|' + values.join(u',');
      expect(count - 1);
    });
  }
};

// Index 0 is "&Ok", which checks the range and prints; the tests use index 1 to close the dialog
// without printing.
QPushButton* rangeButton(QWidget* w, int index) {
  return test::find<QPushButton>(w, QStringLiteral("cmdOption(%1)").arg(index));
}

}  // namespace

class TestAPVRange : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void defaultsPerMode_data();
  void defaultsPerMode();
  void lookupsAndOrder();
  void printsByMode_data();
  void printsByMode();
  void openedFromBothWindows();
  void goldenPages();
};

void TestAPVRange::defaultsPerMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("settings");  // "printed": printed voucher and JV numbers; "prefix": a voucher prefix
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("proposed");
  QTest::addColumn<QString>("tip");
  QTest::newRow("vouchers") << 0 << "" << "AP Voucher Range" << "100" << "";
  // Voucher 100 is still the one proposed, shown by its printed number APV-A. Picking the highest
  // printed number would give APV-B, which belongs to voucher 90.
  QTest::newRow("printed vouchers") << 0 << "printed" << "AP Voucher Range" << "APV-A" << "";
  // The prefix changes the tooltip but not the number proposed.
  QTest::newRow("voucher prefix") << 0 << "prefix" << "AP Voucher Range" << "100"
                                  << "Do not include the prefix 'APV'.";
  QTest::newRow("checks") << 1 << "" << "Check Number Range" << "000999" << "";
  QTest::newRow("check register") << 32 << "" << "Check Number Range" << "000999" << "";
  QTest::newRow("check vouchers") << 2 << "" << "Check Voucher Range" << "056" << "";
  QTest::newRow("JV batches") << 3 << "" << "Batch Number Range" << "100" << "";
  QTest::newRow("printed JV batches") << 3 << "printed" << "Batch Number Range" << "JV-A" << "";
}

// Each mode proposes its latest document in both boxes (never a credit
// memo; printed numbers where the user knows those).
void TestAPVRange::defaultsPerMode() {
  QFETCH(int, mode);
  QFETCH(QString, settings);
  QFETCH(QString, caption);
  QFETCH(QString, proposed);
  QFETCH(QString, tip);
  RangeFixture f;
  if (settings == QLatin1String("printed")) f.usePrintedNumbers();
  if (settings == QLatin1String("prefix")) f.setParameter("VOUCHERPREFIX", "APV");
  QStringList seen;
  // The values are gathered here and compared after ShowDialog has returned. A failing QCOMPARE
  // returns from the function it stands in, so inside the lambda it would skip the click that
  // closes the dialog.
  f.inWindow([&](QWidget* w) {
    auto* from = test::find<QLineEdit>(w, QStringLiteral("txtAPV(0)"));
    auto* to = test::find<QLineEdit>(w, QStringLiteral("txtAPV(1)"));
    seen << w->windowTitle() << from->text() << to->text() << from->toolTip()
         << QString::number(test::find<QCheckBox>(w, QStringLiteral("chkEntries"))->isVisible());
    test::click(rangeButton(w, 1));
  });
  forms::instance<payables::frmAPVRange>().ShowDialog(mode);
  // The last "0" says that the "chkEntries" box is hidden for the client TEST; printsByMode ticks
  // it under MIRNC.
  QCOMPARE(seen, (QStringList{caption, proposed, proposed, tip, "0"}));
}

// A number the database does not hold keeps the focus with its message
// (an apostrophe is data); an empty box is not looked up; tabbing into an
// empty "To" copies "From". The order is that of the internal numbers the
// printed ones stand for.
void TestAPVRange::lookupsAndOrder() {
  RangeFixture f;
  f.setParameter("USEPRINTVOUCHER", "Y");
  // One answer for each message expected: the failed lookup and the backward range. The later
  // lookups of APV-A and APV-B must raise none.
  f.prompts.answer(forms::vbOK).answer(forms::vbOK);
  QString focus, copied;
  bool open = false;
  f.inWindow([&](QWidget* w) {
    auto* from = test::find<QLineEdit>(w, QStringLiteral("txtAPV(0)"));
    auto* to = test::find<QLineEdit>(w, QStringLiteral("txtAPV(1)"));
    from->setFocus();
    from->clear();
    test::typeInto(from, QStringLiteral("O'1"));
    test::pressEnter(from);
    // Gives the event loop time to deliver the focus changes that the key press sets off, before
    // the focus is read.
    QTest::qWait(20);
    focus = QApplication::focusWidget()->objectName();
    from->clear();
    // Typed in lower case, yet the copy in the other box is expected as "APV-A".
    test::typeInto(from, QStringLiteral("apv-a"));
    // The box still holds the number proposed at opening, and "From" is copied into an empty box.
    to->clear();
    test::pressEnter(from);
    QTest::qWait(20);
    copied = to->text();
    to->clear();
    test::typeInto(to, QStringLiteral("APV-B"));
    // Moving the focus away makes "To" be looked up before "&Ok" is clicked.
    from->setFocus();
    QTest::qWait(20);
    // APV-A is voucher 100, APV-B voucher 90: backwards, though the
    // printed numbers' text is in order.
    test::click(rangeButton(w, 0));
    // A refused range must leave the dialog open for correction, so this is read before the
    // closing click.
    open = w->isVisible();
    test::click(rangeButton(w, 1));
  });
  forms::instance<payables::frmAPVRange>().ShowDialog(0);
  QCOMPARE(focus, QStringLiteral("txtAPV(0)"));
  QCOMPARE(copied, QStringLiteral("APV-A"));
  QVERIFY(open);
  QCOMPARE(f.prompts.messages(), (QStringList{"Record not found! Please enter another.", "Invalid entry!"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestAPVRange::printsByMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QStringList>("shown");
  const QString hospital = QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL,MAIN STREET");
  // The printed numbers typed are turned into the internal ones for the report: APV-B becomes 90
  // and APV-A becomes 100, which is a forward range although the texts run backwards.
  QTest::newRow("vouchers by printed numbers")
      << 0 << "printed" << "APV-B" << "APV-A"
      << QStringList{"ReportAPVoucher.rpt|AP Voucher|" + hospital + ",,V. REYES,A. LIM,1,90,100"};
  QTest::newRow("checks") << 1 << "" << "000998" << "000999"
                          << QStringList{"ChkPrinting.rpt|Check Printing|" + hospital + ",V. REYES,A. LIM,000998,000999"};
  QTest::newRow("checks with vouchers")
      << 1 << "switch" << "000998" << "000999"
      << QStringList{"ChkPrinting_Check.rpt|Check Printing|" + hospital + ",V. REYES,A. LIM,000998,000999"};
  // Two files are expected for one click, the attached entries first and the checks second, so
  // RangeViewers has to follow two viewers in turn.
  QTest::newRow("attached entries ticked")
      << 1 << "MIRNC" << "000998" << "000999"
      << QStringList{"ChkPrinting_Attached.rpt|Check Printing|" + hospital + ",V. REYES,A. LIM,000998,000999",
                     "ChkPrinting_Check.rpt|Check Printing|" + hospital + ",V. REYES,A. LIM,000998,000999"};
  // The bounds are typed without leading zeros and reach the report that way. As text "998" sorts
  // after "1001", so the row also shows that the range is judged by number.
  QTest::newRow("check register")
      << 32 << "" << "998" << "1001"
      << QStringList{"ChkRegisterChkNo.rpt|Check Register Arrange by Check Number|" + hospital +
                     ",Check# From 998 To 1001,998,1001,0"};
  QTest::newRow("batch journals") << 3 << "" << "90" << "100"
                                  << QStringList{"GLBatchJrnl.rpt|Batch Journal|" + hospital + ",90,100,JV"};
  // Unlike the vouchers, printed JV numbers select another file and are passed on as typed, not
  // turned into 90 and 100.
  QTest::newRow("printed batch journals")
      << 3 << "printed" << "JV-B" << "JV-A"
      << QStringList{"GLBatchJrnl_Ver2_JV.rpt|Batch Journal|" + hospital + ",JV-B,JV-A,JV"};
  // No viewer is expected, but the dialog must still close without a message.
  QTest::newRow("check vouchers print nothing") << 2 << "" << "056" << "056" << QStringList{};
}

// "&Ok" prints the mode's file with its values and caption, then closes.
void TestAPVRange::printsByMode() {
  QFETCH(int, mode);
  QFETCH(QString, setup);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QStringList, shown);
  RangeFixture f;
  if (setup == QLatin1String("printed")) f.usePrintedNumbers();
  if (setup == QLatin1String("switch")) app::sw_ChkPrint = QStringLiteral("1");
  if (setup == QLatin1String("MIRNC")) app::Client = QStringLiteral("MIRNC");
  // The fixture sets the counter for check vouchers but adds no document, so 056 is inserted here
  // to give the typed number a row to be found by.
  if (mode == 2)
    f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted, "
                                 "Cancelled, RowVersion) VALUES ('056', ?, 0, 'x', 'S0002', 'P', '202603', 0, 0, 1)"),
                  db::Params{QDate(2026, 3, 11)});
  RangeViewers viewers;
  bool closed = false;
  // Becomes null if the window is destroyed, so the test below can tell closing from staying open
  // whether the dialog is deleted or just hidden.
  QPointer<QWidget> window;
  f.inWindow([&](QWidget* w) {
    window = w;
    auto* a = test::find<QLineEdit>(w, QStringLiteral("txtAPV(0)"));
    auto* b = test::find<QLineEdit>(w, QStringLiteral("txtAPV(1)"));
    a->clear();
    test::typeInto(a, from);
    b->clear();
    test::typeInto(b, to);
    if (setup == QLatin1String("MIRNC")) test::find<QCheckBox>(w, QStringLiteral("chkEntries"))->click();
    // Must come before the click, because the viewers appear while "&Ok" is being handled.
    viewers.expect(int(shown.size()));
    test::click(rangeButton(w, 0));
    QTest::qWait(20);
    closed = !window || !window->isVisible();
  });
  forms::instance<payables::frmAPVRange>().ShowDialog(mode);
  QVERIFY(closed);
  // Joined into one text, so that a failure shows the whole lists and not just the first entry
  // that differs.
  QCOMPARE(viewers.shown.join(u'\n'), shown.join(u'\n'));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// The AP window's "&Print APVoucher" (F3) and the journal window's
// "&View/Print Batch" (its mode in FormOption) open the dialog.
void TestAPVRange::openedFromBothWindows() {
  RangeFixture f;
  subsystems::register_payables_processing();
  QStringList captions;
  // Serves one dialog, so it is called again before each opening.
  const auto seeAndClose = [&] {
    f.inWindow([&](QWidget* w) {
      captions << w->windowTitle();
      test::click(rangeButton(w, 1));
    });
  };
  seeAndClose();
  QVERIFY(ui::runBookAction(QStringLiteral("frmAP.mnuInv1"), {}, nullptr));
  seeAndClose();
  // Has to be set before openForm, which is given no mode of its own; 3 is the mode that
  // defaultsPerMode_data lists as "Batch Number Range".
  app::FormOption = 3;
  QVERIFY(ui::openForm(QStringLiteral("frmAPVRange"), nullptr));
  QCOMPARE(captions, (QStringList{"AP Voucher Range", "Batch Number Range"}));
}

// The batch journals of a range across a change in the count of digits
// (a line whose description repeats its account's title prints the title
// once; the preparer the settings name signs), and the check register of
// every bank's checks, cancelled ones marked and out of the total.
void TestAPVRange::goldenPages() {
  RangeFixture f;
  f.c().Execute(QStringLiteral("UPDATE SYS SET PreparedBy = 'LIZA D. GARCIA'"));
  const QString dir = QStringLiteral(ORV_REPORTS_DIR "/");
  // The values go by position with the names left empty, in the order the dialog passes them in
  // printsByMode_data: hospital, address, from, to, batch type.
  const QString journals = test::reportPagesText(
      f.c(), dir + QStringLiteral("GLBatchJrnl.rpt"),
      {{QString(), QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL")}, {QString(), QStringLiteral("MAIN STREET")},
       {QString(), QStringLiteral("90")}, {QString(), QStringLiteral("100")}, {QString(), QStringLiteral("JV")}},
      kStamp);
  QCOMPARE(journals, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("GLBatchJrnl.txt"), journals));
  // Compared as text, no number is both at least "90" and at most "100", so such a range would
  // come out empty. Finding both batches shows that the numbers are compared by value.
  QVERIFY(journals.contains(QStringLiteral("Reclass of batch 90")) &&
          journals.contains(QStringLiteral("Reclass of batch 100")));
  QVERIFY(journals.contains(QStringLiteral("2010 | Accounts Payable - Trade | 300.00\n")));
  // One signature for each of the two batches.
  QCOMPARE(journals.count(QStringLiteral("\nLIZA D. GARCIA\n")), 2);
  // No preparer named: the encoder's code, as before.
  f.c().Execute(QStringLiteral("UPDATE SYS SET PreparedBy = ''"));
  // Batch 90 alone is enough here; E0002 is the encoder that the fixture wrote to the JV rows.
  QVERIFY(test::reportPagesText(
              f.c(), dir + QStringLiteral("GLBatchJrnl.rpt"),
              {{QString(), QStringLiteral("H")}, {QString(), QStringLiteral("A")}, {QString(), QStringLiteral("90")},
               {QString(), QStringLiteral("90")}, {QString(), QStringLiteral("JV")}},
              kStamp)
              .contains(QStringLiteral("\nE0002\n")));
  // The range 998 to 1000 takes in the four checks of the fixture, among them 000999 of both banks
  // and the cancelled 001000. The last value is null here, where the dialog passes 0.
  const QString checks = test::reportPagesText(
      f.c(), dir + QStringLiteral("ChkRegisterChkNo.rpt"),
      {{QString(), QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL")}, {QString(), QStringLiteral("MAIN STREET")},
       {QString(), QStringLiteral("Check# From 998 To 1000")}, {QString(), QStringLiteral("998")},
       {QString(), QStringLiteral("1000")}, {QString(), QVariant()}},
      kStamp);
  QCOMPARE(checks, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("ChkRegisterChkNo.txt"), checks));
}

ORV_TEST_CLASS(TestAPVRange)
#include "tst_apvRange.moc"
