#pragma once
// Where the calendar's set-up windows' records are stored, the columns each
// window writes: what its save compares with what it loaded (header only).
#include "database/LoadedRecord.h"

namespace orv::masters {

inline database::RecordPlace costCenterRecord(const QString& code) {
  return {QStringLiteral("CSTCTR"), {QStringLiteral("CstCtr")}, {code.trimmed()}, {QStringLiteral("Description")}};
}

// Every cost center's expense rates, as the rates tab shows them all.
inline database::RecordPlace costCenterRatesRecord() {
  return {QStringLiteral("CSTCTR"),
          {},
          {},
          {QStringLiteral("CstCtr"), QStringLiteral("Water"), QStringLiteral("Electric"), QStringLiteral("Telephone"),
           QStringLiteral("Laundry"), QStringLiteral("Security"), QStringLiteral("Gas")}};
}

// The utility a payee is tagged with as the company that bills it (the
// cost centers' "Company Rated" tab); no code: every payee's.
inline database::RecordPlace payeeUtilityTagRecord(const QString& vendorID) {
  database::RecordPlace p{QStringLiteral("VEND"), {QStringLiteral("VendorID")}, {vendorID.trimmed()},
                          {QStringLiteral("costCenterTag"), QStringLiteral("CostCenterTagName")}};
  if (vendorID.isNull()) p.keys.clear();
  return p;
}

// A period's dates; its voucher counter moves with every voucher numbered in
// it and has its own rule (never lowered).
inline database::RecordPlace periodRecord(const QString& period) {
  return {QStringLiteral("PERIODS"), {QStringLiteral("Period")}, {period.trimmed()},
          {QStringLiteral("PD_Start"), QStringLiteral("PD_END")}};
}

inline database::RecordPlace fiscalYearRecord(const QString& year) {
  return {QStringLiteral("FiscalYears"), {QStringLiteral("FiscalYear")}, {year.trimmed()},
          {QStringLiteral("StartDate"), QStringLiteral("EndDate")}};
}

}  // namespace orv::masters
