/*
 * Looks up GL groups in GLGROUP through the shared lookup helpers, with load as the callback that
 * copies a row into the members; Search stores the outcome in Found, while Validate only returns
 * it.
 */
#include "masters/accounts/clsGLGroup.h"

#include "ui/LookupProtocol.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

namespace {
// load reads these four columns by name, so a column added to or dropped from one has to change in
// the other.
ui::LookupQueries glGroupQueries() {
  return ui::PrefixLookup(QStringLiteral("GLGROUP"), QStringLiteral("GLGroup"),
                      QStringLiteral("GLGroup, Description, Type, Class"), QString(), QStringLiteral("G. L. Groups"));
}
}  // namespace

void clsGLGroup::load(const db::Recordset& rs) {
  GLGroup_ = rs.Text(QStringLiteral("GLGroup"));
  Description_ = rs.Text(QStringLiteral("Description"));
  GroupType_ = rs.Text(QStringLiteral("Type"));
  GroupClass_ = rs.Text(QStringLiteral("Class"));
}

bool clsGLGroup::Validate(const QString& Code) {
  try {
    ui::LookupQueries q = glGroupQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    return ui::ValidateLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsGLGroup", "Validate")
}

void clsGLGroup::Search(const QString& Code) {
  try {
    ui::LookupQueries q = glGroupQueries();
    q.load = [this](const db::Recordset& rs) { load(rs); };
    Found_ = ui::SearchLookup(q, Code);
  }
  ORV_CATCH_RETHROW("clsGLGroup", "Search")
}

}  // namespace orv::masters
