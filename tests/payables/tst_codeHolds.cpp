#include <QtTest>

#include <functional>
#include <thread>

#include "LockWait.h"
#include "SaveSupport.h"
#include "TestMain.h"
#include "database/Periods.h"
#include "platform/runtime/AppError.h"

using namespace orv;
using test::SaveFixture;

namespace {

// One master kind a voucher stores: a code of our own that nothing uses
// yet, how the voucher names it, how the windows delete it, and how many
// voucher rows store it.
struct CodeHoldsKind {
  QString code;
  QString setup;   // inserts the code's master row
  std::function<void(payables::VoucherEntry&)> name;
  std::function<bool(db::Connection&)> remove;  // inside the caller's transaction; false: in use
  QString master;  // counts the master row
  QString stored;  // counts the voucher rows that store the code
  bool rowRequired = true;
};

// A delete as the windows make it: the use check (which locks the master
// row first), then the delete when nothing uses the code.
std::function<bool(db::Connection&)> codeHoldsDeleteUnlessUsed(const char* verify, const char* del, const QString& code) {
  return [=](db::Connection& x) {
    if (!x.Call(QString::fromLatin1(verify), {code}).Eof()) return false;
    x.Execute(QString::fromLatin1(del), db::Params{code});
    return true;
  };
}

CodeHoldsKind codeHoldsKind(const QString& kind) {
  if (kind == QLatin1String("payee"))
    return {QStringLiteral("V9901"),
            QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) VALUES ('V9901', 'RACE SUPPLY', 'V', 1)"),
            [](payables::VoucherEntry& e) { e.vendorID = QStringLiteral("V9901"); },
            [](db::Connection& x) {
              try {
                x.Call(QStringLiteral("sp_Maintenance_DeleteVendor"), {QStringLiteral("V9901")});
                return true;
              } catch (const AppError& err) {
                if (err.number() != errInUse) throw;
                return false;
              }
            },
            QStringLiteral("SELECT count(*) FROM VEND WHERE VendorID = ?"),
            QStringLiteral("SELECT count(*) FROM AP WHERE VendorID = ?")};
  if (kind == QLatin1String("account"))
    return {QStringLiteral("1099"),
            QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Mast_Dept, Type, Subsidiary)"
                           " VALUES ('1099', 'RACE SUPPLIES', '', 'AS', 0)"),
            [](payables::VoucherEntry& e) { e.lines[0].code = QStringLiteral("1099"); },
            codeHoldsDeleteUnlessUsed("sp_VerifyAcct", "DELETE FROM ACCTCODE WHERE Code = ?", QStringLiteral("1099")),
            QStringLiteral("SELECT count(*) FROM ACCTCODE WHERE Code = ?"),
            QStringLiteral("SELECT count(*) FROM APDT WHERE Code = ?")};
  if (kind == QLatin1String("cost center"))
    return {QStringLiteral("CC99"),
            QStringLiteral("INSERT INTO CSTCTR (CstCtr, Description) VALUES ('CC99', 'RACE WARD')"),
            [](payables::VoucherEntry& e) { e.lines[0].dept = QStringLiteral("CC99"); },
            codeHoldsDeleteUnlessUsed("sp_VerifyCstCtr", "DELETE FROM CSTCTR WHERE CstCtr = ?", QStringLiteral("CC99")),
            QStringLiteral("SELECT count(*) FROM CSTCTR WHERE CstCtr = ?"),
            QStringLiteral("SELECT count(*) FROM APDT WHERE Dept = ?")};
  // A period of its own (June), with no voucher counter: only the voucher uses it.
  return {QStringLiteral("202606"),
          QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES ('202606', '2026-06-01', '2026-06-30')"),
          [](payables::VoucherEntry& e) {
            e.voucherDate = QDate(2026, 6, 15);
            e.dueDate = QDate(2026, 7, 15);
          },
          codeHoldsDeleteUnlessUsed("sp_VerifyPeriod", "DELETE FROM PERIODS WHERE Period = ?", QStringLiteral("202606")),
          QStringLiteral("SELECT count(*) FROM PERIODS WHERE Period = ?"),
          QStringLiteral("SELECT count(*) FROM AP WHERE Period = ?"),
          false};
}

}  // namespace

class TestCodeHolds : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void deleteAgainstVoucherSave_data();
  void deleteAgainstVoucherSave();
  void closeAgainstSave();
};

void TestCodeHolds::deleteAgainstVoucherSave_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("saveFirst");
  for (const char* kind : {"payee", "account", "cost center", "period"}) {
    QTest::newRow(qPrintable(QStringLiteral("%1, save first").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << true;
    QTest::newRow(qPrintable(QStringLiteral("%1, delete first").arg(QLatin1String(kind)))) << QString::fromLatin1(kind) << false;
  }
}

// A voucher save and the delete of a code it stores, at once: whichever
// holds the code first, the other waits for it. Save first: the delete then
// finds the code used and leaves it. Delete first: the save is refused (the
// code is not on file; a period gone, its month has no period) and writes
// nothing. Either way no voucher names a missing code.
void TestCodeHolds::deleteAgainstVoucherSave() {
  QFETCH(QString, kind);
  QFETCH(bool, saveFirst);
  SaveFixture f;
  auto& c = f.c();
  c.Execute(QStringLiteral("UPDATE SYS SET sw_APVNo = '1'"));
  app::ResetGlobalVariables();
  const CodeHoldsKind k = codeHoldsKind(kind);
  c.Execute(QStringLiteral("DELETE FROM PERIODS WHERE Period = '202606'"));
  c.Execute(k.setup);
  payables::VoucherEntry e = test::medicines(c);
  k.name(e);
  const auto count = [&](const QString& sql) { return c.Scalar(sql, db::Params{k.code}).toInt(); };
  const int vouchersBefore = c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt();

  QString outcome;  // the second one's: "deleted", "in use", "saved" or its refusal
  c.BeginTrans();
  if (saveFirst) {
    payables::saveVoucher(c, e);
  } else {
    QVERIFY(k.remove(c));
  }
  std::thread second([&] {
    auto b = f.db.openAnother();
    try {
      if (saveFirst) {
        b->BeginTrans();
        const bool removed = k.remove(*b);
        b->CommitTrans();
        outcome = removed ? QStringLiteral("deleted") : QStringLiteral("in use");
      } else {
        payables::saveVoucher(*b, e);
        outcome = QStringLiteral("saved");
      }
    } catch (const AppError& err) {
      if (b->TransactionLevel() > 0) b->RollbackTrans();
      outcome = QStringLiteral("%1 (%2)").arg(err.description(), err.number() == errNotOnFile
                                                                       ? QStringLiteral("not on file")
                                                                       : QStringLiteral("other"));
    } catch (const payables::VoucherRefusal& r) {
      outcome = r.text;
    }
  });
  const bool waited = test::waitUntilBlocked(f.db);
  c.CommitTrans();
  second.join();
  QVERIFY(waited);

  if (saveFirst) {
    QCOMPARE(outcome, QStringLiteral("in use"));
    QCOMPARE(count(k.master), 1);
    QVERIFY(count(k.stored) > 0);
  } else if (k.rowRequired) {
    QVERIFY2(outcome.endsWith(QStringLiteral("%1 is not on file. (not on file)").arg(k.code)), qPrintable(outcome));
    QCOMPARE(count(k.master), 0);
    QCOMPARE(count(k.stored), 0);
    QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt(), vouchersBefore);
  } else {
    QCOMPARE(outcome, QStringLiteral("No period is set up for June 2026. (other)"));
    QCOMPARE(count(k.master), 0);
    QCOMPARE(count(k.stored), 0);
  }
}

// The month is closed while a voucher of it is being saved: the save, which
// waits for the closing, is refused as the clerk's message (a refusal, not
// an error), whichever statement of the save meets the closed month, and
// writes nothing.
void TestCodeHolds::closeAgainstSave() {
  SaveFixture f;
  auto& c = f.c();
  c.Execute(QStringLiteral("UPDATE SYS SET sw_APVNo = '1'"));
  app::ResetGlobalVariables();
  const payables::VoucherEntry e = test::medicines(c);
  const int vouchersBefore = c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt();
  // The closing: its lock of the month, then the month's ledger rows.
  c.BeginTrans();
  database::lockMonthForClosing(c, QStringLiteral("AP"), QStringLiteral("202603"));
  c.Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Code, Debit, Credit) VALUES ('202603', 'AP', '2010', 0, 0)"));
  QString outcome;
  std::thread clerk([&] {
    auto b = f.db.openAnother();
    try {
      payables::saveVoucher(*b, e);
      outcome = QStringLiteral("saved");
    } catch (const payables::VoucherRefusal& r) {
      outcome = QStringLiteral("refused: ") + r.text;
    } catch (const AppError& err) {
      outcome = (err.isRefusal() ? QStringLiteral("refused: ") : QStringLiteral("error: ")) + err.description();
    }
  });
  const bool waited = test::waitUntilBlocked(f.db);
  c.CommitTrans();
  clerk.join();
  QVERIFY(waited);
  QVERIFY2(outcome.startsWith(QStringLiteral("refused: ")), qPrintable(outcome));
  QVERIFY2(outcome.contains(QStringLiteral("closed")), qPrintable(outcome));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt(), vouchersBefore);
}

ORV_TEST_CLASS(TestCodeHolds)
#include "tst_codeHolds.moc"
