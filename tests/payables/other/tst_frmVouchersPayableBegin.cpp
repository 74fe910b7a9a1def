#include <QPlainTextEdit>
#include <QtTest>

#include "OtherFixture.h"
#include "TestMain.h"
#include "payables/other/Register.h"
#include "payables/other/frmVouchersPayableBegin.h"

using namespace orv;

class TestBeginningPayables : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    subsystems::register_payables_other();
  }
  void otherLinesFirstThenBeginningLines();
  void enteringLines();
  void cutOffChangeReloads();
  void changedMeanwhileKeepsLines();
  void linesStayOnTheVouchersAccount();
  void unknownOrCancelled();
};

namespace {

using BeginWindow = test::OtherWindow<payables::frmVouchersPayableBegin>;
const QDate kCutOff(2026, 3, 15);

// A header, one "BB" line, and payments by a check voucher and a journal
// batch before the cut-off (and one after it).
struct BeginForm : test::OtherFixture {
  BeginWindow w{prompts};
  BeginForm() {
    voucher(QStringLiteral("VB"), {});
    c().Execute(QStringLiteral("UPDATE AP SET Amount = ? WHERE Voucher = 'VB'"), db::Params{db::Params::money(Currency(900))});
    w.open();
    w.ctl<QDateEdit>("dtpInvDate")->setDate(kCutOff);
  }
  ~BeginForm() { w.close(); }
  void beginningLine(const QDate& d, const char* credit, int seq) {
    c().Execute(QStringLiteral("INSERT INTO VouchersPayable (Voucher, ReportDate, Source, SeqNo, Particulars, Debit, "
                               "Credit, Acct) VALUES ('VB', ?, 'BB', ?, 'opening', 0, ?, '2010')"),
                db::Params{d, seq, db::Params::money(Currency::parse(QString::fromLatin1(credit)))});
  }
  void payments() {
    c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) VALUES "
                               "('CVB1', ?, 'S0001', 0, 0), ('CVB2', ?, 'S0001', 0, 0)"),
                db::Params{QDate(2026, 3, 1), QDate(2026, 3, 20)});
    c().Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Posted, Cancelled) "
                               "VALUES ('JVB1', ?, 'JV', '202603', 0, 0)"),
                db::Params{QDate(2026, 3, 2)});
    // A hospital receipt and a collection batch also settle it (a refund
    // credits it back); each shows on its own document's date.
    c().Execute(QStringLiteral("INSERT INTO AR (Batch, BatchDate) VALUES ('ARB1', ?)"), db::Params{QDate(2026, 3, 4)});
    c().Execute(QStringLiteral("INSERT INTO CRB (Batch, BatchDate) VALUES ('CRB1', ?)"), db::Params{QDate(2026, 3, 3)});
    c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, APVoucher, Amount, CVSeries, SeqNo) VALUES "
                               "('CVB1', 'VB', 1000000, 'CD', 1), ('JVB1', 'VB', 500000, 'JV', 1), "
                               "('CVB2', 'VB', 500000, 'CD', 1), ('ARB1', 'VB', 100000, 'AR', 1), "
                               "('CRB1', 'VB', -200000, 'CR', 1)"));
  }
  QStringList gridRows() {
    auto* g = w.ctl<ui::ctlGrid>("grdAccounts");
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
      QStringList cells;
      for (int col = 0; col <= 5; ++col) cells << g->GetText(qint16(r), qint16(col));
      out << cells.join(u'|');
    }
    return out;
  }
};

}  // namespace

// The payments come first, marked and closed to entry; the "BB" line below
// them; the empty row shows the balance. The save writes the "BB" line
// under its row number and leaves the payments alone.
void TestBeginningPayables::otherLinesFirstThenBeginningLines() {
  BeginForm f;
  f.payments();
  f.beginningLine(QDate(2026, 2, 28), "1000", 1);
  f.w.fill("txtVoucher", QStringLiteral("vb"));
  QCOMPARE(f.gridRows(), (QStringList{"*|03/01/2026|CD CVB1|100.00|0.00|-100.00",
                                      "*|03/02/2026|JV JVB1|50.00|0.00|-150.00",
                                      "*|03/03/2026|CR CRB1|0.00|20.00|-130.00",
                                      "*|03/04/2026|AR ARB1|10.00|0.00|-140.00",
                                      "|02/28/2026|opening|0.00|1,000.00|860.00", "|||||860.00"}));
  auto* g = f.w.ctl<ui::ctlGrid>("grdAccounts");
  bool cancel = false;
  g->Row(1);
  emit g->EnterCell(cancel);
  QVERIFY(cancel);
  f.w.click("cmdSave");
  QCOMPARE(f.rows(QStringLiteral("SELECT Source, SeqNo, ReportDate, Particulars FROM VouchersPayable ORDER BY SeqNo")),
           QStringList{QStringLiteral("BB|5|2026-02-28|opening")});
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APCDB WHERE APVoucher = 'VB'")).toInt(), 5);
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Without "BB" lines the voucher's amount is its opening. Entered lines take
// the defaults, keep apostrophes, refuse negatives and dates after the
// cut-off, and keep the running balance.
void TestBeginningPayables::enteringLines() {
  BeginForm f;
  f.w.fill("txtVoucher", QStringLiteral("VB"));
  QCOMPARE(f.gridRows(), (QStringList{"*|03/10/2026||0.00|900.00|900.00", "|||||900.00"}));
  f.voucher(QStringLiteral("VZ"), {});  // a header of amount 0
  f.w.fill("txtVoucher", QStringLiteral("VZ"));
  QCOMPARE(f.gridRows(), QStringList{QStringLiteral("|||||0.00")});
  f.w.cell("grdAccounts", 1, 1, QString());  // takes the cut-off
  f.w.cell("grdAccounts", 1, 2, QStringLiteral("Dr. O'Hara's fees"));
  f.w.cell("grdAccounts", 1, 4, QStringLiteral("1000"));
  f.w.cell("grdAccounts", 2, 1, QStringLiteral("03/16/2026"));
  f.w.cell("grdAccounts", 2, 1, QStringLiteral("03/15/2026"));
  f.w.cell("grdAccounts", 2, 2, QString());  // takes "BEGINNING BALANCE"
  f.w.cell("grdAccounts", 2, 3, QStringLiteral("-400"));
  f.w.cell("grdAccounts", 2, 3, QStringLiteral("400"));
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Report date must not be greater than the cut-off date."),
                                              QStringLiteral("Invalid entry.")}));
  QCOMPARE(f.gridRows().mid(0, 3),
           (QStringList{"|03/15/2026|Dr. O'Hara's fees||1,000.00|1,000.00",
                        "|03/15/2026|BEGINNING BALANCE|400.00||600.00", "|||||600.00"}));
  f.w.click("cmdSave");
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, ReportDate, Particulars, Debit, Credit, Acct FROM VouchersPayable "
                                 "WHERE Voucher = 'VZ' ORDER BY SeqNo")),
           (QStringList{"1|2026-03-15|Dr. O'Hara's fees|0|10000000|2040", "2|2026-03-15|BEGINNING BALANCE|4000000|0|2040"}));
}

// A changed cut-off reloads the lines for it; with edited lines it asks
// first, and No puts the cut-off back.
void TestBeginningPayables::cutOffChangeReloads() {
  BeginForm f;
  f.beginningLine(QDate(2026, 3, 10), "100", 1);
  f.beginningLine(QDate(2026, 3, 20), "200", 2);
  f.w.fill("txtVoucher", QStringLiteral("VB"));
  QCOMPARE(f.gridRows().size(), 2);
  f.w.setDate("dtpInvDate", QDate(2026, 3, 31));
  QCOMPARE(f.gridRows().size(), 3);
  f.w.cell("grdAccounts", 3, 1, QStringLiteral("03/25/2026"));
  f.w.cell("grdAccounts", 3, 4, QStringLiteral("5"));
  f.prompts.answer(forms::vbNo);
  f.w.setDate("dtpInvDate", QDate(2026, 3, 12));
  QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Changes will not be saved. Do you want to ignore the changes?")});
  QCOMPARE(f.w.ctl<QDateEdit>("dtpInvDate")->date(), QDate(2026, 3, 31));
  f.w.click("cmdSave");
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, ReportDate FROM VouchersPayable ORDER BY SeqNo")),
           (QStringList{"1|2026-03-10", "2|2026-03-20", "3|2026-03-25"}));
  ORV_VERIFY_PROMPTS(f.prompts);
}

// Lines another user saved since the load are not overwritten: the save is
// refused and the clerk's lines stay with Save enabled.
void TestBeginningPayables::changedMeanwhileKeepsLines() {
  BeginForm f;
  f.w.fill("txtVoucher", QStringLiteral("VB"));
  f.w.cell("grdAccounts", 2, 4, QStringLiteral("70"));
  f.beginningLine(QDate(2026, 3, 1), "100", 1);  // another user
  f.prompts.answer(forms::vbOK);
  f.w.click("cmdSave");
  QCOMPARE(f.prompts.messages(),
           QStringList{QStringLiteral("The beginning balances of voucher VB were changed by another user. Load them again.")});
  QCOMPARE(f.w.text("grdAccounts", 2, 4), QStringLiteral("70.00"));
  QVERIFY(f.w.ctl("cmdSave")->isEnabled());
  QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM VouchersPayable")).toInt(), 1);
  ORV_VERIFY_PROMPTS(f.prompts);
}

void TestBeginningPayables::unknownOrCancelled() {
  BeginForm f;
  f.voucher(QStringLiteral("VC"), {}, true);
  for (const char* number : {"NOPE", "VC"}) {
    f.prompts.answer(forms::vbOK);
    f.w.fill("txtVoucher", QString::fromLatin1(number));
  }
  QCOMPARE(f.prompts.messages(), (QStringList{QStringLiteral("Voucher is not found on file."),
                                              QStringLiteral("Voucher is not found on file.")}));
  QVERIFY(!f.w.ctl("cmdSave")->isEnabled());
  ORV_VERIFY_PROMPTS(f.prompts);
}

// A voucher of the old books owed on another payables account than the
// settings' keeps its lines there when they are saved again: the AP
// reports go on holding it where the ledger opened with it.
void TestBeginningPayables::linesStayOnTheVouchersAccount() {
  BeginForm f;
  f.voucher(QStringLiteral("VN"), {}, false, QStringLiteral("2020"));
  f.c().Execute(QStringLiteral("INSERT INTO VouchersPayable (Voucher, ReportDate, Source, SeqNo, Particulars, Debit, "
                               "Credit, Acct) VALUES ('VN', ?, 'BB', 1, 'opening', 0, ?, '2020')"),
                db::Params{QDate(2026, 2, 28), db::Params::money(Currency(500))});
  f.w.fill("txtVoucher", QStringLiteral("VN"));
  f.w.cell("grdAccounts", 1, 2, QStringLiteral("Security services"));
  f.w.click("cmdSave");
  QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Particulars, Credit, Acct FROM VouchersPayable WHERE Voucher = 'VN'")),
           QStringList{QStringLiteral("1|Security services|5000000|2020")});
  ORV_VERIFY_PROMPTS(f.prompts);
}

ORV_TEST_CLASS(TestBeginningPayables)
#include "tst_frmVouchersPayableBegin.moc"
