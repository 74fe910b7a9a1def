#include "disbursements/checks/ReceivedChecksList.h"

#include <QDate>

#include "app/module1.h"
#include "database/TempOutstanding.h"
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
  // The caller's rows only (the period reports' check lists use the same
  // table), as the layout reads them.
  const QString owner = database::tempOutstandingOwner(c);
  if (c.isPostgres()) c.Execute(QStringLiteral("LOCK TABLE TempOutstanding IN SHARE ROW EXCLUSIVE MODE"));
  c.Execute(QStringLiteral("DELETE FROM TempOutstanding WHERE Owner = ?"), db::Params{owner});
  db::Statement insert(c, QStringLiteral("INSERT INTO TempOutstanding (CHECKNO, PAYEE, Amount, CHKDATE, CVNo, APVOUCHER, "
                                         "Owner) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  for (const ReceivedCheckRow& r : rows) {
    const QDate date = dates::parseDate(r.checkDate.trimmed());
    insert.Execute(db::Params{r.checkNo, r.payee.trimmed(),
                              db::Params::money(Currency::parseLenient(r.amount).rounded(2)),
                              date.isValid() ? QVariant(date) : QVariant(), r.cvNo, r.apVoucher, owner});
  }
  ui::LayOutCurrentReport(c);
  t.commit();
}

}  // namespace orv::disbursements
