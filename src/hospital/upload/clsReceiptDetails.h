#pragma once
// One item of a receipt of the billing system (an assessed charge with its
// revenue and item codes, exam, amounts, discount and documents). Validate
// lists the items of a key (a receipt number) in the receipt-item pick list
// and loads the one the user selects.
#include <QString>

#include "platform/runtime/Currency.h"

namespace orv::hospital::upload {

class clsReceiptDetails {
 public:
  // True when the user selected an item and it is loaded. A key without
  // items shows "Item does not exists." and answers false; Cancel (or the
  // list's close box) answers false. Either way the fields keep their
  // values. Errors are raised with this class's location.
  bool Validate(const QString& key);

  QString LocationID;
  QString ReferenceCode;
  QString RequestDocID;
  QString AssessID;
  QString ChargeSlip;
  QString RevenueID;
  QString ItemID;
  QString ExamName;
  Currency Amount;
  QString DiscountType;
  Currency DiscountAmount;
  Currency NetAmount;
  QString IDNum;
  float Quantity = 0;
  QString SourceID;
};

}  // namespace orv::hospital::upload
