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
  // A fee line whole, as a list shows and a save takes it.
  static QString lineText(const fees::FeeLine& l) {
    const auto m = [](Currency v) { return v.format(QStringLiteral("0.0000")); };
    return QStringList{l.receiptDate.toString(Qt::ISODate), QString::number(l.seqNo), l.patient,
                       QString::number(l.hemo), l.vendorID, l.doctorID, l.doctor, l.receiptNum, l.transType,
                       m(l.amount), QString::number(l.isHouseCase), m(l.houseCase),
                       QString::number(l.bankChargeRate), QString::number(l.vatRate), QString::number(l.taxRate),
                       QString::number(l.handling), l.pfVoucher, l.scPwd, l.drCode, l.drTitle, l.accountNum,
                       l.company, l.idNum, m(l.storedTax), m(l.drShare), QString::number(l.source), m(l.d.net),
                       l.incomplete}
        .join(u'|');
  }
  static QStringList linesText(const QList<fees::FeeLine>& lines) {
    QStringList out;
    for (const fees::FeeLine& l : lines) out << lineText(l);
    return out;
  }
  // What "&Load Pending" lists (the fees prepared and listed in one read),
  // checked twice against each list read alone: as the fees then stand (the
  // press wrote what it showed), and after the processing run alone (it
  // finds nothing left to change). The lists must match field for field.
  fees::FeeLists loadPending(fees::FeeListSettings s = {true, true}) {
    const fees::FeeLists lists = fees::processAndLoadFeeLists(c(), s);
    for (const char* when : {"as the press left them", "after the processing alone"}) {
      if (QByteArray(when).startsWith("after")) fees::processPendingFees(c());
      for (int source : {fees::CashSource, fees::CompanySource, fees::PhicSource}) {
        const QStringList alone = linesText(fees::loadPendingFees(c(), source, s));
        if (linesText(lists.pending[source]) != alone)
          QTest::qFail(qPrintable(QStringLiteral("\"&Load Pending\" listed source %1 as\n%2\nthe list read %3 as\n%4")
                                      .arg(source)
                                      .arg(linesText(lists.pending[source]).join(u'\n'), QLatin1String(when),
                                           alone.join(u'\n'))),
                       __FILE__, __LINE__);
      }
      const QStringList incompleteAlone = linesText(fees::loadIncompleteFees(c(), s));
      if (linesText(lists.incomplete) != incompleteAlone)
        QTest::qFail(qPrintable(QStringLiteral("\"&Load Pending\" listed the incomplete fees as\n%1\nthe list read "
                                               "%2 as\n%3")
                                    .arg(linesText(lists.incomplete).join(u'\n'), QLatin1String(when),
                                         incompleteAlone.join(u'\n'))),
                     __FILE__, __LINE__);
    }
    return lists;
  }
  // The pending fees of a source, as "&Load Pending" lists them.
  QList<fees::FeeLine> pending(int source, fees::FeeListSettings s = {true, true}) {
    return loadPending(s).pending[source];
  }
  // The fees of one payee among them.
  QList<fees::FeeLine> pendingOf(int source, const QString& vendor, fees::FeeListSettings s = {true, true}) {
    QList<fees::FeeLine> out;
    for (const fees::FeeLine& l : pending(source, s))
      if (l.vendorID == vendor) out << l;
    return out;
  }
  // The incomplete fees, as "&Load Pending" lists them.
  QList<fees::FeeLine> incomplete(fees::FeeListSettings s = {true, true}) { return loadPending(s).incomplete; }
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
