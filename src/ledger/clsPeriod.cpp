/*
 * Tells whether a book's month is closed by looking for a ledger row with the book's code and the
 * date's month, and words the refusal from the same two values.
 */
#include "ledger/clsPeriod.h"

#include "app/module1.h"
#include "database/Periods.h"
#include "platform/runtime/AppError.h"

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

QString clsPeriod::ClosedMessage(const QDate& TransDate, qint32 Book) {
  return database::closedMonthMessage(BookCode(Book), TransDate.toString(QStringLiteral("yyyyMM")));
}

qint32 clsPeriod::CheckPeriodDate(const QDate& TransDate, qint32 Book) const {
  try {
    const QString period = TransDate.toString(QStringLiteral("yyyyMM"));
    // One row is enough, and no row gives an invalid variant. Book 0 with 7 March 2031 looks for
    // "AP" and "203103".
    const QVariant closed =
        app::DBConnection().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ? LIMIT 1"),
                                   db::Params{BookCode(Book), period});
    return closed.isValid() ? 2 : 1;
  }
  ORV_CATCH_RETHROW("clsPeriod", "CheckPeriodDate")
}

}  // namespace orv::ledger
