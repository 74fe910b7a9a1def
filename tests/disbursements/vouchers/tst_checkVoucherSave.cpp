#include <QtTest>

#include "CheckVoucherSupport.h"
#include "TestMain.h"
#include "database/Schema.h"
#include "payables/other/OtherPayablesSave.h"
#include "VoucherRows.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::CheckVoucherFixture;
using disbursements::CheckVoucherEntry;
using disbursements::CheckVoucherRefusal;

namespace {

QString cvSaveRefusal(db::Connection& c, const CheckVoucherEntry& e) {
  try {
    disbursements::saveCheckVoucher(c, e);
    return {};
  } catch (const CheckVoucherRefusal& r) {
    return r.text;
  } catch (const AppError& err) {
    return QStringLiteral("error: ") + err.description();
  }
}

QStringList cvCounters(db::Connection& c) {
  return test::queryRows(c, {"SELECT CVNo, CheckNo FROM SYS WHERE SysID = 1",
                             "SELECT BankID, CheckNo FROM BANK ORDER BY BankID"});
}

}  // namespace

class TestCheckVoucherSave : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void savesAndReopens();
  void countersMoveForNewVouchersOnly_data();
  void countersMoveForNewVouchersOnly();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void printedNumbers();
  void withholdingRowsKeepTheirPlaces();
  void demoFeesCheck();
  void payeesKeepOneLine();
  void otherPayablesPaidOnTheirPayablesAccount();
};

// A new voucher writes its six tables, numbered from the counters; loaded
// and saved again it leaves the same rows, and keeps its numbers.
void TestCheckVoucherSave::savesAndReopens() {
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  const auto saved = disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
  QCOMPARE(saved.cvNo, QStringLiteral("000005"));
  QCOMPARE(saved.shown(), QStringLiteral("000005"));
  const QStringList rows = test::checkVoucherRows(c);
  QVERIFY(rows.contains(QStringLiteral("000005|CD|V1|10000000|2010")));
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CDBDT WHERE CVNo = '000005'")), 4);
  const auto check = c.OpenRecordset(
      QStringLiteral("SELECT CheckNo, ChkDate, Date_Prepared, Amount FROM CHECKS WHERE CVNo = '000005'"));
  QCOMPARE(check.Text(0), QStringLiteral("104521"));
  QCOMPARE(check.Value(1).toDate(), QDate(2026, 3, 13));
  QCOMPARE(check.Value(2).toDate(), QDate(2026, 3, 12));
  QCOMPARE(check.Money(3), test::money("1232.14"));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT CVDate FROM CDB WHERE CVNo = '000005'")).toDate(), QDate(2026, 3, 12));
  QCOMPARE(cvCounters(c), (QStringList{"6|104522", "1|104522", "2|2200315", "3|5001"}));

  // Reopened: the entry as saved, the payment back, the check loaded.
  auto loaded = disbursements::loadCheckVoucher(c, QStringLiteral("000005"));
  QVERIFY(loaded);
  QCOMPARE(loaded->readOnlyReason, QString());
  QCOMPARE(loaded->entry.payments.size(), 1);
  QCOMPARE(loaded->entry.payments[0].amount, Currency(1000));
  QCOMPARE(loaded->entry.checkNo, QStringLiteral("104521"));
  QVERIFY(loaded->entry.checkID > 0);
  QCOMPARE(loaded->entry.wtax.size(), 1);
  QCOMPARE(loaded->entry.wtax[0].withheld, test::money("17.86"));
  QCOMPARE(loaded->details[1].IsAuto, QString());
  QCOMPARE(loaded->details[0].IsAuto, QStringLiteral("Y"));
  const auto again = disbursements::saveCheckVoucher(c, loaded->entry);
  QCOMPARE(again.cvNo, QStringLiteral("000005"));
  QCOMPARE(test::checkVoucherRows(c), rows);
  QCOMPARE(cvCounters(c), (QStringList{"6|104522", "1|104522", "2|2200315", "3|5001"}));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = '000005'")).toInt(), 2);

  // The payee's other voucher paid in part on a second save of the same CV.
  f.addPayable(QStringLiteral("V2"), Currency(400));
  loaded = disbursements::loadCheckVoucher(c, QStringLiteral("000005"));
  CheckVoucherEntry e = loaded->entry;
  e.payments << disbursements::CheckVoucherPayment{QStringLiteral("V2"), Currency(100), QStringLiteral("2010")};
  e.lines[0].debit = Currency(1100);
  e.lines[3].credit = e.amount = e.checkAmount = test::money("1332.14");
  disbursements::saveCheckVoucher(c, e);
  QCOMPARE(c.Call(QStringLiteral("fn_GetCountPaidVouchers"), {QStringLiteral("000005")}).Value(0).toInt(), 2);
  QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM CHECKS WHERE CVNo = '000005'")), 1);
}

// The payees are single-line fields: a tab or line break pasted in becomes
// a space; the particulars keep their lines.
void TestCheckVoucherSave::payeesKeepOneLine() {
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
  e.payee = QStringLiteral("METRO\tMEDICAL\r\nSUPPLY");
  e.checkPayee = QStringLiteral("METRO\nMEDICAL\rSUPPLY");
  e.particular = QStringLiteral("Payment of\ninvoices");
  QCOMPARE(disbursements::saveCheckVoucher(c, e).cvNo, QStringLiteral("000005"));
  QCOMPARE(test::queryRows(c, {"SELECT CDB.Payee, CHECKS.Payee, CDB.Particular FROM CDB JOIN CHECKS ON CHECKS.CVNo = "
                               "CDB.CVNo WHERE CDB.CVNo = '000005'"}),
           QStringList{QStringLiteral("METRO MEDICAL SUPPLY|METRO MEDICAL SUPPLY|Payment of\ninvoices")});
}

void TestCheckVoucherSave::countersMoveForNewVouchersOnly_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QStringList>("counters");  // SYS CVNo|CheckNo, then each bank
  QTest::newRow("CV 000124, check of bank 1") << "cv124" << QStringList{"125|104522", "1|104522", "2|2200315", "3|5001"};
  QTest::newRow("check 000350 of bank 3") << "bank3" << QStringList{"6|351", "1|104521", "2|2200315", "3|351"};
  QTest::newRow("a check below the bank's counter") << "bank3high" << QStringList{"6|351", "1|104521", "2|2200315", "3|5001"};
  QTest::newRow("a lower check number") << "lower" << QStringList{"6|101", "1|104521", "2|2200315", "3|5001"};
  QTest::newRow("an undated check") << "undated" << QStringList{"6|1", "1|104521", "2|2200315", "3|5001"};
  QTest::newRow("a typed number with letters") << "letters" << QStringList{"1|104522", "1|104522", "2|2200315", "3|5001"};
  QTest::newRow("an edit") << "edit" << QStringList{"6|104522", "1|104522", "2|2200315", "3|5001"};
}

// The counters go forward only, for a new voucher: the CV counter for a
// numeric CV number, the check counters for a numbered check of that bank.
void TestCheckVoucherSave::countersMoveForNewVouchersOnly() {
  QFETCH(QString, how);
  QFETCH(QStringList, counters);
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
  if (how == QLatin1String("cv124")) c.Execute(QStringLiteral("UPDATE SYS SET CVNo = 124"));
  if (how == QLatin1String("bank3")) c.Execute(QStringLiteral("UPDATE BANK SET CheckNo = 300 WHERE BankID = 3"));
  if (how.startsWith(QLatin1String("bank3"))) {
    e.bankID = 3;
    e.checkNo = QStringLiteral("000350");
    e.lines[3].code = e.bankAccount = QStringLiteral("1023");
  }
  if (how == QLatin1String("lower")) e.checkNo = QStringLiteral("000100");
  if (how == QLatin1String("undated")) {
    e.datedCheck = false;
    e.checkNo.clear();
    e.checkDate = {};
  }
  if (how == QLatin1String("letters")) {
    f.setParameter("ENABLEMANUALENTRYCVNUMBER", "Y");
    e.typedCVNo = QStringLiteral("CV-A1");
  }
  const auto saved = disbursements::saveCheckVoucher(c, e);
  if (how == QLatin1String("cv124")) QCOMPARE(saved.cvNo, QStringLiteral("000124"));
  if (how == QLatin1String("letters")) QCOMPARE(saved.cvNo, QStringLiteral("CV-A1"));
  if (how == QLatin1String("undated"))
    QCOMPARE(test::queryRows(c, {"SELECT CheckNo, ChkDate FROM CHECKS WHERE CVNo = '000005'"}), QStringList{"|"});
  if (how == QLatin1String("edit")) {
    auto loaded = disbursements::loadCheckVoucher(c, saved.cvNo);
    loaded->entry.checkNo = QStringLiteral("104600");
    disbursements::saveCheckVoucher(c, loaded->entry);
    QCOMPARE(c.Scalar(QStringLiteral("SELECT CheckNo FROM CHECKS WHERE CVNo = ?"), db::Params{saved.cvNo}).toString(),
             QStringLiteral("104600"));
  }
  QCOMPARE(cvCounters(c), counters);
}

void TestCheckVoucherSave::refusalsWriteNothing_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("message");
  QTest::newRow("overpaid") << "overpay" << "Voucher «V1» would be overpaid by 100.00.";
  QTest::newRow("a used check number") << "usedcheck" << "Check Number 104501 was already used by CV No. 000001 last ";
  QTest::newRow("a letters check number") << "badcheck" << "Invalid check number.";
  QTest::newRow("a typed CV number taken") << "takencv" << "The check number 000003 was assigned to METRO MEDICAL SUPPLY CORPORATION last ";
  QTest::newRow("a closed month") << "closed" << "The CD book is closed for March 2026 (202603).";
  QTest::newRow("a bank line short of the amount") << "short" << "Total Debit and and Total Credit do not tally!";
  QTest::newRow("a check amount other than the CV's") << "check" << "Total Debit and and Total Credit do not tally!";
  QTest::newRow("a zero amount") << "zero" << "The CV amount must be greater than zero.";
  QTest::newRow("an unknown account on the 30th line") << "line30" << "Account «9999» does not exist.";
  QTest::newRow("changed meanwhile") << "changed" << "This voucher was changed by another user. Close it and open it again.";
  QTest::newRow("posted meanwhile") << "posted" << "can no longer change: Posted.";
  QTest::newRow("check released meanwhile") << "released" << "can no longer change: Check released.";
  QTest::newRow("a NUL in the particulars") << "nulparticular" << "Particulars holds a character that cannot be stored.";
  QTest::newRow("a NUL in the check payee") << "nulpayee" << "Check payee holds a character that cannot be stored.";
}

// A refused save writes nothing and moves no counter.
void TestCheckVoucherSave::refusalsWriteNothing() {
  QFETCH(QString, how);
  QFETCH(QString, message);
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(900));
  CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
  e.payments[0].amount = Currency(800);
  e.lines[0].debit = Currency(800);
  e.lines[3].credit = e.amount = e.checkAmount = test::money("1032.14");
  const bool edit = how == QLatin1String("changed") || how == QLatin1String("posted") || how == QLatin1String("released");
  if (edit) {
    const auto saved = disbursements::saveCheckVoucher(c, e);
    e = disbursements::loadCheckVoucher(c, saved.cvNo)->entry;
    if (how == QLatin1String("changed")) c.Execute(QStringLiteral("UPDATE CDB SET RowVersion = RowVersion + 1"));
    if (how == QLatin1String("posted")) c.Execute(QStringLiteral("UPDATE CDB SET Posted = 1 WHERE CVNo = ?"), db::Params{saved.cvNo});
    if (how == QLatin1String("released")) c.Execute(QStringLiteral("UPDATE CHECKS SET Released = 1 WHERE CVNo = ?"), db::Params{saved.cvNo});
  }
  if (how == QLatin1String("overpay")) {
    e.payments[0].amount = e.lines[0].debit = Currency(1000);
    e.lines[3].credit = e.amount = e.checkAmount = test::money("1232.14");
  }
  if (how == QLatin1String("usedcheck")) e.checkNo = QStringLiteral("104501");
  if (how == QLatin1String("badcheck")) e.checkNo = QStringLiteral("ABC");
  if (how == QLatin1String("takencv")) {
    f.setParameter("ENABLEMANUALENTRYCVNUMBER", "Y");
    e.typedCVNo = QStringLiteral("3");
  }
  if (how == QLatin1String("closed")) f.closeMonth();
  if (how == QLatin1String("short")) e.lines[3].credit = test::money("1032.13"), e.lines[1].debit = test::money("249.99");
  if (how == QLatin1String("check")) e.checkAmount = test::money("1032.15");
  if (how == QLatin1String("zero")) e.amount = Currency();
  if (how == QLatin1String("nulparticular")) e.particular = QStringLiteral("Payment\nof\0 invoices");
  if (how == QLatin1String("nulpayee")) e.checkPayee = QStringLiteral("METRO\0");
  if (how == QLatin1String("line30")) {
    for (int i = 0; i < 26; ++i) e.lines.insert(2, {QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("x"), {}, {}});
    e.lines.insert(28, {QStringLiteral("9999"), QString(), QStringLiteral("x"), {}, {}});
  }
  const QStringList rows = test::checkVoucherRows(c);
  const QStringList counters = cvCounters(c);
  const QString refusal = cvSaveRefusal(c, e);
  QVERIFY2(refusal.contains(message), qPrintable(refusal));
  QCOMPARE(test::checkVoucherRows(c), rows);
  QCOMPARE(cvCounters(c), counters);
  QCOMPARE(c.TransactionLevel(), 0);
}

// With printed numbers the save draws the month's next series; an edited
// voucher keeps it; a voucher saved without a prefix gets one when a CV
// prefix is set since.
void TestCheckVoucherSave::printedNumbers() {
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(5000));
  f.setParameter("USEPRINTCVNO", "Y");
  f.setParameter("PRINTCVNOFORMAT", "YYYY-MM-###");
  const auto first = disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1")));
  QCOMPARE(first.shown(), QStringLiteral("2026-03-005"));  // the demo's CVs of March are 0001 to 0004
  const auto second = disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1"), QStringLiteral("104522")));
  QCOMPARE(second.shown(), QStringLiteral("2026-03-006"));
  const auto edited = disbursements::saveCheckVoucher(c, disbursements::loadCheckVoucher(c, first.cvNo)->entry);
  QCOMPARE(edited.shown(), QStringLiteral("2026-03-005"));

  f.setParameter("USEPRINTCVNO", "N");
  const auto plain = disbursements::saveCheckVoucher(c, test::payment(QStringLiteral("V1"), QStringLiteral("104523")));
  QCOMPARE(plain.shown(), plain.cvNo);
  f.setParameter("CVPREFIX", "CV-YY-");
  const auto prefixed = disbursements::saveCheckVoucher(c, disbursements::loadCheckVoucher(c, plain.cvNo)->entry);
  QCOMPARE(prefixed.shown(), QStringLiteral("CV-26-") + plain.cvNo);
}

// Rows without amounts are not stored and leave their place empty.
void TestCheckVoucherSave::withholdingRowsKeepTheirPlaces() {
  CheckVoucherFixture f;
  auto& c = f.c();
  f.addPayable(QStringLiteral("V1"), Currency(1500));
  CheckVoucherEntry e = test::payment(QStringLiteral("V1"));
  e.wtax << disbursements::CheckVoucherWTax{2, QStringLiteral("WC158"), {}, {}, {}, {}, Currency(1), {}}
         << disbursements::CheckVoucherWTax{3, QStringLiteral("WC158"), {}, Currency(100), {}, {}, Currency(1), Currency(1)};
  e.lines[2].credit = test::money("18.86");
  e.lines[3].credit = e.amount = e.checkAmount = test::money("1231.14");
  const auto saved = disbursements::saveCheckVoucher(c, e);
  QCOMPARE(saved.cvNo, QStringLiteral("000005"));
  QCOMPARE(test::queryRows(c, {"SELECT ROWID, TaxCODE, WHELD FROM WTAX WHERE CVNO = '000005' ORDER BY ROWID"}),
           (QStringList{"1|WC160|178600", "3|WC158|10000"}));
}

// The demo's step: a pending voucher paying 10,000.00 of the header
// VP-0001 on its own payables account by the bank's next check, the
// counters moved as a clerk's save moves them.
void TestCheckVoucherSave::demoFeesCheck() {
  CheckVoucherFixture f;
  {
    db::Transaction t(f.c());
    try {
      disbursements::fillDemoFeesCheck(f.c(), test::TestDatabase::demoDate());
    } catch (const CheckVoucherRefusal& r) {
      QFAIL(qPrintable(r.text));
    }
    t.commit();
  }
  QCOMPARE(test::queryRows(f.c(), {"SELECT a.APVoucher, a.Amount, a.ACCT, d.VendorID, d.Posted, k.CheckNo, k.Amount "
                                   "FROM APCDB a JOIN CDB d ON d.CVNo = a.CVNo JOIN CHECKS k ON k.CVNo = a.CVNo "
                                   "WHERE a.APVoucher = 'VP-0001'",
                                   "SELECT CheckNo FROM BANK WHERE BankID = 1"}),
           (QStringList{"VP-0001|100000000|2021|D0001|0|104521|100000000", "104522"}));
}

// An other-payables voucher clearing the demo's accrual ACR-0001 (2032,
// 18,450.00, owed to G0001) is owed on the account its journal credits the
// payee on, 2010, as a voucher filed before under 2032 is corrected by the
// schema step. The pay list offers it on 2010, a check voucher built on a
// list that offered 2032 is refused, and the check voucher paying
// 10,000.00 of it as the list offers leaves 2032 at nothing and 2010 owing
// 8,450.00; the aging per account is what the ledger lines say.
void TestCheckVoucherSave::otherPayablesPaidOnTheirPayablesAccount() {
  using test::money;
  CheckVoucherFixture f;
  auto& c = f.c();
  const QString accrual = QStringLiteral("ACR-0001");
  const QDate accrued = c.Scalar(QStringLiteral("SELECT BatchDate FROM JV WHERE Batch = ?"), {accrual}).toDate();
  payables::OtherVoucherEntry o;
  o.voucher = QStringLiteral("OP-0001");
  o.voucherDate = accrued.addDays(9);
  o.dueDate = o.voucherDate;
  o.vendorID = QStringLiteral("G0001");
  o.payee = QStringLiteral("BUREAU OF INTERNAL REVENUE");
  o.particular = QStringLiteral("Remittance of withholding tax on compensation");
  o.amount = money("18450");
  o.terms = 1;
  o.apType = 1;
  o.account = QStringLiteral("2032");
  o.userCode = QStringLiteral("E0002");
  o.lines = {{1, QStringLiteral("2032"), QStringLiteral("Withholding tax"), o.amount, {}},
             {2, QStringLiteral("2010"), QStringLiteral("Accounts payable"), {}, o.amount}};
  o.items = {{1, QStringLiteral("JV ACR-0001"), QStringLiteral("JV"), accrual, accrued, o.amount}};
  const QString voucher = payables::saveOtherVoucher(c, o);
  const auto header = [&] {
    const db::Recordset r =
        c.OpenRecordset(QStringLiteral("SELECT Acct, OthersAcct, Trade FROM AP WHERE Voucher = ?"), {voucher});
    return QStringList{r.Text(0).trimmed(), r.Text(1).trimmed(), r.Text(2)}.join(u'|');
  };
  QCOMPARE(header(), QStringLiteral("2010|2032|1"));
  // As the save filed it before: the step takes the account from the journal.
  c.Execute(QStringLiteral("UPDATE AP SET Acct = '2032', OthersAcct = NULL, Trade = 0 WHERE Voucher = ?"), {voucher});
  const auto step = std::find_if(schema::steps().cbegin(), schema::steps().cend(),
                                 [](const schema::Step& s) { return s.version == 1400; });
  QVERIFY(step != schema::steps().cend() && step->apply);
  step->apply(c);
  QCOMPARE(header(), QStringLiteral("2010|2032|1"));

  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = VoucherDate WHERE Voucher = ?"), {voucher});  // approved
  QString offered;
  for (auto r = c.Call(QStringLiteral("sp_Load_VouchersToPay"), {o.vendorID, QStringLiteral("NEW")}); !r.Eof();
       r.MoveNext())
    if (r.Text(QStringLiteral("APVoucher")).trimmed() == voucher) offered = r.Text(QStringLiteral("Acct")).trimmed();
  QCOMPARE(offered, QStringLiteral("2010"));

  CheckVoucherEntry e = test::payment(voucher);
  e.cvDate = o.voucherDate;
  e.vendorID = o.vendorID;
  e.payee = e.checkPayee = o.payee;
  e.amount = e.checkAmount = money("10000");
  e.wtax.clear();
  const auto payOn = [&](const QString& account) {
    e.payments = {{voucher, e.amount, account}};
    e.lines = {{account, QString(), QStringLiteral("Payable"), e.amount, {}},
               {test::kBDOAccount, QString(), QStringLiteral("BDO"), {}, e.amount}};
  };
  payOn(QStringLiteral("2032"));
  QCOMPARE(cvSaveRefusal(c, e), QStringLiteral("Voucher %1 is payable on 2010, not on 2032.").arg(voucher));
  payOn(offered);
  QCOMPARE(cvSaveRefusal(c, e), QString());

  // The books: the documents' lines per account (credit − debit), and the
  // aging of the payee per account at the month's end.
  QMap<QString, QString> ledger, aging;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, SUM(Credit) - SUM(Debit) FROM vwLedgerLines "
                                               "WHERE Code IN ('2010', '2032') AND (DocNo IN (?, ?) OR Book = 'CD' "
                                               "AND DocNo IN (SELECT CVNo FROM CDB WHERE VendorID = ?)) GROUP BY Code"),
                                {accrual, voucher, o.vendorID});
       !r.Eof(); r.MoveNext())
    ledger[r.Text(0).trimmed()] = r.Money(1).format();
  for (auto r = c.Call(QStringLiteral("sp_Report_APAging"), {QDate(accrued.year(), accrued.month(), 1).addMonths(1).addDays(-1)});
       !r.Eof(); r.MoveNext())
    if (r.Text(QStringLiteral("VendorID")).trimmed() == o.vendorID)
      aging[r.Text(QStringLiteral("Account")).trimmed()] = r.Money(QStringLiteral("Balance")).format();
  QCOMPARE(ledger, (QMap<QString, QString>{{QStringLiteral("2010"), QStringLiteral("8450.00")},
                                            {QStringLiteral("2032"), QStringLiteral("0.00")}}));
  QCOMPARE(aging, (QMap<QString, QString>{{QStringLiteral("2010"), QStringLiteral("8450.00")}}));
}

ORV_TEST_CLASS(TestCheckVoucherSave)
#include "tst_checkVoucherSave.moc"
