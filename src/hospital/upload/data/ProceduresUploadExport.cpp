// Posting a staged day into its book: sp_ExportReport checks the day,
// sp_Export_ARCR writes its batch. The upload's service runs both, with the
// upload call before them and the log after, in one transaction.
//
// A kind's day has one live batch in its book (BatchType the kind,
// BatchDate the day, not cancelled): a posting replaces its unposted batch
// under the batch's number, and is refused once it is posted.
#include "books/journal/data/JournalBatches.h"
#include "books/journal/data/JournalSave.h"
#include "database/Periods.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/DateText.h"

#include <QScopeGuard>
#include <optional>

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

// Both go from the batch's own items to the other batches' by the
// admission: SQLite, which holds no counts of the items written since its
// last ANALYZE, otherwise read every item of the book by its key (CROSS
// JOIN keeps its order; PostgreSQL plans it as a join), and PostgreSQL,
// its counts older than the day's items, read every item of the book and
// kind through the key for each admission: the other side's book is
// compared as text (`|| ''`), which no key serves.
QString dischargesReadingChargesSql() {
  return QStringLiteral(
      "SELECT DISTINCT h.BatchType, h.BatchDate, h.Batch, h.Posted FROM tbUploadOpenItem o CROSS JOIN "
      "tbUploadOpenItem d JOIN AR h ON h.Batch = d.Batch AND h.BatchType = '2' AND h.Cancelled = 0 WHERE o.BookCode = "
      "'AR' AND o.Batch = ? AND o.Item = 'CHARGE' AND d.IDNum = o.IDNum AND d.Item = 'CLOSING' AND d.BookCode || '' = 'AR' "
      "AND d.AccountCode = o.AccountCode");
}

QString dischargesOfTheSameAdmissionsSql() {
  return QStringLiteral(
      "(SELECT DISTINCT d.Batch, d.IDNum FROM tbUploadOpenItem o CROSS JOIN tbUploadOpenItem d WHERE o.BookCode = 'AR' "
      "AND o.Batch = ? AND o.Item IN ('CLOSING', 'SHARE') AND d.IDNum = o.IDNum AND d.Item IN ('CLOSING', 'SHARE') "
      "AND d.BookCode || '' = 'AR')");
}

// Each read starts from the collection's own marks and items and finds
// the others by the receipt or the admission (a CROSS JOIN keeps that order
// on SQLite; the other side's book compared as text keeps PostgreSQL off the
// key by book): started from the books' collections or discharges, a day's
// post read every mark and item kept, more each month.
QString collectionsTakingBackSql() {
  return QStringLiteral(
      "SELECT DISTINCT h.BatchType, h.BatchDate, h.Batch, h.Posted FROM tbAcctgLink o CROSS JOIN tbAcctgLink t JOIN "
      "CRB h ON h.Batch = t.BATCHNO AND h.BatchType IN ('4', '20', '15') AND h.Cancelled = 0 WHERE o.BookCode = 'CR' "
      "AND o.BATCHNO = ? AND o.Amount >= 0 AND t.RefNum = o.RefNum AND t.BookCode = 'CR' AND t.Amount < 0");
}

QString dischargesMovingPaymentsSql() {
  return QStringLiteral(
      "SELECT DISTINCT h.BatchType, h.BatchDate, h.Batch, h.Posted FROM tbUploadOpenItem o CROSS JOIN "
      "tbUploadOpenItem d JOIN AR h ON h.Batch = d.Batch AND h.BatchType = '2' AND h.Cancelled = 0 JOIN CRB own ON "
      "own.Batch = o.Batch WHERE o.BookCode = 'CR' AND o.Batch = ? AND o.Item = 'PAYMENT' AND o.AccountNum = '' AND "
      "d.IDNum = o.IDNum AND d.Item IN ('CLOSING', 'SHARE') AND d.BookCode || '' = 'AR' AND h.BatchDate > "
      "own.BatchDate");
}

QString collectionsReadingSharesSql(const Connection& c) {
  return QStringLiteral(
             "SELECT DISTINCT h.BatchType, h.BatchDate, h.Batch, h.Posted, d.IDNum, d.AccountNum FROM tbUploadOpenItem "
             "s CROSS JOIN tbUploadOpenItem d JOIN AR own ON own.Batch = s.Batch JOIN CRB h ON h.Batch = d.Batch AND "
             "h.BatchType IN ('4', '20', '15') AND h.Cancelled = 0 LEFT JOIN BILLING.tbPatient p ON p.IDNum = s.IDNum "
             "WHERE s.BookCode = 'AR' AND s.Batch = ? AND s.Item = 'SHARE' AND d.IDNum = s.IDNum AND d.Item = 'PAYMENT' "
             "AND d.BookCode || '' = 'CR' AND d.AccountNum = s.AccountNum AND (s.AccountNum <> '' OR h.BatchDate >= own.BatchDate OR "
             "%1 <= h.BatchDate OR d.AccountCode <> (SELECT TRIM(COALESCE(ARAcct, '')) FROM SYS)) ORDER BY "
             "h.BatchDate, h.Batch")
      .arg(dayOfSql(c, QStringLiteral("p.DcrDate")));
}

namespace {

const UploadKind& exportKindArg(const char* procedure, const QVariant& v) {
  const QString text = v.toString().trimmed();
  bool ok = false;
  const UploadKind* k = uploadKind(text.toInt(&ok));
  if (!ok || !k) refuse(procedure, QStringLiteral("%1 is not an upload kind.").arg(quoted(text)));
  if (k->kind == 3 || k->kind == 6 || k->kind == 7)
    refuse(procedure, QStringLiteral("Upload kind %1 is not offered.").arg(k->kind));
  return *k;
}

const JournalBook& uploadBook(const UploadKind& k) { return *journalBook(k.Book()); }

// The live (not cancelled) batch of a kind's day in its book; '' for none.
QString liveUploadBatch(Connection& c, const UploadKind& k, const QDate& day) {
  return c.Scalar(QStringLiteral("SELECT Batch FROM %1 WHERE BatchType = ? AND BatchDate = ? AND Cancelled = 0")
                      .arg(uploadBook(k).Header()),
                  Params{QString::number(k.kind), day})
      .toString()
      .trimmed();
}

// The account a batch of the book credits the doctors' fees (revenue code
// "MD") of the staged day on (tbUploadRevenueAccount), in place of what the
// batch's number kept before: what the fee processing pays a fee from, and
// the one code anything reads there; `written` false: the batch is taken
// away, and keeps nothing. A batch by account names no revenue code on its
// lines. Fees whose credits went to several accounts keep the first in the
// batch's order of lines (groupedUploadLines). Kept for every code, the
// day's 20,000 credit lines were grouped by their 400 codes at each post.
void keepRevenueAccounts(Connection& c, const UploadKind& k, const QString& book, const QString& batch, bool written) {
  c.Execute(QStringLiteral("DELETE FROM tbUploadRevenueAccount WHERE BookCode = ? AND Batch = ?"), Params{book, batch});
  if (!written) return;
  // The first account in that order is the least by its bytes. An empty
  // code is empty in any case: its test compares bytes.
  c.Execute(QStringLiteral("INSERT INTO tbUploadRevenueAccount (BookCode, Batch, RevenueID, AccountCode) "
                           "SELECT ?, ?, MIN(t.RevenueID), MIN(%1) FROM tbUploadData t WHERE %3 AND "
                           "t.Debit = 0 AND t.Credit <> 0 AND t.RevenueID = 'MD' AND %2 <> '' HAVING COUNT(*) > 0")
                .arg(uploadOrderSql(c, QStringLiteral("t.AccountCode")),
                     uploadOrderSql(c, QStringLiteral("COALESCE(t.AccountCode, '')")),
                     stagedKindSql(c, QStringLiteral("t.UploadKind"))),
            Params{book, batch, k.Staged()});
}

// The doctors' fees of the day that live vouchers pay from another account
// than the one the batch now credits revenue code "MD" on (the doctors'
// account was moved after they were paid): each payment stays debited
// where it was, so the batch moves what it takes up of them there (Dr the
// account it credits, Cr the account each payment debited), and every fee
// liability keeps only its fees not yet paid. A fee is the batch's that
// takes its receipt up, whatever kind the paid row carries (the hospital
// may have moved a paid cash receipt to a charge slip of the same number):
// the day's collections while they take the receipt up (a take-back on the
// cancel's day leaves it theirs: it takes back the fee's credit, not its
// move), else the day's charges. Hand-entered receipts are among them.
bool movesPaidFees(const UploadKind& k) { return k.kind == 1 || k.kind == 19 || k.kind == 4 || k.kind == 20; }
bool isCollection(const UploadKind& k) { return k.kind == 4 || k.kind == 20; }

// What live vouchers pay of the doctors' fees that batch `batch` of the
// book takes up (its FEE items: the receipts it credits revenue code "MD"
// for, and the account it credits each on) from another account than that
// one, per receipt and doctor; the charges leave out a receipt a live
// collection of its day takes up. No rows for a kind without doctors' fees.
QList<MovedFee> feesPaidFromOtherAccounts(Connection& c, const UploadKind& k, const QDate& day, const QString& book,
                                          const QString& batch) {
  if (!movesPaidFees(k)) return {};
  // A collection takes up the fees of its own day's receipts. The charges
  // take up a fee of a slip they book whatever day the fee was paid as of:
  // the hospital may charge a paid receipt on another day than its own;
  // the charges of the receipt's own day keep it while they book the slip.
  const QString ofDay =
      isCollection(k) ? QStringLiteral("d.ReceiptDate = ?")
                      : QStringLiteral("(d.ReceiptDate = ? OR NOT EXISTS (SELECT 1 FROM tbUploadOpenItem oi JOIN AR oh "
                                       "ON oh.Batch = oi.Batch AND oh.Cancelled = 0 AND oh.BatchType IN ('1', '19') AND "
                                       "oh.BatchDate = d.ReceiptDate WHERE oi.BookCode = 'AR' AND oi.Item = 'FEE' AND "
                                       "oi.RefNum = d.ReceiptNum AND oi.Amount < 0))");
  const QString collected =
      isCollection(k) ? QStringLiteral("1 = 1")
                      : QStringLiteral("NOT EXISTS (SELECT 1 FROM tbUploadOpenItem ci JOIN CRB ch ON ch.Batch = "
                                       "ci.Batch AND ch.Cancelled = 0 AND ch.BatchType IN ('4', '20') AND ch.BatchDate = "
                                       "d.ReceiptDate WHERE ci.BookCode = 'CR' AND ci.Item = 'FEE' AND ci.RefNum = "
                                       "d.ReceiptNum AND ci.Amount < 0)");
  QList<MovedFee> out;
  for (auto r = c.OpenRecordset(
           QStringLiteral("SELECT d.ReceiptNum, MIN(COALESCE(d.IDNum, '')), d.DoctorID, d.DrCode, fi.AccountCode, "
                          "CAST(SUM(d.Amount) AS BIGINT) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher "
                          "AND COALESCE(a.Cancelled, 0) = 0 JOIN (SELECT RefNum, MIN(AccountCode) AS AccountCode FROM "
                          "tbUploadOpenItem WHERE BookCode = ? AND Batch = ? AND Item = 'FEE' AND Amount < 0 GROUP BY "
                          "RefNum) fi ON fi.RefNum = d.ReceiptNum WHERE %1 AND COALESCE(d.DrCode, '') <> '' AND "
                          "d.DrCode <> fi.AccountCode AND %2 GROUP BY d.ReceiptNum, d.DoctorID, d.DrCode, "
                          "fi.AccountCode ORDER BY fi.AccountCode, d.DrCode, d.ReceiptNum, d.DoctorID")
               .arg(ofDay, collected),
           Params{book, batch, day});
       !r.Eof(); r.MoveNext())
    out << MovedFee{r.Text(0).trimmed(), r.Text(1).trimmed(), r.Text(2).trimmed(), r.Text(3).trimmed(),
                    r.Text(4).trimmed(), Currency::fromVariant(r.Value(5), true)};
  return out;
}

QString movedBackDescription(const QString& from) { return QStringLiteral("Doctors' fees paid from %1").arg(from); }

// The department of the day's line of "MD" on the account the batch
// credits it on (written: `detail` of the batch; staged: `detail` empty).
QString doctorsLineDept(Connection& c, const QString& detail, const QString& batch, const QString& credited) {
  const auto mdLine =
      detail.isEmpty()
          ? c.OpenRecordset(QStringLiteral("SELECT COALESCE(CostingCode, '') FROM tbUploadData WHERE UploadKind = ? AND "
                                           "RevenueID = 'MD' AND Credit <> 0 AND AccountCode = ? ORDER BY SeqNo %1")
                                .arg(c.dialect().limit(1)),
                            Params{batch, credited})
          : c.OpenRecordset(QStringLiteral("SELECT COALESCE(Dept, '') FROM %1 WHERE Batch = ? AND Credit <> 0 AND Code = ? "
                                           "ORDER BY CASE WHEN Description LIKE 'MD - %' THEN 0 ELSE 1 END, SeqNo %2")
                                .arg(detail, c.dialect().limit(1)),
                            Params{batch, credited});
  return mdLine.Eof() ? QStringLiteral("") : mdLine.Text(0).trimmed();
}

// The pair that moves `amount` paid from `from` back to `credited`.
QList<BatchLine> movedBackPair(const QString& credited, const QString& dept, const QString& from, Currency amount) {
  BatchLine debit, credit;
  debit.code = credited;
  debit.dept = credit.dept = dept;
  debit.description = credit.description = movedBackDescription(from);
  debit.debit = amount;
  credit.code = from;
  credit.credit = amount;
  return {debit, credit};
}

// The pairs that move the paid fees `moved` back: per account the batch
// credits them on and account their payments debited, in that order; each
// pair takes the department of the batch's line of "MD" on the account it
// debits (written: `detail` of the batch; staged: `detail` empty, `batch`
// the staged kind).
QList<BatchLine> movedBackPairs(Connection& c, const QString& detail, const QString& batch,
                                const QList<MovedFee>& moved) {
  QList<QPair<QString, QString>> order;
  QHash<QPair<QString, QString>, Currency> sums;
  for (const MovedFee& m : moved) {
    const QPair<QString, QString> key{m.credited, m.from};
    if (!sums.contains(key)) order << key;
    sums[key] += m.amount;
  }
  QList<BatchLine> out;
  QHash<QString, QString> depts;
  for (const auto& key : order) {
    const Currency amount = sums.value(key);
    if (amount.isZero()) continue;
    if (!depts.contains(key.first)) depts.insert(key.first, doctorsLineDept(c, detail, batch, key.first));
    out << movedBackPair(key.first, depts.value(key.first), key.second, amount);
  }
  return out;
}

QList<BatchLine> paidFeesMovedBack(Connection& c, const UploadKind& k, const QString& book, const QString& batch,
                                   const QDate& day) {
  const QList<MovedFee> moved = feesPaidFromOtherAccounts(c, k, day, book, batch);
  keepMovedFeeItems(c, book, batch, moved);
  return movedBackPairs(c, QString(), k.Staged(), moved);
}

// The account each issuance line of a stock issuance batch (kinds 13 and 8)
// was debited to, in place of what the batch kept before; `written` false:
// the batch is taken away, and keeps nothing.
void keepIssuanceAccounts(Connection& c, const UploadKind& k, const QString& batch, bool written) {
  if (k.kind != 13 && k.kind != 8) return;
  c.Execute(QStringLiteral("DELETE FROM tbUploadIssuanceAccount WHERE Batch = ?"), Params{batch});
  if (!written) return;
  c.Execute(QStringLiteral("INSERT INTO tbUploadIssuanceAccount (Batch, IssuanceNum, LineNo, AccountCode) "
                           "SELECT ?, SourceDoc, SourcePart, MIN(AccountCode) FROM tbUploadData WHERE UploadKind = ? "
                           "AND SourceLine = 0 AND COALESCE(AccountCode, '') <> '' GROUP BY SourceDoc, SourcePart"),
            Params{batch, k.Staged()});
}

// The refusal of a day's collections put to the book again while the
// day's bank deposit is saved; "" when they may be. The deposit's lines
// keep each drawer's collection as it stood when the deposit was saved
// (later dates' drawers begin from them), so the collections that counted
// it stay as they are until the deposit is deleted; a day's first booking
// is the one the deposit counted, or counts nothing yet.
QString depositSavedRefusal(Connection& c, const UploadKind& k, const QDate& day) {
  if (k.kind != 4 && k.kind != 20 && k.kind != 15) return {};
  const QStringList kinds = k.kind == 15 ? QStringList{QStringLiteral("15")}
                                         : QStringList{QStringLiteral("4"), QStringLiteral("20")};
  const Params p{day, kinds.value(0), kinds.value(1, kinds.value(0))};
  const bool bookedBefore =
      c.Scalar(QStringLiteral("SELECT 1 FROM CRB WHERE BatchDate = ? AND BatchType IN (?, ?) AND Cancelled = 0"), p)
          .isValid() ||
      c.Scalar(QStringLiteral("SELECT 1 FROM Reports.tbUploadLog WHERE ReportDate = ? AND UploadKind IN (?, ?)"), p)
          .isValid();
  if (!bookedBefore) return {};
  const bool saved =
      c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), Params{day}).isValid() ||
      c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositSlips WHERE DepositDate = ?"), Params{day}).isValid();
  if (!saved) return {};
  const QString batch = liveUploadBatch(c, *uploadKind(12), day);
  return QStringLiteral("The bank deposit of %1%2 is saved: delete it in the Bank Deposit window before the day's "
                        "collections are put to the book again.")
      .arg(uploadDayText(day), batch.isEmpty() ? QString() : QStringLiteral(" (batch %1)").arg(batch));
}

// The refusal of a day whose staged lines (each within the limit,
// stageUploadLines) add up to more than the books hold: its debits or
// credits (`side`) of `sum`, past kMoneyLimit; without `sum`, past what
// the database could even add up.
QString dayTotalsRefusal(const QString& side, const QDate& day, std::optional<__int128> sum = {}) {
  const QString what = QStringLiteral("The %1 of %2").arg(side, uploadDayText(day));
  constexpr qint64 kShown = 9'223'372'036'854'775'800;  // the largest shown, to the centavo
  const QString beyond =
      sum ? moneyRefusal(what, Currency::fromRaw(*sum > kShown ? kShown : *sum < -kShown ? -kShown : qint64(*sum)), false)
          : QStringLiteral("%1 add up to more than the largest amount the program takes (%2).").arg(what, moneyLimitText());
  return beyond + QStringLiteral(" The day cannot be posted: have the hospital's amounts of the day corrected, then "
                                 "retrieve it again.");
}

// The refusal of a discharge day whose staged admission the hospital
// discharges before the day it admitted the patient (none of the charges
// lies up to the discharge, so the bill could never add up); "" when none
// does. Names the first such patient.
QString dischargedBeforeAdmission(Connection& c, const QDate& day) {
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT p.IDNum, TRIM(COALESCE(p.LastName, '') || CASE WHEN COALESCE(p.FirstName, '') <> '' THEN "
                     "', ' || p.FirstName ELSE '' END), %1 FROM BILLING.tbPatient p WHERE p.AdmDate IS NOT NULL AND "
                     "%1 > ? AND EXISTS (SELECT 1 FROM tbUploadData t WHERE t.UploadKind = '2' AND t.IDNum = p.IDNum) "
                     "ORDER BY p.IDNum %2")
          .arg(dayOfSql(c, QStringLiteral("p.AdmDate")), c.dialect().limit(1)),
      Params{day});
  if (rs.Eof()) return {};
  const QString name = rs.Text(1).trimmed();
  return QStringLiteral("Admission %1%2 is discharged on %3, before the patient was admitted on %4: have the hospital "
                        "correct the discharge or admission date, then retrieve the day again.")
      .arg(rs.Text(0).trimmed(), name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name), uploadDayText(day),
           uploadDayText(rs.Date(2)));
}

// The checks of a day before its batch is written; writes nothing.
void checkExport(Connection& c, const char* self, const UploadKind& k, const QDate& day) {
  lockUploadKind(c, k.staged);
  if (isUploadDayPosted(c, k, day)) refuse(self, alreadyPostedMessage(day));
  if (const QString overlap = uploadedAsOverlap(c, k, day); !overlap.isEmpty()) refuse(self, overlap);
  if (const QString deposit = depositSavedRefusal(c, k, day); !deposit.isEmpty()) refuse(self, deposit);
  if (retrievedDay(c, k.staged) != day)
    refuse(self, QStringLiteral("Data of %1 was not extracted. Retrieve it again.").arg(uploadDayText(day)));
  if (k.kind == 21)
    if (const QString changed = readersDayChangedSinceRetrieval(c, day); !changed.isEmpty()) refuse(self, changed);
  if (k.kind == 11)
    if (const QString notBooked = costOfSalesNotBooked(c, day); !notBooked.isEmpty()) refuse(self, notBooked);
  const Params kind{k.Staged()};
  if (c.Scalar(QStringLiteral("SELECT 1 FROM tbUploadData WHERE UploadKind = ? AND LinkNote IS NOT NULL AND AccountCode = ''"), kind).isValid())
    refuse(self, QStringLiteral("Hospital codes without accounts; run the check."));
  if (k.kind == 2)
    if (const QString early = dischargedBeforeAdmission(c, day); !early.isEmpty()) refuse(self, early);
  // One read of the day's lines: each account's debits and credits, whether
  // any of its lines goes without a department, and whether it needs one.
  // The accounts are joined after the grouping: a day has tens of thousands
  // of lines over a few dozen accounts.
  // An account's lines past the 64-bit count (hundreds of them each near
  // the limit) fail the sum itself: refused in the same words.
  const auto accounts = [&] {
    try {
      return c.OpenRecordset(
          QStringLiteral("SELECT g.AccountCode, g.Debit, g.Credit, g.Undepartmented, COALESCE(a.Subsidiary, 0) FROM "
                         "(SELECT AccountCode, CAST(SUM(Debit) AS BIGINT) AS Debit, CAST(SUM(Credit) AS BIGINT) AS "
                         "Credit, MAX(CASE WHEN COALESCE(CostingCode, '') = '' THEN 1 ELSE 0 END) AS Undepartmented "
                         "FROM tbUploadData WHERE %1 GROUP BY AccountCode) g "
                         "LEFT JOIN ACCTCODE a ON a.Code = g.AccountCode")
              .arg(stagedKindSql(c, QStringLiteral("UploadKind"))),
          kind);
    } catch (const AppError& e) {
      if (!isAmountOverflow(e)) throw;
      refuse(self, dayTotalsRefusal(QStringLiteral("debits or credits"), day));
    }
  }();
  // The day's sums are taken past the 64-bit count, so that a day of lines
  // each within the limit but adding up past it is refused in words.
  __int128 debits = 0, credits = 0;
  Params lacking = kind;
  QStringList marks;
  for (const db::Row& r : accounts.Rows()) {
    debits += Currency::fromVariant(r[1], true).raw();
    credits += Currency::fromVariant(r[2], true).raw();
    if (r[3].toInt() == 1 && r[4].toInt() == 1) {
      lacking.add(r[0]);
      marks << QStringLiteral("?");
    }
  }
  const __int128 limit = kMoneyLimit.raw();
  if (debits > limit || debits < -limit) refuse(self, dayTotalsRefusal(QStringLiteral("debits"), day, debits));
  if (credits > limit || credits < -limit) refuse(self, dayTotalsRefusal(QStringLiteral("credits"), day, credits));
  const Currency debit = Currency::fromRaw(qint64(debits)), credit = Currency::fromRaw(qint64(credits));
  if (debit != credit) {
    QString text = QStringLiteral("The debits (%1) and credits (%2) of %3 differ: the day cannot be posted.")
                       .arg(debit.format(QStringLiteral("#,##0.00##")), credit.format(QStringLiteral("#,##0.00##")),
                            uploadDayText(day));
    if (k.kind == 2)
      if (const QString note = dischargeDifferenceNote(c, k); !note.isEmpty()) text += u' ' + note;
    refuse(self, text);
  }
  requirePeriodSetUp(c, QString::fromLatin1(self), dates::period(day));
  requireOpenMonth(c, QString::fromLatin1(self), uploadBook(k).Code(), dates::period(day));
  if (marks.isEmpty()) return;
  // The first line on such an account without a department names it.
  const auto subsidiary = c.OpenRecordset(
      QStringLiteral("SELECT t.AccountCode, CASE WHEN t.RevenueID <> '' THEN t.RevenueID || "
                     "CASE WHEN t.ItemID <> '' THEN ' / ' || t.ItemID ELSE '' END "
                     "WHEN COALESCE(t.LinkCode, '') <> '' THEN t.LinkCode ELSE COALESCE(t.RefNum, '') END "
                     "FROM tbUploadData t WHERE t.UploadKind = ? AND t.AccountCode IN (%1) "
                     "AND COALESCE(t.CostingCode, '') = '' ORDER BY t.SeqNo %2")
          .arg(marks.join(QStringLiteral(", ")), c.dialect().limit(1)),
      lacking);
  if (!subsidiary.Eof())
    refuse(self, QStringLiteral("Account %1 needs a department, and hospital code %2 gives none.")
                     .arg(subsidiary.Text(0), subsidiary.Text(1)));
}

// sp_ExportReport(kind, day, user): refuses a posted day, a day uploaded
// under a kind that stages some of the same rows, staged rows of another day (another
// user retrieved since), a line without an account, debits that differ
// from credits to the ten-thousandth, a closed month, and a line on an
// account that needs a department without one. Writes nothing.
Recordset spExportReport(Connection& c, const QVariantList& args) {
  const char* self = "sp_ExportReport";
  const UploadKind& k = exportKindArg(self, db::arg(args, 0));
  checkExport(c, self, k, uploadDayArg(self, db::arg(args, 1)));
  return {};
}

void refreshPaidFeesMovedBack(Connection& c, const char* self, const QList<int>& kinds, const QList<QDate>& days,
                              const QString& posted);

// The days other than `day` whose live charges book a slip numbered as a
// receipt of a fee of `day` (a paid receipt the hospital charged on
// another day).
QList<QDate> otherDaysChargingFeesOf(Connection& c, const QDate& day) {
  QList<QDate> days;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT DISTINCT h.BatchDate FROM PFVoucherDetails d JOIN tbAcctgLink l "
                                               "ON l.BookCode = 'AR' AND l.RefNum = d.ReceiptNum JOIN AR h ON h.Batch "
                                               "= l.BATCHNO AND h.Cancelled = 0 AND h.BatchType IN ('1', '19') WHERE "
                                               "d.ReceiptDate = ? AND h.BatchDate <> ? ORDER BY h.BatchDate"),
                                Params{day, day});
       !r.Eof(); r.MoveNext())
    days << r.Date(0);
  return days;
}

// The charges move back the paid fees whose receipts the collections of
// the receipt's day do not take up: once a collection of the day is
// written (or taken away), the charges that book those receipts (the day's,
// and another day's for a receipt charged then) take up, or leave, the fees
// it no longer takes, or now takes. Once the day's charges are written,
// another day's charges that booked a fee of this day leave it to them, or
// take it up again.
void refreshChargesMovingFeesOf(Connection& c, const char* self, const UploadKind& k, const QDate& day) {
  if (!movesPaidFees(k)) return;
  if (isCollection(k))
    refreshPaidFeesMovedBack(c, self, {1, 19}, {day},
                             QStringLiteral("The doctors' fees paid from another account that batch %1 of %2 moves "
                                            "back change with the day's collections, and the batch is posted: unpost "
                                            "it first."));
  const QList<QDate> others = otherDaysChargingFeesOf(c, day);
  if (others.isEmpty()) return;
  refreshPaidFeesMovedBack(c, self, {1, 19}, others,
                           QStringLiteral("The doctors' fees paid from another account that batch %1 of %2 moves back "
                                          "change with the charges and collections of %3, and the batch is posted: "
                                          "unpost it first.")
                               .arg(QStringLiteral("%1"), QStringLiteral("%2"), uploadDayText(day)));
}

// A live batch whose relief read the open items of another batch: a
// discharge (the charges it took off the closing account), a collection
// (the shares its payments on account relieved).
struct RelyingBatch {
  int kind = 0;
  QDate day;
  QString batch;
  bool posted = false;
};

// The collections whose relief reads the shares discharge batch `batch`
// keeps (dischargedCompanyAccountSql, takeBackAccountSql), and the share
// each reads ("admission|company"): a company's payment always reads its
// share; a patient's only on or after the discharge (the hospital's day
// or the batch's), or where its collection credited another account than
// the AR closing account. A patient's deposits during the stay, on the
// closing account, read none: found by the admissions of the batch, not
// by the collections' history.
QList<QPair<RelyingBatch, QString>> collectionsReadingShares(Connection& c, const QString& batch) {
  QList<QPair<RelyingBatch, QString>> out;
  for (auto r = c.OpenRecordset(collectionsReadingSharesSql(c), Params{batch}); !r.Eof(); r.MoveNext())
    out << qMakePair(RelyingBatch{r.Text(0).trimmed().toInt(), r.Date(1), r.Text(2).trimmed(), r.Value(3).toInt() != 0},
                     r.Text(4).trimmed() + u'|' + r.Text(5).trimmed());
  return out;
}

// A relying batch of a closed month is never booked again: the first open
// day of its kind after it is, which books what would change it (see
// UploadClosedDays.cpp); its live batch, or none yet.
RelyingBatch openRelyingBatch(Connection& c, const RelyingBatch& d) {
  const UploadKind& k = *uploadKind(d.kind);
  if (!isUploadDayClosed(c, k.Book(), d.day)) return d;
  const QDate open = firstOpenUploadDay(c, k.Book(), d.day);
  const QString batch = liveUploadBatch(c, k, open);
  const bool posted = !batch.isEmpty() && isUploadDayPosted(c, k, open);
  return RelyingBatch{d.kind, open, batch, posted};
}

// The live batches whose relief reads what batch `batch` of kind `k` keeps
// (its open items and marks as they stand): the discharges of the
// admissions whose charges it put on the account the discharge took them
// off (found by the batch's admissions); the collections of payments on
// account of the admissions and parties whose shares it placed
// (collectionsReadingShares); for a collection, the later collections
// that take back a receipt it collected (on the account it credited), and
// the later discharges of the patients whose payments on account it
// collected (each moves what its patient paid before it). One of a closed
// month stands for the first open day of its kind (openRelyingBatch).
// Call it before and after the batch is written.
QList<RelyingBatch> relyingBatches(Connection& c, const UploadKind& k, const QString& batch) {
  if (batch.isEmpty()) return {};
  QStringList sqls;
  QList<RelyingBatch> found;
  if (k.kind == 1 || k.kind == 19)
    sqls << dischargesReadingChargesSql();
  else if (k.kind == 2)
    for (const auto& r : collectionsReadingShares(c, batch)) found << r.first;
  else if (isCollection(k) || k.kind == 15)
    sqls << collectionsTakingBackSql() << dischargesMovingPaymentsSql();
  for (const QString& sql : sqls)
    for (auto r = c.OpenRecordset(sql + QStringLiteral(" ORDER BY h.BatchDate, h.Batch"), Params{batch}); !r.Eof();
         r.MoveNext())
      found << RelyingBatch{r.Text(0).trimmed().toInt(), r.Date(1), r.Text(2).trimmed(), r.Value(3).toInt() != 0};
  QList<RelyingBatch> out;
  for (const RelyingBatch& d : found) out << openRelyingBatch(c, d);
  return out;
}

// The shares discharge batch `batch` keeps: "admission|company" → the
// accounts and amounts, sorted. A share whose
// amount changed is read again too: what the hospital changed since in a
// collection that reads it (a receipt renumbered) is then booked with it.
struct DischargeShares {
  QHash<QString, QStringList> accounts;
};
DischargeShares dischargeShares(Connection& c, const QString& batch) {
  DischargeShares out;
  if (batch.isEmpty()) return out;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT IDNum, AccountNum, AccountCode, Amount FROM tbUploadOpenItem WHERE "
                                               "BookCode = 'AR' AND Batch = ? AND Item = 'SHARE'"),
                                Params{batch});
       !r.Eof(); r.MoveNext())
    out.accounts[r.Text(0).trimmed() + u'|' + r.Text(1).trimmed()]
        << r.Text(2).trimmed() + u'|' + QString::number(r.Money(3).raw());
  for (QStringList& a : out.accounts) a.sort();
  return out;
}

// What a discharge day's booking relies on: the collections reading a
// share whose account or amount it changed, found before the write (`readersBefore`
// and `before`, the batch as it was) and after it (`after`); a share it
// kept as it was reads as before.
QList<RelyingBatch> dischargeRelying(Connection& c, const QList<QPair<RelyingBatch, QString>>& readersBefore,
                                     const DischargeShares& before, const QString& batch,
                                     const DischargeShares& after) {
  QList<RelyingBatch> out;
  const auto changed = [&](const QString& key) { return before.accounts.value(key) != after.accounts.value(key); };
  QList<QPair<RelyingBatch, QString>> readers = readersBefore;
  if (!batch.isEmpty()) readers << collectionsReadingShares(c, batch);
  for (const auto& r : readers)
    if (changed(r.second)) out << openRelyingBatch(c, r.first);
  return out;
}

// The other live discharge batches that still hold an admission discharge
// batch `batch` holds (the hospital moved the discharge to another day):
// one admission has one live discharge, so each is booked again after the
// batch, in its transaction, and drops the admission (before the
// collections that read the admission's share: the share's account is
// the one the live discharge placed). A posted one refuses the day, naming
// the batch, its day, the patient and the way out.
QList<RelyingBatch> otherLiveDischarges(Connection& c, const char* self, const UploadKind& k, const QString& batch) {
  if (k.kind != 2 || batch.isEmpty()) return {};
  QList<RelyingBatch> out;
  QStringList posted;
  for (auto r = c.OpenRecordset(
           QStringLiteral("SELECT h.Batch, h.BatchDate, h.Posted, MIN(d.IDNum), MIN(TRIM(COALESCE(p.LastName, '') || "
                          "', ' || COALESCE(p.FirstName, ''))) FROM %1 d JOIN AR h ON h.Batch = d.Batch AND h.BatchType = "
                          "'2' AND h.Cancelled = 0 LEFT JOIN BILLING.tbPatient p ON p.IDNum = d.IDNum WHERE h.Batch <> ? "
                          "GROUP BY h.Batch, h.BatchDate, h.Posted ORDER BY h.BatchDate, h.Batch")
               .arg(dischargesOfTheSameAdmissionsSql()),
           Params{batch, batch});
       !r.Eof(); r.MoveNext()) {
    const QString other = r.Text(0).trimmed();
    const QDate day = r.Date(1);
    if (r.Value(2).toInt() == 0) {
      out << RelyingBatch{2, day, other, false};
      continue;
    }
    const QString patient =
        QStringLiteral("%1 (%2)").arg(r.Text(3).trimmed(), r.Text(4).trimmed());
    posted << (isMonthOpen(c, QStringLiteral("AR"), dates::period(day))
                   ? QStringLiteral("Admission %1 is still discharged on %2 by batch %3, which is posted: unpost "
                                    "batch %3, then post this day again.")
                         .arg(patient, uploadDayText(day), other)
                   : QStringLiteral("Admission %1 is still discharged on %2 by batch %3, whose month is closed: its "
                                    "discharge cannot move out of that month; set it back to %2 in the hospital's "
                                    "system.")
                         .arg(patient, uploadDayText(day), other));
  }
  if (!posted.isEmpty()) refuse(self, posted.join(u' '));
  return out;
}

// The marks the staged lines of kind `k` give a batch: one per document,
// its admission, and the amount the batch debits on it (a document it
// takes back, its lines' parts below zero, the amount it credits, negated).
// Binds the kind's staged name.
QString stagedMarksSql(const Connection& c) {
  return QStringLiteral("SELECT RefNum, MIN(COALESCE(IDNum, '')) AS IDNum, CAST(SUM(CASE WHEN COALESCE(SourcePart, 0) "
                        "< 0 THEN -Credit ELSE Debit END) AS BIGINT) AS Amount FROM tbUploadData WHERE %1 "
                        "AND COALESCE(RefNum, '') <> '' GROUP BY RefNum")
      .arg(stagedKindSql(c, QStringLiteral("UploadKind")));
}

// The staged lines of kind `k` against what batch `batch` of its book
// holds, by account, department and amounts (the doctors' fees it moves
// back left aside: they follow the fee vouchers, not the day), and the
// marks they give against the batch's (a receipt renumbered since leaves
// the lines as they were).
bool stagedDiffersFromBatch(Connection& c, const UploadKind& k, const QString& batch) {
  const auto key = [](const QString& code, const QString& dept, const Currency& debit, const Currency& credit) {
    return QStringLiteral("%1|%2|%3|%4").arg(code, dept, QString::number(debit.raw()), QString::number(credit.raw()));
  };
  QStringList staged, stored;
  for (const UploadLine& l : groupedUploadLines(c, k)) staged << key(l.account, l.dept, l.debit, l.credit);
  const QString moved = movedBackDescription(QString());
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, COALESCE(Dept, ''), Debit, Credit, COALESCE(Description, "
                                               "'') FROM %1 WHERE Batch = ?")
                                    .arg(uploadBook(k).Detail()),
                                Params{batch});
       !r.Eof(); r.MoveNext())
    if (!r.Text(4).startsWith(moved)) stored << key(r.Text(0).trimmed(), r.Text(1).trimmed(), r.Money(2), r.Money(3));
  staged.sort();
  stored.sort();
  if (staged != stored) return true;
  QStringList marks, marked;
  const auto mark = [](const Recordset& r) {
    return QStringLiteral("%1|%2|%3").arg(r.Text(0).trimmed(), r.Text(1).trimmed(), QString::number(r.Money(2).raw()));
  };
  for (auto r = c.OpenRecordset(stagedMarksSql(c), Params{k.Staged()}); !r.Eof(); r.MoveNext()) marks << mark(r);
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT RefNum, COALESCE(IDNum, ''), Amount FROM tbAcctgLink WHERE "
                                               "BATCHNO = ? AND BookCode = ?"),
                                Params{batch, uploadBook(k).Code()});
       !r.Eof(); r.MoveNext())
    marked << mark(r);
  marks.sort();
  marked.sort();
  return marks != marked;
}

// A day's batch header text: its kind and day, and on the first open day
// after closed months the closed days it corrects.
QString particularOf(Connection& c, const UploadKind& k, const QDate& day, const QString& batch) {
  const QString text = QStringLiteral("%1 %2").arg(k.ListText(), dates::shownDate(day));
  const QString corrects = closedDaysCorrectedText(c, k, day, batch);
  return corrects.isEmpty() ? text : QStringLiteral("%1, %2").arg(text, corrects);
}

// The upload call's arguments of a kind that relies on another's items.
QVariantList relyingCallArgs(Connection& c, const UploadKind& k, const QDate& day, const QString& user) {
  switch (k.args) {
    case UploadArgs::DayDayAR:
      return {day, day, c.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed(), user};
    case UploadArgs::DayCRB:
      return {day, c.Scalar(QStringLiteral("SELECT COALESCE(CRBAcct, '') FROM SYS")).toString().trimmed(), user};
    default: return {day, user};
  }
}

// How deep re-bookings of relying batches are nested on this thread: each
// level sets its kind's staged lines aside under a name of its own.
thread_local int relyingDepth = 0;

// A relying batch as its refusals name it: "batch 7 (Discharged Patient
// of 23 Mar 2026)".
QString relyingBatchText(const RelyingBatch& d) {
  return QStringLiteral("batch %1 (%2 of %3)").arg(d.batch, uploadKind(d.kind)->ListText(), uploadDayText(d.day));
}

// The refusal of a relying batch booked again (`inner` its own refusal),
// naming it, its patients and the next step; `removed` the batch whose
// removal books it again, '' for a day's post. A discharge whose bill no
// longer adds up to the charges it now takes off (its debits and credits
// differ) names each such patient.
QString relyingRefusal(Connection& c, const RelyingBatch& d, const QString& removed, const QString& inner) {
  const QString batch = relyingBatchText(d);
  const QString doing = removed.isEmpty() ? QStringLiteral("Booking this day")
                                          : QStringLiteral("Deleting batch %1").arg(removed);
  if (d.kind == 2 && inner.startsWith(QLatin1String("The debits ("))) {
    QStringList patients;
    for (auto r = c.Call(QStringLiteral("sp_DischargesUpload_IncompleteData")); !r.Eof(); r.MoveNext())
      patients << QStringLiteral("%1 (admission %2)").arg(r.Text(0).trimmed(), r.Text(1).trimmed());
    if (!patients.isEmpty())
      return QStringLiteral("%1 books again %2, which relieves what it books, and the bill of %3 no longer adds up to "
                            "the charges: recompute the bill, then book the discharge: %4 books it.")
          .arg(doing, batch, patients.join(QStringLiteral(", ")),
               removed.isEmpty() ? QStringLiteral("posting this day again")
                                 : QStringLiteral("deleting batch %1 again").arg(removed));
  }
  return QStringLiteral("%1 books again %2, which relieves what it books, and that batch is refused: %3")
      .arg(doing, batch, inner);
}

// Books again, in the caller's transaction, each relying batch whose day,
// retrieved now, no longer gives its lines; the staged lines and the
// retrieval of its kind (another clerk's, perhaps) are set aside meanwhile
// and put back. The day is worked out with the accounts of its own booking
// (keepOwnBookingAccounts): only what it read of the day booked again
// changes. A posted one is refused, each named, as is one whose own post
// is refused (relyingRefusal); with `removal` the batch `own` is being
// deleted in its book's window, and the refusals say so.
void rebookRelyingBatches(Connection& c, const char* self, const QString& user, const QList<RelyingBatch>& relying,
                          const UploadKind& ownKind, const QString& own, bool removal = false) {
  QStringList posted;
  QSet<QString> done;
  ++relyingDepth;
  const auto level = qScopeGuard([] { --relyingDepth; });
  for (const RelyingBatch& d : relying) {
    const UploadKind& k = *uploadKind(d.kind);
    const QString key = k.Book() + (d.batch.isEmpty() ? dates::isoDate(d.day) : d.batch);
    if (done.contains(key) || (!d.batch.isEmpty() && k.Book() == ownKind.Book() && d.batch == own)) continue;
    done.insert(key);
    const QString setAside = QStringLiteral("~%1~%2").arg(relyingDepth).arg(k.Staged());
    const Params staged{k.Staged()};
    const Params aside{setAside, k.Staged()};
    const Params back{k.Staged(), setAside};
    lockUploadKind(c, k.staged);
    c.Execute(QStringLiteral("UPDATE tbUploadData SET UploadKind = ? WHERE UploadKind = ?"), aside);
    c.Execute(QStringLiteral("UPDATE tbUploadRetrieval SET UploadKind = ? WHERE UploadKind = ?"), aside);
    c.Call(k.Procedure(), relyingCallArgs(c, k, d.day, user));
    keepOwnBookingAccounts(c, k, k.Book(), d.batch);
    if (stagedDiffersFromBatch(c, k, d.batch)) {
      if (d.posted && removal)
        posted << QStringLiteral("Batch %1 (%2 of %3) relies on what batch %4 booked, and it is posted: unpost it, "
                                 "then delete batch %4.")
                      .arg(d.batch, k.ListText(), uploadDayText(d.day), own);
      else if (d.posted)
        posted << QStringLiteral("Batch %1 of %2 relieves what this day books, and it is posted: unpost it first.")
                      .arg(d.batch, uploadDayText(d.day));
      else
        try {
          c.Call(QStringLiteral("sp_Export_ARCR"), {QString::number(d.kind), d.day, user});
        } catch (const AppError& e) {
          if (!e.isRefusal()) throw;
          refuse(self, relyingRefusal(c, d, removal ? own : QString(), e.description()));
        }
    }
    c.Execute(QStringLiteral("DELETE FROM tbUploadData WHERE %1").arg(stagedKindSql(c, QStringLiteral("UploadKind"))),
              staged);
    c.Execute(QStringLiteral("DELETE FROM tbUploadRetrieval WHERE UploadKind = ?"), staged);
    c.Execute(QStringLiteral("UPDATE tbUploadData SET UploadKind = ? WHERE UploadKind = ?"), back);
    c.Execute(QStringLiteral("UPDATE tbUploadRetrieval SET UploadKind = ? WHERE UploadKind = ?"), back);
  }
  if (!posted.isEmpty()) refuse(self, posted.join(u' '));
}

// sp_Export_ARCR(kind, day, user) → Batch, IsNew: the day's batch in the
// kind's book, its lines the staged lines grouped (uploadLinesOf), its
// header BatchType the kind; the live unposted batch of the day is
// replaced under its number, else a new number is drawn. The hospital
// documents posted are marked in tbAcctgLink: the marks of the batch
// replaced, those of a cancelled batch of the day freed. The batch keeps
// the account it credits each revenue code on (keepRevenueAccounts), and
// moves there the doctors' fees paid from another account
// (paidFeesMovedBack). A day
// without lines writes no batch (and takes away the day's unposted one):
// Batch ''.
// The readers' fees (kind 21) also write the day's readers' fees list.
Recordset spExportARCR(Connection& c, const QVariantList& args) {
  const char* self = "sp_Export_ARCR";
  const UploadKind& k = exportKindArg(self, db::arg(args, 0));
  const QDate day = uploadDayArg(self, db::arg(args, 1));
  const QString user = codeArg(args, 2);
  checkExport(c, self, k, day);
  const JournalBook& book = uploadBook(k);
  const QString kind = QString::number(k.kind);
  QString batch = liveUploadBatch(c, k, day);
  const bool isNew = batch.isEmpty();
  if (!isNew) lockBatch(c, book, batch);
  // What relied on the day as it was booked, then what relies on it now,
  // is booked again after it (rebookRelyingBatches). A discharge day
  // compares the shares it keeps before and after (dischargeRelying).
  const bool discharges = k.kind == 2;
  const DischargeShares sharesBefore = discharges ? dischargeShares(c, batch) : DischargeShares{};
  const auto readersBefore =
      discharges && !batch.isEmpty() ? collectionsReadingShares(c, batch) : QList<QPair<RelyingBatch, QString>>{};
  QList<RelyingBatch> relying = discharges ? QList<RelyingBatch>{} : relyingBatches(c, k, batch);

  // The marks of the day's cancelled batches are free again.
  c.Execute(QStringLiteral("UPDATE tbAcctgLink SET BATCHNO = NULL, STATUS = NULL WHERE BookCode = ? AND BATCHNO IN "
                           "(SELECT Batch FROM %1 WHERE BatchType = ? AND BatchDate = ? AND Cancelled = 1)")
                .arg(book.Header()),
            Params{book.Code(), kind, day});

  const QList<UploadLine> grouped = groupedUploadLines(c, k);
  if (grouped.isEmpty()) {
    if (!isNew) {
      const ReadersDayReplacing ownDay;  // the day's list is written below
      c.Execute(QStringLiteral("DELETE FROM tbAcctgLink WHERE BATCHNO = ? AND BookCode = ?"), Params{batch, book.Code()});
      keepRevenueAccounts(c, k, book.Code(), batch, false);
      keepIssuanceAccounts(c, k, batch, false);
      keepOpenItems(c, k, book.Code(), batch, false);
      c.Call(book.Code() == QLatin1String("JV") ? QStringLiteral("sp_Cancel_Batch") : QStringLiteral("sp_Delete_Batch"),
             {book.Code(), batch, user});
    }
    if (k.kind == 21) bookReadersFeeDay(c, day, QString());
    refreshChargesMovingFeesOf(c, self, k, day);
    if (discharges) relying << dischargeRelying(c, readersBefore, sharesBefore, QString(), {});
    rebookRelyingBatches(c, self, user, relying, k, batch);
    return Recordset({QStringLiteral("Batch"), QStringLiteral("IsNew")}, {db::Row{QString(), false}});
  }

  if (isNew) {
    const char* counter = book.Code() == QLatin1String("AR")   ? "fn_NewARNum"
                          : book.Code() == QLatin1String("CR") ? "fn_NewCRBNum"
                                                               : "fn_NewJVNum";
    batch = c.Call(QString::fromLatin1(counter)).Text(0).trimmed();
  }
  BatchLines lines{&book, batch, day, {}};
  for (const UploadLine& l : grouped) {
    BatchLine line;
    line.code = l.account;
    line.dept = l.dept;
    line.description = l.revenue.isEmpty() ? l.accountName : QStringLiteral("%1 - %2").arg(l.revenue, l.accountName);
    line.debit = l.debit;
    line.credit = l.credit;
    lines.lines << line;
  }
  keepRevenueAccounts(c, k, book.Code(), batch, true);
  keepIssuanceAccounts(c, k, batch, true);
  keepOpenItems(c, k, book.Code(), batch, true);
  lines.lines << paidFeesMovedBack(c, k, book.Code(), batch, day);
  const BatchTotals sums = writeBatchLines(c, lines);
  const char* header = book.Code() == QLatin1String("AR")   ? "sp_Insert_AR"
                       : book.Code() == QLatin1String("CR") ? "sp_Insert_CRB"
                                                            : "sp_Insert_JV";
  c.Call(QString::fromLatin1(header),
         {batch, day, kind, Params::money(sums.credits), Params::money(sums.debits), Params::money(sums.credits),
          dates::period(day), particularOf(c, k, day, batch), user});

  // The documents this batch takes: one mark each, with the amount it
  // debits; a document it takes back (its lines' parts below zero: a
  // receipt cancelled after its day was booked) with the amount it credits,
  // negated.
  c.Execute(QStringLiteral("DELETE FROM tbAcctgLink WHERE BATCHNO = ? AND BookCode = ?"), Params{batch, book.Code()});
  c.Execute(QStringLiteral("INSERT INTO tbAcctgLink (UploadKind, TransDate, RefNum, IDNum, Amount, BATCHNO, STATUS, "
                           "BookCode) SELECT ?, ?, m.RefNum, m.IDNum, m.Amount, ?, 'P', ? FROM (%1) m")
                .arg(stagedMarksSql(c)),
            Params{kind, day, batch, book.Code(), k.Staged()});
  if (k.kind == 21) bookReadersFeeDay(c, day, batch);
  refreshChargesMovingFeesOf(c, self, k, day);
  relying = otherLiveDischarges(c, self, k, batch) + relying;
  relying << (discharges ? dischargeRelying(c, readersBefore, sharesBefore, batch, dischargeShares(c, batch))
                         : relyingBatches(c, k, batch));
  rebookRelyingBatches(c, self, user, relying, k, batch);
  return Recordset({QStringLiteral("Batch"), QStringLiteral("IsNew")}, {db::Row{batch, isNew}});
}

// Brings each live batch of the kinds and days that moved fees paid from
// another account back (paidFeesMovedBack) to what live vouchers pay now
// of the receipts it takes up (its FEE items), as booking the day again would:
// a pair that moves nothing any more goes, one that now moves something
// comes. A batch posted in its book is refused with `posted` (its batch and
// day filled in): the ledger holds its lines.
void refreshPaidFeesMovedBack(Connection& c, const char* self, const QList<int>& kinds, const QList<QDate>& days,
                              const QString& posted) {
  const QString movedPrefix = movedBackDescription(QString());
  for (int kind : kinds) {
    const UploadKind& k = *uploadKind(kind);
    const JournalBook& book = uploadBook(k);
    for (const QDate& day : days) {
      const QString batch = liveUploadBatch(c, k, day);
      if (batch.isEmpty()) continue;
      const QList<MovedFee> moved = feesPaidFromOtherAccounts(c, k, day, book.Code(), batch);
      // The stored lines without their moving pairs, and the pairs as
      // stored; the pairs of what is paid now come after the other lines.
      QList<BatchLine> lines;
      QStringList stored, now;
      const auto pairKey = [](const BatchLine& l) {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(l.code, l.description, QString::number(l.debit.raw()), QString::number(l.credit.raw()));
      };
      for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, COALESCE(Dept, ''), COALESCE(Description, ''), Debit, "
                                                   "Credit FROM %1 WHERE Batch = ? ORDER BY SeqNo")
                                        .arg(book.Detail()),
                                    Params{batch});
           !r.Eof(); r.MoveNext()) {
        BatchLine l;
        l.code = r.Text(0).trimmed();
        l.dept = r.Text(1).trimmed();
        l.description = r.Text(2).trimmed();
        l.debit = r.Money(3);
        l.credit = r.Money(4);
        if (l.description.startsWith(movedPrefix))
          stored << pairKey(l);
        else
          lines << l;
      }
      const QList<BatchLine> pairs = movedBackPairs(c, book.Detail(), batch, moved);
      for (const BatchLine& l : pairs) now << pairKey(l);
      stored.sort();
      now.sort();
      if (stored == now) {
        keepMovedFeeItems(c, book.Code(), batch, moved);
        continue;
      }
      lines << pairs;
      const BatchState state = lockBatch(c, book, batch);
      if (state.posted) refuse(self, QString(posted).arg(batch, dates::shownDate(day)));
      requireOpenMonth(c, QString::fromLatin1(self), book.Code(), state.period);
      const auto header = c.OpenRecordset(
          QStringLiteral("SELECT Particular, Encoder FROM %1 WHERE Batch = ?").arg(book.Header()), Params{batch});
      keepMovedFeeItems(c, book.Code(), batch, moved);
      const BatchTotals sums = writeBatchLines(c, BatchLines{&book, batch, day, lines});
      const char* insert = book.Code() == QLatin1String("AR") ? "sp_Insert_AR" : "sp_Insert_CRB";
      c.Call(QString::fromLatin1(insert),
             {batch, day, QString::number(k.kind), Params::money(sums.credits), Params::money(sums.debits),
              Params::money(sums.credits), dates::period(day), header.Text(0), header.Text(1).trimmed()});
    }
  }
}

}  // namespace

std::function<void()> whatReliesOnUploadBatch(Connection& c, const JournalBook& book, const QString& batch,
                                              const QString& clerk) {
  const auto header = c.OpenRecordset(
      QStringLiteral("SELECT BatchType, COALESCE(Encoder, '') FROM %1 WHERE Batch = ?").arg(book.Header()),
      Params{batch.trimmed()});
  if (header.Eof()) return {};
  bool numbered = false;
  const int kind = header.Text(0).trimmed().toInt(&numbered);
  const UploadKind* k = numbered ? uploadKind(kind) : nullptr;
  if (!k || k->Book() != book.Code()) return {};
  const QList<RelyingBatch> relying = relyingBatches(c, *k, batch.trimmed());
  if (relying.isEmpty()) return {};
  // Booked again under the name of the clerk who removes the batch (the
  // one who booked it when the removal names none).
  const QString user = clerk.trimmed().isEmpty() ? header.Text(1).trimmed() : clerk.trimmed();
  return [&c, &book, k, relying, user, own = batch.trimmed()] {
    c.Execute(QStringLiteral("UPDATE tbAcctgLink SET BATCHNO = NULL, STATUS = NULL WHERE BATCHNO = ? AND BookCode = ?"),
              Params{own, book.Code()});
    rebookRelyingBatches(c, "sp_Delete_Batch", user, relying, *k, own, true);
  };
}

void placeMovedFeeItemsOfLiveBatches(Connection& c) {
  for (int kind : {1, 19, 4, 20}) {
    const UploadKind& k = *uploadKind(kind);
    const JournalBook& book = uploadBook(k);
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT h.Batch, h.BatchDate FROM %1 h WHERE h.BatchType = ? AND "
                                                 "h.Cancelled = 0 AND EXISTS (SELECT 1 FROM %2 l WHERE l.Batch = "
                                                 "h.Batch AND l.Description LIKE ?) ORDER BY h.Batch")
                                      .arg(book.Header(), book.Detail()),
                                  Params{QString::number(kind), movedBackDescription(QString()) + u'%'});
         !r.Eof(); r.MoveNext())
      keepMovedFeeItems(c, book.Code(), r.Text(0).trimmed(),
                        feesPaidFromOtherAccounts(c, k, r.Date(1), book.Code(), r.Text(0).trimmed()));
  }
}

namespace {

// sp_Refresh_PaidFeesMovedBack(voucher[, day]): a fee voucher that no
// longer pays fees (cancelled, or saved again without some) leaves them
// waiting on the account their day credits. Each live batch of a day of
// its fees (of `day` when given) is brought to what live vouchers pay now
// (refreshPaidFeesMovedBack).
Recordset spRefreshPaidFeesMovedBack(Connection& c, const QVariantList& args) {
  const char* self = "sp_Refresh_PaidFeesMovedBack";
  const QString voucher = db::arg(args, 0).toString().trimmed();
  // The upload's lock, which the voucher's save or cancel took before the
  // voucher's rows (sp_Lock_UploadForFeeVoucher); a caller that did not
  // holds rows a day's post may wait for, so it never waits here.
  if (!tryUploadLock(c))
    refuse(self, QStringLiteral("Another clerk is putting the hospital's upload to the book: save again when that is "
                                "done."));
  QList<QDate> days;
  if (const QDate day = db::arg(args, 1).toDate(); day.isValid()) {
    days << day;
  } else {
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT DISTINCT ReceiptDate FROM PFVoucherDetails WHERE PFVoucher = "
                                                 "? AND ReceiptDate IS NOT NULL ORDER BY ReceiptDate"),
                                  Params{voucher});
         !r.Eof(); r.MoveNext())
      days << r.Date(0);
  }
  // The charges of another day that book a receipt of those days.
  for (const QDate& day : QList<QDate>(days))
    for (const QDate& other : otherDaysChargingFeesOf(c, day))
      if (!days.contains(other)) days << other;
  refreshPaidFeesMovedBack(c, self, {1, 4, 19, 20}, days,
                           QStringLiteral("Voucher %1 pays doctors' fees that batch %2 of %3 moved back from another "
                                          "account, and the batch is posted: unpost it first.")
                               .arg(voucher, QStringLiteral("%1"), QStringLiteral("%2")));
  return {};
}

// sp_Lock_UploadForFeeVoucher(voucher): the upload's lock, taken by a
// voucher's cancel before its rows when it is a doctors' fee voucher (its
// fees released rewrite the upload batches that moved them).
Recordset spLockUploadForFeeVoucher(Connection& c, const QVariantList& args) {
  if (c.Scalar(QStringLiteral("SELECT 1 FROM PFVoucherDetails WHERE PFVoucher = ?"),
               Params{db::arg(args, 0).toString().trimmed()})
          .isValid())
    lockUploadForFees(c);
  return {};
}

// The book window's removal of an upload batch takes the upload's lock
// before the batch's, as a day's post does: the removal and the day's
// other kinds, which read what the batch booked, take turns.
void lockUploadBatchRemoval(Connection& c, const JournalBook& book, const QString& batch) {
  bool numbered = false;
  const int kind = c.Scalar(QStringLiteral("SELECT BatchType FROM %1 WHERE Batch = ?").arg(book.Header()),
                            Params{batch.trimmed()})
                       .toString()
                       .trimmed()
                       .toInt(&numbered);
  const UploadKind* k = numbered ? uploadKind(kind) : nullptr;
  if (k && k->Book() == book.Code()) lockUploadKind(c, k->staged);
}

}  // namespace

void registerUploadExportProcedures() {
  addBatchRemovalLock(lockUploadBatchRemoval);
  db::ProcedureRegistry::add(QStringLiteral("sp_Refresh_PaidFeesMovedBack"), spRefreshPaidFeesMovedBack);
  db::ProcedureRegistry::add(QStringLiteral("sp_Lock_UploadForFeeVoucher"), spLockUploadForFeeVoucher);
  db::ProcedureRegistry::add(QStringLiteral("sp_ExportReport"), spExportReport,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Export_ARCR"), spExportARCR);
}

}  // namespace orv::database
