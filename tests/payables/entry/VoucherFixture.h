/*
 * Puts a demo database behind the program's global connection for one test, clears the demo's
 * payables vouchers and lets the test insert just the voucher, check and link rows it needs. The
 * fixture must exist before any program code runs, because it also resets the globals and loads
 * the parameters from that database. A check voucher goes in before its CD links, since link()
 * refreshes the open amounts of a voucher that cv() wrote. Results are turned into text lines, so
 * a test compares whole result sets at once.
 */
#pragma once
// The demo hospital as the voucher tests use it: the program's connection
// on a fresh database, scripted message boxes, and small writers of the
// rows a voucher's pay and advance figures come from.
#include <QDate>
#include <QtTest>

#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "VoucherRows.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Connection.h"

namespace orv::test {

// Amounts are written as text, so no floating-point literal stands between the test and the parsed
// value.
inline Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)); }

// Members are destroyed in reverse order: scope is built from prompts and so must stay below it,
// and the database outlives both.
struct VoucherFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  VoucherFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    clearDemoVouchers(c());
    // Deleting first leaves one row for this code whatever the demo holds. Account 1040 is also
    // the code advance() writes.
    c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ADVANCESTOSUPPLIERCODE'"));
    c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ADVANCESTOSUPPLIERCODE', '1040', '')"));
    // Loaded last, so that the parameter just inserted is among the values read.
    app::Parameters().LoadParameters();
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the connection
  // still exists.
  ~VoucherFixture() { db::setDBConnection(nullptr); }

  db::Connection& c() { return db.conn(); }

  // An AP voucher; a non-empty printed number goes to AP2.
  void ap(const QString& voucher, const QString& vendor, const char* amount, const QDate& date,
          const QString& printed = QString(), const QString& extra = QString()) {
    // The vendor is bound twice, the second time to look up the payee. A date of 2026-03-10 gives
    // due date 2026-04-09 and period 202603.
    c().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Amount, Payee, Period, Trade)"
                               " VALUES (?, ?, ?, ?, ?, (SELECT Company FROM VEND WHERE VendorID = ?), ?, 1)"),
                db::Params{voucher, vendor, date, date.addDays(30), db::Params::money(money(amount)), vendor,
                           date.toString(QStringLiteral("yyyyMM"))});
    // The extra text is spliced in as SQL assignments, for example "Posted = 1"; only the voucher
    // number is bound.
    if (!extra.isEmpty()) c().Execute(QStringLiteral("UPDATE AP SET ") + extra + QStringLiteral(" WHERE Voucher = ?"), {voucher});
    if (!printed.isEmpty())
      c().Execute(QStringLiteral("INSERT INTO AP2 (Voucher, PrintVoucher) VALUES (?, ?)"), {voucher, printed});
  }
  void invoice(const QString& voucher, int seq, const QString& number) {
    c().Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Invoice, SeqNo, Source) VALUES (?, ?, ?, 'AP')"),
                {voucher, number, seq});
  }
  // A check voucher of the payee; with `account` a debit line of `amount`
  // on it (an advance when it is the advances account).
  void cv(const QString& cvNo, const QString& vendor, const char* amount, const QDate& date,
          const QString& account = QString(), const QString& printed = QString()) {
    c().Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, VendorID, Payee, Period, Particular)"
                               " VALUES (?, ?, ?, ?, 'PAYEE', ?, ?)"),
                db::Params{cvNo, date, db::Params::money(money(amount)), vendor, date.toString(QStringLiteral("yyyyMM")),
                           QStringLiteral("Advance ") + cvNo});
    if (!account.isEmpty()) {
      c().Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Debit, Credit) VALUES (?, 1, ?, ?, 0)"),
                  db::Params{cvNo, account, db::Params::money(money(amount))});
      // Comes after the debit line is inserted, so the refresh sees it; without an account there
      // is neither line nor refresh.
      database::refreshCDOpenAmounts(c(), {cvNo});
    }
    if (!printed.isEmpty())
      c().Execute(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo) VALUES (?, ?)"), {cvNo, printed});
  }
  void check(const QString& cvNo, const QString& checkNo, const QString& state = QString()) {
    c().Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, CheckNo, BankID, Amount) VALUES (?, ?, 1, 0)"), {cvNo, checkNo});
    if (!state.isEmpty())
      c().Execute(QStringLiteral("UPDATE CHECKS SET ") + state + QStringLiteral(" WHERE CVNo = ? AND CheckNo = ?"),
                  {cvNo, checkNo});
  }
  void link(const QString& series, const QString& doc, const QString& voucher, const char* amount) {
    c().Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount) VALUES (?, ?, ?, ?)"),
                db::Params{doc, series, voucher, db::Params::money(money(amount))});
    // Only in series CD is the document a check voucher number whose open amounts can be
    // refreshed.
    if (series == QLatin1String("CD")) database::refreshCDOpenAmounts(c(), {doc});
  }
  void advance(const QString& cvNo, const QString& voucher, int seq, const char* amount) {
    c().Execute(QStringLiteral("INSERT INTO ADVANCES (CVNo, Voucher, Amount, SeqNo, Code, DocSource)"
                               " VALUES (?, ?, ?, ?, '1040', 'CD')"),
                db::Params{cvNo, voucher, db::Params::money(money(amount)), seq});
  }
  // The column values of a procedure's rows, "|" between fields; amounts
  // as plain decimals, dates ISO.
  static QStringList rows(const db::Recordset& rs, const QStringList& columns) {
    QStringList out;
    // Moving the cursor needs a non-const recordset, hence the copy; no rows give an empty list.
    db::Recordset r = rs;
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
      QStringList f;
      for (const QString& col : columns) f << r.Text(col);
      out << f.join(u'|');
    }
    return out;
  }
};

}  // namespace orv::test
