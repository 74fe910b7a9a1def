#include <QApplication>

#include "app/module1.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/clsCurrentUser.h"

// Main signs the user in and shows the main window; the program then lives
// in the main window's events and ends when it closes.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvanta"));
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  int code = 0;
  try {
    orv::app::Main();
    if (orv::app::CurrentUser && orv::app::CurrentUser->Connected()) code = QApplication::exec();
  } catch (const orv::forms::ProgramEnd& end) {
    code = end.code;
  } catch (...) {
    orv::forms::ShowFatalError(orv::currentError());
    code = 1;
  }
  // The connection goes before the application object does.
  orv::db::setDBConnection(nullptr);
  orv::app::CurrentUser.reset();
  return code;
}
