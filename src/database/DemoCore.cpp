#include <algorithm>
#include <vector>

#include "database/Database.h"
#include "database/Demo.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace demo {

namespace {
std::vector<std::pair<int, Fill>>& fills() {
  static std::vector<std::pair<int, Fill>> all{{0, fillCore}, {50, fillSettingsAndUsers}};
  return all;
}
}  // namespace

void addFill(int rank, Fill fill) { fills().emplace_back(rank, std::move(fill)); }

QList<int> fillRanks() {
  QList<int> ranks;
  for (const auto& f : fills()) ranks << f.first;
  return ranks;
}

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
  // The hospital's tax registration; the tax authority is payee G0001.
  const QStringList registration = {
      QStringLiteral("RegID"),          QStringLiteral("TIN"),        QStringLiteral("RegisteredName"),
      QStringLiteral("TradeName"),      QStringLiteral("Address1"),   QStringLiteral("Address2"),
      QStringLiteral("ZipCode"),        QStringLiteral("RDOCode"),    QStringLiteral("Representative"),
      QStringLiteral("RepresentativeTitle"), QStringLiteral("RepresentativeTIN")};
  c.Execute(c.dialect().upsert(QStringLiteral("tbBIRRegistration"), registration, {QStringLiteral("RegID")}),
            db::Params{1, QStringLiteral("000-123-456-000"), QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL, INC."),
                       QStringLiteral("St. Raphael General Hospital"), QStringLiteral("1207 Rizal Avenue, Sta. Cruz"),
                       QStringLiteral("Manila"), QStringLiteral("1003"), QStringLiteral("031"),
                       QStringLiteral("DR. ANTONIO M. CRUZ"), QStringLiteral("Hospital Administrator"),
                       QStringLiteral("123-456-789-000")});
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client, Description) VALUES (?, ?, '', ?)"),
            db::Params{QStringLiteral("BIRVendorID"), QStringLiteral("G0001"), QStringLiteral("Vendor ID for BIR")});
}

}  // namespace demo

QDate demoDay(const QDate& today) {
  // The demo dates documents up to three days before its day (the doctors'
  // fees of the three days before, their voucher dated on the first of
  // them) and closes the month before its own, so those days must lie in
  // its month.
  constexpr int kDaysBack = 3;
  return today.day() > kDaysBack ? today : QDate(today.year(), today.month(), 1).addDays(-1);
}

void createDemoHospital(db::Connection& c, const QDate& today) {
  auto fills = demo::fills();
  std::stable_sort(fills.begin(), fills.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const QDate day = demoDay(today);
  // One state throughout: a fill reads figures the earlier ones wrote (the
  // banks' starting month, from the books).
  db::Transaction tx(c, db::Reads::OneSnapshot);
  for (const auto& [rank, fill] : fills) fill(c, day);
  tx.commit();
}

}  // namespace orv::database
