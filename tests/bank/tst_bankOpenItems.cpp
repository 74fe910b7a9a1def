// The open items of a bank account (other outstanding credits, deposits in
// transit) read from the clearing rows kept for every bank line, compared
// with the same lists read from the account's whole history of lines, on a
// random ledger: documents of every book, cancelled ones, checks (cancelled,
// voided with their adjusting JV), clearings before and after each day.
#include <QRandomGenerator>
#include <QtTest>

#include "TestDb.h"
#include "TestMain.h"
#include "bank/data/BankRecon.h"
#include "books/journal/data/JournalSave.h"
#include "database/BankLines.h"
#include "platform/db/Connection.h"

using namespace orv;
using db::Params;

namespace {

// The lists as they were read before the clearing rows: every line of the
// account through vwBankTransactions.
db::Recordset openItemsReference(db::Connection& c, const QString& account, const QDate& asOf, bool credits) {
  const QString amount = credits ? QStringLiteral("Credit - Debit") : QStringLiteral("Debit - Credit");
  return c.OpenRecordset(QStringLiteral("SELECT DocDate, DocSource, DocNum, OrigDocNum, SeqNo, Particular, %1 AS Amount"
                                        " FROM vwBankTransactions WHERE Acct = ? AND DocSource <> 'CHECK' AND %1 > 0"
                                        " AND DocDate <= ? AND (Date_Cleared IS NULL OR Date_Cleared > ?)")
                             .arg(amount),
                         Params{account, asOf, asOf});
}

// A list's rows as sorted text, and its total last.
QStringList openItemsRows(const db::Recordset& rs) {
  QStringList out;
  Currency sum;
  for (const db::Row& r : rs.Rows()) {
    const Currency amount = Currency::fromVariant(r.value(6), true);
    sum = sum + amount;
    out << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(r.value(0).toDate().toString(Qt::ISODate), r.value(1).toString().toUpper(), r.value(2).toString(),
                    r.value(4).toString(), r.value(5).toString(), amount.format(QStringLiteral("0.0000")));
  }
  out.sort();
  out << QStringLiteral("total ") + sum.format(QStringLiteral("0.0000"));
  return out;
}

QStringList openItemsNow(db::Connection& c, const QString& account, const QDate& asOf, bool credits) {
  const bank::recon::BankList list =
      credits ? bank::recon::otherOutstanding(c, account, asOf) : bank::recon::depositsInTransit(c, account, asOf);
  QStringList rows = openItemsRows(c.OpenRecordset(list.sql, list.params));
  // The figure is the list's total.
  rows.last() += QStringLiteral(" / ") + bank::recon::total(c, list).format(QStringLiteral("0.0000"));
  return rows;
}

QStringList openItemsBefore(db::Connection& c, const QString& account, const QDate& asOf, bool credits) {
  QStringList rows = openItemsRows(openItemsReference(c, account, asOf, credits));
  rows.last() += QStringLiteral(" / ") + rows.last().mid(6);
  return rows;
}

// A random ledger on the bank account 1022 (bank 2), the account 1110 (no
// bank yet) and two others, January to April 2024, with clearing rows as
// the clearing window leaves them (for some lines only, none for the rest).
class OpenItemsLedger {
 public:
  OpenItemsLedger(db::Connection& c, quint32 seed) : c_(c), random_(seed) {}

  QDate day(int from = 0) { return QDate(2024, 1, 1).addDays(from + int(random_.bounded(120 - from))); }
  bool chance(int percent) { return int(random_.bounded(100)) < percent; }

  void fill(int documents) {
    c_.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                              " VALUES (2, 'METROBANK', '1022', 'A', '', 1)"));
    for (int n = 1; n <= documents; ++n) document(database::ledgerBooks()[random_.bounded(5)], n);
  }

  // One document of a book with one to three lines, some of them cleared.
  void document(const database::LedgerBook& b, int n) {
    const QString number = QStringLiteral("%1-%2").arg(QLatin1String(b.book)).arg(n, 4, 10, QLatin1Char('0'));
    const QDate date = day();
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    c_.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, Period, Posted, Cancelled) VALUES (?, ?, ?, ?, ?)")
                   .arg(QLatin1String(b.header), QLatin1String(b.key), QLatin1String(b.date)),
               Params{number, date, period, chance(70) ? 1 : 0, chance(10) ? 1 : 0});
    const QString codes[] = {QStringLiteral("1022"), QStringLiteral("1022"), QStringLiteral("1110"),
                             QStringLiteral("6100"), QStringLiteral("2010")};
    const int lines = 1 + int(random_.bounded(3));
    for (int seq = 1; seq <= lines; ++seq) {
      const QString code = codes[random_.bounded(5)];
      const QVariant amount = Params::money(Currency::parse(QString::number(1 + random_.bounded(90000)) +
                                                            QStringLiteral(".") +
                                                            QString::number(random_.bounded(100))));
      const bool debit = chance(50);
      c_.Execute(QStringLiteral("INSERT INTO %1 (%2, SeqNo, Code, Description, Debit, Credit, Period)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?)")
                     .arg(QLatin1String(b.lines), QLatin1String(b.key)),
                 Params{number, seq, code, QStringLiteral("Line %1 of %2").arg(seq).arg(number), debit ? amount : 0,
                        debit ? 0 : amount, period});
      if (QLatin1String(b.book) == QLatin1String("CD") && !debit && code == QLatin1String("1022") && chance(70))
        check(number, date, amount);
      if (chance(55))
        c_.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Date_Cleared) VALUES (?, ?, ?, ?)"),
                   Params{QLatin1String(b.book), number, seq, chance(10) ? QVariant() : QVariant(day())});
    }
  }

  // A check of a voucher: some cancelled, some voided by a JV whose line on
  // the bank only reverses it.
  void check(const QString& cv, const QDate& date, const QVariant& amount) {
    QVariant adjusted, batch;
    if (chance(20)) {
      adjusted = day(int(QDate(2024, 1, 1).daysTo(date)));
      batch = QStringLiteral("JV-V%1").arg(cv);
      c_.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, Period, Posted) VALUES (?, ?, ?, 1)"),
                 Params{batch, adjusted, adjusted.toDate().toString(QStringLiteral("yyyyMM"))});
      c_.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Code, Description, Debit, Credit) VALUES"
                                " (?, 1, '1022', 'Void', ?, 0), (?, 2, '2010', 'Void', 0, ?)"),
                 Params{batch, amount, batch, amount});
    }
    c_.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Amount, BankID, Cancelled,"
                              " Date_Cleared, Date_Adjusted, Batch, AdjustBook) VALUES (?, '1022', ?, ?, ?, 2, ?, ?, ?, ?, ?)"),
               Params{cv, QString::number(++checks_), date, amount, chance(10) ? 1 : 0, chance(50) ? QVariant(day()) : QVariant(),
                      adjusted, batch, batch.isNull() ? QVariant() : QVariant(QStringLiteral("JV"))});
  }

  QRandomGenerator& random() { return random_; }

 private:
  db::Connection& c_;
  QRandomGenerator random_;
  int checks_ = 0;
};

// Every Friday of the four months and each month's end and first day.
QList<QDate> openItemsDays() {
  QList<QDate> days;
  for (QDate d(2023, 12, 29); d <= QDate(2024, 5, 3); d = d.addDays(7)) days << d;
  for (int m = 1; m <= 4; ++m) days << QDate(2024, m, 1) << QDate(2024, m, 1).addMonths(1).addDays(-1);
  return days;
}

// The clearing window's list as shown, row by row in its order.
QStringList clearingListRows(const db::Recordset& rs) {
  QStringList out;
  for (const db::Row& r : rs.Rows())
    out << QStringLiteral("%1 | %2 %3 %4 | %5 %6 | %7 %8 %9 %10")
               .arg(r.value(0).toString(), r.value(1).toDate().toString(Qt::ISODate), r.value(2).toString(),
                    r.value(5).toDate().toString(Qt::ISODate),
                    Currency::fromVariant(r.value(3), true).format(QStringLiteral("0.0000")),
                    Currency::fromVariant(r.value(4), true).format(QStringLiteral("0.0000")), r.value(6).toString(),
                    r.value(7).toString(), r.value(8).toString(), r.value(9).toString());
  return out;
}

void compareOpenItems(db::Connection& c, const QString& account) {
  for (const QDate& asOf : openItemsDays()) {
    for (const bool credits : {true, false}) {
      const QStringList now = openItemsNow(c, account, asOf, credits);
      const QStringList before = openItemsBefore(c, account, asOf, credits);
      if (now != before) qWarning() << account << asOf << (credits ? "credits" : "debits") << now << before;
      QCOMPARE(now, before);
    }
    // The clearing window's list (open, or cleared on the day or later)
    // against the same read from the whole history.
    const bank::recon::BankList list = bank::recon::clearingList(c, account, asOf);
    const QStringList now = clearingListRows(c.OpenRecordset(list.sql, list.params));
    const QStringList before = clearingListRows(c.OpenRecordset(
        QStringLiteral("SELECT Particular, DocDate, OrigDocNum, Credit, Debit, Date_Cleared, DocSource, DocNum, SeqNo,"
                       " BankID FROM vwBankTransactions WHERE Acct = ? AND (Date_Cleared IS NULL OR Date_Cleared >= ?)"
                       " AND DocSource <> 'CHECK' AND DocNum IS NOT NULL ORDER BY DocDate, DocSource, OrigDocNum, SeqNo"),
        db::Params{account, asOf}));
    if (now != before) qWarning() << account << asOf << "clearing list" << now << before;
    QCOMPARE(now, before);
  }
}

}  // namespace

class TestBankOpenItems : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { ORV_REQUIRE_ENGINE(); }

  // The lists after the rows were added to an existing ledger (as the schema
  // step does), then after clearings changed, lines moved between accounts,
  // documents added, and the account 1110 made a bank's.
  void sameAsTheWholeHistory_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("ledger 1") << quint32(20240331);
    QTest::newRow("ledger 2") << quint32(7);
    QTest::newRow("ledger 3") << quint32(1022);
  }
  void sameAsTheWholeHistory() {
    QFETCH(quint32, seed);
    test::TestDatabase db;
    db::Connection& c = db.conn();
    OpenItemsLedger ledger(c, seed);
    ledger.fill(90);
    database::noteAccountBankLines(c);
    compareOpenItems(c, QStringLiteral("1022"));
    compareOpenItems(c, QStringLiteral("1110"));  // no bank's account: the whole history

    // Clearings set and taken back through the procedure.
    const db::Recordset lines = c.OpenRecordset(QStringLiteral(
        "SELECT Book, OrigDocNum, SeqNo, DocDate FROM vwBankTransactions WHERE Acct = '1022' AND DocSource <> 'CHECK'"
        " ORDER BY Book, OrigDocNum, SeqNo"));
    for (const db::Row& r : lines.Rows()) {
      if (!ledger.chance(40)) continue;
      const QVariant date = ledger.chance(50) ? QVariant() : QVariant(r.value(3).toDate().addDays(ledger.random().bounded(40)));
      c.Call(QStringLiteral("sp_ClearTransaction"), {r.value(0), r.value(1), r.value(2), date});
    }
    // Lines moved off the bank and onto it, and new documents, each written
    // as the writers of lines write them.
    for (const database::LedgerBook& b : database::ledgerBooks()) {
      const QString first = c.Scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE Code = '1022'")
                                         .arg(QLatin1String(b.key), QLatin1String(b.lines)))
                                .toString();
      const QString other = c.Scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE Code = '6100'")
                                         .arg(QLatin1String(b.key), QLatin1String(b.lines)))
                                .toString();
      c.Execute(QStringLiteral("UPDATE %1 SET Code = CASE WHEN Code = '1022' THEN '6100' ELSE '1022' END"
                               " WHERE %2 IN (?, ?) AND Code IN ('1022', '6100')")
                    .arg(QLatin1String(b.lines), QLatin1String(b.key)),
                Params{first, other});
      database::noteBankLines(c, QLatin1String(b.book), {first, other});
      for (int n = 0; n < 4; ++n) {
        const int number = 500 + n;
        ledger.document(b, number);
        database::noteBankLines(c, QLatin1String(b.book),
                                {QStringLiteral("%1-%2").arg(QLatin1String(b.book)).arg(number, 4, 10, QLatin1Char('0'))});
      }
    }
    // Checks changed after their lines' rows were written: some cancelled,
    // cancelled ones restored, some taken back to uncleared without their
    // lines' rows, one moved to another voucher's credit.
    c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1 - Cancelled WHERE CheckID % 3 = 0"));
    c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Cleared = NULL WHERE CheckID % 4 = 1"));
    c.Execute(QStringLiteral("UPDATE CHECKS SET CVNo = (SELECT MAX(L.CVNo) FROM CDBDT L WHERE L.Code = '1022'"
                             " AND L.Credit > 0) WHERE CheckID = (SELECT MIN(CheckID) FROM CHECKS WHERE Cancelled = 0)"));
    compareOpenItems(c, QStringLiteral("1022"));
    c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type) VALUES ('1110', 'SECOND BANK', 'AS')"));
    c.Call(QStringLiteral("sp_Update_Bank"), {QStringLiteral("NEW"), QStringLiteral("SECOND BANK"),
                                             QStringLiteral("1110"), QStringLiteral("A"), QString()});
    compareOpenItems(c, QStringLiteral("1022"));
    compareOpenItems(c, QStringLiteral("1110"));
  }

  // Lines on the bank written by the writers of lines (a journal batch, a
  // check voucher's lines in one call and in many, a payables voucher's)
  // become open items without anything else done.
  void writersOfLines() {
    test::TestDatabase db(test::TestDatabase::Demo);
    db::Connection& c = db.conn();
    const QDate date = test::TestDatabase::demoDate();
    const QString period = date.toString(QStringLiteral("yyyyMM"));
    const QVariant amount = Params::money(Currency::parse(QStringLiteral("250.5")));
    c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, Period) VALUES ('W-JV', ?, ?)"), Params{date, period});
    database::BatchLines batch{database::journalBook(QStringLiteral("JV")), QStringLiteral("W-JV"), date, {}};
    batch.lines << database::BatchLine{QStringLiteral("6790"), QString(), QStringLiteral("Charge"),
                                       Currency::parse(QStringLiteral("250.5")), Currency(), QString(), false, QString()}
                << database::BatchLine{QStringLiteral("1022"), QString(), QStringLiteral("Charge"), Currency(),
                                       Currency::parse(QStringLiteral("250.5")), QString(), false, QString()};
    database::writeBatchLines(c, batch);
    for (const char* cv : {"W-CD1", "W-CD2"})
      c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, Period, BankID) VALUES (?, ?, ?, 2)"),
                Params{QLatin1String(cv), date, period});
    c.Call(QStringLiteral("sp_Insert_CDBDT"),
           {QStringLiteral("W-CD1"), QString(), QStringLiteral("Debit memo"), 0, amount, period, 1, QStringLiteral("1022"), QString()});
    c.CallEach(QStringLiteral("sp_Insert_CDBDT"),
               {{QStringLiteral("W-CD2"), QString(), QStringLiteral("Fee"), amount, 0, period, 1, QStringLiteral("6790"), QString()},
                {QStringLiteral("W-CD2"), QString(), QStringLiteral("Fee"), 0, amount, period, 2, QStringLiteral("1022"), QString()}});
    for (const char* voucher : {"W-AP1", "W-AP2"})
      c.Execute(QStringLiteral("INSERT INTO AP (Voucher, VoucherDate, Period) VALUES (?, ?, ?)"),
                Params{QLatin1String(voucher), date, period});
    c.Call(QStringLiteral("sp_Insert_APDT"),
           {QStringLiteral("W-AP1"), QStringLiteral("1022"), QStringLiteral("Transfer"), 0, amount, period, 1});
    c.CallEach(QStringLiteral("sp_Insert_APDT"),
               {{QStringLiteral("W-AP2"), QStringLiteral("1022"), QStringLiteral("Transfer"), 0, amount, period, 1}});
    const bank::recon::BankList list = bank::recon::otherOutstanding(c, QStringLiteral("1022"), date);
    QStringList written;
    const db::Recordset rs = c.OpenRecordset(
        QStringLiteral("SELECT DocNum, SeqNo, Amount FROM (") + list.sql +
            QStringLiteral(") X WHERE DocNum LIKE 'W-%' ORDER BY DocNum"),
        list.params);
    for (const db::Row& r : rs.Rows())
      written << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(),
                                               Currency::fromVariant(r.value(2), true).format(QStringLiteral("0.00")));
    QCOMPARE(written, (QStringList{"W-AP1 1 250.50", "W-AP2 1 250.50", "W-CD1 1 250.50", "W-CD2 2 250.50",
                                   "W-JV 2 250.50"}));
    QCOMPARE(openItemsNow(c, QStringLiteral("1022"), date, true), openItemsBefore(c, QStringLiteral("1022"), date, true));
    QCOMPARE(openItemsNow(c, QStringLiteral("1022"), date, false), openItemsBefore(c, QStringLiteral("1022"), date, false));
  }
};

ORV_TEST_CLASS(TestBankOpenItems)
#include "tst_bankOpenItems.moc"
