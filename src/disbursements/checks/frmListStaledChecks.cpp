/*
 * Lists one bank's checks from sp_GetOutCheck and starts the change of the selected one. mode_
 * decides what can be done: in NEW a check is voided, linked to a batch or staled through
 * frmCheckStale, in EDIT its void or stale is taken back. LoadOrders fills the rows and sets
 * loadedBank_; the changes work on the selected row and that bank, not on what the bank box shows,
 * and emptyList resets both. A change that succeeds ends in LoadOrders, so the rows are read
 * again.
 */
#include "disbursements/checks/frmListStaledChecks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/checks/CheckAdjust.h"
#include "disbursements/checks/CheckFormParts.h"
#include "disbursements/checks/data/Checks.h"
#include "disbursements/checks/frmCheckStale.h"
#include "payables/frmSearchVoucher.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "ui/ListCells.h"

namespace orv::disbursements {
namespace {

// The order is that of the list's columns. The last three are the headings buildControls passes to
// addCheckList; the number and CheckID cells that the handlers read back are filled by
// addCheckRow, so a column moved there must move here.
enum StaleListColumn {
  slNumber, slPayee, slAmount, slDate, slCV, slVoucher, slCheckID, slAdjusted, slBatch, slStatus
};

// The row marks of the list and its legend: "stale", an amber clock face;
// "posted", a green tick.
QPixmap staleListMark(const QString& key) {
  QPixmap mark(16, 16);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  if (key == QLatin1String("stale")) {
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.2));
    p.setBrush(QColor(0xf5, 0xb0, 0x2e));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
  } else {
    p.setPen(QPen(QColor(0x1e, 0x8c, 0x3a), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
  }
  return mark;
}

// The legend draws its picture with the function the rows use, so the two cannot drift apart.
QWidget* staleListLegendRow(QWidget* parent, const char* image, const QString& key, const QString& text) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* picture = forms::NewControl<QLabel>(row, image);
  picture->setPixmap(staleListMark(key));
  layout->addWidget(picture);
  layout->addWidget(new QLabel(text, row), 1);
  return row;
}

}  // namespace

// A mode other than NEW counts as EDIT. mode_ is set before Show because Form_Load reads it
// through applyMode when the window is loaded.
bool frmListStaledChecks::ShowDialog(const QString& mode, QWidget* parent) {
  const QString was = mode_;
  mode_ = mode == QLatin1String("NEW") ? mode : QStringLiteral("EDIT");
  Show(parent);
  // Shown again in the other mode: the rows of the other list go.
  if (was != mode_ && ui_.cmdSave) {
    applyMode();
    emptyList();
  }
  return false;
}

// The adjusted checks are taken back, never voided or staled again.
void frmListStaledChecks::applyMode() {
  const bool edit = mode_ == QLatin1String("EDIT");
  ui_.cmdSave->setText(edit ? QStringLiteral("&Unvoid") : QStringLiteral("&Void"));
  ui_.cmdLink->setVisible(!edit);
  ui_.cmdStale->setVisible(!edit);
}

void frmListStaledChecks::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("List of Posted Checks"));
  auto* top = new QVBoxLayout(w);
  top->addWidget(new QLabel(QStringLiteral("Checks"), w));
  const CheckListControls list =
      addCheckList(w, top, {QStringLiteral("Date Voided"), QStringLiteral("Batch"), QStringLiteral("Status")});
  ui_.cmbAccount = list.cmbAccount;
  ui_.cmdLoad = list.cmdLoad;
  ui_.txtSearch = list.txtSearch;
  ui_.lvwChecks = list.lvwChecks;
  // Hidden but in use: the cell holds "stale" or nothing, and the Stale button and its handler go
  // by it.
  ui_.lvwChecks->setColumnHidden(slStatus, true);
  auto* options = new QVBoxLayout;
  ui_.cmdSave = forms::NewButton(w, "cmdSave", QStringLiteral("&Void"));
  ui_.cmdLink = forms::NewButton(w, "cmdLink", QStringLiteral("&Link to JV"));
  ui_.cmdStale = forms::NewButton(w, "cmdStale", QStringLiteral("&Stale"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Close"));
  for (QPushButton* b : {ui_.cmdSave, ui_.cmdLink, ui_.cmdStale, ui_.cmdCancel}) {
    b->setAutoDefault(false);
    options->addWidget(b);
  }
  options->addWidget(new QLabel(QStringLiteral("Legend:"), w));
  options->addWidget(staleListLegendRow(w, "Image1", QStringLiteral("stale"), QStringLiteral("Six month old checks")));
  options->addWidget(staleListLegendRow(w, "Image2", QStringLiteral("posted"), QStringLiteral("Posted checks")));
  options->addStretch();
  list.body->addLayout(options);

  on(ui_.cmdLoad, &QPushButton::clicked, QStringLiteral("cmdLoad_Click"), [this] { LoadOrders(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"), [this] {
    if (mode_ == QLatin1String("EDIT"))
      TakeBack();
    else
      SaveRoutine(QStringLiteral("NEW"), QString());
  });
  on(ui_.cmdLink, &QPushButton::clicked, QStringLiteral("cmdLink_Click"), [this] { cmdLink_Click(); });
  on(ui_.cmdStale, &QPushButton::clicked, QStringLiteral("cmdStale_Click"), [this] { cmdStale_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
  // The selection signal also covers the arrow keys and a cleared selection, which a click signal
  // would miss.
  on(ui_.lvwChecks, &QTreeWidget::itemSelectionChanged, QStringLiteral("lvwChecks_Click"),
     [this] { lvwChecks_Click(); });
  on(ui_.txtSearch, &QLineEdit::textChanged, QStringLiteral("txtSearch_Change"), [this] { txtSearch_Change(); });
  on(ui_.cmbAccount, qOverload<int>(&QComboBox::currentIndexChanged), QStringLiteral("cmbAccount_Click"),
     [this] {
       // Rows and loadedBank_ must belong together, so another bank empties the list. The test
       // skips the changes that come while the bank box is filled and nothing is loaded yet.
       if (loadedBank_ >= 0) emptyList();
     });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdCancel, &QPushButton::click);
}

void frmListStaledChecks::Form_Load() {
  applyMode();
  LoadBankAccounts();
  emptyList();
}

// Brings the form back to the state before a load. The void, link, stale and take-back handlers
// test loadedBank_ for -1 beside the selection, so a disabled button is not their only guard.
void frmListStaledChecks::emptyList() {
  ui_.lvwChecks->clear();
  ui_.lvwChecks->setEnabled(false);
  ui_.txtSearch->setEnabled(false);
  ui_.cmdStale->setEnabled(false);
  // Nothing to void or link until a bank's checks are listed.
  ui_.cmdSave->setEnabled(false);
  ui_.cmdLink->setEnabled(false);
  loadedBank_ = -1;
  loadedBankName_.clear();
}

// The code of entry i in the bank box is at position i of bankCodes_; LoadOrders depends on the
// two staying in step.
void frmListStaledChecks::LoadBankAccounts() { bankCodes_ = fillBankList(ui_.cmbAccount); }

void frmListStaledChecks::LoadOrders() {
  const int index = ui_.cmbAccount->currentIndex();
  if (index < 0 || index >= bankCodes_.size()) return;
  forms::Hourglass busy;
  const int bank = bankCodes_.at(index);
  const bool edit = mode_ != QLatin1String("NEW");
  // The third argument is where the modes part: "6" for EDIT, "5" for NEW.
  db::Recordset rs = db::DBConnection().Call(
      QStringLiteral("sp_GetOutCheck"),
      {QString(), QString(), edit ? QStringLiteral("6") : QStringLiteral("5"), QString(), QString::number(bank)});
  // Emptied after the call, so an error in it leaves the earlier list usable. The bank is stored
  // afterwards because emptyList resets it.
  emptyList();
  loadedBank_ = bank;
  loadedBankName_ = ui_.cmbAccount->currentText();
  // A bank without checks counts as loaded, but the list, the search box and the buttons stay
  // disabled.
  if (rs.Eof()) return;
  // The six-month mark is the server's day's.
  const QDate today = runtime::today();
  ui_.lvwChecks->setEnabled(true);
  ui_.txtSearch->setEnabled(true);
  ui_.cmdSave->setEnabled(true);
  ui_.cmdLink->setEnabled(true);
  // With sorting on, a row could move each time a cell of the sorted column is written; the list
  // is sorted once at the end instead.
  ui_.lvwChecks->setSortingEnabled(false);
  // Made at the first load and then kept: a QPixmap needs the application object, which may not
  // exist yet when globals are set up.
  static const QIcon staleMark(staleListMark(QStringLiteral("stale")));
  static const QIcon postedMark(staleListMark(QStringLiteral("posted")));
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    if (rs.IsNull(QStringLiteral("CheckNo"))) continue;
    const QDate checkDate = rs.IsNull(QStringLiteral("CHKDATE")) ? QDate() : rs.Date(QStringLiteral("CHKDATE"));
    QTreeWidgetItem* item = addCheckRow(ui_.lvwChecks, rs);
    ui::setDateCell(item, slAdjusted,
                     rs.IsNull(QStringLiteral("Date_Adjusted")) ? QDate() : rs.Date(QStringLiteral("Date_Adjusted")));
    if (edit) item->setText(slBatch, rs.Text(QStringLiteral("Batch")));
    const bool stale = database::isStaleCheck(checkDate, today);
    // Stale wins over posted: a posted check that is also six months old gets the amber mark and
    // the word in slStatus, not the tick. One that is neither has no mark.
    const bool posted = !stale && rs.Int(QStringLiteral("Posted")) != 0;
    item->setText(slStatus, stale ? QStringLiteral("stale") : QString());
    if (stale || posted) item->setIcon(slNumber, stale ? staleMark : postedMark);
    item->setToolTip(slNumber, stale ? QStringLiteral("Six month old check")
                                     : (posted ? QStringLiteral("Posted check") : QString()));
  }
  ui_.lvwChecks->setSortingEnabled(true);
  // The window grows to show the bank's checks, in width and in height.
  forms::FitColumns(ui_.lvwChecks);
  forms::FitRows(ui_.lvwChecks);
}

void frmListStaledChecks::lvwChecks_Click() {
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  // The current row need not be a selected one, so both are tested, here and in the handlers
  // below.
  ui_.cmdStale->setEnabled(item && item->isSelected() && !item->text(slStatus).isEmpty());
}

void frmListStaledChecks::txtSearch_Change() {
  if (!ui_.txtSearch->isEnabled()) return;
  findCheckByNumber(ui_.lvwChecks, ui_.txtSearch->text());
}

// Only the batches that may stand as the check's void are offered.
QString frmListStaledChecks::SearchJVByCode(int bank, qint64 checkID) {
  auto& f = forms::instance<payables::frmSearchVoucher>();
  // The form comes from forms::instance and may have served another search, so caption, criteria
  // and query are set before each showing. An empty result means nothing was picked, and
  // cmdLink_Click then stops.
  f.SearchCaption(QStringLiteral("Journal Vouchers"));
  f.Criteria(QString());
  f.QueryCall(QStringLiteral("sp_Search_JV_ByCode"), {QString::number(bank), QString::number(checkID)});
  f.ShowModal();
  return f.Valid() ? f.ResultCode().trimmed() : QString();
}

// Voids with NEW and an empty batch, links with LINK and the batch picked; both go through the
// same dialog of frmCheckStale. The list is read again only when the dialog returns 1.
void frmListStaledChecks::SaveRoutine(const QString& mode, const QString& batch) {
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  if (!item || !item->isSelected() || loadedBank_ < 0) return;
  const int saved = forms::instance<frmCheckStale>().ShowVoidDialog(
      batch, item->text(slCheckID).toLongLong(), item->text(slNumber), loadedBank_, loadedBankName_, mode, window());
  if (saved == 1) LoadOrders();
}

// Looks up the adjusting document, asks, then takes the adjustment back and reports it. The
// question is worded from adjustmentOf, the closing message from what takeBackAdjustment returns.
void frmListStaledChecks::TakeBack() {
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  if (!item || !item->isSelected() || loadedBank_ < 0) {
    forms::MsgBox(QStringLiteral("Please select the check to unvoid."), forms::vbExclamation);
    return;
  }
  const QString check = item->text(slNumber).trimmed();
  // The batch as listed goes to takeBackAdjustment along with the CheckID; the document looked up
  // below serves only the question.
  const QString document = item->text(slBatch).trimmed();
  // The document named as what it is: the void's JV batch (by its printed
  // number) or the stale's AP voucher.
  const TakenBack now = adjustmentOf(db::DBConnection(), item->text(slCheckID).toLongLong());
  const QString question =
      now.book == QLatin1String("AP")
          ? QStringLiteral("Take back the stale of check %1? AP voucher %2 will be cancelled.").arg(check, now.shown)
      : now.book == QLatin1String("JV")
          ? QStringLiteral("Take back the void of check %1? JV batch %2 will be cancelled.").arg(check, now.shown)
          : QStringLiteral("Take back the void or stale of check %1?").arg(check);
  // The second button is the default, so Enter alone takes nothing back.
  if (forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != forms::vbYes) return;
  TakenBack done;
  try {
    done = takeBackAdjustment(db::DBConnection(), {item->text(slCheckID).toLongLong(), document, app::UserCode});
  } catch (const CheckAdjustRefusal& r) {
    // After a refusal the rows stay as listed; other errors are not caught here.
    forms::MsgBox(r.text, forms::vbExclamation);
    return;
  }
  tellAdjusted(done.book == QLatin1String("AP")
                   ? QStringLiteral("Update completed. The stale of check %1 was taken back; AP voucher %2 is cancelled.")
                         .arg(check, done.shown)
                   : QStringLiteral("Update completed. The void of check %1 was taken back; JV batch %2 is cancelled.")
                         .arg(check, done.shown),
               done.told);
  // Clears the list, which deletes item, so nothing may use that pointer after this.
  LoadOrders();
}

void frmListStaledChecks::cmdLink_Click() {
  // A row first: the batch picked is for the selected check.
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  if (!item || !item->isSelected() || loadedBank_ < 0) {
    forms::MsgBox(QStringLiteral("Please select the check to link."), forms::vbExclamation);
    return;
  }
  const QString batch = SearchJVByCode(loadedBank_, item->text(slCheckID).toLongLong());
  if (!batch.isEmpty()) SaveRoutine(QStringLiteral("LINK"), batch);
}

void frmListStaledChecks::cmdStale_Click() {
  // Asked before the row is looked at: while this code is blank, the stale dialog is not opened.
  if (app::Parameters().StaleChecksAPCode().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please set up the code for ACCOUNTS PAYABLE - STALED CHECKS."), forms::vbExclamation);
    return;
  }
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  // Tested again at the click: only a six-month-old check is staled.
  if (!item || !item->isSelected() || loadedBank_ < 0 || item->text(slStatus).isEmpty()) {
    ui_.cmdStale->setEnabled(false);
    return;
  }
  const int saved = forms::instance<frmCheckStale>().ShowStaleDialog(item->text(slCheckID).toLongLong(),
                                                                     item->text(slNumber), loadedBank_,
                                                                     loadedBankName_, window());
  if (saved == 1) LoadOrders();
}

}  // namespace orv::disbursements
