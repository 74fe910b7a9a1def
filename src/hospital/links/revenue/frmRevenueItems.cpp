/*
 * Lists the items of one revenue code and edits the accounts, department and readers'-fee share of
 * one item at a time. The caller sets revenueID_, description_ and caption_ before the window is
 * shown, since buildControls and Form_Load read them. The list, the boxes and the record of loaded
 * links come from RevenueLinkForm through link_ and its helpers; this class adds the buttons and
 * the steps of an edit. itemCode_ marks the open edit: cmdEdit_Click sets it, cmdSave_Click saves
 * under it and closeEdit empties it.
 */
#include "hospital/links/revenue/frmRevenueItems.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "hospital/links/RevenueLinks.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "ui/modReports.h"

namespace orv::hospital {
namespace {
// The order must match the headings in buildControls and the texts RefreshList gives each row,
// since cmdEdit_Click and cmdSave_Click reach the cells by these numbers.
enum RevenueItemColumn { riCode, riDescription, riInpatient, riOutpatient, riCash, riDept, riPercent, riFixed };
}

// The same text for each box, so the argument is not looked at.
QString frmRevenueItems::Placeholder(Box) const { return kNoAccountPair; }

void frmRevenueItems::buildControls(QWidget* w) {
  ui_ = {};
  // New controls start with no edit open, so an item left from an earlier window must not be saved
  // from their empty boxes.
  itemCode_.clear();
  w->setWindowTitle(caption_);
  w->resize(900, 600);
  auto* layout = new QVBoxLayout(w);
  ui_.lblSTitle = forms::NewControl<QLabel>(w, "lblSTitle");
  ui_.lblSTitle->setText(QStringLiteral("Revenue Codes"));
  QFont big = ui_.lblSTitle->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  ui_.lblSTitle->setFont(big);
  layout->addWidget(ui_.lblSTitle);
  auto* body = new QVBoxLayout;
  // Has to run before link_.validation is used further down and before Form_Load touches
  // link_.list.
  buildLinkControls(w, body, "lvwCodes",
                    {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Inpatient"),
                     QStringLiteral("Outpatient"), QStringLiteral("Cash"), QStringLiteral("Dept"),
                     QStringLiteral("RF Percent"), QStringLiteral("RF Fixed")},
                    {1440, 2880, 1440, 1440, 1440, 1440, 1440, 1440});
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit Entry"));
  ui_.cmdPrint = forms::NewButton(w, "cmdPrint", QStringLiteral("&Print"));
  ui_.Command4 = forms::NewButton(w, "Command4", QStringLiteral("&Close Window"));
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Don't Save"));
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {ui_.cmdEdit, ui_.cmdPrint, ui_.Command4}) side->addWidget(b);
  side->addStretch();
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdIgnore}) side->addWidget(b);
  auto* row = new QHBoxLayout;
  row->addLayout(body, 1);
  row->addLayout(side);
  layout->addLayout(row, 1);
  // Don't Save and Close Window must be reachable while a box holds an entry that would not pass
  // its check.
  link_.validation->setCausesValidation(ui_.cmdIgnore, false);
  link_.validation->setCausesValidation(ui_.Command4, false);

  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { cmdIgnore_Click(); });
  on(ui_.cmdPrint, &QPushButton::clicked, QStringLiteral("cmdPrint_Click"), [this] { cmdPrint_Click(); });
  on(ui_.Command4, &QPushButton::clicked, QStringLiteral("Command4_Click"), [this] { Unload(); });
}

void frmRevenueItems::Form_Load() {
  forms::Hourglass busy;
  // Without a description the heading set in buildControls, "Revenue Codes", stays.
  if (!description_.isEmpty()) ui_.lblSTitle->setText(description_);
  RefreshList();
  link_.list->setFocus(Qt::OtherFocusReason);
}

void frmRevenueItems::RefreshList() {
  forms::Hourglass busy;
  link_.list->clear();
  // The links are read before the rows are listed, so that a change made between the two reads
  // does not pass for one the user has seen.
  readStoredLinks();
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("Codes_ItemCodes"), {revenueID_});
  QList<QTreeWidgetItem*> items;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString in = rs.Text(QStringLiteral("ChargeInAcct"));
    const QString out = rs.Text(QStringLiteral("ChargeOutAcct"));
    const QString cash = rs.Text(QStringLiteral("CashAcct"));
    auto* item = new QTreeWidgetItem(QStringList{rs.Text(QStringLiteral("ItemID")), rs.Text(QStringLiteral("Description")),
                                                 in, out, cash, rs.Text(QStringLiteral("Dept")),
                                                 revenuePercentText(rs.Value(QStringLiteral("RFAmountPercent"))),
                                                 revenueFixedText(rs.Value(QStringLiteral("RFAmountFixed")))});
    // One missing account of the three is enough: with in-patient and out-patient filled and cash
    // empty the item shows "question". A missing department or share does not count.
    setRevenuePicture(item, in.isEmpty() || out.isEmpty() || cash.isEmpty() ? QStringLiteral("question")
                                                                            : QStringLiteral("close"));
    items << item;
  }
  link_.list->addTopLevelItems(items);
  // Sorted once after the rows are added, by the column the base form holds.
  link_.list->sortItems(link_.sortColumn, Qt::AscendingOrder);
}

// Takes the item's values from the list row, so the row has to show what was last saved. itemCode_
// is set from the same row and stays fixed even if another row is selected later.
void frmRevenueItems::cmdEdit_Click() {
  QTreeWidgetItem* row = link_.list->currentItem();
  if (!row || !row->isSelected()) return;
  itemCode_ = row->text(riCode);
  link_.fraOptions->setEnabled(true);
  fillBoxes(itemCode_ + QStringLiteral(" - ") + row->text(riDescription),
            {row->text(riInpatient), row->text(riOutpatient), row->text(riCash), row->text(riDept)},
            row->text(riPercent), row->text(riFixed), true);
  // The focus goes to a box on the tab that is already in front: the share's percent box on tab 1,
  // otherwise the in-patient account.
  if (link_.tabOptions->currentIndex() == 1) link_.txtRFAmountPercent->setFocus(Qt::OtherFocusReason);
  else link_.code[boxInpatient]->setFocus(Qt::OtherFocusReason);
}

void frmRevenueItems::cmdSave_Click() {
  QTreeWidgetItem* selected = link_.list->currentItem();
  if (!selected || !selected->isSelected() || itemCode_.isEmpty()) return;
  // The shares are checked before anything is written; on a failure the edit stays open with its
  // entries.
  if (!sharesValid()) return;
  forms::Hourglass busy;
  RevenueLink link;
  link.revenueID = revenueID_;
  link.itemID = itemCode_;
  link.inpatient = boxText(boxInpatient);
  link.outpatient = boxText(boxOutpatient);
  link.cash = boxText(boxCash);
  link.dept = boxText(boxDept);
  link.rfPercent = percentValue();
  link.rfFixed = fixedValue();
  // The link as last known goes along with the new values. What the save returns is then noted for
  // the item, so that a second save in the same window starts from the first one's result and not
  // from the older load.
  link.loaded = loadedLink(revenueID_, itemCode_);
  noteSavedLink(revenueID_, itemCode_, saveRevenueItemLink(db::DBConnection(), link));
  // The saved item's row, whichever row is selected now.
  if (QTreeWidgetItem* row = rowOf(itemCode_)) {
    setRevenuePicture(row, QStringLiteral("close"));
    row->setText(riInpatient, boxText(boxInpatient));
    row->setText(riOutpatient, boxText(boxOutpatient));
    row->setText(riCash, boxText(boxCash));
    row->setText(riDept, boxText(boxDept));
    // The shares are copied as the boxes show them, not from the values given to the save.
    row->setText(riPercent, link_.txtRFAmountPercent->text());
    row->setText(riFixed, link_.txtRFAmountFixed->text());
  }
  // Comes last because it empties the boxes and itemCode_, which the save and the row update read.
  closeEdit();
  link_.list->setFocus(Qt::OtherFocusReason);
}

// The common end of a saved and a dropped edit. With itemCode_ empty, cmdSave_Click returns before
// it writes anything.
void frmRevenueItems::closeEdit() {
  clearBoxes(true);
  itemCode_.clear();
  link_.fraOptions->setEnabled(false);
}

void frmRevenueItems::cmdIgnore_Click() { closeEdit(); }

// Reports on the whole revenue code: only its code and description are passed, so neither the
// selected row nor an open edit matters. The report is opened first and then shown by the viewer.
void frmRevenueItems::cmdPrint_Click() {
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ReportRevenueCode.rpt")), {revenueID_, description_});
  ui::ShowReportViewer(false, description_, false, QString(), QString(), 100, false, {});
}

}  // namespace orv::hospital
