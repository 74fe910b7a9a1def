// Bank look-ups: the last check number issued from a bank.
#include "bank/data/BankData.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

// fn_GetLastIssuedCheck(bank code) → one row, LastIssuedCheck.
// The bank's highest check number by value ("1000000" above "999999",
// "000124" above "123"), cancelled checks included since their paper was
// used; empty and non-digit numbers are ignored. The number is returned as
// stored; Null when the bank has no numbered check. A code that is no whole
// number names no bank.
Recordset fnGetLastIssuedCheck(Connection& c, const QVariantList& args) {
  const QVariant code = arg(args, 0);
  bool ok = false;
  const qlonglong bank = code.toString().trimmed().toLongLong(&ok);
  QVariant last;
  if (ok) {
    // The last entry of the bank in the index of its checks by number value
    // (lx_checks_bankid_checkno): the same condition and keys, read backwards.
    const QString number = QStringLiteral("CheckNo");
    const Recordset rs = c.OpenRecordset(QStringLiteral("SELECT CheckNo FROM CHECKS WHERE BankID = ? AND ") +
                                             schema::digitsOnly(number, c.engine()) + QStringLiteral(" ORDER BY ") +
                                             schema::valueOrderKeys(number).join(QStringLiteral(" DESC, ")) +
                                             QStringLiteral(" DESC ") + c.dialect().limit(1),
                                         Params{bank});
    if (!rs.Eof()) last = rs.Text(0);
  }
  return Recordset({QStringLiteral("LastIssuedCheck")}, {db::Row{last}});
}

}  // namespace

void registerBanksProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("fn_GetLastIssuedCheck"), fnGetLastIssuedCheck);
}

}  // namespace orv::database
