#pragma once
#include <QList>

#include "database/Schema.h"

// Each subsystem contributes its schema steps from its own file; versions are
// unique across the program and never change once released.
namespace orv::schema::detail {
void appendCoreSteps(QList<Step>& steps);
void appendAllSteps(QList<Step>& steps);
}  // namespace orv::schema::detail
