// The procedures that copy the hospital's doctors' fees into the pending
// fee transactions (PFVoucherDetails) and list them.
//
// A retrieved fee is one row, keyed for the hospital by (ReceiptNum,
// DoctorID, TransType): retrieving its day or range again updates a
// pending row in place (its ReceiptDate and SeqNo, the list's key, stay),
// adds the new fees, and removes the pending fees of the same kind the
// hospital no longer reports. A fee on a voucher is never touched. A
// retrieval runs in one transaction, holding the day (the PHIC retrieval)
// until it commits: sp_Retrieve_PFVoucherDetails does it whole, set-based;
// one by one, sp_Init_… marks the pending rows unseen (RowNo 0), each
// sp_Insert_PFVoucherDetails marks its row seen, and
// sp_Close_PFVoucherDetails removes what stayed unseen.
#include "hospital/fees/data/FeesData.h"

#include <algorithm>

#include "database/Periods.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/StoredText.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

// A fee on no voucher (hand-entered receipts carry no kind and are never
// retrieved).
const QString kFeePending = QStringLiteral("(PFVoucher IS NULL OR PFVoucher = '') AND TransType IS NOT NULL");
// A code's folded text as PostgreSQL's folded indexes key it (schema step
// 2004): compared as bytes, several times cheaper than the case-blind text.
QString foldedCode(const QString& column) { return QStringLiteral("(lower(CAST(%1 AS text)) COLLATE \"C\")").arg(column); }
// Two codes compared without regard to case, cheaply where they are the
// same text: on PostgreSQL the case-blind comparison folds both sides (two
// copies a comparison), asked only where their bytes differ.
QString sameCodeSql(const db::Connection& c, const QString& a, const QString& b) {
  return c.isPostgres() ? QStringLiteral("(CAST(%1 AS text) = CAST(%2 AS text) OR %1 = %2)").arg(a, b)
                        : QStringLiteral("%1 = %2").arg(a, b);
}
QString codeDiffersSql(const db::Connection& c, const QString& a, const QString& b) {
  return c.isPostgres()
             ? QStringLiteral("(CAST(%1 AS text) IS DISTINCT FROM CAST(%2 AS text) AND %1 IS DISTINCT FROM %2)").arg(a, b)
             : QStringLiteral("%1 IS NOT %2").arg(a, b);
}

QDate feeDateArg(const char* procedure, const QVariantList& args, int i) {
  const QDate d = dateOrNull(procedure, db::arg(args, i));
  if (!d.isValid()) refuse(procedure, QStringLiteral("The date is required."));
  return d;
}

}  // namespace

// Holds a day's (or the PHIC) retrieval until the caller commits, so that
// two retrievals of one day run one after the other. SQLite's write
// transaction already runs alone.
void holdFeeRetrieval(Connection& c, const QString& what) {
  if (c.isPostgres() && c.TransactionLevel() > 0)
    c.Execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('PFRETRIEVE'), hashtext(CAST(? AS text)))"),
              Params{what});
}

void holdFeeRetrievalDays(Connection& c, const QDate& from, const QDate& to) {
  if (!c.isPostgres() || c.TransactionLevel() == 0 || !from.isValid() || !to.isValid() || to < from) return;
  // One statement, the days taken in the order of the series; each day's
  // key is its ISO date's, as holdFeeRetrieval takes it.
  c.Execute(QStringLiteral("SELECT COUNT(pg_advisory_xact_lock(hashtext('PFRETRIEVE'), "
                           "hashtext(to_char(CAST(? AS date) + g.n, 'YYYY-MM-DD')))) "
                           "FROM generate_series(0, CAST(? AS integer)) AS g(n)"),
            Params{from, from.daysTo(to)});
}

void holdFeeReceipts(Connection& c, const QStringList& orNos) {
  if (!c.isPostgres() || c.TransactionLevel() == 0) return;
  QStringList receipts;
  for (const QString& orNo : orNos)
    if (const QString r = orNo.trimmed().toLower(); !r.isEmpty() && !receipts.contains(r)) receipts << r;
  std::sort(receipts.begin(), receipts.end());
  // A thousand a statement, taken in the order of the list (a voucher's
  // fees in one).
  constexpr int kBatch = 1000;
  for (qsizetype from = 0; from < receipts.size(); from += kBatch) {
    const QStringList batch = receipts.mid(from, kBatch);
    Params p;
    QStringList rows;
    for (const QString& r : batch) {
      rows << QStringLiteral("(?)");
      p.add(r);
    }
    c.Execute(QStringLiteral("SELECT COUNT(pg_advisory_xact_lock(hashtext('PFRECEIPT'), hashtext(lower(CAST(v.r AS "
                             "text))))) FROM (VALUES %1) AS v(r)")
                  .arg(rows.join(QStringLiteral(", "))),
              p);
  }
}

QString openFeeSql(const QString& alias) {
  return QStringLiteral("(%1.PFVoucher IS NULL OR %1.PFVoucher = '' OR EXISTS (SELECT 1 FROM AP oa WHERE "
                        "oa.Voucher = %1.PFVoucher AND oa.Cancelled <> 0))")
      .arg(alias);
}

namespace {

// A code as a message shows it: each control character a "?".
QString shownCode(const QString& code) {
  QString out = code.trimmed();
  for (QChar& ch : out)
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = u'?';
  return out;
}

// A code as the tables compare it: without regard to case.
QString codeKey(const QString& code) { return code.toLower(); }

// The kind of a retrieved fee as the clerk names its source.
QString kindName(const QString& kind) {
  if (kind.compare(QLatin1String("PH"), Qt::CaseInsensitive) == 0) return QStringLiteral("PHIC");
  if (kind.compare(QLatin1String("AR"), Qt::CaseInsensitive) == 0) return QStringLiteral("company");
  return QStringLiteral("cash");
}

// "was paid to DOCTOR[ as KIND] on voucher V" of a voucher a check (or
// another document) paid, "is on voucher V (not yet paid) to DOCTOR[ as
// KIND]" of one that waits.
QString onVoucher(bool paid, const QString& doctor, const QString& voucher, const QString& as = QString()) {
  const QString kind = as.isEmpty() ? QString() : QStringLiteral(" as ") + as;
  return paid ? QStringLiteral("was paid to %1%2 on voucher %3").arg(shownCode(doctor), kind, voucher)
              : QStringLiteral("is on voucher %1 (not yet paid) to %2%3").arg(voucher, shownCode(doctor), kind);
}

}  // namespace

FeeHolds::FeeHolds(Connection& c) : periods_(setUpPeriods(c)) {
  for (const QString& p : std::as_const(periods_)) {
    bool ok = false;
    if (const int month = p.toInt(&ok); ok && p.size() == 6) months_.insert(month);
  }
}

FeeHolds::FeeHolds(Connection& c, const QString& receipts, const Params& params) : FeeHolds(c) {
  add(c, receipts, params);
}

void FeeHolds::add(Connection& c, const QString& receipts, const Params& params) {
  // One read: the fees live vouchers hold on the receipts (hand-entered
  // ones with no kind), and the hospital's fees of them, each receipt (k)
  // looked up in each table by its index, never the tables read for the
  // receipts: on PostgreSQL by its folded text (one probe of each table's
  // folded index, compared as bytes), on SQLite by the case-blind indexes
  // from the list of the receipts (IN: a join to it took several times as
  // long).
  const bool pg = c.isPostgres();
  const QString payments =
      pg ? QStringLiteral("FROM k CROSS JOIN LATERAL (SELECT x.* FROM PFVoucherDetails x WHERE %1 = k.Folded) x ")
               .arg(foldedCode(QStringLiteral("x.ReceiptNum")))
         : QStringLiteral("FROM PFVoucherDetails x ");
  const QString reported =
      pg ? QStringLiteral("FROM k CROSS JOIN LATERAL (SELECT h.* FROM BILLING.tbDoctorsFee h WHERE %1 = k.Folded) h")
               .arg(foldedCode(QStringLiteral("h.RefNum")))
         : QStringLiteral("FROM BILLING.tbDoctorsFee h WHERE h.RefNum IN (SELECT r.ReceiptNum FROM r)");
  const QString sql =
      QStringLiteral("WITH r AS (%1)%2 "
                     "SELECT 0 AS Src, x.ReceiptNum, x.DoctorID, COALESCE(x.TransType, '') AS Kind, x.Amount, "
                     "x.PFVoucher, COALESCE(NULLIF(TRIM(xp.PrintVoucher), ''), x.PFVoucher) AS Shown, %3 AS Paid "
                     "%4JOIN AP xa ON xa.Voucher = x.PFVoucher AND COALESCE(xa.Cancelled, 0) = 0 "
                     "LEFT JOIN AP2 xp ON xp.Voucher = x.PFVoucher %5"
                     "UNION ALL SELECT 1, h.RefNum, h.DoctorID, h.TransType, h.Amount, NULL, NULL, 0 %6")
          .arg(receipts,
               pg ? QStringLiteral(", k AS (SELECT DISTINCT %1 AS Folded FROM r)")
                        .arg(foldedCode(QStringLiteral("r.ReceiptNum")))
                  : QString(),
               paidSql(QStringLiteral("x.PFVoucher")), payments,
               pg ? QString() : QStringLiteral("WHERE x.ReceiptNum IN (SELECT r.ReceiptNum FROM r) "), reported);
  for (auto rs = c.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext()) {
    Receipt& r = receipts_[codeKey(rs.Text(1))];
    const Fee fee{rs.Text(2), rs.Text(3).trimmed(), rs.Money(4), rs.Text(5), rs.Text(6).trimmed(), rs.Int(7) != 0};
    (rs.Int(0) == 0 ? r.paid : r.reported) << fee;
  }
  // Hand-entered first, then by voucher: the payment a message names.
  for (Receipt& r : receipts_)
    std::stable_sort(r.paid.begin(), r.paid.end(), [](const Fee& a, const Fee& b) {
      if (a.kind.isEmpty() != b.kind.isEmpty()) return a.kind.isEmpty();
      return a.voucher.compare(b.voucher, Qt::CaseInsensitive) < 0;
    });
}

void FeeHolds::addReceipts(Connection& c, const QStringList& receipts) {
  QStringList distinct;
  QSet<QString> seen;
  for (const QString& r : receipts)
    if (!seen.contains(codeKey(r))) {
      seen.insert(codeKey(r));
      distinct << r;
    }
  constexpr int kBatch = 500;
  for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
    const QStringList batch = distinct.mid(from, kBatch);
    Params p;
    for (const QString& r : batch) p.add(r);
    const QString values = QStringList(batch.size(), QStringLiteral("(?)")).join(QStringLiteral(", "));
    add(c, c.isPostgres()
               ? QStringLiteral("SELECT CAST(v.r AS text) AS ReceiptNum FROM (VALUES %1) AS v(r)").arg(values)
               : QStringLiteral("SELECT column1 AS ReceiptNum FROM (VALUES %1)").arg(values),
        p);
  }
}

QStringList FeeHolds::reasons(const Recordset& rs) const {
  // The columns found once, not by name on every row.
  const int receipt = rs.FieldIndex(QStringLiteral("ReceiptNum")), doctor = rs.FieldIndex(QStringLiteral("DoctorID")),
            kind = rs.FieldIndex(QStringLiteral("TransType")), day = rs.FieldIndex(QStringLiteral("ReceiptDate")),
            amount = rs.FieldIndex(QStringLiteral("Amount")), cancelled = rs.FieldIndex(QStringLiteral("CancelledVoucher"));
  QStringList out;
  out.reserve(rs.RecordCount());
  // A list's fees fall on a few days: each day's text is read as a date once.
  QHash<QString, QDate> days;
  const auto dayOf = [&](const QVariant& v) -> QDate {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString text = v.toString();
    auto at = days.constFind(text);
    if (at == days.constEnd()) at = days.insert(text, dates::parseDate(text));
    return *at;
  };
  for (const db::Row& row : rs.Rows())
    out << reason(Recordset::textOf(row.at(receipt)), Recordset::textOf(row.at(doctor)),
                  Recordset::textOf(row.at(kind)), dayOf(row.at(day)), Currency::fromVariant(row.at(amount), true),
                  Recordset::textOf(row.at(cancelled)));
  return out;
}

QString FeeHolds::reason(const QString& receipt, const QString& doctor, const QString& feeKind, const QDate& day,
                         Currency amount, const QString& cancelledVoucher) const {
  const QString kind = feeKind.trimmed();
  // The fee as a message names it, made only for a message (a list asks
  // of tens of thousands of fees, nearly all of which have nothing to say).
  const auto fee = [&] { return QStringLiteral("Receipt %1 of doctor %2").arg(shownCode(receipt), shownCode(doctor)); };
  if (!text::isStorableCode(receipt))
    return fee() + QStringLiteral(": its receipt number holds a control character; the hospital must correct it.");
  if (!text::isStorableCode(doctor))
    return fee() + QStringLiteral(": its doctor code holds a control character; the hospital must correct it.");
  if (amount <= Currency())
    return fee() + QStringLiteral(" is %1: only a fee above zero is paid.").arg(amount.format(QStringLiteral("#,##0.00")));
  const bool inPeriod = day.isValid() && day.year() >= 1000 && day.year() <= 9999
                            ? months_.contains(day.year() * 100 + day.month())
                            : periods_.contains(dates::period(day));
  if (!inPeriod)
    return fee() + QStringLiteral(" is dated %1. %2").arg(day.toString(QStringLiteral("MM/dd/yyyy")),
                                                        noPeriodMessage(dates::period(day)));
  static const Receipt kNone;
  const auto found = receipts_.isEmpty() ? receipts_.constEnd() : receipts_.constFind(codeKey(receipt));
  // Nothing paid or reported of the receipt: nothing to hold it by.
  if (found == receipts_.constEnd() && cancelledVoucher.trimmed().isEmpty()) return {};
  const Receipt& r = found == receipts_.constEnd() ? kNone : *found;
  const QString doctorKey = codeKey(doctor), kindKey = codeKey(kind);
  const auto sameDoctor = [&](const Fee& f) { return codeKey(f.doctor) == doctorKey; };
  const auto sameKind = [&](const Fee& f) { return codeKey(f.kind) == kindKey; };
  const auto reportedUnder = [&](const Fee& f) {
    return std::any_of(r.reported.cbegin(), r.reported.cend(), [&](const Fee& h) {
      return codeKey(h.doctor) == codeKey(f.doctor) && codeKey(h.kind) == codeKey(f.kind);
    });
  };
  const QString cancelled = cancelledVoucher.trimmed();
  if (!cancelled.isEmpty() && !reportedUnder(Fee{doctor, kind, {}, {}, {}, false}))
    return fee() + QStringLiteral(" was on cancelled voucher %1; the hospital no longer reports it for %2.")
                     .arg(cancelled, shownCode(doctor));
  for (const Fee& p : r.paid)
    if (p.kind.isEmpty() && sameDoctor(p)) return fee() + QStringLiteral(" is already on voucher %1.").arg(p.shown);
  // What the live vouchers pay and the hospital reports of the receipt:
  // under this fee's kind to other doctors, to this fee's doctor under
  // other kinds, and whole. A receipt it no longer reports keeps the listed
  // figure.
  Currency othersPaid, ownPaid, allPaid, reportedKind, reportedOwn, reportedAll, open;
  bool kindReported = false, doctorReported = false;
  const Fee *otherDoctor = nullptr, *otherKind = nullptr, *moved = nullptr;
  for (const Fee& p : r.paid) {
    if (p.kind.isEmpty()) continue;
    allPaid += p.amount;
    if (sameKind(p) && !sameDoctor(p)) {
      othersPaid += p.amount;
      if (!otherDoctor) otherDoctor = &p;
    } else if (!sameKind(p) && sameDoctor(p)) {
      ownPaid += p.amount;
      if (!otherKind || (reportedUnder(*otherKind) && !reportedUnder(p))) otherKind = &p;
    } else if (!sameKind(p) && !sameDoctor(p) && !moved && !reportedUnder(p)) {
      moved = &p;
    }
  }
  for (const Fee& h : r.reported) {
    reportedAll += h.amount;
    if (sameKind(h)) {
      kindReported = true;
      reportedKind += h.amount;
    }
    if (sameDoctor(h)) {
      doctorReported = true;
      reportedOwn += h.amount;
    }
    if (std::none_of(r.paid.cbegin(), r.paid.cend(), [&](const Fee& p) {
          return codeKey(p.doctor) == codeKey(h.doctor) && codeKey(p.kind) == codeKey(h.kind);
        }))
      open += h.amount;
  }
  // Under its kind, paid to another doctor (re-coded, merged), or lowered
  // after it was listed.
  if (kindReported && othersPaid + amount > reportedKind) {
    if (!otherDoctor)
      return fee() + QStringLiteral(" is pending for %1; the hospital now reports %2: retrieve the doctors' fees again.")
                       .arg(amount.format(QStringLiteral("#,##0.00")),
                            (reportedKind - othersPaid).format(QStringLiteral("#,##0.00")));
    return QStringLiteral("Receipt %1 %2; the hospital now reports it for %3.")
        .arg(shownCode(receipt), onVoucher(otherDoctor->paid, otherDoctor->doctor, otherDoctor->shown),
             shownCode(doctor));
  }
  // Reported now for other doctors only (re-coded, merged away before it
  // was paid): paying it here would pay a doctor the hospital no longer
  // names for it.
  if (!r.reported.isEmpty() && !doctorReported) {
    const Fee& now = r.reported.first();
    return fee() + QStringLiteral(" is pending; the hospital now reports it for %1: retrieve the doctors' fees again.")
                     .arg(shownCode(now.doctor));
  }
  if (!kindReported) return {};
  // Paid to its doctor under another kind, which the hospital changed.
  if (otherKind && doctorReported && ownPaid + amount > reportedOwn)
    return QStringLiteral("Receipt %1 %2; the hospital now reports it as %3.")
        .arg(shownCode(receipt), onVoucher(otherKind->paid, otherKind->doctor, otherKind->shown, kindName(otherKind->kind)),
             kindName(kind));
  // Paid to another doctor under another kind, which the hospital no longer
  // reports: while the receipt's payments and its fees no voucher pays come
  // to more than the hospital reports of it, each of those fees is held.
  if (moved && allPaid + open > reportedAll)
    return QStringLiteral("Receipt %1 %2; the hospital now reports it as %3 for %4.")
        .arg(shownCode(receipt), onVoucher(moved->paid, moved->doctor, moved->shown, kindName(moved->kind)),
             kindName(kind), shownCode(doctor));
  return {};
}

Currency FeeHolds::reportedFor(const QString& receipt, const QString& doctor) const {
  Currency sum;
  if (const auto r = receipts_.constFind(codeKey(receipt)); r != receipts_.constEnd())
    for (const Fee& h : r->reported)
      if (codeKey(h.doctor) == codeKey(doctor)) sum += h.amount;
  return sum;
}

Currency FeeHolds::paidElsewhere(const QString& receipt, const QString& doctor, const QString& voucher) const {
  Currency sum;
  if (const auto r = receipts_.constFind(codeKey(receipt)); r != receipts_.constEnd())
    for (const Fee& p : r->paid)
      if (codeKey(p.doctor) == codeKey(doctor) && codeKey(p.voucher) != codeKey(voucher)) sum += p.amount;
  return sum;
}

QSet<QString> setUpPeriods(Connection& c) {
  QSet<QString> out;
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Period FROM PERIODS")); !rs.Eof(); rs.MoveNext())
    out.insert(rs.Text(0).trimmed());
  return out;
}

namespace {

// sp_Init_PFVoucherDetails(date, 'Y'): holds the day and marks its pending
// cash and company fees unseen. Deletes nothing.
Recordset spInitPFVoucherDetails(Connection& c, const QVariantList& args) {
  const QDate day = feeDateArg("sp_Init_PFVoucherDetails", args, 0);
  holdFeeRetrieval(c, day.toString(Qt::ISODate));
  c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET RowNo = 0 WHERE ReceiptDate = ? AND TransType <> 'PH' AND ") +
                kFeePending,
            Params{day});
  return {};
}

// sp_Init_PFVoucherDetails_PHIC([start, end]): holds the PHIC retrieval,
// then the days of the range (whose numbers its fees draw), and marks the
// pending PHIC fees of the range unseen. Deletes nothing.
Recordset spInitPFVoucherDetailsPhic(Connection& c, const QVariantList& args) {
  holdFeeRetrieval(c, QStringLiteral("PH"));
  const QDate from = dateOrNull("sp_Init_PFVoucherDetails_PHIC", db::arg(args, 0));
  const QDate to = dateOrNull("sp_Init_PFVoucherDetails_PHIC", db::arg(args, 1));
  holdFeeRetrievalDays(c, from, to);
  if (from.isValid() && to.isValid())
    c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET RowNo = 0 WHERE TransType = 'PH' AND ReceiptDate BETWEEN ? "
                             "AND ? AND ") +
                  kFeePending,
              Params{from, to});
  return {};
}

// sp_Close_PFVoucherDetails(start, end, 'Y' | 'PH'): removes the pending
// fees of the range and kind that the retrieval did not see again.
Recordset spClosePFVoucherDetails(Connection& c, const QVariantList& args) {
  const QDate from = feeDateArg("sp_Close_PFVoucherDetails", args, 0);
  const QDate to = feeDateArg("sp_Close_PFVoucherDetails", args, 1);
  const bool phic = codeArg(args, 2) == QLatin1String("PH");
  c.Execute(QStringLiteral("DELETE FROM PFVoucherDetails WHERE RowNo = 0 AND ReceiptDate BETWEEN ? AND ? AND %1 AND ")
                    .arg(phic ? QStringLiteral("TransType = 'PH'") : QStringLiteral("TransType <> 'PH'")) +
                kFeePending,
            Params{from, to});
  return {};
}

// The report's columns; the rates as stored, fractions in millionths.
const QString kDoctorsReportColumns = QStringLiteral(
    "f.RefNum AS RefNum, f.Company AS Company, f.IDNum AS IDNum, f.Patient AS Patient, f.Amount AS Amount, "
    "f.Withheld AS Withheld, f.DoctorID AS DoctorID, f.TransType AS TransType, f.TaxRate AS TaxRate, "
    "f.VatRate AS VatRate, f.SC AS SC, f.Handling AS Handling");
// A fee the pending table holds on a voucher is not reported again. Read
// as a value, fee by fee through the fees' unique index (one row at most):
// as NOT EXISTS, PostgreSQL may join the report to every fee ever put on a
// voucher.
const QString kNotOnVoucher = QStringLiteral(
    "COALESCE((SELECT d.PFVoucher FROM PFVoucherDetails d WHERE d.ReceiptNum = f.RefNum AND d.DoctorID = f.DoctorID "
    "AND d.TransType = f.TransType), '') = ''");

// sp_LoadDoctorsReport(start, end, '', 'Y'): the hospital's cash and
// company fees of the days, by TransDate.
Recordset spLoadDoctorsReport(Connection& c, const QVariantList& args) {
  const QDate from = feeDateArg("sp_LoadDoctorsReport", args, 0);
  QDate to = dateOrNull("sp_LoadDoctorsReport", db::arg(args, 1));
  if (!to.isValid()) to = from;
  return c.OpenRecordset(QStringLiteral("SELECT %1, %3 AS TransDate FROM BILLING.tbDoctorsFee f "
                                        "WHERE %4 AND f.TransType <> 'PH' AND %2 "
                                        "ORDER BY f.TransDate, f.RefNum, f.DoctorID, f.TransType")
                             .arg(kDoctorsReportColumns, kNotOnVoucher, dayOfSql(c, QStringLiteral("f.TransDate")),
                                  withinDaysSql(QStringLiteral("f.TransDate"))),
                         dayBounds(from, to));
}

// sp_LoadDoctorsReportPhic(start, end): the fees paid through PHIC whose
// official receipt (ORDate) falls in the range.
Recordset spLoadDoctorsReportPhic(Connection& c, const QVariantList& args) {
  const QDate from = feeDateArg("sp_LoadDoctorsReportPhic", args, 0);
  const QDate to = feeDateArg("sp_LoadDoctorsReportPhic", args, 1);
  return c.OpenRecordset(QStringLiteral("SELECT %1, %3 AS ORDate, f.ID AS ID FROM BILLING.tbDoctorsFee f "
                                        "WHERE f.TransType = 'PH' AND %4 AND %2 "
                                        "ORDER BY f.ORDate, f.RefNum, f.DoctorID")
                             .arg(kDoctorsReportColumns, kNotOnVoucher, dayOfSql(c, QStringLiteral("f.ORDate")),
                                  withinDaysSql(QStringLiteral("f.ORDate"))),
                         dayBounds(from, to));
}

// sp_Insert_PFVoucherDetails(RefNum, date, '', DoctorID, Company, IDNum,
// Patient, Amount, Withheld, DrShare, row number, TransType, TaxRate,
// VatRate, SC, Handling, ID): one retrieved fee (see above). The rates are
// fractions, the amounts amounts; a fee without an amount is refused.
Recordset spInsertPFVoucherDetails(Connection& c, const QVariantList& args) {
  const char* self = "sp_Insert_PFVoucherDetails";
  const QString refNum = codeArg(args, 0);
  const QDate day = feeDateArg(self, args, 1);
  const QString doctor = codeArg(args, 3);
  const QString kind = codeArg(args, 11);
  if (refNum.isEmpty() || doctor.isEmpty())
    refuse(self, QStringLiteral("A doctor's fee needs its receipt and its doctor."));
  const QVariant amountArg = db::arg(args, 7);
  if (!amountArg.isValid() || amountArg.isNull() ||
      (amountArg.typeId() == QMetaType::QString && amountArg.toString().trimmed().isEmpty()))
    refuse(self, QStringLiteral("The fee of receipt %1 of doctor %2 has no amount.").arg(refNum, doctor));
  const Currency amount = moneyOf(self, db::arg(args, 7));
  const Currency withheld = moneyOf(self, db::arg(args, 8));
  const Currency share = moneyOf(self, db::arg(args, 9));
  const qint64 rowNo = intOf(self, db::arg(args, 10));
  const qint64 taxRate = feeRateArg(self, db::arg(args, 12));
  const qint64 vatRate = feeRateArg(self, db::arg(args, 13));
  const Currency handling = moneyOf(self, db::arg(args, 15));
  const QString phicID = codeArg(args, 16);
  const QVariant id = phicID.isEmpty() ? QVariant() : QVariant(phicID);

  const auto stored = c.OpenRecordset(
      QStringLiteral("SELECT ReceiptDate, SeqNo, COALESCE(PFVoucher, '') AS PFVoucher FROM PFVoucherDetails "
                     "WHERE ReceiptNum = ? AND DoctorID = ? AND TransType = ?"),
      Params{refNum, doctor, kind});
  const Params values{text::singleLine(textArg(args, 4)), codeArg(args, 5), text::singleLine(textArg(args, 6)),
                      Params::money(amount),
                      Params::money(withheld), Params::money(share), rowNo, taxRate, vatRate, codeArg(args, 14),
                      Params::money(handling), id};
  if (!stored.Eof()) {
    if (!stored.Text(QStringLiteral("PFVoucher")).trimmed().isEmpty()) return {};
    // A fee the hospital moved to another date moves with it, under the
    // next number of that date, so that its old date's retrieval no longer
    // counts it as gone.
    Params p = values;
    p.add(day).add(day).add(day);
    p.add(stored.Value(QStringLiteral("ReceiptDate"))).add(stored.Value(QStringLiteral("SeqNo")));
    c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET Company = ?, IDNum = ?, Patient = ?, Amount = ?, Tax = ?, "
                             "DrShare = ?, RowNo = ?, TaxRate = ?, VatRate = ?, SC_PWD = ?, Handling = ?, PHICID = ?, "
                             "SeqNo = CASE WHEN ReceiptDate = ? THEN SeqNo ELSE (SELECT COALESCE(MAX(s.SeqNo), 0) + 1 "
                             "FROM PFVoucherDetails s WHERE s.ReceiptDate = ?) END, ReceiptDate = ? "
                             "WHERE ReceiptDate = ? AND SeqNo = ?"),
              p);
    return {};
  }
  Params p = values;
  p.add(refNum).add(doctor).add(kind).add(day).add(day);
  c.Execute(QStringLiteral(
                "INSERT INTO PFVoucherDetails (Company, IDNum, Patient, Amount, Tax, DrShare, RowNo, TaxRate, VatRate, "
                "SC_PWD, Handling, PHICID, ReceiptNum, DoctorID, TransType, ReceiptDate, SeqNo) "
                "SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, COALESCE(MAX(SeqNo), 0) + 1 "
                "FROM PFVoucherDetails WHERE ReceiptDate = ?"),
            p);
  return {};
}

// The doctors' report of a day ('Y', by TransDate) or of the PHIC range
// ('PH', by ORDate), each fee with the row the pending table holds of it
// (PendDate, PendSeq, the voucher it is on: OnVoucher, and the amount there:
// OnAmount). `range` selects the rows.
//
// The fee's row is found by the fees' unique index, one probe a fee (on
// PostgreSQL a lateral read of the receipt's fees by its folded text, which
// the planner cannot turn into a hash of every fee ever retrieved); every
// later statement reaches the pending
// rows by their own key, cheaper to compare than the case-blind keys.
QString feeReportSource(const Connection& c, bool phic, const QString& range) {
  const QString feeRow =
      c.isPostgres()
          ? QStringLiteral("LEFT JOIN LATERAL (SELECT d.ReceiptDate, d.SeqNo, d.PFVoucher, d.Amount FROM "
                           "PFVoucherDetails d WHERE %1 = %2 AND d.ReceiptNum = f.RefNum AND d.DoctorID = f.DoctorID "
                           "AND d.TransType = f.TransType LIMIT 1) d ON TRUE")
                .arg(foldedCode(QStringLiteral("d.ReceiptNum")), foldedCode(QStringLiteral("f.RefNum")))
          : QStringLiteral("LEFT JOIN PFVoucherDetails d ON d.ReceiptNum = f.RefNum AND d.DoctorID = f.DoctorID "
                           "AND d.TransType = f.TransType");
  return QStringLiteral("SELECT f.*, d.ReceiptDate AS PendDate, d.SeqNo AS PendSeq, d.PFVoucher AS OnVoucher, "
                        "d.Amount AS OnAmount FROM BILLING.tbDoctorsFee f %1 WHERE %2 AND %3")
      .arg(feeRow, range.arg(phic ? QStringLiteral("f.ORDate") : QStringLiteral("f.TransDate")),
           phic ? QStringLiteral("f.TransType = 'PH'") : QStringLiteral("f.TransType <> 'PH'"));
}

// The report's fees (f, of feeReportSource) as the pending rows take them:
// the date each fee is pending under (Day), its number in the report's order
// (RowNo), Null texts, rates and amounts as '' and 0, and the key of the
// fee's pending row when it has one (PendDate, PendSeq). A fee on a voucher
// is left out.
QString feeReportRows(const Connection& c, bool phic) {
  return QStringLiteral(
             "SELECT %3 AS Day, f.RefNum AS RefNum, f.DoctorID AS DoctorID, f.TransType AS TransType, "
             "COALESCE(f.Company, '') AS Company, COALESCE(TRIM(f.IDNum), '') AS IDNum, "
             "COALESCE(f.Patient, '') AS Patient, f.Amount AS Amount, COALESCE(f.Withheld, 0) AS Withheld, "
             "COALESCE(f.TaxRate, 0) AS TaxRate, COALESCE(f.VatRate, 0) AS VatRate, COALESCE(TRIM(f.SC), '') AS SC, "
             "COALESCE(f.Handling, 0) AS Handling, %2 AS PHICID, "
             "ROW_NUMBER() OVER (ORDER BY f.%1, f.RefNum, f.DoctorID, f.TransType) AS RowNo, "
             "f.PendDate AS PendDate, f.PendSeq AS PendSeq FROM f WHERE COALESCE(f.OnVoucher, '') = ''")
      .arg(phic ? QStringLiteral("ORDate") : QStringLiteral("TransDate"),
           phic ? QStringLiteral("NULLIF(TRIM(f.ID), '')") : QStringLiteral("CAST(NULL AS VARCHAR(20))"),
           dayOfSql(c, phic ? QStringLiteral("f.ORDate") : QStringLiteral("f.TransDate")));
}

// The last number of each date of the range, for the rows a retrieval adds
// to a date.
const QString kLastSeqOfDates = QStringLiteral(
    "LEFT JOIN (SELECT ReceiptDate, MAX(SeqNo) AS LastSeq FROM PFVoucherDetails WHERE ReceiptDate BETWEEN ? AND ? "
    "GROUP BY ReceiptDate) m ON m.ReceiptDate = r.Day ");

// sp_Retrieve_PFVoucherDetails(start, end, 'Y' | 'PH'): the whole
// retrieval of a day (or the PHIC range) in place of sp_Init_…, the
// inserts and sp_Close_…: holds the day (the PHIC retrieval) as sp_Init_…
// does, writes the doctors' report at once, and removes the pending fees of
// the range and kind the report no longer holds. A pending fee takes the
// report's values in place (moved to its new date, under that date's next
// number, when the hospital moved it), a new fee is added after its date's
// fees in the report's order; a fee on a voucher is never touched. Answers
// the report's rows (Retrieved). A fee without an amount, receipt or doctor
// is refused before anything is written.
//
// The report is read once into a table of the connection's own
// (FeeReport) with the key of each fee's pending row: the rows just
// retrieved are unknown to the planner's statistics, and a join it guessed
// at one row would read the whole report again for each pending fee.
Recordset spRetrievePFVoucherDetails(Connection& c, const QVariantList& args) {
  const char* self = "sp_Retrieve_PFVoucherDetails";
  const QDate from = feeDateArg(self, args, 0);
  const QDate to = feeDateArg(self, args, 1);
  const bool phic = codeArg(args, 2) == QLatin1String("PH");
  const Params range{from, to};
  // The PHIC retrieval holds its own run first, then (as a day's does) each
  // day whose numbers it draws, in date order, as every writer of a day's
  // numbers takes them.
  if (phic) holdFeeRetrieval(c, QStringLiteral("PH"));
  holdFeeRetrievalDays(c, from, to);

  c.Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS FeeReport AS WITH f AS (%1) %2")
                .arg(feeReportSource(c, true, QStringLiteral("%1 IS NULL AND 1 = 0")), feeReportRows(c, true)));
  c.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_FeeReport_pending ON FeeReport (PendDate, PendSeq)"));
  if (c.isPostgres()) {
    // A few large statements: compiling them costs more than it saves, and
    // the report's sort fits in memory. The table of a connection is never
    // vacuumed: it is emptied whole.
    c.Execute(QStringLiteral("SET LOCAL jit = off"));
    c.Execute(QStringLiteral("SET LOCAL work_mem = '64MB'"));
    c.Execute(QStringLiteral("TRUNCATE FeeReport"));
  } else {
    c.Execute(QStringLiteral("DELETE FROM FeeReport"));
  }
  // The paid fees of the range and kind whose amount the hospital has
  // changed since, noted for the incomplete fees: on PostgreSQL found in the
  // same read of the report (its fees' rows probed once), on SQLite after.
  const QString kindOf = phic ? QStringLiteral("TransType = 'PH'") : QStringLiteral("TransType <> 'PH'");
  c.Execute(QStringLiteral("DELETE FROM PFFeeNotice WHERE ReceiptDate BETWEEN ? AND ? AND ") + kindOf, range);
  const QString noticed = QStringLiteral(
      "INSERT INTO PFFeeNotice (ReceiptNum, DoctorID, TransType, ReceiptDate) SELECT f.RefNum, f.DoctorID, "
      "f.TransType, %1 FROM f JOIN AP a ON a.Voucher = f.OnVoucher AND COALESCE(a.Cancelled, 0) = 0 WHERE "
      "f.OnAmount <> f.Amount AND NOT EXISTS (SELECT 1 FROM PFFeeNotice n WHERE n.ReceiptNum = f.RefNum AND "
      "n.DoctorID = f.DoctorID AND n.TransType = f.TransType)")
                              .arg(dayOfSql(c, phic ? QStringLiteral("f.ORDate") : QStringLiteral("f.TransDate")));
  // The paid fees of the range and kind whose receipt the hospital no
  // longer reports at all (renumbered, or taken away): noted, never matched
  // to a receipt that may stand in its place. A few a day at most: the fees
  // of the range on a voucher are read first by their day's key (taken
  // whole on PostgreSQL, whose statistics count the pending ones among
  // millions on vouchers poorly; on SQLite CROSS JOIN keeps them first),
  // then each live one's receipt probed in the hospital's fees (on
  // PostgreSQL by its folded text).
  const bool pg = c.isPostgres();
  c.Execute(QStringLiteral("WITH p AS %1(SELECT d.ReceiptNum, d.DoctorID, d.TransType, d.ReceiptDate, d.PFVoucher FROM "
                           "PFVoucherDetails d WHERE d.ReceiptDate BETWEEN ? AND ? AND d.%2 AND d.PFVoucher IS NOT NULL "
                           "AND d.PFVoucher <> '') INSERT INTO PFFeeNotice (ReceiptNum, DoctorID, TransType, "
                           "ReceiptDate) SELECT p.ReceiptNum, p.DoctorID, p.TransType, p.ReceiptDate FROM p %3 AP a ON "
                           "a.Voucher = p.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 WHERE NOT EXISTS (SELECT 1 FROM "
                           "BILLING.tbDoctorsFee h WHERE %4) AND NOT EXISTS (SELECT 1 FROM PFFeeNotice n WHERE "
                           "n.ReceiptNum = p.ReceiptNum AND n.DoctorID = p.DoctorID AND n.TransType = p.TransType)")
                .arg(pg ? QStringLiteral("MATERIALIZED ") : QString(), kindOf,
                     pg ? QStringLiteral("JOIN") : QStringLiteral("CROSS JOIN"),
                     pg ? QStringLiteral("%1 = %2").arg(foldedCode(QStringLiteral("h.RefNum")),
                                                        foldedCode(QStringLiteral("p.ReceiptNum")))
                        : QStringLiteral("h.RefNum = p.ReceiptNum")),
            range);
  const QString source = feeReportSource(c, phic, withinDaysSql(QStringLiteral("%1")));
  if (c.isPostgres()) {
    c.Execute(QStringLiteral("WITH f AS MATERIALIZED (%1), noticed AS (%2) INSERT INTO FeeReport %3")
                  .arg(source, noticed, feeReportRows(c, phic)),
              dayBounds(from, to));
  } else {
    c.Execute(QStringLiteral("INSERT INTO FeeReport WITH f AS (%1) %2").arg(source, feeReportRows(c, phic)),
              dayBounds(from, to));
    c.Execute(QStringLiteral("WITH f AS (%1) %2").arg(source, noticed), dayBounds(from, to));
  }
  // Names and descriptions on one line, as every paper and file shows them.
  // (On PostgreSQL the texts are matched as they are, not case-blind.)
  const QString company = c.isPostgres() ? QStringLiteral("CAST(Company AS text)") : QStringLiteral("Company");
  const QString patient = c.isPostgres() ? QStringLiteral("CAST(Patient AS text)") : QStringLiteral("Patient");
  const auto broken = c.OpenRecordset(
      QStringLiteral("SELECT RowNo, Company, Patient FROM FeeReport WHERE %1 LIKE ? OR %1 LIKE ? OR %1 LIKE ? OR "
                     "%2 LIKE ? OR %2 LIKE ? OR %2 LIKE ?")
          .arg(company, patient),
      Params{QStringLiteral("%\t%"), QStringLiteral("%\r%"), QStringLiteral("%\n%"), QStringLiteral("%\t%"),
             QStringLiteral("%\r%"), QStringLiteral("%\n%")});
  for (auto r = broken; !r.Eof(); r.MoveNext())
    c.Execute(QStringLiteral("UPDATE FeeReport SET Company = ?, Patient = ? WHERE RowNo = ?"),
              Params{text::singleLine(r.Text(1)), text::singleLine(r.Text(2)), r.Value(0)});
  if (c.isPostgres()) c.Execute(QStringLiteral("ANALYZE FeeReport"));

  const auto faulty = c.OpenRecordset(QStringLiteral("SELECT RefNum, DoctorID FROM FeeReport WHERE TRIM(RefNum) = '' "
                                                     "OR TRIM(DoctorID) = '' OR Amount IS NULL ORDER BY RowNo ") +
                                      c.dialect().limit(1));
  if (!faulty.Eof()) {
    const QString refNum = faulty.Text(QStringLiteral("RefNum")).trimmed();
    const QString doctor = faulty.Text(QStringLiteral("DoctorID")).trimmed();
    if (refNum.isEmpty() || doctor.isEmpty())
      refuse(self, QStringLiteral("A doctor's fee needs its receipt and its doctor."));
    refuse(self, QStringLiteral("The fee of receipt %1 of doctor %2 has no amount.").arg(refNum, doctor));
  }

  // Each statement reaches the pending fees by their key as the report
  // found them, and writes a fee only while it is still pending. The
  // pending fees keep that key until the moves, which come after the
  // statements that use it.
  const QString pending = QStringLiteral("(PFVoucherDetails.PFVoucher IS NULL OR PFVoucherDetails.PFVoucher = '')");
  const QString samePending = QStringLiteral(
      "PFVoucherDetails.ReceiptDate = r.PendDate AND PFVoucherDetails.SeqNo = r.PendSeq AND ") + pending;
  // The pending fees of the range and kind the hospital no longer reports.
  const int removed = c.Execute(QStringLiteral("DELETE FROM PFVoucherDetails WHERE ReceiptDate BETWEEN ? AND ? AND %1 AND %2 AND NOT "
                           "EXISTS (SELECT 1 FROM FeeReport r WHERE r.PendDate = PFVoucherDetails.ReceiptDate AND "
                           "r.PendSeq = PFVoucherDetails.SeqNo)")
                .arg(phic ? QStringLiteral("TransType = 'PH'") : QStringLiteral("TransType <> 'PH'"), pending),
            range);
  // The pending fees seen again: the report's values in place, written
  // where they changed.
  static const QList<QPair<QString, QString>> kReported{
      {QStringLiteral("Company"), QStringLiteral("r.Company")},   {QStringLiteral("IDNum"), QStringLiteral("r.IDNum")},
      {QStringLiteral("Patient"), QStringLiteral("r.Patient")},   {QStringLiteral("Amount"), QStringLiteral("r.Amount")},
      {QStringLiteral("Tax"), QStringLiteral("r.Withheld")},      {QStringLiteral("DrShare"), QStringLiteral("0")},
      {QStringLiteral("RowNo"), QStringLiteral("r.RowNo")},       {QStringLiteral("TaxRate"), QStringLiteral("r.TaxRate")},
      {QStringLiteral("VatRate"), QStringLiteral("r.VatRate")},   {QStringLiteral("SC_PWD"), QStringLiteral("r.SC")},
      {QStringLiteral("Handling"), QStringLiteral("r.Handling")}, {QStringLiteral("PHICID"), QStringLiteral("r.PHICID")}};
  const QString differs = c.isPostgres() ? QStringLiteral(" IS DISTINCT FROM ") : QStringLiteral(" IS NOT ");
  QStringList set, changed;
  for (const auto& [column, value] : kReported) {
    set << column + QStringLiteral(" = ") + value;
    changed << QStringLiteral("PFVoucherDetails.") + column + differs + value;
  }
  c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET %1 FROM FeeReport r WHERE %2 AND (%3)")
                .arg(set.join(QStringLiteral(", ")), samePending, changed.join(QStringLiteral(" OR "))));
  // Pending fees the hospital moved to another date, numbered after the
  // fees of their new date (before the new fees are).
  c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET ReceiptDate = r.Day, SeqNo = r.NewSeq FROM ("
                           "SELECT r.PendDate AS PendDate, r.PendSeq AS PendSeq, r.Day AS Day, "
                           "COALESCE(m.LastSeq, 0) + ROW_NUMBER() OVER (PARTITION BY r.Day ORDER BY r.RowNo) AS NewSeq "
                           "FROM FeeReport r ") +
                kLastSeqOfDates +
                QStringLiteral("WHERE r.PendDate IS NOT NULL AND r.PendDate <> r.Day) r WHERE ") + samePending,
            range);
  // The new fees, after their date's.
  const int added = c.Execute(QStringLiteral("INSERT INTO PFVoucherDetails (ReceiptDate, SeqNo, RowNo, ReceiptNum, DoctorID, TransType, "
                           "Company, IDNum, Patient, Amount, Tax, DrShare, TaxRate, VatRate, SC_PWD, Handling, PHICID) "
                           "SELECT r.Day, COALESCE(m.LastSeq, 0) + ROW_NUMBER() OVER (PARTITION BY r.Day ORDER BY r.RowNo), "
                           "r.RowNo, r.RefNum, r.DoctorID, r.TransType, r.Company, r.IDNum, r.Patient, r.Amount, "
                           "r.Withheld, 0, r.TaxRate, r.VatRate, r.SC, r.Handling, r.PHICID FROM FeeReport r ") +
                kLastSeqOfDates + QStringLiteral("WHERE r.PendDate IS NULL"),
            range);
  // Thousands of fees added or removed at once change what the planner
  // counts of the pending fees (a day is 8,000, a month's PHIC 60,000, among
  // millions on vouchers): the voucher column's statistics are taken again
  // from a small sample (3,000 rows: some tens of milliseconds, where the
  // whole table's take a second), so that the notes, the processing and the
  // lists that follow are planned for them.
  constexpr int kManyFees = 1000;
  if (c.isPostgres() && added + removed >= kManyFees) {
    c.Execute(QStringLiteral("SET LOCAL default_statistics_target = 10"));
    c.Execute(QStringLiteral("ANALYZE PFVoucherDetails (PFVoucher)"));
    c.Execute(QStringLiteral("SET LOCAL default_statistics_target TO DEFAULT"));
  }
  return c.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS Retrieved FROM FeeReport"));
}

// SQL of the account the books hold a paid fee (alias d) on: where a
// live upload batch moves the payment back from the account it debited
// (its MOVED item of the receipt and doctor), the account that batch
// credits the receipt's fee on (its FEE item); else the account the
// payment debited.
QString heldOnSql() {
  return QStringLiteral("COALESCE((SELECT MIN(fi.AccountCode) FROM tbUploadOpenItem mi JOIN tbUploadOpenItem fi ON "
                        "fi.BookCode = mi.BookCode AND fi.Batch = mi.Batch AND fi.Item = 'FEE' AND fi.RefNum = "
                        "mi.RefNum WHERE mi.Item = 'MOVED' AND mi.RefNum = d.ReceiptNum AND mi.AccountNum = d.DoctorID "
                        "AND mi.AccountCode = d.DrCode), d.DrCode)");
}

// The paid fees the hospital has changed since (noted by the retrievals):
// each on its live voucher, with what the hospital now reports (Reported),
// or, for a receipt the hospital no longer reports at all (Gone 1), the
// amount paid. `where` narrows the notes (n). The notes lead (on SQLite
// CROSS JOIN keeps each table after the one before: with the notes' table
// counted as large, the planner led with the vouchers or the hospital's
// fees otherwise): they are few, the fees on vouchers millions.
Recordset paidFeesChanged(Connection& c, const QString& select, const QString& where, const Params& params) {
  const QString inner = c.isPostgres() ? QStringLiteral("JOIN") : QStringLiteral("CROSS JOIN");
  return c.OpenRecordset(
      select +
          QStringLiteral(", COALESCE(f.Amount, d.Amount) AS Reported, CASE WHEN f.RefNum IS NULL THEN 1 ELSE 0 END AS "
                         "Gone, %3 AS HeldOn, COALESCE(NULLIF(TRIM(p.PrintVoucher), ''), d.PFVoucher) AS "
                         "PaidOn, %1 AS PaidSoFar FROM PFFeeNotice n CROSS JOIN PFVoucherDetails d %2 AP a ON "
                         "a.Voucher = d.PFVoucher AND COALESCE(a.Cancelled, 0) = 0 LEFT JOIN AP2 p ON p.Voucher = "
                         "d.PFVoucher LEFT JOIN BILLING.tbDoctorsFee f ON f.RefNum = d.ReceiptNum AND f.DoctorID = "
                         "d.DoctorID AND f.TransType = d.TransType LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = "
                         "d.DoctorID LEFT JOIN ACCTCODE ac ON ac.Code = d.DrCode WHERE d.ReceiptNum = n.ReceiptNum "
                         "AND d.DoctorID = n.DoctorID AND d.TransType = n.TransType AND (d.Amount <> f.Amount OR "
                         "(f.RefNum IS NULL AND NOT EXISTS (SELECT 1 FROM BILLING.tbDoctorsFee g WHERE g.RefNum = "
                         "d.ReceiptNum)))")
              .arg(paidSql(QStringLiteral("d.PFVoucher")), inner, heldOnSql()) +
          where + QStringLiteral(" ORDER BY d.ReceiptDate, d.SeqNo"),
      params);
}

QString paidFeeChangedNote(const Recordset& rs) {
  // A receipt gone: the program cannot tell which receipt, if any, stands
  // for it, so the payment stays where it was booked, and the note says
  // what stands there.
  // Where an upload batch moved the payment back from the account it
  // debited, the books hold it on the account the batch credited the fee on.
  if (rs.Int(QStringLiteral("Gone")) != 0) {
    const QString debited = rs.Text(QStringLiteral("DrCode")).trimmed();
    const QString held = rs.Text(QStringLiteral("HeldOn")).trimmed();
    return QStringLiteral("Receipt %1 paid to %2 on voucher %3 is no longer reported by the hospital: its %4 stays "
                          "debited on account %5, %6.")
        .arg(shownCode(rs.Text(QStringLiteral("ReceiptNum"))), shownCode(rs.Text(QStringLiteral("DoctorID"))),
             rs.Text(QStringLiteral("PaidOn")).trimmed(),
             rs.Money(QStringLiteral("Amount")).format(QStringLiteral("#,##0.00")), held,
             held == debited ? QStringLiteral("where the payment put it")
                             : QStringLiteral("where the upload moved the payment from account %1").arg(debited));
  }
  return QStringLiteral("Receipt %1 %2 for %3; the hospital now reports %4.")
      .arg(shownCode(rs.Text(QStringLiteral("ReceiptNum"))),
           onVoucher(rs.Int(QStringLiteral("PaidSoFar")) != 0, rs.Text(QStringLiteral("DoctorID")),
                     rs.Text(QStringLiteral("PaidOn")).trimmed()),
           rs.Money(QStringLiteral("Amount")).format(QStringLiteral("#,##0.00")),
           rs.Money(QStringLiteral("Reported")).format(QStringLiteral("#,##0.00")));
}

// sp_Notes_PFVoucherDetails(start, end, 'Y' | 'PH') → Note: what a
// retrieval of the range and kind has to say: each fee of it that cannot be
// paid as it stands (pending, or on a cancelled voucher), and each paid fee
// the hospital has changed since, in date order. Read only.
Recordset spNotesPFVoucherDetails(Connection& c, const QVariantList& args) {
  const char* self = "sp_Notes_PFVoucherDetails";
  const QDate from = feeDateArg(self, args, 0);
  const QDate to = feeDateArg(self, args, 1);
  const QString kindOf =
      codeArg(args, 2) == QLatin1String("PH") ? QStringLiteral("d.TransType = 'PH'") : QStringLiteral("d.TransType <> 'PH'");
  // The fees of the range and kind that can be paid, or could be had their
  // voucher not been cancelled; then what their receipts' payments say.
  const QString open = QStringLiteral("FROM PFVoucherDetails d WHERE d.ReceiptDate BETWEEN ? AND ? AND %1 AND %2 ")
                           .arg(kindOf, openFeeSql(QStringLiteral("d")));
  const FeeHolds holds(c, QStringLiteral("SELECT d.ReceiptNum AS ReceiptNum ") + open, Params{from, to});
  QVector<db::Row> notes;
  const QStringList reasons = holds.reasons(
      c.OpenRecordset(QStringLiteral("SELECT d.ReceiptNum AS ReceiptNum, d.DoctorID AS DoctorID, d.TransType AS "
                                     "TransType, d.ReceiptDate AS ReceiptDate, d.Amount AS Amount, "
                                     "COALESCE(d.PFVoucher, '') AS CancelledVoucher ") +
                          open + QStringLiteral("ORDER BY d.ReceiptDate, d.SeqNo"),
                      Params{from, to}));
  for (const QString& reason : reasons)
    if (!reason.isEmpty()) notes << db::Row{reason};
  for (auto rs = paidFeesChanged(c, QStringLiteral("SELECT d.ReceiptNum AS ReceiptNum, d.DoctorID AS DoctorID, "
                                                   "d.Amount AS Amount, d.DrCode AS DrCode"),
                                 QStringLiteral(" AND n.ReceiptDate BETWEEN ? AND ? AND ") +
                                     QString(kindOf).replace(QStringLiteral("d."), QStringLiteral("n.")),
                                 Params{from, to});
       !rs.Eof(); rs.MoveNext())
    notes << db::Row{paidFeeChangedNote(rs)};
  return Recordset({QStringLiteral("Note")}, notes);
}

// The account a fee (d) is paid from where no live batch's FEE item names
// its receipt (fa, debitAccountsSql below): the account its day's live booked
// batch credited for the doctors' fees (the cashiers' collection for a cash
// fee, the day's charges for a company or PHIC one), revenue code "MD": as
// the batch kept it (tbUploadRevenueAccount); for a batch booked before
// batches kept it, its line of "MD" where it is grouped by revenue, else its
// credit line on the account the fee was listed with before. A fee of a day
// not booked (or not found there) is paid from "MD"'s cash account as it
// stands.
QString bookedFeeAccountSql(const char* header, const char* book, const char* kinds, const char* fees) {
  const QString day = QStringLiteral("b.BatchType IN (%1) AND b.BatchDate = d.ReceiptDate AND b.Cancelled = 0 AND %2")
                          .arg(QString::fromLatin1(kinds), QString::fromLatin1(fees));
  return QStringLiteral(
             "(SELECT r.AccountCode FROM %1 b JOIN tbUploadRevenueAccount r ON r.BookCode = '%2' AND r.Batch = "
             "b.Batch AND r.RevenueID = 'MD' WHERE %3 LIMIT 1), "
             "(SELECT l.Code FROM %1 b JOIN %1DT l ON l.Batch = b.Batch WHERE %3 AND l.Credit <> 0 AND "
             "(l.Description LIKE 'MD - %' OR l.Code = d.DrCode) ORDER BY CASE WHEN l.Description LIKE 'MD - %' "
             "THEN 0 ELSE 1 END, l.SeqNo LIMIT 1)")
      .arg(QString::fromLatin1(header), QString::fromLatin1(book), day);
}
const QString kFeeDebitAccount =
    QStringLiteral("COALESCE(%1, %2, (SELECT r.CashAcct FROM RevenueCode r WHERE r.RevenueID = 'MD' AND r.ItemID = ''))")
        .arg(bookedFeeAccountSql("CRB", "CR", "'4', '20'", "d.TransType NOT IN ('AR', 'PH')"),
             bookedFeeAccountSql("AR", "AR", "'1', '19'", "d.TransType IN ('AR', 'PH')"));

// What the processing fills in each open fee, and what each column takes:
// from the doctor's payee (v), the account the booking of the fee's
// receipt credited (fa, feeItemAccountsSql), else the fee's day, kind and
// listed account (g: the debit account, kFeeDebitAccount), and the
// hospital's fee (f).
const QList<QPair<QString, QString>>& filledColumns() {
  static const QList<QPair<QString, QString>> kFilled{
      {QStringLiteral("VendorID"), QStringLiteral("v.VendorID")},
      {QStringLiteral("DrCode"), QStringLiteral("COALESCE(fa.AccountCode, g.Debit)")},
      {QStringLiteral("AccountNum"), QStringLiteral("f.AccountNum")},
      {QStringLiteral("BankChargeRate"), QStringLiteral("COALESCE(f.BankChargeRate, 0)")},
      {QStringLiteral("IsHouseCase"), QStringLiteral("COALESCE(f.IsHouseCase, 0)")},
      {QStringLiteral("HouseCase"), QStringLiteral("COALESCE(f.HouseCase, 0)")},
      {QStringLiteral("IsHemoProcedure"), QStringLiteral("COALESCE(f.IsHemoProcedure, 0)")}};
  return kFilled;
}

// The open fees, read in two parts, the fees on no voucher (through the
// voucher's index) and a cancelled voucher's (found from the vouchers): as
// one condition the engines read every fee ever paid to find them.
const QString kOpenFees = QStringLiteral(
    "SELECT o.* FROM PFVoucherDetails o WHERE (o.PFVoucher IS NULL OR o.PFVoucher = '') AND o.TransType IS NOT NULL "
    "UNION ALL SELECT o.* FROM AP a JOIN PFVoucherDetails o ON o.PFVoucher = a.Voucher WHERE a.Cancelled <> 0 AND "
    "o.TransType IS NOT NULL");

// The debit account depends on a fee's day, kind and listed account alone:
// it is worked out once for each of those among the open fees `from` (g;
// some tens), not by its subqueries fee by fee (four a fee: 0.5 s for
// 30,000 fees on PostgreSQL). kFeeDebitAccount may read no other column of
// d.
//
// Beside it (fa), and taken first, the account a live booked batch credited the fee's
// receipt on for the doctors' fees (its FEE item, revenue code "MD"): that
// of the cashiers' collection of the fee's day that collected the receipt,
// else that of the daily charges that booked it as a slip, whatever their
// day (the hospital may charge a paid receipt on another day); none for a
// receipt no live batch booked. A voucher that debits it pays the fee where
// it was credited, whatever the link says since. It is read for the open
// fees' receipts as a set, joined by receipt and day: as subqueries of
// each fee it cost PostgreSQL half a second for 30,000 fees.
QString debitAccountsSql(const QString& from) {
  return QStringLiteral("g AS MATERIALIZED (SELECT d.ReceiptDate AS ReceiptDate, d.TransType AS TransType, d.DrCode AS "
                        "DrCode, %1 AS Debit FROM (SELECT DISTINCT o.ReceiptDate AS ReceiptDate, o.TransType AS "
                        "TransType, o.DrCode AS DrCode FROM %2 o) d), "
                        "fa AS MATERIALIZED (SELECT k.ReceiptNum AS ReceiptNum, k.ReceiptDate AS ReceiptDate, "
                        "COALESCE(MIN(CASE WHEN cb.BatchDate = k.ReceiptDate THEN oi.AccountCode END), "
                        "MIN(CASE WHEN ab.Batch IS NOT NULL THEN oi.AccountCode END)) AS AccountCode FROM (SELECT "
                        "DISTINCT o.ReceiptNum AS ReceiptNum, o.ReceiptDate AS ReceiptDate FROM %2 o) k JOIN "
                        "tbUploadOpenItem oi ON oi.RefNum = k.ReceiptNum AND oi.Item = 'FEE' AND oi.Amount < 0 LEFT "
                        "JOIN CRB cb ON oi.BookCode = 'CR' AND cb.Batch = oi.Batch AND cb.Cancelled = 0 AND "
                        "cb.BatchType IN ('4', '20') LEFT JOIN AR ab ON oi.BookCode = 'AR' AND ab.Batch = oi.Batch AND "
                        "ab.Cancelled = 0 AND ab.BatchType IN ('1', '19') GROUP BY k.ReceiptNum, k.ReceiptDate)")
      .arg(kFeeDebitAccount, from);
}

// A cancelled voucher's fees are pending again as the hospital reports
// them now: its figures, where it still reports the fee.
void refreshCancelledFees(Connection& c) {
  static const QList<QPair<QString, QString>> kReportedNow{
      {QStringLiteral("Amount"), QStringLiteral("Amount")},   {QStringLiteral("Tax"), QStringLiteral("COALESCE(h.Withheld, 0)")},
      {QStringLiteral("TaxRate"), QStringLiteral("COALESCE(h.TaxRate, 0)")},
      {QStringLiteral("VatRate"), QStringLiteral("COALESCE(h.VatRate, 0)")},
      {QStringLiteral("SC_PWD"), QStringLiteral("COALESCE(TRIM(h.SC), '')")},
      {QStringLiteral("Handling"), QStringLiteral("COALESCE(h.Handling, 0)")},
      {QStringLiteral("Company"), QStringLiteral("COALESCE(h.Company, '')")},
      {QStringLiteral("IDNum"), QStringLiteral("COALESCE(TRIM(h.IDNum), '')")},
      {QStringLiteral("Patient"), QStringLiteral("COALESCE(h.Patient, '')")}};
  const QString differs = c.isPostgres() ? QStringLiteral(" IS DISTINCT FROM ") : QStringLiteral(" IS NOT ");
  const QString reportedFee = QStringLiteral(
      "FROM BILLING.tbDoctorsFee h WHERE h.RefNum = PFVoucherDetails.ReceiptNum AND h.DoctorID = "
      "PFVoucherDetails.DoctorID AND h.TransType = PFVoucherDetails.TransType");
  QStringList setNow, changedNow;
  for (const auto& [column, value] : kReportedNow) {
    const QString now = QStringLiteral("(SELECT %1 %2)").arg(value.startsWith(QLatin1String("COALESCE")) ? value : QStringLiteral("h.") + value, reportedFee);
    setNow << column + QStringLiteral(" = ") + now;
    changedNow << QStringLiteral("PFVoucherDetails.") + column + differs + now;
  }
  c.Execute(QStringLiteral("UPDATE PFVoucherDetails SET %1 WHERE TransType IS NOT NULL AND PFVoucher IN (SELECT "
                           "a.Voucher FROM AP a WHERE a.Cancelled <> 0) AND EXISTS (SELECT 1 %2) AND (%3)")
                .arg(setNow.join(QStringLiteral(", ")), reportedFee, changedNow.join(QStringLiteral(" OR "))));
}

// Whether a filled column's stored value (`stored`) differs from what it
// takes now (`now`); the codes compared without regard to case.
QString filledDiffersSql(const Connection& c, const QString& column, const QString& stored, const QString& now) {
  static const QSet<QString> kCodes{QStringLiteral("VendorID"), QStringLiteral("DrCode"), QStringLiteral("AccountNum")};
  if (kCodes.contains(column)) return codeDiffersSql(c, stored, now);
  return stored + (c.isPostgres() ? QStringLiteral(" IS DISTINCT FROM ") : QStringLiteral(" IS NOT ")) + now;
}

// The hospital's fee of an open fee (d) as f, by the fees' key. On
// PostgreSQL a probe a fee by the folded receipt: hashing its case-blind
// keys to join the report as a set took longer than the probes (0.45 s
// against 0.28 s for 30,000 pending fees of 300,000 reported).
QString hospitalFeeJoin(const Connection& c) {
  return c.isPostgres()
          ? QStringLiteral("LEFT JOIN LATERAL (SELECT f.AccountNum, f.BankChargeRate, f.IsHouseCase, f.HouseCase, "
                           "f.IsHemoProcedure FROM BILLING.tbDoctorsFee f WHERE %1 = %2 AND %3 AND %4 AND %5 LIMIT 1) "
                           "f ON TRUE ")
                .arg(foldedCode(QStringLiteral("f.RefNum")), foldedCode(QStringLiteral("d.ReceiptNum")),
                     sameCodeSql(c, QStringLiteral("f.RefNum"), QStringLiteral("d.ReceiptNum")),
                     sameCodeSql(c, QStringLiteral("f.DoctorID"), QStringLiteral("d.DoctorID")),
                     sameCodeSql(c, QStringLiteral("f.TransType"), QStringLiteral("d.TransType")))
          : QStringLiteral("LEFT JOIN BILLING.tbDoctorsFee f ON f.RefNum = d.ReceiptNum AND f.DoctorID = d.DoctorID "
                           "AND f.TransType = d.TransType ");
}

// Fills the open fees whose filled columns differ from what they take now
// (filledColumns); a row whose values stand is not written.
void fillOpenFees(Connection& c) {
  QStringList columns, set, changed;
  for (const auto& [column, value] : filledColumns()) {
    columns << value + QStringLiteral(" AS ") + column;
    set << QStringLiteral("%1 = x.%1").arg(column);
    changed << (c.isPostgres() ? filledDiffersSql(c, column, QStringLiteral("d.") + column, value)
                               : filledDiffersSql(c, column, QStringLiteral("PFVoucherDetails.") + column,
                                                  QStringLiteral("x.") + column));
  }
  const QString hospitalFee = hospitalFeeJoin(c);
  const QString open = c.isPostgres() ? QStringLiteral("o") : QStringLiteral("(%1)").arg(kOpenFees);
  const QString filled =
      QStringLiteral("SELECT d.ReceiptDate AS ReceiptDate, d.SeqNo AS SeqNo, %1 FROM %2 d JOIN g ON g.ReceiptDate = "
                     "d.ReceiptDate AND g.TransType = d.TransType AND g.DrCode %3 d.DrCode "
                     "LEFT JOIN fa ON fa.ReceiptNum = d.ReceiptNum AND fa.ReceiptDate = d.ReceiptDate "
                     "LEFT JOIN VENDDOCTOR v ON v.DoctorID = d.DoctorID %4")
          .arg(columns.join(QStringLiteral(", ")), open,
               c.isPostgres() ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS"), hospitalFee);
  if (c.isPostgres()) {
    // The fees whose values change are found first, in one read of the
    // pending fees planned as what it is (tens of thousands of rows: the
    // doctors' payees joined as a set); then only those rows are written,
    // reached by their keys and still pending. Joined to the table in one
    // statement, the read was planned for the two rows the key join is
    // estimated at, probing the payees once a fee too. Compiling the
    // statement costs more than it saves.
    c.Execute(QStringLiteral("SET LOCAL jit = off"));
    c.Execute(QStringLiteral("WITH o AS MATERIALIZED (%1), %2, x AS MATERIALIZED (%3 WHERE %4) "
                             "UPDATE PFVoucherDetails SET %5 FROM x "
                             "WHERE PFVoucherDetails.ReceiptDate = x.ReceiptDate AND PFVoucherDetails.SeqNo = x.SeqNo "
                             "AND %6")
                  .arg(kOpenFees, debitAccountsSql(open), filled, changed.join(QStringLiteral(" OR ")),
                       set.join(QStringLiteral(", ")), openFeeSql(QStringLiteral("PFVoucherDetails"))));
    return;
  }
  // SQLite: one statement joined by keys, reaching each row by its key; a
  // row whose values stand is not written.
  c.Execute(QStringLiteral("WITH %1 UPDATE PFVoucherDetails SET %2 FROM (%3) x "
                           "WHERE PFVoucherDetails.ReceiptDate = x.ReceiptDate AND PFVoucherDetails.SeqNo = x.SeqNo "
                           "AND (%4)")
                .arg(debitAccountsSql(open), set.join(QStringLiteral(", ")), filled, changed.join(QStringLiteral(" OR "))));
}

// sp_Process_PFVoucherDetails(): fills every pending fee for the voucher:
// the doctor's payee (VENDDOCTOR), the doctor's debit account and title
// (kFeeDebitAccount), and what the hospital keeps with the fee (account
// number, bank-charge rate, house case, hemodialysis). The VAT and tax
// rates stay as retrieved. A cancelled voucher's fees are pending again and
// take the hospital's figures as it reports them now. Rows on a live
// voucher are never touched; running it again changes nothing.
Recordset spProcessPFVoucherDetails(Connection& c, const QVariantList&) {
  refreshCancelledFees(c);
  fillOpenFees(c);
  return {};
}

// The receipts of a list whose payments and hospital's fees the rule reads:
// each one some fee of which stands (Stands). A receipt several listed fees
// share stands for each of them (another fee of the receipt is on file).
QStringList receiptsStanding(const Recordset& rs) {
  const int receipt = rs.FieldIndex(QStringLiteral("ReceiptNum")), stands = rs.FieldIndex(QStringLiteral("Stands"));
  QStringList out;
  for (const db::Row& row : rs.Rows())
    if (row.at(stands).toInt() != 0) out << row.at(receipt).toString();
  return out;
}

// The doctors' names (Doctor, by DoctorID) and the accounts' titles
// (Description, by DrCode) of a list's rows, each read once from its table
// and shared by the rows of one doctor or account: joined in the list's
// statement they cost a probe and a new text a row. A doctor not on file
// reads as the statement's join gave it: ",".
void nameListRows(Connection& c, const QStringList& names, QVector<db::Row>& rows) {
  const qsizetype doctorID = names.indexOf(QStringLiteral("DoctorID")), doctor = names.indexOf(QStringLiteral("Doctor")),
                  code = names.indexOf(QStringLiteral("DrCode")), title = names.indexOf(QStringLiteral("Description"));
  if (rows.isEmpty() || doctorID < 0 || doctor < 0 || code < 0 || title < 0) return;
  QHash<QString, QVariant> doctors, titles;  // by folded code
  for (auto rs = c.OpenRecordset(QStringLiteral(
           "SELECT DoctorID, TRIM(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '') || ' ' || "
           "COALESCE(MiddleName, '')) AS Doctor FROM BUILD_FILE.tbCoDoctor"));
       !rs.Eof(); rs.MoveNext())
    doctors.insert(codeKey(rs.Text(0)), rs.Value(1));
  for (auto rs = c.OpenRecordset(QStringLiteral("SELECT Code, Description FROM ACCTCODE")); !rs.Eof(); rs.MoveNext())
    titles.insert(codeKey(rs.Text(0)), rs.Value(1));
  const QVariant unknownDoctor(QStringLiteral(","));
  // Each stored code looked up once (folded once), by its text as stored.
  QHash<QString, QVariant> doctorOf, titleOf;
  const auto lookup = [](QHash<QString, QVariant>& seen, const QHash<QString, QVariant>& table, const QVariant& key,
                         const QVariant& missing) -> QVariant {
    if (key.isNull()) return missing;
    const QString k = key.toString();
    auto at = seen.constFind(k);
    if (at == seen.constEnd()) at = seen.insert(k, table.value(codeKey(k), missing));
    return *at;
  };
  for (db::Row& row : rows) {
    row[doctor] = lookup(doctorOf, doctors, row.at(doctorID), unknownDoctor);
    row[title] = lookup(titleOf, titles, row.at(code), QVariant());
  }
}

// A list's rows in the order of its source (SourceIndex), day (ReceiptDate)
// and number (SeqNo), the key of a fee.
QVector<db::Row> sortedBySource(const QStringList& names, QVector<db::Row> rows) {
  const qsizetype source = names.indexOf(QStringLiteral("SourceIndex")), day = names.indexOf(QStringLiteral("ReceiptDate")),
                  seq = names.indexOf(QStringLiteral("SeqNo"));
  struct Key {
    qint64 source;
    qint64 julianDay;  // a day read as a date (PostgreSQL) ...
    QString day;       // ... or as its text (SQLite: yyyy-MM-dd)
    qint64 seq;
    qsizetype at;
  };
  std::vector<Key> keys;
  keys.reserve(size_t(rows.size()));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QVariant& d = rows.at(i).at(day);
    const bool date = d.metaType().id() == QMetaType::QDate;
    keys.push_back({rows.at(i).at(source).toLongLong(), date ? d.toDate().toJulianDay() : 0,
                    date ? QString() : d.toString(), rows.at(i).at(seq).toLongLong(), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.source != b.source) return a.source < b.source;
    if (a.julianDay != b.julianDay) return a.julianDay < b.julianDay;
    if (const int c = a.day.compare(b.day); c != 0) return c < 0;
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.at < b.at;
  });
  QVector<db::Row> out;
  out.reserve(rows.size());
  for (const Key& k : keys) out.push_back(std::move(rows[k.at]));
  return out;
}

// sp_Load_PFVoucherDetails('U', '', kind) | ('A', voucher): the pending
// fees of one source ('' cash, "AR" company, "PH" PHIC), a cancelled
// voucher's among them with an empty PFVoucher; or a voucher's fees. Every
// row also answers Company, Tax, DrShare, IDNum, its source list
// (SourceIndex 0, 1, 2; hand-entered receipts 0) and its TransType. Rates
// are fractions in millionths.
Recordset spLoadPFVoucherDetails(Connection& c, const QVariantList& args) {
  const QString mode = codeArg(args, 0).toUpper();
  const QString columns = QStringLiteral(
      "SELECT d.Patient AS Patient, d.SeqNo AS SeqNo, d.IsHemoProcedure AS IsHemoProcedure, "
      "d.ReceiptDate AS ReceiptDate, d.VendorID AS VendorID, d.DoctorID AS DoctorID, "
      "TRIM(COALESCE(dr.LastName, '') || ', ' || COALESCE(dr.FirstName, '') || ' ' || COALESCE(dr.MiddleName, '')) "
      "AS Doctor, d.ReceiptNum AS ReceiptNum, d.Amount AS Amount, d.IsHouseCase AS IsHouseCase, "
      "d.HouseCase AS HouseCase, d.BankChargeRate AS BankChargeRate, %1 AS PFVoucher, d.SC_PWD AS SC_PWD, "
      "d.VatRate AS VatRate, d.TaxRate AS TaxRate, d.Handling AS Handling, d.DrCode AS DrCode, "
      "ac.Description AS Description, d.AccountNum AS AccountNum, d.Company AS Company, d.Tax AS Tax, "
      "d.DrShare AS DrShare, d.IDNum AS IDNum, "
      "CASE WHEN d.TransType = 'PH' THEN 2 WHEN d.TransType = 'AR' THEN 1 ELSE 0 END AS SourceIndex, "
      "d.TransType AS TransType FROM PFVoucherDetails d LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = d.DoctorID "
      "LEFT JOIN ACCTCODE ac ON ac.Code = d.DrCode ");
  if (mode == QLatin1String("A"))
    return c.OpenRecordset(columns.arg(QStringLiteral("d.PFVoucher")) +
                               QStringLiteral("WHERE d.PFVoucher = ? ORDER BY d.ReceiptDate, d.SeqNo"),
                           Params{codeArg(args, 1)});
  if (mode == QLatin1String("N")) {
    // The paid fees the hospital has changed since, each as the hospital
    // reports it now, on the voucher that paid it, saying so.
    const QString all = columns.arg(QStringLiteral("d.PFVoucher"));
    Recordset rs = paidFeesChanged(c, all.left(all.indexOf(QStringLiteral(" FROM PFVoucherDetails d "))), QString(), {});
    QStringList names = rs.FieldNames();
    names << QStringLiteral("Incomplete");
    QVector<db::Row> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      db::Row row = rs.Rows().at(rs.AbsolutePosition());
      row[rs.FieldIndex(QStringLiteral("Amount"))] = rs.Value(QStringLiteral("Reported"));
      row << paidFeeChangedNote(rs);
      rows << row;
    }
    return Recordset(names, rows);
  }
  if (mode != QLatin1String("U"))
    refuse("sp_Load_PFVoucherDetails", QStringLiteral("Mode %1 is not known.").arg(quoted(mode)));
  const QString kind = codeArg(args, 2).toUpper();
  // 'P': each open fee as the processing fills it (payee, debit account and
  // its title, the hospital's figures kept with the fee), the fill written
  // first for the cancelled vouchers' fees and, where a listed fee's filled
  // columns differ from what they take now (Refill), for every open fee.
  // One read of the open fees serves the fill and the list.
  const bool fill = codeArg(args, 3).toUpper() == QLatin1String("P");
  if (fill) refreshCancelledFees(c);
  const QString source = kind == QLatin1String("*") ? QStringLiteral("d.TransType IS NOT NULL")
                         : kind == QLatin1String("AR") || kind == QLatin1String("PH")
                             ? QStringLiteral("d.TransType = '%1'").arg(kind)
                             : QStringLiteral("d.TransType NOT IN ('AR', 'PH')");
  // One read of two parts: the few pending fees among millions on vouchers
  // (through the voucher's index), and the fees of the cancelled vouchers,
  // found from the vouchers. The rows are put in order here, by source, day
  // and number (sortedBySource): sorting thirty thousand wide rows cost the
  // engines more, and an order asked of the statement could let an index
  // walk in key order stand in for the two parts (SQLite then reads every
  // fee of every voucher to find a cancelled one's).
  const QString pendingPart = QStringLiteral("WHERE (d.PFVoucher IS NULL OR d.PFVoucher = '') AND %1").arg(source);
  const QString cancelledFrom = QStringLiteral("FROM AP a JOIN PFVoucherDetails d ON d.PFVoucher = a.Voucher ");
  const QString cancelledPart = QStringLiteral("WHERE a.Cancelled <> 0 AND %1").arg(source);
  // The filled columns as the processing works them out (the hospital's
  // fee as `hospital`), and whether any differs from the stored one.
  const auto filledFrom = [&](const QString& hospital) {
    QString cols = columns.arg(QStringLiteral("''"));
    QStringList changed;
    for (const auto& [column, value] : filledColumns()) {
      const QString now = QString(value).replace(QStringLiteral("f."), hospital + QStringLiteral("."));
      const QString stored = QStringLiteral("d.%1 AS %1").arg(column);
      Q_ASSERT(cols.contains(stored));
      cols.replace(stored, now + QStringLiteral(" AS ") + column);
      changed << filledDiffersSql(c, column, QStringLiteral("d.") + column, now);
    }
    cols.replace(QStringLiteral(" FROM PFVoucherDetails d "),
                 QStringLiteral(", CASE WHEN %1 THEN 1 ELSE 0 END AS Refill FROM PFVoucherDetails d ")
                     .arg(changed.join(QStringLiteral(" OR "))));
    // The debit account of the fee's day, kind and listed account, and its
    // payee, joined ahead of the doctors' file (whose join listed() drops).
    cols.replace(QStringLiteral("LEFT JOIN BUILD_FILE.tbCoDoctor dr "),
                 QStringLiteral("LEFT JOIN g ON g.ReceiptDate = d.ReceiptDate AND g.TransType = d.TransType AND "
                                "g.DrCode %1 d.DrCode LEFT JOIN fa ON fa.ReceiptNum = d.ReceiptNum AND "
                                "fa.ReceiptDate = d.ReceiptDate LEFT JOIN VENDDOCTOR v ON v.DoctorID = d.DoctorID "
                                "LEFT JOIN BUILD_FILE.tbCoDoctor dr ")
                     .arg(c.isPostgres() ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS")));
    return cols;
  };
  // The doctors' names and the accounts' titles are set in the rows
  // afterwards (nameListRows), not joined.
  const auto listed = [&](const QString& cancelled, const QString& stands, const QString& hospital = QString()) {
    QString sql = (fill ? filledFrom(hospital) : columns.arg(QStringLiteral("''")))
                      .replace(QStringLiteral(" FROM PFVoucherDetails d "),
                               QStringLiteral(", %1 AS CancelledVoucher, %2 AS Stands, '' AS Incomplete FROM "
                                              "PFVoucherDetails d ")
                                   .arg(cancelled, stands));
    for (const QString& join : {QStringLiteral("LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = d.DoctorID "),
                                QStringLiteral("LEFT JOIN ACCTCODE ac ON ac.Code = d.DrCode ")})
      sql.remove(join);
    return sql
        .replace(QStringLiteral("TRIM(COALESCE(dr.LastName, '') || ', ' || COALESCE(dr.FirstName, '') || ' ' || "
                                "COALESCE(dr.MiddleName, '')) AS Doctor"),
                 QStringLiteral("'' AS Doctor"))
        .replace(QStringLiteral("ac.Description AS Description"), QStringLiteral("CAST(NULL AS %1) AS Description")
                                                                      .arg(c.isPostgres() ? QStringLiteral("text")
                                                                                          : QStringLiteral("TEXT")));
  };
  // Whether anything besides the fee stands on its receipt (Stands 1):
  // another fee of the receipt on file (on a voucher, hand-entered, or
  // listed beside it), or a hospital's fee of it other than this fee's own
  // at its amount or more (another doctor's or kind's, or this one
  // lowered). Each is a probe of the receipt's index; a fee with nothing
  // beside it and on no cancelled voucher is held for its own fields alone,
  // so only the receipts that stand are read for the rule.
  const auto receiptOf = [&](const QString& column) {
    return c.isPostgres() ? foldedCode(column) + QStringLiteral(" = ") + foldedCode(QStringLiteral("d.ReceiptNum"))
                          : column + QStringLiteral(" = d.ReceiptNum");
  };
  // On SQLite the fee itself is passed over in the receipt's index (its
  // entries carry the row's number), so that a receipt with nothing beside
  // the fee reads no row.
  const QString paidOn =
      QStringLiteral("SELECT 1 AS Paid FROM PFVoucherDetails x WHERE %1 AND %2")
          .arg(receiptOf(QStringLiteral("x.ReceiptNum")),
               c.isPostgres() ? QStringLiteral("NOT (x.ReceiptDate = d.ReceiptDate AND x.SeqNo = d.SeqNo)")
                              : QStringLiteral("x.rowid <> d.rowid"));
  // On PostgreSQL the same probe of the hospital's fees of the receipt
  // gives the fee's own figures to the fill (at most one is its own).
  QString ownFigures;
  if (fill && c.isPostgres())
    for (const QString& column : {QStringLiteral("AccountNum"), QStringLiteral("BankChargeRate"),
                                  QStringLiteral("IsHouseCase"), QStringLiteral("HouseCase"),
                                  QStringLiteral("IsHemoProcedure")})
      ownFigures += QStringLiteral(", MAX(CASE WHEN %2 AND %3 THEN h.%1 END) AS %1")
                        .arg(column, sameCodeSql(c, QStringLiteral("h.DoctorID"), QStringLiteral("d.DoctorID")),
                             sameCodeSql(c, QStringLiteral("h.TransType"), QStringLiteral("d.TransType")));
  const QString ownOnly =
      QStringLiteral("SELECT MIN(CASE WHEN %3 AND %4 AND h.Amount >= d.Amount THEN 1 ELSE 0 END) AS Own%2 FROM "
                     "BILLING.tbDoctorsFee h WHERE %1")
          .arg(receiptOf(QStringLiteral("h.RefNum")), ownFigures,
               sameCodeSql(c, QStringLiteral("h.DoctorID"), QStringLiteral("d.DoctorID")),
               sameCodeSql(c, QStringLiteral("h.TransType"), QStringLiteral("d.TransType")));
  // With the fee's own hospital's fee joined for the fill (f), SQLite asks
  // the same as: its own lowered, or another fee of the receipt, which the
  // receipt's index answers without reading a row.
  const QString otherReported = QStringLiteral(
      "(f.RefNum IS NOT NULL AND COALESCE(f.Amount >= d.Amount, 0) = 0) OR EXISTS (SELECT 1 FROM BILLING.tbDoctorsFee "
      "h WHERE h.RefNum = d.ReceiptNum AND CASE WHEN h.DoctorID = d.DoctorID AND h.TransType = d.TransType THEN 0 "
      "ELSE 1 END = 1)");
  // On PostgreSQL each probe is a lateral join: as subqueries of the list
  // the planner may hash every fee ever paid instead (seconds).
  const QString stands =
      c.isPostgres() ? QStringLiteral("CASE WHEN sp.Paid IS NOT NULL OR COALESCE(sh.Own, 1) = 0 THEN 1 ELSE 0 END")
      : fill         ? QStringLiteral("CASE WHEN EXISTS (%1) OR %2 THEN 1 ELSE 0 END").arg(paidOn, otherReported)
                     : QStringLiteral("CASE WHEN EXISTS (%1) OR COALESCE((%2), 1) = 0 THEN 1 ELSE 0 END").arg(paidOn, ownOnly);
  const QString probes = c.isPostgres() ? QStringLiteral("LEFT JOIN LATERAL (%1 LIMIT 1) sp ON TRUE LEFT JOIN LATERAL "
                                                         "(%2) sh ON TRUE ")
                                              .arg(paidOn, ownOnly)
                                        : QString();
  // The fill's hospital's fee: on SQLite its row by the fees' key; on
  // PostgreSQL, for the fees on no voucher, the probe above (sh), and for a
  // cancelled voucher's (a few) a probe of their own.
  const QString cancelledFee = fill ? hospitalFeeJoin(c) : QString();
  const QString pendingFee = !fill || c.isPostgres() ? QString() : hospitalFeeJoin(c);
  const QString sql =
      (fill ? QStringLiteral("WITH %1 ").arg(debitAccountsSql(QStringLiteral("(%1)").arg(kOpenFees))) : QString()) +
      QStringLiteral("SELECT * FROM (") + listed(QStringLiteral("''"), stands, c.isPostgres() ? QStringLiteral("sh") : QStringLiteral("f")) +
      pendingFee + probes + pendingPart + QStringLiteral(" UNION ALL ") +
      listed(QStringLiteral("d.PFVoucher"), QStringLiteral("1"), QStringLiteral("f"))
          .replace(QStringLiteral("FROM PFVoucherDetails d "), cancelledFrom) +
      cancelledFee + cancelledPart + QStringLiteral(") u");
  // Answered with why each fee cannot be paid as it stands (Incomplete),
  // the payments of the receipts that stand read in one statement.
  const auto incomplete = [&](Recordset rs) {
    // A fee to fill: the fill written (the list shows what it writes).
    if (const int refill = rs.FieldIndex(QStringLiteral("Refill")); refill >= 0)
      for (const db::Row& row : rs.Rows())
        if (row.at(refill).toInt() != 0) {
          fillOpenFees(c);
          break;
        }
    FeeHolds holds(c);
    holds.addReceipts(c, receiptsStanding(rs));
    const QStringList reasons = holds.reasons(rs);
    const QStringList names = rs.FieldNames();
    const int at = rs.FieldIndex(QStringLiteral("Incomplete"));
    // The rows taken over, not copied: the list's only holder from here;
    // each row has its (empty) Incomplete already, so no row grows.
    QVector<db::Row> rows = rs.Rows();
    rs = Recordset();
    for (qsizetype i = 0; i < rows.size(); ++i)
      if (!reasons.at(i).isEmpty()) rows[i][at] = reasons.at(i);
    nameListRows(c, names, rows);
    return Recordset(names, sortedBySource(names, std::move(rows)));
  };
  if (!c.isPostgres()) return incomplete(c.OpenRecordset(sql));
  // A list is some thousands of rows read through indexes in tens of
  // milliseconds: starting parallel workers for it cost far more (0.3-0.6 s
  // a list on a busy server), as does compiling it, and its sort of wide
  // rows stays in memory; the same holds for its receipts' payments, read
  // with it. The call runs in a transaction (its own, or its caller's): the
  // settings are put back before the rows are handed over, so that a
  // caller's transaction does not keep them.
  const Recordset before = c.OpenRecordset(QStringLiteral(
      "SELECT current_setting('max_parallel_workers_per_gather') AS Workers, current_setting('work_mem') AS WorkMem, "
      "current_setting('jit') AS Jit, set_config('max_parallel_workers_per_gather', '0', true), "
      "set_config('work_mem', '32MB', true), set_config('jit', 'off', true)"));
  const Recordset out = incomplete(c.OpenRecordset(sql));
  c.Scalar(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', ?, true), set_config('work_mem', ?, "
                          "true), set_config('jit', ?, true)"),
           Params{before.Text(QStringLiteral("Workers")), before.Text(QStringLiteral("WorkMem")),
                  before.Text(QStringLiteral("Jit"))});
  return out;
}

}  // namespace

void registerFeeRetrievalProcedures() {
  using db::CallAtomicity;
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_PFVoucherDetails"), spInitPFVoucherDetails);
  db::ProcedureRegistry::add(QStringLiteral("sp_Init_PFVoucherDetails_PHIC"), spInitPFVoucherDetailsPhic);
  db::ProcedureRegistry::add(QStringLiteral("sp_Close_PFVoucherDetails"), spClosePFVoucherDetails);
  db::ProcedureRegistry::add(QStringLiteral("sp_LoadDoctorsReport"), spLoadDoctorsReport,
                             CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_LoadDoctorsReportPhic"), spLoadDoctorsReportPhic,
                             CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_PFVoucherDetails"), spInsertPFVoucherDetails,
                             CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_PFVoucherDetails"),
                                     [](Connection& c, const QList<QVariantList>& calls) {
                                       for (const QVariantList& a : calls) spInsertPFVoucherDetails(c, a);
                                     });
  db::ProcedureRegistry::add(QStringLiteral("sp_Retrieve_PFVoucherDetails"), spRetrievePFVoucherDetails);
  db::ProcedureRegistry::add(QStringLiteral("sp_Notes_PFVoucherDetails"), spNotesPFVoucherDetails,
                             CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Process_PFVoucherDetails"), spProcessPFVoucherDetails);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_PFVoucherDetails"), spLoadPFVoucherDetails,
                             CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
