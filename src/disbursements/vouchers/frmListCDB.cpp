/*
 * Fills a window with the pending check vouchers and sends the chosen one, or a new one, to
 * frmChkVoucherEntry. Load_List builds two things side by side: the rows on screen and
 * ListedVouchers, which keeps the full clsCDB under the key hidden in each row. EditItem goes back
 * from the selected row through that key to the voucher, and startNew needs no selection. Both
 * read the list again when the entry call returns, provided the window is still loaded. The sort
 * column and direction live in the form, so that a reload can restore them.
 */
#include "disbursements/vouchers/frmListCDB.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/vouchers/frmChkVoucherEntry.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Controls.h"
#include "ui/ListCells.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {

namespace {

// The order must match the cols table in buildControls, entry for entry: captions and widths are
// taken by position. lcCount is both the column count and the bound of the width loop, so a column
// added here without an entry there would read past the end of cols.
enum ListCDBColumn : int {
  lcVoucher = 0, lcKey, lcDate, lcPayee, lcAmount, lcParticulars, lcCheckNo, lcCheckDate, lcPaidAP, lcVariousDr,
  lcCount
};

int listCDBPixels(int twips) { return twips / ui::ctlGrid::kTwipsPerPixel; }

}  // namespace

frmListCDB::frmListCDB() : Form(QStringLiteral("frmListCDB")) {}

void frmListCDB::buildControls(QWidget* w) {
  // Starts from null pointers, so that no pointer to a control of an earlier window is kept.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Pending Check Vouchers"));
  w->resize(listCDBPixels(9585), listCDBPixels(6420));
  auto* outer = new QVBoxLayout(w);
  ui_.lvwList = forms::NewControl<QTreeWidget>(w, "lvwList");
  ui_.lvwList->setRootIsDecorated(false);
  ui_.lvwList->setAllColumnsShowFocus(true);
  ui_.lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
  ui_.lvwList->setColumnCount(lcCount);
  // Widths are in twips and pass through listCDBPixels below.
  const struct {
    const char* caption;
    int width;
  } cols[] = {{"Voucher", 2000},   {"Key", 0},          {"Voucher Date", 1440}, {"Payee", 3440},
              {"Amount", 2000},    {"Particulars", 3440}, {"Check No.", 1440},  {"Check Date", 1440},
              {"Paid AP", 1440},   {"Various Dr", 1440}};
  QStringList captions;
  for (const auto& c : cols) captions << QString::fromLatin1(c.caption);
  ui_.lvwList->setHeaderLabels(captions);
  for (int i = 0; i < lcCount; ++i) ui_.lvwList->setColumnWidth(i, listCDBPixels(cols[i].width));
  ui_.lvwList->setColumnHidden(lcKey, true);
  ui_.lvwList->headerItem()->setTextAlignment(lcAmount, Qt::AlignRight | Qt::AlignVCenter);
  ui_.lvwList->header()->setSectionsClickable(true);
  outer->addWidget(ui_.lvwList, 1);

  auto* buttons = new QHBoxLayout;
  ui_.cmdNew = forms::NewButton(w, "cmdNew", QStringLiteral("&New"));
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdNew, ui_.cmdEdit, ui_.cmdClose}) buttons->addWidget(b);
  buttons->addStretch();
  outer->addLayout(buttons);

  // The popup "New"; its shortcuts work while the list is open.
  ui_.mnuNew = new QMenu(w);
  ui_.mnuNew->setObjectName(QStringLiteral("mnuNew"));
  // The popup menu hangs on no menu bar, so an action with a shortcut is also added to the window
  // itself. Without that the shortcut would not fire while the menu is closed.
  auto action = [&](const char* name, const QString& caption, const QKeySequence& key) {
    auto* a = ui_.mnuNew->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
      w->addAction(a);
    }
    return a;
  };
  ui_.mnuNewPayAP = action("mnuNewPayAP", QStringLiteral("Pay accounts payable vouchers..."), QKeySequence(Qt::CTRL | Qt::Key_N));
  ui_.mnuNewVariousDr = action("mnuNewVariousDr", QStringLiteral("Pay various doctors vouchers"), QKeySequence());
  ui_.mnuNewPayDirect = action("mnuNewPayDirect", QStringLiteral("Pay expenses..."), QKeySequence(Qt::CTRL | Qt::Key_E));

  // popup returns at once; the choice arrives later through the triggered signal of one of the
  // three actions.
  on(ui_.cmdNew, &QPushButton::clicked, QStringLiteral("cmdNew_Click"),
     [this] { ui_.mnuNew->popup(QCursor::pos()); });
  // The inner lambda captures nothing, which is what lets it convert to the plain function pointer
  // startNew takes.
  on(ui_.mnuNewPayAP, &QAction::triggered, QStringLiteral("mnuNewPayAP_Click"),
     [this] { startNew([](QWidget* p) { forms::instance<frmChkVoucherEntry>().NewEntryAP(p); }); });
  on(ui_.mnuNewVariousDr, &QAction::triggered, QStringLiteral("mnuNewVariousDr_Click"),
     [this] { startNew([](QWidget* p) { forms::instance<frmChkVoucherEntry>().NewVariousDr(p); }); });
  on(ui_.mnuNewPayDirect, &QAction::triggered, QStringLiteral("mnuNewPayDirect_Click"),
     [this] { startNew([](QWidget* p) { forms::instance<frmChkVoucherEntry>().NewEntryExpense(p); }); });
  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { EditItem(); });
  on(ui_.lvwList, &QTreeWidget::itemDoubleClicked, QStringLiteral("lvwList_DblClick"), [this] { EditItem(); });
  // The handler needs the clicked column, so the signal is connected here with its argument and
  // run through RunHandler under the handler's name.
  QObject::connect(ui_.lvwList->header(), &QHeaderView::sectionClicked, w, [this](int column) {
    forms::RunHandler(name(), QStringLiteral("lvwList_ColumnClick"), [&] { lvwList_ColumnClick(column); });
  });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
}

void frmListCDB::Form_Load() {
  // The window covers the main window, as the book windows' lists do.
  if (QWidget* frame = window()->parentWidget(); frame && !window()->isMinimized())
    forms::CoverWindow(window(), frame);
  // Must come before Load_List: -1 means that no column was chosen, and the rows then stay in the
  // order GetPendingCheckVouchers returned them.
  sortColumn_ = -1;
  descending_ = true;
  Load_List();
}

// Clears the map and the rows together, since a row whose key is not in the map cannot be opened.
// The selection is lost with the old rows.
void frmListCDB::Load_List() {
  ListedVouchers.clear();
  ui_.lvwList->clear();
  const bool printed = app::Parameters().UsePrintCVNo();
  const QList<clsCDB> pending = clsCheckVoucher().GetPendingCheckVouchers(false);
  QList<QTreeWidgetItem*> rows;
  for (const clsCDB& v : pending) {
    // Insert replaces an entry with the same key, so keys have to be unique for each row to open
    // its own voucher.
    ListedVouchers.insert(v.Key, v);
    // Dates, the amount and the count sort by value.
    auto* item = new ui::ListRow;
    item->setText(lcVoucher, printed ? v.PrintCVNo : v.CVNo);
    item->setText(lcKey, v.Key);
    ui::setDateCell(item, lcDate, v.CV_Date);
    item->setText(lcPayee, v.Payee);
    ui::setAmountCell(item, lcAmount, v.CVAmt);
    item->setText(lcParticulars, v.Particular);
    item->setText(lcCheckNo, v.CheckNo);
    ui::setDateCell(item, lcCheckDate, v.CheckDate);
    item->setText(lcPaidAP, QString::number(v.PaidVouchers));
    // The number is stored beside the text because as text "10" would sort before "9".
    item->setData(lcPaidAP, ui::kSortKeyRole, qint64(v.PaidVouchers));
    item->setText(lcVariousDr, v.IsVariousDr ? QStringLiteral("Y") : QString());
    rows << item;
  }
  ui_.lvwList->addTopLevelItems(rows);
  // A sort chosen before stays in force for the new rows.
  if (sortColumn_ >= 0)
    ui_.lvwList->sortItems(sortColumn_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Returns an empty key before the controls exist as well as when nothing is selected; EditItem
// takes either as nothing to do.
QString frmListCDB::GetKey() const {
  if (!ui_.lvwList) return {};
  const QList<QTreeWidgetItem*> chosen = ui_.lvwList->selectedItems();
  QTreeWidgetItem* item = !chosen.isEmpty() ? chosen.first() : nullptr;
  return item ? item->text(lcKey) : QString();
}

void frmListCDB::EditItem() {
  const QString key = GetKey();
  if (key.isEmpty()) return;
  const auto found = ListedVouchers.constFind(key);
  if (found == ListedVouchers.constEnd()) return;
  // A copy, because Load_List clears the map and would leave a reference into it dangling.
  const clsCDB v = *found;
  forms::instance<frmChkVoucherEntry>().EditEntry(v.CVNo, v.PaidVouchers, v.IsVariousDr, window());
  // The window may have been unloaded while the entry form was open, and Load_List needs its
  // controls.
  if (IsLoaded()) Load_List();
}

// The opener gets this window as its parent. The list is read again whether or not a voucher was
// saved, as the opener returns nothing.
void frmListCDB::startNew(void (*open)(QWidget*)) {
  open(window());
  if (IsLoaded()) Load_List();
}

// Every click flips the order, also on another column than before.
void frmListCDB::lvwList_ColumnClick(int column) {
  // Kept for Load_List, which sorts new rows the same way. After opening, a click on Payee sorts
  // ascending, a following click on Amount descending, and a second one on Amount ascending.
  sortColumn_ = column;
  descending_ = !descending_;
  ui_.lvwList->sortItems(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace orv::disbursements
