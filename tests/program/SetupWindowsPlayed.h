#pragma once
// The set-up windows whose saves compare the places of their record, each
// with the row of the two-clerk table (tst_recordChanged.cpp) that plays
// its save. The whole-program test opens every window and fails on a set-up
// window missing here, or one naming nothing its save compares.
#include <QMap>
#include <QString>

namespace orv::test {
const QMap<QString, QString>& setupWindowsPlayed();
}
