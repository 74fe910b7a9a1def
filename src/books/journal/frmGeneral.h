#pragma once
#include <QHash>
#include <QString>

#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMainWindow;
class QToolBar;

namespace orv::books::journal {

// The one working window of the three journal books (JV, AR, CR), a child
// window of the frame. The main window sets the open-book globals, unloads
// any loaded book window and shows it again, so the menus, the toolbar and
// the caption are decided once, while loading, from BookCode and the
// settings EnableTransactionPosting and EnableReportARPatients.
//
// The batch list and the posting checklist are this subsystem's own. The
// batch-journal print ("frmAPVRange"), the month closing ("frmEntPeriod")
// and the daily deposit ("frmDepositBatch") belong to other parts of the
// program and are opened by name; their entries and buttons stay greyed
// until those forms are registered. Before opening them the window sets
// app::FormOption (and FormSubOption): 3 for the batch-journal range of the
// open book; 3 and 0 for the closing of the open book's month. The deposit
// form reads the date chosen for it from DepositDate().
class frmGeneral : public forms::Form {
 public:
  frmGeneral();

  // The deposit date the "deposit" button chose last, "yyyy-MM-dd".
  static QString DepositDate();

 protected:
  QWidget* createWindow(QWidget* parent) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void buildMenus(QMainWindow* w);
  void buildToolbar(QMainWindow* w);
  void EnableEntries();
  void Toolbar1_ButtonClick(const QString& key);
  void ShowBatchList();
  void PrintBatches();
  void ClosePeriod();
  void PostBatches();
  void UnpostBatches();
  void DepositEntry();

  struct Controls {
    QLabel* Label1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QHash<QString, QAction*> entries;  // menu entries and separators by name
    QHash<QString, QAction*> buttons;  // toolbar buttons by key
    QAction* mnuExit = nullptr;
  };
  Controls ui_;
};

}  // namespace orv::books::journal
