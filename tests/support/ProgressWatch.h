#pragma once
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>

#include "database/WorkSteps.h"

// Watches the steps long work names (database::WorkSteps) and what its
// progress dialog shows at each (header only): "<title>|<label>|Cancel" (or
// "-" when the step offers no Cancel), "no progress" when no dialog is up.
// With stopAt set, the watch clicks Cancel as that step begins, once.
namespace orv::test {

class ProgressWatch {
 public:
  ProgressWatch()
      : watch_([this](const QString&, int index, int, bool) {
          QProgressDialog* dialog = nullptr;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmProgress")) dialog = qobject_cast<QProgressDialog*>(w);
          if (!dialog) {
            seen << QStringLiteral("no progress");
            return true;
          }
          QPushButton* cancel = dialog->findChild<QPushButton*>();
          seen << QStringLiteral("%1|%2|%3").arg(dialog->windowTitle(), dialog->labelText(),
                                                 cancel ? QStringLiteral("Cancel") : QStringLiteral("-"));
          if (index == stopAt && cancel) {
            stopAt = 0;
            cancel->click();
          }
          return true;
        }) {}

  QStringList seen;
  int stopAt = 0;

 private:
  database::WorkSteps::Watch watch_;
};

}  // namespace orv::test
