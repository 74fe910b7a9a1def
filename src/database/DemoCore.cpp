#include "database/Database.h"
#include "database/Demo.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace demo {

void fillCore(db::Connection& c, const QDate& today) {
  const QString period = dates::period(today);
  c.Execute(QStringLiteral(
                "UPDATE SYS SET Client = ?, Company = ?, Address1 = ?, YearType = ?, APPERIOD = ?, glperiod = ?, "
                "CDBPERIOD = ?, rptpdstart = ?, rptpdEnd = ?, Postedby = ?, VerifiedBy = ?, ApprovedBy = ?, "
                "PreparedBy = ?, Voucher = ?, CVNo = ?, CheckNo = ?, CreditMemo = ?, DEBITMEMO = ?, ARBatch = ?, "
                "CRBBatch = ?, JVBatch = ?"),
            db::Params{QStringLiteral("SRGH"), QStringLiteral("St. Raphael General Hospital"),
                       QStringLiteral("1207 Rizal Avenue, Sta. Cruz, Manila"), QStringLiteral("CALENDAR"), period,
                       period, period, dates::addMonths(period, -(today.month() - 1)), period,
                       QStringLiteral("MARIA L. SANTOS"), QStringLiteral("JOSE P. REYES"),
                       QStringLiteral("DR. ANTONIO M. CRUZ"), QStringLiteral("LIZA D. GARCIA"), QStringLiteral("0"), 1,
                       1, 1, QStringLiteral("0"), 0, 0, 0});
  // The months of the previous, current and next year.
  db::Statement insert(c, QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"));
  for (int year = today.year() - 1; year <= today.year() + 1; ++year)
    for (int month = 1; month <= 12; ++month) {
      const QDate start(year, month, 1);
      insert.Execute(db::Params{dates::period(start), start, start.addMonths(1).addDays(-1)});
    }
}

}  // namespace demo

void createDemoHospital(db::Connection& c, const QDate& today) {
  db::Transaction tx(c);
  demo::fillCore(c, today);
  demo::fillAccounts(c, today);
  demo::fillPayees(c);
  demo::fillBanks(c);
  demo::fillSettingsAndUsers(c, today);
  demo::fillVouchers(c, today);
  tx.commit();
}

}  // namespace orv::database
