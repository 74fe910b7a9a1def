#pragma once
#include "ui/FormOpeners.h"

namespace orv::app {

// The form registry lives with the shared windows (ui/FormOpeners.h), where
// the book windows reach it too; the application's names stay.
using ui::FormOpener;
using ui::hasFormOpener;
using ui::openForm;
using ui::registerFormOpener;
using ui::setFormLookupObserver;
using ui::unregisterFormOpener;

}  // namespace orv::app
