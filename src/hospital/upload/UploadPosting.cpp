#include "hospital/upload/UploadPosting.h"

#include "hospital/upload/ChargeGaps.h"

#include "app/modNumbering.h"
#include "app/module1.h"
#include "books/journal/data/JournalBatches.h"
#include "database/Periods.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"

#include <QSet>

namespace orv::hospital::upload {

namespace {

const database::UploadKind& kindOf(int kind) {
  const database::UploadKind* k = database::uploadKind(kind);
  if (!k) throw UploadRefusal{QStringLiteral("Upload kind %1 is not offered.").arg(kind)};
  return *k;
}

// A refusal a procedure raised is told to the user; any other error stays
// an error.
[[noreturn]] void rethrowUploadError(const AppError& e) {
  if (e.isRefusal()) throw UploadRefusal{e.description()};
  throw e;
}

// "<code> (<what lacks a link>)" of the first missing code.
QString firstMissing(const db::Recordset& rows) {
  const QString code = rows.Text(QStringLiteral("Code"));
  const QString what = rows.Text(QStringLiteral("Description"));
  return QStringLiteral("Hospital code %1 has no account link: %2. Link it, then retrieve the day again.")
      .arg(code.isEmpty() ? QStringLiteral("(none)") : code, what);
}

// A retrieval replaces its kind's staged lines. On PostgreSQL the lines it
// deleted stay in the staged table until the server's own vacuum comes round
// (a minute apart at best), and every read of the table walks them: a clerk
// catching up a week retrieves and posts day after day well within that
// minute, each day slower than the one before. The table is vacuumed once the
// retrieval has committed (never inside a transaction, which it cannot be);
// it is housekeeping, so its failure does not fail the retrieval.
void vacuumStagedLines(db::Connection& c) {
  if (!c.isPostgres() || c.TransactionLevel() > 0) return;
  try {
    c.Execute(QStringLiteral("VACUUM tbUploadData"));
  } catch (const AppError&) {
  }
}

}  // namespace

QVariantList uploadCallArgs(const database::UploadKind& k, const QDate& day, const QString& mode, const QString& user) {
  const QString d = dates::isoDate(day);
  using A = database::UploadArgs;
  switch (k.args) {
    case A::DayDayAR: return {d, d, app::ARAcct.trimmed(), user};
    case A::Day: return {d, user};
    case A::DayCRB: return {d, app::CRBAcct.trimmed(), user};
    case A::DayEmptyY: return {d, QString(), QStringLiteral("Y"), user};
    case A::DayEmptyN: return {d, QString(), QStringLiteral("N"), user};
    case A::DayEmpty: return {d, QString()};  // its two-argument form: both kinds of issuance
    case A::Month: return {dates::period(day), user};
    case A::DayMode: return {d, mode, user};
  }
  return {d, user};
}

void extractUploadDay(db::Connection& c, int kind, const QDate& day, const QString& mode, const QString& user) {
  const database::UploadKind& k = kindOf(kind);
  try {
    c.Call(k.Procedure(), uploadCallArgs(k, day, mode, user));
  } catch (const AppError& e) {
    rethrowUploadError(e);
  }
  vacuumStagedLines(c);
}

db::Recordset missingCodes(db::Connection& c, int kind, const QDate& day) {
  const database::UploadKind* k = database::uploadKind(kind);
  if (!k) return c.Call(QStringLiteral("sp_CheckUpload"));
  const QString d = dates::isoDate(day);
  if (k->checkTakesDay) return c.Call(k->Check(), kind == 8 ? QVariantList{d, d} : QVariantList{d});
  if (k->Check() == QLatin1String("sp_CheckUpload")) return c.Call(k->Check(), {QString::number(kind)});
  if (k->Check() == QLatin1String("sp_CheckUpload_WD")) return c.Call(k->Check(), {d, QString::number(kind)});
  return c.Call(k->Check());
}

bool isPosted(db::Connection& c, int kind, const QDate& day) {
  return database::isUploadDayPosted(c, kindOf(kind), day);
}

QString uploadedAsPair(db::Connection& c, int kind, const QDate& day) {
  const database::UploadKind* k = database::uploadKind(kind);
  return k ? database::uploadedAsOverlap(c, *k, day) : QString();
}

QString closedMonth(db::Connection& c, int kind, const QDate& day) {
  const database::UploadKind* k = database::uploadKind(kind);
  if (!k || !day.isValid()) return QString();
  const QString period = dates::period(day);
  return database::isMonthOpen(c, k->Book(), period) ? QString() : database::closedMonthMessage(k->Book(), period);
}

QString missingCodesNote(const db::Recordset& missing) {
  const qsizetype code = missing.FieldNames().indexOf(QStringLiteral("Code"));
  QSet<QString> codes;
  int rows = 0;
  for (const db::Row& r : missing.Rows()) {
    ++rows;
    codes.insert(code < 0 ? QString::number(rows) : r.value(code).toString().trimmed());
  }
  if (codes.isEmpty()) return QString();
  return codes.size() == 1 ? QStringLiteral("1 code has no account: Check missing GL codes lists it.")
                           : QStringLiteral("%1 codes have no account: Check missing GL codes lists them.")
                                 .arg(codes.size());
}

QString chargeNotes(db::Connection& c, int kind, const QDate& day) {
  if (kind != 1 && kind != 19) return QString();
  return chargeGapsMessage(chargeGaps(c, day));
}

QString differenceNote(int kind, const Currency& difference) {
  const QString amount = difference.abs().format(QStringLiteral("#,##0.00"));
  if (amount == QLatin1String("0.00")) return QString();
  const QString note = QStringLiteral("Debits and credits differ by %1").arg(amount);
  return kind == 2 ? note + QStringLiteral(": Check for incomplete data... lists the patients whose bills do not add up.")
                   : note + u'.';
}

QString savedMessage(int kind, const QDate& day, const QString& batch) {
  const database::UploadKind* k = database::uploadKind(kind);
  if (!k) return QStringLiteral("Files were successfully saved.");
  if (batch.isEmpty())
    return QStringLiteral("Files were successfully saved. The day has no lines: no batch was written to the %1 book.")
        .arg(k->Book());
  return QStringLiteral("Files were successfully saved. Posted to the %1 book as batch %2, dated %3.")
      .arg(k->Book(), batch, database::uploadDayText(day));
}

PostedDay postUploadDay(db::Connection& c, const UploadDay& u) {
  const database::UploadKind& k = kindOf(u.kind);
  const QString kind = QString::number(k.kind);
  const QString d = dates::isoDate(u.date);
  PostedDay out;
  try {
    db::Transaction t(c);
    database::lockUploadKind(c, k.staged);
    if (database::isUploadDayPosted(c, k, u.date)) throw UploadRefusal{database::alreadyPostedMessage(u.date)};
    if (u.extract) c.Call(k.Procedure(), uploadCallArgs(k, u.date, u.mode, u.user));
    if (const db::Recordset missing = missingCodes(c, k.kind, u.date); !missing.Eof())
      throw UploadRefusal{firstMissing(missing)};
    // sp_Export_ARCR makes sp_ExportReport's checks first, in this
    // transaction and under this lock: called before it as well, they read
    // the day's staged lines a second time.
    const db::Recordset written = c.Call(QStringLiteral("sp_Export_ARCR"), {kind, d, u.user});
    out.batch = written.Text(QStringLiteral("Batch"));
    out.isNew = written.Bool(QStringLiteral("IsNew"));
    if (!out.batch.isEmpty() && k.Book() == QLatin1String("JV")) {
      out.printed = c.Scalar(QStringLiteral("SELECT PrintJVBatch FROM JV2 WHERE Batch = ?"), db::Params{out.batch})
                        .toString()
                        .trimmed();
      if (out.printed.isEmpty()) {
        QString year, month, series;
        app::BatchNumber = out.batch;
        app::GetNextJvNumber(out.printed, year, month, series, QString(), dates::period(u.date), u.date, c);
        c.Call(QStringLiteral("sp_Insert_JV2"), {out.batch, out.printed, QString(), year, month, series});
      }
    }
    c.Call(QStringLiteral("Reports..spUpload_SaveLogFile"), {kind, u.mode, d, u.user});
    t.commit();
  } catch (const AppError& e) {
    rethrowUploadError(e);
  }
  if (u.extract) vacuumStagedLines(c);
  return out;
}

}  // namespace orv::hospital::upload
