/*
 * Lists pending receipts by supplier or search text and passes the chosen ones to the supplier
 * voucher. A supplier accepted in the box reloads the list by its code, while ticking lines feeds
 * a batch of one supplier, held in BatchSupplierID and BatchSupplierName. Each load of the list
 * starts with an empty batch. Posting reads the settings again, takes the picked rows, calls the
 * payee procedure, asks for missing purchase accounts report by report and then hands the rows
 * over as "IN".
 */
#include "payables/purchases/pick/frmRRHeader.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>
#include <QTreeWidget>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/purchases/clsActiveSupplier.h"
#include "payables/purchases/clsInventory.h"
#include "payables/purchases/pick/frmSetInvClassPurchase.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::purchases {

// The batch belongs to the form and not to the boxes, so it is emptied whenever the boxes are
// built.
void frmRRHeader::buildSupplierRow(QWidget* w, QHBoxLayout* row) {
  BatchSupplierID.clear();
  BatchSupplierName.clear();
  validation_ = new forms::FocusValidation(w, name());
  txtSupplierID_ = forms::NewControl<QLineEdit>(w, "txtSupplierID");
  txtSearch_ = forms::NewControl<QLineEdit>(w, "txtSearch");
  row->addWidget(txtSupplierID_);
  row->addWidget(txtSearch_, 1);
  forms::EnterMovesOn(txtSupplierID_);
  validation_->onValidate(txtSupplierID_, [this](bool& cancel) { txtSupplierID_Validate(cancel); });
}

void frmRRHeader::Form_Load() {
  PurchasePickForm::Form_Load();
  // The empty code makes this first load go by the search box and not by the supplier box.
  LoadList(QString());
  BatchSupplierID.clear();
  BatchSupplierName.clear();
}

QString frmRRHeader::supplierBoxText() const { return txtSupplierID_->text(); }

void frmRRHeader::LoadList(const QString& supplierCode) {
  BatchSupplierID.clear();
  BatchSupplierName.clear();
  clsInventory inventory;
  // A code of blanks counts as none: " S01 " is loaded as "S01", while "   " falls back to the
  // search text.
  const QString code = supplierCode.trimmed();
  fillList(code.isEmpty() ? inventory.GetPendingRR(txtSearch_->text()) : inventory.GetPendingRrBySupplier(code), QString());
}

// A supplier of the receipts: its code in the box, its name in the search
// box, its receipts listed. A fixed-asset supplier's code would list the
// inventory supplier of the same code: refused. Unknown text (the look-up
// says so) and a cancelled pick list change nothing; the box may be left.
void frmRRHeader::txtSupplierID_Validate(bool&) {
  const QString text = txtSupplierID_->text();
  if (text.trimmed().isEmpty()) return;
  clsActiveSupplier supplier;
  if (!supplier.Validate(text)) return;
  if (supplier.Source() == QLatin1String("FA")) {
    forms::MsgBox(QStringLiteral("%1 is a fixed-asset supplier. Use the fixed-asset deliveries.")
                      .arg(supplier.SupplierName().trimmed()),
                  forms::vbExclamation);
    return;
  }
  txtSupplierID_->setText(supplier.SupplierID());
  // The name does not narrow the load below, since LoadList reads the search box only when the
  // code is empty.
  txtSearch_->setText(supplier.SupplierName());
  LoadList(supplier.SupplierID());
}

// One supplier a voucher: the first ticked line starts the batch; a line
// of another supplier is refused and unticked.
void frmRRHeader::lvwHeader_ItemCheck(QTreeWidgetItem* line) {
  if (line->checkState(colRR) == Qt::Checked) {
    const QString id = line->text(colSupplierID);
    if (BatchSupplierID.isEmpty()) {
      BatchSupplierID = id;
      BatchSupplierName = line->text(colSupplier);
    } else if (id != BatchSupplierID) {
      // Unticked before the message, so the list already shows the refusal while the box is open.
      // With A as the batch, ticking B leaves the batch at A.
      untick(line);
      forms::MsgBox(QStringLiteral("Selected invoice by %1 (%2) is not allowed for this batch by %3 (%4).")
                        .arg(line->text(colSupplier), id, BatchSupplierName, BatchSupplierID),
                    forms::vbInformation);
    }
  } else if (tickedLines().isEmpty()) {
    // With the last tick gone the batch is open again: after A is unticked, a line of B may start
    // the next one.
    BatchSupplierID.clear();
    BatchSupplierName.clear();
  }
}

void frmRRHeader::LoadSelectedItem() {
  // Read again at each posting, because the setting decides whether ticked lines or the selected
  // line count.
  app::Parameters().LoadParameters();
  const PickedDocuments rows = pickedRows(app::Parameters().EnableMultipleRrInVoucher());
  // The first row can speak for all below: lvwHeader_ItemCheck keeps the ticked lines to one
  // supplier, and with the tick boxes off there is one row.
  if (rows.isEmpty()) return;
  // The payee of the documents' supplier (not of the box's text).
  app::DBConnection().Call(QStringLiteral("sp_Check_VendSupplier"), {rows.first()->SupplierID});
  for (const auto& r : rows) VerifyInvClass(r->RecordNumber);
  handOver(rows, QStringLiteral("IN"));
}

void frmRRHeader::VerifyInvClass(const QString& RecordNumber) {
  db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_Load_RRDetails"), {RecordNumber});
  QSet<QString> asked;
  for (; !rs.Eof(); rs.MoveNext()) {
    if (!rs.Text(QStringLiteral("PurchaseCode")).trimmed().isEmpty()) continue;
    const QString location = rs.Text(QStringLiteral("LocationID")).trimmed();
    const QString classification = rs.Text(QStringLiteral("ItemClassificationID")).trimmed();
    // Upper case makes "Main" and "MAIN" one pair, so their lines bring up one dialog. The
    // separator keeps "A" with "BC" apart from "AB" with "C", which would both read "ABC" without
    // it.
    const QString pair = location.toUpper() + u'\x1f' + classification.toUpper();
    if (asked.contains(pair)) continue;
    asked.insert(pair);
    auto& dialog = forms::instance<frmSetInvClassPurchase>();
    // The dialog copies these fields into its boxes in its Form_Load, so they are set before
    // ShowModal.
    dialog.LocationID = location;
    dialog.Location = rs.Text(QStringLiteral("Location"));
    dialog.ItemClassificationID = classification;
    dialog.ItemClassificationName = rs.Text(QStringLiteral("ItemClassificationName"));
    dialog.ShowModal(window());
  }
}

// True as soon as the procedure returns one row; the row's contents are not read.
bool frmRRHeader::SearchFree(const QString& text) {
  return !app::DBConnection().Call(QStringLiteral("sp_Inv_Search_Free"), {text}).Eof();
}

}  // namespace orv::purchases
