// Receivables the uploads relieve or take back after the hospital changed
// something once a day was booked: a return after the discharge, a company
// re-linked between its discharge and its payment, a receipt cancelled after
// its day. Each case runs over three months from the 20th of the demo's
// month, every day put to the book through the upload's service, and checks
// at each month's end every receivable account against what is owed on it,
// and "A/R Patients" of each month alone against the receivables' movement of
// that month.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <thread>

#include "LockWait.h"
#include "TestMain.h"
#include "UploadFixture.h"
#include "books/journal/JournalSave.h"
#include "database/InUse.h"
#include "database/LoadedRecord.h"
#include "database/Periods.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "hospital/links/CodeLinks.h"
#include "hospital/upload/data/DepositData.h"
#include "hospital/upload/data/UploadData.h"

using namespace orv;
using test::UploadFixture;

namespace {

// The receivable accounts of the cases: the AR closing account, the
// discharge account and company C007's first account.
const QStringList kAccounts{QStringLiteral("1030"), QStringLiteral("1031"), QStringLiteral("1033")};

// The hospital's changes after days were booked that the open-item cases
// play (openItems below).
enum class Change {
  CompanyRelinkedThenDischargeBookedAgain,
  DischargeSetBack,
  LateChargeOnTheDischargeDay,
  DischargeAccountChanged,
  UpgradedDatabase,
  CompanyRelinkedAfterTheTakeBack,
  ReceiptRenumberedAfterTheTakeBack,
  ReceiptMovedPastTheDischarge,
  ReceiptDayBookedAfterTheDischarge,
  ReceiptCancelledAfterTheDischarge,
  WholeSharePaidBeforeTheDischarge,
  DischargeAccountChangedThenChargesBookedAgain,
  ReceiptRenumberedThenItsDischargeBookedAgain,
  CollectionDeletedFromItsBookAfterTheCancel,
  DischargeSetBackThenAnotherPatientsLaterCharge,
  DischargeSetBackThenItsOwnLaterChargeChanged,
  LateChargeInAClosedMonth,
  DischargeMovedToALaterDay,
  CompanyRelinkedBeforeTheUpgrade,
};

// What the hospital changes once a month is closed (closedMonth below).
enum class ClosedChange {
  CompanyPaidThenClosedAndRelinked,
  DischargeSetBackIntoAClosedMonth,
  ReceiptCancelledOnAClosedDay,
};

}  // namespace
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ClosedChange)
namespace {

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
  void post(int kind, const QDate& when) {
    QString batch;
    const QString refused = UploadFixture::refusal([&] { batch = f.post(kind, true, when).batch; });
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY(!batch.isEmpty());
  }
  // Account 1036, a second discharge account.
  void newDischargeAccount() {
    f.c().Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) "
                                 "SELECT '1036', 'Accounts Receivable - Discharged', GLGroup, Mast_Dept, Type, "
                                 "Subsidiary FROM ACCTCODE WHERE Code = '1031'"));
  }
  void admitted(const QString& patient) {
    f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) VALUES "
                                 "(?, 'REYES', 'ANA', 'I')"),
                  {patient});
  }
  void recompute() { f.c().Call(QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient"), {QStringLiteral("9001")}); }
  QString liveBatch(int kind, const QDate& when) {
    return f.one("SELECT Batch FROM AR WHERE BatchType = ? AND BatchDate = ? AND Cancelled = 0",
                 {QString::number(kind), when});
  }
  // The patient charged on the day and discharged on the third, company
  // C007's share and the patient's billed; the day and the discharge booked.
  void companyDischarged(const QString& charges, const QString& company, const QString& patient) {
    f.charge("CS1", 1, "9001", "RB", "", charges, on(0));
    discharged("9001", on(2));
    bill("9001", 1, "C007", company);
    bill("9001", 2, "", patient);
    post(1, on(0));
    post(2, on(2));
  }
  // The patient charged on the day and discharged on the third, the
  // patient billed the charges; the day and the discharge booked.
  void patientDischarged(const QString& charges) {
    f.charge("CS1", 1, "9001", "RB", "", charges, on(0));
    discharged("9001", on(2));
    bill("9001", 1, "", charges);
    post(1, on(0));
    post(2, on(2));
  }
  // The patient charged on the day, on the discharge day (the third) and
  // discharged then, billed the charges; both days and the discharge
  // booked.
  void dischargedOnTheThird(const QString& onDay, const QString& onTheThird) {
    f.charge("CS1", 1, "9001", "RB", "", onDay, on(0));
    f.charge("CS2", 1, "9001", "LB", "", onTheThird, on(2));
    discharged("9001", on(2));
    bill("9001", 1, "", (Currency::parse(onDay) + Currency::parse(onTheThird)).format(QStringLiteral("0.00")));
    post(1, on(0));
    post(1, on(2));
    post(2, on(2));
  }

  // The patient charged 1,000.00 on the day (the 20th) and 500.00 on the
  // 25th, both booked, then discharged on the 23rd with a bill of 1,500.00
  // (the recompute keeps it), booked.
  void dischargedBeforeABookedDay() {
    f.charge("CS1", 1, "9001", "RB", "", "1000.00", on(0));
    f.charge("CS2", 1, "9001", "RB", "", "500.00", on(5));
    post(1, on(0));
    post(1, on(5));
    discharged("9001", on(3));
    bill("9001", 1, "", "1500.00");
    recompute();
    QCOMPARE(f.one("SELECT Amount FROM BILLING.tbPatientBill WHERE IDNum = '9001'"), QString("15000000"));
    post(2, on(3));
  }

  // The patient charged 1,000.00 on the day, paid 300.00 on account on the
  // 27th and discharged on the 12th day after, billed the charges; the
  // charges booked.
  void paidBeforeTheDischarge() {
    f.charge("CS1", 1, "9001", "RB", "", "1000.00", on(0));
    paid("NR-P1", on(7), "300.00");
    discharged("9001", on(12));
    bill("9001", 1, "", "1000.00");
    post(1, on(0));
  }

  // The month of the day closed in the AR and CR books, its batches posted.
  void closeMonthOf(const QDate& day) {
    const QDate first(day.year(), day.month(), 1);
    for (const char* book : {"AR", "CR"})
      f.c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, Description) VALUES (?, ?, 'MONTH CLOSED')"),
                    {dates::period(day), QString::fromLatin1(book)});
    for (const char* header : {"AR", "CRB"})
      f.c().Execute(QStringLiteral("UPDATE %1 SET Posted = 1 WHERE BatchDate >= ? AND BatchDate < ?")
                        .arg(QString::fromLatin1(header)),
                    {first, first.addMonths(1)});
  }
  // The first day of the month after the start's.
  QDate nextMonth() const { return QDate(start.year(), start.month(), 1).addMonths(1); }

  // Each receivable account's debits less credits in the live AR and CR
  // batches of [from, to], "account|amount" where not zero.
  QStringList moved(const QDate& from, const QDate& to) {
    return f.rows("SELECT Code, CAST(SUM(Debit) - SUM(Credit) AS BIGINT) FROM (SELECT l.Code, l.Debit, l.Credit FROM "
                  "ARDT l JOIN AR h ON h.Batch = l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND "
                  "h.BatchDate <= ? UNION ALL SELECT l.Code, l.Debit, l.Credit FROM CRBDT l JOIN CRB h ON h.Batch = "
                  "l.Batch WHERE h.Cancelled = 0 AND h.BatchDate >= ? AND h.BatchDate <= ?) x WHERE Code IN "
                  "('1030', '1031', '1033', '1036') GROUP BY Code HAVING SUM(Debit) <> SUM(Credit) ORDER BY Code",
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
  // `printed` false leaves "A/R Patients" out: it prints the hospital's
  // charges, also one the books could not take (dated in a closed month).
  QString checkMonths(const QList<QStringList>& owed, bool printed = true) {
    QDate first = start;
    for (int i = 0; i < owed.size(); ++i) {
      const QDate last = QDate(first.year(), first.month(), first.daysInMonth());
      const QString month = first.toString(QStringLiteral("MMM yyyy"));
      const QStringList books = moved(start, last);
      if (books != owed[i])
        return QStringLiteral("%1's end: books %2, owed %3").arg(month, books.join(u' '), owed[i].join(u' '));
      if (!printed) {
        first = last.addDays(1);
        continue;
      }
      qint64 report = 0;
      for (auto r = f.c().Call(QStringLiteral("sp_Report_ARPatients"), {dates::isoDate(first), dates::isoDate(last)});
           !r.Eof(); r.MoveNext())
        report += r.Money(QStringLiteral("Balance")).raw();
      const qint64 movement = total(moved(first, last));
      if (report != movement)
        return QStringLiteral("A/R Patients of %1: %2, the receivables moved %3")
            .arg(month, money(report), money(movement));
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

  // The account a live discharge put a share on is read for every line of a
  // discharged admission. SQLite holds no counts of the open items written
  // after its last ANALYZE and read it through the key's book alone, every
  // item of the receivables book for each line: it goes by the admission.
  void shareFoundByTheAdmission() {
    test::TestDatabase db(test::TestDatabase::Schema);
    const QString share = database::dischargedPatientAccountSql(QStringLiteral("'B100001'"));
    QVERIFY(db->Scalar(QStringLiteral("SELECT %1").arg(share)).isNull());
    if (db->isPostgres()) return;  // its plan follows the counts it keeps
    QStringList plan;
    for (auto rs = db->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN SELECT %1").arg(share)); !rs.Eof(); rs.MoveNext())
      plan << rs.Text(QStringLiteral("detail"));
    const QString steps = plan.join(u'\n');
    QVERIFY2(steps.contains(QLatin1String("IDNum=?")) && !steps.contains(QLatin1String("(BookCode=?)")), qPrintable(steps));
  }

  // A day's booking reads by the day's own keys, whatever the server knows
  // of the rows: a live server's statistics never hold the day the clerk
  // retrieves. PostgreSQL reads the day's charge lines in one scan (their
  // running totals joined back to the day were read again for each line,
  // cubic in the day's lines, when the planner took the day for one row);
  // the marks of a receipt are found by its number, not among every mark
  // the books have written.
  void dayReadByItsOwnKeys() {
    test::TestDatabase db(test::TestDatabase::Schema);
    const auto plan = [&](QString sql) {
      sql.replace(u'?', QStringLiteral("'2026-03-20'"));
      QStringList lines;
      if (db->isPostgres()) {  // an EXPLAIN is not prepared there
        QSqlQuery q(db->qt());
        if (!q.exec(QStringLiteral("EXPLAIN ") + sql)) return q.lastError().text();
        while (q.next()) lines << q.value(0).toString();
      } else {
        for (auto rs = db->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !rs.Eof(); rs.MoveNext())
          lines << rs.Text(QStringLiteral("detail"));
      }
      return lines.join(u'\n');
    };
    if (db->isPostgres()) {
      const QString charges =
          plan(QStringLiteral("SELECT * FROM %1 d").arg(database::dayChargeLinesCentavosSql(true)));
      QVERIFY2(charges.count(QLatin1String(" on tbcharges"), Qt::CaseInsensitive) == 1, qPrintable(charges));
      QVERIFY2(!charges.contains(QLatin1String("Nested Loop")), qPrintable(charges));
    }
    const QString marks = plan(QStringLiteral("SELECT r.ORNo FROM BILLING.tbCashReceipt r WHERE r.ORNo = 'OR-1' AND %1")
                                   .arg(database::receiptMarkSql(QStringLiteral("r"), false, "=")));
    if (db->isPostgres()) QVERIFY2(!marks.contains(QLatin1String("Seq Scan on tbacctglink")), qPrintable(marks));
    else QVERIFY2(marks.contains(QLatin1String("(RefNum=?")), qPrintable(marks));
    // A discharge day's admissions by their discharge date, their bills by
    // the admission.
    const QString discharges = plan(QStringLiteral("SELECT b.IDNum FROM BILLING.tbPatientBill b JOIN BILLING.tbPatient p ON "
                                                   "p.IDNum = b.IDNum WHERE %1")
                                        .arg(database::withinDaysSql(QStringLiteral("p.DcrDate"))));
    if (db->isPostgres())
      QVERIFY2(!discharges.contains(QLatin1String("Seq Scan on tbpatient ")), qPrintable(discharges));
    else
      QVERIFY2(discharges.contains(QLatin1String("(DcrDate>? AND DcrDate<?)")) && !discharges.contains(QLatin1String("SCAN")),
               qPrintable(discharges));
  }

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
    hospital::saveCompanyReceivable(f.c(), QStringLiteral("C007"), QStringLiteral("1031"),
                                    database::LoadedRecord::read(f.c(), {hospital::companyReceivableRecord(QStringLiteral("C007"))}));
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

  // Two clerks booking days that read each other's items at once: the
  // second waits for the first, and the books end as the same two posts one
  // after the other leave them, in either order. A discharge booked again
  // under the company's new link and that company's payment; a charges day
  // booked again with a late charge and the discharge that relies on it
  // (booked again by it); a discharge booked again while the charges of its
  // day, with another patient's late charge, wait (a late charge of the
  // discharged patient not booked yet refuses the discharge).
  void twoClerksAtOnce_data() {
    QTest::addColumn<bool>("lateCharge");
    QTest::addColumn<QString>("latePatient");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("secondDay");
    QTest::newRow("discharge held, payment waits") << false << QString() << 2 << 2 << 4 << 21;
    QTest::newRow("payment held, discharge waits") << false << QString() << 4 << 21 << 2 << 2;
    QTest::newRow("charges held, discharge waits") << true << "9001" << 1 << 2 << 2 << 2;
    QTest::newRow("discharge held, charges wait") << true << "9002" << 2 << 2 << 1 << 2;
  }
  void twoClerksAtOnce() {
    QFETCH(bool, lateCharge);
    QFETCH(QString, latePatient);
    QFETCH(int, first);
    QFETCH(int, firstDay);
    QFETCH(int, second);
    QFETCH(int, secondDay);
    const auto setUp = [lateCharge, latePatient](Receivables& t) {
      if (lateCharge) {
        t.dischargedOnTheThird("1000.00", "300.00");
        t.admitted("9002");
        t.f.charge("CS3", 1, latePatient, "LB", "", "200.00", t.on(2));
        t.recompute();
        return;
      }
      t.companyDischarged("2500.00", "1000.00", "1500.00");
      t.paid("NR-C7", t.on(21), "1000.00", "C007");
      hospital::saveCompanyReceivable(t.f.c(), QStringLiteral("C007"), QStringLiteral("1031"),
                                    database::LoadedRecord::read(t.f.c(), {hospital::companyReceivableRecord(QStringLiteral("C007"))}));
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

  // What the upload booked is kept as open items, and what the hospital
  // moves later comes off where the money stands: each case changes
  // something after its days were booked, through the upload's service,
  // and every receivable account must still equal what is owed on it at
  // each month's end (1031 the discharge account, 1033 company C007's,
  // 1036 a new discharge account).
  void openItems_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QList<QStringList>>("owed");
    // 2,500.00, C007's share 1,000.00 on 1033: C007 pays it, is moved to
    // 1031, the discharge is booked again (its payment follows the share),
    // then the receipt is cancelled (taken back where it was credited).
    QTest::newRow("company re-linked, discharge booked again, paid and cancelled")
        << Change::CompanyRelinkedThenDischargeBookedAgain
        << QList<QStringList>{{"1031|25000000"}, {"1031|15000000"}, {"1031|25000000"}};
    // 1,000.00 on the 20th and 500.00 on the 25th booked; the discharge set
    // to the 23rd with a bill of 1,500.00; the patient pays 1,500.00.
    QTest::newRow("discharge set back before a booked charge day") << Change::DischargeSetBack << QList<QStringList>{{}};
    // 1,300.00 booked and discharged; 200.00 charged on the discharge day
    // after, the day booked again; the patient pays 1,500.00.
    QTest::newRow("late charge on the discharge day") << Change::LateChargeOnTheDischargeDay << QList<QStringList>{{}};
    // The discharge account moved from 1031 to 1036 after the discharge; a
    // return of 100.00, then the patient pays 1,400.00.
    QTest::newRow("discharge account changed") << Change::DischargeAccountChanged << QList<QStringList>{{}};
    // A discharge booked before the record existed (C007's 600.00 on
    // 1033) and the patient's payment of 300.00, the database upgraded,
    // C007 moved to 1031, then it pays.
    QTest::newRow("database upgraded") << Change::UpgradedDatabase
                                       << QList<QStringList>{{"1031|7000000", "1033|6000000"}, {"1031|7000000"}};
    // C007 pays 1,000.00 before any discharge (on its link, 1033); the
    // receipt is cancelled and taken back; C007 is moved to 1031 and the
    // payment's day booked again: its take-back follows it to 1031.
    QTest::newRow("company re-linked after its take-back, its payment's day booked again")
        << Change::CompanyRelinkedAfterTheTakeBack << QList<QStringList>{{}, {"1031|-10000000"}, {}};
    // A payment on account of 300.00 on the 25th, cancelled and taken back
    // on the 28th; the hospital renumbers it and its day is booked again:
    // the day collects it no more, and the 28th takes nothing back.
    QTest::newRow("receipt renumbered after its take-back, its day booked again")
        << Change::ReceiptRenumberedAfterTheTakeBack << QList<QStringList>{{"1030|10000000"}};
    // 1,000.00 charged, 300.00 paid on the 21st, discharged on the 22nd
    // (the 300.00 moved to 1031); the hospital moves the receipt to the
    // 25th: the 21st booked again books the discharge again.
    QTest::newRow("receipt moved past the discharge") << Change::ReceiptMovedPastTheDischarge
                                                      << QList<QStringList>{{"1031|7000000"}};
    // 1,000.00 charged, 300.00 paid on the 27th, discharged next month; the
    // discharge is booked before the 27th: it moves nothing of the payment
    // until the 27th is booked, which books the discharge again (1030
    // 700.00 at the month's end, 1031 700.00 at the next). Then the receipt
    // is cancelled on the 28th and the discharge booked again before the
    // 28th: the payment still stands booked and moves; the 28th's take-back
    // books the discharge again.
    QTest::newRow("receipt dated before the discharge, its day booked after; the discharge booked again")
        << Change::ReceiptDayBookedAfterTheDischarge << QList<QStringList>{{"1030|10000000"}, {"1031|10000000"}};
    // 1,000.00 charged, 300.00 paid on the 27th, discharged next month, the
    // receipt cancelled after the discharge; its take-back's day is booked
    // before the discharge: once the discharge has moved the payment to the
    // patient's share, the take-back comes back there, not on 1030.
    QTest::newRow("receipt cancelled after the discharge, its take-back booked first")
        << Change::ReceiptCancelledAfterTheDischarge << QList<QStringList>{{"1030|7000000"}, {"1031|10000000"}};
    // 1,500.00 charged and paid on account before the discharge: the
    // patient's share nets to nothing and still names 1031. The discharge
    // account moved to 1036 after; a late charge of 200.00 is owed on 1031
    // until the patient pays it next month.
    QTest::newRow("whole share paid before the discharge, discharge account changed, late charge paid")
        << Change::WholeSharePaidBeforeTheDischarge << QList<QStringList>{{"1031|2000000"}, {}};
    // 1,500.00 discharged on 1031, 500.00 paid; the discharge account moved
    // to 1036 and the charges' day booked again: the discharge read again
    // keeps its share on 1031, where the next month's 1,000.00 relieves it.
    QTest::newRow("DISCHARGECODE changed after the discharge, its charges day booked again")
        << Change::DischargeAccountChangedThenChargesBookedAgain << QList<QStringList>{{"1031|10000000"}, {}};
    // 1,300.00 paid after the discharge; the hospital renumbers the receipt,
    // a late charge books the discharge again (the payment's day read
    // again, its lines as they were), then cancels it: it is taken back.
    QTest::newRow("receipt renumbered, its discharge booked again, then cancelled")
        << Change::ReceiptRenumberedThenItsDischargeBookedAgain << QList<QStringList>{{"1031|15000000"}};
    // 1,000.00 charged, 300.00 paid on the 27th, discharged next month and
    // booked (the payment moved to the patient's share). The hospital
    // cancels the receipt on the 28th; the clerk deletes the 27th's
    // collection from the CR book's window (refused while the discharge is
    // posted) and books the day again, which collects nothing: the
    // discharge moves nothing of the payment.
    QTest::newRow("collection deleted from its book after the receipt's cancel, its day booked again")
        << Change::CollectionDeletedFromItsBookAfterTheCancel
        << QList<QStringList>{{"1030|10000000"}, {"1031|10000000"}};
    // The discharge set back before a booked charge day (the 20th's
    // 1,000.00 and the 25th's 500.00 booked, discharged the 23rd with a
    // bill of 1,500.00 and booked); then another patient is charged 100.00
    // on the 25th, and the 25th is booked again: it keeps 500.00 on the
    // closing account, where the discharge takes it off. The patient pays.
    QTest::newRow("discharge set back, then another patient charged on the later day")
        << Change::DischargeSetBackThenAnotherPatientsLaterCharge << QList<QStringList>{{"1030|1000000"}};
    // The same, the patient's own charge of the 25th raised to 600.00: the
    // bill recomputed to 1,600.00, the 25th booked again books the
    // discharge again with it. The patient pays 1,600.00.
    QTest::newRow("discharge set back, then its later charge changed")
        << Change::DischargeSetBackThenItsOwnLaterChargeChanged << QList<QStringList>{{}};
    // 1,000.00 booked on the 20th and March closed; a late charge of 100.00
    // dated the 25th is refused (its month is closed); the patient is
    // discharged on 5 April with a bill of 1,100.00: refused, naming the
    // closed month's charge; the bill recomputed leaves it out, the
    // discharge credits what the books hold, and the patient pays 1,000.00.
    QTest::newRow("late charge dated in a closed month") << Change::LateChargeInAClosedMonth
                                                         << QList<QStringList>{{"1030|10000000"}, {}};
    // 1,000.00 discharged on the 22nd (on 1031) and booked; the discharge
    // account moved to 1036 and the hospital moves the discharge to the
    // 24th. The 24th booked books the 22nd again, which drops the patient
    // (refused while the 22nd is posted, naming it); the payment relieves
    // 1036.
    QTest::newRow("discharge moved to a later day while its first day's batch stands")
        << Change::DischargeMovedToALaterDay << QList<QStringList>{{}};
    // A discharge booked before the record existed (C007's 600.00 on 1033,
    // the patient's 1,000.00 on 1031); C007 re-linked to 1031 before the
    // upgrade: the upgrade places its share by the amount on 1033, and its
    // payment relieves 1033.
    QTest::newRow("company re-linked before the upgrade to another party's account")
        << Change::CompanyRelinkedBeforeTheUpgrade
        << QList<QStringList>{{"1031|10000000", "1033|6000000"}, {"1031|10000000"}};
  }
  void openItems() {
    QFETCH(Change, change);
    QFETCH(QList<QStringList>, owed);
    Receivables t;
    UploadFixture& f = t.f;
    switch (change) {
      case Change::CompanyRelinkedThenDischargeBookedAgain:
        t.companyDischarged("2500.00", "1000.00", "1500.00");
        t.paid("NR-C7", t.on(21), "1000.00", "C007");
        t.post(4, t.on(21));
        hospital::saveCompanyReceivable(f.c(), QStringLiteral("C007"), QStringLiteral("1031"),
                                    database::LoadedRecord::read(f.c(), {hospital::companyReceivableRecord(QStringLiteral("C007"))}));
        t.post(2, t.on(2));
        t.cancelled("NR-C7", t.on(47));
        t.post(4, t.on(47));
        break;
      case Change::DischargeSetBack:
        t.dischargedBeforeABookedDay();
        t.paid("NR-P1", t.on(8), "1500.00");
        t.post(4, t.on(8));
        break;
      case Change::LateChargeOnTheDischargeDay:
        t.dischargedOnTheThird("1000.00", "300.00");
        f.charge("CS3", 1, "9001", "LB", "", "200.00", t.on(2));
        t.recompute();
        t.post(1, t.on(2));
        t.paid("NR-P1", t.on(8), "1500.00");
        t.post(4, t.on(8));
        break;
      case Change::DischargeAccountChanged:
        t.newDischargeAccount();
        t.patientDischarged("1500.00");
        f.setting("DISCHARGECODE", "1036");
        f.charge("CS2", 1, "9001", "RB", "", "-100.00", t.on(4));
        t.post(1, t.on(4));
        t.paid("NR-P1", t.on(5), "1400.00");
        t.post(4, t.on(5));
        break;
      case Change::UpgradedDatabase:
        t.companyDischarged("1600.00", "600.00", "1000.00");
        t.paid("NR-P1", t.on(5), "300.00");
        t.post(4, t.on(5));
        {
          // As a database written before the record: no record, and no
          // account kept for the discharge's company either. The upgrade
          // places what the batches booked as they booked it.
          const QString kept = QStringLiteral("SELECT BookCode, Batch, Item, IDNum, RefNum, AccountNum, AccountCode, "
                                              "Amount FROM tbUploadOpenItem ORDER BY 1, 2, 3, 4, 5, 6, 7");
          const QStringList booked = f.rows(kept);
          f.c().Execute(QStringLiteral("DROP TABLE IF EXISTS tbUploadOpenItem"));
          f.c().Execute(QStringLiteral("DELETE FROM SchemaStep WHERE Version = 1840"));
          f.c().Execute(QStringLiteral("DELETE FROM tbUploadDischargeAccount"));
          schema::upgrade(f.c());
          QCOMPARE(f.rows(kept), booked);
        }
        hospital::saveCompanyReceivable(f.c(), QStringLiteral("C007"), QStringLiteral("1031"),
                                    database::LoadedRecord::read(f.c(), {hospital::companyReceivableRecord(QStringLiteral("C007"))}));
        t.paid("NR-C7", t.on(21), "600.00", "C007");
        t.post(4, t.on(21));
        break;
      case Change::CompanyRelinkedAfterTheTakeBack:
        t.paid("NR-C7", t.on(21), "1000.00", "C007");
        t.post(4, t.on(21));
        t.cancelled("NR-C7", t.on(47));
        t.post(4, t.on(47));
        hospital::saveCompanyReceivable(f.c(), QStringLiteral("C007"), QStringLiteral("1031"),
                                    database::LoadedRecord::read(f.c(), {hospital::companyReceivableRecord(QStringLiteral("C007"))}));
        t.post(4, t.on(21));
        break;
      case Change::ReceiptRenumberedAfterTheTakeBack:
        f.charge("CS1", 1, "9001", "RB", "", "1000.00", t.on(0));
        t.post(1, t.on(0));
        t.paid("NR-P1", t.on(5), "300.00");
        t.post(4, t.on(5));
        t.cancelled("NR-P1", t.on(8));
        t.post(4, t.on(8));
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET ORNo = 'NR-P2' WHERE ORNo = 'NR-P1'"));
        QVERIFY(f.post(4, true, t.on(5)).batch.isEmpty());
        break;
      case Change::ReceiptMovedPastTheDischarge:
        f.charge("CS1", 1, "9001", "RB", "", "1000.00", t.on(0));
        t.discharged("9001", t.on(2));
        t.bill("9001", 1, "", "1000.00");
        t.paid("NR-P1", t.on(1), "300.00");
        t.post(1, t.on(0));
        t.post(4, t.on(1));
        t.post(2, t.on(2));
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET TransDate = ? WHERE ORNo = 'NR-P1'"), {t.on(5)});
        QVERIFY(f.post(4, true, t.on(1)).batch.isEmpty());
        t.post(4, t.on(5));
        break;
      case Change::ReceiptDayBookedAfterTheDischarge: {
        t.paidBeforeTheDischarge();
        t.post(2, t.on(12));
        // The payment not booked yet, the books owe the whole share.
        QCOMPARE(t.moved(t.start, t.on(60)), QStringList{"1031|10000000"});
        t.post(4, t.on(7));
        const QString paid = t.checkMonths({{"1030|7000000"}, {"1031|7000000"}});
        QVERIFY2(paid.isEmpty(), qPrintable(paid));
        t.cancelled("NR-P1", t.on(8));
        t.post(2, t.on(12));
        // Its take-back not booked yet, the payment still relieves the share.
        QCOMPARE(t.moved(t.start, t.on(60)), QStringList{"1031|7000000"});
        t.post(4, t.on(8));
        break;
      }
      case Change::ReceiptCancelledAfterTheDischarge:
        t.paidBeforeTheDischarge();
        t.post(4, t.on(7));
        t.cancelled("NR-P1", t.on(15));
        t.post(4, t.on(15));
        QCOMPARE(t.moved(t.start, t.on(60)), QStringList{"1030|10000000"});
        t.post(2, t.on(12));
        break;
      case Change::WholeSharePaidBeforeTheDischarge:
        t.newDischargeAccount();
        f.charge("CS1", 1, "9001", "RB", "", "1500.00", t.on(0));
        t.paid("NR-P1", t.on(1), "1500.00");
        t.discharged("9001", t.on(2));
        t.bill("9001", 1, "", "1500.00");
        t.post(1, t.on(0));
        t.post(4, t.on(1));
        t.post(2, t.on(2));
        f.setting("DISCHARGECODE", "1036");
        f.charge("CS2", 1, "9001", "LB", "", "200.00", t.on(4));
        t.post(1, t.on(4));
        t.paid("NR-P2", t.on(15), "200.00");
        t.post(4, t.on(15));
        break;
      case Change::DischargeAccountChangedThenChargesBookedAgain:
        t.newDischargeAccount();
        f.charge("CS1", 1, "9001", "RB", "", "1500.00", t.on(0));
        t.discharged("9001", t.on(2));
        t.bill("9001", 1, "", "1500.00");
        t.paid("NR-P1", t.on(3), "500.00");
        t.post(1, t.on(0));
        t.post(2, t.on(2));
        t.post(4, t.on(3));
        f.setting("DISCHARGECODE", "1036");
        t.post(1, t.on(0));
        t.paid("NR-P2", t.on(15), "1000.00");
        t.post(4, t.on(15));
        break;
      case Change::ReceiptRenumberedThenItsDischargeBookedAgain:
        t.dischargedOnTheThird("1000.00", "300.00");
        t.paid("NR-P1", t.on(5), "1300.00");
        t.post(4, t.on(5));
        f.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET ORNo = 'NR-P2' WHERE ORNo = 'NR-P1'"));
        f.charge("CS3", 1, "9001", "LB", "", "200.00", t.on(2));
        t.recompute();
        t.post(1, t.on(2));
        t.cancelled("NR-P2", t.on(8));
        t.post(4, t.on(8));
        break;
      case Change::CollectionDeletedFromItsBookAfterTheCancel: {
        t.paidBeforeTheDischarge();
        t.post(4, t.on(7));
        t.post(2, t.on(12));
        t.cancelled("NR-P1", t.on(8));
        books::journal::BatchEntry e;
        e.book = QStringLiteral("CR");
        e.batch = f.one("SELECT Batch FROM CRB WHERE BatchType = '4' AND BatchDate = ? AND Cancelled = 0", {t.on(7)});
        const QString discharge = t.liveBatch(2, t.on(12));
        f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 1 WHERE Batch = ?"), {discharge});
        e.rowVersion = books::journal::currentVersion(f.c(), e.book, e.batch);
        QString refused;
        try {
          books::journal::removeBatch(f.c(), e);
        } catch (const books::journal::BatchRefusal& r) {
          refused = r.text;
        }
        QCOMPARE(refused, QString("Batch %1 (Discharged Patient of %2) relies on what batch %3 booked, and it is "
                                  "posted: unpost it, then delete batch %3.")
                              .arg(discharge, database::uploadDayText(t.on(12)), e.batch));
        QCOMPARE(f.one("SELECT COUNT(*) FROM CRB WHERE Batch = ?", {e.batch}), QString("1"));
        f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 0 WHERE Batch = ?"), {discharge});
        // The discharge is booked again under the clerk who deletes the
        // collection, not the one who booked it.
        e.userCode = QStringLiteral("E0002");
        books::journal::removeBatch(f.c(), e);
        QCOMPARE(f.one("SELECT Encoder FROM AR WHERE Batch = ?", {discharge}), QString("E0002"));
        QCOMPARE(t.moved(t.start, t.on(60)), QStringList{"1031|10000000"});
        QVERIFY(f.post(4, true, t.on(7)).batch.isEmpty());
        break;
      }
      case Change::DischargeSetBackThenAnotherPatientsLaterCharge:
      case Change::DischargeSetBackThenItsOwnLaterChargeChanged: {
        const bool own = change == Change::DischargeSetBackThenItsOwnLaterChargeChanged;
        t.dischargedBeforeABookedDay();
        if (own) {
          f.c().Execute(QStringLiteral("UPDATE BILLING.tbCharges SET NetAmount = ? WHERE ChargeSlip = 'CS2'"),
                        {db::Params::money(Currency::parse(QStringLiteral("600.00")))});
        } else {
          t.admitted("9002");
          f.charge("CS9", 1, "9002", "LB", "", "100.00", t.on(5));
        }
        t.recompute();
        QCOMPARE(f.one("SELECT Amount FROM BILLING.tbPatientBill WHERE IDNum = '9001'"),
                 QString(own ? "16000000" : "15000000"));
        t.post(1, t.on(5));
        t.post(2, t.on(3));
        t.paid("NR-P1", t.on(8), own ? "1600.00" : "1500.00");
        t.post(4, t.on(8));
        break;
      }
      case Change::LateChargeInAClosedMonth: {
        f.charge("CS1", 1, "9001", "RB", "", "1000.00", t.on(0));
        t.post(1, t.on(0));
        f.c().Call(QStringLiteral("sp_PostGLtoGL"), {dates::period(t.on(0)), QStringLiteral("AR"), QStringLiteral("E0001")});
        f.charge("CS2", 1, "9001", "LB", "", "100.00", t.on(5));
        QVERIFY(!f.refusal([&] { f.post(1, true, t.on(5)); }).isEmpty());
        t.discharged("9001", t.on(16));
        t.bill("9001", 1, "", "1100.00");
        QCOMPARE(f.refusal([&] { f.post(2, true, t.on(16)); }),
                 QString("The debits (1,100.00) and credits (1,000.00) of 5 Apr 2026 differ: the day cannot be posted. "
                         "Admission 9001 (DELA CRUZ, JUAN): the bill comes to 1,100.00 and the books hold 1,000.00 of "
                         "its charges; the charges of 25 Mar 2026 (100.00, the books hold 0.00) lie in a closed month "
                         "and are not in the books: recompute the bill (Check for incomplete data...) to leave them "
                         "out, then post this day again."));
        t.recompute();
        QCOMPARE(f.one("SELECT Amount FROM BILLING.tbPatientBill WHERE IDNum = '9001'"), QString("10000000"));
        t.post(2, t.on(16));
        t.paid("NR-P1", t.on(18), "1000.00");
        t.post(4, t.on(18));
        break;
      }
      case Change::DischargeMovedToALaterDay: {
        t.newDischargeAccount();
        t.patientDischarged("1000.00");
        f.setting("DISCHARGECODE", "1036");
        t.discharged("9001", t.on(4));
        const QString first = t.liveBatch(2, t.on(2));
        f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 1 WHERE Batch = ?"), {first});
        QCOMPARE(f.refusal([&] { f.post(2, true, t.on(4)); }),
                 QString("Admission 9001 (DELA CRUZ, JUAN) is still discharged on 22 Mar 2026 by batch %1, which is "
                         "posted: unpost batch %1, then post this day again.")
                     .arg(first));
        f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 0 WHERE Batch = ?"), {first});
        t.post(2, t.on(4));
        QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadOpenItem o JOIN AR h ON h.Batch = o.Batch AND h.Cancelled = 0 "
                       "WHERE o.BookCode = 'AR' AND h.BatchType = '2' AND o.IDNum = '9001' AND o.Item = 'CLOSING'"),
                 QString("1"));
        t.paid("NR-P1", t.on(8), "1000.00");
        t.post(4, t.on(8));
        break;
      }
      case Change::CompanyRelinkedBeforeTheUpgrade:
        t.companyDischarged("1600.00", "600.00", "1000.00");
        f.c().Execute(QStringLiteral("DROP TABLE IF EXISTS tbUploadOpenItem"));
        f.c().Execute(QStringLiteral("DELETE FROM SchemaStep WHERE Version = 1840"));
        f.c().Execute(QStringLiteral("DELETE FROM tbUploadDischargeAccount"));
        f.c().Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoCompany SET ARGL = '1031' WHERE AccountNum = 'C007'"));
        schema::upgrade(f.c());
        QCOMPARE(f.rows("SELECT AccountNum, AccountCode, Amount FROM tbUploadOpenItem WHERE Item = 'SHARE' ORDER BY 1"),
                 QStringList({"|1031|10000000", "C007|1033|6000000"}));
        t.paid("NR-C7", t.on(21), "600.00", "C007");
        t.post(4, t.on(21));
        break;
    }
    const QString months = t.checkMonths(owed, change != Change::LateChargeInAClosedMonth);
    QVERIFY2(months.isEmpty(), qPrintable(months));
  }

  // A closed month is never booked again, and nothing waits on booking it
  // again: what the hospital changes there afterwards is booked by the open
  // day that holds it, else by the first open day of its kind, whose batch
  // names the closed day it corrects. Each case closes the start's month (its batches posted) and
  // ends with every receivable account equal to what is owed, the closed
  // month as it was booked (1031 the discharge account, 1033 company
  // C007's account before it is moved to 1036).
  void closedMonth_data() {
    QTest::addColumn<ClosedChange>("change");
    QTest::addColumn<QList<QStringList>>("owed");
    // 2,500.00 charged; C007 pays 1,000.00 on account on the 28th (on
    // 1033); the month is closed and C007 moved to 1036; the patient is
    // discharged next month, C007's share 1,000.00, the patient's 1,500.00:
    // the first open collection day moves the payment to 1036.
    QTest::newRow("company paid on account, the month closed, the company re-linked, then discharged")
        << ClosedChange::CompanyPaidThenClosedAndRelinked
        << QList<QStringList>{{"1030|25000000", "1033|-10000000"}, {"1031|15000000"}};
    // 1,000.00 charged, discharged next month and paid then (booked); the
    // hospital sets the discharge back into the closed month (that day is
    // refused) and the discharge day is booked again: it keeps the patient.
    QTest::newRow("discharge set back into a closed month") << ClosedChange::DischargeSetBackIntoAClosedMonth
                                                            << QList<QStringList>{{"1030|10000000"}, {}};
    // 1,000.00 charged, 300.00 paid on the 25th and 100.00 on the 28th (both
    // days booked); the month closed, the hospital cancels the 300.00 with
    // the 28th's date: the first open collection day takes it back.
    QTest::newRow("receipt cancelled with a closed day's date") << ClosedChange::ReceiptCancelledOnAClosedDay
                                                                << QList<QStringList>{{"1030|6000000"}, {"1030|9000000"}};
  }
  void closedMonth() {
    QFETCH(ClosedChange, change);
    QFETCH(QList<QStringList>, owed);
    Receivables t;
    UploadFixture& f = t.f;
    const QDate open = t.nextMonth();
    QDate closedDay;  // the closed day the first open day's batch corrects
    QString openBatch;
    switch (change) {
      case ClosedChange::CompanyPaidThenClosedAndRelinked: {
        t.newDischargeAccount();
        f.charge("CS1", 1, "9001", "RB", "", "2500.00", t.on(0));
        t.post(1, t.on(0));
        closedDay = t.on(8);
        t.paid("NR-C7", closedDay, "1000.00", "C007");
        t.post(4, closedDay);
        t.closeMonthOf(t.start);
        hospital::saveCompanyReceivable(
            f.c(), QStringLiteral("C007"), QStringLiteral("1036"),
            database::LoadedRecord::read(f.c(), {hospital::companyReceivableRecord(QStringLiteral("C007"))}));
        t.discharged("9001", open.addDays(4));
        t.bill("9001", 1, "C007", "1000.00");
        t.bill("9001", 2, "", "1500.00");
        t.post(2, open.addDays(4));
        openBatch = f.one("SELECT Batch FROM CRB WHERE BatchType = '4' AND BatchDate = ? AND Cancelled = 0", {open});
        break;
      }
      case ClosedChange::DischargeSetBackIntoAClosedMonth: {
        f.charge("CS1", 1, "9001", "RB", "", "1000.00", t.on(0));
        t.post(1, t.on(0));
        const QDate discharge = open.addDays(2);
        t.discharged("9001", discharge);
        t.bill("9001", 1, "", "1000.00");
        t.post(2, discharge);
        t.paid("NR-P1", discharge.addDays(1), "1000.00");
        t.post(4, discharge.addDays(1));
        t.closeMonthOf(t.start);
        closedDay = t.on(8);
        t.discharged("9001", closedDay);
        QCOMPARE(f.refusal([&] { f.post(2, true, closedDay); }),
                 database::closedMonthMessage(QStringLiteral("AR"), dates::period(closedDay)));
        t.post(2, discharge);
        openBatch = t.liveBatch(2, discharge);
        break;
      }
      case ClosedChange::ReceiptCancelledOnAClosedDay: {
        f.charge("CS1", 1, "9001", "RB", "", "1000.00", t.on(0));
        t.post(1, t.on(0));
        t.paid("NR-P1", t.on(5), "300.00");
        t.post(4, t.on(5));
        closedDay = t.on(8);
        t.paid("NR-P2", closedDay, "100.00");
        t.post(4, closedDay);
        t.closeMonthOf(t.start);
        t.cancelled("NR-P1", closedDay);
        // Listed as waiting on the first open day, never on the closed one.
        const db::Recordset waiting = f.c().Call(QStringLiteral("sp_Upload_TakeBacksWaiting"));
        QCOMPARE(waiting.Text("ReceiptNum"), QString("NR-P1"));
        QCOMPARE(waiting.Text("Incomplete"),
                 QString("Cancelled on %1 after its day was booked; %2 is closed, so Cashier Collection of %3 takes it "
                         "back when that day is put to the book (300.00).")
                     .arg(database::uploadDayText(closedDay), closedDay.toString(QStringLiteral("MMMM yyyy")),
                          database::uploadDayText(open)));
        t.post(4, open);
        QCOMPARE(f.c().Call(QStringLiteral("sp_Upload_TakeBacksWaiting")).Eof(), true);
        openBatch = f.one("SELECT Batch FROM CRB WHERE BatchType = '4' AND BatchDate = ? AND Cancelled = 0", {open});
        break;
      }
    }
    QVERIFY(!openBatch.isEmpty());
    const QString particular = f.one(
        QStringLiteral("SELECT Particular FROM %1 WHERE Batch = ?")
            .arg(change == ClosedChange::DischargeSetBackIntoAClosedMonth ? QStringLiteral("AR") : QStringLiteral("CRB")),
        {openBatch});
    QVERIFY2(particular.endsWith(QStringLiteral("corrects closed ") + database::uploadDayText(closedDay)),
             qPrintable(particular));
    const QString months = t.checkMonths(owed);
    QVERIFY2(months.isEmpty(), qPrintable(months));
  }

  // The reads a day's booking makes to find what relies on it go by the
  // day's own admissions, never through the history of open items: a
  // charges day's discharges, a discharge day's collections.
  void reliersFoundByTheAdmission_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("discharges reading a charges day") << database::dischargesReadingChargesSql();
    QTest::newRow("collections reading a discharge day") << QString();
    QTest::newRow("collections taking back a collection's receipts") << database::collectionsTakingBackSql();
    QTest::newRow("discharges moving a collection's payments") << database::dischargesMovingPaymentsSql();
    QTest::newRow("discharges of a discharge's admissions")
        << QStringLiteral("SELECT * FROM %1 x").arg(database::dischargesOfTheSameAdmissionsSql());
  }
  void reliersFoundByTheAdmission() {
    QFETCH(QString, sql);
    test::TestDatabase db(test::TestDatabase::Schema);
    if (sql.isEmpty()) sql = database::collectionsReadingSharesSql(*db.operator->());
    QVERIFY(db->OpenRecordset(sql, {QStringLiteral("B100001")}).Eof());
    if (db->isPostgres()) return;  // its plan follows the counts it keeps
    QStringList plan;
    for (auto rs = db->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {QStringLiteral("B100001")}); !rs.Eof();
         rs.MoveNext())
      plan << rs.Text(QStringLiteral("detail"));
    const QString steps = plan.join(u'\n');
    // The batch's own items or marks by its key, every other one by the
    // admission or the receipt.
    const bool marks = sql.contains(QLatin1String("tbAcctgLink"));
    QVERIFY2(steps.contains(marks ? QLatin1String("(BATCHNO=? AND BookCode=?)")
                                  : QLatin1String("(BookCode=? AND Batch=? AND Item=?)")) &&
                 steps.contains(marks ? QLatin1String("(RefNum=?") : QLatin1String("(IDNum=?")) &&
                 !steps.contains(QLatin1String("SCAN d")) && !steps.contains(QLatin1String("SCAN t")) &&
                 !steps.contains(QLatin1String("SCAN h")),
             qPrintable(steps));
  }

  // A day booked again whose change a posted batch relied on is refused,
  // naming the batch; nothing is written.
  void postedRelyingBatchRefusesTheDay() {
    Receivables t;
    UploadFixture& f = t.f;
    t.dischargedOnTheThird("1000.00", "300.00");
    const QString discharge = t.liveBatch(2, t.on(2));
    f.c().Execute(QStringLiteral("UPDATE AR SET Posted = 1 WHERE Batch = ?"), {discharge});
    const QString charges = t.liveBatch(1, t.on(2));
    const QStringList before = f.rows("SELECT Code, Debit, Credit FROM ARDT WHERE Batch = ? ORDER BY SeqNo", {charges});
    f.charge("CS3", 1, "9001", "LB", "", "200.00", t.on(2));
    t.recompute();
    QCOMPARE(f.refusal([&] { f.post(1, true, t.on(2)); }),
             QString("Batch %1 of %2 relieves what this day books, and it is posted: unpost it first.")
                 .arg(discharge, database::uploadDayText(t.on(2))));
    QCOMPARE(f.rows("SELECT Code, Debit, Credit FROM ARDT WHERE Batch = ? ORDER BY SeqNo", {charges}), before);
    // A day booked again that changes nothing the posted batch read goes
    // through: a later day, and the charges it relied on booked again after
    // the discharge account moved (the discharge is read again with the
    // accounts it booked on, and nothing moves).
    f.charge("CS4", 1, "9001", "LB", "", "75.00", t.on(5));
    t.post(1, t.on(5));
    f.c().Execute(QStringLiteral("DELETE FROM BILLING.tbCharges WHERE ChargeSlip = 'CS3'"));
    t.recompute();
    const QString lines = "SELECT Code, Debit, Credit FROM ARDT WHERE Batch = ? ORDER BY SeqNo";
    const QStringList discharged = f.rows(lines, {discharge});
    t.newDischargeAccount();
    f.setting("DISCHARGECODE", "1036");
    t.post(1, t.on(0));
    t.post(1, t.on(2));
    QCOMPARE(f.rows(lines, {discharge}), discharged);
    QCOMPARE(f.rows(lines, {charges}), before);
  }

  // Refusals that name the document, the patient and the next step: a
  // charges day whose dependant discharge no longer balances (a late charge
  // the bill does not hold yet) names the discharge batch, the patient and
  // "recompute the bill, then book the discharge", which posting the day
  // again then does; a discharge dated before its admission says so.
  void refusalsNameTheNextStep_data() {
    QTest::addColumn<bool>("beforeAdmission");
    QTest::newRow("dependant discharge no longer balances") << false;
    QTest::newRow("discharged before the admission") << true;
  }
  void refusalsNameTheNextStep() {
    QFETCH(bool, beforeAdmission);
    Receivables t;
    UploadFixture& f = t.f;
    if (beforeAdmission) {
      f.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, "
                                   "DcrDate) VALUES ('9002', 'REYES', 'ANA', 'I', ?, ?)"),
                    {QDateTime(t.on(9), QTime(8, 0)), QDateTime(t.on(7), QTime(15, 30))});
      f.charge("CS9", 1, "9002", "RB", "", "400.00", t.on(9));
      t.bill("9002", 1, "", "400.00");
      QCOMPARE(f.refusal([&] { f.post(2, true, t.on(7)); }),
               QString("Admission 9002 (REYES, ANA) is discharged on %1, before the patient was admitted on %2: have "
                       "the hospital correct the discharge or admission date, then retrieve the day again.")
                   .arg(database::uploadDayText(t.on(7)), database::uploadDayText(t.on(9))));
      return;
    }
    t.dischargedOnTheThird("1000.00", "300.00");
    const QString discharge = t.liveBatch(2, t.on(2));
    const QString lines = "SELECT Code, Debit, Credit FROM ARDT WHERE Batch = ? ORDER BY SeqNo";
    const QStringList before = f.rows(lines, {discharge});
    f.charge("CS3", 1, "9001", "LB", "", "200.00", t.on(2));
    QCOMPARE(f.refusal([&] { f.post(1, true, t.on(2)); }),
             QString("Booking this day books again batch %1 (Discharged Patient of %2), which relieves what it books, "
                     "and the bill of DELA CRUZ, JUAN (admission 9001) no longer adds up to the charges: recompute "
                     "the bill, then book the discharge: posting this day again books it.")
                 .arg(discharge, database::uploadDayText(t.on(2))));
    QCOMPARE(f.rows(lines, {discharge}), before);
    t.recompute();
    t.post(1, t.on(2));
    QCOMPARE(t.checkMonths({{"1031|15000000"}}), QString());
  }

  // A discharge batch deleted from the AR book window takes what the
  // upload kept of it along: no open item stays, no account is kept in use
  // by it, and posting the day again keeps as many as the first time.
  void batchDeletedFromTheBookWindow() {
    Receivables t;
    UploadFixture& f = t.f;
    t.companyDischarged("2500.00", "1000.00", "1500.00");
    QString booked;
    for (int round = 0; round < 3; ++round) {
      books::journal::BatchEntry e;
      e.book = QStringLiteral("AR");
      e.batch = t.liveBatch(2, t.on(2));
      e.rowVersion = books::journal::currentVersion(f.c(), e.book, e.batch);
      books::journal::removeBatch(f.c(), e);
      QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadDischargeAccount"), QString("0"));
      const db::Recordset uses = database::UseList::of(QStringLiteral("account")).find(f.c(), QStringLiteral("1033"));
      for (const db::Row& r : uses.Rows())
        QVERIFY2(r.value(0).toString() != QLatin1String("Hospital upload batches"), qPrintable(r.value(1).toString()));
      QCOMPARE(f.one("SELECT COUNT(*) FROM tbUploadOpenItem WHERE BookCode = 'AR' AND Batch = ?", {e.batch}),
               QString("0"));
      t.post(2, t.on(2));
      const QString items = f.one("SELECT COUNT(*) FROM tbUploadOpenItem");
      if (round > 0) QCOMPARE(items, booked);
      booked = items;
    }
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
