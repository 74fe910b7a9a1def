/*
 * Lets the user enter two payee codes, shows the details of each for checking, and merges one into
 * the other after a confirmation. Leaving a code box looks the payee up and fills the rest of its
 * frame. The merge button reads both frames, asks, and hands the two codes to mergePayees, which
 * does the database work. Frame 0 is kept and frame 1 disappears, so that index order matters
 * throughout.
 */
#include "masters/payees/master/frmMergeVendors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/payees/PayeeMerge.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"

namespace orv::masters {

frmMergeVendors::frmMergeVendors() : Form(QStringLiteral("frmMergeVendors")) {}

void frmMergeVendors::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Merge Vendors"));
  auto* layout = new QVBoxLayout(w);
  auto* validation = new forms::FocusValidation(w, name());
  for (int i = 0; i < 2; ++i) {
    auto* box = new QGroupBox(i == 0 ? QStringLiteral("Code to Retain") : QStringLiteral("Code to Merge"), w);
    auto* fields = new QFormLayout(box);
    Frame& f = ui_.frame[size_t(i)];
    // Creates one labelled box in the current frame and stores its pointer through the reference.
    // The frame index is appended to the object name, so the two code boxes become txtCode_0 and
    // txtCode_1. Boxes that are not editable also refuse focus, which takes Tab past them.
    const auto field = [&](QLineEdit*& box, const char* base, const QString& label, bool editable) {
      box = new QLineEdit(w);
      box->setObjectName(QString::fromLatin1(base) + u'_' + QString::number(i));
      box->setReadOnly(!editable);
      if (!editable) box->setFocusPolicy(Qt::NoFocus);
      fields->addRow(label, box);
    };
    field(f.txtCode, "txtCode", QStringLiteral("Payee Code :"), true);
    field(f.txtCompany, "txtCompany", QStringLiteral("Complete Name :"), false);
    field(f.txtAddress1, "txtAddress1", QStringLiteral("Address 1 :"), false);
    f.txtAddress1->setPlaceholderText(QStringLiteral("House/Bldg #, Street, Barangay"));
    field(f.txtAddress2, "txtAddress2", QStringLiteral("2 :"), false);
    f.txtAddress2->setPlaceholderText(QStringLiteral("District/Municipality, City/Province"));
    field(f.txtTelNo, "txtTelNo", QStringLiteral("Telephone # :"), false);
    field(f.txtFaxNo, "txtFaxNo", QStringLiteral("  Fax No. :"), false);
    field(f.txtClass, "txtClass", QStringLiteral("Classification :"), false);
    f.txtClass->setEnabled(false);
    field(f.txtTIN, "txtTIN", QStringLiteral("TIN :"), false);
    layout->addWidget(box);
    // The index is captured by value because the handler runs long after the loop variable is
    // gone.
    validation->onValidate(f.txtCode, [this, i](bool& cancel) { txtCode_Validate(i, cancel); });
    forms::EnterMovesOn(f.txtCode);
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  ui_.cmdMerge = forms::NewButton(w, "cmdMerge", QStringLiteral("&Merge"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  row->addWidget(ui_.cmdMerge);
  row->addWidget(ui_.cmdClose);
  layout->addLayout(row);
  // Close is exempt from validation, so a code that cannot be resolved does not keep the user in
  // the dialog.
  validation->setCausesValidation(ui_.cmdClose, false);
  on(ui_.cmdMerge, &QPushButton::clicked, QStringLiteral("cmdMerge_Click"), [this] { cmdMerge_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
}

// Resolves the typed code through clsVendor and copies the payee's details into the same frame. An
// empty box is accepted without a lookup, so the user can move between the frames freely; a failed
// lookup sets cancel and leaves the other boxes untouched.
void frmMergeVendors::txtCode_Validate(int index, bool& cancel) {
  Frame& f = ui_.frame[size_t(index)];
  if (f.txtCode->text().isEmpty()) return;
  clsVendor vendor;
  if (!vendor.Validate(f.txtCode->text().trimmed(), QString())) {
    cancel = true;
    return;
  }
  // The code is replaced by the one the lookup returned, so the box and the details beside it
  // describe the same payee.
  f.txtCode->setText(vendor.VendorID());
  f.txtClass->setText(vendor.ClassificationID());
  f.txtCompany->setText(vendor.Company());
  f.txtAddress1->setText(vendor.Address1());
  f.txtAddress2->setText(vendor.Address2());
  f.txtTelNo->setText(vendor.Phone());
  f.txtFaxNo->setText(vendor.Fax());
  f.txtTIN->setText(vendor.TIN());
}

// The merge and the delete are one save: a refusal or failure of either
// leaves both payees as they were, and the dialog open.
void frmMergeVendors::cmdMerge_Click() {
  const Frame& retain = ui_.frame[0];
  const Frame& merge = ui_.frame[1];
  const QString mergeCode = merge.txtCode->text().trimmed(), retainCode = retain.txtCode->text().trimmed();
  // Nothing happens unless both codes are present and different. Case is ignored, so "ab1" and
  // "AB1" count as one payee, which must not be merged into itself and then deleted.
  if (mergeCode.isEmpty() || retainCode.isEmpty() || mergeCode.compare(retainCode, Qt::CaseInsensitive) == 0) return;
  // The four values go in through one arg call, so a percent sign followed by a digit in a company
  // name is not taken for another placeholder.
  const QString question =
      QStringLiteral("Merge %1 (%2) into %3 (%4)?\r\nEverything recorded under %1 will be moved to %3, and %1 will be "
                     "deleted. This cannot be undone.")
          .arg(mergeCode, merge.txtCompany->text(), retainCode, retain.txtCompany->text());
  // The second button, No, is the default, so pressing Enter by habit does not start the merge.
  if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) return;
  try {
    // The code to remove comes first and the code to keep second, the reverse of the frame order;
    // swapping them would delete the wrong payee.
    mergePayees(app::DBConnection(), mergeCode, retainCode);
  } catch (const AppError& e) {
    forms::MsgBox(e.description(), forms::vbExclamation);
    return;
  }
  forms::MsgBox(QStringLiteral("CODES MERGED."), forms::vbInformation);
  Unload();
}

}  // namespace orv::masters
