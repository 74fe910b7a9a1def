#include "payables/processing/data/ProcessingData.h"

namespace orv::schema::detail {

// The posting checklist lists the unposted, live vouchers by date, or the
// posted ones of one period.
void appendProcessingSteps(QList<Step>& steps) {
  Step s;
  s.version = 1200;
  s.title = QStringLiteral("AP posting checklist indexes");
  auto processingIndex = [](QStringList columns) {
    Index ix;
    ix.columns = std::move(columns);
    return ix;
  };
  s.addIndexes << qMakePair(QStringLiteral("AP"), processingIndex({QStringLiteral("Posted"), QStringLiteral("Cancelled"),
                                                                    QStringLiteral("VoucherDate")}))
               << qMakePair(QStringLiteral("AP"), processingIndex({QStringLiteral("Posted"), QStringLiteral("Period")}));
  steps << s;

  // Posting and unposting a month's vouchers changes only Posted, the
  // poster, the time and RowVersion. With none of those in an index and room
  // left on each page, PostgreSQL writes each new row version beside the old
  // one without touching any index (a heap-only update): posting 20,000
  // vouchers no longer makes 20,000 new entries in each of AP's indexes. The
  // readers of the dropped indexes keep a range without them (a payee's
  // vouchers by IX(VendorID, VoucherDate), a month's by IX(Period)) or read
  // AP once and sort (the unposted lists, which sort anyway). More than half
  // of each page is kept free, so that every row of a page (a month's
  // vouchers are entered together) can take its new version there, a little
  // longer than the old with the poster and the time; the pages written
  // before this step fill as they are. SQLite has no such updates: it keeps
  // the index of the unposted list, whose whole-table read costs it more.
  Step hot;
  hot.version = 1201;
  hot.title = QStringLiteral("AP posting without index upkeep");
  for (const char* name : {"ix_ap_vendorid_posted_cancelled", "ix_ap_fromrr_posted_cancelled",
                           "ix_ap_posted_cancelled_voucherdate", "ix_ap_posted_period"})
    hot.dropIndexes << qMakePair(QStringLiteral("AP"), QString::fromLatin1(name));
  Index unposted = processingIndex({QStringLiteral("Posted"), QStringLiteral("Cancelled"), QStringLiteral("VoucherDate")});
  unposted.onlyOn = db::Engine::SQLite;
  hot.addIndexes << qMakePair(QStringLiteral("AP"), unposted);
  hot.apply = [](db::Connection& c) {
    if (c.isPostgres()) c.Execute(QStringLiteral("ALTER TABLE AP SET (fillfactor = 45)"));
  };
  steps << hot;
}

}  // namespace orv::schema::detail
