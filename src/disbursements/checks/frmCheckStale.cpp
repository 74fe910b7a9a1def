/*
 * Shows one outstanding check with the journal lines of its adjustment and posts either a void or
 * a stale for it. An opening function stores its arguments in members, which Form_Load reads once
 * the controls are built. LoadCheckInfo then fills the boxes from the database, and for a new
 * adjustment a refresh method puts the proposed lines in the grid. Posting passes the check, date,
 * particulars and, for a stale, the vendor; the grid lines are for show and are not handed over.
 * The outcome travels back to the opener through result_.
 */
#include "disbursements/checks/frmCheckStale.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "disbursements/checks/CheckAdjust.h"
#include "disbursements/checks/CheckFormParts.h"
#include "masters/payees/clsVendor.h"
#include "platform/runtime/DateText.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "ui/ctlGrid.h"

namespace orv::disbursements {
namespace {

// The numbers tie the grid to the line lists given to fillGrid: column 0 is the fixed one, so
// column c shows list item c - 1. sgDebit is 4 and reads item 3. A column added before sgCredit
// shifts that mapping, and the lists must change with it.
enum StaleGridColumn : qint16 { sgFixed, sgCode, sgDept, sgDescription, sgDebit, sgCredit, sgHidden1, sgHidden2, sgCount };

// Grid cells and the amount box hold this text, and it is parsed back with Currency::parseLenient
// for the totals and the stale lines. 1234.5 becomes "1,234.50".
QString amountText(const Currency& amount) { return amount.format(QStringLiteral("#,##0.00")); }
// An invalid date gives an empty text instead of being passed on to the formatter.
QString shortDate(const QDate& d) { return d.isValid() ? dates::shownDate(d) : QString(); }

}  // namespace

// The members must be set before showFor, because loading the window reads them. The batch is
// trimmed so that one of blanks alone counts as no batch in the isEmpty tests that follow.
int frmCheckStale::ShowVoidDialog(const QString& batch, qint64 checkID, const QString& checkNo, int bankID,
                                  const QString& bankName, const QString& mode, QWidget* parent) {
  batch_ = batch.trimmed();
  checkID_ = checkID;
  checkNo_ = checkNo;
  bankID_ = bankID;
  bankName_ = bankName;
  mode_ = mode;
  // Set at each opening, as ShowStaleDialog does too, so a form object opened earlier for the
  // other kind does not keep its choice.
  stale_ = false;
  return showFor(parent);
}

int frmCheckStale::ShowStaleDialog(qint64 checkID, const QString& checkNo, int bankID, const QString& bankName,
                                   QWidget* parent) {
  // With no batch, Form_Load shows "(NEW)" and LoadCheckInfo reads no journal lines.
  batch_.clear();
  checkID_ = checkID;
  checkNo_ = checkNo;
  bankID_ = bankID;
  bankName_ = bankName;
  // A stale has no LINK form: mode NEW makes Form_Load propose the two lines itself.
  mode_ = QStringLiteral("NEW");
  stale_ = true;
  return showFor(parent);
}

// The result is put to 2 before the window shows, and cmdPost_Click alone raises it to 1. So each
// way of closing without a finished post reports 2.
int frmCheckStale::showFor(QWidget* parent) {
  result_ = 2;  // the close box saves nothing
  ShowModal(parent);
  return result_;
}

void frmCheckStale::buildControls(QWidget* w) {
  // Drops pointers kept from an earlier window before the new controls are stored.
  ui_ = {};
  auto* top = new QVBoxLayout(w);
  auto* head = new QFormLayout;
  top->addWidget(new QLabel(QStringLiteral("Batch Entry"), w));
  ui_.lblBatchNum = forms::NewControl<QLabel>(w, "lblBatchNum");
  head->addRow(QStringLiteral("Batch  #"), ui_.lblBatchNum);
  ui_.dtpBatchDate = forms::NewDatePicker(w, "dtpBatchDate", QStringLiteral("MM/dd/yyyy"));
  head->addRow(QStringLiteral("Date Voided"), ui_.dtpBatchDate);
  auto* bankRow = new QHBoxLayout;
  ui_.txtAccount1 = forms::NewControl<QLineEdit>(w, "txtAccount1");
  ui_.txtBankDesc = forms::NewControl<QLineEdit>(w, "txtBankDesc");
  bankRow->addWidget(ui_.txtAccount1);
  bankRow->addWidget(ui_.txtBankDesc, 1);
  head->addRow(QStringLiteral("Bank"), bankRow);
  ui_.txtCheckNum1 = forms::NewControl<QLineEdit>(w, "txtCheckNum1");
  head->addRow(QStringLiteral("Check No."), ui_.txtCheckNum1);
  ui_.txtParticular = forms::NewControl<QLineEdit>(w, "txtParticular");
  head->addRow(QStringLiteral("Particulars"), ui_.txtParticular);
  top->addLayout(head);

  auto* tabs = forms::NewControl<QTabWidget>(w, "SSTab1");
  auto* info = new QWidget(tabs);
  auto* infoLayout = new QHBoxLayout(info);
  // The boxes are returned through the addresses given here. Captions pair with boxes by position,
  // so the two lists must keep the same order and length: the fourth caption, "APV No.", belongs
  // to txtAPVNo.
  infoLayout->addWidget(addCheckInformation(info,
                                            {{&ui_.txtPayee, "txtPayee"},
                                             {&ui_.txtDate, "txtDate"},
                                             {&ui_.txtAmount, "txtAmount"},
                                             {&ui_.txtAPVNo, "txtAPVNo"},
                                             {&ui_.txtCVNO, "txtCVNO"},
                                             {&ui_.txtStatus, "txtStatus"},
                                             {&ui_.txtVendor, "txtVendor"}},
                                            {"Payee", "Chk Date", "Amount", "APV No.", "CV No.", "Status", "Vendor"}));
  auto* vendorRow = new QHBoxLayout;
  vendorRow->addWidget(new QLabel(QStringLiteral("Vendor ID"), info));
  ui_.txtVendorID = forms::NewControl<QLineEdit>(info, "txtVendorID");
  ui_.cmdVendID = forms::NewButton(info, "cmdVendID", QStringLiteral("..."));
  vendorRow->addWidget(ui_.txtVendorID);
  vendorRow->addWidget(ui_.cmdVendID);
  auto* left = new QVBoxLayout;
  left->addLayout(vendorRow);
  auto* release = new QGroupBox(QStringLiteral("Release Information"), info);
  auto* releaseForm = new QFormLayout(release);
  // The boxes and the captions below are matched by index; with i = 1 txtORDate stands beside
  // "Release Date". A box added here needs a caption at the same place, as the loop counts the
  // boxes.
  const std::pair<QLineEdit**, const char*> boxes[] = {{&ui_.txtORNo, "txtORNo"},
                                                        {&ui_.txtORDate, "txtORDate"},
                                                        {&ui_.txtReceivedby, "txtReceivedby"},
                                                        {&ui_.txtCleared, "txtCleared"}};
  const char* labels[] = {"Reference No.", "Release Date", "Received by", "Date Cleared"};
  for (size_t i = 0; i < std::size(boxes); ++i) {
    auto* b = forms::NewControl<QLineEdit>(release, boxes[i].second);
    b->setReadOnly(true);
    releaseForm->addRow(QString::fromLatin1(labels[i]), b);
    *boxes[i].first = b;
  }
  left->addWidget(release);
  infoLayout->addLayout(left);
  tabs->addTab(info, QStringLiteral("Check Info"));

  auto* entries = new QGroupBox(QStringLiteral("Account Entries"), tabs);
  auto* entriesLayout = new QVBoxLayout(entries);
  ui_.grdAccounts = forms::NewControl<ui::ctlGrid>(entries, "grdAccounts");
  entriesLayout->addWidget(ui_.grdAccounts, 1);
  auto* totals = new QHBoxLayout;
  ui_.lblDR = forms::NewControl<QLabel>(entries, "lblDR");
  ui_.lblCR = forms::NewControl<QLabel>(entries, "lblCR");
  totals->addStretch();
  totals->addWidget(ui_.lblDR);
  totals->addWidget(ui_.lblCR);
  entriesLayout->addLayout(totals);
  tabs->addTab(entries, QStringLiteral("Account Entries"));
  top->addWidget(tabs, 1);

  auto* buttons = new QHBoxLayout;
  ui_.cmdPost = forms::NewButton(w, "cmdOption(0)", QStringLiteral("&Post"));
  ui_.cmdExit = forms::NewButton(w, "cmdOption(1)", QStringLiteral("E&xit"));
  ui_.cmdCancelPost = forms::NewButton(w, "cmdCancelPost", QStringLiteral("&Cancel Post"));
  ui_.cmdCancelPost->hide();
  // In a Qt dialog an auto-default button can be pressed by Enter from a text box. Turning that
  // off keeps Enter in the vendor box from posting.
  for (QPushButton* b : {ui_.cmdVendID, ui_.cmdPost, ui_.cmdExit}) b->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(ui_.cmdPost);
  buttons->addWidget(ui_.cmdExit);
  top->addLayout(buttons);

  forms::EnterMovesOn(ui_.txtVendorID);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVendorID, [this](bool& cancel) { txtVendorID_Validate(cancel); });
  // Exit and the vendor button must work while the typed vendor is unknown. With validation on, a
  // refused vendor would hold the focus in its box and block both.
  ui_.validation->setCausesValidation(ui_.cmdExit, false);
  ui_.validation->setCausesValidation(ui_.cmdVendID, false);
  // textEdited fires for typing and not for setText, so the rewrite does not call this handler
  // again. setText moves the cursor to the end, hence the saved position: typing b inside "AC"
  // gives "AbC" with the cursor at 2, and "ABC" keeps it at 2.
  on(ui_.txtVendorID, &QLineEdit::textEdited, QStringLiteral("txtVendorID_KeyPress"), [this] {
    const int at = ui_.txtVendorID->cursorPosition();
    ui_.txtVendorID->setText(ui_.txtVendorID->text().toUpper());
    ui_.txtVendorID->setCursorPosition(at);
  });
  on(ui_.cmdVendID, &QPushButton::clicked, QStringLiteral("cmdVendID_Click"), [this] { cmdVendID_Click(); });
  on(ui_.cmdPost, &QPushButton::clicked, QStringLiteral("cmdOption_0_Click"), [this] { cmdPost_Click(); });
  on(ui_.cmdExit, &QPushButton::clicked, QStringLiteral("cmdOption_1_Click"), [this] {
    result_ = 2;
    Unload();
  });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  // Escape goes through the Exit button, so it takes the same path: result 2, then Unload.
  QObject::connect(esc, &QShortcut::activated, ui_.cmdExit, &QPushButton::click);
  forms::FitForNames({ui_.txtBankDesc});
  forms::FitForNames({ui_.txtVendorID, ui_.txtAccount1, ui_.txtCheckNum1}, 10);
}

// Must run before the first fillGrid, which writes into the columns created here. Headings and
// widths are indexed by StaleGridColumn, and a width of 0 hides the fixed column and the two spare
// ones.
void frmCheckStale::InitGrdAccounts() {
  ui::ctlGrid* g = ui_.grdAccounts;
  g->Cols(sgCount);
  const char* headings[sgCount] = {"", "Code", "Department", "Description", "Debit", "Credit", "", ""};
  const qint16 widths[sgCount] = {0, 1500, 1000, 3720, 2010, 1830, 0, 0};
  for (qint16 col = 0; col < sgCount; ++col) {
    g->SetText(0, col, QString::fromLatin1(headings[col]));
    g->SetColWidth(col, widths[col]);
    if (col > 0) g->SetColumnLock(col, true);  // the lines are the window's own
  }
}

// Puts the window in the state for a new document: boxes empty, check data read-only, particulars
// and date open. The vendor ID is missing from the read-only list because LoadCheckInfo decides it
// from the kind of check.
void frmCheckStale::Clear_Values() {
  for (QLineEdit* b : {ui_.txtAccount1, ui_.txtBankDesc, ui_.txtAmount, ui_.txtCheckNum1, ui_.txtCleared,
                       ui_.txtCVNO, ui_.txtDate, ui_.txtORDate, ui_.txtORNo, ui_.txtParticular, ui_.txtPayee,
                       ui_.txtReceivedby, ui_.txtStatus, ui_.txtAPVNo, ui_.txtVendorID, ui_.txtVendor})
    b->clear();
  fillGrid({});
  for (QLineEdit* b : {ui_.txtAccount1, ui_.txtBankDesc, ui_.txtCheckNum1, ui_.txtPayee, ui_.txtDate, ui_.txtStatus,
                       ui_.txtAmount, ui_.txtCVNO, ui_.txtAPVNo, ui_.txtORDate, ui_.txtORNo, ui_.txtCleared,
                       ui_.txtReceivedby, ui_.txtVendor})
    b->setReadOnly(true);
  ui_.txtParticular->setReadOnly(false);
  ui_.dtpBatchDate->setEnabled(true);
}

// The order matters. The grid needs its columns before it is cleared, clearing opens the fields
// that LINK locks again, and the refresh methods read values that LoadCheckInfo has put in the
// controls.
void frmCheckStale::Form_Load() {
  InitGrdAccounts();
  Clear_Values();
  db::Connection& c = db::DBConnection();
  ui_.lblBatchNum->setText(batch_);
  // Today is the starting value; a batch with a date of its own replaces it below.
  ui_.dtpBatchDate->setDate(runtime::today());
  ui_.txtAccount1->setText(QString::number(bankID_));
  ui_.txtBankDesc->setText(bankName_);
  if (!batch_.isEmpty()) {
    const db::Recordset jv =
        c.OpenRecordset(QStringLiteral("SELECT Particular, BatchDate FROM JV WHERE Batch = ?"), db::Params{batch_});
    if (!jv.Eof()) {
      ui_.txtParticular->setText(jv.Text(0));
      if (!jv.IsNull(1)) ui_.dtpBatchDate->setDate(jv.Date(1));
    }
    // The label shows the printed batch number when there is one. batch_ keeps the key, which the
    // later queries and the LINK post still use.
    const db::Recordset printed =
        c.OpenRecordset(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), db::Params{batch_});
    if (!printed.Eof() && !printed.Text(0).trimmed().isEmpty()) ui_.lblBatchNum->setText(printed.Text(0));
  } else {
    ui_.lblBatchNum->setText(QStringLiteral("(NEW)"));
  }
  // The batch to link to exists already, so its text and date are shown but not edited. This must
  // follow Clear_Values, which opens both fields.
  if (mode_ == QLatin1String("LINK")) {
    ui_.txtParticular->setReadOnly(true);
    ui_.dtpBatchDate->setEnabled(false);
  }
  LoadCheckInfo();
  // The proposed lines replace those LoadCheckInfo has shown. In other modes the grid keeps the
  // lines stored for the batch.
  if (mode_ == QLatin1String("NEW")) {
    if (stale_)
      RefreshGridStale();
    else
      RefreshGridVoid();
  }
  window()->setWindowTitle(stale_ ? QStringLiteral("Stale Check") : QStringLiteral("Void Check"));
}

// Fills the boxes from the check, its release and its voucher. If the check is not found, cv stays
// empty and the boxes keep the cleared state from Clear_Values.
void frmCheckStale::LoadCheckInfo() {
  db::Connection& c = db::DBConnection();
  // The left joins keep the check in the result when it has no release or no CDB2 row. The columns
  // are read by position below, so a change in the SELECT order must be carried into the indexes 0
  // to 11.
  const db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT k.CheckNo, k.Cancelled, k.Date_Adjusted, k.Payee, k.Amount, k.ChkDate, k.CVNo, "
                     "k.Date_Cleared, o.ORNo, o.ORDate, o.Receivedby, b.PrintCVNo FROM CHECKS k "
                     "LEFT JOIN CheckOR o ON o.CVNo = k.CVNo AND o.CheckNo = k.CheckNo AND o.BankID = k.BankID "
                     "LEFT JOIN CDB2 b ON b.CVNo = k.CVNo WHERE k.CheckID = ?"),
      db::Params{checkID_});
  QString cv;
  if (!rs.Eof()) {
    ui_.txtCheckNum1->setText(rs.Text(0));
    ui_.txtStatus->setText(rs.Int(1) != 0 ? QStringLiteral("Cancelled") : QString());
    // Runs after the cancelled test, so an adjustment date wins over "Cancelled" when a check has
    // both.
    if (!rs.IsNull(2)) ui_.txtStatus->setText(QStringLiteral("ADJUSTED (") + shortDate(rs.Date(2)) + QLatin1Char(')'));
    ui_.txtPayee->setText(rs.Text(3));
    ui_.txtAmount->setText(amountText(rs.Money(4)));
    ui_.txtDate->setText(rs.IsNull(5) ? QString() : shortDate(rs.Date(5)));
    cv = rs.Text(6).trimmed();
    // Shows the printed voucher number if there is one, otherwise the CVNo itself. cv keeps the
    // CVNo in either case, as the queries go by it.
    ui_.txtCVNO->setText(rs.Text(11).trimmed().isEmpty() ? cv : rs.Text(11).trimmed());
    ui_.txtCleared->setText(rs.IsNull(7) ? QString() : shortDate(rs.Date(7)));
    ui_.txtORNo->setText(rs.Text(8));
    ui_.txtORDate->setText(rs.IsNull(9) ? QString() : shortDate(rs.Date(9)));
    ui_.txtReceivedby->setText(rs.Text(10));
  }
  // RefreshGridVoid takes the voucher key from this property because the box may show the printed
  // number. A CVNo of C1 printed as P9 shows P9 but leaves C1 here.
  ui_.txtCVNO->setProperty("tag", cv);
  ui_.txtAPVNo->setText(cv.isEmpty() ? QString() : checkVoucherPays(c, cv, QStringLiteral("; ")));
  // Each line is code, department, description, debit, credit, the order fillGrid expects. Without
  // a batch the list stays empty and the grid is blank.
  QList<QStringList> lines;
  if (!batch_.isEmpty()) {
    const db::Recordset jv = c.OpenRecordset(
        QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM JVDT WHERE Batch = ? ORDER BY SeqNo"),
        db::Params{batch_});
    for (db::Recordset r = jv; !r.Eof(); r.MoveNext())
      lines << QStringList{r.Text(0), r.Text(1), r.Text(2), amountText(r.Money(3)), amountText(r.Money(4))};
  }
  fillGrid(lines);
  // A check of a CV owes its CV's payee; a manual check's payee is chosen.
  const bool ofCV = !cv.isEmpty();
  // Both controls follow the same test. The read-only flag also tells txtVendorID_Validate to skip
  // a vendor that came from the voucher.
  ui_.txtVendorID->setReadOnly(ofCV);
  ui_.cmdVendID->setEnabled(!ofCV);
  if (ofCV) {
    const db::Recordset h =
        c.OpenRecordset(QStringLiteral("SELECT VendorID, Payee FROM CDB WHERE CVNo = ?"), db::Params{cv});
    if (!h.Eof()) {
      ui_.txtVendorID->setText(h.Text(0).trimmed());
      ui_.txtVendor->setText(h.Text(1));
    }
  }
}

// Replaces the grid's lines and works out both totals from them. Callers pass texts in column
// order starting at sgCode; an empty list gives one blank line and totals of zero.
void frmCheckStale::fillGrid(const QList<QStringList>& lines) {
  ui::ctlGrid* g = ui_.grdAccounts;
  // Cutting the grid to the heading and one line, then removing that line, keeps texts of a longer
  // former list from showing again when the rows grow.
  g->Rows(2);
  g->RemoveRow(1);
  // The count includes the heading row: three lines need 4 rows. It never goes below 2, so an
  // empty list still leaves a blank line under the heading.
  g->Rows(qint16(std::max<qsizetype>(2, lines.size() + 1)));
  Currency debits, credits;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    // List n goes to row n + 1, below the heading. value() gives an empty text for a missing item,
    // so a short list leaves blank cells instead of reading past its end.
    for (qint16 col = sgCode; col <= sgCredit; ++col) g->SetText(qint16(n + 1), col, lines[n].value(col - 1));
    // The totals add up the amounts as displayed, so they agree with the column above them:
    // "1,000.00" and "250.50" give 1,250.50.
    debits += Currency::parseLenient(lines[n].value(sgDebit - 1));
    credits += Currency::parseLenient(lines[n].value(sgCredit - 1));
  }
  ui_.lblDR->setText(amountText(debits));
  ui_.lblCR->setText(amountText(credits));
}

// Proposes the lines voidLines gives for the check's voucher. A check without a voucher gets an
// empty grid. Needs the tag set by LoadCheckInfo.
void frmCheckStale::RefreshGridVoid() {
  ui_.txtParticular->setText(QStringLiteral("TO TAKE UP ADJUSTMENT OF CHECK #") + checkNo_);
  const QString cv = ui_.txtCVNO->property("tag").toString();
  QList<QStringList> lines;
  if (!cv.isEmpty())
    for (const database::BatchLine& l : voidLines(db::DBConnection(), cv))
      lines << QStringList{l.code, l.dept, l.description, amountText(l.debit), amountText(l.credit)};
  fillGrid(lines);
}

// Proposes two lines of the same amount, so the totals balance: for a check of 500.00 the bank's
// account is debited 500.00 and the stale checks account credited 500.00, each with 0.00 on the
// other side.
void frmCheckStale::RefreshGridStale() {
  const QString bankAccount = db::DBConnection()
                                  .Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), db::Params{bankID_})
                                  .toString()
                                  .trimmed();
  // Read back from the box, so LoadCheckInfo must have run before.
  const Currency amount = Currency::parseLenient(ui_.txtAmount->text());
  const QString staleCode = app::Parameters().StaleChecksAPCode();
  ui_.txtParticular->setText(QStringLiteral("TO TAKE UP ADJUSTMENT OF CHECK #") + checkNo_);
  fillGrid({{bankAccount, QString(), app::GetAcctName(bankAccount), amountText(amount), amountText(Currency())},
            {staleCode, QString(), app::GetAcctName(staleCode), amountText(Currency()), amountText(amount)}});
}

void frmCheckStale::cmdVendID_Click() {
  masters::clsVendor vendor;
  // A false return leaves both vendor boxes as they were.
  if (!vendor.Validate(QString(), QString())) return;
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtVendor->setText(vendor.Company());
}

// A vendor taken from the voucher is not tested again, and a blank box may be left; cmdPost_Click
// asks for the vendor when a stale needs one. An unknown vendor sets cancel, which keeps the focus
// here. A known one has its ID and company written back from the look-up.
void frmCheckStale::txtVendorID_Validate(bool& cancel) {
  if (ui_.txtVendorID->isReadOnly() || ui_.txtVendorID->text().trimmed().isEmpty()) return;
  masters::clsVendor vendor;
  if (!vendor.Validate(ui_.txtVendorID->text().trimmed(), QString())) {
    cancel = true;
    return;
  }
  ui_.txtVendorID->setText(vendor.VendorID());
  ui_.txtVendor->setText(vendor.Company());
}

void frmCheckStale::cmdPost_Click() {
  // Leaving the vendor box blank passes its validation, so a stale is stopped here. A void passes
  // no vendor and needs none.
  if (stale_ && ui_.txtVendorID->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Select the vendor for this old check."), forms::vbInformation, QString());
    return;
  }
  AdjustedCheck done;
  try {
    // Both calls take the check by its ID along with the date and particulars as they stand on the
    // screen. A void also passes the batch to link to in mode LINK, and an empty text otherwise.
    if (stale_)
      done = staleCheck(db::DBConnection(), {checkID_, ui_.dtpBatchDate->date(), ui_.txtParticular->text(),
                                             ui_.txtVendorID->text().trimmed(), app::UserCode});
    else
      done = voidCheck(db::DBConnection(), {checkID_, ui_.dtpBatchDate->date(), ui_.txtParticular->text(),
                                            app::UserCode, mode_ == QLatin1String("LINK") ? batch_ : QString()});
  } catch (const CheckAdjustRefusal& r) {
    // The window stays open with its entries and result_ is still 2, so the clerk can correct and
    // post again. Other exceptions are not handled here and leave the method.
    forms::MsgBox(r.text, forms::vbExclamation);
    return;
  }
  // The document the clerk will look for: the JV batch by its printed
  // number, the payables voucher by its number.
  const QString document = done.printed.trimmed().isEmpty() ? done.document : done.printed.trimmed();
  // The two-argument form of arg fills both places in one pass, so a percent sign in the check
  // number cannot be taken for the second place.
  tellAdjusted(stale_ ? QStringLiteral("Update completed. Check %1 was staled by AP voucher %2.").arg(checkNo_.trimmed(), document)
                      : QStringLiteral("Update completed. Check %1 was voided by JV batch %2.").arg(checkNo_.trimmed(), document),
               done.told);
  // Reached after the adjustment has returned without an exception. It is set before Unload so
  // that showFor hands it back when the window closes.
  result_ = 1;
  Unload();
}

}  // namespace orv::disbursements
