// The upload procedures of the discharges (kind 2), the payroll (10), the
// stock issuances (13, 14, and 8 for both), the cost of sales (11), the
// readers' fees (21), the depreciation (25) and the bank deposits (12).
// Each stages its day by the rule set of stageUploadLines: every source
// transaction's debits and credits together, to the centavo, a missing link
// staged as an empty account that names its code.
#include <algorithm>

#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "hospital/upload/data/UploadData.h"
#include "payables/purchases/data/PurchasesData.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/DateText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

QString uploadUser(const QVariantList& args, int i) { return codeArg(args, i); }

// ---------------------------------------------------------------- discharges

// The charges a discharge takes off the AR closing account for admission
// `admission`: what live daily charges batches of any day hold of it there
// (its CHARGE items), up to its day and of later days booked there before
// the hospital set the discharge back (each comes off where it stands). A
// charge the books do not hold (its day not booked yet, refused, or in a
// closed month) is not credited: the bill's recompute leaves it out of a
// closed month, and the discharge's refusal names it. Binds the closing
// account.
QString dischargedChargesSql(const QString& admission) { return heldChargesOnClosingSql(admission); }

}  // namespace

QList<DischargeChargeDay> dischargeChargeDays(Connection& c, const QString& id, const QDate& out, const QString& ar) {
  QMap<QDate, DischargeChargeDay> days;
  const auto dayOf = [&days](const QDate& d) -> DischargeChargeDay& {
    DischargeChargeDay& r = days[d];
    r.day = d;
    return r;
  };
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT %1, CAST(SUM(s.Centavos) AS BIGINT) FROM %2 s WHERE "
                                               "s.ChargeDate IS NOT NULL GROUP BY %1")
                                    .arg(dayOfSql(c, QStringLiteral("s.ChargeDate")),
                                         chargeLinesCentavosSql(QStringLiteral("t.IDNum = ?"))),
                                Params{id});
       !r.Eof(); r.MoveNext())
    dayOf(r.Date(0)).hospital = r.Money(1);
  // Each day's live batch: its CHARGE items on the closing account, and
  // whether it keeps the admission's charges on the closing account at all
  // (a day after the discharge booked before the hospital set it back, which
  // a booking again keeps there).
  QSet<QDate> keptOnClosing;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT h.BatchDate, CAST(SUM(CASE WHEN o.AccountCode = ? THEN o.Amount "
                                               "ELSE 0 END) AS BIGINT) FROM tbUploadOpenItem o JOIN AR h ON h.Batch = "
                                               "o.Batch AND h.BatchType IN ('1', '19') AND h.Cancelled = 0 WHERE "
                                               "o.BookCode = 'AR' AND o.Item = 'CHARGE' AND o.IDNum = ? GROUP BY "
                                               "h.BatchDate"),
                                Params{ar, id});
       !r.Eof(); r.MoveNext()) {
    dayOf(r.Date(0)).held = r.Money(1);
    keptOnClosing.insert(r.Date(0));
  }
  QList<DischargeChargeDay> list;
  QHash<QString, bool> openMonths;
  for (DischargeChargeDay& d : days) {
    const QString period = dates::period(d.day);
    if (!openMonths.contains(period)) openMonths.insert(period, isMonthOpen(c, QStringLiteral("AR"), period));
    d.open = openMonths.value(period);
    d.counted = !out.isValid() || d.day <= out || keptOnClosing.contains(d.day);
    list << d;
  }
  return list;
}

namespace {

// sp_DischargedUpload(day[, user]): per admission discharged that day, Cr
// the AR closing account with its charges (dischargedChargesSql: a later
// line booked after the discharge, a return or a late charge, is booked
// where the discharge put the patient's share by its own day), Dr each
// part of its bill (BILLING.tbPatientBill): a company's share to the company's AR account,
// else its business class's, else the discharge account; a discount (an AR
// code) to the AR code's debit account; the patient's share to the
// discharge account. Parts that do not add up to the charges leave the
// admission's difference. A line on an account that needs a department
// takes the account's default department. What the patient paid on account
// before the discharge day moves from the AR closing account to the
// discharge account with the patient's share.
Recordset spDischargedUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_DischargedUpload";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  const QString ar = c.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  if (ar.isEmpty()) refuse(self, QStringLiteral("Accounts receivable closing account is not yet set."));
  const QString discharge = uploadParameter(c, QStringLiteral("DISCHARGECODE"));
  // The first open day after closed months also books the admissions
  // discharged in them that no live discharge batch of another day holds
  // (the hospital set the discharge back after the month was closed).
  QVariantList bounds = dayBounds(day);
  const QString discharged = dischargedOnUploadDaySql(c, day, bounds);
  // What the patient paid on account before the discharge day: what the
  // live collections of earlier days left of it on the AR closing account
  // (their PAYMENT items), which moves with the patient's share. A
  // collection of such a day booked after the discharge books the
  // discharge again (relyingBatches), so the move follows what is booked.
  // Binds the discharge day and the AR closing account.
  const QString paidBeforeSql = paidOnClosingBeforeSql(QStringLiteral("p.IDNum"));
  const QString select =
      QStringLiteral(
          "SELECT p.IDNum AS Doc, 0 AS Part, 0 AS LineNo, 'AR' AS Tag, CAST(? AS TEXT) AS AccountCode, 0 AS Debit, "
          "%1 AS Credit, '' AS CostingCode, p.IDNum AS RefNum, p.IDNum AS IDNum, '' AS RevenueID, '' AS ItemID, "
          "'' AS LinkCode, '' AS LinkName, 'Accounts receivable closing account is not set' AS LinkNote "
          "FROM BILLING.tbPatient p WHERE %2 "
          "UNION ALL "
          "SELECT p.IDNum, 1, b.LineNo, CASE WHEN COALESCE(b.ARCode, '') <> '' THEN 'ARCODE' ELSE 'COMPANY' END, "
          "CASE WHEN COALESCE(b.ARCode, '') <> '' THEN COALESCE(k.DebitCode, '') "
          "     WHEN COALESCE(b.AccountNum, '') <> '' THEN COALESCE(NULLIF(co.ARGL, ''), NULLIF(cl.ACode, ''), "
          "CAST(? AS TEXT)) ELSE CAST(? AS TEXT) END, "
          "%3, 0, '', p.IDNum, p.IDNum, '', '', "
          "CASE WHEN COALESCE(b.ARCode, '') <> '' THEN b.ARCode ELSE COALESCE(b.AccountNum, '') END, "
          "CASE WHEN COALESCE(b.ARCode, '') <> '' THEN COALESCE(k.ARDescription, '') ELSE COALESCE(co.Company, '') END, "
          "CASE WHEN COALESCE(b.ARCode, '') <> '' THEN 'AR code ' || b.ARCode || ' has no debit account' "
          "     ELSE 'Company ' || COALESCE(b.AccountNum, '') || ', its business class and the discharge account "
          "(DISCHARGECODE) give no account' END "
          "FROM BILLING.tbPatientBill b JOIN BILLING.tbPatient p ON p.IDNum = b.IDNum "
          "LEFT JOIN BUILD_FILE.tbCoARCode k ON k.ARCode = b.ARCode "
          "LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = b.AccountNum "
          "LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID WHERE %2")
          .arg(dischargedChargesSql(QStringLiteral("p.IDNum")), discharged,
               centavosSql(QStringLiteral("COALESCE(b.Amount, 0)")));
  QVariantList params = QVariantList{ar, ar} << bounds << discharge << discharge << bounds;
  // Where the discharge account is the closing account nothing moves.
  const QString moved =
      discharge == ar ? QString()
                      : QStringLiteral(
                            " UNION ALL "
                            "SELECT p.IDNum, 2, 0, 'AR', CAST(? AS TEXT), %1, 0, '', p.IDNum, p.IDNum, '', '', '', '', "
                            "'Accounts receivable closing account is not set' FROM BILLING.tbPatient p WHERE %2 "
                            "UNION ALL "
                            "SELECT p.IDNum, 2, 1, 'AR', CAST(? AS TEXT), 0, %1, '', p.IDNum, p.IDNum, '', '', '', '', "
                            "'The discharge account (DISCHARGECODE) is not set' FROM BILLING.tbPatient p WHERE %2")
                            .arg(paidBeforeSql, discharged);
  if (!moved.isEmpty()) params << ar << day << ar << bounds << discharge << day << ar << bounds;
  stageUploadLines(c, 2, day, uploadUser(args, 1), select + moved, params, true);
  return {};
}

}  // namespace

QString dischargeDifferenceNote(Connection& c, const UploadKind& k) {
  const QString ar = c.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  QStringList notes;
  for (auto r = c.OpenRecordset(
           QStringLiteral("SELECT t.IDNum, MIN(TRIM(COALESCE(p.LastName, '') || ', ' || COALESCE(p.FirstName, ''))), "
                          "MIN(p.DcrDate), CAST(SUM(CASE WHEN t.SourcePart = 1 THEN t.Debit - t.Credit ELSE 0 END) AS "
                          "BIGINT), CAST(SUM(CASE WHEN t.SourcePart = 0 THEN t.Credit - t.Debit ELSE 0 END) AS BIGINT) "
                          "FROM tbUploadData t LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum WHERE %1 GROUP BY "
                          "t.IDNum HAVING SUM(t.Debit) <> SUM(t.Credit) ORDER BY t.IDNum")
               .arg(stagedKindSql(c, QStringLiteral("t.UploadKind"))),
           Params{k.Staged()});
       !r.Eof(); r.MoveNext()) {
    const QString id = r.Text(0).trimmed();
    const QString money = QStringLiteral("#,##0.00");
    QStringList notBooked, closed;
    for (const DischargeChargeDay& d : dischargeChargeDays(c, id, r.Date(2), ar)) {
      if (!d.counted || d.hospital == d.held) continue;
      const QString what = QStringLiteral("%1 (%2, the books hold %3)")
                               .arg(uploadDayText(d.day), d.hospital.format(money), d.held.format(money));
      (d.open ? notBooked : closed) << what;
    }
    QString note = QStringLiteral("Admission %1 (%2): the bill comes to %3 and the books hold %4 of its charges")
                       .arg(id, r.Text(1).trimmed(), r.Money(3).format(money), r.Money(4).format(money));
    if (!notBooked.isEmpty())
      note += QStringLiteral("; the Daily Charges of %1 are not booked as the hospital holds them: book them, then "
                             "recompute the bill (Check for incomplete data...) and post this day again.")
                  .arg(notBooked.join(QStringLiteral(", ")));
    else if (!closed.isEmpty())
      note += QStringLiteral("; the charges of %1 lie in a closed month and are not in the books: recompute the bill "
                             "(Check for incomplete data...) to leave them out, then post this day again.")
                  .arg(closed.join(QStringLiteral(", ")));
    else
      note += QStringLiteral(": recompute the bill (Check for incomplete data...), then post this day again.");
    notes << note;
  }
  return notes.join(u' ');
}

namespace {

// sp_DischargesUpload_IncompleteData → PatientName, IDNum: the admissions
// of the staged discharges whose bill parts differ from their charges.
Recordset spDischargesIncomplete(Connection& c, const QVariantList&) {
  return c.OpenRecordset(QStringLiteral(
      "SELECT TRIM(COALESCE(p.LastName, '') || ', ' || COALESCE(p.FirstName, '') || ' ' || COALESCE(p.MiddleName, '')) "
      "AS PatientName, t.IDNum FROM tbUploadData t LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum "
      "WHERE t.UploadKind = '2' GROUP BY t.IDNum, p.LastName, p.FirstName, p.MiddleName "
      "HAVING SUM(t.Debit) <> SUM(t.Credit) ORDER BY 1, 2"));
}

// BILLING..sp_VUNO_RecomputeInPatient / …OutPatient(IDNum): the patient's
// share takes up what the other parts of the bill leave of the charges (as
// the discharge credits them once their open days are booked)
// (a part without company and AR code; one is added when none is there).
// Run again it changes nothing. It takes turns with a retrieval of the
// discharges (their kind's lock), which so sees a bill before or after it.
Recordset recomputePatient(Connection& c, const QVariantList& args, const char* self, bool inPatient) {
  lockUploadKind(c, 2);
  const QString id = codeArg(args, 0);
  if (id.isEmpty()) refuse(self, QStringLiteral("The admission number is required."));
  const bool digits = !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar ch) { return ch.isDigit(); });
  if (digits != inPatient)
    refuse(self, QStringLiteral("%1 is not an %2 admission.")
                     .arg(quoted(id), inPatient ? QStringLiteral("in-patient") : QStringLiteral("out-patient")));
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbPatient WHERE IDNum = ?"), Params{id}).isValid())
    refuse(self, QStringLiteral("Admission %1 is not on file.").arg(quoted(id)));
  // A discharged admission's bill takes the charges its discharge credits
  // once the open days of its charges are booked as the hospital holds them
  // (dischargeChargeDays): a day of a closed month as the books hold it.
  const Recordset admission =
      c.OpenRecordset(QStringLiteral("SELECT DcrDate FROM BILLING.tbPatient WHERE IDNum = ?"), Params{id});
  const QDate out = admission.IsNull(0) ? QDate() : admission.Date(0);
  const QString ar = c.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  Currency charges;
  for (const DischargeChargeDay& d : dischargeChargeDays(c, id, out, ar)) charges += d.expected();
  const Currency others = Currency::fromVariant(
      c.Scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(Amount), 0) AS BIGINT) FROM BILLING.tbPatientBill WHERE IDNum = ? "
                              "AND (COALESCE(ARCode, '') <> '' OR COALESCE(AccountNum, '') <> '')"),
               Params{id}),
      true);
  const Currency share = charges - others;
  const QVariant own = c.Scalar(QStringLiteral("SELECT MIN(LineNo) FROM BILLING.tbPatientBill WHERE IDNum = ? AND "
                                               "COALESCE(ARCode, '') = '' AND COALESCE(AccountNum, '') = ''"),
                                Params{id});
  if (own.isValid() && !own.isNull()) {
    c.Execute(QStringLiteral("DELETE FROM BILLING.tbPatientBill WHERE IDNum = ? AND COALESCE(ARCode, '') = '' AND "
                             "COALESCE(AccountNum, '') = '' AND LineNo <> ?"),
              Params{id, own});
    c.Execute(QStringLiteral("UPDATE BILLING.tbPatientBill SET Amount = ? WHERE IDNum = ? AND LineNo = ?"),
              Params{Params::money(share), id, own});
  } else {
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) "
                             "SELECT ?, COALESCE(MAX(LineNo), 0) + 1, '', '', ? FROM BILLING.tbPatientBill WHERE IDNum = ?"),
              Params{id, Params::money(share), id});
  }
  return {};
}

// ---------------------------------------------------------------- payroll

// sp_payroll_Upload(day[, user]): the payroll register of the payroll date.
// An amount above 0 (an earning) debits its code's account, below 0 (a
// deduction) credits it; the department by the code's rule (0 none, 1 the
// payroll department's cost center, 2 the code's department); each payroll
// department's net pay is credited to the settings' payroll account.
Recordset spPayrollUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_payroll_Upload";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  const QString payroll = c.Scalar(QStringLiteral("SELECT COALESCE(payAcct, '') FROM SYS")).toString().trimmed();
  if (payroll.isEmpty()) refuse(self, QStringLiteral("Payroll account is not yet set."));
  const QString amount = centavosSql(QStringLiteral("COALESCE(s.Amount, 0)"));
  const QString select =
      QStringLiteral(
          "SELECT s.pdCode AS Doc, 0 AS Part, ROW_NUMBER() OVER (PARTITION BY s.pdCode ORDER BY s.ppCode) AS LineNo, "
          "'PAYROLL' AS Tag, COALESCE(l.aCode, '') AS AccountCode, "
          "CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS Debit, CASE WHEN %1 < 0 THEN -%1 ELSE 0 END AS Credit, "
          "CASE COALESCE(l.Subsidiary, 0) WHEN 1 THEN COALESCE(d.aCode, '') WHEN 2 THEN COALESCE(l.DefaultDept, '') "
          "ELSE '' END AS CostingCode, s.pdCode AS RefNum, '' AS IDNum, '' AS RevenueID, '' AS ItemID, "
          "s.ppCode AS LinkCode, COALESCE(pc.pDescription, l.pDescription, '') AS LinkName, "
          "'Payroll code ' || s.ppCode || ' (' || COALESCE(pc.pDescription, '') || ') has no account' AS LinkNote, "
          "CASE WHEN %2 THEN 'PAYDEPT' ELSE 'ACCOUNT' END AS DeptTag, "
          "CASE WHEN %2 THEN s.pdCode ELSE s.ppCode END AS DeptLinkCode, "
          "CASE WHEN %2 THEN COALESCE(pd.PDept, d.PDept, '') ELSE COALESCE(pc.pDescription, l.pDescription, '') END "
          "AS DeptLinkName, "
          "CASE WHEN %2 THEN 'Payroll department ' || s.pdCode || ' has no cost center link; payroll code ' || "
          "s.ppCode || ' (' || COALESCE(pc.pDescription, l.pDescription, '') || ') takes its department from it' "
          "ELSE 'Account ' || COALESCE(l.aCode, '') || ' (' || COALESCE(ac.Description, '') || ') needs a department "
          "and has no default department; payroll code ' || s.ppCode || ' (' || "
          "COALESCE(pc.pDescription, l.pDescription, '') || ') ' || "
          "CASE WHEN COALESCE(l.Subsidiary, 0) = 2 THEN 'has no department of its own' "
          "ELSE 'takes its department from the account' END END AS DeptLinkNote "
          "FROM PAYROLL.tbPayrollSummary s LEFT JOIN Payroll_Codes_Link l ON l.ppCode = s.ppCode "
          "LEFT JOIN ACCTCODE ac ON ac.Code = l.aCode "
          "LEFT JOIN Payroll_Dept_Link d ON d.pdCode = s.pdCode "
          "LEFT JOIN PAYROLL.tbPayrollCode pc ON pc.ppCode = s.ppCode "
          "LEFT JOIN PAYROLL.tbPayrollDept pd ON pd.pdCode = s.pdCode WHERE %3 "
          "UNION ALL "
          "SELECT n.pdCode, 1, 0, 'NET', CAST(? AS TEXT), CASE WHEN n.Net < 0 THEN -n.Net ELSE 0 END, "
          "CASE WHEN n.Net > 0 THEN n.Net ELSE 0 END, '', n.pdCode, '', '', '', '', '', "
          "'Payroll account is not set', 'ACCOUNT', '', 'Payroll account ' || CAST(? AS TEXT) || ' (' || "
          "COALESCE((SELECT Description FROM ACCTCODE WHERE Code = ?), '') || ')', "
          "'Account ' || CAST(? AS TEXT) || ' (the payroll account) needs a "
          "department and has no default department' FROM (SELECT s.pdCode, SUM(%1) AS Net FROM "
          "PAYROLL.tbPayrollSummary s WHERE %3 GROUP BY s.pdCode) n")
          .arg(amount, QStringLiteral("(COALESCE(l.Subsidiary, 0) = 1 AND COALESCE(d.aCode, '') = '')"),
               withinDaysSql(QStringLiteral("s.PayrollDate")));
  // A line on an account that needs a department and gets none says what
  // is missing, never naming the account as a payroll code: a code that
  // takes the payroll department's cost center, of a department without
  // that link, names the department (and the code), fixed among the payroll
  // departments; any other rule names the code and the account that has no
  // default department, fixed in the chart of accounts. A department's net
  // pay has no code: its line is named as the payroll account, code empty.
  stageUploadLines(c, 10, day, uploadUser(args, 1), select,
                   QVariantList{} << dayBounds(day) << payroll << payroll << payroll << payroll << dayBounds(day), true,
                   true);
  // The payroll codes of the lines, for the check's Code.
  c.Execute(QStringLiteral("UPDATE tbUploadData SET PayrollCode = LinkCode WHERE UploadKind = '10' AND SourcePart = 0 "
                           "AND Tag IN ('PAYROLL', 'ACCOUNT')"));
  return {};
}

// ---------------------------------------------------------------- inventory

// Whether the inventory accounts go by location, as the receipts take them.
bool issuanceByLocation(Connection& c) {
  return purchasesParameter(c, QStringLiteral("ISINVENTORYBASEDONLOCATION"), QString()).trimmed().toUpper() ==
         QLatin1String("Y");
}

// The issuance lines of a day with their item's classification and the
// links of their location, pair and classification (aliases i, it, k, x,
// cl), filtered by `condition`.
QString issuanceLinesSql(const QString& condition) {
  return QStringLiteral(
             "INVENTORY.tbInvIssuance i LEFT JOIN INVENTORY.tbInvItem it ON it.ItemID = i.ItemID "
             "LEFT JOIN CSTCTRLOCATION k ON k.LocationID = i.LocationID "
             "LEFT JOIN tbInvClassLocation_Link x ON x.LocationID = i.LocationID "
             "AND x.ItemClassificationID = it.ItemClassificationID "
             "LEFT JOIN tbinvclass_Link cl ON cl.ClassID = it.ItemClassificationID WHERE %2 %1")
      .arg(condition, withinDaysSql(QStringLiteral("i.IssueDate")));
}

// An account of the pair, location or classification other than the
// inventory's, by the same rule as the inventory account.
QString issuanceAccountSql(bool byLocation, const char* pairColumn, const char* locationColumn) {
  const QString pair = QString::fromLatin1(pairColumn);
  return byLocation ? QStringLiteral("COALESCE(NULLIF(x.%1, ''), NULLIF(k.%2, ''), '')")
                          .arg(pair, QString::fromLatin1(locationColumn))
                    : QStringLiteral("COALESCE(NULLIF(cl.%1, ''), NULLIF(x.%1, ''), '')").arg(pair);
}

// The accounts of an issuance line, each by the rule of the inventory
// account: the goods leave inventory once, at cost, and their cost is an
// expense once.
//   - A consumption issuance (kind 14) moves the goods from inventory to
//     the expense account, with the location's cost center.
//   - A retail issuance (kind 13) moves them from inventory to the retail
//     account (RetailCode): the stock the location sells from.
//   - The cost of sales (kind 11) takes the retail issuances' cost from the
//     retail account to the cost account (CostCode).
// So a day posted under every kind books each line once on each side, at
// its cost (Amount); the selling amount is not booked. Kind 8 stages 13 and
// 14 together.
struct IssuanceSide {
  QString account;  // SQL
  QString what;     // its name in a missing link's note
};

// Stages issuance lines: Dr `debit` with the department `dept`, Cr
// `credit`, the cost of each line.
void stageIssuances(Connection& c, int kind, const QDate& day, const QString& user, const QString& condition,
                    const IssuanceSide& debit, const QString& dept, const IssuanceSide& credit) {
  const QString pairCode = QStringLiteral("COALESCE(i.LocationID, '') || ' / ' || COALESCE(it.ItemClassificationID, '')");
  const QString note = QStringLiteral("'Location and classification ' || %1 || ' have no %2 account'");
  const QString select =
      QStringLiteral(
          "SELECT i.IssuanceNum AS Doc, i.LineNo AS Part, 0 AS LineNo, 'INVENTORY' AS Tag, %1 AS AccountCode, "
          "%2 AS Debit, 0 AS Credit, %3 AS CostingCode, i.IssuanceNum AS RefNum, '' AS IDNum, '' AS RevenueID, "
          "COALESCE(i.ItemID, '') AS ItemID, %4 AS LinkCode, '' AS LinkName, %5 AS LinkNote FROM %6 "
          "UNION ALL "
          "SELECT i.IssuanceNum, i.LineNo, 1, 'INVENTORY', %7, 0, %2, '', i.IssuanceNum, '', '', "
          "COALESCE(i.ItemID, ''), %4, '', %8 FROM %6")
          .arg(debit.account, centavosSql(QStringLiteral("COALESCE(i.Amount, 0)")), dept, pairCode,
               note.arg(pairCode, debit.what), issuanceLinesSql(condition), credit.account,
               note.arg(pairCode, credit.what));
  stageUploadLines(c, kind, day, user, select, QVariantList{} << dayBounds(day) << dayBounds(day), true);
}

IssuanceSide inventorySide(bool byLocation) {
  return {inventoryAccountSql(byLocation, QStringLiteral("x"), QStringLiteral("k"), QStringLiteral("cl")),
          QStringLiteral("inventory")};
}
IssuanceSide retailSide(bool byLocation) {
  return {issuanceAccountSql(byLocation, "RetailCode", "RetailCode"), QStringLiteral("retail")};
}

const QString kRetailLines = QStringLiteral("AND COALESCE(i.IsRetail, 0) = 1");

// sp_Upload_Inv_StockIssuance_Daily(day, '', 'Y'|'N'[, user]): the day's
// retail issuances (kind 13: Dr the retail account) or consumption
// issuances (14: Dr the expense account with the location's cost center),
// Cr inventory, at cost. With two arguments (kind 8) both.
Recordset spStockIssuance(Connection& c, const QVariantList& args, bool both) {
  const char* self = "sp_Upload_Inv_StockIssuance_Daily";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  const bool byLocation = issuanceByLocation(c);
  const IssuanceSide retail = retailSide(byLocation), inventory = inventorySide(byLocation);
  const IssuanceSide expense{issuanceAccountSql(byLocation, "ExpenseCode", "GLCODE"), QStringLiteral("expense")};
  const QString costCenter = QStringLiteral("COALESCE(k.CSTCTR, '')");
  if (both) {
    const QString isRetail = QStringLiteral("COALESCE(i.IsRetail, 0) = 1");
    stageIssuances(c, 8, day, codeArg(args, 2), QString(),
                   {QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(isRetail, retail.account, expense.account),
                    QStringLiteral("retail or expense")},
                   QStringLiteral("CASE WHEN %1 THEN '' ELSE %2 END").arg(isRetail, costCenter), inventory);
    return {};
  }
  const QString kind = codeArg(args, 2).toUpper();
  if (kind != QLatin1String("Y") && kind != QLatin1String("N"))
    refuse(self, QStringLiteral("The third argument is Y (retail) or N (consumption)."));
  if (kind == QLatin1String("Y"))
    stageIssuances(c, 13, day, codeArg(args, 3), kRetailLines, retail, QStringLiteral("''"), inventory);
  else
    stageIssuances(c, 14, day, codeArg(args, 3), QStringLiteral("AND COALESCE(i.IsRetail, 0) = 0"), expense,
                   costCenter, inventory);
  return {};
}

// The account a live stock issuance batch debited an issuance line (alias
// i) to; Null when no live batch holds it.
QString bookedIssuanceAccountSql() {
  return QStringLiteral("(SELECT MIN(b.AccountCode) FROM tbUploadIssuanceAccount b JOIN %1 h ON h.Batch = b.Batch "
                        "AND h.Cancelled = 0 WHERE b.IssuanceNum = i.IssuanceNum AND b.LineNo = i.LineNo)")
      .arg(journalBook(uploadKind(13)->Book())->Header());
}

// sp_COSUpload(day[, user]): the cost of the day's retail issuances: Dr the
// cost account, Cr the account their day's retail issuance debited (its
// batch keeps it), at cost, wherever the retail link has moved since.
// Refused while a retail line of the day is in no live batch.
Recordset spCOSUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_COSUpload";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  if (const QString notBooked = costOfSalesNotBooked(c, day); !notBooked.isEmpty()) refuse(self, notBooked);
  const bool byLocation = issuanceByLocation(c);
  stageIssuances(c, 11, day, codeArg(args, 1), kRetailLines,
                 {issuanceAccountSql(byLocation, "CostCode", "COSTCODE"), QStringLiteral("cost")}, QStringLiteral("''"),
                 {QStringLiteral("COALESCE(%1, '')").arg(bookedIssuanceAccountSql()), QStringLiteral("retail")});
  return {};
}

}  // namespace

QString costOfSalesNotBooked(Connection& c, const QDate& day) {
  // The day's stock issuance batches locked first: a cancel of one of them
  // waits for the cost of sales, or the cost of sales for the cancel, and
  // then finds the batch gone (keepIssuancesUnderCostOfSales refuses the
  // other order).
  if (c.isPostgres() && c.TransactionLevel() > 0)
    c.Execute(QStringLiteral("SELECT Batch FROM %1 WHERE BatchType IN ('13', '8') AND BatchDate = ? AND Cancelled = 0 "
                             "FOR UPDATE")
                  .arg(journalBook(uploadKind(13)->Book())->Header()),
              Params{day});
  const QVariant first =
      c.Scalar(QStringLiteral("SELECT i.IssuanceNum FROM INVENTORY.tbInvIssuance i WHERE %1 %2 AND %3 <> 0 AND %4 IS NULL "
                              "ORDER BY i.IssuanceNum, i.LineNo %5")
                   .arg(withinDaysSql(QStringLiteral("i.IssueDate")), kRetailLines,
                        centavosSql(QStringLiteral("COALESCE(i.Amount, 0)")), bookedIssuanceAccountSql(),
                        c.dialect().limit(1)),
               Params(dayBounds(day)));
  if (!first.isValid() || first.isNull()) return QString();
  return QStringLiteral("Cost of sales of %1 cannot be uploaded: retail issuance %2 of that day is not in the book. "
                        "Post the day's Inventory Stock Issuance (Retail) first.")
      .arg(uploadDayText(day), first.toString().trimmed());
}

namespace {

// ---------------------------------------------------------------- readers' fees
//
// A reading's fee is taken of its share of its exam's charge lines, and
// each line is counted by one reading day, whatever order the hospital
// enters its rows in and the days are put to the book:
//   - a line a day counted when it was put to the book stays that day's
//     while the day's batch is live, posted in its book or not
//     (tbReadersFeeCharge); a day whose fees came to nothing holds its
//     lines too, without a batch. A cancelled batch's lines are free again;
//   - a free line goes to the exam's first reading day on or after its
//     charge date that can still be put to the book (not posted); until
//     there is one it waits, and a line without a charge date counts for
//     none.
// A reading whose fee is on a live voucher keeps that fee and its share;
// the day's other readings of the exam (a fee on a cancelled voucher is
// one of them: still to be paid) share equally what is left of the exam's
// lines that day.
//
// The retrieval stages the day's readings with their shares and fees
// (tbUploadReadersFee) and the lines they count (tbUploadReadersFeeCharge)
// beside the batch's lines; only the day's "Post to Book" writes them into
// the readers' fees list and the day's hold on its lines
// (bookReadersFeeDay), so the list is always what the day's batch books.

const QString kReadersKind = QStringLiteral("21");

QString readersBatchHeader() { return journalBook(uploadKind(21)->Book())->Header(); }

// An exam is a patient's revenue code and item (an empty item and a missing
// one alike); %1 and %2 are two rows of it.
QString sameExamSql(const char* a, const char* b) {
  return QStringLiteral("%2.IDNum = %1.IDNum AND %2.RevenueID = %1.RevenueID AND COALESCE(%2.ItemID, '') = "
                        "COALESCE(%1.ItemID, '')")
      .arg(QLatin1String(a), QLatin1String(b));
}

// A reading's fee (alias f of tbUploadReadersFee, its links ri and ro): the
// billing system's, else the share of its item's own row (ri) when that row
// gives one (a fixed amount, a percentage or both), else its code's (ro);
// of the share, the fixed amount, else the percentage of the reading's share
// of the lines (ExamBase among ExamReaders), each reading rounded on its own
// to the centavo, half away from zero (333.33 at 15 % is 50.00, -200.00 is
// -30.00). An item's row exists to differ from its code: a code of 200.00
// and 15 % with an item of its own 10 % pays 10 % of the item's charge.
QString readersFeeSql() {
  const QString own = QStringLiteral("(COALESCE(ri.RFAmountFixed, 0) <> 0 OR COALESCE(ri.RFAmountPercent, 0) <> 0)");
  const auto ofShare = [&own](const char* column) {
    return QStringLiteral("CAST(CASE WHEN %1 THEN COALESCE(ri.%2, 0) ELSE COALESCE(ro.%2, 0) END AS BIGINT)")
        .arg(own, QLatin1String(column));
  };
  const QString pct = ofShare("RFAmountPercent");
  const QString fixed = ofShare("RFAmountFixed");
  // Ten-thousandths × ten-thousandths of a percent, to ten-thousandths cut
  // toward zero, which leaves the centavo's rounding as it is. A reading
  // without a revenue code is of no exam: nothing. The base is divided
  // first and what it leaves after: base × share overflowed the 64-bit
  // count from an exam of 6,150,000,000.00 at 15 % (B / D × p + B % D × p
  // / D is B × p / D cut toward zero, for either sign).
  const QString readers = QStringLiteral("(NULLIF(CAST(f.ExamReaders AS BIGINT), 0) * 1000000)");
  const QString share = QStringLiteral("COALESCE(f.ExamBase / %2 * %1 + f.ExamBase % %2 * %1 / %2, 0)").arg(pct, readers);
  return QStringLiteral("CASE WHEN COALESCE(f.ReadersFee, 0) > 0 THEN %1 WHEN %2 > 0 THEN %3 ELSE %4 END")
      .arg(centavosSql(QStringLiteral("f.ReadersFee")), fixed, centavosSql(fixed), centavosSql(share));
}

// The staged readings of a day (alias f) with their patient (p) and links.
QString stagedReadingJoinsSql() {
  return QStringLiteral(
      "tbUploadReadersFee f LEFT JOIN BILLING.tbPatient p ON p.IDNum = f.IDNum "
      "LEFT JOIN RevenueCode ri ON ri.RevenueID = f.RevenueID AND ri.ItemID = f.ItemID AND COALESCE(f.ItemID, '') <> '' "
      "LEFT JOIN RevenueCode ro ON ro.RevenueID = f.RevenueID AND ro.ItemID = '' "
      "WHERE f.ResultDate = ?");
}

// The exam's charge account of a staged reading (in-patient or
// out-patient), read as the daily charges read it.
QString readingAccountSql() {
  return QStringLiteral("CASE WHEN COALESCE(p.PatientType, 'I') = 'O' THEN %1 ELSE %2 END")
      .arg(revenueAccountSql("ChargeOutAcct"), revenueAccountSql("ChargeInAcct"));
}

QString readingDocSql() {
  return QStringLiteral("COALESCE(f.IDNum, '') || '/' || COALESCE(f.ItemID, '') || '/' || COALESCE(f.ReaderID, '')");
}

// A fee of the list (alias v) that is paid: on a live voucher.
QString paidReadingSql() { return QStringLiteral("NOT ") + readersFeePendingSql(QStringLiteral("v")); }

// Stages the day's readings, the lines they count and each reading's share
// and fee. Writes only the staging tables.
void stageReadings(Connection& c, const QDate& day) {
  const QDate next = day.addDays(1);
  const QString header = readersBatchHeader();
  c.Execute(QStringLiteral("DELETE FROM tbUploadReadersFee"));
  c.Execute(QStringLiteral("DELETE FROM tbUploadReadersFeeCharge"));
  const QString columns = QStringLiteral(
      "INSERT INTO tbUploadReadersFee (SeqNo, ResultDate, IDNum, ReaderID, Patient, RefNum, RevenueID, ItemID, "
      "ReadersFee, SC_PWD, IsCash, IsPHIC, IsHospital, PaidSeqNo) ");
  // The day's readings, each with its fee on a live voucher when it has one.
  c.Execute(columns + QStringLiteral(
                          "SELECT ROW_NUMBER() OVER (ORDER BY %1), ?, r.IDNum, r.ReaderID, r.Patient, r.RefNum, "
                          "r.RevenueID, r.ItemID, r.ReadersFee, r.SC_PWD, r.IsCash, r.IsPHIC, r.IsHospital, "
                          "(SELECT MIN(v.SeqNo) FROM tbDailyReadersFee v WHERE v.IDNum = r.IDNum AND "
                          "v.ReaderID = r.ReaderID AND COALESCE(v.ItemID, '') = COALESCE(r.ItemID, '') AND "
                          "%2 AND %4) "
                          "FROM BILLING.tbReadersFee r WHERE %3")
                          .arg(uploadOrderSql(c, QStringLiteral("r.IDNum || '/' || r.ItemID || '/' || r.ReaderID")),
                               withinDaysSql(QStringLiteral("v.ResultDate")), withinDaysSql(QStringLiteral("r.ResultDate")),
                               paidReadingSql()),
            Params{day, day, next, day, next});
  // A fee on a live voucher whose reading the hospital no longer lists is
  // still the day's: it stays booked as it was paid.
  c.Execute(columns + QStringLiteral(
                          "SELECT (SELECT COALESCE(MAX(SeqNo), 0) FROM tbUploadReadersFee) + ROW_NUMBER() OVER "
                          "(ORDER BY v.SeqNo), ?, v.IDNum, v.ReaderID, v.Patient, v.RefNum, v.RevenueID, v.ItemID, "
                          "NULL, v.SC_PWD, v.IsCash, v.IsPHIC, v.IsHospital, v.SeqNo FROM tbDailyReadersFee v "
                          "WHERE %1 AND %2 AND "
                          "NOT EXISTS (SELECT 1 FROM tbUploadReadersFee s WHERE s.PaidSeqNo = v.SeqNo)")
                          .arg(withinDaysSql(QStringLiteral("v.ResultDate")), paidReadingSql()),
            Params{day, day, next});

  // The lines the day counts: those it holds, and, while the day can still
  // be put to the book, the free lines whose day it is (no reading day of
  // the exam still open between the line's charge date and this day).
  const QString held = QStringLiteral("(m.Batch = '' OR EXISTS (SELECT 1 FROM %1 hb WHERE hb.Batch = m.Batch AND "
                                      "hb.Cancelled = 0))")
                           .arg(header);
  Params lines{day, day};
  QString free;
  if (!isUploadDayPosted(c, *uploadKind(21), day)) {
    free = QStringLiteral(
               " OR (m.ChargeSlip IS NULL AND x.ChargeDate < ? AND NOT EXISTS (SELECT 1 FROM BILLING.tbReadersFee g "
               "WHERE %1 AND g.ResultDate >= %2 AND g.ResultDate < ? AND NOT EXISTS (SELECT 1 FROM %3 h WHERE "
               "h.BatchType = '21' AND h.BatchDate = %4 AND h.Cancelled = 0 AND h.Posted <> 0)))")
               .arg(sameExamSql("x", "g"), dayOfSql(c, QStringLiteral("x.ChargeDate")), header,
                    dayOfSql(c, QStringLiteral("g.ResultDate")));
    lines.add(next);
    lines.add(day);
  }
  c.Execute(QStringLiteral(
                "INSERT INTO tbUploadReadersFeeCharge (ChargeSlip, LineNo, ResultDate, IDNum, RevenueID, ItemID, "
                "NetAmount) SELECT x.ChargeSlip, x.LineNo, ?, e.IDNum, e.RevenueID, e.ItemID, "
                "CAST(COALESCE(x.NetAmount, 0) AS BIGINT) FROM (SELECT DISTINCT IDNum, RevenueID, "
                "COALESCE(ItemID, '') AS ItemID FROM tbUploadReadersFee WHERE RevenueID IS NOT NULL) e "
                "JOIN BILLING.tbCharges x ON x.IDNum = e.IDNum AND x.RevenueID = e.RevenueID AND "
                "COALESCE(x.ItemID, '') = e.ItemID "
                "LEFT JOIN tbReadersFeeCharge m ON m.ChargeSlip = x.ChargeSlip AND m.LineNo = x.LineNo AND %1 "
                "WHERE m.ResultDate = ?%2")
                .arg(held, free),
            lines);

  // Each reading's exam: its lines and its readings.
  const char* self = "tbUploadReadersFee";
  c.Execute(QStringLiteral("UPDATE tbUploadReadersFee SET ExamBase = (SELECT CAST(COALESCE(SUM(l.NetAmount), 0) AS "
                           "BIGINT) FROM tbUploadReadersFeeCharge l WHERE %1), ExamReaders = (SELECT COUNT(*) FROM "
                           "tbUploadReadersFee g WHERE %2)")
                .arg(sameExamSql(self, "l"), sameExamSql(self, "g")));
  // A fee on a live voucher keeps its amount and its share (one without a
  // share of its own: an equal share of the exam's lines).
  const QString paid = QStringLiteral("(SELECT v.%1 FROM tbDailyReadersFee v WHERE v.SeqNo = tbUploadReadersFee.PaidSeqNo)");
  c.Execute(QStringLiteral("UPDATE tbUploadReadersFee SET Fee = COALESCE(%1, 0), Share = COALESCE(%2, "
                           "ExamBase / NULLIF(ExamReaders, 0), 0) WHERE PaidSeqNo IS NOT NULL")
                .arg(paid.arg(QStringLiteral("ReadersFee")), paid.arg(QStringLiteral("ChargeShare"))));
  // The exam's other readings of the day share what is left.
  c.Execute(QStringLiteral("UPDATE tbUploadReadersFee SET ExamBase = ExamBase - (SELECT CAST(COALESCE(SUM(g.Share), 0) "
                           "AS BIGINT) FROM tbUploadReadersFee g WHERE %1 AND g.PaidSeqNo IS NOT NULL), ExamReaders = "
                           "(SELECT COUNT(*) FROM tbUploadReadersFee g WHERE %1 AND g.PaidSeqNo IS NULL) "
                           "WHERE PaidSeqNo IS NULL")
                .arg(sameExamSql(self, "g")));
  c.Execute(QStringLiteral("UPDATE tbUploadReadersFee SET Share = COALESCE(ExamBase / NULLIF(ExamReaders, 0), 0), "
                           "Fee = (SELECT %1 FROM %2 AND f.SeqNo = tbUploadReadersFee.SeqNo) WHERE PaidSeqNo IS NULL")
                .arg(readersFeeSql(), stagedReadingJoinsSql()),
            Params{day});
}

// sp_ReadersFeeUpload(day[, user]): per reading of the day, Dr the exam's
// charge account (in-patient or out-patient, the item's else its code's),
// Cr the readers' fees payable (ReadersFeeAPCode), with the fee; a fee on a
// voucher at its voucher's amount. The readers' fees list is left as it
// is: the day's "Post to Book" writes it (bookReadersFeeDay).
Recordset spReadersFeeUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_ReadersFeeUpload";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  lockUploadKind(c, 21);
  const QString payable = uploadParameter(c, QStringLiteral("ReadersFeeAPCode"));
  stageReadings(c, day);
  const QString select =
      QStringLiteral(
          "SELECT %4 AS Doc, 0 AS Part, 0 AS LineNo, 'REVENUE' AS Tag, %1 AS AccountCode, f.Fee AS Debit, 0 AS Credit, "
          "%2 AS CostingCode, f.RefNum AS RefNum, f.IDNum AS IDNum, f.RevenueID AS RevenueID, f.ItemID AS ItemID, "
          "COALESCE(f.RevenueID, '') || ' / ' || COALESCE(f.ItemID, '') AS LinkCode, '' AS LinkName, "
          "'Revenue code ' || COALESCE(f.RevenueID, '') || ' / ' || COALESCE(f.ItemID, '') || ' has no charge account' "
          "AS LinkNote FROM %3 "
          "UNION ALL "
          "SELECT %4, 1, 0, 'PAYABLE', CAST(? AS TEXT), 0, f.Fee, '', f.RefNum, f.IDNum, f.RevenueID, f.ItemID, '', '', "
          "'The readers'' fees payable account (ReadersFeeAPCode) is not set' FROM %3")
          .arg(readingAccountSql(), revenueAccountSql("Dept"), stagedReadingJoinsSql(), readingDocSql());
  stageUploadLines(c, 21, day, codeArg(args, 1), select, Params{day, payable, day}, true);
  return {};
}

// sp_Report_UploadedReadersFee(day): the retrieved day's readings for the
// detailed print, by reader: each reading once with its patient, exam, fee
// (0.00 too), account and its share of the exam's lines (Charge, to the
// centavo), as the upload takes them. Read only.
Recordset spReportUploadedReadersFee(Connection& c, const QVariantList& args) {
  const QDate day = uploadDayArg("sp_Report_UploadedReadersFee", db::arg(args, 0));
  const QString name = QStringLiteral("COALESCE(NULLIF(TRIM(COALESCE(%1.LastName, '') || CASE WHEN "
                                      "COALESCE(%1.FirstName, '') <> '' THEN ', ' || %1.FirstName ELSE '' END), ''), %2)");
  return c.OpenRecordset(
      QStringLiteral(
          "SELECT COALESCE(f.ReaderID, '') AS ReaderID, %1 AS ReaderName, COALESCE(f.IDNum, '') AS IDNum, "
          "%2 AS Patient, COALESCE(f.RefNum, '') AS RefNum, "
          "COALESCE(f.RevenueID, '') || CASE WHEN COALESCE(f.ItemID, '') <> '' THEN ' / ' || f.ItemID ELSE '' END "
          "AS Code, COALESCE(NULLIF(rit.Description, ''), rc.Description, '') AS Exam, %3 AS Charge, "
          "CAST(f.Fee AS BIGINT) AS Fee, %4 AS AccountCode "
          "FROM tbUploadReadersFee f JOIN tbUploadRetrieval r ON r.UploadKind = '21' AND r.ReportDate = f.ResultDate "
          "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = f.ReaderID "
          "LEFT JOIN BILLING.tbPatient p ON p.IDNum = f.IDNum "
          "LEFT JOIN RevenueCode ri ON ri.RevenueID = f.RevenueID AND ri.ItemID = f.ItemID AND "
          "COALESCE(f.ItemID, '') <> '' "
          "LEFT JOIN RevenueCode ro ON ro.RevenueID = f.RevenueID AND ro.ItemID = '' "
          "LEFT JOIN BUILD_FILE.tbCoRevenueItem rit ON rit.RevenueID = f.RevenueID AND rit.ItemID = f.ItemID "
          "LEFT JOIN BUILD_FILE.tbCoRevenueCode rc ON rc.RevenueID = f.RevenueID "
          "WHERE f.ResultDate = ? ORDER BY ReaderID, f.SeqNo")
          .arg(name.arg(QStringLiteral("d"), QStringLiteral("f.ReaderID, '(reader not on file)'")),
               name.arg(QStringLiteral("p"), QStringLiteral("f.Patient, ''")), centavosSql(QStringLiteral("f.Share")),
               readingAccountSql()),
      Params{day});
}

// ---------------------------------------------------------------- depreciation

// sp_DepreciationUpload(yyyyMM[, user]): the month's depreciation, staged on
// its last day: Dr the depreciation account (DEPRECIATIONCODE) with the
// department's cost center, Cr the accumulated depreciation of the
// category's link (FIXEDASSETCODELINK "ACC") or its major category's.
Recordset spDepreciationUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_DepreciationUpload";
  const QString period = codeArg(args, 0);
  if (!dates::isPeriod(period)) refuse(self, invalidPeriodMessage(period));
  const QString expense = uploadParameter(c, QStringLiteral("DEPRECIATIONCODE"));
  if (expense.isEmpty()) refuse(self, QStringLiteral("Depreciation account is not yet set."));
  const bool byCategory = uploadParameter(c, QStringLiteral("FIXEDASSETCODELINK")) == QLatin1String("ACC");
  const QString select =
      QStringLiteral(
          "SELECT d.CategoryID || '/' || d.DeptID AS Doc, 0 AS Part, 0 AS LineNo, 'ASSET' AS Tag, "
          "CAST(? AS TEXT) AS AccountCode, %1 AS Debit, 0 AS Credit, COALESCE(dc.CstCtr, '') AS CostingCode, "
          "d.CategoryID AS RefNum, '' AS IDNum, '' AS RevenueID, '' AS ItemID, d.DeptID AS LinkCode, "
          "COALESCE(fd.Department, '') AS LinkName, 'Department ' || d.DeptID || ' has no cost center' AS LinkNote "
          "FROM FIXEDASSET.tbFADepreciation d LEFT JOIN FADepartmentCstCtr dc ON dc.DeptID = d.DeptID "
          "LEFT JOIN FIXEDASSET.tbFADepartment fd ON fd.DeptID = d.DeptID WHERE d.Period = ? "
          "UNION ALL "
          "SELECT d.CategoryID || '/' || d.DeptID, 1, 0, 'ASSET', COALESCE(l.AccDepCode, ''), 0, %1, '', "
          "d.CategoryID, '', '', '', %2, '', "
          "'%3 ' || %2 || ' has no accumulated depreciation account' "
          "FROM FIXEDASSET.tbFADepreciation d LEFT JOIN FIXEDASSET.tbFACategory fc ON fc.CategoryID = d.CategoryID "
          "LEFT JOIN %4 l ON l.CategoryID = %2 WHERE d.Period = ?")
          .arg(centavosSql(QStringLiteral("COALESCE(d.Amount, 0)")),
               byCategory ? QStringLiteral("d.CategoryID") : QStringLiteral("COALESCE(fc.MajorCategoryID, '')"),
               byCategory ? QStringLiteral("Category") : QStringLiteral("Major category"),
               byCategory ? QStringLiteral("FACategoryLink") : QStringLiteral("FAMajorCategoryLink"));
  stageUploadLines(c, 25, dates::periodEnd(period), codeArg(args, 1), select, Params{expense, period, period});
  // A department without a cost center is named for the check.
  c.Execute(QStringLiteral("UPDATE tbUploadData SET LinkNote = 'Department ' || LinkCode || ' (' || LinkName || ') "
                           "has no cost center' WHERE UploadKind = '25' AND Debit <> 0 AND CostingCode = '' AND "
                           "LinkNote IS NULL AND NOT EXISTS (SELECT 1 FROM FADepartmentCstCtr dc WHERE "
                           "dc.DeptID = tbUploadData.LinkCode AND dc.CstCtr <> '')"));
  return {};
}

// ---------------------------------------------------------------- bank deposits

// sp_BankDeposit_Upload(day[, user]): the day's deposit: Dr each slip's
// bank's account (BANK.Acct), Cr the cash on hand account (CRBAcct) by each
// cash-on-hand line deposited. No slip: no line.
Recordset spBankDepositUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_BankDeposit_Upload";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  const QString cash = c.Scalar(QStringLiteral("SELECT COALESCE(CRBAcct, '') FROM SYS")).toString().trimmed();
  const QString select =
      QStringLiteral(
          "SELECT 'D' AS Doc, 0 AS Part, COALESCE(s.Sequence, 0) AS LineNo, 'BANK' AS Tag, "
          "COALESCE(b.Acct, '') AS AccountCode, %1 AS Debit, 0 AS Credit, '' AS CostingCode, "
          "s.DepositSlip AS RefNum, '' AS IDNum, '' AS RevenueID, '' AS ItemID, "
          "CAST(COALESCE(s.BankID, 0) AS VARCHAR(12)) AS LinkCode, COALESCE(b.Description, '') AS LinkName, "
          "'Bank ' || CAST(COALESCE(s.BankID, 0) AS VARCHAR(12)) || ' (' || COALESCE(b.Description, '') || ') has no "
          "account' AS LinkNote FROM BILLING.tbCashDepositSlips s LEFT JOIN BANK b ON b.BankID = s.BankID "
          "WHERE s.DepositDate = ? "
          "UNION ALL "
          "SELECT 'D', 1, ROW_NUMBER() OVER (ORDER BY %3), 'CASH', CAST(? AS TEXT), 0, %2, '', h.COHID, '', '', '', "
          "h.COHID, '', "
          "'Cash receipts closing account is not set' FROM BILLING.tbCashDepositCOH h WHERE h.depdate = ? "
          "AND COALESCE(h.Deposited, 0) > 0 AND EXISTS (SELECT 1 FROM BILLING.tbCashDepositSlips x "
          "WHERE x.DepositDate = h.depdate)")
          .arg(centavosSql(QStringLiteral("COALESCE(s.Amount, 0)")),
               centavosSql(QStringLiteral("COALESCE(h.Deposited, 0)")), uploadOrderSql(c, QStringLiteral("h.COHID")));
  stageUploadLines(c, 12, day, codeArg(args, 1), select, Params{day, cash, day});
  return {};
}

// ---------------------------------------------------------------- revenue links

// sp_Update_Revenue_Codes_Link(code, description, account, account title,
// NULL, NULL, NULL, rule, department): the revenue code's own row takes the
// account where its in-patient, out-patient or cash account is empty, and
// (rule 2) the department where it has none; a code without its row gets
// one. The items without accounts of their own then take the code's.
// Refuses a code the hospital system does not hold, an account not in the
// chart, and rule 2 without a cost center on file.
Recordset spUpdateRevenueCodesLink(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_Revenue_Codes_Link";
  const QString code = codeArg(args, 0);
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE.tbCoRevenueCode WHERE RevenueID = ?"), Params{code}).isValid())
    refuse(self, QStringLiteral("Revenue code %1 does not exist.").arg(quoted(code)));
  const QString account = accountArg(c, self, db::arg(args, 2));
  if (account.isEmpty()) refuse(self, QStringLiteral("The account is required."));
  const int rule = int(intOf(self, db::arg(args, 7)));
  const QString dept = rule == 2 ? codeArg(args, 8) : QString();
  if (rule == 2 && !c.Scalar(QStringLiteral("SELECT 1 FROM CSTCTR WHERE CstCtr = ?"), Params{dept}).isValid())
    refuse(self, QStringLiteral("Cost center %1 does not exist.").arg(quoted(dept)));
  if (c.Execute(QStringLiteral("UPDATE RevenueCode SET "
                               "ChargeInAcct = CASE WHEN TRIM(COALESCE(ChargeInAcct, '')) = '' THEN ? ELSE ChargeInAcct END, "
                               "ChargeOutAcct = CASE WHEN TRIM(COALESCE(ChargeOutAcct, '')) = '' THEN ? ELSE ChargeOutAcct END, "
                               "CashAcct = CASE WHEN TRIM(COALESCE(CashAcct, '')) = '' THEN ? ELSE CashAcct END, "
                               "Dept = CASE WHEN TRIM(COALESCE(Dept, '')) = '' THEN ? ELSE Dept END "
                               "WHERE RevenueID = ? AND ItemID = ''"),
                Params{account, account, account, dept, code}) == 0)
    c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                             "VALUES (?, '', ?, ?, ?, ?)"),
              Params{code, account, account, account, dept});
  return {};
}

}  // namespace

QString readersFeePendingSql(const QString& row) {
  return QStringLiteral("(COALESCE(%1.Voucher, '') = '' OR EXISTS (SELECT 1 FROM AP pa WHERE pa.Voucher = %1.Voucher "
                        "AND COALESCE(pa.Cancelled, 0) <> 0))")
      .arg(row);
}

QString readersDayChangedSinceRetrieval(Connection& c, const QDate& day) {
  // A fee staged as paid that is no longer on a live voucher, or a fee on a
  // live voucher the retrieval did not stage as paid.
  const QString paid = paidReadingSql();
  const bool changed =
      c.Scalar(QStringLiteral("SELECT 1 FROM tbUploadReadersFee f WHERE f.ResultDate = ? AND f.PaidSeqNo IS NOT NULL "
                              "AND NOT EXISTS (SELECT 1 FROM tbDailyReadersFee v WHERE v.SeqNo = f.PaidSeqNo AND %1) "
                              "UNION ALL "
                              "SELECT 1 FROM tbDailyReadersFee v WHERE %2 AND %1 AND NOT EXISTS (SELECT 1 FROM "
                              "tbUploadReadersFee f WHERE f.PaidSeqNo = v.SeqNo AND f.ResultDate = ?)")
                   .arg(paid, withinDaysSql(QStringLiteral("v.ResultDate"))),
               Params{day, day, day.addDays(1), day})
          .isValid();
  if (!changed) return {};
  return QStringLiteral("The readers' fees of %1 were put on or taken off a voucher since the day was retrieved. "
                        "Retrieve it again.")
      .arg(uploadDayText(day));
}

void bookReadersFeeDay(Connection& c, const QDate& day, const QString& batch) {
  const QDate next = day.addDays(1);
  // The day's fees still to be paid (on no voucher or a cancelled one),
  // replaced by the staged ones; a reading marked for payment that is still
  // there keeps its mark. A fee on a live voucher stays as it is, and keeps
  // the share it was paid on.
  const QString pending = withinDaysSql(QStringLiteral("ResultDate")) + QStringLiteral(" AND ") +
                          readersFeePendingSql(QStringLiteral("tbDailyReadersFee"));
  const Recordset marked = c.OpenRecordset(
      QStringLiteral("SELECT IDNum, ReaderID, COALESCE(ItemID, '') FROM tbDailyReadersFee WHERE %1 AND ForPayment <> 0")
          .arg(pending),
      Params{day, next});
  c.Execute(QStringLiteral("DELETE FROM tbDailyReadersFee WHERE %1").arg(pending), Params{day, next});
  c.Execute(QStringLiteral("INSERT INTO tbDailyReadersFee (SeqNo, IDNum, ResultDate, ReaderID, Patient, RefNum, "
                           "ReadersFee, ChargeShare, SC_PWD, IsCash, IsPHIC, IsHospital, RevenueID, ItemID) "
                           "SELECT (SELECT COALESCE(MAX(SeqNo), 0) FROM tbDailyReadersFee) + ROW_NUMBER() OVER "
                           "(ORDER BY f.SeqNo), f.IDNum, f.ResultDate, f.ReaderID, f.Patient, f.RefNum, f.Fee, f.Share, "
                           "f.SC_PWD, f.IsCash, f.IsPHIC, f.IsHospital, f.RevenueID, f.ItemID FROM tbUploadReadersFee f "
                           "WHERE f.ResultDate = ? AND f.PaidSeqNo IS NULL"),
            Params{day});
  for (const db::Row& r : marked.Rows())
    c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ForPayment = 1 WHERE %1 AND IDNum = ? AND ReaderID = ? AND "
                             "COALESCE(ItemID, '') = ?")
                  .arg(pending),
              Params{day, next, r.value(0), r.value(1), r.value(2)});
  c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET ChargeShare = (SELECT f.Share FROM tbUploadReadersFee f WHERE "
                           "f.PaidSeqNo = tbDailyReadersFee.SeqNo AND f.ResultDate = ?) WHERE ChargeShare IS NULL AND "
                           "SeqNo IN (SELECT PaidSeqNo FROM tbUploadReadersFee WHERE ResultDate = ?)"),
            Params{day, day});
  // The lines the day now holds: those it counted, taken from a cancelled
  // batch's day where one held them; its others are free again.
  c.Execute(QStringLiteral("DELETE FROM tbReadersFeeCharge WHERE ResultDate = ?"), Params{day});
  c.Execute(QStringLiteral("DELETE FROM tbReadersFeeCharge WHERE EXISTS (SELECT 1 FROM tbUploadReadersFeeCharge s "
                           "WHERE s.ChargeSlip = tbReadersFeeCharge.ChargeSlip AND s.LineNo = tbReadersFeeCharge.LineNo "
                           "AND s.ResultDate = ?)"),
            Params{day});
  c.Execute(QStringLiteral("INSERT INTO tbReadersFeeCharge (ChargeSlip, LineNo, ResultDate, Batch) SELECT ChargeSlip, "
                           "LineNo, ResultDate, ? FROM tbUploadReadersFeeCharge WHERE ResultDate = ?"),
            Params{batch, day});
}

namespace {

thread_local int readersDayReplacing = 0;

// The cancel (or delete) of a readers' fees day's batch, from the journal:
// refused while a fee of the day is on a live (not cancelled) voucher, for
// that fee's payment stays booked by the batch; otherwise the day's fees
// still to be paid (on no voucher, or on a cancelled one) go with the batch
// and the lines it held are free again, so that the list and the ledger
// agree. Putting the day to the book again brings them back.
QString releaseReadersFeeDay(Connection& c, const JournalBook& book, const BatchState& s) {
  if (readersDayReplacing > 0 || book.Code() != uploadKind(21)->Book()) return {};
  const QString type =
      c.Scalar(QStringLiteral("SELECT BatchType FROM %1 WHERE Batch = ?").arg(book.Header()), Params{s.batch})
          .toString()
          .trimmed();
  if (type != kReadersKind) return {};
  const QDate day = s.batchDate;
  const Params range(dayBounds(day));
  // The day's fees locked first: a voucher's save taking one of them waits,
  // then finds it gone.
  if (c.isPostgres() && c.TransactionLevel() > 0)
    c.Execute(QStringLiteral("SELECT SeqNo FROM tbDailyReadersFee WHERE %1 FOR UPDATE")
                  .arg(withinDaysSql(QStringLiteral("ResultDate"))),
              range);
  const QString onVoucher = QStringLiteral("NOT ") + readersFeePendingSql(QStringLiteral("r"));
  const Recordset paid = c.OpenRecordset(
      QStringLiteral("SELECT r.RefNum, r.Voucher FROM tbDailyReadersFee r WHERE %3 AND %1 ORDER BY r.SeqNo %2")
          .arg(onVoucher, c.dialect().limit(1), withinDaysSql(QStringLiteral("r.ResultDate"))),
      range);
  if (!paid.Eof())
    return QStringLiteral("Readers' fee %1 of %2 is on voucher %3: cancel the voucher before the day's batch.")
        .arg(paid.Text(0).trimmed(), dates::shownDate(day), paid.Text(1).trimmed());
  c.Execute(QStringLiteral("DELETE FROM tbDailyReadersFee WHERE %2 AND NOT EXISTS "
                           "(SELECT 1 FROM tbDailyReadersFee r WHERE r.SeqNo = tbDailyReadersFee.SeqNo AND %1)")
                .arg(onVoucher, withinDaysSql(QStringLiteral("ResultDate"))),
            range);
  c.Execute(QStringLiteral("DELETE FROM tbReadersFeeCharge WHERE Batch = ?"), Params{s.batch});
  return {};
}

}  // namespace

ReadersDayReplacing::ReadersDayReplacing() { ++readersDayReplacing; }
ReadersDayReplacing::~ReadersDayReplacing() { --readersDayReplacing; }

// A day's stock issuance batch (retail, or both kinds at once) stays while
// the day's cost of sales is in the book: the cost of sales took the retail
// lines' cost from the accounts that batch debited.
QString keepIssuancesUnderCostOfSales(Connection& c, const JournalBook& book, const BatchState& s) {
  if (book.Code() != uploadKind(13)->Book()) return {};
  const QString type =
      c.Scalar(QStringLiteral("SELECT BatchType FROM %1 WHERE Batch = ?").arg(book.Header()), Params{s.batch})
          .toString()
          .trimmed();
  if (type != QLatin1String("13") && type != QLatin1String("8")) return {};
  const Recordset cost = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(NULLIF(p.PrintJVBatch, ''), h.Batch) FROM %1 h LEFT JOIN JV2 p ON p.Batch = "
                     "h.Batch WHERE h.BatchType = '11' AND h.BatchDate = ? AND h.Cancelled = 0")
          .arg(book.Header()),
      Params{s.batchDate});
  if (cost.Eof()) return {};
  return QStringLiteral("The cost of sales of %1 is in the book (batch %2): cancel it before the day's stock "
                        "issuances.")
      .arg(uploadDayText(s.batchDate), cost.Text(0).trimmed());
}

void registerUploadOtherProcedures() {
  addBatchRemoval(QStringLiteral("readers' fees"), releaseReadersFeeDay);
  addBatchRemoval(QStringLiteral("stock issuances under their cost of sales"), keepIssuancesUnderCostOfSales);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_Revenue_Codes_Link"), spUpdateRevenueCodesLink);
  using db::ProcedureRegistry;
  ProcedureRegistry::add(QStringLiteral("sp_DischargedUpload"), spDischargedUpload);
  ProcedureRegistry::add(QStringLiteral("sp_DischargesUpload_IncompleteData"), spDischargesIncomplete,
                         db::CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("BILLING..sp_VUNO_RecomputeInPatient"),
                         [](Connection& c, const QVariantList& a) {
                           return recomputePatient(c, a, "sp_VUNO_RecomputeInPatient", true);
                         });
  ProcedureRegistry::add(QStringLiteral("BILLING..sp_VUNO_RecomputeOutPatient"),
                         [](Connection& c, const QVariantList& a) {
                           return recomputePatient(c, a, "sp_VUNO_RecomputeOutPatient", false);
                         });
  ProcedureRegistry::add(QStringLiteral("sp_payroll_Upload"), spPayrollUpload);
  ProcedureRegistry::add(QStringLiteral("sp_Upload_Inv_StockIssuance_Daily"),
                         [](Connection& c, const QVariantList& a) { return spStockIssuance(c, a, false); });
  ProcedureRegistry::addForm(QStringLiteral("sp_Upload_Inv_StockIssuance_Daily"), 2,
                             [](Connection& c, const QVariantList& a) { return spStockIssuance(c, a, true); });
  ProcedureRegistry::addForm(QStringLiteral("sp_Upload_Inv_StockIssuance_Daily"), 3,
                             [](Connection& c, const QVariantList& a) { return spStockIssuance(c, a, false); });
  ProcedureRegistry::add(QStringLiteral("sp_COSUpload"), spCOSUpload);
  ProcedureRegistry::add(QStringLiteral("sp_ReadersFeeUpload"), spReadersFeeUpload);
  ProcedureRegistry::add(QStringLiteral("sp_Report_UploadedReadersFee"), spReportUploadedReadersFee,
                         db::CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_DepreciationUpload"), spDepreciationUpload);
  ProcedureRegistry::add(QStringLiteral("sp_BankDeposit_Upload"), spBankDepositUpload);
}

}  // namespace orv::database
