/*
 * Builds and saves the single rows that tie hospital and petty-cash codes to accounts or cost
 * centers. The record functions describe where a row lives: its table, its key and the columns a
 * window remembers. The copy a window loaded from such a place comes back to the matching save as
 * `loaded`. A save checks its texts first, opens a transaction, compares the stored row with
 * `loaded`, then writes and commits. A refusal before the commit drops whatever the save had
 * written up to then. Codes are trimmed both in the places and in the writes, so a padded entry
 * meets the same row.
 */
#include "hospital/links/CodeLinks.h"

#include "database/CodeHolds.h"
#include "database/ProcedureSupport.h"
#include "platform/runtime/StoredText.h"

namespace orv::hospital {

using database::Master;
using database::quoted;
using database::refuse;
using text::requireStorable;
using text::requireStorableCode;

namespace {
// Refuses with errNotOnFile when no row of the table has the code. Table and column are spliced
// into the SQL as text, so pass only fixed names; the code itself is bound. For a card the text
// becomes SELECT CardID FROM BUILD_FILE.tbCoCard WHERE CardID = ?. Selecting the key column itself
// means a matching row yields a value that is not null.
void requireCodeRow(db::Connection& c, const char* self, const QString& table, const QString& column,
                    const QString& code, const QString& what) {
  if (!c.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(column, table), db::Params{code}).isValid())
    refuse(self, QStringLiteral("%1 %2 does not exist.").arg(what, quoted(code)), errNotOnFile);
}
// The columns given are the ones compared with what the window loaded, so a column that a save
// overwrites belongs in its place's list.
database::RecordPlace onePlace(const QString& table, const QString& key, const QString& code, QStringList columns) {
  return {table, {key}, {code.trimmed()}, std::move(columns)};
}
}  // namespace

database::RecordPlace businessClassLinkRecord(const QString& code) {
  return onePlace(QStringLiteral("tbVUNO_Acct_CodeLink"), QStringLiteral("PCode"), code, {QStringLiteral("ACode")});
}
database::RecordPlace arCodeRecord(const QString& code) {
  return onePlace(QStringLiteral("BUILD_FILE.tbCoARCode"), QStringLiteral("ARCode"), code,
                  {QStringLiteral("ARDescription"), QStringLiteral("DebitCode"), QStringLiteral("CreditCode"),
                   QStringLiteral("Income")});
}
database::RecordPlace companyReceivableRecord(const QString& company) {
  return onePlace(QStringLiteral("BUILD_FILE.tbCoCompany"), QStringLiteral("AccountNum"), company,
                  {QStringLiteral("ARGL")});
}
// This is the link row, not the card: saveCardLink looks for the card itself separately, in
// BUILD_FILE.tbCoCard.
database::RecordPlace cardLinkRecord(const QString& card) {
  return onePlace(QStringLiteral("CardLink"), QStringLiteral("CardID"), card, {QStringLiteral("GLCode")});
}
database::RecordPlace suffixCostCenterRecord(const QString& suffix) {
  return onePlace(QStringLiteral("BUILD_FILE.tbCoChargeSlipSuffix"), QStringLiteral("Suffix"), suffix,
                  {QStringLiteral("CstCtr")});
}
database::RecordPlace pettyCashFundRecord(const QString& code) {
  return onePlace(QStringLiteral("PC_FundCodes"), QStringLiteral("Code"), code,
                  {QStringLiteral("Description"), QStringLiteral("OTaxacct")});
}

void saveBusinessClassLink(db::Connection& c, const QString& code, const QString& description, const QString& account,
                           const database::LoadedRecord& loaded) {
  // The texts are checked before the transaction opens, so a refused one touches nothing in the
  // database.
  requireStorableCode(QStringLiteral("Code"), code);
  requireStorable(QStringLiteral("Description"), description);
  requireStorableCode(QStringLiteral("GL"), account);
  db::Transaction t(c);
  loaded.requireUnchanged(c, "saveBusinessClassLink");
  c.Call(QStringLiteral("sp_Update_CompanyARClass"), {code.trimmed(), description, account.trimmed(), QString()});
  t.commit();
}

void saveARCode(db::Connection& c, const ARCodeEntry& e, bool isNew, const database::LoadedRecord& loaded) {
  const char* self = "saveARCode";
  requireStorableCode(QStringLiteral("Code"), e.code);
  requireStorable(QStringLiteral("Description"), e.description);
  requireStorableCode(QStringLiteral("Debit Code"), e.debit);
  requireStorableCode(QStringLiteral("Credit Code"), e.credit);
  db::Transaction t(c);
  const QString code = e.code.trimmed();
  if (isNew) {
    // The key decides, not a look before it: of two users adding one code
    // the second waits for the first and is then refused.
    if (code.isEmpty()) refuse(self, QStringLiteral("Please enter the code."));
    // The insert writes just the code and description; the accounts and the income mark come from
    // the procedure call below. On a conflict the row count is 0 instead of 1, which is how a code
    // already on file is recognised.
    if (c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoARCode (ARCode, ARDescription) VALUES (?, ?) "
                                 "ON CONFLICT (ARCode) DO NOTHING"),
                  db::Params{code, e.description}) != 1)
      refuse(self, QStringLiteral("'%1' already exists. Please select another code.").arg(code));
  } else {
    // The row is looked for before the comparison, so a code deleted meanwhile is reported as not
    // existing rather than as changed.
    requireCodeRow(c, self, QStringLiteral("BUILD_FILE.tbCoARCode"), QStringLiteral("ARCode"), code,
                   QStringLiteral("AR code"));
    loaded.requireUnchanged(c, self);
  }
  // New and existing codes both end here, inside the same transaction: if the procedure fails, a
  // row just inserted goes with it.
  c.Call(QStringLiteral("sp_Update_ARCode"), {code, e.description, e.debit.trimmed(), e.credit.trimmed(), e.income});
  t.commit();
}

void saveCompanyReceivable(db::Connection& c, const QString& company, const QString& account,
                           const database::LoadedRecord& loaded) {
  const char* self = "saveCompanyReceivable";
  requireStorableCode(QStringLiteral("Code"), company);
  requireStorableCode(QStringLiteral("GL"), account);
  db::Transaction t(c);
  requireCodeRow(c, self, QStringLiteral("BUILD_FILE.tbCoCompany"), QStringLiteral("AccountNum"), company.trimmed(),
                 QStringLiteral("Company"));
  loaded.requireUnchanged(c, self);
  // The account is held before the update and until the commit, so a chart delete cannot slip in
  // between and leave the company pointing at a missing account.
  database::holdCodes(c, Master::Account, {account});
  c.Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoCompany SET ARGL = ? WHERE AccountNum = ?"),
            db::Params{account.trimmed(), company.trimmed()});
  t.commit();
}

void saveCardLink(db::Connection& c, const QString& card, const QString& account,
                  const database::LoadedRecord& loaded) {
  const char* self = "saveCardLink";
  if (card.trimmed().isEmpty()) refuse(self, QStringLiteral("Select a card first."));
  requireStorableCode(QStringLiteral("Code"), card);
  requireStorableCode(QStringLiteral("GL"), account);
  db::Transaction t(c);
  requireCodeRow(c, self, QStringLiteral("BUILD_FILE.tbCoCard"), QStringLiteral("CardID"), card.trimmed(),
                 QStringLiteral("Card"));
  loaded.requireUnchanged(c, self);
  database::holdCodes(c, Master::Account, {account});
  // A card may have no link row yet: the first save adds one and later saves replace its GLCode.
  // An upsert would accept an unknown card without complaint, which is why the card was looked up
  // above.
  c.Execute(c.dialect().upsert(QStringLiteral("CardLink"), {QStringLiteral("CardID"), QStringLiteral("GLCode")},
                               {QStringLiteral("CardID")}),
            db::Params{card.trimmed(), account.trimmed()});
  t.commit();
}

void saveSuffixCostCenter(db::Connection& c, const QString& suffix, const QString& costCenter,
                          const database::LoadedRecord& loaded) {
  const char* self = "saveSuffixCostCenter";
  requireStorableCode(QStringLiteral("Code"), suffix);
  requireStorableCode(QStringLiteral("Cost Center"), costCenter);
  db::Transaction t(c);
  requireCodeRow(c, self, QStringLiteral("BUILD_FILE.tbCoChargeSlipSuffix"), QStringLiteral("Suffix"), suffix.trimmed(),
                 QStringLiteral("Suffix"));
  loaded.requireUnchanged(c, self);
  database::holdCodes(c, Master::CostCenter, {costCenter});
  c.Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoChargeSlipSuffix SET CstCtr = ? WHERE Suffix = ?"),
            db::Params{costCenter.trimmed(), suffix.trimmed()});
  t.commit();
}

// The cast makes the codes compare as numbers, since as text '9' would rank above '10'. With 9 and
// 10 on file the answer is 11; an empty table gives 0 + 1 = 1. Nothing is reserved, so the number
// can be taken by another user before it is used.
QString nextPettyCashCode(db::Connection& c) {
  return QString::number(
      c.Scalar(QStringLiteral("SELECT COALESCE(MAX(CAST(Code AS INTEGER)), 0) + 1 FROM PC_FundCodes")).toLongLong());
}

QString savePettyCashFund(db::Connection& c, const PettyCashFund& fund, const database::LoadedRecord& loaded) {
  const char* self = "savePettyCashFund";
  requireStorableCode(QStringLiteral("Funding Code"), fund.code);
  requireStorable(QStringLiteral("Description"), fund.description);
  requireStorableCode(QStringLiteral("Input Code"), fund.account);
  db::Transaction t(c);
  // A new fund has no stored row to compare. A code of blanks alone counts as new here and below,
  // because both tests trim it.
  if (!fund.code.trimmed().isEmpty()) loaded.requireUnchanged(c, self);
  database::holdCodes(c, Master::Account, {fund.account});
  const QString description = fund.description.toUpper();
  QString code = fund.code.trimmed();
  if (code.isEmpty()) {
    // If the highest code is 7, the first pass tries 8. Should another user have taken 8, the
    // insert adds no row, `code` stays empty and the next pass reads the highest code again. The
    // limit of 20 passes keeps the loop from running on without end.
    for (int attempt = 0; attempt < 20 && code.isEmpty(); ++attempt) {
      const QString next = nextPettyCashCode(c);
      if (c.Execute(QStringLiteral("INSERT INTO PC_FundCodes (Code, Description, OTaxacct) VALUES (?, ?, ?) "
                                   "ON CONFLICT (Code) DO NOTHING"),
                    db::Params{next, description, fund.account.trimmed()}) == 1)
        code = next;
    }
    if (code.isEmpty()) refuse(self, QStringLiteral("No new code could be drawn; please save again."));
  } else if (c.Execute(QStringLiteral("UPDATE PC_FundCodes SET Description = ?, OTaxacct = ? WHERE Code = ?"),
                       db::Params{description, fund.account.trimmed(), code}) != 1) {
    refuse(self, QStringLiteral("Fund %1 does not exist.").arg(quoted(code)), errNotOnFile);
  }
  t.commit();
  return code;
}

}  // namespace orv::hospital
