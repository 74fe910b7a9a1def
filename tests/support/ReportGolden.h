#pragma once
// Golden pages of a report: every page's text of a layout laid out on a
// database, and the golden file it is compared with (header only).
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "platform/db/Connection.h"
#include "platform/reports/Layout.h"
#include "platform/reports/Report.h"

namespace orv::test {

// The pages of the layout file with its values (an empty name: by
// position, else by name), printed with the stamp, joined by a page-break
// line.
inline QString reportPagesText(db::Connection& c, const QString& file, const QList<QPair<QString, QVariant>>& values,
                               const QString& stamp) {
  auto report = reports::Report::open(file);
  for (int i = 0; i < values.size(); ++i) {
    if (values[i].first.isEmpty()) report->setParameterValue(i, values[i].second);
    else report->setParameterValue(values[i].first, values[i].second);
  }
  report->setPrintStamp(stamp);
  const reports::Document doc = reports::layoutReport(*report, c);
  QStringList pages;
  for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageText(i);
  return pages.join(QStringLiteral("\n----- page break -----\n")) + u'\n';
}

// The golden file's text in the folder; with ORV_WRITE_GOLDEN=1 the actual
// text is written there instead (and returned).
inline QString goldenText(const QString& folder, const QString& name, const QString& actual) {
  QFile f(folder + u'/' + name);
  if (qEnvironmentVariableIsSet("ORV_WRITE_GOLDEN")) {
    QDir().mkpath(folder);
    if (f.open(QIODevice::WriteOnly)) f.write(actual.toUtf8());
    return actual;
  }
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace orv::test
