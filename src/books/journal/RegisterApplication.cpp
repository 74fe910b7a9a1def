#include "books/journal/Registration.h"

namespace orv::books::journal {

void registerPayablesApplication() {}

}  // namespace orv::books::journal
