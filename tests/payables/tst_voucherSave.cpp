#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

#include "SaveSupport.h"
#include "TestMain.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using payables::VoucherEntry;
using payables::VoucherRefusal;
using test::SaveFixture;
using test::invoiceLine;
using test::medicines;

namespace {

// What a voucher holds, one line per part, without its numbers, version
// and entry date.
QStringList parts(const VoucherEntry& e) {
  QStringList out{QStringList{e.vendorID, e.payee, e.particular, e.amount.toString(), e.voucherDate.toString(Qt::ISODate),
                              QString::number(e.terms), e.dueDate.toString(Qt::ISODate), QString::number(e.apType),
                              e.userCode}
                      .join(u'|'),
                  QStringList{e.account, e.accountDescription, e.payablesDebit.toString(), e.payablesCredit.toString()}
                      .join(u'|')};
  for (const auto& l : e.lines)
    out << QStringList{QStringLiteral("line"), l.code, l.dept, l.description, l.debit.toString(), l.credit.toString()}
               .join(u'|');
  for (const auto& l : e.invoices)
    out << QStringList{QStringLiteral("invoice"), QString::number(l.seqNo), l.invoice, l.rr, l.po,
                       l.invDate.toString(Qt::ISODate), l.taxCode, l.amount.toString(), l.amountVAT.toString(),
                       l.vatRate.value_or(Currency()).toString(), l.taxRate.value_or(Currency()).toString(),
                       l.withheld.toString()}
               .join(u'|');
  for (const auto& a : e.advances.value_or(QList<app::clsDocumentAmount>{}))
    out << QStringList{QStringLiteral("advance"), a.CVNo, a.DisplayCVNo, a.Amount.toString()}.join(u'|');
  return out;
}

// The numbers a save may draw: the counters and the printed series.
QStringList counters(db::Connection& c) {
  return test::queryRows(c, {"SELECT Voucher FROM SYS", "SELECT Period, APVoucher FROM PERIODS ORDER BY Period",
                             "SELECT Period, Division, Kind, Series FROM BatchNumbers ORDER BY Period, Division, Kind"});
}

}  // namespace

class TestVoucherSave : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void saveLoadRoundTrip();
  void refusedSaveWritesNothing_data();
  void refusedSaveWritesNothing();
  void notOnFile();
  void taxAccountsOfTheLines();
  void approvalHoldsForWhatWasApproved_data();
  void approvalHoldsForWhatWasApproved();
  void machineFailureWritesNothing_data();
  void machineFailureWritesNothing();
};

void TestVoucherSave::approvalHoldsForWhatWasApproved_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("kept");
  QTest::newRow("particulars and due date") << "particulars" << true;
  QTest::newRow("lines in another order") << "reordered" << true;
  QTest::newRow("payee") << "payee" << false;
  QTest::newRow("amount") << "amount" << false;
  QTest::newRow("account of a line") << "account" << false;
}

// An approval for payment holds for the payee, amount and journal lines it
// was given on: a save that changes any of them takes it away, so the
// check voucher's pay list leaves the voucher out until it is approved
// again; the edit window hears it before the save (approvalLostBy). Other
// changes keep it.
void TestVoucherSave::approvalHoldsForWhatWasApproved() {
  QFETCH(QString, change);
  QFETCH(bool, kept);
  SaveFixture f;
  auto& c = f.c();
  const QString v = payables::saveVoucher(c, medicines(c)).voucher;
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = ?, ApprovedBy = 'ADMIN' WHERE Voucher = ?"),
            db::Params{QDateTime(QDate(2026, 3, 11), QTime(9, 30)), v});
  VoucherEntry e = payables::loadVoucher(c, v)->entry;
  if (change == QLatin1String("particulars")) {
    e.particular = QStringLiteral("medicines, delivered late");
    e.dueDate = QDate(2026, 4, 30);
  } else if (change == QLatin1String("reordered")) {
    std::swap(e.lines[0], e.lines[1]);
  } else if (change == QLatin1String("payee")) {
    e.vendorID = QStringLiteral("S0002");
    e.payee = QStringLiteral("METRO MEDICAL SUPPLY CORPORATION");
  } else if (change == QLatin1String("amount")) {
    e.lines[2].credit = Currency(20);
    e.amount = e.payablesCredit = Currency(1100);
  } else {
    e.lines[0].code = QStringLiteral("5010");
  }
  const auto lost = payables::approvalLostBy(c, e);
  QCOMPARE(bool(lost), !kept);
  if (lost) {
    QCOMPARE(lost->by, QStringLiteral("ADMIN"));
    QCOMPARE(payables::approvalLostQuestion(v, *lost).section(u'\n', 0, 0),
             QStringLiteral("Voucher %1 was approved for payment on 03/11/2026 by ADMIN.").arg(v));
  }
  QCOMPARE(payables::saveVoucher(c, e).approvalWithdrawn, !kept);
  const auto stored = c.OpenRecordset(QStringLiteral("SELECT ApprovedDate, ApprovedBy FROM AP WHERE Voucher = ?"),
                                      db::Params{v});
  QCOMPARE(!stored.IsNull(QStringLiteral("ApprovedDate")), kept);
  QCOMPARE(stored.Text(QStringLiteral("ApprovedBy")).trimmed(), kept ? QStringLiteral("ADMIN") : QString());
  QStringList offered;
  for (auto r = c.Call(QStringLiteral("sp_Load_VouchersToPay"), {e.vendorID, QString(), QStringLiteral("CV"), "0"});
       !r.Eof(); r.MoveNext())
    offered << r.Text(QStringLiteral("APVoucher")).trimmed();
  QCOMPARE(offered.contains(v), kept);
}

// A new voucher with two supplier documents and an advance is numbered
// yyyyMM0003 with its printed number, written whole and counted; loaded
// back (by either number) it is what was saved, without the lines that
// carry nothing; saved again unchanged it leaves the same rows, one version
// on.
void TestVoucherSave::saveLoadRoundTrip() {
  SaveFixture f;
  f.setParameter("USEPRINTVOUCHER", "Y");
  f.setParameter("PRINTVOUCHERFORMAT", "AP-MM-###");
  auto& c = f.c();
  VoucherEntry e = medicines(c);
  e.invoices << invoiceLine(2, "INV-1002", 200, 0, 2) << invoiceLine(3, "NOTHING", 0, 0, 0);
  e.lines[0].debit = Currency(1200);
  e.lines[2].credit = Currency(12);
  e.lines.insert(2, {QStringLiteral("1040"), QString(), QStringLiteral("Advance CV-0002"), Currency(), Currency(500)});
  e.lines << payables::VoucherAccountLine{};  // no account: not written
  e.amount = e.payablesCredit = Currency(808);
  e.advances = QList<app::clsDocumentAmount>{{QStringLiteral("000002"), QStringLiteral("CV-0002"), Currency(500)}};

  const payables::SavedVoucher saved = payables::saveVoucher(c, e);
  QCOMPARE(saved.voucher, test::kFirstNew);
  QVERIFY(!saved.printed.isEmpty());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT Voucher FROM SYS")).toString(), test::kFirstNew);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT APVoucher FROM PERIODS WHERE Period = '202603'")).toLongLong(),
           test::kFirstNew.toLongLong());
  const auto apdt = c.OpenRecordset(QStringLiteral("SELECT Code, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"),
                                    db::Params{test::kFirstNew});
  QStringList journal;
  for (auto r = apdt; !r.Eof(); r.MoveNext()) journal << r.Text(0) + u' ' + r.Money(1).toString() + u' ' + r.Money(2).toString();
  QCOMPARE(journal, (QStringList{"1050 1200 0", "1060 120 0", "1040 0 500", "2031 0 12", "2010 0 808"}));

  VoucherEntry expected = e;
  expected.invoices.removeLast();
  expected.lines.removeLast();
  for (const auto& loaded : {payables::loadVoucher(c, saved.voucher), payables::loadVoucher(c, saved.printed, true)}) {
    QVERIFY(loaded);
    QCOMPARE(loaded->entry.voucher, saved.voucher);
    QCOMPARE(loaded->entry.printed, saved.printed);
    QCOMPARE(loaded->entry.rowVersion, qint64(1));
    QVERIFY(loaded->entry.transDate.isValid());
    QVERIFY(loaded->hasPayablesLine);
    QCOMPARE(parts(loaded->entry), parts(expected));
    QVERIFY(!payables::editRefusal(loaded->state));
  }

  const QStringList rows = test::voucherRows(c);
  const auto loaded = payables::loadVoucher(c, saved.voucher);
  const payables::SavedVoucher again = payables::saveVoucher(c, loaded->entry);
  QCOMPARE(again.voucher, saved.voucher);
  QCOMPARE(again.printed, saved.printed);
  QCOMPARE(test::voucherRows(c), rows);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT RowVersion FROM AP WHERE Voucher = ?"), db::Params{saved.voucher}).toInt(), 2);
}

void TestVoucherSave::refusedSaveWritesNothing_data() {
  QTest::addColumn<QString>("marks");   // another user's changes; none: a new voucher
  QTest::addColumn<QString>("change");  // what is wrong with the entry
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("notice");
  QTest::addColumn<bool>("onReopen");  // the reopening refuses it too
  const QString closed = QStringLiteral("The AP book is closed for March 2026 (202603).");
  QTest::newRow("new, month closed") << "closed" << "" << closed << true << false;
  QTest::newRow("new, journal does not tally") << "" << "unbalanced" << "Total Debit and Total Credit do not tally."
                                               << false << false;
  QTest::newRow("new, more than the advance has left") << "" << "advance" << "Advance CV-0001 has only" << false << false;
  QTest::newRow("new, an invoice number with a NUL") << "" << "nul" << "Invoice No. of row 1 holds a character that "
                                                                     "cannot be stored." << false << false;
  QTest::newRow("new, a line description with a control character")
      << "" << "line" << "Description of line 2 holds a character that cannot be stored." << false << false;
  QTest::newRow("new, particulars with half a surrogate pair pasted")
      << "" << "surrogate" << "Particulars holds a character that cannot be stored." << false << false;
  QTest::newRow("edit, saved by another user since loaded")
      << "changed" << "" << "This voucher was changed by another user. Load it again to see the changes." << false << false;
  QTest::newRow("edit, paid and cancelled") << "paid cancelled" << ""
                                            << "Check has been prepared for the AP Voucher Number. You can no longer edit it."
                                            << true << true;
  QTest::newRow("edit, cancelled and posted") << "cancelled posted" << ""
                                              << "Voucher number was cancelled! Please enter another." << false << true;
  QTest::newRow("edit, posted") << "posted" << "" << "Voucher number was already posted! Please enter another." << false
                                << true;
  QTest::newRow("edit, from receipts") << "fromrr" << "" << "Voucher was used for Accounts Payable - Suppliers." << true
                                       << true;
  QTest::newRow("edit, other payables") << "others" << "" << "Voucher was used for Accounts Payable - Others." << true
                                        << true;
  QTest::newRow("edit, month closed") << "closed" << "" << closed << true << false;
}

// A refused save says why and writes nothing: no row, no counter, no
// printed number; a new voucher's number is the next save's. A stored
// voucher another user changed since it was loaded is refused in the
// order the reopening refuses it.
void TestVoucherSave::refusedSaveWritesNothing() {
  QFETCH(QString, marks);
  QFETCH(QString, change);
  QFETCH(QString, message);
  QFETCH(bool, notice);
  QFETCH(bool, onReopen);
  SaveFixture f;
  f.setParameter("USEPRINTVOUCHER", "Y");
  f.setParameter("PRINTVOUCHERFORMAT", "AP-MM-###");
  auto& c = f.c();
  const bool edit = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("edit"));
  VoucherEntry e = medicines(c);
  if (edit) {
    QCOMPARE(payables::saveVoucher(c, e).voucher, test::kFirstNew);
    e = payables::loadVoucher(c, test::kFirstNew)->entry;
    e.lines[0].debit = Currency(990);
    e.lines[1].debit = Currency(130);
  }
  if (change == QLatin1String("unbalanced")) e.payablesCredit = Currency(1100);
  if (change == QLatin1String("nul")) e.invoices[0].invoice = QStringLiteral("INV\0001");
  if (change == QLatin1String("line")) e.lines[1].description = QStringLiteral("FREIGHT") + QChar(0x1b);
  if (change == QLatin1String("surrogate")) e.particular = QStringLiteral("Paid in full ") + QChar(0xd83d) + u'x';
  if (change == QLatin1String("advance"))
    e.advances = QList<app::clsDocumentAmount>{{QStringLiteral("000001"), QStringLiteral("CV-0001"), Currency(15000)}};
  test::markVoucher(*f.db.openAnother(), marks, test::kFirstNew);
  const QStringList rows = test::voucherRows(c);
  const QStringList numbers = counters(c);

  try {
    payables::saveVoucher(c, e);
    QFAIL("The save was not refused");
  } catch (const VoucherRefusal& r) {
    QVERIFY2(r.text.startsWith(message), qPrintable(r.text));
    QCOMPARE(r.notice, notice);
  }
  QCOMPARE(test::voucherRows(c), rows);
  QCOMPARE(counters(c), numbers);
  QCOMPARE(c.TransactionLevel(), 0);

  const auto reopened = payables::loadVoucher(c, test::kFirstNew);
  QCOMPARE(bool(reopened), edit);
  if (edit) {
    const auto refusal = payables::editRefusal(reopened->state);
    QCOMPARE(bool(refusal), onReopen);
    if (refusal) {
      QCOMPARE(refusal->text, message);
      QCOMPARE(refusal->notice, notice);
    }
  } else {
    // The number the refused save drew is the next one's.
    c.Execute(QStringLiteral("DELETE FROM GL WHERE Description = 'MONTH CLOSED'"));
    QCOMPARE(payables::saveVoucher(c, medicines(c)).voucher, test::kFirstNew);
  }
}

// A number not on file loads nothing, as an internal or a printed number.
void TestVoucherSave::notOnFile() {
  SaveFixture f;
  QVERIFY(!payables::loadVoucher(f.c(), QStringLiteral("2026039999")));
  QVERIFY(!payables::loadVoucher(f.c(), QStringLiteral("AP-99-999"), true));
  QVERIFY(payables::voucherExists(f.c(), test::kOpen));
  QVERIFY(!payables::voucherExists(f.c(), QStringLiteral("2026039999")));
}

// The codes read for a voucher's lines: the settings' withholding account
// and every account a tax code posts to are tax accounts, matched as the
// code column compares (without regard to case) and named as given; the
// other accounts and an empty code are not.
void TestVoucherSave::taxAccountsOfTheLines() {
  SaveFixture f;
  auto& c = f.c();
  c.Execute(QStringLiteral("INSERT INTO WTAXCODE (TaxCode, TaxDesc, TaxPercent, GLCode) VALUES (?, ?, ?, ?)"),
            db::Params{QStringLiteral("WZ999"), QStringLiteral("Test"), 0, QStringLiteral("TX-A")});
  QVERIFY(!app::WTax.trimmed().isEmpty());
  payables::CodesToRead q;
  q.accounts = {app::WTax, QStringLiteral("tx-a"), QStringLiteral("1050"), QString()};
  QCOMPARE(payables::readCodes(q).taxAccounts, (QSet<QString>{app::WTax, QStringLiteral("tx-a")}));
  q.accounts = {QStringLiteral("1050")};
  QVERIFY(payables::readCodes(q).taxAccounts.isEmpty());
}

void TestVoucherSave::machineFailureWritesNothing_data() {
  QTest::addColumn<QString>("message");
  QTest::newRow("disk full") << "The disk holding the database %1 is full: nothing was saved. Free some space and "
                                "save again.";
  QTest::newRow("locked by another program")
      << "Another program has the database %1 open for writing: nothing was saved. Close it and save again.";
}

// The disk filling up, or another program holding the database's write
// lock, in the middle of a voucher's save (SQLite): the clerk reads what
// happened and what to do, nothing of the voucher is written, no number is
// used up, the books still balance, and the same save then goes through
// under the number it would have had, without a restart.
void TestVoucherSave::machineFailureWritesNothing() {
  if (test::engine() != db::Engine::SQLite) QSKIP("the machine under an SQLite file");
  QFETCH(QString, message);
  SaveFixture f;
  auto& c = f.c();
  const QStringList rows = test::voucherRows(c);
  const QStringList numbers = counters(c);
  const QString unbalanced = QStringLiteral("SELECT count(*) FROM (SELECT Voucher FROM APDT GROUP BY Voucher "
                                            "HAVING SUM(Debit) <> SUM(Credit)) x");
  const int unbalancedBefore = f.count(unbalanced);
  auto other = f.db.openAnother();
  db::setLockWaiter([](const db::ConnectionInfo&, int) { return false; });  // the clerk cancels the wait
  rlimit saved{};
  QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
  const auto mend = qScopeGuard([&] {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    if (other->TransactionLevel() > 0) other->RollbackTrans();
    db::setLockWaiter(nullptr);
  });
  if (QTest::currentDataTag() == QByteArray("disk full")) {
    // No file may grow past its first page: the kernel refuses the write as
    // a full disk does.
    const rlimit small{4096, saved.rlim_max};
    orv::db::refuseWritesPastFileSizeLimit();  // as the program's main() does
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
  } else {
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE SYS SET Company = Company"));
  }
  try {
    payables::saveVoucher(c, medicines(c));
    QFAIL("The save went through");
  } catch (const AppError& e) {
    QCOMPARE(e.description(), message.arg(f.db.info().file));
    QCOMPARE(e.number(), long(errDatabaseFile));
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  if (other->TransactionLevel() > 0) other->RollbackTrans();
  QCOMPARE(c.TransactionLevel(), 0);
  QCOMPARE(test::voucherRows(c), rows);
  QCOMPARE(counters(c), numbers);
  QCOMPARE(f.count(unbalanced), unbalancedBefore);
  QCOMPARE(c.Scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
  QCOMPARE(payables::saveVoucher(c, medicines(c)).voucher, test::kFirstNew);
  QCOMPARE(f.count(unbalanced), unbalancedBefore);
}

ORV_TEST_CLASS(TestVoucherSave)
#include "tst_voucherSave.moc"
