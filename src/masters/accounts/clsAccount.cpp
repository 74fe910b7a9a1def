/*
 * Finds an account by code or search text and holds the details of the one last loaded. Validate
 * can let the user pick from a list, while Search records its result in Found_. Both describe
 * their queries to the shared look-up routines through callbacks, and the row found is copied into
 * the members by load. The queries and lists all use one stored procedure, whose first argument
 * selects the mode.
 */
#include "masters/accounts/clsAccount.h"

#include "app/module1.h"
#include "ui/LookupProtocol.h"
#include "ui/frmSearch.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

namespace {
// Entered in place of an account code, this word opens the list of master accounts. The comparison
// is exact, so "mas" is handled as ordinary text.
const QString kMaster = QStringLiteral("MAS");
}

// Called here with mode 1 for an exact code and mode 2 for a count of matches; the pick lists pass
// modes 0 and 3 to the procedure themselves.
db::Recordset clsAccount::sp_Search(int mode, const QString& criteria, const QString& cls) const {
  try {
    return app::DBConnection().Call(QStringLiteral("sp_Search_Acct"),
                                    {QString::number(mode), app::ATrim(criteria), cls});
  }
  ORV_CATCH_RETHROW("clsAccount", "sp_Search")
}

void clsAccount::load(const db::Recordset& rs) {
  AccountCode_ = rs.Text(QStringLiteral("Code"));
  AccountTitle_ = rs.Text(QStringLiteral("Description"));
  AccountType_ = rs.Text(QStringLiteral("Type"));
  // These two are not read from the row, so they are reset rather than left with a previous
  // account's values.
  WithSubCode_ = 0;
  BudgetClassID_.clear();
  Subsidiary_ = qint16(rs.Int(QStringLiteral("Subsidiary")));
  IsBankAcct_ = rs.Bool(QStringLiteral("IsBankAcct"));
  AccountClass_ = rs.Text(QStringLiteral("Class"));
  GLGroup_ = rs.Text(QStringLiteral("GLGroup"));
}

bool clsAccount::Validate(const QString& Code, const QString& Class) {
  try {
    ui::LookupQueries q;
    q.exact = [&](const QString& code) { return sp_Search(1, code, Class); };
    q.load = [this](const db::Recordset& rs) { load(rs); };
    if (Code == kMaster) {
      // The master accounts' list; the pick is loaded in full like any other.
      // The whole list while the search box is empty, the master accounts
      // whose title begins with what the user types afterwards.
      const ui::Picked p = ui::ShowPickList(ui::PickKind::Accounts, QStringLiteral("Account Codes Master"), QString(),
                                    QStringLiteral("sp_Search_Acct"),
                                    {QStringLiteral("3"), ui::frmSearch::SearchText(), Class});
      if (!p.valid) return false;
      // The picked code is queried again under the same class, which may find no row; the members
      // then keep their earlier values and the result is false.
      const db::Recordset rs = q.exact(p.code);
      if (rs.Eof()) {
        ui::ShowItemDoesNotExist();
        return false;
      }
      load(rs);
      AccountDesc_ = AccountTitle_;
      return true;
    }
    // The count is read from the RecCount column of the mode 2 result, not from the number of rows
    // returned.
    q.count = [&](const QString& text) { return sp_Search(2, text, Class).Int(QStringLiteral("RecCount")); };
    q.kind = ui::PickKind::Accounts;
    q.caption = QStringLiteral("Account Codes");
    q.thing = QStringLiteral("account");
    q.procedure = QStringLiteral("sp_Search_Acct");
    q.values = {QStringLiteral("0"), ui::frmSearch::SearchText(), Class};
    return ui::ValidateLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsAccount", "Validate")
}

void clsAccount::Search(const QString& Code, const QString& Class) {
  try {
    ui::LookupQueries q;
    q.exact = [&](const QString& code) { return sp_Search(1, code, Class); };
    q.load = [this](const db::Recordset& rs) { load(rs); };
    // Assigned only when the look-up returns; after an exception Found_ still holds the previous
    // search's result.
    Found_ = ui::SearchLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsAccount", "Search")
}

}  // namespace orv::masters
