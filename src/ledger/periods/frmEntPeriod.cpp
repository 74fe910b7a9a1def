/*
 * Asks for a month and, depending on an option number, for a vendor, account group, department,
 * book or page, then carries out that option: closing or reopening a book, setting a current
 * period, preparing the financial reports or running one report. ShowDialog stores the option,
 * Form_Load shows the rows it needs and cmdOption0_Click branches on it. The month travels through
 * app::SelectedPeriod, which OK sets before any step reads it. Closing, reopening and posting
 * beginning balances end in tellChangedYearEnd. An option's start month, rows, lookup, check and
 * action sit in separate methods, so a change to one option may touch them all.
 */
#include "ledger/periods/frmEntPeriod.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/WorkProgress.h"
#include "app/clsParameters.h"
#include "app/modBooks.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "bank/data/BankRecon.h"
#include "database/Periods.h"
#include "ledger/PeriodDialogs.h"
#include "ledger/data/YearEnds.h"
#include "ledger/periods/PeriodReports.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/accounts/clsGLGroup.h"
#include "masters/payees/clsVendor.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/runtime/Clock.h"

namespace orv::ledger::periods {

using app::DBConnection;
using forms::MsgBox;

namespace {

// Handed to runWithWorkProgress by both closing methods, closeStep and PostGLPeriod.
const QString kEntPeriodStopped = QStringLiteral("The closing was stopped. Nothing was changed.");
const QString kEntPeriodInvalidPage = QStringLiteral("Invalid page number!");
const QString kEntPeriodInvalidBook = QStringLiteral("Invalid book.");

// Tests an option number against a group, since many options share the same start month, rows or
// checks.
bool entPeriodIn(qint16 option, std::initializer_list<int> set) {
  for (int o : set)
    if (o == option) return true;
  return false;
}

// A stored period's first day; a period that is not a month leaves the day.
QDate entPeriodStart(const QString& period, const QDate& otherwise) {
  return database::isValidPeriod(period.trimmed()) ? app::GetPeriodStartDate(period.trimmed()) : otherwise;
}

QString entPeriodEndText(const QString& period) {
  return app::GetPeriodEndDate(period).toString(QStringLiteral("dd MMM yyyy"));
}

// "March 2026 (202603)".
QString entPeriodMonthText(const QString& period) {
  return QStringLiteral("%1 (%2)").arg(app::GetPeriodEndDate(period).toString(QStringLiteral("MMMM yyyy")), period);
}

}  // namespace

frmEntPeriod::frmEntPeriod() : Form(QStringLiteral("frmEntPeriod")) {}

// The option, suboption and title must be stored before ShowModal, because loading the form reads
// them. The result is 0 in every case, so a caller can't tell OK from Cancel by it.
qint16 frmEntPeriod::ShowDialog(qint16 Option, qint16 SubOption, const QString& Title) {
  option_ = Option;
  subOption_ = SubOption;
  title_ = Title;
  Unload();  // each showing loads afresh
  ShowModal();
  return 0;
}

// These readers can be called before the controls are built: a null pointer then gives an empty
// text, false or 0.
QString frmEntPeriod::Entity() const { return ui_.txtEntity ? ui_.txtEntity->text() : QString(); }
QString frmEntPeriod::Page() const { return ui_.txtPage ? ui_.txtPage->text() : QString(); }
bool frmEntPeriod::ForTheMonth() const { return ui_.chkForThePeriod && ui_.chkForThePeriod->isChecked(); }
// Returns the index of the checked button: 0 for All, 1 for Trade, 2 for Non-Trade. With none
// checked, as when the buttons are hidden and were never set, the answer is 0 too.
int frmEntPeriod::Trade() const {
  for (int i = 0; i < 3; ++i)
    if (ui_.optTrade[i] && ui_.optTrade[i]->isChecked()) return i;
  return 0;
}

// Creates the rows of every option at once; Form_Load then decides which are visible. The handlers
// read option_ when they run, not when they are connected.
void frmEntPeriod::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Period Selection"));
  auto* layout = new QVBoxLayout(w);
  auto* grid = new QGridLayout;
  // Form_Load replaces the second caption for most options that show that row; options 12 and 13
  // keep "Department :".
  const char* captions[3] = {"Report Month:", "Department :", "Beg. Page# : "};
  for (int i = 0; i < 3; ++i) {
    ui_.lblLabel2[i] = new QLabel(QString::fromLatin1(captions[i]), w);
    ui_.lblLabel2[i]->setObjectName(QStringLiteral("lblLabel2(%1)").arg(i));
    grid->addWidget(ui_.lblLabel2[i], i, 0);
  }
  ui_.dtpPeriod = forms::NewDatePicker(w, "dtpPeriod", QStringLiteral("MMM yyyy"));
  grid->addWidget(ui_.dtpPeriod, 0, 1);
  ui_.txtEntity = forms::NewControl<QLineEdit>(w, "txtEntity");
  ui_.cmdEntity = forms::NewButton(w, "cmdEntity", QStringLiteral("..."));
  grid->addWidget(ui_.txtEntity, 1, 1);
  grid->addWidget(ui_.cmdEntity, 1, 2);
  ui_.txtPage = forms::NewControl<QLineEdit>(w, "txtPage");
  // The pattern also accepts an empty text, so the page can be cleared.
  ui_.txtPage->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui_.txtPage));
  grid->addWidget(ui_.txtPage, 2, 1);
  layout->addLayout(grid);
  ui_.chkForThePeriod = new QCheckBox(QStringLiteral("For the Month"), w);
  ui_.chkForThePeriod->setObjectName(QStringLiteral("chkForThePeriod"));
  layout->addWidget(ui_.chkForThePeriod);
  auto* trade = new QHBoxLayout;
  const char* trades[3] = {"All", "Trade", "Non-Trade"};
  for (int i = 0; i < 3; ++i) {
    ui_.optTrade[i] = new QRadioButton(QString::fromLatin1(trades[i]), w);
    ui_.optTrade[i]->setObjectName(QStringLiteral("optTrade(%1)").arg(i));
    trade->addWidget(ui_.optTrade[i]);
  }
  layout->addLayout(trade);
  ui_.fraFrame1 = forms::NewControl<QFrame>(w, "fraFrame1");
  auto* buttons = new QHBoxLayout(ui_.fraFrame1);
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Ok"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Cancel"));
  ui_.cmdOption3 = forms::NewButton(w, "cmdOption3", QStringLiteral("&Help"));
  for (QPushButton* b : {ui_.cmdOption0, ui_.cmdOption1, ui_.cmdOption3}) buttons->addWidget(b);
  ui_.cmdOption3->setEnabled(false);  // Help has no action
  layout->addWidget(ui_.fraFrame1);
  // Set after the button has its text, since a later change of text would replace Escape with the
  // ampersand's letter.
  ui_.cmdOption1->setShortcut(QKeySequence(Qt::Key_Escape));

  // Only the page box gets this. Enter in txtEntity has its own handler, which may open a lookup
  // before moving on.
  forms::EnterMovesOn(ui_.txtPage);
  ui_.validation = new forms::FocusValidation(w, name());
  // Leaving the picker stores its month, Cancel included.
  ui_.validation->onValidate(ui_.dtpPeriod,
                             [this](bool&) { app::SelectedPeriod = app::GetPeriod(ui_.dtpPeriod->date()); });
  ui_.validation->onValidate(ui_.txtEntity, [this](bool& cancel) { txtEntity_Validate(cancel); });

  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] { cmdOption0_Click(); });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { Unload(); });
  on(ui_.cmdEntity, &QPushButton::clicked, QStringLiteral("cmdEntity_Click"), [this] { cmdEntity_Click(); });
  on(ui_.txtEntity, &QLineEdit::returnPressed, QStringLiteral("txtEntity_KeyPress"), [this] { txtEntity_Return(); });
  // Other keys turn into their upper-case letters (page numbers take digits only).
  QObject::connect(ui_.txtEntity, &QLineEdit::textEdited, w, [this](const QString& text) {
    if (entPeriodIn(option_, {92, 96})) return;
    if (text != text.toUpper()) {
      // setText puts the cursor at the end, so its place is kept and restored: a "b" typed inside
      // "AC" gives "ABC" with the cursor still after the B. setText does not emit textEdited, so
      // this handler does not call itself.
      const int at = ui_.txtEntity->cursorPosition();
      ui_.txtEntity->setText(text.toUpper());
      ui_.txtEntity->setCursorPosition(at);
    }
  });
}

// Picks the month the picker opens on: each group of options starts from the application period it
// works with. An option in no group, 23 for one, starts from today, and so does a stored period
// that is not valid.
QDate frmEntPeriod::startMonth() const {
  const QDate today = runtime::today();
  const qint16 o = option_;
  if (entPeriodIn(o, {22, 35, 36, 37, 38, 39, 40, 41, 71, 90})) return entPeriodStart(app::CDBPERIOD, today);
  if (entPeriodIn(o, {8, 21, 61, 94})) return entPeriodStart(app::APPERIOD, today);
  if (entPeriodIn(o, {1, 3, 4, 31, 32, 51, 52, 91, 92, 93, 95, 96, 97, 98, 99, 100}))
    return entPeriodStart(app::glperiod, today);
  if (entPeriodIn(o, {6, 11})) return entPeriodStart(app::rptpdEnd, today);
  // These two open on an earlier period worked out from the report's end, not on the end itself.
  // The end is checked first, so an invalid one never reaches the period functions below.
  if (entPeriodIn(o, {12, 13})) {
    const QString end = app::rptpdEnd.trimmed();
    if (!database::isValidPeriod(end)) return today;
    return app::GetPeriodStartDate(app::sw_Compare.trimmed() == QLatin1String("1") ? app::GetLastYearPeriod(end)
                                                                                    : app::GetPreviousPeriod(end));
  }
  return today;
}

// Three separate switches, because some options show the field without the browse button: a book
// or a page number is typed, not looked up.
void frmEntPeriod::showEntityRow(bool label, bool field, bool browse) {
  ui_.lblLabel2[1]->setVisible(label);
  ui_.txtEntity->setVisible(field);
  ui_.cmdEntity->setVisible(browse);
}

// For the detailed reports txtEntity holds a page number instead of a code, and txtPage appears
// below it. With pageNumber false the upper row is hidden and only txtPage is left.
void frmEntPeriod::showPageRows(const QString& caption, bool pageNumber) {
  showEntityRow(pageNumber, pageNumber, false);
  ui_.lblLabel2[1]->setText(caption);
  ui_.txtEntity->setReadOnly(false);
  ui_.txtEntity->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui_.txtEntity));
  ui_.lblLabel2[2]->setVisible(true);
  ui_.txtPage->setVisible(true);
  ui_.txtPage->setReadOnly(false);
}

// First brings every row to the hidden state, then shows what the option needs. The first matching
// branch wins, and an option without a branch keeps only the picker.
void frmEntPeriod::Form_Load() {
  const qint16 o = option_, s = subOption_;
  ui_.dtpPeriod->setDate(runtime::today());
  ui_.dtpPeriod->setDate(startMonth());
  // The other options keep the "Period Selection" title from buildControls, whatever title the
  // caller passed.
  if (entPeriodIn(o, {11, 12, 13})) window()->setWindowTitle(title_);
  // Design state: only the picker.
  showEntityRow(false, false, false);
  ui_.txtEntity->setReadOnly(true);
  ui_.lblLabel2[2]->setVisible(false);
  ui_.txtPage->setVisible(false);
  ui_.txtPage->setReadOnly(true);
  ui_.chkForThePeriod->setVisible(false);
  for (QRadioButton* r : ui_.optTrade) r->setVisible(false);

  if ((o == 8 && s == 4) || entPeriodIn(o, {36, 38, 41})) {
    showEntityRow(true, true, true);
    ui_.lblLabel2[1]->setText(QStringLiteral("VendorID   :"));
    ui_.txtEntity->setReadOnly(false);
    if (o == 8) ui_.chkForThePeriod->setVisible(true);
  } else if (o == 8 && s == 2) {
    for (QRadioButton* r : ui_.optTrade) r->setVisible(true);
    // One button is checked from the start, so Trade() reports a choice the user can see.
    ui_.optTrade[0]->setChecked(true);
  } else if (o == 6) {
    showEntityRow(true, true, true);
    ui_.lblLabel2[1]->setText(QStringLiteral("Acct Group"));
    ui_.txtEntity->setReadOnly(false);
  } else if (o == 52) {
    showEntityRow(true, true, false);
    ui_.lblLabel2[1]->setText(QStringLiteral("Book "));
    ui_.txtEntity->setReadOnly(false);
  } else if (entPeriodIn(o, {12, 13}) && s == 2) {
    // The field stays read-only here, unlike in the branches above; for option 12 the department
    // code comes from the lookup.
    showEntityRow(true, true, true);
  } else if (o == 90) {
    // The limit comes from the parameters. A report of 1 page has nothing to choose, so the row is
    // hidden; with 4 pages the caption reads "Page No.(1-4):". txtEntity_Validate reads the same
    // parameter again for its check.
    const int n = app::Parameters().ReportCDDetailedPages();
    showPageRows(QStringLiteral("Page No.(1-%1):").arg(n), n != 1);
  } else if (o == 92) {
    showPageRows(QStringLiteral("Page No.(1-5):"), true);
  } else if (o == 94) {
    const int n = app::Parameters().ReportAPDetailedPages();
    showPageRows(QStringLiteral("Page No.(1-%1):").arg(n), n >= 2);
  } else if (o == 96) {
    showPageRows(QStringLiteral("Page No.(1-%1):").arg(app::Parameters().ReportARDetailedPages()), true);
  }
}

// Runs the chosen option. Cases that return are complete in themselves; 92 and the options without
// a case go on to the report lookup. Setting a current period is the one case here that unloads
// the dialog.
void frmEntPeriod::cmdOption0_Click() {
  // A field left by the access key is validated first.
  if (!ui_.validation->validateActive()) return;
  // Stored again although leaving the picker does it too: a picker that was never entered has not
  // been validated. This must come before the switch, as the steps read app::SelectedPeriod.
  app::SelectedPeriod = app::GetPeriod(ui_.dtpPeriod->date());
  switch (option_) {
    case 3: PostGLPeriod(); return;
    case 21:
    case 22:
    case 23: closeStep(); return;
    case 51:
    case 61:
    case 71:
      UpdatePrd();
      Unload();
      return;
    case 52: UnPostBook(); return;
    case 100:
      ReportPreparation();
      MsgBox(QStringLiteral("Financial Report Preparation Completed."), forms::vbInformation, QStringLiteral("Message"));
      return;
    case 92:
      // An empty field passes txtEntity_Validate, so this option asks for its page here.
      if (ui_.txtEntity->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the starting page number of the report"), forms::vbCritical,
               QStringLiteral("CR Book"));
        ui_.txtEntity->setFocus();
        return;
      }
      break;
    default: break;
  }
  // The report depends on the client as well as on both option numbers. With no match, OK ends
  // here without a message.
  const PeriodReport* r = findPeriodReport(option_, subOption_, app::Client);
  if (!r) return;
  // Gathers the dialog's answers in one place, so the report gets them as values. Rows that were
  // not shown add whatever their controls hold, normally an empty text, false or 0.
  PeriodReportInput in;
  in.selectedPeriod = app::SelectedPeriod;
  in.entity = Entity();
  in.page = Page();
  in.forTheMonth = ForTheMonth();
  in.trade = Trade();
  // An error of the report is told under the member's name; the dialog
  // stays open.
  forms::RunHandler(name(), QString::fromLatin1(r->procedure), [&] { runPeriodReport(*r, in); });
}

// Closing the AP or CD month, or posting the month's beginning balances;
// the question names the book (or the balances) and the month, and so does
// a closing's answer; the posting answers "The month has been closed.".
// The question frames No: an Enter closes nothing.
void frmEntPeriod::closeStep() {
  // For option 21 and period 202603 the question begins "Closing the AP book for March 2026
  // (202603).", and the procedure called is sp_PostAPtoGL.
  const QString month = entPeriodMonthText(app::SelectedPeriod);
  // Option 23 gets "CD" here as well, but each text that uses the book is chosen only for the
  // other two options.
  const QString book = option_ == 21 ? QStringLiteral("AP") : QStringLiteral("CD");
  const QString doing = option_ == 23 ? QStringLiteral("Posting the beginning balances of %1.").arg(month)
                                      : QStringLiteral("Closing the %1 book for %2.").arg(book, month);
  if (MsgBox(doing + QStringLiteral(" Transactions on the current period can no longer be edited after closing. Do you "
                                    "wish to proceed?"),
             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2, QStringLiteral("Warning")) != forms::vbYes)
    return;
  // Must follow the same option split as the texts above, or the user would confirm one step and
  // run another. All three procedures take the same two arguments.
  const char* procedure = option_ == 21 ? "sp_PostAPtoGL" : option_ == 22 ? "sp_PostCDBtoGL" : "sp_PostBegBaltoGL";
  const QString what = option_ == 23 ? QStringLiteral("Beginning balances, %1").arg(month)
                                     : QStringLiteral("%1 book, %2").arg(book, month);
  // A false result ends the step: neither the closing answer nor the year-end check follows.
  if (!app::runWithWorkProgress(option_ == 23 ? QStringLiteral("Posting Beginning Balances") : QStringLiteral("Closing"),
                                what, kEntPeriodStopped, [&] {
                                  DBConnection().Call(QString::fromLatin1(procedure), {app::SelectedPeriod, app::UserCode});
                                }))
    return;
  MsgBox(option_ == 23 ? QStringLiteral("The month has been closed.")
                       : QStringLiteral("The %1 book for %2 has been closed.").arg(book, month),
         forms::vbInformation);
  // Comes last, since it looks at the books as the procedure has left them.
  tellChangedYearEnd(app::SelectedPeriod);
}

// After a closing, a reopening or a posting of beginning balances: the
// year-end steps that rested on the month and no longer stand, in the order
// to run them again.
void frmEntPeriod::tellChangedYearEnd(const QString& period) {
  // An empty text means that no year-end step is affected, and nothing is shown.
  const QString changed = database::yearEndChangedAfter(DBConnection(), period);
  if (!changed.isEmpty()) MsgBox(changed, forms::vbExclamation);
  // And the saved bank reconciliations from the month on that the books no
  // longer agree with (beginning balances posted into the month change them).
  const QStringList told = bank::recon::outOfDateFrom(DBConnection(), period);
  // All reconciliations concerned go into one message, a line for each, separate from the year-end
  // message before it.
  if (!told.isEmpty()) MsgBox(told.join(u'\n'), forms::vbExclamation);
}

// Closing the month of the AR, CR or JV book open in the calling window;
// the question frames No, as the AP and CD closings' does.
void frmEntPeriod::PostGLPeriod() {
  // The month is copied once, so the question, the procedure, the answer and the year-end check
  // all use the same one.
  const QString period = app::SelectedPeriod;
  // Trimmed and in capitals for the texts only; the procedure gets app::BookCode as it stands.
  const QString book = app::BookCode.trimmed().toUpper();
  if (MsgBox(QStringLiteral("About to close the %1 book for the month ending %2. All transactions for this period can "
                            "no longer be edited. Are you sure?")
                 .arg(book, entPeriodEndText(period)),
             forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
             QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  if (!app::runWithWorkProgress(QStringLiteral("Closing"), QStringLiteral("%1 book, %2").arg(book, entPeriodMonthText(period)),
                                kEntPeriodStopped,
                                [&] { DBConnection().Call(QStringLiteral("sp_PostGLtoGL"), {period, app::BookCode, app::UserCode}); }))
    return;
  MsgBox(QStringLiteral("The %1 book for %2 has been closed. You must rerun the Financial Preparation to update the "
                        "Reports.")
             .arg(book, entPeriodMonthText(period)),
         forms::vbInformation);
  tellChangedYearEnd(period);
}

// The option goes along with the month because 51, 61 and 71 all come through here. An empty month
// changes nothing.
void frmEntPeriod::UpdatePrd() {
  if (app::SelectedPeriod.isEmpty()) return;
  setCurrentPeriod(DBConnection(), option_, app::SelectedPeriod);
}

// Reopening a book's month; an empty book is refused here too.
void frmEntPeriod::UnPostBook() {
  // The trimmed code goes to the procedure. Its spelling was checked by txtEntity_Validate, which
  // lets an empty field pass so that the user can leave it.
  const QString book = ui_.txtEntity->text().trimmed();
  if (book.isEmpty()) {
    MsgBox(kEntPeriodInvalidBook, forms::vbExclamation);
    ui_.txtEntity->setFocus();
    return;
  }
  // Unlike the closings, this question sets no default button of its own.
  if (MsgBox(QStringLiteral("Are you sure you want to open %1 Book for month ending %2?")
                 .arg(ui_.txtEntity->text(), entPeriodEndText(app::SelectedPeriod)),
             forms::vbYesNo | forms::vbQuestion, QStringLiteral("Warning")) != forms::vbYes)
    return;
  {
    // The inner block ends the hourglass before the message below opens; without it the busy
    // cursor would last until the method returns.
    forms::Hourglass busy;
    DBConnection().Call(QStringLiteral("sp_UnpostBook"), {app::SelectedPeriod, book, app::UserCode});
  }
  MsgBox(QStringLiteral("The month has been opened."), forms::vbInformation);
  tellChangedYearEnd(app::SelectedPeriod);
}

// The hourglass ends with this method, so the completion message in cmdOption0_Click appears after
// it. An exception from the preparation skips that message.
void frmEntPeriod::ReportPreparation() {
  forms::Hourglass busy;
  prepareFinance(DBConnection(), app::SelectedPeriod);
}

// Opens the lookup that fits the option; an option without a branch does nothing. The field
// changes only when the lookup succeeds, so one that is given up leaves the typed text. The vendor
// lookup starts from that text, the others from an empty one.
void frmEntPeriod::cmdEntity_Click() {
  const qint16 o = option_;
  if ((o == 8 && subOption_ == 4) || entPeriodIn(o, {36, 38, 41})) {
    masters::clsVendor vendor;
    if (vendor.Validate(ui_.txtEntity->text(), QString())) {
      ui_.txtEntity->setText(vendor.VendorID());
      ui_.txtEntity->setFocus();
    }
  } else if (o == 6) {
    // A group already typed is not looked up here; txtEntity_Validate checks it when the field is
    // left.
    if (!ui_.txtEntity->text().isEmpty()) return;
    masters::clsGLGroup group;
    if (group.Validate(QString())) {
      ui_.txtEntity->setText(group.GLGroup());
      ui_.txtEntity->setFocus();
    }
  } else if (o == 12) {
    masters::clsCostCenter center;
    if (center.Validate(QString())) {
      ui_.txtEntity->setText(center.Code());
      ui_.txtEntity->setFocus();
      // The focus is put in the field first, so that the tab moves on from there.
      forms::SendKeys(QStringLiteral("{tab}"));
    }
  }
}

// Enter looks up first and then moves on by a tab. Options 92 and 96 hold page numbers and skip
// the lookup; for 52, 90 and 94 the call finds no branch, so only the tab has an effect.
void frmEntPeriod::txtEntity_Return() {
  if (!entPeriodIn(option_, {92, 96})) cmdEntity_Click();
  forms::SendKeys(QStringLiteral("{tab}"));
}

// Checks what the field holds for the option, and sets cancel to refuse it. A blank field passes,
// so steps that need a value must ask for it themselves.
void frmEntPeriod::txtEntity_Validate(bool& cancel) {
  const QString text = ui_.txtEntity->text();
  if (text.trimmed().isEmpty()) return;
  const qint16 o = option_;
  auto pageWithin = [&](int limit) {
    // raw() is the number multiplied by kScale, so the integer division gives the whole page
    // number back. With a limit of 5, "5" passes, while "0" and "6" are refused.
    const qint64 n = app::Value(text).raw() / Currency::kScale;
    if (n < 1 || n > limit) {
      MsgBox(kEntPeriodInvalidPage, forms::vbExclamation);
      cancel = true;
    }
  };
  if (o == 6) {
    // A group that is found replaces the typed text with the code from the lookup object, as a
    // vendor does below.
    masters::clsGLGroup group;
    if (group.Validate(text)) ui_.txtEntity->setText(group.GLGroup());
    else cancel = true;
  } else if (entPeriodIn(o, {36, 38, 41})) {
    masters::clsVendor vendor;
    if (vendor.Validate(text, QString())) ui_.txtEntity->setText(vendor.VendorID());
    else cancel = true;
  } else if (o == 90) {
    pageWithin(app::Parameters().ReportCDDetailedPages());
  } else if (o == 94) {
    pageWithin(app::Parameters().ReportAPDetailedPages());
  } else if (o == 96) {
    pageWithin(app::Parameters().ReportARDetailedPages());
  } else if (o == 52) {
    // The comparison is exact: "jv" passes only because typing turns it into "JV", and a code with
    // a space around it is refused.
    static const QStringList books = {QStringLiteral("JV"), QStringLiteral("CD"), QStringLiteral("CR"),
                                      QStringLiteral("AR"), QStringLiteral("AP")};
    if (!books.contains(text)) {
      MsgBox(kEntPeriodInvalidBook, forms::vbExclamation);
      cancel = true;
    }
  } else if (o == 12) {
    // The query only asks whether the code exists: without a row the result is not valid and the
    // department is refused. The search uses the trimmed code, but the field keeps its text.
    if (!DBConnection()
             .Scalar(QStringLiteral("SELECT CstCtr FROM CSTCTR WHERE CstCtr = ?"), db::Params{text.trimmed()})
             .isValid()) {
      MsgBox(QStringLiteral("Invalid Department code!"), forms::vbExclamation);
      cancel = true;
    }
  }
}

}  // namespace orv::ledger::periods
