#pragma once
#include <QList>
#include <QString>

#include "database/Schema.h"

namespace orv::data {
void register_payables_processing();
}  // namespace orv::data

namespace orv::schema::detail {
void appendProcessingSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database {
void registerProcessingProcedures();
// sp_Report_BatchJournal and sp_Report_ChecksByNumber, the prints by range.
void registerNumberRangeProcedures();
}  // namespace orv::database

namespace orv::payables {
// A voucher number as every read, lock and call uses it: the blanks at both
// ends cut, nothing else (an apostrophe is data).
inline QString voucherKey(const QString& text) { return text.trimmed(); }
}  // namespace orv::payables
