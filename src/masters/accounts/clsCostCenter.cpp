/*
 * Looks up cost centers in CSTCTR through the shared lookup helpers, with load as the callback
 * that copies a row into the code and description. Validate only returns its outcome, while Search
 * and ListCC_from_Inv_Search store theirs in Found. The inventory pick list and the description
 * query return text and change no members.
 */
#include "masters/accounts/clsCostCenter.h"

#include "app/module1.h"
#include "ui/LookupProtocol.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

namespace {
// The select list has to keep CstCtr and Description, because load reads both by name.
ui::LookupQueries costCenterQueries() {
  return ui::PrefixLookup(QStringLiteral("CSTCTR"), QStringLiteral("CstCtr"), QStringLiteral("CstCtr, Description"),
                      QString(), QStringLiteral("Cost Center"));
}
}  // namespace

void clsCostCenter::load(const db::Recordset& rs) {
  Code_ = rs.Text(QStringLiteral("CstCtr"));
  Description_ = rs.Text(QStringLiteral("Description"));
}

bool clsCostCenter::Validate(const QString& Code) {
  try {
    ui::LookupQueries q = costCenterQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsCostCenter", "Validate")
}

void clsCostCenter::Search(const QString& Code) {
  try {
    ui::LookupQueries q = costCenterQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    Found_ = ui::SearchLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsCostCenter", "Search")
}

QString clsCostCenter::ListCC_from_Inv() {
  try {
    const ui::Picked p = ui::ShowPickList(ui::PickKind::Payees, QStringLiteral("Cost Centers Link to Inventory"), QString(),
                                  QStringLiteral("sp_Search_Inv_Location"), {});
    return p.valid ? p.code : QString();
  }
  ORV_CATCH_RETHROW("clsCostCenter", "ListCC_from_Inv")
}

// Runs the same CSTCTR lookup as Search, with no inventory condition, and leaves setting Found to
// its caller.
bool clsCostCenter::search_fromINV(const QString& code) {
  try {
    ui::LookupQueries q = costCenterQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::SearchLookup(q, code);
  }
  ORV_CATCH_RETHROW("clsCostCenter", "search_fromINV")
}

void clsCostCenter::ListCC_from_Inv_Search(const QString& Code) {
  try {
    Found_ = search_fromINV(Code);
  }
  ORV_CATCH_RETHROW("clsCostCenter", "ListCC_from_Inv_Search")
}

QString clsCostCenter::Search_CostCenter(const QString& Code) {
  try {
    // COALESCE turns a null description into empty text, so a cost center without one and an
    // unknown code both return "".
    const db::Recordset rs = app::DBConnection().OpenRecordset(
        QStringLiteral("SELECT COALESCE(Description, '') AS Description FROM CSTCTR WHERE CstCtr = ?"),
        db::Params{ui::TrimCode(Code)});
    return rs.Eof() ? QString() : rs.Text(0);
  }
  ORV_CATCH_RETHROW("clsCostCenter", "Search_CostCenter")
}

}  // namespace orv::masters
