#pragma once
// The checks-after-issue tests: the demo hospital with checks added by
// hand, the clerk's prompts scripted (header only).
#include <QDate>

#include "../vouchers/CheckVoucherSupport.h"
#include "PickListDriver.h"
#include "ScriptedPrompts.h"
#include "app/modGeneral.h"
#include "platform/runtime/Clock.h"

namespace orv::test {

inline constexpr int kChecksBDO = 1;    // demo bank 1, next check 104521
inline constexpr int kChecksMetro = 2;  // demo bank 2

struct ChecksFixture : CheckVoucherFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  ChecksFixture() {
    runtime::setToday(QDate(2026, 3, 12));
    app::UserCode = QStringLiteral("E0002");
    app::LoadHospitalSettings();
  }
  ~ChecksFixture() { runtime::setToday(std::nullopt); }

  // An issued check of the bank; returns its CheckID.
  qint64 addCheck(const QString& cv, const QString& number, int bank, bool cancelled = false,
                  const QString& adjustedBy = QString()) {
    c().Execute(QStringLiteral("INSERT INTO CHECKS (CVNo, GLBank, CheckNo, ChkDate, Payee, Amount, BankID, Period, "
                               "Date_Prepared, Encoder, Posted, Cancelled, Batch, Date_Adjusted) "
                               "VALUES (?, '1021', ?, ?, 'O''NEIL TRADING', ?, ?, '202603', ?, 'E0002', 0, ?, ?, ?)"),
                db::Params{cv, number, QDate(2026, 3, 10), db::Params::money(Currency(1500)), bank, QDate(2026, 3, 9), cancelled ? 1 : 0,
                           adjustedBy.isEmpty() ? QVariant() : QVariant(adjustedBy),
                           adjustedBy.isEmpty() ? QVariant() : QVariant(QDate(2026, 3, 11))});
    return c().Scalar(QStringLiteral("SELECT MAX(CheckID) FROM CHECKS")).toLongLong();
  }
  // A saved check voucher paying `voucher` 1,000.00 (see payment()) by
  // check `checkNo` of the BDO bank; returns its CV number.
  QString addCheckVoucher(const QString& voucher, const QString& checkNo) {
    addPayable(voucher, Currency(1000));
    return disbursements::saveCheckVoucher(c(), payment(voucher, checkNo)).cvNo;
  }
  // Each row of the query, its cells joined by "|" (Null as "").
  QStringList rows(const QString& sql, const db::Params& params = {}) {
    QStringList out;
    const db::Recordset rs = c().OpenRecordset(sql, params);
    for (const db::Row& r : rs.Rows()) {
      QStringList cells;
      for (const QVariant& v : r) cells << db::Recordset::textOf(v);
      out << cells.join(u'|');
    }
    return out;
  }
  QString text(const QString& sql, const db::Params& params = {}) { return c().Scalar(sql, params).toString(); }
};

// Picks the row of the next pick list whose text holds `part`.
inline void pickRowWith(Seen& seen, const QString& part) {
  plan(seen, [part](QWidget* w) {
    const QStringList lines = gridLines(w);
    for (int r = 0; r < lines.size(); ++r) {
      if (!lines[r].contains(part)) continue;
      clickRow(w, r);
      click(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")));
      return;
    }
  });
}

}  // namespace orv::test
