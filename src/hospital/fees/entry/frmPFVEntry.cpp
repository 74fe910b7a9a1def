/*
 * Takes a fee voucher from the grid to savePFEntryVoucher and back. Leaving the number box runs
 * txtVoucherNum_Validate, which either starts a new voucher or loads one into calledUp_ and the
 * grid. cmdOption0_Click then reads the boxes and the grid and joins them to the keys in
 * calledUp_, so those keys, not the typed number, tell the save which voucher it is. shownState_
 * holds a snapshot of the entry, taken anew after a clear or a load; Ignore, Close and the close
 * box compare against it through mayDrop.
 */
#include "hospital/fees/entry/frmPFVEntry.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/fees/clsDoctor.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/TypedCapitals.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "ui/EntryState.h"
#include "ui/ctlGrid.h"

namespace orv::fees {

namespace {

using forms::MsgBox;

const QString kWarning = QStringLiteral("Warning!");

QString amountText(Currency a) { return app::FormatAmount(a); }

}  // namespace

// ---------------------------------------------------------------- controls

void frmPFVEntry::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Professional Fee Voucher Entry"));
  auto* top = new QVBoxLayout(w);
  auto* heading = new QLabel(QStringLiteral("Professional Fee Voucher"), w);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 3);
  heading->setFont(f);
  top->addWidget(heading);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* header = new QGridLayout;
  header->addWidget(new QLabel(QStringLiteral("Voucher No."), w), 0, 0);
  ui_.txtVoucherNum = forms::NewControl<QLineEdit>(w, "txtVoucherNum");
  header->addWidget(ui_.txtVoucherNum, 0, 1);
  header->addWidget(new QLabel(QStringLiteral("Date"), w), 0, 3);
  ui_.dtpReportDate = forms::NewDatePicker(w, "dtpReportDate", QStringLiteral("MM/dd/yyyy"));
  header->addWidget(ui_.dtpReportDate, 0, 4);
  header->addWidget(new QLabel(QStringLiteral("Doctor ID"), w), 1, 0);
  ui_.txtDoctorID = forms::NewControl<QLineEdit>(w, "txtDoctorID");
  header->addWidget(ui_.txtDoctorID, 1, 1);
  ui_.cmdVendID = forms::NewButton(w, "cmdVendID", QStringLiteral("..."));
  ui_.cmdVendID->setFixedWidth(28);
  header->addWidget(ui_.cmdVendID, 1, 2);
  header->addWidget(new QLabel(QStringLiteral("Doctor"), w), 1, 3);
  ui_.txtDoctor = forms::NewControl<QLineEdit>(w, "txtDoctor");
  ui_.txtDoctor->setReadOnly(true);
  header->addWidget(ui_.txtDoctor, 1, 4);
  header->setColumnStretch(4, 1);
  left->addLayout(header);
  ui_.grdEntry = forms::NewControl<ui::ctlGrid>(w, "grdEntry");
  left->addWidget(ui_.grdEntry, 1);
  body->addLayout(left, 1);

  auto* buttons = new QVBoxLayout;
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Save"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Ignore"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Delete Row"));
  ui_.cmdOption4 = forms::NewButton(w, "cmdOption4", QStringLiteral("&Add Row"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption2, ui_.cmdOption3, ui_.cmdOption4})
    buttons->addWidget(b);
  buttons->addStretch();
  body->addLayout(buttons);
  top->addLayout(body, 1);
  w->setMinimumSize(760, 420);
  w->resize(980, 520);
  // Tab order as the entry goes: number, doctor, "...", date, the grid.
  QWidget::setTabOrder(ui_.txtVoucherNum, ui_.txtDoctorID);
  QWidget::setTabOrder(ui_.txtDoctorID, ui_.cmdVendID);
  QWidget::setTabOrder(ui_.cmdVendID, ui_.dtpReportDate);
  QWidget::setTabOrder(ui_.dtpReportDate, ui_.grdEntry);

  forms::EnterMovesOn(ui_.txtVoucherNum);
  forms::EnterMovesOn(ui_.txtDoctorID);
  forms::CapitalsAsTyped(ui_.txtVoucherNum);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucherNum, [this](bool& c) { txtVoucherNum_Validate(c); });
  ui_.validation->onValidate(ui_.txtDoctorID, [this](bool& c) { txtDoctorID_Validate(c); });
  // Ignore, Close and "..." work without validating the box being left; otherwise a refused number
  // would hold the clerk in it.
  for (QPushButton* b : {ui_.cmdOption1, ui_.cmdOption2, ui_.cmdVendID}) ui_.validation->setCausesValidation(b, false);

  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.grdEntry, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdEntry_ValidateEntry"),
     [this](bool& cancel) { grdEntry_ValidateEntry(cancel); });
  on(ui_.grdEntry, &ui::ctlGrid::AfterValidate, QStringLiteral("grdEntry_AfterValidate"),
     [this] { grdEntry_AfterValidate(); });
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] {
    // No returns to the entry as it stands.
    if (!mayDrop()) return;
    Clear_Values();
    ui_.txtVoucherNum->setFocus();
  });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] {
    if (!mayDrop()) return;
    // Set before Unload, so that Form_QueryUnload lets the window go without a second question.
    leaveAsked_ = true;
    Unload();
  });
  // Row 0 holds the headings, so qMax keeps the delete off it: a current row of 0 becomes 1, while
  // 3 stays 3. Add Row uses the same limit.
  on(ui_.cmdOption3, &QPushButton::clicked, QStringLiteral("cmdOption3_Click"), [this] {
    if (MsgBox(QStringLiteral("Do you really wish to delete row?"), forms::vbYesNo + forms::vbQuestion, kWarning) ==
        forms::vbYes)
      ui_.grdEntry->RemoveRow(qMax<qint16>(1, ui_.grdEntry->Row()));
  });
  on(ui_.cmdOption4, &QPushButton::clicked, QStringLiteral("cmdOption4_Click"),
     [this] { ui_.grdEntry->InsertRow(qMax<qint16>(1, ui_.grdEntry->Row())); });
}

void frmPFVEntry::Form_Load() {
  // Cleared at each load: left true from an earlier Close, it would let the window go unasked.
  leaveAsked_ = false;
  app::Parameters().LoadParameters();
  Initgrid();
  Clear_Values();
}

void frmPFVEntry::Initgrid() {
  ui::ctlGrid* g = ui_.grdEntry;
  g->Cols(colCount);
  g->Rows(2);
  // A width of 0 keeps a column out of sight. colIDNum is such a one, yet in use:
  // LoadAllocatedTrans puts each receipt's idNum there and the save reads it back, so it travels
  // with its row.
  const struct {
    qint16 col;
    const char* heading;
    qint16 width;
  } cols[] = {{colUnused, "", 0},       {colCompany, "Name of Company", 2000}, {colORNo, "OR No.", 1250},
              {colORDate, "OR Date", 1250}, {colPatient, "Patient", 2000},   {colAmount, "Amount", 1000},
              {colShare, "% Amt.", 1000},  {colTax, "W/Tax", 1000},          {colNet, "Net Amt.", 1000},
              {colIDNum, "", 0},           {colSeqNo, "", 0}};
  for (const auto& c : cols) {
    g->SetText(0, c.col, QString::fromLatin1(c.heading));
    g->SetColWidth(c.col, c.width);
  }
  g->SetColumnFilter(colORDate, 4);
  for (qint16 c : {colAmount, colShare, colTax}) g->SetColumnFilter(c, 2);
  for (qint16 c : {colAmount, colTax}) g->SetMoneyColumn(c);
  for (qint16 c : {colNet, colIDNum, colSeqNo}) g->SetColumnLock(c, true);
}

void frmPFVEntry::Clear_Values() {
  ui_.txtVoucherNum->clear();
  ui_.dtpReportDate->setDate(runtime::today());
  ui_.txtDoctor->clear();
  ui_.txtDoctorID->clear();
  // Without this the next save would carry the keys of the voucher shown before.
  calledUp_ = {};
  acceptedNumber_.clear();
  ui_.grdEntry->Rows(2);
  ui_.grdEntry->RemoveRow(1);
  // Taken last, after the boxes and the grid are reset, so that the cleared window counts as
  // unchanged.
  shownState_ = entryState();
}

// The close box and Esc leave a typed entry only as Close does: asked first.
void frmPFVEntry::Form_QueryUnload(bool& cancel) {
  if (leaveAsked_ || UnloadingByCode()) return;
  if (mayDrop()) leaveAsked_ = true;
  else cancel = true;
}

QString frmPFVEntry::entryState() const {
  // The doctor's name is left out, since it follows from the ID. An entry control added to the
  // window has to be listed here too, or its changes are dropped unasked.
  return ui::EntryState({ui_.txtVoucherNum, ui_.txtDoctorID, ui_.dtpReportDate, ui_.grdEntry});
}

// Asks only when the entry differs from what was cleared, saved or called
// up; No, the default, keeps it.
bool frmPFVEntry::mayDrop() {
  if (entryState() == shownState_) return true;
  return MsgBox(QStringLiteral("Changes will be ignored! Do you wish to proceed?"),
                forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, kWarning) == forms::vbYes;
}

// ---------------------------------------------------------------- the voucher and the doctor

void frmPFVEntry::txtVoucherNum_Validate(bool& cancel) {
  const QString typed = ui_.txtVoucherNum->text().trimmed();
  // Accepted again only when the text changed since.
  if (typed.isEmpty() || typed == acceptedNumber_) return;
  // The comparison is case-sensitive. A new voucher keeps whatever doctor and rows are already
  // typed.
  if (typed == QLatin1String("NEW")) {
    ui_.dtpReportDate->setDate(runtime::today());
    // Only the keys are reset, the FeeVoucherKeys part of calledUp_; they are also all that the
    // save takes from it.
    static_cast<FeeVoucherKeys&>(calledUp_) = {};
    acceptedNumber_ = typed;
    return;
  }
  std::optional<PFEntryVoucher> loaded;
  try {
    forms::Hourglass busy;
    // The number the window shows after a save: the printed one when the
    // vouchers are numbered for print.
    loaded = loadPFEntryVoucher(db::DBConnection(), typed, app::Parameters().UsePrintVoucher());
  } catch (const payables::VoucherRefusal& r) {
    MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    // acceptedNumber_ and calledUp_ keep their old values, so the same text is looked up again on
    // the next try.
    cancel = true;
    return;
  }
  if (!loaded) {
    // A number not on file is saved as a new voucher, numbered by the
    // payables numbering; what is shown stays until the save names it.
    if (MsgBox(QStringLiteral("PF Voucher is not found on file. Save it as a new voucher? It takes the next voucher "
                              "number."),
               forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) != forms::vbYes) {
      cancel = true;
      return;
    }
    // With empty keys the save goes as a new voucher, and the typed number is not passed on.
    static_cast<FeeVoucherKeys&>(calledUp_) = {};
    acceptedNumber_ = typed;
    return;
  }
  calledUp_ = *loaded;
  acceptedNumber_ = typed;
  if (loaded->reportDate.isValid()) ui_.dtpReportDate->setDate(loaded->reportDate);
  LoadAllocatedTrans(*loaded);
  // Taken after the grid is filled; earlier, the loaded rows would look like typing and mayDrop
  // would ask about them.
  shownState_ = entryState();
}

void frmPFVEntry::LoadAllocatedTrans(const PFEntryVoucher& v) {
  forms::Hourglass busy;
  if (!v.doctorID.isEmpty()) {
    clsDoctor d;
    d.Search(v.doctorID);
    // A doctor who is not found keeps the ID with an empty name, so saving the voucher again still
    // sends its doctor.
    showDoctor(v.doctorID, d.Found() ? d.Doctor() : QString());
  }
  ui::ctlGrid* g = ui_.grdEntry;
  g->Rows(2);
  g->RemoveRow(1);
  qint16 row = 1;
  for (const PFEntryRow& r : v.rows) {
    // Row 0 is the heading, so three receipts fill rows 1 to 3: the count goes 2, 3, 4, 5 and row
    // 4 stays empty for typing.
    if (row >= g->Rows() - 1) g->Rows(qint16(row + 2));  // one empty row after the loaded ones
    g->SetText(row, colCompany, r.company);
    g->SetText(row, colORNo, r.orNo);
    g->SetText(row, colORDate, r.orDate.isValid() ? dates::shownDate(r.orDate) : QString());
    g->SetText(row, colPatient, r.patient);
    g->SetText(row, colAmount, amountText(r.amount));
    g->SetText(row, colShare, amountText(r.share));
    g->SetText(row, colTax, amountText(r.tax));
    // An amount of 1000.00 with a share of 200.00 and a tax of 80.00 shows 720.00. The save does
    // not read this cell, only the three it comes from.
    g->SetText(row, colNet, amountText(r.amount - r.share - r.tax));
    g->SetText(row, colIDNum, r.idNum);
    ++row;
  }
}

void frmPFVEntry::showDoctor(const QString& id, const QString& name) {
  ui_.txtDoctorID->setText(id);
  ui_.txtDoctor->setText(name.isEmpty() ? QString() : QStringLiteral("Dr. ") + name);
}

void frmPFVEntry::txtDoctorID_Validate(bool& cancel) {
  const QString typed = ui_.txtDoctorID->text();
  // An empty ID is let through and clears the name, so that no earlier doctor's name stays beside
  // it.
  if (typed.trimmed().isEmpty()) {
    ui_.txtDoctor->clear();
    return;
  }
  clsDoctor d;
  if (d.Validate(typed)) showDoctor(d.DoctorID(), d.Doctor());
  else cancel = true;
}

void frmPFVEntry::cmdVendID_Click() {
  clsDoctor d;
  // The button skips validation, so the box may hold an unchecked ID; unlike in
  // txtDoctorID_Validate, an empty one is passed on as well.
  if (!d.Validate(ui_.txtDoctorID->text())) return;
  showDoctor(d.DoctorID(), d.Doctor());
  ui_.txtDoctorID->setFocus();
}

// ---------------------------------------------------------------- the grid

void frmPFVEntry::grdEntry_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdEntry;
  if (g->Col() != colORDate) return;
  // A date as "MM/dd/yyyy", whatever the machine's settings.
  const QString typed = g->TextEntry().trimmed();
  // An empty date passes here, since the rest of the row may not be typed yet; the save refuses a
  // row that has entries but no date.
  if (typed.isEmpty()) return;
  const QDate d = dates::parseDate(typed);
  if (!d.isValid()) {
    MsgBox(QStringLiteral("Invalid date!"), forms::vbExclamation);
    cancel = true;
    return;
  }
  g->TextEntry(dates::shownDate(d));
}

void frmPFVEntry::grdEntry_AfterValidate() {
  ui::ctlGrid* g = ui_.grdEntry;
  const qint16 col = g->Col(), row = g->Row();
  if (col != colAmount && col != colTax) return;
  const Currency net = app::Value(g->GetText(row, colAmount)) - app::Value(g->GetText(row, colShare)) -
                       app::Value(g->GetText(row, colTax));
  g->SetText(row, colNet, amountText(net));
}

// ---------------------------------------------------------------- saving

void frmPFVEntry::cmdOption0_Click() {
  if (ui_.txtVoucherNum->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Please enter PF Voucher number."), forms::vbExclamation);
    ui_.txtVoucherNum->setFocus();
    return;
  }
  PFEntryVoucher e;
  // Copies only the keys; everything else in e comes from the window, so nothing of the loaded
  // voucher outlives a correction.
  static_cast<FeeVoucherKeys&>(e) = calledUp_;
  e.reportDate = ui_.dtpReportDate->date();
  e.userCode = app::UserCode;
  e.accounts = feeAccounts();
  e.doctorID = ui_.txtDoctorID->text().trimmed();
  ui::ctlGrid* g = ui_.grdEntry;
  // An empty row goes into e.rows too: with no date and nothing else entered it passes the check
  // below.
  for (qint16 r = 1; r < g->Rows(); ++r) {
    PFEntryRow row{g->GetText(r, colORNo).trimmed(), QDate(),
                   g->GetText(r, colCompany).trimmed(), g->GetText(r, colIDNum).trimmed(),
                   g->GetText(r, colPatient).trimmed(), app::Value(g->GetText(r, colAmount)),
                   app::Value(g->GetText(r, colShare)), app::Value(g->GetText(r, colTax))};
    const QString date = g->GetText(r, colORDate).trimmed();
    row.orDate = dates::parseDate(date);
    // A receipt with anything entered needs its date.
    if ((!date.isEmpty() || !row.isEmpty()) && !row.orDate.isValid()) {
      MsgBox(QStringLiteral("Invalid date!"), forms::vbExclamation);
      // Puts the clerk on the date cell of the first bad row. As the check comes before the call
      // of savePFEntryVoucher, nothing has been saved.
      g->Row(r);
      g->Col(colORDate);
      g->setFocus();
      return;
    }
    e.rows << row;
  }
  payables::SavedVoucher saved;
  try {
    forms::Hourglass busy;
    saved = savePFEntryVoucher(db::DBConnection(), e);
  } catch (const payables::VoucherRefusal& r) {
    // The hourglass is gone by now, since leaving the try block destroys it. The entry and
    // calledUp_ are untouched, so the clerk can correct and save again.
    MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
    return;
  }
  const QString number =
      app::Parameters().UsePrintVoucher() && !saved.printed.isEmpty() ? saved.printed : saved.voucher;
  MsgBox(QStringLiteral("PF Voucher has been saved.\nVoucher No. %1").arg(number), forms::vbInformation);
  // Also drops the saved voucher's keys, so the next entry is not saved over it.
  Clear_Values();
  ui_.txtVoucherNum->setFocus();
}

}  // namespace orv::fees
