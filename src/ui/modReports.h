#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/reports/Export.h"
#include "platform/reports/Report.h"

class QPrinter;

namespace orv::db {
class Connection;
}  // namespace orv::db
namespace orv::reports {
class Document;
}  // namespace orv::reports

namespace orv::ui {

// What the report service needs of the running program. The application
// sets it once at start-up (and may refresh it before each report through
// `refresh`); the report service never reads the application's own globals.
// The system parameters are reloaded from the database only by the prints
// that must see a setting changed a moment ago (the payables voucher).
struct ReportContext {
  QString applicationFolder;  // holds "Reports_<client>" and "Reports"
  QString client;             // the client code
  QString userName;           // the signed-in user's display name
  QString signedInName;       // the same user's name as the sign-in component holds it
  int majorVersion = 8;
  bool alwaysShowPrintDialog = false;
  QString hospitalName;  // Company
  // Settings the canned prints pass to their layouts.
  QString hospitalAddress;  // Address1
  QString postedBy, verifiedBy, approvedBy;
  QString reportAPVoucher = QStringLiteral("ReportAPVoucher.rpt");  // the payables voucher's file
  // Copies again what the program holds (settings, the parameters as last
  // loaded) before a report is opened; reads no parameters from the database.
  // Optional.
  std::function<void(ReportContext&)> refresh;
  // Reloads the system parameters from the database. Optional.
  std::function<void()> reloadParameters;
  // Look-ups the canned prints need. accountName: an account's name ("" when
  // none). bankCheckReport: the bank's own check report file ("" when the bank
  // has none or does not exist). periodEndDate: the last day of a period
  // "yyyyMM", raising the period-not-valid error for a bad period.
  std::function<QString(const QString& account)> accountName;
  std::function<QString(int bankCode)> bankCheckReport;
  std::function<QDate(const QString& period)> periodEndDate;
};
ReportContext& reportContext();
// The context as the program holds it now (refreshed first; no parameters
// reloaded): what a window reads before it hands values to a report.
const ReportContext& currentReportContext();
void setReportContext(const ReportContext& c);

// Report parameter values by name, in the order they were put, keys exact.
// Reading a key it does not hold adds it with an empty value, as the service's
// named fill always did.
class ReportDictionary {
 public:
  void Add(const QString& key, const QVariant& value);
  void RemoveAll() { items_.clear(); }
  int Count() const { return int(items_.size()); }
  bool Exists(const QString& key) const { return find(key) >= 0; }
  QVariant Item(const QString& key);  // adds an empty entry when missing
  QStringList Keys() const;

 private:
  int find(const QString& key) const;
  QList<QPair<QString, QVariant>> items_;
};

// The report being prepared or shown (nullptr when none).
reports::Report* CurrentReport();
void ReleaseCurrentReport();
// Lays the current report out now, on `c` (inside the caller's transaction,
// for rows a print fills and reads back at once); the next viewer shows
// these pages instead of reading the rows again.
void LayOutCurrentReport(db::Connection& c);
std::shared_ptr<const reports::Document> TakeLaidOutReport();

// The report operations, in the order callers use them.
// ReportPath: the layout in "Reports_<client>", else "Reports", else the
// application folder. A client code that is no bare name ("/", "\\", "..")
// is not followed: its layouts are looked for in "Reports" on.
QString ReportPath(const QString& fileName);
void OpenMainReport(const QString& path, const QVariantList& values);
void OpenMainReport1(const QString& database, const QString& path, const QVariantList& values);
void OpenMainReport2(const QString& path, ReportDictionary& values);
void OpenSubReport(const QString& name, const QVariantList& values);
void OpenSubReport2(const QString& name, ReportDictionary& values);
void ShowReportViewer(bool ShowGroupTree, const QString& ReportCaption, bool DirectPrint, const QString& ShowMain,
                      const QString& MainType, int ZoomLevel, bool ExportFileReport,
                      const reports::ExportQuery& ExportQuery);
void SelectPrinter();

// The printer reports print on: the one last chosen in this session.
QPrinter& ReportPrinter();
// "Printed by: <user>; Print date: <now>; HALVEX <major>.0"
QString PrintStampText(const QDateTime& now);
// The leading number of a text (blanks skipped, a point the only decimal
// separator, nothing numeric gives 0); never fails.
double Val(const QString& text);

}  // namespace orv::ui
