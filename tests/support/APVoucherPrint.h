#pragma once
// The AP voucher print as the voucher windows print it (header only).
#include <QString>

#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

namespace orv::test {

// The vouchers from the first printed or internal number to the last, laid
// out with the demo hospital's name and signatories; `stamp` replaces the
// print stamp when given.
inline reports::Document layoutAPVouchers(db::Connection& c, const QString& first, const QString& last,
                                          const QString& stamp = QString()) {
  auto report = reports::Report::open(QStringLiteral(ORV_REPORTS_DIR "/ReportAPVoucher.rpt"));
  report->setParameterValue(QStringLiteral("HospitalName"), QStringLiteral("St. Raphael General Hospital"));
  report->setParameterValue(QStringLiteral("HospAddress"), QStringLiteral("Manila"));
  report->setParameterValue(QStringLiteral("PostedBy"), QStringLiteral("MARIA L. SANTOS"));
  report->setParameterValue(QStringLiteral("NotedBy"), QStringLiteral("JOSE P. REYES"));
  report->setParameterValue(QStringLiteral("ApprovedBy"), QStringLiteral("DR. ANTONIO M. CRUZ"));
  report->setParameterValue(QStringLiteral("@Type"), 1);
  report->setParameterValue(QStringLiteral("@Voucher1"), first);
  report->setParameterValue(QStringLiteral("@Voucher2"), last);
  if (!stamp.isNull()) report->setPrintStamp(stamp);
  return reports::layoutReport(*report, c);
}

}  // namespace orv::test
