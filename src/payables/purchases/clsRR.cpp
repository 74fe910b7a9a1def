/*
 * Loads the document behind a pending row, and that document's location, supplier and lines, when
 * they are first asked for. Each accessor compares the number or code of the object it holds with
 * the current one and reads again only on a difference. Changing an ID is therefore enough to
 * refresh the next access.
 */
#include "payables/purchases/clsRR.h"

#include "app/module1.h"
#include "payables/purchases/clsFAHeader.h"
#include "payables/purchases/SupplierLinks.h"
#include "payables/purchases/clsInvHeader.h"
#include "payables/purchases/clsSupplier.h"

namespace orv::purchases {

IInvHeader& clsRR::Header() {
  if (!Header_) {
    if (SourceType == QLatin1String("IN"))
      Header_ = std::make_shared<clsInvHeader>();
    else
      Header_ = std::make_shared<clsFAHeader>();
  }
  // A document not on file leaves an inventory header unchanged, so the numbers still differ and
  // the next call tries again.
  if (Header_->RecordNumber() != RecordNumber) Header_->Load(app::DBConnection(), RecordNumber);
  return *Header_;
}

bool clsRR::HeaderLoaded() const { return Header_ && Header_->RecordNumber() == RecordNumber; }

IInvHeader::IInvHeader() = default;
IInvHeader::~IInvHeader() = default;

clsInvLocation& IInvHeader::Location() {
  if (!Location_) Location_ = std::make_shared<clsInvLocation>();
  if (Location_->LocationID() != LocationID_) Location_->Load(LocationID_);
  return *Location_;
}

void IInvHeader::Location(std::shared_ptr<clsInvLocation> v) { Location_ = std::move(v); }

clsSupplier& IInvHeader::Supplier() {
  if (!Supplier_) Supplier_ = std::make_shared<clsSupplier>();
  if (Supplier_->SupplierID() != SupplierID_) Supplier_->Search(SupplierID_);
  return *Supplier_;
}

void IInvHeader::Supplier(std::shared_ptr<clsSupplier> v) { Supplier_ = std::move(v); }

IInvReferences& IInvHeader::References() {
  if (!References_) References_ = newReferences();
  // The first line stands for all of them; a document without lines is read again on each call.
  if (References_->Count() == 0 || References_->Item(1)->RecordNumber != RecordNumber_)
    References_->Load(RecordNumber_, SupplierID_, SummaryCode_);
  return *References_;
}

}  // namespace orv::purchases
