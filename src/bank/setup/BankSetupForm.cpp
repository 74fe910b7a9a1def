/*
 * Lists, loads, edits and saves banks for two windows that differ in their table, their save
 * procedure and whether they have a check printing file. LoadFile fills the boxes and keeps the
 * row's version; the small getters at the end read the boxes back for CheckFields and for each
 * window's Save_Routine. The GL code can come from typing or from the look-up button, and both
 * ways end with the code and title that clsAccount gives. A missing file box is a null
 * ui_.txtFileName, which the shared code tests before using it.
 */
#include "bank/setup/BankSetupForm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "masters/accounts/clsAccount.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/StoredText.h"
#include "ui/modReports.h"

namespace orv::bank {
namespace {

ui::SetupTabForm::Design bankSetupDesign() {
  ui::SetupTabForm::Design d;
  d.caption = QStringLiteral("Bank Accounts");
  d.heading = QStringLiteral("Bank Accounts File");
  // ListRows must give its texts in this order.
  d.columns = {{QStringLiteral("Description"), 3600}, {QStringLiteral("Code"), 800}, {QStringLiteral("Account"), 1800}};
  d.initialSortColumn = 0;
  return d;
}

// Shown in the title box when a loaded bank's account is not found.
const QString kBankSetupInvalidCode = QStringLiteral("<< Invalid Code >>");

// Active only for the status "A" exactly: "a" or anything else is inactive.
bool bankSetupActive(const QString& status) { return status == QStringLiteral("A"); }

}  // namespace

BankSetupForm::BankSetupForm(QString name, bool withCheckFile)
    : SetupTabForm(std::move(name), bankSetupDesign()), withCheckFile_(withCheckFile) {}

void BankSetupForm::buildEditControls(QWidget* w, QFormLayout* rows) {
  // Resets the pointers to null. txtFileName stays null in a window without a check file, and
  // LoadFile, CheckFields and CheckFile rely on that.
  ui_ = {};
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  rows->addRow(QStringLiteral("Description"), ui_.txtDescription);
  forms::EnterMovesOn(ui_.txtDescription);
  watchEdits(ui_.txtDescription);

  auto* glRow = new QHBoxLayout;
  ui_.txtGLBank = forms::NewControl<QLineEdit>(w, "txtGLBank");
  ui_.cmdGLBank = forms::NewButton(w, "cmdGLBank", QStringLiteral("..."));
  ui_.txtGLBankDesc = forms::NewControl<QLineEdit>(w, "txtGLBankDesc");
  ui_.txtGLBankDesc->setReadOnly(true);
  // The title is filled from the account look-up only, so the box takes neither typing nor focus.
  ui_.txtGLBankDesc->setFocusPolicy(Qt::NoFocus);
  glRow->addWidget(ui_.txtGLBank);
  glRow->addWidget(ui_.cmdGLBank);
  glRow->addWidget(ui_.txtGLBankDesc, 1);
  rows->addRow(QStringLiteral("GL Code"), glRow);
  forms::EnterMovesOn(ui_.txtGLBank);
  watchEdits(ui_.txtGLBank);
  validation()->onValidate(ui_.txtGLBank, [this](bool& cancel) { txtGLBank_Validate(cancel); });
  on(ui_.cmdGLBank, &QPushButton::clicked, QStringLiteral("cmdGLBank_Click"), [this] { cmdGLBank_Click(); });

  // ClearFields leaves this box alone, but code that reads or fills it must allow for its absence
  // in the deposit banks' window.
  if (withCheckFile_) {
    auto* fileRow = new QHBoxLayout;
    ui_.txtFileName = forms::NewControl<QLineEdit>(w, "txtFileName");
    ui_.cmdFileName = forms::NewButton(w, "cmdFileName", QStringLiteral("..."));
    fileRow->addWidget(ui_.txtFileName, 1);
    fileRow->addWidget(ui_.cmdFileName);
    rows->addRow(QStringLiteral("Check printing file"), fileRow);
    watchEdits(ui_.txtFileName);
    on(ui_.cmdFileName, &QPushButton::clicked, QStringLiteral("cmdFileName_Click"), [this] { cmdFileName_Click(); });
  }

  ui_.chkActive = forms::NewControl<QCheckBox>(w, "chkActive");
  ui_.chkActive->setText(QStringLiteral("&Active"));
  ui_.chkActive->setChecked(true);
  rows->addRow(QString(), ui_.chkActive);
  watchEdits(ui_.chkActive);
}

QList<ui::SetupTabForm::ListRow> BankSetupForm::ListRows() {
  // A table name cannot be bound as a parameter, so it is put into the text; Table() returns a
  // fixed literal in each window.
  const db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT BankID, Description, Acct, Status FROM %1 ORDER BY BankID").arg(Table()));
  QList<ListRow> rows;
  for (const db::Row& r : rs.Rows()) {
    const auto text = [&](int i) { return db::Recordset::textOf(r.value(i)); };
    // The query's order differs from the list's. A row 7, Main, 1010, A gives the texts Main, 7,
    // 1010, then 7 as the code that LoadFile receives, and true for active.
    rows.append({{text(1), text(0), text(2)}, text(0), bankSetupActive(text(3))});
  }
  return rows;
}

// Returns false with the boxes untouched when the code is not a number, such as NEW, or when the
// table has no such bank.
bool BankSetupForm::LoadFile(const QString& code) {
  bool numeric = false;
  const qint64 id = code.trimmed().toLongLong(&numeric);
  if (!numeric) return false;
  const db::Recordset rs =
      db::DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE BankID = ?").arg(Table()), db::Params{id});
  if (rs.Eof()) return false;
  ui_.txtDescription->setText(rs.Text(QStringLiteral("Description")));
  ui_.txtGLBank->setText(rs.Text(QStringLiteral("Acct")));
  ShowAccountTitle(rs.Text(QStringLiteral("Acct")));
  ui_.chkActive->setChecked(bankSetupActive(rs.Text(QStringLiteral("Status"))));
  if (ui_.txtFileName) ui_.txtFileName->setText(rs.Text(QStringLiteral("ChkReportName")));
  // The counter as it was at loading, which the save procedure compares to notice a change made by
  // another user.
  setRowVersion(rs.Int(QStringLiteral("RowVersion")));
  return true;
}

// An unknown account does not stop the bank from loading. Its code stays in the GL box and the
// title box shows the invalid code text, so the user can correct it.
void BankSetupForm::ShowAccountTitle(const QString& code) {
  masters::clsAccount account;
  account.Search(code, QStringLiteral("ALL"));
  ui_.txtGLBankDesc->setText(account.Found() ? account.AccountTitle() : kBankSetupInvalidCode);
}

// A new bank starts blank and active; the check file is kept, as a bank of
// the same house usually prints on the same layout.
void BankSetupForm::ClearFields() {
  ui_.txtDescription->clear();
  ui_.txtGLBank->clear();
  ui_.txtGLBankDesc->clear();
  ui_.chkActive->setChecked(true);
}

void BankSetupForm::cmdGLBank_Click() {
  masters::clsAccount account;
  // Without a chosen account both boxes stay as they were and the record is not marked as changed.
  if (!account.Validate(ui_.txtGLBank->text().trimmed(), QStringLiteral("ALL"))) return;
  ui_.txtGLBank->setText(account.AccountCode());
  ui_.txtGLBankDesc->setText(account.AccountTitle());
  // setText does not emit textEdited as typing does, so the change is marked here.
  setChanged(true);
}

void BankSetupForm::txtGLBank_Validate(bool& cancel) {
  // An empty code may be left, so the user can move about the window; CheckFields refuses it at
  // the save.
  if (ui_.txtGLBank->text().trimmed().isEmpty()) {
    ui_.txtGLBankDesc->clear();
    return;
  }
  masters::clsAccount account;
  if (!account.Validate(ui_.txtGLBank->text(), QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  // The account's own code replaces the typed text, so the box and its title belong to the same
  // account.
  ui_.txtGLBank->setText(account.AccountCode());
  ui_.txtGLBankDesc->setText(account.AccountTitle());
}

// Only the file's name is kept: at print time the report folders are
// searched for it.
void BankSetupForm::cmdFileName_Click() {
  const QString current = ui_.txtFileName->text().trimmed();
  // The file box opens at the current file's path, or at that of the standard layout when none is
  // entered.
  const QString path = ui::ReportPath(current.isEmpty() ? QStringLiteral("ChkPrinting_Bank.rpt") : current);
  const QString chosen = forms::OpenFileBox(QStringLiteral("Check file name"), path, QStringLiteral("*.rpt"));
  if (chosen.isEmpty()) return;
  // Choosing C:/Reports/Chk.rpt stores Chk.rpt.
  ui_.txtFileName->setText(QFileInfo(chosen).fileName());
  setChanged(true);
}

// Save needs a bank loaded from the list or started with Add, a description
// and an account (the database refuses the same).
bool BankSetupForm::CheckFields() {
  if (codeBox()->text().trimmed().isEmpty() || CodeTag().isEmpty() || Description().trimmed().isEmpty() ||
      Account().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return false;
  }
  // This runs in both windows. Without a file box CheckFile() gives an empty text, and there is no
  // box to take the focus, hence the null test below.
  if (!text::isBareFileName(CheckFile())) {
    forms::MsgBox(text::bareFileNameMessage(QStringLiteral("The check printing file")), forms::vbExclamation);
    if (ui_.txtFileName) ui_.txtFileName->setFocus();
    return false;
  }
  return true;
}

QString BankSetupForm::Description() const { return ui_.txtDescription->text(); }
QString BankSetupForm::Account() const { return ui_.txtGLBank->text().trimmed(); }
QString BankSetupForm::Status() const {
  return ui_.chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I");
}
QString BankSetupForm::CheckFile() const { return ui_.txtFileName ? ui_.txtFileName->text().trimmed() : QString(); }

QString BankSetupForm::SavedMessage() const { return QStringLiteral("Banks updated."); }

QWidget* BankSetupForm::FirstField() const { return ui_.txtDescription; }

// The values go by position and must keep the order of the procedure's parameters. For a new bank
// the code box holds NEW, and the database gives the number.
void frmBuildBank::Save_Routine() {
  db::DBConnection().Call(QStringLiteral("sp_Update_Bank"),
                          {codeBox()->text(), Description(), Account(), Status(), CheckFile(), SentRowVersion()});
}

// The same values in the same order, but without the check file, which these banks do not have.
void frmBuildBankDeposit::Save_Routine() {
  db::DBConnection().Call(QStringLiteral("BILLING..spCash_UpdateBank"),
                          {codeBox()->text(), Description(), Account(), Status(), SentRowVersion()});
}

}  // namespace orv::bank
