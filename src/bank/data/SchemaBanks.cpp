// Bank accounts, monthly reconciliations and the clearing dates of bank
// transactions other than checks.
#include "bank/data/BankData.h"

namespace orv::schema::detail {

void appendBankSteps(QList<Step>& steps) {
  Step s;
  s.version = 70;
  s.title = QStringLiteral("Banks and reconciliation");
  s.tables << table(QStringLiteral("BANK"), R"(
    BankID int!
    Description text
    Acct code @account         -- GL cash account
    Status code(1)!='A'
    ChkReportName code         -- '' means the standard check layout
    CheckNo int                -- next check number
  )", R"(
    PK(BankID)
    IX(Acct)
    IX(Status, Description)
  )");
  s.tables << table(QStringLiteral("BANKRECON"), R"(
    Period period!
    GLBank code! @account
    BalancePerBook money!=0
    BalancePerBank money!=0
    OutstandingCheck money!=0
    DepositInTransit money!=0
    PreviousBalancePerBook money!=0
    Disbursements money!=0
    Adjustments money!=0
    ReportDate date
    LastEdited datetime
    LastEditedBy code
  )", "PK(Period, GLBank)");
  s.tables << table(QStringLiteral("BANKRECONDT"), R"(
    Period period!
    GLBank code! @account
    SeqNo int!
    Batch code
    Amount money!=0            -- signed adjustment of the book balance
    ReportDate date
    Particulars text
  )", "PK(Period, GLBank, SeqNo)");
  s.tables << table(QStringLiteral("BankClearing"), R"(
    DocSource code!
    DocNum code!
    SeqNo int!
    Date_Cleared date
  )", "PK(DocSource, DocNum, SeqNo)");
  steps << s;

  // Check numbers looked up across banks, and a bank's checks by number,
  // cancelled ones included (the unique index leaves those out).
  Step checks;
  checks.version = 121;
  checks.title = QStringLiteral("Check number indexes");
  checks.addIndexes << qMakePair(QStringLiteral("CHECKS"), Index{QString(), {QStringLiteral("CheckNo")}, false, QString()});
  checks.addIndexes << qMakePair(QStringLiteral("CHECKS"),
                                 Index{QString(), {QStringLiteral("BankID"), QStringLiteral("CheckNo")}, false, QString()});
  steps << checks;
}

}  // namespace orv::schema::detail
