/*
 * Takes a report from its layout file to the viewer, holding one open main report at a time. An
 * opener offers the printer dialog where the settings ask for it, loads the layout, points it at a
 * database, fills its parameters and stamps it; sub-reports are then filled inside it and the
 * viewer is shown modally. The open report, any pages laid out ahead and the context are shared by
 * the functions here. So a main report must be open before a sub-report is filled or pages are
 * laid out, and opening another one replaces it and drops those pages.
 */
#include "ui/modReports.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <memory>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "platform/reports/Layout.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/StoredText.h"
#include "ui/frmReportViewer.h"

namespace orv::ui {
namespace {

ReportContext g_context;
std::unique_ptr<reports::Report> g_current;
std::shared_ptr<const reports::Document> g_laidOut;  // pages of g_current laid out ahead

// The context as the program holds it now (no parameters reloaded).
ReportContext& refreshed() {
  // The callback writes into the shared context itself, so references handed out earlier show the
  // new values too.
  if (g_context.refresh) g_context.refresh(g_context);
  return g_context;
}

QString joinFolder(const QString& folder, const QString& rest) {
  if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + rest;
  return folder + u'/' + rest;
}

// A, B and C serve the fills by position of OpenMainReport, OpenMainReport1 and OpenSubReport, in
// that order; D serves both fills by name. They differ in what is converted: A takes numbers,
// currency and booleans, B leaves booleans alone, and C converts numbers only.
enum class Rule { A, B, C, D };

// How a value is handed to a field of a given value type.
QVariant typed(Rule rule, int valueType, const QVariant& v) {
  using reports::ParamType;
  const bool number = valueType == reports::kValueNumber;
  const bool currency = valueType == reports::kValueCurrency;
  const bool boolean = valueType == reports::kValueBoolean;
  // Under A to C an invalid QVariant reaches a converted field as 0 or false, while a field type
  // the rule does not convert gets the value untouched.
  switch (rule) {
    case Rule::A:
      if (number || currency) return reports::Report::convert(ParamType::Number, v.isValid() ? v : QVariant(0));
      if (boolean) return reports::Report::convert(ParamType::Boolean, v.isValid() ? v : QVariant(false));
      return v;
    case Rule::B:
      if (number || currency) return reports::Report::convert(ParamType::Number, v.isValid() ? v : QVariant(0));
      return v;
    case Rule::C:
      if (number) return reports::Report::convert(ParamType::Number, v.isValid() ? v : QVariant(0));
      return v;
    case Rule::D:
      if (number || currency) {
        // D reads numbers through text, so only the leading number counts: "12.5 kg" gives 12.5
        // and "1,250" gives 1, because Val stops at the comma. A Currency is written out by its
        // own toString.
        const QString text = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toString()
                                                                              : reports::Report::convert(ParamType::Text, v).toString();
        return Val(text);
      }
      return v;
  }
  return v;
}

void fillByPosition(reports::Report& r, const QVariantList& values, Rule rule) {
  // An empty list makes n -1 and the loop stops at once. Three values for a report with five
  // parameters fill the first three and leave the other two unset; surplus values are ignored.
  const int n = int(values.size()) - 1;
  for (int i = 0; i < r.parameterCount(); ++i) {
    if (i > n) break;
    r.setParameterValue(i, typed(rule, r.parameterValueType(i), values[i]));
  }
}

void fillByName(reports::Report& r, ReportDictionary& values) {
  // The count is taken before the loop because Item adds an entry for each name it does not find,
  // which would move the bound.
  const int c = values.Count();
  for (int i = 0; i < r.parameterCount(); ++i) {
    if (i > c) break;
    r.setParameterValue(i, typed(Rule::D, r.parameterValueType(i), values.Item(r.parameterName(i))));
  }
}

void stamp(reports::Report& r) { r.setPrintStamp(PrintStampText(runtime::now())); }

void requireFile(const QString& path, const QString& message) {
  if (!QFileInfo(path).isFile()) throw AppError(errNotFound, QStringLiteral("Orvanta.modReports"), message);
}

reports::Report* currentOrFail() {
  // Callers may dereference the result without a check, because having no open report raises the
  // error here.
  if (!g_current)
    throw AppError(errObjectNotSet, QStringLiteral("Orvanta.modReports"), QStringLiteral("Object variable or With block variable not set"));
  return g_current.get();
}

// The sub-report placed in the report under exactly this name.
reports::Report* placedSubreport(const QString& name) {
  reports::Report* main = currentOrFail();
  // A name that is not placed in the report gives nullptr, which the sub-report openers take as
  // nothing to fill, not as an error.
  for (const auto& section : main->sections())
    for (const auto& object : section)
      if (object.kind == reports::kSubreportObject && object.subreportName == name) return main->openSubreport(name);
  return nullptr;
}

}  // namespace

ReportContext& reportContext() { return g_context; }
const ReportContext& currentReportContext() { return refreshed(); }
// Replaces the whole context, callbacks included: a context given without its refresh or look-ups
// removes those set before.
void setReportContext(const ReportContext& c) { g_context = c; }

void ReportDictionary::Add(const QString& key, const QVariant& value) {
  const int at = find(key);
  // A duplicate key raises an error and leaves the stored value as it was; an entry is not
  // overwritten.
  if (at >= 0)
    throw AppError(errKeyExists, QStringLiteral("Orvanta.modReports"), QStringLiteral("This key is already associated with an element of this collection"));
  items_.append({key, value});
}
int ReportDictionary::find(const QString& key) const {
  for (int i = 0; i < items_.size(); ++i)
    if (items_[i].first == key) return i;
  return -1;
}
QVariant ReportDictionary::Item(const QString& key) {
  const int at = find(key);
  // The value is returned as a copy, so changing it does not change the entry. Use Exists to test
  // for a key without adding it.
  if (at >= 0) return items_[at].second;
  items_.append({key, QVariant()});
  return QVariant();
}
QStringList ReportDictionary::Keys() const {
  QStringList k;
  for (const auto& i : items_) k << i.first;
  return k;
}

// The pointer stays owned here and is no longer valid once another main report is opened or the
// current one is released.
reports::Report* CurrentReport() { return g_current.get(); }
void ReleaseCurrentReport() {
  g_current.reset();
  g_laidOut.reset();
}

void LayOutCurrentReport(db::Connection& c) {
  // Fill the parameters and sub-reports before this call: the pages are composed from the report
  // as it stands now.
  g_laidOut = std::make_shared<reports::Document>(reports::layoutReport(*currentOrFail(), c));
}

// Handing the pages over empties the slot, so they are shown once; a second call gives nullptr.
std::shared_ptr<const reports::Document> TakeLaidOutReport() { return std::exchange(g_laidOut, nullptr); }

QPrinter& ReportPrinter() {
  // Built at the first call, not at program load, because a QPrinter needs the application object
  // to exist. Being static, it carries its settings from one report to the next.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// Reads the context without refreshing it; the openers call SelectPrinter first, which does. A
// time of 14:05:07 is written as 2:05:07 PM, and major version 8 as 8.0.
QString PrintStampText(const QDateTime& now) {
  const ReportContext& c = g_context;
  return QStringLiteral("Printed by: ") + c.userName + QStringLiteral("; Print date: ") +
         now.toString(QStringLiteral("M/d/yyyy h:mm:ss AP")) + QStringLiteral("; HALVEX ") +
         QString::number(c.majorVersion) + QStringLiteral(".0");
}

double Val(const QString& text) {
  QString s;
  // Blanks go first, even those between digits, so "1 234.5" reads as 1234.5. A second point ends
  // the number: "1.2.3" gives 1.2.
  for (QChar ch : text)
    if (ch != u' ' && ch != u'\t' && ch != u'\n' && ch != u'\r') s += ch;
  int i = 0;
  const int n = int(s.size());
  QString number;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) number += s[i++];
  bool digits = false, point = false;
  for (; i < n; ++i) {
    if (s[i].isDigit() && s[i].unicode() < 128) {
      number += s[i];
      digits = true;
    } else if (s[i] == u'.' && !point) {
      number += s[i];
      point = true;
    } else {
      break;
    }
  }
  // Both "e" and "d" mark an exponent, so "12d3" gives 12000. With no digit after the mark the
  // exponent is dropped and "5e" gives 5.
  if (digits && i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
    QString exp = QStringLiteral("e");
    int j = i + 1;
    if (j < n && (s[j] == u'-' || s[j] == u'+')) exp += s[j++];
    const int start = j;
    while (j < n && s[j].isDigit() && s[j].unicode() < 128) exp += s[j++];
    if (j > start) number += exp;
  }
  if (!digits) return 0;
  return number.toDouble();
}

// A layout is named by its file's name alone: a name with a folder in it
// ("/", "\\", "..") could reach a file outside the report folders. So is
// the client's folder: a client code from the database that is no bare
// name is not followed, the shared layouts print instead.
QString ReportPath(const QString& fileName) {
  try {
    text::requireBareFileName(QStringLiteral("The report file ") + fileName, fileName);
    const ReportContext& c = g_context;
    if (text::isBareFileName(c.client)) {
      const QString client = joinFolder(c.applicationFolder, QStringLiteral("Reports_") + c.client + u'/' + fileName);
      if (QFileInfo(client).isFile()) return client;
    }
    const QString shared = joinFolder(c.applicationFolder, QStringLiteral("Reports/") + fileName);
    if (QFileInfo(shared).isFile()) return shared;
    // This last candidate is returned without a check, so a missing layout is noticed only when
    // the path is opened.
    return joinFolder(c.applicationFolder, fileName);
  }
  ORV_CATCH_RETHROW("modReports", "ReportPath")
}

void SelectPrinter() {
  try {
    // The context is refreshed even when no dialog is due. The openers count on this for the
    // hospital name and the user in the stamp.
    if (!refreshed().alwaysShowPrintDialog) return;
    forms::PromptRecord p;
    p.kind = forms::PromptRecord::Printer;
    p.title = QStringLiteral("Print");
    bool chosen = false;
    // A dialog that fails counts as one that was cancelled. The user is told, and the opener goes
    // on with the printer as it stands.
    try {
      chosen = forms::prompts().choosePrinter(p, ReportPrinter());
    } catch (...) {
      chosen = false;
    }
    if (!chosen) forms::MsgBox(QStringLiteral("No printer selected."), forms::vbOKOnly);
  }
  ORV_CATCH_RETHROW("modReports", "SelectPrinter")
}

void OpenMainReport(const QString& path, const QVariantList& values) {
  try {
    SelectPrinter();
    requireFile(path, QStringLiteral("File not found. ") + path);
    // Pages laid out for the previous report must go before the new one opens, or the next viewer
    // would show them in its place.
    g_laidOut.reset();
    g_current = reports::Report::open(path);
    g_current->repoint(QStringLiteral("ACCOUNTING"));
    if (!values.isEmpty()) fillByPosition(*g_current, values, Rule::A);
    stamp(*g_current);
  }
  ORV_CATCH_RETHROW("modReports", "OpenMainReport")
}

void OpenMainReport1(const QString& database, const QString& path, const QVariantList& values) {
  try {
    SelectPrinter();
    g_laidOut.reset();
    g_current = reports::Report::open(path);
    // Read after SelectPrinter has refreshed the context, so a hospital name changed in the
    // settings is already in it.
    g_current->setHospitalName(g_context.hospitalName);
    g_current->repoint(database);
    if (!values.isEmpty()) fillByPosition(*g_current, values, Rule::B);
    stamp(*g_current);
  }
  ORV_CATCH_RETHROW("modReports", "OpenMainReport1")
}

void OpenMainReport2(const QString& path, ReportDictionary& values) {
  try {
    // The file is checked before the printer dialog, so the user is not asked for a printer when
    // there is nothing to print.
    requireFile(path, QStringLiteral("File not found: ") + path + QStringLiteral(". Contact EDP/IT/Helpdesk to install this file."));
    SelectPrinter();
    g_laidOut.reset();
    g_current = reports::Report::open(path);
    g_current->repoint(QStringLiteral("ACCOUNTING"));
    fillByName(*g_current, values);
    stamp(*g_current);
  }
  ORV_CATCH_RETHROW("modReports", "OpenMainReport2")
}

void OpenSubReport(const QString& name, const QVariantList& values) {
  try {
    if (reports::Report* sub = placedSubreport(name)) {
      sub->repoint(QStringLiteral("ACCOUNTING"));
      if (!values.isEmpty()) fillByPosition(*sub, values, Rule::C);
    }
  }
  ORV_CATCH_RETHROW("modReports", "OpenSubReport")
}

void OpenSubReport2(const QString& name, ReportDictionary& values) {
  try {
    if (reports::Report* sub = placedSubreport(name)) {
      sub->repoint(QStringLiteral("ACCOUNTING"));
      fillByName(*sub, values);
    }
  }
  ORV_CATCH_RETHROW("modReports", "OpenSubReport2")
}

void ShowReportViewer(bool ShowGroupTree, const QString& ReportCaption, bool DirectPrint, const QString& ShowMain,
                      const QString& MainType, int ZoomLevel, bool ExportFileReport,
                      const reports::ExportQuery& ExportQuery) {
  try {
    // A window of its own for each report, gone when it closes.
    frmReportViewer viewer;
    viewer.setShowGroupTree(ShowGroupTree);
    viewer.setDirectPrint(DirectPrint);
    viewer.setShowMain(ShowMain);
    viewer.setMainType(MainType);
    viewer.setZoomLevel(ZoomLevel);
    viewer.setExportFileReport(ExportFileReport);
    viewer.setExportQuery(ExportQuery);
    viewer.setReportCaption(ReportCaption);
    viewer.ShowModal();
  }
  ORV_CATCH_RETHROW("modReports", "ShowReportViewer")
}

}  // namespace orv::ui
