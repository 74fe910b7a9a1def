#include "ui/SetupTabForm.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FocusValidation.h"
#include "platform/forms/Prompts.h"
#include "platform/forms/SendKeys.h"
#include "platform/runtime/AppError.h"

namespace orv::ui {
namespace {

constexpr int kCodeRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kSearchedRole = Qt::UserRole + 11;

const char* const kOptionNames[] = {"cmdOption(0)", "cmdOption(1)", "cmdOption(2)", "cmdOption(3)", "cmdOption(4)"};

// A list row sorts by the text of the sort column, as the list view compares
// texts (so "10" comes before "9"), without regard to case.
class ListItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
  }
};

// Whether the rows come in the list's order already, by the text of the
// column as the list compares it: a sort would leave them as they are (it
// keeps rows of equal texts in their order), so none is needed.
bool setupRowsInOrder(const QList<SetupTabForm::ListRow>& rows, int column, bool descending) {
  for (qsizetype i = 1; i < rows.size(); ++i) {
    const int c = rows[i - 1].texts.value(column).compare(rows[i].texts.value(column), Qt::CaseInsensitive);
    if (descending ? c < 0 : c > 0) return false;
  }
  return true;
}

// The two pictures of the list: a green dot for an active record, a grey
// one with a red rim for an inactive one.
QIcon picture(bool active) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(active ? QColor(0, 110, 0) : QColor(170, 0, 0), 1.5));
  p.setBrush(active ? QColor(40, 170, 60) : QColor(190, 190, 190));
  p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return QIcon(pm);
}

// A refusal of a stored procedure (its rule said no): the user reads its
// message; anything else is a failure for the "Application Error" box.
bool isRefusal(const AppError& e) {
  return e.isRefusal();
}

const QString kDiscardPrevious = QStringLiteral("Changes to the previuos record will not be saved!");
const QString kDiscardCancel = QStringLiteral("Changes will be ignored! Do you wish to Cancel?");
const QString kSeeChanges = QStringLiteral("Cancel to see the changes.");

}  // namespace

// Esc presses "&Close" on the list and "&Cancel" on the edit tab (a window
// closing on Esc would lose the entry); Down in the search box moves on.
class SetupTabForm::Keys : public QObject {
 public:
  Keys(SetupTabForm* form, QWidget* window) : QObject(window), form_(form), window_(window) {
    window->installEventFilter(this);
    form->base_.txtSearch->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const Controls& ui = form_->base_;
    if (watched == ui.txtSearch && key->key() == Qt::Key_Down) {
      forms::RunHandler(form_->name(), QStringLiteral("txtSearch_KeyDown"), [] { forms::SendKeys(QStringLiteral("{Tab}")); });
      return true;
    }
    if (watched == window_ && key->key() == Qt::Key_Escape) {
      QPushButton* close = ui.cmdOption[optClose];
      QPushButton* cancel = ui.cmdOpt[1];
      // Pressed once the key has been delivered: Close takes the window away.
      QPushButton* press = nullptr;
      if (close->isEnabled() && form_->shownTab_ != tabEdit) press = close;
      else if (form_->shownTab_ == tabEdit && cancel->isEnabled() && form_->design_.escapeCancelsEdit) press = cancel;
      if (press) {
        press->setFocus(Qt::ShortcutFocusReason);  // as a click would: the box left is not checked
        QMetaObject::invokeMethod(press, &QAbstractButton::click, Qt::QueuedConnection);
      }
      return true;
    }
    return false;
  }

 private:
  SetupTabForm* form_;
  QWidget* window_;
};

namespace {
// Runs a form's handler when a control takes the focus.
class GotFocus : public QObject {
 public:
  GotFocus(QWidget* control, QString form, std::function<void()> handler)
      : QObject(control), form_(std::move(form)), handler_(std::move(handler)) {
    control->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn)
      forms::RunHandler(form_, watched->objectName() + QStringLiteral("_GotFocus"), handler_);
    return false;
  }

 private:
  QString form_;
  std::function<void()> handler_;
};
}  // namespace

SetupTabForm::SetupTabForm(QString name, Design design) : Form(std::move(name)), design_(std::move(design)) {}

QString SetupTabForm::pictureKey(const QTreeWidgetItem* item) {
  return item ? item->data(0, kPictureRole).toString() : QString();
}

namespace {
QMap<QString, QString>& shownWindows() {
  static QMap<QString, QString> shown;
  return shown;
}
}  // namespace

const QMap<QString, QString>& SetupTabForm::windowsShown() { return shownWindows(); }

void SetupTabForm::buildControls(QWidget* w) {
  const Compared compared = RecordOf(QString());
  shownWindows()[name()] = !compared.places.isEmpty() ? QStringLiteral("places")
                           : compared.rowVersion      ? QStringLiteral("row version")
                                                      : QString();
  base_ = {};
  codeTag_.clear();
  shownTab_ = tabList;
  w->setWindowTitle(design_.caption);
  // The window's leave checks, for the boxes the window adds too.
  base_.validation = new forms::FocusValidation(w, name());
  auto* layout = new QVBoxLayout(w);
  base_.lblHeading = forms::NewControl<QLabel>(w, "lblHeading");
  base_.lblHeading->setText(design_.heading);
  QFont big = base_.lblHeading->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  base_.lblHeading->setFont(big);
  layout->addWidget(base_.lblHeading);

  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  base_.tabAcct = forms::NewControl<QTabWidget>(w, "tabAcct");
  body->addWidget(base_.tabAcct, 1);

  // The "List" tab.
  auto* listPage = new QWidget;
  auto* listLayout = new QVBoxLayout(listPage);
  auto* searchRow = new QHBoxLayout;
  auto* lblSearch = forms::NewControl<QLabel>(listPage, "lblSearch");
  lblSearch->setText(design_.searchLabel);
  base_.txtSearch = forms::NewControl<QLineEdit>(listPage, "txtSearch");
  lblSearch->setBuddy(base_.txtSearch);
  searchRow->addWidget(lblSearch);
  searchRow->addWidget(base_.txtSearch, 1);
  listLayout->addLayout(searchRow);
  base_.lvwList = new QTreeWidget(listPage);
  base_.lvwList->setObjectName(design_.listName);
  base_.lvwList->setRootIsDecorated(false);
  base_.lvwList->setUniformRowHeights(true);
  base_.lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
  base_.lvwList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  base_.lvwList->setMinimumSize(520, 260);
  QStringList headers;
  for (const Column& c : design_.columns) headers << c.header;
  base_.lvwList->setHeaderLabels(headers);
  base_.lvwList->header()->setSectionsClickable(true);
  base_.lvwList->header()->setStretchLastSection(false);
  for (int i = 0; i < design_.columns.size(); ++i)
    base_.lvwList->setColumnWidth(i, design_.columns[i].twips > 0 ? design_.columns[i].twips / 15 : 100);
  listLayout->addWidget(base_.lvwList, 1);
  if (design_.legend) {
    auto* legend = new QHBoxLayout;
    auto* lblLegend = forms::NewControl<QLabel>(listPage, "lblLegend");
    lblLegend->setText(QStringLiteral("LEGEND"));
    legend->addWidget(lblLegend);
    for (bool active : {true, false}) {
      auto* pic = new QLabel(listPage);
      pic->setPixmap(picture(active).pixmap(16, 16));
      legend->addWidget(pic);
      legend->addWidget(new QLabel(active ? QStringLiteral("Active") : QStringLiteral("Inactive"), listPage));
    }
    legend->addStretch();
    listLayout->addLayout(legend);
  }
  base_.tabAcct->addTab(listPage, QStringLiteral("List"));

  // The edit tab: the frame "File" with the code box and the window's boxes.
  auto* editPage = new QWidget;
  auto* editLayout = new QVBoxLayout(editPage);
  base_.fraFrame4 = forms::NewControl<QGroupBox>(editPage, "fraFrame4");
  base_.fraFrame4->setTitle(design_.frameCaption);
  auto* rows = new QFormLayout(base_.fraFrame4);
  base_.txtCode = forms::NewControl<QLineEdit>(base_.fraFrame4, "txtCode");
  rows->addRow(design_.codeLabel, base_.txtCode);
  // A code the database gives is never typed; a typed one only after Add.
  if (!design_.newCodeText.isEmpty()) base_.txtCode->setEnabled(false);
  buildEditControls(w, rows);
  editLayout->addWidget(base_.fraFrame4);
  auto* saveRow = new QHBoxLayout;
  saveRow->addStretch();
  base_.cmdOpt[0] = forms::NewButton(editPage, "cmdOpt(0)", QStringLiteral("&Save"));
  base_.cmdOpt[1] = forms::NewButton(editPage, "cmdOpt(1)", QStringLiteral("&Cancel"));
  saveRow->addWidget(base_.cmdOpt[0]);
  saveRow->addWidget(base_.cmdOpt[1]);
  editLayout->addLayout(saveRow);
  editLayout->addStretch();
  base_.tabAcct->addTab(editPage, design_.editTab);

  // The button column beside the tabs.
  base_.side = new QVBoxLayout;
  const QString captions[] = {QStringLiteral("&Close"), QStringLiteral("&Add"), QStringLiteral("&Delete"),
                              QStringLiteral("&Print"), QStringLiteral("&Help")};
  for (int o = 0; o < 5; ++o) base_.cmdOption[o] = forms::NewButton(w, kOptionNames[o], captions[o]);
  for (Option o : {optAdd, optDelete, optPrint, optHelp, optClose}) {
    if (o == optDelete && !design_.hasDelete && !design_.deleteGreyed) {
      base_.cmdOption[o]->hide();
      continue;
    }
    base_.side->addWidget(base_.cmdOption[o]);
  }
  buildSideControls(w, base_.side);
  base_.side->addStretch();
  body->addLayout(base_.side);

  // Close, Add, Cancel and Help leave the entry without saving it: the box
  // being left is not checked (Add asks about unsaved changes itself).
  for (QPushButton* b : {base_.cmdOption[optClose], base_.cmdOption[optAdd], base_.cmdOption[optHelp], base_.cmdOpt[1]})
    base_.validation->setCausesValidation(b, false);
  new Keys(this, w);

  // "&Print" runs only what a window wires to it; "&Help" runs nothing.
  for (Option o : {optClose, optAdd, optDelete})
    on(base_.cmdOption[o], &QPushButton::clicked, QStringLiteral("cmdOption_Click"),
       [this, o] { cmdOption_Click(o); });
  on(base_.cmdOpt[0], &QPushButton::clicked, QStringLiteral("cmdOpt_Click"), [this] { cmdSave_Click(); });
  on(base_.cmdOpt[1], &QPushButton::clicked, QStringLiteral("cmdOpt_Click"), [this] { cmdCancel_Click(); });
  on(base_.tabAcct, &QTabWidget::currentChanged, QStringLiteral("tabAcct_Click"),
     [this] { tabAcct_Click(base_.tabAcct->currentIndex()); });
  on(base_.txtSearch, &QLineEdit::textChanged, QStringLiteral("txtSearch_Change"), [this] { txtSearch_Change(); });
  // The clicked column is noted first, then the handler sorts by it.
  QObject::connect(base_.lvwList->header(), &QHeaderView::sectionClicked, base_.lvwList,
                   [this](int section) { clickedColumn_ = section; });
  on(base_.lvwList->header(), &QHeaderView::sectionClicked, QStringLiteral("lvwList_ColumnClick"),
     [this] { lvwList_ColumnClick(clickedColumn_); });
  base_.lvwList->header()->setSortIndicatorShown(true);
  on(base_.lvwList, &QTreeWidget::itemDoubleClicked, QStringLiteral("lvwList_DblClick"),
     [this] { showTab(tabEdit); });
}

void SetupTabForm::Form_Load() {
  changed_ = false;
  sortColumn_ = design_.initialSortColumn;
  descending_ = false;
  if (design_.newCodeText.isEmpty()) LockCodeBox(true);
  setOptionStates(false);
  UpdateList();
}

void SetupTabForm::LockCodeBox(bool lock) { base_.txtCode->setReadOnly(lock); }

void SetupTabForm::onGotFocus(QWidget* control, std::function<void()> handler) {
  new GotFocus(control, name(), std::move(handler));
}

void SetupTabForm::watchEdits(QWidget* control) {
  const QString handler = control->objectName() + QStringLiteral("_Change");
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    on(box, &QLineEdit::textEdited, handler, [this] { changed_ = true; });
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
    on(text, &QPlainTextEdit::textChanged, handler, [this] {
      if (filling_ == 0) changed_ = true;
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    on(button, &QAbstractButton::toggled, handler, [this] {
      if (filling_ == 0) changed_ = true;
    });
  }
}

void SetupTabForm::UpdateList() {
  QTreeWidget* lvw = base_.lvwList;
  lvw->clear();
  const QIcon active = picture(true);
  const QIcon inactive = picture(false);
  QList<QTreeWidgetItem*> items;
  const QList<ListRow> rows = ListRows();
  for (int i = 0; i < rows.size(); ++i) {
    const ListRow& row = rows[i];
    auto* item = new ListItem(row.texts);
    item->setData(0, kCodeRole, row.code);
    if (!row.searched.isEmpty()) item->setData(0, kSearchedRole, row.searched);
    if (row.active) {
      item->setIcon(0, *row.active ? active : inactive);
      item->setData(0, kPictureRole, *row.active ? QStringLiteral("active") : QStringLiteral("inactive"));
    }
    ListRowAdded(item, i);
    items << item;
  }
  lvw->addTopLevelItems(items);
  if (sortColumn_ >= 0) {
    const Qt::SortOrder order = descending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (!setupRowsInOrder(rows, sortColumn_, descending_)) lvw->sortItems(sortColumn_, order);
    lvw->header()->setSortIndicator(sortColumn_, order);
  }
  lvw->setCurrentItem(nullptr);
  lvw->clearSelection();
}

void SetupTabForm::showTab(int index) {
  if (base_.tabAcct->currentIndex() != index) base_.tabAcct->setCurrentIndex(index);
}

bool SetupTabForm::confirmDiscard(const QString& question) {
  return forms::MsgBox(question, forms::vbYesNo | design_.questionIcon | forms::vbDefaultButton2,
                       QStringLiteral("Warning")) == forms::vbYes;
}

void SetupTabForm::tabAcct_Click(int index) {
  if (switching_) return;
  // Leaving the edit tab with changes asks first; No keeps the entry.
  if (shownTab_ == tabEdit && index != tabEdit && changed_ && !base_.txtCode->text().trimmed().isEmpty()) {
    if (!confirmDiscard(kDiscardCancel)) {
      switching_ = true;
      base_.tabAcct->setCurrentIndex(tabEdit);
      switching_ = false;
      return;
    }
  }
  shownTab_ = index;
  if (index == tabEdit) {
    changed_ = false;
    if (!base_.lvwList->selectedItems().isEmpty()) {
      const QString code = SelectedCode();
      base_.txtCode->setText(code);
      bool found = false;
      {
        Filling filling(*this);
        // What is stored is read before what is shown: a save by another
        // user in between is then refused rather than lost.
        const QList<database::RecordPlace> places = RecordOf(code).places;
        loaded_ = places.isEmpty() ? database::LoadedRecord()
                                   : database::LoadedRecord::read(db::DBConnection(), places, kSeeChanges);
        found = LoadFile(code);
      }
      if (!found) loaded_ = {};
      // An entry opened from the list is that record's, whatever was
      // pressed before: it is no longer a new one.
      if (found) {
        codeTag_ = QStringLiteral("EDIT");
        adding_ = false;
        if (design_.newCodeText.isEmpty()) LockCodeBox(true);
      }
      changed_ = false;
    }
    setOptionStates(true);
  } else if (index == tabList) {
    changed_ = false;
    base_.txtSearch->clear();
    setOptionStates(false);
  }
  TabShown(index);
}

QVariant SetupTabForm::SentRowVersion() const {
  return codeTag_ == QStringLiteral("EDIT") && rowVersion_ ? QVariant(*rowVersion_) : QVariant();
}

const database::LoadedRecord& SetupTabForm::SentRecord() const {
  static const database::LoadedRecord added = database::LoadedRecord::newRecord();
  return codeTag_ == QStringLiteral("EDIT") ? loaded_ : added;
}

void SetupTabForm::SaveLoaded(const char* procedure, const std::function<void()>& write) {
  // The windows' procedures refuse a record another user deleted in their own words.
  loaded_ = database::saveUnchanged(db::DBConnection(), procedure, SentRecord(), write, database::WhenGone::LeaveToSave);
}

QString SetupTabForm::SelectedCode() const {
  const QList<QTreeWidgetItem*> selected = base_.lvwList->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(0, kCodeRole).toString();
}

void SetupTabForm::setOptionStates(bool editTab) {
  base_.cmdOption[optClose]->setEnabled(!editTab);
  base_.cmdOption[optAdd]->setEnabled(editTab);
  base_.cmdOption[optDelete]->setEnabled(design_.hasDelete && design_.deleteOnList && !editTab);
  base_.cmdOption[optPrint]->setEnabled(design_.printEnabled);
  base_.cmdOption[optHelp]->setEnabled(false);
}

void SetupTabForm::cmdOption_Click(Option o) {
  switch (o) {
    case optClose:
      Unload();
      break;
    case optAdd:
      cmdAdd_Click();
      break;
    case optDelete:
      Delete_Routine();
      break;
    case optPrint:
    case optHelp:
      break;  // not connected here
  }
}

void SetupTabForm::cmdAdd_Click() {
  if (changed_ && !confirmDiscard(kDiscardPrevious)) return;
  PrepareNew();
}

void SetupTabForm::PrepareNew() {
  showTab(tabEdit);
  {
    Filling filling(*this);
    ClearFields();
    if (design_.newCodeText.isEmpty()) {
      base_.txtCode->clear();
      LockCodeBox(false);
    } else {
      base_.txtCode->setText(design_.newCodeText);
    }
  }
  codeTag_ = QStringLiteral("NEW");
  rowVersion_.reset();
  loaded_ = {};
  adding_ = true;
  changed_ = false;
  base_.cmdOption[optAdd]->setEnabled(false);
  if (QWidget* first = FirstField()) first->setFocus();
}

void SetupTabForm::cmdSave_Click() {
  if (!CheckFields()) return;
  try {
    Save_Routine();
  } catch (const AppError& e) {
    if (!isRefusal(e)) throw;
    forms::MsgBox(e.description(), forms::vbExclamation);
    return;
  }
  changed_ = false;
  if (codeTag_ == QStringLiteral("EDIT") && rowVersion_) ++*rowVersion_;
  if (const QString saved = SavedMessage(); !saved.isEmpty()) forms::MsgBox(saved, forms::vbInformation);
  AfterSave();
}

void SetupTabForm::AfterSave() {
  if (adding_) PrepareNew();
  UpdateList();
  showTab(tabList);
  adding_ = false;
}

// What was cancelled is gone from the boxes too: opening the edit tab again
// without choosing a row shows an empty entry, never the cancelled one as
// if it were a record on file.
void SetupTabForm::cmdCancel_Click() {
  if (changed_ && !base_.txtCode->text().trimmed().isEmpty() && !confirmDiscard(kDiscardCancel)) return;
  {
    Filling filling(*this);
    ClearFields();
    base_.txtCode->clear();
  }
  codeTag_.clear();
  rowVersion_.reset();
  loaded_ = {};
  changed_ = false;
  UpdateList();
  showTab(tabList);
  adding_ = false;
}

void SetupTabForm::txtSearch_Change() {
  const QString text = base_.txtSearch->text().trimmed();
  QTreeWidget* lvw = base_.lvwList;
  if (text.isEmpty()) {
    if (!design_.emptySearchSelectsFirst || lvw->topLevelItemCount() == 0) return;
    QTreeWidgetItem* first = lvw->topLevelItem(0);
    lvw->setCurrentItem(first);
    first->setSelected(true);
    lvw->scrollToItem(first);
    return;
  }
  // The first row whose code (the first column), or another text the
  // window searches by, begins with what is typed.
  const auto found = [&text](const QTreeWidgetItem* item) {
    if (item->text(0).startsWith(text, Qt::CaseInsensitive)) return true;
    const QStringList searched = item->data(0, kSearchedRole).toStringList();
    return std::any_of(searched.begin(), searched.end(),
                       [&text](const QString& s) { return s.trimmed().startsWith(text, Qt::CaseInsensitive); });
  };
  for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvw->topLevelItem(i);
    if (!found(item)) continue;
    lvw->setCurrentItem(item);
    item->setSelected(true);
    lvw->scrollToItem(item);
    return;
  }
}

void SetupTabForm::lvwList_ColumnClick(int column) { SortList(column, !descending_); }

void SetupTabForm::SortList(int column, bool descending) {
  sortColumn_ = column;
  descending_ = descending;
  const Qt::SortOrder order = descending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
  base_.lvwList->sortItems(column, order);
  base_.lvwList->header()->setSortIndicator(column, order);
}

}  // namespace orv::ui
