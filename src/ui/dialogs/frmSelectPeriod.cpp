/*
 * Asks for reporting periods: a month, a month range with or without a batch type, a single day,
 * or a year with a quarter. The dialogs with a ShowDialog call copy the caller's values into
 * members, let Form_Load show them, and have the OK handler write the picked values back into the
 * same members, which reach the caller only after OK. The quarter dialog has no such call: it
 * proposes a quarter from today's date and keeps its answer in members for the caller to read.
 * Months go back as text made by PeriodOf, without a check that the first precedes the last.
 */
#include "ui/dialogs/frmSelectPeriod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "ui/dialogs/DialogSupport.h"

namespace orv::ui::dialogs {

namespace {
const QString kMonth = QStringLiteral("MMM yyyy");

// Enter in a dialog's only field presses its OK: there is no field to move
// on to (Enter passes over buttons).
class EnterPresses : public QObject {
 public:
  // The field is the parent, so the filter is deleted along with the field it watches and needs no
  // other owner.
  EnterPresses(QWidget* field, QPushButton* ok) : QObject(field), ok_(ok) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Both the main and the keypad Enter count. Repeats from a key held down are ignored, so one
      // long press clicks once at most. With OK disabled or gone the key takes its normal way to
      // the field.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() && ok_ &&
          ok_->isEnabled()) {
        ok_->click();
        // The click has already run its handler by now. Returning true swallows the key, so the
        // field does not handle it as well.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Turns null when the button is destroyed, which the filter tests before each use, so the order
  // in which field and button go does not matter.
  QPointer<QPushButton> ok_;
};
}  // namespace

// ---------------------------------------------------------------- frmSelectPeriod

bool frmSelectPeriod::ShowDialog(QString& Period) {
  period_ = Period;
  if (!showForResult()) return false;
  Period = period_;
  return true;
}

void frmSelectPeriod::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Period"));
  auto* layout = new QVBoxLayout(w);
  auto* fields = new QFormLayout;
  ui_.dtpReportDate = forms::NewDatePicker(w, "dtpReportDate", kMonth);
  fields->addRow(QStringLiteral("Report Month :"), ui_.dtpReportDate);
  layout->addLayout(fields);
  ui_.cmdOption = addOptionButtons(w, layout, [this] {
    period_ = PeriodOf(ui_.dtpReportDate->date());
    closeWithOk();
  });
}

void frmSelectPeriod::Form_Load() {
  SelectionDialog::Form_Load();
  // period_ still holds the caller's proposal here; OK replaces it with the month picked.
  ui_.dtpReportDate->setDate(PeriodStartOrThisMonth(period_));
}

// ---------------------------------------------------------------- frmSelectPeriodRange

bool frmSelectPeriodRange::ShowDialog(QString& FirstPeriod, QString& LastPeriod, const PeriodRangeCaptions& captions) {
  first_ = FirstPeriod;
  last_ = LastPeriod;
  // Kept as a copy because Form_Load, not buildControls, puts the captions on the window; they
  // must be set before showForResult.
  captions_ = captions;
  if (!showForResult()) return false;
  FirstPeriod = first_;
  LastPeriod = last_;
  return true;
}

void frmSelectPeriodRange::buildControls(QWidget* w) {
  ui_ = {};
  auto* layout = new QVBoxLayout(w);
  ui_.fraPeriod = new QGroupBox(w);
  ui_.fraPeriod->setObjectName(QStringLiteral("fraPeriod"));
  auto* grid = new QGridLayout(ui_.fraPeriod);
  // Makes the label of grid row i in column 0, named "lblRep(0)" and so on. The grid belongs to
  // the frame, so adding a label to it moves the label into the frame.
  auto label = [&](int i) {
    auto* l = new QLabel(w);
    l->setObjectName(QStringLiteral("lblRep(%1)").arg(i));
    grid->addWidget(l, i, 0);
    return l;
  };
  ui_.lblRep0 = label(0);
  ui_.lblRep1 = label(1);
  ui_.lblRep2 = label(2);
  ui_.lblRep2->setText(QStringLiteral("Department"));
  ui_.dtpStart = forms::NewDatePicker(w, "dtpStart", kMonth);
  ui_.dtpEnd = forms::NewDatePicker(w, "dtpEnd", kMonth);
  ui_.txtEntity = new QLineEdit(w);
  ui_.txtEntity->setObjectName(QStringLiteral("txtEntity"));
  ui_.cmdEntity = forms::NewButton(w, "cmdEntity", QStringLiteral("..."));
  grid->addWidget(ui_.dtpStart, 0, 1);
  grid->addWidget(ui_.dtpEnd, 1, 1);
  grid->addWidget(ui_.txtEntity, 2, 1);
  grid->addWidget(ui_.cmdEntity, 2, 2);
  layout->addWidget(ui_.fraPeriod);
  ui_.cmdOption = addOptionButtons(
      w, layout,
      [this] {
        first_ = PeriodOf(ui_.dtpStart->date());
        last_ = PeriodOf(ui_.dtpEnd->date());
        closeWithOk();
      },
      QStringLiteral("OK"), QStringLiteral("&Cancel"), QStringLiteral("&Help"));
}

void frmSelectPeriodRange::Form_Load() {
  SelectionDialog::Form_Load();
  window()->setWindowTitle(captions_.window);
  ui_.fraPeriod->setTitle(captions_.frame);
  ui_.lblRep0->setText(captions_.start);
  ui_.lblRep1->setText(captions_.end);
  // The third row is built but hidden at each load, so only the two months can be entered. The
  // casts give the list one common pointer type.
  for (QWidget* c : {static_cast<QWidget*>(ui_.lblRep2), static_cast<QWidget*>(ui_.txtEntity),
                     static_cast<QWidget*>(ui_.cmdEntity)})
    c->setVisible(false);
  ui_.dtpStart->setDate(PeriodStartOrThisMonth(first_));
  ui_.dtpEnd->setDate(PeriodEndOrThisMonth(last_));
}

// ---------------------------------------------------------------- frmSelectPeriodRangeType

bool frmSelectPeriodRangeType::journal() const { return book_ == QLatin1String("JV"); }

bool frmSelectPeriodRangeType::ShowDialog(QString& StartPeriod, QString& EndPeriod, QString& BatchType,
                                          const QString& BookCode) {
  // Must be set before showing: journal() reads it in Form_Load to choose the controls and again
  // on OK to decide whether the type is taken from the box.
  book_ = BookCode;
  start_ = StartPeriod;
  end_ = EndPeriod;
  batchType_ = BatchType;
  if (!showForResult()) return false;
  StartPeriod = start_;
  EndPeriod = end_;
  BatchType = batchType_;
  return true;
}

void frmSelectPeriodRangeType::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Period"));
  auto* layout = new QVBoxLayout(w);
  QFormLayout* fields = addFrame(w, layout, QStringLiteral("Report Range"));
  ui_.dtpStart = forms::NewDatePicker(w, "dtpStart", kMonth);
  ui_.dtpEnd = forms::NewDatePicker(w, "dtpEnd", kMonth);
  fields->addRow(QStringLiteral("Starting Month"), ui_.dtpStart);
  fields->addRow(QStringLiteral("Ending Month"), ui_.dtpEnd);
  ui_.lblBatchType = new QLabel(QStringLiteral("Type"), w);
  ui_.lblBatchType->setObjectName(QStringLiteral("lblBatchType"));
  ui_.cboBatchType = new QComboBox(w);
  ui_.cboBatchType->setObjectName(QStringLiteral("cboBatchType"));
  fields->addRow(ui_.lblBatchType, ui_.cboBatchType);
  ui_.cmdOption = addOptionButtons(
      w, layout,
      [this] {
        start_ = PeriodOf(ui_.dtpStart->date());
        end_ = PeriodOf(ui_.dtpEnd->date());
        if (journal()) {
          const int i = ui_.cboBatchType->currentIndex();
          // Maps by position, so it depends on the order of the items added in Form_Load: 0 is
          // "JV", 1 is "YE", and 2 gives the empty text for all. Change both places together. For
          // other books this is skipped and batchType_ keeps the caller's value.
          batchType_ = i == 0 ? QStringLiteral("JV") : i == 1 ? QStringLiteral("YE") : QString();
        }
        closeWithOk();
      },
      QStringLiteral("OK"), QStringLiteral("&Cancel"), QStringLiteral("&Help"));
}

void frmSelectPeriodRangeType::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpStart->setDate(PeriodStartOrThisMonth(start_));
  ui_.dtpEnd->setDate(PeriodEndOrThisMonth(end_));
  if (journal()) {
    // The list is filled here because it depends on the book of this showing. addItems appends, so
    // the box must be empty at this point or the positions read on OK would no longer fit.
    ui_.cboBatchType->addItems(
        {QStringLiteral("GENERAL JOURNAL"), QStringLiteral("YEAR END ADJUSTMENT"), QStringLiteral("(ALL TRANSACTIONS)")});
    // Opens on "(ALL TRANSACTIONS)" whatever type the caller passed, so OK without a choice
    // returns an empty type for the journal.
    ui_.cboBatchType->setCurrentIndex(2);
  } else {
    ui_.cboBatchType->setVisible(false);
    ui_.lblBatchType->setVisible(false);
  }
}

// ---------------------------------------------------------------- frmSelectReportDate

bool frmSelectReportDate::ShowDialog(QString& ReportDate, bool& CheckServerDate) {
  date_ = ReportDate;
  check_ = CheckServerDate;
  if (!showForResult()) return false;
  ReportDate = date_;
  return true;
}

void frmSelectReportDate::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Report Date"));
  auto* layout = new QVBoxLayout(w);
  QFormLayout* fields = addFrame(w, layout, QStringLiteral("Options"));
  ui_.dtpReportDate = forms::NewDatePicker(w, "dtpReportDate", QStringLiteral("MM/dd/yyyy"));
  fields->addRow(QStringLiteral("Report Date"), ui_.dtpReportDate);
  auto* row = new QHBoxLayout;
  row->addStretch();
  ui_.cmdOption0 = forms::NewButton(w, "cmdOption0", QStringLiteral("&Ok"));
  ui_.cmdOption1 = forms::NewButton(w, "cmdOption1", QStringLiteral("&Close"));
  row->addWidget(ui_.cmdOption0);
  row->addWidget(ui_.cmdOption1);
  layout->addLayout(row);
  on(ui_.cmdOption0, &QPushButton::clicked, QStringLiteral("cmdOption0_Click"), [this] {
    const QDate day = ui_.dtpReportDate->date();
    // The server's day is asked for only when the caller wanted the check. A day that fails leaves
    // the dialog open and date_ unchanged.
    if (check_ && !BeforeServerDate(day)) return;
    date_ = day.toString(QStringLiteral("yyyy-MM-dd"));
    closeWithOk();
  });
  on(ui_.cmdOption1, &QPushButton::clicked, QStringLiteral("cmdOption1_Click"), [this] { closeWithCancel(); });
  // Has to follow the creation of cmdOption0, since the filter takes the button's pointer when it
  // is made.
  ui_.dtpReportDate->installEventFilter(new EnterPresses(ui_.dtpReportDate, ui_.cmdOption0));
}

void frmSelectReportDate::Form_Load() {
  SelectionDialog::Form_Load();
  ui_.dtpReportDate->setDate(DateOrToday(date_));
}

// ---------------------------------------------------------------- frmSelectQuarter

void frmSelectQuarter::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Quarter"));
  auto* layout = new QVBoxLayout(w);
  auto* fields = new QFormLayout;
  ui_.txtYear = addYearBox(w, fields);
  layout->addLayout(fields);
  // The position in this array is the quarter less one; Form_Load and OK both index the buttons
  // that way. The fourth caption marks its "o" because Alt+F already belongs to the first.
  const char* captions[4] = {"&First Quarter", "&Second Quarter", "&Third Quarter", "F&ourth Quarter"};
  for (int i = 0; i < 4; ++i) {
    ui_.optQuarter[i] = new QRadioButton(QString::fromLatin1(captions[i]), w);
    ui_.optQuarter[i]->setObjectName(QStringLiteral("optQuarter(%1)").arg(i));
    layout->addWidget(ui_.optQuarter[i]);
  }
  AddYearNote(w, layout);
  ui_.cmdOption = addOptionButtons(w, layout, [this] { cmdOK_Click(); }, QStringLiteral("&Ok"), QStringLiteral("&Cancel"),
                                   QStringLiteral("&Help"));
}

void frmSelectQuarter::Form_Load() {
  SelectionDialog::Form_Load();
  // Going back three months gives the right year and quarter in one step: 15 February 2024 becomes
  // 15 November 2023, so the year is 2023 and the index (11 - 1) / 3 = 3, the fourth quarter. A
  // day the target month lacks is cut to its last day, so 31 May still lands in February and the
  // first quarter.
  const QDate before = runtime::today().addMonths(-3);
  ui_.txtYear->setText(QString::number(before.year()));
  ui_.optQuarter[(before.month() - 1) / 3]->setChecked(true);
  ui_.txtYear->setFocus();
}

void frmSelectQuarter::cmdOK_Click() {
  // An invalid year ends the handler before year_ or quarter_ changes, so the previous answer
  // stays readable.
  if (!YearValid(ui_.txtYear)) return;
  year_ = ui_.txtYear->text().trimmed();
  // Radio buttons under one parent exclude each other and Form_Load checked one, so one match is
  // found; index 0 is stored as quarter 1.
  for (int i = 0; i < 4; ++i)
    if (ui_.optQuarter[i]->isChecked()) quarter_ = qint16(i + 1);
  closeWithOk();
}

}  // namespace orv::ui::dialogs
