#include "bank/clsBank.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"
#include "ui/LookupProtocol.h"

namespace orv::bank {

// The bank named by a code, with its last issued check. A text that is no
// whole number gives no row.
db::Recordset clsBank::byCode(const QString& text) const {
  bool ok = false;
  const qlonglong code = text.trimmed().toLongLong(&ok);
  if (!ok) return db::Recordset();
  db::Connection& c = db::DBConnection();
  return c.OpenRecordset(QStringLiteral("SELECT BankID, Description, Acct, Status, ChkReportName, CheckNo"
                                        " FROM BANK WHERE BankID = ?"),
                         db::Params{code});
}

void clsBank::fill(const db::Recordset& rs) {
  bankId_ = qint32(rs.Int(QStringLiteral("BankID")));
  description_ = rs.Text(QStringLiteral("Description"));
  accountCode_ = rs.Text(QStringLiteral("Acct"));
  status_ = rs.Text(QStringLiteral("Status"));
  chkReportName_ = rs.Text(QStringLiteral("ChkReportName"));
  checkNum_ = rs.IsNull(QStringLiteral("CheckNo")) ? 0 : rs.Number(QStringLiteral("CheckNo"));
  const db::Recordset last =
      db::DBConnection().Call(QStringLiteral("fn_GetLastIssuedCheck"), {rs.Value(QStringLiteral("BankID"))});
  lastIssuedCheck_ = last.Eof() ? QString() : last.Text(0);
}

// The pick list and its count cover the same banks, the active ones, so
// a list never opens empty; a code names any bank, inactive ones too.
bool clsBank::Validate(const QString& Text) {
  try {
    ui::LookupQueries q = ui::PrefixLookup(QStringLiteral("BANK"), QStringLiteral("BankID"),
                                           QStringLiteral("BankID"), QStringLiteral("Status = 'A'"),
                                           QStringLiteral("Bank Accounts"));
    q.exact = [this](const QString& code) { return byCode(code); };
    q.load = [this](const db::Recordset& row) { fill(row); };
    return ui::ValidateLookup(q, Text);
  }
  ORV_CATCH_RETHROW("clsBank", "Validate")
}

void clsBank::Search(const QString& Text) {
  try {
    const db::Recordset rs = byCode(Text);
    const bool found = rs.RecordCount() == 1;
    if (found) fill(rs);
    found_ = found;
  }
  ORV_CATCH_RETHROW("clsBank", "Search")
}

}  // namespace orv::bank
