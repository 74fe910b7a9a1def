#include "disbursements/checks/CheckFormParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "platform/forms/Controls.h"

namespace orv::disbursements {

QWidget* addCheckInformation(QWidget* window, const std::vector<std::pair<QLineEdit**, const char*>>& boxes,
                             const std::vector<const char*>& labels) {
  auto* info = new QGroupBox(QStringLiteral("Check Information"), window);
  auto* form = new QFormLayout(info);
  for (size_t i = 0; i < boxes.size(); ++i) {
    auto* b = forms::NewControl<QLineEdit>(info, boxes[i].second);
    b->setReadOnly(true);
    form->addRow(QString::fromLatin1(labels.at(i)), b);
    *boxes[i].first = b;
  }
  return info;
}

QString checkVoucherPays(db::Connection& c, const QString& cv, const QString& separator) {
  const db::Recordset paid = c.OpenRecordset(
      QStringLiteral("SELECT APVoucher FROM APCDB WHERE CVNo = ? ORDER BY CVSeries, SeqNo"), db::Params{cv});
  QStringList vouchers;
  for (const db::Row& r : paid.Rows()) vouchers << db::Recordset::textOf(r.value(0));
  return vouchers.join(separator);
}

}  // namespace orv::disbursements
