// The typed commands of the book saves, and the advances of a voucher.
#include "app/modStatements.h"

#include "app/module1.h"
#include "database/Numbering.h"
#include "platform/runtime/AppError.h"

namespace orv::app {
namespace {

// The variant holds the Currency itself, not a double or a text, so the amount keeps its four
// decimals.
QVariant money(Currency c) { return QVariant::fromValue(c); }

// An amount the saves wrote "0.00": two decimals, halves away from zero.
QVariant money2(Currency c) {
  // The raw value counts ten-thousandths, so 100 of them make a cent. Rounding the magnitude and
  // restoring the sign afterwards treats debits and credits alike: -0.125 is raw -1250, which
  // gives 12 cents with 50 left over, so 13, and the result is -0.13.
  const qint64 raw = c.raw();
  const qint64 magnitude = raw < 0 ? -raw : raw;
  qint64 cents = magnitude / 100;
  if (magnitude % 100 >= 50) ++cents;
  return money(Currency::fromRaw((raw < 0 ? -cents : cents) * 100));
}

QVariant flag(bool on) { return on ? 1 : 0; }
QVariant nullIfZero(qint16 n) { return n ? QVariant(int(n)) : QVariant(); }
QVariant nullIfEmpty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QVariant nullIfInvalid(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// Trimming comes first, so a text of blanks alone is also written as Null.
QVariant trimmedOrNull(const QString& text) { return nullIfEmpty(ATrim(text)); }

// A record number written only when it is a number.
QVariant recordNumber(const QString& text, bool fixedAsset) {
  const QString t = ATrim(text);
  // Any number of 18 digits fits in 64 bits, so the conversion below cannot overflow. A longer
  // text is written as Null, like one that is not a number.
  if (fixedAsset || !database::isAllDigits(t) || t.size() > 18) return {};
  return t.toLongLong();
}

// Values are matched to the procedure's arguments by position alone. A builder's list must
// therefore keep its order and length, with an empty text or Null holding the place of a value not
// given.
Command procedure(const char* name, QVariantList values) {
  return Command{Command::Procedure, QString::fromLatin1(name), std::move(values)};
}

}  // namespace

void Execute(const Command& command, db::Connection& c) {
  // Errors pass on as the connection raised them, without a location of this module, unlike those
  // of the builders.
  if (command.kind == Command::Procedure) c.Call(command.name, command.values);
  else c.Execute(command.name, db::Params(command.values));
}

Command Query_Update_AP(const UpdateAPArgs& a) {
  try {
    // Zero is treated differently by field: terms of 0 become Null, while a payable type of 0 is
    // sent as 0. Only the particular and the payee are trimmed; the codes go as given.
    return procedure("sp_Update_AP",
                     {a.vendorID, a.voucher, a.voucherDate, nullIfZero(a.terms), nullIfInvalid(a.dueDate),
                      ATrim(a.particular), money2(a.amount), ATrim(a.payee), a.period, a.userCode, flag(a.trade),
                      int(a.apType), flag(a.others), a.account, flag(a.fromRR), a.reference,
                      nullIfEmpty(a.unused17), nullIfInvalid(a.transDate)});
  }
  ORV_CATCH_RETHROW("Module2", "Query_Update_AP")
}

Command Query_Delete_APDT(const QString& voucher) {
  try {
    // This removes all lines of the voucher, so a save that rewrites them has to run it before its
    // inserts and in the same transaction.
    return Command{Command::Statement, QStringLiteral("DELETE FROM APDT WHERE Voucher = ?"), {ATrim(voucher)}};
  }
  ORV_CATCH_RETHROW("Module2", "Query_Delete_APDT")
}

Command Query_Insert_APDT(const InsertAPDTArgs& a) {
  try {
    // The list follows the procedure's order, not the struct's: the second value is an empty text,
    // and the account and cost center come last.
    return procedure("sp_Insert_APDT", {a.voucher, QStringLiteral(""), ATrim(a.description), money2(a.debit),
                                        money2(a.credit), a.period, int(a.seqNo), ATrim(a.code), ATrim(a.dept)});
  }
  ORV_CATCH_RETHROW("Module2", "Query_Insert_APDT")
}

Command Query_Insert_CDBDT(const InsertCDBDTArgs& a) {
  try {
    // Unlike a payables line, an empty account or cost center goes out as Null here, not as an
    // empty text.
    return procedure("sp_Insert_CDBDT",
                     {ATrim(a.cvNo), QStringLiteral(""), ATrim(a.description), money2(a.debit), money2(a.credit),
                      ATrim(a.period), int(a.seqNo), trimmedOrNull(a.code), trimmedOrNull(a.dept),
                      trimmedOrNull(a.taxable)});
  }
  ORV_CATCH_RETHROW("module1", "Query_Insert_CDBDT")
}

Command Query_Insert_CDB(const InsertCDBArgs& a) {
  try {
    // The header amount keeps its four decimals, while the lines' debits and credits are rounded
    // to cents. A bank or payable type of 0 means none and becomes Null.
    return procedure("sp_Insert_CDB", {a.vendorID, a.cvNo, a.cvDate, ATrim(a.particular), money(a.amount),
                                       ATrim(a.payee), a.period, a.userCode, nullIfZero(a.bankID),
                                       nullIfZero(a.apType), flag(a.variousDr)});
  }
  ORV_CATCH_RETHROW("Module2", "Query_Insert_CDB")
}

Command Query_Insert_Invoice(const InsertInvoiceArgs& a) {
  try {
    // The comparison is with case. For a fixed asset both record numbers become Null even when
    // they hold digits.
    const bool fixedAsset = a.sourceType == QLatin1String("FA");
    // The order differs from the struct's: the vendor comes second and the purchase order goes
    // before the receipt.
    return procedure("sp_Insert_Invoice",
                     {a.voucher, a.vendorID, a.invoice, a.po, a.rr, nullIfInvalid(a.invDate), money(a.amount),
                      a.period, int(a.seqNo), QStringLiteral("AP"), recordNumber(a.recordNumber, fixedAsset),
                      money(a.fgAmount), recordNumber(a.fgRecordNumber, fixedAsset), money(a.amountDiscount),
                      money(a.amountVAT), money(a.amountDiscountRR), money(a.amountRR),
                      a.sourceType.isEmpty() ? QStringLiteral("IN") : a.sourceType, a.vatRate, a.classificationID,
                      a.debitAcct, a.debitDept});
  }
  ORV_CATCH_RETHROW("Module2", "Query_Insert_Invoice")
}

Command Query_PostStaledCheck(const PostStaledCheckArgs& a) {
  try {
    // A bank of 0 is sent as 0 here, not as Null as in the check voucher header.
    return procedure("sp_PostStaledCheck",
                     {a.document, a.date, a.checkNo, int(a.bankID), nullIfEmpty(a.userCode), a.book});
  }
  ORV_CATCH_RETHROW("Module2", "Query_PostStaledCheck")
}

Command Query_Insert_Batch(const InsertBatchArgs& a) {
  try {
    // The three procedures take the same nine values, so only the name depends on the book; any
    // code but "AR" and "CR" writes a JV header.
    const char* name = a.book == QLatin1String("AR")   ? "sp_Insert_AR"
                       : a.book == QLatin1String("CR") ? "sp_Insert_CRB"
                                                       : "sp_Insert_JV";
    // Credits go before debits. Both are amounts, so exchanging them would raise no type error.
    // The period is worked out from the batch date, which keeps the two in agreement.
    return procedure(name, {a.batch, a.batchDate, a.batchType, money2(a.credits), money2(a.debits),
                            money2(a.total), GetPeriod(a.batchDate), ATrim(a.particular), a.userCode});
  }
  ORV_CATCH_RETHROW("Module2", "Query_Insert_Batch")
}

void LoadAdvances(const QString& Voucher, QList<clsDocumentAmount>& Advances, db::Connection& c) {
  try {
    // The list is emptied before the query, so a voucher without advances, or a failed read, does
    // not leave another voucher's rows in it.
    Advances = {};
    // The rule of fn_GetDisplayCVNo, joined: the printed number when the
    // check voucher has one, else its own number.
    const auto rs = c.OpenRecordset(
        QStringLiteral("SELECT a.CVNo AS CVNo, CASE WHEN COALESCE(d.PrintCVNo, '') <> '' THEN d.PrintCVNo "
                       "ELSE a.CVNo END AS DisplayCVNo, a.Amount AS Amount "
                       "FROM ADVANCES a LEFT JOIN CDB2 d ON d.CVNo = a.CVNo WHERE a.Voucher = ? ORDER BY a.SeqNo"),
        db::Params{Voucher});
    for (auto r = rs; !r.Eof(); r.MoveNext()) {
      clsDocumentAmount item;
      item.CVNo = r.Text(QStringLiteral("CVNo"));
      item.DisplayCVNo = r.Text(QStringLiteral("DisplayCVNo"));
      // A Null amount is not read as money; the item keeps the amount it was created with.
      if (!r.IsNull(QStringLiteral("Amount"))) item.Amount = r.Money(QStringLiteral("Amount"));
      Advances.append(item);
    }
  }
  ORV_CATCH_RETHROW("module1", "LoadAdvances")
}

}  // namespace orv::app
