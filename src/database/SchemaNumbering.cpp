// Indexes of the numbering functions: the highest printed series of a
// month is read from AP2, CDB2 and JV2 by (year, month); the highest
// payables voucher under a period prefix from AP.
#include "database/SchemaSteps.h"

namespace orv::schema::detail {

void appendNumberingSteps(QList<Step>& steps) {
  Step s;
  s.version = 120;
  s.title = QStringLiteral("Document numbering indexes");
  auto index = [](const char* a, const char* b) {
    Index ix;
    ix.columns = QStringList{QString::fromLatin1(a), QString::fromLatin1(b)};
    return ix;
  };
  s.addIndexes << qMakePair(QStringLiteral("AP2"), index("APYear", "APMonth"))
               << qMakePair(QStringLiteral("CDB2"), index("CVYear", "CVMonth"))
               << qMakePair(QStringLiteral("JV2"), index("JVYear", "JVMonth"));
  steps << s;

  // The highest number is read as the highest text of each length: one
  // probe of these indexes per length, however many numbers the month holds.
  // A period's payables vouchers all begin with its six digits, so the
  // longest of them is the highest: one probe in all.
  Step byLength;
  byLength.version = 136;
  byLength.title = QStringLiteral("Numbering by length");
  auto lengthIndex = [](QStringList columns) {
    Index ix;
    ix.columns = columns;
    ix.byLength = true;
    return ix;
  };
  Index periodVouchers = lengthIndex({QStringLiteral("Voucher")});
  periodVouchers.leading = QStringList{QStringLiteral("substr(Voucher, 1, 6)")};
  periodVouchers.name = QStringLiteral("lx_ap_period_voucher");
  byLength.addIndexes << qMakePair(QStringLiteral("AP"), periodVouchers)
                      << qMakePair(QStringLiteral("AP2"), lengthIndex({QStringLiteral("APYear"), QStringLiteral("APMonth"),
                                                                       QStringLiteral("APSeries")}))
                      << qMakePair(QStringLiteral("CDB2"), lengthIndex({QStringLiteral("CVYear"), QStringLiteral("CVMonth"),
                                                                        QStringLiteral("CVSeries")}))
                      << qMakePair(QStringLiteral("JV2"), lengthIndex({QStringLiteral("JVYear"), QStringLiteral("JVMonth"),
                                                                       QStringLiteral("JVSeries")}));
  steps << byLength;
}

}  // namespace orv::schema::detail
