#pragma once
#include <QString>
#include <QVariantList>

#include "platform/db/Params.h"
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

// The pick list of the master-file look-ups: shows the rows of the caller's
// query, refills them as the user types, and hands back the code of the row
// chosen. The query's first field is the description searched, its second
// the code returned; every "##" in it stands for the search text, which is
// always bound as a value, never made part of the SQL. The query is either a
// SELECT or a stored-procedure call with literal arguments
// ("sp_Search_Vend '0','##',''"), run through the connection's Call.
//
// Callers use the one instance (forms::instance<frmSearch>()): set
// SearchCaption, Criteria and Query, ShowModal(), then read Valid and, when
// it is true, ResultCode. The fields stay between showings.
class frmSearch : public forms::Form {
 public:
  frmSearch();
  ~frmSearch() override;

  void SearchCaption(const QString& vNewValue) { caption_ = vNewValue; }
  void Query(const QString& vNewValue) { query_ = vNewValue; }
  void Criteria(const QString& vNewValue) { criteria_ = vNewValue; }
  QString ResultCode() const { return resultCode_; }
  // True only when the last showing ended with Select.
  bool Valid() const { return valid_; }

  // The connection the list reads; nullptr (the default) is the program's.
  void setConnection(db::Connection* connection) { connection_ = connection; }

  // The statement run for a SELECT and a search text: a "##" inside a quoted
  // literal makes the whole literal one bound value built the same way
  // ('%##%' binds "%" + text + "%"); a "##" elsewhere binds the text.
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

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void RefreshGrid();
  void cmdSelect_Click();
  void txtSearchStr_Change();
  void grdDispWindow_RowColChange();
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
  };
  Controls ui_;

  QString caption_;
  QString query_;
  QString criteria_;
  bool valid_ = false;
  QString resultCode_;
  db::Connection* connection_ = nullptr;
  bool filling_ = false;
};

}  // namespace orv::ui
