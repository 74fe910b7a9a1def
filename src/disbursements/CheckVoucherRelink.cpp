/*
 * Replaces the payables a stored check voucher pays and books what is left on the trade account as
 * a credit. Inside one transaction it locks and tests the header, makes sure the old credit is not
 * in use, locks the payables, and only then removes the old links and the old credit. The
 * voucher's net per account, read at that point, limits the new links and gives the size of the
 * new credit. Each step relies on the one before, so the order must stay.
 */
#include "disbursements/CheckVoucherRelink.h"

#include <QMap>

#include "database/Numbering.h"
#include "disbursements/ProcedureRefusal.h"
#include "database/Periods.h"
#include "payables/data/Payables.h"
#include "payables/data/VoucherBalances.h"
#include "platform/runtime/AppError.h"

namespace orv::disbursements {

namespace {

const QString kRelinkChanged = QStringLiteral("This voucher was changed by another user. Close it and open it again.");

struct RelinkedHeader {
  QString period;
  QDate date;
  QString vendorID;
  Currency amount;
};

// The header, locked, and every reason it may not be relinked.
RelinkedHeader lockRelinkedHeader(db::Connection& c, const CheckVoucherRelink& r) {
  // On PostgreSQL the row stays locked until the transaction ends, so the header tested here
  // cannot be changed by another user before the commit.
  const QString lock = c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Period, CVDate, VendorID, CVAmt, Posted, Cancelled, RowVersion FROM CDB WHERE CVNo = ?") +
          lock,
      db::Params{r.cvNo});
  if (rs.Eof()) throw CheckVoucherRefusal{QStringLiteral("Check voucher %1 is not on file.").arg(r.cvNo)};
  const RelinkedHeader h{rs.Text(0).trimmed(), rs.Value(1).toDate(), rs.Text(2).trimmed(), rs.Money(3)};
  QString reason;
  // The first reason found is the one told: a voucher both cancelled and posted is refused as
  // cancelled.
  if (rs.Value(5).toInt() != 0) reason = QStringLiteral("Cancelled");
  else if (rs.Value(4).toInt() != 0) reason = QStringLiteral("Posted");
  else if (c.Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE CVNo = ? AND Cancelled = 0 AND Date_Adjusted IS NOT NULL"),
                    db::Params{r.cvNo})
               .isValid())
    reason = QStringLiteral("Check voided or staled");
  else if (!database::isMonthOpen(c, QStringLiteral("CD"), h.period))
    reason = QStringLiteral("Month closed");
  if (!reason.isEmpty())
    throw CheckVoucherRefusal{QStringLiteral("Check voucher %1 can no longer change: %2.").arg(r.cvNo, reason)};
  // Tested after the reasons above, because posting raises the version too, and "Posted" tells the
  // clerk more than that something changed.
  if (rs.Value(6).toLongLong() != r.rowVersion) throw CheckVoucherRefusal{kRelinkChanged};
  if (h.amount <= Currency()) throw CheckVoucherRefusal{QStringLiteral("The CV amount must be greater than zero.")};
  return h;
}

// The voucher's credit, under its number or any it was registered under
// before, may not be paid by another live document: relinking would change
// what that document paid.
void requireCreditNotInUse(db::Connection& c, const QString& cv, const QString& credit) {
  // This voucher's own links are left out of the search, since relinking replaces them. One row is
  // enough to refuse, and the ordering decides which document the message names.
  const auto rs = c.OpenRecordset(
      // One list of the numbers, so that the links are found by their voucher
      // index (an OR of the two made PostgreSQL read every link).
      QStringLiteral("SELECT p.APVoucher, p.CVSeries, p.CVNo FROM APCDB p WHERE p.APVoucher IN "
                     "(SELECT ? UNION SELECT v.Voucher FROM Vouchers v WHERE v.Source = 'CD' AND v.DocNum = ?) "
                     "AND NOT (p.CVSeries = 'CD' AND p.CVNo = ?) AND %1 ORDER BY p.CVSeries, p.CVNo")
          .arg(database::liveLinkSql(QStringLiteral("p"))),
      db::Params{credit, cv, cv});
  if (!rs.Eof()) {
    const QString series = rs.Text(1).trimmed();
    const QString document = series == QLatin1String("CD") ? rs.Text(2).trimmed()
                                                            : series + QLatin1Char(' ') + rs.Text(2).trimmed();
    throw CheckVoucherRefusal{QStringLiteral("CV %1 cannot be relinked: its voucher %2 is paid by %3.")
                                  .arg(cv, rs.Text(0).trimmed(), document)};
  }
  // A number nobody pays may still be registered to another document. Only a number not registered
  // at all, or registered to this voucher, passes.
  const auto owner = c.OpenRecordset(QStringLiteral("SELECT Source, DocNum FROM Vouchers WHERE Voucher = ?"),
                                     db::Params{credit});
  if (!owner.Eof() && !(owner.Text(0).trimmed() == QLatin1String("CD") && owner.Text(1).trimmed() == cv))
    throw CheckVoucherRefusal{QStringLiteral("CV %1 cannot be relinked: its credit number %2 is the voucher of %3.")
                                  .arg(cv, credit, owner.Text(1).trimmed())};
}

}  // namespace

QString creditVoucherNumber(const QString& cvNo) {
  const QString cv = cvNo.trimmed();
  if (!cv.isEmpty() && database::isAllDigits(cv)) {
    // 000123 stops at first = 3 and gives 123CV. The bound of size - 1 keeps the last digit, so
    // 000 gives 0CV.
    qsizetype first = 0;
    while (first < cv.size() - 1 && cv[first] == QLatin1Char('0')) ++first;
    return cv.mid(first) + QStringLiteral("CV");
  }
  return QStringLiteral("CV") + cv;
}

RelinkedCheckVoucher relinkCheckVoucher(db::Connection& c, const CheckVoucherRelink& input) {
  CheckVoucherRelink r = input;
  r.cvNo = r.cvNo.trimmed();
  r.newVendorID = r.newVendorID.trimmed();
  const QString credit = creditVoucherNumber(r.cvNo);

  db::Transaction t(c);
  const RelinkedHeader h = lockRelinkedHeader(c, r);
  const auto sys = c.OpenRecordset(QStringLiteral("SELECT APAcct FROM SYS WHERE SysID = 1"));
  const QString tradeAccount = sys.Eof() ? QString() : sys.Text(0).trimmed();
  requireCreditNotInUse(c, r.cvNo, credit);
  {
    // The credit's number is locked in the same call as the payables, so that it takes its place
    // in the common order. Locking it apart could deadlock with a transaction that takes the same
    // vouchers in order.
    QStringList paid{credit};
    for (const CheckVoucherPayment& p : r.links)
      if (!p.amount.isZero()) paid << p.apVoucher.trimmed();
    database::lockVouchersInOrder(c, paid);
  }
  QString vendor = h.vendorID;
  if (!r.newVendorID.isEmpty() && r.newVendorID != h.vendorID) {
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM VEND WHERE VendorID = ?"), db::Params{r.newVendorID}).isValid())
      throw CheckVoucherRefusal{QStringLiteral("Payee %1 is not on file.").arg(r.newVendorID)};
    c.Execute(QStringLiteral("UPDATE CDB SET VendorID = ? WHERE CVNo = ?"), db::Params{r.newVendorID, r.cvNo});
    vendor = r.newVendorID;
  }

  // The stored links and the credit registered before (under its credit
  // number, or the number followed or led by "CV") go; what the voucher
  // paid on each payables account is then its lines' net there.
  asProcedureRefusal("sp_Init_APCDB", [&] { c.Call(QStringLiteral("sp_Init_APCDB"), {r.cvNo, QStringLiteral("CD")}); });
  // For 000123 the three forms are 123CV, 000123CV and CV000123. The test on Source and DocNum
  // keeps a like number of another document in place.
  c.Execute(QStringLiteral("DELETE FROM Vouchers WHERE Source = 'CD' AND DocNum = ? AND Voucher IN (?, ?, ?)"),
            db::Params{r.cvNo, credit, r.cvNo + QStringLiteral("CV"), QStringLiteral("CV") + r.cvNo});
  // Links are summed by account because the limit holds for the account's total: with a net of
  // 1,000, links of 600 and 500 fit one by one but are refused together as 1,100.
  QMap<QString, Currency> byAccount;
  QList<QVariantList> calls;
  for (const CheckVoucherPayment& p : r.links) {
    if (p.amount.isZero()) continue;
    byAccount[p.account.trimmed()] += p.amount;
    calls << QVariantList{p.apVoucher.trimmed(), r.cvNo, QVariant::fromValue(p.amount), p.account.trimmed()};
  }
  // Read after the old links are gone and before the new ones go in, so that neither set counts
  // against the net the new links are measured by.
  const Currency tradeNet = database::cdOpenAmount(c, r.cvNo, tradeAccount);
  for (auto it = byAccount.cbegin(); it != byAccount.cend(); ++it) {
    const Currency net = it.key() == tradeAccount ? tradeNet : database::cdOpenAmount(c, r.cvNo, it.key());
    if (it.value() > net)
      throw CheckVoucherRefusal{
          QStringLiteral("The vouchers take more than this check voucher paid on account %1.").arg(it.key())};
  }
  asProcedureRefusal("sp_Insert_APCDB", [&] { c.CallEach(QStringLiteral("sp_Insert_APCDB"), calls); });

  RelinkedCheckVoucher out;
  // With a net of 1,000 and trade links of 700, 300 is left as the credit. Links on another
  // account do not lower it, and without trade links the whole net is left.
  const Currency left = tradeNet - byAccount.value(tradeAccount);
  if (!left.isZero()) {
    out.creditVoucher = credit;
    out.credit = left;
    asProcedureRefusal("sp_Insert_APCDB", [&] {
      c.Call(QStringLiteral("sp_Insert_APCDB"), {credit, r.cvNo, QVariant::fromValue(left), tradeAccount});
    });
    asProcedureRefusal("sp_Insert_Vouchers", [&] {
      c.Call(QStringLiteral("sp_Insert_Vouchers"), {credit, QStringLiteral("CD"), r.cvNo, vendor, h.date});
    });
  }
  // Makes an entry form loaded earlier fail its version test on saving. A null version counts as 0
  // and becomes 1.
  c.Execute(QStringLiteral("UPDATE CDB SET RowVersion = COALESCE(RowVersion, 0) + 1 WHERE CVNo = ?"),
            db::Params{r.cvNo});
  t.commit();
  return out;
}

}  // namespace orv::disbursements
