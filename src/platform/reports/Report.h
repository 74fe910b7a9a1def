#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>

#include "platform/reports/ReportFile.h"

namespace orv::reports {

// One report opened from its file, with the values given to its parameter
// fields, the database its data runs against and its two report-level texts.
// Sub-reports are opened by name and keep their own values.
class Report {
 public:
  // Opens a report file; a missing or malformed file is an error.
  static std::unique_ptr<Report> open(const QString& path);
  explicit Report(std::shared_ptr<const ReportDefinition> def);
  ~Report();

  const ReportDefinition& definition() const { return *def_; }
  const QString& file() const { return def_->file; }

  // Parameter fields, in the file's order.
  int parameterCount() const { return int(def_->params.size()); }
  const QString& parameterName(int i) const { return def_->params[i].name; }
  ParamType parameterType(int i) const { return def_->params[i].type; }
  int parameterValueType(int i) const { return valueTypeCode(def_->params[i].type); }
  int parameterIndex(const QString& name) const { return def_->paramIndex(name); }
  // Gives field i its value for this run, converted to the field's type:
  // text takes any value's text; number, currency and Boolean fields read
  // numbers and numeric text (other text is a type-mismatch error); date
  // fields read dates and date texts. An invalid QVariant clears the value.
  void setParameterValue(int i, const QVariant& value);
  void setParameterValue(const QString& name, const QVariant& value);
  QVariant parameterValue(int i) const { return values_.value(i); }
  QVariant parameterValue(const QString& name) const;

  // The data sources ("tables") of this report (none or one): each has a
  // location "<database>.<rest>" whose database part the report runs against.
  struct Table {
    QString location;
  };
  QList<Table>& tables() { return tables_; }
  const QList<Table>& tables() const { return tables_; }
  // Replaces the database part of every table's location (the text before
  // the first point). A location without a point is an invalid argument.
  void repoint(const QString& database);
  // The database part of the first table's location ("ACCOUNTING" when none).
  QString database() const;

  // The objects placed in each band, band by band in file order.
  struct ReportObject {
    int kind = 0;  // kSubreportObject for a placed sub-report
    QString subreportName;
  };
  QList<QList<ReportObject>> sections() const;
  // The sub-report defined under this exact name, opened once and kept with
  // the report; nullptr when the file has none of that name.
  Report* openSubreport(const QString& name);
  Report* subreport(const QString& name) const;

  // The two report-level texts the layouts print.
  void setPrintStamp(const QString& s) { stamp_ = s; }
  const QString& printStamp() const { return stamp_; }
  void setHospitalName(const QString& s) { hospital_ = s; }
  const QString& hospitalName() const { return hospital_; }
  // A line the program puts at the top of every page, above the layout's
  // own bands (a warning that the figures may not stand); empty: none.
  void setNote(const QString& s) { note_ = s; }
  const QString& note() const { return note_; }

  // Values in the type the field holds.
  static QVariant convert(ParamType type, const QVariant& v);

 private:
  std::shared_ptr<const ReportDefinition> def_;
  QVariantList values_;
  QList<Table> tables_;
  std::map<QString, std::unique_ptr<Report>> subs_;
  QString stamp_;
  QString hospital_;
  QString note_;
};

}  // namespace orv::reports
