/*
 * Makes a demo database the program's global connection and builds the lines and batch entries
 * that journal tests work with. The fixture comes first, with extra SQL if a test needs it;
 * entries are then assembled from lines, and a thrown refusal or error becomes text to compare.
 * The connection and app settings are shared globals, so two fixtures alive at once would
 * overwrite each other's.
 */
#pragma once
#include <QString>

#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

// The journal tests' fixture: the demo hospital (its payables account 2010,
// departments on 6110, one batch in each book) as the program's connection.
namespace orv::test::journal {

inline void run(db::Connection& c, const QString& statements) {
  // Splits at every semicolon, even one inside a quoted literal, so setup values must not contain
  // any.
  for (const QString& s : statements.split(u';', Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) c.Execute(s);
}

inline QString parameter(const char* code, const char* value) {
  return QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('%1', '%2', '');")
      .arg(QString::fromLatin1(code), QString::fromLatin1(value));
}

struct Fixture {
  TestDatabase db{TestDatabase::Demo};
  explicit Fixture(const QString& setup = QString()) {
    db::setDBConnection(&db.conn());
    run(db.conn(), setup);
    app::APAcct = QStringLiteral("2010");
    app::BatchNumber.clear();
    app::UserCode = QStringLiteral("E0002");
    // Comes after the setup SQL so that parameter rows inserted there exist when the parameters
    // load.
    app::Parameters().LoadParameters();
  }
  // The body runs before the db member is destroyed, so the global pointer never outlives its
  // connection.
  ~Fixture() { db::setDBConnection(nullptr); }
  db::Connection& c() { return db.conn(); }
  QVariant scalar(const QString& sql, const db::Params& p = {}) { return db.conn().Scalar(sql, p); }
  int count(const QString& sql, const db::Params& p = {}) { return scalar(sql, p).toInt(); }
  // An approved-or-not AP voucher of S0001 for the amount, on the day.
  void apVoucher(const QString& voucher, int amount, const QDate& day) {
    // Period follows from the day: 5 March 2024 gives 202403.
    db.conn().Execute(QStringLiteral("INSERT INTO AP (Voucher, VendorID, VoucherDate, Amount, Period, Trade) "
                                     "VALUES (?, 'S0001', ?, ?, ?, 1)"),
                      db::Params{voucher, day, db::Params::money(Currency(amount)), day.toString(QStringLiteral("yyyyMM"))});
  }
};

inline database::BatchLine line(const char* code, const char* debit, const char* credit, const char* dept = "",
                                const char* voucher = "") {
  database::BatchLine l;
  l.code = QString::fromLatin1(code);
  l.dept = QString::fromLatin1(dept);
  l.description = QStringLiteral("Line on ") + l.code;
  l.debit = Currency::parse(QString::fromLatin1(debit));
  l.credit = Currency::parse(QString::fromLatin1(credit));
  // Only account 2010, the fixture's APAcct, makes a payables line, and only such a line gets
  // vendor S0001.
  l.isPayables = l.code == QLatin1String("2010");
  l.voucher = QString::fromLatin1(voucher);
  l.subCode = l.isPayables ? QStringLiteral("S0001") : QString();
  return l;
}

inline books::journal::BatchEntry entry(const char* book, const QDate& date, QList<database::BatchLine> lines) {
  books::journal::BatchEntry e;
  e.book = QString::fromLatin1(book);
  e.batchDate = date;
  e.batchType = e.book;
  // The quote, semicolon and comment marker would break any SQL that pasted this text in unbound.
  e.particular = QStringLiteral("Particulars of O'Brien; DROP TABLE JV --");
  e.userCode = QStringLiteral("E0002");
  e.lines = std::move(lines);
  return e;
}

// The refusal or error a call raises; "" when it succeeds.
template <class F>
QString failureOf(F&& f) {
  // Exceptions of other types pass through to the caller.
  try {
    f();
  } catch (const books::journal::BatchRefusal& r) {
    return r.text;
  } catch (const AppError& e) {
    return e.description();
  }
  return QString();
}

}  // namespace orv::test::journal
