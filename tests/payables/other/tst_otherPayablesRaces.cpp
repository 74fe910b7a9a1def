// Two users on one other-payables voucher at once: each on a connection of
// its own, the second in a thread of its own.
#include <QtTest>
#include <functional>
#include <thread>

#include "LockWait.h"
#include "SaveRefusal.h"
#include "OtherFixture.h"
#include "TestMain.h"
#include "books/journal/JournalSave.h"
#include "payables/other/OtherPayablesSave.h"

using namespace orv;
using test::kOtherAcct;

namespace {

// An other-payables voucher paying 100.00 of the open item "OR".
payables::OtherVoucherEntry racingOtherVoucher(const QString& number, const QString& particular) {
  payables::OtherVoucherEntry e;
  e.voucher = number;
  e.voucherDate = QDate(2026, 3, 10);
  e.dueDate = e.voucherDate;
  e.vendorID = test::kOtherPayee;
  e.payee = QStringLiteral("LUZON");
  e.particular = particular;
  e.amount = Currency(100);
  e.account = kOtherAcct;
  e.userCode = QStringLiteral("E0002");
  e.lines = {{1, kOtherAcct, QStringLiteral("accrual paid"), Currency(100), Currency()},
             {2, QStringLiteral("2010"), QStringLiteral("payable"), Currency(), Currency(100)}};
  e.items = {{1, QStringLiteral("JV OR"), QStringLiteral("JV"), QStringLiteral("OR"), QDate(2026, 3, 2), Currency(100)}};
  return e;
}

// Runs two saves at once, one on the fixture's connection and one on
// another in its own thread; answers their refusals.
template <class Fn>
std::pair<QString, QString> bothAtOnce(test::OtherFixture& f, Fn save) {
  QString first, second;
  std::thread other([&] {
    auto b = f.db.openAnother();
    second = test::saveRefusal([&] { save(*b, 2); });
  });
  first = test::saveRefusal([&] { save(f.c(), 1); });
  other.join();
  return {first, second};
}

// The journal window's cancel of batch "OR"; its refusal, or "" once done.
QString cancelItemBatch(db::Connection& c) {
  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = e.display = QStringLiteral("OR");
  try {
    books::journal::removeBatch(c, e);
  } catch (const books::journal::BatchRefusal& r) {
    return r.text;
  }
  return {};
}

}  // namespace

class TestOtherPayablesRaces : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // Not a race, but the same save: particulars that cannot be stored are
  // refused naming the field; a payee keeps one line; an item's reference
  // past the document's 40 characters is cut at a whole character.
  void textsAsStored() {
    test::OtherFixture f;
    f.item("OR", QDate(2026, 3, 2), "1000");
    payables::OtherVoucherEntry e = racingOtherVoucher(QStringLiteral("OP-1"), QStringLiteral("accrual\0"));
    QCOMPARE(test::saveRefusal([&] { payables::saveOtherVoucher(f.c(), e); }),
             QStringLiteral("Particulars holds a character that cannot be stored."));
    e.particular = QStringLiteral("accrual\npaid");
    e.payee = QStringLiteral("LUZON\tPOWER");
    e.items[0].reference = QString(39, u'J') + QString::fromUtf8("\xF0\x9F\x98\x80");
    QCOMPARE(test::saveRefusal([&] { payables::saveOtherVoucher(f.c(), e); }), QString());
    QCOMPARE(f.rows(QStringLiteral("SELECT Payee, Particular FROM AP WHERE Voucher = 'OP-1'")),
             QStringList{QStringLiteral("LUZON POWER|accrual\npaid")});
    QCOMPARE(f.rows(QStringLiteral("SELECT Invoice FROM INVOICE WHERE APVoucher = 'OP-1'")), QStringList{QString(39, u'J')});
  }

  // Not a race either: the save refuses what the window would, naming the
  // item, and writes nothing: no amount, an amount of 9,000.00 for items of
  // 2,000.00, the payables account not credited with the amount, lines that
  // do not balance, a batch that does not exist, an item of another account.
  void saveRefusesWhatTheWindowWould() {
    test::OtherFixture f;
    f.item("OR", QDate(2026, 3, 2), "2000");
    f.item("OX", QDate(2026, 3, 2), "100", QStringLiteral("2032"));
    const struct {
      const char* name;
      std::function<void(payables::OtherVoucherEntry&)> breakIt;
      QString refusal;
    } cases[] = {
        {"no amount", [](auto& e) { e.amount = Currency(); }, QStringLiteral("Please enter Voucher Amount.")},
        {"total differs",
         [](auto& e) {
           e.amount = Currency(9000);
           e.items[0].amount = Currency(2000);
           e.lines[0].debit = e.lines[1].credit = Currency(9000);
         },
         QStringLiteral("The total of invoices must be equal to the amount of the AP Voucher.")},
        {"payables line", [](auto& e) { e.lines[1].code = QStringLiteral("2020"); },
         QStringLiteral("The Account 2010 must be equal to Voucher Amount.")},
        {"not tally", [](auto& e) { e.lines[0].debit = Currency(150); },
         QStringLiteral("Total Debit and and Total Credit do not tally!")},
        {"no such batch",
         [](auto& e) {
           e.items[0].reference = QStringLiteral("JV ZZ");
           e.items[0].batchNum = QStringLiteral("ZZ");
         },
         QStringLiteral("Item JV ZZ is not an open item of account 2040.")},
        {"another account's item",
         [](auto& e) {
           e.items[0].reference = QStringLiteral("JV OX");
           e.items[0].batchNum = QStringLiteral("OX");
         },
         QStringLiteral("Item JV OX is not an open item of account 2040.")},
    };
    const int vouchers = f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt();
    for (const auto& k : cases) {
      payables::OtherVoucherEntry e = racingOtherVoucher(QStringLiteral("OP-9"), QStringLiteral("accrual paid"));
      k.breakIt(e);
      QVERIFY2(test::saveRefusal([&] { payables::saveOtherVoucher(f.c(), e); }) == k.refusal, k.name);
    }
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM AP")).toInt(), vouchers);
    QCOMPARE(f.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM APOTHERS")).toInt(), 0);
    QCOMPARE(test::saveRefusal(
                 [&] { payables::saveOtherVoucher(f.c(), racingOtherVoucher(QStringLiteral("OP-9"), QString())); }),
             QString());
  }

  // Two clerks save their edits of one loaded voucher: one edit is kept
  // whole, the other is told the voucher changed meanwhile.
  void twoEditsOfOneVoucher() {
    test::OtherFixture f;
    f.item("OR", QDate(2026, 3, 2), "1000");
    const QString v = QStringLiteral("OP-1");
    payables::saveOtherVoucher(f.c(), racingOtherVoucher(v, QStringLiteral("first")));
    const qint64 version = f.c().Scalar(QStringLiteral("SELECT RowVersion FROM AP WHERE Voucher = ?"), db::Params{v}).toLongLong();
    const auto [first, second] = bothAtOnce(f, [&](db::Connection& c, int clerk) {
      payables::OtherVoucherEntry e = racingOtherVoucher(v, QStringLiteral("edit %1").arg(clerk));
      e.isNew = false;
      e.rowVersion = version;
      payables::saveOtherVoucher(c, e);
    });
    QVERIFY2(first.isEmpty() != second.isEmpty(), qPrintable(first + u'|' + second));
    QCOMPARE(first + second, payables::changedMeanwhileText());
    QCOMPARE(f.rows(QStringLiteral("SELECT Particular FROM AP WHERE Voucher = ?"), {v}),
             QStringList{first.isEmpty() ? QStringLiteral("edit 1") : QStringLiteral("edit 2")});
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM APOTHERS WHERE VOUCHER = ?"), {v}), QStringList{"1"});
  }

  // Two users save the beginning balances of one voucher, both loaded
  // empty: the first one's lines stay, the second is refused.
  void twoBeginningBalanceSaves() {
    test::OtherFixture f;
    f.voucher(QStringLiteral("VR"), {});
    const QDate cutOff(2026, 3, 15);
    const auto [first, second] = bothAtOnce(f, [&](db::Connection& c, int clerk) {
      payables::BeginningLine l;
      l.row = 1;
      l.date = QDate(2026, 3, 1);
      l.particulars = QStringLiteral("opening %1").arg(clerk);
      l.credit = Currency(100 * clerk);
      payables::saveBeginningLines(c, QStringLiteral("VR"), cutOff, QStringLiteral("2010"), {}, {l});
    });
    QVERIFY2(first.isEmpty() != second.isEmpty(), qPrintable(first + u'|' + second));
    QCOMPARE(first + second,
             QStringLiteral("The beginning balances of voucher VR were changed by another user. Load them again."));
    QCOMPARE(f.rows(QStringLiteral("SELECT Particulars FROM VouchersPayable WHERE Voucher = 'VR'")),
             QStringList{first.isEmpty() ? QStringLiteral("opening 1") : QStringLiteral("opening 2")});
  }

  // A check voucher pays the voucher while a clerk has it open: the
  // clerk's save waits for the payment, then is refused and changes
  // nothing.
  void editedWhileACheckVoucherPaysIt() {
    test::OtherFixture f;
    f.item("OR", QDate(2026, 3, 2), "1000");
    const QString v = QStringLiteral("OP-2");
    payables::saveOtherVoucher(f.c(), racingOtherVoucher(v, QStringLiteral("as saved")));
    payables::OtherVoucherEntry edited = racingOtherVoucher(v, QStringLiteral("edited"));
    edited.isNew = false;
    edited.rowVersion =
        f.c().Scalar(QStringLiteral("SELECT RowVersion FROM AP WHERE Voucher = ?"), db::Params{v}).toLongLong();
    f.c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, VendorID, Cancelled, Posted) "
                                 "VALUES ('CV-ORACE', ?, 'S0001', 0, 0)"),
                  db::Params{QDate(2026, 3, 12)});
    f.c().BeginTrans();
    f.c().Call(QStringLiteral("sp_Insert_APCDB"),
               {v, QStringLiteral("CV-ORACE"), QVariant::fromValue(Currency(100)), QStringLiteral("2010")});
    QString refusal;
    std::thread clerk([&] {
      auto b = f.db.openAnother();
      refusal = test::saveRefusal([&] { payables::saveOtherVoucher(*b, edited); });
    });
    QVERIFY(test::waitUntilBlocked(f.db));
    f.c().CommitTrans();
    clerk.join();
    QVERIFY2(refusal == QLatin1String("Check has been prepared for the AP Voucher Number. You can no longer edit it.") ||
                 refusal == payables::changedMeanwhileText(),
             qPrintable(refusal));
    QCOMPARE(f.rows(QStringLiteral("SELECT Particular FROM AP WHERE Voucher = ?"), {v}), QStringList{"as saved"});
  }

  // A journal batch cancelled while a voucher paying it is saved: whichever
  // holds the batch first, the other waits for it and is then refused, so
  // that no live voucher pays a cancelled batch.
  void batchCancelledWhileAVoucherPayingItIsSaved_data() {
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("cancel held open, save waits") << true;
    QTest::newRow("save held open, cancel waits") << false;
  }
  void batchCancelledWhileAVoucherPayingItIsSaved() {
    QFETCH(bool, cancelFirst);
    test::OtherFixture f;
    f.item("OR", QDate(2026, 3, 2), "1000");
    const QString v = QStringLiteral("OP-3");
    QString refusal;
    f.c().BeginTrans();
    if (cancelFirst) QCOMPARE(cancelItemBatch(f.c()), QString());
    else payables::saveOtherVoucher(f.c(), racingOtherVoucher(v, QStringLiteral("pays OR")));
    std::thread other([&] {
      auto b = f.db.openAnother();
      if (cancelFirst)
        refusal = test::saveRefusal([&] { payables::saveOtherVoucher(*b, racingOtherVoucher(v, QStringLiteral("pays OR"))); });
      else
        refusal = cancelItemBatch(*b);
    });
    const bool waited = test::waitUntilBlocked(f.db);
    f.c().CommitTrans();
    other.join();
    QVERIFY(waited);
    QCOMPARE(refusal, cancelFirst ? QStringLiteral("Item JV OR is not an open item of account 2040.")
                                  : QStringLiteral("Batch OR is an item that other-payables voucher OP-3 pays: cancel "
                                                   "the voucher before the batch."));
    QCOMPARE(f.rows(QStringLiteral("SELECT Cancelled FROM JV WHERE Batch = 'OR'")),
             QStringList{cancelFirst ? "1" : "0"});
    QCOMPARE(f.rows(QStringLiteral("SELECT VOUCHER FROM APOTHERS WHERE BATCHNUM = 'OR'")),
             cancelFirst ? QStringList() : QStringList{v});
  }
};

ORV_TEST_CLASS(TestOtherPayablesRaces)
#include "tst_otherPayablesRaces.moc"
