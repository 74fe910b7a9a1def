/*
 * Shows the withholding tax codes of table WTAXCODE as a list and lets a user add or change one on
 * the edit tab. The controls must be built before Form_Load, which sizes them from the stored
 * procedure's parameters and settles glShown_ before it runs the base load. ListRows, LoadFile and
 * Save_Routine follow glShown_, so the account is queried, filled in and sent under the same
 * condition. LoadFile hands the row's version to the base form, and Save_Routine sends the base's
 * SentRowVersion() with the data. The checks on leaving a box let blanks pass; CheckFields refuses
 * the required ones before a save.
 */
#include "masters/payees/setup/frmTaxAccountCode.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "masters/payees/data/SetupRules.h"
#include "masters/accounts/clsAccount.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/StoredText.h"

namespace orv::masters {
namespace {

// Form_Load reads the box sizes from this procedure and Save_Routine calls it, so the limits match
// the parameters that receive the texts.
const QString kProcedure = QStringLiteral("sp_Update_TaxAcctCode");
// Counts from zero into the design's columns and must match the place of GLCode in the rows that
// ListRows builds.
constexpr int kGLColumn = 3;

ui::SetupTabForm::Design taxAccountCodeDesign() {
  ui::SetupTabForm::Design d;
  d.caption = QStringLiteral("Tax Account Codes");
  d.heading = QStringLiteral("Tax Account Codes");
  d.editTab = QStringLiteral("Edit/Add");
  d.searchLabel = QStringLiteral("SEARCH :");
  d.codeLabel = QStringLiteral("Code :");
  // The GL column is declared whatever the setting, with width 0; Form_Load hides or shows it by
  // glShown_, so the column indexes stay the same.
  d.columns = {{QStringLiteral("Code"), 1000},
               {QStringLiteral("Description"), 3600},
               {QStringLiteral("Percentage"), 1000},
               {QStringLiteral("GL"), 0}};
  d.newCodeText.clear();  // the user types the code
  d.legend = false;
  d.hasDelete = false;
  return d;
}

}  // namespace

frmTaxAccountCode::frmTaxAccountCode() : SetupTabForm(QStringLiteral("frmTaxAccountCode"), taxAccountCodeDesign()) {}

void frmTaxAccountCode::buildEditControls(QWidget* w, QFormLayout* rows) {
  // Drops the pointers of an earlier build, so that none is left pointing at a control of that
  // build.
  ui_ = {};
  ui_.rows = rows;
  ui_.txtDescription = forms::NewControl<QPlainTextEdit>(w, "txtDescription");
  // Without this, Tab would put a tab character into the description instead of moving to the next
  // box.
  ui_.txtDescription->setTabChangesFocus(true);
  ui_.txtDescription->setMaximumHeight(70);
  rows->addRow(QStringLiteral("Description :"), ui_.txtDescription);

  auto* percentRow = new QHBoxLayout;
  ui_.txtPercent = forms::NewControl<QLineEdit>(w, "txtPercent");
  percentRow->addWidget(ui_.txtPercent);
  percentRow->addWidget(new QLabel(QStringLiteral("%"), w));
  percentRow->addStretch();
  rows->addRow(QStringLiteral("Percentage :"), percentRow);

  // One widget holds the code box, the button and the title, so that Form_Load can hide the whole
  // form row in one step.
  ui_.fraGL = forms::NewControl<QWidget>(w, "fraGL");
  auto* glRow = new QHBoxLayout(ui_.fraGL);
  glRow->setContentsMargins(0, 0, 0, 0);
  ui_.txtGLCode = forms::NewControl<QLineEdit>(ui_.fraGL, "txtGLCode");
  ui_.cmdGL = forms::NewButton(ui_.fraGL, "cmdGL", QStringLiteral("..."));
  // The button takes no focus: pressed from the GL code box it looks the
  // typed account up itself, without the box's own check first.
  ui_.cmdGL->setFocusPolicy(Qt::NoFocus);
  ui_.txtGLDesc = forms::NewControl<QLineEdit>(ui_.fraGL, "txtGLDesc");
  ui_.txtGLDesc->setReadOnly(true);
  ui_.txtGLDesc->setFocusPolicy(Qt::NoFocus);
  glRow->addWidget(ui_.txtGLCode);
  glRow->addWidget(ui_.cmdGL);
  glRow->addWidget(ui_.txtGLDesc, 1);
  rows->addRow(QStringLiteral("GL Code :"), ui_.fraGL);
  ui_.lblDefault = forms::NewControl<QLabel>(w, "lblDefault");
  rows->addRow(QString(), ui_.lblDefault);

  // The description is left out because Enter starts a new line in a plain text box.
  forms::EnterMovesOn(codeBox());
  forms::EnterMovesOn(ui_.txtPercent);
  forms::EnterMovesOn(ui_.txtGLCode);
  // Watches the boxes a user types in. The account title is missing because it is read-only and
  // follows the GL code.
  for (QWidget* c : std::initializer_list<QWidget*>{codeBox(), ui_.txtDescription, ui_.txtPercent, ui_.txtGLCode})
    watchEdits(c);
  validation()->onValidate(codeBox(), [this](bool& cancel) { txtCode_Validate(cancel); });
  validation()->onValidate(ui_.txtPercent, [this](bool& cancel) { txtPercent_Validate(cancel); });
  validation()->onValidate(ui_.txtGLCode, [this](bool& cancel) { txtGLCode_Validate(cancel); });
  on(ui_.cmdGL, &QPushButton::clicked, QStringLiteral("cmdGL_Click"), [this] { cmdGL_Click(); });
  on(ui_.txtDescription, &QPlainTextEdit::textChanged, QStringLiteral("txtDescription_Change"),
     [this] { txtDescription_Change(); });
}

void frmTaxAccountCode::Form_Load() {
  // The boxes take no more than the procedure's parameters hold.
  const db::Command command(db::DBConnection(), kProcedure);
  codeBox()->setMaxLength(command.Size(QStringLiteral("@TAXCODE")));
  ui_.txtGLCode->setMaxLength(command.Size(QStringLiteral("@GLCODE")));
  // QPlainTextEdit has no maximum length of its own, so the size is kept for txtDescription_Change
  // to apply.
  descriptionSize_ = command.Size(QStringLiteral("@DESCRIPTION"));

  // Must be set before the base Form_Load below, so that any list or record it loads already
  // follows the setting.
  glShown_ = app::Parameters().EnableMultipleTaxCodes();
  ui_.rows->setRowVisible(ui_.fraGL, glShown_);
  ui_.rows->setRowVisible(ui_.lblDefault, glShown_);
  ui_.lblDefault->setText(QStringLiteral("Default: ") + app::WTax + QStringLiteral(" - ") +
                          app::GetAcctName(app::WTax, QString()));
  list()->setColumnHidden(kGLColumn, !glShown_);
  SetupTabForm::Form_Load();
}

void frmTaxAccountCode::LockCodeBox(bool lock) { forms::LockTextBox(codeBox(), lock); }

// The description takes at most the declared size: a longer paste is cut
// where it is typed, before anything is saved.
void frmTaxAccountCode::txtDescription_Change() {
  // A size of zero or less means that no limit is known, and the text is left alone.
  if (descriptionSize_ <= 0) return;
  const QString text = ui_.txtDescription->toPlainText();
  if (text.size() <= descriptionSize_) return;
  // Setting the text fires textChanged again and re-enters this method. The nested call ends at
  // the length test above, which relies on fitToSize returning a text within the limit.
  ui_.txtDescription->setPlainText(text::fitToSize(text, descriptionSize_));
  // Setting the text puts the cursor at the start; moving it to the end lets the user type on.
  ui_.txtDescription->moveCursor(QTextCursor::End);
}

QList<ui::SetupTabForm::ListRow> frmTaxAccountCode::ListRows() {
  // Sorts by the code from its fourth character on, as text: "ABC12" sorts under "12" and so comes
  // before "AAA20", while "AAA100" comes before both. Equal endings are ordered by description.
  db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT TaxCode, TaxDesc, TaxPercent%1 FROM WTAXCODE ORDER BY substr(TaxCode, 4, 10), TaxDesc")
          .arg(glShown_ ? QStringLiteral(", GLCode") : QString()));
  QList<ListRow> rows;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    QStringList texts{rs.Text(0), rs.Text(1), rs.Money(2).toString()};
    // The query has a fourth column only while the account is shown, so reading it otherwise would
    // ask for a column that is not there.
    if (glShown_) texts << rs.Text(3);
    rows.append({texts, rs.Text(0), std::nullopt});
  }
  return rows;
}

// Answers false before any box is touched when the code is not on file.
bool frmTaxAccountCode::LoadFile(const QString& code) {
  const db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT * FROM WTAXCODE WHERE TaxCode = ?"), db::Params{code.trimmed()});
  if (rs.Eof()) return false;
  ui_.txtDescription->setPlainText(rs.Text(QStringLiteral("TaxDesc")));
  ui_.txtPercent->setText(rs.Money(QStringLiteral("TaxPercent")).toString());
  if (glShown_) {
    // Cleared first, so that a code whose account is not found does not show the account of the
    // code loaded before it.
    ui_.txtGLCode->clear();
    ui_.txtGLDesc->clear();
    clsAccount account;
    account.Search(rs.Text(QStringLiteral("GLCode")), QStringLiteral("ALL"));
    if (account.Found()) {
      ui_.txtGLCode->setText(account.AccountCode());
      ui_.txtGLDesc->setText(account.AccountTitle());
    }
  }
  // The version belongs to the values just shown. It lets the procedure tell whether the row
  // changed between this load and the save.
  setRowVersion(rs.Int(QStringLiteral("RowVersion")));
  return true;
}

// A new code starts blank: nothing of the code shown before is taken over,
// not even its account.
void frmTaxAccountCode::ClearFields() {
  ui_.txtDescription->clear();
  ui_.txtPercent->clear();
  ui_.txtGLCode->clear();
  ui_.txtGLDesc->clear();
}

// Warns early that a new code is taken. It does not replace the check at the save, because another
// user can add the same code in between; Save_Routine therefore also sends @ADDONLY.
void frmTaxAccountCode::txtCode_Validate(bool& cancel) {
  if (CodeTag() != QStringLiteral("NEW")) return;
  const QString code = codeBox()->text().trimmed();
  // A blank code passes here, so the user can leave the box; CheckFields refuses it when saving.
  if (code.isEmpty()) return;
  if (db::DBConnection()
          .OpenRecordset(QStringLiteral("SELECT TaxCode FROM WTAXCODE WHERE TaxCode = ?"), db::Params{code})
          .Eof())
    return;
  forms::MsgBox(database::kTaxCodeExists, forms::vbExclamation);
  cancel = true;
}

// Runs when the box is left and again from CheckFields. A blank passes here because CheckFields
// reports missing data with its own message.
void frmTaxAccountCode::txtPercent_Validate(bool& cancel) {
  const QString text = ui_.txtPercent->text();
  if (text.trimmed().isEmpty() || database::taxPercent(text)) return;
  forms::MsgBox(database::kPercentRange, forms::vbExclamation);
  cancel = true;
}

void frmTaxAccountCode::txtGLCode_Validate(bool& cancel) {
  const QString text = ui_.txtGLCode->text();
  // The account is optional: a blank box is accepted, and the title of the earlier account is
  // removed with it.
  if (text.trimmed().isEmpty()) {
    ui_.txtGLDesc->clear();
    return;
  }
  clsAccount account;
  if (!account.Validate(text, QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  // Replaces what was typed with the account's own code, so that the save sends the code as the
  // account file gives it.
  ui_.txtGLCode->setText(account.AccountCode());
  ui_.txtGLDesc->setText(account.AccountTitle());
}

void frmTaxAccountCode::cmdGL_Click() {
  clsAccount account;
  // Unlike txtGLCode_Validate, a blank box is not accepted as "no account" but goes to the look-up
  // as well. When the look-up fails, both boxes keep what they showed.
  if (!account.Validate(ui_.txtGLCode->text().trimmed(), QStringLiteral("ALL"))) return;
  ui_.txtGLCode->setText(account.AccountCode());
  ui_.txtGLDesc->setText(account.AccountTitle());
  // The boxes were filled by code rather than by typing, so the form is told of the change here.
  setChanged(true);
}

// Code, description and percentage are required, and the GL code is not. The percentage is checked
// again so that a save does not depend on the box's own check having run.
bool frmTaxAccountCode::CheckFields() {
  if (codeBox()->text().trimmed().isEmpty() || ui_.txtDescription->toPlainText().trimmed().isEmpty() ||
      ui_.txtPercent->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return false;
  }
  bool cancel = false;
  txtPercent_Validate(cancel);
  if (cancel) ui_.txtPercent->setFocus();
  return !cancel;
}

// One call by named parameters; the account is sent only while its boxes
// are shown, so a code keeps the account it was given while they were.
void frmTaxAccountCode::Save_Routine() {
  // The same tag that makes txtCode_Validate look for duplicates tells the procedure to add only,
  // so that an existing code is not overwritten by a new one.
  const bool adding = CodeTag() == QStringLiteral("NEW");
  db::Command command(db::DBConnection(), kProcedure);
  command.SetValue(QStringLiteral("@TAXCODE"), codeBox()->text());
  command.SetValue(QStringLiteral("@DESCRIPTION"), ui_.txtDescription->toPlainText());
  command.SetValue(QStringLiteral("@TAXPERCENT"), ui_.txtPercent->text().trimmed());
  if (glShown_) command.SetValue(QStringLiteral("@GLCODE"), ui_.txtGLCode->text());
  command.SetValue(QStringLiteral("@ADDONLY"), adding);
  command.SetValue(QStringLiteral("@ROWVERSION"), SentRowVersion());
  command.Execute();
}

QString frmTaxAccountCode::SavedMessage() const { return QStringLiteral("Withholding Tax Account file updated."); }

QWidget* frmTaxAccountCode::FirstField() const { return codeBox(); }

}  // namespace orv::masters
