// Bank look-ups and set-up: the last check number issued from a bank, and the
// saves of the disbursement banks and of the billing side's deposit banks.
#include "bank/data/BankData.h"
#include "database/BankLines.h"
#include "database/ProcedureSupport.h"
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/StoredText.h"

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

// The GL cash account of a bank: a code of the chart, never empty.
QString bankAccountArg(Connection& c, const char* procedure, const QVariant& v) {
  const QString account = accountArg(c, procedure, v);
  if (account.isEmpty()) refuse(procedure, QStringLiteral("The GL cash account cannot be empty."));
  return account;
}

// A bank's checks outstanding today: not cancelled, cleared, voided or staled.
// While one is, the bank keeps its account (the check was drawn on it).
void refuseAccountChangeWithOutstanding(Connection& c, const char* procedure, qint64 code, const QString& account) {
  const QVariant old = c.Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), Params{code});
  if (!old.isValid() || old.toString().trimmed().compare(account, Qt::CaseInsensitive) == 0) return;
  const QVariant outstanding = c.Scalar(
      QStringLiteral("SELECT CheckID FROM CHECKS WHERE BankID = ? AND Cancelled = 0 AND Date_Cleared IS NULL"
                     " AND Date_Adjusted IS NULL ") +
          c.dialect().limit(1),
      Params{code});
  if (outstanding.isValid())
    refuse(procedure, QStringLiteral("Bank has outstanding checks on account %1.").arg(old.toString().trimmed()));
}

// sp_Update_Bank(code | 'NEW', description, GL cash account, 'A' | 'I',
// check report file [, RowVersion]) → one row, Code. NEW adds a bank under
// 1 + the highest code; otherwise the bank of that code (as loaded, by its
// RowVersion) gets the name, account, status and file. Refuses an unknown
// code, an empty description or one that cannot be stored (it is kept on
// one line), an empty or unknown account, a check file
// that is not a bare file name (it is looked up in the report folders), and
// a new account while the bank has outstanding checks. The next check number (CheckNo) is
// the check vouchers' business and is never touched here.
Recordset spUpdateBank(Connection& c, const QVariantList& args) {
  const char* proc = "sp_Update_Bank";
  const std::optional<qint64> code = numberedCode(proc, arg(args, 0));
  const QStringList columns{QStringLiteral("Description"), QStringLiteral("Acct"), QStringLiteral("Status"),
                            QStringLiteral("ChkReportName")};
  // The bank's name on one line.
  const QString name = text::singleLine(arg(args, 1).toString());
  if (!text::isStorable(name)) refuse(proc, text::unstorableMessage(QStringLiteral("The description")));
  const QString account = bankAccountArg(c, proc, arg(args, 2));
  const QString checkFile = arg(args, 4).toString().trimmed();
  if (!text::isBareFileName(checkFile)) refuse(proc, text::bareFileNameMessage(QStringLiteral("The check printing file")));
  const QVariantList values{descriptionArg(proc, name), account, statusArg(proc, arg(args, 3)), checkFile};
  // The lines already on the account get their clearing rows (a bank's
  // open items are read from them).
  if (!code) {
    const qint64 added = insertNumbered(c, proc, QStringLiteral("BANK"), QStringLiteral("BankID"), columns, values);
    noteAccountBankLines(c, account);
    return codeRow(added);
  }
  refuseAccountChangeWithOutstanding(c, proc, *code, account);
  updateNumbered(c, proc, QStringLiteral("BANK"), QStringLiteral("BankID"), *code, columns, values,
                 rowVersionArg(arg(args, 5)));
  noteAccountBankLines(c, account);
  return codeRow(*code);
}

// BILLING..spCash_UpdateBank(code | 'NEW', description, GL cash account,
// 'A' | 'I' [, RowVersion]) → one row, Code: as sp_Update_Bank, on the
// billing side's deposit banks (BUILD_FILE.tbCoBank), which draw no checks.
Recordset spCashUpdateBank(Connection& c, const QVariantList& args) {
  const char* proc = "spCash_UpdateBank";
  const std::optional<qint64> code = numberedCode(proc, arg(args, 0));
  const QString table = QStringLiteral("BUILD_FILE.tbCoBank");
  const QStringList columns{QStringLiteral("Description"), QStringLiteral("Acct"), QStringLiteral("Status")};
  const QVariantList values{descriptionArg(proc, arg(args, 1)), bankAccountArg(c, proc, arg(args, 2)),
                            statusArg(proc, arg(args, 3))};
  if (!code) return codeRow(insertNumbered(c, proc, table, QStringLiteral("BankID"), columns, values));
  updateNumbered(c, proc, table, QStringLiteral("BankID"), *code, columns, values, rowVersionArg(arg(args, 4)));
  return codeRow(*code);
}

}  // namespace

void registerBanksProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("fn_GetLastIssuedCheck"), fnGetLastIssuedCheck);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_Bank"), spUpdateBank);
  db::ProcedureRegistry::add(QStringLiteral("spCash_UpdateBank"), spCashUpdateBank);
}

}  // namespace orv::database
