#pragma once
// The code links of the hospital system's business classes, AR codes,
// companies, cards and charge-slip suffixes, and the petty-cash funds: each
// save is one transaction, its codes held until the commit (a chart or
// cost-center delete waits for it, or it is refused when the delete came
// first: "Account <code> is no longer on file.", "Cost center <code> is no
// longer on file."). A record the hospital system no longer holds is
// refused ("Business class «<code>» does not exist.", "Company «<code>» …",
// "Suffix «<code>» …", "Card «<code>» …"); nothing is then written. A text
// that cannot be stored is refused naming its box ("<box> holds a character
// that cannot be stored."); a code or an account takes no tab or line break.
// Each save of a record its window loaded is given what was loaded
// (`loaded`, where each save names its place): what another user saved
// since is refused ("This record was changed by another user. ..."), and
// nothing is written.
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/db/Connection.h"

namespace orv::hospital {

// A business class's receivable account (tbVUNO_Acct_CodeLink).
void saveBusinessClassLink(db::Connection& c, const QString& code, const QString& description, const QString& account,
                           const database::LoadedRecord& loaded = {});
database::RecordPlace businessClassLinkRecord(const QString& code);

// An AR code of the hospital system (BUILD_FILE.tbCoARCode).
struct ARCodeEntry {
  QString code;
  QString description;
  QString debit, credit;  // accounts
  QString income;         // "I" income, "D" deduction, '' neither
};
// A new code (isNew) is added only while absent: a code on file is refused
// with "'<code>' already exists. Please select another code."; an existing
// one is replaced.
void saveARCode(db::Connection& c, const ARCodeEntry& entry, bool isNew, const database::LoadedRecord& loaded = {});
database::RecordPlace arCodeRecord(const QString& code);

// A company's receivable account (BUILD_FILE.tbCoCompany.ARGL).
void saveCompanyReceivable(db::Connection& c, const QString& company, const QString& account,
                           const database::LoadedRecord& loaded = {});
database::RecordPlace companyReceivableRecord(const QString& company);

// A card's account (CardLink, one row a card, never deleted; '' for none).
// Refuses an empty card ("Select a card first.").
void saveCardLink(db::Connection& c, const QString& card, const QString& account,
                  const database::LoadedRecord& loaded = {});
database::RecordPlace cardLinkRecord(const QString& card);

// A charge-slip suffix's cost center (BUILD_FILE.tbCoChargeSlipSuffix.CstCtr);
// the location is never written.
void saveSuffixCostCenter(db::Connection& c, const QString& suffix, const QString& costCenter,
                          const database::LoadedRecord& loaded = {});
database::RecordPlace suffixCostCenterRecord(const QString& suffix);

// A petty-cash fund (PC_FundCodes). An empty code adds a fund under the next
// code, one above the highest (gaps are never filled), drawn inside the
// transaction: two users adding at once get two codes. Answers the code
// saved. The description is kept in capitals.
struct PettyCashFund {
  QString code;  // '' for a new fund
  QString description;
  QString account;  // the output-tax account
};
QString savePettyCashFund(db::Connection& c, const PettyCashFund& fund, const database::LoadedRecord& loaded = {});
database::RecordPlace pettyCashFundRecord(const QString& code);
// The code a new fund would take now.
QString nextPettyCashCode(db::Connection& c);

}  // namespace orv::hospital
