#include "payables/processing/CreditMemoForms.h"

#include "app/module1.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"

namespace orv::processing {

std::optional<MemoFormRefusal> memoFormRefusal(const MemoFormFields& f) {
  if (f.firstCode.isEmpty() || f.number.isEmpty())
    return MemoFormRefusal{
        QStringLiteral("Please check CM No. and Account Entries! Any one of them should not be blank!"), false,
        MemoFormRefusal::Accounts};
  if (!f.number.startsWith(QLatin1String("CM")))
    return MemoFormRefusal{QStringLiteral("Credit Memo Number must begin with \"CM\".")};
  if (f.vendorID.isEmpty())
    return MemoFormRefusal{QStringLiteral("Please enter vendor code."), false, MemoFormRefusal::Vendor};
  if (f.typeIndex <= 0)
    return MemoFormRefusal{QStringLiteral("Select the appropriate Payable Type for this voucher."), true};
  if (f.termsIndex <= 0) return MemoFormRefusal{QStringLiteral("Select the Terms for this voucher."), true};
  if (f.debits != f.credits)
    return MemoFormRefusal{QStringLiteral("Total Debit and and Total Credit do not tally!"), false,
                           MemoFormRefusal::Accounts};
  return std::nullopt;
}

std::optional<QString> saveMemoFromForm(const QString& formName, const CreditMemoEntry& entry) {
  QString saved;
  bool refused = false;
  const bool ran = forms::RunHandler(formName, QStringLiteral("cmdOption0_Click"), [&] {
    try {
      saved = saveCreditMemo(app::DBConnection(), entry);
    } catch (const payables::VoucherRefusal& r) {
      forms::MsgBox(r.text, r.notice ? forms::vbInformation : forms::vbExclamation);
      refused = true;
    }
  });
  if (!ran || refused) return std::nullopt;
  forms::MsgBox(QStringLiteral("Credit memo successfully saved as %1.").arg(saved), forms::vbInformation);
  return saved;
}

}  // namespace orv::processing
