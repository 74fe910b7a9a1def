#include "app/frmUserSettings.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/clsUserAccess.h"
#include "app/frmAdminCode.h"
#include "platform/forms/Controls.h"
#include "app/module1.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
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
  w->setWindowTitle(QStringLiteral("Data Entry"));
  auto* layout = new QVBoxLayout(w);
  auto* heading = new QLabel(QStringLiteral("User Settings"), w);
  heading->setObjectName(QStringLiteral("lblHeading"));
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  heading->setFont(big);
  layout->addWidget(heading);

  auto* fields = new QFormLayout;
  auto* txtUserID = new QLineEdit(w);
  txtUserID->setObjectName(QStringLiteral("txtUserID"));
  auto* txtUser = new QLineEdit(w);
  txtUser->setObjectName(QStringLiteral("txtUser"));
  txtUser->setReadOnly(true);
  txtUser->setFocusPolicy(Qt::NoFocus);
  fields->addRow(QStringLiteral("User ID"), txtUserID);
  fields->addRow(QStringLiteral("User"), txtUser);
  layout->addLayout(fields);

  auto* lvwAccess = new QListWidget(w);
  lvwAccess->setObjectName(QStringLiteral("lvwAccess"));
  lvwAccess->setMinimumHeight(260);
  layout->addWidget(lvwAccess);

  auto* row = new QHBoxLayout;
  auto* cmdGrant = forms::NewButton(w, "cmdGrant", QStringLiteral("&Grant All"));
  auto* cmdDeny = forms::NewButton(w, "cmdDeny", QStringLiteral("&Deny All"));
  auto* cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  auto* cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Ignore"));
  auto* cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  for (QPushButton* b : {cmdGrant, cmdDeny, cmdSave, cmdIgnore, cmdClose}) row->addWidget(b);
  layout->addLayout(row);
  auto* cmdAdminCode = forms::NewButton(w, "cmdAdminCode", QStringLiteral("Change &Administrator Code..."));
  auto* adminRow = new QHBoxLayout;
  adminRow->addStretch();
  adminRow->addWidget(cmdAdminCode);
  layout->addLayout(adminRow);

  auto* validation = new forms::FocusValidation(w, name());
  validation->onValidate(txtUserID, [this](bool& cancel) { txtUserID_Validate(cancel); });
  for (QPushButton* b : {cmdDeny, cmdIgnore, cmdClose, cmdAdminCode}) validation->setCausesValidation(b, false);

  on(txtUserID, &QLineEdit::returnPressed, QStringLiteral("txtUserID_KeyPress"),
     [] { forms::SendKeys(QStringLiteral("{Tab}")); });
  on(cmdGrant, &QPushButton::clicked, QStringLiteral("cmdGrant_Click"), [this] { SetTicks(true); });
  on(cmdDeny, &QPushButton::clicked, QStringLiteral("cmdDeny_Click"), [this] { SetTicks(false); });
  on(cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { ClearForm(); });
  on(cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  on(cmdAdminCode, &QPushButton::clicked, QStringLiteral("cmdAdminCode_Click"), [this] { cmdAdminCode_Click(); });
}

void frmUserSettings::Form_Load() {
  auto* list = control<QListWidget>(QStringLiteral("lvwAccess"));
  list->clear();
  const db::Recordset rs =
      DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM ACCESSTYPES ORDER BY Sequence"));
  for (const db::Row& r : rs.Rows()) {
    const int seq = rs.FieldIndex(QStringLiteral("Sequence"));
    if (r.value(seq).isNull()) continue;
    auto* item = new QListWidgetItem(r.value(rs.FieldIndex(QStringLiteral("Description"))).toString(), list);
    item->setData(Qt::UserRole, r.value(rs.FieldIndex(QStringLiteral("AccessID"))).toString());
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  list->setEnabled(false);
  control(QStringLiteral("txtUserID"))->setFocus();
}

QListWidgetItem* frmUserSettings::Item(const QString& accessID) const {
  auto* list = control<QListWidget>(QStringLiteral("lvwAccess"));
  if (!list) return nullptr;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toString() == accessID) return list->item(i);
  return nullptr;
}

void frmUserSettings::txtUserID_Validate(bool& cancel) {
  auto* txtUserID = control<QLineEdit>(QStringLiteral("txtUserID"));
  const QString userID = txtUserID->text();
  const db::Recordset rs = DBConnection().Call(QStringLiteral("sp_CheckUser"), {userID});
  if (rs.Eof()) {
    forms::MsgBox(QStringLiteral("User does not have Accounting access."), forms::vbCritical);
    cancel = true;
    return;
  }
  control<QLineEdit>(QStringLiteral("txtUser"))
      ->setText(rs.Text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.Text(QStringLiteral("FirstName")) +
                u' ' + rs.Text(QStringLiteral("MiddleName")));
  txtUserID->setEnabled(false);
  control(QStringLiteral("lvwAccess"))->setEnabled(true);
  LoadUserAccess(userID);
}

void frmUserSettings::LoadUserAccess(const QString& userID) {
  try {
    auto* list = control<QListWidget>(QStringLiteral("lvwAccess"));
    const db::Recordset rs = DBConnection().Call(QStringLiteral("sp_Load_UserAccess"), {userID});
    for (const db::Row& r : rs.Rows()) {
      if (r.value(0).isNull() || r.value(1).isNull())
        throw AppError(errInvalidArgument, QStringLiteral("Orvanta.frmUserSettings"),
                       QStringLiteral("Invalid use of Null"));
      const QString id = r.value(0).toString();
      QListWidgetItem* item = Item(id);
      if (!item) {
        item = new QListWidgetItem(id, list);
        item->setData(Qt::UserRole, id);
        item->setData(kUnlistedRole, true);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setToolTip(QStringLiteral("Not in the list of access types; kept as it is."));
      }
      item->setCheckState(r.value(1).toLongLong() != 0 ? Qt::Checked : Qt::Unchecked);
    }
  }
  ORV_CATCH_RETHROW("frmUserSettings", "LoadUserAccess")
}

void frmUserSettings::SetTicks(bool ticked) {
  auto* list = control<QListWidget>(QStringLiteral("lvwAccess"));
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void frmUserSettings::cmdSave_Click() {
  auto* txtUserID = control<QLineEdit>(QStringLiteral("txtUserID"));
  // Nothing to save before a user is chosen: back to the user id.
  if (txtUserID->isEnabled()) {
    txtUserID->setFocus();
    return;
  }
  const QString userID = txtUserID->text();
  auto* list = control<QListWidget>(QStringLiteral("lvwAccess"));
  {
    // All of the user's rows or none: a failure keeps the old rights.
    db::Transaction tx(DBConnection());
    DBConnection().Execute(QStringLiteral("DELETE FROM ACCESS WHERE UserID = ?"), db::Params{userID});
    db::Statement insert(DBConnection(),
                         QStringLiteral("INSERT INTO ACCESS (UserID, AccessID, CanAccess) VALUES (?, ?, ?)"));
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      insert.Execute(db::Params{userID, item->data(Qt::UserRole).toString(),
                                item->checkState() == Qt::Checked ? 1 : 0});
    }
    tx.commit();
  }
  forms::MsgBox(QStringLiteral("Access restrictions has been set."), forms::vbInformation);
  // User ids compare as the database compares them: without regard to case.
  if (CurrentUser && userID.compare(CurrentUser->EmployeeCode(), Qt::CaseInsensitive) == 0 && UserAccess)
    UserAccess->LoadSettings(CurrentUser->EmployeeCode());
  ClearForm();
}

void frmUserSettings::cmdAdminCode_Click() { forms::instance<frmAdminCode>().ShowModal(window()); }

void frmUserSettings::ClearForm() {
  auto* txtUserID = control<QLineEdit>(QStringLiteral("txtUserID"));
  txtUserID->clear();
  control<QLineEdit>(QStringLiteral("txtUser"))->clear();
  auto* list = control<QListWidget>(QStringLiteral("lvwAccess"));
  for (int i = list->count() - 1; i >= 0; --i)
    if (list->item(i)->data(kUnlistedRole).toBool()) delete list->takeItem(i);
  SetTicks(false);
  list->setEnabled(false);
  txtUserID->setEnabled(true);
  txtUserID->setFocus();
}

}  // namespace orv::app
