#pragma once
#include <QString>

#include "platform/db/Connection.h"

// A bank's checks by the value of their numbers: the numbers of digits only,
// ordered by their significant digits (the count, then the digits), then as
// stored. The last check looks these up through an index on exactly these
// terms, so the query and the index share them.
namespace orv::database::checknumbers {

// The numbers made of digits only ('' and any other character left out).
inline QString digitsOnly(db::Engine e) {
  return e == db::Engine::PostgreSQL ? QStringLiteral("CheckNo ~ '^[0-9]+$'")
                                     : QStringLiteral("CheckNo <> '' AND CheckNo NOT GLOB '*[^0-9]*'");
}

// The keys of the value order, most significant first.
inline QStringList valueKeys() {
  return {QStringLiteral("length(ltrim(CheckNo, '0'))"), QStringLiteral("ltrim(CheckNo, '0')"), QStringLiteral("CheckNo")};
}

}  // namespace orv::database::checknumbers
