#include "bank/Register.h"

#include "app/modReportContext.h"
#include "bank/clsBank.h"
#include "ui/Lookups.h"

namespace orv::subsystems {

void register_bank() {
  // The bank's own check file; "" (the standard one) for an unknown bank.
  app::setBankCheckReportLookup([](int bankCode) {
    bank::clsBank bank;
    bank.Search(QString::number(bankCode));
    return bank.Found() ? bank.ChkReportName() : QString();
  });
  // "BANK": the code is the bank's number; extra "Acct", its account.
  using bank::clsBank;
  ui::registerLookup(QStringLiteral("BANK"),
                     ui::LookupOver<clsBank>(
                         [](clsBank& b, const QString& text, const QString&) { return b.Validate(text); },
                         [](clsBank& b, const QString& text, const QString&) {
                           b.Search(text);
                           return b.Found();
                         },
                         [](const clsBank& b) {
                           return ui::LookupAnswer{true, QString::number(b.BankID()), b.Description(),
                                                   {{QStringLiteral("Acct"), b.AccountCode()}}};
                         }));
}

}  // namespace orv::subsystems
