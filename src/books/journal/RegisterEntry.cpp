#include "books/journal/Registration.h"

namespace orv::books::journal {

void registerBatchEntry() {}

}  // namespace orv::books::journal
