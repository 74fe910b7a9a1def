#pragma once
#include <QString>

#include "ui/BookWindow.h"

namespace orv::disbursements {

// The cash disbursement book window, "Cash Disbursement Book": the
// disbursement clerk's menus and toolbar to the check vouchers and checks,
// the bank reconciliation, the doctors' fee vouchers, the book's reports
// and withholding forms and the closing of the month. One instance, a child
// window of the frame, always on the CD book; it keeps no data of its own.
//
// Every entry runs the action registered under "frmCDB.<entry>" or shows
// its form by name; until one is registered the entry stays greyed.
// Toolbar buttons follow their entries. The settings are read again at each
// load and decide which entries show.
class frmCDB : public ui::BookWindow {
 public:
  frmCDB();

  // The name an action of an entry is registered under: "frmCDB.mnuPost".
  static QString ActionName(const QString& entry);

  // The cash account of a revenue code's own row (no item); "" when none.
  static QString GetCashAcctByRevenueID(const QString& revenueID);
  // Whether the doctors' payable and withholding accounts are set; says
  // which is missing when not.
  static bool ValidateDoctorCodes();

 protected:
  void placeInFrame(QMainWindow* window) override;
  void buildControls(QWidget* window) override;
  void Form_Load() override;
  ui::BookContext loadBook() const override;
  bool shown(int condition) const override;
  bool preparing(const QString& entry) override;

 private:
  bool bir2307_ = false;  // EnableBIR2307 as it stood before this load re-read the settings
};

// The entries this window runs itself: posting, unposting and the bank
// remittance export.
void registerCDBWindowActions();

}  // namespace orv::disbursements
