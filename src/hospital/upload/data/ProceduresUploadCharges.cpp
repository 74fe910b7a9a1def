// The upload procedures of the charges and the collections: the day's
// charge lines into the AR book's lines (kinds 1 and 19), the cashiers'
// receipts (4 and 20) and the pharmacy's (15) into the CR book's.
//
// Every line of a source document stages its debit and its credit together,
// rounded to the centavo alike, so a day balances even where a link is
// missing; such a line stages an empty account and names its code.
#include "books/journal/data/JournalBatches.h"
#include "hospital/upload/data/DepositData.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Procedures.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

QString chargeLineCentavosSql() {
  const QString soFar = QStringLiteral(
      "SUM(COALESCE(t.NetAmount, 0)) OVER (PARTITION BY t.ChargeDate, t.ChargeSlip, t.IDNum ORDER BY t.LineNo "
      "ROWS UNBOUNDED PRECEDING)");
  return documentCentavosSql(soFar, soFar + QStringLiteral(" - COALESCE(t.NetAmount, 0)"));
}

namespace {

// The partition of a charge slip's running total. PostgreSQL's code columns
// (citext) fold both sides to lower case at each comparison, and sorting a
// day's 20,000 lines so took a quarter of the day's staging; folded once
// per line and compared by their bytes, the same lines fall together.
QString slipPartitionSql(bool folded) {
  return folded ? QStringLiteral("t.ChargeDate, lower(CAST(t.ChargeSlip AS TEXT)) COLLATE \"C\", "
                                 "lower(CAST(t.IDNum AS TEXT)) COLLATE \"C\"")
                : QStringLiteral("t.ChargeDate, t.ChargeSlip, t.IDNum");
}

}  // namespace

QString chargeLinesCentavosSql(const QString& where, bool foldedSlips) {
  // The running total is taken once per line, in a query of its own, and
  // its rounding reads the column: written into the rounding's expression,
  // each of its mentions would be a window of its own over the same sort.
  const QString soFar = QStringLiteral("w.SoFar");
  return QStringLiteral("(SELECT w.ChargeSlip, w.LineNo, w.ChargeDate, w.IDNum, w.RevenueID, w.ItemID, %1 AS Centavos "
                        "FROM (SELECT t.ChargeSlip, t.LineNo, t.ChargeDate, t.IDNum, t.RevenueID, t.ItemID, "
                        "COALESCE(t.NetAmount, 0) AS Net, SUM(COALESCE(t.NetAmount, 0)) OVER (PARTITION BY "
                        "%3 ORDER BY t.LineNo ROWS UNBOUNDED PRECEDING) AS SoFar "
                        "FROM BILLING.tbCharges t WHERE %2) w)")
      .arg(documentCentavosSql(soFar, soFar + QStringLiteral(" - w.Net")), where, slipPartitionSql(foldedSlips));
}

QString dayChargeLinesCentavosSql(bool onServer) {
  // On PostgreSQL the day's lines are read once, in slip and line order,
  // for the running totals of every slip: one scan of the day and one sort,
  // with no join whose inner side is read again for each line. A live
  // server's statistics never hold the day the clerk retrieves (the
  // hospital's system writes it after the last analysis), so the planner
  // takes the day for one line; the shape below reads the same whatever it
  // estimates. Joining the slips of fractional lines back to the day nested
  // the running totals under each line and the slips under those: cubic in
  // the day's lines.
  if (onServer) return chargeLinesCentavosSql(withinDaysSql(QStringLiteral("t.ChargeDate")), true);
  // On SQLite a slip whose lines are all whole centavos books each line as
  // it stands, whatever its order. Only the slips with a line of a fraction
  // of a centavo are read in slip and line order for their running totals:
  // on a day of whole amounts the window sorts nothing, and its machinery
  // cost a day's staging a quarter of its time.
  const QString soFar = QStringLiteral("w.SoFar");
  const auto within = [](const char* alias) {
    return withinDaysSql(QString::fromLatin1(alias) + QStringLiteral(".ChargeDate"));
  };
  return QStringLiteral(
             "(SELECT t.ChargeSlip, t.LineNo, t.ChargeDate, t.IDNum, t.RevenueID, t.ItemID, COALESCE(w.Centavos, "
             "COALESCE(t.NetAmount, 0)) AS Centavos FROM BILLING.tbCharges t LEFT JOIN (SELECT w.ChargeSlip, "
             "w.LineNo, %1 AS Centavos FROM (SELECT t.ChargeSlip, t.LineNo, COALESCE(t.NetAmount, 0) AS Net, "
             "SUM(COALESCE(t.NetAmount, 0)) OVER (PARTITION BY %2 ORDER BY t.LineNo ROWS UNBOUNDED PRECEDING) AS "
             "SoFar FROM BILLING.tbCharges t WHERE %3 AND t.ChargeSlip IN (SELECT f.ChargeSlip FROM "
             "BILLING.tbCharges f WHERE %4 AND COALESCE(f.NetAmount, 0) % 100 <> 0)) w) w ON w.ChargeSlip = "
             "t.ChargeSlip AND w.LineNo = t.LineNo WHERE %5)")
      .arg(documentCentavosSql(soFar, soFar + QStringLiteral(" - w.Net")), slipPartitionSql(false), within("t"),
           within("f"), within("t"));
}

QVariantList dayChargeLinesParams(bool onServer, const QDate& day) {
  const QVariantList bounds = dayBounds(day);
  return onServer ? bounds : bounds + bounds + bounds;
}

QString admissionChargesSql(const QString& admission, const QString& before) {
  const QString dated =
      before.isEmpty() ? QString() : QStringLiteral(" AND (t.ChargeDate IS NULL OR t.ChargeDate < %1)").arg(before);
  return QStringLiteral("CAST(COALESCE((SELECT SUM(s.Centavos) FROM %1 s), 0) AS BIGINT)")
      .arg(chargeLinesCentavosSql(QStringLiteral("t.IDNum = %1%2").arg(admission, dated)));
}

namespace {

// The joins of a source line `alias` with RevenueID and ItemID to its links
// and names.
QString revenueJoinsSql(const QString& alias) {
  return QStringLiteral(
             " LEFT JOIN RevenueCode ri ON ri.RevenueID = %1.RevenueID AND ri.ItemID = %1.ItemID "
             "AND COALESCE(%1.ItemID, '') <> ''"
             " LEFT JOIN RevenueCode ro ON ro.RevenueID = %1.RevenueID AND ro.ItemID = ''"
             " LEFT JOIN BUILD_FILE.tbCoRevenueCode rc ON rc.RevenueID = %1.RevenueID"
             " LEFT JOIN BUILD_FILE.tbCoRevenueItem rit ON rit.RevenueID = %1.RevenueID AND rit.ItemID = %1.ItemID")
      .arg(alias);
}

// LinkCode, LinkName and LinkNote of a revenue line lacking `what`, each
// an expression.
struct RevenueLinkSql {
  QString code, name, note;
};

RevenueLinkSql revenueLinkSql(const QString& alias, const QString& what) {
  const QString code = QStringLiteral("COALESCE(%1.RevenueID, '') || CASE WHEN COALESCE(%1.ItemID, '') <> '' "
                                      "THEN ' / ' || %1.ItemID ELSE '' END")
                           .arg(alias);
  const QString name = QStringLiteral("COALESCE(rit.Description, rc.Description, '')");
  return {code, name, QStringLiteral("'Revenue code ' || %1 || ' (' || %2 || ') has no ' || %3").arg(code, name, what)};
}

// The same as the columns LinkCode, LinkName and LinkNote.
QString revenueLinkColumnsSql(const QString& alias, const QString& what) {
  const RevenueLinkSql l = revenueLinkSql(alias, what);
  return QStringLiteral("%1 AS LinkCode, %2 AS LinkName, %3 AS LinkNote").arg(l.code, l.name, l.note);
}

QString revenueDeptSql() { return revenueAccountSql("Dept"); }

QString userArg(const QVariantList& args, int i) { return codeArg(args, i); }

// sp_IncomeUpload(day, day, AR closing account[, user]): kinds 1 and 19,
// staged as 1. Per charge line: Dr the AR closing account (for a line of
// an admission discharged on an earlier day, a return or a late charge,
// the account a live discharge put the patient's share on, else the
// discharge account; the discharge credits the closing account with the
// charges up to its own day and those of later days already booked there),
// Cr the charge's
// revenue account (in-patient or out-patient by the patient's type) with
// its department, the whole net charge. A charge slip's lines of the day
// are rounded as one document, as a receipt is (two lines of 26.665: 26.67
// and 26.66), so the discharge credits an admission's charges with exactly
// what its slips debited. A line after the discharge is staged as line -1
// of its part, so that the open items tell it from the charges the
// discharge takes off the closing account (the discharge account may be
// the closing account).
Recordset spIncomeUpload(Connection& c, const QVariantList& args) {
  const char* self = "sp_IncomeUpload";
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  const QDate last = dateArg(self, db::arg(args, 1));
  if (last.isValid() && last != day) refuse(self, QStringLiteral("The daily charges are uploaded one day at a time."));
  const QString ar = codeArg(args, 2);
  if (ar.isEmpty()) refuse(self, QStringLiteral("Accounts receivable closing account is not yet set."));
  const QString discharge = uploadParameter(c, QStringLiteral("DISCHARGECODE"));
  const QString outpatient = QStringLiteral("COALESCE(p.PatientType, 'I') = 'O'");
  // A line of a day after the discharge, unless the day's live batch keeps
  // the admission's charges on the closing account (booked before the
  // hospital set the discharge back: the live discharge credits them there,
  // and its bill counts them). Binds the day twice.
  const QString afterDischarge = QStringLiteral(
      "(p.DcrDate < ? AND NOT EXISTS (SELECT 1 FROM tbUploadOpenItem ko JOIN AR kh ON kh.Batch = ko.Batch AND "
      "kh.BatchType IN ('1', '19') AND kh.Cancelled = 0 AND kh.BatchDate = ? WHERE ko.BookCode = 'AR' AND ko.Item = "
      "'CHARGE' AND ko.IDNum = t.IDNum))");
  // The day's lines and their centavos are read once, each line joined
  // once to its patient and its links, and staged twice: its debit (side
  // 0), then its credit (side 1). The bounds of the day bind first, three
  // times.
  const RevenueLinkSql link = revenueLinkSql(
      QStringLiteral("t"),
      QStringLiteral("CASE WHEN %1 THEN 'out-patient account' ELSE 'in-patient account' END").arg(outpatient));
  const QString select =
      QStringLiteral(
          "WITH d AS %8 "
          "SELECT t.ChargeSlip AS Doc, t.LineNo AS Part, CASE WHEN s.Side = 1 THEN 1 WHEN %7 THEN -1 ELSE 0 END AS "
          "LineNo, CASE WHEN s.Side = 1 THEN 'REVENUE' ELSE 'AR' END AS Tag, CASE WHEN s.Side = 1 THEN CASE WHEN %1 "
          "THEN %2 ELSE %3 END WHEN %7 THEN COALESCE(%9, CAST(? AS TEXT)) ELSE CAST(? AS TEXT) END AS AccountCode, "
          "CASE WHEN s.Side = 1 THEN 0 ELSE t.Centavos END AS Debit, CASE WHEN s.Side = 1 THEN t.Centavos ELSE 0 END "
          "AS Credit, CASE WHEN s.Side = 1 THEN %4 ELSE '' END AS CostingCode, t.ChargeSlip AS RefNum, t.IDNum AS "
          "IDNum, t.RevenueID AS RevenueID, t.ItemID AS ItemID, CASE WHEN s.Side = 1 THEN %10 ELSE '' END AS "
          "LinkCode, CASE WHEN s.Side = 1 THEN %11 ELSE '' END AS LinkName, CASE WHEN s.Side = 1 THEN %5 WHEN %7 "
          "THEN 'The discharge account (DISCHARGECODE) is not set' ELSE '' END AS LinkNote "
          "FROM d t LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum %6 "
          "CROSS JOIN (SELECT 0 AS Side UNION ALL SELECT 1) s")
          .arg(outpatient, revenueAccountSql("ChargeOutAcct"), revenueAccountSql("ChargeInAcct"), revenueDeptSql(),
               link.note, revenueJoinsSql(QStringLiteral("t")), afterDischarge,
               dayChargeLinesCentavosSql(c.isPostgres()))
          .arg(dischargedPatientAccountSql(QStringLiteral("t.IDNum")), link.code, link.name);
  stageUploadLines(c, 1, day, userArg(args, 3), select,
                   dayChargeLinesParams(c.isPostgres(), day) << day << day << day << day << discharge << ar << day
                       << day);
  return {};
}

// The staged lines (Part 9, the last closed day it corrects in ItemID) of
// the first open day `day` after closed days from `from` that move what
// companies paid on account on those days, less what was taken back then,
// from the account their collections credited to the one a live discharge
// of the open months put the company's share of that admission on, where
// the two differ (the company was re-linked in between): Dr the one, Cr the
// other, per admission, company and account. Appends what it binds.
QString closedCompanyPaymentsMovedSql(bool pharmacy, const QDate& from, const QDate& day,
                                      QVariantList& params) {
  params << day << from << day;
  return QStringLiteral(
             "SELECT 'Moved ' || m.IDNum || ' ' || m.AccountNum AS Doc, 9 AS Part, n.LineNo, 'COMPANY' AS Tag, "
             "CASE WHEN n.LineNo = 0 THEN m.Paid ELSE m.Share END AS AccountCode, CASE WHEN n.LineNo = 0 THEN m.Amount "
             "ELSE 0 END AS Debit, CASE WHEN n.LineNo = 0 THEN 0 ELSE m.Amount END AS Credit, '' AS CostingCode, '' AS "
             "RefNum, m.IDNum AS IDNum, '' AS RevenueID, m.LastDay AS ItemID, m.AccountNum AS LinkCode, "
             "COALESCE(co.Company, '') AS LinkName, '' AS LinkNote FROM (SELECT s.IDNum, s.AccountNum, pay.AccountCode "
             "AS Paid, s.Share, CAST(-SUM(pay.Amount) AS BIGINT) AS Amount, SUBSTR(CAST(MAX(ch.BatchDate) AS TEXT), 1, 10) AS "
             "LastDay FROM (SELECT DISTINCT so.IDNum, so.AccountNum, %1 AS Share FROM AR sh JOIN tbUploadOpenItem so ON "
             "so.BookCode = 'AR' AND so.Batch = sh.Batch AND so.Item = 'SHARE' AND so.AccountNum <> '' WHERE "
             "sh.BatchType = '2' AND sh.Cancelled = 0 AND sh.BatchDate >= ?) s JOIN tbUploadOpenItem pay ON pay.IDNum = s.IDNum AND "
             "pay.Item = 'PAYMENT' AND pay.BookCode || '' = 'CR' AND pay.AccountNum = s.AccountNum JOIN CRB ch ON ch.Batch = "
             "pay.Batch AND ch.Cancelled = 0 AND ch.BatchType IN (%2) AND ch.BatchDate >= ? AND ch.BatchDate < ? WHERE "
             "pay.AccountCode <> s.Share GROUP BY s.IDNum, s.AccountNum, pay.AccountCode, s.Share) m CROSS JOIN (SELECT "
             "0 AS LineNo UNION ALL SELECT 1) n LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = m.AccountNum "
             "WHERE m.Amount <> 0")
      .arg(dischargedCompanyAccountSql(QStringLiteral("so.IDNum"), QStringLiteral("so.AccountNum")),
           pharmacy ? QStringLiteral("'15'") : QStringLiteral("'4', '20'"));
}

// The receipts of a day, cashiers' (kinds 4, 20) or pharmacy's (15). Per
// receipt: Dr the cash on hand account with its cash, checks and postal
// money orders, Dr its card's account with its card amount; Cr each of its
// items' cash account (the item's, else its code's) with the department,
// or, for a receipt without items (a payment on account), the account that
// holds what it pays (receivableSql below). A receipt cancelled before its day was booked is not collected.
// One the hospital cancels after its day was booked is taken back by the
// collection of its cancel date's day: the same lines, debits and credits
// exchanged (parts below zero), once, so that cash on hand in the books
// and in the drawers leaves it on that day, whatever month its own day
// lies in (closed or not); a cancel date in a closed month, by the
// collection of the first open day after it (that month is never booked
// again), which also moves the closed days' company payments to where
// their shares now stand (closedCompanyPaymentsMovedSql).
void stageReceipts(Connection& c, const char* self, int kind, bool pharmacy, const QVariantList& args) {
  const QDate day = uploadDayArg(self, db::arg(args, 0));
  const QString cash = codeArg(args, 1);
  if (cash.isEmpty()) refuse(self, QStringLiteral("Cash receipts closing account is not yet set."));
  const QString ar = c.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  const QString discharge = uploadParameter(c, QStringLiteral("DISCHARGECODE"));
  const QString kindReceipts =
      QStringLiteral("COALESCE(r.PaymentFor, '') %1 'PH'").arg(pharmacy ? QStringLiteral("=") : QStringLiteral("<>"));
  const QVariantList days = dayBounds(day);
  // The day's receipts collected, and those it takes back: cancelled on the
  // day, of an earlier day that a live batch booked, not yet taken back by
  // another day's. A receipt cancelled on a later day stays collected when
  // the day is booked again after its booking took it (its take-back, on
  // its cancel date's day, reverses it there), or after a later day's
  // collection has taken it back: dropped here, it would leave cash on hand
  // in the books short of the drawers from its day to its cancel date, and
  // taken back twice.
  const QString collected =
      QStringLiteral("%1 AND (%2 OR (r.CancelDate >= ? AND (%4 OR %5))) AND %3")
          .arg(withinDaysSql(QStringLiteral("r.TransDate")), receiptNotCancelledSql(QStringLiteral("r")), kindReceipts,
               receiptMarkSql(QStringLiteral("r"), false, "="), receiptMarkSql(QStringLiteral("r"), true, ">"));
  const QVariantList collectedParams = days + QVariantList{day.addDays(1), day, day};
  const QString takenBack = QStringLiteral("NOT (%1) AND %2 AND r.TransDate < ? AND %3 AND %4 AND NOT %5")
                                .arg(receiptNotCancelledSql(QStringLiteral("r")),
                                     withinDaysSql(QStringLiteral("r.CancelDate")), kindReceipts,
                                     receiptMarkSql(QStringLiteral("r"), false, "<"),
                                     receiptMarkSql(QStringLiteral("r"), true, "<>"));
  // The first open day after closed months also takes back the receipts
  // cancelled with a date in them (never booked again).
  const QDate takeBackFrom = closedDaysBefore(c, QStringLiteral("CR"), day);
  const QVariantList takenBackParams = dayBounds(takeBackFrom, day) + QVariantList{day, day, day};
  // A payment on account (a receipt without items) relieves the account
  // that holds what it pays on the day it is booked (its own day, or the
  // day that takes it back): a company's (AccountNum) the account a live
  // discharge debited that company's share of that patient to (its open
  // item), wherever the company's link has moved since; before any
  // discharge booked one, its company's AR account as linked that day,
  // else its business class's, else the discharge account, as the
  // discharge puts the company's share; the patient's, once discharged,
  // the account a live discharge put the patient's share on (it moved what
  // the patient paid before there too), else the discharge account; the AR
  // closing account before. Binds the discharge account, the next day, the
  // discharge account, the closing account, then (its note) the discharge
  // account and the next day.
  const QString company = QStringLiteral("COALESCE(r.AccountNum, '') <> ''");
  const QString discharged = QStringLiteral("pd.DcrDate < ?");
  // A take-back credits back the account the receipt's own collection
  // credited, wherever the links or the discharge's record have moved
  // since, or the patient's share's where a discharge between its
  // collection and its take-back moved it there; the patient's payment after the discharge relieves the account
  // the discharge put the patient's share on, before any discharge booked
  // it the discharge account.
  const auto receivableSql = [&](bool reversed) {
    return QStringLiteral("CASE WHEN %1 THEN 'COMPANY' ELSE 'AR' END, COALESCE(%4, CASE WHEN %1 THEN COALESCE(%3, "
                          "NULLIF(co.ARGL, ''), NULLIF(cl.ACode, ''), CAST(? AS TEXT)) WHEN %2 THEN COALESCE(%5, "
                          "CAST(? AS TEXT)) ELSE CAST(? AS TEXT) END)")
        .arg(company, discharged,
             dischargedCompanyAccountSql(QStringLiteral("r.IDNum"), QStringLiteral("r.AccountNum")),
             reversed ? takeBackAccountSql(QStringLiteral("r.ORNo"), QStringLiteral("r.IDNum"),
                                           QStringLiteral("r.AccountNum"), dayOfSql(c, QStringLiteral("r.CancelDate")))
                      : QStringLiteral("CAST(NULL AS TEXT)"),
             dischargedPatientAccountSql(QStringLiteral("r.IDNum")));
  };
  const QString receivableNoteSql =
      QStringLiteral("CASE WHEN %1 THEN 'Company ' || r.AccountNum || ', its business class and the discharge account "
                     "(DISCHARGECODE) give no account' WHEN CAST(? AS TEXT) = '' AND %2 THEN 'The discharge account "
                     "(DISCHARGECODE) is not set' ELSE 'Accounts receivable closing account is not set' END")
          .arg(company, discharged);
  const QString receivableJoins = QStringLiteral(
      "LEFT JOIN BILLING.tbPatient pd ON pd.IDNum = r.IDNum LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = "
      "r.AccountNum LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = pd.CompanyClassID");
  // The lines of the receipts the condition keeps (appending what they
  // bind), their debits and credits exchanged when they take receipts back.
  const auto receiptLines = [&](const QString& which, const QVariantList& whichParams, bool reversed,
                                QVariantList& params) {
    const auto receipts = [&which](const QString& joins) {
      return QStringLiteral("BILLING.tbCashReceipt r ") + joins + QStringLiteral(" WHERE ") + which;
    };
    // A line's part, and its debit and credit of an amount on the debit side
    // (or on the credit side).
    const auto part = [reversed](int n) { return QString::number(reversed ? -(n + 1) : n); };
    const auto sides = [reversed](const QString& x, bool debitSide, const QString& as = {}) {
      const QString zero = QStringLiteral("0");
      const bool debit = debitSide != reversed;
      return (debit ? x : zero) + (as.isEmpty() ? QString() : QStringLiteral(" AS Debit")) + QStringLiteral(", ") +
             (debit ? zero : x) + as;
    };
    // A receipt is rounded as one document: each line takes the centavos of
    // the running total up to it less those of the running total before it,
    // so its debits (cash, checks and money orders, then the card) and its
    // items' credits each add up to their whole rounded once, and the last
    // line takes what the rounding of the others left (53.33 over two items
    // of 26.665: 26.67 and 26.66).
    const QString cashPart =
        QStringLiteral("COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + COALESCE(r.PMOAmount, 0)");
    const QString itemsSoFar =
        QStringLiteral("SUM(COALESCE(d.NetAmount, 0)) OVER (PARTITION BY d.ORNo ORDER BY d.LineNo ROWS UNBOUNDED "
                       "PRECEDING)");
    params << cash << whichParams << whichParams << whichParams << discharge << day.addDays(1) << discharge << ar
           << discharge << day.addDays(1) << whichParams;
    return QStringLiteral("SELECT r.ORNo AS Doc, ") + part(0) +
           QStringLiteral(" AS Part, 0 AS LineNo, 'CASH' AS Tag, CAST(? AS TEXT) AS AccountCode, ") +
           sides(centavosSql(cashPart), true, QStringLiteral(" AS Credit")) +
           QStringLiteral(", '' AS CostingCode, r.ORNo AS RefNum, r.IDNum AS IDNum, '' AS RevenueID, "
                          "'' AS ItemID, '' AS LinkCode, '' AS LinkName, '' AS LinkNote FROM ") +
           receipts(QString()) + QStringLiteral(" UNION ALL SELECT r.ORNo, ") + part(1) +
           QStringLiteral(", 0, 'CARD', COALESCE(k.GLCode, ''), ") +
           sides(documentCentavosSql(cashPart + QStringLiteral(" + COALESCE(r.CardAmount, 0)"), cashPart), true) +
           QStringLiteral(", '', r.ORNo, r.IDNum, '', '', COALESCE(r.CardID, ''), COALESCE(cd.Card, ''), "
                          "CASE WHEN COALESCE(r.CardID, '') = '' THEN 'Receipt ' || r.ORNo || ' names no card' "
                          "ELSE 'Card ' || r.CardID || ' (' || COALESCE(cd.Card, '') || ') has no account' END FROM ") +
           receipts(QStringLiteral("LEFT JOIN CardLink k ON k.CardID = r.CardID "
                                   "LEFT JOIN BUILD_FILE.tbCoCard cd ON cd.CardID = r.CardID")) +
           QStringLiteral(" UNION ALL SELECT r.ORNo, ") + part(2) + QStringLiteral(", d.LineNo, 'REVENUE', ") +
           revenueAccountSql("CashAcct") + QStringLiteral(", ") +
           sides(documentCentavosSql(itemsSoFar, itemsSoFar + QStringLiteral(" - COALESCE(d.NetAmount, 0)")), false) +
           QStringLiteral(", ") + revenueDeptSql() + QStringLiteral(", r.ORNo, r.IDNum, d.RevenueID, d.ItemID, ") +
           revenueLinkColumnsSql(QStringLiteral("d"), QStringLiteral("'cash account'")) +
           QStringLiteral(" FROM BILLING.tbCashReceiptDetail d JOIN ") +
           receipts(QStringLiteral("ON r.ORNo = d.ORNo") + revenueJoinsSql(QStringLiteral("d"))) +
           QStringLiteral(" UNION ALL SELECT r.ORNo, ") + part(3) + QStringLiteral(", 0, ") + receivableSql(reversed) +
           QStringLiteral(", ") + sides(centavosSql(QStringLiteral("COALESCE(r.Amount, 0)")), false) +
           QStringLiteral(", '', r.ORNo, r.IDNum, '', '', COALESCE(r.AccountNum, ''), COALESCE(co.Company, ''), ") +
           receivableNoteSql + QStringLiteral(" FROM ") + receipts(receivableJoins) +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM BILLING.tbCashReceiptDetail x WHERE x.ORNo = r.ORNo)");
  };
  QVariantList params;
  QString sql = receiptLines(collected, collectedParams, false, params);  // its values bound first
  sql += QStringLiteral(" UNION ALL ") + receiptLines(takenBack, takenBackParams, true, params);
  if (takeBackFrom < day) sql += QStringLiteral(" UNION ALL ") + closedCompanyPaymentsMovedSql(pharmacy, takeBackFrom, day, params);
  stageUploadLines(c, kind, day, userArg(args, 2), sql, params);
}

// sp_CollectionUpload(day, cash on hand account[, user]): kinds 4 and 20,
// staged as 4: the cashiers' receipts of the day, the pharmacy's left out.
Recordset spCollectionUpload(Connection& c, const QVariantList& args) {
  stageReceipts(c, "sp_CollectionUpload", 4, false, args);
  return {};
}

// sp_PharmacyCollectionUpload(day, cash on hand account[, user]): kind 15,
// the pharmacy's receipts (PaymentFor "PH").
Recordset spPharmacyCollectionUpload(Connection& c, const QVariantList& args) {
  stageReceipts(c, "sp_PharmacyCollectionUpload", 15, true, args);
  return {};
}

// sp_CheckUpload_Charges([day]) → Gap, ChargeSlip, LineNo, IDNum, RevenueID,
// ItemID, Description, ReportDay: the charges of the day (by default the
// day the daily charges were last retrieved for) the upload takes without
// the hospital's full data: Gap N, no net amount (left out); P, a patient
// not in the patient table (booked on the in-patient account; a zero net
// books nothing, so it is not listed). Neither
// stops the day. Read only.
Recordset spCheckUploadCharges(Connection& c, const QVariantList& args) {
  QDate day = dateArg("sp_CheckUpload_Charges", db::arg(args, 0));
  if (!day.isValid()) day = retrievedDay(c, 1);
  if (!day.isValid()) day = QDate(1900, 1, 1);
  const Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT CASE WHEN t.NetAmount IS NULL THEN 'N' ELSE 'P' END AS Gap, t.ChargeSlip, t.LineNo, "
                     "COALESCE(t.IDNum, '') AS IDNum, COALESCE(t.RevenueID, '') AS RevenueID, "
                     "COALESCE(t.ItemID, '') AS ItemID, "
                     "CASE WHEN t.NetAmount IS NULL THEN 'No net amount: left out' "
                     "ELSE 'Patient ' || COALESCE(t.IDNum, '') || ' is not on file: booked as in-patient' END "
                     "AS Description FROM BILLING.tbCharges t WHERE %2 AND (t.NetAmount IS NULL OR "
                     "(t.NetAmount <> 0 AND NOT EXISTS (SELECT 1 FROM BILLING.tbPatient p WHERE p.IDNum = t.IDNum))) "
                     "ORDER BY %1, t.LineNo")
          .arg(uploadOrderSql(c, QStringLiteral("t.ChargeSlip")), withinDaysSql(QStringLiteral("t.ChargeDate"))),
      dayBounds(day));
  QStringList names = rs.FieldNames();
  names << QStringLiteral("ReportDay");
  QVector<db::Row> rows;
  for (db::Row r : rs.Rows()) rows << (r << uploadDayText(day));
  return Recordset(names, rows);
}

// The kinds with an upload call but no list entry and no source: refused.
db::Procedure notOffered(int kind) {
  return [kind](Connection&, const QVariantList&) -> Recordset {
    refuse("upload", QStringLiteral("Upload kind %1 is not offered.").arg(kind));
  };
}

}  // namespace

namespace {

// sp_Upload_TakeBacksWaiting() → ReceiptDate, ReceiptNum, IDNum, Patient,
// Amount, Incomplete: the receipts the hospital cancelled after their day
// was booked whose take-back waits: the collection of their cancel date's
// day takes a receipt back, and that day's batch is posted, so nothing
// takes it back until that day is unposted and put to the book again (it
// then is). Each says so in Incomplete. Read only.
Recordset spUploadTakeBacksWaiting(Connection& c, const QVariantList&) {
  const QString cancelDay = dayOfSql(c, QStringLiteral("r.CancelDate"));
  const auto rs = c.OpenRecordset(
      QStringLiteral(
          "SELECT %1 AS ReceiptDate, r.ORNo AS ReceiptNum, r.IDNum AS IDNum, TRIM(COALESCE(p.LastName, '') || "
          "', ' || COALESCE(p.FirstName, '')) AS Patient, CAST(COALESCE(r.Amount, 0) AS BIGINT) AS Amount, h.Batch, "
          "h.BatchDate, h.BatchType FROM BILLING.tbCashReceipt r JOIN CRB h ON h.BatchDate = %2 AND h.Cancelled = 0 "
          "AND h.Posted <> 0 AND ((COALESCE(r.PaymentFor, '') = 'PH' AND h.BatchType = '15') OR "
          "(COALESCE(r.PaymentFor, '') <> 'PH' AND h.BatchType IN ('4', '20'))) LEFT JOIN BILLING.tbPatient p ON "
          "p.IDNum = r.IDNum WHERE NOT (%3) AND r.CancelDate IS NOT NULL AND EXISTS (SELECT 1 FROM tbAcctgLink ml "
          "JOIN CRB mk ON mk.Batch = ml.BATCHNO AND mk.Cancelled = 0 WHERE ml.BookCode = 'CR' AND ml.RefNum = "
          "r.ORNo AND ml.Amount >= 0 AND mk.BatchDate < h.BatchDate) AND NOT EXISTS (SELECT 1 FROM tbAcctgLink ml "
          "JOIN CRB mk ON mk.Batch = ml.BATCHNO AND mk.Cancelled = 0 WHERE ml.BookCode = 'CR' AND ml.RefNum = "
          "r.ORNo AND ml.Amount < 0) ORDER BY h.BatchDate, r.ORNo")
          .arg(dayOfSql(c, QStringLiteral("r.TransDate")), cancelDay, receiptNotCancelledSql(QStringLiteral("r"))));
  QVector<db::Row> rows;
  for (const db::Row& r : rs.Rows()) {
    const QDate on = r.value(6).toDate();
    const UploadKind* k = uploadKind(r.value(7).toString().trimmed().toInt());
    const QString kindText = k ? k->ListText() : QStringLiteral("the collection");
    const QString amount = Currency::fromVariant(r.value(4), true).format(QStringLiteral("#,##0.00"));
    QString why = QStringLiteral("Cancelled on %1 after its day was booked; %2 of %1 is posted (batch %3): unpost it "
                                 "and put the day to the book again to take %4 back.")
                      .arg(uploadDayText(on), kindText, r.value(5).toString().trimmed(), amount);
    // A closed month is never booked again: the first open day after it
    // takes the receipt back.
    if (k && isUploadDayClosed(c, k->Book(), on)) {
      const QDate open = firstOpenUploadDay(c, k->Book(), on);
      const QString batch = c.Scalar(QStringLiteral("SELECT Batch FROM CRB WHERE BatchType = ? AND BatchDate = ? AND "
                                                    "Cancelled = 0"),
                                     Params{QString::number(k->kind), open})
                                .toString()
                                .trimmed();
      const QString closed = QStringLiteral("Cancelled on %1 after its day was booked; %2 is closed, so %3 of %4 takes "
                                            "it back")
                                 .arg(uploadDayText(on), on.toString(QStringLiteral("MMMM yyyy")), kindText,
                                      uploadDayText(open));
      if (batch.isEmpty())
        why = QStringLiteral("%1 when that day is put to the book (%2).").arg(closed, amount);
      else if (isUploadDayPosted(c, *k, open))
        why = QStringLiteral("%1, and it is posted (batch %2): unpost it and put that day to the book again to take "
                             "%3 back.")
                  .arg(closed, batch, amount);
      else
        why = QStringLiteral("%1: put that day to the book again (batch %2) to take %3 back.").arg(closed, batch, amount);
    }
    rows << db::Row{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), why};
  }
  return Recordset({QStringLiteral("ReceiptDate"), QStringLiteral("ReceiptNum"), QStringLiteral("IDNum"),
                    QStringLiteral("Patient"), QStringLiteral("Amount"), QStringLiteral("Incomplete")},
                   rows);
}

}  // namespace

void registerUploadChargeProcedures() {
  using db::ProcedureRegistry;
  ProcedureRegistry::add(QStringLiteral("sp_Upload_TakeBacksWaiting"), spUploadTakeBacksWaiting,
                         db::CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("sp_IncomeUpload"), spIncomeUpload);
  ProcedureRegistry::add(QStringLiteral("sp_CollectionUpload"), spCollectionUpload);
  ProcedureRegistry::add(QStringLiteral("sp_PharmacyCollectionUpload"), spPharmacyCollectionUpload);
  ProcedureRegistry::add(QStringLiteral("sp_CheckUpload_Charges"), spCheckUploadCharges,
                         db::CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("Reports..spReports_CorrectionUpload"), notOffered(3),
                         db::CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("Reports..spReports_RefundUpload"), notOffered(6),
                         db::CallAtomicity::RefusesBeforeWriting);
  ProcedureRegistry::add(QStringLiteral("Reports..spReports_DiscountUpload"), notOffered(7),
                         db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
