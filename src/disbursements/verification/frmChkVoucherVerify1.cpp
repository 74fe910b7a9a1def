/*
 * Shows a stored check, found by bank and check number, for viewing alone. Choosing a bank
 * proposes a check number; Enter in the number box, or leaving it, runs the look-up, which empties
 * the form, reads the check's row, then through its CVNo fills the header and the voucher,
 * withholding and account grids, and last the check page. The loaders hand values on through the
 * text boxes, so their order matters. BankID_, CheckNum_ and bankShown_ keep the chosen bank
 * between look-ups, and lookedUp_ keeps the number Enter has already answered.
 */
#include "disbursements/verification/frmChkVoucherVerify1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/clsBank.h"
#include "database/Numbering.h"
#include "disbursements/CheckVouchers.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modLayout.h"
#include "platform/runtime/DateText.h"
#include "ui/LookupProtocol.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {

using app::DBConnection;
using app::FormatAmount;
using app::Value;

namespace {

// The next row of a grid being filled (row 1 first), growing it when full.
qint16 verifyNextRow(ui::ctlGrid* g, qint16& row) {
  // The caller starts with row at 0 and a grid cut back to 2 rows (heading and one line). The
  // first call gives row 1 without growing; the second gives row 2, which is not below 2, so the
  // grid grows to 3.
  ++row;
  if (row >= g->Rows()) g->Rows(qint16(row + 1));
  return row;
}

// A null or invalid date gives an empty text, so a check not yet released or cleared shows a blank
// box.
QString verifyDate(const QVariant& v) {
  const QDate d = v.toDate();
  return v.isNull() || !d.isValid() ? QString() : dates::shownDate(d);
}

// The date, and the time only when it is not midnight.
QString verifyGeneralDate(const QVariant& v) {
  if (v.isNull()) return {};
  const QDateTime t = v.toDateTime();
  // A value that makes no valid date and time is tried once more as a plain date; failing that
  // too, it shows blank.
  if (!t.isValid()) return verifyDate(v);
  return t.time() == QTime(0, 0) ? dates::shownDate(t.date())
                                 : dates::shownDate(t.date()) + t.time().toString(QStringLiteral(" hh:mm:ss AP"));
}

// Leaves the heading and one empty line, with the columns from firstCol on locked. Columns before
// firstCol keep their text and lock state. It walks the columns the grid has now, so verifyColumns
// must have run before.
void verifyCutBack(ui::ctlGrid* g, qint16 firstCol) {
  g->Rows(2);
  g->Row(1);
  for (qint16 c = firstCol; c < g->Cols(); ++c) {
    g->SetText(1, c, QString());
    g->SetColumnLock(c, true);
  }
}

// The length of the list sets the number of columns, and the position in it is the column number
// the loaders write to. Inserting or moving an entry means changing the SetText and GetText column
// numbers as well. Headings are read as Latin-1.
void verifyColumns(ui::ctlGrid* g, std::initializer_list<std::pair<const char*, qint16>> cols) {
  g->Cols(qint16(cols.size()));
  qint16 c = 0;
  for (const auto& [heading, width] : cols) {
    g->SetText(0, c, QString::fromLatin1(heading));
    g->SetColWidth(c, width);
    ++c;
  }
}

}  // namespace

frmChkVoucherVerify1::frmChkVoucherVerify1() : Form(QStringLiteral("frmChkVoucherVerify1")) {}

void frmChkVoucherVerify1::buildControls(QWidget* w) {
  // Drops the pointers of an earlier window before the new controls are made, so none is left
  // pointing at a control of the old one.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Data Entry"));
  w->resize(900, 600);
  auto* outer = new QVBoxLayout(w);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Check Verification"), w), 1);
  ui_.lblTransType = forms::NewControl<QLabel>(w, "lblTransType");
  top->addWidget(ui_.lblTransType);
  outer->addLayout(top);

  auto* header = new QGridLayout;
  outer->addLayout(header);
  // Takes two grid columns, the caption at col and the box at col + 1. A pair starting at 0
  // therefore fills 0 and 1, which leaves column 2 of the header for the bank button and starts
  // the next pair at 3.
  auto field = [&](QWidget* parent, QGridLayout* grid, const QString& caption, const char* name, int row, int col) {
    grid->addWidget(new QLabel(caption, parent), row, col);
    auto* e = forms::NewControl<QLineEdit>(parent, name);
    grid->addWidget(e, row, col + 1);
    return e;
  };
  ui_.txtBank = field(w, header, QStringLiteral("Bank Acct:"), "txtBank", 0, 0);
  ui_.cmdCashInBank = forms::NewButton(w, "cmdCashInBank", QStringLiteral("..."));
  header->addWidget(ui_.cmdCashInBank, 0, 2);
  ui_.txtCheckNum = field(w, header, QStringLiteral("Check #:"), "txtCheckNum", 1, 0);
  ui_.txtPrepDate = field(w, header, QStringLiteral("Date Prepared:"), "txtPrepDate", 1, 3);
  ui_.txtVendorID = field(w, header, QStringLiteral("Vendor ID:"), "txtVendorID", 2, 0);
  ui_.txtCVPayee = field(w, header, QStringLiteral("Payee:"), "txtCVPayee", 2, 3);
  ui_.txtChkDate = field(w, header, QStringLiteral("Check Date:"), "txtChkDate", 3, 0);
  ui_.txtCVAmount = field(w, header, QStringLiteral("Amount:"), "txtCVAmount", 3, 3);
  ui_.txtCVParticular = field(w, header, QStringLiteral("Particulars:"), "txtCVParticular", 4, 0);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  outer->addWidget(ui_.tabVoucher, 1);
  // Tabs are numbered in the order of these calls. pgWTax and pgCheck are used as tab indexes
  // elsewhere, so the pages must be added in the order those constants expect.
  auto page = [&](const QString& caption) {
    auto* p = new QWidget(ui_.tabVoucher);
    ui_.tabVoucher->addTab(p, caption);
    return p;
  };
  // These totals are computed by the loaders, so the boxes are locked from the start.
  auto total = [&](QWidget* p, QVBoxLayout* v, const QString& caption, const char* name) {
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(new QLabel(caption, p));
    auto* e = forms::NewControl<QLineEdit>(p, name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    forms::LockTextBox(e, true);
    h->addWidget(e);
    v->addLayout(h);
    return e;
  };
  {
    QWidget* p = page(QStringLiteral("A/P Vouchers To Pay"));
    auto* v = new QVBoxLayout(p);
    ui_.grdVoucher = forms::NewControl<ui::ctlGrid>(p, "grdVoucher");
    v->addWidget(ui_.grdVoucher, 1);
    ui_.txtTotal = total(p, v, QStringLiteral("Total amount to pay:"), "txtTotal");
  }
  {
    QWidget* p = page(QStringLiteral("Withholding Tax Computation"));
    auto* v = new QVBoxLayout(p);
    ui_.grdWTax = forms::NewControl<ui::ctlGrid>(p, "grdWTax");
    v->addWidget(ui_.grdWTax, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("Total Amount"), p));
    ui_.lblTotgross = forms::NewControl<QLabel>(p, "lblTotgross");
    h->addWidget(ui_.lblTotgross);
    v->addLayout(h);
  }
  {
    QWidget* p = page(QStringLiteral("Account Entries"));
    auto* v = new QVBoxLayout(p);
    ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(p, "grdAccounts");
    v->addWidget(ui_.grdAccounts, 1);
    ui_.txtDebits = total(p, v, QStringLiteral("Debit"), "txtDebits");
    ui_.txtCredits = total(p, v, QStringLiteral("Credit"), "txtCredits");
    ui_.txtDifference = total(p, v, QStringLiteral("Difference"), "txtDifference");
  }
  {
    QWidget* p = page(QStringLiteral("Check Information"));
    auto* g = new QGridLayout(p);
    ui_.txtCVNO = field(p, g, QStringLiteral("CV No."), "txtCVNO", 0, 0);
    ui_.txtAPVNo = field(p, g, QStringLiteral("APV No"), "txtAPVNo", 0, 2);
    ui_.txtDate = field(p, g, QStringLiteral("Chk Date"), "txtDate", 1, 0);
    ui_.txtAmount = field(p, g, QStringLiteral("Amount "), "txtAmount", 1, 2);
    ui_.txtStatus = field(p, g, QStringLiteral("Status"), "txtStatus", 2, 0);
    ui_.txtPayee = field(p, g, QStringLiteral("Payee"), "txtPayee", 2, 2);
    ui_.txtORDate = field(p, g, QStringLiteral("Release Date"), "txtORDate", 3, 0);
    ui_.txtORNo = field(p, g, QStringLiteral("Reference No."), "txtORNo", 3, 2);
    ui_.txtReceivedby = field(p, g, QStringLiteral("Received by"), "txtReceivedby", 4, 0);
    ui_.txtCleared = field(p, g, QStringLiteral("Date Cleared"), "txtCleared", 4, 2);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Next"));
  ui_.cmdOption2 = forms::NewButton(w, "cmdOption2", QStringLiteral("&Close"));
  buttons->addWidget(ui_.cmdOption1);
  buttons->addWidget(ui_.cmdOption2);
  outer->addLayout(buttons);

  forms::EnterMovesOn(ui_.txtBank);
  // Enter looks the number up (the boxes after it are locked, so Tab alone
  // might land on a button that does not validate).
  on(ui_.txtCheckNum, &QLineEdit::returnPressed, QStringLiteral("txtCheckNum_KeyPress"),
     [this] { txtCheckNum_Validate(); });
  ui_.validation = new forms::FocusValidation(w, name());
  // This handler can keep the focus in the bank box through cancel. The one for the check number
  // ignores its flag, so a number that is not found never holds the clerk in the box.
  ui_.validation->onValidate(ui_.txtBank, [this](bool& cancel) { txtBank_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtCheckNum, [this](bool&) { txtCheckNum_Validate(true); });
  // A number typed or proposed anew is looked up again when the box is left.
  QObject::connect(ui_.txtCheckNum, &QLineEdit::textChanged, w, [this] { lookedUp_.clear(); });
  // The bank button opens the list itself.
  for (QWidget* b : std::initializer_list<QWidget*>{ui_.cmdOption2, ui_.cmdCashInBank})
    ui_.validation->setCausesValidation(b, false);
  on(ui_.cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"), [this] { chooseBank(QString()); });
  // Empties what was shown but keeps the bank and the number. Going to the bank box means that
  // leaving it again reads a fresh proposal for the next look-up.
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] {
    Clear_Values();
    ui_.txtBank->setFocus();
  });
  on(ui_.cmdOption2, &QPushButton::clicked, QStringLiteral("cmdOption2_Click"), [this] { Unload(); });
}

// The grids get their columns before Clear_Values runs, because it empties and locks them column
// by column.
void frmChkVoucherVerify1::Form_Load() {
  app::Parameters().LoadParameters();
  InitGridVoucher();
  InitGridAccounts();
  InitWTax();
  // Withholding is not shown for this client: the page stays, disabled.
  ui_.tabVoucher->setTabEnabled(pgWTax, app::Client.trimmed() != QLatin1String("ZUL"));
  ui_.lblTransType->clear();
  ui_.txtCheckNum->clear();
  // The bank chosen earlier is shown again from the member, so it agrees with BankID_, which the
  // look-up uses.
  ui_.txtBank->setText(bankShown_);
  for (QLineEdit* e : {ui_.txtTotal, ui_.txtDebits, ui_.txtCredits, ui_.txtDifference}) forms::LockTextBox(e, true);
  Clear_Values();
}

void frmChkVoucherVerify1::InitGridVoucher() {
  verifyColumns(ui_.grdVoucher, {{"", 0}, {"APV No.", 1530}, {"APV Date", 1515}, {"Orig. Amount", 1770},
                                 {"APV Balance", 1785}, {"Amount to Pay", 1920}, {"Balance", 1920}});
}

// Columns 6 and 9 have no width but are filled: LoadWTax keeps the two rates there.
void frmChkVoucherVerify1::InitWTax() {
  verifyColumns(ui_.grdWTax, {{"", 250}, {"Code", 1100}, {"Payee", 4500}, {"Amount", 1550}, {"Tax Withheld", 1550},
                              {"VAT", 0}, {"", 0}, {"", 0}, {"Incentives", 1550}, {"", 0}});
}

// The last column has no width; LoadAccountDetails keeps each account's Subsidiary value in it.
void frmChkVoucherVerify1::InitGridAccounts() {
  verifyColumns(ui_.grdAccounts, {{"", 0}, {"Code", 1440}, {"Dept", 1000}, {"Description", 5015}, {"Debit", 1515},
                                  {"Credit", 1470}, {"", 0}});
}

// Empties what a look-up shows; the bank, the number and the status stay.
void frmChkVoucherVerify1::Clear_Values() {
  // txtCheckNum is in neither this list nor the one to be locked, which leaves it as the one box
  // the clerk can type in.
  for (QLineEdit* e : {ui_.txtChkDate, ui_.txtPrepDate, ui_.txtVendorID, ui_.txtCVParticular, ui_.txtCVPayee,
                       ui_.txtDebits, ui_.txtCredits, ui_.txtDifference, ui_.txtTotal, ui_.txtCVNO, ui_.txtAPVNo,
                       ui_.txtDate, ui_.txtAmount, ui_.txtPayee, ui_.txtStatus, ui_.txtORDate, ui_.txtORNo,
                       ui_.txtReceivedby, ui_.txtCleared})
    e->clear();
  ui_.txtCVAmount->setText(FormatAmount(Currency()));
  ui_.lblTotgross->clear();
  verifyCutBack(ui_.grdVoucher, 0);
  verifyCutBack(ui_.grdWTax, 1);
  verifyCutBack(ui_.grdAccounts, 1);
  // Until a voucher is loaded the empty grid shows three lines. LoadAccountDetails cuts it back to
  // one before it fills it.
  ui_.grdAccounts->Rows(4);
  ui_.tabVoucher->setCurrentIndex(pgCheck);
  for (QLineEdit* e : {ui_.txtBank, ui_.txtPrepDate, ui_.txtVendorID, ui_.txtCVPayee, ui_.txtChkDate, ui_.txtCVAmount,
                       ui_.txtCVParticular, ui_.txtCVNO, ui_.txtAPVNo, ui_.txtDate, ui_.txtAmount, ui_.txtPayee,
                       ui_.txtStatus, ui_.txtORDate, ui_.txtORNo, ui_.txtReceivedby, ui_.txtCleared})
    forms::LockTextBox(e, true);
}

// The bank by what was typed (empty: the list of active banks); found, the
// next check number it has not issued is proposed.
void frmChkVoucherVerify1::chooseBank(const QString& text) {
  // When no bank comes out of this, the members and boxes keep the earlier choice and only the
  // focus moves.
  bank::clsBank b;
  if (!b.Validate(text)) {
    ui_.txtBank->setFocus();
    return;
  }
  BankID_ = qint16(b.BankID());
  CheckNum_ = qint64(b.CheckNum());
  bankShown_ = b.Description();
  ui_.txtBank->setText(bankShown_);
  // Setting a different number fires textChanged, which clears lookedUp_, so the proposal is
  // looked up when the box is left.
  ui_.txtCheckNum->setText(
      GetNextCheckNo(DBConnection(), BankID_, CheckNum_, app::Parameters().CheckFormat()));
  ui_.txtCheckNum->setFocus();
}

// Left empty, the bank list opens; left as chosen, the chosen bank's
// counter is read again for a fresh proposal.
void frmChkVoucherVerify1::txtBank_Validate(bool& cancel) {
  const QString text = ui_.txtBank->text().trimmed();
  if (text.isEmpty() || BankID_ == 0) {
    chooseBank(QString());
    // The box is held only while no bank has ever been chosen. If the list is closed without a
    // choice but an earlier bank stands, the clerk may go on with that one.
    cancel = BankID_ == 0;
    return;
  }
  // The bank chosen last, looked up again by its code: gone since, the
  // look-up says so (a code names no bank's name, so the list never opens
  // on it) and the box is not left.
  bank::clsBank b;
  b.Search(QString::number(BankID_));
  if (!b.Found()) {
    ui::ShowItemDoesNotExist();
    cancel = true;
    return;
  }
  CheckNum_ = qint64(b.CheckNum());
  // This replaces whatever stood in the number box, so a number typed before coming back to the
  // bank box is lost.
  ui_.txtCheckNum->setText(GetNextCheckNo(DBConnection(), BankID_, CheckNum_, app::Parameters().CheckFormat()));
}

void frmChkVoucherVerify1::txtCheckNum_Validate(bool leaving) {
  // Enter looked the number up and told what it found: leaving the box
  // after it tells it again no more.
  if (leaving && !lookedUp_.isEmpty() && ui_.txtCheckNum->text() == lookedUp_) return;
  // Only an Enter look-up sets lookedUp_, so a number looked up by leaving the box is read again
  // each time the box is left.
  QString number = ui_.txtCheckNum->text().trimmed();
  // Eighteen digits is the longest run that surely fits a qint64, whose largest value has
  // nineteen. Longer numbers, and those with letters, are searched as typed, without the check
  // format.
  if (!number.isEmpty() && database::isAllDigits(number) && number.size() <= 18) {
    number = database::formatNumber(number.toLongLong(), app::Parameters().CheckFormat());
    ui_.txtCheckNum->setText(number);
  }
  // Must follow the reformatting above: setText may fire textChanged, which clears lookedUp_. It
  // is also set before the query, so a number that is not found is not reported a second time on
  // leaving the box.
  if (!leaving) lookedUp_ = ui_.txtCheckNum->text();
  // Emptied before the query, so a number that is not found leaves no figures of the previous
  // check on the form.
  Clear_Values();
  // Clear_Values does not touch this label, so it is emptied here; otherwise a failed look-up
  // would still show the last check's state.
  ui_.lblTransType->clear();
  // A number may repeat in a bank (a cancelled check and its reissue): the
  // live check, else the latest cancelled one.
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT CheckID, Cancelled, Posted, ChkDate, Date_Prepared, Payee, CVNo FROM CHECKS "
                     "WHERE CheckNo = ? AND BankID = ? ORDER BY CASE WHEN Cancelled = 0 THEN 0 ELSE 1 END, "
                     "CheckID DESC"),
      db::Params{number, int(BankID_)});
  if (rs.Eof()) {
    forms::MsgBox(QStringLiteral("Check not found."), forms::vbExclamation);
    return;
  }
  // Only the first row counts. If one number has cancelled checks 10 and 14 and live check 12,
  // check 12 is shown; without it, 14.
  const qint64 checkID = rs.Value(0).toLongLong();
  // Cancelled is tested first, so a check both posted and cancelled reads as cancelled.
  ui_.lblTransType->setText(rs.Value(1).toInt() != 0   ? QStringLiteral("Cancelled Check")
                            : rs.Value(2).toInt() != 0 ? QStringLiteral("Posted Check")
                                                       : QStringLiteral("Check"));
  ui_.txtChkDate->setText(verifyDate(rs.Value(3)));
  ui_.txtPrepDate->setText(verifyDate(rs.Value(4)));
  ui_.txtCVPayee->setText(rs.Text(5));
  CVNo_ = rs.Text(6).trimmed();
  // LoadCV needs the payee box already filled, since the withholding page may copy it.
  // LoadCheckInfo goes by the check's own row, so the check page is filled even when the voucher
  // is not found.
  LoadCV(CVNo_);
  LoadCheckInfo(checkID);
}

void frmChkVoucherVerify1::LoadCV(const QString& cvNo) {
  const auto rs = DBConnection().OpenRecordset(
      QStringLiteral("SELECT CVAmt, Particular, VendorID FROM CDB WHERE CVNo = ?"), db::Params{cvNo});
  // With no such voucher the grids and totals stay as Clear_Values left them.
  if (rs.Eof()) return;
  ui_.txtCVAmount->setText(FormatAmount(rs.Money(0)));
  ui_.txtCVParticular->setText(rs.Text(1));
  ui_.txtVendorID->setText(rs.Text(2).trimmed());
  // The three boxes above are set first because the loaders read them: LoadVoucherList takes the
  // vendor from its box, and LoadWTax the vendor and the amount.
  LoadVoucherList(cvNo);
  LoadWTax(cvNo);
  LoadAccountDetails(cvNo);
}

void frmChkVoucherVerify1::LoadVoucherList(const QString& cvNo) {
  ui::ctlGrid* g = ui_.grdVoucher;
  verifyCutBack(g, 0);
  Currency total;
  qint16 row = 0;
  for (auto rs = DBConnection().Call(QStringLiteral("sp_Load_VouchersToPay"), {ui_.txtVendorID->text().trimmed(), cvNo});
       !rs.Eof(); rs.MoveNext()) {
    const Currency balance = rs.Money(QStringLiteral("APVBalance"));
    // A payable with no balance takes no line, and its amount does not enter the total either.
    if (balance.isZero()) continue;
    const Currency paid = rs.Money(QStringLiteral("AmtToPay"));
    verifyNextRow(g, row);
    g->SetText(row, 1, rs.Text(QStringLiteral("APVoucher")).trimmed());
    g->SetText(row, 2, verifyDate(rs.Value(QStringLiteral("APVDate"))));
    g->SetText(row, 3, FormatAmount(rs.Money(QStringLiteral("APVAmount"))));
    g->SetText(row, 4, FormatAmount(balance));
    g->SetText(row, 5, paid.isZero() ? QString() : FormatAmount(paid));
    // What remains after this payment: a balance of 1,000 with 400 to pay leaves 600. When it is
    // paid in full the cell stays blank instead of showing zero.
    g->SetText(row, 6, (balance - paid).isZero() ? QString() : FormatAmount(balance - paid));
    total += paid;
  }
  ui_.txtTotal->setText(FormatAmount(total));
}

void frmChkVoucherVerify1::LoadWTax(const QString& cvNo) {
  ui::ctlGrid* g = ui_.grdWTax;
  verifyCutBack(g, 1);
  qint16 row = 0;
  for (auto rs = DBConnection().Call(QStringLiteral("sp_Load_WTax"), {cvNo}); !rs.Eof(); rs.MoveNext()) {
    verifyNextRow(g, row);
    g->SetText(row, 1, rs.Text(QStringLiteral("VendorID")).trimmed());
    g->SetText(row, 2, rs.Text(QStringLiteral("Payee")));
    g->SetText(row, 3, FormatAmount(rs.Money(QStringLiteral("Gross"))));
    g->SetText(row, 4, FormatAmount(rs.Money(QStringLiteral("Wheld"))));
    g->SetText(row, 6, rs.Money(QStringLiteral("Rate")).toString());
    g->SetText(row, 8, FormatAmount(rs.Money(QStringLiteral("Incentives"))));
    g->SetText(row, 9, rs.Money(QStringLiteral("INRate")).toString());
  }
  if (row == 0) {
    // No withholding: the whole amount to the voucher's payee.
    g->SetText(1, 1, ui_.txtVendorID->text());
    g->SetText(1, 2, ui_.txtCVPayee->text());
    g->SetText(1, 3, FormatAmount(Value(ui_.txtCVAmount->text())));
    g->SetText(1, 4, FormatAmount(Currency()));
    g->SetText(1, 8, FormatAmount(Currency()));
  }
  Currency gross;
  // Adds up the gross column from the text shown, so the procedure's rows and the single stand-by
  // line are treated alike: lines of 1,000 and 500 give 1,500. A line without a vendor code is
  // left out, and the tax withheld is not deducted.
  for (qint16 r = 1; r < g->Rows(); ++r)
    if (!g->GetText(r, 1).trimmed().isEmpty()) gross += Value(g->GetText(r, 3));
  ui_.lblTotgross->setText(FormatAmount(gross));
}

void frmChkVoucherVerify1::LoadAccountDetails(const QString& cvNo) {
  ui::ctlGrid* g = ui_.grdAccounts;
  verifyCutBack(g, 1);
  qint16 row = 0;
  for (const clsCDBDT& d : clsCheckVoucher(DBConnection()).GetVoucherDetails(cvNo)) {
    verifyNextRow(g, row);
    g->SetText(row, 1, d.Code.trimmed());
    g->SetText(row, 2, d.Dept.trimmed());
    g->SetText(row, 3, d.Description);
    g->SetText(row, 4, FormatAmount(d.Debit));
    g->SetText(row, 5, FormatAmount(d.Credit));
    // One account look-up for each line. The code is searched with "ALL", and an account that is
    // not found leaves the cell blank while the line itself is still shown and counted.
    masters::clsAccount account;
    account.Search(d.Code.trimmed(), QStringLiteral("ALL"));
    g->SetText(row, 6, account.Found() ? QString::number(account.Subsidiary()) : QString());
  }
  // Without any lines the three total boxes stay blank, as Clear_Values left them, instead of
  // showing zeros.
  if (row == 0) return;
  TotalDebit_ = {};
  TotalCredit_ = {};
  // The totals are read back from the cells, so they agree with the amounts as shown. Lines
  // without an account code are skipped.
  for (qint16 r = 1; r < g->Rows(); ++r) {
    if (g->GetText(r, 1).trimmed().isEmpty()) continue;
    TotalDebit_ += Value(g->GetText(r, 4));
    TotalCredit_ += Value(g->GetText(r, 5));
  }
  ui_.txtDebits->setText(FormatAmount(TotalDebit_));
  ui_.txtCredits->setText(FormatAmount(TotalCredit_));
  // Debits less credits: 500 against 480 shows 20, and a larger credit side gives a negative
  // figure. A balanced voucher gives zero.
  ui_.txtDifference->setText(FormatAmount(TotalDebit_ - TotalCredit_));
}

// Release and clearing of the check found (by its own row, not by its
// number: a cancelled check and its reissue share the number).
void frmChkVoucherVerify1::LoadCheckInfo(qint64 checkID) {
  db::Connection& c = DBConnection();
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT Cancelled, Payee, Amount, CHKDATE, CVNo, Date_Cleared, ORNo, "
                                                 "ORDate, Receivedby FROM ChecksAll WHERE CheckID = ?"),
                                  db::Params{checkID});
  if (rs.Eof()) return;
  // Only a cancelled check gets a text here; whether it is posted shows in lblTransType alone.
  ui_.txtStatus->setText(rs.Value(0).toInt() != 0 ? QStringLiteral("Cancelled") : QString());
  ui_.txtPayee->setText(rs.Text(1));
  ui_.txtAmount->setText(FormatAmount(rs.Money(2)));
  // This date keeps its time of day when it has one; the other dates on the form show the day
  // only.
  ui_.txtDate->setText(verifyGeneralDate(rs.Value(3)));
  // Set before the query below, which takes its voucher number from this box.
  ui_.txtCVNO->setText(rs.Text(4).trimmed());
  ui_.txtCleared->setText(verifyDate(rs.Value(5)));
  ui_.txtORNo->setText(rs.Text(6));
  ui_.txtORDate->setText(verifyDate(rs.Value(7)));
  ui_.txtReceivedby->setText(rs.Text(8));
  const auto apv = c.OpenRecordset(
      QStringLiteral("SELECT APVoucher FROM APCDB WHERE CVNo = ? ORDER BY APVoucher"), db::Params{ui_.txtCVNO->text()});
  // The box holds one number. When the voucher has several, the first in sort order is shown, and
  // with none the box stays blank.
  if (!apv.Eof()) ui_.txtAPVNo->setText(apv.Text(0).trimmed());
}

}  // namespace orv::disbursements
