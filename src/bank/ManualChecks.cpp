/*
 * Looks up a bank's check by number, sorts the result into one of four kinds, and saves a manually
 * entered check according to that kind. Saving tests the entry, locks the bank's row, looks the
 * number up again, and then inserts, updates or refuses. After the commit it collects the notices
 * for the reconciliations that the change puts out of date.
 */
#include "bank/ManualChecks.h"

#include "bank/data/BankRecon.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"
#include "platform/runtime/StoredText.h"

namespace orv::bank {
namespace {

[[noreturn]] void refuseManualCheck(const QString& message) {
  throw AppError(kRethrowNumber, AppError::location(QStringLiteral("bank"), QStringLiteral("saveManualCheck")), message);
}

}  // namespace

ManualCheckLookup findManualCheck(db::Connection& c, int bankID, const QString& checkNo) {
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT CheckID, Cancelled, Period, Payee, Amount, ChkDate FROM CHECKS "
                     "WHERE CheckNo = ? AND BankID = ? ORDER BY Cancelled, CheckID DESC"),
      db::Params{checkNo, bankID});
  ManualCheckLookup found;
  if (rs.Eof()) return found;
  found.checkID = rs.Int(0);
  // Live checks sort before cancelled ones, so a cancelled first row means that the number has no
  // live check.
  if (rs.Int(1) != 0) {
    found.kind = ManualCheckLookup::Cancelled;
    return found;
  }
  // The period alone tells a manual check from an issued one. Payee, amount and date stay unfilled
  // for an issued check.
  if (rs.Text(2) != kManualCheckPeriod) {
    found.kind = ManualCheckLookup::Issued;
    return found;
  }
  found.kind = ManualCheckLookup::Manual;
  found.payee = rs.Text(3);
  if (!rs.IsNull(4)) found.amount = QVariant::fromValue(rs.Money(4));
  if (!rs.IsNull(5)) found.date = rs.Date(5);
  return found;
}

QStringList saveManualCheck(db::Connection& c, const ManualCheck& entry, bool isNew) {
  ManualCheck m = entry;
  m.payee = text::singleLine(m.payee);
  if (m.checkNo.trimmed().isEmpty()) refuseManualCheck(QStringLiteral("Please enter the check number."));
  if (m.payee.trimmed().isEmpty()) refuseManualCheck(QStringLiteral("Please enter the payee."));
  if (!text::isStorable(m.payee)) refuseManualCheck(text::unstorableMessage(QStringLiteral("Payee")));
  if (m.amount.isZero()) refuseManualCheck(QStringLiteral("Invalid Amount."));
  if (!m.date.isValid()) refuseManualCheck(QStringLiteral("Invalid Date!"));
  db::Transaction t(c);
  // A new number has no check row to lock, so the bank's row stands in for it: on PostgreSQL a
  // second save for the same bank waits here until the first one ends, and then finds its check
  // below.
  const db::Recordset bank = c.OpenRecordset(
      QStringLiteral("SELECT BankID FROM BANK WHERE BankID = ?") + (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
      db::Params{m.bankID});
  if (bank.Eof()) refuseManualCheck(QStringLiteral("Please choose the bank account."));
  const ManualCheckLookup found = findManualCheck(c, m.bankID, m.checkNo);
  const QVariant amount = db::Params::money(m.amount.round2());
  // A corrected check leaves the months from its former date too.
  QDate from = m.date;
  QString formerAccount;
  switch (found.kind) {
    case ManualCheckLookup::None:
      c.Execute(QStringLiteral("INSERT INTO CHECKS (CheckNo, CVNo, Payee, GLBank, BankID, Amount, Period, ChkDate, "
                               "Date_Prepared, Date_Cleared, Encoder, Posted) "
                               "VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, NULL, ?, 1)"),
                db::Params{m.checkNo, m.payee, m.glBank, m.bankID, amount, kManualCheckPeriod, m.date, m.date,
                           m.encoder});
      break;
    case ManualCheckLookup::Manual:
      // The clerk's look-up did not show this check, so it must not be overwritten unseen.
      if (isNew) refuseManualCheck(kManualCheckExists);
      if (found.date.isValid() && found.date < from) from = found.date;
      // Read before the update overwrites it, because the account the check leaves has
      // reconciliations to report too.
      formerAccount = c.Scalar(QStringLiteral("SELECT GLBank FROM CHECKS WHERE CheckID = ?"), db::Params{found.checkID})
                          .toString()
                          .trimmed();
      c.Execute(QStringLiteral("UPDATE CHECKS SET Payee = ?, GLBank = ?, Amount = ?, ChkDate = ?, Date_Prepared = ?, "
                               "Posted = 1 WHERE CheckID = ?"),
                db::Params{m.payee, m.glBank, amount, m.date, m.date, found.checkID});
      break;
    case ManualCheckLookup::Issued:
      refuseManualCheck(kManualCheckExists);
    case ManualCheckLookup::Cancelled:
      refuseManualCheck(kManualCheckCancelled);
  }
  t.commit();
  // The earlier of the former and the new date counts: a check moved from 15 March 2024 to 2 May
  // 2024 gives "202403".
  const QString month = from.toString(QStringLiteral("yyyyMM"));
  QStringList told = recon::outOfDateFrom(c, month, m.glBank.trimmed());
  // An unchanged account is asked about once, or its notices would be listed twice.
  if (!formerAccount.isEmpty() && formerAccount != m.glBank.trimmed()) told << recon::outOfDateFrom(c, month, formerAccount);
  return told;
}

}  // namespace orv::bank
