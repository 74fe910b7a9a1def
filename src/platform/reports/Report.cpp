/*
 * Keeps the run-time side of one report: a value per parameter field, the location its data runs
 * against and the sub-reports opened so far, over a shared definition that is only read here.
 * Values enter through setParameterValue, pass through convert and are stored in the field's own
 * type, so readers get typed values or an invalid QVariant. The constructor derives the location
 * from the definition, and repoint changes just its database part. Errors leave as AppError.
 */
#include "platform/reports/Report.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"

namespace orv::reports {
namespace {
const QString kReportSource = QStringLiteral("Orvanta.Reports");

[[noreturn]] void typeMismatch() { throw AppError(errTypeMismatch, kReportSource, QStringLiteral("Type mismatch")); }

double toNumber(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toDouble();
  switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? -1 : 0;  // True is -1, as the program's variants always were
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long: return v.toDouble();
    default: break;
  }
  const QString s = v.toString().trimmed();
  bool ok = false;
  // Commas are dropped wherever they stand, so "1,234.50" reads as 1234.5. Empty text does not
  // parse and is a type mismatch like any other non-number.
  const double d = QString(s).remove(u',').toDouble(&ok);
  if (!ok) typeMismatch();
  return d;
}

}  // namespace

std::unique_ptr<Report> Report::open(const QString& path) { return std::make_unique<Report>(loadReportFile(path)); }

Report::Report(std::shared_ptr<const ReportDefinition> def) : def_(std::move(def)) {
  // One invalid value per declared parameter keeps values_ index for index with def_->params,
  // which setParameterValue relies on.
  for (int i = 0; i < def_->params.size(); ++i) values_ << QVariant();
  if (def_->data.kind == DataDef::Procedure)
    tables_ << Table{QStringLiteral("ACCOUNTING.dbo.") + def_->data.procedure};
  else if (def_->data.kind == DataDef::Sql)
    tables_ << Table{QStringLiteral("ACCOUNTING.dbo.") + (def_->name.isEmpty() ? QStringLiteral("report") : def_->name)};
}

Report::~Report() = default;

// Null and invalid input both come back as an invalid QVariant, whatever the type, which stands
// for "no value". Blank text does the same for the two date types, but is a type mismatch for a
// number.
QVariant Report::convert(ParamType type, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QVariant();
  switch (type) {
    case ParamType::Text:
      if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString();
      if (v.metaType().id() == QMetaType::QDate) return dates::isoDate(v.toDate());
      if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes "0.3" and not
      // "0.30000000000000004".
      if (v.metaType().id() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
      return v.toString();
    case ParamType::Number:
      return toNumber(v);
    case ParamType::Currency:
      if (v.metaType() == QMetaType::fromType<Currency>()) return v;
      return QVariant::fromValue(Currency::fromDouble(toNumber(v)));
    case ParamType::Boolean: {
      if (v.metaType().id() == QMetaType::Bool) return v;
      const QString s = v.toString().trimmed();
      if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
      if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
      return toNumber(v) != 0;
    }
    case ParamType::Date:
    case ParamType::DateTime: {
      if (v.metaType().id() == QMetaType::QDate)
        return type == ParamType::Date ? v : QVariant(v.toDate().startOfDay());
      if (v.metaType().id() == QMetaType::QDateTime)
        return type == ParamType::Date ? QVariant(v.toDateTime().date()) : v;
      const QString s = v.toString().trimmed();
      if (s.isEmpty()) return QVariant();
      // ISO text is tried first because it can carry a time of day. Other date text goes through
      // parseDate and gets the start of that day.
      if (type == ParamType::DateTime) {
        QDateTime t = QDateTime::fromString(s, Qt::ISODate);
        if (t.isValid()) return t;
      }
      const QDate d = dates::parseDate(s);
      if (!d.isValid()) typeMismatch();
      return type == ParamType::Date ? QVariant(d) : QVariant(d.startOfDay());
    }
  }
  return v;
}

void Report::setParameterValue(int i, const QVariant& value) {
  if (i < 0 || i >= values_.size())
    throw AppError(errSubscriptOutOfRange, kReportSource, QStringLiteral("Subscript out of range"));
  // convert runs before the assignment, so a type mismatch leaves the field's earlier value in
  // place.
  values_[i] = convert(def_->params[i].type, value);
}

void Report::setParameterValue(const QString& name, const QVariant& value) {
  const int i = parameterIndex(name);
  if (i < 0)
    throw AppError(errInvalidArgument, kReportSource,
                   QStringLiteral("The report %1 has no parameter field \"%2\".").arg(def_->file, name));
  setParameterValue(i, value);
}

// An unknown name gives index -1, for which QList::value returns an invalid QVariant, so it reads
// like a field without a value.
QVariant Report::parameterValue(const QString& name) const { return values_.value(parameterIndex(name)); }

void Report::repoint(const QString& database) {
  for (Table& t : tables_) {
    const int dot = int(t.location.indexOf(u'.'));
    if (dot < 0) throw AppError(errInvalidArgument, kReportSource, QStringLiteral("Invalid procedure call or argument"));
    // mid(dot) keeps the point: "ACCOUNTING.dbo.report" repointed to "TEST" becomes
    // "TEST.dbo.report".
    t.location = database + t.location.mid(dot);
  }
}

QString Report::database() const {
  if (tables_.isEmpty()) return QStringLiteral("ACCOUNTING");
  const QString& l = tables_.first().location;
  const int dot = int(l.indexOf(u'.'));
  return dot < 0 ? l : l.left(dot);
}

QList<QList<Report::ReportObject>> Report::sections() const {
  QList<QList<ReportObject>> out;
  for (const Band& b : def_->bands) {
    QList<ReportObject> objs;
    for (const Element& e : b.elements)
      objs << ReportObject{e.kind == ElementKind::Subreport ? kSubreportObject : int(e.kind) + 10,
                           e.kind == ElementKind::Subreport ? e.text : QString()};
    out << objs;
  }
  return out;
}

Report* Report::openSubreport(const QString& name) {
  if (auto it = subs_.find(name); it != subs_.end()) return it->second.get();
  for (const auto& s : def_->subreports) {
    if (s->name == name) {
      auto r = std::make_unique<Report>(s);
      Report* raw = r.get();
      // The map owns the sub-report, so the returned pointer stays good as long as this Report
      // lives and must not be deleted by the caller.
      subs_.emplace(name, std::move(r));
      return raw;
    }
  }
  return nullptr;
}

Report* Report::subreport(const QString& name) const {
  auto it = subs_.find(name);
  return it == subs_.end() ? nullptr : it->second.get();
}

}  // namespace orv::reports
