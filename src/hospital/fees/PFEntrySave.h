#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "hospital/fees/PFVoucherSave.h"
#include "payables/VoucherSave.h"
#include "platform/db/Connection.h"

// A professional-fee voucher keyed by hand for one doctor: official
// receipts, each with its amount, the hospital's share and the tax withheld.
namespace orv::fees {

struct PFEntryRow {
  QString orNo;
  QDate orDate;  // invalid: no date typed
  QString company, idNum, patient;
  Currency amount, share, tax;
  bool isEmpty() const {
    return orNo.trimmed().isEmpty() && !orDate.isValid() && company.trimmed().isEmpty() && idNum.trimmed().isEmpty() &&
           patient.trimmed().isEmpty() && amount.isZero() && share.isZero() && tax.isZero();
  }
};

struct PFEntryVoucher : FeeVoucherKeys {
  QString doctorID;  // a doctor of the hospital, linked to a payee
  QList<PFEntryRow> rows;
  FeeAccounts accounts;
};

// Saves the voucher in one transaction ("PE"): a new one takes the next
// payables number of its report month (and printed number), as every AP
// voucher does, so no two AP vouchers share a number; its receipts replace the
// ones it held; "PROFESSIONAL FEES", N = A − W − P on the doctors' payable;
// Dr the doctors' fee account (revenue code "MD"'s cash account) A, Cr the
// withholding account W, Cr the hospital's share (the handling account) P,
// Cr the payable N last. Only rows with nothing entered are skipped.
// Refused, naming the receipt: a text that cannot be stored, an amount or
// a net past the money limit or finer than the centavo, and a receipt
// (doctor, OR number) already on another voucher that is not cancelled,
// hand-entered or of the fees retrieved from the hospital; naming the total, a column's total or the voucher amount past
// the limit.
payables::SavedVoucher savePFEntryVoucher(db::Connection& c, const PFEntryVoucher& entry);

// Calls a hand-entered voucher up by its internal number or, with
// `byPrinted`, its printed one (another kind is refused); none when not on
// file.
std::optional<PFEntryVoucher> loadPFEntryVoucher(db::Connection& c, const QString& number, bool byPrinted = false);

}  // namespace orv::fees
