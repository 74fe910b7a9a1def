// The demo hospital's ledger: its equity figures (the year before the
// demo's and its own), and last month closed in the AP and JV books and
// prepared for the financial reports. Last month holds the payables vouchers
// of METRO MEDICAL (DR 5388) and VISAYAS IMAGING (SI 7731), the JV of the
// Metrobank month's bank charge, and a journal batch of charges and staff
// costs in two cost centers, so that each statement has departmental
// figures; the year's opening (the entered beginning balances, forwarded),
// the closings and the preparation run through their procedures, as the
// program's windows run them.
#include "database/BankLines.h"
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

  // The month's departmental figures: the charges and staff costs of the
  // 2nd floor wards (NS2) and the laboratory (LAB), the staff paid from the
  // cashier's fund, in a posted journal batch of a typed number (the drawn
  // JV numbers stay the demo's).
  const QDate booked = first.addDays(27);
  const QString batch = QStringLiteral("DP-%1").arg(period);
  const QString text = QStringLiteral("Ward and laboratory charges and staff costs of the month");
  const auto amount = [](int pesos) { return db::Params::money(Currency(pesos)); };
  c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, "
                           "Encoder, Posted, PostedBy, Cancelled, TransDate) "
                           "VALUES (?, ?, 'JV', ?, ?, ?, ?, ?, ?, 1, ?, 0, ?)"),
            db::Params{batch, booked, amount(95000), amount(95000), amount(95000), period, text,
                       latin(kDemoClerkEmployee), admin, QDateTime(booked, QTime(9, 0))});
  const struct {
    const char *code, *dept, *description;
    int debit, credit;
  } lines[] = {{"1030", "", "In-patient charges of the month", 60000, 0},
               {"4010", "NS2", "Ward rooms", 0, 36000},
               {"4030", "LAB", "Laboratory tests", 0, 24000},
               {"6010", "NS2", "Ward staff", 21000, 0},
               {"6010", "LAB", "Laboratory staff", 14000, 0},
               {"1010", "", "Staff paid from the cashier's fund", 0, 35000}};
  int seq = 0;
  for (const auto& l : lines)
    c.Execute(QStringLiteral("INSERT INTO JVDT (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, Credit) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              db::Params{batch, ++seq, period, latin(l.code), latin(l.dept), booked, latin(l.description),
                         amount(l.debit), amount(l.credit)});
  c.Execute(QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, Division, JVYear, JVMonth, JVSeries)"
                           " VALUES (?, ?, '', ?, ?, ?)"),
            db::Params{batch, batch, QString::number(booked.year()), booked.toString(QStringLiteral("MM")), batch});
  noteBankLines(c, QStringLiteral("JV"), {batch});

  // The year opens on the entered beginning balances, so cash starts from
  // what the hospital held.
  c.Call(QStringLiteral("sp_PostForwardedBal"), {QString::number(first.year())});
  c.Call(QStringLiteral("sp_PostAPtoGL"), {period, admin});
  c.Call(QStringLiteral("sp_PostGLtoGL"), {period, QStringLiteral("JV"), admin});
  c.Execute(QStringLiteral("UPDATE SYS SET rptpdStart = ?, rptpdEnd = ?"), db::Params{period, period});
  c.Call(QStringLiteral("sp_PrepareFinance"), {period});
}

}  // namespace orv::database::demo
