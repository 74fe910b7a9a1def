#include "ui/frmSearch.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/runtime/AppError.h"

namespace orv::ui {

// The rows of the query, as the list shows them: field names as the heading
// line, one line per row, and a narrow label column before the fields.
class SearchRowsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(QStringList names, QVector<db::Row> rows) {
    beginResetModel();
    names_ = std::move(names);
    rows_ = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(names_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return text(index.row(), index.column());
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return o == Qt::Horizontal ? QVariant(names_.value(section)) : QVariant(QString());
  }
  QString text(int row, int column) const {
    if (row < 0 || row >= rows_.size()) return {};
    return db::Recordset::textOf(rows_[row].value(column));
  }

 private:
  QStringList names_;
  QVector<db::Row> rows_;
};

// The search box's own keys: what is typed is typed in capitals, and Down
// is reported (it moves to the list).
class SearchBoxKeys : public QObject {
  Q_OBJECT
 public:
  explicit SearchBoxKeys(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

 signals:
  void downPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != box_ || e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Down) {
      emit downPressed();
      return true;
    }
    const QString t = k->text();
    if (t.isEmpty() || t == t.toUpper()) return false;
    QKeyEvent upper(k->type(), k->key(), k->modifiers(), t.toUpper(), k->isAutoRepeat(), ushort(k->count()));
    QApplication::sendEvent(box_, &upper);
    return true;
  }

 private:
  QLineEdit* box_;
};

namespace {

constexpr int kTwipsPerPixel = 15;
const QString kMark = QStringLiteral("##");

// A quoted literal starting at query[i] (an apostrophe), '' standing for one
// apostrophe: its value, and the index after its closing quote; -1 when it
// is not closed.
int readLiteral(const QString& query, int i, QString& value) {
  const int n = int(query.size());
  value = QStringLiteral("");  // '' is an empty text, not Null
  for (int j = i + 1; j < n; ++j) {
    if (query[j] != u'\'') {
      value += query[j];
    } else if (j + 1 < n && query[j + 1] == u'\'') {
      value += u'\'';
      ++j;
    } else {
      return j + 1;
    }
  }
  return -1;
}

[[noreturn]] void notACall(const QString& query, const QString& why) {
  throw AppError(errInvalidArgument, QStringLiteral("Orvanta.frmSearch"),
                 QStringLiteral("The list's query is not a procedure call with literal arguments (%1): %2").arg(why, query));
}

}  // namespace

frmSearch::frmSearch() : Form(QStringLiteral("frmSearch")) {}

frmSearch::~frmSearch() = default;

void frmSearch::buildControls(QWidget* w) {
  ui_ = {};
  auto* dialog = static_cast<QDialog*>(w);
  w->resize(500, 420);

  ui_.lblHospital = new QLabel(w);
  ui_.lblHospital->setObjectName(QStringLiteral("lblHospital"));
  QFont bold = ui_.lblHospital->font();
  bold.setBold(true);
  ui_.lblHospital->setFont(bold);
  ui_.lblSTitle = new QLabel(w);
  ui_.lblSTitle->setObjectName(QStringLiteral("lblSTitle"));

  ui_.txtSearchStr = new QLineEdit(w);
  ui_.txtSearchStr->setObjectName(QStringLiteral("txtSearchStr"));
  auto* keys = new SearchBoxKeys(ui_.txtSearchStr);

  ui_.fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), w);
  ui_.fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
  ui_.rows = new SearchRowsModel(w);
  ui_.grdDispWindow = new QTableView(ui_.fraDispWinFrame);
  QTableView* list = ui_.grdDispWindow;
  list->setObjectName(QStringLiteral("grdDispWindow"));
  list->setModel(ui_.rows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setTabKeyNavigation(false);
  list->setWordWrap(false);
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  auto* frameLayout = new QVBoxLayout(ui_.fraDispWinFrame);
  frameLayout->addWidget(list);

  ui_.lblTotalCap = new QLabel(QStringLiteral("Total Patients Listed"), w);
  ui_.lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
  ui_.lblTotal = new QLabel(QStringLiteral("0"), w);
  ui_.lblTotal->setObjectName(QStringLiteral("lblTotal"));
  // Enter belongs to the search box and the list, never to a default button.
  ui_.cmdSelect = forms::NewButton(w, "cmdSelect", QStringLiteral("&Select"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ui_.lblTotalCap);
  bottom->addWidget(ui_.lblTotal);
  bottom->addStretch();
  bottom->addWidget(ui_.cmdSelect);
  bottom->addWidget(ui_.cmdCancel);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(ui_.lblHospital);
  layout->addWidget(ui_.lblSTitle);
  layout->addWidget(ui_.txtSearchStr);
  layout->addWidget(ui_.fraDispWinFrame, 1);
  layout->addLayout(bottom);

  on(ui_.txtSearchStr, &QLineEdit::textEdited, QStringLiteral("txtSearchStr_Change"), [this] { txtSearchStr_Change(); });
  on(keys, &SearchBoxKeys::downPressed, QStringLiteral("txtSearchStr_KeyDown"),
     [this] { ui_.grdDispWindow->setFocus(Qt::OtherFocusReason); });
  on(ui_.txtSearchStr, &QLineEdit::returnPressed, QStringLiteral("txtSearchStr_KeyPress"), [this] {
    if (listLines() >= 2) cmdSelect_Click();
  });
  on(list->selectionModel(), &QItemSelectionModel::currentChanged, QStringLiteral("grdDispWindow_RowColChange"),
     [this] { grdDispWindow_RowColChange(); });
  // Enter on a line and a double-click on it.
  on(list, &QAbstractItemView::activated, QStringLiteral("grdDispWindow_DblClick"), [this] {
    if (ui_.cmdSelect->isEnabled()) cmdSelect_Click();
  });
  on(ui_.cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { cmdSelect_Click(); });
  // Cancel, like Esc and the close box, ends the showing with Valid false
  // (Form_Load cleared it; only Select sets it).
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [dialog] { dialog->reject(); });
}

db::Connection& frmSearch::connection() const { return connection_ ? *connection_ : db::DBConnection(); }

void frmSearch::Form_Load() {
  // A showing that does not end with Select chose nothing.
  valid_ = false;
  ui_.lblHospital->setText(connection().Scalar(QStringLiteral("SELECT Company FROM SYS")).toString());
  window()->setWindowTitle(caption_);
  ui_.lblSTitle->setText(caption_);
  RefreshGrid();
  if (ui_.rows->rowCount() > 0) ui_.txtSearchStr->setText(ui_.rows->text(0, 0));
  ui_.grdDispWindow->verticalHeader()->setFixedWidth(200 / kTwipsPerPixel);
  if (ui_.rows->columnCount() > 0) ui_.grdDispWindow->setColumnWidth(0, 4150 / kTwipsPerPixel);
  if (ui_.rows->columnCount() > 1) ui_.grdDispWindow->setColumnWidth(1, 1500 / kTwipsPerPixel);
  ui_.txtSearchStr->setFocus(Qt::ActiveWindowFocusReason);
  ui_.txtSearchStr->selectAll();
}

frmSearch::BoundQuery frmSearch::bindSearchText(const QString& query, const QString& text) {
  BoundQuery out;
  int i = 0;
  const int n = int(query.size());
  while (i < n) {
    const QChar c = query[i];
    if (c == u'\'') {
      QString value;
      const int end = readLiteral(query, i, value);
      if (end > 0 && value.contains(kMark)) {
        out.sql += u'?';
        out.params.add(value.replace(kMark, text));
      } else {
        out.sql += query.mid(i, (end > 0 ? end : n) - i);
      }
      i = end > 0 ? end : n;
    } else if (c == u'"') {
      // A quoted name is copied as it stands.
      const int j = query.indexOf(u'"', i + 1);
      const int end = j < 0 ? n : j + 1;
      out.sql += query.mid(i, end - i);
      i = end;
    } else if (query.mid(i, 2) == kMark) {
      out.sql += u'?';
      out.params.add(text);
      i += 2;
    } else {
      out.sql += c;
      ++i;
    }
  }
  return out;
}

bool frmSearch::isProcedureCall(const QString& query) {
  static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
  return !select.match(query).hasMatch();
}

frmSearch::ProcedureCall frmSearch::bindProcedureCall(const QString& query, const QString& text) {
  static const QRegularExpression head(QStringLiteral("^\\s*(?:EXEC(?:UTE)?\\s+)?([A-Za-z_][A-Za-z0-9_.]*)(?=\\s|$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
  const QRegularExpressionMatch m = head.match(query);
  if (!m.hasMatch()) notACall(query, QStringLiteral("no procedure name"));
  ProcedureCall call;
  call.name = m.captured(1);
  const int n = int(query.size());
  int i = int(m.capturedEnd(0));
  auto skipBlanks = [&] {
    while (i < n && query[i].isSpace()) ++i;
  };
  skipBlanks();
  while (i < n) {
    if (query[i] == u'\'') {
      QString value;
      const int end = readLiteral(query, i, value);
      if (end < 0) notACall(query, QStringLiteral("a quote is not closed"));
      call.args << value.replace(kMark, text);
      i = end;
    } else {
      int end = i;
      while (end < n && query[end] != u',' && !query[end].isSpace()) ++end;
      const QString token = query.mid(i, end - i);
      if (token.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) call.args << QVariant();
      else if (token == kMark) call.args << text;
      else if (integer.match(token).hasMatch()) call.args << token.toLongLong();
      else if (number.match(token).hasMatch()) call.args << token;
      else notACall(query, QStringLiteral("\"%1\" is not a value").arg(token));
      i = end;
    }
    skipBlanks();
    if (i >= n) break;
    if (query[i] != u',') notACall(query, QStringLiteral("arguments are not separated by commas"));
    ++i;
    skipBlanks();
    if (i >= n) notACall(query, QStringLiteral("an argument is missing"));
  }
  return call;
}

void frmSearch::RefreshGrid() {
  filling_ = true;
  struct Done {
    bool& b;
    ~Done() { b = false; }
  } done{filling_};
  try {
    db::Recordset rs;
    if (isProcedureCall(query_)) {
      const ProcedureCall call = bindProcedureCall(query_, criteria_);
      rs = connection().Call(call.name, call.args);
    } else {
      const BoundQuery q = bindSearchText(query_, criteria_);
      rs = connection().OpenRecordset(q.sql, q.params);
    }
    QVector<db::Row> rows = rs.Rows();
    const bool none = rows.isEmpty();
    // No row: the heading and one empty line.
    if (none) rows.append(db::Row(rs.FieldCount()));
    ui_.rows->setRows(rs.FieldNames(), rows);
    ui_.cmdSelect->setEnabled(!none && listLines() >= 2);
    ui_.lblTotal->setText(QString::number(none ? 0 : listLines() - 1));
  } catch (...) {
    ui_.rows->setRows({}, {});
    ui_.cmdSelect->setEnabled(false);
    ui_.lblTotal->setText(QStringLiteral("0"));
    rethrowWithLocation(QStringLiteral("frmSearch"), QStringLiteral("RefreshGrid"), __LINE__);
  }
  if (ui_.rows->rowCount() > 0 && ui_.rows->columnCount() > 0) {
    ui_.grdDispWindow->setCurrentIndex(ui_.rows->index(0, 0));
    ui_.grdDispWindow->selectRow(0);
    ui_.grdDispWindow->scrollToTop();
  }
}

int frmSearch::listLines() const { return ui_.rows->rowCount() + 1; }

void frmSearch::txtSearchStr_Change() {
  criteria_ = ui_.txtSearchStr->text();
  RefreshGrid();
}

// Moving in the list shows the line's description in the search box; that
// is no typing, so the list is not refilled.
void frmSearch::grdDispWindow_RowColChange() {
  if (filling_) return;
  const QModelIndex i = ui_.grdDispWindow->currentIndex();
  if (i.isValid()) ui_.txtSearchStr->setText(ui_.rows->text(i.row(), 0));
}

void frmSearch::cmdSelect_Click() {
  const QModelIndex i = ui_.grdDispWindow->currentIndex();
  resultCode_ = ui_.rows->text(i.isValid() ? i.row() : 0, 1);
  if (resultCode_.isEmpty()) return;
  valid_ = true;
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::ui

#include "frmSearch.moc"
