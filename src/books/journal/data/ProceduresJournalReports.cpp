// The data sources of the journal books' reports (JV, AR and CR books): the
// detailed books and the journal book, the account analysis, the daily
// charges and discharges, the batch register, the cashier check and the
// patients' receivables. They only read.
//
// Rules common to all of them:
//  - a cancelled batch is left out (a cancelled JV batch stays on file; AR
//    and CR batches are deleted instead);
//  - a JV batch shows its printed number when it has one (DisplayBatch);
//  - the book comes from a fixed map of the three books, never from text
//    put into SQL.
#include <QDate>

#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "books/journal/data/JournalData.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

const JournalBook& reportBookArg(const char* self, const QVariantList& args, int i) {
  const QString code = codeArg(args, i);
  if (const JournalBook* b = journalBook(code)) return *b;
  refuse(self, QStringLiteral("The book «%1» is not a journal book (JV, AR or CR).").arg(code));
}

// The batch headers of a book, "h", with the number the book shows as
// DisplayBatch (the printed number of a JV batch, else the batch number).
QString headersOf(const JournalBook& b) {
  if (QLatin1String(b.code) == QLatin1String("JV"))
    return QStringLiteral("JV h LEFT JOIN JV2 j2 ON j2.Batch = h.Batch");
  return b.Header() + QStringLiteral(" h");
}
QString displayBatchOf(const JournalBook& b) {
  return QLatin1String(b.code) == QLatin1String("JV") ? QStringLiteral("COALESCE(NULLIF(j2.PrintJVBatch, ''), h.Batch)")
                                                     : QStringLiteral("h.Batch");
}

// A report date: a date, or its text as the dialogs hand it over
// ("yyyy-MM-dd" or "MM/dd/yyyy").
QDate reportDateArg(const char* self, const QVariantList& args, int i) {
  const QVariant v = arg(args, i);
  const QDate d = v.typeId() == QMetaType::QDate       ? v.toDate()
                  : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                       : dates::parseDate(v.toString().trimmed());
  if (!d.isValid()) refuse(self, QStringLiteral("The date «%1» is not valid.").arg(v.toString()));
  return d;
}

QString periodArg(const char* self, const QVariantList& args, int i) {
  const QString p = codeArg(args, i);
  if (!isValidPeriod(p)) refuse(self, invalidPeriodMessage(p));
  return p;
}

// sp_Report_BookDetailed(book, first date, last date) → BatchDate, Batch,
// DisplayBatch, Particular, BatchType, Posted, SeqNo, Code, Title, Dept,
// Description, SubCode, Debit, Credit, Net (debit less credit): every line of the book's batches
// dated in the range, by date, batch and line.
Recordset spReportBookDetailed(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_BookDetailed";
  const JournalBook& b = reportBookArg(self, args, 0);
  const QDate from = reportDateArg(self, args, 1), to = reportDateArg(self, args, 2);
  return c.OpenRecordset(
      QStringLiteral("SELECT h.BatchDate, h.Batch, %1 AS DisplayBatch, h.Particular, h.BatchType, h.Posted,"
                     " d.SeqNo, d.Code, a.Description AS Title, d.Dept, d.Description, d.SubCode, d.Debit, d.Credit,"
                     " d.Debit - d.Credit AS Net FROM %2 JOIN %3 d ON d.Batch = h.Batch LEFT JOIN ACCTCODE a ON a.Code = d.Code"
                     " WHERE h.BatchDate BETWEEN ? AND ? AND COALESCE(h.Cancelled, 0) = 0"
                     " ORDER BY h.BatchDate, h.Batch, d.SeqNo")
          .arg(displayBatchOf(b), headersOf(b), b.Detail()),
      Params{from, to});
}

// sp_Report_AccountAnalysis(book, account, first date, last date) → Period,
// BatchDate, Batch, DisplayBatch, Particular, SubCode, Payee, Dept,
// Description, Debit, Credit, Net (debit less credit): the book's lines on
// the account dated in the range, by date, batch and line.
Recordset spReportAccountAnalysis(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_AccountAnalysis";
  const JournalBook& b = reportBookArg(self, args, 0);
  const QString account = codeArg(args, 1);
  const QDate from = reportDateArg(self, args, 2), to = reportDateArg(self, args, 3);
  return c.OpenRecordset(
      QStringLiteral("SELECT h.Period, h.BatchDate, h.Batch, %1 AS DisplayBatch, h.Particular, d.SubCode,"
                     " v.Company AS Payee, d.Dept, d.Description, d.Debit, d.Credit, d.Debit - d.Credit AS Net"
                     " FROM %2 JOIN %3 d ON d.Batch = h.Batch LEFT JOIN VEND v ON v.VendorID = d.SubCode"
                     " WHERE d.Code = ? AND h.BatchDate BETWEEN ? AND ? AND COALESCE(h.Cancelled, 0) = 0"
                     " ORDER BY h.BatchDate, h.Batch, d.SeqNo")
          .arg(displayBatchOf(b), headersOf(b), b.Detail()),
      Params{account, from, to});
}

// sp_Report_ARDailySummary(kind, first date, last date): the receivables
// book's uploaded days in the range.
//  - "C", the daily charges (upload kinds 1 and 19): per day and account,
//    → BatchDate, Code, Title, Debit, Credit summed over the day's batches.
//  - "D", the discharges (upload kind 2): every line → BatchDate, Batch,
//    SeqNo, Code, Title, Description, Debit, Credit.
Recordset spReportARDailySummary(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_ARDailySummary";
  const QString kind = codeArg(args, 0).toUpper();
  const QDate from = reportDateArg(self, args, 1), to = reportDateArg(self, args, 2);
  if (kind == QLatin1String("C"))
    return c.OpenRecordset(
        QStringLiteral("SELECT h.BatchDate, d.Code, MAX(a.Description) AS Title, SUM(d.Debit) AS Debit,"
                       " SUM(d.Credit) AS Credit"
                       " FROM AR h JOIN ARDT d ON d.Batch = h.Batch LEFT JOIN ACCTCODE a ON a.Code = d.Code"
                       " WHERE h.BatchType IN ('1', '19') AND h.BatchDate BETWEEN ? AND ?"
                       " AND COALESCE(h.Cancelled, 0) = 0"
                       " GROUP BY h.BatchDate, d.Code ORDER BY h.BatchDate, d.Code"),
        Params{from, to});
  if (kind == QLatin1String("D"))
    return c.OpenRecordset(
        QStringLiteral("SELECT h.BatchDate, h.Batch, d.SeqNo, d.Code, a.Description AS Title, d.Description,"
                       " d.Debit, d.Credit"
                       " FROM AR h JOIN ARDT d ON d.Batch = h.Batch LEFT JOIN ACCTCODE a ON a.Code = d.Code"
                       " WHERE h.BatchType = '2' AND h.BatchDate BETWEEN ? AND ? AND COALESCE(h.Cancelled, 0) = 0"
                       " ORDER BY h.BatchDate, h.Batch, d.SeqNo"),
        Params{from, to});
  refuse(self, QStringLiteral("The kind «%1» is neither C (charges) nor D (discharges).").arg(kind));
}

// sp_Report_BatchRegister(first period, last period, book, batch type) →
// Period, BatchDate, Batch, DisplayBatch, Particular, BatchType, Total,
// Posted, PostedBy, Encoder: the book's batches of the periods, by period,
// date and batch; a batch type ("JV", "YE") keeps that type only, an empty
// one every type. The register's total ("totBatch") is the sum of Total
// over these very rows, so the two always agree. The book is the open
// book's code, which the register takes from its parameters: a code that is
// none of the three books lists nothing.
Recordset spReportBatchRegister(Connection& c, const QVariantList& args) {
  const QString first = codeArg(args, 0), last = codeArg(args, 1);
  const JournalBook* book = journalBook(codeArg(args, 2));
  const JournalBook& b = book ? *book : *journalBook(QStringLiteral("JV"));
  const QString type = codeArg(args, 3);
  QString sql = QStringLiteral(
                    "SELECT h.Period, h.BatchDate, h.Batch, %1 AS DisplayBatch, h.Particular, h.BatchType, h.Total,"
                    " h.Posted, h.PostedBy, h.Encoder FROM %2"
                    " WHERE h.Period >= ? AND h.Period <= ? AND COALESCE(h.Cancelled, 0) = 0")
                    .arg(displayBatchOf(b), headersOf(b));
  Params p{first, last};
  if (!book) sql += QStringLiteral(" AND 1 = 0");
  if (!type.isEmpty()) {
    sql += QStringLiteral(" AND h.BatchType = ?");
    p.add(type);
  }
  return c.OpenRecordset(sql + QStringLiteral(" ORDER BY h.Period, h.BatchDate, h.Batch"), p);
}

// sp_Report_VerifyCashier(first period, last period) → Cashier, ORDate,
// ORNo, PaymentFrom, Cancelled (0/1), Collected, Booked, Difference, Remark:
// the hospital's official receipts dated in the months, each against what
// the cash receipts book took of it (the hospital transactions of CR batches,
// tbAcctgLink, by receipt number), by cashier, day and receipt. A cancelled
// receipt (receiptNotCancelledSql: Status 'C', the upload's own rule)
// collects nothing. Remark: "NOT BOOKED" (collected, nothing in the
// book), "CANCELLED BUT BOOKED", "DIFFERENCE" (booked another amount), or
// empty when the two agree.
Recordset spReportVerifyCashier(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_VerifyCashier";
  const QString first = periodArg(self, args, 0), last = periodArg(self, args, 1);
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT x.Cashier, x.ORDate, x.ORNo, x.PaymentFrom, x.Cancelled, x.Collected, x.Booked,"
          " x.Collected - x.Booked AS Difference,"
          " CASE WHEN x.Cancelled = 1 AND x.Booked <> 0 THEN 'CANCELLED BUT BOOKED'"
          "      WHEN x.Cancelled = 0 AND x.Booked = 0 AND x.Collected <> 0 THEN 'NOT BOOKED'"
          "      WHEN x.Collected <> x.Booked THEN 'DIFFERENCE' ELSE '' END AS Remark"
          " FROM (SELECT COALESCE(r.UserID, '') AS Cashier, r.TransDate AS ORDate, r.ORNo, r.PaymentFrom,"
          "   CASE WHEN %1 THEN 0 ELSE 1 END AS Cancelled,"
          "   CASE WHEN %1 THEN COALESCE(r.Amount, 0) ELSE 0 END AS Collected,"
          "   COALESCE((SELECT SUM(l.Amount) FROM tbAcctgLink l"
          "     WHERE l.RefNum = r.ORNo AND EXISTS (SELECT 1 FROM CRB k WHERE k.Batch = l.BATCHNO)), 0) AS Booked"
          "  FROM BILLING.tbCashReceipt r WHERE %2) x"
          " ORDER BY x.Cashier, x.ORDate, x.ORNo")
          .arg(receiptNotCancelledSql(QStringLiteral("r")), withinDaysSql(QStringLiteral("r.TransDate"))),
      Params(dayBounds(dates::periodStart(first), dates::periodEnd(last))));
}

// sp_Report_ARPatients(first date, last date) → PatientType, IDNum, HospNum,
// PatientName, Charges, Discounts, Payments, Balance (charges less discounts
// less payments): per patient, what the upload takes into and out of the
// receivables in the range, by patient type and name: the charges dated in
// it at their net (a charge without a net amount is left out, as the
// daily charges leave it; the charge is its amount, the discount what the
// net leaves of it), the discounts of the bills of the admissions
// discharged in it (their AR codes' parts, but for an AR code whose debit
// account is itself a receivable: the AR closing account, a company's or a
// business class's, where the part stays owed), and the payments on account
// as the collections move them: a payment on account (an official receipt
// without items: the one kind of receipt the collections credit to the
// receivables; a receipt with items, the pharmacy's, a cash sale, a
// doctor's fee, pays no receivable) dated in the range and not cancelled,
// or cancelled after a live collection batch took it (its mark), counts
// as paid in the range of its own day, and such a receipt is taken back
// (a payment below zero) in the range of the collection that took it back,
// else of its cancel date.
Recordset spReportARPatients(Connection& c, const QVariantList& args) {
  const char* self = "sp_Report_ARPatients";
  const QDate from = reportDateArg(self, args, 0), to = reportDateArg(self, args, 1);
  // Taken back on the day of the live collection that took it back (the
  // first open day after a closed month, for a cancel dated in one), else
  // on its cancel date.
  const auto takeBackMark = [](const QString& dated) {
    return QStringLiteral("EXISTS (SELECT 1 FROM tbAcctgLink tl JOIN CRB tk ON tk.Batch = tl.BATCHNO WHERE "
                          "tl.BookCode = 'CR' AND tl.RefNum = r.ORNo AND tk.Cancelled = 0 AND tl.Amount < 0%1)")
        .arg(dated);
  };
  const QString takenBackWithin =
      QStringLiteral("(%1 OR (%2 AND NOT %3))")
          .arg(takeBackMark(QStringLiteral(" AND tk.BatchDate >= ? AND tk.BatchDate < ?")),
               withinDaysSql(QStringLiteral("r.CancelDate")), takeBackMark(QString()));
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT COALESCE(p.PatientType, '') AS PatientType, x.IDNum, MAX(p.HospNum) AS HospNum,"
          " MAX(COALESCE(p.LastName, '') || ', ' || COALESCE(p.FirstName, '') || ' ' || COALESCE(p.MiddleName, ''))"
          "  AS PatientName,"
          " SUM(x.Charges) AS Charges, SUM(x.Discounts) AS Discounts, SUM(x.Payments) AS Payments,"
          " SUM(x.Charges) - SUM(x.Discounts) - SUM(x.Payments) AS Balance"
          " FROM (SELECT IDNum, COALESCE(Amount, NetAmount + COALESCE(DiscountAmount, 0)) AS Charges,"
          "        COALESCE(Amount, NetAmount + COALESCE(DiscountAmount, 0)) - NetAmount AS Discounts,"
          "        0 AS Payments FROM BILLING.tbCharges WHERE %2 AND NetAmount IS NOT NULL"
          "       UNION ALL"
          "       SELECT b.IDNum, 0, COALESCE(b.Amount, 0), 0 FROM BILLING.tbPatientBill b"
          "        JOIN BILLING.tbPatient d ON d.IDNum = b.IDNum"
          "        LEFT JOIN BUILD_FILE.tbCoARCode k ON k.ARCode = b.ARCode"
          "        WHERE COALESCE(b.ARCode, '') <> '' AND %4"
          "        AND COALESCE(k.DebitCode, '') NOT IN (SELECT COALESCE(ARAcct, '') FROM SYS)"
          "        AND NOT EXISTS (SELECT 1 FROM BUILD_FILE.tbCoCompany co WHERE co.ARGL = k.DebitCode)"
          "        AND NOT EXISTS (SELECT 1 FROM tbVUNO_Acct_CodeLink cl WHERE cl.ACode = k.DebitCode)"
          "       UNION ALL"
          "       SELECT r.IDNum, 0, 0, COALESCE(r.Amount, 0) FROM BILLING.tbCashReceipt r"
          "        WHERE %3 AND (%1 OR %5) AND NOT EXISTS (SELECT 1 FROM BILLING.tbCashReceiptDetail i"
          "         WHERE i.ORNo = r.ORNo)"
          "       UNION ALL"
          "       SELECT r.IDNum, 0, 0, -COALESCE(r.Amount, 0) FROM BILLING.tbCashReceipt r"
          "        WHERE %6 AND NOT (%1) AND %5 AND NOT EXISTS (SELECT 1 FROM BILLING.tbCashReceiptDetail i"
          "         WHERE i.ORNo = r.ORNo)) x"
          " LEFT JOIN BILLING.tbPatient p ON p.IDNum = x.IDNum"
          " GROUP BY COALESCE(p.PatientType, ''), x.IDNum"
          " ORDER BY COALESCE(p.PatientType, ''), MAX(p.LastName), MAX(p.FirstName), x.IDNum")
          .arg(receiptNotCancelledSql(QStringLiteral("r")), withinDaysSql(QStringLiteral("ChargeDate")),
               withinDaysSql(QStringLiteral("r.TransDate")), withinDaysSql(QStringLiteral("d.DcrDate")),
               QStringLiteral("EXISTS (SELECT 1 FROM tbAcctgLink ml JOIN CRB mk ON mk.Batch = ml.BATCHNO WHERE "
                              "ml.BookCode = 'CR' AND ml.RefNum = r.ORNo AND mk.Cancelled = 0 AND ml.Amount >= 0)"),
               takenBackWithin),
      Params(dayBounds(from, to) + dayBounds(from, to) + dayBounds(from, to) + dayBounds(from, to) +
             dayBounds(from, to)));
}

}  // namespace

void registerJournalReportsProcedures() {
  using db::ProcedureRegistry;
  ProcedureRegistry::add(QStringLiteral("sp_Report_BookDetailed"), spReportBookDetailed);
  ProcedureRegistry::add(QStringLiteral("sp_Report_AccountAnalysis"), spReportAccountAnalysis);
  ProcedureRegistry::add(QStringLiteral("sp_Report_ARDailySummary"), spReportARDailySummary);
  ProcedureRegistry::add(QStringLiteral("sp_Report_BatchRegister"), spReportBatchRegister);
  ProcedureRegistry::add(QStringLiteral("sp_Report_VerifyCashier"), spReportVerifyCashier);
  ProcedureRegistry::add(QStringLiteral("sp_Report_ARPatients"), spReportARPatients);
}

}  // namespace orv::database
