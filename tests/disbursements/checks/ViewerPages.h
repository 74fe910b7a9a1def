#pragma once
// The pages a report viewer shows, as text, the print date left out (header
// only).
#include <QDialog>
#include <QRegularExpression>

#include "GoldenPages.h"
#include "platform/reports/ReportView.h"

namespace orv::test {

inline QString shownPages(QDialog& viewer) {
  QString pages = pagesText(*viewer.findChild<reports::ReportView*>(QStringLiteral("rptViewer"))->document());
  pages.replace(QRegularExpression(QStringLiteral("Print date: [^;]*;")), QStringLiteral("Print date: -;"));
  return pages;
}

}  // namespace orv::test
