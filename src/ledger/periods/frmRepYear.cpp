/*
 * Asks for a year and then prints a report of it or posts a year-end step. The option set by
 * ShowDialog decides: 1 prints the GL report, 21 the beginning balances, 22 posts forwarded
 * balances and 23 closes the year. Form_Load shows the account row just for the GL report with
 * suboption 0. OK passes through the field check and yearValid before any of these run, so the
 * later methods rely on a year that has been tested. The posting steps call a stored procedure and
 * then read the ledger back to tell the user what was moved.
 */
#include "ledger/periods/frmRepYear.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/module1.h"
#include "bank/data/BankRecon.h"
#include "ledger/data/YearEnds.h"
#include "ledger/periods/DialogParts.h"
#include "masters/accounts/clsAccount.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "ui/modReports.h"

namespace orv::ledger::periods {

using app::DBConnection;
using forms::MsgBox;


frmRepYear::frmRepYear() : Form(QStringLiteral("frmRepYear")) {}

qint16 frmRepYear::ShowDialog(qint16 Option, qint16 SubOption) {
  // Both are stored before ShowModal, since Form_Load reads them to decide on the account row and
  // OK reads the option to choose the step.
  option_ = Option;
  subOption_ = SubOption;
  Unload();
  ShowModal();
  return 0;
}

void frmRepYear::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Report Year"));
  auto* layout = new QVBoxLayout(w);
  auto* grid = new QGridLayout;
  ui_.lblLabel2 = new QLabel(QStringLiteral("Year"), w);
  ui_.lblLabel2->setObjectName(QStringLiteral("lblLabel2"));
  ui_.txtYear = forms::NewControl<QLineEdit>(w, "txtYear");
  ui_.lblAcct = new QLabel(QStringLiteral("GL Code"), w);
  ui_.lblAcct->setObjectName(QStringLiteral("lblAcct(1)"));
  ui_.txtAcct = forms::NewControl<QLineEdit>(w, "txtAcct");
  ui_.cmdAcct = forms::NewButton(w, "cmdAcct", QStringLiteral("..."));
  grid->addWidget(ui_.lblLabel2, 0, 0);
  grid->addWidget(ui_.txtYear, 0, 1);
  grid->addWidget(ui_.lblAcct, 1, 0);
  grid->addWidget(ui_.txtAcct, 1, 1);
  grid->addWidget(ui_.cmdAcct, 1, 2);
  layout->addLayout(grid);
  auto* messages = new QGroupBox(QStringLiteral("Messages"), w);
  messages->setObjectName(QStringLiteral("fraFrame2"));
  ui_.fraFrame2 = messages;
  auto* note = new QVBoxLayout(messages);
  ui_.lblLabel3 = new QLabel(QStringLiteral("NOTE: Enter Year to Report"), messages);
  ui_.lblLabel3->setObjectName(QStringLiteral("lblLabel3"));
  note->addWidget(ui_.lblLabel3);
  layout->addWidget(messages);
  addDialogButtons(w, layout, ui_.cmdOption);
  forms::EnterMovesOn(ui_.txtYear);
  forms::EnterMovesOn(ui_.txtAcct);
  // Account codes are turned to upper case while typed, before the look-up sees them.
  upperCaseAsTyped(w, ui_.txtAcct);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtYear, [this](bool& cancel) { txtYear_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtAcct, [this](bool& cancel) { txtAcct_Validate(cancel); });
  // Cancel is exempt, so an empty or invalid year does not hold the user in the dialog.
  ui_.validation->setCausesValidation(ui_.cmdOption[1], false);
  on(ui_.cmdOption[0], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdOption[1], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
  on(ui_.cmdAcct, &QPushButton::clicked, QStringLiteral("cmdAcct_Click"), [this] { cmdAcct_Click(); });
}

void frmRepYear::Form_Load() {
  ui_.txtYear->clear();
  ui_.txtAcct->clear();
  // In the other cases the row is hidden and the GL report runs with an empty account.
  const bool account = option_ == 1 && subOption_ == 0;
  // The casts give the braced list a single element type; a label, a line edit and a button would
  // not deduce to one.
  for (QWidget* c : {static_cast<QWidget*>(ui_.lblAcct), static_cast<QWidget*>(ui_.txtAcct),
                     static_cast<QWidget*>(ui_.cmdAcct)})
    c->setVisible(account);
  // Just the year-end close replaces the title and the note.
  if (option_ == 23) {
    ui_.lblLabel3->setText(QStringLiteral("Enter Year to close."));
    window()->setWindowTitle(QStringLiteral("Year End Closing"));
  }
  ui_.txtYear->setFocus();
}

// Not empty, numeric, from 1999 to 20000.
bool frmRepYear::yearValid() {
  // The conversion clears ok for an empty text, for letters as in "20a4" and for a number too
  // large for 64 bits, so all of these end in the same message. The message is shown here, and the
  // two callers only react to the result: one holds the focus, the other ends the OK click.
  const QString text = ui_.txtYear->text().trimmed();
  bool ok = false;
  const qint64 year = text.toLongLong(&ok);
  if (text.isEmpty() || !ok || year <= 1998 || year >= 20001) {
    MsgBox(QStringLiteral("Invalid Year!"), forms::vbExclamation);
    return false;
  }
  return true;
}

void frmRepYear::txtYear_Validate(bool& cancel) { cancel = !yearValid(); }

// An account not on file keeps its text; the focus leaves anyway.
void frmRepYear::txtAcct_Validate(bool&) {
  // The cancel argument is unnamed because it is not set. A code that is found is replaced by the
  // one the look-up holds; an empty field is accepted without a look-up.
  const QString code = ui_.txtAcct->text().trimmed();
  if (code.isEmpty()) return;
  masters::clsAccount account;
  if (account.Validate(code, QStringLiteral("ALL"))) ui_.txtAcct->setText(account.AccountCode());
}

void frmRepYear::cmdAcct_Click() {
  masters::clsAccount account;
  // The look-up starts empty, whatever is typed. If it fails the old text stays, and the focus
  // returns to the field either way.
  if (account.Validate(QString(), QStringLiteral("ALL"))) ui_.txtAcct->setText(account.AccountCode());
  ui_.txtAcct->setFocus();
}

// The year is tested again: a field never visited cannot post an empty year.
void frmRepYear::cmdOK_Click() {
  if (!ui_.validation->validateActive()) return;
  if (!yearValid()) {
    ui_.txtYear->setFocus();
    return;
  }
  // The first two options print; 22 and 23 share one method, which tells them apart by the option.
  switch (option_) {
    case 1: GLReport(); break;
    case 21: rptBegBalances(); break;
    case 22:
    case 23: postYearStep(); break;
    default: break;
  }
}

void frmRepYear::GLReport() {
  const QString year = ui_.txtYear->text();
  // isVisibleTo asks whether the field would show if the window were shown, so the answer follows
  // Form_Load's choice and not the state of the window.
  const QString account = ui_.txtAcct->isVisibleTo(window()) ? ui_.txtAcct->text().trimmed() : QString();
  ui::ReportDictionary values;
  values.Add(QStringLiteral("HospitalName"), app::Company);
  values.Add(QStringLiteral("HospAddress"), app::Address1);
  // Year and account each go in under two names, and both entries of a pair must keep the same
  // value.
  values.Add(QStringLiteral("RepYear"), year);
  values.Add(QStringLiteral("@Year"), year);
  values.Add(QStringLiteral("@Acct"), account);
  values.Add(QStringLiteral("@Code"), account);
  values.Add(QStringLiteral("@pYearType"), app::YearType);
  ui::OpenMainReport2(ui::ReportPath(QStringLiteral("ReportGL.rpt")), values);
  ui::ShowReportViewer(false, QStringLiteral("GL Report"), false, QString(), QString(), 100, false, {});
}

void frmRepYear::rptBegBalances() {
  const QString year = ui_.txtYear->text();
  // Taken by position: for 2024 the heading is "For the Year 2024" and the value after it the bare
  // "2024".
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("BegBalances_Ver2.rpt")),
                     {app::Company, app::Address1, QStringLiteral("For the Year ") + year, year, QString()});
  ui::ShowReportViewer(false, QStringLiteral("Beginning Balances"), false, QString(), QString(), 100, false, {});
}

// 22: the year's forwarded balances; 23: the year-end close of the year,
// which the procedure takes as the year after it. The close asks about the
// preparation of the year's last month only when it does not stand as the
// ledger stands; the answer names the year and what the step moved.
void frmRepYear::postYearStep() {
  auto& c = DBConnection();
  // Trimmed because this text goes into the procedure call and the answer; yearValid tested the
  // trimmed form as well.
  const QString year = ui_.txtYear->text().trimmed();
  const bool close = option_ == 23;
  if (!close) {
    // Forwarding asks every time. Any answer but Yes leaves before something is posted, and the
    // dialog stays open.
    if (MsgBox(QStringLiteral("Proceed with Posting Forwarded Balances for the Year %1 ?").arg(year),
               forms::vbYesNo | forms::vbQuestion, QStringLiteral("Warning!")) != forms::vbYes)
      return;
  } else if (!database::financeIsPrepared(c, database::ledgerYearLastMonth(c, year))) {
    if (MsgBox(QStringLiteral("Please run Financial Report Preparation for the last period of the year first. "
                              "If it has been done, do you wish to proceed with year end closing procedure for "
                              "the year %1 ?")
                   .arg(year),
               forms::vbYesNo | forms::vbQuestion, QStringLiteral("Warning!")) != forms::vbYes)
      return;
  }
  {
    // The braces end the hourglass before the balances are read back and the message is shown.
    forms::Hourglass busy;
    // Closing 2024 therefore passes "2025", while forwarding balances for 2024 passes "2024"
    // unchanged.
    if (!close)
      c.Call(QStringLiteral("sp_PostForwardedBal"), {year});
    else
      c.Call(QStringLiteral("sp_YearEndClose"), {QString::number(year.toLongLong() + 1), app::RetainedEarning});
  }
  const QString amount = QStringLiteral("#,##0.00");
  QString answer;
  if (close) {
    // Read after the procedure has run. The sign picks the word and the amount is shown without
    // it: -1500 reads "net loss of 1,500.00", and zero counts as income.
    const Currency net = database::yearCloseNet(c, year, app::RetainedEarning);
    answer = QStringLiteral("Year-End Closing of %1 posted: the year's net %2 of %3 moved to retained earnings (%4).")
                 .arg(year, net < Currency() ? QStringLiteral("loss") : QStringLiteral("income"), net.abs().format(amount),
                      app::RetainedEarning.trimmed());
  } else {
    answer = QStringLiteral("Forward Balances of %1 posted: %2 forwarded into its opening (its debits, equal to its "
                            "credits).")
                 .arg(year, database::yearForwardedTotal(c, year).format(amount));
  }
  // A saved bank reconciliation the step changed says so in the answer (a
  // fiscal year may begin in the calendar year before).
  const QStringList told = bank::recon::outOfDateFrom(c, QString::number(year.toInt() - 1) + QStringLiteral("01"));
  // The reconciliations follow the answer after a blank line, one to a line; with none, the answer
  // stands alone.
  if (!told.isEmpty()) answer += QStringLiteral("\n\n") + told.join(u'\n');
  MsgBox(answer, forms::vbInformation);
}

}  // namespace orv::ledger::periods
