#include "bank/Register.h"

#include "app/modReportContext.h"
#include "bank/clsBank.h"

namespace orv::subsystems {

void register_bank() {
  // The bank's own check file; "" (the standard one) for an unknown bank.
  app::setBankCheckReportLookup([](int bankCode) {
    bank::clsBank bank;
    bank.Search(QString::number(bankCode));
    return bank.Found() ? bank.ChkReportName() : QString();
  });
}

}  // namespace orv::subsystems
