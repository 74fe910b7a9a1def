#pragma once
#include <QString>

#include "ui/BookWindow.h"

namespace orv::payables {

// The accounts-payable book window, "Accounts Payable Book": the payables
// clerk's menus and toolbar to every payables entry form, dialog and
// report. One instance, a child window of the frame, always on the AP
// book.
//
// Every entry runs the action registered under "frmAP.<entry>" (this
// subsystem registers the voucher entry and the reports; other parts of
// the program the closing of the month, the voucher range print …) or
// shows its form by name; until one is registered the entry stays greyed.
// Toolbar buttons follow their entries.
class frmAP : public ui::BookWindow {
 public:
  frmAP();

  // The name an action of an entry is registered under: "frmAP.mnuInv7".
  static QString ActionName(const QString& entry);

 protected:
  void placeInFrame(QMainWindow* window) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  ui::BookContext loadBook() const override;
  bool shown(int condition) const override;
  QString resolve(const QString& entry) const override;
  bool preparing(const QString& entry) override;
};

// The voucher entry (the window's "&Data/Edit  Entry").
void registerAPWindowActions();

}  // namespace orv::payables
