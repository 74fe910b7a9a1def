// The demo's other payables:
//   - both switches on ("&AP - Others" and "Edit  Entry (Invoices)" show),
//     and the payables clerk holds "AP7" (Vouchers Payable);
//   - the compensation withholding account 2032 linked to the tax
//     authority (G0001), with two open items: the withholding on the pay
//     of the two months before, accrued this month by the unposted journal
//     batches ACR-0001 and ACR-0002;
//   - a vouchers-payable header VP-0001 of the Doctors' Fees Payable
//     account (DR. RAMON S. VILLANUEVA's professional fees brought over
//     from the old books), with two beginning-balance lines;
//   - the payees' opening vouchers behind the payables accounts' opening
//     balances (VP-0002 to VP-0005: two suppliers on the trade payables,
//     two service companies on the non-trade payables), so that the AP
//     reports hold what the ledger opens with.
// Every beginning line is dated before the year the ledger opens, whose
// entered beginning balances carry what the headers still owe.
// The batches and the header take typed numbers, so the numbers the
// program draws next stay those of the rest of the demo.
#include "database/BankLines.h"
#include "payables/other/data/OtherPayablesData.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

void fillOtherPayables(db::Connection& c, const QDate& today) {
  for (const char* code : {"ENABLEAPOTHERSENTRY", "ENABLEAPVENTRYREFERENCEFORM"}) {
    c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{latin(code)});
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, 'Y', '')"),
              db::Params{latin(code)});
  }
  c.Execute(QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES (?, 'AP7', 1)"),
            db::Params{latin(kDemoClerkEmployee)});

  // The open items: each month's withholding on the staff's pay, accrued
  // by a journal batch crediting 2032.
  const QString account = QStringLiteral("2032");
  c.Call(QStringLiteral("sp_Update_AcctVend"), {account, QStringLiteral("G0001")});
  const QDate monthStart(today.year(), today.month(), 1);
  const struct {
    const char* batch;
    int monthsBack;  // the month of the pay
    int day;         // of this month, when it was booked
    const char* amount;
  } accruals[] = {{"ACR-0001", 2, 1, "18450.00"}, {"ACR-0002", 1, 2, "19120.00"}};
  for (const auto& a : accruals) {
    const QDate date = monthStart.addDays(a.day - 1);
    const QString period = dates::period(date);
    const QString batch = latin(a.batch);
    const QVariant amount = db::Params::money(Currency::parse(latin(a.amount)));
    const QString particular = QStringLiteral("Withholding tax on compensation, ") +
                               QLocale::c().toString(monthStart.addMonths(-a.monthsBack), QStringLiteral("MMMM yyyy"));
    c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, "
                             "Encoder, Posted, Cancelled, TransDate) VALUES (?, ?, 'JV', ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
              db::Params{batch, date, amount, amount, amount, period, particular, latin(kDemoClerkEmployee),
                         date.startOfDay()});
    c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, Credit) "
                             "VALUES (?, 1, ?, '6010', 'ADM', ?, 'Salaries and wages', ?, 0), "
                             "(?, 2, ?, ?, '', ?, 'Withholding tax on compensation', 0, ?)"),
              db::Params{batch, period, date, amount, batch, period, account, date, amount});
    noteBankLines(c, QStringLiteral("JV"), {batch});
  }

  // The headers of the vouchers of the old books and their beginning
  // balances, taken over at the start of the year; those owed on the
  // settings' payables account (2010) are trade.
  const QDate opened(today.year(), 1, 1);
  const QDate cutOff = opened.addDays(-1);
  const struct {
    const char *voucher, *vendor, *payee, *account, *particular, *owed, *paid;
    int monthsBack;  // when the old books took it up, before the cut-over
  } headers[] = {
      {"VP-0001", "D0001", "DR. RAMON S. VILLANUEVA", "2021", "Professional fees brought over from the old books",
       "42500.00", "12500.00", 2},
      {"VP-0002", "S0003", "PACIFIC DIAGNOSTICS PHILIPPINES, INC.", "2010", "Laboratory reagents owed at the cut-over",
       "550000.00", "0", 2},
      {"VP-0003", "S0004", "VISAYAS IMAGING SUPPLIES CO.", "2010", "X-ray films and supplies owed at the cut-over",
       "400000.00", "0", 1},
      {"VP-0004", "U0005", "GUARDIAN SECURITY AGENCY, INC.", "2020", "Security services owed at the cut-over",
       "180000.00", "0", 1},
      {"VP-0005", "U0004", "BAYANIHAN LAUNDRY SERVICES", "2020", "Laundry services owed at the cut-over",
       "120000.00", "0", 1},
  };
  for (const auto& h : headers) {
    const QString voucher = latin(h.voucher);
    c.Call(QStringLiteral("sp_Update_AP"),
           {latin(h.vendor), voucher, opened, QVariant(), opened, latin(h.particular), QStringLiteral("0"),
            latin(h.payee), dates::period(opened), latin(kDemoClerkEmployee),
            QLatin1String(h.account) == QLatin1String("2010") ? 1 : 0, 0, 1, latin(h.account)});
    c.Call(QStringLiteral("sp_Insert_VouchersPayableBegin"),
           {voucher, 1, QStringLiteral("0"), latin(h.owed), latin(h.account), opened.addMonths(-h.monthsBack),
            QStringLiteral("BEGINNING BALANCE")});
    if (Currency::parse(latin(h.paid)).isZero()) continue;
    c.Call(QStringLiteral("sp_Insert_VouchersPayableBegin"),
           {voucher, 2, latin(h.paid), QStringLiteral("0"), latin(h.account), cutOff,
            QStringLiteral("Paid before the cut-over")});
  }
}

}  // namespace orv::database::demo
