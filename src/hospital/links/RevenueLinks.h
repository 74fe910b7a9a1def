#pragma once
// The links of the hospital system's revenue codes and their items to
// accounts: the in-patient, out-patient and cash accounts, the department
// and the readers'-fee share that the hospital upload books a charge or a
// collection of the code (or of one item) with (RevenueCode), and the
// client edition's income accounts, kept in the hospital system's own
// tables.
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

namespace orv::hospital {

struct RevenueLink {
  QString revenueID;
  QString itemID;  // '' for the code's own row
  QString inpatient, outpatient, cash;  // accounts, '' for none
  QString dept;                         // the default department (cost center), '' for none
  Currency rfPercent;  // the readers'-fee share in percent, 0 to 100; 0 for none
  Currency rfFixed;    // the readers'-fee share as a fixed amount, 0 or more; 0 for none
  database::LoadedRecord loaded{};  // the row as its window loaded it
};

// The link rows of every code and item, read at once as a list of them
// shows them (revenueLinksLoaded().of({code, item}), item '' for the code's
// own row).
database::LoadedRecords revenueLinksLoaded(db::Connection& c, const QString& reload);

// The placeholders the hospital's link windows accept without a look-up:
// "000" in a code's in-patient account, "000-000" in its out-patient and
// cash accounts and in every box of an item. They are stored as typed and
// stand for no account.
inline const QString kNoAccount = QStringLiteral("000");
inline const QString kNoAccountPair = QStringLiteral("000-000");

// A code's account boxes. The placeholder of the other boxes is refused in
// one ("\"000\" is not allowed in the Outpatient box; \"000-000\" stands for
// no account there."): the refusal, or empty when the code is no such
// placeholder.
enum class RevenueCodeBox { Inpatient, Outpatient, Cash };
QString misplacedNoAccount(RevenueCodeBox box, const QString& code);

// The code's own row, replaced in one transaction: a failure keeps the row
// as it was. Refuses a code the hospital system does not hold, an account
// or cost center not on file (held until the commit, so a delete of it
// waits), an account whose entries need a department without a department
// ("Please assign the default department."), a share out of range
// ("Invalid entry. Input a number from 0 to 100.", "Invalid entry."), a
// placeholder in a box that does not take it (misplacedNoAccount) and a
// code that cannot be stored ("Inpatient holds a character that cannot be
// stored."; no tab or line break either), and a row another user saved
// since the window loaded it (`loaded`: "This record was changed by another
// user. ..."). Answers the row as saved, for the next save.
database::LoadedRecord saveRevenueCodeLink(db::Connection& c, const RevenueLink& link);
// One item's row, the same way (no department rule).
database::LoadedRecord saveRevenueItemLink(db::Connection& c, const RevenueLink& link);

// The client edition: the code's income account
// (BUILD_FILE.tbCoRevenueCode.GLCode); '' clears it. Refuses an unknown
// code, an account not on file and an account another user saved since the
// window loaded it (`loaded`). Answers the code's income as saved.
database::LoadedRecord saveCodeIncome(db::Connection& c, const QString& revenueID, const QString& account,
                                      const database::LoadedRecord& loaded = {});
// The item's income account, through Codes_UpdateItemIncomeCodes, the same way.
database::LoadedRecord saveItemIncome(db::Connection& c, const QString& revenueID, const QString& itemID,
                                      const QString& account, const database::LoadedRecord& loaded = {});
// The income accounts of every code (of({code})) and item (of({code, item})),
// read at once as the lists show them.
database::LoadedRecords codeIncomesLoaded(db::Connection& c, const QString& reload);
database::LoadedRecords itemIncomesLoaded(db::Connection& c, const QString& reload);

}  // namespace orv::hospital
