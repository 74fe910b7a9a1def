// The checks after issue: their state under lock and the look-up of a
// check by its number. Every value is bound.
#include "database/ProcedureSupport.h"
#include "disbursements/checks/data/Checks.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

// The columns of a check that its look-up rows carry, from CHECKS C.
const QString kCheckLookupColumns = QStringLiteral("C.CheckNo, C.CVNo, C.BankID, C.CheckID");

// sp_Search_Check(mode, text):
//   '4' → one row per check whose number is the text: CheckNo, CVNo,
//         BankID, CheckID; cancelled checks too, so that the caller can word
//         its refusal;
//   '0' → the pick list of those checks: the number, the key (CheckID), the
//         bank, payee, amount and check date;
//   '3' → the check of that key (a CheckID): CVNo, CheckNo, BankID, CheckID.
// The manual outstanding checks (CVNo '') are found like the others.
Recordset spSearchCheck(Connection& c, const QVariantList& args) {
  const QString mode = codeArg(args, 0);
  const QString text = codeArg(args, 1);
  if (mode == QLatin1String("4")) {
    return c.OpenRecordset(QStringLiteral("SELECT ") + kCheckLookupColumns +
                               QStringLiteral(" FROM CHECKS C WHERE C.CheckNo = ? ORDER BY C.BankID, C.CheckID"),
                           Params{text});
  }
  if (mode == QLatin1String("0")) {
    return c.OpenRecordset(
        QStringLiteral("SELECT C.CheckNo AS \"Check No\", C.CheckID AS \"Key\", B.Description AS \"Bank\", "
                       "C.Payee, C.Amount, C.ChkDate AS \"Check Date\", C.CVNo AS \"CV No\", "
                       "C.Cancelled FROM CHECKS C LEFT JOIN BANK B ON B.BankID = C.BankID "
                       "WHERE C.CheckNo = ? ORDER BY C.BankID, C.CheckID"),
        Params{text});
  }
  if (mode == QLatin1String("3")) {
    bool ok = false;
    const qlonglong id = text.toLongLong(&ok);
    return c.OpenRecordset(QStringLiteral("SELECT C.CVNo, C.CheckNo, C.BankID, C.CheckID FROM CHECKS C "
                                          "WHERE C.CheckID = ?"),
                           Params{ok ? QVariant(id) : QVariant(qlonglong(-1))});
  }
  refuse("sp_Search_Check", QStringLiteral("Unknown look-up mode %1.").arg(quoted(mode)));
}

// sp_SearchChecks: the checks not cancelled, newest first: the number, the
// bank, CV, payee, amount and check date, then the key (CheckID).
Recordset spSearchChecks(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT C.CheckNo AS \"Check No\", B.Description AS \"Bank\", C.CVNo AS \"CV No\", C.Payee, C.Amount, "
      "C.ChkDate AS \"Check Date\", C.CheckID AS \"Key\" FROM CHECKS C LEFT JOIN BANK B ON B.BankID = C.BankID "
      "WHERE C.Cancelled = 0 ORDER BY C.ChkDate DESC, C.CheckID DESC"));
}

}  // namespace

CheckState lockCheck(Connection& c, qint64 checkID) {
  const QString sql =
      QStringLiteral("SELECT C.CheckID, C.CVNo, C.CheckNo, C.BankID, C.Cancelled, C.Posted, C.Transfer, "
                     "C.Date_Cleared, C.Date_Adjusted, C.Batch, C.AdjustBook, O.ORDate FROM CHECKS C "
                     "LEFT JOIN CheckOR O ON O.CVNo = C.CVNo AND O.CheckNo = C.CheckNo AND O.BankID = C.BankID "
                     "WHERE C.CheckID = ?") +
      (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE OF C") : QString());
  const Recordset rs = c.OpenRecordset(sql, Params{checkID});
  CheckState s;
  if (rs.Eof()) return s;
  s.exists = true;
  s.checkID = rs.Int(0);
  s.cvNo = rs.Text(1).trimmed();
  s.checkNo = rs.Text(2);
  s.bankID = int(rs.Int(3));
  s.cancelled = rs.Int(4) != 0;
  s.posted = rs.Int(5) != 0;
  s.transfer = rs.Text(6).trimmed();
  s.cleared = rs.Date(7);
  s.adjusted = rs.Date(8);
  s.batch = rs.Text(9).trimmed();
  s.adjustBook = rs.Text(10).trimmed();
  s.orDate = rs.Date(11);
  return s;
}

void registerCheckProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Check"), spSearchCheck);
  db::ProcedureRegistry::add(QStringLiteral("sp_SearchChecks"), spSearchChecks);
}

}  // namespace orv::database
