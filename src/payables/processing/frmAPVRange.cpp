/*
 * Asks for a first and a last number and prints the report for that range. RangeMode decides what
 * the numbers are, and with it the title, the proposed value, the table that each box is checked
 * against and the report. Vouchers and JV batches may go by printed numbers; internalNumber
 * resolves these before the order of the bounds is tested. The batch mode follows the journal book
 * currently open.
 */
#include "payables/processing/frmAPVRange.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/modNumbering.h"
#include "app/module1.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Numbering.h"
#include "payables/processing/data/ProcessingData.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Prompts.h"
#include "ui/BookContext.h"
#include "ui/dialogs/DialogSupport.h"
#include "ui/dialogs/frmSelectRange.h"
#include "ui/modReportPrints.h"
#include "ui/modReports.h"

namespace orv::payables {
namespace {

// The journal book the journal window has open; the JV book otherwise.
const database::JournalBook& rangeBook() {
  // journalBook answers null for a code that names no book, and then JV is used. The JV lookup is
  // dereferenced without a test, so that book must always be defined.
  const database::JournalBook* b = database::journalBook(ui::BookCode);
  return b ? *b : *database::journalBook(QStringLiteral("JV"));
}

// Whether batches go by printed number: the open book must be JV and the parameter on. The
// proposal, the lookup, the order test and the choice of report all ask this one function, so that
// they agree on what a number in the boxes means.
bool rangeJVPrinted() {
  return rangeBook().Code() == QLatin1String("JV") && app::Parameters().UsePrintJVBatch();
}

// The print methods call this after OpenMainReport, which sets the report and its values; here
// just the viewer's caption varies.
void showRangeReport(const QString& caption) {
  ui::ShowReportViewer(false, caption, false, QString(), QString(), 100, false, {});
}

}  // namespace

// RangeMode must be set before ShowModal, since Form_Load picks the title and the proposed number
// by it.
void frmAPVRange::ShowDialog(int mode, QWidget* parent) {
  RangeMode = mode;
  ShowModal(parent);
}

void frmAPVRange::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("AP Voucher Range"));
  auto* layout = new QVBoxLayout(w);
  // This call supplies both boxes, so it has to precede the loop and the focus connection that use
  // them.
  ui::dialogs::AddRangeBoxes(w, layout, ui_.txtAPV0, ui_.txtAPV1);
  ui_.chkEntries = forms::NewControl<QCheckBox>(w, "chkEntries");
  ui_.chkEntries->setText(QStringLiteral("Attached Entries"));
  layout->addWidget(ui_.chkEntries);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOk_Click(); }, QStringLiteral("&Ok"),
                                   QStringLiteral("&Close"), QStringLiteral("&Help"));
  for (QLineEdit* box : {ui_.txtAPV0, ui_.txtAPV1}) {
    // Letters become capitals as they are typed.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
      // setText emits no textEdited, so the handler runs once for each edit. The cursor is
      // restored because setText moves it to the end.
      if (t == t.toUpper()) return;
      const int at = box->cursorPosition();
      box->setText(t.toUpper());
      box->setCursorPosition(at);
    });
    validation(w).onValidate(box, [this, box](bool& cancel) { txtAPV_Validate(box, cancel); });
  }
  // The application reports every change of focus, so the handler filters for the second box.
  // Naming that box as the context ends the connection when the box is destroyed.
  QObject::connect(qApp, &QApplication::focusChanged, ui_.txtAPV1, [this, to = ui_.txtAPV1](QWidget*, QWidget* now) {
    if (now == to) txtAPV_GotFocus(1);
  });
}

void frmAPVRange::Form_Load() {
  SelectionDialog::Form_Load();
  app::Parameters().LoadParameters();
  const auto& p = app::Parameters();
  // Only the voucher mode sets a hint about the prefix; clearing it first keeps it from showing in
  // another mode.
  ui_.txtAPV0->setToolTip(QString());
  ui_.txtAPV1->setToolTip(QString());
  ui_.chkEntries->setVisible(false);
  db::Connection& c = app::DBConnection();
  QString proposed;
  switch (RangeMode) {
    case 0: {
      window()->setWindowTitle(QStringLiteral("AP Voucher Range"));
      proposed = GetLastAPVoucher();
      const QString prefix = p.VoucherPrefix();
      if (!prefix.isEmpty())
        for (QLineEdit* box : {ui_.txtAPV0, ui_.txtAPV1})
          box->setToolTip(QStringLiteral("Do not include the prefix '%1'.").arg(prefix));
      break;
    }
    case 1:
    case 32: {
      window()->setWindowTitle(QStringLiteral("Check Number Range"));
      const auto rs = c.OpenRecordset(QStringLiteral("SELECT CheckNo FROM SYS ORDER BY SysID"));
      // The number proposed is one below the counter in SYS: a CheckNo of 1001 proposes 1000,
      // written in CheckNoFormat. Without a SYS row the boxes stay empty.
      if (!rs.Eof()) proposed = database::formatNumber(rs.Int(0) - 1, app::CheckNoFormat);
      if (RangeMode == 1)
        ui_.chkEntries->setVisible(app::Client == QLatin1String("MIRNC") || app::Client == QLatin1String("TORBA"));
      break;
    }
    case 2: {
      window()->setWindowTitle(QStringLiteral("Check Voucher Range"));
      const auto rs = c.OpenRecordset(QStringLiteral("SELECT CVNo FROM SYS ORDER BY SysID"));
      // The same step back from the counter, with a fixed leading zero: a CVNo of 346 proposes
      // "0345".
      if (!rs.Eof()) proposed = QStringLiteral("0") + QString::number(rs.Int(0) - 1);
      break;
    }
    case 3:
      window()->setWindowTitle(QStringLiteral("Batch Number Range"));
      proposed = lastBatch();
      break;
    default:
      break;
  }
  // Both boxes get the same number, so accepting the proposal selects a single document.
  ui_.txtAPV0->setText(proposed);
  ui_.txtAPV1->setText(proposed);
}

// The latest voucher entered that is not a credit memo, as the user knows
// it: its printed number when printed numbers are in use.
QString frmAPVRange::GetLastAPVoucher() const {
  db::Connection& c = app::DBConnection();
  // The CASE puts vouchers without a TransDate last on every engine; PostgreSQL would otherwise
  // list nulls first in descending order. The voucher number decides between equal times.
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT Voucher FROM AP WHERE Voucher NOT LIKE 'CM%' "
                                                 "ORDER BY CASE WHEN TransDate IS NULL THEN 1 ELSE 0 END, "
                                                 "TransDate DESC, Voucher DESC ") +
                                  c.dialect().limit(1));
  if (rs.Eof()) return QString();
  const QString voucher = rs.Text(0);
  if (!app::Parameters().UsePrintVoucher()) return voucher;
  // A voucher without a printed number gives an empty text, and the boxes then start empty instead
  // of showing a number that the lookup would not find.
  return c.Scalar(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), db::Params{voucher}).toString();
}

// The latest batch of the open book; in the JV book with printed numbers
// its printed number, the number the boxes are looked up by.
QString frmAPVRange::lastBatch() const {
  db::Connection& c = app::DBConnection();
  // A table name cannot be bound as a parameter, so the book's header table is placed in the text.
  // Undated batches sort last here as well.
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Batch FROM %1 ORDER BY CASE WHEN TransDate IS NULL THEN 1 ELSE 0 END, TransDate DESC, "
                     "BatchDate DESC, Batch DESC ")
              .arg(rangeBook().Header()) +
      c.dialect().limit(1));
  if (rs.Eof()) return QString();
  const QString batch = rs.Text(0);
  if (!rangeJVPrinted()) return batch;
  return c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), db::Params{batch}).toString();
}

// The second bound takes the first one's text when focus reaches it empty, which makes a
// single-number range quick to enter. Text already there is kept.
void frmAPVRange::txtAPV_GotFocus(int index) {
  if (index == 1 && ui_.txtAPV1->text().trimmed().isEmpty()) ui_.txtAPV1->setText(ui_.txtAPV0->text());
}

// A number the database does not hold keeps the focus; an empty box and
// mode 32 are not looked up.
void frmAPVRange::txtAPV_Validate(QLineEdit* box, bool& cancel) {
  app::Parameters().LoadParameters();
  const auto& p = app::Parameters();
  const QString typed = box->text();
  QString sql, number = typed.trimmed();
  switch (RangeMode) {
    case 0:
      // The lookup must use the kind of number the user sees: with printed vouchers on, a
      // voucher's own number is not accepted unless it is also someone's printed number.
      sql = p.UsePrintVoucher() ? QStringLiteral("SELECT 1 FROM AP2 WHERE PrintVoucher = ?")
                                : QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ?");
      number = voucherKey(typed);
      break;
    case 1:
      sql = QStringLiteral("SELECT 1 FROM CHECKS WHERE CheckNo = ?");
      break;
    case 2:
      sql = QStringLiteral("SELECT 1 FROM CDB WHERE CVNo = ?");
      break;
    case 3:
      sql = rangeJVPrinted() ? QStringLiteral("SELECT 1 FROM JV2 WHERE PrintJVBatch = ?")
                             : QStringLiteral("SELECT 1 FROM %1 WHERE Batch = ?").arg(rangeBook().Header());
      break;
    default:
      return;
  }
  if (number.isEmpty()) return;
  // The queries select a constant, so a valid result means that a row exists and an invalid one
  // that there is none.
  if (!app::DBConnection().Scalar(sql, db::Params{number}).isValid()) {
    forms::MsgBox(QStringLiteral("Record not found! Please enter another."), forms::vbExclamation);
    cancel = true;
  }
}

// Turns a bound into the number the database keys by. In mode 3 with printed numbers, a typed
// "0007" whose JV2 row holds batch "123" becomes "123". A number without a match is returned
// trimmed but otherwise as typed, as are the numbers of the remaining modes.
QString frmAPVRange::internalNumber(const QString& typed) const {
  const QString number = typed.trimmed();
  if (RangeMode == 0 && app::Parameters().UsePrintVoucher()) {
    QString voucher, year, month, series;
    app::GetInternalNumbersAP(number, voucher, year, month, series);
    return voucher.isEmpty() ? number : voucher;
  }
  if (RangeMode == 3 && rangeJVPrinted()) {
    const QVariant batch = app::DBConnection().Scalar(QStringLiteral("SELECT Batch FROM JV2 WHERE PrintJVBatch = ?"),
                                                      db::Params{number});
    return batch.isValid() ? batch.toString() : number;
  }
  return number;
}

// The order is that of the numbers the bounds stand for (printed numbers
// resolved); a report that fails shows its error and the dialog closes as
// after a print.
void frmAPVRange::cmdOk_Click() {
  const QString from = ui_.txtAPV0->text(), to = ui_.txtAPV1->text();
  const QString first = internalNumber(from), last = internalNumber(to);
  // A range out of order leaves the dialog open with both bounds in place, so they can be
  // corrected.
  if (!ui::dialogs::frmSelectRange::InOrder(first, last)) {
    forms::MsgBox(QStringLiteral("Invalid entry!"), forms::vbExclamation);
    return;
  }
  forms::RunHandler(name(), QStringLiteral("cmdOption_Click"), [&] {
    forms::Hourglass busy;
    switch (RangeMode) {
      // The voucher report receives the resolved numbers; the reports below receive the bounds as
      // typed, trimmed. For printed JV batches that means printed numbers, which is why
      // rptBatchJournal chooses its report file by the same setting.
      case 0: ui::rptAPVoucher(first, last); break;
      case 1: rptChkPrinting(from.trimmed(), to.trimmed()); break;
      case 32: rptChkRegisterChkNo(from.trimmed(), to.trimmed()); break;
      case 3: rptBatchJournal(from.trimmed(), to.trimmed()); break;
      default: break;
    }
  });
  Unload();
}

void frmAPVRange::rptChkPrinting(const QString& from, const QString& to) {
  const ui::ReportContext& c = ui::currentReportContext();
  const QVariantList values{c.hospitalName, c.hospitalAddress, c.verifiedBy, c.approvedBy, from, to};
  // The box keeps its tick while hidden, so visibility is tested too. isVisible is also false once
  // the window is hidden, so this has to run before Unload.
  const bool attached = ui_.chkEntries->isVisible() && ui_.chkEntries->isChecked();
  if (attached) {
    ui::OpenMainReport(ui::ReportPath(QStringLiteral("ChkPrinting_Attached.rpt")), values);
    showRangeReport(QStringLiteral("Check Printing"));
  }
  // The attached print is followed by the check itself, always in the voucher form. Without
  // attachments the switch decides: "0" or " 0 " selects ChkPrinting.rpt, and anything else, an
  // empty value included, ChkPrinting_Check.rpt.
  const bool withVoucher = app::sw_ChkPrint.trimmed() != QLatin1String("0") || attached;
  ui::OpenMainReport(
      ui::ReportPath(withVoucher ? QStringLiteral("ChkPrinting_Check.rpt") : QStringLiteral("ChkPrinting.rpt")), values);
  showRangeReport(QStringLiteral("Check Printing"));
}

void frmAPVRange::rptChkRegisterChkNo(const QString& from, const QString& to) {
  const ui::ReportContext& c = ui::currentReportContext();
  // The dialog names no bank: bank code 0 lists every bank's checks.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ChkRegisterChkNo.rpt")),
                     {c.hospitalName, c.hospitalAddress, QStringLiteral("Check# From %1 To %2").arg(from, to), from, to,
                      QStringLiteral("0")});
  showRangeReport(QStringLiteral("Check Register Arrange by Check Number"));
}

void frmAPVRange::rptBatchJournal(const QString& from, const QString& to) {
  const ui::ReportContext& c = ui::currentReportContext();
  // The book's code is passed along with the bounds because GLBatchJrnl.rpt serves whichever book
  // is open, and the same batch number may occur in more than one.
  ui::OpenMainReport(ui::ReportPath(rangeJVPrinted() ? QStringLiteral("GLBatchJrnl_Ver2_JV.rpt")
                                                     : QStringLiteral("GLBatchJrnl.rpt")),
                     {c.hospitalName, c.hospitalAddress, from, to, rangeBook().Code()});
  showRangeReport(QStringLiteral("Batch Journal"));
}

}  // namespace orv::payables
