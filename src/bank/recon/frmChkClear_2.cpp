/*
 * Lists an account's transactions for a clearing date and lets the user tick those the bank has
 * cleared. ShowDialog stores the date and account, and LoadOrders fills the list from them,
 * keeping each row's loaded tick and clearing date on the row itself. cmdSave_Click compares ticks
 * with those dates, builds a list of changes and saves them in one call. Unsaved compares ticks
 * with the loaded ones, so that switching account, Cancel and the close box can ask first. Two
 * flags steer the events: filling_ silences the tick handler while code changes rows, and leaving_
 * skips the closing question once it is settled.
 */
#include "bank/recon/frmChkClear_2.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/frmMain.h"
#include "app/modLookups.h"
#include "bank/CheckClearing.h"
#include "bank/data/BankRecon.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ErrorNumbers.h"
#include "ui/ListCells.h"
namespace orv::bank {
namespace {

// Holds the tick as loaded on the colTick cell. It must stay distinct from any other role stored
// there.
const int kLoadedTickRole = Qt::UserRole + 1;
const QString kChkClearCancelQuestion = QStringLiteral("Changes will be ignored! Do you wish to cancel?");

// Zero is shown as "-", and 1234.5 as "1,234.50".
QString chkClearAmount(const Currency& v) { return v == Currency() ? QStringLiteral("-") : v.format(QStringLiteral("#,##0.00")); }

QDate chkClearDate(const QVariant& v) { return v.isNull() || !v.isValid() ? QDate() : v.toDate(); }

// A row's clearing date as "yyyy-MM-dd" (empty for none): the cell's sort key.
QString chkClearCleared(const QTreeWidgetItem* item, int column) {
  return item->data(column, ui::kSortKeyRole).toString();
}

}  // namespace

// Shows the list for a date (ISO text) and account. If the window is already open for another
// pair, it is reloaded, but only when no ticks would be lost or the user agrees; otherwise the old
// pair stays on screen. The result is false on every path, so it tells the caller nothing about a
// save.
bool frmChkClear_2::ShowDialog(const QString& date, const QString& account) {
  const QDate d = QDate::fromString(date.trimmed(), Qt::ISODate);
  if (IsLoaded()) {
    if (d != date_ || account.trimmed() != account_) {
      if (!Unsaved() || AskCancel()) {
        date_ = d;
        account_ = account.trimmed();
        LoadOrders();
      }
    }
  } else {
    // Set before Show, because LoadOrders reads both fields when the form loads.
    date_ = d;
    account_ = account.trimmed();
  }
  Show();
  return false;
}

// The parent passed in is ignored; the window is handed to the main form as a child instead.
QWidget* frmChkClear_2::createWindow(QWidget*) {
  auto* w = new QWidget;
  app::frmMain::AddChild(w);
  return w;
}

void frmChkClear_2::buildControls(QWidget* w) {
  ui_ = {};
  // The form object can outlive its window. A flag left true from the last closing would let the
  // next window drop ticks without asking.
  leaving_ = false;
  w->setWindowTitle(QStringLiteral("Cleared Checks Data Entry"));
  auto* top = new QVBoxLayout(w);
  auto* head = new QFormLayout;
  ui_.dtpPeriodDate = forms::NewDatePicker(w, "dtpPeriodDate", QStringLiteral("MM/dd/yyyy"));
  ui_.txtBank = forms::NewControl<QLineEdit>(w, "txtBank");
  head->addRow(QStringLiteral("Report Date"), ui_.dtpPeriodDate);
  head->addRow(QStringLiteral("Account"), ui_.txtBank);
  top->addLayout(head);
  auto* body = new QHBoxLayout;
  ui_.sstabRecon = forms::NewControl<QTabWidget>(w, "sstabRecon");
  ui_.lvwChecks = forms::NewControl<QTreeWidget>(w, "lvwChecks");
  ui_.lvwChecks->setRootIsDecorated(false);
  // The labels follow the order of the col indexes, so a new column has to be added in both
  // places.
  ui_.lvwChecks->setHeaderLabels({QString(), QStringLiteral("Payee / Memo"), QStringLiteral("Doc. Date"),
                                  QStringLiteral("Doc No"), QStringLiteral("Outflow"), QStringLiteral("Inflow"),
                                  QStringLiteral("Date Cleared"), QStringLiteral("Source"), QStringLiteral("Document"),
                                  QStringLiteral("Seq #"), QStringLiteral("Bank ID")});
  // Hidden, not left out: cmdSave_Click reads the source, document number and sequence number back
  // from these cells to identify a transaction.
  for (int hidden : {colDocNo, colSource, colSeqNo, colBankID}) ui_.lvwChecks->setColumnHidden(hidden, true);
  ui_.lvwChecks->setSortingEnabled(true);
  ui_.sstabRecon->addTab(ui_.lvwChecks, QStringLiteral("Transactions"));
  body->addWidget(ui_.sstabRecon, 1);
  auto* buttons = new QVBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Save"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  buttons->addWidget(ui_.cmdSave);
  buttons->addWidget(ui_.cmdCancel);
  buttons->addStretch();
  body->addLayout(buttons);
  top->addLayout(body);
  // This handler needs the signal's item and column, so it is connected directly and run through
  // RunHandler under its own name.
  QObject::connect(ui_.lvwChecks, &QTreeWidget::itemChanged, w, [this](QTreeWidgetItem* item, int column) {
    forms::RunHandler(name(), QStringLiteral("lvwChecks_ItemClick"), [&] { lvwChecks_ItemChanged(item, column); });
  });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

void frmChkClear_2::Form_Load() { LoadOrders(); }

// The transactions of the account, not cleared or cleared from the clearing
// date on; ticked (red) those cleared in its month up to it, blue those
// cleared after it. The header shows the date and account loaded.
void frmChkClear_2::LoadOrders() {
  ui_.dtpPeriodDate->setDate(date_);
  ui_.txtBank->setText(app::GetCodeAndDescription(account_, QStringLiteral("ACCT")));
  forms::LockDatePicker(ui_.dtpPeriodDate, true);
  forms::LockTextBox(ui_.txtBank, true);
  // For 15 March this is 1 March, the earliest clearing date that is loaded as ticked.
  const QDate monthStart(date_.year(), date_.month(), 1);
  const db::Recordset rs = recon::readClearingList(db::DBConnection(), account_, date_);
  // Changes made while loading must not reach the user as questions about the clearing date.
  filling_ = true;
  // With sorting on, rows would be moved as they are added. It is switched back on after the fill,
  // which sorts the list once.
  ui_.lvwChecks->setSortingEnabled(false);
  ui_.lvwChecks->clear();
  for (const db::Row& r : rs.Rows()) {
    auto* item = new ui::ListRow;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setText(colParticular, r.value(0).toString());
    item->setToolTip(colParticular, r.value(0).toString());
    ui::setDateCell(item, colDocDate, chkClearDate(r.value(1)));
    item->setText(colDocNo, r.value(2).toString());
    for (const auto& [column, value] : {std::pair{colOutflow, r.value(3)}, std::pair{colInflow, r.value(4)}}) {
      const Currency amount = Currency::fromVariant(value, true);
      ui::setAmountCell(item, column, amount);
      // The text is set after setAmountCell, so the list's own form, with "-" for zero, is the one
      // displayed.
      item->setText(column, chkClearAmount(amount));
    }
    ui::setDateCell(item, colCleared, chkClearDate(r.value(5)));
    item->setText(colSource, r.value(6).toString());
    item->setText(colDocument, r.value(6).toString() + u'/' + r.value(7).toString());
    item->setText(colSeqNo, r.value(8).toString());
    item->setText(colBankID, r.value(9).toString());
    // With 15 March as the date, a row cleared on 3 March is ticked and red, one cleared on 20
    // March is blue and unticked, and one cleared on 28 February or not at all keeps the normal
    // colour and no tick.
    bool ticked = false;
    const QDate cleared = r.value(5).toDate();
    if (cleared.isValid()) {
      QColor colour;
      if (cleared > date_) {
        colour = QColor(0, 0, 255);
      } else if (cleared >= monthStart) {
        ticked = true;
        colour = QColor(255, 0, 0);
      }
      if (colour.isValid())
        for (int col = colParticular; col <= colBankID; ++col) item->setForeground(col, colour);
    }
    item->setCheckState(colTick, ticked ? Qt::Checked : Qt::Unchecked);
    // The tick as loaded travels with its row, whatever order the list is
    // sorted in afterwards.
    item->setData(colTick, kLoadedTickRole, ticked);
    ui_.lvwChecks->addTopLevelItem(item);
  }
  // An empty list is disabled, as there is nothing to tick.
  ui_.lvwChecks->setEnabled(ui_.lvwChecks->topLevelItemCount() > 0);
  ui_.lvwChecks->setSortingEnabled(true);
  filling_ = false;
}

bool frmChkClear_2::Unsaved() const {
  // Before the window is built there is no list, and so nothing to lose.
  if (!ui_.lvwChecks) return false;
  for (int i = 0; i < ui_.lvwChecks->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwChecks->topLevelItem(i);
    // Compares the present state with the loaded one, so a row ticked and then unticked again does
    // not count as a change.
    if ((item->checkState(colTick) == Qt::Checked) != item->data(colTick, kLoadedTickRole).toBool()) return true;
  }
  return false;
}

// No, the default, keeps the ticks.
bool frmChkClear_2::AskCancel() {
  return forms::MsgBox(kChkClearCancelQuestion, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                       QStringLiteral("Warning")) == forms::vbYes;
}

// Asks before a tick replaces another clearing date. itemChanged fires for any change to a cell,
// so everything but a tick being set by the user is passed over.
void frmChkClear_2::lvwChecks_ItemChanged(QTreeWidgetItem* item, int column) {
  if (filling_ || column != colTick || item->checkState(colTick) != Qt::Checked) return;
  const QString cleared = chkClearCleared(item, colCleared);
  // The sort key and the date are both ISO text, so they compare directly. A row without a
  // clearing, or one already cleared on this date, has no other date to replace.
  if (cleared.isEmpty() || cleared == date_.toString(Qt::ISODate)) return;
  if (forms::MsgBox(QStringLiteral("Do you want to change the clearing date?"),
                    forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2) == forms::vbNo) {
    // Taking the tick back raises itemChanged again; the flag makes that nested call return at
    // once.
    filling_ = true;
    item->setCheckState(colTick, Qt::Unchecked);
    filling_ = false;
  }
}

// Only the changes: a tick on a row not cleared on the date clears it on the
// date; a row cleared on the date and unticked is cleared no more.
void frmChkClear_2::cmdSave_Click() {
  QList<TransactionClearing> changes;
  QStringList clearedNow, takenOff;  // the documents, as the list names them
  const QString day = date_.toString(Qt::ISODate);
  for (int i = 0; i < ui_.lvwChecks->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ui_.lvwChecks->topLevelItem(i);
    const bool ticked = item->checkState(colTick) == Qt::Checked;
    const QString cleared = chkClearCleared(item, colCleared);
    // The clearing date as it was loaded, or null for none. It goes with each change, so the save
    // receives the old state beside the new one.
    const QVariant shown = cleared.isEmpty() ? QVariant() : QVariant(QDate::fromString(cleared, Qt::ISODate));
    // The last value, the new clearing date, starts as null. Left so, it takes the clearing off.
    TransactionClearing ch{item->text(colSource), item->text(colDocNo), item->text(colSeqNo).toInt(), shown, QVariant()};
    // With 15 March as the date, ticking an uncleared row sends 15 March as its new date, and
    // unticking a row cleared on 15 March sends null.
    if (ticked && cleared != day) {
      ch.cleared = date_;
      changes << ch;
      clearedNow << item->text(colDocument);
    } else if (!ticked && cleared == day) {
      changes << ch;
      takenOff << item->text(colDocument);
    }
  }
  try {
    saveTransactionClearings(db::DBConnection(), changes);
  } catch (const AppError& e) {
    if (e.number() != kRethrowNumber) throw;
    forms::MsgBox(e.description(), forms::vbExclamation);
    // If a clearing was changed in the meantime, the list is stale and is read again, which
    // replaces the user's ticks. After other refusals the ticks stay as they are. Either way the
    // window remains open.
    if (e.description() == kClearedMeanwhile) LoadOrders();
    return;
  }
  // The answer names what was saved.
  QStringList said;
  if (!clearedNow.isEmpty())
    said << QStringLiteral("Cleared on %1: %2.").arg(dates::shownDate(date_), clearedNow.join(QStringLiteral(", ")));
  if (!takenOff.isEmpty()) said << QStringLiteral("Clearing taken off: %1.").arg(takenOff.join(QStringLiteral(", ")));
  // Both lists are empty when no row qualified, and the message then says so.
  forms::MsgBox(said.isEmpty() ? QStringLiteral("Nothing changed: no clearing was saved.") : said.join(u' '),
                forms::vbInformation);
  // The ticks still differ from the loaded ones after a save, so without this flag
  // Form_QueryUnload would ask whether to drop changes that are already stored.
  leaving_ = true;
  Unload();
}

void frmChkClear_2::cmdCancel_Click() {
  if (Unsaved() && !AskCancel()) return;
  // The user has just answered, or had nothing to lose, so the closing must not ask a second time.
  leaving_ = true;
  Unload();
}

// The close box asks as Cancel does.
void frmChkClear_2::Form_QueryUnload(bool& cancel) {
  // Leaves cancel untouched when the closing was settled by Save or Cancel, or when no tick has
  // changed.
  if (leaving_ || !Unsaved()) return;
  if (!AskCancel()) cancel = true;
}

}  // namespace orv::bank
