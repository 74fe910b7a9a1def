// The procedures of the fee vouchers: a fee voucher's row (PFVoucher, with
// its kind), the assignment of a fee to a professional-fee voucher and its
// release, the display number of a voucher, and the doctors' remittance
// file of a check voucher.
#include <QHash>
#include <QSet>
#include <algorithm>

#include "database/Periods.h"
#include "hospital/fees/data/FeesData.h"
#include "payables/data/Payables.h"
#include "platform/db/Bulk.h"

namespace orv::database {

using db::Connection;
using db::Params;
using db::Recordset;

namespace {

const QString kFeeClosedMonth = QStringLiteral("This report month is already closed. Please use current date.");

}  // namespace

QString requireFeeVoucher(Connection& c, const char* procedure, const QString& voucher, const QString& kind) {
  const auto row = c.OpenRecordset(QStringLiteral("SELECT COALESCE(VoucherType, '') AS Kind FROM PFVoucher WHERE PFVoucher = ?"),
                                   Params{voucher});
  const VoucherState s = lockVoucher(c, voucher);
  const QString stored = row.Eof() ? QString() : row.Text(QStringLiteral("Kind")).trimmed().toUpper();
  if ((!row.Eof() && stored != kind) || (row.Eof() && s.exists)) refuse(procedure, feeKindRefusal(voucher, kind));
  if (s.exists) {
    if (!s.paid.isZero()) refuse(procedure, QStringLiteral("Voucher %1 is already paid.").arg(voucher));
    if (s.cancelled) refuse(procedure, QStringLiteral("Voucher %1 was cancelled.").arg(voucher));
    if (s.posted) refuse(procedure, QStringLiteral("Voucher %1 was already posted.").arg(voucher));
    if (!isMonthOpen(c, QStringLiteral("AP"), s.period)) refuse(procedure, kFeeClosedMonth);
  }
  return stored;
}

void requireReleasable(Connection& c, const char* procedure, const QString& voucher) {
  const VoucherState s = lockVoucher(c, voucher);
  if (!s.exists || s.cancelled) return;
  if (!s.paid.isZero()) refuse(procedure, QStringLiteral("Voucher %1 is already paid.").arg(voucher));
  if (s.posted) refuse(procedure, QStringLiteral("Voucher %1 was already posted.").arg(voucher));
  if (!isMonthOpen(c, QStringLiteral("AP"), s.period)) refuse(procedure, kFeeClosedMonth);
}

bool feeVoucherLive(Connection& c, const QString& voucher, bool missing) {
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT COALESCE(Cancelled, 0) FROM AP WHERE Voucher = ?"),
                                  Params{voucher});
  return rs.Eof() ? missing : rs.Value(0).toInt() == 0;
}

QString lockedRows(const Connection& c, const QString& alias) {
  if (!c.isPostgres() || c.TransactionLevel() == 0) return {};
  return alias.isEmpty() ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR UPDATE OF ") + alias;
}

namespace {

// sp_Update_PFVoucher(voucher, report date, user, kind): the fee voucher's
// row, created or brought up to date; refused for a voucher of another
// kind (or a payables voucher that is no fee voucher).
Recordset spUpdatePFVoucher(Connection& c, const QVariantList& args) {
  const char* self = "sp_Update_PFVoucher";
  const QString voucher = codeArg(args, 0);
  if (voucher.isEmpty()) refuse(self, QStringLiteral("The voucher number is required."));
  const QDate date = dateOrNull(self, db::arg(args, 1));
  if (!date.isValid()) refuse(self, QStringLiteral("The report date is required."));
  const QString kind = codeArg(args, 3).toUpper();
  const auto row = c.OpenRecordset(QStringLiteral("SELECT COALESCE(VoucherType, '') AS Kind FROM PFVoucher WHERE PFVoucher = ?"),
                                   Params{voucher});
  if (!row.Eof()) {
    if (row.Text(QStringLiteral("Kind")).trimmed().toUpper() != kind) refuse(self, feeKindRefusal(voucher, kind));
    c.Execute(QStringLiteral("UPDATE PFVoucher SET ReportDate = ?, Encoder = ? WHERE PFVoucher = ?"),
              Params{date, codeArg(args, 2), voucher});
    return {};
  }
  c.Execute(QStringLiteral("INSERT INTO PFVoucher (PFVoucher, ReportDate, VoucherType, Encoder, TransDate) "
                           "VALUES (?, ?, ?, ?, %1)")
                .arg(c.dialect().now()),
            Params{voucher, date, kind, codeArg(args, 2)});
  return {};
}

// sp_Update_PFVoucherDetails_Ver2(date, seq, NULL) releases a fee from its
// voucher; (date, seq, voucher, DrCode, AccountNum, VAT %, tax %, tax,
// handling, bank charge, VAT, house case[, receipt, doctor, kind[, amount,
// bank-charge %, handling on]]) assigns it with what it carries there (the
// rates arrive as percent and are kept as fractions). The fee keeps its own
// DrCode and AccountNum, which the processing of the pending fees keeps up
// to date: those given are not written over them. The key of a pending fee
// is reused once the fee moves to another date or is removed, so an
// assignment that names the fee as its list showed it (ReceiptNum,
// DoctorID, TransType) is refused unless the row under the key is still that
// fee; and the retrieval updates a pending fee in place, so one that also
// gives the figures its list showed (amount, the three rates, whether it has
// handling, its house case, and the doctor's debit account given as DrCode)
// is refused unless the row still holds them: the deductions given were
// computed from those figures, and the voucher pays them. The listed amount
// is needed, and is refused past the money limit. Refuses a
// fee on another live voucher, a release from a voucher paid, posted or in a
// closed month, and a voucher of another kind (or a payables voucher that is
// no fee voucher), paid, posted, cancelled or in a closed month; the first
// assignment to a new number makes its PFVoucher row.
//
// Many calls are one step: the fees read a few hundred a statement in key
// order and, on PostgreSQL, locked until the transaction ends, so that two
// saves taking one fee take it one after the other and the later one sees
// where the earlier put it; every call checked in order, as if each had run
// alone; then the fees written, the releases and the assignments each in
// few statements (db::updateRows).
const QStringList kFeeKey{QStringLiteral("ReceiptDate"), QStringLiteral("SeqNo")};
const QStringList kFeeAssigned{QStringLiteral("PFVoucher"),
                               QStringLiteral("VatRate"),        QStringLiteral("TaxRate"),    QStringLiteral("Tax"),
                               QStringLiteral("HandlingAmount"), QStringLiteral("BankCharge"), QStringLiteral("VAT"),
                               QStringLiteral("HouseCase")};

void updatePFVoucherDetailsVer2(Connection& c, const QList<QVariantList>& calls) {
  const char* self = "sp_Update_PFVoucherDetails_Ver2";
  struct Fee {
    QString receipt, voucher, doctor, kind;
    Currency amount, houseCase;
    qint64 vatRate = 0, taxRate = 0, bankChargeRate = 0;  // fractions in millionths
    bool handling = false;
    QString drCode;
    QString cancelled;                    // the cancelled voucher it is on, "" for none
    QString storedReceipt, storedDoctor;  // as stored: how the hospital's fees match them
  };
  using Key = QPair<QDate, qint64>;
  QList<Key> keys;
  for (const QVariantList& a : calls) keys << Key{dateOrNull(self, db::arg(a, 0)), intOf(self, db::arg(a, 1))};
  QList<Key> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  QHash<Key, Fee> fees;
  // A voucher's fees in one statement (five hundred a statement), reached
  // from a list of their keys, one index probe a key; on PostgreSQL locked
  // as read, in key order. (A condition of one OR term a key cost PostgreSQL
  // 15 ms a statement of 200 keys to plan and run.)
  constexpr int kBatch = 500;
  for (qsizetype from = 0; from < sorted.size(); from += kBatch) {
    Params params;
    const QList<Key> batch = sorted.mid(from, kBatch);
    for (const Key& k : batch) params.add(k.first).add(QVariant(k.second));
    const QString where =
        c.isPostgres()
            ? QStringLiteral("FROM (VALUES %1) k(d, s) JOIN PFVoucherDetails ON PFVoucherDetails.ReceiptDate = k.d AND "
                             "PFVoucherDetails.SeqNo = k.s")
                  .arg(QStringLiteral("(CAST(? AS date), CAST(? AS integer))") +
                       QStringLiteral(", (CAST(? AS date), CAST(? AS integer))").repeated(batch.size() - 1))
            : QStringLiteral("FROM (VALUES %1) k CROSS JOIN PFVoucherDetails WHERE PFVoucherDetails.ReceiptDate = "
                             "k.column1 AND PFVoucherDetails.SeqNo = k.column2")
                  .arg(QStringList(batch.size(), QStringLiteral("(?, ?)")).join(QStringLiteral(", ")));
    auto rows = c.OpenRecordset(
        QStringLiteral("SELECT ReceiptDate, SeqNo, ReceiptNum, COALESCE(PFVoucher, ''), DoctorID, "
                       "COALESCE(TransType, ''), Amount, HouseCase, COALESCE(VatRate, 0), COALESCE(TaxRate, 0), "
                       "COALESCE(BankChargeRate, 0), Handling, COALESCE(DrCode, ''), CASE WHEN %2 THEN "
                       "COALESCE(PFVoucher, '') ELSE '' END %1 ORDER BY ReceiptDate, SeqNo")
                .arg(where, openFeeSql(QStringLiteral("PFVoucherDetails"))) +
            lockedRows(c, QStringLiteral("PFVoucherDetails")),
        params);
    for (; !rows.Eof(); rows.MoveNext())
      fees.insert(Key{rows.Date(0), rows.Int(1)},
                  Fee{rows.Text(2).trimmed(), rows.Text(3).trimmed(), rows.Text(4).trimmed(), rows.Text(5).trimmed(),
                      Currency::fromVariant(rows.Value(6), true), Currency::fromVariant(rows.Value(7), true),
                      rows.Value(8).toLongLong(), rows.Value(9).toLongLong(), rows.Value(10).toLongLong(),
                      Currency::fromVariant(rows.Value(11), true) > Currency(), rows.Text(12).trimmed(),
                      rows.Text(13).trimmed(), rows.Text(2), rows.Text(4)});
  }
  // Why each fee to be assigned cannot be paid as it stands, read as its
  // receipt's payments stand under the receipts' locks the save took.
  QHash<Key, QString> holds;
  {
    QList<Key> assigned;
    QSet<Key> seen;
    for (int i = 0; i < calls.size(); ++i)
      if (!codeArg(calls.at(i), 2).isEmpty() && !seen.contains(keys.at(i))) {
        seen.insert(keys.at(i));
        assigned << keys.at(i);
      }
    if (!assigned.isEmpty()) {
      QStringList receipts;
      for (const Key& k : assigned)
        if (const auto fee = fees.constFind(k); fee != fees.constEnd() && !fee->kind.isEmpty()) receipts << fee->storedReceipt;
      FeeHolds rule(c);
      rule.addReceipts(c, receipts);
      for (const Key& k : assigned)
        if (const auto fee = fees.constFind(k); fee != fees.constEnd() && !fee->kind.isEmpty())
          if (const QString reason = rule.reason(fee->storedReceipt, fee->storedDoctor, fee->kind, k.first, fee->amount,
                                                 fee->cancelled);
              !reason.isEmpty())
            holds.insert(k, reason);
    }
  }
  // Each voucher checked once: released from, assigned to, found holding a fee.
  QSet<QString> releasable, assignable;
  QHash<QString, bool> live;
  QHash<Key, QVariantList> writes;  // the last call of each fee
  QList<Key> order;
  for (int i = 0; i < calls.size(); ++i) {
    const QVariantList& args = calls.at(i);
    const Key& key = keys.at(i);
    const auto fee = fees.find(key);
    const QString listed = codeArg(args, 12);
    if (!listed.isEmpty()) {
      const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
      if (fee == fees.end() || !same(fee->receipt, listed) || !same(fee->doctor, codeArg(args, 13)) ||
          !same(fee->kind, codeArg(args, 14)))
        refuse(self, QStringLiteral("Transaction %1 is no longer where the list shows it: load the pending fees again.")
                         .arg(listed));
      if (args.size() > 15) {
        const Currency amount = neededMoneyOf(self, db::arg(args, 15), QStringLiteral("The fee of %1").arg(listed));
        if (const QString past = moneyRefusal(QStringLiteral("The fee of %1").arg(listed), amount, false);
            !past.isEmpty())
          refuse(self, past);
        // A percent in ten-thousandths is the fraction in millionths.
        if (fee->amount != amount || fee->vatRate != moneyOf(self, db::arg(args, 5)).raw() ||
            fee->taxRate != moneyOf(self, db::arg(args, 6)).raw() ||
            fee->bankChargeRate != moneyOf(self, db::arg(args, 16)).raw() ||
            fee->handling != (intOf(self, db::arg(args, 17)) != 0) ||
            fee->houseCase != moneyOf(self, db::arg(args, 11)) || !same(fee->drCode, codeArg(args, 3)))
          refuse(self, feeChangedRefusal(listed));
      }
    }
    if (fee == fees.end())
      refuse(self, QStringLiteral("Transaction %1 of %2 is not on file.").arg(key.second).arg(key.first.toString(Qt::ISODate)),
             errNotOnFile);
    const QString current = fee->voucher;
    const QString voucher = codeArg(args, 2);
    if (voucher.isEmpty()) {
      if (current.isEmpty()) continue;
      if (!releasable.contains(current.toUpper())) requireReleasable(c, self, current);
      releasable.insert(current.toUpper());
      fee->voucher.clear();
      if (!writes.contains(key)) order << key;
      writes.insert(key, QVariantList{key.first, key.second, QVariant()});
      continue;
    }
    if (!current.isEmpty() && current.compare(voucher, Qt::CaseInsensitive) != 0) {
      if (!live.contains(current.toUpper())) live.insert(current.toUpper(), feeVoucherLive(c, current, true));
      if (live.value(current.toUpper()))
        refuse(self, QStringLiteral("Transaction %1 is already on voucher %2.").arg(fee->receipt, current));
    }
    // A fee the voucher already holds stays as it was paid.
    if (current.compare(voucher, Qt::CaseInsensitive) != 0)
      if (const QString reason = holds.value(key); !reason.isEmpty()) refuse(self, reason);
    if (!assignable.contains(voucher.toUpper()) && requireFeeVoucher(c, self, voucher, kFeeKindPF).isEmpty())
      spUpdatePFVoucher(c, {voucher, key.first, QString(), kFeeKindPF});
    assignable.insert(voucher.toUpper());
    fee->voucher = voucher;
    if (!writes.contains(key)) order << key;
    writes.insert(key, QVariantList{key.first, key.second, voucher,
                                    // A percent in ten-thousandths is the fraction in millionths.
                                    moneyOf(self, db::arg(args, 5)).raw(), moneyOf(self, db::arg(args, 6)).raw(),
                                    Params::money(moneyOf(self, db::arg(args, 7))),
                                    Params::money(moneyOf(self, db::arg(args, 8))),
                                    Params::money(moneyOf(self, db::arg(args, 9))),
                                    Params::money(moneyOf(self, db::arg(args, 10))),
                                    Params::money(moneyOf(self, db::arg(args, 11)))});
  }
  QList<QVariantList> releases, assigns;
  for (const Key& key : order) {
    const QVariantList& w = writes[key];
    (w.size() == 3 ? releases : assigns) << w;
  }
  db::updateRows(c, QStringLiteral("PFVoucherDetails"), kFeeKey, {QStringLiteral("PFVoucher")}, releases);
  db::updateRows(c, QStringLiteral("PFVoucherDetails"), kFeeKey, kFeeAssigned, assigns);
}

Recordset spUpdatePFVoucherDetailsVer2(Connection& c, const QVariantList& args) {
  updatePFVoucherDetailsVer2(c, {args});
  return {};
}

// fn_GetDisplayVoucher(voucher) → Voucher: the printed number when the
// voucher has one, else the voucher number itself.
Recordset fnGetDisplayVoucher(Connection& c, const QVariantList& args) {
  const QString voucher = codeArg(args, 0);
  const auto rs = c.OpenRecordset(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), Params{voucher});
  const QString printed = rs.Eof() ? QString() : rs.Text(0).trimmed();
  return Recordset({QStringLiteral("Voucher")}, {db::Row{printed.isEmpty() ? voucher : printed}});
}

// sp_PFBankRemittanceExport(CV number): one row per doctor the check
// voucher pays through professional-fee vouchers, for the bank's credit:
// AccountNum (the doctor's bank account), Doctor, Amount (what the CV pays
// on the doctor's fee vouchers), CVNo, CVDate, Reference (the vouchers).
Recordset spPFBankRemittanceExport(Connection& c, const QVariantList& args) {
  const char* self = "sp_PFBankRemittanceExport";
  const QString cv = codeArg(args, 0);
  const auto head = c.OpenRecordset(QStringLiteral("SELECT CVNo, CVDate, Cancelled FROM CDB WHERE CVNo = ?"), Params{cv});
  if (head.Eof()) refuse(self, QStringLiteral("Check voucher %1 is not on file.").arg(cv), errNotOnFile);
  if (head.Int(QStringLiteral("Cancelled")) != 0) refuse(self, QStringLiteral("Check voucher %1 was cancelled.").arg(cv));
  // Each fee voucher's doctor: the doctor of its first fee (a readers'-fee
  // voucher's: its reader's).
  const auto rows = c.OpenRecordset(
      QStringLiteral("SELECT COALESCE(dr.BankAccount, '') AS AccountNum, "
                     "TRIM(COALESCE(dr.LastName, '') || ', ' || COALESCE(dr.FirstName, '') || ' ' || "
                     "COALESCE(dr.MiddleName, '')) AS Doctor, x.Amount AS Amount, x.APVoucher AS Voucher "
                     "FROM APCDB x JOIN PFVoucher v ON v.PFVoucher = x.APVoucher "
                     "LEFT JOIN BUILD_FILE.tbCoDoctor dr ON dr.DoctorID = COALESCE((SELECT MIN(d.DoctorID) "
                     "FROM PFVoucherDetails d WHERE d.PFVoucher = x.APVoucher), (SELECT MIN(r.ReaderID) "
                     "FROM tbDailyReadersFee r WHERE r.Voucher = x.APVoucher)) "
                     "WHERE x.CVNo = ? AND x.CVSeries = 'CD' ORDER BY 2, x.APVoucher"),
      Params{cv});
  QList<db::Row> out;
  QStringList keys;
  for (const auto& r : rows.Rows()) {
    const QString key = r[0].toString() + u'\x1f' + r[1].toString();
    const int i = int(keys.indexOf(key));
    const Currency amount = Currency::fromVariant(r[2], true);
    if (i < 0) {
      keys << key;
      out << db::Row{r[0], r[1], QVariant::fromValue(amount), head.Text(QStringLiteral("CVNo")),
                     head.Value(QStringLiteral("CVDate")), r[3]};
    } else {
      out[i][2] = QVariant::fromValue(out[i][2].value<Currency>() + amount);
      out[i][5] = out[i][5].toString() + QStringLiteral(", ") + r[3].toString();
    }
  }
  return Recordset({QStringLiteral("AccountNum"), QStringLiteral("Doctor"), QStringLiteral("Amount"),
                    QStringLiteral("CVNo"), QStringLiteral("CVDate"), QStringLiteral("Reference")},
                   out);
}

}  // namespace

void registerFeeVoucherProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_PFVoucher"), spUpdatePFVoucher,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_PFVoucherDetails_Ver2"), spUpdatePFVoucherDetailsVer2);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Update_PFVoucherDetails_Ver2"), updatePFVoucherDetailsVer2);
  db::ProcedureRegistry::add(QStringLiteral("fn_GetDisplayVoucher"), fnGetDisplayVoucher,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_PFBankRemittanceExport"), spPFBankRemittanceExport,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
