#include <QApplication>

#include "app/FormOpeners.h"
#include "app/module1.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/clsCurrentUser.h"

namespace {

// The forms the main window opens from the parts of the program built on
// the application core: each part registers its own forms here, by name,
// with app::registerFormOpener (the chart of accounts as "frmBuildAcct", the
// payables book as "frmAP", ...). The main window disables every entry
// whose form is not registered.
void registerForms() {}

}  // namespace

// Main signs the user in and shows the main window; the program then lives
// in the main window's events and ends when it closes.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvanta"));
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  int code = 0;
  try {
    registerForms();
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
