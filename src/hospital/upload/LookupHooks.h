#pragma once
// The pick lists the billing look-up classes show: the classes build the
// request, the look-ups' window library (hospital/upload/lookups) fills the
// hooks in its registration and shows its dialog. Without a hook no list
// is shown and nothing is chosen.
#include <QString>
#include <QVariantList>
#include <functional>

namespace orv::hospital::upload {

// What a pick list hands back: Valid only after Select, with the code of the
// row chosen.
struct PickAnswer {
  bool valid = false;
  QString resultCode;
};

// The receipt-item list: the procedure and its argument values, the one
// at criteriaArg standing for the criteria (every value is bound).
struct ReceiptItemsRequest {
  QString searchCaption;
  QString procedure;
  QVariantList values;
  int criteriaArg = -1;
  QString criteria;
};
extern std::function<PickAnswer(const ReceiptItemsRequest&)> receiptItemsListHook;

// The patient list: its title, the caption of the current-registration
// filter (held, not shown), the first search text, and the procedure called
// with the search kind and the two parts of the search text.
struct PatientListRequest {
  QString listCaption;
  QString currentCaption;
  QString patientRecord;
  QString procedure;
};
extern std::function<PickAnswer(const PatientListRequest&)> patientListHook;

}  // namespace orv::hospital::upload
