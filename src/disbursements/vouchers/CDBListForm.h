#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include "disbursements/CheckVouchers.h"
#include "ui/ChecklistForm.h"

namespace orv::disbursements {

// The check voucher lists the picker and the posting checklist show: the
// ten columns of the pending list ("Voucher" the printed number when
// UsePrintCVNo is on, else the CV number; the hidden "Key" "K" + CV number:
// the row's identity, as two vouchers may share a printed number), and
// the records listed, by key.
class CDBListForm : public ui::ChecklistForm {
 public:
  enum Column { cdVoucher, cdKey, cdDate, cdPayee, cdAmount, cdParticulars, cdCheckNo, cdCheckDate, cdPaidAP,
                cdVariousDr, cdColumns };

 protected:
  explicit CDBListForm(QString name);

  // Shows the vouchers, in the kept order, and keeps their records.
  void showVouchers(const QList<clsCDB>& vouchers);
  // The hidden key of the selected row; "" when none is selected.
  QString GetKey() const;
  // The record of a listed key; nullptr when not listed.
  const clsCDB* listed(const QString& key) const;

 private:
  QHash<QString, clsCDB> ListedVouchers;
};

}  // namespace orv::disbursements
