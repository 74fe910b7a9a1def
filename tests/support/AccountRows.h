#pragma once
// Accounts of a small chart for fixtures that close months into the ledger
// (header only).
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "platform/db/Connection.h"

namespace orv::test {

// One account a row, "code|title|type": the type is also its group, and no
// account is a master account.
inline void addAccounts(db::Connection& c, std::initializer_list<const char*> rows) {
  for (const char* row : rows) {
    const QStringList f = QString::fromLatin1(row).split(u'|');
    c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, Type, Mast_Dept, GLGroup) VALUES (?, ?, ?, '', ?)"),
              db::Params{f.value(0), f.value(1), f.value(2), f.value(2)});
  }
}

}  // namespace orv::test
