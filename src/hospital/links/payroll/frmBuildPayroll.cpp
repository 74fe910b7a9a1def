/*
 * Runs the payroll link window, whose three tabs edit payroll codes, departments and payable
 * names. Each fill reads the stored records first, then the rows to show, and keeps both, so that
 * a save can hand over what was loaded along with the changes. Edits stay in the grids until the
 * tab's own Save. Code edits are tracked by a mark on the row, those of the other two tabs by
 * comparing the grid with the loaded values. Leaving a changed tab, or changing the search of the
 * department or payable tab, asks first and then refills from the database.
 */
#include "hospital/links/payroll/frmBuildPayroll.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/module1.h"
#include "hospital/links/payroll/frmBuildPayroll_2.h"
#include "masters/accounts/clsCostCenter.h"
#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "ui/ctlGrid.h"
#include "ui/modReports.h"

namespace orv::hospital {
namespace {

// The order must match the header labels in buildControls and the string list in FillGrdPP, since
// cells are read and written by these numbers.
enum PayrollCodeColumn { pcCode, pcDescription, pcAccount, pcTitle, pcRule, pcDept, pcDeptName };
// Kept on column 0 of a row; true means the row has an edit not yet saved.
constexpr int kPayrollMarkRole = Qt::UserRole + 9;
const QString kPayrollTitle = QStringLiteral("Payroll Link");
const QString kSeeChanges = QStringLiteral("Close the window and open it again to see the changes.");

QIcon payrollMark() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(QColor(30, 90, 200), 2));
  p.drawLine(3, 13, 13, 3);
  p.drawLine(2, 14, 5, 14);
  return QIcon(pm);
}

// Sets the flag and the icon together. The flag is what IsMarked and the save go by; the icon
// merely shows it, so a row marked in any other way would look different from what gets saved.
void setPayrollMark(QTreeWidgetItem* item, bool on) {
  item->setData(0, kPayrollMarkRole, on);
  item->setIcon(0, on ? payrollMark() : QIcon());
}

}  // namespace

// A null item counts as unmarked, and so does an item whose flag was not yet set, because an
// invalid QVariant converts to false.
bool frmBuildPayroll::IsMarked(const QTreeWidgetItem* item) { return item && item->data(0, kPayrollMarkRole).toBool(); }

// On a loaded window the tab change goes through tabAcct_Click, so unsaved edits on the tab being
// left still raise the question. Otherwise the wish is kept in nextTab_ for the next Form_Load,
// which uses it once and sets it back to the codes tab.
void frmBuildPayroll::Show_PayableName_Tab() {
  if (IsLoaded()) ui_.tabAcct->setCurrentIndex(tabPayables);
  else nextTab_ = tabPayables;
}

// Builds the controls and connects the handlers, but loads no data; Form_Load does that
// afterwards. The widget passed in must be a QDialog, as it is cast to one without a check.
void frmBuildPayroll::buildControls(QWidget* w) {
  ui_ = {};
  shownTab_ = tabCodes;
  w->setWindowTitle(QStringLiteral("Payroll Codes"));
  w->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  w->resize(900, 560);
  auto* layout = new QVBoxLayout(w);
  auto* heading = forms::NewControl<QLabel>(w, "lblSTitle");
  heading->setText(QStringLiteral("Payroll Link Maintenance"));
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  heading->setFont(big);
  layout->addWidget(heading);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  ui_.tabAcct = forms::NewControl<QTabWidget>(w, "tabAcct");
  body->addWidget(ui_.tabAcct, 1);

  // Puts one tab together from controls made beforehand; the layouts move them from the window to
  // the page. The page calls below must stay in the order of the tab constants, because the tab
  // index is compared directly with tabCodes, tabDepartments and tabPayables.
  const auto page = [&](const QString& caption, QWidget* list, QPushButton* save, QPushButton* remove, QLineEdit* search) {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search"), p));
    top->addWidget(search, 1);
    v->addLayout(top);
    v->addWidget(list, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(remove);
    v->addLayout(bottom);
    ui_.tabAcct->addTab(p, caption);
  };
  ui_.grdPPcode = forms::NewControl<QTreeWidget>(w, "grdPPcode");
  ui_.grdPPcode->setRootIsDecorated(false);
  ui_.grdPPcode->setUniformRowHeights(true);
  ui_.grdPPcode->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Acctg. Code"),
                                  QStringLiteral("Acctg. Description"), QStringLiteral("Use Departments"),
                                  QStringLiteral("Dept Code"), QStringLiteral("Dept Desc")});
  ui_.grdPPcode->setColumnWidth(pcCode, 90);
  ui_.grdPPcode->setColumnWidth(pcDescription, 260);
  ui_.grdPPcode->setColumnWidth(pcAccount, 90);
  // The rule and the department are not shown, but the row carries them from the load to the link
  // dialog and on to the save.
  for (int c : {pcRule, pcDept, pcDeptName}) ui_.grdPPcode->setColumnHidden(c, true);
  // A tree's header ignores clicks unless told otherwise, and sorting depends on its
  // sectionClicked signal.
  ui_.grdPPcode->header()->setSectionsClickable(true);
  ui_.cmdPsave = forms::NewButton(w, "cmdPsave", QStringLiteral("Save"));
  ui_.cmdRemRowCode = forms::NewButton(w, "cmdRemRowCode", QStringLiteral("Remove Row"));
  ui_.cmdRemRowCode->setEnabled(false);
  ui_.txtPsearch = forms::NewControl<QLineEdit>(w, "txtPsearch");
  page(QStringLiteral("Payroll Codes"), ui_.grdPPcode, ui_.cmdPsave, ui_.cmdRemRowCode, ui_.txtPsearch);

  ui_.grdPDcode = forms::NewControl<ui::ctlGrid>(w, "grdPDcode");
  ui_.cmdSavePD = forms::NewButton(w, "cmdSavePD", QStringLiteral("Save"));
  ui_.cmdDelPD = forms::NewButton(w, "cmdDelPD", QStringLiteral("Remove Row"));
  ui_.txtDsearch = forms::NewControl<QLineEdit>(w, "txtDsearch");
  page(QStringLiteral("Department Codes"), ui_.grdPDcode, ui_.cmdSavePD, ui_.cmdDelPD, ui_.txtDsearch);

  ui_.grdPNcode = forms::NewControl<ui::ctlGrid>(w, "grdPNcode");
  ui_.cmdPN = forms::NewButton(w, "cmdPN", QStringLiteral("&Save"));
  ui_.cmdDelPN = forms::NewButton(w, "cmdDelPN", QStringLiteral("&Remove Row"));
  ui_.txtNsearch = forms::NewControl<QLineEdit>(w, "txtNsearch");
  page(QStringLiteral("Payable Names"), ui_.grdPNcode, ui_.cmdPN, ui_.cmdDelPN, ui_.txtNsearch);

  // The command column: "&Close" (Esc), "&Print" (the tab's report); the
  // others have nothing to do here.
  auto* side = new QVBoxLayout;
  const char* names[] = {"cmdOption(0)", "cmdOption(1)", "cmdOption(2)", "cmdOption(3)", "cmdOption(4)"};
  const QString captions[] = {QStringLiteral("&Close"), QStringLiteral("&Add"), QStringLiteral("&Delete"),
                              QStringLiteral("&Print"), QStringLiteral("&Help")};
  // This is the order from top to bottom, with Close last; the index in cmdOption stays the
  // button's number and not its position.
  for (int o : {1, 2, 3, 4, 0}) {
    ui_.cmdOption[o] = forms::NewButton(w, names[o], captions[o]);
    side->addWidget(ui_.cmdOption[o]);
  }
  for (int o : {1, 2, 4}) ui_.cmdOption[o]->setEnabled(false);
  side->addStretch();
  body->addLayout(side);

  auto* dialog = static_cast<QDialog*>(w);
  on(ui_.cmdOption[0], &QPushButton::clicked, QStringLiteral("cmdOption_0_Click"), [dialog] { dialog->reject(); });
  on(ui_.cmdOption[3], &QPushButton::clicked, QStringLiteral("cmdOption_3_Click"), [this] { cmdOption_3_Click(); });
  // Connected after the pages are added: QTabWidget already emits currentChanged for the first
  // page, which would otherwise start a fill while the window is half built.
  on(ui_.tabAcct, &QTabWidget::currentChanged, QStringLiteral("tabAcct_Click"), [this] { tabAcct_Click(ui_.tabAcct->currentIndex()); });
  on(ui_.txtNsearch, &QLineEdit::textChanged, QStringLiteral("txtNsearch_Change"), [this] { searchChanged(tabPayables); });
  on(ui_.txtDsearch, &QLineEdit::textChanged, QStringLiteral("txtDsearch_Change"), [this] { searchChanged(tabDepartments); });
  on(ui_.txtPsearch, &QLineEdit::textChanged, QStringLiteral("txtPsearch_Change"), [this] { txtPsearch_Change(); });
  on(ui_.cmdPN, &QPushButton::clicked, QStringLiteral("cmdPN_Click"), [this] { cmdPN_Click(); });
  // Row 0 holds the headers, so a current row of 0 is raised to 1 and the headers stay. The
  // removal reaches the database with Save, where the missing row shows up in the comparison.
  on(ui_.cmdDelPN, &QPushButton::clicked, QStringLiteral("cmdDelPN_Click"),
     [this] { ui_.grdPNcode->RemoveRow(std::max<qint16>(1, ui_.grdPNcode->Row())); });
  on(ui_.grdPDcode, &ui::ctlGrid::ValidateEntry, QStringLiteral("grdPDcode_ValidateEntry"),
     [this](bool& cancel) { grdPDcode_ValidateEntry(cancel); });
  on(ui_.cmdSavePD, &QPushButton::clicked, QStringLiteral("cmdSavePD_Click"), [this] { cmdSavePD_Click(); });
  on(ui_.cmdDelPD, &QPushButton::clicked, QStringLiteral("cmdDelPD_Click"), [this] { cmdDelPD_Click(); });
  on(ui_.grdPPcode, &QTreeWidget::itemDoubleClicked, QStringLiteral("grdPPcode_DblClick"), [this] {
    QTreeWidgetItem* item = ui_.grdPPcode->currentItem();
    if (item && item->isSelected()) DisplayEntry(item);
  });
  // Connected directly because the handler needs the clicked column; RunHandler is therefore
  // called here by hand. With the window as context, the connection ends when the window is
  // destroyed.
  QObject::connect(ui_.grdPPcode->header(), &QHeaderView::sectionClicked, w, [this](int c) {
    forms::RunHandler(name(), QStringLiteral("grdPPcode_ColumnClick"), [&] { grdPPcode_ColumnClick(c); });
  });
  on(ui_.cmdPsave, &QPushButton::clicked, QStringLiteral("cmdPsave_Click"), [this] { cmdPsave_Click(); });
}

// The grids get their columns before they are filled, and the sort state is reset before
// FillGrdPP, which would otherwise apply the sort of the last time the window was open. Clearing
// the loaded rows matters too: a fill that finds nothing shows the rows kept from before.
void frmBuildPayroll::Form_Load() {
  InitgrdPDCode();
  InitgrdPNCode();
  for (QString& s : searchKept_) s.clear();
  sortColumn_ = 0;
  sortOrder_ = 0;
  sorted_ = false;
  payablesLoaded_.clear();
  departmentsLoaded_.clear();
  departmentRows_.clear();
  FillGrdPP();
  FillGrdPD();
  FillGrdPN();
  const int tab = nextTab_;
  nextTab_ = tabCodes;
  {
    // All three tabs have just been filled, so the signal is held back; tabAcct_Click would fill
    // the chosen one a second time. That is also why shownTab_ and the button states are set by
    // hand below.
    const QSignalBlocker block(ui_.tabAcct);
    ui_.tabAcct->setCurrentIndex(tab);
  }
  shownTab_ = tab;
  setOptionStates();
}

// Starts with the header row and one blank row. Column 0 is a narrow margin, so the data begins at
// column 1.
void frmBuildPayroll::InitgrdPDCode() {
  ui::ctlGrid* g = ui_.grdPDcode;
  g->Cols(5);
  g->Rows(2);
  const int widths[] = {100, 1000, 4000, 1200, 4500};
  const char* headers[] = {"", "Dept Code", "Description", "Cost Center", "Description"};
  for (qint16 c = 0; c < 5; ++c) {
    g->SetColWidth(c, qint16(widths[c]));
    g->SetText(0, c, QString::fromLatin1(headers[c]));
    // The cost center alone can be typed; its description beside it is filled in by
    // grdPDcode_ValidateEntry.
    g->SetColumnLock(c, c != 3);
  }
  g->SetColumnFilter(3, 0);
}

void frmBuildPayroll::InitgrdPNCode() {
  ui::ctlGrid* g = ui_.grdPNcode;
  g->Cols(3);
  g->Rows(2);
  const int widths[] = {100, 1300, 4000};
  const char* headers[] = {"", "Dept Code", "Description"};
  for (qint16 c = 0; c < 3; ++c) {
    g->SetColWidth(c, qint16(widths[c]));
    g->SetText(0, c, QString::fromLatin1(headers[c]));
  }
  g->SetColumnFilter(1, 1);
  g->SetColumnFilter(2, 1);
}

// Replaces all rows, and with them any marks and unsaved edits.
void frmBuildPayroll::FillGrdPP() {
  forms::Hourglass busy;
  ui_.grdPPcode->clear();
  // What is stored is read before what is shown: a save by another user in
  // between is then refused rather than lost.
  codesStored_ = payrollCodeLinks(db::DBConnection(), kSeeChanges);
  // The records just read are newer than those kept from earlier saves, which loadedLink would
  // otherwise prefer.
  savedLinks_.clear();
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_Payroll_LoadCodes"), {QString()});
  QList<QTreeWidgetItem*> items;
  for (; !rs.Eof(); rs.MoveNext()) {
    auto* item = new QTreeWidgetItem(
        QStringList{rs.Text(QStringLiteral("ppCode")), app::ATrim(rs.Text(QStringLiteral("pDescription"))),
                    rs.Text(QStringLiteral("aCode")), app::ATrim(rs.Text(QStringLiteral("ADescription"))),
                    QString::number(rs.Int(QStringLiteral("Subsidiary"))), rs.Text(QStringLiteral("DefaultDept")),
                    rs.Text(QStringLiteral("DefaultDeptDesc"))});
    setPayrollMark(item, false);
    items << item;
  }
  ui_.grdPPcode->addTopLevelItems(items);
  // The rows arrive in code order, so a sort chosen by the user has to be applied again.
  if (sorted_) sortCodes();
}

void frmBuildPayroll::sortCodes() {
  ui_.grdPPcode->sortItems(sortColumn_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// A search that finds nothing shows the rows as last filled: the grid as it
// was, without the edits the user chose to drop when the search changed.
void frmBuildPayroll::FillGrdPD(bool emptied) {
  // With emptied set, as after a save, no match clears the grid, since the kept rows would still
  // show the cost centers from before the save.
  const QString search = app::ATrim(ui_.txtDsearch->text());
  database::LoadedRecords stored = departmentLinksLoaded(db::DBConnection(), kSeeChanges);
  db::Recordset rs = db::DBConnection().Call(QStringLiteral("sp_Payroll_LoadDept"), {search});
  // Noted even when nothing is found, because this is the text searchChanged puts back if the user
  // declines to drop the edits.
  searchKept_[tabDepartments] = ui_.txtDsearch->text();
  if (!rs.Eof() || emptied) {
    departmentRows_.clear();
    departmentsLoaded_.clear();
    departmentsStored_ = stored;
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    departmentRows_ << QStringList{rs.Text(QStringLiteral("pdCode")), rs.Text(QStringLiteral("PDept")),
                                   rs.Text(QStringLiteral("aCode")), rs.Text(QStringLiteral("aDept"))};
    departmentsLoaded_.insert(rs.Text(QStringLiteral("pdCode")), rs.Text(QStringLiteral("aCode")));
  }
  ui::ctlGrid* g = ui_.grdPDcode;
  // Shrinking to one data row drops the old rows, and that row is then blanked. The grid keeps at
  // least one data row: 8 departments give 9 rows with the header, none give 2.
  g->Rows(2);
  for (qint16 col = 1; col < 5; ++col) g->SetText(1, col, QString());
  g->Rows(qint16(std::max<qsizetype>(1, departmentRows_.size()) + 1));
  for (qsizetype i = 0; i < departmentRows_.size(); ++i)
    for (qint16 col = 1; col < 5; ++col) g->SetText(qint16(i + 1), col, departmentRows_[i].value(col - 1));
}

// Works like FillGrdPD: the stored records are read before the rows, and a search without a match
// leaves the last loaded names in place unless emptied is set. The loaded list is also the base
// that later edits are compared with.
void frmBuildPayroll::FillGrdPN(bool emptied) {
  const QString search = app::ATrim(ui_.txtNsearch->text());
  db::Connection& c = db::DBConnection();
  database::LoadedRecords stored = payableNamesLoaded(c, kSeeChanges);
  db::Recordset rs = c.OpenRecordset(
      QStringLiteral("SELECT PPNameCode, PPDescription FROM payroll_payableName WHERE ") +
          c.dialect().startsWith(QStringLiteral("PPDescription")) + QStringLiteral(" ORDER BY PPDescription, PPNameCode"),
      db::Params{db::Dialect::startsWithPattern(search)});
  searchKept_[tabPayables] = ui_.txtNsearch->text();
  if (!rs.Eof() || emptied) {
    payablesLoaded_.clear();
    payablesStored_ = stored;
  }
  for (; !rs.Eof(); rs.MoveNext())
    payablesLoaded_ << PayableName{rs.Text(QStringLiteral("PPNameCode")), rs.Text(QStringLiteral("PPDescription"))};
  ui::ctlGrid* g = ui_.grdPNcode;
  g->Rows(2);
  g->SetText(1, 1, QString());
  g->SetText(1, 2, QString());
  g->Rows(qint16(std::max<qsizetype>(1, payablesLoaded_.size()) + 1));
  for (qsizetype i = 0; i < payablesLoaded_.size(); ++i) {
    g->SetText(qint16(i + 1), 1, payablesLoaded_[i].code);
    g->SetText(qint16(i + 1), 2, payablesLoaded_[i].description);
  }
}

// Rows blank in both columns are left out, such as the spare row of an empty grid. A row with just
// one of the two filled is passed on as it stands.
QList<PayableName> frmBuildPayroll::payableRows() const {
  QList<PayableName> out;
  for (qint16 r = 1; r < ui_.grdPNcode->Rows(); ++r) {
    const QString code = ui_.grdPNcode->GetText(r, 1);
    const QString description = ui_.grdPNcode->GetText(r, 2);
    if (code.trimmed().isEmpty() && description.trimmed().isEmpty()) continue;
    out << PayableName{code, description};
  }
  return out;
}

// Lists the rows whose cost center differs from the loaded one, ignoring spaces around it. With
// "LAB" loaded, "LAB " is no change, while an empty cell is one and goes out with an empty center.
// Each entry takes along the stored record it was loaded from.
QList<DepartmentLink> frmBuildPayroll::departmentChanges() const {
  QList<DepartmentLink> out;
  for (qint16 r = 1; r < ui_.grdPDcode->Rows(); ++r) {
    const QString code = ui_.grdPDcode->GetText(r, 1);
    if (code.trimmed().isEmpty() || !departmentsLoaded_.contains(code)) continue;
    const QString center = ui_.grdPDcode->GetText(r, 3).trimmed();
    if (center == departmentsLoaded_.value(code).trimmed()) continue;
    out << DepartmentLink{code, ui_.grdPDcode->GetText(r, 2), center, ui_.grdPDcode->GetText(r, 4),
                          departmentsStored_.of({code})};
  }
  return out;
}

// The codes tab goes by its marks, so a link confirmed in the dialog counts as changed even if its
// values are the same. The other tabs compare values, so an edit typed back to the loaded value
// counts as none.
bool frmBuildPayroll::tabChanged(int tab) const {
  switch (tab) {
    case tabCodes:
      for (int i = 0; i < ui_.grdPPcode->topLevelItemCount(); ++i)
        if (IsMarked(ui_.grdPPcode->topLevelItem(i))) return true;
      return false;
    case tabDepartments:
      return !departmentChanges().isEmpty();
    default:
      return !payableNameChanges(payablesLoaded_, payableRows()).isEmpty();
  }
}

// Yes means the edits are dropped. No is the default button, so pressing Enter keeps them.
bool frmBuildPayroll::confirmDiscard() {
  return forms::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                       forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) == forms::vbYes;
}

// By the time the signal arrives the tab has already switched, while shownTab_ still names the one
// left; that is the tab checked for edits. Dropped edits remain in its grid for now and go when it
// is entered again, since entering a tab refills it.
void frmBuildPayroll::tabAcct_Click(int index) {
  if (switching_) return;
  if (tabChanged(shownTab_) && !confirmDiscard()) {
    // No: back to the tab left, its edits as they were.
    switching_ = true;
    // Going back emits the signal again; switching_ makes that inner call return at once instead
    // of asking a second time.
    ui_.tabAcct->setCurrentIndex(shownTab_);
    switching_ = false;
    return;
  }
  shownTab_ = index;
  if (index == tabCodes) FillGrdPP();
  else if (index == tabDepartments) FillGrdPD();
  else FillGrdPN();
  setOptionStates();
}

// Runs on every change of the text, so each typed letter queries again. When the user declines,
// the box gets back the text of the last fill, and switching_ keeps that from starting another
// search.
void frmBuildPayroll::searchChanged(int tab) {
  if (switching_) return;
  QLineEdit* box = tab == tabDepartments ? ui_.txtDsearch : ui_.txtNsearch;
  if (tabChanged(tab) && !confirmDiscard()) {
    switching_ = true;
    box->setText(searchKept_[tab]);
    switching_ = false;
    return;
  }
  if (tab == tabDepartments) FillGrdPD();
  else FillGrdPN();
}

// Payable names have no report; cmdOption_3_Click returns without one for that tab.
void frmBuildPayroll::setOptionStates() { ui_.cmdOption[3]->setEnabled(shownTab_ != tabPayables); }

// Moves to a row instead of filtering, so edits are not at risk and no question is asked. The
// first description that begins with the text wins, in the order shown: with the demo codes in
// code order, "pag" stops at HDMF and not at PIER. Without a match the selection stays.
void frmBuildPayroll::txtPsearch_Change() {
  const QString text = ui_.txtPsearch->text();
  if (text.isEmpty()) return;
  for (int i = 0; i < ui_.grdPPcode->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.grdPPcode->topLevelItem(i);
    if (!item->text(pcDescription).startsWith(text, Qt::CaseInsensitive)) continue;
    ui_.grdPPcode->setCurrentItem(item);
    ui_.grdPPcode->scrollToItem(item);
    return;
  }
}

// The dialog works on a copy of the row, which is written back when it returns 1; any other result
// leaves the row alone. Nothing is stored here: the mark tells cmdPsave_Click to save the row.
void frmBuildPayroll::DisplayEntry(QTreeWidgetItem* item) {
  PayrollCodeLink link{item->text(pcCode),
                       item->text(pcDescription),
                       item->text(pcAccount),
                       item->text(pcTitle),
                       int(app::Value(item->text(pcRule)).toDouble()),
                       item->text(pcDept),
                       item->text(pcDeptName)};
  if (forms::instance<frmBuildPayroll_2>().ShowDialog(link, window()) != 1) return;
  setPayrollMark(item, true);
  item->setText(pcAccount, link.account);
  item->setText(pcTitle, link.accountName);
  item->setText(pcRule, QString::number(link.rule));
  item->setText(pcDept, link.department);
  item->setText(pcDeptName, link.departmentName);
}

// A code's link as loaded, or as this window last saved it.
database::LoadedRecord frmBuildPayroll::loadedLink(const QString& code) const {
  // A save does not refill the codes grid, so codesStored_ is out of date for the codes just
  // saved. Their newer records are looked up first, under the same trimmed, lower-case key that
  // cmdPsave_Click uses; without them a second save would be compared with the old state.
  const auto saved = savedLinks_.constFind(code.trimmed().toLower());
  return saved != savedLinks_.cend() ? *saved : codesStored_.of({code});
}

void frmBuildPayroll::grdPPcode_ColumnClick(int column) {
  sortColumn_ = column;
  // The direction flips on every click, whichever column is clicked. It starts at 0 after loading,
  // so the first click makes it 1 and sorts descending.
  sortOrder_ = 1 - sortOrder_;
  sorted_ = true;
  sortCodes();
}

// Saves the marked rows in one call, each with the record it was loaded from or last saved as.
void frmBuildPayroll::cmdPsave_Click() {
  QList<PayrollCodeLink> links;
  QList<QTreeWidgetItem*> marked;
  for (int i = 0; i < ui_.grdPPcode->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ui_.grdPPcode->topLevelItem(i);
    if (!IsMarked(item)) continue;
    marked << item;
    links << PayrollCodeLink{item->text(pcCode),  item->text(pcDescription), item->text(pcAccount),
                             item->text(pcTitle), item->text(pcRule).toInt(), item->text(pcDept),
                             item->text(pcDeptName), loadedLink(item->text(pcCode))};
  }
  {
    forms::Hourglass busy;
    const QList<database::LoadedRecord> saved = savePayrollCodeLinks(db::DBConnection(), links);
    // Relies on the save returning one record per link in the same order.
    for (qsizetype i = 0; i < links.size(); ++i) savedLinks_.insert(links[i].code.trimmed().toLower(), saved[i]);
  }
  // Reached after the save has returned; if it throws, the marks stay and the rows can be saved
  // again.
  for (QTreeWidgetItem* item : marked) setPayrollMark(item, false);
  forms::MsgBox(QStringLiteral("Payroll Code Link successfully saved..."), forms::vbExclamation, kPayrollTitle);
}

// Checks the cost center column and lets the others pass. A code that fails is refused through
// cancel; one that passes is replaced by the code as the cost center object gives it, with its
// description put in column 4.
void frmBuildPayroll::grdPDcode_ValidateEntry(bool& cancel) {
  ui::ctlGrid* g = ui_.grdPDcode;
  if (g->Col() != 3) return;
  masters::clsCostCenter cc;
  if (!cc.Validate(g->TextEntry())) {
    cancel = true;
    return;
  }
  g->TextEntry(cc.Code());
  g->SetText(g->Row(), 4, cc.Description());
}

// Unlinks the department instead of removing its row: the empty cost center differs from the
// loaded one, so departmentChanges picks it up at the next save.
void frmBuildPayroll::cmdDelPD_Click() {
  ui::ctlGrid* g = ui_.grdPDcode;
  const qint16 r = g->Row();
  if (r < 1 || r >= g->Rows()) return;
  g->SetText(r, 3, QString());
  g->SetText(r, 4, QString());
}

void frmBuildPayroll::cmdSavePD_Click() {
  {
    // The inner block ends the hourglass before the message box waits for the user.
    forms::Hourglass busy;
    saveDepartmentLinks(db::DBConnection(), departmentChanges());
  }
  forms::MsgBox(QStringLiteral("Payroll Department Link successfully saved..."), forms::vbExclamation, kPayrollTitle);
  // Reloading makes the saved values the new base for comparison, so the tab no longer counts as
  // changed.
  FillGrdPD(true);
}

void frmBuildPayroll::cmdPN_Click() {
  {
    forms::Hourglass busy;
    PayableNameChanges changes = payableNameChanges(payablesLoaded_, payableRows());
    // The comparison itself knows nothing of the stored records, so they are added here before the
    // save.
    changes.loaded = payablesStored_;
    savePayableNames(db::DBConnection(), changes);
  }
  forms::MsgBox(QStringLiteral("Payable Names successfully saved..."), forms::vbExclamation, kPayrollTitle);
  // A renamed payable may no longer match the search; the grid then shows what matches now, even
  // if that is nothing.
  FillGrdPN(true);
}

void frmBuildPayroll::cmdOption_3_Click() {
  QString file;
  if (shownTab_ == tabCodes) file = QStringLiteral("ReportPayrollCodes.rpt");
  else if (shownTab_ == tabDepartments) file = QStringLiteral("ReportPayrollDepartments.rpt");
  else return;
  ui::OpenMainReport(ui::ReportPath(file), {QString()});
  ui::ShowReportViewer(false, QString(), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::hospital
