// The demo hospital's opening balances: the first year's entered set,
// balanced, on posting accounts of the chart. The first year is the year of
// the month the demo closes (last month), so that its statements start from
// these balances; the Metrobank account opens at the 500,000.00 its first
// reconciliation finds on the books, and the cashier's fund holds enough for
// last month's deposits and staff costs once every book of it is closed.
// Each payables account opens at what the payees' opening vouchers owe on
// it (the vouchers-payable headers of the other payables' demo), the
// doctors' fees payable at what DR. RAMON S. VILLANUEVA's fees brought over
// from the old books leave.
#include "books/journal/data/JournalData.h"

namespace orv::database::demo {
namespace {

struct Opening {
  const char* account;
  qint64 debit;
  qint64 credit;
};

const Opening kOpening[] = {
    {"1010", 200000, 0},       {"1021", 2500000, 0},  {"1022", 500000, 0},   {"1030", 1200000, 0},
    {"1050", 800000, 0},       {"1071", 15000000, 0}, {"1079", 0, 3000000},  {"2010", 0, 950000},
    {"2020", 0, 300000},       {"2021", 0, 30000},    {"3010", 0, 10000000}, {"3020", 0, 5920000},
};

}  // namespace

void fillBegBalances(db::Connection& c, const QDate& today) {
  db::Statement insert(c, QStringLiteral("INSERT INTO BegBalance (Year, Acct, Code, Debit, Credit) VALUES (?, ?, '', ?, ?)"));
  const QString year = QString::number(today.addMonths(-1).year());
  for (const Opening& o : kOpening)
    insert.Execute(db::Params{year, latin(o.account), db::Params::money(Currency::fromUnits(o.debit)),
                              db::Params::money(Currency::fromUnits(o.credit))});
}

}  // namespace orv::database::demo
