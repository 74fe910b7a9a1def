/*
 * Asks for a payee and a choice between all items and those with a balance, then opens the AP
 * voucher report for that payee. What the dialog does depends on app::FormOption and
 * app::FormSubOption, which are shared state set outside it. LookUp serves the code box, the "..."
 * button and Ok alike, and Ok goes on to rptAPVRegVendor once a code is there.
 */
#include "masters/payees/master/frmRepVend.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/modBooks.h"
#include "app/module1.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "ui/modReports.h"

namespace orv::masters {

namespace {
// The lookups by the code box and the "..." button run only while this holds.
bool forThisReport() { return app::FormOption == 8; }
}  // namespace

frmRepVend::frmRepVend() : Form(QStringLiteral("frmRepVend")) {}

void frmRepVend::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Vendor"));
  auto* layout = new QVBoxLayout(w);
  auto* range = new QGroupBox(QStringLiteral("Period Range"), w);
  auto* entity = new QHBoxLayout(range);
  entity->addWidget(new QLabel(QStringLiteral("Vendor ID"), range));
  ui_.txtEntity = forms::NewControl<QLineEdit>(w, "txtEntity");
  ui_.cmdEntity = forms::NewButton(w, "cmdEntity", QStringLiteral("..."));
  entity->addWidget(ui_.txtEntity);
  entity->addWidget(ui_.cmdEntity);
  layout->addWidget(range);
  auto* fraAll = forms::NewControl<QGroupBox>(w, "fraAll");
  auto* options = new QHBoxLayout(fraAll);
  ui_.optAll = forms::NewControl<QRadioButton>(w, "optAll");
  ui_.optAll->setText(QStringLiteral("All"));
  ui_.optBalance = forms::NewControl<QRadioButton>(w, "optBalance");
  ui_.optBalance->setText(QStringLiteral("W/ Balance"));
  // Adding both buttons to this layout makes fraAll their common parent, which is what lets
  // checking one clear the other.
  options->addWidget(ui_.optAll);
  options->addWidget(ui_.optBalance);
  layout->addWidget(fraAll);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Options"), w));
  row->addStretch();
  ui_.cmdOption_0 = forms::NewButton(w, "cmdOption_0", QStringLiteral("&Ok"));
  ui_.cmdOption_1 = forms::NewButton(w, "cmdOption_1", QStringLiteral("&Cancel"));
  row->addWidget(ui_.cmdOption_0);
  row->addWidget(ui_.cmdOption_1);
  layout->addLayout(row);

  auto* validation = new forms::FocusValidation(w, name());
  // Under any other FormOption the short circuit skips the lookup and cancel stays false, so the
  // box can be left with whatever it holds.
  validation->onValidate(ui_.txtEntity, [this](bool& cancel) { cancel = forThisReport() && !LookUp(); });
  validation->setCausesValidation(ui_.cmdOption_1, false);
  // The "..." button does its own lookup, so leaving the box to click it must not run one first.
  validation->setCausesValidation(ui_.cmdEntity, false);
  forms::EnterMovesOn(ui_.txtEntity);
  // textEdited fires for typing but not for setText, so rewriting the text here does not call the
  // handler again. setText moves the cursor to the end, hence the saved position: without it,
  // typing in the middle of a code would jump after each key.
  on(ui_.txtEntity, &QLineEdit::textEdited, QStringLiteral("txtEntity_KeyPress"), [this] {
    const int at = ui_.txtEntity->cursorPosition();
    ui_.txtEntity->setText(ui_.txtEntity->text().toUpper());
    ui_.txtEntity->setCursorPosition(at);
  });
  on(ui_.cmdEntity, &QPushButton::clicked, QStringLiteral("cmdEntity_Click"), [this] {
    if (forThisReport() && LookUp()) ui_.txtEntity->setFocus();
  });
  on(ui_.cmdOption_0, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] {
    // Ok does nothing unless both shared options select this report.
    if (app::FormOption != 8 || app::FormSubOption != 1) return;
    // An empty box is looked up first: the user picks the payee.
    if (ui_.txtEntity->text().trimmed().isEmpty() && !LookUp()) return;
    rptAPVRegVendor();
  });
  on(ui_.cmdOption_1, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
}

// Passes the box's text to clsVendor and, on success, writes back the code it settled on. On false
// the box keeps its text, and callers must not go on to the report.
bool frmRepVend::LookUp() {
  clsVendor vendor;
  if (!vendor.Validate(ui_.txtEntity->text(), QString())) return false;
  ui_.txtEntity->setText(vendor.VendorID());
  return true;
}

void frmRepVend::rptAPVRegVendor() {
  const QString code = ui_.txtEntity->text();
  const QVariant company = app::DBConnection().Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"),
                                                      db::Params{code.trimmed()});
  // Anything other than a checked All, including no choice at all, gives "1".
  const QString option = ui_.optAll->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
  // The seven report values are matched by position, so their order has to be kept. A payee
  // without a row, or with a null Company, prints with an empty name. The report is opened before
  // the viewer is shown, and the dialog stays up for another payee.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("APVPerVendorOnly.rpt")),
                     {app::Company, app::Address1, company.isNull() ? QString() : company.toString(), code, option,
                      QString(), QString()});
  ui::ShowReportViewer(false, QStringLiteral("AP Voucher Per Vendor"), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::masters
