// The registration of the data of books/journal: the journal books (JV, AR, CR), their reports, the
// beginning balances and the payments table the paying documents write.
#include "books/journal/data/JournalData.h"
#include "database/InUse.h"

namespace orv::data {

void register_books_journal() {
  database::registerJournalProcedures();
  database::registerBegBalancesProcedures();
  database::registerJournalReportsProcedures();
  database::registerPaymentLinksProcedures();
  schema::Contribution steps{QStringLiteral("books/journal"), 800, 899, {}};
  // Both calls append to the same list, so they must come before the move below.
  schema::detail::appendJournalSteps(steps.steps);
  schema::detail::appendJournalBookSteps(steps.steps);
  schema::addSteps(std::move(steps));
  database::demo::addFill(70, database::demo::fillJournals);
  // This fill inserts its rows directly, past the checks of writeBalanceLine, so its table must
  // balance by itself: 20,200,000 on each side.
  database::demo::addFill(80, database::demo::fillBegBalances);
  // Each row names a label, a table and one column holding an account; the daily tables hold it in
  // three, hence three rows each. BegBalance is searched by Acct because its Code is the origin of
  // the row ('' or 'FB').
  database::UseList::contribute(QStringLiteral("account"), {
      {"Journal voucher lines", "JVDT", "Code"},
      {"AR batch lines", "ARDT", "Code"},
      {"CR batch lines", "CRBDT", "Code"},
      {"Daily charges", "tbDailyCharges", "Code"},
      {"Daily charges", "tbDailyCharges", "DrCode"},
      {"Daily charges", "tbDailyCharges", "CrCode"},
      {"Daily collections", "tbDailyCollection", "Code"},
      {"Daily collections", "tbDailyCollection", "DrCode"},
      {"Daily collections", "tbDailyCollection", "CrCode"},
      {"Beginning balances", "BegBalance", "Acct"},
      {"Beginning balances by period", "BEGBALDT", "Acct"},
  });
  // The yearly set is left out, since its lines carry no department.
  database::UseList::contribute(QStringLiteral("cost center"), {
      {"beginning balances", "BEGBALDT", "Dept"},
      {"journal voucher lines", "JVDT", "Dept"},
      {"AR batch lines", "ARDT", "Dept"},
      {"cash receipt lines", "CRBDT", "Dept"},
  });
  // Batches are found by their headers here; the yearly set is keyed by year.
  database::UseList::contribute(QStringLiteral("period"), {
      {"journal vouchers", "JV", "Period"},
      {"AR batches", "AR", "Period"},
      {"cash receipts", "CRB", "Period"},
      {"beginning balances", "BEGBALDT", "Period"},
  });
}

}  // namespace orv::data
