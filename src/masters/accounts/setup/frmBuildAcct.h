#pragma once
#include <QHash>
#include <QPointer>
#include <QString>

#include "platform/forms/Form.h"

class QAction;
class QMdiSubWindow;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::masters {

// The chart of accounts ("GL Accounts"): a tree of the account types, their
// classes, the main groups and their sub-groups, and beside it a list of
// what lies under the chosen node. It writes nothing itself: the GL group
// and account editors do, and the window reads the chart again afterwards.
// From the main window it is a child window of the frame; the entry forms
// show it modally (ShowModally). A user without the "COA" right browses and
// prints it but edits nothing.
class frmBuildAcct : public forms::Form {
 public:
  frmBuildAcct();

  // Shows the window as a child window of the frame, without waiting.
  void ShowInFrame(QWidget* frame);
  // Shows the window modally (the entry forms' account list), closing the
  // frame's copy first.
  void ShowModally(QWidget* parent = nullptr);

  // For tests: the key of the node and the entries' icons.
  static QString keyOf(const QTreeWidgetItem* item);
  static QString iconOf(const QTreeWidgetItem* item);

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QTreeWidget* tvwChart = nullptr;
    QTreeWidget* lvwChart = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuNew = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuNewGroup = nullptr;
    QAction* mnuNewAccount = nullptr;
    QAction* mnuSearch = nullptr;
    QAction* mnuPrintList = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintIncome = nullptr;
    QAction* mnuPrintIncomeGroups = nullptr;
    QAction* mnuExit = nullptr;
  };

  bool canEdit() const;
  QString selectedKey() const;
  void UpdateListAcct(const QString& key);
  void RefreshList(const QString& key);
  void RefreshAccountList(const QString& group);
  void RefreshGroupList(const QString& type, const QString& cls);
  void ClearAccountList();
  void EditGLGroup(const QString& code, const QString& type, const QString& cls, const QString& main);
  void EditAcctCode(const QString& code, const QString& group);
  void EditEntry();
  void OpenGroupAccount(const QString& group, const QString& account);
  void rptAcctCodes(bool list);
  void printChart(const QString& file);
  bool NodeExists(const QString& key) const { return nodes_.contains(key); }
  void Refresh();
  void mnuNewGroup_Click();
  void mnuNewAccount_Click();
  void mnuSearch_Click();
  void lvwChart_ColumnClick(int column);
  void Form_Activate(QMdiSubWindow* sub);

  Controls ui_;
  QString acct_;  // the text passed to the chart reports
  QHash<QString, QTreeWidgetItem*> nodes_;
  bool modal_ = false;
  bool sorted_ = false;
  int sortKey_ = 0;
  int clickedColumn_ = 0;
  bool descending_ = false;  // flips on every header click
  QPointer<QMdiSubWindow> activeChild_;
};

}  // namespace orv::masters
