#include "hospital/fees/PFVoucherSave.h"

#include <QHash>
#include <QSet>

#include "app/clsParameters.h"
#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/db/Bulk.h"
#include "platform/runtime/StoredText.h"

namespace orv::fees {

namespace {

const QString kFeesParticular = QStringLiteral("PROFESSIONAL FEES");

// The journal of the voucher before its payables line, in four groups
// keyed apart: the doctors' debits, the deductions, the expense lines.
struct FeeJournal {
  QList<payables::VoucherAccountLine> lines;
  Currency amount;
};

void requireAccount(const QString& account, Currency sum, const char* what) {
  if (!sum.isZero() && account.trimmed().isEmpty())
    throw payables::VoucherRefusal{
        QStringLiteral("Please set the account for %1 under Program Settings.").arg(QLatin1String(what))};
}

FeeJournal feeJournal(db::Connection& c, const PFVoucherEntry& e) {
  FeeJournal j;
  Currency tax, handling, bank, house;
  // The doctors' debits, by (Dr Code, Account), in first-seen order.
  QHash<QString, int> doctorLine;
  QList<payables::VoucherAccountLine> doctors;
  for (const FeeLine& l : e.ticked) {
    tax += l.d.tax;
    handling += l.d.handling;
    bank += l.d.bankCharge;
    house += l.houseCase;
    if (l.drCode.isEmpty())
      throw payables::VoucherRefusal{
          QStringLiteral("Please asssign account code for professional fee payments first.")};
    const QString key = l.accountNum.isEmpty() ? l.drCode : l.drCode + u';' + l.accountNum;
    if (auto it = doctorLine.constFind(key.toUpper()); it != doctorLine.constEnd()) {
      doctors[*it].debit += l.amount;
      continue;
    }
    doctorLine.insert(key.toUpper(), int(doctors.size()));
    payables::VoucherAccountLine line;
    line.code = l.drCode;
    line.debit = l.amount;
    doctors << line;
  }
  requireAccount(e.accounts.tax, tax, "doctors' withholding tax");
  requireAccount(e.accounts.handling, handling, "professional fee handling");
  requireAccount(e.accounts.bankCharge, bank, "professional fee bank charges");
  requireAccount(e.accounts.houseCase, house, "professional fee house cases");
  requireAccount(e.accounts.payable, Currency(1), "doctors' payable");
  // The deductions, one line an account (two settings on one account make one).
  QList<payables::VoucherAccountLine> deductions;
  const auto deduct = [&](const QString& account, Currency sum) {
    if (sum.isZero()) return;
    for (auto& d : deductions)
      if (d.code.compare(account.trimmed(), Qt::CaseInsensitive) == 0) {
        d.credit += sum;
        return;
      }
    payables::VoucherAccountLine line;
    line.code = account.trimmed();
    line.credit = sum;
    deductions << line;
  };
  deduct(e.accounts.tax, tax);
  deduct(e.accounts.handling, handling);
  deduct(e.accounts.bankCharge, bank);
  deduct(e.accounts.houseCase, house);
  // One credit an expense line, its department with it.
  QList<payables::VoucherAccountLine> expenseLines;
  for (const FeeExpenseLine& x : e.expenses) {
    if (x.amount.isZero()) continue;
    if (x.code.trimmed().isEmpty())
      throw payables::VoucherRefusal{QStringLiteral("Please enter the account of each expense line.")};
    payables::VoucherAccountLine line;
    line.code = x.code.trimmed();
    line.dept = x.dept.trimmed();
    line.credit = x.amount;
    expenseLines << line;
  }
  j.lines = doctors + deductions + expenseLines;
  // The accounts' titles in one read.
  QStringList codes;
  for (const auto& l : j.lines) codes << l.code;
  const QHash<QString, QString> titles = feeAccountTitles(c, codes);
  for (auto& l : j.lines) l.description = titles.value(l.code.trimmed().toUpper());
  j.amount = pfVoucherAmount(e.ticked, e.expenses);
  return j;
}

// Refuses, naming the Deductions tab's line (its row) and column, an
// expense amount past the money limit or finer than the centavo, a text of
// a line with an amount that cannot be stored, a total of the lines past the
// limit, and a voucher amount past it. A negative line is a deduction given
// back and stays allowed.
void requireExpenseLines(const PFVoucherEntry& e) {
  const auto refuseIf = [](const QString& refused) {
    if (!refused.isEmpty()) throw payables::VoucherRefusal{refused};
  };
  Currency total;
  for (int i = 0; i < e.expenses.size(); ++i) {
    const FeeExpenseLine& x = e.expenses.at(i);
    const QString line = QStringLiteral("expense line %1").arg(i + 1);
    refuseIf(moneyRefusal(QStringLiteral("Amount of ") + line, x.amount));
    if (x.amount.isZero()) continue;
    if (!text::isStorableCode(x.code)) refuseIf(text::unstorableMessage(QStringLiteral("Code of ") + line));
    if (!text::isStorableCode(x.dept)) refuseIf(text::unstorableMessage(QStringLiteral("Department of ") + line));
    if (!text::isStorable(x.description))
      refuseIf(text::unstorableMessage(QStringLiteral("Description of ") + line));
    total += x.amount;
    refuseIf(moneyRefusal(QStringLiteral("The expense lines' total"), total));
  }
  refuseIf(moneyRefusal(QStringLiteral("The voucher amount"), pfVoucherAmount(e.ticked, e.expenses)));
}

QString percentText(qint64 millionths) { return Currency::fromRaw(millionths).format(QStringLiteral("0.0000")); }

}  // namespace

Currency feesPayable(const QList<FeeLine>& fees) {
  Currency sum;
  for (const FeeLine& l : fees) sum += l.d.net - l.houseCase;
  return sum;
}

Currency pfVoucherAmount(const QList<FeeLine>& ticked, const QList<FeeExpenseLine>& expenses) {
  Currency amount = feesPayable(ticked);
  for (const FeeExpenseLine& x : expenses) amount -= x.amount;
  return amount;
}

FeeAccounts feeAccounts() {
  const auto& p = app::Parameters();
  return {p.DrPayableCode(), p.DrWTaxCode(), p.PFHandlingCode(), p.PFBankChargeCode(), p.PFHouseCaseCode()};
}

FeeAccounts feeAccountsOf(db::Connection& c) {
  const auto value = [&](const char* code) {
    return c.Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = ? AND Client = ''"),
                    db::Params{QString::fromLatin1(code)})
        .toString()
        .trimmed();
  };
  return {value("DRPAYABLECODE"), value("DRWTAXCODE"), value("PFHANDLINGCODE"), value("PFBANKCHARGECODE"),
          value("PFHOUSECASECODE")};
}

static payables::SavedVoucher savePFVoucherOnce(db::Connection& c, const PFVoucherEntry& entry) {
  if (entry.ticked.isEmpty())
    throw payables::VoucherRefusal{QStringLiteral("Please tick the transactions to put on the voucher.")};
  const QString vendor = entry.ticked.first().vendorID.trimmed();
  for (const FeeLine& l : entry.ticked)
    if (l.vendorID.trimmed().compare(vendor, Qt::CaseInsensitive) != 0)
      throw payables::VoucherRefusal{QStringLiteral("The transactions of one voucher must be of one payee.")};
  if (vendor.isEmpty())
    throw payables::VoucherRefusal{
        QStringLiteral("Doctor %1 is not linked to a payee.").arg(entry.ticked.first().doctorID)};
  requireExpenseLines(entry);
  if (pfVoucherAmount(entry.ticked, entry.expenses) <= Currency())
    throw payables::VoucherRefusal{QStringLiteral("The voucher amount must be greater than zero.")};

  db::Transaction t(c);
  // A voucher saved again may release fees, which rewrites the upload
  // batches that moved them: the upload's lock before any fee's.
  if (!entry.voucher.trimmed().isEmpty()) database::lockUploadForFees(c);
  // The receipts first, in OR-number order, as a hand-entered save takes
  // them: one receipt's payments are checked one save after the other.
  QStringList receipts;
  for (const FeeLine& l : entry.ticked) receipts << l.receiptNum;
  database::holdFeeReceipts(c, receipts);
  const FeePayee payee = feePayee(c, vendor);
  requireFeeVoucherKind(c, entry.voucher, database::kFeeKindPF);
  const FeeJournal journal = feeJournal(c, entry);

  payables::VoucherEntry v = feeVoucherHeader(c, entry, payee, kFeesParticular, journal.amount,
                                              entry.accounts.payable, database::kFeeKindPF);
  v.lines = journal.lines;
  v.documents = [&entry](db::Connection& c, const QString& voucher) {
    c.Call(QStringLiteral("sp_Update_PFVoucher"),
           {voucher, entry.reportDate, entry.userCode, database::kFeeKindPF});
    // Every fee left on the voucher and not ticked goes back to its list.
    QSet<QString> ticked;
    for (const FeeLine& l : entry.ticked) ticked.insert(l.receiptDate.toString(Qt::ISODate) + u'#' + QString::number(l.seqNo));
    const auto onVoucher = c.OpenRecordset(
        QStringLiteral("SELECT ReceiptDate, SeqNo FROM PFVoucherDetails WHERE PFVoucher = ? ORDER BY ReceiptDate, SeqNo"),
        db::Params{voucher});
    QList<QVariantList> releases, assigns;
    QSet<QDate> releasedDays;
    for (int i = 0; i < onVoucher.RecordCount(); ++i) {
      const db::Row& r = onVoucher.Rows().at(i);
      const QDate date = r.at(0).toDate();
      if (!ticked.contains(date.toString(Qt::ISODate) + u'#' + QString::number(r.at(1).toLongLong()))) {
        releases << QVariantList{date, r.at(1), QVariant()};
        releasedDays.insert(date);
      }
    }
    // The doctor's debit account and the account number are the fee's own
    // (the processing of the pending fees sets them): the listed debit
    // account, which the journal debits, is compared under the fee's lock.
    for (const FeeLine& l : entry.ticked)
      assigns << QVariantList{l.receiptDate,
                              l.seqNo,
                              voucher,
                              l.drCode,
                              l.accountNum,
                              percentText(l.vatRate),
                              percentText(l.taxRate),
                              QVariant::fromValue(l.d.tax),
                              QVariant::fromValue(l.d.handling),
                              QVariant::fromValue(l.d.bankCharge),
                              QVariant::fromValue(l.d.vat),
                              QVariant::fromValue(l.houseCase),
                              // The fee as listed: refused if its key now holds another,
                              // or if the figures the deductions and the journal came
                              // from changed.
                              l.receiptNum.trimmed(),
                              l.doctorID,
                              l.transType,
                              QVariant::fromValue(l.amount),
                              percentText(l.bankChargeRate),
                              l.handling ? 1 : 0};
    // One call: the fees locked in one pass, in key order.
    c.CallEach(QStringLiteral("sp_Update_PFVoucherDetails_Ver2"), releases + assigns);
    // A fee released waits on the account its day credits, where a day
    // booked again had moved it from the account this voucher debited.
    for (const QDate& day : releasedDays) c.Call(QStringLiteral("sp_Refresh_PaidFeesMovedBack"), {voucher, day});
    // The expense lines, kept to be called up with the voucher.
    c.Execute(QStringLiteral("DELETE FROM PFVoucherExpense WHERE PFVoucher = ?"), db::Params{voucher});
    QList<QVariantList> expenses;
    for (const FeeExpenseLine& x : entry.expenses)
      if (!x.amount.isZero())
        expenses << QVariantList{voucher, int(expenses.size() + 1), x.code.trimmed(), x.dept.trimmed(), x.description,
                                 db::Params::money(x.amount)};
    db::insertRows(c, QStringLiteral("PFVoucherExpense"),
                   {QStringLiteral("PFVoucher"), QStringLiteral("SeqNo"), QStringLiteral("Acct"), QStringLiteral("Dept"),
                    QStringLiteral("Description"), QStringLiteral("Amount")},
                   expenses);
  };
  // A procedure's refusal (a fee on another voucher, a closed month) is
  // the clerk's to correct.
  const payables::SavedVoucher saved = saveFeeVoucher(c, v);
  t.commit();
  return saved;
}

payables::SavedVoucher savePFVoucher(db::Connection& c, const PFVoucherEntry& entry) {
  return runFeeSave(c, [&] { return savePFVoucherOnce(c, entry); });
}

std::optional<LoadedPFVoucher> loadPFVoucher(db::Connection& c, const QString& number, bool byPrinted,
                                             const FeeListSettings& settings) {
  const auto loaded = payables::loadVoucher(c, number, byPrinted);
  if (!loaded) return std::nullopt;
  const QString voucher = loaded->entry.voucher.trimmed();
  const auto row = c.OpenRecordset(
      QStringLiteral("SELECT ReportDate, COALESCE(VoucherType, '') AS Kind FROM PFVoucher WHERE PFVoucher = ?"),
      db::Params{voucher});
  if (row.Eof() || row.Text(QStringLiteral("Kind")).trimmed().toUpper() != database::kFeeKindPF)
    throw payables::VoucherRefusal{database::feeKindRefusal(voucher, database::kFeeKindPF)};
  LoadedPFVoucher out;
  out.state = loaded->state;
  PFVoucherEntry& e = out.entry;
  keepCalledUpKeys(loaded->entry, e);
  e.reportDate = row.Date(QStringLiteral("ReportDate"));
  if (!e.reportDate.isValid()) e.reportDate = loaded->entry.voucherDate;
  e.ticked = loadVoucherFees(c, voucher, settings);
  const auto expenses = c.OpenRecordset(
      QStringLiteral("SELECT Acct, Dept, Description, Amount FROM PFVoucherExpense WHERE PFVoucher = ? ORDER BY SeqNo"),
      db::Params{voucher});
  for (int i = 0; i < expenses.RecordCount(); ++i) {
    const db::Row& r = expenses.Rows().at(i);
    e.expenses << FeeExpenseLine{r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString(),
                                 Currency::fromVariant(r.at(3), true)};
  }
  return out;
}

}  // namespace orv::fees
