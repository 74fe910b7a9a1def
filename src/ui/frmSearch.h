#pragma once
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>

#include "platform/db/Pages.h"
#include "platform/db/Params.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orv::db {
class Connection;
}

namespace orv::ui {

class SearchRowsModel;

// How one pick list looks and chooses. The program's lists differ only in
// these; each is one form of its own (one instance, its own name).
struct SearchListSettings {
  // How Select finds the row chosen.
  enum class Pick {
    // The highlighted row (the first when none is); ResultCode is its
    // result column, and a row without one chooses nothing.
    HighlightedRow,
    // By the code in the search box: the highlighted row when the box holds
    // its code, else the row whose first column is the code (trimmed, any
    // case), else no row: then ResultCode is the code as typed and every
    // row value is empty, unless RowRequired refuses it. An empty box takes
    // the highlighted row's code.
    TypedCode,
  };
  Pick pick = Pick::HighlightedRow;
  // The column ResultCode hands back, 1 being the query's first.
  int resultColumn = 2;
  // Widths in twips of the narrow label column and then of the query's
  // columns in order; columns beyond keep the grid's width.
  QVector<int> columnTwips{200, 4150, 1500};
  QString totalCaption = QStringLiteral("Total Records Listed");
  // A "&Maintenance" button, shown disabled.
  bool maintenanceButton = false;
  // The search box only shows the highlighted row: the rows stay those of
  // the caller's criteria, so the row chosen is always one of them.
  bool searchBoxReadOnly = false;
};

// The pick list of the look-ups: shows the rows of the caller's query,
// refills them as the user types, and hands back the row chosen. Every "##"
// in the query stands for the search text, which is always bound as a
// value, never made part of the SQL. The query is either a typed procedure
// call (QueryCall, whose SearchText() values take the text), or SQL text:
// a SELECT, or a stored-procedure call with literal arguments
// ("sp_Search_Vend '0','##',''") run through the connection's Call.
//
// A SELECT ending with its ORDER BY, and a procedure whose call is such a
// SELECT (its listing statement, db::ProcedureRegistry::addListing), are
// read a page of rows at a time by the order's keys (db::Pages): the list
// shows the first page and the count of all the rows, and reads the next
// page as the user scrolls to the last row shown.
//
// Callers use the one instance (forms::instance<frmSearch>(), or of one of
// the lists below): set SearchCaption, Criteria and Query, ShowModal(), then
// read Valid and, when it is true, ResultCode and ResultValue(n). Each
// showing starts with Valid false and every result empty.
class frmSearch : public forms::Form {
 public:
  frmSearch();
  ~frmSearch() override;

  void SearchCaption(const QString& vNewValue) { caption_ = vNewValue; }
  const QString& SearchCaption() const { return caption_; }
  void Query(const QString& vNewValue);
  // A procedure call with its argument values; SearchText() among them
  // stands for the search text.
  void QueryCall(const QString& name, const QVariantList& values);
  static QVariant SearchText(const QString& pattern = QStringLiteral("##"));
  void Criteria(const QString& vNewValue) { criteria_ = vNewValue; }
  // The chosen row is needed: a typed code that no row shows gets
  // "<code> is not in the list." and the list stays open. Setting a query
  // turns it off.
  void RowRequired(bool on) { rowRequired_ = on; }
  QString ResultCode() const { return resultCode_; }
  // Column n (1 the first) of the row chosen, typed as the query gave it;
  // invalid when no row was chosen or the query has no such column.
  QVariant ResultValue(int n) const { return n >= 1 ? resultRow_.value(n - 1) : QVariant(); }
  // As the list showed it.
  QString ResultText(int n) const;
  // True only when the last showing ended with Select.
  bool Valid() const { return valid_; }

  // "&New Payable" (cmdNewPay) for the next showing only: hidden unless the
  // caller shows it. Its click closes the list (Valid false) and runs the
  // action the payroll links registered (setNewPayableAction).
  void ShowNewPayable(bool on) { newPayable_ = on; }
  static void setNewPayableAction(std::function<void()> action);

  // The connection the list reads; nullptr (the default) is the program's.
  void setConnection(db::Connection* connection) { connection_ = connection; }

  // The statement run for a SELECT and a search text: a "##" inside a quoted
  // literal makes the whole literal one bound value built the same way
  // ('%##%' binds "%" + text + "%"); a "##" elsewhere binds the text. In a
  // literal that also holds a % (a LIKE pattern) the text's own %, _ and
  // backslash are escaped with a backslash, so the pattern's LIKE needs a
  // backslash as its escape (Dialect::startsWith and likeInsensitive say so).
  struct BoundQuery {
    QString sql;
    db::Params params;
  };
  static BoundQuery bindSearchText(const QString& query, const QString& text);

  // A query that does not start with SELECT or WITH is a procedure call:
  // [EXEC] name arg, arg, … where each argument is a quoted literal ('' for
  // an apostrophe), a number, NULL or ##. "##" inside an argument is replaced
  // by the search text the same way as above. Anything else is refused.
  struct ProcedureCall {
    QString name;
    QVariantList args;
  };
  static bool isProcedureCall(const QString& query);
  static ProcedureCall bindProcedureCall(const QString& query, const QString& text);
  // A typed call's values with the search text in place of SearchText().
  static QVariantList bindCallValues(const QVariantList& values, const QString& text);

 protected:
  frmSearch(const QString& name, SearchListSettings settings);
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  // Whether column (0 = the query's first) is right-aligned.
  virtual bool rightAligned(int column) const;
  // Whether the list's column (0 = the query's first) holds amounts.
  bool holdsAmounts(int column) const;

 private:
  void RefreshGrid();
  void fillByPages(const db::Pages& pages);
  // Fills the list from a procedure's listing statement, page by page;
  // false when the call has none.
  bool fillByListing(const QString& procedure, const QVariantList& args);
  void showFirstRow();
  void cmdSelect_Click();
  void txtSearchStr_Change();
  void grdDispWindow_RowColChange();
  void grdDispWindow_GotFocus();
  void txtSearchStr_Down();
  // The row Select takes for the code in the search box; -1 for none.
  int rowOfTypedCode(const QString& code) const;
  void choose(int row, const QString& code);
  int listLines() const;  // the heading line included
  db::Connection& connection() const;

  struct Controls {
    QLabel* lblHospital = nullptr;
    QLabel* lblSTitle = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QGroupBox* fraDispWinFrame = nullptr;
    QTableView* grdDispWindow = nullptr;
    SearchRowsModel* rows = nullptr;  // what grdDispWindow shows
    QLabel* lblTotalCap = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdBuild = nullptr;  // "&Maintenance", when the list has it
    QPushButton* cmdNewPay = nullptr;
  };
  Controls ui_;

  SearchListSettings settings_;
  QString caption_;
  QString query_;
  QString callName_;  // set: the query is this typed call
  QVariantList callValues_;
  QString criteria_;
  bool rowRequired_ = false;
  bool newPayable_ = false;
  bool valid_ = false;
  QString resultCode_;
  db::Row resultRow_;
  bool hasRows_ = false;  // the list shows at least one row of the query
  db::Connection* connection_ = nullptr;
  bool filling_ = false;
};

// The payee pick list: name, code, …; hands back the code (column 2), with
// a "&Maintenance" button that stays disabled.
class frmSearchVend : public frmSearch {
 public:
  frmSearchVend();
};

// The withholding-tax pick list: code, description, percent; hands back the
// code (column 1).
class frmSearchWTax : public frmSearch {
 public:
  frmSearchWTax();
};

// The account pick list: title, code, …; hands back the code (column 2) and
// the title as ResultValue(1).
class frmSearchAcct : public frmSearch {
 public:
  frmSearchAcct();
};

}  // namespace orv::ui
