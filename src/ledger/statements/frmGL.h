#pragma once
#include <QString>

#include "ui/BookWindow.h"

namespace orv::ledger::statements {

// The general-ledger window, "General Ledger": a child window of the frame
// holding the ledger's month-end and year-end work and its reports, always
// on the GL book. It has no data of its own and writes nothing: each entry
// opens the ledger's period, year or range dialog with its option, another
// subsystem's form by name, or prints a statement (StatementReports.h).
//
// Each load reads the settings again: "&Open Book" needs a capital "S" in
// the user's rights; the departmental reports and the landscape balance
// sheet are greyed by their ENABLE_GL_* settings. "&Outstanding Checks"
// runs the action "frmGL.mnuRecon1", greyed until the checks register it.
class frmGL : public ui::BookWindow {
 public:
  frmGL();

  static QString ActionName(const QString& entry);

  // The current GL period's first and last day ("yyyy-MM-dd") as the window
  // loaded them: the subsidiary ledger's default dates, which its date
  // dialog replaces.
  QString& PeriodStart() { return periodStart_; }
  QString& PeriodEnd() { return periodEnd_; }

 protected:
  void placeInFrame(QMainWindow* window) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  ui::BookContext loadBook() const override;

 private:
  QString periodStart_, periodEnd_;
};

// The window's own entries: the dialogs with their options and every
// statement, trial balance and ledger report.
void registerGLWindowActions();

}  // namespace orv::ledger::statements
