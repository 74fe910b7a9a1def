// The demo's checks after issue: five BDO check vouchers under typed numbers
// (so that the drawn CV and check numbers stay where the other steps leave
// them), written through the check voucher procedures in the order the
// check voucher's save writes them, then brought to their states through
// the checks' own writes: one handed over to the cashier, one received by
// the cashier, one released against the payee's receipt, one cancelled and
// written again for its voucher, and one dated seven months back, still
// outstanding (a stale check to void or stale). Last, a manual check of the
// bank written before the books were taken over, as the outstanding checks
// window saves it.
#include "disbursements/checks/data/ChecksData.h"
#include "database/Demo.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {
namespace {

QVariant checkDemoMoney(const char* text) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(text))); }

struct DemoCheck {
  const char *cv, *checkNo, *vendor, *payee, *particular, *account, *dept, *title, *amount;
};

qint64 writeDemoCheckVoucher(db::Connection& c, const DemoCheck& d, const QDate& date) {
  const QString cv = QString::fromLatin1(d.cv);
  const QString payee = QString::fromLatin1(d.payee);
  const QString period = dates::period(date);
  const QString clerk = QString::fromLatin1(kDemoClerkEmployee);
  c.Call(QStringLiteral("sp_Insert_CDB"), {QString::fromLatin1(d.vendor), cv, date, QString::fromLatin1(d.particular),
                                           checkDemoMoney(d.amount), payee, period, clerk, 1, QVariant(), 0});
  c.Call(QStringLiteral("sp_Insert_CDB2"), {cv, QString(), QString(), QString::number(date.year()),
                                            date.toString(QStringLiteral("MM")), QString()});
  c.Call(QStringLiteral("sp_Insert_CDBDT"),
         {cv, QString(), QString::fromLatin1(d.title), checkDemoMoney(d.amount), checkDemoMoney("0"), period, 1,
          QString::fromLatin1(d.account), QString::fromLatin1(d.dept), QVariant()});
  c.Call(QStringLiteral("sp_Insert_CDBDT"),
         {cv, QString(), QStringLiteral("BDO - Current Account"), checkDemoMoney("0"), checkDemoMoney(d.amount), period,
          2, QStringLiteral("1021"), QVariant(), QVariant()});
  c.Call(QStringLiteral("sp_Insert_Checks"), {cv, QStringLiteral("1021"), QString::fromLatin1(d.checkNo), date, payee,
                                              checkDemoMoney(d.amount), period, date, 1, 0, clerk});
  return c.Scalar(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = ? AND BankID = 1"), db::Params{cv})
      .toLongLong();
}

}  // namespace

void fillChecks(db::Connection& c, const QDate& today) {
  const DemoCheck checks[] = {
      {"M000002", "104401", "S0005", "RIZAL OFFICE SUPPLIES TRADING", "Forms and folders for the medical records",
       "6310", "ADM", "Office supplies", "1850.00"},
      {"M000003", "104402", "S0006", "ALLIED BIOMEDICAL ENGINEERING SERVICES", "Repair of the infusion pumps",
       "6150", "ADM", "Repairs of medical equipment", "4200.00"},
      {"M000004", "104403", "S0005", "RIZAL OFFICE SUPPLIES TRADING", "Printer ribbons for the billing section",
       "6310", "ADM", "Office supplies", "960.00"},
      {"M000005", "104404", "S0006", "ALLIED BIOMEDICAL ENGINEERING SERVICES", "Calibration of the ward monitors",
       "6150", "ADM", "Repairs of medical equipment", "3150.00"},
      {"M000006", "104405", "S0005", "RIZAL OFFICE SUPPLIES TRADING", "Logbooks for the nursing stations", "6310",
       "ADM", "Office supplies", "725.00"},
  };
  const QDate date(today.year(), today.month(), std::min(today.day(), 9));
  qint64 ids[5] = {};
  for (int i = 0; i < 4; ++i) ids[i] = writeDemoCheckVoucher(c, checks[i], date);
  // Seven months back, posted, never cleared: past the six months a check
  // stays good. It was written in the old books, before the year the ledger
  // opens, and brought over with its check still out: like a manual check
  // it belongs to no month of the books (period 000000), since the old
  // books closed it and the bank's opening balance already takes it off.
  const QDate old = date.addMonths(-7);
  ids[4] = writeDemoCheckVoucher(c, checks[4], old);
  const QString oldCv = QString::fromLatin1(checks[4].cv);
  c.Execute(QStringLiteral("UPDATE CDB SET Posted = 1, PostedBy = ?, PostedDate = ?, Period = '000000' WHERE CVNo = ?"),
            db::Params{QString::fromLatin1(kDemoClerkEmployee), QDateTime(old.addDays(1), QTime(9, 0)), oldCv});
  for (const char* table : {"CDBDT", "CHECKS"})
    c.Execute(QStringLiteral("UPDATE %1 SET Period = '000000' WHERE CVNo = ?").arg(QLatin1String(table)),
              db::Params{oldCv});

  // Handed over to the cashier.
  c.Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A' WHERE CheckID = ?"), db::Params{ids[0]});
  // Received by the cashier on the check's date.
  saveCheckReceipt(c, 1, date, {ids[1]});
  // Released to the payee against the payee's official receipt.
  c.Execute(QStringLiteral("INSERT INTO CheckOR (CVNo, CheckNo, BankID, ORNo, ORDate, Receivedby) "
                           "VALUES (?, ?, 1, 'OR-55120', ?, 'LITO M. GARCIA')"),
            db::Params{QString::fromLatin1(checks[2].cv), QString::fromLatin1(checks[2].checkNo), date.addDays(1)});
  c.Execute(QStringLiteral("UPDATE CHECKS SET Released = 1 WHERE CheckID = ?"), db::Params{ids[2]});
  // Cancelled: written out for the wrong amount.
  c.Call(QStringLiteral("sp_CancelCheck"),
         {QString::fromLatin1(checks[3].checkNo), QString::fromLatin1(checks[3].cv), 1, QString::fromLatin1(checks[3].amount),
          QString::fromLatin1(kDemoClerkEmployee), QStringLiteral("Written out for the wrong amount"), ids[3]});

  // The voucher is paid by a check written again for the right amount.
  c.Call(QStringLiteral("sp_Insert_Checks"), {QString::fromLatin1(checks[3].cv), QStringLiteral("1021"),
                                              QStringLiteral("104406"), date, QString::fromLatin1(checks[3].payee),
                                              checkDemoMoney(checks[3].amount), dates::period(date), date, 1, 0,
                                              QString::fromLatin1(kDemoClerkEmployee)});

  // A manual check of the bank, written by hand before the system, in the
  // last days of the old books: the bank's opening balance is after it.
  const QDate handWritten = QDate(today.addMonths(-1).year(), 1, 1).addDays(-10);
  c.Execute(QStringLiteral("INSERT INTO CHECKS (CheckNo, CVNo, Payee, GLBank, BankID, Amount, Period, ChkDate, "
                           "Date_Prepared, Date_Cleared, Encoder, Posted) "
                           "VALUES ('100950', '', 'MANILA WATER COMPANY', '1021', 1, ?, '000000', ?, ?, NULL, ?, 1)"),
            db::Params{checkDemoMoney("2310.00"), handWritten, handWritten, QString::fromLatin1(kDemoClerkEmployee)});

  // A staled check goes back to the payee as a payable: the non-trade
  // payables account takes it.
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'STALECHECKSAPCODE'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client, Description) "
                           "VALUES ('STALECHECKSAPCODE', '2020', '', 'ACCOUNTS PAYABLE - STALED CHECKS')"));
}

}  // namespace orv::database::demo
