// The hand-entered professional-fee voucher: its receipts, its journal,
// a zero-net receipt kept with its tax, the refusals, called up and saved
// again.
#include <QtTest>
#include <functional>
#include <limits>
#include <thread>

#include "FeesFixture.h"
#include "TestMain.h"
#include "VoucherRows.h"
#include "hospital/fees/PFEntrySave.h"
#include "hospital/fees/ReadersFeeSave.h"

using namespace orv;
using test::feeDay;
using test::FeesFixture;

namespace {

Currency peso(const char* t) { return Currency::parse(QString::fromLatin1(t)); }

fees::PFEntryVoucher peEntry(FeesFixture& f, const QString& doctor = QStringLiteral("DR-0101")) {
  fees::PFEntryVoucher e;
  e.reportDate = feeDay(14);
  e.doctorID = doctor;
  e.userCode = QStringLiteral("E0002");
  e.accounts = fees::feeAccountsOf(f.c());
  e.rows = {{QStringLiteral("OR-1"), feeDay(10), QStringLiteral("O'HARA CO."), QStringLiteral("IP-1"),
             QStringLiteral("DELA CRUZ, ANA"), peso("1000"), peso("100"), peso("100")},
            // Its share and tax take the whole amount: kept, with its tax.
            {QStringLiteral("OR-2"), feeDay(11), QString(), QStringLiteral("IP-2"), QStringLiteral("REYES, BEN"),
             peso("500"), peso("450"), peso("50")},
            {}};
  return e;
}

QString peRefusal(db::Connection& c, const fees::PFEntryVoucher& e) {
  try {
    fees::savePFEntryVoucher(c, e);
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  }
  return QString();
}

}  // namespace

class TestPFEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
    test::registerFeesDemo();
  }

  void saveAndCallUp() {
    FeesFixture f;
    const auto saved = fees::savePFEntryVoucher(f.c(), peEntry(f));
    QCOMPARE(f.rows(QStringLiteral("SELECT VendorID, Particular, Amount AS A_m, Acct FROM AP WHERE Voucher = ?"),
                    {saved.voucher}),
             QStringLiteral("D0001|PROFESSIONAL FEES|800.00|2020"));
    QCOMPARE(f.rows(QStringLiteral("SELECT SeqNo, Code, Debit AS D_m, Credit AS C_m FROM APDT WHERE Voucher = ? "
                                   "ORDER BY SeqNo"),
                    {saved.voucher}),
             QStringLiteral("1|2021|1500.00|0.00\n2|2034|0.00|150.00\n3|4590|0.00|550.00\n4|2020|0.00|800.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT ReceiptNum, ReceiptDate, Company, Amount AS A_m, DrShare AS S_m, Tax AS T_m "
                                   "FROM PFVoucherDetails WHERE PFVoucher = ? ORDER BY RowNo"),
                    {saved.voucher}),
             QStringLiteral("OR-1|2026-03-10|O'HARA CO.|1000.00|100.00|100.00\nOR-2|2026-03-11||500.00|450.00|50.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT VoucherType FROM PFVoucher WHERE PFVoucher = ?"), {saved.voucher}),
             QStringLiteral("PE"));

    // Called up, one receipt dropped, saved again under its number.
    auto e = *fees::loadPFEntryVoucher(f.c(), saved.voucher);
    QCOMPARE(e.doctorID, QStringLiteral("DR-0101"));
    QCOMPARE(e.rows.size(), 2);
    e.accounts = fees::feeAccountsOf(f.c());
    e.userCode = QStringLiteral("E0002");
    e.rows.removeLast();
    QCOMPARE(fees::savePFEntryVoucher(f.c(), e).voucher, saved.voucher);
    QCOMPARE(f.rows(QStringLiteral("SELECT Amount AS A_m FROM AP WHERE Voucher = ?"), {saved.voucher}),
             QStringLiteral("800.00"));
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE PFVoucher = ?"), {saved.voucher}),
             QStringLiteral("1"));
    // The other windows' kinds are refused.
    QVERIFY_THROWS_EXCEPTION(payables::VoucherRefusal, fees::loadPFVoucher(f.c(), saved.voucher, false, {}));
  }

  void refusals() {
    FeesFixture f;
    const QString before = test::voucherRows(f.c()).join(u'\n');
    QCOMPARE(peRefusal(f.c(), peEntry(f, QString())), QStringLiteral("Please select the doctor."));
    QCOMPARE(peRefusal(f.c(), peEntry(f, QStringLiteral("DR-0104"))),
             QStringLiteral("Doctor DR-0104 is not linked to a payee."));
    auto noDate = peEntry(f);
    noDate.rows[0].orDate = QDate();
    QCOMPARE(peRefusal(f.c(), noDate), QStringLiteral("Invalid date!"));
    auto zero = peEntry(f);
    zero.rows.removeFirst();
    QCOMPARE(peRefusal(f.c(), zero), QStringLiteral("The voucher amount must be greater than zero."));
    auto other = peEntry(f);
    other.voucher = QStringLiteral("2026030004");
    QCOMPARE(peRefusal(f.c(), other), QStringLiteral("Voucher 2026030004 is not a hand-entered professional-fee voucher."));
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
  }

  // What a receipt may hold: amounts within the money limit and to the
  // centavo, texts that can be stored; each refusal names the receipt (its
  // row when its OR number cannot name it) and the column.
  void receiptValues() {
    FeesFixture f;
    const QString before = test::voucherRows(f.c()).join(u'\n');
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    const struct {
      const char* name;
      std::function<void(fees::PFEntryRow&)> change;
      QString refusal;
    } cases[] = {
        {"amount past the books' edge",
         [](auto& r) { r.amount = Currency::fromRaw(std::numeric_limits<qint64>::max()); },
         "Amount of receipt OR-1: 922,337,203,685,477.5807 is more than the largest amount the program takes "
         "(999,999,999,999.99)."},
        {"amount just past the limit", [](auto& r) { r.amount = peso("1000000000000"); },
         "Amount of receipt OR-1: 1,000,000,000,000.00 is more than the largest amount the program takes "
         "(999,999,999,999.99)."},
        {"share of a tenth of a centavo", [](auto& r) { r.share = peso("100.005"); },
         "% Amt. of receipt OR-1: 100.005 has more than two decimals; amounts are kept to the centavo."},
        {"tax of a tenth of a centavo", [](auto& r) { r.tax = peso("0.0001"); },
         "W/Tax of receipt OR-1: 0.0001 has more than two decimals; amounts are kept to the centavo."},
        {"patient", [&](auto& r) { r.patient = nul; }, "Patient of receipt OR-1 holds a character that cannot be stored."},
        {"company", [&](auto& r) { r.company = nul; },
         "Name of Company of receipt OR-1 holds a character that cannot be stored."},
        {"ID", [&](auto& r) { r.idNum = nul; }, "ID No. of receipt OR-1 holds a character that cannot be stored."},
        {"OR number", [&](auto& r) { r.orNo = nul; }, "OR No. of row 1 holds a character that cannot be stored."},
        {"net past the limit, a negative tax",
         [](auto& r) {
           r.amount = kMoneyLimit;
           r.share = {};
           r.tax = -kMoneyLimit;
         },
         "Net Amt. of receipt OR-1: 1,999,999,999,999.98 is more than the largest amount the program takes "
         "(999,999,999,999.99)."},
    };
    for (const auto& c : cases) {
      auto e = peEntry(f);
      c.change(e.rows[0]);
      QCOMPARE(peRefusal(f.c(), e) + u'|' + QLatin1String(c.name), c.refusal + u'|' + QLatin1String(c.name));
    }
    // Two receipts, each within the limit, past it together: the journal's
    // lines (a column's total) and the payable (the net); at the limit itself
    // the receipt is taken.
    const Currency half = peso("600000000000"), third = peso("300000000000");
    const struct {
      const char* name;
      Currency amount[2], share[2], tax[2];
      QString refusal;
    } totals[] = {
        {"amounts", {kMoneyLimit, peso("500")}, {peso("100"), peso("450")}, {peso("100"), peso("50")},
         "The Amount total: 1,000,000,000,499.99"},
        {"shares", {peso("10"), peso("10")}, {-half, -half}, {}, "The % Amt. total: -1,200,000,000,000.00"},
        {"taxes", {peso("10"), peso("10")}, {}, {-half, -half}, "The W/Tax total: -1,200,000,000,000.00"},
        {"nets", {half, third}, {}, {-third, -third}, "The voucher amount: 1,500,000,000,000.00"},
    };
    for (const auto& t : totals) {
      auto e = peEntry(f);
      for (int i = 0; i < 2; ++i) {
        e.rows[i].amount = t.amount[i];
        e.rows[i].share = t.share[i];
        e.rows[i].tax = t.tax[i];
      }
      QCOMPARE(peRefusal(f.c(), e) + u'|' + QLatin1String(t.name),
               t.refusal + QStringLiteral(" is more than the largest amount the program takes (999,999,999,999.99).|") +
                   QLatin1String(t.name));
    }
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    auto top = peEntry(f);
    top.rows[0].amount = kMoneyLimit;
    top.rows.removeLast();
    top.rows.removeLast();
    QCOMPARE(peRefusal(f.c(), top), QString());
    QVERIFY(test::voucherRows(f.c()).join(u'\n') != before);
  }

  // A receipt of a doctor is paid once: on another voucher that is not
  // cancelled it is refused, naming that voucher; the voucher's own re-save,
  // another doctor's receipt of that number and a cancelled voucher's
  // receipt are not.
  void receiptPaidOnce() {
    FeesFixture f;
    const QString first = fees::savePFEntryVoucher(f.c(), peEntry(f)).voucher;
    auto again = peEntry(f);
    again.rows = {{QStringLiteral("OR-9"), feeDay(12), QString(), QString(), QStringLiteral("X"), peso("10"), {}, {}},
                  {QStringLiteral(" OR-2 "), feeDay(13), QString(), QString(), QStringLiteral("Y"), peso("20"), {}, {}}};
    const QString before = test::voucherRows(f.c()).join(u'\n');
    QCOMPARE(peRefusal(f.c(), again),
             QStringLiteral("Receipt OR-2 of doctor DR-0101 is already on voucher %1.").arg(first));
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);
    auto resaved = *fees::loadPFEntryVoucher(f.c(), first);
    resaved.accounts = fees::feeAccountsOf(f.c());
    resaved.userCode = QStringLiteral("E0002");
    QCOMPARE(peRefusal(f.c(), resaved), QString());
    QCOMPARE(peRefusal(f.c(), peEntry(f, QStringLiteral("DR-0102"))), QString());
    f.c().Execute(QStringLiteral("UPDATE AP SET Cancelled = 1 WHERE Voucher = ?"), {first});
    QCOMPARE(peRefusal(f.c(), again), QString());
  }

  // A hand-entered save and a retrieval of its day (the day's, or a PHIC
  // range holding it) each draw the day's next receipt sequence; run
  // together, many rounds, both always save.
  void saveBesideRetrieval_data() {
    QTest::addColumn<bool>("phic");
    QTest::newRow("day") << false;
    QTest::newRow("PHIC range") << true;
  }
  void saveBesideRetrieval() {
    QFETCH(bool, phic);
    FeesFixture f;
    auto other = f.db.openAnother();
    for (int round = 0; round < 20; ++round) {
      f.addHospitalFee(QStringLiteral("OR-77%1").arg(round, 2, 10, QLatin1Char('0')), feeDay(13),
                       QStringLiteral("DR-0102"), phic ? QStringLiteral("PH") : QStringLiteral("C"),
                       db::Params::money(Currency(100 + round)));
      auto e = peEntry(f);
      e.rows = {{QStringLiteral("OR-88%1").arg(round, 2, 10, QLatin1Char('0')), feeDay(13), QString(), QString(),
                 QStringLiteral("X"), peso("10"), {}, {}}};
      QString retrieval;
      std::thread t([&] {
        try {
          if (phic)
            fees::retrievePhicFees(*other, feeDay(11), feeDay(14));
          else
            fees::retrieveFeeDay(*other, feeDay(13));
        } catch (const AppError& err) {
          retrieval = err.description();
        }
      });
      QString saved;
      try {
        saved = peRefusal(f.c(), e);
      } catch (const AppError& err) {
        saved = err.description();
      }
      t.join();
      QCOMPARE(QStringLiteral("round %1: ").arg(round) + retrieval + u'|' + saved,
               QStringLiteral("round %1: |").arg(round));
    }
    QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails WHERE ReceiptDate = ? AND "
                                   "(ReceiptNum LIKE 'OR-77%' OR ReceiptNum LIKE 'OR-88%')"),
                    {feeDay(13)}),
             QStringLiteral("40"));
  }

  // Two clerks save one doctor's receipt at once on new vouchers, under
  // different OR dates: every round exactly one voucher holds it and the
  // other clerk is told where it is.
  void oneReceiptTwoClerks() {
    FeesFixture f;
    auto other = f.db.openAnother();
    const int rounds = f.c().isPostgres() ? 20 : 3;
    for (int round = 0; round < rounds; ++round) {
      const QString orNo = QStringLiteral("OR-R%1").arg(round, 2, 10, QLatin1Char('0'));
      auto mine = peEntry(f), theirs = peEntry(f);
      mine.rows = {{orNo, feeDay(10), QString(), QString(), QStringLiteral("X"), peso("1000"), {}, peso("100")}};
      theirs.rows = {{orNo, feeDay(11), QString(), QString(), QStringLiteral("X"), peso("1000"), {}, peso("100")}};
      QString a, b;
      const auto [ra, rb] =
          test::atOnce([&] { return test::saveAnswer([&] { return fees::savePFEntryVoucher(*other, mine); }, &a); },
                       [&] { return test::saveAnswer([&] { return fees::savePFEntryVoucher(f.c(), theirs); }, &b); });
      QVERIFY2(ra.isEmpty() != rb.isEmpty(), qPrintable(QStringLiteral("round %1: %2 / %3").arg(round).arg(ra, rb)));
      QCOMPARE(ra.isEmpty() ? rb : ra,
               QStringLiteral("Receipt %1 of doctor DR-0101 is already on voucher %2.").arg(orNo, ra.isEmpty() ? a : b));
      QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM PFVoucherDetails d JOIN AP v ON v.Voucher = d.PFVoucher "
                                     "AND COALESCE(v.Cancelled, 0) = 0 WHERE d.TransType IS NULL AND d.ReceiptNum = ?"),
                      {orNo}),
               QStringLiteral("1"));
    }
  }

  // Each fee voucher is called up only by its own kind's window; the AP
  // voucher entry edits none of them.
  void kinds() {
    FeesFixture f;
    for (const char* kind : {"PF", "RF", "PE"}) {
      const QString v = f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucher WHERE VoucherType = ?"),
                               {QString::fromLatin1(kind)});
      const QString k = QString::fromLatin1(kind);
      const auto refused = [](auto&& load) {
        try {
          load();
        } catch (const payables::VoucherRefusal& r) {
          return r.text;
        }
        return QString();
      };
      QCOMPARE(refused([&] { fees::loadPFVoucher(f.c(), v, false, {}); }).isEmpty(), k == "PF");
      QCOMPARE(refused([&] { fees::loadReadersFeeVoucherEntry(f.c(), v); }).isEmpty(), k == "RF");
      QCOMPARE(refused([&] { fees::loadPFEntryVoucher(f.c(), v); }).isEmpty(), k == "PE");
      const auto state = payables::loadVoucher(f.c(), v, false)->state;
      QCOMPARE(payables::editRefusal(state, QString())->text, QStringLiteral("Voucher was used for Professional Fees."));
    }
  }

  // Two clerks call one voucher up: the later save is refused and writes
  // nothing; two new vouchers never share a number.
  void twoClerks() {
    FeesFixture f;
    auto clerk2 = f.db.openAnother();
    const QString pe = f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucher WHERE VoucherType = 'PE'"));
    auto mine = *fees::loadPFEntryVoucher(f.c(), pe), theirs = *fees::loadPFEntryVoucher(*clerk2, pe);
    for (auto* e : {&mine, &theirs}) {
      e->accounts = fees::feeAccountsOf(f.c());
      e->userCode = QStringLiteral("E0002");
    }
    mine.rows.removeLast();
    fees::savePFEntryVoucher(f.c(), mine);
    const QString before = test::voucherRows(f.c()).join(u'\n');
    QCOMPARE(peRefusal(*clerk2, theirs),
             QStringLiteral("This voucher was changed by another user. Load it again to see the changes."));
    QCOMPARE(test::voucherRows(f.c()).join(u'\n'), before);

    const QString rf = f.rows(QStringLiteral("SELECT PFVoucher FROM PFVoucher WHERE VoucherType = 'RF'"));
    auto first = fees::loadReadersFeeVoucherEntry(f.c(), rf)->entry, second = first;
    for (auto* e : {&first, &second}) {
      e->payableAccount = QStringLiteral("2022");
      e->taxAccount = QStringLiteral("2034");
      e->userCode = QStringLiteral("E0002");
      e->checked = fees::loadReadersFeeVoucher(f.c(), rf);
    }
    fees::saveReadersFeeVoucher(f.c(), first);
    try {
      fees::saveReadersFeeVoucher(*clerk2, second);
      QFAIL("the second save went through");
    } catch (const payables::VoucherRefusal& r) {
      QCOMPARE(r.text, QStringLiteral("This voucher was changed by another user. Load it again to see the changes."));
    }

    const QString a = fees::savePFEntryVoucher(f.c(), peEntry(f)).voucher;
    const QString b = fees::savePFEntryVoucher(*clerk2, peEntry(f, QStringLiteral("DR-0102"))).voucher;
    QVERIFY(!a.isEmpty() && a != b);
  }
};

ORV_TEST_CLASS(TestPFEntry)
#include "tst_pfEntry.moc"
