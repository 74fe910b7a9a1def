#include "payables/purchases/clsRR.h"

#include "app/module1.h"
#include "payables/purchases/clsFAHeader.h"
#include "payables/purchases/clsInvHeader.h"

namespace orv::purchases {

IInvHeader& clsRR::Header() {
  if (!Header_) {
    if (SourceType == QLatin1String("IN"))
      Header_ = std::make_shared<clsInvHeader>();
    else
      Header_ = std::make_shared<clsFAHeader>();
  }
  if (Header_->RecordNumber() != RecordNumber) Header_->Load(app::DBConnection(), RecordNumber);
  return *Header_;
}

IInvReferences& IInvHeader::References() {
  if (!References_) References_ = newReferences();
  if (References_->Count() == 0 || References_->Item(1)->RecordNumber != RecordNumber_)
    References_->Load(RecordNumber_, SupplierID_, SummaryCode_);
  return *References_;
}

}  // namespace orv::purchases
