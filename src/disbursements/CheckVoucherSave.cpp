/*
 * Saves a check voucher, new or edited, as one transaction, and loads one back in the form the
 * save takes. The save refuses bad input first, then takes its locks, tests the stored voucher and
 * the payables, settles the numbers, writes the header and replaces the dependent rows. Last, it
 * reads the stored rows back to see that they tally, and for a new voucher moves the counters on.
 * A refusal is thrown before the commit, so a half-written voucher does not stay. The version and
 * check ID that loading returns must come back with the entry, since the save compares them with
 * what is stored.
 */
#include "disbursements/CheckVoucherSave.h"

#include <QHash>

#include "app/clsParameters.h"
#include "app/modNumbering.h"
#include "app/modPeriods.h"
#include "app/modStatements.h"
#include "database/Numbering.h"
#include "database/Periods.h"
#include "database/WithholdingBase.h"
#include "disbursements/ProcedureRefusal.h"
#include "disbursements/data/DisbursementsData.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "payables/data/VoucherWriting.h"
#include "platform/db/Bulk.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

namespace orv::disbursements {

namespace {

const QString kCVNotTally = QStringLiteral("Total Debit and and Total Credit do not tally!");
const QString kCVChanged = QStringLiteral("This voucher was changed by another user. Close it and open it again.");

// The stored voucher, locked: its month, and why it may no longer change.
struct StoredCV {
  bool exists = false;
  QString period;
  qint64 rowVersion = 0;
  // Empty while the voucher may still change. saveCheckVoucher compares it with the text "Month
  // closed" to choose its message, so that wording must stay the same in both places.
  QString readOnly;
};
StoredCV lockStoredCV(db::Connection& c, const QString& cv) {
  // The lock is asked for only inside a transaction, since PostgreSQL would otherwise release it
  // as soon as the statement ends.
  const QString lock = c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString();
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Period, Posted, Cancelled, RowVersion FROM CDB WHERE CVNo = ?") + lock, db::Params{cv});
  StoredCV s;
  if (rs.Eof()) return s;
  s.exists = true;
  s.period = rs.Text(0).trimmed();
  s.rowVersion = rs.Value(3).toLongLong();
  // The reasons run from the header to its check to its month, and the first one found stays: a
  // posted voucher in a closed month reads "Posted".
  if (rs.Value(1).toInt() != 0) s.readOnly = QStringLiteral("Posted");
  else if (rs.Value(2).toInt() != 0) s.readOnly = QStringLiteral("Cancelled");
  if (s.readOnly.isEmpty()) {
    // Its live check, once out of the clerk's hands.
    const auto check = c.OpenRecordset(
        QStringLiteral("SELECT Released, Date_Cleared, Date_Adjusted FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 "
                       "ORDER BY CheckID DESC"),
        db::Params{cv});
    // Only the newest live check counts. Of its marks, an adjustment date outranks a clearing
    // date, and that outranks the release, so a released check that has cleared is shown as
    // cleared.
    if (!check.Eof()) {
      if (!check.Value(2).isNull()) s.readOnly = QStringLiteral("Check voided or staled");
      else if (!check.Value(1).isNull()) s.readOnly = QStringLiteral("Check cleared");
      else if (check.Value(0).toInt() != 0) s.readOnly = QStringLiteral("Check released");
    }
  }
  if (s.readOnly.isEmpty() && !database::isMonthOpen(c, QStringLiteral("CD"), s.period))
    s.readOnly = QStringLiteral("Month closed");
  return s;
}

// The value of an all-digit number, or -1 for other text. Eighteen digits is the longest length
// whose every value fits a qint64, which ends at 9,223,372,036,854,775,807; a longer number gives
// -1 too.
qint64 numberOf(const QString& digits) {
  return database::isAllDigits(digits) && digits.size() <= 18 ? digits.toLongLong() : -1;
}

void writeCheckVoucherRows(db::Connection& c, const CheckVoucherEntry& e, const QString& cv, const QString& period) {
  // The payments: this voucher's links are replaced.
  // The links go in a few statements (sp_Insert_APCDB's many-row form),
  // with the refusal of the first payment that would refuse.
  c.Call(QStringLiteral("sp_Init_APCDB"), {cv, QStringLiteral("CD")});
  QList<QVariantList> links;
  // Payments of zero leave no link. As the stored links were cleared just before, setting a
  // payment to zero and saving removes its link.
  for (const CheckVoucherPayment& p : e.payments) {
    if (p.amount.isZero()) continue;
    links << QVariantList{p.apVoucher.trimmed(), cv, QVariant::fromValue(p.amount), p.account.trimmed()};
  }
  asProcedureRefusal("sp_Insert_APCDB", [&] { c.CallEach(QStringLiteral("sp_Insert_APCDB"), links); });
  // The journal, lines 1..n, a hundred to a statement (db::Connection::
  // CallEach), each line with the checks and the refusal of its own call.
  c.Execute(QStringLiteral("DELETE FROM CDBDT WHERE CVNo = ?"), db::Params{cv});
  QList<QVariantList> journal;
  // Counts the lines kept, not the lines given: an empty line between two filled ones is skipped,
  // and the filled ones are stored as 1 and 2. The number in the refusal below follows the same
  // count.
  qint16 seq = 0;
  for (const CheckVoucherLine& l : e.lines) {
    if (l.code.trimmed().isEmpty()) {
      // A line with neither account nor amounts is an unused row of the entry and is passed over;
      // one with an amount but no account stops the save.
      if (l.debit.isZero() && l.credit.isZero()) continue;
      throw CheckVoucherRefusal{QStringLiteral("Please enter an account for line #%1.").arg(seq + 1), true};
    }
    app::InsertCDBDTArgs line;
    line.cvNo = cv;
    line.description = l.description;
    line.debit = l.debit;
    line.credit = l.credit;
    line.period = period;
    line.seqNo = ++seq;
    line.code = l.code;
    line.dept = l.dept;
    journal << app::Query_Insert_CDBDT(line).values;
  }
  c.CallEach(QStringLiteral("sp_Insert_CDBDT"), journal);
  if (journal.isEmpty()) database::refreshCDOpenAmounts(c, {cv});  // else the line writer did
  // The check.
  if (e.bankID != 0) {
    asProcedureRefusal("sp_Insert_Checks", [&] {
      // An undated check is stored without number and date, even when the entry still carries
      // them. The checkID passed along is the one loadCheckVoucher read from the stored check.
      c.Call(QStringLiteral("sp_Insert_Checks"),
             {cv, e.bankAccount.trimmed(), e.datedCheck ? e.checkNo.trimmed() : QString(),
              e.datedCheck && e.checkDate.isValid() ? QVariant(e.checkDate) : QVariant(), e.checkPayee.trimmed(),
              QVariant::fromValue(e.checkAmount), period, e.cvDate, int(e.bankID), e.checkID, e.userCode});
    });
  }
  // No supplier documents; the withholding rows.
  c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ? AND Source = 'CD'"), db::Params{cv});
  // The rows are deleted and written anew, so a row the clerk took out does not stay behind. A row
  // with neither gross nor tax withheld is not written.
  c.Execute(QStringLiteral("DELETE FROM WTAX WHERE CVNO = ?"), db::Params{cv});
  QList<QVariantList> withholding;
  for (const CheckVoucherWTax& w : e.wtax) {
    if (w.gross.isZero() && w.withheld.isZero()) continue;
    withholding << QVariantList{cv, int(w.rowId), db::Params::money(w.gross), db::Params::money(w.rate),
                                db::Params::money(w.withheld), e.vendorID.trimmed(), w.taxCode.trimmed(),
                                db::Params::money(w.vatRate), db::Params::money(w.vat)};
  }
  db::insertRows(c, QStringLiteral("WTAX"),
                 {QStringLiteral("CVNO"), QStringLiteral("ROWID"), QStringLiteral("GROSS"), QStringLiteral("RATE"),
                  QStringLiteral("WHELD"), QStringLiteral("VENDORID"), QStringLiteral("TaxCODE"),
                  QStringLiteral("VATRATE"), QStringLiteral("VAT")},
                 withholding);
}

// The last guard: the stored lines balance; the bank line (the last) credits
// the bank's account with the voucher amount, which is also the check's.
void requireTally(db::Connection& c, const CheckVoucherEntry& e, const QString& cv) {
  // Reads the tables and not the entry, so it also covers what the procedures made of the values.
  // The count is needed because a voucher without lines gives 0 = 0 and would pass as balanced.
  const auto sums = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(Debit), 0), COALESCE(SUM(Credit), 0), COUNT(*) FROM CDBDT WHERE CVNo = ?"),
      db::Params{cv});
  const auto head = c.OpenRecordset(QStringLiteral("SELECT CVAmt FROM CDB WHERE CVNo = ?"), db::Params{cv});
  bool ok = !head.Eof() && sums.Money(0) == sums.Money(1) && sums.Value(2).toInt() > 0;
  if (ok && e.bankID != 0) {
    const Currency amount = head.Money(0);
    // The descending order puts the last line first. Credit - Debit is the line's net credit: for
    // a voucher of 1,000 it must be 1,000, and the same amount entered as a debit gives -1,000 and
    // fails.
    const auto bankLine = c.OpenRecordset(
        QStringLiteral("SELECT Code, Credit - Debit FROM CDBDT WHERE CVNo = ? ORDER BY SeqNo DESC"), db::Params{cv});
    const auto check = c.OpenRecordset(
        QStringLiteral("SELECT Amount FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 ORDER BY CheckID DESC"),
        db::Params{cv});
    // Five things must hold together: a last line, on the bank's account, for the voucher amount,
    // and a live check for that same amount.
    ok = !bankLine.Eof() && bankLine.Text(0).trimmed() == e.bankAccount.trimmed() && bankLine.Money(1) == amount &&
         !check.Eof() && check.Money(0) == amount;
  }
  if (!ok) throw CheckVoucherRefusal{kCVNotTally};
}

// The counters move forward only, for a new voucher: the CV counter for a
// numeric CV number, the printed series, and the check counters for a
// numbered check of the bank.
void advanceCheckVoucherCounters(db::Connection& c, const CheckVoucherEntry& e, const SavedCheckVoucher& s,
                                 const QString& period) {
  // A CV number with letters gives -1 and leaves the counter alone. Saving number 150 sets the
  // counter to 151, unless it already stands at 151 or above.
  const qint64 cv = numberOf(s.cvNo);
  if (cv >= 0)
    c.Execute(QStringLiteral("UPDATE SYS SET CVNo = ? WHERE SysID = 1 AND COALESCE(CVNo, 0) < ?"),
              db::Params{cv + 1, cv + 1});
  c.Call(QStringLiteral("sp_Update_BatchNumbers"), {period, QString(), QStringLiteral("CV"), s.series});
  // An undated check has no number to count, so it moves neither SYS nor its bank's own counter.
  // Both follow the same forward-only rule as the CV number.
  const qint64 check = e.datedCheck ? numberOf(e.checkNo.trimmed()) : -1;
  if (e.bankID != 0 && check > 0) {
    c.Execute(QStringLiteral("UPDATE SYS SET CheckNo = ? WHERE SysID = 1 AND COALESCE(CheckNo, 0) < ?"),
              db::Params{check + 1, check + 1});
    c.Execute(QStringLiteral("UPDATE BANK SET CheckNo = ? WHERE BankID = ? AND COALESCE(CheckNo, 0) < ?"),
              db::Params{check + 1, int(e.bankID), check + 1});
  }
}

}  // namespace

// Empty when the number is not a debit memo's.
QString notACheckVoucherMessage(const QString& cvNo) {
  return database::isDebitMemoNumber(cvNo) ? database::debitMemoNotCheckVoucherText(cvNo) : QString();
}

QString takenCVNumberMessage(db::Connection& c, const QString& cvNo) {
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT CVNo, Payee, CVDate FROM CDB WHERE CVNo = ?"),
                                  db::Params{cvNo.trimmed()});
  if (rs.Eof()) return {};
  return QStringLiteral("The check number %1 was assigned to %2 last %3. Please select another.")
      .arg(rs.Text(0).trimmed(), rs.Text(1).trimmed(), dates::longDay(rs.Value(2).toDate()));
}

// Looks at live checks of the same bank only, so a cancelled check's number may be used again and
// two banks may share one. exceptCheckID leaves out the check being edited, which would otherwise
// be found as the user of its own number.
QString usedCheckNumberMessage(db::Connection& c, qint16 bankID, const QString& checkNo, qint64 exceptCheckID) {
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT CVNo, ChkDate FROM CHECKS WHERE BankID = ? AND CheckNo = ? AND CheckNo <> '' AND "
                     "Cancelled = 0 AND CheckID <> ?"),
      db::Params{int(bankID), checkNo.trimmed(), exceptCheckID});
  if (rs.Eof()) return {};
  return QStringLiteral("Check Number %1 was already used by CV No. %2 last %3.")
      .arg(checkNo.trimmed(), rs.Text(0).trimmed(), dates::shownDate(rs.Value(1).toDate()));
}

SavedCheckVoucher saveCheckVoucher(db::Connection& c, const CheckVoucherEntry& entry) {
  // The texts as stored: the payees on one line; a character that cannot
  // be stored is refused naming its field.
  CheckVoucherEntry e = entry;
  const QString unstorable = text::makeStorable({{QStringLiteral("Particulars"), &e.particular, true},
                                                  {QStringLiteral("Payee"), &e.payee},
                                                  {QStringLiteral("Check payee"), &e.checkPayee}});
  if (!unstorable.isEmpty()) throw CheckVoucherRefusal{unstorable};
  // An entry without cvNo is a new voucher, even when the clerk typed a number: that one comes in
  // typedCVNo and is taken up further down.
  const bool isNew = e.cvNo.trimmed().isEmpty();
  const QString period = app::GetPeriod(e.cvDate);
  app::clsParameters& p = app::Parameters();
  SavedCheckVoucher out{e.cvNo.trimmed(), e.printed, e.year, e.month, e.series};
  for (const QString& number : {e.cvNo, e.typedCVNo})
    if (database::isDebitMemoNumber(number))
      throw CheckVoucherRefusal{database::debitMemoNotCheckVoucherText(number)};
  if (!e.cvDate.isValid()) throw CheckVoucherRefusal{QStringLiteral("Invalid date!")};
  if (e.amount <= Currency()) throw CheckVoucherRefusal{QStringLiteral("The CV amount must be greater than zero.")};
  // numberOf gives -1 for text such as 12A and 0 for 000, and both are refused here, before a lock
  // is taken.
  if (e.bankID != 0 && e.datedCheck && numberOf(e.checkNo.trimmed()) <= 0)
    throw CheckVoucherRefusal{QStringLiteral("Invalid check number.")};

  db::Transaction t(c);
  // The locks, in one order for every save.
  database::lockCounters(c);
  // Loaded after the counters are locked and before the numbers are made, as the number format and
  // prefix used below come from p.
  p.LoadParameters(c);
  if (e.bankID != 0) {
    const QString lock = c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM BANK WHERE BankID = ?") + lock, db::Params{int(e.bankID)}).isValid())
      throw CheckVoucherRefusal{QStringLiteral("Bank %1 is not on file.").arg(e.bankID)};
  }
  // Tested under the header's lock, so what is found here still holds when the rows are written.
  if (!isNew) {
    const StoredCV s = lockStoredCV(c, out.cvNo);
    // Why it may no longer change tells more than that it changed.
    if (!s.exists) throw CheckVoucherRefusal{kCVChanged};
    if (s.readOnly == QLatin1String("Month closed"))
      throw CheckVoucherRefusal{database::closedMonthMessage(QStringLiteral("CD"), s.period), true};
    if (!s.readOnly.isEmpty())
      throw CheckVoucherRefusal{QStringLiteral("Check voucher %1 can no longer change: %2.").arg(out.cvNo, s.readOnly)};
    // If the form loaded version 4 and another save or posting has since made it 5, saving would
    // overwrite that change, so it is refused.
    if (s.rowVersion != e.rowVersion) throw CheckVoucherRefusal{kCVChanged};
  }
  {
    QStringList paid;
    for (const CheckVoucherPayment& pay : e.payments)
      if (!pay.amount.isZero()) paid << pay.apVoucher;
    // Locked before their accounts are read below. Taking the vouchers in one order lets two saves
    // paying the same ones wait for each other instead of deadlocking.
    database::lockVouchersInOrder(c, paid);
  }
  // An AP voucher is paid on its own payables account, as the pay list
  // offers it: a list loaded before the voucher's account changed is refused.
  {
    QStringList vouchers;
    for (const CheckVoucherPayment& pay : e.payments)
      if (!pay.amount.isZero()) vouchers << pay.apVoucher.trimmed();
    // Keyed by the upper-case number, so that a12 in the entry finds A12 on file. The lookup below
    // must fold the case the same way.
    QHash<QString, QString> owedOn;
    if (!vouchers.isEmpty())
      for (db::Recordset r = c.OpenRecordset(QStringLiteral("SELECT a.Voucher, %1 FROM AP a WHERE a.Voucher %2")
                                                 .arg(database::voucherAccountSql(QStringLiteral("a")),
                                                      db::valuesInSql(c)),
                                             db::Params{db::valuesParam(vouchers)});
           !r.Eof(); r.MoveNext())
        owedOn.insert(r.Text(0).trimmed().toUpper(), r.Text(1).trimmed());
    for (const CheckVoucherPayment& pay : e.payments) {
      const auto owed = owedOn.constFind(pay.apVoucher.trimmed().toUpper());
      // A number without a row in AP has no account to compare here and is passed over.
      if (pay.amount.isZero() || owed == owedOn.cend()) continue;
      if (owed->compare(pay.account.trimmed(), Qt::CaseInsensitive) != 0)
        throw CheckVoucherRefusal{QStringLiteral("Voucher %1 is payable on %2, not on %3.")
                                      .arg(pay.apVoucher.trimmed(), *owed, pay.account.trimmed())};
    }
  }

  // The numbers.
  if (isNew) {
    if (!e.typedCVNo.trimmed().isEmpty()) {
      out.cvNo = e.typedCVNo.trimmed();
      // Only digits are put into the stored format; a typed number with letters, or with more than
      // 18 digits, is kept as typed.
      if (database::isAllDigits(out.cvNo) && out.cvNo.size() <= 18)
        out.cvNo = database::formatNumber(out.cvNo.toLongLong(), p.CVFormat());
    } else {
      out.cvNo = c.Call(QStringLiteral("fn_NewCVNum"), {p.CVFormat()}).Text(QStringLiteral("Voucher")).trimmed();
    }
    if (out.cvNo.isEmpty())
      throw AppError(kRethrowNumber, QStringLiteral("Orvanta.CheckVoucherSave"),
                     QStringLiteral("The check voucher number is required."));
    // Run for typed and generated numbers alike, so that a new voucher is not written over a
    // stored one.
    const QString taken = takenCVNumberMessage(c, out.cvNo);
    if (!taken.isEmpty()) throw CheckVoucherRefusal{taken, true};
    // The printed number and its parts are made here for a new voucher; what the entry brought
    // along is dropped before the call fills them.
    out.printed.clear();
    out.year.clear();
    out.month.clear();
    out.series.clear();
    app::GetNextPrintCVNo(out.printed, out.year, out.month, out.series, e.cvDate, out.cvNo, c);
  } else {
    // An edited voucher keeps its printed number; one without gets one; a
    // CV prefix set since prefixes a number that has none.
    const auto stored = c.OpenRecordset(
        QStringLiteral("SELECT PrintCVNo, CVYear, CVMonth, CVSeries FROM CDB2 WHERE CVNo = ?"), db::Params{out.cvNo});
    if (!stored.Eof()) {
      out.printed = stored.Text(0).trimmed();
      out.year = stored.Text(1).trimmed();
      out.month = stored.Text(2).trimmed();
      out.series = stored.Text(3).trimmed();
    }
    // A printed number equal to the CV number carries no prefix. Once a prefix is set and
    // UsePrintCVNo is off, it is made again; a printed number that differs from the CV number is
    // kept.
    const bool unprefixed = !p.CVPrefix().isEmpty() && !p.UsePrintCVNo() && out.printed == out.cvNo;
    if (out.printed.isEmpty() || unprefixed) {
      out.printed.clear();
      out.year.clear();
      out.month.clear();
      out.series.clear();
      app::GetNextPrintCVNo(out.printed, out.year, out.month, out.series, e.cvDate, out.cvNo, c);
    }
  }
  // lockStoredCV tested the month the voucher was stored in; this tests the month of the entry's
  // date. An edit that moves a voucher from March to April needs both open.
  if (!database::isMonthOpen(c, QStringLiteral("CD"), period))
    throw CheckVoucherRefusal{database::closedMonthMessage(QStringLiteral("CD"), period), true};
  if (e.bankID != 0 && e.datedCheck) {
    // Needs e.checkID from loading, so that an edited voucher may keep its own check number.
    const QString used = usedCheckNumberMessage(c, e.bankID, e.checkNo, e.checkID);
    if (!used.isEmpty()) throw CheckVoucherRefusal{used};
  }

  // The header and its printed number, then the rest checked once.
  app::InsertCDBArgs header;
  header.vendorID = e.vendorID.trimmed();
  header.cvNo = out.cvNo;
  header.cvDate = e.cvDate;
  header.particular = e.particular;
  header.amount = e.amount;
  header.payee = e.payee;
  header.period = period;
  header.userCode = e.userCode;
  header.bankID = e.bankID;
  header.apType = e.apType;
  header.variousDr = e.variousDr;
  asProcedureRefusal("sp_Insert_CDB", [&] { app::Execute(app::Query_Insert_CDB(header), c); });
  asProcedureRefusal("sp_Insert_CDB2", [&] {
    c.Call(QStringLiteral("sp_Insert_CDB2"), {out.cvNo, out.printed, QString(), out.year, out.month, out.series});
  });
  {
    // The braces end the life of writing as soon as the rows are in, before the withholding step
    // and the tally.
    const database::VoucherWriting writing(c, out.cvNo, period, database::VoucherBook::CD);
    writeCheckVoucherRows(c, e, out.cvNo, period);
  }
  database::keepCreditedWithholdingAccount(c, database::WithholdingDocument::CheckVoucher, out.cvNo);
  // Comes after the last step that works on the voucher's rows, so that the tally covers the state
  // that will be committed.
  requireTally(c, e, out.cvNo);
  // Part of the same transaction: a save that fails leaves the counters where they were.
  if (isNew) advanceCheckVoucherCounters(c, e, out, period);
  t.commit();
  return out;
}

std::optional<LoadedCheckVoucher> loadCheckVoucher(db::Connection& c, const QString& cvNo) {
  // The transaction also makes lockStoredCV take its row lock on PostgreSQL, which is then held
  // until the commit at the end.
  db::Transaction t(c);
  clsCheckVoucher q(c);
  const std::optional<clsCDB> head = q.GetVoucherByNumber(cvNo);
  if (!head) return std::nullopt;
  LoadedCheckVoucher out;
  out.header = *head;
  out.details = q.GetVoucherDetails(head->CVNo);
  out.readOnlyReason = lockStoredCV(c, head->CVNo).readOnly;
  CheckVoucherEntry& e = out.entry;
  e.cvNo = head->CVNo.trimmed();
  e.rowVersion = head->RowVersion;
  // A printed number that only repeats the CV number, with no series, counts as none, and the
  // entry gets it empty.
  const bool hasPrinted = head->PrintCVNo != head->CVNo || !head->CVSeries.isEmpty();
  e.printed = hasPrinted ? head->PrintCVNo : QString();
  e.year = head->CVYear;
  e.month = head->CVMonth;
  e.series = head->CVSeries;
  e.cvDate = head->CV_Date;
  e.vendorID = head->VendorID;
  e.payee = head->Payee;
  e.particular = head->Particular;
  e.amount = head->CVAmt;
  e.apType = head->APType;
  e.variousDr = c.Scalar(QStringLiteral("SELECT COALESCE(VariousDr, 0) FROM CDB WHERE CVNo = ?"),
                         db::Params{e.cvNo}).toInt() != 0;
  e.bankID = head->BankID;
  for (const clsCDBDT& d : out.details)
    e.lines << CheckVoucherLine{d.Code, d.Dept, d.Description, d.Debit, d.Credit};
  // The test on CVSeries keeps out links that another kind of document holds under the same
  // number.
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND "
                                                "CVSeries = 'CD' ORDER BY APVoucher"),
                                 db::Params{e.cvNo});
       !rs.Eof(); rs.MoveNext())
    e.payments << CheckVoucherPayment{rs.Text(0).trimmed(), rs.Money(1), rs.Text(2).trimmed()};
  const auto check = c.OpenRecordset(
      QStringLiteral("SELECT CheckID, GLBank, CheckNo, ChkDate, Payee, Amount, BankID FROM CHECKS "
                     "WHERE CVNo = ? AND Cancelled = 0 ORDER BY CheckID DESC"),
      db::Params{e.cvNo});
  // The newest live check decides the bank, even over the one in the header. The check counts as
  // dated when it has a number, which matches how the save stores an undated one.
  if (!check.Eof()) {
    e.checkID = check.Value(0).toLongLong();
    e.bankAccount = check.Text(1).trimmed();
    e.checkNo = check.Text(2).trimmed();
    e.checkDate = check.Value(3).toDate();
    e.checkPayee = check.Text(4);
    e.checkAmount = check.Money(5);
    e.bankID = qint16(check.Value(6).toInt());
    e.datedCheck = !e.checkNo.isEmpty();
  } else if (e.bankID != 0) {
    // Without a live check, the account comes from the bank itself, as requireTally needs it to
    // recognize the bank line.
    e.bankAccount = c.Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), db::Params{int(e.bankID)})
                        .toString()
                        .trimmed();
  }
  for (auto rs = c.Call(QStringLiteral("sp_Load_WTax"), {e.cvNo}); !rs.Eof(); rs.MoveNext()) {
    CheckVoucherWTax w;
    w.rowId = qint16(rs.Value(QStringLiteral("RowID")).toInt());
    w.taxCode = rs.Text(QStringLiteral("TaxCode")).trimmed();
    w.description = rs.Text(QStringLiteral("Description"));
    w.gross = rs.Money(QStringLiteral("Gross"));
    w.vatRate = rs.Money(QStringLiteral("VatRate"));
    w.vat = rs.Money(QStringLiteral("VAT"));
    w.rate = rs.Money(QStringLiteral("Rate"));
    w.withheld = rs.Money(QStringLiteral("Wheld"));
    e.wtax << w;
  }
  t.commit();
  return out;
}

}  // namespace orv::disbursements
