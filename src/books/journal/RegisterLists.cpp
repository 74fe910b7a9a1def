#include "books/journal/Registration.h"

namespace orv::books::journal {

void registerBatchLists() {}

}  // namespace orv::books::journal
