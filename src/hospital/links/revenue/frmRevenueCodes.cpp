/*
 * Lists the revenue codes and lets the user edit one code's accounts and shares, open its items or
 * print the report. Form_Load fills the list, and cmdEdit_Click copies the selected row into the
 * boxes, keeping its code in openCode_ and the boxes' first state in openedState_. Those two
 * fields steer the rest: Save does nothing while openCode_ is empty, and mayLeave compares the
 * boxes with openedState_ before the window closes. Saving or Don't Save ends the edit by emptying
 * openCode_.
 */
#include "hospital/links/revenue/frmRevenueCodes.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/module1.h"
#include "hospital/links/RevenueLinks.h"
#include "hospital/links/revenue/frmRevenueItems.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"
#include "ui/EntryState.h"
#include "ui/modReports.h"

namespace orv::hospital {
namespace {

// The order must match the headers and widths given to buildLinkControls and the texts put
// together in Form_Load. rcWithItems and rcStatus are the two columns of width 0: hidden, but read
// by Save and cmdList_Click.
enum RevenueCodeColumn {
  rcCode, rcDescription, rcInpatient, rcOutpatient, rcCash, rcWithItems, rcStatus, rcDept, rcPercent, rcFixed
};
// Codes listed here are shown as having items, whatever RWith holds.
const QString kAlwaysListed = QStringLiteral("AU;CT;PA;PT;NU;XR;HS;US;LB;RA");

}  // namespace

// The empty code is ruled out first, because contains finds an empty string in any text.
bool frmRevenueCodes::AlwaysListed(const QString& code, const QString& listed) {
  return !code.isEmpty() && listed.contains(code, Qt::CaseInsensitive);
}

// The department has no placeholder, so any text there that is not blank must be found as a cost
// center.
QString frmRevenueCodes::Placeholder(Box box) const {
  if (box == boxInpatient) return kNoAccount;
  if (box == boxDept) return QString();
  return kNoAccountPair;
}

// "000" belongs to the in-patient box, "000-000" to the other two.
QString frmRevenueCodes::Refused(Box box, const QString& text) const {
  // The department is left to the cost center look-up; the other boxes are translated to the enum
  // that misplacedNoAccount takes.
  if (box == boxDept) return {};
  return misplacedNoAccount(box == boxInpatient    ? RevenueCodeBox::Inpatient
                            : box == boxOutpatient ? RevenueCodeBox::Outpatient
                                                   : RevenueCodeBox::Cash,
                            text);
}

void frmRevenueCodes::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Revenue Codes"));
  w->resize(900, 600);
  auto* layout = new QVBoxLayout(w);
  addRevenueTitle(w, layout);
  buildLinkControls(w, layout, "lvwCodes",
                    {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Inpatient"),
                     QStringLiteral("Outpatient"), QStringLiteral("Cash"), QStringLiteral("WithItems"),
                     QStringLiteral("RecordStatus"), QStringLiteral("Dept"), QStringLiteral("RF %"),
                     QStringLiteral("RF Fixed")},
                    {1440, 2880, 1440, 1440, 1440, 0, 0, 1440, 1440, 1440});

  auto* buttons = new QHBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdIgnore = forms::NewButton(w, "cmdIgnore", QStringLiteral("&Don't Save"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close Window"));
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit Entry"));
  ui_.cmdList = forms::NewButton(w, "cmdList", QStringLiteral("List &Items"));
  ui_.cmdPrint = forms::NewButton(w, "cmdPrint", QStringLiteral("&Print"));
  for (QPushButton* b : {ui_.cmdEdit, ui_.cmdList, ui_.cmdPrint}) buttons->addWidget(b);
  buttons->addStretch();
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdIgnore, ui_.cmdClose}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // Don't Save and Close must work even while a box holds a text its leave check would refuse.
  link_.validation->setCausesValidation(ui_.cmdIgnore, false);
  link_.validation->setCausesValidation(ui_.cmdClose, false);

  // The tab order: the list, the four boxes, the buttons, the tabs, then the
  // fixed amount before the percentage.
  QWidget* order[] = {link_.list,      link_.code[0], link_.code[1],   link_.code[2],   link_.code[3],
                      ui_.cmdSave,     ui_.cmdIgnore, ui_.cmdClose,    ui_.cmdEdit,     ui_.cmdList,
                      ui_.cmdPrint,    link_.tabOptions, link_.txtRFAmountFixed, link_.txtRFAmountPercent};
  // Each call links one neighbouring pair, so the 14 controls take 13 calls, made from first to
  // last.
  for (size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);

  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdIgnore, &QPushButton::clicked, QStringLiteral("cmdIgnore_Click"), [this] { cmdIgnore_Click(); });
  on(ui_.cmdList, &QPushButton::clicked, QStringLiteral("cmdList_Click"), [this] { cmdList_Click(); });
  on(ui_.cmdPrint, &QPushButton::clicked, QStringLiteral("cmdPrint_Click"), [this] { cmdPrint_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] {
    // The question is asked here; Form_QueryUnload does not repeat it, because Unload counts as
    // unloading by code.
    if (mayLeave()) Unload();
  });
}

void frmRevenueCodes::Form_Load() {
  forms::Hourglass busy;
  // An edit left open at an earlier showing must not count as open once the list is filled again.
  openCode_.clear();
  link_.list->clear();
  // Read before the rows on purpose: if another user saves in between, the list is newer than the
  // record and a save here is refused. In the reverse order it could overwrite a change this user
  // never saw.
  readStoredLinks();
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("Codes_RevenueCode"), {QString()});
  QList<QTreeWidgetItem*> items;
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString code = rs.Text(QStringLiteral("RevenueID"));
    const QString with = AlwaysListed(code, kAlwaysListed) ? QStringLiteral("Y") : rs.Text(QStringLiteral("RWith"));
    const QString in = rs.Text(QStringLiteral("ChargeInAcct"));
    const QString out = rs.Text(QStringLiteral("ChargeOutAcct"));
    const QString cash = rs.Text(QStringLiteral("CashAcct"));
    const QString status = rs.Text(QStringLiteral("RecordStatus"));
    QString picture;
    // Inactive status outranks the rest. An active code gets a folder only when all three accounts
    // are filled; with in-patient and out-patient set but cash empty it shows "question".
    if (status == QLatin1String("I")) picture = QStringLiteral("inactive");
    else if (!in.isEmpty() && !out.isEmpty() && !cash.isEmpty())
      picture = with == QLatin1String("Y") ? QStringLiteral("open") : QStringLiteral("close");
    else picture = QStringLiteral("question");
    auto* item = new QTreeWidgetItem(QStringList{code, rs.Text(QStringLiteral("ItemName")), in, out, cash, with, status,
                                                 rs.Text(QStringLiteral("Dept")),
                                                 revenuePercentText(rs.Value(QStringLiteral("RFAmountPercent"))),
                                                 revenueFixedText(rs.Value(QStringLiteral("RFAmountFixed")))});
    setRevenuePicture(item, picture);
    items << item;
  }
  // The rows are added together and sorted once, instead of the list being updated for every code.
  link_.list->addTopLevelItems(items);
  link_.sortColumn = rcDescription;
  link_.list->sortItems(rcDescription, Qt::AscendingOrder);
  link_.tabOptions->setCurrentIndex(0);
  // The account boxes stay locked until cmdEdit_Click opens a row.
  link_.fraOptions->setEnabled(false);
  link_.list->setFocus(Qt::OtherFocusReason);
}

void frmRevenueCodes::cmdEdit_Click() {
  QTreeWidgetItem* row = link_.list->currentItem();
  // A row can be current without being selected, so both are tested before it is taken.
  if (!row || !row->isSelected()) return;
  link_.fraOptions->setEnabled(true);
  openCode_ = row->text(rcCode);
  fillBoxes(openCode_ + QStringLiteral(" - ") + row->text(rcDescription),
            {row->text(rcInpatient), row->text(rcOutpatient), row->text(rcCash), row->text(rcDept)},
            row->text(rcPercent), row->text(rcFixed), false);
  // Taken after fillBoxes, so that filling the boxes does not itself count as a change.
  openedState_ = entryState();
  link_.code[boxInpatient]->setFocus(Qt::OtherFocusReason);
}

// The close box and Esc leave an edited entry only as Close does: asked first.
void frmRevenueCodes::Form_QueryUnload(bool& cancel) {
  if (!UnloadingByCode() && !mayLeave()) cancel = true;
}

QString frmRevenueCodes::entryState() const {
  return ui::EntryState({link_.code[boxInpatient], link_.code[boxOutpatient], link_.code[boxCash], link_.code[boxDept],
                         link_.txtRFAmountPercent, link_.txtRFAmountFixed});
}

// Asks only when the entry open for editing differs from the code's row;
// No, the default, keeps it.
bool frmRevenueCodes::mayLeave() {
  // With no entry open the window closes without asking, even if the share boxes still hold text,
  // as they can after Don't Save.
  if (openCode_.isEmpty() || entryState() == openedState_) return true;
  return forms::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                       forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                       QStringLiteral("Warning")) == forms::vbYes;
}

// A department is demanded as soon as one of the three accounts is found with Subsidiary() equal
// to 1. Codes that are blank or not found demand nothing, and any department text satisfies the
// test; it is not looked up here.
bool frmRevenueCodes::ValidateDepartment() {
  const QString dept = app::ATrim(boxText(boxDept));
  for (Box box : {boxInpatient, boxOutpatient, boxCash}) {
    const QString code = app::ATrim(boxText(box));
    if (code.isEmpty()) continue;
    masters::clsAccount account;
    account.Search(code, QStringLiteral("ALL"));
    if (account.Found() && account.Subsidiary() == 1 && dept.isEmpty()) return false;
  }
  return true;
}

void frmRevenueCodes::cmdSave_Click() {
  if (!ValidateDepartment()) {
    forms::MsgBox(QStringLiteral("Please assign the default department."), forms::vbOKOnly);
    return;
  }
  Save();
}

void frmRevenueCodes::Save() {
  QTreeWidgetItem* selected = link_.list->currentItem();
  if (!selected || !selected->isSelected() || openCode_.isEmpty()) return;
  // A refused share ends the save with the entry still open and nothing written. The hourglass
  // starts after this, so the message does not appear under a busy pointer.
  if (!sharesValid()) return;
  forms::Hourglass busy;
  RevenueLink link;
  link.revenueID = openCode_;
  link.inpatient = boxText(boxInpatient);
  link.outpatient = boxText(boxOutpatient);
  link.cash = boxText(boxCash);
  link.dept = boxText(boxDept);
  link.rfPercent = percentValue();
  link.rfFixed = fixedValue();
  // The empty item asks for the record of the code itself, not of one of its items.
  link.loaded = loadedLink(openCode_, QString());
  // The record returned by the save is noted for the next save of this code. Should the save
  // throw, the lines below are skipped and the entry stays open with its texts.
  noteSavedLink(openCode_, QString(), saveRevenueCodeLink(db::DBConnection(), link));
  // The saved code's row, whichever row is selected now.
  if (QTreeWidgetItem* row = rowOf(openCode_)) {
    setRevenuePicture(row, row->text(rcStatus) == QLatin1String("I") ? QStringLiteral("inactive")
                           : row->text(rcWithItems) == QLatin1String("Y") ? QStringLiteral("open")
                                                                           : QStringLiteral("close"));
    // The row keeps its place even if the sorted column changes, until a header click or the next
    // load sorts the list.
    row->setText(rcInpatient, boxText(boxInpatient));
    row->setText(rcOutpatient, boxText(boxOutpatient));
    row->setText(rcCash, boxText(boxCash));
    row->setText(rcDept, boxText(boxDept));
    row->setText(rcPercent, link_.txtRFAmountPercent->text());
    row->setText(rcFixed, link_.txtRFAmountFixed->text());
  }
  clearBoxes(true);
  openCode_.clear();
  // The focus moves before the group is disabled; otherwise Qt would choose the next control
  // itself. The boxes are blank by now, so a leave check lets them go.
  link_.list->setFocus(Qt::OtherFocusReason);
  link_.fraOptions->setEnabled(false);
}

// Drops the edit without saving: the codes and titles go, the share texts stay, and the empty
// openCode_ makes Save do nothing until a row is opened again.
void frmRevenueCodes::browsing() {
  clearBoxes(false);
  openCode_.clear();
  link_.fraOptions->setEnabled(false);
}

void frmRevenueCodes::cmdIgnore_Click() { browsing(); }

void frmRevenueCodes::cmdList_Click() {
  QTreeWidgetItem* row = link_.list->currentItem();
  if (!row || !row->isSelected()) return;
  // Only "N" is turned away; a blank or any other value still opens the items window.
  if (row->text(rcWithItems) == QLatin1String("N")) {
    forms::MsgBox(row->text(rcDescription) + QStringLiteral(" does not have other Items."), forms::vbInformation);
    return;
  }
  auto& items = forms::instance<frmRevenueItems>();
  // The code, description and caption are handed over before ShowModal, so they are in place when
  // the window appears.
  items.RevenueID(row->text(rcCode));
  items.Description(row->text(rcDescription));
  items.Caption(forms::ProperCase(row->text(rcDescription)));
  items.ShowModal(window());
}

// Opens the report first and then shows the viewer; nothing is taken from the selected row or the
// open entry.
void frmRevenueCodes::cmdPrint_Click() {
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ReportRevenueCode.rpt")), {QString(), QStringLiteral("REVENUE CODES")});
  ui::ShowReportViewer(false, QStringLiteral("REVENUE CODES"), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::hospital
