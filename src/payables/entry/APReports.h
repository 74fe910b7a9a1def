#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/reports/Export.h"

namespace orv::payables {

// The nine reports the AP book window prints itself. Each entry asks its
// values in a selection dialog, opens its report file with them and shows
// it in the viewer; the viewer exports to CSV the rows of the report's own
// procedure with the same values.
//
// One report as its entry prepares it from the dialog's answers: the file,
// the values in the file's order (or under its keys), the caption, and the
// procedure call the file reads its rows from.
struct APReport {
  QString entry;      // the menu entry ("mnuRegister0")
  QString procedure;  // the window's procedure, named in errors
  QString file;       // looked up with ReportPath
  bool named = false;
  QStringList keys;  // named: the values' keys
  QVariantList values;
  QString caption;
  reports::ExportQuery rows;  // the layout's data call
};

// The report of an entry from the dialog's answers, in the dialog's order:
// dates (or periods, or the report date), then code and name where the
// dialog returns them. Empty entry for an entry that is not one of the nine.
APReport apReport(const QString& entry, const QStringList& answers);

// Opens the report (it becomes the current report) and shows it; the viewer
// is modal.
void openAPReport(const APReport& report);
void showAPReport(const APReport& report);

// The texts the reports print above their lines.
QString registerRangeText(const QString& start, const QString& end);
QString registerMonthText(const QString& period);  // "JANUARY 2024"
QString agingAsOfText(const QString& date);         // "As of January 05, 2024"
QString cancelledRangeText(const QString& first, const QString& last);

// Registers the nine entries' actions under the window's action names.
void registerAPReports();

}  // namespace orv::payables
