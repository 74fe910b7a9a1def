#pragma once
#include <QHash>
#include <QString>

#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

namespace orv::payables {

// The accounts-payable book window, "Accounts Payable Book": the payables
// clerk's menus and toolbar to every payables entry form, dialog and
// report. One instance, a child window of the frame.
//
// The window wires the regular voucher entry itself. Every other entry
// opens a form by name through the form registry, or runs the action
// another part of the program registers under "frmAP.<entry>" (the closing
// of the month, the voucher range print …); until one is registered the
// entry stays greyed. Toolbar buttons follow their entries.
class frmAP : public forms::Form {
 public:
  frmAP();

  // The name an action of an entry is registered under: "frmAP.mnuInv7".
  static QString ActionName(const QString& entry);

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void buildMenus(QMainWindow* w);
  void buildToolbar(QMainWindow* w);
  void SetUserAccess();
  void EnableEntries();
  void LoadDataEntry();
  void Toolbar1_ButtonClick(const QString& key);
  // The target of an entry: an action registered for it, or the form it
  // shows. Empty when neither is registered.
  QString targetOf(const QString& entry) const;
  void run(const QString& entry);

  struct Controls {
    QLabel* Label1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* mnuInvs = nullptr;
    QAction* mnuInv0 = nullptr;
    QAction* mnuInv3 = nullptr;
    QAction* mnuInv6 = nullptr;
    QAction* mnuPost = nullptr;
    QAction* mnuUnpost = nullptr;
    QAction* mnuAPOthers = nullptr;
    QAction* mnuAPEditingInvoice = nullptr;
    QAction* mnuRep10 = nullptr;
    QAction* mnuSep7 = nullptr;
    QAction* mnuReportPharamcyInventory = nullptr;
    QAction* mnuReportInventoryCSR = nullptr;
    QAction* mnuReportRepairMaintenance = nullptr;
    QAction* mnuVP = nullptr;
    QAction* mnuExit = nullptr;
    QHash<QString, QAction*> entries;  // every entry with a target, by name
    QHash<QString, QAction*> buttons;  // toolbar buttons by key
  };
  Controls ui_;
};

}  // namespace orv::payables
