// Receivables the uploads relieve or take back after the hospital changed
// something once a day was booked: a return after the discharge, a company
// re-linked between its discharge and its payment, a receipt cancelled after
// its day. Each case runs over three months from the 20th of the demo's
// month, every day put to the book through the upload's service, and checks
// at each month's end every receivable account against what is owed on it,
// and "A/R Patients" of each month alone against the receivables' movement of
// that month.
#include <QtTest>
#include <thread>

#include "LockWait.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "hospital/links/CodeLinks.h"

using namespace orv;
using test::UploadFixture;

namespace {

// The receivable accounts of the cases: the AR closing account, the
// discharge account and company C007's first account.
const QStringList kAccounts{QStringLiteral("1030"), QStringLiteral("1031"), QStringLiteral("1033")};

struct Receivables {
  UploadFixture f;
  QDate start;
  Receivables() : start(f.day) {
    f.setting("DISCHARGECODE", "1031");
    f.c().Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoCompany SET ARGL = '1033' WHERE AccountNum = 'C007'"));
  }
  QDate on(int days) const { return start.addDays(days); }
  void discharged(const QString& patient, const QDate& when) {
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = ?"),
                  {QDateTime(when, QTime(15, 30)), patient});
  }
  void bill(const QString& patient, int line, const QString& company, const QString& amount) {
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                                 "(?, ?, '', ?, ?)"),
                  {patient, line, company, db::Params::money(Currency::parse(amount))});
  }
  // A payment on account (a receipt without items) of the patient, by a
  // company when one is named.
  void paid(const QString& no, const QDate& when, const QString& amount, const QString& company = QString()) {
    const qint64 a = Currency::parse(amount).raw();
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                 "CashAmount, Amount, AccountNum) VALUES (?, ?, 'A', 'HOSP', '9001', ?, ?, ?)"),
                  {no, when, a, a, company});
  }
  void cancelled(const QString& no, const QDate& when) {
    f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                  {QDateTime(when, QTime(9, 0)), no});
  }
  void post(int kind, const QDate& when) { QVERIFY(!f.post(kind, true, when).batch.isEmpty()); }

  // Each receivable account's debits less credits in the live AR and CR
  // batches of [from, to], "account|amount" where not zero.
  QStringList moved(const QDate& from, const QDate& to) {
    return f.rows("SELECT Code, CAST(SUM(Debit) - SUM(Credit) AS BIGINT) FROM (SELECT l.Code, l.Debit, l.Credit FROM "
                  "ARDT l JOIN AR h ON h.Batch = l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND "
                  "h.BatchDate <= ? UNION ALL SELECT l.Code, l.Debit, l.Credit FROM CRBDT l JOIN CRB h ON h.Batch = "
                  "l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND h.BatchDate <= ?) x WHERE Code IN "
                  "('1030', '1031', '1033') GROUP BY Code HAVING SUM(Debit) <> SUM(Credit) ORDER BY Code",
                  {from, to, from, to});
  }
  static qint64 total(const QStringList& accounts) {
    qint64 sum = 0;
    for (const QString& a : accounts) sum += a.section(u'|', 1).toLongLong();
    return sum;
  }
  // Every receivable account at the end of each month (from the start)
  // against what is owed on it, "account|amount" where not zero; and "A/R
  // Patients" of each month alone (from the start in its first) against the
  // receivables' movement of that month. The first that differs, "" when
  // none.
  QString checkMonths(const QList<QStringList>& owed) {
    QDate first = start;
    for (int i = 0; i < owed.size(); ++i) {
      const QDate last = QDate(first.year(), first.month(), first.daysInMonth());
      const QString month = first.toString(QStringLiteral("MMM yyyy"));
      const QStringList books = moved(start, last);
      if (books != owed[i])
        return QStringLiteral("%1's end: books %2, owed %3").arg(month, books.join(u' '), owed[i].join(u' '));
      qint64 printed = 0;
      for (auto r = f.c().Call(QStringLiteral("sp_Report_ARPatients"), {dates::isoDate(first), dates::isoDate(last)});
           !r.Eof(); r.MoveNext())
        printed += r.Money(QStringLiteral("Balance")).raw();
      const qint64 movement = total(moved(first, last));
      if (printed != movement)
        return QStringLiteral("A/R Patients of %1: %2, the receivables moved %3")
            .arg(month, money(printed), money(movement));
      first = last.addDays(1);
    }
    return QString();
  }
  static QString money(qint64 raw) { return Currency::fromVariant(raw, true).format(); }
};

}  // namespace

class TestUploadReceivables : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // A charge line dated after its admission's discharge day (a return, a
  // late charge) is booked on the discharge account, where the discharge
  // put the patient's share; one of the discharge day stays on the AR
  // closing account, and the discharge credits it with the charges up to
  // its own day, also when the later days were booked first and the
  // hospital recomputed the bill after the return.
  void chargeAfterTheDischarge_data() {
    QTest::addColumn<bool>("dischargeBookedLast");
    QTest::newRow("discharge booked on time") << false;
    QTest::newRow("discharge booked after the return") << true;
  }
  void chargeAfterTheDischarge() {
    QFETCH(bool, dischargeBookedLast);
    Receivables t;
    UploadFixture& f = t.f;
    const QDate out = t.on(2), returned = t.on(14), late = t.on(16);  // the 22nd, 3 and 5 April
    f.charge("CS1", 1, "9001", "RB", "", "1000.00", t.on(0));
    f.charge("CS2", 1, "9001", "LB", "", "100.00", out);
    t.discharged("9001", out);
    t.bill("9001", 1, "", "1100.00");
    t.post(1, t.on(0));
    t.post(1, out);
    if (!dischargeBookedLast) t.post(2, out);
    f.charge("CS3", 1, "9001", "RB", "", "-200.00", returned);
    f.charge("CS4", 1, "9001", "LB", "", "50.00", late);
    f.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient"), {QStringLiteral("9001")});
    t.post(1, returned);
    t.post(1, late);
    if (dischargeBookedLast) t.post(2, out);
    const QString months = t.checkMonths({{"1031|11000000"}, {"1031|9500000"}});
    QVERIFY2(months.isEmpty(), qPrintable(months));
    QCOMPARE(f.one("SELECT Amount FROM BILLING.tbPatientBill WHERE IDNum = '9001'"), QString("11000000"));
  }

  // A company's payment, and its take-back, relieve the account the
  // discharge debited that company's share of that patient to, wherever the
  // company's link has moved since (C007 from 1033 to 1031, saved as its
  // window saves it); a payment made before any discharge booked the share
  // relieves the company's account as linked that day.
  void companyPaymentWhereItsShareWasBooked_data() {
    QTest::addColumn<bool>("paidBeforeTheMove");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QList<QStringList>>("owed");
    const QStringList discharged{"1031|15000000", "1033|10000000"};
    QTest::newRow("paid after the move") << false << false
                                         << QList<QStringList>{discharged, {"1031|15000000"}, {"1031|15000000"}};
    QTest::newRow("paid, moved, cancelled") << true << true
                                            << QList<QStringList>{discharged, {"1031|15000000"}, discharged};
    QTest::newRow("moved, paid, cancelled") << false << true
                                            << QList<QStringList>{discharged, {"1031|15000000"}, discharged};
  }
  void companyPaymentWhereItsShareWasBooked() {
    QFETCH(bool, paidBeforeTheMove);
    QFETCH(bool, cancelled);
    QFETCH(QList<QStringList>, owed);
    Receivables t;
    UploadFixture& f = t.f;
    const QDate out = t.on(2), pays = t.on(21), cancels = t.on(47);  // the 22nd, 10 April, 6 May
    f.charge("CS1", 1, "9001", "RB", "", "2500.00", t.on(0));
    t.discharged("9001", out);
    t.bill("9001", 1, "C007", "1000.00");
    t.bill("9001", 2, "", "1500.00");
    t.post(1, t.on(0));
    t.post(2, out);
    t.paid("NR-C7", pays, "1000.00", "C007");
    if (paidBeforeTheMove) t.post(4, pays);
    hospital::saveCompanyReceivable(f.c(), QStringLiteral("C007"), QStringLiteral("1031"));
    QCOMPARE(f.one("SELECT ARGL FROM BUILD_FILE.tbCoCompany WHERE AccountNum = 'C007'"), QString("1031"));
    if (!paidBeforeTheMove) t.post(4, pays);
    if (cancelled) {
      t.cancelled("NR-C7", cancels);
      t.post(4, cancels);
    }
    const QString months = t.checkMonths(owed);
    QVERIFY2(months.isEmpty(), qPrintable(months));
    // A company paying before any discharge booked its share relieves its
    // account as linked that day.
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) VALUES "
                                 "('9002', 'REYES', 'ANA', 'I')"));
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                                 "CashAmount, Amount, AccountNum) VALUES ('NR-C8', ?, 'A', 'HOSP', '9002', 1000000, "
                                 "1000000, 'C007')"),
                  {t.on(60)});
    t.post(4, t.on(60));
    QCOMPARE(f.rows("SELECT Code, Credit FROM CRBDT d JOIN CRB h ON h.Batch = d.Batch WHERE h.BatchDate = ? AND "
                    "h.Cancelled = 0 AND d.Credit <> 0",
                    {t.on(60)}),
             QStringList{"1031|1000000"});
  }

  // The discharge booked again under the company's new link while a clerk
  // posts that company's payment, by two clerks at once: the second waits
  // for the first, and the books end as the same two posts one after the
  // other leave them, in either order.
  void dischargeBookedAgainWhileTheCompanyPays_data() {
    QTest::addColumn<bool>("dischargeFirst");
    QTest::newRow("discharge held, payment waits") << true;
    QTest::newRow("payment held, discharge waits") << false;
  }
  void dischargeBookedAgainWhileTheCompanyPays() {
    QFETCH(bool, dischargeFirst);
    const auto setUp = [](Receivables& t) {
      UploadFixture& f = t.f;
      f.charge("CS1", 1, "9001", "RB", "", "2500.00", t.on(0));
      t.discharged("9001", t.on(2));
      t.bill("9001", 1, "C007", "1000.00");
      t.bill("9001", 2, "", "1500.00");
      t.post(1, t.on(0));
      t.post(2, t.on(2));
      t.paid("NR-C7", t.on(21), "1000.00", "C007");
      hospital::saveCompanyReceivable(f.c(), QStringLiteral("C007"), QStringLiteral("1031"));
    };
    const auto post = [](Receivables& t, db::Connection& c, int kind, int onDay) {
      hospital::upload::UploadDay u;
      u.kind = kind;
      u.date = t.on(onDay);
      u.mode = QStringLiteral("1");
      u.user = QStringLiteral("E0002");
      u.extract = true;
      return UploadFixture::refusal([&] { hospital::upload::postUploadDay(c, u); });
    };
    const int first = dischargeFirst ? 2 : 4, second = dischargeFirst ? 4 : 2;
    const int firstDay = dischargeFirst ? 2 : 21, secondDay = dischargeFirst ? 21 : 2;
    QStringList oneAfterTheOther;
    {
      Receivables t;
      setUp(t);
      QCOMPARE(post(t, t.f.c(), first, firstDay), QString());
      QCOMPARE(post(t, t.f.c(), second, secondDay), QString());
      oneAfterTheOther = t.moved(t.start, t.on(90));
    }
    Receivables t;
    setUp(t);
    auto holder = t.f.db.openAnother();
    auto other = t.f.db.openAnother();
    QString refused;
    holder->BeginTrans();
    QCOMPARE(post(t, *holder, first, firstDay), QString());
    std::thread later([&] { refused = post(t, *other, second, secondDay); });
    const bool waited = test::waitUntilBlocked(t.f.db);
    holder->CommitTrans();
    later.join();
    QCOMPARE(refused, QString());
    QCOMPARE(t.moved(t.start, t.on(90)), oneAfterTheOther);
    QVERIFY(waited);
  }

  // "A/R Patients" over any range prints what the collections moved in it:
  // receipt NR-C1 (1,500.00 of 20 April, cancelled 6 May after its day was
  // booked) is paid in April and taken back in May; a receipt cancelled
  // before its day was booked is in neither.
  void receiptCancelledAfterItsDay() {
    Receivables t;
    UploadFixture& f = t.f;
    const QDate paid = t.on(31), cancels = t.on(47);  // 20 April, 6 May
    f.charge("CS1", 1, "9001", "RB", "", "2000.00", t.on(0));
    t.post(1, t.on(0));
    t.paid("NR-C1", paid, "1500.00");
    t.paid("NR-C2", paid, "300.00");
    t.cancelled("NR-C2", paid);
    t.post(4, paid);
    t.cancelled("NR-C1", cancels);
    t.post(4, cancels);
    const QString months = t.checkMonths({{"1030|20000000"}, {"1030|5000000"}, {"1030|20000000"}});
    QVERIFY2(months.isEmpty(), qPrintable(months));
    const db::Recordset may =
        f.c().Call(QStringLiteral("sp_Report_ARPatients"), {dates::isoDate(cancels), dates::isoDate(cancels)});
    QCOMPARE(may.Text("IDNum") + "|" + may.Money("Payments").format(), QString("9001|-1500.00"));
  }
};

ORV_TEST_CLASS(TestUploadReceivables)
#include "tst_receivables.moc"
