#pragma once
// The typing of the rows a procedure gives back: amounts as Currency and
// dates as dates, whatever the engine stored, so that every list shows them
// as amounts and MM/dd/yyyy.
#include <QStringList>
#include <QVariant>

#include "platform/db/Recordset.h"

namespace orv::database {

// A date column's value as a date (a date and time kept); Null stays Null.
QVariant dateValue(const QVariant& v);
// The rows with the named money columns as Currency and the named date
// columns as dates.
db::Recordset typedRows(const db::Recordset& rs, const QStringList& money, const QStringList& dates);

}  // namespace orv::database
