/*
 * Fills a checklist with vouchers and gives back the full record behind a row. showVouchers stores
 * each voucher under its key and builds a row carrying that key; GetKey reads the key of the
 * selected row, and listed turns it into the stored voucher.
 */
#include "disbursements/vouchers/CDBListForm.h"

#include <QTreeWidget>

#include "app/clsParameters.h"
#include "app/module1.h"
#include "platform/runtime/DateText.h"

namespace orv::disbursements {
namespace {
// The order must match the texts given to newRow and the cd column numbers, since GetKey reads the
// key by position.
constexpr ui::ChecklistColumn kCDBListColumns[] = {
    {"Voucher", 2000},     {"Key", 0},          {"Voucher Date", 1440, false, true}, {"Payee", 3440},
    {"Amount", 2000, true}, {"Particulars", 3440}, {"Check No.", 1440}, {"Check Date", 1440, false, true},
    {"Paid AP", 1440, true}, {"Various Dr", 1440}};
}  // namespace

CDBListForm::CDBListForm(QString name) : ChecklistForm(std::move(name), kCDBListColumns, cdKey) {}

void CDBListForm::showVouchers(const QList<clsCDB>& vouchers) {
  ListedVouchers.clear();
  const bool printed = app::Parameters().UsePrintCVNo();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(vouchers.size());
  for (const clsCDB& v : vouchers) {
    ListedVouchers.insert(v.Key, v);
    QTreeWidgetItem* item = newRow({printed ? v.PrintCVNo : v.CVNo, v.Key,
                                    v.CV_Date.isValid() ? dates::isoDate(v.CV_Date) : QString(), v.Payee,
                                    app::FormatAmount(v.CVAmt), v.Particular, v.CheckNo,
                                    v.CheckDate.isValid() ? dates::shownDate(v.CheckDate) : QString(),
                                    QString::number(v.PaidVouchers), v.IsVariousDr ? QStringLiteral("Y") : QString()});
    // Numbers are kept beside their text because, compared as text, a count of 10 would come
    // before 9.
    item->setData(cdAmount, Qt::UserRole, v.CVAmt.raw());
    item->setData(cdPaidAP, Qt::UserRole, qint64(v.PaidVouchers));
    rows << item;
  }
  fillList(rows);
}

// Empty when there is no list or no selection.
QString CDBListForm::GetKey() const {
  if (!list()) return {};
  const QList<QTreeWidgetItem*> chosen = list()->selectedItems();
  return chosen.isEmpty() ? QString() : chosen.first()->text(cdKey);
}

// Null for an unknown key. The pointer leads into ListedVouchers, so it must not be kept past the
// next showVouchers, which clears it.
const clsCDB* CDBListForm::listed(const QString& key) const {
  const auto found = ListedVouchers.constFind(key);
  return found == ListedVouchers.constEnd() ? nullptr : &*found;
}

}  // namespace orv::disbursements
