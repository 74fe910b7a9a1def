#pragma once
// The demo hospital for the fee tests: the program's connection on it, its
// settings loaded, and readers of rows. The demo holds the doctors' fees of
// 12 to 14 March 2026 (its day is the 15th) and one voucher of the first
// doctor's cash fees of the 12th.
#include <QDate>
#include <QPair>
#include <QTest>
#include <QStringList>
#include <functional>
#include <latch>
#include <thread>

#include "DemoSaveFixture.h"
#include "hospital/fees/PFVoucherSave.h"
#include "hospital/fees/Register.h"
#include "platform/runtime/AppError.h"

namespace orv::test {

inline QDate feeDay(int day) { return QDate(2026, 3, day); }

// What a save (a callable answering the saved voucher) refused; "" when it
// saved, its number then in `saved`. Any other failure as "error: …", so
// that a clerk's thread never throws.
template <class Save>
QString saveAnswer(Save&& save, QString* saved = nullptr) {
  try {
    const QString voucher = save().voucher;
    if (saved) *saved = voucher;
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  } catch (const AppError& err) {
    return QStringLiteral("error: ") + err.description();
  }
  return QString();
}

// Two clerks' saves started at the same moment, the first on a thread of
// its own (each clerk on a connection of its own); what each answered. The
// saves must not throw.
inline QPair<QString, QString> atOnce(const std::function<QString()>& first, const std::function<QString()>& second) {
  QString a, b;
  std::latch go(2);
  std::thread clerk([&] {
    go.arrive_and_wait();
    a = first();
  });
  go.arrive_and_wait();
  b = second();
  clerk.join();
  return {a, b};
}

// The two cases of a fee the clerk's list shows whose place has since gone to
// another fee: its own moved elsewhere, or removed (column "moved").
inline void movedOrRemovedRows() {
  QTest::addColumn<bool>("moved");
  QTest::newRow("moved") << true;
  QTest::newRow("removed") << false;
}

// Before the first demo database of the program: the demo's voucher is saved
// through the fees' save, which the subsystem registers.
inline void registerFeesDemo() { subsystems::register_hospital_fees(); }

struct FeesFixture : DemoSaveFixture {
  // Every row of a query, columns joined by "|", rows by "\n"; a column whose
  // name ends in "_m" is money, shown with two decimals.
  QString rows(const QString& sql, const db::Params& params = {}) {
    const db::Recordset rs = c().OpenRecordset(sql, params);
    QStringList out;
    for (const db::Row& r : rs.Rows()) {
      QStringList cols;
      for (int i = 0; i < rs.FieldCount(); ++i)
        cols << (rs.FieldName(i).endsWith(QLatin1String("_m"), Qt::CaseInsensitive)
                     ? Currency::fromVariant(r.at(i), true).format(QStringLiteral("0.00"))
                     : db::Recordset::textOf(r.at(i)));
      out << cols.join(u'|');
    }
    return out.join(u'\n');
  }
  // A fee of the hospital's doctors' report.
  void addHospitalFee(const QString& ref, const QDate& day, const QString& doctor, const QString& type,
                      const QVariant& amount, const QString& patient = QStringLiteral("PATIENT"),
                      const QVariant& taxRate = qint64(100000), const QVariant& vatRate = qint64(0),
                      const QVariant& handling = QVariant(), const QVariant& orDate = QVariant(),
                      const QVariant& id = QVariant()) {
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, "
                               "Amount, Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling, ID) "
                               "VALUES (?, ?, ?, '', 'IP-1', ?, ?, 0, ?, ?, ?, ?, '', ?, ?)"),
                db::Params{ref, day, orDate.isValid() ? orDate : QVariant(day), patient, amount, doctor, type, taxRate,
                           vatRate, handling, id});
  }
  // The pending fees of a source, processed as "&Load Pending" does.
  QList<fees::FeeLine> pending(int source, fees::FeeListSettings s = {true, true}) {
    fees::processPendingFees(c());
    return fees::loadPendingFees(c(), source, s);
  }
  // The fees of one payee among them.
  QList<fees::FeeLine> pendingOf(int source, const QString& vendor, fees::FeeListSettings s = {true, true}) {
    QList<fees::FeeLine> out;
    for (const fees::FeeLine& l : pending(source, s))
      if (l.vendorID == vendor) out << l;
    return out;
  }
  // The incomplete fees, after "&Load Pending" processed them.
  QList<fees::FeeLine> incomplete(fees::FeeListSettings s = {true, true}) {
    fees::processPendingFees(c());
    return fees::loadIncompleteFees(c(), s);
  }
  fees::PFVoucherEntry entry(const QList<fees::FeeLine>& ticked, const QDate& date = feeDay(14)) {
    fees::PFVoucherEntry e;
    e.ticked = ticked;
    e.reportDate = date;
    e.userCode = QStringLiteral("E0002");
    e.accounts = fees::feeAccountsOf(c());
    return e;
  }
  // What a save refused; "" when it saved.
  QString refusal(const fees::PFVoucherEntry& e, db::Connection* other = nullptr) {
    try {
      fees::savePFVoucher(other ? *other : c(), e);
    } catch (const payables::VoucherRefusal& r) {
      return r.text;
    }
    return QString();
  }
};

}  // namespace orv::test
