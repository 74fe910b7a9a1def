#pragma once
// The hand-over of picked purchase documents to the supplier voucher: the
// pick lists call newSupplierVoucher with the rows in the order shown and
// the source ("IN" or "FA"); the supplier-voucher window fills the hook in
// its registration. The lists grey their "&Post" while it is empty.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace orv::purchases {

class clsRR;
using PickedDocuments = QList<std::shared_ptr<clsRR>>;
using NewSupplierVoucher = std::function<void(const PickedDocuments& rows, const QString& source, QWidget* frame)>;

void setNewSupplierVoucher(NewSupplierVoucher hook);
bool hasNewSupplierVoucher();
// Runs the hook (modal: it returns when the voucher window closes); nothing
// without one.
void newSupplierVoucher(const PickedDocuments& rows, const QString& source, QWidget* frame);

// The return the returns list hands to the supplier credit memo, which it
// opens by name ("frmCreditMemoEntrySupplier"): set just before, read by
// that form's opener.
void setReturnToCredit(const QString& recordNumber);
QString returnToCredit();

}  // namespace orv::purchases
