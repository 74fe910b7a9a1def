/*
 * Gathers the month's checks into one table, so that code walking kRules can run them without
 * knowing them by name. Each row ties a label in words to a function that takes the Month, works a
 * figure out from its rows or from what the month noted, and compares it with what a paper or the
 * books say. The functions seen in RulesBooks.cpp answer with an empty Verdict when the rule
 * holds, or with a Broken naming the place and the two figures that differ. The table holds no
 * state of its own: what checks share, such as a day's AP aging, is kept through the Month or the
 * current schedule tracker.
 */
#include "RandomMonth.h"

namespace randommonth {

// A new rule needs a function of the same signature and a row here; one left out is not reached
// through kRules. A check such as documentsBalance returns at its first difference, so one Broken
// may hide others behind it. An empty verdict can also mean there was little to check:
// reconciliationIsTheAccount returns early unless the month is closed in every book, and
// payListsAreTheAging takes one payee a call, by the steps played modulo the payees (7 steps and 3
// payees give index 1, the second payee).
const Rule kRulesTable[] = {
    {"documents balance", documentsBalance},
    {"a batch entered by hand holds its lines as typed", handEnteredBatchesAsTyped},
    {"GL = closed books' lines", ledgerIsTheClosedBooks},
    {"AP aging = account", agingIsTheAccount},
    {"balance sheet and income statement = the ledger's lines", statementsAreTheLedger},
    {"AP schedule: Trade + Non-Trade = All = account", scheduleIsTheAccount},
    {"credits to apply = the aging's unapplied items", creditsAreTheOpenPayments},
    {"pay lists = the aging of the month's end, approved vouchers only", payListsAreTheAging},
    {"VAT purchases = input VAT", vatIsTheInputTax},
    {"withholding = its account", withholdingIsTheAccount},
    {"bank reconciliation = account", reconciliationIsTheAccount},
    {"outstanding checks = the checks' own dates", outstandingChecksAreTheirDates},
    {"deposits in transit = the lines' own dates", depositsInTransitAreTheirDates},
    {"Daily Charges book each charge line once", chargesBookedOnce},
    {"readers' batch = fee rows", readersBatchIsItsFees},
    {"each charge line counted once by the readers' fees", chargeLinesCountedOnce},
    {"fee voucher = its journal's payable = its fee rows", feeVoucherIsItsFees},
    {"drawers = cash on hand", drawersAreCashOnHand},
    {"each fee on at most one live voucher", eachFeeOnOneVoucher},
    {"fee withholding papers = 2034", feeWithholdingIsTheAccount},
    {"PF and hand-entered fee voucher = its journal's payable = its fee rows", pfVoucherIsItsFees},
    {"each fee's tax = its rate of its part before VAT", feeTaxOnThePartBeforeVat},
    {"each issuance's cost relieved once", issuanceCostRelievedOnce},
    {"cost of sales, discharges and payroll book their day", otherUploadsAreTheirDays},
    {"discharges and payroll on the accounts their links name", uploadsOnTheirLinksAccounts},
    {"AP schedule of every month before: All = account", everyScheduleIsTheAccount},
    {"a stale year-end close is told", staleYearEndTold},
    {"unreleased checks are not released", unreleasedAreNotReleased},
    {"other payables' open items = the liability", otherItemsAreTheLiability},
    {"a receipt's fees paid at most what the hospital reports", feesPaidAtMostReported},
    {"an approved voucher holds what was approved", approvalsAreOfWhatStands},
    {"a voided or staled check = a live reversal on its bank", checkStatesAreTheBooks},
    {"each year's opening = the year before's closing", openingsAreTheClosings},
    {"VAT purchases: each voucher's purchases x 12 % = its input tax", vatLinesAreTheirTax},
    {"a fee voucher pays its fees as listed", feesPaidAsListed},
    {"Print Details of Readers Fee lists every reading", readersPrintListsEveryReading},
    {"no drawer below nothing", drawersNeverBelowNothing},
    {"a receipt's returns credited within it", returnsWithinTheirReceipt},
    {"every live document in a month with a period", documentsInMonthsWithPeriods},
    {"Print PF Vouchers = the live fee vouchers", pfVouchersPrintTheLiveOnes},
    {"CD alphalist's income = the working paper's base", cdAlphalistOnTheBase},
    {"cashiers' check collected = receipts not cancelled", cashiersCheckCountsTheUploadsReceipts},
    {"across the years, the statements = the journal's lines", statementsAcrossTheYears},
    {"no account the ledger's lines use made a master account", noMasterAccountOverLines},
    {"Expenses Per Department = the expense lines", expensesPerDepartmentAreTheLines},
    {"fixed-asset deliveries = their vouchers' cost and input tax", assetVouchersAreTheirDeliveries},
    {"pay lists offer kept credits on their own accounts", payListsOfferKeptCreditsOnTheirAccounts},
    // Fees and receipts changed after their day was booked.
    {"a doctor's receipt paid on one kind of live voucher", receiptPaidOnOneKind},
    {"a receipt cancelled after its day was booked is taken back", cancelledReceiptsTakenBack},
    {"a re-coded fee paid again is paid to its doctor", recodedFeesPaidToTheirDoctor},
    {"a PF voucher debits each fee's own account", pfVoucherDebitsItsFeesAccounts},
    // A fee paid once.
    {"a receipt and doctor paid or approved at most what the hospital reports over all kinds", feesPaidOrApprovedAtMostReported},
    {"each doctors' fee account holds its fees not on a live voucher", doctorsFeeAccountsHoldTheirUnpaidFees},
    {"each reading's fee = its part of its exam at its item's share, else its code's", readingsAtTheirItemsShare},
    // Receivables and inventory from the uploads.
    {"each receivable account = what is owed on it", receivablesAreWhatIsOwed},
    {"A/R Patients = each patient's receivables from the hospital's rows", arPatientsAreTheirReceivables},
    {"the open items kept are those of the live upload batches", openItemsAreOfLiveBatches},
    {"each inventory and retail account = what its uploads moved", inventoryAccountsAreTheirUploads},
    // Figures the papers take, worked out from their source rows.
    {"each fee's handling = 1 % of the fee less its bank charge", feeHandlingOnTheFeeLessItsBankCharge},
    {"VAT purchases: each check voucher's purchases x 12 % = its input tax", vatCheckVouchersAreTheirTax},
    {"the ledger's running balances = its rows", ledgerBalancesAreTheLedgerRows},
    // Payments and returns, worked out from their own rows.
    {"a return memo's lines = its return's net, discount and VAT", returnMemoLinesAreTheReturn},
    {"every accepted amount to pay is within its voucher's balance and has its sign", amountsToPayWithinTheirVouchers},
};

// A view, not a copy: it holds the table's address and a length taken from the array's own type,
// so a row added above is counted with no number to change here. It must stand below the table,
// whose length is known only once its rows are read. The table lives as long as the program, so
// the view does not outlast it, and the span's type names no length, so it stays the same however
// many rules there are.
const std::span<const Rule> kRules{kRulesTable};

}  // namespace randommonth
