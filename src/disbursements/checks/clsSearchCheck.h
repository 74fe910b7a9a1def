#pragma once
#include <QString>

#include "ui/frmSearch.h"

namespace orv::disbursements {

// The pick list of the checks that share a typed number: number, key
// (CheckID), bank, payee, amount, date; hands back the key. Its search box
// is read-only: the list holds only the checks of the typed number.
class frmSearchCheck : public ui::frmSearch {
 public:
  frmSearchCheck();
};

// Finds one issued check from a typed number: one check is taken at once,
// several are offered in frmSearchCheck. Every value is bound.
class clsSearchCheck {
 public:
  QString CVNo;
  QString CheckNo;  // as stored
  QString BankID;   // "" when the check has none
  qint64 CheckID = 0;

  // True when a check was taken; false when none has the number or the
  // user cancelled the pick list (CVNo then empty). Shows no message.
  bool Validate(const QString& typedNumber);
  // The list of live checks; the number chosen, "" when cancelled.
  QString ListChecks();

 private:
  void takeByKey(qint64 checkID);
};

}  // namespace orv::disbursements
