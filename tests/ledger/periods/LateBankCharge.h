#pragma once
// A bank charge of 31 December 2025 (350.00 on BDO's 1021) found late,
// before the first year kept: entered, its month closed in the JV book and
// the year closed again. What follows it (a forwarding, a report) is the
// test's own.

#include <QDate>

#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/runtime/Currency.h"

namespace orv::test {

inline void lateBankChargeBeforeTheFirstYear(db::Connection& c) {
  const QVariant amount = db::Params::money(Currency::parse(QStringLiteral("350")));
  c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Period, Posted, Cancelled) "
                           "VALUES ('LATE', ?, 'JV', '202512', 1, 0)"),
            db::Params{QDate(2025, 12, 31)});
  c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, Debit, Credit) VALUES "
                           "('LATE', 1, '202512', '6150', '', ?, 0), ('LATE', 2, '202512', '1021', '', 0, ?)"),
            db::Params{amount, amount});
  c.Call(QStringLiteral("sp_PostGLtoGL"), {QStringLiteral("202512"), QStringLiteral("JV")});
  c.Call(QStringLiteral("sp_YearEndClose"), {QStringLiteral("2026"), QStringLiteral("3020")});
}

}  // namespace orv::test
