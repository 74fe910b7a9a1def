#include "hospital/upload/DepositSave.h"

#include "hospital/upload/data/UploadData.h"
#include "platform/db/Params.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"

namespace orv::hospital::upload {

const QString kDepositNotBalanced = QStringLiteral("Deposited Amount is not equal with declared Cash On Hand.");

namespace {

constexpr int kDepositKind = 12;

QVariant dateOrToday(const QDate& d) { return d.isValid() ? d : runtime::today(); }

}  // namespace

bool savedSlip(const DepositSlipEntry& s) { return !s.bank.trimmed().isEmpty() && s.amount > Currency(); }
bool savedCash(const DepositCashEntry& h) { return !h.cohId.trimmed().isEmpty(); }

Currency depositedBySlips(const DepositEntry& e) {
  Currency total;
  for (const DepositSlipEntry& s : e.slips)
    if (savedSlip(s)) total += s.amount;
  return total;
}

Currency depositedFromCash(const DepositEntry& e) {
  Currency total;
  for (const DepositCashEntry& h : e.cash)
    if (savedCash(h)) total += h.deposited;
  return total;
}

PostedDay saveDeposit(db::Connection& c, const DepositEntry& e) {
  if (depositedBySlips(e) != depositedFromCash(e)) throw UploadRefusal{kDepositNotBalanced};
  const database::UploadKind& kind = *database::uploadKind(kDepositKind);
  PostedDay posted;
  try {
    db::Transaction t(c);
    // A deposit and any posting of kind 12 take turns, so the later of two
    // saves of one date stands whole.
    database::lockUploadKind(c, kind.staged);
    if (database::isUploadDayPosted(c, kind, e.date)) throw UploadRefusal{database::alreadyPostedMessage(e.date)};

    // A bank without its account is named here, with where to give it one.
    for (const DepositSlipEntry& s : e.slips) {
      if (!savedSlip(s)) continue;
      const db::Recordset bank = c.OpenRecordset(
          QStringLiteral("SELECT b.Description FROM BANK b WHERE CAST(b.BankID AS VARCHAR(12)) = ? AND NOT EXISTS "
                         "(SELECT 1 FROM ACCTCODE a WHERE a.Code = b.Acct)"),
          db::Params{s.bank.trimmed()});
      if (!bank.Eof())
        throw UploadRefusal{QStringLiteral("Bank %1 (%2) has no account. Give it one in File Maintenance › "
                                           "Bank Accounts, then save again.")
                                .arg(s.bank.trimmed(), bank.Text(0).trimmed())};
    }

    c.Execute(QStringLiteral("DELETE FROM BILLING.tbCashDepositSlips WHERE DepositDate = ?"), db::Params{e.date});
    // Slips keeping their numbers go first, so a number drawn for a new
    // slip never takes one a kept slip still has to write back.
    for (const bool kept : {true, false})
      for (const DepositSlipEntry& s : e.slips) {
        if (!savedSlip(s) || s.slip.trimmed().isEmpty() != !kept) continue;
        const QVariant collected = dateOrToday(s.collectionDate);
        c.Call(QStringLiteral("spCash_Update_DepositSlip_Batch"),
               {s.slip.trimmed(), db::Params::money(s.amount), e.date, s.bank.trimmed(), e.user, s.reference,
                collected, s.row, collected});
      }

    c.Execute(QStringLiteral("DELETE FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), db::Params{e.date});
    for (const DepositCashEntry& h : e.cash) {
      if (!savedCash(h)) continue;
      c.Call(QStringLiteral("spCash_Update_DepositCOH_Batch"),
             {e.date, h.cohId.trimmed(), db::Params::money(h.beginning), db::Params::money(h.collection),
              db::Params::money(h.deposited), db::Params::money(h.beginning + h.collection - h.deposited),
              dateOrToday(h.collectionDate)});
    }

    UploadDay day;
    day.kind = kDepositKind;
    day.date = e.date;
    day.mode = QString();
    day.user = e.user;
    day.extract = true;
    posted = postUploadDay(c, day);
    t.commit();
  } catch (const AppError& err) {
    if (err.isRefusal()) throw UploadRefusal{err.description()};
    throw;
  }
  return posted;
}

}  // namespace orv::hospital::upload
