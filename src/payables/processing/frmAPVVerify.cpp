/*
 * Shows one AP voucher for reading and lets it be approved for payment. Leaving the number box, or
 * picking from the list, runs txtVoucher_Validate, which empties the form, reads the header and
 * then fills the grids from the database. Form_Load has to come before any load, as it sets wtax_,
 * which decides whether withholding is read at all. The approve button is enabled only by a load
 * that finds neither an approval date nor a cancellation. ShowNext empties the form again for the
 * next number, both from the OK button and after an approval attempt.
 */
#include "payables/processing/frmAPVVerify.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "payables/clsAPVoucher.h"
#include "payables/processing/VoucherApproval.h"
#include "payables/processing/data/ProcessingData.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"

namespace orv::payables {
namespace {
// An invalid date gives empty text, so its field or cell stays blank.
QString apvVerifyDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

// A withholding rate as APWTAX keeps it, the fraction in millionths (2 % is
// 20000), written as the fraction with the decimals it needs ("0.02").
QString apvVerifyFraction(qint64 millionths) {
  // The sign comes off first so that quotient and remainder work on a positive number. For -20000
  // the quotient is 0 and would carry no sign; the minus is put back at the end, giving "-0.02".
  const qint64 a = millionths < 0 ? -millionths : millionths;
  // Padding to six digits keeps the zeros after the point: 20000 becomes "020000" and is chopped
  // to "02". Without the padding the same rate would read 0.2.
  QString decimals = QStringLiteral("%1").arg(a % 1000000, 6, 10, QLatin1Char('0'));
  while (decimals.endsWith(u'0')) decimals.chop(1);
  // When every decimal was chopped the point goes too: 1000000 gives "1" and 0 gives "0", while
  // 1500000 gives "1.5".
  return (millionths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 1000000) +
         (decimals.isEmpty() ? QString() : u'.' + decimals);
}

// The column count is set before the labels because QTableWidget labels only columns that exist.
// Rows are added later by apvVerifyRow.
QTableWidget* apvVerifyGrid(QWidget* parent, const char* name, const QStringList& headers) {
  auto* g = forms::NewControl<QTableWidget>(parent, name);
  g->setColumnCount(int(headers.size()));
  g->setHorizontalHeaderLabels(headers);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->setVisible(false);
  return g;
}

// Appends one row; the cells must come in the order of the grid's headers. The numbers in numeric
// are zero-based columns to align right, the others keep the default alignment.
void apvVerifyRow(QTableWidget* g, const QStringList& cells, const QList<int>& numeric = {}) {
  const int r = g->rowCount();
  g->insertRow(r);
  for (int i = 0; i < cells.size(); ++i) {
    auto* item = new QTableWidgetItem(cells[i]);
    if (numeric.contains(i)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The table takes ownership of the item and deletes it with its row, so Clear_Values only has
    // to set the row count to 0.
    g->setItem(r, i, item);
  }
}

// Puts a caption in column col and its read-only box in col + 1, so a field takes two grid
// columns. The box is returned for the caller to keep in ui_.
QLineEdit* apvVerifyField(QWidget* parent, QGridLayout* grid, int row, int col, const char* name,
                          const QString& caption) {
  // Skips the three-letter prefix of the name, so "txtTerms" gets the label "lblTerms". Form_Load
  // finds the labels by these names to hide them with their boxes; a name shorter than three
  // characters would read past its end.
  auto* label = forms::NewControl<QLabel>(parent, (QByteArray("lbl") + (name + 3)).constData());
  label->setText(caption);
  auto* e = forms::NewControl<QLineEdit>(parent, name);
  e->setReadOnly(true);
  // Display fields take no focus, so Tab goes from the number box to the controls that can be
  // used.
  e->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(label, row, col);
  grid->addWidget(e, row, col + 1);
  return e;
}
}  // namespace

// Builds the header, the five pages and the buttons, then connects them. Everything made here is
// reached later through ui_, or by control name in Form_Load.
void frmAPVVerify::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("AP Voucher Verification"));
  auto* outer = new QVBoxLayout(w);
  auto* header = new QGridLayout;
  auto* voucherLabel = new QLabel(QStringLiteral("Voucher No."), w);
  ui_.txtVoucher = forms::NewControl<QLineEdit>(w, "txtVoucher");
  ui_.cmdAPVfind = forms::NewButton(w, "cmdAPVfind", QStringLiteral("..."));
  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(ui_.txtVoucher, 1);
  numberRow->addWidget(ui_.cmdAPVfind);
  header->addWidget(voucherLabel, 0, 0);
  header->addLayout(numberRow, 0, 1);
  ui_.txtInvDate = apvVerifyField(w, header, 0, 2, "txtInvDate", QStringLiteral("Date"));
  ui_.txtVendorID = apvVerifyField(w, header, 1, 0, "txtVendorID", QStringLiteral("Vendor ID"));
  ui_.txtAmount = apvVerifyField(w, header, 1, 2, "txtAmount", QStringLiteral("Amount"));
  ui_.txtPayee = apvVerifyField(w, header, 2, 0, "txtPayee", QStringLiteral("Payee"));
  ui_.txtTerms = apvVerifyField(w, header, 2, 2, "txtTerms", QStringLiteral("Terms"));
  ui_.txtPayableType = apvVerifyField(w, header, 3, 2, "txtPayableType", QStringLiteral("Payable Type"));
  ui_.txtApprovedDate = apvVerifyField(w, header, 3, 0, "txtApprovedDate", QStringLiteral("Date Approved"));
  // The particulars take the whole row: they run to a sentence.
  ui_.txtDescription = apvVerifyField(w, header, 4, 0, "txtDescription", QStringLiteral("Particulars"));
  // Starting in column 1 and spanning three columns, the box ends under the right-hand fields,
  // whose boxes stand in column 3.
  header->addWidget(ui_.txtDescription, 4, 1, 1, 3);
  forms::FitForNames({ui_.txtPayee});
  ui_.txtAmount->setAlignment(Qt::AlignRight);
  outer->addLayout(header);

  ui_.tabVoucher = forms::NewControl<QTabWidget>(w, "tabVoucher");
  // Adds one page holding a grid and, when total is given, a right-aligned caption and total label
  // below it. The label is handed back through total; a page without one passes nullptr and its
  // totalName is not used.
  auto page = [this](const QString& caption, QTableWidget* grid, QLabel** total, const char* totalName,
                     const QString& totalCaption) {
    auto* p = new QWidget(ui_.tabVoucher);
    auto* v = new QVBoxLayout(p);
    grid->setParent(p);
    v->addWidget(grid, 1);
    if (total) {
      auto* row = new QHBoxLayout;
      row->addStretch(1);
      row->addWidget(new QLabel(totalCaption, p));
      *total = forms::NewControl<QLabel>(p, totalName);
      row->addWidget(*total);
      v->addLayout(row);
    }
    ui_.tabVoucher->addTab(p, caption);
  };
  ui_.grdInvoice = apvVerifyGrid(w, "grdInvoice", {"Invoice #", "RR #", "PO #", "Date", "Amount"});
  ui_.grdPayables = apvVerifyGrid(w, "grdPayables", {"Code", "Payee", "Gross Amount", "VAT Amount"});
  ui_.grdAccounts = apvVerifyGrid(w, "grdAccounts", {"Account Code", "Description", "Debit", "Credit"});
  ui_.grdLedger =
      apvVerifyGrid(w, "grdLedger", {"Date", "Check No.", QString(), "Particular", "Debit", "Credit", "Balance"});
  // Column 2 is hidden but still filled with CHKDATE, so the ledger's amounts are columns 4 to 6.
  // Removing it would shift those numbers in txtVoucher_Validate.
  ui_.grdLedger->setColumnHidden(2, true);
  ui_.grdWTax = apvVerifyGrid(w, "grdWTax", {"Tax Code", "Description", "Amount", "%", "Total", "SSS", "Medicare"});
  // The references' rows are the invoices and the advances applied (negative
  // rows): the total is named for what it adds up.
  page(QStringLiteral("References"), ui_.grdInvoice, &ui_.lblTotInvoice, "lblTotInvoice",
       QStringLiteral("Invoices Less Advances"));
  page(QStringLiteral("Payable List"), ui_.grdPayables, &ui_.lblTotPayables, "lblTotPayables",
       QStringLiteral("Total Payables"));
  page(QStringLiteral("Account Entries"), ui_.grdAccounts, nullptr, nullptr, QString());
  page(QStringLiteral("Ledger"), ui_.grdLedger, nullptr, nullptr, QString());
  // The order of these calls sets the tab indexes. This page is the fifth, index 4, which
  // Form_Load enables or disables by that number.
  page(QStringLiteral("Withholding Tax"), ui_.grdWTax, &ui_.lblWTax, "lblWTax", QStringLiteral("Total Withholding Tax"));
  outer->addWidget(ui_.tabVoucher, 1);
  // A page brought forward shows its columns whole, the window growing for them.
  QObject::connect(ui_.tabVoucher, &QTabWidget::currentChanged, w, [this] { fitGrids(); });

  auto* buttons = new QHBoxLayout;
  ui_.cmdApproveForPayment = forms::NewButton(w, "cmdApproveForPayment", QStringLiteral("&Approve for payment"));
  ui_.cmdOk = forms::NewButton(w, "cmdOk", QStringLiteral("&OK"));
  ui_.cmdExit = forms::NewButton(w, "cmdExit", QStringLiteral("&Close"));
  buttons->addWidget(ui_.cmdApproveForPayment);
  buttons->addStretch(1);
  buttons->addWidget(ui_.cmdOk);
  buttons->addWidget(ui_.cmdExit);
  outer->addLayout(buttons);
  w->resize(760, 520);

  // Capitals as typed; an apostrophe is data (the number is bound).
  QObject::connect(ui_.txtVoucher, &QLineEdit::textEdited, ui_.txtVoucher, [e = ui_.txtVoucher](const QString& t) {
    // textEdited fires for the user's typing and not for setText, so the replacement below does
    // not call this handler again.
    if (t == t.toUpper()) return;
    // setText moves the cursor to the end; putting it back lets a letter be typed in the middle of
    // a number without losing the place.
    const int at = e->cursorPosition();
    e->setText(t.toUpper());
    e->setCursorPosition(at);
  });
  forms::EnterMovesOn(ui_.txtVoucher);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtVoucher, [this](bool& cancel) { txtVoucher_Validate(cancel); });
  // Close is exempt from validation, so the form can be left while the box holds a number that is
  // not on file.
  ui_.validation->setCausesValidation(ui_.cmdExit, false);
  on(ui_.cmdAPVfind, &QPushButton::clicked, QStringLiteral("cmdAPVfind_Click"), [this] { cmdAPVfind_Click(); });
  on(ui_.cmdApproveForPayment, &QPushButton::clicked, QStringLiteral("cmdApproveForPayment_Click"),
     [this] { cmdApproveForPayment_Click(); });
  // The button runs ShowNext under either caption, "&OK" or "&Next"; the caption only tells
  // whether a voucher has been loaded.
  on(ui_.cmdOk, &QPushButton::clicked, QStringLiteral("cmdOk_Click"), [this] { ShowNext(); });
  on(ui_.cmdExit, &QPushButton::clicked, QStringLiteral("cmdExit_Click"), [this] { Unload(); });
}

// Fits the form to the parameters: terms and payable type disappear with their labels when their
// entry is off, while the withholding page stays visible but disabled.
void frmAPVVerify::Form_Load() {
  const auto& p = app::Parameters();
  for (const char* n : {"lblTerms", "txtTerms"}) control<QWidget>(QString::fromLatin1(n))->setVisible(p.EnableTermsEntryInAP());
  for (const char* n : {"lblPayableType", "txtPayableType"})
    control<QWidget>(QString::fromLatin1(n))->setVisible(p.EnablePayableTypeEntryInAP());
  // Kept for txtVoucher_Validate, which skips the withholding query when it is off.
  wtax_ = p.EnableWTaxEntryinAP();
  ui_.tabVoucher->setTabEnabled(4, wtax_);
  Clear_Values();
}

// Brings the form back to its empty state, the number box included, so a caller that still needs
// the typed number must save it first. Setting the row count to 0 keeps the columns and their
// headers.
void frmAPVVerify::Clear_Values() {
  ui_.tabVoucher->setCurrentIndex(0);
  for (QLineEdit* e : {ui_.txtVoucher, ui_.txtInvDate, ui_.txtVendorID, ui_.txtAmount, ui_.txtTerms,
                       ui_.txtPayableType, ui_.txtDescription, ui_.txtPayee, ui_.txtApprovedDate})
    e->clear();
  for (QTableWidget* g : {ui_.grdInvoice, ui_.grdPayables, ui_.grdAccounts, ui_.grdLedger, ui_.grdWTax})
    g->setRowCount(0);
  for (QLabel* l : {ui_.lblTotInvoice, ui_.lblTotPayables, ui_.lblWTax}) l->clear();
  ui_.cmdOk->setText(QStringLiteral("&OK"));
  // Approval starts out disabled; only a successful header read in txtVoucher_Validate turns it
  // on.
  ui_.cmdApproveForPayment->setEnabled(false);
}

void frmAPVVerify::ShowNext() {
  Clear_Values();
  ui_.txtVoucher->setFocus();
}

// Loads the voucher typed. cancel becomes true when the number is not on file or the voucher is
// cancelled; an empty key returns before anything is cleared and leaves cancel as it was.
void frmAPVVerify::txtVoucher_Validate(bool& cancel) {
  const QString typed = ui_.txtVoucher->text();
  const QString key = voucherKey(typed);
  if (key.isEmpty()) return;
  // Nothing of a previous voucher stays.
  const QString keep = typed;
  // Clearing comes before the query, so a number that is not found leaves an empty form with
  // approval disabled. The text goes back as it was typed, not as the key made from it.
  Clear_Values();
  ui_.txtVoucher->setText(keep);
  db::Connection& c = app::DBConnection();
  // The left joins keep a voucher whose terms or type have no matching row; with inner joins it
  // would be reported as not found.
  auto h = c.OpenRecordset(
      QStringLiteral("SELECT a.Cancelled, a.VendorID, a.VoucherDate, a.Particular, a.Amount, a.Payee, a.TermsID, "
                     "a.APType, a.ApprovedDate, t.Terms AS TermsName, y.Description AS TypeName FROM AP a "
                     "LEFT JOIN Terms t ON t.TermsID = a.TermsID LEFT JOIN APType y ON y.Code = a.APType "
                     "WHERE a.Voucher = ?"),
      db::Params{key});
  if (h.Eof()) {
    forms::MsgBox(QStringLiteral("Voucher No. '%1'  is not found on file.").arg(typed), forms::vbInformation,
                  QStringLiteral("AP Voucher Verification"));
    cancel = true;
    return;
  }
  ui_.txtInvDate->setText(apvVerifyDate(h.Date(QStringLiteral("VoucherDate"))));
  ui_.txtVendorID->setText(h.Text(QStringLiteral("VendorID")));
  ui_.txtPayee->setText(h.Text(QStringLiteral("Payee")));
  ui_.txtAmount->setText(app::FormatAmount(h.Money(QStringLiteral("Amount"))));
  ui_.txtDescription->setText(h.Text(QStringLiteral("Particular")));
  const QString termsName = h.Text(QStringLiteral("TermsName"));
  // Falls back on the terms code when no name is joined to it.
  ui_.txtTerms->setText(termsName.isEmpty() ? h.Text(QStringLiteral("TermsID")) : termsName);
  // The type's name; a voucher without one (0, a fee voucher) shows nothing.
  ui_.txtPayableType->setText(h.Text(QStringLiteral("TypeName")));
  const QDateTime approved = h.Value(QStringLiteral("ApprovedDate")).toDateTime();
  // A null approval date is what marks a voucher as not yet approved. Otherwise the date is shown
  // and the button stays disabled from Clear_Values.
  if (h.IsNull(QStringLiteral("ApprovedDate"))) {
    ui_.cmdApproveForPayment->setEnabled(true);
  } else {
    // A time of exactly midnight is taken as a date without a time and left out; 14:30 is shown as
    // " 14:30:00" after the date.
    const QString time = approved.time() == QTime(0, 0) ? QString() : approved.toString(QStringLiteral(" hh:mm:ss"));
    ui_.txtApprovedDate->setText(apvVerifyDate(approved.date()) + time);
  }
  // This test must follow the approval date test, which may just have enabled the button.
  // Returning here leaves the header on view, the grids empty and the caption at "&OK".
  if (h.Bool(QStringLiteral("Cancelled"))) {
    ui_.cmdApproveForPayment->setEnabled(false);
    forms::MsgBox(QStringLiteral("AP Voucher was already cancelled!"), forms::vbExclamation,
                  QStringLiteral("AP Voucher Verification"));
    cancel = true;
    return;
  }
  // Debit and Credit, the columns to align right in the account entries.
  const QList<int> amounts2{2, 3};
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Description, Debit, Credit FROM APDT WHERE Voucher = ? "
                                                "ORDER BY SeqNo"),
                                 db::Params{key});
       !rs.Eof(); rs.MoveNext())
    apvVerifyRow(ui_.grdAccounts, {rs.Text(0), rs.Text(1), app::FormatAmount(rs.Money(2)), app::FormatAmount(rs.Money(3))},
                 amounts2);
  Currency invoices;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Invoice, RR, PO, InvDate, Amount FROM INVOICE WHERE APVoucher = ? "
                                                "AND Source = 'AP' ORDER BY SeqNo"),
                                 db::Params{key});
       !rs.Eof(); rs.MoveNext()) {
    apvVerifyRow(ui_.grdInvoice, {rs.Text(0), rs.Text(1), rs.Text(2), apvVerifyDate(rs.Date(3)), app::FormatAmount(rs.Money(4))},
                 {4});
    // A row with a blank invoice number is listed but not added. Rows of 1,000.00 and -200.00 with
    // numbers and one of 50.00 without give a total of 800.00.
    if (!rs.Text(0).trimmed().isEmpty()) invoices += rs.Money(4);
  }
  ui_.lblTotInvoice->setText(app::FormatAmount(invoices));
  Currency payables;
  for (auto rs = c.Call(QStringLiteral("sp_Load_APVendor"), {key}); !rs.Eof(); rs.MoveNext()) {
    // A null gross shows as a blank cell rather than as a zero amount.
    const bool noGross = rs.IsNull(QStringLiteral("Gross"));
    apvVerifyRow(ui_.grdPayables, {rs.Text(QStringLiteral("VendorID")), rs.Text(QStringLiteral("Payee")),
                                   noGross ? QString() : app::FormatAmount(rs.Money(QStringLiteral("Gross"))),
                                   app::FormatAmount(rs.Money(QStringLiteral("VAT")))},
                 {2, 3});
    payables += rs.Money(QStringLiteral("Gross"));
  }
  ui_.lblTotPayables->setText(app::FormatAmount(payables));
  Currency balance;
  for (auto rs = c.Call(QStringLiteral("sp_Load_VoucherLedger"), {key}); !rs.Eof(); rs.MoveNext()) {
    const QString source = rs.Text(QStringLiteral("Source"));
    const Currency debit = rs.Money(QStringLiteral("Debit")), credit = rs.Money(QStringLiteral("Credit"));
    // Credits raise what is owed and debits lower it: a credit of 1,000.00 followed by a debit of
    // 400.00 shows 1,000.00, then 600.00. The running figure depends on the order in which the
    // procedure returns its rows.
    balance = balance + credit - debit;
    QString particular = rs.Text(QStringLiteral("Payee")), check = rs.Text(QStringLiteral("CheckNo"));
    // The voucher's own entry is shown as its set-up, without a check number. A JV row changes
    // only its particular; rows of other sources show the payee and check number as read.
    if (source == QLatin1String("AP")) {
      particular = QStringLiteral("SET UP - ") + rs.Text(QStringLiteral("Company"));
      check.clear();
    } else if (source == QLatin1String("JV")) {
      particular = QStringLiteral("JV - ") + rs.Text(QStringLiteral("Company"));
    }
    apvVerifyRow(ui_.grdLedger, {apvVerifyDate(rs.Date(QStringLiteral("ReportDate"))), check,
                                 apvVerifyDate(rs.Date(QStringLiteral("CHKDATE"))), particular,
                                 app::FormatAmount(debit), app::FormatAmount(credit), app::FormatAmount(balance)},
                 {4, 5, 6});
  }
  if (wtax_) {
    Currency total;
    for (auto rs = c.OpenRecordset(QStringLiteral("SELECT A.TaxCode, COALESCE(B.TaxDesc, ''), A.Gross, A.TaxRate, "
                                                  "A.SSS, A.Medicare, A.Amount FROM APWTAX A LEFT JOIN WTAXCODE B "
                                                  "ON B.TaxCode = A.TaxCode WHERE A.Voucher = ? ORDER BY A.SeqNo"),
                                   db::Params{key});
         !rs.Eof(); rs.MoveNext()) {
      // The tax is what the voucher withheld (and booked), not the gross
      // times the rate: the gross holds the VAT and the discount the tax
      // was not computed on.
      const Currency tax = rs.Money(6);
      // Summed from the same column 6 that the Total cell shows, so the label agrees with the rows
      // above it.
      total += tax;
      // Keeps a null amount blank, so it can be told from a stored zero. The cells below follow
      // the grid's headers, not the order of the query: the tax, selected last, stands before SSS
      // and Medicare.
      const auto amount = [&rs](int i) { return rs.IsNull(i) ? QString() : app::FormatAmount(rs.Money(i)); };
      apvVerifyRow(ui_.grdWTax, {rs.Text(0), rs.Text(1), amount(2), apvVerifyFraction(rs.Int(3)), amount(6),
                                 amount(4), amount(5)},
                   {2, 4, 5, 6});
    }
    ui_.lblWTax->setText(app::FormatAmount(total));
  }
  // Reached only when the whole voucher has loaded; the early returns above keep "&OK".
  ui_.cmdOk->setText(QStringLiteral("&Next"));
  fitGrids();
}

// Every grid's columns as wide as their headers and widest cells (names,
// account titles, the ledger's particulars).
void frmAPVVerify::fitGrids() {
  // All five grids are fitted, not just the one in front; the tab change handler calls this again
  // when another page is shown.
  for (QTableWidget* g : {ui_.grdInvoice, ui_.grdPayables, ui_.grdAccounts, ui_.grdLedger, ui_.grdWTax})
    forms::FitColumns(g);
}

// Setting the text from code is not an edit by the user, so the load is called directly. The
// cancel result is dropped because the focus is already in the number box.
void frmAPVVerify::cmdAPVfind_Click() {
  clsAPVoucher list;
  const QString picked = list.ListAPs();
  ui_.txtVoucher->setText(picked);
  ui_.txtVoucher->setFocus();
  bool cancel = false;
  txtVoucher_Validate(cancel);
}

// Approval is tested again under the voucher's lock; a refusal is said and
// never reported as success.
void frmAPVVerify::cmdApproveForPayment_Click() {
  // The number is read from the box at the moment of the click, and the question names that key.
  // "No" is the default button, so pressing Enter by habit approves nothing.
  const QString key = voucherKey(ui_.txtVoucher->text());
  if (!key.isEmpty() &&
      forms::MsgBox(QStringLiteral("Do you want to approve voucher #%1 for payment?").arg(key),
                    forms::vbYesNo | forms::vbDefaultButton2) == forms::vbYes) {
    try {
      approveVoucher(app::DBConnection(), key, app::UserCode);
      forms::MsgBox(QStringLiteral("Voucher is now approved for payment."), forms::vbInformation);
    } catch (const AppError& err) {
      // Only a refusal is turned into a message here. Any other error is thrown on, which skips
      // ShowNext and leaves the voucher on the form.
      if (!err.isRefusal()) throw;
      forms::MsgBox(err.description(), forms::vbExclamation);
    }
  }
  // Runs after success, a refusal or a "No" alike, so seeing the voucher again means loading it
  // again with its current state.
  ShowNext();
}

}  // namespace orv::payables
