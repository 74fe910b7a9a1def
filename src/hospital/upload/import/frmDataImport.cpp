/*
 * Retrieves one day of hospital data of a chosen kind, shows its debit and credit lines, and posts
 * them to the books, for a single day or day by day over a range. A single run goes from
 * cmdUpload_0_Click through SinglePosting and IsExtractData to ShowRetrievedDay, and waits for
 * Post to Book. A batch run loops in BatchPosting, where IsExtractData just makes its checks and
 * SaveBook has the posting extract the day too. UploadKind and ReportDateText hold the kind and
 * day being worked on, and must be set before the steps that read them. Changing the kind or the
 * start date clears the lines and greys the buttons that act on them.
 */
#include "hospital/upload/import/frmDataImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "app/FormOpeners.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/upload/UploadPosting.h"
#include "hospital/upload/data/UploadKinds.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/forms/Fit.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "platform/signin/clsCurrentUser.h"
#include "ui/ListCells.h"
#include "ui/modReports.h"

namespace orv::hospital::upload {

namespace {

// The window is laid out in twips, as designed: 15 to a pixel.
int px(int twips) { return twips / 15; }
// Each value is divided by 15 on its own: (135, 135, 10695, 1455) becomes 9, 9, 713 and 97 pixels.
QRect twipsRect(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

const QString kFormCaption = QStringLiteral("Hospital Links - from Hospital System");
const QString kNumberFormat = QStringLiteral("#,##0.00");

// The regional number format of the totals and amounts.
QString amountText(const Currency& c) { return c.format(kNumberFormat); }

// Tells whether the system parameters let a kind appear in the list. It reads the parameters as
// last loaded, so Form_Load loads them before asking. The depreciation kind has no on/off switch:
// it is listed once a depreciation code is filled in, and blanks do not count.
bool listedBySwitch(const database::UploadKind& k) {
  app::clsParameters& p = app::Parameters();
  using S = database::UploadSwitch;
  switch (k.listedWhen) {
    case S::Always: return true;
    case S::Revenue: return p.EnableRevenueUpload();
    case S::RevenueGroup: return p.EnableRevenueGroupUpload();
    case S::Collection: return p.EnableCollectionUpload();
    case S::CollectionGroup: return p.EnableCollectionGroupUpload();
    case S::PharmacyCollection: return p.EnablePharmacyCollectionUpload();
    case S::DepreciationCode: return !p.DepreciationCode().trimmed().isEmpty();
    case S::Never: return false;
  }
  // Reached just for a value outside the enumerators; such a kind stays off the list.
  return false;
}

QString dayText(const QDate& d) { return dates::format(d, QStringLiteral("d MMM yyyy")); }

}  // namespace

// The window's activation (it covers the main window each time) and its
// resizing.
class frmDataImport::Events : public QObject {
 public:
  explicit Events(frmDataImport* form) : form_(form) {}
  // Returns false in every case, so the window still handles the event itself after the form has
  // reacted.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == form_->window()) {
      if (e->type() == QEvent::WindowActivate) form_->Form_Activate();
      if (e->type() == QEvent::Resize) form_->Form_Resize();
    }
    return false;
  }

 private:
  // Points back to the form and does not own it.
  frmDataImport* form_;
};

frmDataImport::frmDataImport() : Form(QStringLiteral("frmDataImport")) {}

// Places each control at its design position in a window of 12855 by 6795 twips. ResizeControls
// works from the same numbers, so a control moved here must be changed there too, or it jumps at
// the first resize.
void frmDataImport::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(kFormCaption);
  w->resize(px(12855), px(6795));
  w->installEventFilter(new Events(this));

  ui_.Frame1 = forms::NewControl<QGroupBox>(w, "Frame1");
  ui_.Frame1->setTitle(QStringLiteral(" Parameters "));
  ui_.Frame1->setGeometry(twipsRect(135, 135, 10695, 1455));
  ui_.Label2 = forms::NewControl<QLabel>(ui_.Frame1, "Label2");
  ui_.Label2->setText(QStringLiteral("Select hospital data to import"));
  ui_.Label2->setGeometry(twipsRect(120, 240, 3255, 255));
  ui_.cmbParameters = forms::NewControl<QComboBox>(ui_.Frame1, "cmbParameters");
  ui_.cmbParameters->setEditable(false);
  ui_.cmbParameters->setGeometry(twipsRect(120, 540, 3435, 360));
  ui_.chkBatchPosting = forms::NewControl<QCheckBox>(ui_.Frame1, "chkBatchPosting");
  ui_.chkBatchPosting->setText(QStringLiteral("Batch Posting"));
  ui_.chkBatchPosting->setGeometry(twipsRect(3735, 585, 2355, 285));
  ui_.lblReportDate1 = forms::NewControl<QLabel>(ui_.Frame1, "lblReportDate1");
  ui_.lblReportDate1->setText(QStringLiteral("Report Date :"));
  ui_.lblReportDate1->setGeometry(twipsRect(120, 1005, 1215, 225));
  ui_.dtpReportDate1 = forms::NewDatePicker(ui_.Frame1, "dtpReportDate1", QStringLiteral("MM/dd/yyyy"));
  ui_.dtpReportDate1->setGeometry(twipsRect(1440, 930, 2085, 345));
  ui_.lblReportDate2 = forms::NewControl<QLabel>(ui_.Frame1, "lblReportDate2");
  ui_.lblReportDate2->setText(QStringLiteral("End Date :"));
  ui_.lblReportDate2->setGeometry(twipsRect(3510, 1005, 945, 225));
  ui_.dtpReportDate2 = forms::NewDatePicker(ui_.Frame1, "dtpReportDate2", QStringLiteral("MM/dd/yyyy"));
  ui_.dtpReportDate2->setGeometry(twipsRect(4560, 930, 2085, 345));

  ui_.stabData = forms::NewControl<QGroupBox>(w, "stabData");
  ui_.stabData->setTitle(QStringLiteral("Details"));
  ui_.stabData->setGeometry(twipsRect(120, 1680, 10665, 4635));
  ui_.mshList_1 = forms::NewControl<QTableWidget>(ui_.stabData, "mshList_1");
  ui_.mshList_1->setGeometry(twipsRect(180, 285, 10155, 3285));
  ui_.mshList_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui_.mshList_1->verticalHeader()->hide();
  ui_.Label1_1 = forms::NewControl<QLabel>(ui_.stabData, "Label1_1");
  ui_.Label1_1->setText(QStringLiteral("Grand Total "));
  ui_.Label1_1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.Label1_1->setGeometry(twipsRect(2370, 3660, 1305, 330));
  ui_.txtDebit = forms::NewControl<QLineEdit>(ui_.stabData, "txtDebit");
  ui_.txtDebit->setGeometry(twipsRect(3720, 3660, 1305, 330));
  ui_.txtCredit = forms::NewControl<QLineEdit>(ui_.stabData, "txtCredit");
  ui_.txtCredit->setGeometry(twipsRect(5040, 3660, 1305, 330));
  ui_.Label1_2 = forms::NewControl<QLabel>(ui_.stabData, "Label1_2");
  ui_.Label1_2->setText(QStringLiteral("Difference "));
  ui_.Label1_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.Label1_2->setGeometry(twipsRect(2370, 4110, 1305, 330));
  ui_.txtDifference = forms::NewControl<QLineEdit>(ui_.stabData, "txtDifference");
  ui_.txtDifference->setGeometry(twipsRect(3720, 4110, 1305, 330));
  for (QLineEdit* box : {ui_.txtDebit, ui_.txtCredit, ui_.txtDifference}) {
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
  }
  ui_.cmdCheck = forms::NewButton(ui_.stabData, "cmdCheck", QStringLiteral("Check missing GL codes"));
  ui_.cmdCheck->setGeometry(twipsRect(7425, 3690, 2895, 330));
  ui_.cmdCheckIncomplete =
      forms::NewButton(ui_.stabData, "cmdCheckIncomplete", QStringLiteral("Check for incomplete data..."));
  ui_.cmdCheckIncomplete->setGeometry(twipsRect(7425, 4080, 2895, 330));

  // The index is the button's role throughout the class: 0 retrieves, 1 posts, 2 exits, 3 prints,
  // 4 prints details. On screen they stand in the order 0, 1, 4, 3, 2, by their top values, and
  // the Tab order below follows the screen.
  const struct {
    const char* name;
    const char* caption;
    int top;
  } buttons[] = {{"cmdUpload_0", "&Retrieve Data", 2010},
                 {"cmdUpload_1", "Post to Book", 2550},
                 {"cmdUpload_2", "E&xit", 4170},
                 {"cmdUpload_3", "Print", 3630},
                 {"cmdUpload_4", "Print Details", 3090}};
  for (int i = 0; i < 5; ++i) {
    ui_.cmdUpload[i] = forms::NewButton(w, buttons[i].name, QString::fromLatin1(buttons[i].caption));
    ui_.cmdUpload[i]->setGeometry(twipsRect(10890, buttons[i].top, 1815, 480));
  }
  ui_.lblStatus = forms::NewControl<QLabel>(w, "lblStatus");
  ui_.lblStatus->setGeometry(px(225), px(6390), px(8000), px(300));

  // Neither menu hangs on a menu bar; cmdUpload_4_Click pops one up at the pointer to ask how the
  // details are to be grouped.
  ui_.mnuCollection = new QMenu(QStringLiteral("Collection"), w);
  ui_.mnuCollection->setObjectName(QStringLiteral("mnuCollection"));
  QAction* mnuCollectionReceipt = ui_.mnuCollection->addAction(QStringLiteral("by Receipt"));
  mnuCollectionReceipt->setObjectName(QStringLiteral("mnuCollectionReceipt"));
  QAction* mnuCollectionAccount = ui_.mnuCollection->addAction(QStringLiteral("by Account"));
  mnuCollectionAccount->setObjectName(QStringLiteral("mnuCollectionAccount"));
  ui_.mnuRevenue = new QMenu(QStringLiteral("Revenue"), w);
  ui_.mnuRevenue->setObjectName(QStringLiteral("mnuRevenue"));
  QAction* mnuRevenuePatient = ui_.mnuRevenue->addAction(QStringLiteral("by Patient"));
  mnuRevenuePatient->setObjectName(QStringLiteral("mnuRevenuePatient"));
  QAction* mnuRevenueAccount = ui_.mnuRevenue->addAction(QStringLiteral("by Account"));
  mnuRevenueAccount->setObjectName(QStringLiteral("mnuRevenueAccount"));

  // This signal, like toggled and dateChanged below, also fires when code changes the value. Code
  // that sets a control without wanting its handler must block signals first, as Form_Load does.
  on(ui_.cmbParameters, &QComboBox::currentIndexChanged, QStringLiteral("cmbParameters_Click"),
     [this] { cmbParameters_Click(); });
  on(ui_.chkBatchPosting, &QCheckBox::toggled, QStringLiteral("chkBatchPosting_Click"),
     [this] { chkBatchPosting_Click(); });
  on(ui_.dtpReportDate1, &QDateEdit::dateChanged, QStringLiteral("dtpReportDate1_Change"),
     [this] { dtpReportDate1_Change(); });
  on(ui_.cmdUpload[0], &QPushButton::clicked, QStringLiteral("cmdUpload_0_Click"), [this] { cmdUpload_0_Click(); });
  on(ui_.cmdUpload[1], &QPushButton::clicked, QStringLiteral("cmdUpload_1_Click"), [this] { cmdUpload_1_Click(); });
  on(ui_.cmdUpload[2], &QPushButton::clicked, QStringLiteral("cmdUpload_2_Click"), [this] { Unload(); });
  on(ui_.cmdCheck, &QPushButton::clicked, QStringLiteral("cmdCheck_Click"), [this] { cmdCheck_Click(); });
  on(ui_.cmdUpload[3], &QPushButton::clicked, QStringLiteral("cmdUpload_3_Click"), [this] { cmdUpload_3_Click(); });
  on(ui_.cmdUpload[4], &QPushButton::clicked, QStringLiteral("cmdUpload_4_Click"), [this] { cmdUpload_4_Click(); });
  on(mnuCollectionReceipt, &QAction::triggered, QStringLiteral("mnuCollectionReceipt_Click"),
     [this] { mnuCollectionReceipt_Click(); });
  on(mnuCollectionAccount, &QAction::triggered, QStringLiteral("mnuCollectionAccount_Click"),
     [this] { mnuCollectionAccount_Click(); });
  on(mnuRevenuePatient, &QAction::triggered, QStringLiteral("mnuRevenuePatient_Click"),
     [this] { mnuRevenuePatient_Click(); });
  on(mnuRevenueAccount, &QAction::triggered, QStringLiteral("mnuRevenueAccount_Click"),
     [this] { mnuRevenueAccount_Click(); });
  on(ui_.cmdCheckIncomplete, &QPushButton::clicked, QStringLiteral("cmdCheckIncomplete_Click"),
     [this] { cmdCheckIncomplete_Click(); });

  // Tab leads from the dates to the buttons, Retrieve Data first, then to
  // the list and its checks. The totals are read, not typed: no Tab stop.
  const QList<QWidget*> tabs = {ui_.cmbParameters, ui_.chkBatchPosting, ui_.dtpReportDate1, ui_.dtpReportDate2,
                                ui_.cmdUpload[0],  ui_.cmdUpload[1],     ui_.cmdUpload[4],   ui_.cmdUpload[3],
                                ui_.cmdUpload[2],  ui_.mshList_1,        ui_.cmdCheck,       ui_.cmdCheckIncomplete};
  // Links each control to the one before it, so the order of the list above is the whole Tab
  // order.
  for (qsizetype i = 1; i < tabs.size(); ++i) QWidget::setTabOrder(tabs[i - 1], tabs[i]);
  for (QLineEdit* box : {ui_.txtDebit, ui_.txtCredit, ui_.txtDifference}) box->setFocusPolicy(Qt::ClickFocus);
  // The list is a Tab stop only while it holds rows, and shows where the
  // focus is: its current row, the first when none is.
  const auto listTabStop = [list = ui_.mshList_1] {
    list->setFocusPolicy(list->rowCount() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
  };
  // Run once now because no row signal has come yet for the empty list. The three signals after it
  // keep the focus policy in step with the row count; w is their context, so they end with the
  // window.
  listTabStop();
  QObject::connect(ui_.mshList_1->model(), &QAbstractItemModel::rowsInserted, w, listTabStop);
  QObject::connect(ui_.mshList_1->model(), &QAbstractItemModel::rowsRemoved, w, listTabStop);
  QObject::connect(ui_.mshList_1->model(), &QAbstractItemModel::modelReset, w, listTabStop);
  // Leaves an existing current cell alone. Otherwise it picks the first row, in the first column
  // that is neither hidden nor of zero width, since a current cell there would not be seen.
  forms::WhenFocused(ui_.mshList_1, [list = ui_.mshList_1] {
    if (list->rowCount() == 0 || list->currentIndex().isValid()) return;
    for (int c = 0; c < list->columnCount(); ++c)
      if (!list->isColumnHidden(c) && list->columnWidth(c) > 0) return list->setCurrentCell(0, c);
  });
}

// Brings the window to its starting state: no kind chosen, today's date, no lines, and just
// Retrieve Data enabled among the buttons that act on a day. The parameters are loaded before the
// Batch Posting box and the kind list, which both depend on them.
void frmDataImport::Form_Load() {
  UploadKind = 0;
  ReportDateText.clear();
  KindTitle.clear();
  UploadMode = 0;
  UploadQuery.clear();
  app::Parameters().LoadParameters();
  ui_.chkBatchPosting->setVisible(app::Parameters().EnableHospitalBatchUpload());
  {
    // The first item added to an empty combo box becomes current, which would run
    // cmbParameters_Click in the middle of filling. Each entry carries its kind as "K" and the
    // number, such as "K25", for cmdUpload_0_Click to take apart.
    const QSignalBlocker quiet(ui_.cmbParameters);
    ui_.cmbParameters->clear();
    for (const database::UploadKind& k : database::uploadKinds())
      if (k.listed() && listedBySwitch(k))
        ui_.cmbParameters->addItem(k.ListText(), QStringLiteral("K%1").arg(k.kind));
    // Undoes that automatic choice, so the user has to pick a kind.
    ui_.cmbParameters->setCurrentIndex(-1);
  }
  fitKindList();
  ui_.cmdUpload[0]->setEnabled(true);
  for (int i : {1, 3, 4}) ui_.cmdUpload[i]->setEnabled(false);
  {
    // Keeps dtpReportDate1_Change from running while the dates are set. The end date has no
    // handler connected, so it needs no blocker.
    const QSignalBlocker quiet1(ui_.dtpReportDate1);
    ui_.dtpReportDate1->setDate(runtime::today());
    ui_.dtpReportDate2->setDate(runtime::today());
  }
  ui_.lblReportDate2->hide();
  ui_.dtpReportDate2->hide();
  ui_.cmdCheck->show();
  ui_.cmdCheckIncomplete->hide();
  ClearForm();
}

// The kind list as wide as its longest entry, Batch Posting beside it.
void frmDataImport::fitKindList() {
  // The list must be resized before its right edge is read. With a size hint of 300 pixels the
  // list, which starts at 8, ends at 307 and the box moves to 319. With a short hint the design
  // values of 229 wide and 249 for the box hold.
  QComboBox* list = ui_.cmbParameters;
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  list->resize(std::max(px(3435), list->sizeHint().width()), list->height());
  ui_.chkBatchPosting->move(std::max(px(3735), list->geometry().right() + px(180)), ui_.chkBatchPosting->y());
}

// Without a parent there is nothing to cover, and the window stays where it is.
void frmDataImport::Form_Activate() {
  QWidget* w = window();
  QWidget* frame = w ? w->parentWidget() : nullptr;
  if (!frame) return;
  // Laid over the main window as it stands, inside the screen's work area.
  forms::CoverWindow(w, frame);
}

void frmDataImport::Form_Resize() {
  // Errors here are ignored: the controls keep their places.
  try {
    // Passing the form's own name selects the outer pass of ResizeControls, which goes on to the
    // inner one itself.
    ResizeControls(name(), 12855, 6795);
  } catch (...) {
  }
}

// Works in two passes. The pass for the form sizes the two frames and moves the buttons and the
// status line, then calls itself for the details frame, whose contents are placed from that
// frame's new size. A size is its design value plus the growth of its container, with a floor so
// that it never turns negative.
void frmDataImport::ResizeControls(const QString& container, int designWidth, int designHeight) {
  const auto twips = [](int pixels) { return pixels * 15; };
  if (container == name()) {
    const int W = twips(window()->width());
    const int H = twips(window()->height());
    // At 957 pixels the window is 14355 twips, 1500 more than designed, so the frame becomes 12195
    // twips or 813 pixels wide.
    ui_.Frame1->resize(px(std::max(W - designWidth + 10695, 1500)), ui_.Frame1->height());
    ui_.stabData->resize(px(std::max(W - designWidth + 10665, 3000)), px(std::max(H - designHeight + 4635, 1500)));
    // Keeps the buttons 1965 twips from the right edge, and stops them at the left edge when the
    // window gets very narrow.
    for (QPushButton* b : ui_.cmdUpload) b->move(px(std::max(W - (designWidth - 10890), 0)), b->y());
    // The status line stays under the details, as wide as the window.
    ui_.lblStatus->setGeometry(px(225), px(std::max(H - (designHeight - 6390), 0)), px(std::max(W - 450, 1500)),
                               px(300));
    // Must follow the resize of stabData above, because the inner pass reads that frame's actual
    // size.
    ResizeControls(ui_.stabData->objectName(), 10665, 4635);
    return;
  }
  // Any container name other than the form's ends up here and is treated as the details frame.
  const int w = twips(ui_.stabData->width());
  const int h = twips(ui_.stabData->height());
  ui_.mshList_1->resize(px(std::max(w - designWidth + 10155, 600)), px(std::max(h - designHeight + 3285, 300)));
  // The totals row keeps its distance of 975 twips, 65 pixels, from the bottom of the frame; the
  // left positions do not change.
  for (QWidget* c : {static_cast<QWidget*>(ui_.Label1_1), static_cast<QWidget*>(ui_.txtDebit),
                     static_cast<QWidget*>(ui_.txtCredit)})
    c->move(c->x(), px(h - (designHeight - 3660)));
  for (QWidget* c : {static_cast<QWidget*>(ui_.Label1_2), static_cast<QWidget*>(ui_.txtDifference)})
    c->move(c->x(), px(h - (designHeight - 4110)));
  ui_.cmdCheck->move(ui_.cmdCheck->x(), px(h - (designHeight - 3690)));
  ui_.cmdCheckIncomplete->move(ui_.cmdCheckIncomplete->x(), px(h - (designHeight - 4080)));
}

// A hidden box counts as unticked, so switching batch upload off in the parameters also rules out
// a batch run. isVisible is false as well while the window itself is not shown.
bool frmDataImport::batchRun() const { return ui_.chkBatchPosting->isVisible() && ui_.chkBatchPosting->isChecked(); }

// The day of the last retrieval or posting, which can differ from the day now in the picker.
// ReportDateText must be set before this is used.
QDate frmDataImport::reportDay() const { return dates::parseDate(ReportDateText); }

// Drops the lines of the former kind along with their buttons. UploadKind does not change here: it
// keeps the former kind until Retrieve Data is pressed.
void frmDataImport::cmbParameters_Click() {
  ui_.cmdUpload[0]->setEnabled(true);
  for (int i : {1, 3, 4}) ui_.cmdUpload[i]->setEnabled(false);
  Initialize_Grids();
  if (ui_.cmbParameters->currentIndex() < 0) return;
  // Kind 25 is retrieved for a month's last day, see cmdUpload_0_Click, so it has no day-by-day
  // run. Unticking a ticked box also runs chkBatchPosting_Click, which hides the end date.
  if (ui_.cmbParameters->currentData().toString() == QLatin1String("K25")) {
    ui_.chkBatchPosting->setChecked(false);
    ui_.chkBatchPosting->setEnabled(false);
  } else {
    ui_.chkBatchPosting->setEnabled(true);
  }
}

// A batch run needs a range, so the end date appears with the tick and the first label changes to
// match. BatchPosting alone reads the end date.
void frmDataImport::chkBatchPosting_Click() {
  const bool ticked = ui_.chkBatchPosting->isChecked();
  ui_.lblReportDate1->setText(ticked ? QStringLiteral("Start Date:") : QStringLiteral("Report Date:"));
  ui_.lblReportDate2->setVisible(ticked);
  ui_.dtpReportDate2->setVisible(ticked);
}

void frmDataImport::dtpReportDate1_Change() {
  ui_.cmdUpload[0]->setEnabled(true);
  // The lines shown are of the old day: nothing of them is posted or printed.
  for (int i : {1, 3, 4}) ui_.cmdUpload[i]->setEnabled(false);
  Initialize_Grids();
}

// Back to an empty list with the standard headings. clear() empties the cells but keeps the row
// and column counts, so both are set to 0 as well. The tooltip is cleared with the status text
// because ShowRetrievedDay puts the same notes in both.
void frmDataImport::Initialize_Grids() {
  ui_.mshList_1->clear();
  ui_.mshList_1->setRowCount(0);
  ui_.mshList_1->setColumnCount(0);
  Initialize_Details();
  ui_.txtDebit->clear();
  ui_.txtCredit->clear();
  ui_.txtDifference->clear();
  ui_.lblStatus->clear();
  ui_.lblStatus->setToolTip(QString());
}

// Shows the headings of an empty list; LoadDayLines replaces them with the field names of the
// result. Headings and widths are matched by position, so a new column needs an entry in both and
// a higher loop limit.
void frmDataImport::Initialize_Details() {
  QTableWidget* g = ui_.mshList_1;
  const QStringList headers = QStringLiteral(" Tag | AccountCode | AccountName | Debit | Credit | DueDate | TaxDate | "
                                             "CostingCode ")
                                  .split(u'|');
  g->setColumnCount(int(headers.size()));
  g->setHorizontalHeaderLabels(headers);
  const int widths[] = {400, 1200, 2000, 1300, 1300, 1250, 1250, 1000};
  // Each heading whole, however the screen's font draws it.
  const QFontMetrics font = g->horizontalHeader()->fontMetrics();
  // The wider of the design width and the text plus 16 pixels: a 1200 twip column is 80 pixels,
  // but a heading 75 pixels wide makes it 91.
  for (int i = 0; i < 8; ++i)
    g->setColumnWidth(i, std::max(px(widths[i]), font.horizontalAdvance(headers[i]) + px(240)));
}

void frmDataImport::ClearForm() { Initialize_Grids(); }

// Adds up columns 3 and 4, taken by position as debit and credit, and rewrites each amount in the
// common number format. Debits of 1,000.00 and 250.50 against a credit of 1,200.00 give 1,250.50,
// 1,200.00 and a difference of 50.50. The difference is negative when the credits are larger.
void frmDataImport::ComputeGrandTotal() {
  QTableWidget* g = ui_.mshList_1;
  Currency debit, credit;
  for (int row = 0; row < g->rowCount(); ++row)
    for (int col : {3, 4}) {
      QTableWidgetItem* cell = g->item(row, col);
      // Cells that were never filled have no item and add nothing.
      if (!cell) continue;
      Currency value;
      try {
        value = Currency::parse(cell->text());
      } catch (const AppError&) {
        continue;  // not a number: counts 0, its text stays
      }
      cell->setText(amountText(value));
      (col == 3 ? debit : credit) += value;
    }
  ui_.txtDebit->setText(amountText(debit));
  ui_.txtCredit->setText(amountText(credit));
  ui_.txtDifference->setText(amountText(debit - credit));
}

// The kinds that cmdUpload_4_Click can print in detail. Kind 7 has no case of its own there and
// takes the default, so a kind added here without a case prints that same report.
void frmDataImport::EnablePrintDetails() {
  static const int kinds[] = {1, 19, 4, 20, 7, 10, 15, 2, 11, 13, 14, 21};
  ui_.cmdUpload[4]->setEnabled(std::find(std::begin(kinds), std::end(kinds), UploadKind) != std::end(kinds));
}

// Returns true when the caller may go on, and false when the user declined, the upload was refused
// or an error was shown. In a single run it stages and shows the day. In a batch run it just makes
// the checks and leaves dataFound untouched. True does not mean that lines were found; dataFound
// tells that.
bool frmDataImport::IsExtractData(short mode, const QString& dateText, bool& dataFound) {
  const QDate day = dates::parseDate(dateText);
  const bool batch = batchRun();
  db::Connection& c = db::DBConnection();
  try {
    // Asks before a day that was already generated is generated again. A batch run does not ask,
    // since BatchPosting skips posted days by itself.
    if (!batch) {
      const db::Recordset log = c.Call(QStringLiteral("Reports..spReports_LoadLogFile"),
                                       {QString::number(UploadKind), QString::number(mode), dateText});
      if (!log.Eof()) {
        const QDateTime at = log.Value(QStringLiteral("TransDate")).toDateTime();
        // A TransDate that is not a valid date and time is replaced by the text of the first
        // field.
        const QString when = at.isValid() ? at.toString(QStringLiteral("M/d/yyyy h:mm:ss AP")) : log.Text(0);
        if (forms::MsgBox(QStringLiteral("A FILE for the set parameters has been generated last %1\n by %2. Do you "
                                         "wish to continue?")
                              .arg(when, log.Text(QStringLiteral("UserName"))),
                          forms::vbYesNo | forms::vbCritical, QStringLiteral("Warning!")) != forms::vbYes)
          return false;
      }
    }
    forms::Hourglass busy;
    // Kinds 1 and 19 cannot go on without the receivable closing account. The error thrown is
    // caught below, shown, and turned into false.
    if ((UploadKind == 1 || UploadKind == 19) && app::ARAcct.trimmed().isEmpty())
      throw AppError(kRethrowNumber, QStringLiteral("Data import"),
                     QStringLiteral("Accounts receivable closing account is not yet set."));
    // Both the 15th and the month's actual last day pass without a question: 28 February 2023
    // passes, 30 January is asked about. No is the default button, so a quick Enter does not go
    // on.
    if (UploadKind == 10) {
      const QDate first = ui_.dtpReportDate1->date();
      if (first.day() != 15 && first.day() != first.daysInMonth() &&
          forms::MsgBox(QStringLiteral("The usual payroll date is the 15th and end of the month. Are you sure the "
                                       "payroll date you entered is correct?"),
                        forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2) != forms::vbYes)
        return false;
    }
    // A day-by-day run leaves the upload call to the posting of the day, in
    // the same transaction.
    if (batch) return true;
    // The extraction must come before LoadDayLines, which for kinds other than 11 asks for the
    // staged lines by kind alone, without a day.
    extractUploadDay(c, UploadKind, day, QString::number(mode), app::UserCode);
    LoadDayLines(dateText, dataFound);
    // Retrieve Data stays grey while lines are shown. A new kind or date enables it again, and so
    // does opening one of the fixing windows.
    ui_.cmdUpload[0]->setEnabled(!dataFound);
    ui_.cmdUpload[1]->setEnabled(dataFound);
    ui_.cmdUpload[3]->setEnabled(dataFound);
    return true;
  } catch (const UploadRefusal& r) {
    forms::ShowApplicationError(r.text, name(), QStringLiteral("IsExtractData"), __LINE__);
  } catch (const AppError& e) {
    // The database file failing under the retrieval, or the server lost,
    // is told plainly, as everywhere.
    if (e.isPlainMessage() && !e.isRefusal()) forms::MsgBox(e.description(), forms::vbExclamation);
    else forms::ShowApplicationError(e.description(), name(), QStringLiteral("IsExtractData"), __LINE__);
  }
  return false;
}

// Shows the staged lines and their totals. It sets dataFound to true at the very end and never to
// false, so the caller must pass it in as false.
void frmDataImport::LoadDayLines(const QString& dateText, bool& dataFound) {
  db::Connection& c = db::DBConnection();
  // Kind 11 has its own procedure, which takes the day; the common one takes the kind.
  UploadQuery = UploadKind == 11 ? QStringLiteral("sp_UploadReport_COS") : QStringLiteral("sp_UploadReport");
  const db::Recordset rows = c.Call(UploadQuery, {UploadKind == 11 ? dateText : QString::number(UploadKind)});
  if (rows.Eof()) {
    forms::MsgBox(QStringLiteral("There is no data to upload on this date."), forms::vbInformation,
                  QStringLiteral("Message"));
    ui_.txtDebit->setText(QStringLiteral("0.00"));
    ui_.txtCredit->setText(QStringLiteral("0.00"));
    ui_.txtDifference->setText(QStringLiteral("0.00"));
    return;
  }
  QTableWidget* g = ui_.mshList_1;
  g->clear();
  // One column more than the result has fields: column 0 is the tag, which stays empty, and field
  // n goes to column n + 1. ComputeGrandTotal therefore expects debit and credit as the third and
  // fourth fields.
  g->setColumnCount(rows.FieldCount() + 1);
  // The first column keeps its heading, as before the day was retrieved.
  QStringList headers{QStringLiteral(" Tag ")};
  headers << rows.FieldNames();
  g->setHorizontalHeaderLabels(headers);
  // Rows and columns must exist before the cells are set, because setItem cannot place a cell
  // outside them.
  g->setRowCount(rows.RecordCount());
  int r = 0;
  for (const db::Row& row : rows.Rows()) {
    for (int col = 0; col < row.size(); ++col) {
      const QVariant& v = row[col];
      auto* cell = new QTableWidgetItem;
      if (v.userType() == qMetaTypeId<Currency>()) {
        ui::setAmountCell(cell, v.value<Currency>());
        // Done on the first row alone, as one row is enough to align the heading of an amount
        // column.
        if (r == 0) g->horizontalHeaderItem(col + 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      } else if (v.typeId() == QMetaType::QDate) {
        cell->setText(dates::shownDate(v.toDate()));
      } else {
        cell->setText(v.toString());
      }
      // The table takes ownership of the cell.
      g->setItem(r, col + 1, cell);
    }
    ++r;
  }
  // Has to run before the columns are fitted, because it rewrites the amounts and can change how
  // wide they are.
  ComputeGrandTotal();
  // Headings, codes and account titles whole.
  g->resizeColumnsToContents();
  dataFound = true;
}

// Fixes the kind, its title and the day, then starts a batch or a single run. Without a kind
// chosen UploadKind becomes 0 and nothing is retrieved.
void frmDataImport::cmdUpload_0_Click() {
  ui_.cmdCheckIncomplete->hide();
  ReportDateText = dates::isoDate(ui_.dtpReportDate1->date());
  if (ui_.cmbParameters->currentIndex() >= 0) {
    // "K25" without its first letter gives 25.
    UploadKind = ui_.cmbParameters->currentData().toString().mid(1).toInt();
    KindTitle = ui_.cmbParameters->currentText();
  } else {
    UploadKind = 0;
    KindTitle = QStringLiteral("0");
  }
  if (UploadKind == 25) {
    // Moves the date to the end of its month: 10 February 2024 becomes 29 February 2024. The
    // change runs dtpReportDate1_Change, which clears the old lines before the new ones come.
    const QDate d = ui_.dtpReportDate1->date();
    ui_.dtpReportDate1->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
  }
  if (UploadKind == 0) return;
  if (batchRun())
    BatchPosting();
  else
    SinglePosting();
}

void frmDataImport::SinglePosting() {
  UploadMode = 1;
  // Read again from the picker, because for kind 25 the date may have moved after
  // cmdUpload_0_Click first took it.
  ReportDateText = dates::isoDate(ui_.dtpReportDate1->date());
  bool dataFound = false;
  // On false the user has already been told why or has declined, so nothing more is shown here.
  if (!IsExtractData(UploadMode, ReportDateText, dataFound)) {
    ui_.cmdUpload[1]->setEnabled(false);
    return;
  }
  ShowRetrievedDay();
}

// After a day's lines are shown: Print Details, the missing-code check,
// what the window tells about the day (a closed month greys Post to Book),
// and the focus on what comes next (never on Exit, which Enter would
// press).
void frmDataImport::ShowRetrievedDay() {
  EnablePrintDetails();
  // Must come before the closed-month test: it enables Post to Book afresh, which would undo the
  // greying, and it fills missingNote_ for the status line.
  IsEnablePostToBook();
  db::Connection& c = db::DBConnection();
  const QString closed = closedMonth(c, UploadKind, reportDay());
  if (!closed.isEmpty()) ui_.cmdUpload[1]->setEnabled(false);
  // A day whose debits and credits differ is refused by Post to Book, so
  // Enter must not land there.
  const QString unbalanced = differenceNote(UploadKind, Currency::parseLenient(ui_.txtDifference->text()));
  // Empty notes are left out. The status line shows the rest side by side, the tooltip one to a
  // line, for when the status line is too narrow.
  QStringList notes;
  for (const QString& note : {closed, unbalanced, missingNote_, chargeNotes(c, UploadKind, reportDay())})
    if (!note.isEmpty()) notes << note;
  ui_.lblStatus->setText(notes.join(QStringLiteral("  ")));
  ui_.lblStatus->setToolTip(notes.join(u'\n'));
  // An unbalanced day can leave Post to Book enabled, so the button's state alone does not decide.
  // The focus then goes to the lines, to Retrieve Data, or at last to the kind list.
  if (ui_.cmdUpload[1]->isEnabled() && unbalanced.isEmpty())
    ui_.cmdUpload[1]->setFocus();
  else if (ui_.mshList_1->rowCount() > 0)
    ui_.mshList_1->setFocus();
  else if (ui_.cmdUpload[0]->isEnabled())
    ui_.cmdUpload[0]->setFocus();
  else
    ui_.cmbParameters->setFocus();
}

// Starts from Post to Book enabled and the check button hidden, then takes that back if codes lack
// an account. The result is false if anything is amiss, but the work is done through the buttons
// and missingNote_; ShowRetrievedDay does not use the result.
bool frmDataImport::IsEnablePostToBook() {
  ui_.cmdUpload[1]->setEnabled(true);
  ui_.cmdCheck->hide();
  bool ok = true;
  const db::Recordset missing = missingCodes(db::DBConnection(), UploadKind, reportDay());
  missingNote_ = missingCodesNote(missing);
  if (!missing.Eof()) {
    ok = false;
    ui_.cmdUpload[1]->setEnabled(false);
    ui_.cmdCheck->show();
  }
  // For kind 2 a difference brings up the button that opens the discharges window. Post to Book is
  // not greyed for it here; cmdUpload_1_Click refuses the difference when pressed. The button goes
  // away at the next Retrieve Data.
  if (UploadKind == 2 && Currency::parseLenient(ui_.txtDifference->text()) != Currency()) {
    ui_.cmdCheckIncomplete->show();
    ok = false;
  }
  return ok;
}

// Payroll, kind 10, has a window for fixing its codes; the other kinds get a report of what is
// missing.
void frmDataImport::cmdCheck_Click() {
  if (UploadKind == 10) {
    app::openForm(QStringLiteral("frmDataImportMissingCodesPayroll"), window());
    ui_.cmdUpload[0]->setEnabled(true);  // the day is retrieved again after a fix
    return;
  }
  // A kind not found in the table gets the default report, without a day.
  const database::UploadKind* k = database::uploadKind(UploadKind);
  const QString report = k ? k->MissingReport() : database::defaultMissingReport();
  const bool byDay = k && k->reportTakesDay;
  ui::OpenMainReport(ui::ReportPath(report),
                     byDay ? QVariantList{dates::isoDate(ui_.dtpReportDate1->date())} : QVariantList{});
  ui::ShowReportViewer(byDay, QString(), false, QString(), QString(), 100, false, {});
}

void frmDataImport::cmdCheckIncomplete_Click() {
  app::openForm(QStringLiteral("frmDataImportDischarges"), window());
  ui_.cmdUpload[0]->setEnabled(true);  // the day is retrieved again after a fix
}

// Posts the day in the picker. The lines shown belong to that day, since a change of date clears
// them and greys this button.
void frmDataImport::cmdUpload_1_Click() {
  ReportDateText = dates::isoDate(ui_.dtpReportDate1->date());
  UploadMode = 1;
  const Currency difference = Currency::parseLenient(ui_.txtDifference->text());
  // The comparison is made on the text with two decimals, so a difference of 0.01 either way stops
  // the posting.
  if (difference.format(QStringLiteral("0.00")) != QLatin1String("0.00")) {
    forms::MsgBox(QStringLiteral("Cannot save imported data into the books\n\nThe data may be incomplete."),
                  forms::vbInformation);
    return;
  }
  SaveBook(ReportDateText, UploadMode);
}

// Posts one day and returns false if the posting refused it. Other errors are not caught here: in
// a batch run they pass through BatchPosting, which clears the status line first. After a posting
// the lines are cleared, so the same day cannot be posted again from the list.
bool frmDataImport::SaveBook(const QString& dateText, short& mode) {
  const bool batch = batchRun();
  // Both members speak of the latest call alone; BatchPosting and StopAtMissingCodes read them
  // after a false result.
  missingCodeRefusal_ = false;
  refusal_.clear();
  PostedDay posted;
  try {
    forms::Hourglass busy;
    UploadDay day;
    day.kind = UploadKind;
    day.date = dates::parseDate(dateText);
    day.mode = QString::number(mode);
    day.user = app::UserCode;
    // In a batch run nothing has been staged yet, so the posting has to extract the day as well.
    // In a single run the lines were staged by the retrieval.
    day.extract = batch;
    posted = postUploadDay(db::DBConnection(), day);
  } catch (const UploadRefusal& r) {
    refusal_ = r.text;
    // A missing account is recognised by how the refusal's text begins, so the wording used by the
    // posting and this prefix must change together.
    missingCodeRefusal_ = r.text.startsWith(QLatin1String("Hospital code "));
    // In a batch run this message is held back, because StopAtMissingCodes shows it later together
    // with the day.
    if (!(batch && missingCodeRefusal_)) forms::MsgBox(r.text, forms::vbExclamation);
    return false;
  }
  ui_.cmdUpload[1]->setEnabled(false);
  ui_.cmdUpload[3]->setEnabled(false);
  if (!batch)
    forms::MsgBox(savedMessage(UploadKind, dates::parseDate(dateText), posted.batch), forms::vbInformation,
                  QStringLiteral("Message"));
  ClearForm();
  // The next day starts from its date: Enter must not reach Exit.
  if (!batch) ui_.dtpReportDate1->setFocus(Qt::OtherFocusReason);
  return true;
}

bool frmDataImport::IsPosted(const QString& dateText) {
  return isPosted(db::DBConnection(), UploadKind, dates::parseDate(dateText));
}

// Posts each day from the start to the end date, both included. Days posted before a stop stay
// posted, and a new run over the same range skips them. Skipped days do not count as failures: for
// 1 to 3 March with the 2nd already posted, the 1st and 3rd are saved and the closing message
// names the whole range.
bool frmDataImport::BatchPosting() {
  UploadMode = 1;
  const QDate first = ui_.dtpReportDate1->date();
  const QDate last = ui_.dtpReportDate2->date();
  // Equal dates are allowed and run a single day.
  if (last < first) {
    forms::MsgBox(QStringLiteral("The end date is before the start date."), forms::vbInformation,
                  QStringLiteral("Validation"));
    return false;
  }
  bool success = true;
  try {
    for (QDate d = first; d <= last; d = d.addDays(1)) {
      ReportDateText = dates::isoDate(d);
      if (IsPosted(ReportDateText)) {
        forms::MsgBox(QStringLiteral("Data for %1 is already posted. This will not be re-uploaded.").arg(dayText(d)),
                      forms::vbInformation, QStringLiteral("Validation"));
        continue;
      }
      // A day uploaded under the other kind of its pair is skipped the same
      // way.
      if (const QString pair = uploadedAsPair(db::DBConnection(), UploadKind, d); !pair.isEmpty()) {
        forms::MsgBox(pair, forms::vbInformation, QStringLiteral("Validation"));
        continue;
      }
      window()->repaint();
      ui_.lblStatus->setText(QStringLiteral("Extracting... ") + ReportDateText);
      bool dataFound = false;
      // Extracts nothing in a batch run, so dataFound is not looked at. False ends the run without
      // the closing message.
      if (!IsExtractData(UploadMode, ReportDateText, dataFound)) {
        success = false;
        break;
      }
      ui_.lblStatus->setText(QStringLiteral("Saving... ") + ReportDateText);
      // The loop does not return to the event loop, so the text is painted at once; otherwise it
      // might not be seen while the day is saved.
      ui_.lblStatus->repaint();
      if (!SaveBook(ReportDateText, UploadMode)) {
        ui_.lblStatus->clear();
        // Other refusals were already shown by SaveBook; a missing code still has to be told, with
        // the day it belongs to.
        if (missingCodeRefusal_) StopAtMissingCodes(d);
        return false;
      }
    }
  } catch (...) {
    // An error ends the run: its progress does not stay on the status line.
    ui_.lblStatus->clear();
    // Passed on so that the error is still reported by whoever called; here just the status line
    // is tidied.
    throw;
  }
  ui_.lblStatus->clear();
  if (success)
    forms::MsgBox(QStringLiteral("Data from %1 to %2 is successfully uploaded.").arg(dayText(first), dayText(last)),
                  forms::vbInformation, QStringLiteral("Validation"));
  return success;
}

// The run stopped at a day with codes that have no account. The posting's
// refusal took the day's staged lines with it: the day is retrieved again
// and shown as a retrieval of that day shows it (its lines, Post to Book
// greyed, Check missing GL codes and its report on that day), then the
// clerk is told which code stopped the run.
void frmDataImport::StopAtMissingCodes(const QDate& day) {
  {
    // Keeps dtpReportDate1_Change from running: the lines are loaded and the buttons set
    // explicitly below.
    const QSignalBlocker quiet(ui_.dtpReportDate1);
    ui_.dtpReportDate1->setDate(day);
  }
  // Set before ShowRetrievedDay, whose checks take their day from it through reportDay.
  ReportDateText = dates::isoDate(day);
  bool dataFound = false;
  try {
    forms::Hourglass busy;
    // Called directly because IsExtractData would return before extracting: Batch Posting is still
    // ticked.
    extractUploadDay(db::DBConnection(), UploadKind, day, QString::number(UploadMode), app::UserCode);
    LoadDayLines(ReportDateText, dataFound);
  } catch (const UploadRefusal& r) {
    forms::MsgBox(r.text, forms::vbExclamation);
    return;
  }
  ui_.cmdUpload[0]->setEnabled(!dataFound);
  ui_.cmdUpload[3]->setEnabled(dataFound);
  ShowRetrievedDay();
  // refusal_ still holds the text from the failed SaveBook, as nothing since then has changed it.
  forms::MsgBox(QStringLiteral("There is an issue uploading data for %1. Please review: %2").arg(dayText(day), refusal_),
                forms::vbInformation, QStringLiteral("Validation"));
}

// ---------------------------------------------------------------- printing
//
// The reports read the staged lines themselves: the window hands them only
// the kind, the day, the titles and the hospital's name. An error shows the
// "Application Error" box and the window goes on (the handlers run through
// on()); a report file that is not there is told by the report service.

namespace {

// The mode as report text, the same value as the 1 that UploadMode is given for retrieval and
// posting.
const QString kMode = QStringLiteral("1");

// Empty when there is no current user, so the report is still opened.
QString employeeName() { return app::CurrentUser ? app::CurrentUser->EmployeeName() : QString(); }

}  // namespace

QString frmDataImport::listTextOrZero() const {
  return ui_.cmbParameters->currentIndex() >= 0 ? ui_.cmbParameters->currentText() : QStringLiteral("0");
}

// Prints the summary of the retrieved kind, with the day in the title, as in "Revenue
// (2024-03-15)". Kinds 7 and 11 have reports of their own, and all three branches end in the same
// viewer call.
void frmDataImport::cmdUpload_3_Click() {
  const QString date = dates::isoDate(ui_.dtpReportDate1->date());
  KindTitle = ui_.cmbParameters->currentIndex() >= 0
                  ? ui_.cmbParameters->currentText() + QStringLiteral(" (") + date + u')'
                  : QStringLiteral("0");
  const QString kind = QString::number(UploadKind);
  if (UploadKind == 7) {
    ui::OpenMainReport(ui::ReportPath(QStringLiteral("UploadedDataDiscount.rpt")),
                       {kind, KindTitle, employeeName(), kMode});
  } else if (UploadKind == 11) {
    ui::OpenMainReport(ui::ReportPath(QStringLiteral("UploadedDataCOS.rpt")), {KindTitle, app::Company, date});
  } else {
    // This report gets its values by name; the two above get theirs by position, so there the
    // order must match the report.
    ui::ReportDictionary values;
    values.Add(QStringLiteral("@ReportType"), kind);
    values.Add(QStringLiteral("Title"), KindTitle);
    values.Add(QStringLiteral("HospitalName"), app::Company);
    ui::OpenMainReport2(ui::ReportPath(QStringLiteral("UploadedData.rpt")), values);
  }
  ui::ShowReportViewer(false, KindTitle, false, QString(), QString(), 100, false, {});
}

// Chooses the detail report by the kind last retrieved. Two groups of kinds open a menu instead,
// and the entry picked there prints. KindTitle is set first because the menu handlers that use
// printDetailByKind read it later.
void frmDataImport::cmdUpload_4_Click() {
  KindTitle = listTextOrZero();
  const QString date = dates::isoDate(ui_.dtpReportDate1->date());
  switch (UploadKind) {
    case 10:
      ui::OpenMainReport(ui::ReportPath(QStringLiteral("UploadedDataDetailed_PAYROLL.rpt")),
                         {date, app::Company, KindTitle, QString::number(UploadKind)});
      ui::ShowReportViewer(true, KindTitle, false, QString(), QString(), 100, false, {});
      return;
    case 4:
    case 20:
    case 15:
      // The entry chosen prints; closing the menu prints nothing.
      ui_.mnuCollection->popup(QCursor::pos());
      return;
    case 1:
    case 19:
    case 2:
      // popup returns at once without waiting for a choice, so nothing may be printed after it
      // here.
      ui_.mnuRevenue->popup(QCursor::pos());
      return;
    case 11:
    case 13:
    case 14: {
      {
        // The pointer is back to normal once the report is filled.
        forms::Hourglass busy;
        ui::OpenMainReport(ui::ReportPath(UploadKind == 11 ? QStringLiteral("UploadedDataDetailedCOS.rpt")
                                                           : QStringLiteral("UploadedDataDetailedStockIssuance.rpt")),
                           {date, app::Company, KindTitle, QString(), date});
      }
      ui::ShowReportViewer(true, KindTitle, false, QString(), QString(), 100, false, {});
      return;
    }
    case 21:
      ui::OpenMainReport(ui::ReportPath(QStringLiteral("UploadedDataDetailedReadersFee.rpt")),
                         {date, app::Company, KindTitle, kMode});
      ui::ShowReportViewer(false, KindTitle, false, QString(), QString(), 100, false, {});
      return;
    // Of the kinds EnablePrintDetails allows, just kind 7 arrives here.
    default:
      printDetailByKind(QStringLiteral("UploadedDataDetailedDiscount.rpt"), false);
  }
}

// Shared by the detail reports that take kind, day, company, title and mode in this order.
// groupTree goes to the viewer as its first argument. KindTitle must already be set, which
// cmdUpload_4_Click does.
void frmDataImport::printDetailByKind(const QString& file, bool groupTree) {
  ui::OpenMainReport(ui::ReportPath(file), {QString::number(UploadKind), dates::isoDate(ui_.dtpReportDate1->date()),
                                            app::Company, KindTitle, kMode});
  ui::ShowReportViewer(groupTree, KindTitle, false, QString(), QString(), 100, false, {});
}

void frmDataImport::mnuCollectionReceipt_Click() {
  printDetailByKind(QStringLiteral("UploadedDataDetailedDiscount_byDocument.rpt"), false);
}

void frmDataImport::mnuCollectionAccount_Click() {
  // Captioned with the list text; the viewer also exports the listing's
  // rows to CSV.
  const QString listText = ui_.cmbParameters->currentText();
  const QString kind = QString::number(UploadKind);
  // Takes the day first and the kind last, unlike printDetailByKind, so it cannot go through that
  // method.
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("UploadedDataDetailed_Ver4.rpt")),
                     {dates::isoDate(ui_.dtpReportDate1->date()), app::Company, listText, QString(), kind});
  // The export runs its own procedure with the kind as its one argument, and names Debit and
  // Credit as columns.
  ui::ShowReportViewer(true, listText, false, QString(), QString(), 100, true,
                       reports::ExportQuery::call(QStringLiteral("sp_UploadReportDetail"), {kind},
                                                  {QStringLiteral("Debit"), QStringLiteral("Credit")}));
}

void frmDataImport::mnuRevenuePatient_Click() {
  printDetailByKind(QStringLiteral("UploadedDataDetailedDiscount_byPatient.rpt"), false);
}

// Opens with the group tree on, unlike the listings by patient and by receipt.
void frmDataImport::mnuRevenueAccount_Click() {
  printDetailByKind(QStringLiteral("UploadedDataDetailedDiscount_byAccount.rpt"), true);
}

}  // namespace orv::hospital::upload
