// The equity figures of a report year (EQUITY), kept by the equity set-up.
#include "books/journal/data/BegBalances.h"
#include "ledger/data/LedgerData.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/Currency.h"

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

// sp_Update_Equity(year, capital stock, authorized, issued, subscribed,
// treasury): the year's row, added or replaced. Refuses a year that is not
// four digits, a negative figure, and more treasury shares than issued.
Recordset spUpdateEquity(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_Equity";
  const QString year = codeArg(args, 0);
  if (!isFourDigitYear(year)) refuse(self, QStringLiteral("Please enter a four-digit year"));
  Currency figures[5];
  for (int i = 0; i < 5; ++i) {
    figures[i] = moneyOf(self, db::arg(args, i + 1));
    if (figures[i] < Currency()) refuse(self, QStringLiteral("The equity figures must not be negative"));
  }
  if (figures[4] > figures[2]) refuse(self, QStringLiteral("Treasury shares cannot exceed the issued shares"));
  const QStringList columns = {QStringLiteral("ReportYear"), QStringLiteral("CapitalStock"),
                               QStringLiteral("Authorized"), QStringLiteral("Issued"),
                               QStringLiteral("Subscribed"), QStringLiteral("Treasury")};
  c.Execute(c.dialect().upsert(QStringLiteral("EQUITY"), columns, {QStringLiteral("ReportYear")}),
            Params{year, Params::money(figures[0]), Params::money(figures[1]), Params::money(figures[2]),
                   Params::money(figures[3]), Params::money(figures[4])});
  return {};
}

}  // namespace

void registerEquityProcedures() { db::ProcedureRegistry::add(QStringLiteral("sp_Update_Equity"), spUpdateEquity); }

}  // namespace orv::database
