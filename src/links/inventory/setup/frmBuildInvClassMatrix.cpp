/*
 * Links a pair of location and classification to four accounts of its own, and shows beside each
 * the default account. LinkRows returns thirteen texts a row, which the kMatrix constants index
 * for the fields and the default labels. A stored pair opens with its classification locked; a new
 * one starts in ClearLinkExtras, after which each code is looked up when its box is left and the
 * pair is checked once both are there. SaveLink and Delete_Routine pass the counter along, and
 * updateDeleteState keeps the Delete button in step with the list's selection.
 */
#include "links/inventory/setup/frmBuildInvClassMatrix.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/modLookups.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "ui/LookupProtocol.h"
#include "ui/modReports.h"

namespace orv::links {
namespace {

// The list's columns: location, its name, classification, its name, the
// four accounts of the pair; kept with each row, unlisted, the four
// defaults and the purchase account a receipt line of the pair takes.
constexpr int kMatrixAccount = 4;
// The eight listed columns are texts 0 to 7, so the defaults start at 8; the expense default,
// account 2, is text 10.
constexpr int kMatrixDefault = 8;
// A single text, for the purchase account only; it must stay the last field LinkRows asks for.
constexpr int kMatrixUsed = 12;

ui::LinkSetupForm::LinkDesign invClassMatrixDesign() {
  ui::LinkSetupForm::LinkDesign d;
  d.setup.caption = QStringLiteral("Inventory Classification/Location");
  d.setup.heading = QStringLiteral("Inventory Classification/Location");
  d.setup.codeLabel = QStringLiteral("Location");
  d.setup.columns = {{QString(), 500},
                     {QStringLiteral("Location"), 2500},
                     {QString(), 500},
                     {QStringLiteral("Description"), 2500},
                     {QStringLiteral("Purchase"), 1500},
                     {QStringLiteral("Retail"), 1500},
                     {QStringLiteral("Expense"), 1500},
                     {QStringLiteral("Cost"), 1500}};
  d.setup.hasDelete = true;
  d.setup.printEnabled = true;
  d.descriptionLabel = QString();
  d.codeColumn = 0;
  d.descriptionColumn = 1;
  d.hasAdd = true;
  d.savedMessage = QStringLiteral("Inventory Class successfully linked.");
  return d;
}

// One account's label and control names, with the label that shows its default and the caption
// that label has while no pair is open.
struct MatrixAccount {
  const char* label;
  const char* code;
  const char* button;
  const char* title;
  const char* defaultLabel;
  const char* defaultCaption;
};
// Purchase, retail, expense, cost: the order of the texts in LinkRows and of the arguments in
// SaveLink.
constexpr MatrixAccount kMatrixAccounts[4] = {
    {"GL/Purchase", "txtPurchase", "cmdPurchase", "txtPurchaseDesc", "lblDefaultPurchase", "Default Purchase Code"},
    {"GL/Withdraw Retail", "txtRetail", "cmdRetail", "txtRetailDesc", "lblDefaultRetail", "Default Retail Code"},
    {"GL/Withdraw Expense", "txtExpense", "cmdExpense", "txtExpenseDesc", "lblDefaultExpense", "Default Expense Code"},
    {"GL/Cost :", "txtCost", "cmdCost", "txtCostDesc", "lblDefaultCost", "Default Cost Code"},
};

// The look-up of a location or a classification of the inventory system:
// its code, else the pick list of those whose name or code begins with the
// text.
ui::LookupQueries matrixLookup(const QString& table, const QString& codeColumn, const QString& nameColumn,
                               const QString& caption, std::function<void(const db::Recordset&)> load) {
  // Captures by reference, so it may run only inside this function. The look-ups returned below
  // outlive it, which is why the condition is built once into "where" and copied into them.
  const auto begins = [&](const QString& placeholder) {
    const db::Dialect& d = db::DBConnection().dialect();
    return QStringLiteral("(%1 OR %2)").arg(d.startsWith(nameColumn, placeholder), d.startsWith(codeColumn, placeholder));
  };
  ui::LookupQueries q;
  // Selects the code first and the name second, the order in which the load handlers read fields 0
  // and 1.
  q.exact = [=](const QString& code) {
    return db::DBConnection().OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(codeColumn, nameColumn, table),
        db::Params{ui::TrimCode(code)});
  };
  const QString where = begins(QStringLiteral("?"));
  q.count = [=](const QString& text) {
    const QString pattern = db::Dialect::startsWithPattern(text.trimmed());
    // The pattern is bound twice because the condition has two placeholders, one for the name and
    // one for the code.
    return db::DBConnection()
        .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), db::Params{pattern, pattern})
        .Int(0);
  };
  q.caption = caption;
  // Here the text stands as ## inside a quoted literal, not as a bound value, so the condition is
  // built a second time.
  q.query = QStringLiteral("SELECT %1 AS \"Description\", %2 AS \"Code\" FROM %3 WHERE %4 ORDER BY %1, %2")
                .arg(nameColumn, codeColumn, table, begins(QStringLiteral("'##%'")));
  q.load = std::move(load);
  return q;
}

}  // namespace

frmBuildInvClassMatrix::frmBuildInvClassMatrix()
    : LinkSetupForm(QStringLiteral("frmBuildInvClassMatrix"), invClassMatrixDesign()) {}

void frmBuildInvClassMatrix::buildLinkControls(QWidget* w, QFormLayout* rows) {
  // Drops the pointers to controls of an earlier build before new ones are made.
  ui_ = {};
  auto* pair = new QWidget(w);
  auto* h = new QHBoxLayout(pair);
  h->setContentsMargins(0, 0, 0, 0);
  ui_.txtCode2 = forms::NewControl<QLineEdit>(pair, "txtCode2");
  ui_.txtCode2->setMaximumWidth(120);
  ui_.txtDescription2 = forms::NewControl<QLineEdit>(pair, "txtDescription2");
  // The name is filled from the look-up or the opened row and can't be typed.
  forms::LockTextBox(ui_.txtDescription2, true);
  ui_.txtDescription2->setFocusPolicy(Qt::NoFocus);  // skipped by Tab
  h->addWidget(ui_.txtCode2);
  h->addWidget(ui_.txtDescription2, 1);
  rows->addRow(QStringLiteral("Classification"), pair);
  forms::EnterMovesOn(ui_.txtCode2);
  watchEdits(ui_.txtCode2);
  validation()->onValidate(ui_.txtCode2, [this](bool& cancel) { txtCode2_Validate(cancel); });
  // Turns the code to capitals while it is typed. setText moves the cursor to the end, so its
  // place is kept and put back; otherwise typing in the middle of a code would jump. setText
  // doesn't raise textEdited, so the handler doesn't call itself.
  on(ui_.txtCode2, &QLineEdit::textEdited, QStringLiteral("txtCode2_KeyPress"), [this] {
    const int at = ui_.txtCode2->cursorPosition();
    ui_.txtCode2->setText(ui_.txtCode2->text().toUpper());
    ui_.txtCode2->setCursorPosition(at);
  });
  for (int i = 0; i < 4; ++i) {
    const MatrixAccount& a = kMatrixAccounts[i];
    // Ties account i to list column 4 + i, so purchase is column 4 and cost column 7.
    accounts_[i] = &addLinkField(w, rows, LinkKind::Account, QString::fromLatin1(a.label), a.code, a.button, a.title,
                                 kMatrixAccount + i);
    ui_.lblDefault[i] = forms::NewControl<QLabel>(w, a.defaultLabel);
    rows->addRow(QString(), ui_.lblDefault[i]);
  }
  on(list(), &QTreeWidget::itemSelectionChanged, QStringLiteral("lvwList_ItemClick"), [this] { updateDeleteState(); });
}

// The captions and the lock are set before the base loads; the Delete button comes last, so that
// it matches the selection the load leaves behind.
void frmBuildInvClassMatrix::Form_Load() {
  for (int i = 0; i < 4; ++i) ui_.lblDefault[i]->setText(QString::fromLatin1(kMatrixAccounts[i].defaultCaption));
  lockNewPair(true);
  LinkSetupForm::Form_Load();
  updateDeleteState();
}

// The order of these names is the contract behind the column numbers used in this file: a field
// added in the middle would shift the defaults, the purchase account in use and the classification
// code read by Delete_Routine.
QList<ui::LinkSetupForm::LinkRow> frmBuildInvClassMatrix::LinkRows() {
  return ReadLinkRows(db::DBConnection().Call(QStringLiteral("sp_Load_InvClassLocation")),
                      {QStringLiteral("LocationID"), QStringLiteral("Location"), QStringLiteral("ItemClassificationID"),
                       QStringLiteral("ItemClassificationName"), QStringLiteral("PurchaseCode"),
                       QStringLiteral("RetailCode"), QStringLiteral("ExpenseCode"), QStringLiteral("CostCode"),
                       QStringLiteral("DefaultPurchaseCode"), QStringLiteral("DefaultRetailCode"),
                       QStringLiteral("DefaultExpenseCode"), QStringLiteral("DefaultCostCode"),
                       QStringLiteral("UsedPurchaseCode")});
}

// Texts 2 and 3 are the classification's code and name. The code is locked because, with the
// location, it identifies the stored pair.
void frmBuildInvClassMatrix::LinkLoaded(const QStringList& texts) {
  ui_.txtCode2->setText(texts.value(2));
  ui_.txtDescription2->setText(texts.value(3));
  lockNewPair(true);
  showDefaults(texts);
}

// "Default: <code> - <title>" beside each account. The purchase default
// that a receipt line takes in place of the pair's own account (the
// classification's account, while the accounts do not go by location) is
// marked as the one used.
void frmBuildInvClassMatrix::showDefaults(const QStringList& texts) {
  for (int i = 0; i < 4; ++i) {
    const QString code = texts.value(kMatrixDefault + i).trimmed();
    // The title is looked up only for a code that is present; without one the label ends after the
    // dash.
    QString text = QStringLiteral("Default: ") + code + QStringLiteral(" - ") +
                   (code.isEmpty() ? QString() : app::GetAcctName(code, QString()));
    const QString own = texts.value(kMatrixAccount + i).trimmed();
    // Only purchase can be marked, and only when the pair has an account of its own: with own 5000
    // and used 5100 the mark appears, with 5000 in both it doesn't, nor with an empty own account.
    // Codes differing only in case count as equal.
    if (i == 0 && !own.isEmpty() && texts.value(kMatrixUsed).trimmed().compare(own, Qt::CaseInsensitive) != 0)
      text += QStringLiteral(" (used in place of this link)");
    ui_.lblDefault[i]->setText(text);
  }
}

// A new pair: both codes typed or picked; the default labels start again.
void frmBuildInvClassMatrix::ClearLinkExtras() {
  // A code accepted for an earlier pair must be forgotten, or typing it again would pass
  // newPairCodeLeft without a look-up and without the check for an existing link.
  acceptedLocation_.clear();
  acceptedClassification_.clear();
  ui_.txtCode2->clear();
  ui_.txtDescription2->clear();
  for (int i = 0; i < 4; ++i) ui_.lblDefault[i]->setText(QString::fromLatin1(kMatrixAccounts[i].defaultCaption));
  lockNewPair(false);
}

void frmBuildInvClassMatrix::lockNewPair(bool lock) { forms::LockTextBox(ui_.txtCode2, lock); }

// Writes the code and name found into the boxes through the load handler; a false result makes
// newPairCodeLeft cancel the leaving of the box.
bool frmBuildInvClassMatrix::pickLocation(const QString& text) {
  return ui::ValidateLookup(matrixLookup(QStringLiteral("INVENTORY.tbInvLocation"), QStringLiteral("LocationID"),
                                         QStringLiteral("Location"), QStringLiteral("Inventory Locations"),
                                         [this](const db::Recordset& rs) {
                                           codeBox()->setText(rs.Text(0));
                                           descriptionBox()->setText(rs.Text(1));
                                           // Trimmed because newPairCodeLeft compares it with the
                                           // trimmed text of the box.
                                           acceptedLocation_ = rs.Text(0).trimmed();
                                         }),
                            text);
}

bool frmBuildInvClassMatrix::pickClassification(const QString& text) {
  return ui::ValidateLookup(matrixLookup(QStringLiteral("INVENTORY.tbInvClassification"),
                                         QStringLiteral("ItemClassificationID"), QStringLiteral("ItemClassificationName"),
                                         QStringLiteral("Item Classifications"),
                                         [this](const db::Recordset& rs) {
                                           ui_.txtCode2->setText(rs.Text(0));
                                           ui_.txtDescription2->setText(rs.Text(1));
                                           acceptedClassification_ = rs.Text(0).trimmed();
                                         }),
                            text);
}

// The location typed after Add, and the classification: each a code of the
// inventory system, typed or picked; then the pair is checked.
void frmBuildInvClassMatrix::NewCodeLeft(bool& cancel) {
  newPairCodeLeft(codeBox(), descriptionBox(), acceptedLocation_, &frmBuildInvClassMatrix::pickLocation, cancel);
}

void frmBuildInvClassMatrix::txtCode2_Validate(bool& cancel) {
  // The classification of a stored pair is read-only, so there is nothing to look up.
  if (ui_.txtCode2->isReadOnly()) return;
  newPairCodeLeft(ui_.txtCode2, ui_.txtDescription2, acceptedClassification_, &frmBuildInvClassMatrix::pickClassification,
                  cancel);
}

// Shared by both boxes of a new pair; the caller passes the box, its name box, the code last
// accepted for it and the matching look-up.
void frmBuildInvClassMatrix::newPairCodeLeft(QLineEdit* code, QLineEdit* name, QString& accepted,
                                             bool (frmBuildInvClassMatrix::*pick)(const QString&), bool& cancel) {
  const QString text = code->text().trimmed();
  // An empty box may be left, which lets the user go back to the other one; CheckLink asks for a
  // missing classification.
  if (text.isEmpty()) {
    name->clear();
    accepted.clear();
    return;
  }
  // Passing through the box again with its code unchanged repeats neither the look-up nor the
  // question to the database.
  if (text == accepted) return;
  if (!(this->*pick)(text)) {
    cancel = true;
    return;
  }
  // The result isn't needed here, as pairLinked sets cancel itself.
  pairLinked(cancel);
}

// A pair that has its own link already is opened from the list, not added.
bool frmBuildInvClassMatrix::pairLinked(bool& cancel) {
  const QString location = codeBox()->text().trimmed();
  const QString classification = ui_.txtCode2->text().trimmed();
  // With one code still missing there is no pair to check, so the two may be entered in either
  // order: the check runs when the second is left.
  if (location.isEmpty() || classification.isEmpty()) return false;
  if (db::DBConnection()
          .OpenRecordset(QStringLiteral("SELECT RowVersion FROM tbInvClassLocation_Link WHERE LocationID = ? AND "
                                        "ItemClassificationID = ?"),
                         db::Params{location, classification})
          .Eof())
    return false;
  forms::MsgBox(QStringLiteral("'%1 / %2' already exists. Please select another code.").arg(location, classification),
                forms::vbExclamation);
  cancel = true;
  return true;
}

bool frmBuildInvClassMatrix::CheckLink() {
  if (!ui_.txtCode2->text().trimmed().isEmpty()) return true;
  forms::MsgBox(QStringLiteral("Please enter the classification."), forms::vbExclamation);
  // Focus goes to the box only where the user can type in it.
  if (!ui_.txtCode2->isReadOnly()) ui_.txtCode2->setFocus();
  return false;
}

// Account titles come from the same function as the titles of the defaults; other kinds are left
// to the base.
QString frmBuildInvClassMatrix::LinkTitle(LinkKind kind, const QString& code) {
  return kind == LinkKind::Account ? app::GetAcctName(code, QString()) : LinkSetupForm::LinkTitle(kind, code);
}

// The six values as typed, without blanks at either end; '' clears an
// account of the pair.
qint64 frmBuildInvClassMatrix::SaveLink(qint64 rowVersion) {
  // The values go by position: location, classification, purchase, retail, expense, cost, then the
  // counter.
  return db::DBConnection()
      .Call(QStringLiteral("sp_Insert_InvClassLocation"),
            {codeBox()->text().trimmed(), ui_.txtCode2->text().trimmed(), linkCode(*accounts_[0]),
             linkCode(*accounts_[1]), linkCode(*accounts_[2]), linkCode(*accounts_[3]), rowVersion})
      .Int(QStringLiteral("RowVersion"));
}

void frmBuildInvClassMatrix::TabShown(int index) {
  // The base goes first, so that the state of Delete set afterwards is the one that stands.
  LinkSetupForm::TabShown(index);
  updateDeleteState();
}

// "&Delete" works on the row chosen in the list, from either tab.
void frmBuildInvClassMatrix::updateDeleteState() {
  // The button is looked up on each call and may be absent, hence the test.
  if (QPushButton* del = optionButton(optDelete)) del->setEnabled(selectedRow() != nullptr);
}

void frmBuildInvClassMatrix::Delete_Routine() {
  QTreeWidgetItem* row = selectedRow();
  // Delete can do nothing without a chosen row, whose columns 0 and 2 give the two codes of the
  // pair.
  if (!row) return;
  if (forms::MsgBox(QStringLiteral("Are you sure you want to unlink this code?"),
                    forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1,
                    QStringLiteral("Inventory Classification Link")) != forms::vbYes)
    return;
  // The pair as shown: one another user saved since is refused.
  db::DBConnection().Call(QStringLiteral("sp_Delete_InvClassLocation"),
                          {row->text(0).trimmed(), row->text(2).trimmed(), rowVersionOf(row)});
  // The row has been read in full by now; it must not be used after the list is refilled.
  UpdateList();
  updateDeleteState();
}

void frmBuildInvClassMatrix::Print_Routine() {
  // Neither call is given the chosen row or the pair on screen.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ReportInvClassLocation.rpt")), {0});
  ui::ShowReportViewer(true, QString(), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::links
