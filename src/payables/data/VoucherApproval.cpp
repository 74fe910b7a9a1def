// A voucher's approval for payment holds only for what it was given on.
#include <algorithm>

#include "payables/data/Payables.h"

namespace orv::database {

// Reduces what an approval was given on to one comparable text: payee, amount, then one row per
// line. Trimming and upper-casing keep a change of spacing or case from counting. Code "a1 ", dept
// "x", raw debit 500 and credit 0 become "A1|X|500|0".
QString approvedTerms(const QString& vendorID, Currency amount, const QList<ApprovedLine>& lines) {
  QStringList parts;
  for (const ApprovedLine& l : lines)
    parts << QStringList{l.code.trimmed().toUpper(), l.dept.trimmed().toUpper(), QString::number(l.debit.raw()),
                         QString::number(l.credit.raw())}
                 .join(u'|');
  // The lines are read without an ORDER BY, so sorting keeps their order from looking like a
  // change. Equal lines both stay.
  std::sort(parts.begin(), parts.end());
  return vendorID.trimmed().toUpper() + u'\n' + QString::number(amount.raw()) + u'\n' + parts.join(u'\n');
}

VoucherApproval readVoucherApproval(db::Connection& c, const QString& voucher) {
  VoucherApproval a;
  const auto h = c.OpenRecordset(
      QStringLiteral("SELECT VendorID, Amount, ApprovedDate, ApprovedBy FROM AP WHERE Voucher = ?"),
      db::Params{voucher.trimmed()});
  // A missing voucher and an unapproved one end alike here, before any terms are worked out.
  if (h.Eof() || h.IsNull(QStringLiteral("ApprovedDate"))) return a;
  a.approved = true;
  a.date = h.Value(QStringLiteral("ApprovedDate")).toDateTime();
  a.by = h.Text(QStringLiteral("ApprovedBy")).trimmed();
  QList<ApprovedLine> lines;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT Code, Dept, Debit, Credit FROM APDT WHERE Voucher = ?"),
                                db::Params{voucher.trimmed()});
       !r.Eof(); r.MoveNext())
    lines << ApprovedLine{r.Text(0), r.Text(1), r.Money(QStringLiteral("Debit")), r.Money(QStringLiteral("Credit"))};
  a.terms = approvedTerms(h.Text(QStringLiteral("VendorID")), h.Money(QStringLiteral("Amount")), lines);
  return a;
}

// `before` must be read ahead of the save's writes. True means the earlier approval no longer
// stands, even when another writer had already removed it.
bool clearChangedApproval(db::Connection& c, const QString& voucher, const VoucherApproval& before) {
  if (!before.approved) return false;
  VoucherApproval now = readVoucherApproval(c, voucher);
  // The header's writer may have taken it away already (a new payee or amount).
  if (now.approved && now.terms == before.terms) return false;
  c.Execute(QStringLiteral("UPDATE AP SET ApprovedDate = NULL, ApprovedBy = NULL WHERE Voucher = ?"),
            db::Params{voucher.trimmed()});
  return true;
}

}  // namespace orv::database
