#pragma once
#include <QString>
#include <QStringList>

namespace orv::masters {

// The account types of the chart and their classes, as the GL group editor
// lists them and the tables store them.
struct AccountType {
  QString caption;             // "ASSETS"
  QString code;                // "AS"
  QStringList classCodes;      // stored for list positions 0, 1, ...
  QString noClass;             // stored when no class is chosen
};

// The five types in list order.
const QList<AccountType>& accountTypes();
// The position of a type code in accountTypes(), -1 when it is none of them.
int accountTypeIndex(const QString& code);
// The class captions of a type for a client (the income captions differ
// for two hospitals; the stored codes do not).
QStringList classCaptions(const QString& typeCode, const QString& client);
// The class as the chart files it: for assets and liabilities every class
// but "C" and "" is non-current, "O".
QString filedClass(const QString& typeCode, const QString& cls);

// The editors' Delete: refuses a code its use check finds, asks, then checks
// again inside the delete's transaction (another user may have used the code
// while the question was open) and runs the fixed delete statement. True
// when the code was deleted.
bool deleteUnusedCode(const QString& code, const QString& verifyProcedure, const QString& deleteStatement);

}  // namespace orv::masters
