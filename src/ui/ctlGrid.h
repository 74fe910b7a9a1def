#pragma once
#include <QString>
#include <QVector>
#include <QWidget>

class QPushButton;
class QTableWidgetItem;

namespace orv::ui {

// The editable entry grid of the voucher, journal, memo, deposit, fee and
// set-up forms. Row 0 holds the headings and column 0 the row labels (both
// fixed); the current cell is edited in a floating entry box, with an
// optional browse button, a per-column key filter, lock and blank validation.
// The control knows nothing of accounts or amounts: it moves the entry box,
// filters keys, formats what is accepted and raises its events.
//
// Sizes and positions are in twips (15 to a pixel at the program's 96 dpi).
// Colours are the classic 32-bit values: red + green * 256 + blue * 65536.
// An index outside the grid given to a member raises AppError to the caller.
//
// Events: ValidateEntry and EnterCell hand a bool by reference that the
// handler sets to refuse. Connect them directly on the user-interface thread
// (the default connection does); a queued connection cannot hand the answer
// back. Handlers must not let an exception escape (host handlers catch and
// report by the form error convention).
class ctlGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTwipsPerPixel = 15;

  explicit ctlGrid(QWidget* parent = nullptr);
  ~ctlGrid() override;

  // Opens the entry box on the current cell, holding strShowText when given,
  // else the cell's text.
  void ShowEntry(const QString& strShowText = QString());

  // Column count; setting it keeps the per-column settings of the columns
  // that remain and gives new columns the defaults.
  qint16 Cols() const;
  void Cols(qint16 vNewValue);

  qint16 GetColWidth(qint16 intCol) const;
  // 0 hides the column.
  void SetColWidth(qint16 intCol, qint16 intWidth);

  QString GetText(qint16 intRow, qint16 intCol) const;
  // Writes a cell; when cell (0, 0) reads "#", a data row also gets its
  // number in column 0.
  void SetText(qint16 intRow, qint16 intCol, const QString& strText);

  void SetCellBackColor(qint32 color);

  qint16 Row() const;
  void Row(qint16 vNewValue);
  qint16 Col() const;
  void Col(qint16 vNewValue);

  // What is being typed in the entry box.
  QString TextEntry() const;
  void TextEntry(const QString& vNewValue);

  void SetColumnBrowse(qint16 intCol, bool blnBrowse);
  void SetColumnLock(qint16 intCol, bool blnLock);
  // 1 capitals, 2 signed number, 3 unsigned number, 4 date; others take any
  // key. A number column is right-aligned.
  void SetColumnFilter(qint16 intCol, qint32 intFilter);
  // Shows a column's cells and heading right-aligned (a column of amounts).
  void SetColumnRightAligned(qint16 intCol);
  // Marks a column as one of amounts: right-aligned, and what is written in
  // it shown with thousands commas and two decimals (up to four when the
  // amount has them). In a number column (filter 2 or 3) an entry past the
  // program's money limit is refused, and with blnCentavos one with more
  // than two decimals. The grid knows no more of amounts than this.
  void SetMoneyColumn(qint16 intCol, bool blnCentavos = true);

  qint16 Rows() const;
  // Setting no more rows than the grid has (clearing it) closes the entry
  // box and drops what was typed in it.
  void Rows(qint16 vNewValue);

  void Refresh();
  qint32 CellHeight() const;
  bool RowIsVisible(qint16 Index) const;
  qint32 ColPos(qint16 Index) const;
  qint32 RowPos(qint16 Index) const;

  // Headings and alignments in one text: "<Code|^Name|>Amount", an optional
  // ";" followed by the row labels.
  QString FormatString() const;
  void FormatString(const QString& vNewValue);

  void ValidateBlank(qint16 intCol, bool blnAllow);
  // Removes a row; the last row is kept and emptied instead.
  void RemoveRow(qint16 intRow);

  bool Enabled() const;
  void Enabled(bool vNewValue);

  // The next advance lands on column Index - 1 / Index (or the next unlocked
  // column after it). The preset is forgotten when the entry box takes the focus.
  void SetPrevColumn(qint16 Index);
  void SetNextColumn(qint16 Index);

  // Tab in the entry box moves to the next cell as Enter does, out of the
  // grid only from its last cell (off by default: Tab leaves the grid).
  void TabAdvances(bool blnTab);

  // Opens an empty row at Index (1 to Rows), moving the rows below down.
  void InsertRow(qint16 Index);
  void SetRowBackColor(qint16 intRow, qint32 intColor);

  // A colour value from its red, green and blue parts.
  static qint32 RGB(int red, int green, int blue) { return red + green * 256 + blue * 65536; }

  // Widens every shown column to its heading and its widest cell (never
  // below its set width), so that each cell shows its text whole; a grid
  // too narrow for its columns scrolls sideways. It runs by itself when the
  // grid shows and when a wider text is written.
  void FitColumnsInView();

 signals:
  // The entry box is about to give up the focus holding text (or empty, in a
  // column with blank validation). Set Cancel to keep the focus there.
  void ValidateEntry(bool& Cancel);
  // The browse button was clicked (the entry box still holds what was typed).
  void Browse();
  // An accepted entry was written into its cell.
  void AfterValidate();
  // The entry box is about to open on the current cell.
  void FocusEntry();
  void KeyDownF1();
  // Ctrl+B and Ctrl+C in the grid or its entry box.
  void KeyDownCtrl1();
  void KeyDownCtrl2();
  // A cell is about to be edited (by ShowEntry, and by each advance when it
  // lands). Set Cancel to refuse: no entry box, or the advance moves on.
  void EnterCell(bool& Cancel);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  class GridView;
  class EntryBox;
  class Quiet;

  // What the entry box and the grid do.
  void entryKeyPressed(QKeyEvent* e, bool& handled);
  bool tabStaysInGrid() const;
  void tabPressed();
  void gridTabPressed();  // Tab on the grid itself (no entry box shown)
  void entryFocusIn();
  void entryFocusOut(Qt::FocusReason reason);
  void gridFocusIn();
  void gridFocusOut();
  void gridClicked();
  void gridKeyPressed(QKeyEvent* e);
  void browseClicked();
  bool clickRefused() const;

  // leaving: the focus is leaving the box (the first-entry rule applies).
  bool accept(bool leaving = true);
  bool acceptInPlace();
  bool buttonActsOnEntry(const QWidget* w) const;
  void advance();
  void clickHandling();
  void focusGridAndHandle();
  void hideEntry();
  // Hides the box and forgets what was typed in it.
  void closeEntry();
  void hideIfFocusLeft();
  QString formatted(const QString& text, int filter) const;
  bool keyPasses(QChar c, int filter) const;
  bool numberRefused(int col);

  // Checks and helpers.
  void checkColumn(int col) const;
  void checkCell(int row, int col) const;
  QTableWidgetItem* cell(int row, int col, bool create, const QString* text = nullptr) const;
  void write(int row, int col, const QString& text);
  void syncRowLabels();
  void ensureCurrent();
  void setCurrent(int row, int col);
  int firstUnlocked() const;

  GridView* grid_;
  EntryBox* entry_;
  QPushButton* button_;

  QVector<bool> lock_;
  QVector<bool> browse_;
  QVector<qint32> filter_;
  QVector<qint8> money_;  // 0 no amounts, 1 amounts, 2 amounts to the centavo
  QVector<bool> blank_;
  QVector<Qt::Alignment> align_;
  QVector<int> setWidth_;  // each data column's width as set, in pixels; -1 none set

  QString corner_;        // cell (0, 0)
  QString formatString_;
  qint16 lastKey_ = 0;
  bool advancePending_ = false;
  bool firstEntry_ = true;
  qint16 preset_ = -1;
  int quiet_ = 0;          // internal focus moves: no validation, no focus handling
  bool accepting_ = false;
  bool refused_ = false;   // the last attempt to leave the entry box was refused
  bool quietRefusal_ = false;  // and that refusal was the first leaving's, told nothing
  bool tabAdvances_ = false;
};

}  // namespace orv::ui
