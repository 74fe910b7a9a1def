#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "platform/runtime/Currency.h"

namespace orv::payables {

// One voucher a paying document may pay (GetVouchersToPay).
class clsVouchersToPayItem {
 public:
  QString Mark;  // "T" trade, "NT" otherwise
  QString APVNo;
  QString Invoice;
  QDate APVDate;
  QDate DueDate;  // today when the voucher has none
  Currency OrigAmount;
  Currency APVBalance;
  Currency Amount;   // to pay
  Currency Balance;  // APVBalance - Amount
  bool IsTrade = false;
};

// The look-up of payables vouchers: a pending voucher to edit, the voucher a
// journal line refers to, an unpaid voucher of a payee. The properties hold
// the last voucher chosen through this object; a cancelled look-up leaves
// them as they were.
class clsVoucher {
 public:
  QString VoucherInvoice() const { return VoucherInvoice_; }
  void VoucherInvoice(const QString& v) { VoucherInvoice_ = v; }
  Currency VoucherPaid() const { return VoucherPaid_; }
  void VoucherPaid(Currency v) { VoucherPaid_ = v; }
  Currency VoucherBalance() const { return VoucherBalance_; }
  void VoucherBalance(Currency v) { VoucherBalance_ = v; }
  Currency VoucherAmount() const { return VoucherAmount_; }
  void VoucherAmount(Currency v) { VoucherAmount_ = v; }
  QString VoucherDate() const { return VoucherDate_; }
  void VoucherDate(const QString& v) { VoucherDate_ = v; }
  QString VoucherOption() const { return VoucherOption_; }
  void VoucherOption(const QString& v) { VoucherOption_ = v; }
  QString VendorID() const { return VendorID_; }
  void VendorID(const QString& v) { VendorID_ = v; }
  QString Voucher() const { return Voucher_; }
  void Voucher(const QString& v) { Voucher_ = v; }

  // A pending voucher picked from the list (supplier vouchers from receipts
  // with the flag, the others without); "" when the user cancels.
  QString ListPending(bool fromReceipts);
  // The reference-voucher dialog; true when the user confirmed it, then
  // Voucher, VendorID and VoucherOption hold the answer.
  bool InputVoucherInfo(const QString& voucher, const QString& vendorID, const QString& title,
                        const QString& option);
  // One of the payee's unpaid vouchers, for the paying document of that
  // source and number; "" when the user cancels. The voucher's figures are
  // taken from the row chosen, exactly.
  QString ListUnpaid(const QString& vendorID, const QString& source, const QString& docNo);
  // The payee's vouchers that a document of that source may pay, without
  // those fully paid.
  QList<clsVouchersToPayItem> GetVouchersToPay(const QString& vendorID, const QString& source);

 private:
  QString VoucherInvoice_;
  Currency VoucherPaid_;
  Currency VoucherBalance_;
  Currency VoucherAmount_;
  QString VoucherDate_;
  QString VoucherOption_;
  QString VendorID_;
  QString Voucher_;
};

// A date as the general date format shows it: the short date, then the time
// only when there is one; "" for what is no date.
QString GeneralDate(const QVariant& value);

}  // namespace orv::payables
