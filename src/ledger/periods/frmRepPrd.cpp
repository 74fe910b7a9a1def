/*
 * Prints the book reports that cover a range of whole months. ShowDialog stores the option and
 * suboption, Form_Load uses them to choose the default months and the fields to show, and the
 * entity field is checked as an account or a payee depending on the option. OK turns the pickers
 * into the period and date members first, since the range text and the voucher register read them
 * from there. It then sends the values to the report, by position through printByPosition or by
 * name in rptAPVRegVendor.
 */
#include "ledger/periods/frmRepPrd.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "app/modBooks.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "database/Periods.h"
#include "ledger/periods/DialogParts.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/runtime/Clock.h"
#include "ui/modReports.h"

namespace orv::ledger::periods {

using app::DBConnection;
using forms::MsgBox;

namespace {

const QString kRepPrdCaption = QStringLiteral("Name of Report");

bool repPrdIn(qint16 option, std::initializer_list<int> set) {
  for (int o : set)
    if (o == option) return true;
  return false;
}

// The payee options: the AP voucher register and its reports (8), the CD
// check register by payee (35).
bool repPrdPayeeOption(qint16 option) { return option == 8 || option == 35; }

// A stored month ("yyyyMM"), or none when the setting holds no month.
std::optional<QString> repPrdMonth(const QString& stored) {
  // The trimmed text is both tested and returned, so a month stored with blanks around it comes
  // back without them.
  const QString p = stored.trimmed();
  if (!database::isValidPeriod(p)) return std::nullopt;
  return p;
}

}  // namespace

frmRepPrd::frmRepPrd() : Form(QStringLiteral("frmRepPrd")) {}

qint16 frmRepPrd::ShowDialog(qint16 Option, qint16 SubOption, const QString&) {
  // Both must be set before ShowModal: Form_Load lays out the fields from them and OK picks the
  // report by them.
  option_ = Option;
  subOption_ = SubOption;
  Unload();  // each showing starts from the default months and an empty field
  ShowModal();
  return 0;
}

void frmRepPrd::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(kRepPrdCaption);
  auto* layout = new QVBoxLayout(w);
  ui_.fraPeriod = forms::NewControl<QGroupBox>(w, "fraPeriod");
  ui_.fraPeriod->setTitle(QStringLiteral("Period Range"));
  auto* months = new QGridLayout(ui_.fraPeriod);
  months->addWidget(new QLabel(QStringLiteral("Starting Month"), ui_.fraPeriod), 0, 0);
  ui_.dtpStart = forms::NewDatePicker(w, "dtpStart", QStringLiteral("MMM yyyy"));
  months->addWidget(ui_.dtpStart, 0, 1);
  months->addWidget(new QLabel(QStringLiteral("Ending Month"), ui_.fraPeriod), 1, 0);
  ui_.dtpEnd = forms::NewDatePicker(w, "dtpEnd", QStringLiteral("MMM yyyy"));
  months->addWidget(ui_.dtpEnd, 1, 1);
  layout->addWidget(ui_.fraPeriod);

  auto* entity = new QHBoxLayout;
  ui_.lblRep = new QLabel(QStringLiteral("Department"), w);
  ui_.lblRep->setObjectName(QStringLiteral("lblRep(2)"));
  ui_.txtEntity = forms::NewControl<QLineEdit>(w, "txtEntity");
  ui_.cmdEntity = forms::NewButton(w, "cmdEntity", QStringLiteral("..."));
  entity->addWidget(ui_.lblRep);
  entity->addWidget(ui_.txtEntity);
  entity->addWidget(ui_.cmdEntity);
  layout->addLayout(entity);

  ui_.fraAll = forms::NewControl<QGroupBox>(w, "fraAll");
  auto* choice = new QHBoxLayout(ui_.fraAll);
  ui_.optAll = forms::NewControl<QRadioButton>(w, "optAll");
  ui_.optAll->setText(QStringLiteral("All"));
  ui_.optBalance = forms::NewControl<QRadioButton>(w, "optBalance");
  ui_.optBalance->setText(QStringLiteral("W/ Balance"));
  choice->addWidget(ui_.optAll);
  choice->addWidget(ui_.optBalance);
  layout->addWidget(ui_.fraAll);

  // Fills the button array; below, index 0 is wired as OK and index 1 as Cancel.
  addDialogButtons(w, layout, ui_.cmdOption);

  forms::EnterMovesOn(ui_.txtEntity);
  upperCaseAsTyped(w, ui_.txtEntity);
  ui_.validation = new forms::FocusValidation(w, name());
  ui_.validation->onValidate(ui_.txtEntity, [this](bool& cancel) { txtEntity_Validate(cancel); });
  // Cancel skips the look-up, so a code that is not on file does not keep the user in the dialog.
  ui_.validation->setCausesValidation(ui_.cmdOption[1], false);
  ui_.validation->setCausesValidation(ui_.cmdEntity, false);  // the browse button runs its own look-up
  on(ui_.cmdOption[0], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { cmdOK_Click(); });
  on(ui_.cmdOption[1], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
  on(ui_.cmdEntity, &QPushButton::clicked, QStringLiteral("cmdEntity_Click"), [this] { cmdEntity_Click(); });
}

// Label, field and browse button go together. The text is left alone, so a hidden field still
// hands its content to OK; Form_Load clears it for that reason.
void frmRepPrd::showEntityRow(bool shown) {
  ui_.lblRep->setVisible(shown);
  ui_.txtEntity->setVisible(shown);
  ui_.cmdEntity->setVisible(shown);
}

void frmRepPrd::Form_Load() {
  const qint16 o = option_, s = subOption_;
  // Default months: the book's current month for its own reports, else the
  // reporting months of the last preparation. A setting that holds no month
  // leaves today's month.
  const QDate today = runtime::today();
  // Each end has its own optional, so one bad setting puts today's date in that picker alone and
  // the other keeps its stored month.
  std::optional<QString> first, last;
  if (o == 8) {
    // One setting serves both ends: with "202403" the pickers open on March 2024 twice, the start
    // on the first day and the end on the last.
    first = last = repPrdMonth(app::APPERIOD);
  } else if (o == 35 || o == 40) {
    first = last = repPrdMonth(app::CDBPERIOD);
  } else {
    first = repPrdMonth(app::rptpdstart);
    last = repPrdMonth(app::rptpdEnd);
  }
  // The comparison opens on the months a year before the reporting months. An end without a stored
  // month is not shifted and stays on today.
  if (o == 3) {
    if (first) first = app::GetLastYearPeriod(*first);
    if (last) last = app::GetLastYearPeriod(*last);
  }
  // The pickers show month and year alone; the day they carry is dropped again by GetPeriod when
  // OK is pressed.
  ui_.dtpStart->setDate(first ? app::GetPeriodStartDate(*first) : today);
  ui_.dtpEnd->setDate(last ? app::GetPeriodEndDate(*last) : today);

  // Design state: the entity row shown, its field read-only and empty; the
  // "All"/"W/ Balance" frame hidden.
  window()->setWindowTitle(kRepPrdCaption);
  ui_.fraPeriod->setTitle(QStringLiteral("Period Range"));
  ui_.lblRep->setText(QStringLiteral("Department"));
  showEntityRow(true);
  // Clearing matters for the options that hide the row: OK passes this text to some of their
  // reports, which thus get an empty entity.
  ui_.txtEntity->clear();
  ui_.txtEntity->setReadOnly(true);
  ui_.fraAll->setVisible(false);
  ui_.optAll->setChecked(false);
  ui_.optBalance->setChecked(false);

  // These two keep the label and the field and lose just the browse button.
  if (o == 1 || o == 2) ui_.cmdEntity->setVisible(false);
  // Runs after the design state above, which showed the row; the order of these blocks decides
  // what is finally visible.
  if (repPrdIn(o, {4, 7, 10, 40})) showEntityRow(false);
  if (o == 3) {
    window()->setWindowTitle(QStringLiteral("Comparison Period Range"));
    ui_.fraPeriod->setTitle(QStringLiteral("Comparison Period"));
    if (s == 2) ui_.lblRep->setText(QStringLiteral("Department Code"));
    else showEntityRow(false);
  }
  if (repPrdPayeeOption(o)) {
    // The two tests are independent, so the row and the "All"/"W/ Balance" frame combine freely.
    // Suboption 0 shows the frame alone, 1 shows both, 6 the row alone and 10 neither.
    if (repPrdIn(s, {0, 7, 10, 12})) showEntityRow(false);
    else ui_.lblRep->setText(QStringLiteral("VendorID"));
    if (repPrdIn(s, {0, 1, 7, 11})) {
      ui_.fraAll->setVisible(true);
      ui_.optAll->setChecked(true);
    }
    // Payee codes may be typed as well as browsed, and txtEntity_Validate checks them when the
    // focus leaves.
    ui_.txtEntity->setReadOnly(false);
  }
  if (o == 5) {
    ui_.txtEntity->setReadOnly(false);
    ui_.lblRep->setText(QStringLiteral("Account Code"));
  }
  if (o == 9) {
    window()->setWindowTitle(QStringLiteral("Batch Register"));
    showEntityRow(false);
  }
  ui_.dtpStart->setFocus();
}

// Leaving the field: an account for option 5 (an empty field looked up
// too), a payee for options 8 and 35 when one is typed. A failed look-up
// keeps the focus here; the look-up classes say why.
void frmRepPrd::txtEntity_Validate(bool& cancel) {
  // On success the field takes the code held by the look-up object instead of the typed text, and
  // that is what the reports receive. For the other options nothing is looked up and cancel keeps
  // its value.
  const QString text = ui_.txtEntity->text();
  if (option_ == 5) {
    masters::clsAccount account;
    if (account.Validate(text, QStringLiteral("ALL"))) ui_.txtEntity->setText(account.AccountCode());
    else cancel = true;
  } else if (repPrdPayeeOption(option_) && !text.trimmed().isEmpty()) {
    masters::clsVendor vendor;
    if (vendor.Validate(text, QString())) ui_.txtEntity->setText(vendor.VendorID());
    else cancel = true;
  }
}

void frmRepPrd::cmdEntity_Click() {
  // The payee look-up starts from what is typed, while the account and cost center look-ups start
  // from an empty text. A look-up that fails returns at once and leaves field and focus as they
  // were.
  if (repPrdPayeeOption(option_)) {
    masters::clsVendor vendor;
    if (!vendor.Validate(ui_.txtEntity->text(), QString())) return;
    ui_.txtEntity->setText(vendor.VendorID());
    ui_.txtEntity->setFocus();
  } else if (option_ == 5) {
    masters::clsAccount account;
    if (!account.Validate(QString(), QStringLiteral("ALL"))) return;
    ui_.txtEntity->setText(account.AccountCode());
    ui_.txtEntity->setFocus();
  } else if (option_ == 3) {
    masters::clsCostCenter center;
    if (!center.Validate(QString())) return;
    ui_.txtEntity->setText(center.Code());
    ui_.txtEntity->setFocus();
    // Sends a Tab once the field has the focus, which moves the user on to the next control.
    forms::SendKeys(QStringLiteral("{tab}"));
  }
}

// The range of the pickers' months as chosen (a start after the end
// included), then the option's report; the dialog stays open.
void frmRepPrd::cmdOK_Click() {
  // A code that fails its look-up stops here, before the range members change, so the accessors
  // still give the range of the previous OK.
  if (!ui_.validation->validateActive()) return;
  // The months are reduced to periods first and the dates are derived from those, so the day in a
  // picker has no effect. March to May 2024 gives "202403" and "202405", 1 March and 31 May, and
  // the text "From Mar 2024 To May 2024".
  startPeriod_ = app::GetPeriod(ui_.dtpStart->date());
  endPeriod_ = app::GetPeriod(ui_.dtpEnd->date());
  startDate_ = app::GetPeriodStartDate(startPeriod_);
  endDate_ = app::GetPeriodEndDate(endPeriod_);
  const QString entity = ui_.txtEntity->text();
  const QString range = rangeText(QStringLiteral("MMM yyyy"));
  switch (option_) {
    case 5:
      // This report takes the range text first and the company after it, the reverse of the
      // others, and its text reads "Mar 2024 Through May 2024". Values go in by position, so the
      // lists must not be brought into one common order.
      printByPosition(QStringLiteral("AcctDetail.rpt"),
                      {startDate_.toString(QStringLiteral("MMM yyyy")) + QStringLiteral(" Through ") +
                           endDate_.toString(QStringLiteral("MMM yyyy")),
                       app::Company, app::Address1, startPeriod_, endPeriod_, entity},
                      QStringLiteral("Account Detail"));
      return;
    case 7:
      // The entity row is hidden for this option, so the last value is the text Form_Load cleared.
      printByPosition(QStringLiteral("GLExpensesReport.rpt"),
                      {app::Company, app::Address1, range, startPeriod_, endPeriod_, entity},
                      QStringLiteral("Departmental Expenses Report"));
      return;
    case 8:
      switch (subOption_) {
        case 0: rptAPVRegVendor(QString()); return;
        // With an empty field this is the same call as suboption 0 and prints all payees.
        case 1: rptAPVRegVendor(entity.trimmed()); return;
        case 6:
          printByPosition(QStringLiteral("APInvoice.rpt"),
                          {app::Company, app::Address1, range, startPeriod_, endPeriod_, entity},
                          QStringLiteral("AP Invoice"));
          return;
        case 10:
          printByPosition(QStringLiteral("FixedAsset.rpt"),
                          {app::Company, app::Address1, range, startPeriod_, endPeriod_, app::FixedAssetSource},
                          QStringLiteral("Fixed Asset Schedule"));
          return;
        case 12:
          printByPosition(QStringLiteral("FixedAsset_Vendor.rpt"),
                          {app::Company, app::Address1, range, startPeriod_, endPeriod_},
                          QStringLiteral("Fixed Asset Schedule with Vendor"));
          return;
        default: return;  // no report of that kind
      }
    case 35:
      // Here the payee stands before the two periods, not after them as in the invoice report. The
      // suboption does not change the file, just the fields Form_Load shows.
      printByPosition(QStringLiteral("ChkRegisterVendor.rpt"),
                      {app::Company, app::Address1, range, entity, startPeriod_, endPeriod_},
                      QStringLiteral("Check Register Per Vendor"));
      return;
    case 40:
      // The range is written with days here, "From 01 Mar 2024 To 31 May 2024", though whole
      // months are still what is reported.
      printByPosition(QStringLiteral("WTaxAlphaList.rpt"),
                      {app::Company, app::Address1, rangeText(QStringLiteral("dd MMM yyyy")), startPeriod_,
                       endPeriod_, app::WTax},
                      QStringLiteral("WTax Alphalist Report"));
      return;
    default: MsgBox(QStringLiteral("Undefined %1").arg(option_), forms::vbOKOnly); return;
  }
}

// "From <first day> To <last day>" in the format given (English months).
QString frmRepPrd::rangeText(const QString& format) const {
  // Reads the dates cmdOK_Click has just set, so it must not be called before them.
  return QStringLiteral("From ") + startDate_.toString(format) + QStringLiteral(" To ") + endDate_.toString(format);
}

// The values carry no names: each one's place in the list is what ties it to the report. A changed
// order would print values under the wrong heading or filter by the wrong field.
void frmRepPrd::printByPosition(const QString& file, const QVariantList& values, const QString& caption) {
  ui::OpenMainReport(ui::ReportPath(file), values);
  ui::ShowReportViewer(false, caption, false, QString(), QString(), 100, false, {});
}

// The AP voucher register of the range for one payee or, with no code, for
// all; the heading is the payee's name (read bound), empty without a payee
// or a name.
void frmRepPrd::rptAPVRegVendor(const QString& vendorCode) {
  QString heading;
  // Without a code no query is run. A code that finds no row also leaves the heading empty, and
  // the report still opens with that code as its filter.
  if (!vendorCode.isEmpty()) {
    const db::Recordset rs =
        DBConnection().OpenRecordset(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"), db::Params{vendorCode});
    if (!rs.Eof()) heading = rs.Text(QStringLiteral("Company"));
  }
  // Values go in by name here, so the names must match those the report declares, the "@"
  // included.
  ui::ReportDictionary values;
  values.Add(QStringLiteral("HospitalName"), app::Company);
  values.Add(QStringLiteral("HospAddress"), app::Address1);
  values.Add(QStringLiteral("rptRange"), rangeText(QStringLiteral("MMM yyyy")));
  values.Add(QStringLiteral("Heading"), heading);
  values.Add(QStringLiteral("@Period1"), startPeriod_);
  values.Add(QStringLiteral("@Period2"), endPeriod_);
  values.Add(QStringLiteral("@Vendor"), vendorCode);
  // "1" asks for "W/ Balance" and "0" for all. When the frame is hidden both buttons are
  // unchecked, which gives "0".
  values.Add(QStringLiteral("@Option"), ui_.optBalance->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  ui::OpenMainReport2(ui::ReportPath(QStringLiteral("APVPerVendor.rpt")), values);
  ui::ShowReportViewer(false, QStringLiteral("AP Voucher Per Vendor"), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::ledger::periods
