#pragma once
#include <QList>

#include "database/Schema.h"

// Each subsystem contributes its schema steps from its own file; versions are
// unique across the program and never change once released. Each file keeps
// its own block of versions so that later steps of a subsystem follow it:
//   1 core, 10 accounts, 20 payees, 30 journals, 40 payables,
//   50 disbursements, 60 ledger, 70 banks, 80 hospital links and fees,
//   90 inventory links, 100 sibling databases, 110 views; later steps follow
//   in order: 111 the look-ups' prefix search indexes, 120 numbering, 121 check number indexes,
//   122 the tax registration row, 123 the account use checks' indexes, 124 the payee list's order,
//   125 the change counters of payable types, terms and tax codes,
//   126 the voucher lists' and advances' indexes, 127 payables voucher entry,
//   129 payee maintenance, 130 journal batch entry, 133 the AP reports' indexes,
//   134 the credits list's covering indexes, 135 the checks by the value of their numbers,
//   136 the numbering indexes by length.
namespace orv::schema::detail {
void appendCoreSteps(QList<Step>& steps);
void appendAccountSteps(QList<Step>& steps);
void appendPayeeSteps(QList<Step>& steps);
void appendJournalSteps(QList<Step>& steps);
void appendPayableSteps(QList<Step>& steps);
void appendDisbursementSteps(QList<Step>& steps);
void appendLedgerSteps(QList<Step>& steps);
void appendBankSteps(QList<Step>& steps);
void appendHospitalSteps(QList<Step>& steps);
void appendInventoryLinkSteps(QList<Step>& steps);
void appendSiblingSteps(QList<Step>& steps);
void appendViewSteps(QList<Step>& steps);
void appendLookupIndexSteps(QList<Step>& steps);
void appendNumberingSteps(QList<Step>& steps);
void appendRowVersionSteps(QList<Step>& steps);
void appendRegistrationSteps(QList<Step>& steps);
void appendPayeeListSteps(QList<Step>& steps);
void appendVendorMaintenanceSteps(QList<Step>& steps);
void appendVoucherEntrySteps(QList<Step>& steps);
void appendJournalBookSteps(QList<Step>& steps);
void appendAPReportSteps(QList<Step>& steps);
void appendValueOrderSteps(QList<Step>& steps);
void appendAllSteps(QList<Step>& steps);
}  // namespace orv::schema::detail
