/*
 * Lists the items of one revenue code with their income accounts and lets one account at a time be
 * changed. The caller sets revenueID_ and caption_ before the window is shown, as building and
 * loading read them. cmdEdit_Click copies the selected row into the boxes and sets itemCode_;
 * cmdSave_Click writes the account, corrects the list and ends through Command5_Click, which also
 * serves to drop an edit. As the list is not read again after a save, saved_ keeps the newest
 * record of each saved item and goes before stored_, the records from the last fill.
 */
#include "hospital/links/revenue/frmRevenueItemsQEV.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "hospital/links/RevenueLinks.h"
#include "hospital/links/revenue/RevenueLinkForm.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Text.h"

namespace orv::hospital {
namespace {
// The order must match the headings in buildControls and the texts RefreshList gives each row. The
// status column has width 0 and is kept for cmdSave_Click, which picks the row's picture by it.
enum ItemIncomeColumn { iiCode, iiDescription, iiAccount, iiTitle, iiStatus };
}

void frmRevenueItemsQEV::buildControls(QWidget* w) {
  ui_ = {};
  // The new boxes are empty, so no item may still count as open.
  itemCode_.clear();
  w->setWindowTitle(caption_);
  w->resize(820, 560);
  ui_.validation = new forms::FocusValidation(w, name());
  auto* layout = new QHBoxLayout(w);
  auto* body = new QVBoxLayout;
  ui_.lvwItemCodes = newRevenueList(w, "lvwItemCodes",
                                    {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Income Code"),
                                     QStringLiteral("Income Description"), QStringLiteral("RecordStatus")},
                                    {1440, 2880, 1440, 3300, 0});
  body->addWidget(ui_.lvwItemCodes, 1);
  ui_.Frame1 = forms::NewControl<QGroupBox>(w, "Frame1");
  ui_.txtCode = forms::NewControl<QLineEdit>(ui_.Frame1, "txtCode");
  ui_.cmdSearch = forms::NewButton(ui_.Frame1, "cmdSearch", QStringLiteral("..."));
  ui_.cmdSearch->setMaximumWidth(28);
  ui_.txtDesc = forms::NewControl<QLineEdit>(ui_.Frame1, "txtDesc");
  showsTitle(ui_.txtDesc);
  ui_.cmdSave = forms::NewButton(ui_.Frame1, "cmdSave", QStringLiteral("&Save"));
  ui_.Command5 = forms::NewButton(ui_.Frame1, "Command5", QStringLiteral("&Don't Save"));
  auto* row = new QHBoxLayout(ui_.Frame1);
  row->addWidget(ui_.txtCode, 1);
  row->addWidget(ui_.cmdSearch);
  row->addWidget(ui_.txtDesc, 3);
  row->addWidget(ui_.cmdSave);
  row->addWidget(ui_.Command5);
  body->addWidget(ui_.Frame1);
  layout->addLayout(body, 1);
  auto* side = new QVBoxLayout;
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit Entry"));
  ui_.Command4 = forms::NewButton(w, "Command4", QStringLiteral("&Close Window"));
  side->addWidget(ui_.cmdEdit);
  side->addWidget(ui_.Command4);
  side->addStretch();
  layout->addLayout(side);

  // The code is checked when the box is left, so one that was typed without pressing Enter does
  // not go unnoticed.
  ui_.validation->onValidate(ui_.txtCode, [this](bool& cancel) { cancel = !checkIncomeAccount(ui_.txtCode, ui_.txtDesc); });
  // Search, Don't Save and Close Window are the ways out of a wrong code, so leaving the box for
  // them does not run the check.
  for (QWidget* b : {static_cast<QWidget*>(ui_.cmdSearch), static_cast<QWidget*>(ui_.Command5),
                     static_cast<QWidget*>(ui_.Command4)})
    ui_.validation->setCausesValidation(b, false);
  // Enter and the search button share pickAccount: Enter passes the typed text, the button an
  // empty one whatever the box holds.
  on(ui_.txtCode, &QLineEdit::returnPressed, QStringLiteral("txtCode_KeyPress"), [this] { pickAccount(ui_.txtCode->text()); });
  on(ui_.cmdSearch, &QPushButton::clicked, QStringLiteral("cmdSearch_Click"), [this] { pickAccount(QString()); });
  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.Command5, &QPushButton::clicked, QStringLiteral("Command5_Click"), [this] { Command5_Click(); });
  on(ui_.Command4, &QPushButton::clicked, QStringLiteral("Command4_Click"), [this] { Unload(); });
  QObject::connect(ui_.lvwItemCodes->header(), &QHeaderView::sectionClicked, w, [this](int column) {
    forms::RunHandler(name(), QStringLiteral("lvwItemCodes_ColumnClick"), [&] {
      sortColumn_ = column;
      ui_.lvwItemCodes->sortItems(column, Qt::AscendingOrder);
    });
  });
}

void frmRevenueItemsQEV::Form_Load() {
  forms::Hourglass busy;
  // Each load starts sorted by description, whichever heading was clicked before. It is set before
  // RefreshList, which sorts by it.
  sortColumn_ = iiDescription;
  RefreshList();
}

void frmRevenueItemsQEV::RefreshList() {
  forms::Hourglass busy;
  ui_.lvwItemCodes->clear();
  // Read before the rows, so that a change by another user between the two reads is refused at the
  // save and not overwritten.
  stored_ = itemIncomesLoaded(db::DBConnection(), QStringLiteral("Close the window and open it again to see the changes."));
  // Entries from an earlier fill would be preferred to the records just read.
  saved_.clear();
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("Codes_ItemCodes"), {revenueID_});
  QList<QTreeWidgetItem*> items;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString status = rs.Text(QStringLiteral("Status"));
    const QString income = rs.Text(QStringLiteral("IncomeCode"));
    auto* item = new QTreeWidgetItem(QStringList{rs.Text(QStringLiteral("Code")), rs.Text(QStringLiteral("Description")),
                                                 income, rs.Text(QStringLiteral("IncomeDesc")), status});
    // Inactive only on a capital "I".
    setRevenuePicture(item, status == QLatin1String("I") ? QStringLiteral("inactive")
                            : income.isEmpty()            ? QStringLiteral("question")
                                                          : QStringLiteral("close"));
    items << item;
  }
  ui_.lvwItemCodes->addTopLevelItems(items);
  ui_.lvwItemCodes->sortItems(sortColumn_, Qt::AscendingOrder);
}

// Does nothing unless the current row is also selected. The frame is not disabled between edits
// here, so itemCode_ alone tells cmdSave_Click whether there is something to save.
void frmRevenueItemsQEV::cmdEdit_Click() {
  QTreeWidgetItem* row = ui_.lvwItemCodes->currentItem();
  if (!row || !row->isSelected()) return;
  itemCode_ = row->text(iiCode);
  ui_.Frame1->setTitle(forms::ProperCase(row->text(iiDescription)));
  ui_.txtCode->setText(row->text(iiAccount));
  ui_.txtDesc->setText(row->text(iiTitle));
  ui_.txtCode->setFocus(Qt::OtherFocusReason);
}

// Replaces code and title together, then moves on to Save. If Validate returns false, boxes and
// focus stay as they were.
void frmRevenueItemsQEV::pickAccount(const QString& text) {
  masters::clsAccount account;
  if (!account.Validate(text, QStringLiteral("ALL"))) return;
  ui_.txtCode->setText(account.AccountCode());
  ui_.txtDesc->setText(account.AccountTitle());
  ui_.cmdSave->setFocus(Qt::OtherFocusReason);
}

// Saves the item the edit was opened for, although a row must be selected as well; the two can
// differ if the selection has moved since.
void frmRevenueItemsQEV::cmdSave_Click() {
  QTreeWidgetItem* selected = ui_.lvwItemCodes->currentItem();
  if (!selected || !selected->isSelected() || itemCode_.isEmpty()) return;
  const QString typed = ui_.txtCode->text().trimmed();
  // An empty box is saved as it is, without a check. A typed code that Search does not find gets a
  // second chance in checkIncomeAccount; if that fails, nothing is written and the edit stays
  // open.
  if (!typed.isEmpty()) {
    masters::clsAccount account;
    account.Search(typed, QStringLiteral("ALL"));
    if (!account.Found() && !checkIncomeAccount(ui_.txtCode, ui_.txtDesc)) {
      ui_.txtCode->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  forms::Hourglass busy;
  // Trimmed and in lower case, so "ab1 " and "AB1" meet in one entry. The item code is enough as
  // key because saved_ is emptied with each fill; stored_ is asked by revenue code and item.
  const QString key = itemCode_.trimmed().toLower();
  // The second save of an item has to go out with the record the first one returned. If the save
  // throws, neither saved_ nor the list changes.
  saved_.insert(key, saveItemIncome(db::DBConnection(), revenueID_, itemCode_, ui_.txtCode->text(),
                                    saved_.contains(key) ? saved_.value(key) : stored_.of({revenueID_, itemCode_})));
  // Runs through the whole list without stopping at a match, so if a code is listed twice both
  // rows get the new account.
  for (int i = 0; i < ui_.lvwItemCodes->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ui_.lvwItemCodes->topLevelItem(i);
    if (row->text(iiCode) != itemCode_) continue;
    setRevenuePicture(row, row->text(iiStatus) == QLatin1String("I") ? QStringLiteral("inactive") : QStringLiteral("close"));
    row->setText(iiAccount, ui_.txtCode->text());
    row->setText(iiTitle, ui_.txtDesc->text());
  }
  // Only now may the boxes and itemCode_ be emptied, since the loop above reads them.
  Command5_Click();
  ui_.lvwItemCodes->setFocus(Qt::OtherFocusReason);
}

// Emptying itemCode_ is what closes the edit; the list and the saved records are left alone.
void frmRevenueItemsQEV::Command5_Click() {
  ui_.Frame1->setTitle(QString());
  ui_.txtCode->clear();
  ui_.txtDesc->clear();
  itemCode_.clear();
}

}  // namespace orv::hospital
