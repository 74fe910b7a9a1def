#pragma once
#include <QString>

#include "ui/BookWindow.h"

namespace orv::books::journal {

// The one working window of the three journal books (JV, AR, CR), a child
// window of the frame. The main window sets the open book, unloads any
// loaded book window and shows it again; the window takes that book as its
// own while loading and keeps it, so the menus, the toolbar and the caption
// are decided once, from its book and the settings EnableTransactionPosting
// and EnableReportARPatients, and every entry works on its book even after
// another book window opened.
//
// The batch list, the posting checklist and the reports are this
// subsystem's own, registered as the window's actions. The batch-journal
// print ("frmAPVRange"), the month closing ("frmEntPeriod") and the daily
// deposit ("frmDepositBatch") belong to other parts of the program and are
// opened by name; their entries and buttons stay greyed until those forms
// are registered. Before opening them the window sets app::FormOption (and
// FormSubOption): 3 for the batch-journal range of the open book; 3 and 0
// for the closing of the open book's month. The deposit form reads the date
// chosen for it from DepositDate().
class frmGeneral : public ui::BookWindow {
 public:
  frmGeneral();

  // The deposit date the "deposit" button chose last, "yyyy-MM-dd".
  static QString DepositDate();

 protected:
  void placeInFrame(QMainWindow* window) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  bool shown(int condition) const override;
  bool preparing(const QString& entry) override;
};

// The window's own entries: the batch list, posting and unposting, the
// reports.
void registerJournalWindowActions();

}  // namespace orv::books::journal
