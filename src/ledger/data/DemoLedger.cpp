// The demo hospital's equity figures: the year before the demo's and its own.
#include "ledger/data/LedgerData.h"

namespace orv::database::demo {

void fillLedger(db::Connection& c, const QDate& today) {
  const QString year = QString::number(today.year());
  const QString before = QString::number(today.year() - 1);
  // Par value 100.00; 50,000 shares authorized.
  c.Execute(QStringLiteral("INSERT INTO EQUITY (ReportYear, CapitalStock, Authorized, Issued, Subscribed, Treasury) "
                           "VALUES (?, 1000000, 500000000, 200000000, 50000000, 0), "
                           "(?, 1000000, 500000000, 250000000, 60000000, 10000000)"),
            db::Params{before, year});
}

}  // namespace orv::database::demo
