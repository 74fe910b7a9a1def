#include "disbursements/checks/frmListStaledChecks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "disbursements/checks/CheckFormParts.h"
#include "disbursements/checks/data/Checks.h"
#include "disbursements/checks/frmCheckStale.h"
#include "payables/frmSearchVoucher.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"

namespace orv::disbursements {
namespace {

enum StaleListColumn {
  slNumber, slPayee, slAmount, slDate, slCV, slVoucher, slCheckID, slAdjusted, slBatch, slStatus
};

}  // namespace

bool frmListStaledChecks::ShowDialog(const QString& mode, QWidget* parent) {
  mode_ = mode == QLatin1String("NEW") ? mode : QStringLiteral("EDIT");
  Show(parent);
  return false;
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
  options->addWidget(new QLabel(QStringLiteral("(stale) Six month old checks"), w));
  options->addWidget(new QLabel(QStringLiteral("(posted) Posted checks"), w));
  options->addStretch();
  list.body->addLayout(options);

  on(ui_.cmdLoad, &QPushButton::clicked, QStringLiteral("cmdLoad_Click"), [this] { LoadOrders(); });
  on(ui_.cmdSave, &QPushButton::clicked, QStringLiteral("cmdSave_Click"),
     [this] { SaveRoutine(QStringLiteral("NEW"), QString()); });
  on(ui_.cmdLink, &QPushButton::clicked, QStringLiteral("cmdLink_Click"), [this] { cmdLink_Click(); });
  on(ui_.cmdStale, &QPushButton::clicked, QStringLiteral("cmdStale_Click"), [this] { cmdStale_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
  on(ui_.lvwChecks, &QTreeWidget::itemSelectionChanged, QStringLiteral("lvwChecks_Click"),
     [this] { lvwChecks_Click(); });
  on(ui_.txtSearch, &QLineEdit::textChanged, QStringLiteral("txtSearch_Change"), [this] { txtSearch_Change(); });
  on(ui_.cmbAccount, qOverload<int>(&QComboBox::currentIndexChanged), QStringLiteral("cmbAccount_Click"),
     [this] {
       if (loadedBank_ >= 0) emptyList();
     });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdCancel, &QPushButton::click);
}

void frmListStaledChecks::Form_Load() {
  LoadBankAccounts();
  emptyList();
}

void frmListStaledChecks::emptyList() {
  ui_.lvwChecks->clear();
  ui_.lvwChecks->setEnabled(false);
  ui_.txtSearch->setEnabled(false);
  ui_.cmdStale->setEnabled(false);
  loadedBank_ = -1;
  loadedBankName_.clear();
}

void frmListStaledChecks::LoadBankAccounts() { bankCodes_ = fillBankList(ui_.cmbAccount); }

void frmListStaledChecks::LoadOrders() {
  const int index = ui_.cmbAccount->currentIndex();
  if (index < 0 || index >= bankCodes_.size()) return;
  forms::Hourglass busy;
  const int bank = bankCodes_.at(index);
  const bool edit = mode_ != QLatin1String("NEW");
  db::Recordset rs = db::DBConnection().Call(
      QStringLiteral("sp_GetOutCheck"),
      {QString(), QString(), edit ? QStringLiteral("6") : QStringLiteral("5"), QString(), QString::number(bank)});
  emptyList();
  loadedBank_ = bank;
  loadedBankName_ = ui_.cmbAccount->currentText();
  if (rs.Eof()) return;
  // The six-month mark is the server's day's.
  const QDate today = runtime::today();
  ui_.lvwChecks->setEnabled(true);
  ui_.txtSearch->setEnabled(true);
  ui_.lvwChecks->setSortingEnabled(false);
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    if (rs.IsNull(QStringLiteral("CheckNo"))) continue;
    const QDate checkDate = rs.IsNull(QStringLiteral("CHKDATE")) ? QDate() : rs.Date(QStringLiteral("CHKDATE"));
    QTreeWidgetItem* item = addCheckRow(ui_.lvwChecks, rs, QStringLiteral("yyyy-MM-dd"));
    if (!rs.IsNull(QStringLiteral("Date_Adjusted")))
      item->setText(slAdjusted,
                    QLocale().toString(rs.Date(QStringLiteral("Date_Adjusted")), QLocale::ShortFormat));
    if (edit) item->setText(slBatch, rs.Text(QStringLiteral("Batch")));
    const bool stale = database::isStaleCheck(checkDate, today);
    item->setText(slStatus, stale ? QStringLiteral("stale") : QString());
    item->setToolTip(slNumber, stale ? QStringLiteral("stale")
                                     : (rs.Int(QStringLiteral("Posted")) != 0 ? QStringLiteral("posted") : QString()));
  }
  ui_.lvwChecks->setSortingEnabled(true);
}

void frmListStaledChecks::lvwChecks_Click() {
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  ui_.cmdStale->setEnabled(item && item->isSelected() && !item->text(slStatus).isEmpty());
}

void frmListStaledChecks::txtSearch_Change() {
  if (!ui_.txtSearch->isEnabled()) return;
  findCheckByNumber(ui_.lvwChecks, ui_.txtSearch->text());
}

QString frmListStaledChecks::SearchJVByCode(int bank) {
  auto& f = forms::instance<payables::frmSearchVoucher>();
  f.SearchCaption(QStringLiteral("Journal Vouchers"));
  f.Criteria(QString());
  f.QueryCall(QStringLiteral("sp_Search_JV_ByCode"), {QString::number(bank)});
  f.ShowModal();
  return f.Valid() ? f.ResultCode().trimmed() : QString();
}

void frmListStaledChecks::SaveRoutine(const QString& mode, const QString& batch) {
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  if (!item || !item->isSelected() || loadedBank_ < 0) return;
  const int saved = forms::instance<frmCheckStale>().ShowVoidDialog(
      batch, item->text(slCheckID).toLongLong(), item->text(slNumber), loadedBank_, loadedBankName_, mode, window());
  if (saved == 1) LoadOrders();
}

void frmListStaledChecks::cmdLink_Click() {
  // A row first: the batch picked is for the selected check.
  QTreeWidgetItem* item = ui_.lvwChecks->currentItem();
  if (!item || !item->isSelected() || loadedBank_ < 0) {
    forms::MsgBox(QStringLiteral("Please select the check to link."), forms::vbExclamation);
    return;
  }
  const QString batch = SearchJVByCode(loadedBank_);
  if (!batch.isEmpty()) SaveRoutine(QStringLiteral("LINK"), batch);
}

void frmListStaledChecks::cmdStale_Click() {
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
