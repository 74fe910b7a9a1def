#include "app/frmUserSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clsUserAccess.h"
#include "app/frmAdminCode.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/clsCurrentUser.h"

namespace orv::app {
namespace {

// An item added for an access id that the rights list does not offer: it is
// shown and saved back as it was, and goes when the form is cleared.
constexpr int kUnlistedRole = Qt::UserRole + 1;

}  // namespace

frmUserSettings::frmUserSettings() : Form(QStringLiteral("frmUserSettings")) {}

void frmUserSettings::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  auto* layout = new QVBoxLayout(w);
  auto* heading = forms::NewControl<QLabel>(w, "lblHeading");
  heading->setText(QStringLiteral("User Settings"));
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  heading->setFont(big);
  layout->addWidget(heading);

  auto* fields = new QFormLayout;
  ui_.txtUserID = forms::NewControl<QLineEdit>(w, "txtUserID");
  ui_.txtUser = forms::NewControl<QLineEdit>(w, "txtUser");
  ui_.txtUser->setReadOnly(true);
  ui_.txtUser->setFocusPolicy(Qt::NoFocus);
  fields->addRow(QStringLiteral("User ID"), ui_.txtUserID);
  fields->addRow(QStringLiteral("User"), ui_.txtUser);
  layout->addLayout(fields);

  ui_.lvwAccess = forms::NewControl<QListWidget>(w, "lvwAccess");
  ui_.lvwAccess->setMinimumHeight(260);
  layout->addWidget(ui_.lvwAccess);

  auto* row = new QHBoxLayout;
  ui_.cmdGrant = forms::NewButton(w, "cmdGrant", QStringLiteral("&Grant All"));
  ui_.cmdDeny = forms::NewButton(w, "cmdDeny", QStringLiteral("&Deny All"));
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Ignore"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdGrant, ui_.cmdDeny, ui_.cmdSave, ui_.cmdIgnore, ui_.cmdClose}) row->addWidget(b);
  layout->addLayout(row);
  ui_.cmdAdminCode = forms::NewButton(w, "cmdAdminCode", QStringLiteral("Change &Administrator Code..."));
  auto* adminRow = new QHBoxLayout;
  adminRow->addStretch();
  adminRow->addWidget(ui_.cmdAdminCode);
  layout->addLayout(adminRow);

  // Leaving the user id box checks it, except towards the buttons that
  // only clear, close or change the code.
  auto* validation = new forms::FocusValidation(w, name());
  validation->onValidate(ui_.txtUserID, [this](bool& cancel) { txtUserID_Validate(cancel); });
  for (QPushButton* b : {ui_.cmdDeny, ui_.cmdIgnore, ui_.cmdClose, ui_.cmdAdminCode})
    validation->setCausesValidation(b, false);

  forms::EnterMovesOn(ui_.txtUserID);
  on(ui_.cmdGrant, &QPushButton::clicked, QStringLiteral("cmdGrant_Click"), [this] { SetTicks(true); });
  on(ui_.cmdDeny, &QPushButton::clicked, QStringLiteral("cmdDeny_Click"), [this] { SetTicks(false); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { ClearForm(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  on(ui_.cmdAdminCode, &QPushButton::clicked, QStringLiteral("cmdAdminCode_Click"), [this] { cmdAdminCode_Click(); });
}

void frmUserSettings::Form_Load() {
  ui_.lvwAccess->clear();
  const db::Recordset rs =
      DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM ACCESSTYPES ORDER BY Sequence"));
  const int sequence = rs.FieldIndex(QStringLiteral("Sequence"));
  const int accessID = rs.FieldIndex(QStringLiteral("AccessID"));
  const int description = rs.FieldIndex(QStringLiteral("Description"));
  for (const db::Row& r : rs.Rows()) {
    if (r.value(sequence).isNull()) continue;
    auto* item = new QListWidgetItem(r.value(description).toString(), ui_.lvwAccess);
    item->setData(Qt::UserRole, r.value(accessID).toString());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  ui_.lvwAccess->setEnabled(false);
  ui_.txtUserID->setFocus();
}

QListWidgetItem* frmUserSettings::Item(const QString& accessID) const {
  if (!IsLoaded()) return nullptr;
  for (int i = 0; i < ui_.lvwAccess->count(); ++i)
    if (ui_.lvwAccess->item(i)->data(Qt::UserRole).toString().compare(accessID, Qt::CaseInsensitive) == 0)
      return ui_.lvwAccess->item(i);
  return nullptr;
}

// A user of the accounting program is chosen only once their rights have
// been read whole: a failure leaves the form with no user chosen, so Save
// cannot write a half-read set over the stored one.
void frmUserSettings::txtUserID_Validate(bool& cancel) {
  const QString userID = ui_.txtUserID->text();
  const db::Recordset rs = DBConnection().Call(QStringLiteral("sp_CheckUser"), {userID});
  if (rs.Eof()) {
    forms::MsgBox(QStringLiteral("User does not have Accounting access."), forms::vbCritical);
    cancel = true;
    return;
  }
  const QString name = rs.Text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                       rs.Text(QStringLiteral("FirstName")) + u' ' + rs.Text(QStringLiteral("MiddleName"));
  // What is stored is read before what is shown: a save by another
  // administrator in between is then refused rather than lost.
  database::LoadedRecord stored =
      clsUserAccess::StoredRights(DBConnection(), userID, QStringLiteral("Ignore to see the changes."));
  const QList<QPair<QString, bool>> rights = LoadUserAccess(userID);
  loaded_ = std::move(stored);
  ui_.txtUser->setText(name);
  ui_.txtUserID->setEnabled(false);
  ui_.lvwAccess->setEnabled(true);
  ShowTicks(rights);
}

QList<QPair<QString, bool>> frmUserSettings::LoadUserAccess(const QString& userID) {
  try {
    const db::Recordset rs = DBConnection().Call(QStringLiteral("sp_Load_UserAccess"), {userID});
    QList<QPair<QString, bool>> rights;
    for (const db::Row& r : rs.Rows()) {
      if (r.value(0).isNull() || r.value(1).isNull())
        throw AppError(errInvalidArgument, QStringLiteral("Orvanta.frmUserSettings"),
                       QStringLiteral("Invalid use of Null"));
      rights.append({r.value(0).toString(), r.value(1).toLongLong() != 0});
    }
    return rights;
  }
  ORV_CATCH_RETHROW("frmUserSettings", "LoadUserAccess")
}

// Ticks the items of the user's rights; an id the list does not offer gets
// an item of its own, shown and saved back as it was.
void frmUserSettings::ShowTicks(const QList<QPair<QString, bool>>& rights) {
  for (const auto& [id, allowed] : rights) {
    QListWidgetItem* item = Item(id);
    if (!item) {
      item = new QListWidgetItem(id, ui_.lvwAccess);
      item->setData(Qt::UserRole, id);
      item->setData(kUnlistedRole, true);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      item->setToolTip(QStringLiteral("Not in the list of access types; kept as it is."));
    }
    item->setCheckState(allowed ? Qt::Checked : Qt::Unchecked);
  }
}

void frmUserSettings::SetTicks(bool ticked) {
  for (int i = 0; i < ui_.lvwAccess->count(); ++i)
    ui_.lvwAccess->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void frmUserSettings::cmdSave_Click() {
  // Nothing to save before a user is chosen: back to the user id.
  if (ui_.txtUserID->isEnabled()) {
    ui_.txtUserID->setFocus();
    return;
  }
  const QString userID = ui_.txtUserID->text();
  QList<QPair<QString, bool>> rights;
  for (int i = 0; i < ui_.lvwAccess->count(); ++i) {
    const QListWidgetItem* item = ui_.lvwAccess->item(i);
    rights.append({item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked});
  }
  clsUserAccess::SaveSettings(DBConnection(), userID, rights, loaded_);
  forms::MsgBox(QStringLiteral("Access restrictions has been set."), forms::vbInformation);
  // User ids compare as the database compares them: without regard to case.
  if (CurrentUser && userID.compare(CurrentUser->EmployeeCode(), Qt::CaseInsensitive) == 0 && UserAccess)
    UserAccess->LoadSettings(CurrentUser->EmployeeCode());
  ClearForm();
}

void frmUserSettings::cmdAdminCode_Click() { forms::instance<frmAdminCode>().ShowModal(window()); }

void frmUserSettings::ClearForm() {
  loaded_ = {};
  ui_.txtUserID->clear();
  ui_.txtUser->clear();
  for (int i = ui_.lvwAccess->count() - 1; i >= 0; --i)
    if (ui_.lvwAccess->item(i)->data(kUnlistedRole).toBool()) delete ui_.lvwAccess->takeItem(i);
  SetTicks(false);
  ui_.lvwAccess->setEnabled(false);
  ui_.txtUserID->setEnabled(true);
  ui_.txtUserID->setFocus();
}

}  // namespace orv::app
