/*
 * Looks up one code in tbATC: Validate and Search hand the same query set to the shared look-up
 * routines, and its callback copies the row those routines pass it into this object.
 */
#include "masters/payees/master/clsATC.h"

#include "ui/LookupProtocol.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

namespace {

// load is private to clsATC, so the members pass its address in. The callback keeps self, not a
// copy.
ui::LookupQueries queries(clsATC* self, void (clsATC::*load)(const db::Recordset&)) {
  ui::LookupQueries q = ui::PrefixLookup(QStringLiteral("tbATC"), QStringLiteral("ATC"), QStringLiteral("ATC, Description"),
                                 QStringLiteral("Status = 'A'"), QStringLiteral("ATC"));
  q.load = [self, load](const db::Recordset& rs) { (self->*load)(rs); };
  return q;
}

}  // namespace

void clsATC::load(const db::Recordset& rs) {
  Code_ = rs.Text(QStringLiteral("ATC"));
  Description_ = rs.Text(QStringLiteral("Description"));
}

bool clsATC::Validate(const QString& Code) {
  try {
    return ui::ValidateLookup(queries(this, &clsATC::load), Code);
  }
  ORV_CATCH_RETHROW("clsATC", "Validate")
}

void clsATC::Search(const QString& Code) {
  try {
    Found_ = ui::SearchLookup(queries(this, &clsATC::load), Code);
  }
  ORV_CATCH_RETHROW("clsATC", "Search")
}

}  // namespace orv::masters
