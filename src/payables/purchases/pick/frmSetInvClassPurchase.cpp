/*
 * Asks for the purchase account of one location and classification and saves the link between
 * them. The caller sets the public fields first, and Form_Load copies them into the boxes and
 * notes the link's RowVersion. An account gets in by typing or by browsing; both record the
 * accepted code in validated_, and saving takes only a code equal to it. The noted version goes
 * along with the save.
 */
#include "payables/purchases/pick/frmSetInvClassPurchase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::purchases {

void frmSetInvClassPurchase::buildControls(QWidget* w) {
  ui_ = {};
  // Emptied with the boxes, so a code accepted in an earlier opening does not count for this pair.
  validated_.clear();
  w->setWindowTitle(QStringLiteral("Set-up"));
  validation_ = new forms::FocusValidation(w, name());
  auto* top = new QVBoxLayout(w);
  auto* grid = new QGridLayout;
  // Makes a box that only shows a value: it cannot be edited, and Tab passes it by.
  auto readOnly = [&](const char* n) {
    auto* box = forms::NewControl<QLineEdit>(w, n);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
  };
  ui_.txtLocationID = readOnly("txtLocationID");
  ui_.txtLocation = readOnly("txtLocation");
  ui_.txtClassificationID = readOnly("txtClassificationID");
  ui_.txtClassification = readOnly("txtClassification");
  ui_.txtPurchaseCode = forms::NewControl<QLineEdit>(w, "txtPurchaseCode");
  ui_.cmdBrowse = forms::NewButton(w, "cmdBrowse", QStringLiteral("..."));
  ui_.txtPurchaseTitle = readOnly("txtPurchaseTitle");
  grid->addWidget(new QLabel(QStringLiteral("Location"), w), 0, 0);
  grid->addWidget(ui_.txtLocationID, 0, 1);
  grid->addWidget(ui_.txtLocation, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Classification"), w), 1, 0);
  grid->addWidget(ui_.txtClassificationID, 1, 1);
  grid->addWidget(ui_.txtClassification, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("GL/Purchase"), w), 2, 0);
  grid->addWidget(ui_.txtPurchaseCode, 2, 1);
  grid->addWidget(ui_.cmdBrowse, 2, 2);
  grid->addWidget(ui_.txtPurchaseTitle, 2, 3);
  top->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  buttons->addWidget(ui_.cmdSave);
  buttons->addWidget(ui_.cmdCancel);
  top->addLayout(buttons);
  forms::EnterMovesOn(ui_.txtPurchaseCode);
  // Without this, a code the look-up refuses would hold the focus in its box and "&Cancel" could
  // not be reached.
  validation_->setCausesValidation(ui_.cmdCancel, false);
  validation_->onValidate(ui_.txtPurchaseCode, [this](bool& cancel) { txtPurchaseCode_Validate(cancel); });
  on(ui_.cmdBrowse, &QPushButton::clicked, QStringLiteral("cmdBrowse_Click"), [this] { cmdBrowse_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
}

void frmSetInvClassPurchase::Form_Load() {
  ui_.txtLocationID->setText(LocationID);
  ui_.txtLocation->setText(Location);
  ui_.txtClassificationID->setText(ItemClassificationID);
  ui_.txtClassification->setText(ItemClassificationName);
  // The link's change counter as the dialog opens (0: none yet): the save
  // sends it, and a link another user saved meanwhile is refused.
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT RowVersion FROM tbInvClassLocation_Link WHERE LocationID = ? AND ItemClassificationID = ?"),
      db::Params{LocationID.trimmed(), ItemClassificationID.trimmed()});
  // The 0 stands for a pair that has no link row yet.
  loadedVersion_ = rs.Eof() ? 0 : rs.Int(QStringLiteral("RowVersion"));
}

// An account typed is looked up (one match, the pick list, or "not
// found"); the box cannot be left with one the chart does not hold.
void frmSetInvClassPurchase::txtPurchaseCode_Validate(bool& cancel) {
  const QString text = ui_.txtPurchaseCode->text().trimmed();
  // An empty box may be left, as cmdSave_Click refuses it later. A code already accepted is not
  // looked up twice: with 1010 accepted, leaving the box again asks nothing.
  if (text.isEmpty() || text == validated_) return;
  masters::clsAccount account;
  if (!account.Validate(text, QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  // The box and validated_ get the same code, so the comparison at saving holds even when the user
  // typed something else: if 10 leads to account 1010, both now read 1010. The title changes along
  // with them.
  validated_ = account.AccountCode();
  ui_.txtPurchaseCode->setText(account.AccountCode());
  ui_.txtPurchaseTitle->setText(account.AccountTitle());
}

void frmSetInvClassPurchase::cmdBrowse_Click() {
  masters::clsAccount account;
  // Leaving without an account keeps the code, the title and validated_ as they were.
  if (!account.Validate(QString(), QStringLiteral("ALL"))) return;
  validated_ = account.AccountCode();
  ui_.txtPurchaseCode->setText(account.AccountCode());
  ui_.txtPurchaseTitle->setText(account.AccountTitle());
}

void frmSetInvClassPurchase::cmdSave_Click() {
  const QString code = ui_.txtPurchaseCode->text().trimmed();
  // Catches a code changed after it was accepted: with 1010 in validated_ and 1011 in the box,
  // nothing is saved and the focus goes back to the box.
  if (code.isEmpty() || code != validated_) {
    forms::MsgBox(QStringLiteral("Please enter the purchase account."), forms::vbExclamation);
    ui_.txtPurchaseCode->setFocus();
    return;
  }
  // The message and Unload follow the call, so if it throws, neither is reached and no success is
  // reported.
  app::DBConnection().Call(QStringLiteral("sp_Insert_InvClassLocation"),
                           {LocationID, ItemClassificationID, code, QVariant(), QVariant(), QVariant(), loadedVersion_});
  forms::MsgBox(QStringLiteral("Inventory Class successfully linked."), forms::vbInformation);
  Unload();
}

}  // namespace orv::purchases
