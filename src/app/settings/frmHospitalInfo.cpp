/*
 * Builds the four-tab settings form, fills it from the stored settings, checks what is entered and
 * hands everything to one save. Form_Load refreshes the parameters and the settings globals first,
 * then copies them into the controls held in ui_. The codes grid is driven by one table,
 * kCodeRows, whose positions tie loading, look-ups and saving together. Look-ups replace typed
 * codes with those of the master records. Save_Routine repeats the checks that leaving a box can't
 * cover, gathers the controls into a HospitalSettings and, once that is written, reloads the
 * shared settings.
 */
#include "app/settings/frmHospitalInfo.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/clsBirSettings.h"
#include "app/clsParameters.h"
#include "app/frmMain.h"
#include "app/modGeneral.h"
#include "app/modLookups.h"
#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsGLGroup.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "ui/ctlGrid.h"

namespace orv::app {
namespace {

using Getter = QString (clsParameters::*)() const;

// The rows of the codes grid: a code of SYS (its column and global) or a
// parameter (its code, getter and description).
struct CodeRow {
  // Label for grid column 1. ctlCodes_ValidateEntry takes an empty label as a row with nothing to
  // look up.
  const char* setting;
  const char* column;  // SYS column, or nullptr for a parameter
  // Null for a parameter. Form_Load reads the code through it after ResetGlobalVariables; saving
  // goes by column name and doesn't assign through this pointer.
  QString* global;
  // Null for a SYS row. Such a row must stay out of kParameterRowOrder, because Gathered uses the
  // code of each listed row without testing it.
  const char* code;  // parameter code
  // Called on the Parameters() object whenever column is null, so a parameter row can't do without
  // a getter.
  Getter param;
  // Passed to sp_Update_Parameters along with the value at each save, whether or not the value was
  // changed.
  const char* description;
};

// A row's position is its identity: entry 0 is grid row 1, so Cash In Bank, entry 6, is row 7, the
// value of kGroupRow. kParameterRowOrder uses the same one-based numbers. A row inserted in the
// middle shifts both constants. A new parameter, even at the end, must also be added to
// kParameterRowOrder, or it would be shown and edited but not saved.
const CodeRow kCodeRows[] = {
    {"GL Bank Code", "CSHAcct", &CSHAcct, nullptr, nullptr, nullptr},
    {"Voucher Payable", "APAcct", &APAcct, nullptr, nullptr, nullptr},
    {"Withholding Tax", "WTax", &WTax, nullptr, nullptr, nullptr},
    {"Input Tax Code", "VATCode", &VATCode, nullptr, nullptr, nullptr},
    {"Input Tax Code (Capital Goods)", nullptr, nullptr, "CapitalGoodsInputTaxCode",
     &clsParameters::CapitalGoodsInputTaxCode, "Input tax account for capital goods"},
    {"Vatable Code", "Vatable", &Vatable, nullptr, nullptr, nullptr},
    {"Cash In Bank", "CashInBank", &CashInBank, nullptr, nullptr, nullptr},
    {"A/R Closing Acct", "ARAcct", &ARAcct, nullptr, nullptr, nullptr},
    {"CRB Closing Acct", "CRBAcct", &CRBAcct, nullptr, nullptr, nullptr},
    {"Retained Earnings", "RetainedEarning", &RetainedEarning, nullptr, nullptr, nullptr},
    {"Fixed Assets", "FixedAsset", &FixedAsset, nullptr, nullptr, nullptr},
    {"Income Acct", "ProfitLoss", &ProfitLoss, nullptr, nullptr, nullptr},
    {"Expanded Tax", "EWTax", &EWTax, nullptr, nullptr, nullptr},
    {"Accrued Expense", "AEAcct", &AEAcct, nullptr, nullptr, nullptr},
    {"Purchase Discount", nullptr, nullptr, "PurchaseDiscountCode", &clsParameters::PurchaseDiscountCode,
     "Purchase Discount account code."},
    {"Free Goods", nullptr, nullptr, "FreeGoodsCode", &clsParameters::FreeGoodsCode, "Free Goods account code"},
    {"Donations", nullptr, nullptr, "DonationCode", &clsParameters::DonationCode, "Donations account code"},
    {"Payroll", "payAcct", &payAcct, nullptr, nullptr, nullptr},
    {"A/R Discharge", nullptr, nullptr, "DischargeCode", &clsParameters::DischargeCode,
     "Default GL used for receivables of discharged patients"},
    {"Dr. Payable", nullptr, nullptr, "DrPayableCode", &clsParameters::DrPayableCode, "Doctor payable code"},
    {"Dr. W/Tax", nullptr, nullptr, "DrWTaxCode", &clsParameters::DrWTaxCode, "Doctor withholding tax code"},
    {"Cost of Service", nullptr, nullptr, "CostOfServiceCode", &clsParameters::CostOfServiceCode,
     "Cost of Service code"},
    {"Readers Fee Payable", nullptr, nullptr, "ReadersFeeCode", &clsParameters::ReadersFeeCode,
     "Readers Fee payable code"},
    {"Readers Fee AP", nullptr, nullptr, "ReadersFeeAPCode", &clsParameters::ReadersFeeAPCode, "Readers Fee AP code"},
    {"Advances to Supplier", nullptr, nullptr, "AdvancesToSupplierCode", &clsParameters::AdvancesToSupplierCode,
     "Advances to Supplier code"},
    {"Stale Checks AP", nullptr, nullptr, "StaleChecksAPCode", &clsParameters::StaleChecksAPCode,
     "Stale Checks AP account code"},
    {"PF Handling", nullptr, nullptr, "PFHandlingCode", &clsParameters::PFHandlingCode,
     "Professional fee handling account code"},
    {"PF Bank Charge", nullptr, nullptr, "PFBankChargeCode", &clsParameters::PFBankChargeCode,
     "Professional fee bank charge account code"},
    {"PF House Case", nullptr, nullptr, "PFHouseCaseCode", &clsParameters::PFHouseCaseCode,
     "Professional fee house case account code"},
    {"Depreciation Code", nullptr, nullptr, "DepreciationCode", &clsParameters::DepreciationCode,
     "Depreciation code"},
    {"Output VAT", nullptr, nullptr, "OutputVATCode", &clsParameters::OutputVATCode,
     "Output VAT account listed by the output VAT reports"},
};
// 31 rows: 14 codes of SYS and 17 parameters, the same 17 that kParameterRowOrder lists.
constexpr int kCodeRowCount = int(std::size(kCodeRows));
// The grid row whose code is a GL group; every other row holds an account.
constexpr int kGroupRow = 7;
// The order in which the grid's parameters are written.
constexpr int kParameterRowOrder[] = {15, 16, 17, 19, 20, 21, 23, 22, 24, 25, 26, 27, 28, 29, 30, 5, 31};

QString latin(const char* s) { return QString::fromLatin1(s); }

// A "0"/"1" switch: the choice that stores "0" only for exactly "0".
void showSwitch(const std::array<QRadioButton*, 2>& opt, const QString& stored, bool reversed = false) {
  // An empty or unexpected text counts as "1". Plain, "0" picks choice 0 and the rest choice 1.
  // Reversed, "0" gives true != true and so choice 1, while "1" gives false != true and so choice
  // 0.
  const bool zero = stored == QLatin1String("0");
  opt[(zero != reversed) ? 0 : 1]->setChecked(true);
}
// The inverse of showSwitch. Both calls for a switch must pass the same reversed flag, or the
// setting would flip with each load and save. Reversed with choice 0 checked gives true != true,
// hence "1". A stored text that is neither "0" nor "1" becomes "1" on the first save.
QString savedSwitch(const std::array<QRadioButton*, 2>& opt, bool reversed = false) {
  return (opt[0]->isChecked() != reversed) ? QStringLiteral("0") : QStringLiteral("1");
}
QString yesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

frmHospitalInfo::frmHospitalInfo() : Form(QStringLiteral("frmHospitalInfo")) {}

// ---------------------------------------------------------------- controls

void frmHospitalInfo::buildControls(QWidget* w) {
  // Drops the pointers of an earlier build before new controls are made, so that ui_ can't mix old
  // and new ones.
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Settings"));
  auto* layout = new QVBoxLayout(w);
  auto* banner = forms::NewControl<QLabel>(w, "lblBanner");
  banner->setText(QStringLiteral("Program Settings Maintenance"));
  QFont big = banner->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  banner->setFont(big);
  layout->addWidget(banner);

  ui_.sstEntry = forms::NewControl<QTabWidget>(w, "sstEntry");
  // The order fixes the page numbers: Save_Routine turns to fraTab[1] for a refused code and to
  // fraTab[2] for a refused number format, so moving a caption means moving those indexes and the
  // build calls below.
  const char* captions[4] = {"Hospital Information", "Account Codes", "Program Settings", "BIR Registration"};
  for (int i = 0; i < 4; ++i) {
    ui_.fraTab[i] = new QWidget(ui_.sstEntry);
    ui_.fraTab[i]->setObjectName(QStringLiteral("fraTab(%1)").arg(i));
    ui_.sstEntry->addTab(ui_.fraTab[i], latin(captions[i]));
  }
  layout->addWidget(ui_.sstEntry);
  buildHospitalTab(ui_.fraTab[0]);
  buildCodesTab(ui_.fraTab[1]);
  buildSettingsTab(ui_.fraTab[2]);
  buildRegistrationTab(ui_.fraTab[3]);

  auto* buttons = forms::NewControl<QGroupBox>(w, "fraOption");
  auto* row = new QHBoxLayout(buttons);
  row->addStretch();
  ui_.cmdOption[0] = forms::NewButton(buttons, "cmdOption(0)", QStringLiteral("&Save"));
  ui_.cmdOption[1] = forms::NewButton(buttons, "cmdOption(1)", QStringLiteral("E&xit"));
  row->addWidget(ui_.cmdOption[0]);
  row->addWidget(ui_.cmdOption[1]);
  layout->addWidget(buttons);

  // Leaving a box checks it: the clerk's name follows the code, the tax
  // authority's payee is looked up, a number format or template is refused
  // with the focus kept. Exit checks nothing.
  auto* validation = new forms::FocusValidation(w, name());
  // The look-up runs only after the user has edited the code. The name box can be typed in as
  // well, and a look-up at each leaving would overwrite a name entered by hand. The cancel
  // argument is left unnamed because this box doesn't hold the focus back.
  validation->onValidate(ui_.txtCDBClerk, [this](bool&) {
    if (ui_.txtCDBClerk->isModified()) cmdCDBClerk_Click();
  });
  validation->onValidate(ui_.txtBIRVendorID, [this](bool& cancel) { txtBIRVendorID_Validate(cancel); });
  // The pages must be built by now, since numberBoxes() copies the control pointers out of ui_.
  // Each handler captures its NumberBox by value, as the array being looped over is a temporary
  // that is gone once the loop ends.
  for (const NumberBox& b : numberBoxes())
    validation->onValidate(b.box, [this, b](bool& cancel) { cancel = !numberBoxValid(b, true); });
  validation->setCausesValidation(ui_.cmdOption[1], false);

  // Enter moves to the next field in these boxes.
  for (QLineEdit* box : {ui_.txtHospital, ui_.txtAddress, ui_.txtPreparedby, ui_.txtPostedby, ui_.txtVerifiedby,
                         ui_.txtApprovedby, ui_.txtTIN, ui_.txtRegisteredName, ui_.txtLastName, ui_.txtFirstName,
                         ui_.txtMiddleName, ui_.txtTradeName, ui_.txtAddress1, ui_.txtAddress2, ui_.txtRDO,
                         ui_.txtRepresentative, ui_.txtRepresentativeTitle, ui_.txtRepresentativeTIN,
                         ui_.txtBIRVendorID})
    forms::EnterMovesOn(box);

  // A failed look-up keeps the cell in entry.
  on(ui_.ctlCodes, &ui::ctlGrid::ValidateEntry, QStringLiteral("ctlCodes_ValidateEntry"),
     [this](bool& cancel) { ctlCodes_ValidateEntry(cancel); });
  on(ui_.cmdCDBClerk, &QPushButton::clicked, QStringLiteral("cmdCDBClerk_Click"), [this] { cmdCDBClerk_Click(); });
  on(ui_.cmdBIRVendorID, &QPushButton::clicked, QStringLiteral("cmdBIRVendorID_Click"),
     [this] { cmdBIRVendorID_Click(); });
  on(ui_.cmdOption[0], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Save_Routine(); });
  on(ui_.cmdOption[1], &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Exit(); });
}

void frmHospitalInfo::buildHospitalTab(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  auto* fields = new QFormLayout;
  // Pointers to members let one loop create each box and store it in its own field of ui_. The
  // order here is the order of the rows on the page.
  const struct {
    const char* label;
    QLineEdit* Controls::*box;
    const char* name;
  } boxes[] = {
      {"Hospital Name", &Controls::txtHospital, "txtHospital"},
      {"Hosp. Address", &Controls::txtAddress, "txtAddress"},
      {"Prepared by", &Controls::txtPreparedby, "txtPreparedby"},
      {"Posted by", &Controls::txtPostedby, "txtPostedby"},
      {"Verified by", &Controls::txtVerifiedby, "txtVerifiedby"},
      {"Verified by (Position)", &Controls::txtVerifiedByPosition, "txtVerifiedByPosition"},
      {"Noted by", &Controls::txtNotedBy, "txtNotedBy"},
      {"Noted By (Position)", &Controls::txtNotedByPosition, "txtNotedByPosition"},
      {"Reviewed by", &Controls::txtReviewedBy, "txtReviewedBy"},
      {"Reviewed by (Position)", &Controls::txtReviewedByPosition, "txtReviewedByPosition"},
      {"Approved by", &Controls::txtApprovedby, "txtApprovedby"},
      {"Approved By (Position)", &Controls::txtApprovedByPosition, "txtApprovedByPosition"},
  };
  for (const auto& b : boxes) {
    ui_.*b.box = forms::NewControl<QLineEdit>(tab, b.name);
    fields->addRow(latin(b.label), ui_.*b.box);
  }
  auto* clerk = new QHBoxLayout;
  // The code box, its look-up button and the name share one form row. The name stays editable and
  // is saved in a column of its own, CDBClerkName.
  ui_.txtCDBClerk = forms::NewControl<QLineEdit>(tab, "txtCDBClerk");
  ui_.cmdCDBClerk = forms::NewButton(tab, "cmdCDBClerk", QStringLiteral("..."));
  ui_.txtCDBClerkName = forms::NewControl<QLineEdit>(tab, "txtCDBClerkName");
  clerk->addWidget(ui_.txtCDBClerk);
  clerk->addWidget(ui_.cmdCDBClerk);
  clerk->addWidget(ui_.txtCDBClerkName, 1);
  fields->addRow(QStringLiteral("CDB In-charge"), clerk);
  layout->addLayout(fields);

  auto* year = forms::NewControl<QGroupBox>(tab, "fraYearType");
  year->setTitle(QStringLiteral("Year Type "));
  auto* yearRow = new QHBoxLayout(year);
  const char* years[2] = {"Calendar", "Fiscal"};
  for (int i = 0; i < 2; ++i) {
    // Radio buttons with the same parent exclude each other, so the group box as parent is what
    // makes the two choices one group. Index 0 is Calendar, which both Form_Load and Gathered rely
    // on.
    ui_.optYearType[i] = new QRadioButton(latin(years[i]), year);
    ui_.optYearType[i]->setObjectName(QStringLiteral("optYearType(%1)").arg(i));
    yearRow->addWidget(ui_.optYearType[i]);
  }
  layout->addWidget(year);
  layout->addStretch();
}

void frmHospitalInfo::buildCodesTab(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  // Only the empty grid is made here. InitCodesGrid gives it rows, headings and locks each time
  // the form is loaded.
  ui_.ctlCodes = forms::NewControl<ui::ctlGrid>(tab, "ctlCodes");
  ui_.ctlCodes->setMinimumSize(560, 360);
  layout->addWidget(ui_.ctlCodes);
}

// Builds one numbering group and hands the new controls back through choices and the three pointer
// references. The choices run down column 0, one a row. Prefix and format go beside the choice
// numbered sequenceChoice, and the printed template beside the last choice. For AP vouchers, with
// count 3 and sequenceChoice 1, that is rows 1 and 2; for check vouchers, with 2 and 0, rows 0 and
// 1. The array behind choices and the captions must each hold at least count entries, and
// sequenceChoice must be below count - 1, or the boxes would share a row.
QGroupBox* frmHospitalInfo::numberingFrame(QWidget* parent, const char* caption, const char* group,
                                           QRadioButton** choices, int count, const QStringList& captions,
                                           int sequenceChoice, QLineEdit*& prefix, const char* prefixName,
                                           QLineEdit*& format, const char* formatName, QLineEdit*& periodic,
                                           const char* periodicName) {
  auto* frame = new QGroupBox(latin(caption), parent);
  auto* grid = new QGridLayout(frame);
  for (int i = 0; i < count; ++i) {
    choices[i] = new QRadioButton(captions[i], frame);
    choices[i]->setObjectName(QStringLiteral("%1(%2)").arg(latin(group)).arg(i));
    grid->addWidget(choices[i], i, 0);
  }
  prefix = forms::NewControl<QLineEdit>(frame, prefixName);
  format = forms::NewControl<QLineEdit>(frame, formatName);
  periodic = forms::NewControl<QLineEdit>(frame, periodicName);
  grid->addWidget(new QLabel(QStringLiteral("Display :"), frame), sequenceChoice, 1);
  grid->addWidget(prefix, sequenceChoice, 2);
  grid->addWidget(format, sequenceChoice, 3);
  grid->addWidget(new QLabel(QStringLiteral("Format :"), frame), count - 1, 1);
  // Spans columns 2 and 3, so the template gets the width that prefix and format share on the row
  // above.
  grid->addWidget(periodic, count - 1, 2, 1, 2);
  // A prefix, a number's format and a printed format each show whole.
  forms::FitForNames({prefix, format}, 8);
  forms::FitForNames({periodic}, 12);
  return frame;
}

void frmHospitalInfo::buildSettingsTab(QWidget* tab) {
  auto* layout = new QGridLayout(tab);
  // For the first six switches choice 0 is saved as "0", except optDirect, which is saved
  // reversed. optCheckRelease is kept as a "Y"/"N" parameter instead. Swapping first and second in
  // a row would therefore turn round the meaning of settings already stored.
  const struct {
    const char* caption;
    const char* group;
    Pair Controls::*opt;
    const char* first;
    const char* second;
  } switches[] = {
      {"Check Numbering ", "optCheckNo", &Controls::optCheckNo, "CVNo=CheckNo", "Sys.CheckNo+1"},
      {"Check Printing", "optCheckPrint", &Controls::optCheckPrint, "Formatted CV+Check", "Blank 1/2 Paper"},
      {"AP Voucher Printing ", "optAPVPrint", &Controls::optAPVPrint, "1 Whole Page", "1/2 Page"},
      {"Comparative Reporting", "optCompare", &Controls::optCompare, "Compared Last Month",
       "Compared Same Month Last Year"},
      {"Direct Disbursement ", "optDirect", &Controls::optDirect, "With Direct Disbursement",
       "N/A - Use APV Always"},
      {"Check Voucher", "optCV", &Controls::optCV, "No Check Voucher", "Use Check Voucher"},
      {"Check Release", "optCheckRelease", &Controls::optCheckRelease, "Through the Cashier",
       "Direct to the Payee"},
  };
  int at = 0;
  for (const auto& s : switches) {
    // A frame of its own for each switch keeps its pair of radio buttons independent of the other
    // pairs on the tab.
    auto* frame = new QGroupBox(latin(s.caption), tab);
    auto* box = new QVBoxLayout(frame);
    Pair& opt = ui_.*s.opt;
    for (int i = 0; i < 2; ++i) {
      opt[i] = new QRadioButton(latin(i == 0 ? s.first : s.second), frame);
      opt[i]->setObjectName(QStringLiteral("%1(%2)").arg(latin(s.group)).arg(i));
      box->addWidget(opt[i]);
    }
    // Three switches a row keep the tab within a 768-line screen.
    layout->addWidget(frame, at / 3, at % 3);
    ++at;
  }
  // The number of grid rows the switches fill, rounded up: 7 switches give (7 + 2) / 3 = 3, that
  // is rows 0 to 2, so the numbering frames start at row 3. Another switch or two still fits
  // without moving them.
  const int below = (at + 2) / 3;
  layout->addWidget(numberingFrame(tab, "AP Voucher Numbering ", "optAPVNo", ui_.optAPVNo.data(), 3,
                                   {QStringLiteral("yyyymmxxxx + 1"), QStringLiteral("system sequence"),
                                    QStringLiteral("custom periodic")},
                                   1, ui_.txtVoucherPrefix, "txtVoucherPrefix", ui_.txtVoucherFormat,
                                   "txtVoucherFormat", ui_.txtPrintVoucherFormat, "txtPrintVoucherFormat"),
                    below, 0, 1, 3);
  // The check voucher frame takes one column and the journal voucher frame the other two, side by
  // side below the AP voucher frame.
  layout->addWidget(numberingFrame(tab, "Check Voucher Numbering ", "optCVNo", ui_.optCVNo.data(), 2,
                                   {QStringLiteral("system sequence"), QStringLiteral("custom periodic")}, 0,
                                   ui_.txtCVPrefix, "txtCVPrefix", ui_.txtCVFormat, "txtCVFormat",
                                   ui_.txtPrintCVNoFormat, "txtPrintCVNoFormat"),
                    below + 1, 0);
  layout->addWidget(numberingFrame(tab, "Journal Voucher Numbering ", "optJVNo", ui_.optJVNo.data(), 2,
                                   {QStringLiteral("system sequence"), QStringLiteral("custom periodic")}, 0,
                                   ui_.txtJVPrefix, "txtJVPrefix", ui_.txtJVFormat, "txtJVFormat",
                                   ui_.txtPrintJVBatchFormat, "txtPrintJVBatchFormat"),
                    below + 1, 1, 1, 2);
}

void frmHospitalInfo::buildRegistrationTab(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  auto* fields = new QFormLayout;
  // Makes a box, stores it through the reference and adds it to the given form layout. The parent
  // is passed separately because the representative's boxes belong to the inner group box and not
  // to the page. A hint becomes an extra row under its box.
  auto add = [&](QFormLayout* f, QWidget* parent, const char* label, QLineEdit*& box, const char* name,
                 const char* hint = nullptr) {
    box = forms::NewControl<QLineEdit>(parent, name);
    f->addRow(latin(label), box);
    if (hint) f->addRow(QString(), new QLabel(latin(hint), parent));
  };
  add(fields, tab, "TIN", ui_.txtTIN, "txtTIN");
  add(fields, tab, "Registered Name", ui_.txtRegisteredName, "txtRegisteredName");
  add(fields, tab, "Last Name", ui_.txtLastName, "txtLastName");
  add(fields, tab, "First Name", ui_.txtFirstName, "txtFirstName");
  add(fields, tab, "Middle Name", ui_.txtMiddleName, "txtMiddleName");
  add(fields, tab, "Trade Name", ui_.txtTradeName, "txtTradeName");
  add(fields, tab, "Address 1", ui_.txtAddress1, "txtAddress1", "House/Bldg #, Street, Barangay");
  add(fields, tab, "Address 2", ui_.txtAddress2, "txtAddress2", "District/Municipality, City/Province");
  add(fields, tab, "RDO Code", ui_.txtRDO, "txtRDO");
  add(fields, tab, "Zip Code", ui_.txtZipCode, "txtZipCode");
  layout->addLayout(fields);

  auto* representative = forms::NewControl<QGroupBox>(tab, "fraRepresentative");
  representative->setTitle(QStringLiteral("Representative"));
  auto* rep = new QFormLayout(representative);
  add(rep, representative, "Name", ui_.txtRepresentative, "txtRepresentative");
  add(rep, representative, "Title", ui_.txtRepresentativeTitle, "txtRepresentativeTitle");
  add(rep, representative, "TIN", ui_.txtRepresentativeTIN, "txtRepresentativeTIN");
  layout->addWidget(representative);

  auto* vendor = new QHBoxLayout;
  vendor->addWidget(new QLabel(QStringLiteral("Vendor Code"), tab));
  ui_.txtBIRVendorID = forms::NewControl<QLineEdit>(tab, "txtBIRVendorID");
  ui_.cmdBIRVendorID = forms::NewButton(tab, "cmdBIRVendorID", QStringLiteral("..."));
  ui_.txtBIRVendorDesc = forms::NewControl<QLineEdit>(tab, "txtBIRVendorDesc");
  // The name only mirrors the vendor found for the code. It can't be typed in or reached with the
  // keyboard, and Gathered saves the code alone.
  ui_.txtBIRVendorDesc->setReadOnly(true);
  ui_.txtBIRVendorDesc->setFocusPolicy(Qt::NoFocus);
  vendor->addWidget(ui_.txtBIRVendorID);
  vendor->addWidget(ui_.cmdBIRVendorID);
  vendor->addWidget(ui_.txtBIRVendorDesc, 1);
  layout->addLayout(vendor);
  layout->addStretch();
}

std::array<frmHospitalInfo::NumberBox, 6> frmHospitalInfo::numberBoxes() const {
  // The first three are the sequential formats, whose characters are checked. The last three are
  // printed templates, each paired with the radio button that chooses periodic numbering, which is
  // the last choice of its frame: index 2 for AP vouchers, 1 for the other two. Save_Routine stops
  // at the first refused box, so this order decides which one the user hears about first.
  return {{{ui_.txtVoucherFormat, "VoucherFormat", nullptr},
           {ui_.txtCVFormat, "CVFormat", nullptr},
           {ui_.txtJVFormat, "JVFormat", nullptr},
           {ui_.txtPrintVoucherFormat, "PrintVoucherFormat", ui_.optAPVNo[2]},
           {ui_.txtPrintCVNoFormat, "PrintCVNoFormat", ui_.optCVNo[1]},
           {ui_.txtPrintJVBatchFormat, "PrintJVBatchFormat", ui_.optJVNo[1]}}};
}

// ---------------------------------------------------------------- opening

void frmHospitalInfo::Form_Load() {
  // A refusal kept from an earlier showing would make codeInEntryValid reject the same text in the
  // same row without looking it up.
  refusedEntry_.clear();
  refusedRow_ = -1;
  ui_.sstEntry->setCurrentIndex(0);
  // The rows must exist before the codes are put into them further down.
  InitCodesGrid();
  // What is stored, not what this copy read last.
  clsParameters& p = Parameters();
  p.LoadParameters();
  // Must run before the controls are filled, since the lines below read the globals it sets, both
  // by name and through the pointers in kCodeRows.
  ResetGlobalVariables();

  ui_.txtHospital->setText(Company);
  ui_.txtAddress->setText(Address1);
  ui_.txtPreparedby->setText(PreparedBy);
  ui_.txtPostedby->setText(Postedby);
  ui_.txtVerifiedby->setText(p.VerifiedBy());
  ui_.txtVerifiedByPosition->setText(p.VerifiedByPosition());
  ui_.txtNotedBy->setText(p.NotedBy());
  ui_.txtNotedByPosition->setText(p.NotedByPosition());
  ui_.txtReviewedBy->setText(p.ReviewedBy());
  ui_.txtReviewedByPosition->setText(p.ReviewedByPosition());
  ui_.txtApprovedby->setText(p.ApprovedBy());
  ui_.txtApprovedByPosition->setText(p.ApprovedByPosition());
  ui_.txtCDBClerk->setText(CDBClerk);
  // A loaded code is not an edit. With the flag clear, leaving the box keeps the stored name
  // instead of looking it up again.
  ui_.txtCDBClerk->setModified(false);
  ui_.txtCDBClerkName->setText(CDBClerkName);

  for (int r = 0; r < kCodeRowCount; ++r) {
    const CodeRow& row = kCodeRows[r];
    // Grid row 0 holds the headings, hence r + 1. A row with a column takes its code from the
    // global, the others call their getter on the parameters just loaded.
    ui_.ctlCodes->SetText(qint16(r + 1), 2, row.column ? *row.global : (p.*row.param)());
  }

  // Upper and lower case are treated alike, and anything other than "fiscal", an empty text
  // included, shows as Calendar. Gathered then stores it as CALENDAR.
  ui_.optYearType[YearType.toUpper() == QStringLiteral("FISCAL") ? 1 : 0]->setChecked(true);
  showSwitch(ui_.optCheckNo, sw_CheckNo);
  showSwitch(ui_.optCheckPrint, sw_ChkPrint);
  showSwitch(ui_.optAPVPrint, sw_APVPrint);
  // Two stored settings make three choices, and the parameter wins. With UsePrintVoucher on,
  // choice 2 is shown whatever sw_APVNo holds; with it off, "0" shows choice 0 and anything else
  // choice 1. Gathered writes both settings back to match.
  ui_.optAPVNo[p.UsePrintVoucher() ? 2 : (sw_APVNo != QLatin1String("0") ? 1 : 0)]->setChecked(true);
  ui_.txtVoucherPrefix->setText(p.VoucherPrefix());
  ui_.txtVoucherFormat->setText(p.VoucherFormat());
  ui_.txtPrintVoucherFormat->setText(p.PrintVoucherFormat());
  ui_.optCVNo[p.UsePrintCVNo() ? 1 : 0]->setChecked(true);
  ui_.txtCVPrefix->setText(p.CVPrefix());
  ui_.txtCVFormat->setText(p.CVFormat());
  ui_.txtPrintCVNoFormat->setText(p.PrintCVNoFormat());
  ui_.optJVNo[p.UsePrintJVBatch() ? 1 : 0]->setChecked(true);
  ui_.txtJVPrefix->setText(p.JVPrefix());
  ui_.txtJVFormat->setText(p.JVFormat());
  ui_.txtPrintJVBatchFormat->setText(p.PrintJVBatchFormat());
  showSwitch(ui_.optCompare, sw_Compare);
  // The first choice, "With Direct Disbursement", stores "1".
  showSwitch(ui_.optDirect, sw_wDirect, true);
  showSwitch(ui_.optCV, SW_CV);
  ui_.optCheckRelease[p.IsDirectCheckRelease() ? 1 : 0]->setChecked(true);

  // Reads the codes out of the grid, so it has to follow the loop that fills column 2.
  LoadDescriptions();
  LoadBIRRegistration();
  ui_.txtHospital->setFocus();
}

void frmHospitalInfo::InitCodesGrid() {
  ui::ctlGrid* g = ui_.ctlCodes;
  g->Cols(4);
  // One row more than the table has, for the headings: 31 codes make 32 rows, numbered 0 to 31.
  g->Rows(qint16(kCodeRowCount + 1));
  g->SetText(0, 1, QStringLiteral("Setting"));
  g->SetText(0, 2, QStringLiteral("Code"));
  g->SetText(0, 3, QStringLiteral("Title"));
  // Column 0 gets no width because nothing is kept in it. With columns 1 and 3 locked, the code in
  // column 2 is the one cell of a row left open for entry.
  g->SetColWidth(0, 0);
  g->SetColWidth(1, 3000);
  g->SetColWidth(2, 1500);
  g->SetColWidth(3, 3500);
  g->SetColumnLock(1, true);
  g->SetColumnLock(3, true);
  for (int r = 0; r < kCodeRowCount; ++r) g->SetText(qint16(r + 1), 1, latin(kCodeRows[r].setting));
}

// Fills the titles from the codes now in column 2. The titles are for show: Gathered reads columns
// 2 only, so a title that can't be found doesn't affect what is saved. A group code that isn't
// found, or an empty account code, leaves its title blank.
void frmHospitalInfo::LoadDescriptions() {
  ui::ctlGrid* g = ui_.ctlCodes;
  for (qint16 r = 1; r < g->Rows(); ++r) {
    const QString code = g->GetText(r, 2);
    if (r == kGroupRow) {
      masters::clsGLGroup group;
      group.Search(code);
      g->SetText(r, 3, group.Found() ? group.Description() : QString());
    } else {
      g->SetText(r, 3, code.isEmpty() ? QString() : GetAcctName(code, QString()));
    }
  }
}

// The registration row as stored; a taxpayer number is shown in its groups
// unless it is empty. A missing row is created by the save, not here: Exit
// writes nothing.
void frmHospitalInfo::LoadBIRRegistration() {
  // The row with the lowest RegID is the one shown. When there is none, the boxes below are
  // emptied.
  const auto rs = DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM tbBIRRegistration ORDER BY RegID"));
  const std::pair<QLineEdit*, const char*> boxes[] = {
      {ui_.txtRegisteredName, "RegisteredName"}, {ui_.txtLastName, "LastName"},
      {ui_.txtFirstName, "FirstName"},           {ui_.txtMiddleName, "MiddleName"},
      {ui_.txtTradeName, "TradeName"},           {ui_.txtAddress1, "Address1"},
      {ui_.txtAddress2, "Address2"},             {ui_.txtRDO, "RDOCode"},
      {ui_.txtZipCode, "ZipCode"},               {ui_.txtRepresentative, "Representative"},
      {ui_.txtRepresentativeTitle, "RepresentativeTitle"},
  };
  for (const auto& [box, column] : boxes) box->setText(rs.Eof() ? QString() : rs.Text(latin(column)));
  // The two taxpayer numbers are left out of the table above because they pass through ShownTin
  // here and through StoredTin on the way back in Gathered.
  ui_.txtTIN->setText(rs.Eof() ? QString() : ShownTin(rs.Text(QStringLiteral("TIN"))));
  ui_.txtRepresentativeTIN->setText(rs.Eof() ? QString() : ShownTin(rs.Text(QStringLiteral("RepresentativeTIN"))));

  // The vendor code is a parameter and not a column of the registration row, so the parameters are
  // read afresh for it.
  Parameters().LoadParameters();
  ui_.txtBIRVendorID->setText(Parameters().BIRVendorID());
  masters::clsVendor vendor;
  vendor.Search(ui_.txtBIRVendorID->text());
  ui_.txtBIRVendorDesc->setText(vendor.Found() ? vendor.Company() : QString());
}

// ---------------------------------------------------------------- entry

void frmHospitalInfo::ctlCodes_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.ctlCodes;
  const QString text = g->TextEntry();
  // An empty entry passes without a look-up, so a code may be cleared.
  if (text.isEmpty()) return;
  const qint16 row = g->Row();
  // Starts as true so that a row without a label is accepted: no branch below looks it up.
  bool found = true;
  // Row 7 must be looked up among the GL groups; checked as an account, its code would be tested
  // against the wrong list.
  if (row == kGroupRow) {
    masters::clsGLGroup group;
    found = group.Validate(text);
    if (found) {
      // The entry is replaced by the code as the group record holds it, which may differ from what
      // was typed, and the title is set together with it so that the two agree.
      g->TextEntry(group.GLGroup());
      g->SetText(row, 3, group.Description());
    }
  } else if (!g->GetText(row, 1).isEmpty()) {
    masters::clsAccount account;
    found = account.Validate(text, QStringLiteral("ALL"));
    if (found) {
      // As for the group: the record's own code replaces the typed text, and its title goes beside
      // it.
      g->TextEntry(account.AccountCode());
      g->SetText(row, 3, account.AccountTitle());
    }
  }
  cancel = !found;
  // Remembers a refusal for codeInEntryValid, and clears it as soon as an entry is accepted, so
  // that an old refusal can't block a later save.
  refusedEntry_ = found ? QString() : text;
  refusedRow_ = found ? -1 : row;
}

// A code still in entry when Save is pressed is checked as leaving the
// cell would check it. A text the grid refused a moment ago (the click on
// Save took the focus from the cell) is not looked up again.
bool frmHospitalInfo::codeInEntryValid() {
  ui::ctlGrid* g = ui_.ctlCodes;
  const QString text = g->TextEntry();
  if (text.isEmpty()) return true;
  // Both text and row must match. The same text may be refused in one row and right in another,
  // since row 7 is checked against groups and the other rows against accounts.
  if (text == refusedEntry_ && g->Row() == refusedRow_) return false;
  bool cancel = false;
  ctlCodes_ValidateEntry(cancel);
  if (cancel) return false;
  // Gathered reads the cells and not the open entry, so the checked code is put into its cell
  // here; otherwise the save would write the old one. TextEntry is read again because the check
  // may have replaced the typed text.
  g->SetText(g->Row(), 2, g->TextEntry());
  return true;
}

void frmHospitalInfo::cmdCDBClerk_Click() {
  // Spaces are trimmed for the look-up only; the code box keeps its text as typed. The name found
  // overwrites the name box, in capitals.
  ui_.txtCDBClerkName->setText(GetEmployeeName(ATrim(ui_.txtCDBClerk->text())).toUpper());
  // The edit has been dealt with, so leaving the box after pressing the button doesn't look the
  // name up a second time.
  ui_.txtCDBClerk->setModified(false);
}

void frmHospitalInfo::ValidateVendor(bool& cancel) {
  masters::clsVendor vendor;
  // On failure both boxes stay as they are. cancel is set to true here but not reset to false on
  // success, so the caller has to start it as false.
  if (!vendor.Validate(ui_.txtBIRVendorID->text(), QString())) {
    cancel = true;
    return;
  }
  ui_.txtBIRVendorID->setText(vendor.VendorID());
  ui_.txtBIRVendorDesc->setText(vendor.Company());
}

void frmHospitalInfo::txtBIRVendorID_Validate(bool& cancel) {
  // A box that is empty or holds only spaces passes without a look-up, so the focus can leave it
  // when no vendor is wanted.
  if (ATrim(ui_.txtBIRVendorID->text()).isEmpty()) return;
  ValidateVendor(cancel);
}

void frmHospitalInfo::cmdBIRVendorID_Click() {
  // There is no focus change to refuse on a button press, so the answer is dropped. Unlike leaving
  // the box, the button looks up an empty code too.
  bool cancel = false;
  ValidateVendor(cancel);
}

// A format holds only "0" and "#" (empty: the default). A template whose
// periodic numbering is chosen holds "###", the month's series: without it
// a month's documents would share one printed number.
bool frmHospitalInfo::numberBoxValid(const NumberBox& b, bool tell) {
  // Trimmed for the test only; the box keeps its spaces, and SaveHospitalSettings trims parameter
  // values when it writes them.
  const QString text = ATrim(b.box->text());
  QString message;
  if (!b.periodic) {
    // Boxes without a radio button are sequential formats: "00000" and "##00" pass, "0-00" is
    // refused for its dash. An empty text has no character to fail on and passes.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c != u'0' && c != u'#'; }))
      message = QStringLiteral("%1 may hold only \"0\" and \"#\".").arg(latin(b.name));
  } else if (b.periodic->isChecked() && !text.contains(QStringLiteral("###"))) {
    // "CV-###" and "####" pass, since both contain three in a row, while "CV-##" and an empty
    // template are refused. With another numbering chosen the template isn't looked at, so an
    // unfinished one doesn't stop a save.
    message = QStringLiteral("%1 must contain \"###\" when custom periodic numbering is chosen.").arg(latin(b.name));
  }
  if (message.isEmpty()) return true;
  if (tell) forms::MsgBox(message, forms::vbExclamation);
  return false;
}

// ---------------------------------------------------------------- saving

HospitalSettings frmHospitalInfo::Gathered() const {
  // Only reads the controls, so nothing is written before the whole set is complete. Empty boxes
  // are included as empty values, which is how a setting gets cleared. SYS values go as typed,
  // parameters are trimmed by SaveHospitalSettings, and registration values are trimmed here.
  HospitalSettings s;
  // The column name becomes part of the UPDATE text in updateRow, while the value is bound. Names
  // must therefore stay fixed literals and not come from a box.
  auto sys = [&s](const char* column, const QString& value) { s.sys.append({latin(column), value}); };
  auto param = [&s](const char* code, const QString& value, const char* description) {
    s.parameters.append({latin(code), value, latin(description)});
  };
  const ui::ctlGrid* g = ui_.ctlCodes;
  sys("Company", ui_.txtHospital->text());
  sys("Address1", ui_.txtAddress->text());
  sys("PreparedBy", ui_.txtPreparedby->text());
  sys("Postedby", ui_.txtPostedby->text());
  sys("VerifiedBy", ui_.txtVerifiedby->text());
  sys("ApprovedBy", ui_.txtApprovedby->text());
  sys("CDBClerk", ui_.txtCDBClerk->text());
  sys("CDBClerkName", ui_.txtCDBClerkName->text());
  // Takes the SYS rows of the grid only; the parameter rows, whose column is null, follow in the
  // loop over kParameterRowOrder.
  for (int r = 0; r < kCodeRowCount; ++r)
    if (kCodeRows[r].column) sys(kCodeRows[r].column, g->GetText(qint16(r + 1), 2));
  sys("YearType", ui_.optYearType[0]->isChecked() ? QStringLiteral("CALENDAR") : QStringLiteral("FISCAL"));
  sys("sw_CheckNo", savedSwitch(ui_.optCheckNo));
  sys("sw_ChkPrint", savedSwitch(ui_.optCheckPrint));
  sys("sw_APVPrint", savedSwitch(ui_.optAPVPrint));
  // Choices 1 and 2 both store "1" here; UsePrintVoucher, written further down, tells them apart.
  // Custom periodic is thus "1" with "Y", and system sequence "1" with "N".
  sys("sw_APVNo", ui_.optAPVNo[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
  sys("sw_Compare", savedSwitch(ui_.optCompare));
  // Reversed, to match Form_Load: "With Direct Disbursement" is choice 0 and has to be stored as
  // "1".
  sys("sw_wDirect", savedSwitch(ui_.optDirect, true));
  sys("SW_CV", savedSwitch(ui_.optCV));

  for (int r : kParameterRowOrder) {
    // The listed numbers are grid rows and count from one, hence r - 1 for the table: 15 is entry
    // 14, Purchase Discount, with its code in grid row 15.
    const CodeRow& row = kCodeRows[r - 1];
    param(row.code, g->GetText(qint16(r), 2), row.description);
  }
  // Prefix, format and template are saved whichever numbering is chosen, so the settings of the
  // choices not in use are kept for a later change.
  param("UsePrintVoucher", yesNo(ui_.optAPVNo[2]->isChecked()), "AP voucher number - custom periodic");
  param("PrintVoucherFormat", ui_.txtPrintVoucherFormat->text(), "AP voucher number format");
  param("VoucherPrefix", ui_.txtVoucherPrefix->text(), "Prefix for AP voucher number - sequential");
  param("VoucherFormat", ui_.txtVoucherFormat->text(), "AP voucher number format - sequential");
  param("UsePrintCVNo", yesNo(ui_.optCVNo[1]->isChecked()), "CV number - custom periodic");
  param("PrintCVNoFormat", ui_.txtPrintCVNoFormat->text(), "Check voucher number format");
  param("CVPrefix", ui_.txtCVPrefix->text(), "Prefix for CV number - sequential");
  param("CVFormat", ui_.txtCVFormat->text(), "CV number format - sequential");
  param("UsePrintJVBatch", yesNo(ui_.optJVNo[1]->isChecked()), "JV batch number - custom periodic");
  param("PrintJVBatchFormat", ui_.txtPrintJVBatchFormat->text(), "JV batch format");
  param("JVPrefix", ui_.txtJVPrefix->text(), "Prefix for JV number - sequential");
  param("JVFormat", ui_.txtJVFormat->text(), "JV number format - sequential");
  param("VerifiedByPosition", ui_.txtVerifiedByPosition->text(), "Verified by (Position)");
  param("NotedBy", ui_.txtNotedBy->text(), "Noted by");
  param("NotedByPosition", ui_.txtNotedByPosition->text(), "Noted By (Position)");
  // This parameter's code is ReviewName, unlike the ReviewedByPosition beside it. The code is the
  // key it is stored under, so it can't be changed to match the box.
  param("ReviewName", ui_.txtReviewedBy->text(), "Reviewed by");
  param("ReviewedByPosition", ui_.txtReviewedByPosition->text(), "Reviewed by (Position)");
  param("ApprovedByPosition", ui_.txtApprovedByPosition->text(), "Approved By (Position)");
  param("BIRVendorID", ui_.txtBIRVendorID->text(), "Vendor ID for BIR");
  param("IsDirectCheckRelease", yesNo(ui_.optCheckRelease[1]->isChecked()),
        "Checks released to the payee from the disbursement office");

  auto reg = [&s](const char* column, const QString& value) { s.registration.append({latin(column), value}); };
  // StoredTin takes the number from its displayed form to the stored one, the counterpart of
  // ShownTin in LoadBIRRegistration.
  reg("TIN", StoredTin(ui_.txtTIN->text()));
  reg("RegisteredName", ATrim(ui_.txtRegisteredName->text()));
  reg("LastName", ATrim(ui_.txtLastName->text()));
  reg("FirstName", ATrim(ui_.txtFirstName->text()));
  reg("MiddleName", ATrim(ui_.txtMiddleName->text()));
  reg("TradeName", ATrim(ui_.txtTradeName->text()));
  reg("Address1", ATrim(ui_.txtAddress1->text()));
  reg("Address2", ATrim(ui_.txtAddress2->text()));
  reg("RDOCode", ATrim(ui_.txtRDO->text()));
  reg("Representative", ATrim(ui_.txtRepresentative->text()));
  reg("RepresentativeTitle", ATrim(ui_.txtRepresentativeTitle->text()));
  reg("RepresentativeTIN", StoredTin(ui_.txtRepresentativeTIN->text()));
  reg("ZipCode", ATrim(ui_.txtZipCode->text()));
  return s;
}

void frmHospitalInfo::Save_Routine() {
  // Comes first because it also moves an open entry into its cell, where Gathered will read it. On
  // a refusal the codes page is brought forward and nothing is written.
  if (!codeInEntryValid()) {
    ui_.sstEntry->setCurrentWidget(ui_.fraTab[1]);
    return;
  }
  // Checking the boxes as they are left isn't enough: choosing periodic numbering afterwards can
  // make a template wrong that was right, or not looked at, when the focus left it.
  for (const NumberBox& b : numberBoxes()) {
    if (numberBoxValid(b, true)) continue;
    // The page is turned first, as a box on a hidden page can't show the focus.
    ui_.sstEntry->setCurrentWidget(ui_.fraTab[2]);
    b.box->setFocus();
    return;
  }
  // The controls are gathered completely before the transaction starts. An error raised by the
  // save skips everything below, so the globals aren't reloaded, no success is reported and the
  // form isn't unloaded.
  SaveHospitalSettings(DBConnection(), Gathered());
  // Committed: this copy goes on with the new settings at once.
  ResetGlobalVariables();
  LoadHospitalSettings();
  // Follows the reloading above, so that the main window is refreshed from the new settings and
  // not the previous ones.
  forms::instance<frmMain>().ShowHospitalSettings();
  forms::MsgBox(QStringLiteral("Program settings saved."), forms::vbInformation,
                QStringLiteral("Orvanta Program Settings"));
  Unload();
}

// Leaves without gathering or writing anything, so edits made since the form was loaded are
// dropped.
void frmHospitalInfo::Exit() { Unload(); }

}  // namespace orv::app
