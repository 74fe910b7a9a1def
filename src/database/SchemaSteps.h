#pragma once
#include <QList>

#include "database/Schema.h"

// The application core's schema steps, each file its own; the steps of a
// subsystem with a data library live there (docs/schema-versions.md lists
// who owns which versions). The steps of the first release keep the numbers
// they were released with: 1 core, 10 accounts, 20 payees, 30 journals,
// 40 payables, 50 disbursements, 60 ledger, 70 banks, 80 hospital links and
// fees, 90 inventory links, 100 sibling databases, 110 views, 111 the
// look-ups' prefix search indexes, 120 numbering, 121 check number indexes,
// 122 the tax registration row, 123 the account use checks' indexes, 124 the
// payee list's order, 125 the change counters of payable types, terms and tax
// codes, 126 the voucher lists' and advances' indexes, 127 payables voucher
// entry, 129 payee maintenance, 130 journal batch entry, 133 the AP reports'
// indexes, 134 the credits list's covering indexes, 135 the checks by the
// value of their numbers, 136 the numbering indexes by length. Later core
// steps: 200 the failed sign-in and administrator code tries.
namespace orv::schema::detail {
void appendCoreSteps(QList<Step>& steps);
void appendHospitalSteps(QList<Step>& steps);
void appendInventoryLinkSteps(QList<Step>& steps);
void appendSiblingSteps(QList<Step>& steps);
void appendViewSteps(QList<Step>& steps);
void appendLookupIndexSteps(QList<Step>& steps);
void appendNumberingSteps(QList<Step>& steps);
void appendRegistrationSteps(QList<Step>& steps);
void appendSignInFailureSteps(QList<Step>& steps);
// Every step above, the application core's contribution.
void appendAllSteps(QList<Step>& steps);
}  // namespace orv::schema::detail
