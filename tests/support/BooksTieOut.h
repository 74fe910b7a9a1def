#pragma once
// Tying the papers to the books (header only): closing a month as the
// accountant does, and the figures the papers are tied to, each summed
// from the books' own lines. The whole-program tests share it.
#include <QDate>
#include <QString>

#include "bank/clsBankRecon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"

namespace orv::test::tieout {

// The books a month closes, with their headers and lines: what each
// book's closing copies into the ledger.
struct Book {
  const char* code;
  const char* header;
  const char* lines;
  const char* key;
  const char* date;
};
inline constexpr Book kBooks[] = {{"AP", "AP", "APDT", "Voucher", "VoucherDate"},
                                  {"CD", "CDB", "CDBDT", "CVNo", "CVDate"},
                                  {"AR", "AR", "ARDT", "Batch", "BatchDate"},
                                  {"CR", "CRB", "CRBDT", "Batch", "BatchDate"},
                                  {"JV", "JV", "JVDT", "Batch", "BatchDate"}};

// Closes the month in every book as the README closes it, then saves each
// bank's reconciliation.
inline void closeEveryBook(db::Connection& c, const QString& period, const QString& user) {
  c.Call(QStringLiteral("sp_PostAPtoGL"), {period, user});
  c.Call(QStringLiteral("sp_PostCDBtoGL"), {period, user});
  for (const char* book : {"AR", "CR", "JV"}) c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QString::fromLatin1(book), user});
  for (auto b = c.OpenRecordset(QStringLiteral("SELECT Acct FROM BANK ORDER BY BankID")); !b.Eof(); b.MoveNext()) {
    bank::clsBankRecon recon;
    recon.Refresh(b.Text(0).trimmed(), period);
    recon.Save();
  }
}

// The fees the books have taken up on a fee account by the day that no
// voucher pays yet: the doctors' on 2021, the readers' on 2022. The aging
// and the schedule show only the fees on vouchers: this is the rest of the
// account.
inline Currency feesWaiting(db::Connection& c, const QString& code, const QDate& asOf) {
  if (code == QLatin1String("2021"))
    return c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbDoctorsFee WHERE TransDate <= ?"),
                           {asOf})
               .Money(0) -
           c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(x.Amount), 0) FROM PFVoucherDetails x "
                                          "JOIN AP a ON a.Voucher = x.PFVoucher JOIN PFVoucher v ON v.PFVoucher = x.PFVoucher "
                                          "WHERE a.Cancelled = 0 AND a.VoucherDate <= ? AND COALESCE(v.VoucherType, 'PF') = 'PF'"),
                           {asOf})
               .Money(0);
  if (code == QLatin1String("2022"))
    return c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0) FROM tbDailyReadersFee r "
                                          "WHERE ResultDate <= ? AND NOT EXISTS (SELECT 1 FROM AP a "
                                          "WHERE a.Voucher = r.Voucher AND a.Cancelled = 0 AND a.VoucherDate <= ?)"),
                           {asOf, asOf})
        .Money(0);
  return Currency();
}

// The sum of a column over a paper's rows, of one account when named.
inline Currency sumColumn(const db::Recordset& rows, const QString& column, const QString& account = QString()) {
  Currency total;
  for (auto r = rows; !r.Eof(); r.MoveNext())
    if (account.isEmpty() || r.Text(QStringLiteral("Account")).trimmed() == account) total += r.Money(column);
  return total;
}

// Which of the aging's columns a line's balance belongs in at the day: an
// item other than a voucher is unapplied, a voucher is aged by its due date
// (else its date).
inline QString agingColumn(const QDate& due, const QDate& asOf, bool voucher) {
  if (!voucher) return QStringLiteral("Unapplied");
  const qint64 late = due.daysTo(asOf);
  if (late <= 0) return QStringLiteral("Current0");
  if (late <= 30) return QStringLiteral("Days30");
  if (late <= 60) return QStringLiteral("Days60");
  if (late <= 90) return QStringLiteral("Days90");
  return QStringLiteral("Over90");
}

// The 1601E file's total of tax withheld (its "C1601E" control line).
inline Currency filedWithholding(db::Connection& c, const QDate& first, const QDate& last) {
  Currency filed;
  for (auto r = c.Call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {dates::isoDate(first), dates::isoDate(last)});
       !r.Eof(); r.MoveNext())
    if (r.Text(0).startsWith(QStringLiteral("C1601E"))) filed = Currency::parse(r.Text(5).remove(u',').trimmed());
  return filed;
}

// Whether base x rate (a fraction in millionths) is the tax withheld to
// six tenths of a centavo: a doctor's fee tax goes through Round2, which
// adds 0.001 before rounding, so that 1,514.074 is withheld as 1,514.08.
inline bool withheldIsBaseTimesRate(const Currency& base, qint64 rate, const Currency& withheld) {
  return qAbs(base.raw() * rate - withheld.raw() * 1000000) <= 60 * qint64(1000000);
}

}  // namespace orv::test::tieout
