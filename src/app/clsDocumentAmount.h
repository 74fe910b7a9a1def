#pragma once
#include <QString>

#include "platform/runtime/Currency.h"

namespace orv::app {

// A paying document and the amount taken from it (an advance applied to a
// payables voucher).
class clsDocumentAmount {
 public:
  QString CVNo;
  QString DisplayCVNo;
  Currency Amount;
};

}  // namespace orv::app
