/*
 * Both hooks start empty; calling an empty std::function throws, so test one first.
 */
#include "hospital/upload/LookupHooks.h"

namespace orv::hospital::upload {

std::function<PickAnswer(const ReceiptItemsRequest&)> receiptItemsListHook;
std::function<PickAnswer(const PatientListRequest&)> patientListHook;

}  // namespace orv::hospital::upload
