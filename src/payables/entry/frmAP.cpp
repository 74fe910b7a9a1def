/*
 * Describes the payables book window as a table of menu entries and a table of toolbar buttons,
 * and leaves the building and running of them to the BookWindow base. The overrides supply what is
 * particular to this book: fresh settings and rights at each load, the conditions for showing an
 * entry, and the book code. On a click, resolve() can turn a button's name into a menu entry's,
 * and preparing() sets the options a shared form needs before it shows. The actions of two entries
 * that name no form are registered at the end.
 */
#include "payables/entry/frmAP.h"

#include <QLabel>

#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "payables/entry/frmAPVEntry.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmVoucherRange.h"

namespace orv::payables {

using app::Parameters;

namespace {

// When an entry shows, decided at each load by a setting.
enum APShown { WithPosting = 1, WithSundry, WithOthers, WithEditingInvoices, WithPharmacyInventory, WithCSRInventory };

// Shortcut keys for the fourth column of the menu table. Each is given to one entry, and a key
// used twice could not tell which entry to start.
constexpr int F2 = Qt::Key_F2, F3 = Qt::Key_F3, F4 = Qt::Key_F4, F5 = Qt::Key_F5, F6 = Qt::Key_F6,
              F7 = Qt::Key_F7;
// Flags for the sixth column, combined with | where both apply, as on mnuWindow. The seventh
// column takes an APShown value; those start at 1, so a 0 there names no condition.
constexpr int SUB = ui::BookEntry::Submenu, HIDDEN = ui::BookEntry::Hidden;

// "mnuSep7" and "Schedules of Repair and Maintenance" are hidden at every
// load. "Vouchers Payable" needs the right "AP7" (compared exactly) and
// stays visible, greyed, without it.
const ui::BookEntry kMenuEntries[] = {
    {0, "mnuInvs", "&AP Voucher", 0, nullptr, SUB},
    {1, "mnuInv0", "&Data/Edit  Entry"},
    {1, "mnuAPEditingInvoice", "Edit  Entry (Invoices)", 0, "frmAPVEntryReference", 0, WithEditingInvoices},
    {1, "mnuAPSuppliers", "&AP - Suppliers (Entry)", F2, "frmRRHeader"},
    {1, "mnuAPSuppliersEdit", "&AP - Suppliers (Editing)", F6},
    {1, "mnuAPOthers", "&AP - Others", 0, "frmAPOthers", 0, WithOthers},
    {1, "mnuInv1", "&Print APVoucher", F3},
    {1, "mnuInv2", "&Cancel APVoucher", F4},
    {1, "mnuInvAdjust", "Ad&just APVoucher"},
    {1, "mnuInv3"},
    {1, "mnuInv4", "&Verify AP Voucher", F7, "frmAPVVerify"},
    {1, "mnuInv5", "Verify &Invoice", 0, "frmInvVerify"},
    {1, "mnuInv6", nullptr, 0, nullptr, 0, WithPosting},
    {1, "mnuPost", "Post Vouchers", 0, nullptr, 0, WithPosting},
    {1, "mnuUnpost", "Unpost Vouchers", 0, nullptr, 0, WithPosting},
    {1, "mnuSep8"},
    {1, "mnuInv7", "&Close Period"},

    {0, "mnuMemo", "&Credit Memo", 0, nullptr, SUB},
    {1, "mnuCreditUpload", "Returns to Supplier", 0, "frmRSHeader"},
    {1, "mnuCreditEdit", "Manual Credit Memo", 0, "frmCreditMemoEntry"},
    {1, "mnuCreditPrint", "Print Credit Memo"},
    {1, "mnuCreditCancel", "Cancel Credit Memo"},

    {0, "mnuRepo", "&Reports", 0, nullptr, SUB},
    {1, "mnuRep0", "APV &Register", 0, nullptr, SUB},
    {2, "mnuRegister2", "Filter by Period, Sort by Number"},
    {2, "mnuRegister0", "Filter by Date, Sort by Number"},
    {2, "mnuRep1", "Filter by Vendor and Period"},
    {2, "mnuRegister1", "Sort by &Payee"},
    {2, "mnuReportVouchersApproved", "&Approved for Check Preparation"},
    {2, "mnuRep0Sep1"},
    {2, "mnuCancelledVouchers", "Cancelled Vouchers"},
    {1, "mnuAPVVendor", "APV per Vendor", 0, "frmRepVend"},
    {1, "mnuRep7", "&Invoice Report per Vendor"},
    {1, "mnuSep1"},
    {1, "mnuRep2", "AP &Schedule"},
    {1, "mnuRep3", "AP Schedule w/ &Aging"},
    {1, "mnuRep5", "AP Schedule (Detailed)"},
    {1, "mnuRep4", "AP Sched Subsidiary &Ledger"},
    {1, "mnuRep14", "A/P Schedule - Settled", 0, nullptr, HIDDEN},
    {1, "mnuSep2"},
    {1, "mnuRep6", "&VAT Report", 0, nullptr, SUB},
    {2, "mnuInput", "Input Tax", 0, nullptr, SUB},
    {3, "mnuVAT0", "Summary"},
    {3, "mnuVAT1", "Schedule", 0, nullptr, HIDDEN},
    {3, "mnuVATMonthlyDisk", "Monthly", 0, "frmVATReport"},
    {3, "mnuVATQuarterDisk", "Quarter", 0, "frmVATReportQuarter"},
    {2, "mnuOutpTax", "Output Tax", 0, nullptr, SUB},
    {3, "mnuOutput", "Summay"},
    {3, "mnuDetailed", "Detailed"},
    {1, "mnuSep3"},
    {1, "mnuRep8", "AP Book - &Detailed"},
    {1, "mnuRep9", "AP Book - &Summary"},
    {1, "mnuRep10", "AP Book - Sundry", 0, nullptr, 0, WithSundry},
    {1, "mnuSep4"},
    {1, "mnuRep11", "APVouchers Summary"},
    {1, "mnuRep12", "APVouchers Per Day", F5},
    {1, "mnuSep4a"},
    {1, "mnuReportAnalysisAccount", "Analysis per Account Title"},
    {1, "mnuReportAnalysisPayee", "Analysis per Payee"},
    {1, "mnuReportJournalBook", "Journal Book"},
    {1, "mnuSep5"},
    {1, "mnuRep13", "&Fixed Asset Schedule", 0, nullptr, SUB},
    {2, "mnuAsset0", "&Summary"},
    {2, "mnuAsset1", "With &Vendor", 0, nullptr, HIDDEN},
    {1, "mnuSep6"},
    {1, "mnuRep15", "Credit Memo Summary"},
    {1, "mnuSep7", nullptr, 0, nullptr, HIDDEN},
    {1, "mnuReportPharamcyInventory", "Inventories - Pharmacy", 0, nullptr, 0, WithPharmacyInventory},
    {1, "mnuReportInventoryCSR", "Inventories - CSR", 0, nullptr, 0, WithCSRInventory},
    {1, "mnuReportRepairMaintenance", "Schedules of Repair and Maintenance", 0, nullptr, HIDDEN},
    {1, "mnuWSep"},
    {1, "mnuWTaxRep", "Withholding Tax Reports", 0, "frmSelectWTPeriod"},

    {0, "mnuGeneral", "&Maintenance", 0, nullptr, SUB},
    {1, "mnuGen0", "&Update Current AP Period"},
    {1, "mnuGen1", "Edit/Print &Payee Info", 0, "frmBuildVendors"},
    {1, "mnuSep"},
    {1, "mnuVP", "Vouchers Payable", 0, nullptr, SUB, 0, "AP7"},
    {2, "mnuVPNum", "Voucher Num.", 0, "frmAPVNum"},
    {2, "mnuVPBegin", "Beginning Balances", 0, "frmVouchersPayableBegin"},
    {2, "mnuVPChkVoucher", "Update Check Voucher", 0, "frmApplyCreditsList"},
    {2, "mnuVPJV", "Update Journal Voucher", 0, "frmJournEntryVP"},

    {0, "mnuWindow", "  &Window  ", 0, nullptr, SUB | HIDDEN},
    {0, "mnuHelp", "  &Help  ", 0, nullptr, SUB | HIDDEN},
};

// Entries whose form serves several reports: FormOption and FormSubOption
// are set just before it shows.
struct EntryOption {
  // Must match the entry's name in the menu table exactly, capitals included; a misspelt name sets
  // no options.
  const char* entry;
  qint16 option;
  qint16 subOption;
};
// A row here is needed only when the form has to be told which report to give: opening
// mnuAPVVendor sets option 8 and suboption 1 before frmRepVend shows.
const EntryOption kEntryOptions[] = {
    {"mnuAPVVendor", 8, 1},
};

// Toolbar buttons. "enter" is the regular voucher entry for two clients,
// the supplier vouchers' receipts for every other; "enterfa" shows its
// form; "post" closes the month, as "&Close Period" does, and its tip says
// so (the vouchers are posted from the menu).
const ui::BookButton kAPButtons[] = {
    {"enter", "Enter", "Enter/Edit Batch Invoice"},
    {"enterfa", "Fixed Assets", "Voucher Fixed-Asset Deliveries", nullptr, "frmRRHeaderFA"},
    {"print", "Print", "Print AP Voucher", "mnuInv1"},
    {"post", "Post", "Close Period", "mnuInv7"},
    {"cancel", "Cancel", "Cancel AP Voucher", "mnuInv2"},
    {"register", "Register", "AP Voucher Register", "mnuRep12"},
    {"close", "Close", "Close", "mnuExit"},
};

// The clients whose ENTER button opens the regular voucher entry, compared
// exactly.
bool entersRegularVouchers() {
  return app::Client == QLatin1String("ZUL") || app::Client == QLatin1String("BERO");
}

}  // namespace

// The menus and buttons come wholly from the two tables, so a new entry is a new row there and
// needs no code here unless it has a condition, an option or an action of its own.
frmAP::frmAP() : BookWindow(QStringLiteral("frmAP"), {kMenuEntries, kAPButtons, "E&xit", "_menu"}) {}

// Static, so an action can be registered before any window exists. The form name is the one the
// constructor passes; the two must stay equal for an entry to find its action.
QString frmAP::ActionName(const QString& entry) { return BookWindow::ActionName(QStringLiteral("frmAP"), entry); }

void frmAP::placeInFrame(QMainWindow* window) { app::frmMain::AddChild(window); }

// The base builds the window first, because the label changed below is one of its controls.
void frmAP::buildControls(QWidget* window) {
  BookWindow::buildControls(window);
  window->setWindowTitle(QStringLiteral("Accounts Payable Book"));
  label()->setText(QStringLiteral("Payables"));
  QFont big = label()->font();
  // Enlarges the label's own font, so 9 points become 19. This relies on a font sized in points,
  // as pointSize() gives -1 for one sized in pixels.
  big.setPointSize(big.pointSize() + 10);
  big.setBold(true);
  label()->setFont(big);
}

// The settings and the user's rights are read again at each load.
void frmAP::Form_Load() {
  // Both reloads come before the base's Form_Load, so that what it decides while loading rests on
  // current settings and rights. After it they would take effect only at the next load.
  Parameters().LoadParameters();
  // With no UserAccess object the rights are not reloaded and the load goes on.
  if (app::UserAccess) app::UserAccess->LoadSettings(app::UserCode);
  BookWindow::Form_Load();
}

// Whatever book the frame opened last, this window works on the AP book.
ui::BookContext frmAP::loadBook() const {
  // Changes a copy: only the code is replaced, and the other fields stay as the open book has
  // them.
  ui::BookContext book = ui::openBook();
  book.code = QStringLiteral("AP");
  return book;
}

// Answers for the condition number in an entry's row by asking the matching setting, as loaded
// last.
bool frmAP::shown(int condition) const {
  const auto& p = Parameters();
  switch (condition) {
    case WithPosting: return p.EnableTransactionPosting();
    case WithSundry: return p.EnableAPDetailedSundry();
    case WithOthers: return p.EnableAPOthersEntry();
    case WithEditingInvoices: return p.EnableAPVEntryReferenceForm();
    case WithPharmacyInventory: return p.EnableReportPharamcyInventory();
    case WithCSRInventory: return p.EnableReportInventoryCSR();
  }
  // Reached for any number without a case, 0 included, and shows the entry. A new APShown value
  // therefore needs its own case, or its entries appear whatever the setting says.
  return true;
}

// Turns a button's name into the entry it stands for; other names come back unchanged.
QString frmAP::resolve(const QString& entry) const {
  // The button has no entry of its own in its row because the target depends on the client: for
  // "ZUL" it becomes mnuInv0, the regular voucher entry, and for a client not named above
  // mnuAPSuppliers, which opens frmRRHeader.
  if (entry == QLatin1String("enter"))
    return entersRegularVouchers() ? QStringLiteral("mnuInv0") : QStringLiteral("mnuAPSuppliers");
  return entry;
}

// Passes a form its report choice through program-wide variables, since an entry's row holds just
// the form's name.
bool frmAP::preparing(const QString& entry) {
  for (const EntryOption& o : kEntryOptions)
    if (entry == QLatin1String(o.entry)) {
      // Both values stay set after the form closes, and an entry without a row in the table leaves
      // them as they were.
      app::FormOption = o.option;
      app::FormSubOption = o.subOption;
    }
  return true;
}

// Neither entry registered here names a form in the menu table, so without these actions both
// would stay greyed.
void registerAPWindowActions() {
  ui::registerBookAction(frmAP::ActionName(QStringLiteral("mnuInv0")), [](const ui::BookContext&, QWidget* parent) {
    // Read again at each opening, as the settings may have changed since the book window loaded.
    Parameters().LoadParameters();
    forms::instance<frmAPVEntry>().ShowModal(parent);
  });
  // The credit memos of a range of numbers.
  ui::registerBookAction(frmAP::ActionName(QStringLiteral("mnuCreditPrint")), [](const ui::BookContext&, QWidget* parent) {
    auto& range = forms::instance<ui::dialogs::frmVoucherRange>();
    // Set before the dialog shows, because the one instance is shared and may still hold the task
    // of another caller.
    range.Task(1);
    range.ShowModal(parent);
  });
}

}  // namespace orv::payables
