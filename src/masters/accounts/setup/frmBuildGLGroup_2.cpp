/*
 * Edits one row of GLGROUP in a modal dialog and returns 1 when the chart should be read again, 2
 * when it need not be. ShowDialog keeps the caller's code, type, class and main group in members,
 * which Form_Load and LoadFile then use and partly replace. Updatecbo and cboType_Click turn type
 * and class codes into list positions; chosenType and chosenClass turn the positions back into
 * codes for Save_Routine. That works only while the captions in the class list keep the order of
 * the type's classCodes. result_ must be set before Unload, since ShowDialog returns it as soon as
 * the window closes.
 */
#include "masters/accounts/setup/frmBuildGLGroup_2.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "masters/accounts/ChartSave.h"
#include "masters/accounts/clsGLGroup.h"
#include "masters/accounts/setup/ChartTypes.h"
#include "masters/accounts/setup/UpperCase.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::masters {

using forms::MsgBox;

frmBuildGLGroup_2::frmBuildGLGroup_2() : Form(QStringLiteral("frmBuildGLGroup_2")) {}

// Waits until the window closes. The arguments are only a starting point: for an existing group,
// LoadFile replaces type, class and main group with what is on file.
int frmBuildGLGroup_2::ShowDialog(const QString& Code, const QString& GroupType, const QString& GroupClass,
                                  const QString& MainCode) {
  code_ = Code;
  groupType_ = GroupType;
  groupClass_ = GroupClass;
  mainCode_ = MainCode;
  // Whatever closes the dialog but Save and Delete leaves it at 2.
  result_ = 2;
  ShowModal();
  return result_;
}

void frmBuildGLGroup_2::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("GL Group"));
  auto* outer = new QHBoxLayout(w);
  auto* left = new QVBoxLayout;
  outer->addLayout(left);

  ui_.lblHeading = forms::NewControl<QLabel>(w, "lblHeading");
  ui_.lblHeading->setText(QStringLiteral("GL Group File Maintenance"));
  QFont big = ui_.lblHeading->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  ui_.lblHeading->setFont(big);
  left->addWidget(ui_.lblHeading);

  auto* fields = new QFormLayout;
  ui_.txtCode = forms::NewControl<QLineEdit>(w, "txtCode");
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  fields->addRow(QStringLiteral("Code"), ui_.txtCode);
  fields->addRow(QStringLiteral("Description"), ui_.txtDescription);
  left->addLayout(fields);

  // optMain and optSub share the window as parent, so Qt lets only one of them be on, although
  // each stands above its own frame.
  ui_.optMain = forms::NewControl<QRadioButton>(w, "optMain");
  ui_.optMain->setText(QStringLiteral("As main group"));
  left->addWidget(ui_.optMain);
  ui_.fraMain = forms::NewControl<QGroupBox>(w, "fraMain");
  auto* mainFields = new QFormLayout(ui_.fraMain);
  ui_.cboType = forms::NewControl<QComboBox>(ui_.fraMain, "cboType");
  ui_.cboClass = forms::NewControl<QComboBox>(ui_.fraMain, "cboClass");
  mainFields->addRow(QStringLiteral("Type"), ui_.cboType);
  mainFields->addRow(QStringLiteral("Class"), ui_.cboClass);
  left->addWidget(ui_.fraMain);

  ui_.optSub = forms::NewControl<QRadioButton>(w, "optSub");
  ui_.optSub->setText(QStringLiteral("As sub group of..."));
  left->addWidget(ui_.optSub);
  ui_.fraSub = forms::NewControl<QGroupBox>(w, "fraSub");
  auto* subFields = new QFormLayout(ui_.fraSub);
  ui_.txtMainCode = forms::NewControl<QLineEdit>(ui_.fraSub, "txtMainCode");
  // The main group is not typed here; it comes from the caller or from the stored row.
  ui_.txtMainCode->setReadOnly(true);
  ui_.txtMainDescription = forms::NewControl<QLineEdit>(ui_.fraSub, "txtMainDescription");
  subFields->addRow(QStringLiteral("Code"), ui_.txtMainCode);
  subFields->addRow(QStringLiteral("Description"), ui_.txtMainDescription);
  left->addWidget(ui_.fraSub);

  auto* buttons = new QVBoxLayout;
  ui_.cmdOpt_0 = forms::NewButton(w, "cmdOpt_0", QStringLiteral("&Save"));
  ui_.cmdDelete = forms::NewButton(w, "cmdDelete", QStringLiteral("&Delete"));
  ui_.cmdOpt_1 = forms::NewButton(w, "cmdOpt_1", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdOpt_0, ui_.cmdDelete, ui_.cmdOpt_1}) buttons->addWidget(b);
  buttons->addStretch();
  outer->addLayout(buttons);

  auto* validation = new forms::FocusValidation(w, name());
  validation->onValidate(ui_.txtCode, [this](bool& cancel) { txtCode_Validate(cancel); });
  validation->onValidate(ui_.txtMainCode, [this](bool& cancel) { txtMainCode_Validate(cancel); });
  // Close is exempt from the focus checks, so a code already on file does not keep the user in the
  // dialog.
  validation->setCausesValidation(ui_.cmdOpt_1, false);

  UpperCaseWhileTyping(ui_.txtCode);
  for (QLineEdit* box : {ui_.txtCode, ui_.txtMainCode, ui_.txtMainDescription}) forms::EnterMovesOn(box);
  // textEdited fires for typing but not for setText, so loading the description does not count as
  // a change and no loading flag is needed.
  on(ui_.txtDescription, &QLineEdit::textEdited, QStringLiteral("txtDescription_Change"), [this] { changed_ = true; });
  // Two signals share the type list. currentIndexChanged also fires when code sets the type, and
  // must, because the class list depends on it. activated fires only for the user's own choice,
  // which is what typePicked_ records.
  on(ui_.cboType, &QComboBox::currentIndexChanged, QStringLiteral("cboType_Click"), [this] { cboType_Click(); });
  on(ui_.cboType, &QComboBox::activated, QStringLiteral("cboType_Click"), [this] { typePicked_ = true; });
  on(ui_.cboClass, &QComboBox::activated, QStringLiteral("cboClass_Click"), [this] { changed_ = true; });
  // toggled fires when a button goes off as well as on, hence the test of the state in both
  // handlers.
  on(ui_.optMain, &QRadioButton::toggled, QStringLiteral("optMain_Click"),
     [this] { if (ui_.optMain->isChecked()) ui_.fraMain->setEnabled(true); });
  on(ui_.optSub, &QRadioButton::toggled, QStringLiteral("optSub_Click"),
     [this] { if (ui_.optSub->isChecked()) ui_.fraSub->setEnabled(true); });
  on(ui_.cmdOpt_0, &QPushButton::clicked, QStringLiteral("cmdOpt_0_Click"), [this] { cmdOpt_0_Click(); });
  on(ui_.cmdDelete, &QPushButton::clicked, QStringLiteral("cmdDelete_Click"), [this] { cmdDelete_Click(); });
  on(ui_.cmdOpt_1, &QPushButton::clicked, QStringLiteral("cmdOpt_1_Click"), [this] { cmdOpt_1_Click(); });
}

void frmBuildGLGroup_2::Form_Load() {
  changed_ = false;
  loaded_ = {};
  typePicked_ = false;
  // The kept codes belong to one group only. Left over from an earlier showing, they could be
  // saved into the next one.
  keptType_.clear();
  keptClass_.clear();
  for (const AccountType& t : accountTypes()) ui_.cboType->addItem(t.caption);
  // Qt selects the first item added to an empty list. Without this reset, a type nobody chose
  // would already stand selected.
  ui_.cboType->setCurrentIndex(-1);

  if (!isNew()) {
    ui_.txtCode->setText(code_);
    ui_.txtCode->setEnabled(false);
    ui_.cmdDelete->setVisible(true);
    LoadFile();
    // The rest prepares a new group. LoadFile has already set the lists and cleared changed_.
    return;
  }
  ui_.cmdDelete->setVisible(false);
  ui_.txtCode->clear();
  ui_.txtCode->setEnabled(true);
  ui_.txtDescription->clear();
  // A new sub-group takes type and class from its main group, in place of those the caller passed.
  // If the main group is not found, the caller's values stay.
  if (!mainCode_.trimmed().isEmpty()) {
    ui_.optSub->setChecked(true);
    ui_.txtMainCode->setText(mainCode_);
    clsGLGroup main;
    main.Search(mainCode_);
    if (main.Found()) {
      ui_.txtMainDescription->setText(main.Description());
      groupType_ = main.GroupType();
      groupClass_ = main.GroupClass();
    }
  } else {
    ui_.optMain->setChecked(true);
  }
  // A new group is made under the type and class (or the main group) chosen
  // in the chart; only a group made where the chart knows no type (its
  // "(no group specified)" node) has its type and class chosen here.
  const bool choose = mainCode_.trimmed().isEmpty() && accountTypeIndex(groupType_) < 0;
  // The casts give the braces one common element type; a list of different widget pointers would
  // not compile in this loop.
  for (QWidget* c : {static_cast<QWidget*>(ui_.cboType), static_cast<QWidget*>(ui_.cboClass)}) c->setEnabled(choose);
  // Whether a new group is a main group or a sub-group was decided by the caller's main code, so
  // that choice is shown but locked.
  for (QWidget* c : {static_cast<QWidget*>(ui_.optMain), static_cast<QWidget*>(ui_.optSub),
                     static_cast<QWidget*>(ui_.txtMainCode), static_cast<QWidget*>(ui_.txtMainDescription)})
    c->setEnabled(false);
  // Codes the type table does not know are dropped here. The user has to choose a type, and
  // cmdOpt_0_Click insists on it.
  if (choose) {
    groupType_.clear();
    groupClass_.clear();
  }
  Updatecbo(groupType_, filedClass(groupType_, groupClass_));
  changed_ = true;  // the type was chosen for the user
  ui_.txtCode->setFocus();
}

// What is stored is read before what is shown: a save by another user in
// between is then refused rather than lost.
void frmBuildGLGroup_2::LoadFile() {
  // saveGLGroup gets this record back through GLGroupEntry. The text names this dialog's Close
  // button, so the two must agree.
  loaded_ = database::LoadedRecord::read(app::DBConnection(), {glGroupRecord(code_)},
                                         QStringLiteral("Close to see the changes."));
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT GLGroup, Description, MainGroup, Type, Class FROM GLGROUP WHERE GLGroup = ?"),
      db::Params{code_.trimmed()});
  if (!rs.Eof()) {
    ui_.txtDescription->setText(rs.Text(QStringLiteral("Description")));
    // Trimmed and put in capitals, so that a stored " a" is looked up as "A".
    groupType_ = rs.Text(QStringLiteral("Type")).trimmed().toUpper();
    groupClass_ = filedClass(groupType_, rs.Text(QStringLiteral("Class")).trimmed().toUpper());
    mainCode_ = rs.Text(QStringLiteral("MainGroup")).trimmed();
    // Main group is the starting assumption. It changes to sub-group only when the row names a
    // main group and that group is found.
    ui_.optMain->setChecked(true);
    if (!mainCode_.isEmpty()) {
      clsGLGroup main;
      main.Search(mainCode_);
      if (main.Found()) {
        ui_.optSub->setChecked(true);
        ui_.txtMainCode->setText(main.GLGroup());
        ui_.txtMainDescription->setText(main.Description());
        // A sub-group shows the type and class of its main group, not those in its own row. Saving
        // then files the main group's values for it.
        groupType_ = main.GroupType().trimmed().toUpper();
        groupClass_ = filedClass(groupType_, main.GroupClass().trimmed().toUpper());
      }
    }
    // A type missing from the table cannot be shown in the list. Its codes are kept aside so that
    // saving, say, a new description does not wipe them out.
    if (accountTypeIndex(groupType_) < 0) {
      keptType_ = groupType_;
      keptClass_ = groupClass_;
    }
    Updatecbo(groupType_, groupClass_);
  }
  // Has to come last, because Updatecbo runs cboType_Click, which raises the flag.
  changed_ = false;
}

void frmBuildGLGroup_2::Updatecbo(const QString& type, const QString& cls) {
  const int t = accountTypeIndex(type);
  ui_.cboType->setCurrentIndex(t);
  // setCurrentIndex signals only when the index really changes; going from -1 to -1 is silent. The
  // direct call makes sure the class list is rebuilt either way, and a second run does no harm
  // because the list is cleared first.
  cboType_Click();
  if (t < 0) return;
  const int c = int(accountTypes()[t].classCodes.indexOf(cls.trimmed().toUpper()));
  // For the first two types, a class that is not the first one selects the second entry, even an
  // unknown one: c = -1 gives index 1. For the other types an unknown class leaves the list
  // without a choice.
  if (t == 0 || t == 1) ui_.cboClass->setCurrentIndex(c == 0 ? 0 : 1);
  else if (c >= 0) ui_.cboClass->setCurrentIndex(c);
}

// Refills the class list for the selected type and leaves it without a choice, so an earlier class
// cannot carry over to another type. Updatecbo must therefore set the class after this has run.
void frmBuildGLGroup_2::cboType_Click() {
  changed_ = true;
  ui_.cboClass->clear();
  const int t = ui_.cboType->currentIndex();
  if (t >= 0) ui_.cboClass->addItems(classCaptions(accountTypes()[t].code, app::Client));
  ui_.cboClass->setCurrentIndex(-1);
}

// With no type selected, gives back the stored code the list could not show, unless the user has
// picked from the list. For a new group the kept code is empty.
QString frmBuildGLGroup_2::chosenType() const {
  const int t = ui_.cboType->currentIndex();
  if (t < 0) return typePicked_ ? QString() : keptType_;
  return accountTypes()[t].code;
}

QString frmBuildGLGroup_2::chosenClass() const {
  const int t = ui_.cboType->currentIndex();
  if (t < 0) return typePicked_ ? QString() : keptClass_;
  const AccountType& type = accountTypes()[t];
  const int c = ui_.cboClass->currentIndex();
  // A position outside the type's codes gives noClass. With two codes, positions 0 and 1 give a
  // code, while 2 or no choice (-1) gives noClass.
  return c >= 0 && c < type.classCodes.size() ? type.classCodes[c] : type.noClass;
}

// An early warning for new codes only. The save looks again, since another user may take the code
// in the meantime; an empty box passes and is refused by cmdOpt_0_Click.
void frmBuildGLGroup_2::txtCode_Validate(bool& cancel) {
  if (!isNew() || ui_.txtCode->text().isEmpty()) return;
  clsGLGroup group;
  group.Search(ui_.txtCode->text());
  if (group.Found()) {
    MsgBox(QStringLiteral("Code is already on file."), forms::vbInformation);
    cancel = true;
  }
}

void frmBuildGLGroup_2::txtMainCode_Validate(bool& cancel) {
  if (ui_.txtMainCode->text().isEmpty()) return;
  clsGLGroup group;
  if (group.Validate(ui_.txtMainCode->text())) {
    ui_.txtMainCode->setText(group.GLGroup());
    ui_.txtMainDescription->setText(group.Description());
  } else {
    cancel = true;
  }
}

void frmBuildGLGroup_2::cmdOpt_0_Click() {
  if (ui_.txtCode->text().isEmpty() || ui_.txtDescription->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return;
  }
  // Asked only of new main groups. An existing group may have a type the list cannot show, and
  // chosenType then returns the kept one.
  if (isNew() && ui_.optMain->isChecked() && ui_.cboType->currentIndex() < 0) {
    MsgBox(QStringLiteral("Please choose the group's type."), forms::vbInformation);
    ui_.cboType->setFocus();
    return;
  }
  if (!Save_Routine()) return;
  result_ = 1;
  Unload();
}

// Saves the group in one save, which first looks again at what is on file:
// a new code that another user has saved meanwhile is refused, and a group
// that another user has deleted is not made again.
bool frmBuildGLGroup_2::Save_Routine() {
  GLGroupEntry e;
  e.isNew = isNew();
  e.code = ui_.txtCode->text().trimmed();
  e.description = ui_.txtDescription->text();
  // An empty main group is what marks a main group, so the code in the box is passed only for a
  // sub-group.
  e.mainGroup = ui_.optMain->isChecked() ? QString() : ui_.txtMainCode->text().trimmed();
  e.type = chosenType();
  e.groupClass = chosenClass();
  e.loaded = loaded_;
  switch (saveGLGroup(app::DBConnection(), e)) {
    case ChartSaveOutcome::Saved:
      MsgBox(QStringLiteral("GL Group file updated."), forms::vbInformation);
      return true;
    case ChartSaveOutcome::TakenMeanwhile:
      MsgBox(QStringLiteral("Code is already on file."), forms::vbInformation);
      ui_.txtCode->setFocus();
      return false;
    case ChartSaveOutcome::DeletedMeanwhile:
      MsgBox(QStringLiteral("GL Group ") + e.code + QStringLiteral(" was deleted by another user. It was not saved."),
             forms::vbExclamation);
      // Although nothing was saved, the group is gone from the file, so the caller is told to read
      // the chart again. The false returned below stops cmdOpt_0_Click from unloading a second
      // time.
      result_ = 1;
      Unload();
      return false;
  }
  return false;
}

void frmBuildGLGroup_2::cmdDelete_Click() {
  const QString code = app::ATrim(ui_.txtCode->text());
  // Delete is shown only for an existing group, whose code box is locked, so the code is that of
  // the loaded group. If the helper returns false, the dialog stays open and result_ stays 2.
  if (!deleteUnusedCode(code, QStringLiteral("sp_VerifyGLGroup"), QStringLiteral("DELETE FROM GLGROUP WHERE GLGroup = ?")))
    return;
  result_ = 1;
  Unload();
}

// Form_Load marks a new group as changed from the start, so this asks as soon as a code is typed.
// Without a code the dialog closes at once; otherwise only Yes closes it, and No is the default.
void frmBuildGLGroup_2::cmdOpt_1_Click() {
  if (changed_ && !ui_.txtCode->text().trimmed().isEmpty() &&
      MsgBox(QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
             forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2, QStringLiteral("Warning")) != forms::vbYes)
    return;
  result_ = 2;
  Unload();
}

}  // namespace orv::masters
