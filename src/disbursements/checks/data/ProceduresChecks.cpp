// The checks after issue: their state under lock and the look-up of a
// check by its number. Every value is bound.
#include "database/Numbering.h"
#include "database/Periods.h"
#include "database/ProcedureSupport.h"
#include "database/TypedRows.h"
#include "disbursements/checks/data/Checks.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/DateText.h"

#include <QHash>

namespace orv::database {
namespace {

using db::Connection;
using db::Params;
using db::Recordset;

// The columns of a check that its look-up rows carry, from CHECKS C.
const QString kCheckLookupColumns = QStringLiteral("C.CheckNo, C.CVNo, C.BankID, C.CheckID");

// The amount and date of the check pick lists, typed so that the lists show
// them as amounts and dates on both engines.
const QStringList kCheckListMoney{QStringLiteral("Amount")};
const QStringList kCheckListDates{QStringLiteral("Check Date")};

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
    return typedRows(
        c.OpenRecordset(
            QStringLiteral("SELECT C.CheckNo AS \"Check No\", C.CheckID AS \"Key\", B.Description AS \"Bank\", "
                           "C.Payee, C.Amount, C.ChkDate AS \"Check Date\", C.CVNo AS \"CV No\", "
                           "C.Cancelled FROM CHECKS C LEFT JOIN BANK B ON B.BankID = C.BankID "
                           "WHERE C.CheckNo = ? ORDER BY C.BankID, C.CheckID"),
            Params{text}),
        kCheckListMoney, kCheckListDates);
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
  return typedRows(c.OpenRecordset(QStringLiteral(
      "SELECT C.CheckNo AS \"Check No\", B.Description AS \"Bank\", C.CVNo AS \"CV No\", C.Payee, C.Amount, "
      "C.ChkDate AS \"Check Date\", C.CheckID AS \"Key\" FROM CHECKS C LEFT JOIN BANK B ON B.BankID = C.BankID "
      "WHERE C.Cancelled = 0 ORDER BY C.ChkDate DESC, C.CheckID DESC")),
                   kCheckListMoney, kCheckListDates);
}

// The vouchers each CV of the listed checks pays, joined by "; ", from one
// read; `where` is the list's condition on CHECKS. The listed checks come
// first (SQLite keeps a CROSS JOIN's order; else it reads every CD link),
// then each CV's links by their index.
QHash<QString, QString> checksPaidVouchers(Connection& c, const QString& where, const Params& params) {
  QHash<QString, QString> paid;
  const Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT DISTINCT A.CVNo, A.APVoucher, A.SeqNo FROM CHECKS C CROSS JOIN APCDB A "
                     "WHERE A.CVSeries = 'CD' AND A.CVNo = C.CVNo AND A.CVNo <> '' AND ") +
          where + QStringLiteral(" ORDER BY A.CVNo, A.SeqNo"),
      params);
  for (const db::Row& r : rs.Rows()) {
    QString& list = paid[db::Recordset::textOf(r.value(0))];
    const QString voucher = db::Recordset::textOf(r.value(1));
    if (!list.isEmpty()) list += QStringLiteral("; ");
    list += voucher;
  }
  return paid;
}

// The list rows of the checks that meet `where` (unqualified columns of
// CHECKS), ordered by `order`: CheckNo, Payee, Amount, CHKDATE, CVNo, the
// vouchers each CV pays as APVoucher, CheckID and the columns `more`.
Recordset checkList(Connection& c, const QString& where, const Params& params, const QStringList& more,
                    const QString& order) {
  const Recordset checks = c.OpenRecordset(
      QStringLiteral("SELECT CheckNo, Payee, Amount, ChkDate, CVNo, CheckID, ") + more.join(QStringLiteral(", ")) +
          QStringLiteral(" FROM CHECKS WHERE ") + where + QStringLiteral(" ORDER BY ") + order,
      params);
  const QHash<QString, QString> paid = checksPaidVouchers(c, where, params);
  QVector<db::Row> rows;
  rows.reserve(checks.RecordCount());
  for (const db::Row& r : checks.Rows()) {
    const QString cv = db::Recordset::textOf(r.value(4));
    db::Row row = r;
    row.insert(5, paid.contains(cv) ? QVariant(paid.value(cv)) : QVariant());
    rows << row;
  }
  // A column of `more` given as "<expression> AS <name>" is named by its name.
  QStringList names;
  for (const QString& m : more) {
    const qsizetype as = m.lastIndexOf(QLatin1String(" AS "));
    names << (as < 0 ? m : m.mid(as + 4));
  }
  return Recordset(QStringList{QStringLiteral("CheckNo"), QStringLiteral("Payee"), QStringLiteral("Amount"),
                               QStringLiteral("CHKDATE"), QStringLiteral("CVNo"), QStringLiteral("APVoucher"),
                               QStringLiteral("CheckID")} +
                       names,
                   rows);
}

// Whether a check is posted: its check voucher is (posting the checks posts
// their vouchers), or, for a check without one, its own flag.
const QString kCheckPostedColumn = QStringLiteral(
    "CASE WHEN Posted <> 0 OR EXISTS (SELECT 1 FROM CDB pd WHERE pd.CVNo = CHECKS.CVNo AND COALESCE(CHECKS.CVNo, '') <> '' "
    "AND pd.Posted <> 0) THEN 1 ELSE 0 END AS Posted");

// sp_GetOutCheck modes '5' and '6': the bank's live checks not yet cleared
// that are still outstanding (5) or already voided or staled (6): CheckNo,
// Payee, Amount, CHKDATE, CVNo, APVoucher, CheckID, Date_Adjusted, Posted
// (kCheckPostedColumn), Batch; oldest first.
Recordset checksToAdjust(Connection& c, int bank, bool adjusted) {
  return checkList(c,
                   QStringLiteral("BankID = ? AND Cancelled = 0 AND Date_Cleared IS NULL AND ") +
                       (adjusted ? QStringLiteral("(Date_Adjusted IS NOT NULL OR COALESCE(Batch, '') <> '')")
                                 : QStringLiteral("Date_Adjusted IS NULL AND COALESCE(Batch, '') = ''")),
                   Params{bank},
                   {QStringLiteral("Date_Adjusted"), kCheckPostedColumn, QStringLiteral("Batch")},
                   QStringLiteral("ChkDate, CheckNo, CheckID"));
}

// sp_GetOutCheck('', date, mode, '', bank), mode '4': the checks of the
// bank the cashier may receive on the date: live, not released, cleared or
// adjusted, and not yet received, with those received on that date:
// CheckNo, Payee, Amount, CHKDATE, CVNo, APVoucher, CheckID, Date_Transfer.
// The three-argument form is the period reports'.
Recordset spGetOutCheck(Connection& c, const QVariantList& args) {
  if (args.size() != 5) refuse("sp_GetOutCheck", QStringLiteral("The period form of this list is not available."));
  const QString mode = codeArg(args, 2);
  bool ok = false;
  const int bank = codeArg(args, 4).toInt(&ok);
  if (!ok) refuse("sp_GetOutCheck", QStringLiteral("The bank %1 is not a number.").arg(quoted(codeArg(args, 4))));
  if (mode == QLatin1String("5") || mode == QLatin1String("6")) return checksToAdjust(c, bank, mode == QLatin1String("6"));
  if (mode != QLatin1String("4"))
    refuse("sp_GetOutCheck", QStringLiteral("Unknown list mode %1.").arg(quoted(mode)));
  const QDate date = QDate::fromString(codeArg(args, 1), Qt::ISODate);
  if (!date.isValid())
    refuse("sp_GetOutCheck", QStringLiteral("The date %1 is not valid.").arg(quoted(codeArg(args, 1))));
  // Each branch names the bank, so that both read the bank's checks by an
  // index of the bank (not yet received: BankID, Date_Cleared; received that
  // day: BankID, Date_Transfer) instead of all of them.
  return checkList(c,
                   QStringLiteral("Cancelled = 0 AND ((BankID = ? AND Date_Transfer IS NULL AND Released = 0 AND "
                                  "Date_Cleared IS NULL AND Date_Adjusted IS NULL AND COALESCE(Batch, '') = '') "
                                  "OR (BankID = ? AND Date_Transfer = ?))"),
                   Params{bank, bank, date}, {QStringLiteral("Date_Transfer")}, QStringLiteral("CheckNo, CheckID"));
}

// sp_CancelCheck(check number, CV, vouchers, amount, user, reason,
// CheckID): cancels a spoiled check. Under the CV's lock, then the check's:
// refuses a missing or cancelled check, a posted CV or one in a closed CD
// month, a check already released, received, cleared, voided or staled
// (it must be voided instead) and an amount other than the check's (the
// form showed a stale check). Sets Cancelled, the user, now and the reason,
// and raises the CV's version; nothing is booked and the number stays used.
Recordset spCancelCheck(Connection& c, const QVariantList& args) {
  const char* proc = "sp_CancelCheck";
  const QString reason = textArg(args, 5);
  if (reason.trimmed().isEmpty()) refuse(proc, QStringLiteral("Please input a valid reason for canceling the check."));
  bool ok = false;
  const qint64 id = codeArg(args, 6).toLongLong(&ok);
  if (!ok) refuse(proc, QStringLiteral("The check number does not exist. Please enter another."), errNotOnFile);
  const QString cv = codeArg(args, 1);
  const Recordset header = c.OpenRecordset(
      QStringLiteral("SELECT Period, Posted FROM CDB WHERE CVNo = ?") +
          (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString()),
      Params{cv});
  const CheckState s = lockCheck(c, id);
  if (!s.exists || s.cvNo != cv || s.checkNo.trimmed() != codeArg(args, 0))
    refuse(proc, QStringLiteral("The check number does not exist. Please enter another."), errNotOnFile);
  if (!header.Eof() && header.Int(1) == 0 && !s.cancelled && !s.posted)
    requireOpenMonth(c, QString::fromLatin1(proc), QStringLiteral("CD"), header.Text(0).trimmed());
  if (const QString refusal = checkCancelRefusal(c, id); !refusal.isEmpty()) refuse(proc, refusal);
  const Currency amount = Currency::parseLenient(codeArg(args, 3));
  if (c.OpenRecordset(QStringLiteral("SELECT Amount FROM CHECKS WHERE CheckID = ?"), Params{id}).Money(0) != amount)
    refuse(proc, QStringLiteral("Check %1 was changed by another user. Look it up again.").arg(s.checkNo.trimmed()));
  c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1, CancelledBy = ?, CancelledDate = ") + c.dialect().now() +
                QStringLiteral(", CancelReason = ? WHERE CheckID = ?"),
            Params{codeArg(args, 4), reason, id});
  c.Execute(QStringLiteral("UPDATE CDB SET RowVersion = RowVersion + 1 WHERE CVNo = ?"), Params{cv});
  return {};
}

// The number a CV's credit voucher is registered under: the CV's number
// without its leading zeros followed by "CV" ("0000123" → "123CV"), or "CV"
// before a number that is not all digits.
QString cvCreditVoucher(const QString& cv) {
  if (cv.isEmpty() || !isAllDigits(cv)) return QStringLiteral("CV") + cv;
  qsizetype first = 0;
  while (first < cv.size() - 1 && cv[first] == QLatin1Char('0')) ++first;
  return cv.mid(first) + QStringLiteral("CV");
}

// sp_CancelChkVoucher(CV number[, user]): cancels a check voucher with its
// lines and checks. Under the CV's lock, then its checks' and the vouchers'
// it pays (in voucher order): refuses an unknown, posted or cancelled CV,
// one without a date or in a closed CD month, one whose check is released,
// received, cleared, voided or staled, one whose advance is applied, whose
// CD item an other-payables voucher pays, or whose own credit voucher
// another live document pays. Its payment links stay on file but stop
// counting, so the vouchers it paid are open again. No user is recorded.
Recordset spCancelChkVoucher(Connection& c, const QVariantList& args) {
  const char* proc = "sp_CancelChkVoucher";
  const QString cv = codeArg(args, 0);
  const Recordset h = c.OpenRecordset(
      QStringLiteral("SELECT Period, Posted, Cancelled, CVDate FROM CDB WHERE CVNo = ?") +
          (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString()),
      Params{cv});
  if (cv.isEmpty() || h.Eof())
    refuse(proc, QStringLiteral("CV Number does not exist! Please enter another."), errNotOnFile);
  if (h.Int(1) != 0) refuse(proc, QStringLiteral("CV number was already posted! Please enter another."));
  if (h.Int(2) != 0) refuse(proc, QStringLiteral("CV number was already cancelled! Please enter another."));
  if (h.IsNull(3)) refuse(proc, QStringLiteral("CV %1 has no date; it cannot be cancelled.").arg(cv));
  requireOpenMonth(c, QString::fromLatin1(proc), QStringLiteral("CD"), h.Text(0).trimmed());
  const Recordset checks =
      c.OpenRecordset(QStringLiteral("SELECT CheckID FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 ORDER BY CheckID"),
                      Params{cv});
  for (const db::Row& r : checks.Rows()) {
    const CheckState s = lockCheck(c, r.value(0).toLongLong());
    if (s.isAdjusted() || s.cleared.isValid() || s.orDate.isValid() || !s.transfer.isEmpty() ||
        c.Scalar(QStringLiteral("SELECT Released FROM CHECKS WHERE CheckID = ?"), Params{s.checkID}).toInt() != 0)
      refuse(proc, QStringLiteral("CV %1 cannot be cancelled: check %2 is already released, received, cleared or "
                                  "adjusted.")
                       .arg(cv, s.checkNo.trimmed()));
  }
  const QString credit = cvCreditVoucher(cv);
  QStringList paid{credit};
  const Recordset links =
      c.OpenRecordset(QStringLiteral("SELECT DISTINCT APVoucher FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD'"),
                      Params{cv});
  for (const db::Row& r : links.Rows()) paid << db::Recordset::textOf(r.value(0)).trimmed();
  lockVouchersInOrder(c, paid);
  const Recordset advance = c.OpenRecordset(
      QStringLiteral("SELECT Voucher FROM ADVANCES WHERE CVNo = ? AND COALESCE(Amount, 0) <> 0 ORDER BY Voucher"),
      Params{cv});
  if (!advance.Eof())
    refuse(proc, QStringLiteral("Advance already applied to voucher %1.").arg(advance.Text(0).trimmed()));
  const Recordset others = c.OpenRecordset(
      QStringLiteral("SELECT o.VOUCHER FROM APOTHERS o JOIN AP a ON a.Voucher = o.VOUCHER "
                     "WHERE o.BATCHTYPE = 'CD' AND o.BATCHNUM = ? AND COALESCE(a.Cancelled, 0) = 0 ORDER BY o.VOUCHER"),
      Params{cv});
  if (!others.Eof())
    refuse(proc, QStringLiteral("CV %1 cannot be cancelled: it is paid by voucher %2.").arg(cv, others.Text(0).trimmed()));
  const Recordset payer = c.OpenRecordset(
      QStringLiteral("SELECT p.APVoucher, p.CVSeries, p.CVNo FROM APCDB p WHERE (p.APVoucher = ? OR p.APVoucher IN "
                     "(SELECT v.Voucher FROM Vouchers v WHERE v.Source = 'CD' AND v.DocNum = ?)) "
                     "AND NOT (p.CVSeries = 'CD' AND p.CVNo = ?) AND %1 ORDER BY p.CVSeries, p.CVNo")
          .arg(liveLinkSql(QStringLiteral("p"))),
      Params{credit, cv, cv});
  if (!payer.Eof()) {
    const QString series = payer.Text(1).trimmed();
    const QString document = series == QLatin1String("CD") ? payer.Text(2).trimmed()
                                                           : series + QLatin1Char(' ') + payer.Text(2).trimmed();
    refuse(proc, QStringLiteral("CV %1 cannot be cancelled: its voucher %2 is paid by %3.")
                     .arg(cv, payer.Text(0).trimmed(), document));
  }
  c.Execute(QStringLiteral("UPDATE CDB SET Cancelled = 1, RowVersion = COALESCE(RowVersion, 0) + 1 WHERE CVNo = ?"),
            Params{cv});
  c.Execute(QStringLiteral("UPDATE CDBDT SET Cancelled = 1 WHERE CVNo = ?"), Params{cv});
  c.Execute(QStringLiteral("UPDATE CHECKS SET Cancelled = 1, CancelledDate = ") + c.dialect().now() +
                QStringLiteral(" WHERE CVNo = ? AND Cancelled = 0"),
            Params{cv});
  return {};
}

// sp_PostStaledCheck(document, date, check number, bank, user or NULL,
// book[, CheckID]): records that the check was voided (book "JV", the
// document the reversing JV batch) or staled ("AP", the new voucher). Under
// the CV's lock, then the check's: refuses a missing, cancelled or cleared
// check, one adjusted by another document, a date before the check's, a JV
// batch that may not stand as the check's void (voidBatchRefusal), and a
// closed month of the adjusting book. A void writes a reversing link into the batch for every
// voucher the CV paid (none for one the batch already links), so that they
// are open again; a stale leaves the payment standing. The same document
// again changes nothing.
Recordset spPostStaledCheck(Connection& c, const QVariantList& args) {
  const char* proc = "sp_PostStaledCheck";
  const QString document = codeArg(args, 0);
  const QVariant dateArg = db::arg(args, 1);
  const QDate date = dateArg.typeId() == QMetaType::QDate ? dateArg.toDate()
                                                           : QDate::fromString(codeArg(args, 1), Qt::ISODate);
  const QString number = codeArg(args, 2);
  bool ok = false;
  const int bank = codeArg(args, 3).toInt(&ok);
  const QVariant user = db::arg(args, 4);
  const QString book = codeArg(args, 5);
  if (book != QLatin1String("JV") && book != QLatin1String("AP"))
    refuse(proc, QStringLiteral("The book %1 is not JV or AP.").arg(quoted(book)));
  if (document.isEmpty()) refuse(proc, QStringLiteral("The adjusting document is missing."));
  if (!date.isValid()) refuse(proc, QStringLiteral("The date %1 is not valid.").arg(quoted(codeArg(args, 1))));
  const QString missing = QStringLiteral("Check %1 is not found on file.").arg(number);
  qint64 id = codeArg(args, 6).toLongLong();
  if (id == 0 && ok)
    id = c.Scalar(QStringLiteral("SELECT MIN(CheckID) FROM CHECKS WHERE CheckNo = ? AND BankID = ? AND Cancelled = 0"),
                  Params{number, bank})
             .toLongLong();
  if (id == 0) refuse(proc, missing, errNotOnFile);
  // The CV's row first, then the check's.
  const QString cv = db::Recordset::textOf(
      c.Scalar(QStringLiteral("SELECT CVNo FROM CHECKS WHERE CheckID = ?"), Params{id})).trimmed();
  if (!cv.isEmpty())
    c.OpenRecordset(QStringLiteral("SELECT CVNo FROM CDB WHERE CVNo = ?") +
                        (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString()),
                    Params{cv});
  const CheckState s = lockCheck(c, id);
  if (!s.exists || (ok && s.bankID != bank) || s.checkNo.trimmed() != number) refuse(proc, missing, errNotOnFile);
  if (s.cancelled) refuse(proc, QStringLiteral("Check %1 was cancelled; it cannot be voided or staled.").arg(number));
  if (s.isAdjusted()) {
    if (s.batch == document && s.adjustBook == book) return {};
    refuse(proc, QStringLiteral("Check %1 was already adjusted by %2.").arg(number, adjustingDocument(c, s)));
  }
  if (s.cleared.isValid())
    refuse(proc, QStringLiteral("Check %1 was cleared on %2; it cannot be voided or staled.")
                     .arg(number, s.cleared.toString(QStringLiteral("yyyy-MM-dd"))));
  const QDate checkDate =
      c.OpenRecordset(QStringLiteral("SELECT ChkDate FROM CHECKS WHERE CheckID = ?"), Params{id}).Date(0);
  if (checkDate.isValid() && date < checkDate)
    refuse(proc, QStringLiteral("Check %1 is dated %2; it cannot be voided or staled before then.")
                     .arg(number, dates::shownDate(checkDate)));
  // A batch stands as the void only while it books the check back on the
  // bank in the month of the void (new or linked alike).
  if (book == QLatin1String("JV"))
    if (const QString refusal = voidBatchRefusal(c, id, document, date); !refusal.isEmpty()) refuse(proc, refusal);
  requireOpenMonth(c, QString::fromLatin1(proc), book, date.toString(QStringLiteral("yyyyMM")));
  c.Execute(QStringLiteral("UPDATE CHECKS SET Date_Adjusted = ?, Batch = ?, AdjustBook = ?, AdjustedBy = ? "
                           "WHERE CheckID = ?"),
            Params{date, document, book, user.isNull() || user.toString().trimmed().isEmpty() ? QVariant() : user, id});
  if (book == QLatin1String("JV") && !cv.isEmpty()) {
    const Recordset links = c.OpenRecordset(
        QStringLiteral("SELECT p.APVoucher, p.ACCT, SUM(p.Amount) FROM APCDB p WHERE p.CVNo = ? AND p.CVSeries = 'CD' "
                       "AND NOT EXISTS (SELECT 1 FROM APCDB q WHERE q.CVNo = ? AND q.CVSeries = 'JV' "
                       "AND q.APVoucher = p.APVoucher) GROUP BY p.APVoucher, p.ACCT ORDER BY p.APVoucher, p.ACCT"),
        Params{cv, document});
    QStringList vouchers;
    for (const db::Row& r : links.Rows()) vouchers << db::Recordset::textOf(r.value(0)).trimmed();
    lockVouchersInOrder(c, vouchers);
    for (Recordset r = links; !r.Eof(); r.MoveNext()) {
      const Currency amount = r.Money(2);
      if (amount.isZero()) continue;
      c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, SeqNo, APVoucher, Amount, ACCT) "
                               "VALUES (?, 'JV', 0, ?, ?, ?)"),
                Params{document, r.Text(0).trimmed(), db::Params::money(Currency() - amount), r.Text(1).trimmed()});
    }
  }
  if (!cv.isEmpty())
    c.Execute(QStringLiteral("UPDATE CDB SET RowVersion = COALESCE(RowVersion, 0) + 1 WHERE CVNo = ?"), Params{cv});
  return {};
}

// sp_Search_JV_ByCode(bank[, CheckID]): the live JV batches with a line on
// the bank's cash account that adjust no check yet, newest first: Batch,
// PrintJVBatch, BatchDate, Particular, Amount. With a check, only the
// batches that may stand as its void dated by their own date
// (voidBatchRefusal): those whose lines on the account debit the check's
// amount net, read first, then each tested in full.
Recordset spSearchJVByCode(Connection& c, const QVariantList& args) {
  const QString columns = QStringLiteral(
      "SELECT j.Batch, j2.PrintJVBatch, j.BatchDate, j.Particular, j.Total AS Amount FROM JV j "
      "LEFT JOIN JV2 j2 ON j2.Batch = j.Batch WHERE COALESCE(j.Cancelled, 0) = 0 "
      "AND NOT EXISTS (SELECT 1 FROM CHECKS k WHERE k.Batch = j.Batch AND k.AdjustBook = 'JV' AND k.Cancelled = 0) ");
  const QString order = QStringLiteral(" ORDER BY j.BatchDate DESC, j.Batch DESC");
  bool ok = false;
  const qint64 checkID = codeArg(args, 1).toLongLong(&ok);
  if (!ok || checkID == 0)
    return c.OpenRecordset(columns + QStringLiteral("AND EXISTS (SELECT 1 FROM JVDT d JOIN BANK b ON b.Acct = d.Code "
                                                    "WHERE d.Batch = j.Batch AND b.BankID = ?)") +
                               order,
                           Params{codeArg(args, 0).toInt()});
  const Recordset found = c.OpenRecordset(
      columns + QStringLiteral("AND j.Batch IN (SELECT d.Batch FROM JVDT d JOIN BANK b ON b.Acct = d.Code "
                               "JOIN CHECKS k ON k.BankID = b.BankID WHERE b.BankID = ? AND k.CheckID = ? "
                               "GROUP BY d.Batch, k.Amount HAVING SUM(d.Debit) - SUM(d.Credit) = k.Amount)") +
          order,
      Params{codeArg(args, 0).toInt(), checkID});
  QVector<db::Row> rows;
  for (Recordset r = found; !r.Eof(); r.MoveNext())
    if (voidBatchRefusal(c, checkID, r.Text(0).trimmed(), r.Date(2)).isEmpty()) rows << found.Rows().at(r.AbsolutePosition());
  return Recordset(found.FieldNames(), rows);
}

}  // namespace

void saveCheckReceipt(Connection& c, int bankID, const QDate& date, const QList<qint64>& ticked) {
  if (!date.isValid()) refuse("SaveCheckReceipt", QStringLiteral("The receive date is not valid."));
  // The bank's row serialises two cashiers saving its receipts.
  c.OpenRecordset(QStringLiteral("SELECT BankID FROM BANK WHERE BankID = ?") +
                      (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString()),
                  Params{bankID});
  c.Execute(QStringLiteral("UPDATE CHECKS SET Transfer = NULL, Date_Transfer = NULL "
                           "WHERE Date_Transfer = ? AND BankID = ?"),
            Params{date, bankID});
  for (qint64 id : ticked)
    c.Execute(QStringLiteral("UPDATE CHECKS SET Transfer = 'A', Date_Transfer = ? WHERE CheckID = ? AND BankID = ?"),
              Params{date, id, bankID});
}

QString adjustingDocument(Connection& c, const CheckState& s) {
  if (s.adjustBook == QLatin1String("AP") || s.batch.isEmpty()) return s.batch;
  const QString printed = Recordset::textOf(
      c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), Params{s.batch})).trimmed();
  return printed.isEmpty() ? s.batch : printed;
}

QString voidBatchRefusal(Connection& c, qint64 checkID, const QString& batch, const QDate& voidDate) {
  const Recordset k = c.OpenRecordset(
      QStringLiteral("SELECT k.CheckNo, k.ChkDate, k.Amount, COALESCE(b.Acct, '') FROM CHECKS k "
                     "LEFT JOIN BANK b ON b.BankID = k.BankID WHERE k.CheckID = ?"),
      Params{checkID});
  if (k.Eof()) return QStringLiteral("Check is not found on file.");
  const QString check = k.Text(0).trimmed();
  const Recordset j = c.OpenRecordset(
      QStringLiteral("SELECT j.BatchDate, COALESCE(j.Cancelled, 0), COALESCE(j2.PrintJVBatch, '') FROM JV j "
                     "LEFT JOIN JV2 j2 ON j2.Batch = j.Batch WHERE j.Batch = ?"),
      Params{batch});
  if (j.Eof() || j.Int(1) != 0)
    return QStringLiteral("Batch %1 is not a live journal voucher; it cannot void check %2.").arg(batch, check);
  const QString shown = j.Text(2).trimmed().isEmpty() ? batch : j.Text(2).trimmed();
  const Recordset other = c.OpenRecordset(
      QStringLiteral("SELECT CheckNo FROM CHECKS WHERE Batch = ? AND AdjustBook = 'JV' AND Cancelled = 0 "
                     "AND CheckID <> ? ORDER BY CheckNo"),
      Params{batch, checkID});
  if (!other.Eof())
    return QStringLiteral("Batch %1 already voided check %2; it cannot void check %3.")
        .arg(shown, other.Text(0).trimmed(), check);
  const QDate batchDate = j.Date(0);
  const QDate checkDate = k.Date(1);
  if (!batchDate.isValid() || !voidDate.isValid() || batchDate.year() != voidDate.year() ||
      batchDate.month() != voidDate.month() || (checkDate.isValid() && batchDate < checkDate))
    return QStringLiteral("Batch %1 is dated %2: a void of check %3 dated %4 must be dated in %5%6.")
        .arg(shown, batchDate.isValid() ? dates::shownDate(batchDate) : QStringLiteral("nowhere"), check,
             dates::shownDate(voidDate), voidDate.isValid() ? dates::format(voidDate, QStringLiteral("MMMM yyyy")) : QString(),
             checkDate.isValid() ? QStringLiteral(", on or after the check's date ") + dates::shownDate(checkDate)
                                 : QString());
  const QString period = dates::period(batchDate);
  if (!isPeriodSetUp(c, period)) return noPeriodMessage(period);
  if (!isMonthOpen(c, QStringLiteral("JV"), period)) return closedMonthMessage(QStringLiteral("JV"), period);
  const QString account = k.Text(3).trimmed();
  const Currency net = c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) "
                                                      "FROM JVDT WHERE Batch = ? AND Code = ?"),
                                       Params{batch, account})
                           .Money(0);
  if (account.isEmpty() || net != k.Money(2))
    return QStringLiteral("Batch %1 debits %2 net on %3: a void of check %4 must debit the check's %5 there.")
        .arg(shown, net.rounded(2).format(QStringLiteral("#,##0.00")), account.isEmpty() ? QStringLiteral("the bank") : account,
             check, k.Money(2).rounded(2).format(QStringLiteral("#,##0.00")));
  // The voucher's side reversed as well: on every other account of the
  // check voucher's lines the batch moves the opposite of what the voucher
  // moved, so that the payables, the taxes and the expenses the void takes
  // off the papers leave the books too.
  const Recordset sides = c.OpenRecordset(
      QStringLiteral("SELECT d.Code, SUM(d.Debit) - SUM(d.Credit), "
                     "(SELECT COALESCE(SUM(j.Debit), 0) - COALESCE(SUM(j.Credit), 0) FROM JVDT j "
                     "WHERE j.Batch = ? AND j.Code = d.Code) "
                     "FROM CDBDT d JOIN CHECKS k ON k.CVNo = d.CVNo WHERE k.CheckID = ? AND d.Code <> ? "
                     "GROUP BY d.Code ORDER BY d.Code"),
      Params{batch, checkID, account});
  for (Recordset r = sides; !r.Eof(); r.MoveNext()) {
    const Currency voucher = r.Money(1), reversed = r.Money(2);
    if (reversed == -voucher) continue;
    const bool debited = voucher > Currency();
    const auto shownMoney = [](const Currency& v) { return v.rounded(2).format(QStringLiteral("#,##0.00")); };
    return QStringLiteral("Batch %1 %2 %3 net on %4: a void of check %5 must %6 %7 there, as its check voucher %8 it.")
        .arg(shown, debited ? QStringLiteral("credits") : QStringLiteral("debits"),
             shownMoney(debited ? -reversed : reversed), r.Text(0).trimmed(), check,
             debited ? QStringLiteral("credit") : QStringLiteral("debit"), shownMoney(debited ? voucher : -voucher),
             debited ? QStringLiteral("debited") : QStringLiteral("credited"));
  }
  const Recordset cleared = c.OpenRecordset(
      QStringLiteral("SELECT MIN(Date_Cleared) FROM BankClearing WHERE DocSource = 'JV' AND DocNum = ? "
                     "AND Date_Cleared IS NOT NULL"),
      Params{batch});
  if (!cleared.IsNull(0))
    return QStringLiteral("Batch %1 was cleared by the bank on %2; it cannot void check %3.")
        .arg(shown, dates::shownDate(cleared.Date(0)), check);
  return {};
}

QString checkCancelRefusal(Connection& c, qint64 checkID) {
  const CheckState s = lockCheck(c, checkID);
  if (!s.exists) return QStringLiteral("The check number does not exist. Please enter another.");
  const Recordset more = c.OpenRecordset(
      QStringLiteral("SELECT K.Released, K.Date_Transfer, COALESCE(D.Posted, 0) FROM CHECKS K "
                     "LEFT JOIN CDB D ON D.CVNo = K.CVNo WHERE K.CheckID = ?"),
      Params{checkID});
  if (s.posted || more.Int(2) != 0)
    return QStringLiteral("The check number was already posted. Please enter another.");
  if (s.cancelled) return QStringLiteral("The check number was already canceled. Please enter another.");
  const QString number = s.checkNo.trimmed();
  QString state;
  if (s.isAdjusted()) state = QStringLiteral("voided or staled by ") + adjustingDocument(c, s);
  else if (s.cleared.isValid()) state = QStringLiteral("cleared");
  else if (s.orDate.isValid() || more.Int(0) != 0) state = QStringLiteral("released");
  else if (!more.IsNull(1)) state = QStringLiteral("received by the cashier");
  else if (!s.transfer.isEmpty()) state = QStringLiteral("handed over to the cashier");
  if (state.isEmpty()) return {};
  return QStringLiteral("Check %1 is already %2; void it instead.").arg(number, state);
}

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

QDate staleLimit(const QDate& today) {
  return QDate(today.year(), today.month(), 1).addMonths(-6).addDays(today.day() - 1);
}

bool isStaleCheck(const QDate& checkDate, const QDate& today) {
  return checkDate.isValid() && today.isValid() && checkDate <= staleLimit(today);
}

void registerCheckProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_Check"), spSearchCheck);
  db::ProcedureRegistry::add(QStringLiteral("sp_SearchChecks"), spSearchChecks);
  db::ProcedureRegistry::add(QStringLiteral("sp_GetOutCheck"), spGetOutCheck);
  db::ProcedureRegistry::add(QStringLiteral("sp_CancelCheck"), spCancelCheck);
  db::ProcedureRegistry::add(QStringLiteral("sp_CancelChkVoucher"), spCancelChkVoucher);
  db::ProcedureRegistry::add(QStringLiteral("sp_PostStaledCheck"), spPostStaledCheck);
  db::ProcedureRegistry::add(QStringLiteral("sp_Search_JV_ByCode"), spSearchJVByCode);
}

}  // namespace orv::database
