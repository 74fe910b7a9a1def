#include "hospital/links/codes/frmBuildPCFundings.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/modLookups.h"
#include "hospital/links/CodeLinks.h"
#include "masters/accounts/clsAccount.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"

namespace orv::hospital {
namespace {
// The account box shows the bare code while it has the focus.
class FundAccountFocus : public QObject {
 public:
  FundAccountFocus(QLineEdit* box, std::function<void(bool)> shown) : QObject(box), shown_(std::move(shown)) {
    box->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) shown_(true);
    else if (e->type() == QEvent::FocusOut) shown_(false);
    return false;
  }

 private:
  std::function<void(bool)> shown_;
};
}  // namespace

void frmBuildPCFundings::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Petty Cash Fundings"));
  w->resize(640, 420);
  ui_.validation = new forms::FocusValidation(w, name());
  auto* layout = new QVBoxLayout(w);
  auto* banner = forms::NewControl<QLabel>(w, "lblSTitle");
  banner->setText(QStringLiteral("Petty Cash Fundings File Maintenance"));
  QFont big = banner->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  banner->setFont(big);
  layout->addWidget(banner);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  auto* left = new QGroupBox(QStringLiteral("Petty Cash Funding :"), w);
  auto* leftLayout = new QVBoxLayout(left);
  auto* rows = new QFormLayout;
  ui_.txtCode = forms::NewControl<QLineEdit>(left, "txtCode");
  ui_.txtDesc = forms::NewControl<QLineEdit>(left, "txtDesc");
  ui_.txtOTax = forms::NewControl<QLineEdit>(left, "txtOTax");
  rows->addRow(QStringLiteral("Funding Code"), ui_.txtCode);
  rows->addRow(QStringLiteral("Description"), ui_.txtDesc);
  rows->addRow(QStringLiteral("Input Code"), ui_.txtOTax);
  leftLayout->addLayout(rows);
  ui_.grid = forms::NewControl<QTableWidget>(left, "grid");
  ui_.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui_.grid->verticalHeader()->hide();
  leftLayout->addWidget(ui_.grid, 1);
  body->addWidget(left, 1);
  auto* right = new QVBoxLayout;
  ui_.Command1 = forms::NewButton(w, "Command1", QStringLiteral("Save"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("Cancel/New"));
  ui_.Command2 = forms::NewButton(w, "Command2", QStringLiteral("Close"));
  for (QPushButton* b : {ui_.Command1, ui_.cmdCancel, ui_.Command2}) right->addWidget(b);
  right->addStretch();
  body->addLayout(right);
  forms::LockTextBox(ui_.txtCode, true);
  ui_.txtCode->setEnabled(false);
  for (QLineEdit* b : {ui_.txtDesc, ui_.txtOTax}) forms::EnterMovesOn(b);
  // Letters typed into the description come out in capitals.
  QObject::connect(ui_.txtDesc, &QLineEdit::textEdited, ui_.txtDesc, [box = ui_.txtDesc](const QString& t) {
    if (t == t.toUpper()) return;
    const int at = box->cursorPosition();
    box->setText(t.toUpper());
    box->setCursorPosition(at);
  });
  new FundAccountFocus(ui_.txtOTax, [this](bool focused) { showAccount(focused); });
  ui_.validation->onValidate(ui_.txtOTax, [this](bool& cancel) {
    const QString text = ui_.txtOTax->text().trimmed();
    if (text.isEmpty()) return;  // the tag stays
    // Only what the clerk typed is checked: the box left untouched (or
    // emptied) already shows the account it holds, as "code - title" once
    // the focus is gone (" - " for none).
    if (!ui_.txtOTax->isModified()) return;
    masters::clsAccount account;
    if (!account.Validate(ui_.txtOTax->text(), QStringLiteral("ALL"))) {
      cancel = true;
      return;
    }
    accountTag_ = account.AccountCode();
    ui_.txtOTax->setText(app::GetCodeAndDescription(accountTag_, QStringLiteral("acct")));
  });
  for (QWidget* b : {static_cast<QWidget*>(ui_.cmdCancel), static_cast<QWidget*>(ui_.Command2)})
    ui_.validation->setCausesValidation(b, false);
  on(ui_.grid, &QTableWidget::cellDoubleClicked, QStringLiteral("grid_DblClick"), [this] { grid_DblClick(); });
  on(ui_.Command1, &QPushButton::clicked, QStringLiteral("Command1_Click"), [this] { Command1_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { resetNew(); });
  on(ui_.Command2, &QPushButton::clicked, QStringLiteral("Command2_Click"), [this] { Unload(); });
}

// Written by the window, the box is no longer modified: a code the clerk
// typed stays until its check has taken it, also when a refusal brings the
// focus back to mend it.
void frmBuildPCFundings::showAccount(bool focused) {
  if (focused) {
    if (!ui_.txtOTax->isModified()) ui_.txtOTax->setText(accountTag_);
    ui_.txtOTax->selectAll();
  } else if (ui_.txtOTax->text().trimmed().isEmpty() || !ui_.txtOTax->isModified()) {
    ui_.txtOTax->setText(app::GetCodeAndDescription(accountTag_, QStringLiteral("acct")));
  }
}

void frmBuildPCFundings::Form_Load() { resetNew(); }

void frmBuildPCFundings::RefreshGrid() {
  ui_.grid->clear();
  ui_.grid->setColumnCount(3);
  ui_.grid->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Output Code")});
  ui_.grid->setColumnWidth(0, 100);
  ui_.grid->setColumnWidth(1, 233);
  ui_.grid->setColumnWidth(2, 100);
  db::Recordset rs = db::DBConnection().OpenRecordset(QStringLiteral(
      "SELECT Code, COALESCE(Description, '') AS Description, COALESCE(OTaxacct, '') AS OTaxacct FROM PC_FundCodes "
      "ORDER BY CAST(Code AS INTEGER)"));
  // An empty table shows one empty row.
  ui_.grid->setRowCount(std::max(1, rs.RecordCount()));
  for (int r = 0; !rs.Eof(); rs.MoveNext(), ++r)
    for (int c = 0; c < 3; ++c) ui_.grid->setItem(r, c, new QTableWidgetItem(rs.Text(c)));
}

void frmBuildPCFundings::getNextCode() { ui_.txtCode->setText(nextPettyCashCode(db::DBConnection())); }

void frmBuildPCFundings::resetNew() {
  RefreshGrid();
  ui_.txtDesc->clear();
  accountTag_.clear();
  loaded_ = {};
  ui_.txtOTax->clear();
  getNextCode();
  ui_.Command1->setText(QStringLiteral("Save"));
}

void frmBuildPCFundings::grid_DblClick() {
  const int r = ui_.grid->currentRow();
  if (r < 0) return;
  const auto cell = [&](int c) { return ui_.grid->item(r, c) ? ui_.grid->item(r, c)->text() : QString(); };
  const QString code = cell(0).trimmed();
  if (code.isEmpty()) return;
  // The fund as stored now, read after what its save compares: the grid
  // may have been filled before another user's save.
  db::Connection& c = db::DBConnection();
  loaded_ = database::LoadedRecord::read(c, {pettyCashFundRecord(code)}, QStringLiteral("Cancel/New to see the changes."));
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(Description, '') AS Description, COALESCE(OTaxacct, '') AS OTaxacct "
                     "FROM PC_FundCodes WHERE Code = ?"),
      db::Params{code});
  ui_.txtCode->setText(cell(0));
  ui_.txtDesc->setText(rs.Eof() ? cell(1) : rs.Text(QStringLiteral("Description")));
  accountTag_ = rs.Eof() ? cell(2) : rs.Text(QStringLiteral("OTaxacct"));
  ui_.txtOTax->setText(app::GetCodeAndDescription(accountTag_, QStringLiteral("acct")));
  ui_.Command1->setText(QStringLiteral("Update"));
}

// A new fund takes its code inside the save's transaction: when another
// user took the code shown meanwhile, the fund is saved under the next one
// and the user is told.
void frmBuildPCFundings::Command1_Click() {
  const QString shown = ui_.txtCode->text().trimmed();
  if (!shown.isEmpty()) {
    const bool adding = ui_.Command1->text() == QLatin1String("Save");
    const QString saved = savePettyCashFund(
        db::DBConnection(), {adding ? QString() : shown, ui_.txtDesc->text().trimmed(), accountTag_.trimmed()},
        adding ? database::LoadedRecord::newRecord() : loaded_);
    if (adding && saved != shown)
      forms::MsgBox(QStringLiteral("Saved as fund %1.").arg(saved), forms::vbInformation);
  }
  resetNew();
}

}  // namespace orv::hospital
