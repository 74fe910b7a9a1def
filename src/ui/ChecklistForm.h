#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

#include "platform/forms/Form.h"

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::ui {

// One column of a document list: its heading and its design width in
// twips (0: hidden). A numeric column is right-aligned and sorts by the
// value its rows keep under Qt::UserRole; a date column shows its dates
// "MM/dd/yyyy" (given as "yyyy-MM-dd" or so) and sorts by date.
struct ChecklistColumn {
  const char* caption;
  int width;
  bool numeric = false;
  bool date = false;
};

// The window the document lists and the posting checklists share: "List of
// Vouchers", resizable without minimize and maximize buttons, with the list
// `lvwList` of the form's columns above a row of buttons that the form adds,
// optionally a check box in front of every row. One hidden column holds the
// row's identity: "K" + the document key. A click on a heading sorts by that
// column; one order flag, shared by the columns, flips at each click, and
// the order holds through reloads until the window loads again.
class ChecklistForm : public forms::Form {
 protected:
  ChecklistForm(QString name, std::span<const ChecklistColumn> columns, int keyColumn);

  // Builds the window and the list; the form adds its buttons to the row
  // returned, from left to right.
  QBoxLayout* buildList(QWidget* window, bool checkBoxes);
  // The list alone, in a container of the form's own layout.
  QTreeWidget* buildListControl(QWidget* parent, bool checkBoxes);
  // Forgets the sort chosen before (each load of the window).
  void resetSort();

  // A new row of the given texts (the key column holding the "K" key),
  // unticked when the list has check boxes, numeric columns right-aligned.
  QTreeWidgetItem* newRow(const QStringList& texts) const;
  // Empties the list and shows the rows, in the kept order, the first one
  // highlighted.
  void fillList(const QList<QTreeWidgetItem*>& rows);

  QTreeWidget* list() const { return lvwList_; }
  // The key column's text for a document key.
  static QString rowKey(const QString& key) { return QStringLiteral("K") + key; }
  // The document key of a row: its key without the "K", at most 100
  // characters.
  QString keyOf(const QTreeWidgetItem* row) const;
  // The highlighted row; nullptr when the list is empty.
  QTreeWidgetItem* highlighted() const;
  // The keys of the ticked rows, top to bottom.
  QStringList tickedKeys() const;
  // Ticks or unticks every row.
  void tickAll(bool ticked);
  // What the clerk reads after a posting run ("post" or "unpost") of
  // `ticked` documents (`noun`: "batches", "vouchers") of which `changed`
  // changed: a document another user posted (or unposted) first is not
  // counted as this run's.
  static QString postingMessage(const QString& verb, int changed, int ticked, const QString& noun);

  // The posting checklists: the list with check boxes above "&Post"
  // (cmdPost, "Un&post" in unpost mode), "&Close" (cmdClose) and
  // "Select All" (chkAll); "&Post" runs cmdPost_Click.
  void buildPostingList(QWidget* window, std::function<void()> cmdPost_Click);
  // Sets the mode, the action button's caption and the window's caption (at
  // each load): "Post <documents>", or "Unpost <documents>, <Month yyyy>
  // (yyyyMM)" for the period unposted; documents: "AP Vouchers" …
  void setPostMode(bool post, const QString& documents, const QString& period = QString());
  bool postMode() const { return postMode_; }
  // What a posting run did.
  struct PostingOutcome {
    int changed = 0;
    bool monthClosed = false;  // unpost only: nothing done
    bool stopped = false;      // the clerk stopped the run: nothing done, already told
    QStringList told;          // what the change left out of date elsewhere, told after it
  };
  // The texts of a run's progress: its caption ("Posting", "Unposting"),
  // what it names ("AP book, 3 vouchers", "AP book, 1 voucher") and what the
  // clerk reads when the run is stopped.
  struct PostingProgressText {
    QString caption, what, stopped;
  };
  PostingProgressText postingProgress(const QString& book, int count, const QString& one, const QString& many) const;
  // "&Post" pressed: the ticked documents change together by `run`, or with
  // nothing ticked, nothing runs and the clerk is asked to choose; then the
  // outcome is said and the list is read again by `reload`; a run the clerk
  // stopped keeps the list and its ticks as they were.
  void postTicked(const QString& noun, const std::function<PostingOutcome(const QStringList&)>& run,
                  const std::function<void()>& reload);

 private:
  void lvwList_ColumnClick(int column);
  void applySort();

  struct PostingControls {
    QPushButton* cmdPost = nullptr;
    QPushButton* cmdClose = nullptr;
    QCheckBox* chkAll = nullptr;
  };
  PostingControls posting_;
  bool postMode_ = true;
  std::span<const ChecklistColumn> columns_;
  int keyColumn_;
  QTreeWidget* lvwList_ = nullptr;
  int clickedColumn_ = -1;
  int sortColumn_ = -1;
  bool descending_ = true;  // the first click sorts ascending
};

}  // namespace orv::ui
