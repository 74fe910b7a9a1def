#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include "database/Database.h"
#include "platform/runtime/AppError.h"

// Until the sign-in and the main window are in place the program prepares
// the embedded demo database and says where it is.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvanta"));
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  QTextStream out(stdout);
  try {
    orv::db::ConnectionInfo info;
    info.file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/orvanta.db");
    auto c = orv::database::openDatabase(info);
    if (orv::database::isEmptyHospital(*c)) orv::database::createDemoHospital(*c);
    out << "Demo database ready: " << info.file << Qt::endl;
  } catch (const orv::AppError& e) {
    out << "Error " << e.number() << ": " << e.description() << Qt::endl;
    return 1;
  }
  return 0;
}
