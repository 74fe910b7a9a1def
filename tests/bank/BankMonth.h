/*
 * Fills a test database with one month of bank activity through a single call to fill, which
 * writes parameters, the bank, the prior reconciliation, vouchers with their checks, and journal
 * batches. Document numbers come from small formatting helpers, so a test can name a row without
 * repeating its literal. Journal batches go through batch, which writes header and lines and then
 * has noteBankLines add the clearing row. Clearing dates are set only after that, because the
 * updates need the row to exist.
 */
#pragma once
// The reconciliation month of the bank tests: bank 2 (account 1022), March
// 2024, February saved at 500,000.00. Ten checks, each paid by a posted
// check voucher; three outstanding at the month's end (3, 9 and 10, the
// last cleared on 2 April). Five deposits (CR batches), the last in
// transit. A bank charge of 350.00 in an unposted JV, cleared on 31 March.
#include <QDate>
#include <QString>

#include "database/BankLines.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::test {

// Worked totals: the checks sum to 160,083.04 and the deposits to 147,795.85, so posted entries
// move the book from 500,000.00 to 487,712.81. Items cleared by kEnd, the charge included, give
// 540,394.75 on the bank's side. Changing an amount or a clearing date shifts these figures.
struct BankMonth {
  static constexpr const char* kAccount = "1022";
  static inline const QDate kEnd{2024, 3, 31};
  // Entry n - 1 belongs to check n. The loops in fill use fixed bounds of 10 and 5, so a change in
  // either array's length needs the matching bounds changed too.
  static inline const char* const kChecks[] = {"12345.67", "8000.00", "25500.50", "3210.09", "47000.00",
                                               "1999.99",  "15750.25", "6400.00",  "9876.54", "30000.00"};
  static inline const char* const kDeposits[] = {"40000.00", "22150.75", "18300.00", "55000.00", "12345.10"};

  // CV "CV-0n", check "00000n" of bank 2, dated 1 March + n days.
  static QString cv(int n) { return QStringLiteral("CV-%1").arg(n, 2, 10, QLatin1Char('0')); }
  // Zero-padded to six digits: check(3) gives 000003 and check(10) gives 000010.
  static QString check(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }
  static QString deposit(int n) { return QStringLiteral("CR-%1").arg(n, 2, 10, QLatin1Char('0')); }
  static QString charge() { return QStringLiteral("JV-CHG"); }

  // `posting` changes only the parameter row; the Posted flags written below stay the same either
  // way.
  static void fill(db::Connection& c, bool posting = true) {
    // Deleting first leaves one row for this code, whatever the database held before.
    c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLETRANSACTIONPOSTING'"));
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLETRANSACTIONPOSTING', ?, '')"),
              db::Params{posting ? QStringLiteral("Y") : QStringLiteral("N")});
    // An existing bank 2 is kept as it stands. The inserts below have no such check, so fill
    // expects a database without this month's documents.
    if (!c.Scalar(QStringLiteral("SELECT BankID FROM BANK WHERE BankID = 2")).isValid())
      c.Execute(QStringLiteral("INSERT INTO BANK (BankID, Description, Acct, Status, ChkReportName, CheckNo)"
                               " VALUES (2, 'METROBANK', '1022', 'A', '', 11)"));
    c.Execute(QStringLiteral("INSERT INTO BANKRECON (Period, GLBank, BalancePerBook, ReportDate, LastEditedBy)"
                             " VALUES ('202402', '1022', ?, ?, 'E0001')"),
              db::Params{db::Params::money(Currency::parse(QStringLiteral("500000"))), QDate(2024, 2, 29)});
    for (int n = 1; n <= 10; ++n) {
      const Currency amount = Currency::parse(QString::fromLatin1(kChecks[n - 1]));
      const QDate date(2024, 3, n + 1);
      c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Payee, Period, Posted, BankID)"
                               " VALUES (?, ?, ?, ?, '202403', 1, 2)"),
                db::Params{cv(n), date, db::Params::money(amount), QStringLiteral("PAYEE %1").arg(n)});
      // Both lines carry the same amount, debit on 2010 and credit on 1022, so the voucher
      // balances. Its number is bound twice, once per row.
      c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period)"
                               " VALUES (?, 1, '2010', 'Payable', ?, 0, '202403'),"
                               " (?, 2, '1022', 'Metrobank', 0, ?, '202403')"),
                db::Params{cv(n), db::Params::money(amount), cv(n), db::Params::money(amount)});
      // Stays empty for checks 3 and 9. Check 10 does get a date, but one after kEnd, so code that
      // looks only for a missing date would not count it as outstanding in March.
      QVariant cleared;
      if (n == 10) cleared = QDate(2024, 4, 2);
      else if (n != 3 && n != 9) cleared = QDate(2024, 3, 28);
      c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                               " Posted, Date_Cleared) VALUES (?, '1022', ?, ?, ?, ?, 2, '202403', 1, ?)"),
                db::Params{cv(n), check(n), date, QStringLiteral("PAYEE %1").arg(n), db::Params::money(amount), cleared});
    }
    for (int n = 1; n <= 5; ++n) {
      const Currency amount = Currency::parse(QString::fromLatin1(kDeposits[n - 1]));
      // Deposits fall on 5, 10, 15, 20 and 25 March; the first four clear two days later, on 7,
      // 12, 17 and 22 March.
      const QDate date(2024, 3, 5 * n);
      batch(c, QStringLiteral("CRB"), deposit(n), date, true, QStringLiteral("Deposit %1").arg(n), amount, true);
      if (n < 5)
        c.Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = ? WHERE DocSource = 'CR' AND DocNum = ?"),
                  db::Params{date.addDays(2), deposit(n)});
    }
    batch(c, QStringLiteral("JV"), charge(), QDate(2024, 3, 30), false, QStringLiteral("Bank charge"),
          Currency::parse(QStringLiteral("350")), false);
    // Must follow the batch call above: run earlier, the update would match no row and the charge
    // would stay uncleared.
    c.Execute(QStringLiteral("UPDATE BankClearing SET Date_Cleared = ? WHERE DocSource = 'JV' AND DocNum = ?"),
              db::Params{kEnd, charge()});
    // The checks' vouchers were written here as rows: their clearing rows
    // as the voucher's save adds them.
    database::noteBankLines(c, QStringLiteral("CD"), [] {
      QStringList cvs;
      for (int n = 1; n <= 10; ++n) cvs << cv(n);
      return cvs;
    }());
  }

  // A batch of a journal book: line 1 on the bank (a debit when `intoBank`),
  // line 2 the other side.
  static void batch(db::Connection& c, const QString& book, const QString& number, const QDate& date, bool posted,
                    const QString& text, const Currency& amount, bool intoBank) {
    // A table name cannot be a bound parameter, so `book` is put into the SQL text itself and must
    // be a literal table name whose lines table has the same name plus DT.
    c.Execute(QStringLiteral("INSERT INTO %1 (Batch, BatchDate, Period, Particular, Posted) VALUES (?, ?, ?, ?, ?)")
                  .arg(book),
              db::Params{number, date, date.toString(QStringLiteral("yyyyMM")), text, posted ? 1 : 0});
    const QString lines = book + QStringLiteral("DT");
    const QVariant money = db::Params::money(amount);
    c.Execute(QStringLiteral("INSERT INTO %1 (Batch, SeqNo, Code, Description, Debit, Credit, Period)"
                             " VALUES (?, 1, '1022', ?, ?, ?, ?), (?, 2, ?, ?, ?, ?, ?)")
                  .arg(lines),
              db::Params{number, text, intoBank ? money : QVariant(0), intoBank ? QVariant(0) : money,
                         date.toString(QStringLiteral("yyyyMM")), number,
                         intoBank ? QStringLiteral("1110") : QStringLiteral("6100"), text,
                         intoBank ? QVariant(0) : money, intoBank ? money : QVariant(0),
                         date.toString(QStringLiteral("yyyyMM"))});
    // Its clearing row, as the batch's save adds it.
    database::noteBankLines(c, book == QLatin1String("CRB") ? QStringLiteral("CR") : book, {number});
  }
};

}  // namespace orv::test
