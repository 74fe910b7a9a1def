#pragma once
// What the tests of the cost centers, periods and fiscal years share: the
// places that use a code, and rows put there with every required column
// filled.
#include <QTabBar>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <algorithm>

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <utility>

#include "ScriptedPrompts.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"

namespace orv::test {

using Place = QPair<QString, QString>;  // table, column

// Every column that holds a cost center's code.
inline QList<Place> costCenterPlaces() {
  return {{"ACCTCODE", "DefaultDept"},
          {"GL", "Dept"},
          {"BEGBALDT", "Dept"},
          {"AP", "Dept"},
          {"APDT", "Dept"},
          {"INVOICE", "CstCtr"},
          {"CDBDT", "Dept"},
          {"JVDT", "Dept"},
          {"ARDT", "Dept"},
          {"CRBDT", "Dept"},
          {"FinancialBalance", "Dept"},
          {"RevenueCode", "Dept"},
          {"Payroll_Dept_Link", "aCode"},
          {"Payroll_Codes_Link", "DefaultDept"},
          {"CSTCTRLOCATION", "CSTCTR"},
          {"FADepartmentCstCtr", "CstCtr"},
          {"BUILD_FILE.tbCoChargeSlipSuffix", "CstCtr"}};
}

// What uses a period; PERIODS.Period stands for a voucher counter that was
// set.
inline QList<Place> periodPlaces() {
  return {{"GL", "Period"}, {"AP", "Period"},  {"CDB", "Period"},      {"JV", "Period"},
          {"AR", "Period"}, {"CRB", "Period"}, {"BEGBALDT", "Period"}, {"PERIODS", "Period"}};
}

// Inserts one row into the table with the given values; every other
// column that may not be Null and has no default gets a plain value.
inline void putRow(db::Connection& c, const QString& table, const QVariantMap& values) {
  using schema::Type;
  const schema::Model model = schema::declaredModel();
  const schema::Table* t = nullptr;
  for (const schema::Table& candidate : model.tables)
    if (candidate.qualified().compare(table, Qt::CaseInsensitive) == 0) t = &candidate;
  if (!t) qFatal("No table %s", qPrintable(table));
  QStringList columns, marks;
  db::Params params;
  for (auto it = values.begin(); it != values.end(); ++it) {
    columns << it.key();
    marks << QStringLiteral("?");
    params.add(it.value());
  }
  for (const schema::Column& col : t->columns) {
    if (!col.notNull || col.defaultSql || col.type == Type::Identity) continue;
    if (std::any_of(columns.begin(), columns.end(),
                    [&](const QString& n) { return n.compare(col.name, Qt::CaseInsensitive) == 0; }))
      continue;
    QVariant v;
    switch (col.type) {
      case Type::Code:
      case Type::Text:
        v = QStringLiteral("X");
        break;
      case Type::Period:
        v = QStringLiteral("202401");
        break;
      case Type::Date:
        v = QDate(2024, 1, 1);
        break;
      case Type::DateTime:
        v = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
        break;
      default:
        v = 0;
    }
    columns << col.name;
    marks << QStringLiteral("?");
    params.add(v);
  }
  c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
            params);
}

inline void putCode(db::Connection& c, const QString& table, const QString& column, const QString& code) {
  putRow(c, table, {{column, code}});
}

// A month with its first and last day.
inline void addPeriod(db::Connection& c, const QString& period) {
  c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
            db::Params{period, dates::periodStart(period), dates::periodEnd(period)});
}

// Shows a single-instance form without waiting and makes its window the
// active one, as a user's click would.
template <class F>
QWidget* showActive(F& form) {
  form.Show();
  QWidget* w = form.window();
  w->resize(1100, 760);  // every tab of the strip in sight
  QApplication::setActiveWindow(w);
  if (!QTest::qWaitForWindowActive(w)) qWarning("The window did not become active");
  return w;
}

// A click on a tab of the window's tab strip.
inline void chooseTab(QWidget* w, int index) {
  auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("tabAcct"));
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

// Scripted prompts that also let something happen while one prompt is up
// (another user's work between a check and the answer).
class PromptsWithAction : public ScriptedPrompts {
 public:
  // Runs `action` when a message box whose text starts with `text` shows.
  void during(const QString& text, std::function<void()> action) {
    text_ = text;
    action_ = std::move(action);
  }
  int messageBox(const forms::PromptRecord& p) override {
    if (action_ && p.text.startsWith(text_)) std::exchange(action_, {})();
    return ScriptedPrompts::messageBox(p);
  }

 private:
  QString text_;
  std::function<void()> action_;
};

}  // namespace orv::test
