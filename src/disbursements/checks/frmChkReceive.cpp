/*
 * Lists a bank's checks with a tick for those received, and saves the ticks or prints the ticked
 * rows. Loading records the bank, date, bank name and tick state; saving and printing go by these
 * and not by the bank box, so choosing another bank empties the list. Cancelling compares the
 * present ticks with the recorded ones to decide whether to ask.
 */
#include "disbursements/checks/frmChkReceive.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/module1.h"
#include "disbursements/checks/CheckFormParts.h"
#include "disbursements/checks/CheckRelease.h"
#include "disbursements/checks/ReceivedChecksList.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Prompts.h"
#include "ui/modReports.h"

namespace orv::disbursements {
namespace {

// These must agree with the columns addCheckRow fills. The number column also carries the tick,
// and the ID column gives the key used for saving and comparing.
enum ChkReceiveColumn { kRecvNumber, kRecvPayee, kRecvAmount, kRecvDate, kRecvCV, kRecvVoucher, kRecvID };

}  // namespace

void frmChkReceive::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Receive Checks from Accounting"));
  auto* top = new QVBoxLayout(w);
  auto* title = new QLabel(QStringLiteral("Receive Checks"), w);
  top->addWidget(title);
  const CheckListControls list = addCheckList(w, top, {});
  ui_.cmbAccount = list.cmbAccount;
  ui_.cmdLoad = list.cmdLoad;
  ui_.txtSearch = list.txtSearch;
  ui_.lvwChecks = list.lvwChecks;
  QHBoxLayout* body = list.body;
  auto* buttons = new QVBoxLayout;
  ui_.cmdList = forms::NewButton(w, "cmdList", QStringLiteral("Chk&List"));
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  for (QPushButton* b : {ui_.cmdLoad, ui_.cmdList, ui_.cmdSave, ui_.cmdCancel}) b->setAutoDefault(false);
  buttons->addWidget(ui_.cmdList);
  buttons->addWidget(ui_.cmdSave);
  buttons->addWidget(ui_.cmdCancel);
  buttons->addStretch();
  body->addLayout(buttons);

  on(ui_.cmdLoad, &QPushButton::clicked, QStringLiteral("cmdLoad_Click"), [this] { LoadOrders(); });
  on(ui_.cmdList, &QPushButton::clicked, QStringLiteral("cmdList_Click"), [this] { cmdList_Click(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
  on(ui_.txtSearch, &QLineEdit::textChanged, QStringLiteral("txtSearch_Change"), [this] { txtSearch_Change(); });
  // Another bank empties the list: the marks shown belong to the loaded one.
  on(ui_.cmbAccount, qOverload<int>(&QComboBox::currentIndexChanged), QStringLiteral("cmbAccount_Click"),
     [this] {
       // Before a list is loaded there is nothing to empty, so a change of bank is then ignored.
       if (loadedBank_ >= 0) emptyList();
     });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdCancel, &QPushButton::click);
}

void frmChkReceive::Form_Load() {
  LoadBankAccounts();
  emptyList();
}

// Returns the form to the state with nothing loaded. The bank value -1 is the mark that saving and
// printing test, and the cleared tick text matches an empty list, so Cancel closes without asking.
void frmChkReceive::emptyList() {
  ui_.lvwChecks->clear();
  ui_.lvwChecks->setEnabled(false);
  ui_.txtSearch->setEnabled(false);
  ui_.cmdSave->setEnabled(false);
  ui_.cmdList->setEnabled(false);
  loadedBank_ = -1;
  loadedDate_ = QDate();
  loadedTicks_.clear();
}

// The codes run parallel to the entries of the bank box: entry i has code bankCodes_[i].
void frmChkReceive::LoadBankAccounts() { bankCodes_ = fillBankList(ui_.cmbAccount); }

void frmChkReceive::LoadOrders() {
  const int index = ui_.cmbAccount->currentIndex();
  // The index is -1 when no bank is chosen, and at() must not be called outside the list.
  if (index < 0 || index >= bankCodes_.size()) return;
  forms::Hourglass busy;
  const int bank = bankCodes_.at(index);
  // Called before the old list is emptied, so an error thrown here leaves the former list and its
  // marks in place.
  db::Recordset rs = db::DBConnection().Call(
      QStringLiteral("sp_GetOutCheck"),
      {QString(), receiveDate_, QStringLiteral("4"), QString(), QString::number(bank)});
  // Clears the old rows and also disables the buttons and resets the bank, so the new values must
  // be set after it.
  emptyList();
  loadedBank_ = bank;
  loadedDate_ = QDate::fromString(receiveDate_, Qt::ISODate);
  // Enabled even when no checks come back; the search box and the list stay disabled in that case.
  ui_.cmdSave->setEnabled(true);
  ui_.cmdList->setEnabled(true);
  loadedBankName_ = ui_.cmbAccount->currentText();
  if (rs.Eof()) return;
  ui_.lvwChecks->setEnabled(true);
  ui_.txtSearch->setEnabled(true);
  // With sorting on, the tree would move rows while they are being added. It is turned on again
  // after the last row and sorts once.
  ui_.lvwChecks->setSortingEnabled(false);
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    // A row without a check number is not listed, so it can be neither ticked nor saved.
    if (rs.IsNull(QStringLiteral("CheckNo"))) continue;
    QTreeWidgetItem* item = addCheckRow(ui_.lvwChecks, rs);
    // A transfer date marks the check as already received, so its row starts ticked.
    item->setCheckState(kRecvNumber, rs.IsNull(QStringLiteral("Date_Transfer")) ? Qt::Unchecked : Qt::Checked);
  }
  ui_.lvwChecks->setSortingEnabled(true);
  forms::FitColumns(ui_.lvwChecks);
  // Taken after the last row is in, as the state cmdCancel_Click compares with.
  loadedTicks_ = tickState();
}

void frmChkReceive::txtSearch_Change() {
  findCheckByNumber(ui_.lvwChecks, ui_.txtSearch->text());
}

// Hands over the IDs of the ticked rows as a whole, not just the changes; rows without a tick are
// not in the list. With nothing ticked an empty list is sent for the loaded bank and date.
void frmChkReceive::cmdSave_Click() {
  if (loadedBank_ < 0) return;
  QList<qint64> ticked;
  for (int i = 0; i < ui_.lvwChecks->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.lvwChecks->topLevelItem(i);
    if (item->checkState(kRecvNumber) == Qt::Checked) ticked << item->text(kRecvID).toLongLong();
  }
  // An exception here skips the message and the Unload, so the form stays open with its ticks.
  receiveChecks(db::DBConnection(), loadedBank_, loadedDate_, ticked);
  forms::MsgBox(QStringLiteral("Checks received by the cashier successfully saved!"), forms::vbInformation);
  Unload();
}

// The ticked rows as they stand on the screen, saved or not, in list
// order; the form stays open.
void frmChkReceive::cmdList_Click() {
  if (loadedBank_ < 0) return;
  QList<ReceivedCheckRow> rows;
  for (int i = 0; i < ui_.lvwChecks->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwChecks->topLevelItem(i);
    if (item->checkState(kRecvNumber) != Qt::Checked) continue;
    rows << ReceivedCheckRow{item->text(kRecvNumber), item->text(kRecvPayee), item->text(kRecvAmount),
                             item->text(kRecvDate),   item->text(kRecvCV),    item->text(kRecvVoucher)};
  }
  // The rows are laid out before the viewer opens, with the date and bank name recorded at
  // loading.
  layOutReceivedChecks(db::DBConnection(), rows, loadedDate_.toString(Qt::ISODate), loadedBankName_);
  ui::ShowReportViewer(false, QStringLiteral("Received Checks (") + loadedBankName_ + u')', false, QString(), QString(),
                       100, false, {});
}

// The ticks as they stand, one mark a row by its check's id.
QString frmChkReceive::tickState() const {
  QStringList marks;
  for (int i = 0; i < ui_.lvwChecks->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwChecks->topLevelItem(i);
    marks << item->text(kRecvID) + (item->checkState(kRecvNumber) == Qt::Checked ? u'+' : u'-');
  }
  // The user may sort the list by another column, which changes the row order but not the ticks.
  // Sorting the marks as text makes the result independent of it: 7 unticked and 12 ticked give
  // "12+ 7-" in either order.
  marks.sort();
  return marks.join(u' ');
}

// Asks only when a tick differs from the list as loaded; No, the default,
// keeps them.
void frmChkReceive::cmdCancel_Click() {
  // The question comes second, so it is skipped when the ticks match. A tick set and taken off
  // again counts as no change.
  if (tickState() != loadedTicks_ &&
      forms::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to cancel?"),
                    forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                    QStringLiteral("Warning")) != forms::vbYes)
    return;
  Unload();
}

}  // namespace orv::disbursements
