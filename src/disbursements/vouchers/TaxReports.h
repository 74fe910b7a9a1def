#pragma once
#include <QString>

namespace orv::disbursements {

// The tax entries of the disbursement book window, registered as its
// actions "frmCDB.<entry>": the certificates of tax withheld (Form 2307) by
// check voucher range, by dates and by quarter, the monthly and annual
// alphalists, the monthly alphalist file and the withholding reports of a
// month (the period dialogs').
void registerTaxReportActions();

// The name of the monthly alphalist file: the hospital's nine-digit TIN, its
// three-digit branch, the month's two digits and the year's four of the
// period "yyyyMM", and "1601E.dat", joined.
QString alphalistFileName(const QString& tin, const QString& branch, const QString& period);

}  // namespace orv::disbursements
