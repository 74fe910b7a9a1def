/*
 * Runs a modal pick list: a query template and a search text go in, a chosen code and its row come
 * out. Form_Load clears the last result and calls RefreshGrid, which binds criteria_ into the
 * query or call and fills the table model whole or by pages. Typing in the box replaces criteria_
 * and refills; moving in the list just writes to the box. Select works out a row, then choose
 * stores it and closes the dialog. hasRows_ tells real rows from the blank line of an empty
 * result. The caller sets query and criteria before the showing.
 */
#include "ui/frmSearch.h"

#include <QApplication>
#include <algorithm>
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
#include "platform/db/Procedures.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/Text.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "ui/SearchRowsModel.h"

namespace orv::ui::detail {
// A value of a typed call that stands for the search text.
struct SearchTextMark {
  // A type of its own, so bindCallValues can tell this mark from an ordinary text argument that
  // happens to contain "##".
  QString pattern;
};
}  // namespace orv::ui::detail
// Lets a QVariant carry the mark; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(orv::ui::detail::SearchTextMark)

namespace orv::ui {

// The search box's own keys: what is typed is typed in capitals, and Down
// is reported (it moves to the list). Also reports the list taking the focus.
class SearchBoxKeys : public QObject {
  Q_OBJECT
 public:
  // The box is the parent and so deletes this object; the list is merely watched.
  SearchBoxKeys(QLineEdit* box, QWidget* list) : QObject(box), box_(box), list_(list) {
    box->installEventFilter(this);
    list->installEventFilter(this);
  }

 signals:
  void downPressed();
  void listFocused();

 protected:
  // Returning true swallows an event, false lets it go on to its widget. A list event gets no
  // further than the second test, so the list keeps its own keys.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == list_ && e->type() == QEvent::FocusIn) emit listFocused();
    if (watched != box_ || e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Down) {
      emit downPressed();
      return true;
    }
    const QString t = k->text();
    // Keys without text, such as the arrows, pass unchanged. The test also ends the recursion: the
    // event sent below comes back through this filter, and its text is then in capitals. Typing
    // "a" sends "A", which returns false here and reaches the box.
    if (t.isEmpty() || t == t.toUpper()) return false;
    // An event on the stack will do, because sendEvent delivers it before returning. The original
    // is then swallowed, or the letter would be entered twice.
    QKeyEvent upper(k->type(), k->key(), k->modifiers(), t.toUpper(), k->isAutoRepeat(), ushort(k->count()));
    QApplication::sendEvent(box_, &upper);
    return true;
  }

 private:
  QLineEdit* box_;
  QWidget* list_;
};

namespace {

// 1440 twips to the inch at 96 pixels to the inch: a width of 1500 twips is 100 pixels.
constexpr int kTwipsPerPixel = 15;
// The rows a pick list reads at a time, as its list scrolls.
constexpr int kPickPageRows = 100;
// bindSearchText compares and skips two characters at a time, so a mark of another length needs a
// change there too.
const QString kMark = QStringLiteral("##");

// What "&New Payable" runs after the list closed.
std::function<void()>& newPayableAction() {
  // Created on first use and shared by all the lists, so it can be set before any form exists.
  static std::function<void()> action;
  return action;
}

// A quoted literal starting at query[i] (an apostrophe), '' standing for one
// apostrophe: its value, and the index after its closing quote; -1 when it
// is not closed.
int readLiteral(const QString& query, int i, QString& value) {
  // From 'O''Brien' at index 0 the value is O'Brien and the result is 10, one past the closing
  // quote at index 9. A caller must test for -1 before it uses the result as an index.
  const int n = int(query.size());
  value = QStringLiteral("");  // '' is an empty text, not Null
  for (int j = i + 1; j < n; ++j) {
    if (query[j] != u'\'') {
      value += query[j];
    } else if (j + 1 < n && query[j + 1] == u'\'') {
      // Stepping over the second apostrophe of the pair keeps the next turn from taking it for the
      // closing quote.
      value += u'\'';
      ++j;
    } else {
      return j + 1;
    }
  }
  return -1;
}

// Does not return, so the parser can go on after a failed test as if the test had held.
[[noreturn]] void notACall(const QString& query, const QString& why) {
  throw AppError(errInvalidArgument, QStringLiteral("Orvanta.frmSearch"),
                 QStringLiteral("The list's query is not a procedure call with literal arguments (%1): %2").arg(why, query));
}

}  // namespace

frmSearch::frmSearch() : frmSearch(QStringLiteral("frmSearch"), {}) {}

frmSearch::frmSearch(const QString& name, SearchListSettings settings) : Form(name), settings_(std::move(settings)) {}

namespace {
// The first width is the row header's: 200 twips make 13 pixels. The next is the query's first
// column, 4500 twips or 300 pixels.
SearchListSettings vendSettings() {
  SearchListSettings s;
  s.columnTwips = {200, 4500, 800, 3000, 2500};
  s.totalCaption = QStringLiteral("Total Records");
  s.maintenanceButton = true;
  return s;
}
SearchListSettings wtaxSettings() {
  SearchListSettings s;
  // Counted from 1; Select subtracts 1 and so reads the model's column 0.
  s.resultColumn = 1;
  // 5 twips divide down to 0 pixels, which Form_Load raises to 1, so the row header is a bare
  // line.
  s.columnTwips = {5, 1500, 3000, 1500};
  s.totalCaption = QStringLiteral("Total Records:");
  return s;
}
SearchListSettings acctSettings() {
  SearchListSettings s;
  s.columnTwips = {200, 5300, 1200, 1000};
  s.totalCaption = QStringLiteral("Total Records");
  return s;
}
}  // namespace

frmSearchVend::frmSearchVend() : frmSearch(QStringLiteral("frmSearchVend"), vendSettings()) {}
frmSearchWTax::frmSearchWTax() : frmSearch(QStringLiteral("frmSearchWTax"), wtaxSettings()) {}
frmSearchAcct::frmSearchAcct() : frmSearch(QStringLiteral("frmSearchAcct"), acctSettings()) {}

// Clearing callName_ matters: RefreshGrid tests it first and would otherwise go on running the
// earlier typed call. RowRequired has to be set after the query, since both setters turn it off.
void frmSearch::Query(const QString& vNewValue) {
  query_ = vNewValue;
  callName_.clear();
  callValues_.clear();
  rowRequired_ = false;
}

void frmSearch::QueryCall(const QString& name, const QVariantList& values) {
  query_.clear();
  callName_ = name;
  callValues_ = values;
  rowRequired_ = false;
}

QVariant frmSearch::SearchText(const QString& pattern) { return QVariant::fromValue(detail::SearchTextMark{pattern}); }

// The test is on the value's type, not its text. With the search text AB, SearchText("##%")
// becomes "AB%", while a plain "##%" goes through unchanged. The order and number of the values
// stay the same.
QVariantList frmSearch::bindCallValues(const QVariantList& values, const QString& text) {
  QVariantList out;
  out.reserve(values.size());
  for (const QVariant& v : values) {
    if (v.metaType() == QMetaType::fromType<detail::SearchTextMark>())
      out << QVariant(QString(v.value<detail::SearchTextMark>().pattern).replace(kMark, text));
    else
      out << v;
  }
  return out;
}

QString frmSearch::ResultText(int n) const { return SearchRowsModel::textOf(ResultValue(n)); }

// The model asks through this virtual method for a column's alignment, so a derived list changes
// it by overriding.
bool frmSearch::rightAligned(int column) const {
  (void)column;
  return false;
}

bool frmSearch::holdsAmounts(int column) const {
  // Judged by the first row alone: a column whose first value is not a Currency counts as holding
  // none. hasRows_ rules out the blank line of an empty result, and the pointer test covers calls
  // before the controls are built.
  return hasRows_ && ui_.rows && ui_.rows->value(0, column).metaType() == QMetaType::fromType<Currency>();
}

frmSearch::~frmSearch() = default;

void frmSearch::buildControls(QWidget* w) {
  // Drops the pointers of an earlier build. cmdBuild then stays null unless the settings ask for
  // the button, and the layout code below relies on that.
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
  ui_.txtSearchStr->setReadOnly(settings_.searchBoxReadOnly);

  ui_.fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), w);
  ui_.fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
  ui_.rows = new SearchRowsModel(w);
  ui_.rows->setRightAligned([this](int column) { return rightAligned(column); });
  ui_.grdDispWindow = new QTableView(ui_.fraDispWinFrame);
  QTableView* list = ui_.grdDispWindow;
  list->setObjectName(QStringLiteral("grdDispWindow"));
  list->setModel(ui_.rows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Tab leaves the list for the next control instead of walking from cell to cell.
  list->setTabKeyNavigation(false);
  list->setWordWrap(false);
  // Rows have one fixed height, the font's plus 6 pixels, so filling the list does not measure the
  // texts.
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  auto* keys = new SearchBoxKeys(ui_.txtSearchStr, list);
  auto* frameLayout = new QVBoxLayout(ui_.fraDispWinFrame);
  frameLayout->addWidget(list);

  ui_.lblTotalCap = new QLabel(settings_.totalCaption, w);
  ui_.lblTotalCap->setObjectName(QStringLiteral("lblTotalCap"));
  ui_.lblTotal = new QLabel(QStringLiteral("0"), w);
  ui_.lblTotal->setObjectName(QStringLiteral("lblTotal"));
  // Enter belongs to the search box and the list, never to a default button.
  ui_.cmdSelect = forms::NewButton(w, "cmdSelect", QStringLiteral("&Select"));
  ui_.cmdCancel = forms::NewButton(w, "cmdCancel", QStringLiteral("&Cancel"));
  if (settings_.maintenanceButton) {
    ui_.cmdBuild = forms::NewButton(w, "cmdBuild", QStringLiteral("&Maintenance"));
    ui_.cmdBuild->setEnabled(false);
  }

  ui_.cmdNewPay = forms::NewButton(w, "cmdNewPay", QStringLiteral("&New Payable"));
  // The flag is read here and cleared at the end, so ShowNewPayable has to come before the
  // controls are built.
  ui_.cmdNewPay->setVisible(newPayable_);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ui_.lblTotalCap);
  bottom->addWidget(ui_.lblTotal);
  bottom->addStretch();
  bottom->addWidget(ui_.cmdSelect);
  bottom->addWidget(ui_.cmdCancel);
  if (ui_.cmdBuild) bottom->addWidget(ui_.cmdBuild);
  bottom->addWidget(ui_.cmdNewPay);
  auto* layout = new QVBoxLayout(w);
  layout->addWidget(ui_.lblHospital);
  layout->addWidget(ui_.lblSTitle);
  layout->addWidget(ui_.txtSearchStr);
  layout->addWidget(ui_.fraDispWinFrame, 1);
  layout->addLayout(bottom);

  // textEdited fires for the user's edits but not for setText. With textChanged, each row's text
  // that the code writes into the box would become the criteria and refill the list.
  on(ui_.txtSearchStr, &QLineEdit::textEdited, QStringLiteral("txtSearchStr_Change"), [this] { txtSearchStr_Change(); });
  on(keys, &SearchBoxKeys::downPressed, QStringLiteral("txtSearchStr_KeyDown"), [this] { txtSearchStr_Down(); });
  on(keys, &SearchBoxKeys::listFocused, QStringLiteral("grdDispWindow_GotFocus"), [this] { grdDispWindow_GotFocus(); });
  // listLines() counts the heading, and also the blank line of an empty result, so Enter can get
  // through with no real row; cmdSelect_Click then finds an empty code and leaves the list open.
  on(ui_.txtSearchStr, &QLineEdit::returnPressed, QStringLiteral("txtSearchStr_KeyPress"), [this] {
    // A list chosen by code chooses only when it holds a row.
    if (settings_.pick == SearchListSettings::Pick::TypedCode ? hasRows_ : listLines() >= 2) cmdSelect_Click();
  });
  // setModel gives the view a new selection model, so this connection has to be made after it.
  on(list->selectionModel(), &QItemSelectionModel::currentChanged, QStringLiteral("grdDispWindow_RowColChange"),
     [this] { grdDispWindow_RowColChange(); });
  // Enter on a line and a double-click on it.
  on(list, &QAbstractItemView::activated, QStringLiteral("grdDispWindow_DblClick"), [this] {
    // The blank line of an empty result can be double-clicked too; Select is disabled then, and
    // nothing is chosen.
    if (ui_.cmdSelect->isEnabled()) cmdSelect_Click();
  });
  on(ui_.cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { cmdSelect_Click(); });
  // Cancel, like Esc and the close box, ends the showing with Valid false
  // (Form_Load cleared it; only Select sets it).
  on(ui_.cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [dialog] { dialog->reject(); });
  // The list closes first (choosing nothing), then the action runs.
  on(ui_.cmdNewPay, &QPushButton::clicked, QStringLiteral("cmdNewPay_Click"), [dialog] {
    dialog->reject();
    if (const auto& action = newPayableAction()) action();
  });
  // Shown for one showing only.
  newPayable_ = false;
}

// Replaces the action for all the lists at once. With an empty function the button just closes the
// list.
void frmSearch::setNewPayableAction(std::function<void()> action) { newPayableAction() = std::move(action); }

db::Connection& frmSearch::connection() const { return connection_ ? *connection_ : db::DBConnection(); }

void frmSearch::Form_Load() {
  // A showing that does not end with Select chose nothing.
  valid_ = false;
  // Cleared before anything is read from the database, so a failing load cannot leave the previous
  // choice behind.
  resultCode_.clear();
  resultRow_.clear();
  ui_.lblHospital->setText(forms::ProperCase(connection().Scalar(QStringLiteral("SELECT Company FROM SYS")).toString()));
  window()->setWindowTitle(caption_);
  ui_.lblSTitle->setText(caption_);
  RefreshGrid();
  // The row-change handler was silent during the refill, so the box is filled here. setText is no
  // edit: criteria_ keeps the caller's text until the user types.
  if (ui_.rows->rowCount() > 0) ui_.txtSearchStr->setText(ui_.rows->text(0, 0));
  const QVector<int>& twips = settings_.columnTwips;
  ui_.grdDispWindow->verticalHeader()->setFixedWidth(std::max(1, twips.value(0, 200) / kTwipsPerPixel));
  // Entry 0 belongs to the row header, so column c takes entry c + 1. In the payee list column 1
  // takes 800 twips, 53 pixels. The loop stops at the shorter of the two lists.
  for (int c = 0; c + 1 < twips.size() && c < ui_.rows->columnCount(); ++c)
    ui_.grdDispWindow->setColumnWidth(c, twips[c + 1] / kTwipsPerPixel);
  ui_.txtSearchStr->setFocus(Qt::ActiveWindowFocusReason);
  // With the whole text selected, the first key typed replaces it.
  ui_.txtSearchStr->selectAll();
}

// Scans the query once from left to right, adding each value as its ? is written, so the two
// orders match. With the text A_B, "name LIKE '##%' AND code = ##" becomes "name LIKE ? AND code =
// ?" with the values A\_B% and A_B.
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
        // A literal with a % beside the mark is a LIKE pattern: the text
        // in it is matched literally, its own % and _ escaped.
        const bool pattern = QString(value).remove(kMark).contains(u'%');
        out.sql += u'?';
        // Whether the literal is a pattern was settled before the text goes in, so a % typed by
        // the user does not make it one: with the text 5%, '##' binds 5% and '%##%' binds %5\%%.
        out.params.add(value.replace(kMark, pattern ? db::Dialect::escapeLike(text) : text));
      } else {
        // Copied from the query, not from value, so doubled apostrophes stay doubled. A literal
        // that is not closed takes the rest of the query with it.
        out.sql += query.mid(i, (end > 0 ? end : n) - i);
      }
      i = end > 0 ? end : n;
    } else if (c == u'"') {
      // A quoted name is copied as it stands.
      const int j = query.indexOf(u'"', i + 1);
      // Without a closing quote the rest of the query is copied. A "##" inside a quoted name is
      // not replaced.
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
  // The word boundary keeps a procedure whose name merely begins with "select" a call. An empty
  // query counts as a call too, and bindProcedureCall refuses it.
  static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
  return !select.match(query).hasMatch();
}

frmSearch::ProcedureCall frmSearch::bindProcedureCall(const QString& query, const QString& text) {
  // The name has to end at a blank or at the end of the query, so "name('a')" is refused. EXEC is
  // dropped when another name follows it.
  static const QRegularExpression head(QStringLiteral("^\\s*(?:EXEC(?:UTE)?\\s+)?([A-Za-z_][A-Za-z0-9_.]*)(?=\\s|$)"),
                                       QRegularExpression::CaseInsensitiveOption);
  // A whole number becomes a 64-bit integer, while 12.50 stays the text "12.50" and so loses no
  // digits to a floating-point value.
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
  // One argument a turn, then a comma or the end. With the text AB, "sp_Search_Vend '0','##',''"
  // gives the texts "0", "AB" and "". A name alone skips the loop and has no arguments.
  while (i < n) {
    if (query[i] == u'\'') {
      QString value;
      const int end = readLiteral(query, i, value);
      if (end < 0) notACall(query, QStringLiteral("a quote is not closed"));
      // The text goes in after the literal has been read, so an apostrophe in it is part of the
      // value and cannot end the argument.
      call.args << value.replace(kMark, text);
      i = end;
    } else {
      int end = i;
      while (end < n && query[end] != u',' && !query[end].isSpace()) ++end;
      // Two commas in a row give an empty token here, which matches none of the forms below and is
      // refused. So is an unquoted "##5", since the mark has to be the whole token.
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
    // A comma promises another argument, so one at the end of the query is refused.
    if (i >= n) notACall(query, QStringLiteral("an argument is missing"));
  }
  return call;
}

void frmSearch::RefreshGrid() {
  // Filling moves the current row, and the row-change handler would then write the first row's
  // text over what the user is typing.
  filling_ = true;
  // Clears the flag on each way out: the early returns, the normal end and an exception.
  struct Done {
    bool& b;
    ~Done() { b = false; }
  } done{filling_};
  try {
    db::Recordset rs;
    if (!callName_.isEmpty()) {
      const QVariantList args = bindCallValues(callValues_, criteria_);
      // A listing fills the list itself; false means that nothing was shown and the procedure has
      // to be called.
      if (fillByListing(callName_, args)) return;
      rs = connection().Call(callName_, args);
    } else if (isProcedureCall(query_)) {
      const ProcedureCall call = bindProcedureCall(query_, criteria_);
      if (fillByListing(call.name, call.args)) return;
      rs = connection().Call(call.name, call.args);
    } else {
      const BoundQuery q = bindSearchText(query_, criteria_);
      // No value means the statement cannot be read by pages, and the recordset below is then read
      // whole.
      if (const std::optional<db::Pages> pages = db::Pages::of(q.sql, q.params, connection().dialect())) {
        fillByPages(*pages);
        return;
      }
      rs = connection().OpenRecordset(q.sql, q.params);
    }
    QVector<db::Row> rows = rs.Rows();
    const bool none = rows.isEmpty();
    // No row: the heading and one empty line.
    if (none) rows.append(db::Row(rs.FieldCount()));
    // The model holds one line both for a single row and for none, so this flag, not rowCount(),
    // says whether there is something to choose.
    hasRows_ = !none;
    ui_.rows->setRows(rs.FieldNames(), rows);
    ui_.cmdSelect->setEnabled(!none && listLines() >= 2);
    ui_.lblTotal->setText(QString::number(none ? 0 : listLines() - 1));
    showFirstRow();
  } catch (...) {
    // Errors from the paged fills arrive here too. The list is emptied first, so no row of an
    // earlier search can be chosen beside the new text.
    hasRows_ = false;
    ui_.rows->setRows({}, {});
    ui_.cmdSelect->setEnabled(false);
    ui_.lblTotal->setText(QStringLiteral("0"));
    rethrowWithLocation(QStringLiteral("frmSearch"), QStringLiteral("RefreshGrid"), __LINE__);
  }
}

void frmSearch::showFirstRow() {
  if (ui_.rows->rowCount() > 0 && ui_.rows->columnCount() > 0) {
    // The current index is what Select reads; selectRow highlights the line. Both are set, so what
    // is seen and what is chosen agree.
    ui_.grdDispWindow->setCurrentIndex(ui_.rows->index(0, 0));
    ui_.grdDispWindow->selectRow(0);
    ui_.grdDispWindow->scrollToTop();
  }
}

// Gives up in three cases: no listing under this name, a listing that returns no statement for
// these arguments, or a statement that cannot be paged. The list is still untouched then, so the
// caller can run the procedure instead.
bool frmSearch::fillByListing(const QString& procedure, const QVariantList& args) {
  const db::ListingProcedure* listing = db::ProcedureRegistry::findListing(procedure);
  if (!listing) return false;
  const std::optional<db::ListingStatement> statement = (*listing)(connection(), args);
  if (!statement) return false;
  const std::optional<db::Pages> pages = db::Pages::of(statement->sql, statement->params, connection().dialect(),
                                                       statement->countSql, statement->countParams);
  if (!pages) return false;
  fillByPages(*pages);
  return true;
}

void frmSearch::fillByPages(const db::Pages& pages) {
  // The page reader below keeps this pointer and its own copy of pages and runs later, on
  // scrolling, so the connection has to outlive the list's rows.
  db::Connection* c = &connection();
  const db::Recordset first = pages.first(*c, kPickPageRows);
  // A first page that is not full is the whole result: 37 rows are their own total. At 100 rows
  // there may be more, so the count is queried.
  const qint64 total = first.RecordCount() < kPickPageRows ? first.RecordCount() : pages.count(*c);
  QVector<db::Row> rows = first.Rows();
  const bool none = rows.isEmpty();
  // With just this blank line the total given to setMore is 0, not 1.
  if (none) rows.append(db::Row(first.FieldCount()));
  hasRows_ = !none;
  ui_.rows->setRows(first.FieldNames(), rows);
  // A page that cannot be read ends the list where it is, and says why.
  ui_.rows->setMore(
      [c, pages](const QVector<db::Row>& shown) {
        QVector<db::Row> page;
        forms::RunHandler(QStringLiteral("frmSearch"), QStringLiteral("grdDispWindow_Scroll"),
                          [&] { page = pages.after(*c, shown, kPickPageRows); });
        return page;
      },
      none ? 0 : total);
  ui_.cmdSelect->setEnabled(!none);
  ui_.lblTotal->setText(QString::number(none ? 0 : total));
  showFirstRow();
}

// 30 rows give 31. The blank line counts as well, so an empty result gives 2 and a failed one 1.
int frmSearch::listLines() const { return ui_.rows->rowCount() + 1; }

void frmSearch::txtSearchStr_Change() {
  // The edited text stays the criteria for later refills, and each edit runs the query again.
  criteria_ = ui_.txtSearchStr->text();
  RefreshGrid();
}

// Down makes the first row in sight the current one, and moves to the list.
void frmSearch::txtSearchStr_Down() {
  QTableView* list = ui_.grdDispWindow;
  if (hasRows_ && ui_.rows->columnCount() > 0) {
    // rowAt gives -1 when no row lies at the top edge; the first row is taken then.
    const int first = std::max(list->rowAt(0), 0);
    list->setCurrentIndex(ui_.rows->index(first, std::max(list->currentIndex().column(), 0)));
    list->selectRow(first);
  }
  // Taking the focus fires listFocused, which writes the current row's text into the box.
  list->setFocus(Qt::OtherFocusReason);
}

// Once the list has the focus, the search box holds the current row's code,
// so Select takes that row even when it was current before (no move fired).
void frmSearch::grdDispWindow_GotFocus() {
  // Select is disabled when there is no real row; the box then keeps what was typed instead of
  // taking a blank.
  if (!ui_.cmdSelect->isEnabled()) return;
  const QModelIndex i = ui_.grdDispWindow->currentIndex();
  if (i.isValid()) ui_.txtSearchStr->setText(ui_.rows->text(i.row(), 0));
}

// Moving in the list shows the line's description in the search box; that
// is no typing, so the list is not refilled.
void frmSearch::grdDispWindow_RowColChange() {
  // The refill's own moves are no choice of the user's.
  if (filling_) return;
  const QModelIndex i = ui_.grdDispWindow->currentIndex();
  if (i.isValid()) ui_.txtSearchStr->setText(ui_.rows->text(i.row(), 0));
}

void frmSearch::cmdSelect_Click() {
  const QModelIndex i = ui_.grdDispWindow->currentIndex();
  // -1 stands for a list without rows; with rows but no current one, the first is taken.
  const int current = hasRows_ ? (i.isValid() ? i.row() : 0) : -1;
  if (settings_.pick == SearchListSettings::Pick::HighlightedRow) {
    // Result column 2 is index 1 here. Without rows this reads the blank line, whose empty code
    // chooses nothing.
    const QString code = ui_.rows->text(std::max(current, 0), settings_.resultColumn - 1);
    if (!code.isEmpty()) choose(std::max(current, 0), code);
    return;
  }
  const QString typed = ui_.txtSearchStr->text().trimmed();
  if (typed.isEmpty()) {
    if (current >= 0) choose(current, ui_.rows->text(current, settings_.resultColumn - 1));
    return;
  }
  const int row = rowOfTypedCode(typed);
  if (row < 0 && rowRequired_) {
    forms::MsgBox(typed + QStringLiteral(" is not in the list."), forms::vbExclamation);
    ui_.txtSearchStr->setFocus(Qt::OtherFocusReason);
    ui_.txtSearchStr->selectAll();
    return;
  }
  // The code handed back is the one in the box, not the list's spelling: "ab1" stays "ab1" though
  // the row shows "AB1". With row -1 just the code goes back.
  choose(row, typed);
}

int frmSearch::rowOfTypedCode(const QString& code) const {
  if (!hasRows_) return -1;
  auto holds = [&](int r) { return ui_.rows->text(r, 0).trimmed().compare(code, Qt::CaseInsensitive) == 0; };
  const QModelIndex i = ui_.grdDispWindow->currentIndex();
  // The current row goes first because a first-column text may repeat: if rows 2 and 7 both hold
  // it and 7 is highlighted, 7 is taken, where the loop would find 2.
  if (i.isValid() && holds(i.row())) return i.row();
  for (int r = 0; r < ui_.rows->rowCount(); ++r)
    if (holds(r)) return r;
  return -1;
}

void frmSearch::choose(int row, const QString& code) {
  resultCode_ = code;
  // For row -1 an empty row replaces the old one, so ResultValue gives invalid values, not those
  // of an earlier choice.
  resultRow_ = row >= 0 ? ui_.rows->row(row) : db::Row();
  valid_ = true;
  // Comes last: accept ends the showing, and the caller may read the results as soon as it
  // returns.
  static_cast<QDialog*>(window())->accept();
}

}  // namespace orv::ui

#include "frmSearch.moc"
