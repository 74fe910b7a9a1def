#include "bank/clsBank.h"

#include "app/module1.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Form.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/AppError.h"
#include "ui/frmSearch.h"

namespace orv::bank {

// The bank named by a code, with its last issued check. A text that is no
// whole number gives no row.
db::Recordset clsBank::byCode(const QString& text) const {
  bool ok = false;
  const qlonglong code = text.trimmed().toLongLong(&ok);
  if (!ok) return db::Recordset();
  db::Connection& c = app::DBConnection();
  return c.OpenRecordset(QStringLiteral("SELECT BankID, Description, Acct, Status, ChkReportName, CheckNo"
                                        " FROM BANK WHERE BankID = ?"),
                         db::Params{code});
}

void clsBank::fill(const db::Recordset& rs) {
  bankId_ = qint16(rs.Int(QStringLiteral("BankID")));
  description_ = rs.Text(QStringLiteral("Description"));
  accountCode_ = rs.Text(QStringLiteral("Acct"));
  status_ = rs.Text(QStringLiteral("Status"));
  chkReportName_ = rs.Text(QStringLiteral("ChkReportName"));
  checkNum_ = rs.IsNull(QStringLiteral("CheckNo")) ? 0 : rs.Number(QStringLiteral("CheckNo"));
  const db::Recordset last =
      app::DBConnection().Call(QStringLiteral("fn_GetLastIssuedCheck"), {rs.Value(QStringLiteral("BankID"))});
  lastIssuedCheck_ = last.Eof() ? QString() : last.Text(0);
}

bool clsBank::Validate(const QString& Text) {
  try {
    db::Recordset rs = byCode(Text);
    bool result = rs.RecordCount() == 1;
    if (!result) {
      const qint64 count =
          app::DBConnection()
              .Scalar(QStringLiteral("SELECT COUNT(*) AS RecCount FROM BANK WHERE Description LIKE ?"),
                      db::Params{Text + u'%'})
              .toLongLong();
      if (count <= 0) {
        forms::MsgBox(QStringLiteral("Item does not exists."), forms::vbExclamation);
        return false;
      }
      auto& search = forms::instance<ui::frmSearch>();
      search.SearchCaption(QStringLiteral("Bank Accounts"));
      search.Criteria(Text);
      search.Query(QStringLiteral("SELECT Description, BankID AS Code FROM BANK"
                                  " WHERE Description LIKE '##%' AND Status = 'A' ORDER BY Description"));
      search.ShowModal();
      if (!search.Valid()) return false;
      rs = byCode(search.ResultCode());
      result = rs.RecordCount() == 1;  // gone since the list was read: nothing chosen
    }
    if (result) fill(rs);
    return result;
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
