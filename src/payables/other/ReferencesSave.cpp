/*
 * Reads a voucher's supplier references and replaces them with the rows of a grid, inside one
 * transaction. The save compares the stored references with those the caller loaded, deletes the
 * lines no row names, parks the kept ones on negative numbers and then writes the rows one by one.
 * Withholding in APWTAX is tied to a reference only by voucher and line number, so each
 * renumbering or deletion in INVOICE is repeated there. The read and the save's changes to stored
 * lines share one filter, which keeps them to the same set of lines.
 */
#include <QSet>

#include "payables/data/Payables.h"
#include "payables/other/OtherPayablesSave.h"

namespace orv::payables {

namespace {
// The rows the references window shows and rewrites.
const QString kShownReferences = QStringLiteral("Source = 'AP' AND COALESCE(Invoice, '') <> 'ADVANCES'");
}  // namespace

QList<StoredReference> readReferences(db::Connection& c, const QString& voucher) {
  QList<StoredReference> out;
  // The filter is pasted in directly after "i.", so it must begin with a column name. The order by
  // SeqNo also matters to the save, which compares two such lists position by position.
  auto rs = c.OpenRecordset(
      QStringLiteral("SELECT i.SeqNo, i.Invoice, i.RR, i.PO, i.InvDate, i.Amount, "
                     "(SELECT COUNT(*) FROM APWTAX w WHERE w.Voucher = i.APVoucher AND w.SeqNo = i.SeqNo "
                     "AND w.Amount <> 0) AS Withheld, COALESCE(i.AmountVAT, 0) AS VAT FROM INVOICE i "
                     "WHERE i.APVoucher = ? AND i.%1 ORDER BY i.SeqNo")
          .arg(kShownReferences),
      db::Params{voucher.trimmed()});
  for (; !rs.Eof(); rs.MoveNext())
    out << StoredReference{int(rs.Int(QStringLiteral("SeqNo"))), rs.Text(QStringLiteral("Invoice")),
                           rs.Text(QStringLiteral("RR")), rs.Text(QStringLiteral("PO")),
                           rs.Date(QStringLiteral("InvDate")), rs.Money(QStringLiteral("Amount")),
                           rs.Int(QStringLiteral("Withheld")) > 0, rs.Int(QStringLiteral("VAT")) != 0};
  return out;
}

void saveReferences(db::Connection& c, const QString& voucherText, const QList<StoredReference>& loaded,
                    const QList<ReferenceRow>& rows) {
  const QString voucher = voucherText.trimmed();
  db::Transaction t(c);
  const database::VoucherState s = database::lockVoucher(c, voucher);
  if (!s.exists) throw VoucherRefusal{QStringLiteral("Voucher not found on file.")};
  if (s.cancelled) throw VoucherRefusal{QStringLiteral("Voucher number was cancelled! Please enter another.")};
  // The comparison covers the withheld and VAT flags as well as the visible fields, so withholding
  // entered since the load also refuses the save. The caller must pass the list as it was read, in
  // the same order.
  if (readReferences(c, voucher) != loaded)
    throw VoucherRefusal{
        QStringLiteral("The references of voucher %1 were changed by another user. Load them again.").arg(voucher)};

  // What goes: the loaded lines no row keeps; one with tax withheld may not.
  QSet<int> kept;
  for (const ReferenceRow& r : rows)
    if (r.loadedSeq) kept << r.loadedSeq;
  for (const StoredReference& l : loaded) {
    if (kept.contains(l.seqNo)) continue;
    if (l.withheld)
      throw VoucherRefusal{QStringLiteral("Line #%1 has tax withheld; change it on the voucher itself.").arg(l.seqNo)};
    if (l.vat)
      throw VoucherRefusal{QStringLiteral("Line #%1 carries VAT; change it on the voucher itself.").arg(l.seqNo)};
    c.Execute(QStringLiteral("DELETE FROM INVOICE WHERE APVoucher = ? AND SeqNo = ? AND %1").arg(kShownReferences),
              db::Params{voucher, l.seqNo});
    // Only withholding rows without a non-zero amount can be left here, since the others were
    // refused above. If they stayed, their number would count as taken below.
    c.Execute(QStringLiteral("DELETE FROM APWTAX WHERE Voucher = ? AND SeqNo = ?"), db::Params{voucher, l.seqNo});
  }
  // The kept lines step aside (negative numbers) with their withholding, so
  // that each can take its new number.
  for (int seq : kept) {
    c.Execute(QStringLiteral("UPDATE INVOICE SET SeqNo = ? WHERE APVoucher = ? AND SeqNo = ? AND %1").arg(kShownReferences),
              db::Params{-seq, voucher, seq});
    c.Execute(QStringLiteral("UPDATE APWTAX SET SeqNo = ? WHERE Voucher = ? AND SeqNo = ?"), db::Params{-seq, voucher, seq});
  }
  // A row's number is its grid row, unless a line the window does not show
  // (an advance, a debit memo's document) holds it: then the next free one.
  QSet<int> taken;
  int highest = 0;
  // Parked lines are negative and so do not count as taken.
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT SeqNo FROM INVOICE WHERE APVoucher = ? AND SeqNo > 0 "
                                               "UNION SELECT SeqNo FROM APWTAX WHERE Voucher = ? AND SeqNo > 0"),
                                db::Params{voucher, voucher});
       !r.Eof(); r.MoveNext()) {
    taken << int(r.Int(0));
    highest = std::max(highest, int(r.Int(0)));
  }
  // Starting above every grid row keeps a substitute number from taking one that a later row
  // needs. With an advance on 2 and rows 1 to 3, row 2 gets 4 and row 3 keeps 3.
  for (const ReferenceRow& r : rows) highest = std::max(highest, int(r.row));
  const auto header = c.OpenRecordset(QStringLiteral("SELECT Period, VendorID FROM AP WHERE Voucher = ?"), db::Params{voucher});
  for (const ReferenceRow& r : rows) {
    const int seq = taken.contains(r.row) ? ++highest : r.row;
    taken << seq;
    const QVariant date = r.invDate.isValid() ? QVariant(r.invDate) : QVariant();
    // The CASE sees the amount from before this update. A VAT line of 1,000 cut to 600 books
    // 1,000, and a later cut to 400 leaves that 1,000 in place.
    if (r.loadedSeq) {
      // A document with VAT keeps the amount its VAT was booked on: moved
      // in part to another reference, it still holds the voucher's
      // purchase on the VAT purchases.
      c.Execute(QStringLiteral("UPDATE INVOICE SET SeqNo = ?, Invoice = ?, RR = ?, PO = ?, InvDate = ?, "
                               "BookedAmount = CASE WHEN COALESCE(AmountVAT, 0) <> 0 AND Amount <> ? "
                               "THEN COALESCE(BookedAmount, Amount) ELSE BookedAmount END, Amount = ? "
                               "WHERE APVoucher = ? AND SeqNo = ? AND %1")
                    .arg(kShownReferences),
                db::Params{seq, r.invoice, r.rr, r.po, date, db::Params::money(r.amount), db::Params::money(r.amount),
                           voucher, -r.loadedSeq});
      c.Execute(QStringLiteral("UPDATE APWTAX SET SeqNo = ? WHERE Voucher = ? AND SeqNo = ?"),
                db::Params{seq, voucher, -r.loadedSeq});
    } else {
      c.Execute(QStringLiteral("INSERT INTO INVOICE (APVoucher, Invoice, RR, PO, InvDate, Amount, Period, VendorID, SeqNo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                db::Params{voucher, r.invoice, r.rr, r.po, date, db::Params::money(r.amount),
                           header.Text(QStringLiteral("Period")), header.Text(QStringLiteral("VendorID")), seq});
    }
  }
  t.commit();
}

}  // namespace orv::payables
