/*
 * Ties two form names to openers for the beginning-balance windows. Registering fetches neither
 * window: each lambda asks forms::instance for its form only when it is called, with the parent
 * given then.
 */
#include "app/FormOpeners.h"
#include "books/journal/Registration.h"
#include "books/journal/frmBegBalancePeriod.h"
#include "books/journal/frmBegBalanceYear.h"

namespace orv::books::journal {

// The general-ledger window shows both modal, setting nothing beforehand.
void registerBeginningBalances() {
  app::registerFormOpener(QStringLiteral("frmBegBalanceYear"),
                          [](QWidget* parent) { forms::instance<frmBegBalanceYear>().ShowModal(parent); });
  app::registerFormOpener(QStringLiteral("frmBegBalancePeriod"),
                          [](QWidget* parent) { forms::instance<frmBegBalancePeriod>().ShowModal(parent); });
}

}  // namespace orv::books::journal
