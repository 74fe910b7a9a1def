#pragma once
#include <QDialog>
#include <QString>

#include "platform/db/Params.h"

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
// bound as a parameter (never spliced into the SQL).
//
// Callers set SearchCaption, Criteria and Query, call Show(), then read Valid
// and, when it is true, ResultCode.
class frmSearch : public QDialog {
  Q_OBJECT

 public:
  explicit frmSearch(QWidget* parent = nullptr);
  ~frmSearch() override;

  // The program's one pick list; it keeps its fields between showings.
  static frmSearch& instance();

  void SearchCaption(const QString& vNewValue);
  void Query(const QString& vNewValue);
  void Criteria(const QString& vNewValue);
  QString ResultCode() const { return resultCode_; }
  // True only when the last showing ended with Select.
  bool Valid() const { return valid_; }

  // The connection the list reads; nullptr (the default) is the program's.
  void setConnection(db::Connection* connection) { connection_ = connection; }

  // Shows the window modally; returns when the user has selected or cancelled.
  void Show();

  // Fills the list from the query and the current criteria.
  void RefreshGrid();

  // The statement run for a query and a search text: a "##" inside a quoted
  // literal makes the whole literal one bound value built the same way
  // ('%##%' binds "%" + text + "%"); a "##" elsewhere binds the text.
  struct BoundQuery {
    QString sql;
    db::Params params;
  };
  static BoundQuery bindSearchText(const QString& query, const QString& text);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 public slots:
  // Esc and the close box end the showing as Cancel.
  void reject() override;

 private:
  void Form_Load();
  void cmdSelect_Click();
  void cmdCancel_Click();
  void txtSearchStr_Change();
  void grdDispWindow_RowColChange();
  int listLines() const;  // the heading line included
  db::Connection& connection() const;

  QString caption_;
  QString query_;
  QString criteria_;
  bool valid_ = false;
  QString resultCode_;
  db::Connection* connection_ = nullptr;
  bool filling_ = false;

  QLabel* lblHospital_;
  QLabel* lblSTitle_;
  QLineEdit* txtSearchStr_;
  QGroupBox* fraDispWinFrame_;
  QTableView* grdDispWindow_;
  SearchRowsModel* model_;
  QLabel* lblTotalCap_;
  QLabel* lblTotal_;
  QPushButton* cmdSelect_;
  QPushButton* cmdCancel_;
};

}  // namespace orv::ui
