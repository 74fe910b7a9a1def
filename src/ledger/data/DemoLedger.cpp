// The demo hospital's ledger: its equity figures (the year before the
// demo's and its own), and last month closed in the AP and JV books and
// prepared for the financial reports. Last month holds the payables voucher
// of METRO MEDICAL (DR 5388) and the JV of the Metrobank month's bank
// charge; the closings and the preparation run through their procedures, as
// the period dialog runs them.
#include "ledger/data/LedgerData.h"
#include "platform/runtime/DateText.h"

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

void fillLedgerClosedMonth(db::Connection& c, const QDate& today) {
  const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
  const QString period = dates::period(first);
  const QString admin = latin(kDemoAdminEmployee);
  c.Call(QStringLiteral("sp_PostAPtoGL"), {period, admin});
  c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QStringLiteral("JV"), admin});
  c.Execute(QStringLiteral("UPDATE SYS SET rptpdStart = ?, rptpdEnd = ?"), db::Params{period, period});
  c.Call(QStringLiteral("sp_PrepareFinance"), {period});
}

}  // namespace orv::database::demo
