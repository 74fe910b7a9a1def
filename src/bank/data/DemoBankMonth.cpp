// The demo's reconciliation month of Metrobank (bank 2, account 1022): the
// month before last reconciled at a balance per book of 500,000.00; last
// month ten checks released on posted check vouchers (1, 2 and 4 to 8
// cleared), five posted deposits (the first four cleared, the fifth in
// transit) and a bank charge of 350.00 in an unposted JV, not yet cleared.
// Clearing the charge on the month's last day and typing the statement's
// 540,394.75 brings both adjusted balances to 487,362.81. BDO (account 1021)
// starts the same way, its month before last reconciled at its opening
// balance of 2,500,000.00, so that its first month reconciled in the
// program starts from the books too.
#include <utility>

#include "bank/data/BankData.h"
#include "bank/data/BankRecon.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

namespace {

const char* const kDemoMonthChecks[] = {"12345.67", "8000.00",  "25500.50", "3210.09", "47000.00",
                                        "1999.99",  "15750.25", "6400.00",  "9876.54", "30000.00"};
// The payees of the checks, from the demo's payee file, and what each check
// pays for (bought for cash: no payables voucher).
const struct {
  const char *id, *name, *account, *description;
} kDemoMonthPayees[] = {
    {"S0004", "VISAYAS IMAGING SUPPLIES CO.", "1053", "Inventory - X-Ray Films and Supplies"},
    {"U0004", "BAYANIHAN LAUNDRY SERVICES", "6140", "Laundry Services"},
    {"U0006", "SOUTHERN OXYGEN AND GAS CORPORATION", "6160", "Medical Gases and LPG"},
    {"U0002", "METRO WATERWORKS SERVICES, INC.", "6120", "Water"},
    {"S0002", "METRO MEDICAL SUPPLY CORPORATION", "1051", "Inventory - Medical Supplies"},
    {"U0003", "PINOY TELECOMMUNICATIONS CORPORATION", "6130", "Telephone and Internet"},
    {"U0005", "GUARDIAN SECURITY AGENCY, INC.", "6150", "Security Services"},
    {"S0005", "RIZAL OFFICE SUPPLIES TRADING", "1054", "Inventory - Office Supplies"},
    {"S0003", "PACIFIC DIAGNOSTICS PHILIPPINES, INC.", "1052", "Inventory - Laboratory Reagents"},
    {"U0001", "LUZON ELECTRIC DISTRIBUTION CORPORATION", "6110", "Electricity"},
};
const char* const kDemoMonthDeposits[] = {"40000.00", "22150.75", "18300.00", "55000.00", "12345.10"};

QVariant demoMonthMoney(const char* text) { return db::Params::money(Currency::parse(QString::fromLatin1(text))); }

// A journal batch of two lines: line 1 on the bank (a debit when `intoBank`).
void demoMonthBatch(db::Connection& c, const QString& book, const QString& batch, const QDate& date, bool posted,
                    const QString& text, const char* amount, const QString& other, bool intoBank) {
  const QString period = dates::period(date);
  const QVariant money = demoMonthMoney(amount);
  c.Execute(QStringLiteral("INSERT INTO %1 (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular,"
                           " Encoder, Posted, PostedBy, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(book),
            db::Params{batch, date, book == QLatin1String("CRB") ? QStringLiteral("CR") : book, money, money, money,
                       period, text, latin(kDemoClerkEmployee), posted ? 1 : 0,
                       posted ? QVariant(latin(kDemoAdminEmployee)) : QVariant(), QDateTime(date, QTime(9, 0))});
  c.Execute(QStringLiteral("INSERT INTO %1DT (Batch, SeqNo, Code, Description, Debit, Credit, Period)"
                           " VALUES (?, 1, '1022', ?, ?, ?, ?), (?, 2, ?, ?, ?, ?, ?)")
                .arg(book),
            db::Params{batch, text, intoBank ? money : QVariant(0), intoBank ? QVariant(0) : money, period, batch, other,
                       text, intoBank ? QVariant(0) : money, intoBank ? money : QVariant(0), period});
}

}  // namespace

void fillBankMonth(db::Connection& c, const QDate& today) {
  const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
  const QDate last = first.addMonths(1).addDays(-1);
  const QDate before = first.addDays(-1);
  const QString period = dates::period(first);
  const QString tag = first.toString(QStringLiteral("yyMM"));
  for (const auto& [account, balance] : {std::pair{"1021", "2500000.00"}, std::pair{"1022", "500000.00"}})
    c.Execute(QStringLiteral("INSERT INTO BANKRECON (Period, GLBank, BalancePerBook, PreviousBalancePerBook, ReportDate,"
                             " LastEdited, LastEditedBy) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              db::Params{dates::period(before), latin(account), demoMonthMoney(balance), demoMonthMoney(balance), before,
                         QDateTime(before, QTime(17, 0)), latin(kDemoAdminEmployee)});
  for (int n = 1; n <= 10; ++n) {
    const QString cv = QStringLiteral("CV-%1-%2").arg(tag).arg(n, 2, 10, QLatin1Char('0'));
    const QString check = QString::number(2200300 + n);
    const QString payee = latin(kDemoMonthPayees[n - 1].name);
    const QVariant amount = demoMonthMoney(kDemoMonthChecks[n - 1]);
    const QDate date = first.addDays(n);
    c.Execute(QStringLiteral("INSERT INTO CDB (CVNo, CVDate, CVAmt, Particular, VendorID, Payee, Period, Posted,"
                             " PostedBy, Encoder, BankID) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 2)"),
              db::Params{cv, date, amount, QStringLiteral("Payment to %1").arg(payee), latin(kDemoMonthPayees[n - 1].id),
                         payee, period,
                         latin(kDemoAdminEmployee), latin(kDemoClerkEmployee)});
    c.Execute(QStringLiteral("INSERT INTO CDB2 (CVNo, PrintCVNo, Division, CVYear, CVMonth, CVSeries)"
                             " VALUES (?, ?, '', ?, ?, ?)"),
              db::Params{cv, cv, QString::number(date.year()), date.toString(QStringLiteral("MM")),
                         QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))});
    c.Execute(QStringLiteral("INSERT INTO CDBDT (CVNo, SeqNo, Code, Description, Debit, Credit, Period, Posted)"
                             " VALUES (?, 1, ?, ?, ?, 0, ?, 1), (?, 2, '1022', 'Metrobank - Current Account', 0, ?, ?, 1)"),
              db::Params{cv, latin(kDemoMonthPayees[n - 1].account), latin(kDemoMonthPayees[n - 1].description),
                         amount, period, cv, amount, period});
    // Released: the payee's official receipt for the check is on file.
    c.Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate) VALUES (?, ?, 2, ?, ?)"),
              db::Params{cv, check, QStringLiteral("OR-%1").arg(check), date});
    const bool cleared = n != 3 && n < 9;
    c.Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period,"
                             " Date_Prepared, Encoder, Posted, Released, Transfer, Date_Transfer, Date_Cleared)"
                             " VALUES (?, '1022', ?, ?, ?, ?, 2, ?, ?, ?, 1, 1, 'A', ?, ?)"),
              db::Params{cv, check, date, payee, amount, period, date, latin(kDemoClerkEmployee), date,
                         cleared ? QVariant(std::min(first.addDays(27), last)) : QVariant()});
  }
  for (int n = 1; n <= 5; ++n) {
    const QString batch = QStringLiteral("DS-%1-%2").arg(tag).arg(n, 2, 10, QLatin1Char('0'));
    const QDate date = first.addDays(5 * n - 1);
    demoMonthBatch(c, QStringLiteral("CRB"), batch, date, true, QStringLiteral("Deposit of collections %1").arg(n),
                   kDemoMonthDeposits[n - 1], QStringLiteral("1010"), true);
    if (n < 5)
      c.Execute(QStringLiteral("INSERT INTO BankClearing (DocSource, DocNum, SeqNo, Date_Cleared) VALUES ('CR', ?, 1, ?)"),
                db::Params{batch, date.addDays(2)});
  }
  const QString charge = QStringLiteral("BC-%1").arg(tag);
  demoMonthBatch(c, QStringLiteral("JV"), charge, last.addDays(-1), false, QStringLiteral("Bank service charge"),
                 "350.00", QStringLiteral("6790"), false);
  c.Execute(QStringLiteral("INSERT INTO JV2 (Batch, PrintJVBatch, Division, JVYear, JVMonth, JVSeries)"
                           " VALUES (?, ?, '', ?, ?, ?)"),
            db::Params{charge, charge, QString::number(last.year()), last.toString(QStringLiteral("MM")), charge});
}

// The month before last, saved as the banks' starting month: once every
// part of the demo has written its lines, its figures are those the books
// give (the checks written before the system outstanding in it), so that it
// ties as a month the hospital saved.
void saveBankMonthBefore(db::Connection& c, const QDate& today) {
  const QString period = dates::period(QDate(today.year(), today.month(), 1).addMonths(-1).addDays(-1));
  const QDate end = bank::recon::periodEnd(period);
  for (const char* account : {"1021", "1022"}) {
    const db::Recordset saved = c.OpenRecordset(
        QStringLiteral("SELECT BalancePerBook FROM BANKRECON WHERE Period = ? AND GLBank = ?"), {period, latin(account)});
    if (saved.Eof()) continue;
    bank::recon::Figures f = bank::recon::figuresNow(c, latin(account), period);
    f.previous = bank::recon::openingOf(c, latin(account), period).value_or(saved.Money(0));
    c.Execute(QStringLiteral("UPDATE BANKRECON SET PreviousBalancePerBook = ?, Disbursements = ?, BalancePerBook = ?,"
                             " OutstandingCheck = ?, DepositInTransit = ?, Adjustments = ? WHERE Period = ? AND GLBank = ?"),
              {db::Params::money(f.previous), db::Params::money(f.disbursements), db::Params::money(f.book()),
               db::Params::money(f.outstanding), db::Params::money(f.inTransit), db::Params::money(f.adjustments), period,
               latin(account)});
    int seq = 0;
    const db::Recordset lines = c.Call(QStringLiteral("sp_ReconBookAdjustments"), {period, latin(account)});
    for (const db::Row& r : lines.Rows())
      c.Execute(QStringLiteral("INSERT INTO BANKRECONDT (Period, GLBank, SeqNo, Batch, Amount, ReportDate, Particulars)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {period, latin(account), ++seq, r.value(0), r.value(1), end, r.value(2)});
  }
}

}  // namespace orv::database::demo
