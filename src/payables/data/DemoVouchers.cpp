// The demo's check vouchers that the payables windows use: two advances to
// the supplier S0001 (debited to the advances account 1040, paid by BDO
// checks) and a payment of S0002 on the trade payables account that no
// voucher has taken up yet.
#include "payables/data/PayablesData.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

// Writes each check voucher across four tables tied together by CVNo: the header, its printed
// number, two journal lines and the check. fillPayables later refers to 000001 and 000003 by
// number, so changing those here means changing them there too.
void fillVouchers(db::Connection& c, const QDate& today) {
  const struct {
    const char *cvNo, *printed, *vendor, *payee, *particular, *debit, *checkNo;
    int daysAgo;
    int amount;
  } vouchers[] = {
      {"000001", "CV-0001", "S0001", "LUZON PHARMA DISTRIBUTORS, INC.", "Advance payment for medicines, PO 2026-014",
       "1040", "104501", 40, 20000},
      {"000002", "CV-0002", "S0001", "LUZON PHARMA DISTRIBUTORS, INC.", "Advance payment for IV fluids, PO 2026-021",
       "1040", "104502", 25, 15000},
      {"000003", "CV-0003", "S0002", "METRO MEDICAL SUPPLY CORPORATION", "Payment on account", "2010", "104503", 10,
       30000},
  };
  // The four statements are prepared once and executed again for each voucher with new parameters.
  db::Statement cdb(c, QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, BankID,"
                                      " Encoder, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'E0002', ?)"));
  db::Statement cdb2(c, QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo, CVYear, CVMonth, CVSeries)"
                                       " VALUES (?, ?, ?, ?, ?)"));
  db::Statement line(c, QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?)"));
  db::Statement check(c, QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                                        " Date_Prepared, Encoder) VALUES (?, '1021', ?, ?, ?, ?, 1, ?, ?, 'E0002')"));
  for (const auto& v : vouchers) {
    // Dates count back from today and the period follows the date, so the vouchers can fall in
    // different months: with today at 15 March 2026, 40 days ago is 3 February and 10 days ago is
    // 5 March.
    const QDate date = today.addDays(-v.daysAgo);
    const QString period = dates::period(date);
    const QVariant amount = db::Params::money(Currency(v.amount));
    cdb.Execute(db::Params{latin(v.cvNo), date, amount, latin(v.particular), latin(v.vendor), latin(v.payee), period,
                           date.startOfDay()});
    // The series is what follows the first hyphen of the printed number: "CV-0001" gives "0001".
    cdb2.Execute(db::Params{latin(v.cvNo), latin(v.printed), date.year(), date.toString(QStringLiteral("MM")),
                            latin(v.printed).section(u'-', 1)});
    // The debit line and the credit line below carry the same amount as the header and the check,
    // so the entry balances. The credit goes to 1021, the same account the check names as its
    // GLBank.
    line.Execute(db::Params{latin(v.cvNo), 1, latin(v.debit), latin(v.particular), amount, db::Params::money(Currency()),
                            period});
    line.Execute(db::Params{latin(v.cvNo), 2, QStringLiteral("1021"), QStringLiteral("BDO - Current Account"),
                            db::Params::money(Currency()), amount, period});
    check.Execute(db::Params{latin(v.cvNo), latin(v.checkNo), date, latin(v.payee), amount, period, date});
  }
  // Runs once after the loop, when the rows of all the vouchers are in place.
  refreshAllCDOpenAmounts(c);
}

}  // namespace orv::database::demo
