// What the upload's reports read of the staged lines beside the layouts'
// own queries: the collections' lines by account, which the "by Account"
// listing prints and its viewer exports to CSV.
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Procedures.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// sp_UploadReportDetail(kind[, day]) → Date, Receipt, Patient, Account,
// Title, Debit, Credit: the staged lines of the kind (of its pair's staged
// rows for 19 and 20), by account, then receipt, in the order staged;
// amounts in ten-thousandths. The patient is the admission's name, else
// the receipt's payor. Given a day, only when the staged lines are of that
// day (none otherwise). Read only.
Recordset spUploadReportDetail(Connection& c, const QVariantList& args) {
  const char* self = "sp_UploadReportDetail";
  const QString text = db::arg(args, 0).toString().trimmed();
  bool ok = false;
  const UploadKind* k = uploadKind(text.toInt(&ok));
  if (!ok || !k) refuse(self, QStringLiteral("%1 is not an upload kind.").arg(quoted(text)));
  const QDate day = dateArg(self, db::arg(args, 1));
  const QStringList names{QStringLiteral("Date"),    QStringLiteral("Receipt"), QStringLiteral("Patient"),
                          QStringLiteral("Account"), QStringLiteral("Title"),   QStringLiteral("Debit"),
                          QStringLiteral("Credit")};
  const QDate staged = retrievedDay(c, k->staged);
  if (!staged.isValid() || (day.isValid() && day != staged)) return Recordset(names, {});
  const Recordset rs = c.OpenRecordset(
      QStringLiteral(
          "SELECT t.ReportDate, COALESCE(t.RefNum, ''), "
          "COALESCE(NULLIF(TRIM(COALESCE(p.LastName, '') || CASE WHEN COALESCE(p.FirstName, '') <> '' THEN ', ' || "
          "p.FirstName ELSE '' END || CASE WHEN COALESCE(p.MiddleName, '') <> '' THEN ' ' || p.MiddleName ELSE '' "
          "END), ''), r.PaymentFrom, ''), "
          "t.AccountCode, COALESCE(a.Description, t.AccountName, ''), CAST(t.Debit AS BIGINT), "
          "CAST(t.Credit AS BIGINT) "
          "FROM tbUploadData t LEFT JOIN ACCTCODE a ON a.Code = t.AccountCode "
          "LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum "
          "LEFT JOIN BILLING.tbCashReceipt r ON r.ORNo = t.RefNum "
          "WHERE t.UploadKind = ? AND t.ReportDate = ? ORDER BY %1, %2, t.SeqNo")
          .arg(uploadOrderSql(c, QStringLiteral("t.AccountCode")), uploadOrderSql(c, QStringLiteral("t.RefNum"))),
      Params{k->Staged(), staged});
  return Recordset(names, rs.Rows());
}

}  // namespace

void registerUploadReportProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_UploadReportDetail"), spUploadReportDetail,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
