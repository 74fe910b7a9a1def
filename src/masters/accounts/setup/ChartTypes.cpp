/*
 * Holds the fixed table of account types and answers the questions the editors ask of it.
 * accountTypeIndex turns a stored type code into a position in the table, and classCaptions and
 * filedClass branch on that position rather than on the code. deleteUnusedCode stands apart: it
 * works on the database through the procedure and statement its caller passes in.
 */
#include "masters/accounts/setup/ChartTypes.h"

#include "app/module1.h"
#include "platform/db/Connection.h"
#include "platform/forms/Prompts.h"

namespace orv::masters {

const QList<AccountType>& accountTypes() {
  // The order is part of the contract: classCaptions and filedClass use these positions as
  // numbers, 0 for "AS" up to 4 for "EQ", so moving a row means changing both.
  static const QList<AccountType> types = {
      {QStringLiteral("ASSETS"), QStringLiteral("AS"), {QStringLiteral("C"), QStringLiteral("O")}, QStringLiteral("O")},
      {QStringLiteral("LIABILITIES"), QStringLiteral("LI"), {QStringLiteral("C"), QStringLiteral("O")},
       QStringLiteral("O")},
      {QStringLiteral("INCOME"), QStringLiteral("IN"), {QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("O")},
       QStringLiteral(" ")},
      {QStringLiteral("EXPENSE"), QStringLiteral("EX"),
       {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("P"), QStringLiteral("O")}, QStringLiteral(" ")},
      {QStringLiteral("EQUITY"), QStringLiteral("EQ"), {}, QString()},
  };
  return types;
}

int accountTypeIndex(const QString& code) {
  const QList<AccountType>& types = accountTypes();
  for (int i = 0; i < types.size(); ++i)
    if (types[i].code.compare(code.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList classCaptions(const QString& typeCode, const QString& client) {
  switch (accountTypeIndex(typeCode)) {
    case 0:
    case 1:
      // Captions pair with classCodes by position: position 1 for "LI" reads "NON-CURRENT" and is
      // stored as "O".
      return {QStringLiteral("CURRENT"), QStringLiteral("NON-CURRENT")};
    case 2:
      if (client == QStringLiteral("TORBA") || client == QStringLiteral("MIRNC"))
        return {QStringLiteral("OPERATION"), QStringLiteral("NON-OPERATION"), QStringLiteral("OTHER")};
      return {QStringLiteral("ROUTINE"), QStringLiteral("SPECIAL"), QStringLiteral("OTHER")};
    case 3:
      return {QStringLiteral("GENERAL"), QStringLiteral("DISCOUNT"), QStringLiteral("OPERATING"), QStringLiteral("OTHER")};
    // Equity (4) and an unknown code (-1) both end here, with no classes to offer.
    default:
      return {};
  }
}

QString filedClass(const QString& typeCode, const QString& cls) {
  const int t = accountTypeIndex(typeCode);
  if ((t == 0 || t == 1) && cls != QStringLiteral("C") && !cls.isEmpty()) return QStringLiteral("O");
  return cls;
}

bool deleteUnusedCode(const QString& code, const QString& verifyProcedure, const QString& deleteStatement) {
  const QString inUse = QStringLiteral("Cannot delete Code ") + code + QStringLiteral(" because it was used.");
  db::Connection& c = app::DBConnection();
  // A row from the verify procedure means the code is in use; an empty result lets the delete go
  // on.
  if (!c.Call(verifyProcedure, {code}).Eof()) {
    forms::MsgBox(inUse, forms::vbExclamation);
    return false;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure you want to delete Acct. # '") + code + QStringLiteral("' ?"),
                    forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2, QStringLiteral("Warning!")) !=
      forms::vbYes)
    return false;
  db::Transaction tx(c);
  if (!c.Call(verifyProcedure, {code}).Eof()) {
    tx.rollback();
    forms::MsgBox(inUse, forms::vbExclamation);
    return false;
  }
  c.Execute(deleteStatement, db::Params{code});
  tx.commit();
  return true;
}

}  // namespace orv::masters
