#include "disbursements/checks/CheckAdjust.h"

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "books/journal/JournalSave.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "disbursements/checks/data/Checks.h"
#include "payables/VoucherSave.h"
#include "platform/runtime/AppError.h"

namespace orv::disbursements {

namespace {

struct LockedCheck {
  database::CheckState state;
  Currency amount;
  QString payee;
};

// The check's CV row, then the check, locked; every reason it may no
// longer be voided or staled refused.
LockedCheck lockAdjustable(db::Connection& c, qint64 checkID) {
  const db::Recordset row = c.OpenRecordset(
      QStringLiteral("SELECT CVNo, Amount, Payee FROM CHECKS WHERE CheckID = ?"), db::Params{checkID});
  if (row.Eof()) throw CheckAdjustRefusal{QStringLiteral("Check is not found on file.")};
  const QString cv = row.Text(0).trimmed();
  if (!cv.isEmpty())
    c.OpenRecordset(QStringLiteral("SELECT CVNo FROM CDB WHERE CVNo = ?") +
                        (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
                    db::Params{cv});
  LockedCheck out{database::lockCheck(c, checkID), row.Money(1), row.Text(2)};
  const database::CheckState& s = out.state;
  const QString number = s.checkNo.trimmed();
  if (!s.exists) throw CheckAdjustRefusal{QStringLiteral("Check is not found on file.")};
  if (s.cancelled)
    throw CheckAdjustRefusal{QStringLiteral("Check %1 was cancelled; it cannot be voided or staled.").arg(number)};
  if (s.isAdjusted())
    throw CheckAdjustRefusal{
        QStringLiteral("Check %1 was already adjusted by %2.").arg(number, database::adjustingDocument(c, s))};
  if (s.cleared.isValid())
    throw CheckAdjustRefusal{QStringLiteral("Check %1 was cleared; it cannot be voided or staled.").arg(number)};
  return out;
}

// Marks the check adjusted by the document; a refusal of the procedure is
// told like the save's own.
void markAdjusted(db::Connection& c, const database::CheckState& s, const QString& document, const QDate& date,
                  const QString& user, const QString& book) {
  try {
    c.Call(QStringLiteral("sp_PostStaledCheck"),
           {document, date, s.checkNo.trimmed(), s.bankID, user.trimmed().isEmpty() ? QVariant() : QVariant(user),
            book, QString::number(s.checkID)});
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    throw CheckAdjustRefusal{e.description()};
  }
}

// Whether the batch is a live JV batch with a line on the bank's account
// that no check is adjusted by yet.
bool linkableBatch(db::Connection& c, int bankID, const QString& batch) {
  const db::Recordset rs = c.Call(QStringLiteral("sp_Search_JV_ByCode"), {QString::number(bankID)});
  for (const db::Row& r : rs.Rows())
    if (db::Recordset::textOf(r.value(0)).trimmed() == batch) return true;
  return false;
}

}  // namespace

QList<database::BatchLine> voidLines(db::Connection& c, const QString& cvNo) {
  QList<database::BatchLine> lines;
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM CDBDT WHERE CVNo = ? "
                     "ORDER BY CASE WHEN Credit > 0 THEN 1 ELSE 2 END, SeqNo DESC"),
      db::Params{cvNo});
  for (db::Recordset r = rs; !r.Eof(); r.MoveNext()) {
    database::BatchLine l;
    l.code = r.Text(0).trimmed();
    l.dept = r.Text(1).trimmed();
    l.description = r.Text(2);
    l.debit = r.Money(4);
    l.credit = r.Money(3);
    lines << l;
  }
  return lines;
}

AdjustedCheck voidCheck(db::Connection& c, const VoidEntry& e) {
  AdjustedCheck out;
  db::Transaction t(c);
  const LockedCheck locked = lockAdjustable(c, e.checkID);
  const database::CheckState& s = locked.state;
  const QString number = s.checkNo.trimmed();
  if (!e.date.isValid()) throw CheckAdjustRefusal{QStringLiteral("Please enter a valid date.")};
  if (!database::isMonthOpen(c, QStringLiteral("JV"), e.date.toString(QStringLiteral("yyyyMM"))))
    throw CheckAdjustRefusal{database::closedMonthMessage(QStringLiteral("JV"), e.date.toString(QStringLiteral("yyyyMM")))};
  if (!e.linkBatch.trimmed().isEmpty()) {
    out.document = e.linkBatch.trimmed();
    // The batch's row first: a cancellation or save of it under way ends
    // before the batch is looked at, and none starts until the check is
    // marked voided by it.
    database::lockBatch(c, *database::journalBook(QStringLiteral("JV")), out.document);
    if (!linkableBatch(c, s.bankID, out.document))
      throw CheckAdjustRefusal{
          QStringLiteral("Batch %1 is not a live journal voucher of this bank, or it already adjusts a check.")
              .arg(out.document)};
    out.printed = c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), db::Params{out.document})
                      .toString()
                      .trimmed();
  } else {
    const QList<database::BatchLine> lines = s.cvNo.isEmpty() ? QList<database::BatchLine>{} : voidLines(c, s.cvNo);
    if (lines.isEmpty())
      throw CheckAdjustRefusal{QStringLiteral("Check %1 has no check voucher lines to reverse.").arg(number)};
    Currency debits, credits;
    for (const database::BatchLine& l : lines) {
      debits += l.debit;
      credits += l.credit;
    }
    if (debits != credits || debits.isZero())
      throw CheckAdjustRefusal{QStringLiteral("The lines of check %1 do not balance.").arg(number)};
    books::journal::BatchEntry batch;
    batch.book = QStringLiteral("JV");
    batch.batchDate = e.date;
    batch.batchType = QStringLiteral("SC");
    batch.particular = e.particular;
    batch.userCode = e.userCode;
    batch.lines = lines;
    try {
      const books::journal::SavedBatch saved = books::journal::saveBatch(c, batch);
      out.document = saved.batch;
      out.printed = saved.printed;
    } catch (const books::journal::BatchRefusal& r) {
      throw CheckAdjustRefusal{r.text};
    }
  }
  markAdjusted(c, s, out.document, e.date, e.userCode, QStringLiteral("JV"));
  t.commit();
  return out;
}

AdjustedCheck staleCheck(db::Connection& c, const StaleEntry& e) {
  AdjustedCheck out;
  const QString staleCode = app::Parameters().StaleChecksAPCode().trimmed();
  if (staleCode.isEmpty())
    throw CheckAdjustRefusal{QStringLiteral("Please set up the code for ACCOUNTS PAYABLE - STALED CHECKS.")};
  if (e.vendorID.trimmed().isEmpty()) throw CheckAdjustRefusal{QStringLiteral("Select the vendor for this old check.")};
  db::Transaction t(c);
  const LockedCheck locked = lockAdjustable(c, e.checkID);
  const database::CheckState& s = locked.state;
  if (!e.date.isValid()) throw CheckAdjustRefusal{QStringLiteral("Please enter a valid date.")};
  if (!database::isMonthOpen(c, QStringLiteral("AP"), e.date.toString(QStringLiteral("yyyyMM"))))
    throw CheckAdjustRefusal{database::closedMonthMessage(QStringLiteral("AP"), e.date.toString(QStringLiteral("yyyyMM")))};
  const QString bankAccount =
      c.Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), db::Params{s.bankID}).toString().trimmed();
  if (bankAccount.isEmpty())
    throw CheckAdjustRefusal{QStringLiteral("The bank of check %1 has no cash account.").arg(s.checkNo.trimmed())};
  payables::VoucherEntry v;
  v.voucherDate = e.date;
  v.vendorID = e.vendorID.trimmed().toUpper();
  v.payee = locked.payee;
  v.particular = e.particular;
  v.amount = locked.amount;
  v.userCode = e.userCode;
  v.account = staleCode;
  v.accountDescription = app::GetAcctName(staleCode);
  v.payablesCredit = locked.amount;
  v.lines = {{bankAccount, QString(), app::GetAcctName(bankAccount), locked.amount, Currency(), 1}};
  try {
    const payables::SavedVoucher saved = payables::saveVoucher(c, v);
    out.document = saved.voucher;
    out.printed = saved.printed;
  } catch (const payables::VoucherRefusal& r) {
    throw CheckAdjustRefusal{r.text};
  }
  markAdjusted(c, s, out.document, e.date, e.userCode, QStringLiteral("AP"));
  t.commit();
  return out;
}

}  // namespace orv::disbursements
