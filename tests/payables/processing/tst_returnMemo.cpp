#include <QtTest>
#include <thread>

#include "CreditMemoSupport.h"
#include "LockWait.h"
#include "ReportGolden.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "payables/processing/ReturnMemo.h"

using namespace orv;
using processing::loadReturnMemo;
using processing::ReturnMemo;

namespace {
// "code D|C amount" of each line.
QStringList returnLines(const QList<processing::CreditMemoLine>& lines) {
  QStringList out;
  for (const auto& l : lines)
    out << QStringLiteral("%1 %2 %3").arg(l.code, l.debit.isZero() ? QStringLiteral("C") : QStringLiteral("D"),
                                          (l.debit.isZero() ? l.credit : l.debit).toString());
  return out;
}
// Return 1090 of the demo's receipt 1006 (invoice DR-5521): return 1007's
// lines, `times` as many.
void addReturnOf1006(db::Connection& c, int times) {
  c.Execute(QStringLiteral(
      "INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, TransDate, InvoiceDate, "
      "PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, CorrectionEntry, Remarks) SELECT 1090, "
      "SupplierID, SummaryCode, 'RT-0090', TransDate, InvoiceDate, PONumber, 'RS-1090', 'RT-0090', LocationID, PU_ID, "
      "TermsID, Status, CorrectionEntry, Remarks FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1007"));
  c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                           "Discount, VatRate, VAT, TotalNetCost) SELECT 1090, LineNo, ItemID, Quantity * ?, ListCost, "
                           "Discount * ?, VatRate, VAT * ?, TotalNetCost * ? FROM INVENTORY.tbInvRRDetails "
                           "WHERE RecordNumber = 1007"),
            db::Params{times, times, times, times});
}
QString loadRefusal(db::Connection& c, const QString& record) {
  try {
    loadReturnMemo(c, record);
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  }
  return QString();
}
}  // namespace

class TestReturnMemo : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }
  void returnWithCompanionBalancesAndSaves();
  void kindsOfReturns();
  void discountedReturn();
  void printedWithItsReturn();
  void returnsUpToWhatWasReceived_data();
  void returnsUpToWhatWasReceived();
  void twoClerksOnOneReceipt();
};

// The demo's return 1007 with its free-goods companion 1008: the document
// row names both, the free goods are the companion's item costs, the lines
// balance and the payables line is the memo amount; the source receipt's
// voucher gives type, terms and reference; saved, both are stamped.
void TestReturnMemo::returnWithCompanionBalancesAndSaves() {
  test::ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  const ReturnMemo m = loadReturnMemo(c, QStringLiteral("1007"));
  const auto source = c.OpenRecordset(
      QStringLiteral("SELECT Voucher, APType, TermsID FROM AP WHERE Particular = 'Medical supplies, DR 5521'"));
  QCOMPARE(m.entry.reference, source.Text(0).trimmed());
  QCOMPARE(int(m.entry.apType), int(source.Int(1)));
  QCOMPARE(int(m.entry.terms), int(source.Int(2)));
  QCOMPARE(m.entry.vendorID, QStringLiteral("S0002"));
  QVERIFY(m.payeeLinked);
  QCOMPARE(m.entry.returns, (QStringList{"1007", "1008"}));
  const auto& d = m.entry.documents.value(0);
  // Costs without their VAT: 150.00 of gloves hold 16.07 of VAT, the two
  // pairs of the companion 26.79 of cost.
  QCOMPARE(QStringList({d.invoice, d.rr, d.po, d.recordNumber, d.fgRecordNumber, d.amount.toString(),
                        d.vat.toString(), d.fgAmount.toString()}),
           (QStringList{"RT-0012", "RS-1007", "DR-5521", "1007", "1008", "133.93", "16.07", "26.79"}));
  QCOMPARE(m.entry.amount, Currency(150));
  QCOMPARE(returnLines(m.entry.lines),
           (QStringList{QStringLiteral("%1 D 150").arg(app::APAcct), "4590 D 26.79", "1051 C 133.93", "1051 C 26.79",
                        QStringLiteral("%1 C 16.07").arg(app::VATCode)}));

  QString saved;
  QCOMPARE(test::memoSaveRefusal(c, m.entry, &saved), QString());
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM INVENTORY.tbInvRRHeader WHERE Voucher = ?"), db::Params{saved})
               .toInt(),
           2);
  QCOMPARE(loadRefusal(c, QStringLiteral("1008")),
           QStringLiteral("This return (Record Number: 1008) was already credited by %1.").arg(saved));
  QCOMPARE(loadRefusal(c, QStringLiteral("999999")), QStringLiteral("Return (Record Number: 999999) is no longer on file."));
}

// A free-goods return by itself, a companion of another summary code, a
// donation, and the purchase types of the settings.
void TestReturnMemo::kindsOfReturns() {
  test::ProcessingFixture f;
  auto& c = f.c();
  // 1008 alone: no amount, its costs are the free goods.
  ReturnMemo m = loadReturnMemo(c, QStringLiteral("1008"));
  QCOMPARE(m.regularRecord, QString());
  QCOMPARE(m.freeRecord, QStringLiteral("1008"));
  QCOMPARE(m.entry.documents[0].amount, Currency());
  QCOMPARE(m.entry.documents[0].fgAmount, Currency::parse(QStringLiteral("26.79")));
  QCOMPARE(returnLines(m.entry.lines), (QStringList{QStringLiteral("%1 D 3.21").arg(app::APAcct), "4590 D 26.79",
                                                    "1051 C 26.79", QStringLiteral("%1 C 3.21").arg(app::VATCode)}));

  // A free-goods receipt of the same number is no companion of a return.
  c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET SummaryCode = 'PU' WHERE RecordNumber = 1008"));
  m = loadReturnMemo(c, QStringLiteral("1007"));
  QCOMPARE(m.freeRecord, QString());
  QCOMPARE(m.entry.returns, QStringList{"1007"});

  // A donation debits the donation account; the types follow the settings.
  c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRHeader SET PU_ID = 7 WHERE RecordNumber = 1009"));
  f.setParameter("DONATIONPURCHASETYPE", "7");
  m = loadReturnMemo(c, QStringLiteral("1009"));
  QVERIFY(m.donation);
  QCOMPARE(m.entry.lines.value(0).code, QStringLiteral("4590"));
  QCOMPARE(test::memoSaveRefusal(c, m.entry), QString());
}

// A return of goods bought at a discount: two gloves of 100.00 less 20.00,
// 180.00 holding 19.29 of VAT. The memo takes back the 180.00 owed, debits
// the discount back to its account and credits the gloves at their cost
// before the discount and without VAT (180.71), and the VAT; it saves.
void TestReturnMemo::discountedReturn() {
  test::ProcessingFixture f;
  auto& c = f.c();
  addReturnOf1006(c, 1);
  c.Execute(QStringLiteral("DELETE FROM INVENTORY.tbInvRRDetails WHERE RecordNumber = 1090 AND LineNo > "
                           "(SELECT MIN(LineNo) FROM INVENTORY.tbInvRRDetails WHERE RecordNumber = 1090)"));
  c.Execute(QStringLiteral("UPDATE INVENTORY.tbInvRRDetails SET Quantity = ?, ListCost = ?, Discount = ?, VatRate = ?, "
                           "VAT = ?, TotalNetCost = ? WHERE RecordNumber = 1090"),
            db::Params{db::Params::money(Currency(2)), db::Params::money(Currency(100)), db::Params::money(Currency(20)),
                       db::Params::money(Currency(12)), db::Params::money(Currency::parse(QStringLiteral("19.29"))),
                       db::Params::money(Currency(180))});
  const ReturnMemo m = loadReturnMemo(c, QStringLiteral("1090"));
  const auto& d = m.entry.documents.value(0);
  QCOMPARE(QStringList({d.amount.toString(), d.discount.toString(), d.vat.toString()}),
           (QStringList{"180.71", "20", "19.29"}));
  QCOMPARE(m.entry.amount, Currency(180));
  QCOMPARE(returnLines(m.entry.lines),
           (QStringList{QStringLiteral("%1 D 180").arg(app::APAcct),
                        QStringLiteral("%1 D 20").arg(app::Parameters().PurchaseDiscountCode().trimmed()), "1051 C 180.71",
                        QStringLiteral("%1 C 19.29").arg(app::VATCode)}));
  QCOMPARE(test::memoSaveRefusal(c, m.entry), QString());
}

// The printed memo of a return shows the return's row under its documents,
// with its RR and PO numbers; both engines print the same page.
void TestReturnMemo::printedWithItsReturn() {
  test::ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  c.Execute(QStringLiteral("UPDATE SYS SET CreditMemo = 14"));
  ReturnMemo m = loadReturnMemo(c, QStringLiteral("1007"));
  m.entry.particular = QStringLiteral("Return of damaged gloves, RT-0012");
  QString saved;
  QCOMPARE(test::memoSaveRefusal(c, m.entry, &saved), QString());
  QCOMPARE(saved, QStringLiteral("CM000014"));
  const QList<QPair<QString, QVariant>> values{{QStringLiteral("HospitalName"), QStringLiteral("Saint Luke Hospital")},
                                               {QStringLiteral("HospitalAddress"), QStringLiteral("Quezon City")},
                                               {QStringLiteral("PreparedBy"), QStringLiteral("Juan Dela Cruz")},
                                               {QStringLiteral("VerifiedBy"), QStringLiteral("V. Reyes")},
                                               {QStringLiteral("ApprovedBy"), QStringLiteral("A. Lim")},
                                               {QStringLiteral("@From"), saved},
                                               {QStringLiteral("@To"), saved}};
  const QString actual = test::reportPagesText(c, QStringLiteral(ORV_REPORTS_DIR "/CreditMemo.rpt"), values,
                                               QStringLiteral("Printed by: E0002; Print date: 03/12/2026 09:00"));
  QVERIFY2(actual.contains(QStringLiteral("RS-1007")) && actual.contains(QStringLiteral("DR-5521")), qPrintable(actual));
  QCOMPARE(actual, test::goldenText(QStringLiteral(ORV_GOLDEN_DIR), QStringLiteral("CreditMemoReturn.txt"), actual));
}

void TestReturnMemo::returnsUpToWhatWasReceived_data() {
  QTest::addColumn<int>("earlier");  // the item costs of return 1007, as many times its own, credited first; 0 none
  QTest::addColumn<int>("times");    // those of return 1090 of the same invoice
  QTest::addColumn<QString>("refusal");
  QTest::newRow("one return above its receipt")
      << 0 << 75
      << "Return (Record Number: 1090) cannot be credited: the returns of invoice DR-5521 come to 11,250.00, "
         "more than the 11,200.00 received.";
  QTest::newRow("with a return credited before") << 1 << 74
                                                 << "Return (Record Number: 1090) cannot be credited: the returns of "
                                                    "invoice DR-5521 come to 11,250.00, more than the 11,200.00 received.";
  QTest::newRow("up to what was received") << 1 << 73 << "";
}

// The demo's receipt 1006 (invoice DR-5521) received 11,200.00; its return
// 1007 gives back 150.00 (its free-goods companion 1008 counts on neither
// side). A return 1090 of the same invoice, credited alone or after 1007,
// is refused when the returns come to more than was received, naming both
// figures, and nothing is written; up to it, it is credited.
void TestReturnMemo::returnsUpToWhatWasReceived() {
  QFETCH(int, earlier);
  QFETCH(int, times);
  QFETCH(QString, refusal);
  test::ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  addReturnOf1006(c, times);
  if (earlier) QCOMPARE(test::memoSaveRefusal(c, loadReturnMemo(c, QStringLiteral("1007")).entry), QString());
  const int memos = c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt();
  QString saved;
  QCOMPARE(test::memoSaveRefusal(c, loadReturnMemo(c, QStringLiteral("1090")).entry, &saved), refusal);
  QCOMPARE(c.Scalar(QStringLiteral("SELECT count(*) FROM AP")).toInt(), memos + (refusal.isEmpty() ? 1 : 0));
  QCOMPARE(c.Scalar(QStringLiteral("SELECT COALESCE(Voucher, '') FROM INVENTORY.tbInvRRHeader WHERE RecordNumber = 1090"))
               .toString()
               .trimmed(),
           saved);
}

// Two clerks crediting two returns of receipt 1006 at once, each within
// what it received and together above it (11,100.00 and 150.00 of
// 11,200.00): the second save waits for the first and is refused.
void TestReturnMemo::twoClerksOnOneReceipt() {
  test::ProcessingFixture f;
  auto& c = f.c();
  test::clearMemos(c);
  addReturnOf1006(c, 74);
  const processing::CreditMemoEntry small = loadReturnMemo(c, QStringLiteral("1007")).entry;
  db::Transaction held(c);
  QCOMPARE(test::memoSaveRefusal(c, loadReturnMemo(c, QStringLiteral("1090")).entry), QString());
  QString refusal;
  std::thread other([&] {
    auto b = f.db.openAnother();
    refusal = test::memoSaveRefusal(*b, small);
  });
  QVERIFY(test::waitUntilBlocked(f.db));
  held.commit();
  other.join();
  QCOMPARE(refusal, QStringLiteral("Return (Record Number: 1007) cannot be credited: the returns of invoice DR-5521 "
                                   "come to 11,250.00, more than the 11,200.00 received."));
}

ORV_TEST_CLASS(TestReturnMemo)
#include "tst_returnMemo.moc"
