/*
 * Shows the chart of accounts as a tree of types, classes and groups beside a list of what the
 * chosen node holds, and starts the group and account editors, the search and the reports. A tree
 * node is known by a string key; its shape tells RefreshList which query fills the list and tells
 * the New commands what to pass to an editor. UpdateListAcct builds the tree and fills nodes_, the
 * map from key to item that later lookups rely on. After an editor reports a change, Refresh
 * rebuilds both sides and chooses the same key again.
 */
#include "masters/accounts/setup/frmBuildAcct.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/setup/frmBuildAcct_2.h"
#include "masters/accounts/setup/frmBuildGLGroup_2.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fit.h"
#include "ui/modReports.h"

namespace orv::masters {
namespace {

// Tree nodes carry their key under the first role; tree nodes and list entries both carry the name
// of their picture under the second.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;

// The five pictures of the chart, by key: types, classes, groups, posting
// accounts and reporting-only accounts.
const QIcon& picture(const QString& key) {
  // A picture is drawn at its first use and then kept. QPixmap needs the running application
  // object, so nothing may call this during static initialization.
  static QHash<QString, QIcon> icons;
  auto it = icons.find(key);
  if (it != icons.end()) return *it;
  static const QHash<QString, QColor> colours = {{QStringLiteral("level1"), QColor(0x1f, 0x4e, 0x79)},
                                                 {QStringLiteral("level2"), QColor(0x2e, 0x75, 0xb6)},
                                                 {QStringLiteral("level3"), QColor(0xc5, 0x8b, 0x12)},
                                                 {QStringLiteral("level4"), QColor(0x37, 0x86, 0x3c)},
                                                 {QStringLiteral("level4m"), QColor(0x8e, 0x44, 0xad)}};
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colours.value(key));
  p.setPen(Qt::NoPen);
  // The prefix test takes in both "level4" and "level4m", so the two kinds of account are discs
  // and the other levels are rounded boxes.
  if (key.startsWith(QStringLiteral("level4"))) p.drawEllipse(3, 3, 10, 10);
  else p.drawRoundedRect(1, 2, 14, 12, 2, 2);
  return *icons.insert(key, QIcon(pixmap));
}

// The fixed nodes of the tree, in order: key, caption, picture, parent.
struct FixedNode {
  const char* key;
  const char* caption;
  const char* image;
  const char* parent;
};
// A parent must stand before its children, because UpdateListAcct adds the rows in this order and
// looks each parent up among those already added. The keys are cut apart by position later: "ASC"
// is type "AS" and class "C", while "AS" alone has an empty class.
constexpr FixedNode kFixedNodes[] = {
    {"AA", "All Accounts", "level1", ""},
    {"AS", "ASSET", "level1", ""},
    {"ASC", "CURRENT", "level2", "AS"},
    {"ASO", "NON-CURRENT", "level2", "AS"},
    {"LI", "LIABILITY", "level1", ""},
    {"LIC", "CURRENT", "level2", "LI"},
    {"LIO", "NON-CURRENT", "level2", "LI"},
    {"IN", "INCOME", "level1", ""},
    {"INR", "OPERATIONS / ROUTINE", "level2", "IN"},
    {"INS", "NON-OPERATIONS / SPECIAL", "level2", "IN"},
    {"INO", "OTHER", "level2", "IN"},
    {"EX", "EXPENSE", "level1", ""},
    {"EXC", "GENERAL", "level2", "EX"},
    {"EXD", "DISCOUNT", "level2", "EX"},
    {"EXP", "OPERATING", "level2", "EX"},
    {"EXO", "OTHER", "level2", "EX"},
    {"EQ", "EQUITY", "level1", ""},
    {"A.", "(no group specified)", "level1", ""},
};

// Must stay equal to the key of the last fixed node, under which UpdateListAcct hangs the groups
// it cannot place.
const QString kNoGroup = QStringLiteral("A.");

// Makes a list row whose third, hidden column tells EditEntry what it is: "G" for a group, "A" for
// an account. The item has no owner until the caller adds it to the list.
QTreeWidgetItem* listEntry(const QString& code, const QString& description, const QString& image,
                           const QString& entryType) {
  auto* item = new QTreeWidgetItem({code, description, entryType});
  item->setIcon(0, picture(image));
  item->setData(0, kIconRole, image);
  return item;
}

}  // namespace

frmBuildAcct::frmBuildAcct() : Form(QStringLiteral("frmBuildAcct")) {}

// No item gives an empty key, the same answer selectedKey gives when nothing is chosen.
QString frmBuildAcct::keyOf(const QTreeWidgetItem* item) { return item ? item->data(0, kKeyRole).toString() : QString(); }
QString frmBuildAcct::iconOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kIconRole).toString() : QString();
}

void frmBuildAcct::ShowInFrame(QWidget* frame) {
  if (IsLoaded() && modal_) return;  // shown modally: that copy stays in front
  modal_ = false;
  Show(frame);
}

void frmBuildAcct::ShowModally(QWidget* parent) {
  // createWindow picks the kind of window by modal_, so a copy already open in the frame has to be
  // unloaded first and the flag set before the new window is made.
  if (IsLoaded()) Unload();
  if (IsLoaded()) return;  // the frame's copy would not close
  modal_ = true;
  ShowModal(parent);
  // Cleared again so that a later ShowInFrame is not turned away and createWindow goes back to
  // making a child of the frame.
  modal_ = false;
}

QWidget* frmBuildAcct::createWindow(QWidget* parent) {
  // Modally the base class makes the window; otherwise a bare widget is handed to the main window
  // as a child, and the parent argument plays no part.
  if (modal_) return Form::createWindow(parent);
  auto* w = new QWidget;
  app::frmMain::AddChild(w);
  return w;
}

// Without a UserAccess object the answer is no, so the chart can then be browsed but not changed.
bool frmBuildAcct::canEdit() const { return app::UserAccess && app::UserAccess->CanAccess(QStringLiteral("COA")); }

void frmBuildAcct::buildControls(QWidget* w) {
  // The form object outlives its windows: ShowModally unloads one and opens another. Pointers to
  // the widgets and tree items of the earlier window must go before new ones are made.
  ui_ = {};
  nodes_.clear();
  activeChild_ = nullptr;
  w->setWindowTitle(QStringLiteral("GL Accounts"));
  w->resize(612, 459);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* bar = forms::NewControl<QMenuBar>(w, "mnuBar");
  layout->setMenuBar(bar);
  ui_.mnuFile = bar->addMenu(QStringLiteral("&File"));
  ui_.mnuFile->setObjectName(QStringLiteral("mnuFile"));
  ui_.mnuNew = ui_.mnuFile->addMenu(QStringLiteral("New"));
  ui_.mnuNew->setObjectName(QStringLiteral("mnuNew"));
  auto entry = [](QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  ui_.mnuEdit = entry(ui_.mnuNew, "mnuEdit", QStringLiteral("Edit"));
  ui_.mnuNewGroup = entry(ui_.mnuNew, "mnuNewGroup", QStringLiteral("New Group..."));
  ui_.mnuNewAccount = entry(ui_.mnuNew, "mnuNewAccount", QStringLiteral("New Account..."));
  ui_.mnuSearch = entry(ui_.mnuFile, "mnuSearch", QStringLiteral("Search"));
  ui_.mnuPrintList = entry(ui_.mnuFile, "mnuPrintList", QStringLiteral("&Print Chart (List)"));
  ui_.mnuPrint = entry(ui_.mnuFile, "mnuPrint", QStringLiteral("Print Chart (by Group)"));
  ui_.mnuPrintIncome = entry(ui_.mnuFile, "mnuPrintIncome", QStringLiteral("Print Chart (Income Accounts)"));
  ui_.mnuPrintIncomeGroups =
      entry(ui_.mnuFile, "mnuPrintIncomeGroups", QStringLiteral("Print Chart (Income Accounts / Groups)"));
  ui_.mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuSep"));
  ui_.mnuExit = entry(ui_.mnuFile, "mnuExit", QStringLiteral("E&xit"));
  // F2 and F3 answer while the focus is in this window; the frame's keys of
  // the same name give way to them meanwhile (forms::FrameKeys).
  for (auto [action, key] : {std::pair{ui_.mnuNewAccount, Qt::Key_F2}, std::pair{ui_.mnuSearch, Qt::Key_F3}}) {
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt judges this shortcut context by the widgets the action has been added to. Being in the
    // menu alone would not make the key work from the tree or the list, so the window itself gets
    // the action too.
    w->addAction(action);
  }

  auto* split = new QSplitter(w);
  ui_.tvwChart = forms::NewControl<QTreeWidget>(split, "tvwChart");
  ui_.tvwChart->setHeaderHidden(true);
  ui_.tvwChart->setUniformRowHeights(true);
  ui_.lvwChart = forms::NewControl<QTreeWidget>(split, "lvwChart");
  ui_.lvwChart->setColumnCount(3);
  ui_.lvwChart->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("EntryType")});
  ui_.lvwChart->setRootIsDecorated(false);
  ui_.lvwChart->setUniformRowHeights(true);
  ui_.lvwChart->setColumnWidth(0, 96);
  ui_.lvwChart->setColumnWidth(1, 296);
  // The entry type is kept out of sight but must stay in column 2, where EditEntry reads it.
  ui_.lvwChart->setColumnHidden(2, true);
  // Qt's own sorting is not switched on, so rows keep the order they are added in until a header
  // click reaches lvwChart_ColumnClick.
  ui_.lvwChart->header()->setSectionsClickable(true);
  ui_.lvwChart->header()->setSortIndicatorShown(false);
  ui_.lvwChart->setContextMenuPolicy(Qt::CustomContextMenu);
  split->addWidget(ui_.tvwChart);
  split->addWidget(ui_.lvwChart);
  split->setSizes({273, 321});
  split->setStretchFactor(1, 1);  // a wider window widens the list
  layout->addWidget(split);

  on(ui_.tvwChart, &QTreeWidget::itemClicked, QStringLiteral("tvwChart_NodeClick"),
     [this] { RefreshList(selectedKey()); });
  on(ui_.lvwChart, &QTreeWidget::itemDoubleClicked, QStringLiteral("lvwChart_DblClick"), [this] { EditEntry(); });
  // The handler given to on() takes no arguments, so this plain connection stores the column for
  // it. Qt runs slots in the order they were connected, so this one has to stay ahead of the next.
  QObject::connect(ui_.lvwChart->header(), &QHeaderView::sectionClicked, w,
                   [this](int column) { clickedColumn_ = column; });
  on(ui_.lvwChart->header(), &QHeaderView::sectionClicked, QStringLiteral("lvwChart_ColumnClick"),
     [this] { lvwChart_ColumnClick(clickedColumn_); });
  // The New submenu of the menu bar serves as the list's context menu too, so RefreshList's
  // enabling and disabling holds for both.
  on(ui_.lvwChart, &QWidget::customContextMenuRequested, QStringLiteral("lvwChart_MouseDown"),
     [this] { ui_.mnuNew->popup(QCursor::pos()); });
  on(ui_.mnuNewGroup, &QAction::triggered, QStringLiteral("mnuNewGroup_Click"), [this] { mnuNewGroup_Click(); });
  on(ui_.mnuNewAccount, &QAction::triggered, QStringLiteral("mnuNewAccount_Click"),
     [this] { mnuNewAccount_Click(); });
  on(ui_.mnuSearch, &QAction::triggered, QStringLiteral("mnuSearch_Click"), [this] { mnuSearch_Click(); });
  on(ui_.mnuPrintList, &QAction::triggered, QStringLiteral("mnuPrintList_Click"), [this] { rptAcctCodes(true); });
  on(ui_.mnuPrint, &QAction::triggered, QStringLiteral("mnuPrint_Click"), [this] { rptAcctCodes(false); });
  on(ui_.mnuPrintIncome, &QAction::triggered, QStringLiteral("mnuPrintIncome_Click"),
     [this] { printChart(QStringLiteral("AcctCodesIncome.rpt")); });
  on(ui_.mnuExit, &QAction::triggered, QStringLiteral("mnuExit_Click"), [this] { Unload(); });
  // Only the copy inside the frame sits in an MDI subwindow. For the modal one the cast gives null
  // and no activation is followed.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->resize(sub->sizeHint().expandedTo(QSize(612, 459)));  // the designed size
    activeChild_ = sub;  // opening shows every account already
    on(sub->mdiArea(), &QMdiArea::subWindowActivated, QStringLiteral("Form_Activate"),
       [this, sub] { Form_Activate(sub); });
  }
}

// No tree node is chosen at the start although the list shows all accounts, so selectedKey stays
// empty until the user picks a node. Clearing sorted_ puts the first list in code order.
void frmBuildAcct::Form_Load() {
  acct_ = QStringLiteral("Acct");
  sorted_ = false;
  UpdateListAcct(QString());
  RefreshList(QStringLiteral("AA"));
}

// Each time the window becomes the active child of the frame it shows every
// account again. A window that merely regains the focus (after a dialog) is
// not activated anew.
void frmBuildAcct::Form_Activate(QMdiSubWindow* sub) {
  QMdiSubWindow* active = sub->mdiArea()->activeSubWindow();
  // With no active child the remembered one is kept, so coming straight back to this window does
  // not reload it. Going to another child and back does: activeChild_ is then the other one when
  // this window becomes active.
  if (!active) return;
  const bool again = active == sub && activeChild_ != sub;
  activeChild_ = active;
  if (again) RefreshList(QStringLiteral("AA"));
}

QString frmBuildAcct::selectedKey() const {
  QTreeWidgetItem* node = ui_.tvwChart->currentItem();
  // A tree can have a current item that is not selected; that counts as nothing chosen.
  return node && node->isSelected() ? keyOf(node) : QString();
}

// The whole tree again: the fixed nodes, the main groups under their type
// and class, the sub-groups under their main groups. A sub-group hangs
// under its main group whatever the codes' order; a group whose parent is
// not in the tree (a type none of the five, a main group not on file, a
// ring of groups naming each other) hangs under "(no group specified)".
void frmBuildAcct::UpdateListAcct(const QString& key) {
  QTreeWidget* tree = ui_.tvwChart;
  tree->setUpdatesEnabled(false);
  // clear() deletes the items that nodes_ points to, so the two must be emptied together.
  tree->clear();
  nodes_.clear();
  // Adds one node and records it in nodes_. A parent that is named must already be there, as the
  // lookup is not checked; an empty parent makes a top-level node.
  auto add = [&](const QString& nodeKey, const QString& caption, const QString& image, const QString& parent) {
    auto* item = new QTreeWidgetItem({caption});
    item->setData(0, kKeyRole, nodeKey);
    item->setIcon(0, picture(image));
    item->setData(0, kIconRole, image);
    if (parent.isEmpty()) tree->addTopLevelItem(item);
    else nodes_.value(parent)->addChild(item);
    nodes_.insert(nodeKey, item);
  };
  for (const FixedNode& n : kFixedNodes)
    add(QString::fromLatin1(n.key), QString::fromLatin1(n.caption), QString::fromLatin1(n.image),
        QString::fromLatin1(n.parent));

  db::Connection& c = app::DBConnection();
  const db::Recordset groups = c.OpenRecordset(QStringLiteral(
      "SELECT GLGroup, Description, MainGroup, Type, Class FROM GLGROUP ORDER BY GLGroup"));
  struct Sub {
    QString code, caption, main;
  };
  QList<Sub> subs;
  for (const db::Row& r : groups.Rows()) {
    const QString code = db::Recordset::textOf(r[0]);
    if (code.isEmpty()) continue;
    const QString caption = u'[' + code + QStringLiteral("] ") + db::Recordset::textOf(r[1]);
    const QString main = db::Recordset::textOf(r[2]);
    // A group that names a main group is placed by that name alone, its own type and class
    // ignored. It has to wait until the main groups are in the tree.
    if (!main.isEmpty()) {
      subs.append({code, caption, main});
      continue;
    }
    const QString type = db::Recordset::textOf(r[3]).toUpper();
    QString cls = db::Recordset::textOf(r[4]).toUpper();
    // Files classes the way filedClass does: type "AS" with class "X" becomes "ASO", while an
    // empty class leaves "AS" and the group hangs directly under ASSET.
    if ((type == QStringLiteral("AS") || type == QStringLiteral("LI")) && cls != QStringLiteral("C") && !cls.isEmpty())
      cls = QStringLiteral("O");
    QString parent = type + cls;
    // NodeExists also finds nodes that are no type or class, such as groups added earlier in this
    // loop, so those keys are ruled out by name. Type "IN" with class "X" gives "INX", which is no
    // node, and the group goes to kNoGroup.
    if (type.isEmpty() || !NodeExists(parent) || parent.startsWith(QStringLiteral("G-")) ||
        parent == QStringLiteral("AA") || parent == kNoGroup)
      parent = kNoGroup;
    add(QStringLiteral("G-") + code, caption, QStringLiteral("level3"), parent);
  }
  // Sub-groups whose parent is in the tree go under it, round after round,
  // so a sub-group of a sub-group finds its parent in any code order.
  for (bool placed = true; placed && !subs.isEmpty();) {
    placed = false;
    for (auto it = subs.begin(); it != subs.end();) {
      const QString parent = QStringLiteral("G-") + it->main;
      if (NodeExists(parent) && !NodeExists(QStringLiteral("G-") + it->code)) {
        add(QStringLiteral("G-") + it->code, it->caption, QStringLiteral("level3"), parent);
        // erase returns the following element, so the iterator moves on by itself only in the
        // other branch.
        it = subs.erase(it);
        placed = true;
      } else {
        ++it;
      }
    }
  }
  // What is left has a missing main group or belongs to a ring. These groups become direct
  // children of kNoGroup, and a code already in the tree is not added twice.
  for (const Sub& s : subs)
    if (!NodeExists(QStringLiteral("G-") + s.code)) add(QStringLiteral("G-") + s.code, s.caption, QStringLiteral("level3"), kNoGroup);
  tree->setUpdatesEnabled(true);
  // After a delete the key may be gone; then nothing is chosen in the new tree.
  if (!key.isEmpty() && NodeExists(key)) {
    tree->setCurrentItem(nodes_.value(key));
    nodes_.value(key)->setSelected(true);
  }
}

// Fills the list for a node key and sets the New commands to match: a new account needs a group
// node, and a new group cannot be made from "AA". An empty key leaves the list empty.
void frmBuildAcct::RefreshList(const QString& key) {
  ui_.mnuNewAccount->setEnabled(false);
  ui_.mnuNewGroup->setEnabled(canEdit());
  ClearAccountList();
  ui_.lvwChart->setUpdatesEnabled(false);
  if (key == QStringLiteral("AA")) {
    RefreshAccountList(QStringLiteral("*"));
    ui_.mnuNewGroup->setEnabled(false);
  } else if (key.startsWith(QStringLiteral("G-"))) {
    RefreshAccountList(key.mid(2));
    ui_.mnuNewAccount->setEnabled(canEdit());
  } else if (key == kNoGroup) {
    RefreshAccountList(QString());
  } else if (!key.isEmpty()) {
    // A type or class node lists main groups: "INR" asks for type "IN" and class "R", while "IN"
    // asks for an empty class and so lists only the groups without one.
    RefreshGroupList(key.left(2), key.mid(2));
  }
  // The rows have just been added in query order, so the user's last sort has to be applied again.
  if (sorted_) ui_.lvwChart->sortItems(sortKey_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  ui_.lvwChart->setUpdatesEnabled(true);
}

// Lists the groups directly below a group, then its accounts. "*" stands for every account with no
// groups shown, and an empty string for the accounts without a group.
void frmBuildAcct::RefreshAccountList(const QString& group) {
  db::Connection& c = app::DBConnection();
  QList<QTreeWidgetItem*> entries;
  if (group != QStringLiteral("*")) {
    const db::Recordset groups =
        group.isEmpty()
            ? c.OpenRecordset(QStringLiteral(
                  "SELECT GLGroup, Description FROM GLGROUP WHERE COALESCE(MainGroup, '') <> ''"
                  " AND COALESCE(Type, '') = '' AND COALESCE(Class, '') = '' ORDER BY GLGroup"))
            : c.OpenRecordset(QStringLiteral("SELECT GLGroup, Description FROM GLGROUP WHERE MainGroup = ?"
                                             " ORDER BY GLGroup"),
                              db::Params{group});
    for (const db::Row& r : groups.Rows())
      if (!db::Recordset::textOf(r[0]).isEmpty())
        entries << listEntry(db::Recordset::textOf(r[0]), db::Recordset::textOf(r[1]), QStringLiteral("level3"),
                             QStringLiteral("G"));
  }
  // COALESCE makes a Null group and an empty one the same, so an empty parameter finds both.
  const db::Recordset accounts =
      group == QStringLiteral("*")
          ? c.OpenRecordset(QStringLiteral("SELECT Code, Description, Mast_Dept FROM ACCTCODE ORDER BY Code"))
          : c.OpenRecordset(QStringLiteral("SELECT Code, Description, Mast_Dept FROM ACCTCODE"
                                           " WHERE COALESCE(GLGroup, '') = ? ORDER BY Code"),
                            db::Params{group});
  for (const db::Row& r : accounts.Rows()) {
    const QString code = db::Recordset::textOf(r[0]);
    if (code.isEmpty()) continue;
    // Anything but blanks in Mast_Dept, such as "MAS", gives the entry the reporting-only picture.
    const bool master = !db::Recordset::textOf(r[2]).trimmed().isEmpty();
    entries << listEntry(code, db::Recordset::textOf(r[1]), master ? QStringLiteral("level4m") : QStringLiteral("level4"),
                         QStringLiteral("A"));
  }
  // The list takes ownership of the entries here. Until the user sorts, groups stand above
  // accounts.
  ui_.lvwChart->addTopLevelItems(entries);
  forms::FitColumns(ui_.lvwChart);
}

void frmBuildAcct::RefreshGroupList(const QString& type, const QString& cls) {
  // The non-current node of assets or liabilities lists every class but
  // current, an empty class too.
  const bool nonCurrent =
      (type == QStringLiteral("LI") || type == QStringLiteral("AS")) && !cls.isEmpty() && cls != QStringLiteral("C");
  // For "ASO" the first query takes classes "O", "X" and empty alike. For "AS" the class is empty
  // and the second query runs, so an asset group without a class is listed under both nodes.
  const db::Recordset groups =
      nonCurrent ? app::DBConnection().OpenRecordset(
                       QStringLiteral("SELECT GLGroup, Description FROM GLGROUP WHERE COALESCE(MainGroup, '') = ''"
                                      " AND Type = ? AND COALESCE(Class, '') <> 'C' ORDER BY GLGroup"),
                       db::Params{type})
                 : app::DBConnection().OpenRecordset(
                       QStringLiteral("SELECT GLGroup, Description FROM GLGROUP WHERE COALESCE(MainGroup, '') = ''"
                                      " AND Type = ? AND COALESCE(Class, '') = ? ORDER BY GLGroup"),
                       db::Params{type, cls});
  QList<QTreeWidgetItem*> entries;
  for (const db::Row& r : groups.Rows())
    if (!db::Recordset::textOf(r[0]).isEmpty())
      entries << listEntry(db::Recordset::textOf(r[0]), db::Recordset::textOf(r[1]), QStringLiteral("level3"),
                           QStringLiteral("G"));
  ui_.lvwChart->addTopLevelItems(entries);
  forms::FitColumns(ui_.lvwChart);
}

// Deletes the entries, so no pointer to a list row may be kept across a RefreshList.
void frmBuildAcct::ClearAccountList() { ui_.lvwChart->clear(); }

// After a save or a delete in an editor: the list of the chosen node and
// the tree again, the same node chosen.
void frmBuildAcct::Refresh() {
  if (!IsLoaded()) return;
  // Read before the rebuild, which deletes the chosen node. When nothing was chosen the list falls
  // back to "AA".
  const QString key = selectedKey();
  UpdateListAcct(key);
  RefreshList(key.isEmpty() ? QStringLiteral("AA") : key);
}

void frmBuildAcct::EditGLGroup(const QString& code, const QString& type, const QString& cls, const QString& main) {
  if (forms::instance<frmBuildGLGroup_2>().ShowDialog(code, type, cls, main) == 1) Refresh();
}

void frmBuildAcct::EditAcctCode(const QString& code, const QString& group) {
  auto& editor = forms::instance<frmBuildAcct_2>();
  // The editor is a shared instance, so the code and group are set anew before each showing, and
  // Changed is asked only once the dialog has closed.
  editor.Code(code);
  editor.GroupCode(group);
  editor.ShowModal(window());
  if (editor.Changed()) Refresh();
}

void frmBuildAcct::EditEntry() {
  if (!canEdit() || ui_.lvwChart->topLevelItemCount() == 0) return;
  QTreeWidgetItem* entry = ui_.lvwChart->currentItem();
  if (!entry) return;
  // An existing entry is opened by its code alone; type, class and group are filled in only when
  // something new is made.
  if (entry->text(2) == QStringLiteral("A")) EditAcctCode(entry->text(0), QString());
  else if (entry->text(2) == QStringLiteral("G")) EditGLGroup(entry->text(0), QString(), QString(), QString());
}

void frmBuildAcct::mnuNewGroup_Click() {
  const QString key = selectedKey();
  if (key.isEmpty() || !canEdit() || key == QStringLiteral("AA")) return;
  // On a group node the new group gets that group as its main group: "G-100" passes "100". On a
  // class node such as "EXD" it gets type "EX" and class "D" instead.
  if (key.startsWith(QStringLiteral("G-"))) EditGLGroup(QStringLiteral("NEW"), QString(), QString(), key.mid(2));
  else EditGLGroup(QStringLiteral("NEW"), key.left(2), key.mid(2, 1), QString());
}

void frmBuildAcct::mnuNewAccount_Click() {
  // The chosen tree node supplies the group, so "G-100" opens the editor for a new account in
  // "100"; any other node does nothing.
  const QString key = selectedKey();
  if (!key.startsWith(QStringLiteral("G-")) || !canEdit()) return;
  EditAcctCode(QStringLiteral("NEW"), key.mid(2));
}

void frmBuildAcct::mnuSearch_Click() {
  clsAccount account;
  if (account.Validate(QString(), QStringLiteral("ALL"))) OpenGroupAccount(account.GLGroup(), account.AccountCode());
}

void frmBuildAcct::OpenGroupAccount(const QString& group, const QString& account) {
  const QString key = QStringLiteral("G-") + group.trimmed();
  // An unknown group leaves the tree and list as they are. So does an empty one, since
  // UpdateListAcct skips empty codes and "G-" is never a key.
  if (!NodeExists(key)) return;
  QTreeWidgetItem* node = nodes_.value(key);
  ui_.tvwChart->setCurrentItem(node);
  node->setSelected(true);
  ui_.tvwChart->scrollToItem(node);
  // Choosing a node in code does not send itemClicked, so the list must be filled here, before the
  // account is looked for in it.
  RefreshList(key);
  for (int i = 0; i < ui_.lvwChart->topLevelItemCount(); ++i) {
    QTreeWidgetItem* entry = ui_.lvwChart->topLevelItem(i);
    if (entry->text(0) == account) {
      ui_.lvwChart->setCurrentItem(entry);
      ui_.lvwChart->scrollToItem(entry);
      break;
    }
  }
}

void frmBuildAcct::lvwChart_ColumnClick(int column) {
  if (column < 0) column = 0;
  sortKey_ = column;
  // The direction turns at every click, on another column too: after an ascending sort by Code, a
  // click on Description sorts descending.
  descending_ = !descending_;
  sorted_ = true;
  ui_.lvwChart->sortItems(sortKey_, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmBuildAcct::rptAcctCodes(bool list) {
  printChart(list ? QStringLiteral("AcctCodesList.rpt") : QStringLiteral("AcctCodes.rpt"));
}

// A report that cannot be opened shows the error and the window stays.
void frmBuildAcct::printChart(const QString& file) {
  // The values go to the report by position: company, address, then acct_, which Form_Load sets to
  // "Acct".
  ui::OpenMainReport(ui::ReportPath(file), {app::Company, app::Address1, acct_.trimmed()});
  ui::ShowReportViewer(false, QStringLiteral("Account Codes"), false, QString(), QString(), 100, false,
                       reports::ExportQuery());
}

}  // namespace orv::masters
