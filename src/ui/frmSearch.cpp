#include "ui/frmSearch.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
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

namespace {

constexpr int kTwipsPerPixel = 15;

// A form procedure's error: the "Application Error" box with the location,
// after which the window goes on.
void showFormError(const char* procedure, int line) {
  forms::ShowApplicationError(currentError().description(), QStringLiteral("frmSearch"),
                              QString::fromLatin1(procedure), line);
}

}  // namespace

frmSearch::frmSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSearch"));
  setModal(true);
  resize(500, 420);

  lblHospital_ = new QLabel(this);
  lblHospital_->setObjectName(QStringLiteral("lblHospital"));
  QFont bold = lblHospital_->font();
  bold.setBold(true);
  lblHospital_->setFont(bold);
  lblSTitle_ = new QLabel(this);
  lblSTitle_->setObjectName(QStringLiteral("lblSTitle"));

  txtSearchStr_ = new QLineEdit(this);
  txtSearchStr_->setObjectName(QStringLiteral("txtSearchStr"));
  txtSearchStr_->installEventFilter(this);

  fraDispWinFrame_ = new QGroupBox(QStringLiteral("Records List"), this);
  fraDispWinFrame_->setObjectName(QStringLiteral("fraDispWinFrame"));
  model_ = new SearchRowsModel(this);
  grdDispWindow_ = new QTableView(fraDispWinFrame_);
  grdDispWindow_->setObjectName(QStringLiteral("grdDispWindow"));
  grdDispWindow_->setModel(model_);
  grdDispWindow_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDispWindow_->setSelectionMode(QAbstractItemView::SingleSelection);
  grdDispWindow_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDispWindow_->setTabKeyNavigation(false);
  grdDispWindow_->setWordWrap(false);
  grdDispWindow_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdDispWindow_->verticalHeader()->setDefaultSectionSize(grdDispWindow_->fontMetrics().height() + 6);
  grdDispWindow_->installEventFilter(this);
  grdDispWindow_->viewport()->installEventFilter(this);
  auto* frameLayout = new QVBoxLayout(fraDispWinFrame_);
  frameLayout->addWidget(grdDispWindow_);
  connect(grdDispWindow_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { grdDispWindow_RowColChange(); });

  lblTotalCap_ = new QLabel(QStringLiteral("Total Patients Listed"), this);
  lblTotalCap_->setObjectName(QStringLiteral("lblTotalCap"));
  lblTotal_ = new QLabel(QStringLiteral("0"), this);
  lblTotal_->setObjectName(QStringLiteral("lblTotal"));
  cmdSelect_ = new QPushButton(QStringLiteral("&Select"), this);
  cmdSelect_->setObjectName(QStringLiteral("cmdSelect"));
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  // Enter belongs to the search box and the list, not to a default button.
  for (QPushButton* b : {cmdSelect_, cmdCancel_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(cmdSelect_, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(txtSearchStr_, &QLineEdit::textEdited, this, [this] { txtSearchStr_Change(); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblTotalCap_);
  bottom->addWidget(lblTotal_);
  bottom->addStretch();
  bottom->addWidget(cmdSelect_);
  bottom->addWidget(cmdCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHospital_);
  layout->addWidget(lblSTitle_);
  layout->addWidget(txtSearchStr_);
  layout->addWidget(fraDispWinFrame_, 1);
  layout->addLayout(bottom);
}

frmSearch::~frmSearch() = default;

frmSearch& frmSearch::instance() {
  static QPointer<frmSearch> form;
  if (!form) {
    form = new frmSearch;
    // Gone with the application, before the widgets' machinery is.
    qAddPostRoutine([] { delete form.data(); });
  }
  return *form;
}

void frmSearch::SearchCaption(const QString& vNewValue) { caption_ = vNewValue; }
void frmSearch::Query(const QString& vNewValue) { query_ = vNewValue; }
void frmSearch::Criteria(const QString& vNewValue) { criteria_ = vNewValue; }

db::Connection& frmSearch::connection() const { return connection_ ? *connection_ : db::DBConnection(); }

void frmSearch::Show() { exec(); }

void frmSearch::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) Form_Load();
}

void frmSearch::Form_Load() {
  // A showing that does not end with Select chose nothing.
  valid_ = false;
  txtSearchStr_->clear();
  try {
    lblHospital_->setText(connection().Scalar(QStringLiteral("SELECT Company FROM SYS")).toString());
  } catch (...) {
    showFormError("Form_Load", __LINE__);
  }
  setWindowTitle(caption_);
  lblSTitle_->setText(caption_);
  RefreshGrid();
  if (model_->rowCount() > 0) txtSearchStr_->setText(model_->text(0, 0));
  grdDispWindow_->verticalHeader()->setFixedWidth(200 / kTwipsPerPixel);
  if (model_->columnCount() > 0) grdDispWindow_->setColumnWidth(0, 4150 / kTwipsPerPixel);
  if (model_->columnCount() > 1) grdDispWindow_->setColumnWidth(1, 1500 / kTwipsPerPixel);
  txtSearchStr_->setFocus(Qt::ActiveWindowFocusReason);
  txtSearchStr_->selectAll();
}

frmSearch::BoundQuery frmSearch::bindSearchText(const QString& query, const QString& text) {
  static const QString kMark = QStringLiteral("##");
  BoundQuery out;
  int i = 0;
  const int n = int(query.size());
  while (i < n) {
    const QChar c = query[i];
    if (c == u'\'') {
      // A quoted literal, '' standing for one apostrophe.
      int j = i + 1;
      QString value;
      bool closed = false;
      while (j < n) {
        if (query[j] == u'\'') {
          if (j + 1 < n && query[j + 1] == u'\'') {
            value += u'\'';
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        value += query[j++];
      }
      if (closed && value.contains(kMark)) {
        out.sql += u'?';
        out.params.add(QString(value).replace(kMark, text));
      } else {
        out.sql += query.mid(i, (closed ? j + 1 : n) - i);
      }
      i = closed ? j + 1 : n;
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

void frmSearch::RefreshGrid() {
  filling_ = true;
  struct Done {
    bool& b;
    ~Done() { b = false; }
  } done{filling_};
  try {
    const BoundQuery q = bindSearchText(query_, criteria_);
    db::Recordset rs = connection().OpenRecordset(q.sql, q.params);
    QVector<db::Row> rows = rs.Rows();
    const bool none = rows.isEmpty();
    // No row: the heading and one empty line.
    if (none) rows.append(db::Row(rs.FieldCount()));
    model_->setRows(rs.FieldNames(), rows);
    cmdSelect_->setEnabled(!none && listLines() >= 2);
    lblTotal_->setText(QString::number(none ? 0 : listLines() - 1));
  } catch (...) {
    model_->setRows({}, {});
    cmdSelect_->setEnabled(false);
    lblTotal_->setText(QStringLiteral("0"));
    showFormError("RefreshGrid", __LINE__);
    return;
  }
  if (model_->rowCount() > 0 && model_->columnCount() > 0) {
    const QModelIndex first = model_->index(0, 0);
    grdDispWindow_->setCurrentIndex(first);
    grdDispWindow_->selectRow(0);
    grdDispWindow_->scrollToTop();
  }
}

int frmSearch::listLines() const { return model_->rowCount() + 1; }

void frmSearch::txtSearchStr_Change() {
  criteria_ = txtSearchStr_->text();
  RefreshGrid();
}

// Moving in the list shows the line's description in the search box; that
// is no typing, so the list is not refilled.
void frmSearch::grdDispWindow_RowColChange() {
  if (filling_) return;
  const QModelIndex i = grdDispWindow_->currentIndex();
  if (i.isValid()) txtSearchStr_->setText(model_->text(i.row(), 0));
}

void frmSearch::cmdSelect_Click() {
  QModelIndex i = grdDispWindow_->currentIndex();
  const int row = i.isValid() ? i.row() : 0;
  resultCode_ = model_->text(row, 1);
  if (resultCode_.isEmpty()) return;
  valid_ = true;
  accept();
}

void frmSearch::cmdCancel_Click() {
  valid_ = false;
  QDialog::reject();
}

void frmSearch::reject() { cmdCancel_Click(); }

bool frmSearch::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == txtSearchStr_) {
      if (k->key() == Qt::Key_Down) {
        grdDispWindow_->setFocus(Qt::OtherFocusReason);
        return true;
      }
      if (enter) {
        if (listLines() >= 2) cmdSelect_Click();
        return true;
      }
      // What is typed is typed in capitals.
      const QString t = k->text();
      if (!t.isEmpty() && t != t.toUpper()) {
        QKeyEvent upper(k->type(), k->key(), k->modifiers(), t.toUpper(), k->isAutoRepeat(), ushort(k->count()));
        QApplication::sendEvent(txtSearchStr_, &upper);
        return true;
      }
    } else if (watched == grdDispWindow_ && enter) {
      if (cmdSelect_->isEnabled()) cmdSelect_Click();
      return true;
    }
  } else if (e->type() == QEvent::MouseButtonDblClick && watched == grdDispWindow_->viewport()) {
    if (cmdSelect_->isEnabled()) cmdSelect_Click();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace orv::ui
