/*
 * Builds the payables entry behind a fee voucher and turns expected failures into refusals the
 * clerk can read. The savers resolve the payee, check the voucher's kind, fill the header from the
 * kept numbers, add their journal lines and hand the entry to the payables save, all inside the
 * retry wrapper. The row version copied when a voucher is called up travels back in that header.
 * No transaction is opened or committed here: the save callbacks do both.
 */
#include "hospital/fees/FeeVoucherHeader.h"

#include "hospital/fees/data/FeesData.h"
#include "platform/runtime/AppError.h"

namespace orv::fees {

// The user code is left as it was, so the caller sets it before saving.
void keepCalledUpKeys(const payables::VoucherEntry& loaded, FeeVoucherKeys& k) {
  k.voucher = loaded.voucher.trimmed();
  k.rowVersion = loaded.rowVersion;
  k.printed = loaded.printed;
  k.year = loaded.year;
  k.month = loaded.month;
  k.series = loaded.series;
  k.reportDate = loaded.voucherDate;
}

FeePayee feePayee(db::Connection& c, const QString& vendorID) {
  const auto payee = c.OpenRecordset(QStringLiteral("SELECT VendorID, Company FROM VEND WHERE VendorID = ?"),
                                     db::Params{vendorID.trimmed()});
  if (payee.Eof()) throw payables::VoucherRefusal{QStringLiteral("Payee %1 is not on file.").arg(vendorID.trimmed())};
  return {payee.Text(QStringLiteral("VendorID")).trimmed(), payee.Text(QStringLiteral("Company"))};
}

QString doctorPayeeID(db::Connection& c, const QString& doctorID) {
  const QString vendor =
      c.Scalar(QStringLiteral("SELECT VendorID FROM VENDDOCTOR WHERE DoctorID = ?"), db::Params{doctorID})
          .toString()
          .trimmed();
  // A doctor with no link and one linked to a blank payee are refused alike.
  if (vendor.isEmpty())
    throw payables::VoucherRefusal{QStringLiteral("Doctor %1 is not linked to a payee.").arg(doctorID)};
  return vendor;
}

void requireFeeVoucherKind(db::Connection& c, const QString& voucher, const QString& kind) {
  if (voucher.isEmpty()) return;
  const auto row = c.OpenRecordset(QStringLiteral("SELECT COALESCE(VoucherType, '') FROM PFVoucher WHERE PFVoucher = ?"),
                                   db::Params{voucher});
  // The stored kind is upper-cased but the one asked for is not, so callers pass it in capitals. A
  // null kind reads as blank.
  if (row.Eof() || row.Text(0).trimmed().toUpper() != kind)
    throw payables::VoucherRefusal{database::feeKindRefusal(voucher, kind)};
}

QString feeAccountTitle(db::Connection& c, const QString& code) {
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), db::Params{code});
  return rs.Eof() ? QString() : rs.Text(0);
}

QHash<QString, QString> feeAccountTitles(db::Connection& c, const QStringList& codes) {
  QHash<QString, QString> out;
  QStringList asked;
  db::Params p;
  for (const QString& code : codes)
    if (const QString key = code.trimmed().toUpper(); !key.isEmpty() && !out.contains(key)) {
      // The blank title marks the code as asked, so "a1" and "A1 " share one parameter, and it
      // stays as the answer when the chart has no such code.
      out.insert(key, QString());
      asked << QStringLiteral("?");
      p.add(code.trimmed());
    }
  // An empty IN () list would not be valid SQL.
  if (asked.isEmpty()) return out;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Description FROM ACCTCODE WHERE Code IN (%1)")
                                     .arg(asked.join(QStringLiteral(", "))),
                                 p);
       !rs.Eof(); rs.MoveNext())
    out.insert(rs.Text(0).trimmed().toUpper(), rs.Text(1));
  return out;
}

payables::VoucherAccountLine feeAccountLine(db::Connection& c, const QString& code, Currency debit, Currency credit) {
  payables::VoucherAccountLine l;
  l.code = code.trimmed();
  l.description = feeAccountTitle(c, l.code);
  l.debit = debit;
  l.credit = credit;
  return l;
}

payables::VoucherEntry feeVoucherHeader(db::Connection& c, const FeeVoucherKeys& k, const FeePayee& payee,
                                        const QString& particular, Currency amount, const QString& payableAccount,
                                        const QString& kind) {
  payables::VoucherEntry v;
  v.voucher = k.voucher;
  v.rowVersion = k.rowVersion;
  v.printed = k.printed;
  v.year = k.year;
  v.month = k.month;
  v.series = k.series;
  v.voucherDate = k.reportDate;
  v.vendorID = payee.vendorID;
  v.payee = payee.company;
  v.particular = particular;
  v.amount = amount;
  v.userCode = k.userCode;
  v.account = payableAccount.trimmed();
  v.accountDescription = feeAccountTitle(c, v.account);
  // The caller's lines must leave this same amount: a debit of 1000 less credits of 100 and 50
  // gives 850.
  v.payablesCredit = amount;
  v.feeKind = kind;
  return v;
}

payables::SavedVoucher saveFeeVoucher(db::Connection& c, const payables::VoucherEntry& v) {
  try {
    return payables::saveVoucher(c, v);
  } catch (const AppError& err) {
    // Other errors keep their number, by which runFeeSave recognises a lock conflict.
    if (!err.isRefusal()) throw;
    throw payables::VoucherRefusal{err.description()};
  }
}

payables::SavedVoucher runFeeSave(db::Connection& c, const std::function<payables::SavedVoucher()>& save) {
  // Read before the save opens its own transaction, which would raise the level.
  const bool outermost = c.TransactionLevel() == 0;
  for (int attempt = 0;; ++attempt) {
    try {
      return save();
    } catch (const AppError& err) {
      if (err.number() != errLockConflict) throw;
      if (outermost && attempt == 0) continue;
      throw payables::VoucherRefusal{kFeeSaveConflict};
    }
  }
}

}  // namespace orv::fees
