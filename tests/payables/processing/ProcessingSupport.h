#pragma once
// The processing tests: the demo hospital, AP vouchers straight into the
// tables, and the clerk's work in the windows they open.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "DemoSaveFixture.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "platform/runtime/Clock.h"

namespace orv::test {

struct ProcessingFixture : DemoSaveFixture {
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};

  ProcessingFixture() {
    runtime::setToday(QDate(2026, 3, 12));
    app::UserCode = QStringLiteral("E0002");
  }
  ~ProcessingFixture() { runtime::setToday(std::nullopt); }

  // A voucher of 500.00 dated the 10th of its period, with one payables line.
  void addVoucher(const QString& voucher, const QString& period, int posted = 0, int cancelled = 0,
                  const QString& postedBy = {}, bool fromRR = false) {
    const QDate date = QDate::fromString(period + QStringLiteral("10"), QStringLiteral("yyyyMMdd"));
    c().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, DueDate, Amount, Payee, Particular, "
                               "Period, Acct, Trade, Posted, PostedBy, PostedDate, Cancelled, Paid, FromRR, RowVersion) "
                               "VALUES (?, 'S0002', ?, ?, ?, 'METRO MEDICAL SUPPLY CORPORATION', 'Supplies', ?, '2010', "
                               "1, ?, ?, ?, ?, 0, ?, 1)"),
                db::Params{voucher, date, date.addDays(30), db::Params::money(Currency(500)), period, posted,
                           postedBy.isEmpty() ? QVariant() : QVariant(postedBy),
                           postedBy.isEmpty() ? QVariant() : QVariant(QDateTime(QDate(2020, 1, 2), QTime(8, 0))),
                           cancelled, fromRR ? 1 : 0});
  }
  void closeAPMonth(const QString& period) {
    c().Execute(QStringLiteral("INSERT INTO GL (Period, BatchType, SeqNo, Code, Description, Debit, Credit) "
                               "VALUES (?, 'AP', 0, '', 'MONTH CLOSED', 0, 0)"),
                db::Params{period});
  }
  // "Voucher|Posted|PostedBy|RowVersion|Cancelled" of the test's vouchers (named "T…").
  QStringList states() {
    QStringList out;
    for (auto rs = c().OpenRecordset(QStringLiteral("SELECT Voucher, Posted, PostedBy, RowVersion, Cancelled FROM AP "
                                                    "WHERE Voucher LIKE 'T%' ORDER BY Voucher"));
         !rs.Eof(); rs.MoveNext())
      out << QStringList{rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3), rs.Text(4)}.join(u'|');
    return out;
  }

  // Runs the clerk's work in the next modal window, then closes what is left.
  void inWindow(std::function<void(QWidget*)> act) {
    whenModal([act = std::move(act)](QWidget* w) {
      QPointer<QWidget> window(w);
      act(w);
      if (window && window->isVisible()) {
        qWarning("The window stayed open");
        window->close();
      }
    });
  }
};

}  // namespace orv::test
