#include "ledger/clsPeriod.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"

namespace orv::ledger {

QString clsPeriod::BookCode(qint32 Book) {
  switch (Book) {
    case 0: return QStringLiteral("AP");
    case 1: return QStringLiteral("CD");
    case 2: return QStringLiteral("AR");
    case 3: return QStringLiteral("CR");
    default: return QStringLiteral("JV");
  }
}

qint32 clsPeriod::CheckPeriodDate(const QDate& TransDate, qint32 Book) const {
  try {
    // The present month up to (not including) its last day needs no look:
    // nobody closes a month before it ends.
    const QDate now = runtime::today();
    const QDate first(now.year(), now.month(), 1);
    const QDate last(now.year(), now.month(), now.daysInMonth());
    if (TransDate >= first && TransDate < last) return 0;
    const QString period = TransDate.toString(QStringLiteral("yyyyMM"));
    const QVariant closed =
        app::DBConnection().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ? LIMIT 1"),
                                   db::Params{BookCode(Book), period});
    return closed.isValid() ? 2 : 1;
  }
  ORV_CATCH_RETHROW("clsPeriod", "CheckPeriodDate")
}

}  // namespace orv::ledger
