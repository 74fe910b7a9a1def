/*
 * Asks for a bank and a range of check numbers, then opens a check report for them. The mode given
 * to ShowDialog picks the report when Ok is clicked. The bank comes from the picker, which keeps
 * its number in bankCode_, sets bankPicked_ and fills both ends of the range; the range boxes then
 * look their numbers up among that bank's checks. Form_Load clears this state, so each load starts
 * without a bank.
 */
#include "disbursements/checks/frmCheckRange.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "bank/clsBank.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "ui/modReportPrints.h"
#include "ui/modReports.h"

namespace orv::disbursements {

// The mode is stored before the modal form opens because cmdOk_Click reads it while the form is
// up: 1 prints checks, 32 opens the register, and another value opens no report. The result is
// always false, so it tells the caller nothing about what was done.
bool frmCheckRange::ShowDialog(int mode, QWidget* parent) {
  mode_ = mode;
  ShowModal(parent);
  return false;
}

void frmCheckRange::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Check Number Range"));
  auto* top = new QHBoxLayout(w);
  auto* frame = forms::NewControl<QGroupBox>(w, "fraParameters");
  frame->setTitle(QStringLiteral("Enter Parameters"));
  auto* fields = new QFormLayout(frame);
  auto* bankRow = new QHBoxLayout;
  ui_.txtBank = forms::NewControl<QLineEdit>(frame, "txtBank");
  ui_.txtBank->setReadOnly(true);
  ui_.txtFrom = forms::NewControl<QLineEdit>(frame, "txtAPV0");
  ui_.txtTo = forms::NewControl<QLineEdit>(frame, "txtAPV1");
  // Made after the range so that it follows "To" in the tab order.
  ui_.cmdCashInBank = forms::NewButton(frame, "cmdCashInBank", QStringLiteral("..."));
  bankRow->addWidget(ui_.txtBank, 1);
  bankRow->addWidget(ui_.cmdCashInBank);
  fields->addRow(QStringLiteral("Bank Acct"), bankRow);
  fields->addRow(QStringLiteral("From"), ui_.txtFrom);
  fields->addRow(QStringLiteral("To"), ui_.txtTo);
  top->addWidget(frame, 1);
  auto* buttons = new QVBoxLayout;
  ui_.cmdOk = forms::NewButton(w, "cmdOption0", QStringLiteral("&Ok"));
  ui_.cmdHelp = forms::NewButton(w, "cmdOption2", QStringLiteral("&Help"));
  ui_.cmdCancel = forms::NewButton(w, "cmdOption1", QStringLiteral("&Cancel"));
  for (QPushButton* b : {ui_.cmdCashInBank, ui_.cmdOk, ui_.cmdHelp, ui_.cmdCancel}) {
    b->setAutoDefault(false);
    if (b != ui_.cmdCashInBank) buttons->addWidget(b);
  }
  buttons->addStretch();
  top->addLayout(buttons);

  for (QLineEdit* b : {ui_.txtBank, ui_.txtFrom, ui_.txtTo}) forms::EnterMovesOn(b);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtBank, [this](bool& cancel) { txtBank_Validate(cancel); });
  ui_.validation->onValidate(ui_.txtFrom, [this](bool& cancel) { txtAPV_Validate(ui_.txtFrom, cancel); });
  ui_.validation->onValidate(ui_.txtTo, [this](bool& cancel) { txtAPV_Validate(ui_.txtTo, cancel); });
  // Moving to these buttons skips the field checks, so the picker and Cancel can be reached while
  // the bank or the range is still blank.
  for (QPushButton* b : {ui_.cmdCashInBank, ui_.cmdHelp, ui_.cmdCancel}) ui_.validation->setCausesValidation(b, false);
  on(ui_.cmdCashInBank, &QPushButton::clicked, QStringLiteral("cmdCashInBank_Click"), [this] { cmdCashInBank_Click(); });
  on(ui_.cmdOk, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOk_Click(); });
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
  QObject::connect(esc, &QShortcut::activated, ui_.cmdCancel, &QPushButton::click);
}

void frmCheckRange::Form_Load() {
  app::Parameters().LoadParameters();
  bankCode_ = 0;
  bankPicked_ = false;
  for (QLineEdit* b : {ui_.txtBank, ui_.txtFrom, ui_.txtTo}) b->clear();
  ui_.txtBank->setFocus();
}

void frmCheckRange::cmdCashInBank_Click() {
  bank::clsBank look;
  // A false result leaves the bank, its code and the range as they were before the click.
  if (!look.Validate(QString())) {
    ui_.txtBank->setFocus();
    return;
  }
  ui_.txtBank->setText(look.Description());
  bankCode_ = int(look.BankID());
  bankPicked_ = true;
  // Both ends start at the bank's last issued check: if that is 1050, the range is 1050 to 1050
  // until the user widens it.
  ui_.txtFrom->setText(look.LastIssuedCheck());
  ui_.txtTo->setText(look.LastIssuedCheck());
}

void frmCheckRange::txtBank_Validate(bool& cancel) {
  if (!ui_.txtBank->text().isEmpty()) return;
  cmdCashInBank_Click();
  // Tests the flag and not the text, so a picked bank whose description is empty still passes.
  // Without a pick, focus is held here.
  if (!bankPicked_) cancel = true;
}

// The number must be a check of the chosen bank (of any bank while none is
// chosen).
void frmCheckRange::txtAPV_Validate(QLineEdit* box, bool& cancel) {
  // Only trailing spaces are dropped; leading ones stay in the number looked up. A blank box gets
  // no exemption and is looked up like other input.
  QString number = box->text();
  while (number.endsWith(u' ')) number.chop(1);
  const QVariant found =
      bankPicked_
          ? db::DBConnection().Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CheckNo = ? AND BankID = ?"),
                                      db::Params{number, bankCode_})
          : db::DBConnection().Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CheckNo = ?"), db::Params{number});
  if (!found.isNull()) return;
  forms::MsgBox(QStringLiteral("Record not found! Please enter another."), forms::vbExclamation);
  cancel = true;
}

void frmCheckRange::cmdOk_Click() {
  // The ends are compared as numbers, since as text 999 sorts after 1000 and the range 999 to 1000
  // would be refused. Equal ends pass.
  if (app::Value(ui_.txtFrom->text()) > app::Value(ui_.txtTo->text())) {
    forms::MsgBox(QStringLiteral("Incorrect Entry!!!"), forms::vbExclamation);
    return;
  }
  if (mode_ == 1) {
    if (app::Client == QStringLiteral("VOK")) rptChkPrinting();
    else ui::rptChkPrintingBank(bankCode_, ui_.txtFrom->text(), ui_.txtTo->text());
  } else if (mode_ == 32) {
    rptChkRegisterChkNo();
  }
}

// The VOK edition's check: the range as typed, no bank (every bank's
// checks of the range print, each naming its bank).
void frmCheckRange::rptChkPrinting() {
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ChkPrinting_Ver2.rpt")),
                     {app::Company, app::Address1, app::VerifiedBy, app::ApprovedBy, ui_.txtFrom->text(),
                      ui_.txtTo->text()});
  ui::ShowReportViewer(false, QStringLiteral("Check Printing"), false, QString(), QString(), 100, false, {});
}

void frmCheckRange::rptChkRegisterChkNo() {
  const QString from = ui_.txtFrom->text(), to = ui_.txtTo->text();
  // The values carry no names, so their order ties them to the report's parameters. The range goes
  // in twice, as a caption such as "Check# From 1001 To 1050" and as two plain values. The bank
  // code is 0 while no bank is picked.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ChkRegisterChkNo.rpt")),
                     {app::Company, app::Address1, QStringLiteral("Check# From ") + from + QStringLiteral(" To ") + to,
                      from, to, QString::number(bankCode_)});
  ui::ShowReportViewer(false, QStringLiteral("Check Register Arrange by Check Number"), false, QString(), QString(), 100,
                       false, {});
}

}  // namespace orv::disbursements
