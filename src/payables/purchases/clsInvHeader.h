#pragma once
#include <memory>

#include "payables/purchases/IInvHeader.h"

namespace orv::purchases {

// An inventory document's lines, one per purchase account, classification
// (or location) and VAT rate, as the settings' inventory basis says.
class clsInvReferences : public IInvReferences {
 public:
  std::shared_ptr<clsInvReference> Add(const QString& RecordNumber, const QString& ClassificationID,
                                       const QString& Classification, Currency Amount, Currency Discount,
                                       const QString& PurchaseCode, double VatRate, const QString& Key) override;
  void Load(const QString& RecordNumber, const QString& SupplierID, const QString& SummaryCode) override;
};

// A receiving report ("PU") or a return to the supplier ("RS") of the
// inventory system. A receipt and the free-goods receipt of the same
// supplier and document number form a pair: the header of either carries
// both record numbers, and MarkAsPaid stamps both.
class clsInvHeader : public IInvHeader {
 public:
  clsInvHeader();
  ~clsInvHeader() override;
  // A document not on file leaves the header as it was.
  void Load(db::Connection& c, const QString& RecordNumber) override;
  // Stamps the regular, then the free-goods record; refuses one stamped by
  // another voucher or no longer on file (the caller rolls back).
  void MarkAsPaid(db::Connection& c, const QString& voucher) override;

 protected:
  std::shared_ptr<IInvReferences> newReferences() const override;
};

}  // namespace orv::purchases
