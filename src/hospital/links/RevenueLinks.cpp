/*
 * Stores the accounts, department and fee share that a revenue code or one of its items is booked
 * with, and the income accounts kept in the BUILD_FILE tables. The two row saves take the same
 * path: checks that need no database come first, then a transaction opens, the code or item is
 * looked up, the loaded record is compared, the accounts and cost center are held, and the row is
 * written and reread before the commit. saveCodeIncome keeps that order around an UPDATE, while
 * saveItemIncome hands its procedure call to saveUnchanged. The record a save answers is the
 * `loaded` for the next one.
 */
#include "hospital/links/RevenueLinks.h"

#include "database/CodeHolds.h"
#include "database/ProcedureSupport.h"
#include "platform/runtime/StoredText.h"

namespace orv::hospital {

using database::Master;

namespace {

// The accounts and department a save must hold: the placeholders a box
// accepts stand for no code.
QStringList revenueHeldCodes(const QStringList& codes, const QStringList& placeholders) {
  // Blank boxes are not dropped: {"4010", "", "000-000"} with the placeholder "000-000" gives
  // {"4010", ""}. A caller that walks the list has to skip the blanks itself.
  QStringList out;
  for (const QString& code : codes)
    if (!placeholders.contains(code.trimmed())) out << code.trimmed();
  return out;
}

// Both bounds of the percentage are inclusive: 0 and 100 pass, 100.01 is refused. It needs only
// the link, so the saves call it before they open a transaction.
void checkRevenueShare(const char* self, const RevenueLink& link) {
  if (link.rfPercent < Currency() || link.rfPercent > Currency(100))
    database::refuse(self, QStringLiteral("Invalid entry. Input a number from 0 to 100."));
  // Zero passes and means no fixed share; revenueShareOrNull later turns it into NULL.
  if (link.rfFixed < Currency()) database::refuse(self, QStringLiteral("Invalid entry."));
  // An amount: kept to the centavo, never rounded here.
  if (const QString past = moneyRefusal(QStringLiteral("RF Fixed Amt"), link.rfFixed); !past.isEmpty())
    database::refuse(self, past);
}

// The boxes' codes: no control character, tab or line break.
void requireRevenueCodesStorable(const RevenueLink& link) {
  // The first argument is the box's name as the refusal shows it, so it has to stay in step with
  // the window's labels.
  text::requireStorableCode(QStringLiteral("Inpatient"), link.inpatient);
  text::requireStorableCode(QStringLiteral("Outpatient"), link.outpatient);
  text::requireStorableCode(QStringLiteral("Cash"), link.cash);
  text::requireStorableCode(QStringLiteral("Department"), link.dept);
}

// In rows written here a share of zero is stored as NULL, so "no share" has one form: 0 gives
// NULL, 12.50 is bound as money.
QVariant revenueShareOrNull(Currency v) { return v.isZero() ? QVariant() : db::Params::money(v); }

// Writes the row of the code (and item) inside the caller's transaction, in
// one statement: a failure leaves the row as it was, and of two users saving
// one row at once the later waits and then replaces it whole.
void writeRevenueRow(db::Connection& c, const RevenueLink& link, const QString& itemID) {
  // The parameters below follow this order one by one; a column added here needs its value at the
  // same position.
  const QStringList columns{QStringLiteral("RevenueID"),     QStringLiteral("ItemID"),   QStringLiteral("ChargeInAcct"),
                            QStringLiteral("ChargeOutAcct"), QStringLiteral("CashAcct"), QStringLiteral("Dept"),
                            QStringLiteral("RFAmountPercent"), QStringLiteral("RFAmountFixed")};
  // RevenueID and ItemID are the key the upsert matches on. Placeholders such as "000" are written
  // too, although revenueHeldCodes leaves them out of the accounts to hold.
  c.Execute(c.dialect().upsert(QStringLiteral("RevenueCode"), columns,
                               {QStringLiteral("RevenueID"), QStringLiteral("ItemID")}),
            db::Params{link.revenueID.trimmed(), itemID, link.inpatient.trimmed(), link.outpatient.trimmed(),
                       link.cash.trimmed(), link.dept.trimmed(), revenueShareOrNull(link.rfPercent),
                       revenueShareOrNull(link.rfFixed)});
}

// Relies on Scalar answering an invalid value when no row matches; the code is compared without
// blanks at either end.
void requireRevenueCode(db::Connection& c, const char* self, const QString& code) {
  if (!c.Scalar(QStringLiteral("SELECT RevenueID FROM BUILD_FILE.tbCoRevenueCode WHERE RevenueID = ?"),
                db::Params{code.trimmed()})
           .isValid())
    database::refuse(self, QStringLiteral("Revenue code %1 does not exist.").arg(database::quoted(code.trimmed())),
                     errNotOnFile);
}

}  // namespace

// Looks only for the placeholder that belongs to the other kind of box. Inpatient with "000-000"
// gives the refusal; Inpatient with "000" or "4010" gives an empty text, and so does Cash with
// "000-000".
QString misplacedNoAccount(RevenueCodeBox box, const QString& code) {
  const QString typed = code.trimmed();
  const bool inpatient = box == RevenueCodeBox::Inpatient;
  if (typed != (inpatient ? kNoAccountPair : kNoAccount)) return {};
  const QString name = box == RevenueCodeBox::Inpatient    ? QStringLiteral("Inpatient")
                       : box == RevenueCodeBox::Outpatient ? QStringLiteral("Outpatient")
                                                           : QStringLiteral("Cash");
  return QStringLiteral("\"%1\" is not allowed in the %2 box; \"%3\" stands for no account there.")
      .arg(typed, name, inpatient ? kNoAccount : kNoAccountPair);
}

// The six value columns are the ones writeRevenueRow writes beside the key. A column added to the
// write belongs here too, or another user's change to it would go unnoticed.
database::LoadedRecords revenueLinksLoaded(db::Connection& c, const QString& reload) {
  return database::LoadedRecords::read(
      c,
      {QStringLiteral("RevenueCode"),
       {QStringLiteral("RevenueID"), QStringLiteral("ItemID")},
       {},
       {QStringLiteral("ChargeInAcct"), QStringLiteral("ChargeOutAcct"), QStringLiteral("CashAcct"), QStringLiteral("Dept"),
        QStringLiteral("RFAmountPercent"), QStringLiteral("RFAmountFixed")}},
      reload);
}

database::LoadedRecord saveRevenueCodeLink(db::Connection& c, const RevenueLink& link) {
  const char* self = "saveRevenueCodeLink";
  requireRevenueCodesStorable(link);
  checkRevenueShare(self, link);
  // Pairs each box with its own text, because the same placeholder is right in one box and wrong
  // in another.
  for (const auto& [box, code] : {std::pair{RevenueCodeBox::Inpatient, link.inpatient},
                                  std::pair{RevenueCodeBox::Outpatient, link.outpatient},
                                  std::pair{RevenueCodeBox::Cash, link.cash}})
    if (const QString refusal = misplacedNoAccount(box, code); !refusal.isEmpty()) database::refuse(self, refusal);
  // A refusal from here on leaves before the commit, so nothing of the save is kept.
  db::Transaction t(c);
  requireRevenueCode(c, self, link.revenueID);
  link.loaded.requireUnchanged(c, self);
  // "000" only stands for no account in the in-patient box, "000-000" only
  // in the other two.
  QStringList accounts = revenueHeldCodes({link.inpatient}, {kNoAccount});
  accounts << revenueHeldCodes({link.outpatient, link.cash}, {kNoAccountPair});
  database::holdCodes(c, Master::Account, accounts);
  database::holdCodes(c, Master::CostCenter, {link.dept});
  // The department is asked for only when its box is blank and one of the accounts has Subsidiary
  // 1. Placeholders are already out of the list, so they never ask for one.
  if (link.dept.trimmed().isEmpty()) {
    for (const QString& account : accounts) {
      // revenueHeldCodes keeps blank boxes, and a blank is no account to look up.
      if (account.isEmpty()) continue;
      // toInt makes 0 of a NULL Subsidiary, which asks for no department.
      if (c.Scalar(QStringLiteral("SELECT Subsidiary FROM ACCTCODE WHERE Code = ?"), db::Params{account}).toInt() == 1)
        database::refuse(self, QStringLiteral("Please assign the default department."));
    }
  }
  // The empty item marks the code's own row; link.itemID is not looked at in this save.
  writeRevenueRow(c, link, QString());
  // Reread before the commit, so the record answered is the row this save wrote and not a later
  // one by another user.
  database::LoadedRecord saved = link.loaded.reread(c);
  t.commit();
  return saved;
}

// Takes "000-000" as the placeholder in each box, the in-patient one included. "000" is not
// dropped here, so it is held like an ordinary account code.
database::LoadedRecord saveRevenueItemLink(db::Connection& c, const RevenueLink& link) {
  const char* self = "saveRevenueItemLink";
  requireRevenueCodesStorable(link);
  checkRevenueShare(self, link);
  const QString item = link.itemID.trimmed();
  if (item.isEmpty()) database::refuse(self, QStringLiteral("Please select an item first."));
  db::Transaction t(c);
  // The item is matched together with its revenue code: an ItemID that exists only under another
  // code is refused.
  if (!c.Scalar(QStringLiteral("SELECT ItemID FROM BUILD_FILE.tbCoRevenueItem WHERE RevenueID = ? AND ItemID = ?"),
                db::Params{link.revenueID.trimmed(), item})
           .isValid())
    database::refuse(self,
                     QStringLiteral("Item %1 of revenue code %2 does not exist.")
                         .arg(database::quoted(item), database::quoted(link.revenueID.trimmed())),
                     errNotOnFile);
  link.loaded.requireUnchanged(c, self);
  database::holdCodes(c, Master::Account,
                      revenueHeldCodes({link.inpatient, link.outpatient, link.cash}, {kNoAccountPair}));
  // An item's department may be the placeholder as well, so it is filtered first, which the code's
  // own row does not do.
  database::holdCodes(c, Master::CostCenter, revenueHeldCodes({link.dept}, {kNoAccountPair}));
  writeRevenueRow(c, link, item);
  database::LoadedRecord saved = link.loaded.reread(c);
  t.commit();
  return saved;
}

// GLCode is the one value column named, so a change to another column of the revenue code does not
// stop an income save.
database::LoadedRecords codeIncomesLoaded(db::Connection& c, const QString& reload) {
  return database::LoadedRecords::read(
      c, {QStringLiteral("BUILD_FILE.tbCoRevenueCode"), {QStringLiteral("RevenueID")}, {}, {QStringLiteral("GLCode")}},
      reload);
}

database::LoadedRecords itemIncomesLoaded(db::Connection& c, const QString& reload) {
  return database::LoadedRecords::read(c,
                                       {QStringLiteral("BUILD_FILE.tbCoRevenueItem"),
                                        {QStringLiteral("RevenueID"), QStringLiteral("ItemID")},
                                        {},
                                        {QStringLiteral("GLCode")}},
                                       reload);
}

database::LoadedRecord saveCodeIncome(db::Connection& c, const QString& revenueID, const QString& account,
                                      const database::LoadedRecord& loaded) {
  const char* self = "saveCodeIncome";
  text::requireStorableCode(QStringLiteral("Acct. Code"), account);
  db::Transaction t(c);
  // An UPDATE that matches no row raises no error, so an unknown code has to be refused before it.
  requireRevenueCode(c, self, revenueID);
  loaded.requireUnchanged(c, self);
  database::holdCodes(c, Master::Account, {account});
  c.Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoRevenueCode SET GLCode = ? WHERE RevenueID = ?"),
            db::Params{account.trimmed(), revenueID.trimmed()});
  database::LoadedRecord saved = loaded.reread(c);
  t.commit();
  return saved;
}

database::LoadedRecord saveItemIncome(db::Connection& c, const QString& revenueID, const QString& itemID,
                                      const QString& account, const database::LoadedRecord& loaded) {
  // Checked before saveUnchanged receives the call, so an account that cannot be stored is refused
  // before the procedure can run.
  text::requireStorableCode(QStringLiteral("Acct. Code"), account);
  // An item gone is refused by the procedure in its own words.
  return database::saveUnchanged(
      c, "saveItemIncome", loaded,
      [&] { c.Call(QStringLiteral("Codes_UpdateItemIncomeCodes"), {revenueID, itemID, account}); },
      database::WhenGone::LeaveToSave);
}

}  // namespace orv::hospital
