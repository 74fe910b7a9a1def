#pragma once
// The golden pages of the report tests (header only).
#include <QDir>
#include <QFile>
#include <QStringList>

#include "platform/reports/Layout.h"

namespace orv::test {

// Every page's text of a laid-out report, pages parted by a line of their own.
inline QString pagesText(const reports::Document& doc) {
  QStringList pages;
  for (int i = 0; i < doc.pageCount(); ++i) pages << doc.pageText(i);
  return pages.join(QStringLiteral("\n----- page break -----\n")) + u'\n';
}

#ifdef ORV_GOLDEN_DIR
// The text of a golden file of the test program's folder (ORV_GOLDEN_DIR);
// with ORV_WRITE_GOLDEN=1 in the environment the actual text is written as
// the golden file instead, and returned.
inline QString goldenText(const QString& name, const QString& actual) {
  const QString path = QStringLiteral(ORV_GOLDEN_DIR "/") + name;
  QFile f(path);
  if (qEnvironmentVariableIsSet("ORV_WRITE_GOLDEN")) {
    QDir().mkpath(QStringLiteral(ORV_GOLDEN_DIR));
    if (f.open(QIODevice::WriteOnly)) f.write(actual.toUtf8());
    return actual;
  }
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
#endif

}  // namespace orv::test
