/*
 * Turns a typed check number into one stored check. Validate reads the matches, takes a sole match
 * at once and otherwise lets the user pick one from frmSearchCheck; both ways end in takeByKey,
 * which reads the row again by its key and fills the public fields. ListChecks stands apart: it
 * returns the chosen text and leaves those fields alone.
 */
#include "disbursements/checks/clsSearchCheck.h"

#include <algorithm>

#include "payables/frmSearchVoucher.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

namespace orv::disbursements {
namespace {

ui::SearchListSettings searchCheckSettings() {
  ui::SearchListSettings s;
  s.pick = ui::SearchListSettings::Pick::HighlightedRow;
  // Must stay on the "Key" column (CheckID) of mode 0's rows: the check number before it is the
  // same in every row.
  s.resultColumn = 2;
  s.columnTwips = {200, 2750, 1000, 1250, 1250, 1500};
  s.totalCaption = QStringLiteral("Total Records");
  s.searchBoxReadOnly = true;
  return s;
}

}  // namespace

frmSearchCheck::frmSearchCheck() : frmSearch(QStringLiteral("frmSearchCheck"), searchCheckSettings()) {}

bool clsSearchCheck::Validate(const QString& typedNumber) {
  try {
    CVNo.clear();
    CheckID = 0;
    db::Connection& c = db::DBConnection();
    // Mode 4 returns cancelled checks too, so a true result does not mean that the check is live.
    const db::Recordset rs = c.Call(QStringLiteral("sp_Search_Check"), {QStringLiteral("4"), typedNumber});
    if (rs.RecordCount() == 1) {
      CheckID = rs.Int(QStringLiteral("CheckID"));
      takeByKey(CheckID);
      return true;
    }
    if (rs.RecordCount() < 1) return false;
    auto& list = forms::instance<frmSearchCheck>();
    list.SearchCaption(QStringLiteral("Check #") + typedNumber);
    list.Criteria(typedNumber);
    list.QueryCall(QStringLiteral("sp_Search_Check"), {QStringLiteral("0"), ui::frmSearch::SearchText()});
    list.ShowModal();
    if (!list.Valid()) return false;
    bool ok = false;
    // Text that is not a number gives key 0 with ok false, refused below.
    const qint64 key = list.ResultCode().trimmed().toLongLong(&ok);
    // The check taken is one of those the number designates.
    const int id = rs.FieldIndex(QStringLiteral("CheckID"));
    // Compares with the rows read before the list opened, so a check added under this number
    // meanwhile is refused.
    const bool offered = std::any_of(rs.Rows().cbegin(), rs.Rows().cend(),
                                     [&](const db::Row& r) { return r.value(id).toLongLong() == key; });
    if (!ok || !offered) return false;
    takeByKey(key);
    // takeByKey leaves CheckID at 0 when the row has gone since the pick.
    return CheckID != 0;
  }
  ORV_CATCH_RETHROW("clsSearchCheck", "Validate")
}

// The check of the key, as stored.
void clsSearchCheck::takeByKey(qint64 checkID) {
  const db::Recordset rs =
      db::DBConnection().Call(QStringLiteral("sp_Search_Check"), {QStringLiteral("3"), QString::number(checkID)});
  if (rs.Eof()) {
    CheckID = 0;
    CVNo.clear();
    return;
  }
  CheckID = rs.Int(QStringLiteral("CheckID"));
  CVNo = rs.Text(QStringLiteral("CVNo"));
  CheckNo = rs.Text(QStringLiteral("CheckNo"));
  BankID = rs.IsNull(QStringLiteral("BankID")) ? QString() : rs.Text(QStringLiteral("BankID"));
}

QString clsSearchCheck::ListChecks() {
  try {
    auto& list = forms::instance<payables::frmSearchVoucher>();
    list.SearchCaption(QStringLiteral("Checks"));
    list.Criteria(QString());
    list.QueryCall(QStringLiteral("sp_SearchChecks"), {});
    list.ShowModal();
    return list.Valid() ? list.ResultCode() : QString();
  }
  ORV_CATCH_RETHROW("clsSearchCheck", "ListChecks")
}

}  // namespace orv::disbursements
