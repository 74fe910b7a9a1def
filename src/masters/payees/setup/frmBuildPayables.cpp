/*
 * Supplies the payable-type part of a shared set-up window: the list, the edit boxes, and the
 * loading, checking and saving of one type. Each account box keeps its code in a tag apart from
 * the text on screen, which switches between the bare code and "code - title". Only ShowAccount
 * changes a tag, after a load, a clear or an accepted entry, and saving reads the tags, never the
 * box texts.
 */
#include "masters/payees/setup/frmBuildPayables.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/modLookups.h"
#include "masters/accounts/clsAccount.h"
#include "masters/payees/setup/SetupSupport.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"

namespace orv::masters {
namespace {

ui::SetupTabForm::Design buildPayablesDesign() {
  ui::SetupTabForm::Design d;
  d.caption = QStringLiteral("Payable Type");
  d.heading = QStringLiteral("Payable Type File Maintenance");
  // ListRows must fill its cells in this order, including the four account columns whose width is
  // 0.
  d.columns = {{QStringLiteral("Description"), 3600}, {QStringLiteral("Code"), 800},
               {QStringLiteral("GL"), 0},             {QStringLiteral("AP Account"), 0},
               {QStringLiteral("Input Tax Code"), 0}, {QStringLiteral("Discount Code"), 0}};
  d.initialSortColumn = 0;
  return d;
}

// These three arrays run parallel to the acctGL to acctDiscount enum: one index picks a box's
// name, label and table column. A new account needs an entry in each, at the same position.
const char* const kAccountBoxes[] = {"txtGL", "txtAP", "txtInputTax", "txtDiscount"};
const char* const kAccountLabels[] = {"GL/Purchase Code", "AP Code", "Input Tax Code", "Discount Code"};
const char* const kAccountColumns[] = {"AcctCode", "APAcct", "ITxAcctCode", "DisAcctCode"};

}  // namespace

frmBuildPayables::frmBuildPayables() : SetupTabForm(QStringLiteral("frmBuildPayables"), buildPayablesDesign()) {}

void frmBuildPayables::buildEditControls(QWidget* w, QFormLayout* rows) {
  ui_ = {};
  ui_.txtDescription = forms::NewControl<QLineEdit>(w, "txtDescription");
  rows->addRow(QStringLiteral("Description"), ui_.txtDescription);
  forms::EnterMovesOn(ui_.txtDescription);
  watchEdits(ui_.txtDescription);
  for (int i = 0; i < kAccounts; ++i) {
    // The handlers below keep this reference. That works because the accounts are a fixed array
    // inside the form, so an element never moves while the form lives.
    Account& a = ui_.accounts[i];
    a.box = forms::NewControl<QLineEdit>(w, kAccountBoxes[i]);
    rows->addRow(QString::fromLatin1(kAccountLabels[i]), a.box);
    forms::EnterMovesOn(a.box);
    watchEdits(a.box);
    onGotFocus(a.box, [this, &a] { Account_GotFocus(a); });
    validation()->onValidate(a.box, [this, &a](bool& cancel) { Account_Validate(a, cancel); });
  }
  ui_.chkActive = forms::NewControl<QCheckBox>(w, "chkActive");
  ui_.chkActive->setText(QStringLiteral("&Active"));
  ui_.chkActive->setChecked(true);
  rows->addRow(QString(), ui_.chkActive);
  watchEdits(ui_.chkActive);
}

// An unknown name, or a call before the boxes are built, gives the same empty text as a box
// without an account.
QString frmBuildPayables::AccountTag(const QString& box) const {
  for (const Account& a : ui_.accounts)
    if (a.box && a.box->objectName() == box) return a.tag;
  return {};
}

// The box shows "code - title" of its account, or nothing without one.
void frmBuildPayables::ShowAccount(Account& a, const QString& code) {
  a.tag = code;
  a.editing = false;
  a.box->setText(code.isEmpty() ? QString() : app::GetCodeAndDescription(code, QStringLiteral("ACCT")));
}

void frmBuildPayables::Account_GotFocus(Account& a) {
  // Back from a refused check the box keeps what the user typed.
  if (a.editing) return;
  // A box showing "1010 - Cash" changes to "1010", fully selected, so that typing replaces the
  // code. The flag stays set until ShowAccount clears it.
  a.editing = true;
  a.box->setText(a.tag);
  a.box->selectAll();
}

// Blank text removes the account without a look-up. A refused text sets cancel and leaves tag and
// editing flag alone, so the earlier code is still held. An accepted text is replaced by the code
// the look-up reports, which need not be what was typed.
void frmBuildPayables::Account_Validate(Account& a, bool& cancel) {
  const QString text = a.box->text();
  if (text.trimmed().isEmpty()) {
    ShowAccount(a, QString());
    return;
  }
  clsAccount account;
  if (!account.Validate(text, QStringLiteral("ALL"))) {
    cancel = true;
    return;
  }
  ShowAccount(a, account.AccountCode());
}

QList<ui::SetupTabForm::ListRow> frmBuildPayables::ListRows() {
  const db::Recordset rs = db::DBConnection().OpenRecordset(
      QStringLiteral("SELECT Code, Description, Status, VATClass, AcctCode, APAcct, ITxAcctCode, DisAcctCode"
                     " FROM APTYPE ORDER BY Code"));
  QList<ListRow> rows;
  for (const db::Row& r : rs.Rows()) {
    const auto text = [&](int i) { return db::Recordset::textOf(r.value(i)); };
    // The description comes before the code here, the reverse of the SELECT. Index 3 is VATClass,
    // which has no column, so the accounts start at 4. After the cells come the row's code and its
    // active flag.
    rows.append({{text(1), text(0), text(4), text(5), text(6), text(7)},
                 text(0),
                 IsActiveStatus(text(2))});
  }
  return rows;
}

bool frmBuildPayables::LoadFile(const QString& code) {
  // A code that is no whole number, such as "NEW", finds no row, and the function returns before
  // any field is touched.
  const db::Recordset rs = LoadNumbered(QStringLiteral("APTYPE"), QStringLiteral("Code"), code);
  if (rs.Eof()) return false;
  ui_.txtDescription->setText(rs.Text(QStringLiteral("Description")));
  for (int i = 0; i < kAccounts; ++i) ShowAccount(ui_.accounts[i], rs.Text(QString::fromLatin1(kAccountColumns[i])));
  ui_.chkActive->setChecked(IsActiveStatus(rs.Text(QStringLiteral("Status"))));
  // Kept so that Save_Routine can send it back and the procedure can tell whether the record has
  // changed since it was loaded.
  setRowVersion(rs.Int(QStringLiteral("RowVersion")));
  return true;
}

// A new type starts blank: nothing of the type shown before is taken over.
void frmBuildPayables::ClearFields() {
  ui_.txtDescription->clear();
  for (Account& a : ui_.accounts) ShowAccount(a, QString());
  ui_.chkActive->setChecked(true);
}

bool frmBuildPayables::CheckFields() {
  if (codeBox()->text().isEmpty() || ui_.txtDescription->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please complete the data before saving."), forms::vbInformation);
    return false;
  }
  // Only the purchase account is asked about, and Yes lets it stay empty; the other three may be
  // blank without a question. The tag is tested because it is what gets saved.
  if (ui_.accounts[acctGL].tag.isEmpty() &&
      forms::MsgBox(QStringLiteral("Purchase GL Code was not specified. Is this correct?"),
                    forms::vbYesNo | forms::vbInformation) == forms::vbNo)
    return false;
  return true;
}

void frmBuildPayables::Save_Routine() {
  // Arguments go by position: code, description, status, "0", the four accounts in enum order,
  // then the row version. Reordering the enum would therefore send accounts to the wrong
  // parameters.
  QVariantList args{codeBox()->text(), ui_.txtDescription->text(),
                    ui_.chkActive->isChecked() ? QStringLiteral("A") : QStringLiteral("I"), QStringLiteral("0")};
  for (const Account& a : ui_.accounts) args << a.tag;
  args << SentRowVersion();
  db::DBConnection().Call(QStringLiteral("sp_Update_PayableType"), args);
}

QString frmBuildPayables::SavedMessage() const { return QStringLiteral("Payable Type updated."); }

QWidget* frmBuildPayables::FirstField() const { return ui_.txtDescription; }

}  // namespace orv::masters
