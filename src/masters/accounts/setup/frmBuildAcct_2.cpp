/*
 * Edits one row of ACCTCODE in a modal window, carrying it from the database to the controls and
 * back. Form_Load either reads the stored account through LoadAcct or prepares an empty one under
 * the caller's group. While the user works, the focus checks and the lookup buttons fill in codes
 * and their names, and edits raise changed_ unless loading_ is set. Save gathers the controls into
 * one AccountEntry, together with the record read at load time, and leaves the writing to
 * saveAccount. written_ has to be set before Unload, because the caller asks Changed() once the
 * window has closed.
 */
#include "masters/accounts/setup/frmBuildAcct_2.h"

#include "masters/accounts/setup/ChartTypes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/accounts/ChartSave.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/accounts/clsGLGroup.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::masters {

using forms::MsgBox;

namespace {

// Handed to LoadedRecord::read as advice for the user. It names this window's Ignore button, so
// the two texts must change together.
const QString kSeeChanges = QStringLiteral("Ignore to see the changes.");

// Asks only whether a row exists. The code is trimmed first, so "4000 " finds the account 4000. It
// serves the focus check on a new code and, after a failed insert, the search for the cause.
bool accountOnFile(db::Connection& c, const QString& code) {
  return !c.OpenRecordset(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), db::Params{code.trimmed()}).Eof();
}

}  // namespace

frmBuildAcct_2::frmBuildAcct_2() : Form(QStringLiteral("frmBuildAcct_2")) {}

void frmBuildAcct_2::buildControls(QWidget* w) {
  // Drops pointers to the controls of an earlier window before the new ones are filled in. The
  // window owns the controls; ui_ only points at them.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("GL Accounts"));
  auto* outer = new QHBoxLayout(w);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  // The row moves on only with the last cell of each line (row++). The label and the other cells
  // must be added before that one, or they land a line lower.
  int row = 0;
  auto label = [&](const QString& text) { grid->addWidget(new QLabel(text, w), row, 0); };

  label(QStringLiteral("Group (Sched.)"));
  ui_.txtGroup = forms::NewControl<QLineEdit>(w, "txtGroup");
  ui_.cmdGroup = forms::NewButton(w, "cmdGroup", QStringLiteral("..."));
  ui_.lblSchedule = forms::NewControl<QLabel>(w, "lblSchedule");
  grid->addWidget(ui_.txtGroup, row, 1);
  grid->addWidget(ui_.cmdGroup, row, 2);
  grid->addWidget(ui_.lblSchedule, row++, 3);

  label(QStringLiteral("Account Code"));
  ui_.txtAcctCode = forms::NewControl<QLineEdit>(w, "txtAcctCode");
  grid->addWidget(ui_.txtAcctCode, row++, 1);

  label(QStringLiteral("Description"));
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  grid->addWidget(ui_.txtDescription, row++, 1, 1, 3);

  label(QStringLiteral("Budget Category"));
  ui_.cboBudget = forms::NewControl<QComboBox>(w, "cboBudget");
  grid->addWidget(ui_.cboBudget, row++, 1);

  label(QStringLiteral("Status"));
  // The two options are children of this frame, and Qt makes radio buttons with the same parent
  // exclude each other. Moved elsewhere, they could lose that pairing.
  ui_.fraFrame4 = forms::NewControl<QGroupBox>(w, "fraFrame4");
  auto* status = new QHBoxLayout(ui_.fraFrame4);
  ui_.optPosting = forms::NewControl<QRadioButton>(ui_.fraFrame4, "optPosting");
  ui_.optPosting->setText(QStringLiteral("Posting"));
  ui_.optReportingOnly = forms::NewControl<QRadioButton>(ui_.fraFrame4, "optReportingOnly");
  ui_.optReportingOnly->setText(QStringLiteral("Reporting Only"));
  status->addWidget(ui_.optPosting);
  status->addWidget(ui_.optReportingOnly);
  grid->addWidget(ui_.fraFrame4, row++, 1, 1, 3);

  label(QStringLiteral("Vendor ID"));
  ui_.txtVendorID = forms::NewControl<QLineEdit>(w, "txtVendorID");
  ui_.cmdVend = forms::NewButton(w, "cmdVend", QStringLiteral("..."));
  ui_.lblCompany = forms::NewControl<QLabel>(w, "lblCompany");
  grid->addWidget(ui_.txtVendorID, row, 1);
  grid->addWidget(ui_.cmdVend, row, 2);
  grid->addWidget(ui_.lblCompany, row++, 3);

  label(QStringLiteral("Subsidiary"));
  ui_.cboSubsidiary = forms::NewControl<QComboBox>(w, "cboSubsidiary");
  grid->addWidget(ui_.cboSubsidiary, row++, 1);

  label(QStringLiteral("Default Dept"));
  ui_.txtDefaultDept = forms::NewControl<QLineEdit>(w, "txtDefaultDept");
  ui_.cmdDefaultDept = forms::NewButton(w, "cmdDefaultDept", QStringLiteral("..."));
  ui_.lblDefaultDept = forms::NewControl<QLabel>(w, "lblDefaultDept");
  grid->addWidget(ui_.txtDefaultDept, row, 1);
  grid->addWidget(ui_.cmdDefaultDept, row, 2);
  grid->addWidget(ui_.lblDefaultDept, row++, 3);

  auto* buttons = new QVBoxLayout;
  ui_.cmdOpt_0 = forms::NewButton(w, "cmdOpt_0", QStringLiteral("&Save"));
  ui_.cmdDelete = forms::NewButton(w, "cmdDelete", QStringLiteral("&Delete"));
  ui_.cmdOpt_1 = forms::NewButton(w, "cmdOpt_1", QStringLiteral("&Ignore"));
  for (QPushButton* b : {ui_.cmdOpt_0, ui_.cmdDelete, ui_.cmdOpt_1}) buttons->addWidget(b);
  buttons->addStretch();
  outer->addLayout(buttons);

  auto* validation = new forms::FocusValidation(w, name());
  validation->onValidate(ui_.txtAcctCode, [this](bool& cancel) { txtAcctCode_Validate(cancel); });
  validation->onValidate(ui_.txtGroup, [this](bool& cancel) { txtGroup_Validate(cancel); });
  validation->onValidate(ui_.txtVendorID, [this](bool& cancel) { txtVendorID_Validate(cancel); });
  validation->onValidate(ui_.txtDefaultDept, [this](bool& cancel) { txtDefaultDept_Validate(cancel); });
  // Ignore is exempt from the focus checks; otherwise a code that fails its check would keep the
  // user from leaving the window.
  validation->setCausesValidation(ui_.cmdOpt_1, false);

  // Enter moves on; every edit marks the account as changed.
  for (QLineEdit* box : {ui_.txtAcctCode, ui_.txtDescription, ui_.txtGroup, ui_.txtDefaultDept, ui_.txtVendorID}) {
    forms::EnterMovesOn(box);
    // textChanged also fires when code calls setText. Filling the boxes during loading must
    // therefore be masked by loading_, while a vendor or department set by a lookup button rightly
    // counts as a change.
    on(box, &QLineEdit::textChanged, box->objectName() + QStringLiteral("_Change"),
       [this] { if (!loading_) changed_ = true; });
  }
  // currentIndexChanged fires for choices made by code as well as by the user, so the same mask is
  // needed here and for the options below.
  for (QComboBox* list : {ui_.cboBudget, ui_.cboSubsidiary})
    on(list, &QComboBox::currentIndexChanged, list->objectName() + QStringLiteral("_Click"),
       [this] { if (!loading_) changed_ = true; });
  for (QRadioButton* option : {ui_.optPosting, ui_.optReportingOnly})
    on(option, &QRadioButton::toggled, option->objectName() + QStringLiteral("_Click"),
       [this] { if (!loading_) changed_ = true; });

  on(ui_.cmdVend, &QPushButton::clicked, QStringLiteral("cmdVend_Click"), [this] { cmdVend_Click(); });
  on(ui_.cmdDefaultDept, &QPushButton::clicked, QStringLiteral("cmdDefaultDept_Click"),
     [this] { cmdDefaultDept_Click(); });
  on(ui_.cmdOpt_0, &QPushButton::clicked, QStringLiteral("cmdOpt_0_Click"), [this] { cmdOpt_0_Click(); });
  on(ui_.cmdDelete, &QPushButton::clicked, QStringLiteral("cmdDelete_Click"), [this] { cmdDelete_Click(); });
  on(ui_.cmdOpt_1, &QPushButton::clicked, QStringLiteral("cmdOpt_1_Click"), [this] { cmdOpt_1_Click(); });
}

void frmBuildAcct_2::Form_Load() {
  // Stays set until all controls are filled, so that the handlers made in buildControls do not
  // take the loading for edits.
  loading_ = true;
  loaded_ = {};
  loadedMaster_.clear();
  // Cleared at each load, so Changed() speaks only of the latest showing.
  written_ = false;
  // The order matters: Save stores the index as the number, so the first entry must stand for 0
  // and the second for 1.
  ui_.cboSubsidiary->addItems({QStringLiteral("0 - NONE"), QStringLiteral("1 - DEPARTMENTS")});
  // A new account has no departments unless the user says so.
  ui_.cboSubsidiary->setCurrentIndex(0);
  ui_.optPosting->setChecked(true);
  // The code identifies the stored row, so it is locked for an existing account. Delete is offered
  // only here, since a new account has nothing on file to delete.
  if (!isNew()) {
    ui_.txtAcctCode->setText(code_);
    ui_.txtAcctCode->setEnabled(false);
    ui_.cmdDelete->setVisible(true);
    LoadAcct();
  } else {
    ui_.cmdDelete->setVisible(false);
    // The caller has already settled the group of a new account. It is shown with its name and
    // locked, which is why txtGroup_Validate skips new accounts.
    ui_.txtGroup->setText(groupCode_);
    ui_.lblSchedule->setText(GetGroupName(groupCode_));
    ui_.txtGroup->setEnabled(false);
    ui_.cmdGroup->setEnabled(false);
    ui_.txtAcctCode->clear();
    ui_.txtAcctCode->setEnabled(true);
    ui_.txtAcctCode->setFocus();
  }
  loading_ = false;
  changed_ = false;
}

// What is stored is read before what is shown: a save by another user in
// between is then refused rather than lost.
void frmBuildAcct_2::LoadAcct() {
  // saveAccount gets this record back through AccountEntry. For a new account it stays as
  // Form_Load cleared it.
  loaded_ = database::LoadedRecord::read(app::DBConnection(), {accountRecord(ui_.txtAcctCode->text())},
                                         kSeeChanges);
  // If no row comes back, the code stays in its box and the other fields keep the state Form_Load
  // gave them.
  const db::Recordset rs = app::DBConnection().Call(QStringLiteral("sp_Load_Acct"), {ui_.txtAcctCode->text()});
  if (!rs.Eof()) {
    ui_.txtAcctCode->setText(rs.Text(QStringLiteral("Code")));
    ui_.txtDescription->setText(rs.Text(QStringLiteral("Description")));
    ui_.txtGroup->setText(rs.Text(QStringLiteral("GLGroup")));
    ui_.lblSchedule->setText(rs.Text(QStringLiteral("GLDescription")));
    // Text other than blanks in Mast_Dept means Reporting Only: "MAS" selects that option, while
    // an empty value or spaces select Posting.
    loadedMaster_ = rs.Text(QStringLiteral("Mast_Dept"));
    (loadedMaster_.trimmed().isEmpty() ? ui_.optPosting : ui_.optReportingOnly)->setChecked(true);
    ui_.txtVendorID->setText(rs.Text(QStringLiteral("VendorID")));
    ui_.lblCompany->setText(rs.Text(QStringLiteral("Company")));
    // Only a stored 1 selects departments; another number, such as 2, shows as "0 - NONE".
    const qint64 subsidiary = rs.Int(QStringLiteral("Subsidiary"));
    ui_.cboSubsidiary->setCurrentIndex(subsidiary == 1 ? 1 : 0);
    ui_.txtDefaultDept->setText(rs.Text(QStringLiteral("DefaultDept")));
    ui_.lblDefaultDept->setText(rs.Text(QStringLiteral("DefaultDeptDesc")));
  }
}

// Looks the group up with Search and gives an empty name when it is not found, so an unknown group
// shows a blank label.
QString frmBuildAcct_2::GetGroupName(const QString& group) {
  clsGLGroup g;
  g.Search(group);
  return g.Found() ? g.Description() : QString();
}

void frmBuildAcct_2::txtAcctCode_Validate(bool& cancel) {
  // An empty code passes here so that the user can move through the box; cmdOpt_0_Click refuses it
  // at saving. An existing account would always find itself on file, hence the test for a new one.
  if (!isNew() || ui_.txtAcctCode->text().trimmed().isEmpty()) return;
  if (accountOnFile(app::DBConnection(), ui_.txtAcctCode->text())) {
    MsgBox(QStringLiteral("Account Code already exists!"), forms::vbInformation);
    cancel = true;
  }
}

// Matters only for existing accounts, whose group may be changed. An empty box passes and is
// caught by cmdOpt_0_Click; a group that fails its lookup cancels the move out of the box.
void frmBuildAcct_2::txtGroup_Validate(bool& cancel) {
  if (isNew() || ui_.txtGroup->text().isEmpty()) return;
  clsGLGroup group;
  if (!group.Validate(ui_.txtGroup->text())) {
    cancel = true;
    return;
  }
  // Code and name are both taken from the lookup object rather than from the typed text, so the
  // two belong to the same group.
  ui_.txtGroup->setText(group.GLGroup());
  ui_.lblSchedule->setText(group.Description());
}

// The vendor is optional, so an empty box passes. Otherwise the move is cancelled unless the
// lookup succeeds, and the box then takes the ID the lookup holds.
void frmBuildAcct_2::txtVendorID_Validate(bool& cancel) {
  if (ui_.txtVendorID->text().isEmpty()) return;
  clsVendor payee;
  if (!payee.Validate(ui_.txtVendorID->text(), QString())) {
    cancel = true;
    return;
  }
  ui_.txtVendorID->setText(payee.VendorID());
  ui_.lblCompany->setText(payee.Company());
}

// Works as the vendor check does: an empty department is allowed, and one that fails its lookup
// cancels the move.
void frmBuildAcct_2::txtDefaultDept_Validate(bool& cancel) {
  if (ui_.txtDefaultDept->text().isEmpty()) return;
  clsCostCenter dept;
  if (!dept.Validate(ui_.txtDefaultDept->text())) {
    cancel = true;
    return;
  }
  ui_.txtDefaultDept->setText(dept.Code());
  ui_.lblDefaultDept->setText(dept.Description());
}

// Runs the same lookup as the focus check, but with empty text. If it yields nothing, the vendor
// already shown stays as it was.
void frmBuildAcct_2::cmdVend_Click() {
  clsVendor payee;
  if (!payee.Validate(QString(), QString())) return;
  ui_.txtVendorID->setText(payee.VendorID());
  ui_.lblCompany->setText(payee.Company());
  ui_.txtVendorID->setFocus();
}

void frmBuildAcct_2::cmdDefaultDept_Click() {
  clsCostCenter dept;
  if (dept.Validate(QString())) {
    ui_.txtDefaultDept->setText(dept.Code());
    ui_.lblDefaultDept->setText(dept.Description());
  }
  // The focus goes to the box whether or not a department was found, unlike cmdVend_Click, which
  // leaves early.
  ui_.txtDefaultDept->setFocus();
}

void frmBuildAcct_2::cmdOpt_0_Click() {
  // The focus checks let empty boxes through, so a missing group or code has to be stopped here,
  // before anything is sent to the database.
  if (ui_.txtGroup->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please assign this account's Schedule Group."), forms::vbInformation);
    ui_.txtGroup->setFocus();
    return;
  }
  if (ui_.txtAcctCode->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("The account code must not be blank."), forms::vbInformation);
    return;
  }
  bool saved = false;
  try {
    saved = Save();
  } catch (...) {
    // Two users adding one code at once: the second insert fails on the
    // key once the first has committed. Say so as the window does.
    if (isNew() && accountOnFile(app::DBConnection(), ui_.txtAcctCode->text())) {
      MsgBox(QStringLiteral("Account Code already exists!"), forms::vbInformation);
      return;
    }
    // Errors with another cause, and every error on an existing account, go on unchanged to
    // whoever handles them.
    throw;
  }
  // Save has already told the user why and, for a deleted account, closed the window, so nothing
  // more may be done here.
  if (!saved) return;
  MsgBox(QStringLiteral("Successfully updated."), forms::vbInformation);
  written_ = true;
  Unload();
}

// The account and its payee in one save, which first looks again at what is
// on file: a new code another user saved meanwhile is refused, and an
// account another user deleted is not made again.
bool frmBuildAcct_2::Save() {
  AccountEntry e;
  e.isNew = isNew();
  e.code = ui_.txtAcctCode->text();
  e.description = ui_.txtDescription->text();
  e.budget = ui_.cboBudget->currentIndex() <= 0 ? QString() : ui_.cboBudget->currentText();
  e.reportingOnly = ui_.optReportingOnly->isChecked() ? QStringLiteral("MAS") : QString();
  e.group = ui_.txtGroup->text();
  // With nothing selected the index is -1, which qMax turns into "0"; the second entry gives "1".
  e.subsidiary = QString::number(qMax(0, ui_.cboSubsidiary->currentIndex()));
  e.defaultDept = app::ATrim(ui_.txtDefaultDept->text());
  e.vendorID = ui_.txtVendorID->text();
  e.loaded = loaded_;
  switch (saveAccount(app::DBConnection(), e)) {
    case ChartSaveOutcome::Saved:
      return true;
    case ChartSaveOutcome::TakenMeanwhile:
      MsgBox(QStringLiteral("Account Code already exists!"), forms::vbInformation);
      ui_.txtAcctCode->setFocus();
      return false;
    case ChartSaveOutcome::DeletedMeanwhile:
      MsgBox(QStringLiteral("Account Code ") + e.code.trimmed() + QStringLiteral(" was deleted by another user. It was not saved."),
             forms::vbExclamation);
      // Nothing was saved, but the account is gone from the file. written_ is set all the same so
      // that the caller reads the chart again.
      written_ = true;
      Unload();
      return false;
  }
  // An outcome not named above counts as not saved, which keeps the window open.
  return false;
}

void frmBuildAcct_2::cmdDelete_Click() {
  const QString code = app::ATrim(ui_.txtAcctCode->text());
  // The helper gets the name of the checking procedure and the statement to run. When it returns
  // false the window stays open and written_ is left alone.
  if (!deleteUnusedCode(code, QStringLiteral("sp_VerifyAcct"), QStringLiteral("DELETE FROM ACCTCODE WHERE Code = ?")))
    return;
  written_ = true;
  Unload();
}

// Asks only when something changed and a code is present, so a new account still without a code
// closes at once. No is the default button, and only Yes closes the window. written_ is not
// touched.
void frmBuildAcct_2::cmdOpt_1_Click() {
  if (changed_ && !ui_.txtAcctCode->text().trimmed().isEmpty() &&
      MsgBox(QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
             forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2, QStringLiteral("Warning")) != forms::vbYes)
    return;
  Unload();
}

}  // namespace orv::masters
