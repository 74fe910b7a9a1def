#include "hospital/upload/DepositSave.h"

#include <QMap>

#include "database/Periods.h"
#include "hospital/upload/data/DepositData.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Params.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

namespace orv::hospital::upload {

const QString kDepositNotBalanced = QStringLiteral("Deposited Amount is not equal with declared Cash On Hand.");

namespace {

constexpr int kDepositKind = 12;

QDate dateOrToday(const QDate& d) { return d.isValid() ? d : runtime::today(); }

void refuseIf(const QString& refusal) {
  if (!refusal.isEmpty()) throw UploadRefusal{refusal};
}

// A code (slip number, bank, COH ID) takes no control character, tab nor
// line break; a reference no control character.
void requireCode(const QString& field, const QString& code) {
  if (!text::isStorable(code) || code.contains(u'\t')) throw UploadRefusal{text::unstorableMessage(field)};
}
void requireText(const QString& field, const QString& value) {
  if (!text::isStorable(value)) throw UploadRefusal{text::unstorableMessage(field)};
}

// What the books can hold and the clerk can see, before anything is added
// up: each slip's amount and each line's amounts within the money limit and
// to the centavo, each text storable; the first that is not is refused,
// naming its slip (by its grid row) or point.
void checkEntry(const DepositEntry& e) {
  requireCode(QStringLiteral("The employee code"), e.user.trimmed());
  for (const DepositSlipEntry& s : e.slips) {
    const QString slip = QStringLiteral("the deposit slip on row %1").arg(s.row);
    requireCode(QStringLiteral("The slip number of ") + slip, s.slip.trimmed());
    requireCode(QStringLiteral("The bank of ") + slip, s.bank.trimmed());
    requireText(QStringLiteral("The reference of ") + slip, s.reference);
    refuseIf(moneyRefusal(QStringLiteral("Deposit slip on row %1").arg(s.row), s.amount));
  }
  for (int i = 0; i < e.cash.size(); ++i) {
    const DepositCashEntry& h = e.cash.at(i);
    const QString id = h.cohId.trimmed();
    requireCode(QStringLiteral("The COH ID of the cash-on-hand line on row %1").arg(i + 1), id);
    const QString what = id.isEmpty() ? QStringLiteral("Cash on hand on row %1").arg(i + 1)
                                      : QStringLiteral("Cash on hand %1").arg(id);
    refuseIf(moneyRefusal(what + QStringLiteral(", beginning"), h.beginning));
    refuseIf(moneyRefusal(what + QStringLiteral(", collection"), h.collection));
    refuseIf(moneyRefusal(what + QStringLiteral(", deposited"), h.deposited));
  }
}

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
  checkEntry(e);
  const Currency bySlips = depositedBySlips(e);
  refuseIf(moneyRefusal(QStringLiteral("The deposit slips' total"), bySlips));
  if (bySlips != depositedFromCash(e)) throw UploadRefusal{kDepositNotBalanced};
  const database::UploadKind& kind = *database::uploadKind(kDepositKind);
  PostedDay posted;
  try {
    db::Transaction t(c);
    // A deposit and any posting of kind 12 take turns, so the later of two
    // saves of one date stands whole.
    database::lockUploadKind(c, kind.staged);
    if (database::isUploadDayPosted(c, kind, e.date)) throw UploadRefusal{database::alreadyPostedMessage(e.date)};
    // A month without its period is refused before the day's cash is
    // reckoned, as its posting would refuse it after.
    database::requirePeriodSetUp(c, QStringLiteral("saveDeposit"), dates::period(e.date));

    // A bank without its account is named here, with where to give it one.
    QStringList named;
    for (const DepositSlipEntry& s : e.slips)
      if (savedSlip(s) && !named.contains(s.bank.trimmed())) named << s.bank.trimmed();
    if (!named.isEmpty()) {
      const db::Recordset bank = c.OpenRecordset(
          QStringLiteral("SELECT CAST(b.BankID AS VARCHAR(12)), b.Description FROM BANK b WHERE NOT EXISTS "
                         "(SELECT 1 FROM ACCTCODE a WHERE a.Code = b.Acct)"));
      QMap<QString, QString> bankless;
      for (const db::Row& r : bank.Rows()) bankless.insert(r.value(0).toString().trimmed(), r.value(1).toString());
      for (const QString& id : named)
        if (bankless.contains(id))
          throw UploadRefusal{QStringLiteral("Bank %1 (%2) has no account. Give it one in File Maintenance › "
                                             "Bank Accounts, then save again.")
                                  .arg(id, bankless.value(id).trimmed())};
    }

    c.Execute(QStringLiteral("DELETE FROM BILLING.tbCashDepositSlips WHERE DepositDate = ?"), db::Params{e.date});
    QList<database::DepositSlipRow> slips;
    for (const DepositSlipEntry& s : e.slips) {
      if (!savedSlip(s)) continue;
      const QDate collected = dateOrToday(s.collectionDate);
      slips << database::DepositSlipRow{s.slip.trimmed(), s.bank.trimmed(), e.user, s.reference, collected, s.amount,
                                        s.row};
    }
    database::writeDepositSlips(c, e.date, slips);

    c.Execute(QStringLiteral("DELETE FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), db::Params{e.date});
    QList<database::DepositCashRow> lines;
    for (const DepositCashEntry& h : e.cash) {
      if (!savedCash(h)) continue;
      lines << database::DepositCashRow{h.cohId.trimmed(), dateOrToday(h.collectionDate), h.deposited};
    }
    database::writeDepositCash(c, e.date, lines);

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
