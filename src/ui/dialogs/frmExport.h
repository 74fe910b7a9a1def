#pragma once
#include <QString>

#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/reports/Export.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTabWidget;

namespace orv::ui::dialogs {

class RecordsetModel;

// The rows of a query in a read-only grid, saved as a comma-separated file
// in Windows-1252: the field names first, texts quoted (quotes doubled,
// commas and line breaks kept inside), amounts plain (1250.00), CR LF
// between lines and none after the last. An existing file is replaced only
// when the user says so.
class frmExportGrid : public forms::Form {
 public:
  frmExportGrid();
  ~frmExportGrid() override;
  QString ShowDialog(const QString& paramCaption, const reports::ExportQuery& paramQuery);
  // Writes the rows shown as the CSV file.
  void SaveFile(const QString& strFileName);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdSaveAs_Click();
  struct Controls {
    QLabel* lblReportCaption = nullptr;
    QTableView* grdData = nullptr;
    RecordsetModel* rows = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdClose = nullptr;
  } ui_;
  QString caption_;
  reports::ExportQuery query_;
  db::Recordset data_;
};

// The rows of a query as one fixed-pitch text (each row's fields joined
// with nothing, CR LF after every row), saved in Windows-1252 under the
// name the caller proposes, on the desktop unless the user chooses another
// place.
class frmExportTextFile : public forms::Form {
 public:
  frmExportTextFile() : Form(QStringLiteral("frmExportTextFile")) {}
  int ShowDialog(const reports::ExportQuery& paramQuery, const QString& paramFileName);

  // The rows as the file holds them.
  static QString TextOf(const db::Recordset& rows);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdDownload_Click();
  struct Controls {
    QTabWidget* tabData = nullptr;
    QPlainTextEdit* txtData = nullptr;
    QPushButton* cmdDownload = nullptr;
    QPushButton* cmdClose = nullptr;
  } ui_;
  reports::ExportQuery query_;
  QString fileName_;
  QString text_;
};

// The rows of an export query: a procedure with its arguments, or SQL with
// bound values.
db::Recordset ExportRows(const reports::ExportQuery& query);
// Writes bytes atomically; a message naming the file when it cannot be
// written (nothing is left behind then). True when written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace orv::ui::dialogs
