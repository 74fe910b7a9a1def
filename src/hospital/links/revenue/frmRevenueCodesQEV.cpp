/*
 * Fills a list with the revenue codes and lets one of them at a time be given an income account.
 * An edit runs from cmdEdit_Click, which copies the selected row into the boxes and sets
 * openCode_, to cmdSave_Click or cmdIgnore_Click, which both end by emptying the boxes and
 * openCode_. A save hands over the record as it was last known, from saved_ if the code was saved
 * since the list was filled, otherwise from stored_. After a save the list row is updated in
 * place, without reading the list again. cmdList_Click passes the selected code to
 * frmRevenueItemsQEV and shows that window modally.
 */
#include "hospital/links/revenue/frmRevenueCodesQEV.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "hospital/links/RevenueLinks.h"
#include "hospital/links/revenue/RevenueLinkForm.h"
#include "hospital/links/revenue/frmRevenueCodes.h"
#include "hospital/links/revenue/frmRevenueItemsQEV.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"

namespace orv::hospital {
namespace {
// The order must match the headings in buildControls and the texts Form_Load gives each row. The
// last two columns have width 0: they carry the items flag and the record status for cmdSave_Click
// and cmdList_Click to read back.
enum IncomeCodeColumn { icCode, icDescription, icAccount, icTitle, icWithItems, icStatus };
// "RA" is no always-listed code in this edition.
const QString kAlwaysListedQEV = QStringLiteral("AU;CT;PA;PT;NU;XR;HS;US;LB");
}  // namespace

void frmRevenueCodesQEV::buildControls(QWidget* w) {
  // Drops the pointers of an earlier window before new controls are made.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Revenue Codes"));
  w->resize(820, 560);
  ui_.validation = new forms::FocusValidation(w, name());
  auto* layout = new QVBoxLayout(w);
  addRevenueTitle(w, layout);
  ui_.lvwCodes = newRevenueList(w, "lvwCodes",
                                {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Acct. Code"),
                                 QStringLiteral("Acct. Description"), QStringLiteral("WithItems"),
                                 QStringLiteral("RecordStatus")},
                                {1440, 2880, 1440, 3300, 0, 0});
  layout->addWidget(ui_.lvwCodes, 1);
  ui_.fraOptions = forms::NewControl<QGroupBox>(w, "fraOptions");
  ui_.txtCode = forms::NewControl<QLineEdit>(ui_.fraOptions, "txtCode");
  ui_.cmdSearch = forms::NewButton(ui_.fraOptions, "cmdSearch", QStringLiteral("..."));
  ui_.cmdSearch->setMaximumWidth(28);
  ui_.txtDesc = forms::NewControl<QLineEdit>(ui_.fraOptions, "txtDesc");
  showsTitle(ui_.txtDesc);
  auto* row = new QHBoxLayout(ui_.fraOptions);
  row->addWidget(ui_.txtCode, 1);
  row->addWidget(ui_.cmdSearch);
  row->addWidget(ui_.txtDesc, 3);
  layout->addWidget(ui_.fraOptions);
  auto* buttons = new QHBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Don't Save"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close Window"));
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit Entry"));
  ui_.cmdList = forms::NewButton(w, "cmdList", QStringLiteral("List &Items"));
  for (QPushButton* b : {ui_.cmdEdit, ui_.cmdList}) buttons->addWidget(b);
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdIgnore, ui_.cmdClose}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // Each control is chained to the next, so the nine entries give eight setTabOrder calls. The
  // loop stops one short of the end because it reads order[i + 1].
  QWidget* order[] = {ui_.lvwCodes, ui_.txtCode, ui_.cmdSearch, ui_.txtDesc, ui_.cmdSave,
                      ui_.cmdIgnore, ui_.cmdClose, ui_.cmdEdit, ui_.cmdList};
  for (size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);

  // A typed account is checked when the box is left, not only on Enter.
  ui_.validation->onValidate(ui_.txtCode, [this](bool& cancel) { cancel = !checkIncomeAccount(ui_.txtCode, ui_.txtDesc); });
  // These three must work while the box holds an unfinished or unknown code. With validation on,
  // leaving the box for Don't Save or Close would first demand a good account.
  for (QWidget* b : {static_cast<QWidget*>(ui_.cmdSearch), static_cast<QWidget*>(ui_.cmdIgnore),
                     static_cast<QWidget*>(ui_.cmdClose)})
    ui_.validation->setCausesValidation(b, false);
  on(ui_.txtCode, &QLineEdit::returnPressed, QStringLiteral("txtCode_KeyPress"), [this] { txtCode_KeyPress(); });
  // A title must not stay beside an emptied code. This also runs when the box is cleared from
  // code, as in cmdIgnore_Click.
  on(ui_.txtCode, &QLineEdit::textChanged, QStringLiteral("txtCode_Change"), [this] {
    if (ui_.txtCode->text().isEmpty()) ui_.txtDesc->clear();
  });
  on(ui_.cmdSearch, &QPushButton::clicked, QStringLiteral("cmdSearch_Click"), [this] { cmdSearch_Click(); });
  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { cmdIgnore_Click(); });
  on(ui_.cmdList, &QPushButton::clicked, QStringLiteral("cmdList_Click"), [this] { cmdList_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  QObject::connect(ui_.lvwCodes->header(), &QHeaderView::sectionClicked, w, [this](int column) {
    forms::RunHandler(name(), QStringLiteral("lvwCodes_ColumnClick"),
                      [&] { ui_.lvwCodes->sortItems(column, Qt::AscendingOrder); });
  });
}

void frmRevenueCodesQEV::Form_Load() {
  forms::Hourglass busy;
  openCode_.clear();
  ui_.lvwCodes->clear();
  // What is stored is read before what is listed: a save by another user in
  // between is then refused rather than lost.
  stored_ = codeIncomesLoaded(db::DBConnection(), QStringLiteral("Close the window and open it again to see the changes."));
  // The records in stored_ are new, and cmdSave_Click prefers saved_ over them, so entries left
  // from an earlier fill would hide the newer ones.
  saved_.clear();
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("Codes_RevenueCode"), {QString()});
  QList<QTreeWidgetItem*> items;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString code = rs.Text(QStringLiteral("RevenueID"));
    // The always-listed text is asked first, and RWith counts only for codes outside it. A code
    // "XR" gets "Y" even where RWith says "N".
    const QString with =
        frmRevenueCodes::AlwaysListed(code, kAlwaysListedQEV) ? QStringLiteral("Y") : rs.Text(QStringLiteral("RWith"));
    const QString status = rs.Text(QStringLiteral("RecordStatus"));
    const QString income = rs.Text(QStringLiteral("IncomeCode"));
    auto* item = new QTreeWidgetItem(QStringList{code, rs.Text(QStringLiteral("ItemName")), income,
                                                 rs.Text(QStringLiteral("IncomeDesc")), with, status});
    // The first match wins: inactive, then no income account, then with items. An active "XR"
    // without an account therefore shows "question" although its flag is "Y", and an inactive code
    // shows "inactive" whatever its account.
    setRevenuePicture(item, status == QLatin1String("I")   ? QStringLiteral("inactive")
                            : income.isEmpty()              ? QStringLiteral("question")
                            : with == QLatin1String("Y")    ? QStringLiteral("open")
                                                            : QStringLiteral("close"));
    items << item;
  }
  ui_.lvwCodes->addTopLevelItems(items);
  ui_.lvwCodes->sortItems(icDescription, Qt::AscendingOrder);
  ui_.fraOptions->setEnabled(false);
  ui_.lvwCodes->setFocus(Qt::OtherFocusReason);
}

// The current row can be unselected, so both are checked before an edit opens. The boxes are
// filled from the row and not from the database, which is why cmdSave_Click has to keep the row's
// texts up to date.
void frmRevenueCodesQEV::cmdEdit_Click() {
  QTreeWidgetItem* row = ui_.lvwCodes->currentItem();
  if (!row || !row->isSelected()) return;
  ui_.fraOptions->setEnabled(true);
  openCode_ = row->text(icCode);
  ui_.fraOptions->setTitle(openCode_ + QStringLiteral(" - ") + row->text(icDescription));
  ui_.txtCode->setText(row->text(icAccount));
  ui_.txtDesc->setText(row->text(icTitle));
  ui_.txtCode->setFocus(Qt::OtherFocusReason);
}

// Enter in the account box. If Validate returns false the boxes and the focus stay as they are;
// otherwise code and title are replaced together, so that they describe the same account.
void frmRevenueCodesQEV::txtCode_KeyPress() {
  masters::clsAccount account;
  if (!account.Validate(ui_.txtCode->text(), QStringLiteral("ALL"))) return;
  ui_.txtCode->setText(account.AccountCode());
  ui_.txtDesc->setText(account.AccountTitle());
  ui_.cmdSave->setFocus(Qt::OtherFocusReason);
}

// Passes an empty text instead of what is typed, so the choice does not depend on the box's
// content.
void frmRevenueCodesQEV::cmdSearch_Click() {
  masters::clsAccount account;
  if (!account.Validate(QString(), QStringLiteral("ALL"))) return;
  ui_.txtCode->setText(account.AccountCode());
  ui_.txtDesc->setText(account.AccountTitle());
  ui_.cmdSave->setFocus(Qt::OtherFocusReason);
}

// Needs both a selected row and an open edit, but what is saved is openCode_, not the selected
// row.
void frmRevenueCodesQEV::cmdSave_Click() {
  QTreeWidgetItem* selected = ui_.lvwCodes->currentItem();
  if (!selected || !selected->isSelected() || openCode_.isEmpty()) return;
  // A code typed and never checked is checked now.
  masters::clsAccount account;
  const QString typed = ui_.txtCode->text().trimmed();
  if (!typed.isEmpty()) {
    // Search looks the typed code up first, and checkIncomeAccount is called only when nothing is
    // found. If that fails too, the edit stays open with the focus back in the box. An empty box
    // skips the check and goes to the save as empty text.
    account.Search(typed, QStringLiteral("ALL"));
    if (!account.Found() && !checkIncomeAccount(ui_.txtCode, ui_.txtDesc)) {
      ui_.txtCode->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  forms::Hourglass busy;
  // Trimmed and in lower case, so that " Xr" and "XR" share the one entry "xr" in saved_.
  const QString key = openCode_.trimmed().toLower();
  // A second save of the same code must start from the result of the first: the record in stored_
  // is from before it and would no longer match. The arguments are evaluated before the insert, so
  // if the save throws, saved_ keeps its old entry and the row below is not touched.
  saved_.insert(key, saveCodeIncome(db::DBConnection(), openCode_, ui_.txtCode->text(),
                                    saved_.contains(key) ? saved_.value(key) : stored_.of({openCode_})));
  // The row is looked up by openCode_ because another row may have been selected since Edit Entry.
  // If none matches, the save stands and only the list is left as it was.
  if (QTreeWidgetItem* row = [&]() -> QTreeWidgetItem* {
        for (int i = 0; i < ui_.lvwCodes->topLevelItemCount(); ++i)
          if (ui_.lvwCodes->topLevelItem(i)->text(icCode) == openCode_) return ui_.lvwCodes->topLevelItem(i);
        return nullptr;
      }()) {
    // Status and items flag come from the row's two zero-width columns, so no new read is needed.
    setRevenuePicture(row, row->text(icStatus) == QLatin1String("I")    ? QStringLiteral("inactive")
                           : row->text(icWithItems) == QLatin1String("Y") ? QStringLiteral("open")
                                                                            : QStringLiteral("close"));
    row->setText(icAccount, ui_.txtCode->text());
    row->setText(icTitle, ui_.txtDesc->text());
  }
  // Must come after the row is updated, as it empties the boxes and openCode_ that the steps above
  // read.
  cmdIgnore_Click();
  ui_.lvwCodes->setFocus(Qt::OtherFocusReason);
}

// Ends an edit, whether dropped or just saved. The empty openCode_ makes a further cmdSave_Click
// return at once.
void frmRevenueCodesQEV::cmdIgnore_Click() {
  ui_.fraOptions->setTitle(QString());
  ui_.txtCode->clear();
  ui_.txtDesc->clear();
  openCode_.clear();
  ui_.fraOptions->setEnabled(false);
}

// Works on the selected row, not on openCode_, so no edit need be open. Only an exact "N" is
// turned away; an empty flag still opens the items.
void frmRevenueCodesQEV::cmdList_Click() {
  QTreeWidgetItem* row = ui_.lvwCodes->currentItem();
  if (!row || !row->isSelected()) return;
  if (row->text(icWithItems) == QLatin1String("N")) {
    forms::MsgBox(row->text(icDescription) + QStringLiteral(" does not have other Items."), forms::vbInformation);
    return;
  }
  // Code and caption are set before ShowModal because the items window uses them while it is built
  // and loaded: the caption as its title, the code to fetch its rows.
  auto& items = forms::instance<frmRevenueItemsQEV>();
  items.RevenueID(row->text(icCode));
  items.Caption(forms::ProperCase(row->text(icDescription)));
  items.ShowModal(window());
}

}  // namespace orv::hospital
