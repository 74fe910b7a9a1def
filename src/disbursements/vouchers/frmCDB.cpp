/*
 * Holds the menu and toolbar tables of the cash disbursement window and the code that decides
 * which entries show, which may go ahead and which book they work on. The constructor hands both
 * tables to the BookWindow base; a row's condition number comes back through shown() and an
 * entry's name through preparing(), which can refuse it or do its work another way. Form_Load
 * reads the settings again before the base loads, because shown() answers from them. Posting,
 * unposting and the remittance export are bound apart from the window, by
 * registerCDBWindowActions, under names built with ActionName.
 */
#include "disbursements/vouchers/frmCDB.h"

#include <QAction>
#include <QLabel>

#include "app/clsParameters.h"
#include "app/frmMain.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "disbursements/vouchers/frmChecklistCDB.h"
#include "disbursements/vouchers/frmSelectCDB.h"
#include "ledger/PeriodDialogs.h"
#include "platform/db/Procedures.h"
#include "platform/forms/Prompts.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmExport.h"
#include "ui/dialogs/frmSelectPeriod.h"

namespace orv::disbursements {

using app::Parameters;

namespace {

// When an entry shows, decided at each load by a setting.
enum CDBShown {
  // Numbered from 1, so that 0 is free to mean no condition: shown() has no case for it and
  // answers true. A value added here needs its case in shown(), or its entries show whatever the
  // setting says.
  WithDebitMemo = 1, WithPosting, WithPFVoucher, WithEndorsement, WithSundry, WithDailyClearing, WithRemittance,
  WithCancelledReport, WithBIR2307
};

constexpr int F2 = Qt::Key_F2, F3 = Qt::Key_F3, F4 = Qt::Key_F4, F5 = Qt::Key_F5, F6 = Qt::Key_F6;
// Flags of one column, joined with | where an entry needs both, as "mnuAnnual" does to be a
// submenu and hidden with everything under it.
constexpr int SUB = ui::BookEntry::Submenu, HIDDEN = ui::BookEntry::Hidden;

// Named once because three places have to agree on it: the greying of the entry in Form_Load, the
// refusal in preparing() and the call made by the registered action.
const QString kRemittanceProcedure = QStringLiteral("sp_PFBankRemittanceExport");

// Hidden: never shown, or hidden at every load. "&Window" and "&Help" keep
// their two trailing blanks.
const ui::BookEntry kCDBEntries[] = {
    {0, "mnuCheck", "&Data Entry", 0, nullptr, SUB},
    {1, "mnuChkPrepare", "&Write disbursement voucher", F2, "frmListCDB"},
    {1, "mnuSep"},
    {1, "mnuChk6", "Print check voucher"},
    {1, "mnuForm2307Voucher", "&Print Form 2307 per check voucher"},
    {1, "mnuChk7", "Cancel check voucher", 0, "frmCVCancel"},
    {1, "mnuSepDM", nullptr, 0, nullptr, 0, WithDebitMemo},
    {1, "mnuDebitMemo", "Write debit memo", 0, "frmDebitMemo", 0, WithDebitMemo},
    {1, "mnuChk5"},
    {1, "mnuChk1", "&Print check", F3},
    {1, "mnuChk2", "Cancel c&heck", F5, "frmChkCancel"},
    {1, "mnuChk5a"},
    {1, "mnuChkReceive", "Receive checks"},
    {1, "mnuChk3", "&Release check", 0, "frmChkRelease"},
    {1, "mnuChk5b"},
    {1, "mnuChk4", "&Verify check", 0, "frmChkVoucherVerify1"},
    {1, "mnuChk8", nullptr, 0, nullptr, 0, WithPosting},
    {1, "mnuPost", "&Post checks", 0, nullptr, 0, WithPosting},
    {1, "mnuUnpost", "Unpost checks", 0, nullptr, 0, WithPosting},
    {1, "mnuChk11"},
    {1, "mnuChk9", "Close Period", F4},
    {1, "mnuChk10"},
    {1, "mnuAdjustment", "Void Checks"},
    {1, "mnuAdjustmentEdit", "Unvoid Checks"},

    {0, "mnuEnter", "Bank &Reconciliation", 0, nullptr, SUB},
    {1, "mnuRecon0", "&Cleared Checks Data Entry"},
    {1, "mnuClearNoncheck", "Clear non-check transactions"},
    {1, "mnuRecon2", "&Bank Reconciliation Adjustments Entry"},
    {1, "mnuRecon3", "&Print Outstanding Checks"},
    {1, "mnuRecon4", "Print Cleared Checks (Period)"},
    {1, "mnuClearedCheckDate", "Print Cleared Checks (Date Range)", 0, nullptr, 0, WithDailyClearing},
    {1, "mnuClearedTransactions", "Print Cleared Non-Check Transactions (Period)"},
    {1, "mnuClearedTransactionsRange", "Print Cleared Non-Check Transactions (Date Range)"},
    {1, "mnuDepositInTransit", "Print Deposit In Transit"},
    {1, "mnuStaledCheck", "&Print Staled Checks"},
    {1, "mnuRecon5", "Bank &Reconciliation Report"},

    {0, "mnuDoctors", "Doctors", 0, nullptr, SUB},
    {1, "mnuPFVoucher", "&Professional Fees", 0, nullptr, SUB, WithPFVoucher},
    {2, "mnuPFV1", "Upload PF Voucher", 0, "frmPFVDetail"},
    {2, "mnuPFV0", "Data Entry", 0, "frmPFVEntry"},
    {2, "mnuPFV2", "Print PF Vouchers"},
    {2, "mnuPFSep", nullptr, 0, nullptr, HIDDEN},
    {2, "mnuReportPFMonthly", "Monthly Expanded Withholding Tax", 0, nullptr, HIDDEN},
    {2, "mnuReportPFQuarterly", "Quarterly Expanded Withholding Tax", 0, nullptr, HIDDEN},
    {2, "mnuPFSep2", nullptr, 0, nullptr, HIDDEN},
    {2, "mnuReportPFCertificateMonth", "Certificate of Creditable Tax Withheld (Month)", 0, nullptr, HIDDEN},
    {2, "mnuReportPFCertificate", "Certificate of Creditable Tax Withheld (Quarter)", 0, nullptr, HIDDEN},
    {1, "mnuReadersFee", "Readers Fee", 0, nullptr, SUB},
    {2, "mnuRFV", "Upload RF Voucher", 0, "frmRFVDetail"},
    {2, "mnuRFV2", "Print RF Voucher (Single)"},
    {2, "mnuRFV3", "Print RF Voucher (Batch)"},
    {1, "mnuBankRemittanceExport", "Bank Remittance Export", 0, nullptr, 0, WithRemittance},

    {0, "mnuReport", "&Reports", 0, nullptr, SUB},
    {1, "mnurpt0", "&Check Register (by Date)"},
    {1, "mnuRpt1", "Check &Register (by Check No)", F6},
    {1, "mnurpt2", "Check Register (by &Vendor)"},
    {1, "mnuCheckEndorsement", "Check &Endorsement", 0, nullptr, 0, WithEndorsement},
    {1, "mnuSep1"},
    {1, "mnurpt3", "CDB &Detailed"},
    {1, "mnurpt4", "CDB &Summary"},
    {1, "mnuSep11"},
    {1, "mnurpt8", "CDB Sundry (Detailed)", 0, nullptr, 0, WithSundry},
    {1, "mnuCDBSundrySummary", "CDB Sundry (Summary)", 0, nullptr, 0, WithSundry},
    {1, "mnuSep3", nullptr, 0, nullptr, 0, WithSundry},
    {1, "mnurpt9", "Check Voucher Daily"},
    {1, "mnurpt10", "Check Voucher Summary"},
    {1, "mnuSep3a"},
    {1, "mnuReportAnalysisAccount", "Analysis per Account Title"},
    {1, "mnuReportAnalysisPayee", "Analysis per Payee"},
    {1, "mnuReportJournalBook", "Journal Book"},
    {1, "mnuSep4"},
    {1, "mnurpt5", "Summary of &Unreleased Checks", 0, nullptr, HIDDEN},
    {1, "mnuReportSummaryPostDatedChecks", "Summary of Post Dated Checks", 0, nullptr, HIDDEN},
    {1, "mnuReportChecksForRelease", "Checks For Release"},
    {1, "mnuReportUnreleasedChecks", "Unreleased Checks"},
    {1, "mnuReportReleasedChecks", "Released Checks"},
    {1, "mnuCancelledChecks", "Cancelled Checks", 0, nullptr, 0, WithCancelledReport},
    {1, "mnuSep2"},
    {1, "mnurpt6", "Withholding Tax Report", 0, nullptr, SUB},
    {2, "mnuBIR2307", "Form 2307 (Monthly by Suppliers)", 0, nullptr, 0, WithBIR2307},
    {2, "mnuMonthly", "Alphalist - Monthly", 0, nullptr, SUB},
    {3, "mnuReportAlphalistMonthly", "Alphalist (Monthly) - Summary"},
    {3, "mnuReportAlphalistMonthlyFile", "Alphalist (Monthly) - Summary - FILE"},
    {3, "mnuAlphalistSuppliers", "Alphalist (Monthly) - Suppliers", 0, nullptr, HIDDEN},
    {3, "mnuAlphalistDoctors", "Alphalist (Monthly) - Doctors", 0, nullptr, HIDDEN},
    {2, "mnuAnnual", "Alphalist - Annual", 0, nullptr, SUB | HIDDEN},
    {3, "mnuAnnualSum", "Alphalist(Annual) - Summary"},
    {3, "mnuAnnualSup", "Alphalist(Annual) - Suppliers"},
    {3, "mnuAnnualDoc", "Alphalist(Annual) - Doctors"},
    {2, "mnuWTax0", "Complete - All"},
    {2, "mnuWTax1", "Complete - Specific", 0, nullptr, HIDDEN},
    {2, "mnuWTax2", "Professional Fee - All", 0, nullptr, HIDDEN},
    {2, "mnuWTax3", "Professional Fee - Specific", 0, nullptr, HIDDEN},
    {2, "mnuWTax4", "Commission - All", 0, nullptr, HIDDEN},
    {2, "mnuWTax5", "Commission - Specific", 0, nullptr, HIDDEN},
    {2, "mnuWTax6", "Others", 0, nullptr, HIDDEN},
    {2, "mnuWTax7", "Alphalist", 0, nullptr, HIDDEN},
    {2, "mnuWTax8", "&Quarterly"},
    {1, "mnuRpt11", "Fixed Asset Schedule", 0, nullptr, SUB},
    {2, "mnuAsset0", "Summary"},
    {1, "mnuSep5", nullptr, 0, nullptr, HIDDEN},
    {1, "mnuReportRepairMaintenance", "Schedule of Repairs and Maintenance", 0, nullptr, HIDDEN},

    {0, "mnuGeneral", "&General", 0, nullptr, SUB},
    {1, "mnuGen0", "&Update Current CDB Period"},

    {0, "mnuWindow", "&Window  ", 0, nullptr, SUB | HIDDEN},
    {0, "mnuHelp", "&Help  ", 0, nullptr, SUB | HIDDEN},
};

// Six buttons, each a short caption and its entry's name as the tip; "post"
// runs the closing of the month, as "Close Period" does, and is tipped so.
const ui::BookButton kCDBButtons[] = {
    {"prepare", "Prepare", "Check Preparation", "mnuChkPrepare"},
    {"print", "Print", "Check Printing", "mnuChk1"},
    {"post", "Post", "Close Period", "mnuChk9"},
    {"cancel", "Cancel", "Cancel Check", "mnuChk2"},
    {"register", "Register", "Check Register (by Check No)", "mnuRpt1"},
    {"close", "Close", "Close", "mnuExit"},
};

void cdbInformation(const QString& text) { forms::MsgBox(text, forms::vbInformation); }

}  // namespace

// The two tables have static storage, so whatever the base keeps of them stays valid as long as
// the window lives.
frmCDB::frmCDB() : BookWindow(QStringLiteral("frmCDB"), {kCDBEntries, kCDBButtons, "E&xit   ", "_menu"}) {}

// Puts the fixed window part before an entry's name. The registrations below use it too, so that
// an action and its menu entry meet under the same text.
QString frmCDB::ActionName(const QString& entry) { return BookWindow::ActionName(QStringLiteral("frmCDB"), entry); }

void frmCDB::placeInFrame(QMainWindow* window) { app::frmMain::AddChild(window); }

void frmCDB::buildControls(QWidget* window) {
  // The base goes first: label(), which is given its text and font below, belongs to the controls
  // it builds.
  BookWindow::buildControls(window);
  window->setWindowTitle(QStringLiteral("Cash Disbursement Book"));
  label()->setText(QStringLiteral("Disbursements"));
  QFont big(QStringLiteral("Segoe UI"));
  // Measured from the size the label already has, so the caption follows the base font: a label of
  // 9 points becomes 19.
  big.setPointSize(label()->font().pointSize() + 10);
  big.setBold(true);
  label()->setFont(big);
}

// "Form 2307 (Monthly by Suppliers)" follows the setting as it stood before
// this load; every other entry the settings read again here.
void frmCDB::Form_Load() {
  // Has to stay above LoadParameters. The value kept here is the one shown() gives for
  // WithBIR2307, so a change of this setting reaches the menu one load later than the others,
  // unless something else has read the settings again in between.
  bir2307_ = Parameters().EnableBIR2307();
  Parameters().LoadParameters();
  // Comes after the settings are fresh, since the conditions of the entries are answered from
  // them, and before the procedure is looked up, so that greying the export entry has the last
  // word.
  BookWindow::Form_Load();
  // The bank remittance export runs a procedure the hospital's database
  // brings; without it the entry has nothing to run.
  if (!db::ProcedureRegistry::find(kRemittanceProcedure))
    control<QAction>(QStringLiteral("mnuBankRemittanceExport"))->setEnabled(false);
}

// Whatever book the frame opened last, this window works on the CD book.
ui::BookContext frmCDB::loadBook() const {
  // A copy, so the book the frame has open is left as it is. Its period is kept when that book is
  // "CD" already; from another book it would be that book's month, so CDBPERIOD takes its place.
  // The test therefore has to come before the code is overwritten.
  ui::BookContext book = ui::openBook();
  if (book.code != QLatin1String("CD")) book.period = app::CDBPERIOD;
  book.code = QStringLiteral("CD");
  book.title = QStringLiteral("Cash Disbursement Book");
  book.table = QStringLiteral("CDB");
  book.detailTable = QStringLiteral("CDBDT");
  return book;
}

bool frmCDB::shown(int condition) const {
  // The settings are asked at each call and nothing is stored here, so a reload changes the
  // answers at once. The one exception is WithBIR2307, which answers from the field Form_Load
  // filled.
  const auto& p = Parameters();
  switch (condition) {
    case WithDebitMemo: return p.EnableDebitMemo();
    case WithPosting: return p.EnableTransactionPosting();
    case WithPFVoucher: return p.EnablePFVoucher();
    case WithEndorsement: return p.EnableCheckEndorsement();
    case WithSundry: return p.EnableCDBDetailedSundry();
    case WithDailyClearing: return p.EnableDailyCheckClearing();
    case WithRemittance: return p.EnablePFBankRemittanceExport();
    case WithCancelledReport: return p.EnableCancelledChecksReport();
    case WithBIR2307: return bir2307_;
  }
  // Reached by condition 0, for entries that depend on no setting, and by a number without a case
  // above; both show.
  return true;
}

// The refusals before a doctors' form shows, and "CDB &Detailed" going to
// the period dialog while the sundry reports are on.
bool frmCDB::preparing(const QString& entry) {
  // False stops the entry, either because a message has told the clerk what is missing or because
  // the work was already done here. An entry that no branch names gets true and goes ahead.
  const auto& p = Parameters();
  // Refuses without a message. The entry is greyed at load when the procedure is missing, so this
  // only catches a call that arrives in spite of that.
  if (entry == QLatin1String("mnuBankRemittanceExport")) return db::ProcedureRegistry::find(kRemittanceProcedure);
  if (entry == QLatin1String("mnuPFV1")) {
    // Professional fees are paid from the cash account of revenue code "MD". Without it the upload
    // form is not opened at all, so the clerk meets the gap before any work is done.
    if (GetCashAcctByRevenueID(QStringLiteral("MD")).isEmpty()) {
      cdbInformation(QStringLiteral("Please asssign account code for professional fee payments first."));
      return false;
    }
    // The house case account is asked for only while house cases are enabled; with that setting
    // off an empty code does not hold up the upload.
    if (p.EnablePFHouseCase() && p.PFHouseCaseCode().isEmpty()) {
      cdbInformation(QStringLiteral("Please asssign account code for professional fee house case first."));
      return false;
    }
  } else if (entry == QLatin1String("mnuPFV0")) {
    return ValidateDoctorCodes();
  } else if (entry == QLatin1String("mnuRFV")) {
    // Reads the settings again at this moment, so that a code just entered in 'Program Settings'
    // is accepted while this window stays open. The other branches go by the settings as last
    // loaded.
    Parameters().LoadParameters();
    if (Parameters().ReadersFeeAPCode().isEmpty()) {
      cdbInformation(QStringLiteral("Please set the readers fee accounts payable code in 'Program Settings'."));
      return false;
    }
  } else if (entry == QLatin1String("mnurpt3") && p.EnableCDBDetailedSundry()) {
    // The report is redirected, not refused: the period dialog opens here, and the false that
    // follows keeps the entry's usual action from running as well.
    ledger::showPeriodDialog(90, 0, QString());
    return false;
  }
  return true;
}

QString frmCDB::GetCashAcctByRevenueID(const QString& revenueID) {
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT R.CashAcct FROM RevenueCode R WHERE R.RevenueID = ? AND R.ItemID = ''"),
      db::Params{revenueID});
  // No row gives an empty text and no error. preparing() treats that like a row whose account is
  // empty, so one message covers both cases.
  return rs.Eof() ? QString() : rs.Text(0);
}

bool frmCDB::ValidateDoctorCodes() {
  // Stops at the first account missing. With both unset the clerk is told of the payable account
  // now and of the withholding account on the next try.
  const auto& p = Parameters();
  if (p.DrPayableCode().isEmpty()) {
    cdbInformation(QStringLiteral("Please set the account for doctors' payable under Program Settings."));
    return false;
  }
  if (p.DrWTaxCode().isEmpty()) {
    cdbInformation(QStringLiteral("Please set the account for doctors' withholding Tax under Program Settings."));
    return false;
  }
  return true;
}

// Binds the three entries whose work starts in this file. The lambdas capture nothing and fetch
// the shared form when they run, so they do not depend on a window that may have been closed
// since.
void registerCDBWindowActions() {
  ui::registerBookAction(frmCDB::ActionName(QStringLiteral("mnuPost")), [](const ui::BookContext&, QWidget* parent) {
    forms::instance<frmChecklistCDB>().PostBatches(parent);
  });
  // A month whose disbursement book is closed is not offered; the checklist
  // tests it again when it unposts.
  ui::registerBookAction(frmCDB::ActionName(QStringLiteral("mnuUnpost")), [](const ui::BookContext&, QWidget* parent) {
    QString period;
    // The dialog fills the period. A false answer leaves before the period is used, so cancelling
    // changes nothing and shows no message.
    if (!forms::instance<ui::dialogs::frmSelectPeriod>().ShowDialog(period)) return;
    if (!app::IsBookOpen(QStringLiteral("CD"), period)) {
      cdbInformation(QStringLiteral("Book is already closed."));
      return;
    }
    forms::instance<frmChecklistCDB>().UnpostBatches(period, parent);
  });
  ui::registerBookAction(frmCDB::ActionName(QStringLiteral("mnuBankRemittanceExport")),
                         [](const ui::BookContext&, QWidget* parent) {
                           QString cvNo;
                           // The voucher number picked here becomes the procedure's single
                           // argument. When the pick is cancelled the export grid does not open.
                           if (!forms::instance<frmSelectCDB>().ShowDialog(cvNo, parent)) return;
                           forms::instance<ui::dialogs::frmExportGrid>().ShowDialog(
                               QStringLiteral("Bank Remittance Export"),
                               reports::ExportQuery::call(kRemittanceProcedure, {cvNo}));
                         });
}

}  // namespace orv::disbursements
