#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "masters/payees/Collection.h"
#include "platform/runtime/Currency.h"

namespace orv::purchases {

class IInvHeader;

// One row of the pending-document lists: what the lists show, the source
// ("IN" inventory, "FA" fixed assets) and the document behind it.
class clsRR {
 public:
  QString SourceType;
  QString RecordNumber;
  QString Key;  // "PU", "RS" or "FA" + the record number
  QString Location;
  QString SupplierName;
  QString DocNum;
  QDate TransDate;
  Currency Total_Cost;
  bool TotalMissing = false;  // the source gave no total (shown as 0.00)
  QString RRNumber;
  QString SupplierID;
  QString PO_Inv;
  QString Remarks;
  QString PORecordNumber;
  QString PU_ID;
  QString TransNum;

  // The document, created on first use (an inventory header for "IN",
  // else a delivery) and loaded again only when RecordNumber changed.
  IInvHeader& Header();
  void Header(std::shared_ptr<IInvHeader> h) { Header_ = std::move(h); }
  // Whether the document behind the row is loaded already.
  bool HeaderLoaded() const;

 private:
  std::shared_ptr<IInvHeader> Header_;
};

// The rows of one pending list, keyed by their Key.
class clsRRs : public masters::Collection<clsRR> {
 public:
  clsRRs() : Collection(QStringLiteral("Orvanta.clsInventory")) {}
};

}  // namespace orv::purchases
