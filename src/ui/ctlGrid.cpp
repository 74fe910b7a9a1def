#include "ui/ctlGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolTip>

#include "platform/forms/Fields.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "ui/AmountEntry.h"

namespace orv::ui {
namespace {

constexpr int kEnter = 13;
constexpr int kFixed = 1;  // fixed rows and columns: the heading row, the label column
constexpr int kInvalidValue = errInvalidPropertyValue;
constexpr int kSubscript = errSubscriptOutOfRange;

[[noreturn]] void invalid(int number, const QString& what) {
  throw AppError(number, QStringLiteral("Orvanta.ctlGrid"),
                 number == kSubscript ? QStringLiteral("Subscript out of range (%1)").arg(what)
                                      : QStringLiteral("Invalid property value (%1)").arg(what));
}

int toPixels(int twips) { return (twips + ctlGrid::kTwipsPerPixel / 2) / ctlGrid::kTwipsPerPixel; }

QColor fromColorValue(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A date as the user types it in a date column: M/d/yyyy, M/d/yy, yyyy/M/d
// or M/d (this year). Two-digit years 00-29 are 20xx, 30-99 19xx.
QDate typedDate(const QString& text) {
  const QStringList p = text.trimmed().split(u'/');
  if (p.size() < 2 || p.size() > 3) return {};
  QList<int> n;
  for (const QString& s : p) {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || s.isEmpty() || s.size() > 4) return {};
    n << v;
  }
  if (p.size() == 2) return QDate(runtime::today().year(), n[0], n[1]);
  if (p[0].size() == 4) return QDate(n[0], n[1], n[2]);
  int year = n[2];
  if (p[2].size() <= 2) year += year < 30 ? 2000 : 1900;
  else if (p[2].size() != 4) return {};
  return QDate(year, n[0], n[1]);
}

// An amount as a number or money column shows it: thousands commas and two
// decimals, up to four when it has them; text that is no number as it is.
QString amountText(const QString& text) {
  if (text.trimmed().isEmpty()) return text;
  try {
    return Currency::parse(text).format(QStringLiteral("#,##0.00##"));
  } catch (const AppError&) {
    return text;
  }
}

// Focus that goes to another window or a menu and comes back.
bool returning(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }

// Tab with no Shift, Ctrl or Alt: it reaches a widget's focus chain before
// its key handler.
bool isPlainTab(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const auto* k = static_cast<QKeyEvent*>(e);
  return k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// Internal focus moves (hiding the box, handing the focus to the grid) are
// not user moves: they run no validation and no focus handling.
class ctlGrid::Quiet {
 public:
  explicit Quiet(ctlGrid* g) : g_(g) { ++g_->quiet_; }
  ~Quiet() { --g_->quiet_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  ctlGrid* g_;
};

class ctlGrid::GridView : public QTableWidget {
 public:
  explicit GridView(ctlGrid* owner) : QTableWidget(owner), owner_(owner) {}
  // The width the column's heading and shown cells need.
  int neededWidth(int column) const {
    return std::max(horizontalHeader()->sectionSizeHint(column), sizeHintForColumn(column));
  }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QTableWidget::focusInEvent(e);
    // Coming back from a message box or another window is no new arrival,
    // except the very first time the grid gets the focus.
    if (owner_->quiet_ || (returning(e->reason()) && !owner_->firstEntry_)) return;
    owner_->gridFocusIn();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QTableWidget::focusOutEvent(e);
    if (!owner_->quiet_ && !returning(e->reason())) owner_->gridFocusOut();
  }
  void mousePressEvent(QMouseEvent* e) override {
    // A click that tried to take the focus from a refused entry goes nowhere.
    if (owner_->clickRefused()) {
      e->accept();
      return;
    }
    QTableWidget::mousePressEvent(e);
    owner_->gridClicked();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    // No drag selection: the current cell stays under the entry box.
    const QModelIndex i = indexAt(e->position().toPoint());
    setToolTip(i.isValid() ? owner_->GetText(qint16(i.row() + kFixed), qint16(i.column() + kFixed)) : QString());
  }
  bool viewportEvent(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* he = static_cast<QHelpEvent*>(e);
      if (toolTip().isEmpty()) QToolTip::hideText();
      else QToolTip::showText(he->globalPos(), toolTip(), viewport());
      return true;
    }
    return QTableWidget::viewportEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override { owner_->gridKeyPressed(e); }
  bool event(QEvent* e) override {
    // On a cell without its entry box (one that takes no typing), Tab goes
    // on to the next cell as it does from the box.
    if (isPlainTab(e) && owner_->tabStaysInGrid()) {
      e->accept();
      owner_->gridTabPressed();
      return true;
    }
    return QTableWidget::event(e);
  }

 public:
  void baseKeyPress(QKeyEvent* e) { QTableWidget::keyPressEvent(e); }

 private:
  ctlGrid* owner_;
};

class ctlGrid::EntryBox : public QLineEdit {
 public:
  explicit EntryBox(ctlGrid* owner) : QLineEdit(owner), owner_(owner) {}
  void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

 protected:
  bool event(QEvent* e) override {
    // Tab reaches the widget's focus chain before its key handler.
    if (isPlainTab(e) && owner_->tabStaysInGrid()) {
      e->accept();
      owner_->tabPressed();
      return true;
    }
    return QLineEdit::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    bool handled = false;
    owner_->entryKeyPressed(e, handled);
    if (!handled) QLineEdit::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    if (!owner_->quiet_ && !returning(e->reason())) owner_->entryFocusIn();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (!owner_->quiet_) owner_->entryFocusOut(e->reason());
  }

 private:
  ctlGrid* owner_;
};

ctlGrid::ctlGrid(QWidget* parent) : QWidget(parent) {
  grid_ = new GridView(this);
  grid_->setObjectName(QStringLiteral("grdGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setTabKeyNavigation(false);
  grid_->setMouseTracking(true);
  grid_->setWordWrap(false);
  grid_->horizontalHeader()->setSectionsClickable(false);
  grid_->verticalHeader()->setSectionsClickable(false);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setCornerButtonEnabled(false);

  entry_ = new EntryBox(this);
  entry_->setObjectName(QStringLiteral("txtEntry"));
  entry_->setFrame(false);
  entry_->hide();
  // Whether the box opened by a click, a double-click or a key, what is
  // typed replaces the cell's text.
  forms::WholeTextOnEntry(entry_);

  button_ = new QPushButton(QStringLiteral("..."), this);
  button_->setObjectName(QStringLiteral("cmdEntry"));
  // The box keeps the focus (and its text) while the host browses.
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setFixedWidth(22);
  button_->hide();

  connect(button_, &QPushButton::clicked, this, [this] { browseClicked(); });
  connect(entry_, &QLineEdit::textChanged, this, [this] {
    const int filter = filter_.value(Col());
    if (entry_->isVisible() && (filter == 2 || filter == 3)) markAmountText(entry_);
  });
  // The user scrolls (bar or wheel) while typing: the entry is accepted
  // first, and a refused one keeps the grid where it was. Any scroll then
  // hides the box, which no longer sits over its cell.
  for (QScrollBar* bar : {grid_->verticalScrollBar(), grid_->horizontalScrollBar()}) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar] {
      if (!acceptInPlace()) bar->setSliderPosition(bar->value());
    });
    connect(bar, &QScrollBar::valueChanged, this, [this] { hideEntry(); });
  }

  setFocusProxy(grid_);
  Cols(2);
  Rows(2);
  qApp->installEventFilter(this);
}

ctlGrid::~ctlGrid() {
  qApp->removeEventFilter(this);
  // Focus moves while the parts go are no user's.
  ++quiet_;
  delete entry_;
  delete button_;
  delete grid_;
}

void ctlGrid::FitColumnsInView() {
  // Each shown column as set, or wider for its heading and its widest cell;
  // none is narrowed to keep the last ones in view: the grid scrolls sideways.
  for (int c = 0; c < grid_->columnCount(); ++c) {
    const int set = c < setWidth_.size() && setWidth_[c] >= 0 ? setWidth_[c] : grid_->columnWidth(c);
    if (grid_->isColumnHidden(c) || set == 0) continue;
    const int width = std::max(set, grid_->neededWidth(c));
    if (grid_->columnWidth(c) != width) grid_->setColumnWidth(c, width);
  }
}

void ctlGrid::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FitColumnsInView();
}

void ctlGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  grid_->setGeometry(contentsRect());
}

// ---- Cells and settings ----------------------------------------------------

void ctlGrid::checkColumn(int col) const {
  if (col < 0 || col >= Cols()) invalid(kSubscript, QStringLiteral("column %1").arg(col));
}

void ctlGrid::checkCell(int row, int col) const {
  if (row < 0 || row >= Rows()) invalid(kSubscript, QStringLiteral("row %1").arg(row));
  checkColumn(col);
}

QTableWidgetItem* ctlGrid::cell(int row, int col, bool create, const QString* text) const {
  QTableWidgetItem* it = nullptr;
  if (row == 0 && col == 0) return nullptr;
  if (row == 0) it = grid_->horizontalHeaderItem(col - kFixed);
  else if (col == 0) it = grid_->verticalHeaderItem(row - kFixed);
  else it = grid_->item(row - kFixed, col - kFixed);
  if (it || !create) return it;
  it = new QTableWidgetItem;
  if (text) it->setText(*text);
  if (row == 0) {
    grid_->setHorizontalHeaderItem(col - kFixed, it);
  } else if (col == 0) {
    grid_->setVerticalHeaderItem(row - kFixed, it);
  } else {
    it->setTextAlignment(align_.value(col, Qt::AlignLeft | Qt::AlignVCenter));
    grid_->setItem(row - kFixed, col - kFixed, it);
  }
  return it;
}

// Every data row carries a label item, so the view never shows its own numbers.
void ctlGrid::syncRowLabels() {
  // New labels are empty: the header hears of them once, not once a row.
  int first = -1, last = -1;
  {
    const QSignalBlocker quietModel(grid_->model());
    for (int r = 0; r < grid_->rowCount(); ++r)
      if (!grid_->verticalHeaderItem(r)) {
        grid_->setVerticalHeaderItem(r, new QTableWidgetItem);
        if (first < 0) first = r;
        last = r;
      }
  }
  if (first >= 0) emit grid_->model()->headerDataChanged(Qt::Vertical, first, last);
  for (int c = 0; c < grid_->columnCount(); ++c)
    if (!grid_->horizontalHeaderItem(c)) grid_->setHorizontalHeaderItem(c, new QTableWidgetItem);
}

void ctlGrid::ensureCurrent() {
  if (!grid_->currentIndex().isValid() && grid_->rowCount() > 0 && grid_->columnCount() > 0)
    grid_->setCurrentCell(0, 0);
}

void ctlGrid::setCurrent(int row, int col) { grid_->setCurrentCell(row - kFixed, col - kFixed); }

qint16 ctlGrid::Cols() const { return qint16(grid_->columnCount() + kFixed); }

void ctlGrid::Cols(qint16 vNewValue) {
  if (vNewValue <= kFixed) invalid(kInvalidValue, QStringLiteral("Cols %1").arg(vNewValue));
  grid_->setColumnCount(vNewValue - kFixed);
  setWidth_.resize(vNewValue - kFixed, -1);
  lock_.resize(vNewValue);
  browse_.resize(vNewValue);
  filter_.resize(vNewValue);
  money_.resize(vNewValue);
  blank_.resize(vNewValue);
  align_.resize(vNewValue);
  for (auto& a : align_)
    if (a == Qt::Alignment()) a = Qt::AlignLeft | Qt::AlignVCenter;
  syncRowLabels();
  ensureCurrent();
}

qint16 ctlGrid::Rows() const { return qint16(grid_->rowCount() + kFixed); }

void ctlGrid::Rows(qint16 vNewValue) {
  if (vNewValue <= kFixed) invalid(kInvalidValue, QStringLiteral("Rows %1").arg(vNewValue));
  // A grid cut back (a form clearing it, "Rows 2") drops what was being
  // typed: the entry box closes, so that no text of the last document is
  // written into the next. Rows added (the grid's own advance, a handler
  // growing it while an entry is accepted) leave the box as it is.
  if (vNewValue <= Rows() && !accepting_) closeEntry();
  grid_->setRowCount(vNewValue - kFixed);
  syncRowLabels();
  ensureCurrent();
}

qint16 ctlGrid::GetColWidth(qint16 intCol) const {
  checkColumn(intCol);
  const int px = intCol == 0 ? (grid_->verticalHeader()->isHidden() ? 0 : grid_->verticalHeader()->width())
                             : (intCol - kFixed < setWidth_.size() && setWidth_[intCol - kFixed] >= 0
                                    ? setWidth_[intCol - kFixed]
                                    : grid_->columnWidth(intCol - kFixed));
  return qint16(px * kTwipsPerPixel);
}

void ctlGrid::SetColWidth(qint16 intCol, qint16 intWidth) {
  checkColumn(intCol);
  const int px = toPixels(qMax<int>(0, intWidth));
  if (intCol == 0) {
    grid_->verticalHeader()->setVisible(px > 0);
    grid_->verticalHeader()->setFixedWidth(px);
  } else {
    grid_->setColumnWidth(intCol - kFixed, px);
    if (intCol - kFixed < setWidth_.size()) setWidth_[intCol - kFixed] = px;
    FitColumnsInView();
  }
}

QString ctlGrid::GetText(qint16 intRow, qint16 intCol) const {
  checkCell(intRow, intCol);
  if (intRow == 0 && intCol == 0) return corner_;
  const QTableWidgetItem* it = cell(intRow, intCol, false);
  return it ? it->text() : QString();
}

void ctlGrid::SetText(qint16 intRow, qint16 intCol, const QString& strText) {
  checkCell(intRow, intCol);
  if (intRow == 0 && intCol == 0) corner_ = strText;
  else write(intRow, intCol, strText);
  if (corner_ == QLatin1String("#") && intRow > 0) write(intRow, 0, QString::number(intRow));
}

// A new cell gets its text before it joins the table (one change signal, not
// two). A row label is replaced by a copy holding the new text: the table
// finds a label it is told changed by searching every row's label, which a
// fill of many rows would do once per row.
void ctlGrid::write(int row, int col, const QString& text) {
  QTableWidgetItem* it = cell(row, col, false);
  const QString shown = row > 0 && col > 0 && money_.value(col) ? amountText(text) : text;
  if (shown != text) {
    write(row, col, shown);
    return;
  }
  if (!it) {
    cell(row, col, true, &text);
  } else if (row > 0 && col == 0) {
    if (it->text() == text && it->data(Qt::DisplayRole).isValid()) return;
    QTableWidgetItem* label = it->clone();
    label->setText(text);
    grid_->setVerticalHeaderItem(row - kFixed, label);
  } else {
    it->setText(text);
  }
  // A text wider than its column widens it; a grid not shown yet is fitted
  // once when it shows (a fill of many rows would otherwise measure every
  // row again for each one).
  if (row > 0 && col > 0 && isVisible() && grid_->columnWidth(col - kFixed) > 0 &&
      grid_->fontMetrics().horizontalAdvance(text) + 8 > grid_->columnWidth(col - kFixed))
    FitColumnsInView();
}

void ctlGrid::SetCellBackColor(qint32 color) {
  ensureCurrent();
  if (QTableWidgetItem* it = cell(Row(), Col(), true)) it->setBackground(fromColorValue(color));
}

qint16 ctlGrid::Row() const {
  const QModelIndex i = grid_->currentIndex();
  return qint16(i.isValid() ? i.row() + kFixed : kFixed);
}

void ctlGrid::Row(qint16 vNewValue) {
  if (vNewValue < 0 || vNewValue >= Rows()) invalid(kInvalidValue, QStringLiteral("Row %1").arg(vNewValue));
  // The fixed row holds no current cell: the first data row stands for it.
  setCurrent(qMax<int>(vNewValue, kFixed), Col());
}

qint16 ctlGrid::Col() const {
  const QModelIndex i = grid_->currentIndex();
  return qint16(i.isValid() ? i.column() + kFixed : kFixed);
}

void ctlGrid::Col(qint16 vNewValue) {
  if (vNewValue < 0 || vNewValue >= Cols()) invalid(kInvalidValue, QStringLiteral("Col %1").arg(vNewValue));
  setCurrent(Row(), qMax<int>(vNewValue, kFixed));
}

QString ctlGrid::TextEntry() const { return entry_->text(); }
void ctlGrid::TextEntry(const QString& vNewValue) { entry_->setText(vNewValue); }

void ctlGrid::SetColumnBrowse(qint16 intCol, bool blnBrowse) {
  checkColumn(intCol);
  browse_[intCol] = blnBrowse;
}

void ctlGrid::SetColumnLock(qint16 intCol, bool blnLock) {
  checkColumn(intCol);
  lock_[intCol] = blnLock;
}

void ctlGrid::SetColumnFilter(qint16 intCol, qint32 intFilter) {
  checkColumn(intCol);
  filter_[intCol] = intFilter;
  // Numbers line up by their last digit.
  if (intFilter == 2 || intFilter == 3) SetColumnRightAligned(intCol);
}

void ctlGrid::SetMoneyColumn(qint16 intCol, bool blnCentavos) {
  checkColumn(intCol);
  money_[intCol] = blnCentavos ? 2 : 1;
  SetColumnRightAligned(intCol);
  for (int r = 1; r < Rows(); ++r)
    if (QTableWidgetItem* it = cell(r, intCol, false)) write(r, intCol, it->text());
}

void ctlGrid::ValidateBlank(qint16 intCol, bool blnAllow) {
  checkColumn(intCol);
  blank_[intCol] = blnAllow;
}

void ctlGrid::Refresh() { grid_->viewport()->update(); }

qint32 ctlGrid::CellHeight() const { return grid_->rowHeight(Row() - kFixed) * kTwipsPerPixel; }

bool ctlGrid::RowIsVisible(qint16 Index) const {
  if (Index < 0 || Index >= Rows()) invalid(kSubscript, QStringLiteral("row %1").arg(Index));
  if (Index == 0) return true;
  const int top = grid_->rowViewportPosition(Index - kFixed);
  return !grid_->isRowHidden(Index - kFixed) && top >= 0 && top < grid_->viewport()->height();
}

qint32 ctlGrid::ColPos(qint16 Index) const {
  checkColumn(Index);
  const int x = Index == 0 ? grid_->verticalHeader()->geometry().left()
                           : grid_->viewport()->geometry().left() + grid_->columnViewportPosition(Index - kFixed);
  return x * kTwipsPerPixel;
}

qint32 ctlGrid::RowPos(qint16 Index) const {
  if (Index < 0 || Index >= Rows()) invalid(kSubscript, QStringLiteral("row %1").arg(Index));
  const int y = Index == 0 ? grid_->horizontalHeader()->geometry().top()
                           : grid_->viewport()->geometry().top() + grid_->rowViewportPosition(Index - kFixed);
  return y * kTwipsPerPixel;
}

QString ctlGrid::FormatString() const { return formatString_; }

void ctlGrid::SetColumnRightAligned(qint16 intCol) {
  checkColumn(intCol);
  align_[intCol] = Qt::AlignRight | Qt::AlignVCenter;
  for (int r = 0; r < Rows(); ++r)
    if (QTableWidgetItem* it = cell(r, intCol, r == 0)) it->setTextAlignment(align_[intCol]);
}

void ctlGrid::FormatString(const QString& vNewValue) {
  formatString_ = vNewValue;
  const int semi = vNewValue.indexOf(u';');
  const QStringList cols = (semi < 0 ? vNewValue : vNewValue.left(semi)).split(u'|');
  if (cols.size() > kFixed) Cols(qint16(cols.size()));
  const QFontMetrics fm(grid_->font());
  for (int c = 0; c < cols.size() && c < Cols(); ++c) {
    QString t = cols[c];
    Qt::Alignment a = Qt::AlignLeft;
    if (t.startsWith(u'<')) t.remove(0, 1);
    else if (t.startsWith(u'^')) a = Qt::AlignHCenter, t.remove(0, 1);
    else if (t.startsWith(u'>')) a = Qt::AlignRight, t.remove(0, 1);
    align_[c] = a | Qt::AlignVCenter;
    SetText(0, qint16(c), t);
    if (c > 0) {
      cell(0, c, true)->setTextAlignment(align_[c]);
      if (!t.isEmpty()) {
        grid_->setColumnWidth(c - kFixed, fm.horizontalAdvance(t) + 12);
        if (c - kFixed < setWidth_.size()) setWidth_[c - kFixed] = fm.horizontalAdvance(t) + 12;
      }
    }
  }
  FitColumnsInView();
  if (semi >= 0) {
    const QStringList rows = vNewValue.mid(semi + 1).split(u'|');
    if (rows.size() > kFixed) Rows(qint16(rows.size()));
    for (int r = 1; r < rows.size(); ++r) SetText(qint16(r), 0, rows[r]);
  }
}

void ctlGrid::RemoveRow(qint16 intRow) {
  if (intRow < kFixed || intRow >= Rows()) invalid(kSubscript, QStringLiteral("row %1").arg(intRow));
  hideEntry();
  if (intRow < Rows() - 1) {
    grid_->removeRow(intRow - kFixed);
    if (corner_ == QLatin1String("#"))
      for (int r = 1; r < Rows(); ++r) write(r, 0, QString::number(r));
  } else {
    for (int c = 1; c < Cols(); ++c)
      if (QTableWidgetItem* it = cell(intRow, c, false)) it->setText(QString());
  }
}

void ctlGrid::InsertRow(qint16 Index) {
  // Index may be Rows: an empty row is then added at the end.
  if (Index < kFixed || Index > Rows()) invalid(kSubscript, QStringLiteral("row %1").arg(Index));
  hideEntry();
  Rows(qint16(Rows() + 1));
  for (int r = Rows() - 2; r >= Index; --r)
    for (int c = 1; c < Cols(); ++c) {
      const QString t = GetText(qint16(r), qint16(c));
      QTableWidgetItem* below = cell(r + 1, c, !t.isEmpty());
      if (below) below->setText(t);
    }
  for (int c = 1; c < Cols(); ++c)
    if (QTableWidgetItem* it = cell(Index, c, false)) it->setText(QString());
}

void ctlGrid::SetRowBackColor(qint16 intRow, qint32 intColor) {
  if (intRow == 0 || intRow >= Rows() || intRow < 0) return;
  for (int c = 1; c < Cols(); ++c) {
    setCurrent(intRow, c);
    cell(intRow, c, true)->setBackground(fromColorValue(intColor));
  }
}

bool ctlGrid::Enabled() const { return grid_->isEnabled(); }

void ctlGrid::Enabled(bool vNewValue) {
  grid_->setEnabled(vNewValue);
  entry_->setEnabled(vNewValue);
  button_->setEnabled(vNewValue);
}

void ctlGrid::SetPrevColumn(qint16 Index) { preset_ = qint16(Index - 1); }
void ctlGrid::SetNextColumn(qint16 Index) { preset_ = Index; }

// ---- The entry box -----------------------------------------------------------

void ctlGrid::ShowEntry(const QString& strShowText) {
  bool cancel = false;
  emit EnterCell(cancel);
  if (cancel) {
    hideEntry();
    return;
  }
  emit FocusEntry();
  hideEntry();
  ensureCurrent();
  const int col = Col();
  if (col < kFixed || lock_.value(col)) return;

  const QModelIndex index = grid_->currentIndex();
  grid_->scrollTo(index);
  const QRect r = grid_->visualRect(index);
  const QPoint at = grid_->viewport()->mapTo(this, r.topLeft());
  entry_->setFont(grid_->font());
  if (browse_.value(col)) {
    const int w = qMax(0, r.width() - button_->width());
    entry_->setGeometry(at.x(), at.y(), w, r.height());
    button_->setGeometry(at.x() + w, at.y(), button_->width(), r.height());
    button_->show();
    button_->raise();
  } else {
    entry_->setGeometry(at.x(), at.y(), r.width(), r.height());
  }
  entry_->setText(strShowText.isEmpty() ? GetText(Row(), qint16(col)) : strShowText);
  clearRefusedKey(entry_);
  entry_->show();
  entry_->raise();
  refused_ = false;
  {
    Quiet q(this);
    entry_->setFocus(Qt::OtherFocusReason);
  }
  entryFocusIn();
}

void ctlGrid::entryFocusIn() {
  preset_ = -1;
  entry_->selectAll();
}

bool ctlGrid::keyPasses(QChar c, int filter) const {
  const bool point = c == u'.';
  const bool pointFree = !entry_->text().contains(u'.');
  switch (filter) {
    case 2: return QStringLiteral("1234567890+-").contains(c) || (point && pointFree);
    case 3: return QStringLiteral("1234567890+").contains(c) || (point && pointFree);
    case 4: return QStringLiteral("1234567890/").contains(c);
    default: return true;
  }
}

void ctlGrid::entryKeyPressed(QKeyEvent* e, bool& handled) {
  // Key down.
  const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
  if (e->key() == Qt::Key_F1) emit KeyDownF1();
  else if (ctrl && e->key() == Qt::Key_B) emit KeyDownCtrl1();
  else if (ctrl && e->key() == Qt::Key_C) emit KeyDownCtrl2();

  // Key press: the character typed.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Enter moves on as Tab would: the entry is accepted and the grid advances.
    lastKey_ = kEnter;
    handled = true;
    e->accept();
    if (accept()) hideIfFocusLeft();
    return;
  }
  const QString text = e->text();
  if (text.isEmpty()) return;
  const QChar c = text.at(0);
  lastKey_ = qint16(c.unicode());
  if (c.unicode() <= 32) {
    clearRefusedKey(entry_);
    return;
  }
  const int filter = filter_.value(Col());
  if (filter == 2 || filter == 3) {
    // Nothing typed in a number is dropped: what the clerk sees is what
    // leaving the cell judges. A key that is no part of a number is heard,
    // and the box stays framed red while its text is no number (the text
    // change marks it); a comma groups the digits.
    if (!keyPasses(c, filter) && c != u',') QApplication::beep();
    return;
  }
  if (!keyPasses(c, filter)) {
    refuseKey(entry_);
    handled = true;
    e->accept();
    return;
  }
  clearRefusedKey(entry_);
  if (filter == 1 && text != text.toUpper()) {
    QKeyEvent upper(e->type(), e->key(), e->modifiers(), text.toUpper(), e->isAutoRepeat(), ushort(e->count()));
    entry_->baseKeyPress(&upper);
    handled = true;
  }
}

void ctlGrid::TabAdvances(bool blnTab) { tabAdvances_ = blnTab; }

// Tab moves on within the grid while an unlocked cell follows on this row
// or a row below exists; from the last cell it leaves the grid (no row is
// added for it).
bool ctlGrid::tabStaysInGrid() const {
  if (!tabAdvances_ || firstUnlocked() < 0) return false;
  if (Row() < Rows() - 1) return true;
  for (int c = Col() + 1; c < Cols(); ++c)
    if (!lock_[c]) return true;
  return false;
}

void ctlGrid::tabPressed() {
  lastKey_ = kEnter;
  if (accept()) hideIfFocusLeft();
}

void ctlGrid::gridTabPressed() {
  advance();
  ShowEntry();
}

void ctlGrid::entryFocusOut(Qt::FocusReason reason) {
  // Switching windows or opening a menu is no leaving; a hidden box has nothing to give.
  if (accepting_ || returning(reason)) return;
  if (!entry_->isVisible()) return;
  if (!accept()) {
    Quiet q(this);
    entry_->setFocus(Qt::OtherFocusReason);
    refused_ = true;
    return;
  }
  hideIfFocusLeft();
}

// The entry box gives up the focus: validate, write the cell, and after Enter
// advance. False when the entry is refused (the box keeps the focus).
bool ctlGrid::accept(bool leaving) {
  if (accepting_) return false;
  quietRefusal_ = leaving && firstEntry_;
  if (quietRefusal_) {
    firstEntry_ = false;
    return false;
  }
  accepting_ = true;
  struct Reset {
    bool& b;
    ~Reset() { b = false; }
  } reset{accepting_};

  const int col = Col();
  if (numberRefused(col)) return false;
  if (!entry_->text().isEmpty() || blank_.value(col)) {
    bool cancel = false;
    emit ValidateEntry(cancel);
    if (cancel) return false;
  }
  refused_ = false;
  const int writeCol = Col();
  if (writeCol >= kFixed) write(Row(), writeCol, formatted(entry_->text(), filter_.value(writeCol)));
  entry_->clear();
  emit AfterValidate();
  if (lastKey_ == kEnter) {
    lastKey_ = 0;
    advancePending_ = true;
    accepting_ = false;
    focusGridAndHandle();
  }
  return true;
}

// Text in a number column that is no number (pasted, or handed to the box by
// the host), or an amount the column does not take, is refused naming the
// column: the cell keeps what it had and the box keeps the focus.
bool ctlGrid::numberRefused(int col) {
  const int filter = filter_.value(col);
  if (col < kFixed || (filter != 2 && filter != 3)) return false;
  const QString heading = GetText(0, qint16(col));
  QString refusal = typedAmountRefusal(heading, entry_->text(), money_.value(col) > 0, money_.value(col) == 2);
  if (refusal.isEmpty() && filter == 3 && Currency::parseLenient(entry_->text()) < Currency())
    refusal = QStringLiteral("%1: %2 is less than zero.").arg(heading, entry_->text().trimmed());
  if (refusal.isEmpty()) return false;
  forms::MsgBox(refusal, forms::vbExclamation);
  entry_->selectAll();
  return true;
}

QString ctlGrid::formatted(const QString& text, int filter) const {
  if (filter == 2 || filter == 3) return amountText(text);
  if (filter == 4) {
    const QDate d = typedDate(text);
    return d.isValid() ? dates::shownDate(d) : text;
  }
  return text;
}

void ctlGrid::focusGridAndHandle() {
  {
    Quiet q(this);
    grid_->setFocus(Qt::OtherFocusReason);
  }
  gridFocusIn();
}

void ctlGrid::closeEntry() {
  if (!entry_->isVisible() && entry_->text().isEmpty()) return;
  hideEntry();
  entry_->clear();
  lastKey_ = 0;
  advancePending_ = false;
  refused_ = false;
}

void ctlGrid::hideEntry() {
  if (entry_->hasFocus()) {
    Quiet q(this);
    grid_->setFocus(Qt::OtherFocusReason);
  }
  Quiet q(this);
  entry_->hide();
  button_->hide();
}

// A button that leaves the entry behind (closing or ignoring it) is pressed
// whatever the box holds; every other acts on what the grid holds.
bool ctlGrid::buttonActsOnEntry(const QWidget* w) const {
  const auto* b = qobject_cast<const QAbstractButton*>(w);
  if (!b || b->window() != window() || isAncestorOf(b)) return false;
  static const QStringList leaving{QStringLiteral("Close"), QStringLiteral("Cancel"), QStringLiteral("Exit"),
                                   QStringLiteral("Ignore")};
  return !leaving.contains(QString(b->text()).remove(u'&').trimmed(), Qt::CaseInsensitive);
}

// A button of the window (Save, Post, …) acts only on an accepted entry. A
// click on it takes the focus from the box first, which validates the entry:
// after a refusal the click goes nowhere. An access key, or a click on a
// button that takes no focus, leaves the focus where it is: the entry is
// accepted first the same way, and a refusal drops the key or the click.
// Either way the refusal is said once and the box keeps what was typed.
bool ctlGrid::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::Shortcut && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
    return false;
  if (!entry_->isVisible() || quiet_ || !buttonActsOnEntry(qobject_cast<QWidget*>(watched))) return false;
  const auto* b = static_cast<QWidget*>(watched);
  if (type != QEvent::Shortcut && (b->focusPolicy() & Qt::ClickFocus)) return clickRefused() && !quietRefusal_;
  return !acceptInPlace();
}

// The user scrolls, or presses a button by its access key, while the entry
// box is open: what is in the box is accepted as when leaving it (no
// advance), or the move is refused and the box keeps the focus.
bool ctlGrid::acceptInPlace() {
  if (!entry_->isVisible() || accepting_) return true;
  lastKey_ = 0;
  if (!accept(false)) {
    Quiet q(this);
    entry_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  hideEntry();
  return true;
}

// The focus left the control altogether: nothing floats over the grid.
void ctlGrid::hideIfFocusLeft() {
  QWidget* f = QApplication::focusWidget();
  if (f && f != this && !isAncestorOf(f)) {
    Quiet q(this);
    entry_->hide();
    button_->hide();
  }
}

// ---- The grid ------------------------------------------------------------------

void ctlGrid::gridFocusIn() {
  if (firstEntry_) {
    clickHandling();
    firstEntry_ = false;
  }
  if (advancePending_) clickHandling();
}

void ctlGrid::gridFocusOut() { hideIfFocusLeft(); }

void ctlGrid::gridClicked() { clickHandling(); }

void ctlGrid::clickHandling() {
  if (advancePending_) {
    advance();
    advancePending_ = false;
  }
  ShowEntry();
}

void ctlGrid::gridKeyPressed(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      e->ignore();  // the host's cancel button
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      grid_->baseKeyPress(e);
      clickHandling();
      return;
    default:
      break;
  }
  e->accept();
  clickHandling();
  const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
  if (ctrl && e->key() == Qt::Key_B) emit KeyDownCtrl1();
  else if (ctrl && e->key() == Qt::Key_C) emit KeyDownCtrl2();
}

bool ctlGrid::clickRefused() const { return refused_ && entry_->hasFocus(); }

void ctlGrid::browseClicked() {
  emit Browse();
  ShowEntry();
}

int ctlGrid::firstUnlocked() const {
  for (int c = kFixed; c < Cols(); ++c)
    if (!lock_[c]) return c;
  return -1;
}

// Moves to the next unlocked cell, wrapping to the next row and adding a row
// after the last. A host that refuses the cell (EnterCell) sends the advance
// on. With every column locked nothing moves; a chain of refusals that would
// add a second row stops on the row it added.
void ctlGrid::advance() {
  if (firstUnlocked() < 0) return;
  bool added = false;
  for (;;) {
    int col = Col();
    if (preset_ >= 0) {
      col = preset_ - 1;
      preset_ = -1;
    }
    int row = Row();
    do {
      if (col >= Cols() - 1) {
        if (row == Rows() - 1) {
          if (added) return;
          Rows(qint16(Rows() + 1));
          added = true;
        }
        ++row;
        col = kFixed;
      } else {
        ++col;
      }
    } while (col < kFixed || lock_[col]);
    setCurrent(row, col);
    bool cancel = false;
    emit EnterCell(cancel);
    if (!cancel) return;
  }
}

}  // namespace orv::ui
