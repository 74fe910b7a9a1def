#include "disbursements/checks/ReceivedChecksList.h"

#include <QDate>

#include "app/module1.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "ui/modReports.h"

namespace orv::disbursements {

void layOutReceivedChecks(db::Connection& c, const QList<ReceivedCheckRow>& rows, const QString& receiveDate,
                          const QString& bankName) {
  ui::OpenMainReport(ui::ReportPath(QStringLiteral("ChkCleared.rpt")),
                     {app::Company, app::Address1, QStringLiteral("For ") + receiveDate,
                      QStringLiteral("Received Checks (") + bankName + u')'});
  db::Transaction t(c);
  // A fresh table keeps the rows in the order they are written.
  c.Execute(c.isPostgres() ? QStringLiteral("TRUNCATE TABLE TempOutstanding")
                           : QStringLiteral("DELETE FROM TempOutstanding"));
  db::Statement insert(c, QStringLiteral("INSERT INTO TempOutstanding (CHECKNO, PAYEE, Amount, CHKDATE, CVNo, APVOUCHER) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"));
  for (const ReceivedCheckRow& r : rows) {
    const QDate date = dates::parseDate(r.checkDate.trimmed());
    insert.Execute(db::Params{r.checkNo, r.payee.trimmed(),
                              db::Params::money(Currency::parseLenient(r.amount).rounded(2)),
                              date.isValid() ? QVariant(date) : QVariant(), r.cvNo, r.apVoucher});
  }
  ui::LayOutCurrentReport(c);
  t.commit();
}

}  // namespace orv::disbursements
