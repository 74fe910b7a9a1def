/*
 * Runs a sortable list of vouchers with optional check boxes, and the posting or unposting of the
 * ticked ones. The form that uses it builds the controls, makes rows with newRow and hands them to
 * fillList, which sorts them and selects the first. postTicked collects the keys of the ticked
 * rows, passes them to the caller's run function, tells the outcome and calls reload. The column
 * table is shared by the form and its rows as a span, so it must outlive both. The sort column and
 * direction are kept in the form, so a refill keeps the order the user chose.
 */
#include "ui/ChecklistForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/DateText.h"
#include "ui/ListCells.h"

namespace orv::ui {
namespace {

// At 96 dots per inch a pixel is 1440 / 96 = 15 twips. The integer divisions below drop any
// remainder; a margin of 120 twips becomes 8 pixels and one of 270 becomes 18.
constexpr int kChecklistTwipsPerPixel = 15;

// A row sorts its numeric columns by value, its dates by date, the others
// by text.
class ChecklistItem : public ListRow {
 public:
  ChecklistItem(const QStringList& texts, std::span<const ChecklistColumn> columns)
      : ListRow(texts), columns_(columns) {}
  bool operator<(const QTreeWidgetItem& other) const override {
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (col >= 0 && col < int(columns_.size()) && columns_[col].numeric) {
      // Compares the values kept under Qt::UserRole, not the shown text, so 1,000 comes after 200.
      // A cell without a value counts as 0, and equal values are ordered by text.
      const qint64 a = data(col, Qt::UserRole).toLongLong(), b = other.data(col, Qt::UserRole).toLongLong();
      if (a != b) return a < b;
      return text(col) < other.text(col);
    }
    return ListRow::operator<(other);
  }

 private:
  std::span<const ChecklistColumn> columns_;
};

}  // namespace

ChecklistForm::ChecklistForm(QString name, std::span<const ChecklistColumn> columns, int keyColumn)
    : Form(std::move(name)), columns_(columns), keyColumn_(keyColumn) {}

QBoxLayout* ChecklistForm::buildList(QWidget* w, bool checkBoxes) {
  w->setWindowTitle(QStringLiteral("List of Vouchers"));
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
                    ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
  w->resize(640, 480);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(120 / kChecklistTwipsPerPixel, 120 / kChecklistTwipsPerPixel,
                             270 / kChecklistTwipsPerPixel, 8);

  layout->addWidget(buildListControl(w, checkBoxes), 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  return buttons;
}

QTreeWidget* ChecklistForm::buildListControl(QWidget* parent, bool checkBoxes) {
  auto* list = lvwList_ = new QTreeWidget(parent);
  list->setObjectName(QStringLiteral("lvwList"));
  list->setColumnCount(int(columns_.size()));
  QStringList captions;
  for (const ChecklistColumn& c : columns_) captions << QString::fromLatin1(c.caption);
  list->setHeaderLabels(captions);
  for (int c = 0; c < int(columns_.size()); ++c) {
    // Width 0 marks a column that is hidden but still filled, so keyOf can read a key the user
    // does not see.
    list->setColumnHidden(c, columns_[c].width == 0);
    if (columns_[c].width > 0) list->setColumnWidth(c, columns_[c].width / kChecklistTwipsPerPixel);
    if (columns_[c].numeric) list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // newRow reads this to decide whether a row gets a check box.
  list->setProperty("checkBoxes", checkBoxes);
  list->header()->setSectionsClickable(true);
  list->header()->setSortIndicatorShown(false);
  // The clicked column reaches the handler through the form (on() drops the
  // signal's arguments): kept first, then the handler runs.
  QObject::connect(list->header(), &QHeaderView::sectionClicked, parent, [this](int c) { clickedColumn_ = c; });
  on(list->header(), &QHeaderView::sectionClicked, QStringLiteral("lvwList_ColumnClick"),
     [this] { lvwList_ColumnClick(clickedColumn_); });
  return list;
}

void ChecklistForm::resetSort() {
  // With -1, applySort leaves the rows in the order given. Starting from descending makes the
  // first click sort ascending, since lvwList_ColumnClick turns the direction round before it
  // sorts.
  sortColumn_ = -1;
  descending_ = true;
}

QTreeWidgetItem* ChecklistForm::newRow(const QStringList& texts) const {
  auto* item = new ChecklistItem(texts, columns_);
  // Setting a state is what makes Qt draw the box; a row without one counts as unticked in
  // tickedKeys.
  if (lvwList_->property("checkBoxes").toBool()) item->setCheckState(0, Qt::Unchecked);
  for (int c = 0; c < int(columns_.size()); ++c) {
    if (columns_[c].numeric) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    if (columns_[c].date && c < texts.size()) {
      const QDate d = dates::parseDate(texts[c].trimmed());
      // Text that is neither empty nor a date stays in the cell as given.
      if (d.isValid() || texts[c].trimmed().isEmpty()) setDateCell(item, c, d);
    }
  }
  return item;
}

void ChecklistForm::fillList(const QList<QTreeWidgetItem*>& rows) {
  // Deletes the old rows and their ticks, so no pointer to them may be kept; the tree owns the new
  // ones from the next line on. Sorting comes before the selection, so that the row selected is
  // the one on top.
  lvwList_->clear();
  lvwList_->addTopLevelItems(rows);
  applySort();
  if (lvwList_->topLevelItemCount() > 0) lvwList_->setCurrentItem(lvwList_->topLevelItem(0));
}

// The cell holds one character before the key, which is cut off: V00123 gives 00123. An empty cell
// gives an empty key.
QString ChecklistForm::keyOf(const QTreeWidgetItem* row) const { return row->text(keyColumn_).mid(1, 100); }

QTreeWidgetItem* ChecklistForm::highlighted() const {
  QTreeWidgetItem* row = lvwList_->currentItem();
  // Null only when the list is empty.
  return row ? row : lvwList_->topLevelItem(0);
}

QStringList ChecklistForm::tickedKeys() const {
  QStringList out;
  for (int i = 0; i < lvwList_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = lvwList_->topLevelItem(i);
    if (row->checkState(0) == Qt::Checked) out << keyOf(row);
  }
  return out;
}

void ChecklistForm::tickAll(bool ticked) {
  const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
  for (int i = 0; i < lvwList_->topLevelItemCount(); ++i) lvwList_->topLevelItem(i)->setCheckState(0, state);
}

// The verb comes without its ending, as post or unpost, and ed is added here. With 3 changed of 5
// ticked, the last text begins "3 of 5 selected vouchers were posted". 0 of 0 would count as
// success, so postTicked turns away an empty choice first.
QString ChecklistForm::postingMessage(const QString& verb, int changed, int ticked, const QString& noun) {
  if (changed >= ticked) return QStringLiteral("Selected vouchers have been %1ed successfully.").arg(verb);
  if (changed == 0) return QStringLiteral("Nothing was %1ed: another user %1ed the selected %2.").arg(verb, noun);
  return QStringLiteral("%1 of %2 selected %4 were %3ed; the others had been %3ed by another user.")
      .arg(changed)
      .arg(ticked)
      .arg(verb, noun);
}

void ChecklistForm::buildPostingList(QWidget* w, std::function<void()> cmdPost_Click) {
  posting_ = {};
  QBoxLayout* row = buildList(w, true);
  posting_.cmdPost = forms::NewButton(w, "cmdPost", QStringLiteral("&Post"));
  posting_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  posting_.chkAll = forms::NewControl<QCheckBox>(w, "chkAll");
  posting_.chkAll->setText(QStringLiteral("Select All"));
  row->addWidget(posting_.cmdPost);
  row->addWidget(posting_.cmdClose);
  row->addWidget(posting_.chkAll);
  row->addStretch(1);
  on(posting_.cmdPost, &QPushButton::clicked, QStringLiteral("cmdPost_Click"), std::move(cmdPost_Click));
  on(posting_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  on(posting_.chkAll, &QCheckBox::clicked, QStringLiteral("chkAll_Click"),
     [this] { tickAll(posting_.chkAll->isChecked()); });
}

// Has to run after buildList, which sets a window title of its own that this one replaces.
void ChecklistForm::setPostMode(bool post, const QString& documents, const QString& period) {
  postMode_ = post;
  // The button is null when the list was built without buildPostingList.
  if (posting_.cmdPost) posting_.cmdPost->setText(post ? QStringLiteral("&Post") : QStringLiteral("Un&post"));
  QString caption = (post ? QStringLiteral("Post ") : QStringLiteral("Unpost ")) + documents;
  if (!post && dates::isPeriod(period))
    caption += QStringLiteral(", %1 (%2)").arg(dates::format(dates::periodStart(period), QStringLiteral("MMMM yyyy")), period);
  if (window()) window()->setWindowTitle(caption);
}

ChecklistForm::PostingProgressText ChecklistForm::postingProgress(const QString& book, int count, const QString& one,
                                                                   const QString& many) const {
  return {postMode_ ? QStringLiteral("Posting") : QStringLiteral("Unposting"),
          QStringLiteral("%1 book, %2 %3").arg(book).arg(count).arg(count == 1 ? one : many),
          postMode_ ? QStringLiteral("The posting was stopped. Nothing was changed.")
                    : QStringLiteral("The unposting was stopped. Nothing was changed.")};
}

void ChecklistForm::postTicked(const QString& noun, const std::function<PostingOutcome(const QStringList&)>& run,
                               const std::function<void()>& reload) {
  const QString verb = postMode_ ? QStringLiteral("post") : QStringLiteral("unpost");
  const QStringList keys = tickedKeys();
  if (keys.isEmpty()) {
    forms::MsgBox(QStringLiteral("Please select the vouchers to %1.").arg(verb), forms::vbExclamation);
    return;
  }
  const PostingOutcome done = run(keys);
  // A stopped run ends without a reload, so the ticks stay as they were for another try.
  if (done.stopped) return;
  if (done.monthClosed)
    forms::MsgBox(QStringLiteral("Book is already closed."), forms::vbInformation);
  else
    forms::MsgBox(postingMessage(verb, done.changed, int(keys.size()), noun), forms::vbInformation);
  if (!done.told.isEmpty()) forms::MsgBox(done.told.join(u'\n'), forms::vbExclamation);
  // Reached also for a closed month and when nothing was changed, so the list can show what other
  // users did meanwhile.
  reload();
}

void ChecklistForm::lvwList_ColumnClick(int column) {
  sortColumn_ = column;
  // The direction is shared by the columns: after resetSort, a click on one column sorts it
  // ascending, and a click on another then sorts that one descending.
  descending_ = !descending_;
  applySort();
}

void ChecklistForm::applySort() {
  if (sortColumn_ < 0) return;
  const Qt::SortOrder order = descending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
  lvwList_->sortItems(sortColumn_, order);
  lvwList_->header()->setSortIndicatorShown(true);
  lvwList_->header()->setSortIndicator(sortColumn_, order);
}

}  // namespace orv::ui
