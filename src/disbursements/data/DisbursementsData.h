#pragma once
// What the data library of disbursements declares: the check vouchers'
// procedures, schema steps and demo rows, and what the disbursement saves
// and lists share with them.
#include <QDate>
#include <QString>

#include "database/Demo.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"

namespace orv::database {

void registerCheckVoucherProcedures();
// The rows of the disbursement book's reports (sp_Report_…).
void registerCDReportProcedures();

// A derived table of the AP vouchers each check voucher pays: columns CVNo
// and PaidVouchers, one row per CV with at least one. Counted are the
// distinct AP vouchers of its CD links with a non-zero amount (its own credit
// registry voucher is no paid voucher). A list joins it once.
QString paidVoucherCountsSql();

// The condition on alias `check` that it is the check a CV shows (the CV is
// the SQL expression `cv`): its uncancelled check, the latest if several,
// else its latest cancelled one. A list joins CHECKS with it: one row per CV.
QString cvCheckSql(const QString& check, const QString& cv);

// Debit memos share the check vouchers' tables under numbers of their own
// series, "DM" and digits: a check voucher never takes one, and the check
// voucher form never opens one. The condition on the SQL expression `cv`
// that it is such a number, and the refusal of one where a check voucher is
// meant.
bool isDebitMemoNumber(const QString& cvNo);
QString debitMemoNumberSql(const QString& cv);
QString debitMemoNotCheckVoucherText(const QString& cvNo);

}  // namespace orv::database

namespace orv::schema::detail {
// Step 50 of the first release (the disbursement tables), then the later
// steps of the check vouchers.
void appendDisbursementSteps(QList<Step>& steps);
void appendCheckVoucherSteps(QList<Step>& steps);
}  // namespace orv::schema::detail

namespace orv::database::demo {
void fillCheckVoucher(db::Connection& c, const QDate& today);
}  // namespace orv::database::demo
