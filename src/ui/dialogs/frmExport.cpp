/*
 * Two windows that run an export query, show its rows and save them to a file: frmExportGrid as a
 * table saved to CSV, frmExportTextFile as plain text saved in Windows-1252. In both, ShowDialog
 * stores the query and opens the window; Form_Load then fetches the rows through ExportRows and
 * fills the controls, which buildControls must have made before. Saving writes the rows fetched at
 * that time and does not query again.
 */
#include "ui/dialogs/frmExport.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/modShell.h"
#include "platform/runtime/AppError.h"

namespace orv::ui::dialogs {

// The rows of a recordset as a read-only table, the field names heading it.
class RecordsetModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The model keeps just the pointer, so the recordset must stay alive while the view shows it.
  // The reset makes the view read the counts and headings afresh; after a change to the recordset,
  // call this again. With null the table is empty.
  void setRows(const db::Recordset* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // A table has no child rows, so a valid parent answers 0, as Qt expects of such a model.
    return parent.isValid() || !rows_ ? 0 : rows_->RecordCount();
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !rows_ ? 0 : rows_->FieldCount();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !rows_) return {};
    return db::Recordset::textOf(rows_->Rows()[index.row()][index.column()]);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole || !rows_) return {};
    // Columns are headed by field name, rows by their number counted from 1.
    return o == Qt::Horizontal ? QVariant(rows_->FieldName(section)) : QVariant(section + 1);
  }

 private:
  const db::Recordset* rows_ = nullptr;
};

// A procedure name that is not blank wins, and sql and params are then ignored. A name of blanks
// alone counts as none.
db::Recordset ExportRows(const reports::ExportQuery& query) {
  db::Connection& c = db::DBConnection();
  if (!query.procedure.trimmed().isEmpty()) return c.Call(query.procedure, query.args);
  return c.OpenRecordset(query.sql, query.params);
}

// QSaveFile writes to a temporary file and puts it in place of the target at commit(). If opening,
// writing in full or committing fails, the file already at path keeps its content. The user has
// been told by the time false is returned.
bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  forms::MsgBox(QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()),
                forms::vbExclamation);
  return false;
}

// ---------------------------------------------------------------- frmExportGrid

frmExportGrid::frmExportGrid() : Form(QStringLiteral("frmExportGrid")) {}
frmExportGrid::~frmExportGrid() = default;

QString frmExportGrid::ShowDialog(const QString& paramCaption, const reports::ExportQuery& paramQuery) {
  caption_ = paramCaption;
  query_ = paramQuery;
  ShowModal();
  // Emptied after the window has closed, because the model reads data_ through a pointer while it
  // is open. This frees the rows even if the form object lives on. The returned text is empty
  // however the window was closed.
  data_ = db::Recordset();
  return QString();
}

void frmExportGrid::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Export Data"));
  w->resize(900, 520);
  auto* layout = new QVBoxLayout(w);
  ui_.lblReportCaption = new QLabel(w);
  ui_.lblReportCaption->setObjectName(QStringLiteral("lblReportCaption"));
  layout->addWidget(ui_.lblReportCaption);
  auto* body = new QHBoxLayout;
  ui_.grdData = new QTableView(w);
  ui_.grdData->setObjectName(QStringLiteral("grdData"));
  ui_.grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // setModel does not take ownership, so the view is made the model's parent and deletes it.
  ui_.rows = new RecordsetModel(ui_.grdData);
  ui_.grdData->setModel(ui_.rows);
  body->addWidget(ui_.grdData, 1);
  auto* buttons = new QVBoxLayout;
  ui_.cmdSaveAs = forms::NewButton(w, "cmdSaveAs", QStringLiteral("Save as CSV"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("Close"));
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  buttons->addWidget(ui_.cmdSaveAs);
  buttons->addWidget(ui_.cmdClose);
  buttons->addStretch();
  body->addLayout(buttons);
  layout->addLayout(body);
  on(ui_.cmdSaveAs, &QPushButton::clicked, QStringLiteral("cmdSaveAs_Click"), [this] { cmdSaveAs_Click(); });
}

void frmExportGrid::Form_Load() {
  data_ = ExportRows(query_);
  // The rows must be in data_ by now, since the view reads the counts during the reset.
  ui_.rows->setRows(&data_);
  ui_.lblReportCaption->setText(caption_);
}

void frmExportGrid::cmdSaveAs_Click() {
  const QString file = forms::SaveAsBox(QStringLiteral("Save File"), QString(), QStringLiteral("Comma Delimited File (*.csv)|*.csv"));
  if (file.isEmpty()) {
    forms::MsgBox(QStringLiteral("Dialog Cancelled"));
    return;
  }
  // The second button, No, is the default, so pressing Enter by habit does not replace the file.
  if (QFileInfo::exists(file) &&
      forms::MsgBox(QStringLiteral("%1 already exists.\r\nDo you want to replace it?").arg(QFileInfo(file).fileName()),
                    forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) != forms::vbYes)
    return;
  try {
    SaveFile(file);
  } catch (const AppError& e) {  // a file that cannot be written or held: say so, the window stays
    forms::MsgBox(e.description(), forms::vbExclamation);
    return;
  }
  forms::MsgBox(QStringLiteral("You saved the data into ") + file);
}

void frmExportGrid::SaveFile(const QString& strFileName) {
  auto out = reports::csvWriter(strFileName, reports::CsvOptions{true, false});
  out->header(data_.FieldNames());
  // One flag per column, worked out once by field name without regard to case. With the fields
  // Code and Amount and the money column "amount" the flags are false, true. The loop below uses
  // them by position, so a row must not have more values than there are field names.
  const std::vector<bool> money = [&] {
    std::vector<bool> m;
    for (const QString& n : data_.FieldNames()) m.push_back(query_.moneyColumns.contains(n, Qt::CaseInsensitive));
    return m;
  }();
  for (const db::Row& r : data_.Rows()) {
    QVector<reports::Cell> cells;
    cells.reserve(r.size());
    for (int i = 0; i < r.size(); ++i) cells << reports::exportCell(r[i], money[size_t(i)]);
    out->row(cells);
  }
  out->finish();
}

// ---------------------------------------------------------------- frmExportTextFile

QString frmExportTextFile::TextOf(const db::Recordset& rows) {
  QString text;
  // Values are joined with nothing between them, so any spacing must come from the query: a row of
  // "A1" and "20" becomes "A120" and a line end. No rows give an empty text, which
  // cmdDownload_Click treats as nothing to save.
  for (const db::Row& r : rows.Rows()) {
    for (const QVariant& v : r) text += db::Recordset::textOf(v);
    text += QStringLiteral("\r\n");
  }
  return text;
}

int frmExportTextFile::ShowDialog(const reports::ExportQuery& paramQuery, const QString& paramFileName) {
  query_ = paramQuery;
  fileName_ = paramFileName;
  ShowModal();
  // The same 0 comes back whether or not a file was saved, so callers cannot tell the two apart by
  // it.
  return 0;
}

void frmExportTextFile::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Report"));
  w->resize(900, 560);
  auto* layout = new QVBoxLayout(w);
  ui_.tabData = new QTabWidget(w);
  ui_.tabData->setObjectName(QStringLiteral("tabData"));
  ui_.txtData = new QPlainTextEdit;
  ui_.txtData->setObjectName(QStringLiteral("txtData"));
  ui_.txtData->setReadOnly(true);
  ui_.txtData->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui_.txtData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ui_.tabData->addTab(ui_.txtData, QStringLiteral("Data"));
  layout->addWidget(ui_.tabData);
  auto* row = new QHBoxLayout;
  row->addStretch();
  ui_.cmdDownload = forms::NewButton(w, "cmdDownload", QStringLiteral("&Save as File"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  row->addWidget(ui_.cmdDownload);
  row->addWidget(ui_.cmdClose);
  layout->addLayout(row);
  on(ui_.cmdDownload, &QPushButton::clicked, QStringLiteral("cmdDownload_Click"), [this] { cmdDownload_Click(); });
}

void frmExportTextFile::Form_Load() {
  forms::Hourglass busy;
  // Kept apart from the view because QPlainTextEdit turns each CR LF into a single line break, and
  // text read back from it would have bare LF line ends.
  text_ = TextOf(ExportRows(query_));
  ui_.txtData->setPlainText(text_);
}

void frmExportTextFile::cmdDownload_Click() {
  const QString& text = text_;  // as shown: the view takes no typing
  if (text.isEmpty()) {
    forms::MsgBox(QStringLiteral("There is nothing to save."), forms::vbInformation);
    return;
  }
  const QString proposed = QDir(forms::getPathToDesktop()).filePath(fileName_);
  const QString path = forms::SaveAsBox(QString(), proposed, QString());
  if (path.isEmpty()) return;  // cancelled: nothing written
  if (QFileInfo::exists(path) &&
      forms::MsgBox(QStringLiteral("A file has already been created for this report. Overwrite the existing file?"),
                    forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2) != forms::vbYes)
    return;
  qsizetype bad = 0;
  // The whole text is converted before the file is touched, so a character the code page lacks
  // leaves an existing file as it was. bad then holds that character's index in the text.
  const std::optional<QByteArray> bytes = reports::toWindows1252(text, &bad);
  if (!bytes) {
    const QString before = text.left(bad);
    const qsizetype line = before.count(u'\n') + 1;
    // Both numbers count from 1. In "AB", CR, LF, "CX" with X at index 5, one LF comes before it,
    // so the line is 2; that LF is at index 3, so the column is 5 - 4 + 1 = 2. On the first line
    // lastIndexOf gives -1 and the line start becomes 0.
    const qsizetype column = bad - (before.lastIndexOf(u'\n') + 1) + 1;
    // A character stored as a surrogate pair takes two QChars, and both are quoted, since half a
    // pair cannot be displayed.
    forms::MsgBox(QStringLiteral("The character \"%1\" on line %2, column %3, cannot be written in the Windows-1252 "
                                 "code page. Nothing was saved.")
                      .arg(text.mid(bad, text[bad].isHighSurrogate() ? 2 : 1))
                      .arg(line)
                      .arg(column),
                  forms::vbExclamation);
    return;
  }
  // WriteWholeFile has already shown the reason, so there is no second message here.
  if (!WriteWholeFile(path, *bytes)) return;
  forms::MsgBox(QStringLiteral("The report has been saved to ") + path + u'.', forms::vbInformation);
}

}  // namespace orv::ui::dialogs
