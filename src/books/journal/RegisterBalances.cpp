#include "books/journal/Registration.h"

namespace orv::books::journal {

void registerBeginningBalances() {}

}  // namespace orv::books::journal
