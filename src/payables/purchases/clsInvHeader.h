#pragma once
#include <QHash>
#include <memory>

#include "payables/purchases/IInvHeader.h"
#include "payables/purchases/PurchaseHooks.h"

namespace orv::purchases {

// An inventory document's lines, one per purchase account, classification
// (or location) and VAT rate, as the settings' inventory basis says.
class clsInvReferences : public IInvReferences {
 public:
  std::shared_ptr<clsInvReference> Add(const QString& RecordNumber, const QString& ClassificationID,
                                       const QString& Classification, Currency Amount, Currency Discount,
                                       const QString& PurchaseCode, double VatRate, const QString& Key) override;
  void Load(const QString& RecordNumber, const QString& SupplierID, const QString& SummaryCode) override;
  // Discards every line and takes the grouped rows given, as Load reads them.
  void Fill(const QString& RecordNumber, db::Recordset rs);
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
  friend QHash<QString, std::shared_ptr<IInvReferences>> LoadInventoryHeaders(db::Connection& c,
                                                                             const PickedDocuments& documents);
  // The header's own columns, from the row `h` stands on.
  void fillHeader(const db::Recordset& h, int freeType);
  // The particulars the settings propose, once the free-goods record is known.
  void loadParticulars(db::Connection& c);
  std::shared_ptr<IInvReferences> newReferences() const override;
};

// Loads the headers of the inventory documents among `documents` ("IN")
// that have none loaded yet, as Load would, reading all of them together:
// their headers (with each receipt's free-goods companion), their lines and
// amounts in one statement each, and each supplier and location once.
// Documents no longer on file are left to load on their own. Answers the
// grouped lines read, by record number: the documents' and their
// free-goods companions'.
QHash<QString, std::shared_ptr<IInvReferences>> LoadInventoryHeaders(db::Connection& c, const PickedDocuments& documents);

}  // namespace orv::purchases
