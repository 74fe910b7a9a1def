#pragma once
#include <memory>

#include "payables/purchases/IInvHeader.h"

namespace orv::purchases {

// A delivery's lines, merged per purchase account and VAT rate.
class clsFAReferences : public IInvReferences {
 public:
  std::shared_ptr<clsInvReference> Add(const QString& RecordNumber, const QString& ClassificationID,
                                       const QString& Classification, Currency Amount, Currency Discount,
                                       const QString& PurchaseCode, double VatRate, const QString& Key) override;
  // Reads the lines of the delivery (the first argument only).
  void Load(const QString& RecordNumber, const QString& SupplierID, const QString& SummaryCode) override;
};

// A delivery of the fixed-asset system (FIXEDASSET.tbFACAHeader).
class clsFAHeader : public IInvHeader {
 public:
  clsFAHeader();
  ~clsFAHeader() override;
  void Load(db::Connection& c, const QString& RecordNumber) override;
  void MarkAsPaid(db::Connection& c, const QString& voucher) override;

 protected:
  std::shared_ptr<IInvReferences> newReferences() const override;
};

}  // namespace orv::purchases
