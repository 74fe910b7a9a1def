/*
 * Keeps two process-wide slots, a callback and a record number, through which purchase lists reach
 * voucher windows without including them.
 */
#include "payables/purchases/PurchaseHooks.h"

namespace orv::purchases {

namespace {
// A function-local static is built on first call, so registration during static initialization
// finds it ready.
NewSupplierVoucher& supplierVoucherHook() {
  static NewSupplierVoucher hook;
  return hook;
}
}  // namespace

void setNewSupplierVoucher(NewSupplierVoucher hook) { supplierVoucherHook() = std::move(hook); }
bool hasNewSupplierVoucher() { return bool(supplierVoucherHook()); }
void newSupplierVoucher(const PickedDocuments& rows, const QString& source, QWidget* frame) {
  if (supplierVoucherHook()) supplierVoucherHook()(rows, source, frame);
}

namespace {
QString& returnToCreditRecord() {
  static QString record;
  return record;
}
}  // namespace

void setReturnToCredit(const QString& recordNumber) { returnToCreditRecord() = recordNumber; }
QString returnToCredit() { return returnToCreditRecord(); }

}  // namespace orv::purchases
