#include <QApplication>

#include "app/FormOpeners.h"
#include "app/SetupTool.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/AppError.h"
#include "platform/signin/clsCurrentUser.h"

// Each subsystem built on the application core has one registration
// function, orv::subsystems::register_<folder>(), that registers what the
// program finds by name: its forms' openers (the chart of accounts as
// "frmBuildAcct", the payables book as "frmAP", ...) and anything else looked
// up by name. The list is generated from src/CMakeLists.txt. The main window
// disables every entry whose form is not registered.
#define ORV_SUBSYSTEM(id) \
  namespace orv::subsystems { \
  void register_##id(); \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

// Each data library, src/<folder>/data, has one registration function,
// orv::data::register_<folder>(), that adds its stored procedures, schema
// steps, demo rows and use places to the database layer's; the list is
// generated from the data libraries CMake builds. They come first: the
// subsystems may open a database.
#define ORV_DATA_LIBRARY(id) \
  namespace orv::data { \
  void register_##id(); \
  }
#include "DataLibraries.inc"
#undef ORV_DATA_LIBRARY

namespace {

void registerSubsystems() {
#define ORV_DATA_LIBRARY(id) orv::data::register_##id();
#include "DataLibraries.inc"
#undef ORV_DATA_LIBRARY
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
}

void nameTheApplication() {
  QCoreApplication::setOrganizationName(QStringLiteral("Orvanta"));
  QCoreApplication::setApplicationName(QStringLiteral("Orvanta"));
}

// The administrator's tools (--setup, --add-user, ...): at the terminal,
// without windows, so they also run on a server without a display.
int runTool(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nameTheApplication();
  registerSubsystems();
  auto terminal = orv::app::setup::consoleTerminal();
  return orv::app::setup::runToolCommand(QCoreApplication::arguments().mid(1), terminal);
}

}  // namespace

// Main signs the user in and shows the main window; the program then lives
// in the main window's events and ends when it closes. With one of the
// administrator's options it runs that tool instead.
int main(int argc, char** argv) {
  orv::db::refuseWritesPastFileSizeLimit();
  {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (orv::app::setup::isToolCommand(args)) return runTool(argc, argv);
  }
  QApplication app(argc, argv);
  nameTheApplication();
  int code = 0;
  try {
    registerSubsystems();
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
