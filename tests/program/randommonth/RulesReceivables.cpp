#include "RandomMonth.h"

namespace randommonth {

// A setting of the uploads (PARAMETERS), the client's own before the
// common one.
QString uploadSetting(Month& m, const char* code) {
  return m.c()
      .Scalar(QStringLiteral("SELECT COALESCE(ParamValue, '') FROM PARAMETERS WHERE Code = ? AND (Client = '' OR Client = "
                             "(SELECT COALESCE(MIN(Client), '') FROM SYS)) ORDER BY Client DESC"),
              {QLatin1String(code)})
      .toString()
      .trimmed();
}

// The accounts a receivable can be booked on: the AR closing account, the
// discharge account, the companies' and the business classes' accounts,
// and the cards' (a card's amount is owed by its company).
QSet<QString> receivableAccounts(Month& m) {
  QSet<QString> out(kReceivables.cbegin(), kReceivables.cend());
  out << uploadSetting(m, "DISCHARGECODE");
  for (auto r = m.c().OpenRecordset(QStringLiteral(
           "SELECT COALESCE(ARAcct, '') FROM SYS UNION ALL SELECT COALESCE(ARGL, '') FROM BUILD_FILE.tbCoCompany UNION ALL "
           "SELECT COALESCE(ACode, '') FROM tbVUNO_Acct_CodeLink UNION ALL SELECT COALESCE(GLCode, '') FROM CardLink"));
       !r.Eof(); r.MoveNext())
    out << r.Text(0).trimmed();
  out.remove(QString());
  return out;
}

// The account each company's share of each admission discharged on the
// day ("IDNum|company") is debited to by the bill and the links as they
// stand: the company's receivable, else its business class's, else the
// discharge account.
QMap<QString, QString> dischargeSharesOf(Month& m, const QDate& on) {
  const QString discharge = uploadSetting(m, "DISCHARGECODE");
  QMap<QString, QString> out;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT b.IDNum, b.AccountNum, COALESCE(co.ARGL, ''), COALESCE(cl.ACode, '') "
                                                 "FROM BILLING.tbPatientBill b JOIN BILLING.tbPatient p ON p.IDNum = b.IDNum "
                                                 "LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = b.AccountNum "
                                                 "LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID WHERE "
                                                 "p.DcrDate >= ? AND p.DcrDate < ? AND COALESCE(b.ARCode, '') = '' AND "
                                                 "COALESCE(b.AccountNum, '') <> ''"),
                                  {on, on.addDays(1)});
       !r.Eof(); r.MoveNext())
    for (const QString& a : {r.Text(2).trimmed(), r.Text(3).trimmed(), discharge})
      if (!a.isEmpty()) {
        out[r.Text(0).trimmed() + u'|' + r.Text(1).trimmed()] = a;
        break;
      }
  return out;
}

QSet<QString> keptOnClosing(Month& m, const QDate& on) {
  QSet<QString> kept;
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM AR WHERE BatchType IN ('1', '19') AND BatchDate = ? AND Cancelled = 0"),
                   {on})
          .isValid())
    for (const OpenItem& i : m.itemsBooked.value(bookedKey(1, on)).items)
      if (!i.follows && i.party.startsWith(QLatin1String("A|"))) kept << i.party.mid(2);
  return kept;
}

// The receivable a charge line of a day debits: the discharge account once
// its admission was discharged on an earlier day (where the discharge put
// the patient's share), the AR closing account before
// or where the day's batch keeps it there (`kept`).
QString receivableOfCharge(Month& m, const QDate& charged, const QVariant& discharged, bool kept) {
  if (!kept && !discharged.isNull() && discharged.isValid() && dayOf(discharged) < charged)
    return uploadSetting(m, "DISCHARGECODE");
  return m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
}

// What the receipts a day's live collection batches took (the cashiers' or
// the pharmacy's) put on the receivable and card accounts, party by party,
// worked out by the clerk's rule from the receipts and the links as they
// stand: a receipt without items relieves the account that holds what it
// pays on that day (a company's payment the account a live discharge
// batch debited that company's share of that patient to, as noted when
// the discharge day was put to the book, else its company's account, else
// its business class's, else the discharge account; the patient's own,
// once discharged on or before the day, the account a live discharge put
// the patient's share on, else the discharge account; the AR closing
// account before); a card's amount is debited to the card's account. A
// receipt the day takes back (cancelled after its own day was booked)
// moves the other way, a company's on the account the collection that
// took it credited as noted then. A company's payment and the
// patient's after the discharge follow their party's share (OpenItem).
// Noted again because the program booked the day again (kept, the day's
// note before), a company's receipt the day collected then and no share
// gives an account for keeps the account of that booking.
QList<OpenItem> collectionItemsOf(Month& m, const QDate& on, bool pharmacy, const Month::ItemsBooked* kept) {
  const QString ar = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  const QString discharge = uploadSetting(m, "DISCHARGECODE");
  // The shares the live discharge batches booked, as noted.
  QMap<QString, QString> shares;
  for (auto d = m.c().OpenRecordset(QStringLiteral("SELECT BatchDate FROM AR WHERE BatchType = '2' AND Cancelled = 0"));
       !d.Eof(); d.MoveNext()) {
    const auto noted = m.sharesBooked.constFind(bookedKey(2, dayOf(d.Value(0))));
    if (noted != m.sharesBooked.constEnd()) shares.insert(*noted);
  }
  // And where they put each patient's share, the latest booking last.
  QMap<QString, std::pair<int, QString>> own;
  for (auto d = m.c().OpenRecordset(QStringLiteral("SELECT BatchDate FROM AR WHERE BatchType = '2' AND Cancelled = 0"));
       !d.Eof(); d.MoveNext()) {
    const auto noted = m.itemsBooked.constFind(bookedKey(2, dayOf(d.Value(0))));
    if (noted == m.itemsBooked.constEnd()) continue;
    for (const OpenItem& i : noted->items)
      if (i.party.startsWith(QLatin1String("P|")) && !i.follows && i.amount.raw() > 0 &&
          (!own.contains(i.party) || own[i.party].first < noted->order))
        own[i.party] = {noted->order, i.account};
  }
  QList<OpenItem> items;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral(
               "SELECT l.Amount, COALESCE(r.AccountNum, ''), COALESCE(co.ARGL, ''), COALESCE(cl.ACode, ''), p.DcrDate, "
               "COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + COALESCE(r.PMOAmount, 0), "
               "COALESCE(r.CardAmount, 0), COALESCE(k.GLCode, ''), COALESCE(r.Amount, 0), r.IDNum, CASE WHEN EXISTS (SELECT 1 "
               "FROM BILLING.tbCashReceiptDetail x WHERE x.ORNo = r.ORNo) THEN 1 ELSE 0 END, r.ORNo, (SELECT MIN(k2.BatchDate) "
               "FROM tbAcctgLink l2 JOIN CRB k2 ON k2.Batch = l2.BATCHNO AND k2.Cancelled = 0 WHERE l2.BookCode = 'CR' "
               "AND l2.RefNum = r.ORNo AND l2.Amount >= 0) FROM tbAcctgLink l JOIN CRB b ON b.Batch = l.BATCHNO AND "
               "b.Cancelled = 0 JOIN BILLING.tbCashReceipt r ON r.ORNo = l.RefNum LEFT JOIN BILLING.tbPatient p ON "
               "p.IDNum = r.IDNum LEFT JOIN BUILD_FILE.tbCoCompany co ON "
               "co.AccountNum = r.AccountNum LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID LEFT JOIN "
               "CardLink k ON k.CardID = r.CardID WHERE l.BookCode = 'CR' AND b.BatchDate = ? AND b.BatchType IN %1")
               .arg(pharmacy ? QStringLiteral("('15')") : QStringLiteral("('4', '20')")),
           {on});
       !r.Eof(); r.MoveNext()) {
    const qint64 sign = r.Value(0).toLongLong() < 0 ? -1 : 1;
    const Currency cash = centavos(r.Money(5).raw());
    const Currency card = centavos((r.Money(5) + r.Money(6)).raw()) - cash;
    if (!card.isZero()) items << OpenItem{QStringLiteral("K|card ") + r.Text(11).trimmed(), r.Text(7).trimmed(), card * sign};
    if (r.Int(10) != 0) continue;  // a receipt with items pays no receivable
    const QString patient = r.Text(9).trimmed(), company = r.Text(1).trimmed();
    OpenItem paid{QString(), QString(), -centavos(r.Money(8).raw()) * sign, true};
    if (!company.isEmpty()) {
      paid.party = QStringLiteral("C|%1|%2").arg(patient, company);
      const QString share = m.relievedAsLinked.contains(paid.party) ? QString() : shares.value(patient + u'|' + company);
      // A company's receipt taken back goes back on the account the live
      // collection that took it (its mark) took it off, as noted then, wherever the
      // company's link or its share has moved since; one collected when
      // the program booked the day before stays where that booking put it.
      const auto collectedIn = [&](const QList<OpenItem>& noted) {
        for (const OpenItem& i : noted)
          if (i.party == paid.party && i.amount.raw() < 0) return i.account;
        return QString();
      };
      // One whose payment the upgrade could not place goes back on the
      // account as linked now.
      QString collectedOn;
      if (sign < 0 && !r.Value(12).isNull() && !m.unplacedReceipts.contains(r.Text(11).trimmed()))
        collectedOn = collectedIn(m.itemsBooked.value(bookedKey(pharmacy ? 15 : 4, dayOf(r.Value(12)))).items);
      else if (sign > 0 && share.isEmpty() && kept && kept->collected.contains(r.Text(11).trimmed()))
        collectedOn = collectedIn(kept->items);
      for (const QString& a : {collectedOn, share, r.Text(2).trimmed(), r.Text(3).trimmed(), discharge})
        if (!a.isEmpty()) {
          paid.account = a;
          break;
        }
    } else {
      const QDate out = r.Value(4).isNull() ? QDate() : dayOf(r.Value(4));
      const bool discharged = out.isValid() && out <= on;
      paid.party = (discharged ? QStringLiteral("P|") : QStringLiteral("A|")) + patient;
      paid.account = !discharged                                ? ar
                     : m.relievedAsLinked.contains(paid.party) ? discharge
                                                               : own.value(paid.party, {0, discharge}).second;
      paid.follows = discharged;
      // A payment taken back that no live discharge has moved (the hospital
      // discharged the patient, but the discharge day is not booked) goes
      // back where its own collection put it, the AR closing account.
      if (sign < 0 && discharged && !own.contains(paid.party) && !r.Value(12).isNull())
        for (const OpenItem& i : m.itemsBooked.value(bookedKey(pharmacy ? 15 : 4, dayOf(r.Value(12)))).items)
          if (i.party == QStringLiteral("A|") + patient && i.amount.raw() < 0) {
            paid.party = i.party;
            paid.account = i.account;
            paid.follows = false;
            break;
          }
    }
    items << paid;
  }
  return items;
}

// The same by account, debit less credit.
QMap<QString, Currency> collectionReceivables(Month& m, const QDate& on, bool pharmacy) {
  QMap<QString, Currency> to;
  for (const OpenItem& i : collectionItemsOf(m, on, pharmacy)) to[i.account] += i.amount;
  return to;
}

// What a day of Daily Charges puts on the receivables: each admission's
// charge slips of the day (to the centavo) on the AR closing account, or,
// for an admission discharged on an earlier day, on the patient's share;
// but an admission the day's booking noted before kept on the closing
// account (the day booked before the hospital set the discharge back)
// stays there.
QList<OpenItem> chargeItemsOf(Month& m, const QDate& on) {
  const QString ar = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  const QString discharge = uploadSetting(m, "DISCHARGECODE");
  const QSet<QString> kept = keptOnClosing(m, on);
  QList<OpenItem> items;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT t.IDNum, t.ChargeSlip, SUM(t.NetAmount), MIN(p.DcrDate) FROM "
                                                   "BILLING.tbCharges t LEFT JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum "
                                                   "WHERE t.ChargeDate >= ? AND t.ChargeDate < ? AND t.NetAmount IS NOT NULL "
                                                   "GROUP BY t.IDNum, t.ChargeSlip ORDER BY 1, 2"),
                                    {on, on.addDays(1)});
       !r.Eof(); r.MoveNext()) {
    const QString patient = r.Text(0).trimmed();
    const bool after = !r.Value(3).isNull() && dayOf(r.Value(3)) < on && !kept.contains(patient);
    items << OpenItem{(after ? QStringLiteral("P|") : QStringLiteral("A|")) + patient, after ? discharge : ar,
                      centavos(r.Money(2).raw()), after};
  }
  return items;
}

// What a day of the discharges puts on the receivables, per admission
// discharged that day: its charges come off the AR closing account (what
// the live Daily Charges of any day were noted putting there: those up to
// the day, and those of later days booked before the hospital set the
// discharge back; a charge whose day is not booked is not credited), each
// part of its bill goes where the links put it (a company's share to the
// company's account, else its business class's, else the discharge
// account; a discount to its AR code's debit account; the patient's share
// to the discharge account), and what the patient paid on account before
// the day moves from the closing account to the patient's share.
QList<OpenItem> dischargeItemsOf(Month& m, const QDate& on) {
  const QString ar = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  const QString discharge = uploadSetting(m, "DISCHARGECODE");
  // The charges standing on the closing account, by admission, as the live
  // Daily Charges of any day were noted: a discharge credits what the books
  // hold, never a charge whose day is not booked.
  QMap<QString, Currency> held;
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT BatchDate FROM AR WHERE BatchType IN ('1', '19') AND "
                                                   "Cancelled = 0"));
       !b.Eof(); b.MoveNext())
    for (const OpenItem& i : m.itemsBooked.value(bookedKey(1, dayOf(b.Value(0)))).items)
      if (!i.follows && i.account == ar && i.party.startsWith(QLatin1String("A|"))) held[i.party.mid(2)] += i.amount;
  QList<OpenItem> items;
  for (auto p = m.c().OpenRecordset(QStringLiteral("SELECT IDNum FROM BILLING.tbPatient WHERE DcrDate >= ? AND DcrDate < ? "
                                                   "ORDER BY IDNum"),
                                    {on, on.addDays(1)});
       !p.Eof(); p.MoveNext()) {
    const QString id = p.Text(0).trimmed();
    items << OpenItem{QStringLiteral("A|") + id, ar, -held.value(id)};
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(b.ARCode, ''), COALESCE(b.AccountNum, ''), b.Amount, "
                                                     "COALESCE(k.DebitCode, ''), COALESCE(co.ARGL, ''), COALESCE(cl.ACode, '') "
                                                     "FROM BILLING.tbPatientBill b JOIN BILLING.tbPatient p ON p.IDNum = b.IDNum "
                                                     "LEFT JOIN BUILD_FILE.tbCoARCode k ON k.ARCode = b.ARCode "
                                                     "LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = b.AccountNum "
                                                     "LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID "
                                                     "WHERE b.IDNum = ? ORDER BY b.LineNo"),
                                      {id});
         !r.Eof(); r.MoveNext()) {
      const QString code = r.Text(0).trimmed(), company = r.Text(1).trimmed();
      const Currency amount = centavos(r.Money(2).raw());
      if (!code.isEmpty()) {
        items << OpenItem{QStringLiteral("K|%1|%2").arg(id, code), r.Text(3).trimmed(), amount};
      } else if (!company.isEmpty()) {
        QString account = discharge;
        for (const QString& a : {r.Text(4).trimmed(), r.Text(5).trimmed()})
          if (!a.isEmpty()) {
            account = a;
            break;
          }
        items << OpenItem{QStringLiteral("C|%1|%2").arg(id, company), account, amount};
      } else {
        items << OpenItem{QStringLiteral("P|") + id, discharge, amount};
      }
    }
    if (ar == discharge) continue;
    const Currency paid = paidBeforeDischarge(m, id, on);
    if (paid.isZero()) continue;
    items << OpenItem{QStringLiteral("A|") + id, ar, paid} << OpenItem{QStringLiteral("P|") + id, discharge, -paid};
  }
  return items;
}

// The items a day of a kind puts on the receivables as it stands now:
// Daily Charges (1, 19), the discharges (2), the collections (4, 20; 15 the
// pharmacy's); none for the other kinds.
QList<OpenItem> itemsOfDay(Month& m, int kind, const QDate& on) {
  switch (kind) {
    case 1:
    case 19: return chargeItemsOf(m, on);
    case 2: return dischargeItemsOf(m, on);
    case 4:
    case 20: return collectionItemsOf(m, on, false);
    case 15: return collectionItemsOf(m, on, true);
    default: return {};
  }
}

namespace {
// What a discharges day's items credit the AR closing account: the
// admissions' charges they take off it.
Currency closingCredited(const QList<OpenItem>& items) {
  Currency credited;
  for (const OpenItem& i : items)
    if (i.party.startsWith(QLatin1String("A|")) && i.amount.raw() < 0) credited -= i.amount;
  return credited;
}

// The note of a kind's day: Daily Charges by revenue with Daily Charges, a
// collection by revenue with the one by account (each replaces the other's
// batch).
QString itemsKey(int kind, const QDate& on) { return bookedKey(kind == 19 ? 1 : kind == 20 ? 4 : kind, on); }
}  // namespace

// The live discharge and collection batches of the month by their note's
// key: each batch and its lines by account. The pairs a collection writes
// to move doctors' fees paid from another account back are left out: they
// follow the fee vouchers (a voucher cancelled or saved again rewrites
// them in place), not the day, so a batch whose pairs alone changed was
// not booked again and still holds the day's cash as it was booked.
QMap<QString, QString> relyingBatchLines(Month& m) {
  QMap<QString, QString> out;
  const QString movedBack = QStringLiteral("Doctors' fees paid from%");
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchType, h.BatchDate, h.Batch, d.Code, SUM(d.Debit - d.Credit) "
                                                   "FROM AR h JOIN ARDT d ON d.Batch = h.Batch WHERE h.Cancelled = 0 AND "
                                                   "h.BatchType = '2' AND h.BatchDate >= ? GROUP BY h.BatchType, h.BatchDate, "
                                                   "h.Batch, d.Code UNION ALL SELECT h.BatchType, h.BatchDate, h.Batch, d.Code, "
                                                   "SUM(d.Debit - d.Credit) FROM CRB h JOIN CRBDT d ON d.Batch = h.Batch WHERE "
                                                   "h.Cancelled = 0 AND h.BatchType IN ('4', '20', '15') AND h.BatchDate >= ? "
                                                   "AND COALESCE(d.Description, '') NOT LIKE ? "
                                                   "GROUP BY h.BatchType, h.BatchDate, h.Batch, d.Code ORDER BY 1, 2, 3, 4"),
                                    {m.first, m.first, movedBack});
       !r.Eof(); r.MoveNext())
    out[itemsKey(r.Text(0).trimmed().toInt(), dayOf(r.Value(1)))] +=
        QStringLiteral("%1 %2 %3;").arg(r.Text(2).trimmed(), r.Text(3).trimmed(), text(r.Money(4)));
  return out;
}

// The receipts a day's live collection batches (the cashiers' or the
// pharmacy's) took, as their marks name them: collected or taken back, and
// the patients whose payments on account (no items, no company) they
// collected.
void noteReceiptsOf(Month& m, const QDate& on, bool pharmacy, Month::ItemsBooked& into) {
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT l.RefNum, l.Amount, COALESCE(r.IDNum, ''), CASE WHEN r.ORNo IS NULL OR "
                          "COALESCE(r.AccountNum, '') <> '' OR EXISTS (SELECT 1 FROM BILLING.tbCashReceiptDetail x WHERE "
                          "x.ORNo = r.ORNo) THEN 0 ELSE 1 END FROM tbAcctgLink l JOIN CRB b ON b.Batch = l.BATCHNO AND "
                          "b.Cancelled = 0 LEFT JOIN BILLING.tbCashReceipt r ON r.ORNo = l.RefNum WHERE l.BookCode = 'CR' "
                          "AND b.BatchDate = ? AND b.BatchType IN %1")
               .arg(pharmacy ? QStringLiteral("('15')") : QStringLiteral("('4', '20')")),
           {on});
       !r.Eof(); r.MoveNext()) {
    const QString receipt = r.Text(0).trimmed();
    if (r.Value(1).toLongLong() < 0) {
      into.takenBack << receipt;
      continue;
    }
    into.collected << receipt;
    if (r.Int(3) != 0) into.patients << r.Text(2).trimmed();
  }
}

namespace {
// The account each party of a discharge day's noted items stood on (the
// closing account's "A|" where its items on one account leave something;
// the patient's "P|" and each company's "C|" share wherever it stands,
// nothing left included), the lowest account should there be two. An AR
// code's discount follows its link.
QMap<QString, QString> ownBookingAccounts(const QList<OpenItem>& items) {
  QMap<std::pair<QString, QString>, Currency> left;
  for (const OpenItem& i : items)
    if (i.party.startsWith(QLatin1String("A|")) || i.party.startsWith(QLatin1String("P|")) ||
        i.party.startsWith(QLatin1String("C|")))
      left[{i.party, i.account}] += i.amount;
  QMap<QString, QString> out;
  for (const auto& [key, amount] : left.asKeyValueRange())
    if ((!amount.isZero() || !key.first.startsWith(QLatin1String("A|"))) && !out.contains(key.first))
      out.insert(key.first, key.second);
  return out;
}

// A discharge day noted again because a day it read was booked again
// keeps, party by party, the accounts its own booking put them on (kept):
// only what it read of that day changes; a party it did not book takes
// the links as they stand. Its items, its day by account ("2 day" in
// Month::bookedTo, whose closing account counts debits only) and its
// companies' shares follow.
void keepAccountsOfItsBooking(Month& m, const QString& key, const QMap<QString, QString>& kept, QList<OpenItem>& items) {
  QMap<QString, Currency>* to = m.bookedTo.contains(key) ? &m.bookedTo[key] : nullptr;
  for (OpenItem& i : items) {
    const auto own = kept.constFind(i.party);
    if (own == kept.constEnd() || *own == i.account) continue;
    if (to && !(i.party.startsWith(QLatin1String("A|")) && i.amount.raw() < 0)) {
      (*to)[i.account] -= i.amount;
      (*to)[*own] += i.amount;
    }
    i.account = *own;
  }
  if (!m.sharesBooked.contains(key)) return;
  for (auto s = m.sharesBooked[key].begin(); s != m.sharesBooked[key].end(); ++s)
    if (const auto own = kept.constFind(QStringLiteral("C|") + s.key()); own != kept.constEnd()) s.value() = *own;
}
}  // namespace

// A day's booking noted; then what relied on it is noted again as it now
// stands, as the clerk works it out: each live discharge of an admission
// whose charges on the AR closing account the day booked (a day booked
// again brings the later days that relied on it up to date, so a discharge
// takes a late charge on its day or a charge it was set back before); for
// a collection, each later collection that took back a receipt the day
// collected before or collects now (a receipt renumbered or moved is taken
// back no more) and each later discharge of a patient whose payment on
// account it collected before or collects now (it moves what the patient
// paid before it); and each live discharge or collection batch the
// program booked again with it (its lines changed since it was noted).
// A discharge noted again so keeps the accounts of its own booking
// (keepAccountsOfItsBooking): a day the clerk puts to the book again
// directly is worked out with the links as they stand.
void noteItemsBooked(Month& m, int kind, const QDate& on, const QList<OpenItem>& items) {
  const QString key = itemsKey(kind, on);
  if (kind == 2) m.booked[key] = closingCredited(items);
  QMap<QString, QString> lines = relyingBatchLines(m);
  const Month::ItemsBooked before = m.itemsBooked.value(key);
  m.itemsBooked[key] = {++m.bookings, items, lines.value(key), {}, {}, {}};
  if (kind == 2)
    for (const OpenItem& i : items) m.relievedAsLinked.remove(i.party);
  QSet<QString> charged, discharged;
  if (kind == 1 || kind == 19)
    for (const OpenItem& i : items)
      if (i.party.startsWith(QLatin1String("A|"))) charged << i.party;
  // Another day's discharge of an admission this day discharges (the
  // hospital moved it): the program books that day again without it.
  if (kind == 2)
    for (const OpenItem& i : items)
      if (i.party.startsWith(QLatin1String("A|"))) discharged << i.party;
  QSet<QString> receipts, payers;
  if (kind == 4 || kind == 20 || kind == 15) {
    Month::ItemsBooked& now = m.itemsBooked[key];
    noteReceiptsOf(m, on, kind == 15, now);
    for (const QString& r : now.collected) m.unplacedReceipts.remove(r);
    receipts = before.collected + now.collected;
    for (const QString& p : before.patients + now.patients) payers << QStringLiteral("A|") + p << QStringLiteral("P|") + p;
  }
  // A later collection or discharge that relied on the collection's receipts.
  const auto reliesOnReceipts = [&](const QString& k, const Month::ItemsBooked& noted) {
    const QDate d = QDate::fromString(k.section(u' ', 1), Qt::ISODate);
    if (d <= on) return false;
    if (k.startsWith(QLatin1String("2 ")))
      return std::any_of(noted.items.cbegin(), noted.items.cend(), [&](const OpenItem& i) { return payers.contains(i.party); });
    return noted.takenBack.intersects(receipts);
  };
  for (int round = 0; round < 4; ++round) {
    QStringList again;
    // A later collection the program's booking again left with nothing to
    // take (its only take-back gone) has no batch any more: it is noted
    // again too, as its day now stands.
    QMap<QString, QString> live = lines;
    for (const auto& [k, noted] : m.itemsBooked.asKeyValueRange())
      if (!live.contains(k) && !noted.lines.isEmpty() &&
          (k.startsWith(QLatin1String("2 ")) || k.startsWith(QLatin1String("4 ")) || k.startsWith(QLatin1String("20 ")) ||
           k.startsWith(QLatin1String("15 "))))
        live.insert(k, QString());
    for (const auto& [k, now] : live.asKeyValueRange()) {
      const auto noted = m.itemsBooked.constFind(k);
      if (noted == m.itemsBooked.constEnd() || k == key) continue;
      const bool relies = round == 0 && ((k.startsWith(QLatin1String("2 ")) &&
                                          std::any_of(noted->items.cbegin(), noted->items.cend(), [&](const OpenItem& i) {
                                            return (!i.follows && charged.contains(i.party)) || discharged.contains(i.party);
                                          })) ||
                                         ((!receipts.isEmpty() || !payers.isEmpty()) && reliesOnReceipts(k, *noted)));
      if (relies || noted->lines != now) again << k;
    }
    if (again.isEmpty()) return;
    for (const QString& k : again) {
      const int kindOf = k.section(u' ', 0, 0).toInt();
      const QDate d = QDate::fromString(k.section(u' ', 1), Qt::ISODate);
      if (kindOf == 2) {
        const QMap<QString, QString> kept = ownBookingAccounts(m.itemsBooked.value(k).items);
        noteBookedByAccount(m, 2, d, true);
        QList<OpenItem> items = dischargeItemsOf(m, d);
        keepAccountsOfItsBooking(m, k, kept, items);
        m.itemsBooked[k] = {++m.bookings, items, QString(), {}, {}, {}};
        for (const OpenItem& i : items) m.relievedAsLinked.remove(i.party);
        m.booked[k] = closingCredited(items);
      } else {
        collectionBooked(m, d, kindOf == 15, true);
      }
      m.step += QStringLiteral(" (%1 of %2 noted again)").arg(kindName(kindOf), day(d));
    }
    lines = relyingBatchLines(m);
    for (const QString& k : again) m.itemsBooked[k].lines = lines.value(k);
  }
}

// What a patient paid on account before the discharge day (receipts
// without items and without a company, not cancelled by then) that a live
// collection of such a day holds: the discharge moves it from the AR
// closing account with the patient's share. A receipt its day's batch
// left out (the day booked before it came, and posted) is not on the
// closing account, and nothing of it moves.
Currency paidBeforeDischarge(Month& m, const QString& patient, const QDate& discharged) {
  Currency paid;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(r.Amount, 0) FROM BILLING.tbCashReceipt r WHERE r.IDNum = ? "
                                                 "AND COALESCE(r.AccountNum, '') = '' AND r.TransDate < ? AND "
                                                 "(COALESCE(r.Status, '') <> 'C' OR r.CancelDate >= ?) AND NOT EXISTS "
                                                 "(SELECT 1 FROM BILLING.tbCashReceiptDetail x WHERE x.ORNo = r.ORNo) AND EXISTS (SELECT 1 FROM "
                                                 "tbAcctgLink l JOIN CRB k ON k.Batch = l.BATCHNO AND k.Cancelled = 0 AND "
                                                 "k.BatchType IN ('4', '20', '15') AND k.BatchDate < ? WHERE l.BookCode = 'CR' "
                                                 "AND l.RefNum = r.ORNo AND l.Amount > 0)"),
                                  {patient, discharged, discharged, discharged});
       !r.Eof(); r.MoveNext())
    paid += centavos(r.Money(0).raw());
  return paid;
}

// Each receivable and card account, at the end of every day of the month
// so far, = what the month's record of its live upload batches leaves open
// there (Month::itemsBooked, noted from the hospital's rows and the links
// when each day was put to the book): each placement where it was put, and
// each item that follows its party (a payment, its take-back, a charge
// after the discharge) where the latest live discharge put that party's
// share, else where it was worked out when booked. So money moved after a day was booked comes off where the
// earlier booking put it: a company re-linked and its discharge booked
// again after it paid, a discharge set back before a booked charge day, a
// late charge on a booked discharge day, the discharge account changed
// after a discharge. A live batch the record does not know (a day booked
// by a path that notes nothing) leaves the rule unchecked.
Verdict receivablesAreTheirOpenItems(Month& m, const QSet<QString>& receivables) {
  struct Noted {
    QDate on;
    const Month::ItemsBooked* booked;
  };
  QList<Noted> live;
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT BatchType, BatchDate FROM AR WHERE Cancelled = 0 AND "
                                                   "BatchType IN ('1', '19', '2') AND BatchDate >= ? UNION SELECT "
                                                   "DISTINCT BatchType, BatchDate FROM CRB WHERE Cancelled = 0 AND "
                                                   "BatchType IN ('4', '20', '15') AND BatchDate >= ?"),
                                    {m.first, m.first});
       !b.Eof(); b.MoveNext()) {
    const int kind = b.Text(0).trimmed().toInt();
    const QDate on = dayOf(b.Value(1));
    const QString key = bookedKey(kind == 19 ? 1 : kind == 20 ? 4 : kind, on);
    const auto noted = m.itemsBooked.constFind(key);
    if (noted == m.itemsBooked.constEnd()) return std::nullopt;
    if (std::none_of(live.cbegin(), live.cend(), [&](const Noted& n) { return n.booked == &*noted; }))
      live << Noted{on, &*noted};
  }
  // Where each party's share stands: placed by the live discharges, the
  // latest booking last.
  QHash<QString, std::pair<int, QString>> placed;
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT BatchDate FROM AR WHERE Cancelled = 0 AND BatchType = '2' "
                                                   "AND BatchDate >= ?"),
                                    {m.first});
       !b.Eof(); b.MoveNext()) {
    const Month::ItemsBooked& d = m.itemsBooked[bookedKey(2, dayOf(b.Value(0)))];
    for (const OpenItem& i : d.items)
      if (!i.follows && i.amount.raw() > 0 && (i.party.startsWith(QLatin1String("P|")) || i.party.startsWith(QLatin1String("C|"))) &&
          (!placed.contains(i.party) || placed[i.party].first < d.order))
        placed[i.party] = {d.order, i.account};
  }
  const auto standing = [&](const OpenItem& i) {
    if (!i.follows || m.relievedAsLinked.contains(i.party)) return i.account;
    const auto p = placed.constFind(i.party);
    return p == placed.constEnd() ? i.account : p->second;
  };
  // The books' side: the live upload batches' lines by day and account.
  QMap<QDate, QMap<QString, Currency>> lines;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, d.Code, COALESCE(SUM(d.Debit - d.Credit), 0) FROM AR h "
                                                   "JOIN ARDT d ON d.Batch = h.Batch WHERE h.Cancelled = 0 AND h.BatchType "
                                                   "IN ('1', '19', '2') AND h.BatchDate >= ? GROUP BY h.BatchDate, d.Code "
                                                   "UNION ALL SELECT h.BatchDate, d.Code, COALESCE(SUM(d.Debit - d.Credit), 0) "
                                                   "FROM CRB h JOIN CRBDT d ON d.Batch = h.Batch WHERE h.Cancelled = 0 AND "
                                                   "h.BatchType IN ('4', '20', '15') AND h.BatchDate >= ? GROUP BY "
                                                   "h.BatchDate, d.Code"),
                                    {m.first, m.first});
       !r.Eof(); r.MoveNext())
    lines[dayOf(r.Value(0))][r.Text(1).trimmed()] += r.Money(2);
  QMap<QString, Currency> owed, books;
  QSet<QString> accounts = receivables;
  for (QDate on = m.first; on <= m.today; on = on.addDays(1)) {
    for (const Noted& n : live)
      if (n.on == on)
        for (const OpenItem& i : n.booked->items) {
          const QString account = standing(i);
          owed[account] += i.amount;
          accounts << account;
        }
    for (const auto& [code, amount] : lines.value(on).asKeyValueRange()) books[code] += amount;
    QStringList sorted(accounts.cbegin(), accounts.cend());
    sorted.sort();
    for (const QString& account : sorted)
      if (auto v = differ(QStringLiteral("%1 at the end of %2 (the upload batches' lines) / what its open items leave there")
                              .arg(account.isEmpty() ? QStringLiteral("(no account)") : account, day(on)),
                          books.value(account), owed.value(account)))
        return v;
  }
  return std::nullopt;
}

// Each collection day's live batches move each receivable (and card)
// account by what the receipts they took owe there: a payment relieves
// the account that holds the receivable it pays, and a receipt taken back
// puts it back there. With the discharges (the rule of the discharges'
// accounts) every receivable account so holds what is owed on it.
Verdict receivablesAreWhatIsOwed(Month& m) {
  const QSet<QString> receivables = receivableAccounts(m);
  for (auto it = m.owedBooked.cbegin(); it != m.owedBooked.cend(); ++it) {
    const auto& [on, pharmacy] = it.key();
    QMap<QString, Currency> booked;
    int batches = 0;
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.Batch, d.Code, COALESCE(SUM(d.Debit - d.Credit), 0) FROM CRB h "
                                                   "LEFT JOIN CRBDT d ON d.Batch = h.Batch WHERE h.Cancelled = 0 AND "
                                                   "h.BatchDate = ? AND h.BatchType IN %1 GROUP BY h.Batch, d.Code")
                                        .arg(pharmacy ? QStringLiteral("('15')") : QStringLiteral("('4', '20')")),
                                    {on});
         !r.Eof(); r.MoveNext()) {
      ++batches;
      const QString code = r.Text(1).trimmed();
      if (receivables.contains(code) || it->contains(code)) booked[code] += r.Money(2);
    }
    if (batches == 0) continue;  // the day's batch taken away since
    QSet<QString> accounts(booked.keyBegin(), booked.keyEnd());
    for (auto a = it->cbegin(); a != it->cend(); ++a)
      if (receivables.contains(a.key()) || booked.contains(a.key())) accounts << a.key();
    QStringList sorted(accounts.cbegin(), accounts.cend());
    sorted.sort();
    for (const QString& account : sorted)
      if (auto v = differ(QStringLiteral("%1 collection of %2 on %3 / what its receipts owe there")
                              .arg(pharmacy ? QStringLiteral("pharmacy") : QStringLiteral("cashiers'"), day(on),
                                   account.isEmpty() ? QStringLiteral("(no account)") : account),
                          booked.value(account), it->value(account)))
        return v;
  }
  return receivablesAreTheirOpenItems(m, receivables);
}

// "A/R Patients" over a range: each patient's balance is what the uploads
// take into and out of the receivables for that patient in it, worked out
// from the hospital's rows: the charges dated in the range at their net,
// less the discounts of the bills of the admissions discharged in it
// (their AR codes' parts, but for an AR code whose debit account is itself
// a receivable: the AR closing account, a company's or a business
// class's), less the payments on account as the collections move them: a
// receipt without items dated in the range not cancelled, or cancelled
// after a live collection batch took it (its mark, the record of its
// booking), less such a receipt taken back in the range of its cancel
// date. A receipt with items pays no receivable.
Verdict arPatientsOver(Month& m, const QDate& from, const QDate& to) {
  QMap<QString, Currency> owed;
  const db::Params range{from, to.addDays(1)};
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT IDNum, NetAmount FROM BILLING.tbCharges WHERE ChargeDate >= ? AND "
                                                 "ChargeDate < ? AND NetAmount IS NOT NULL"),
                                  range);
       !r.Eof(); r.MoveNext())
    owed[r.Text(0).trimmed()] += r.Money(1);
  QSet<QString> receivable;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS UNION ALL SELECT COALESCE(ARGL, '') "
                                                 "FROM BUILD_FILE.tbCoCompany UNION ALL SELECT COALESCE(ACode, '') FROM "
                                                 "tbVUNO_Acct_CodeLink"));
       !r.Eof(); r.MoveNext())
    receivable << r.Text(0).trimmed();
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT b.IDNum, COALESCE(b.Amount, 0), COALESCE(k.DebitCode, '') FROM "
                                                 "BILLING.tbPatientBill b JOIN BILLING.tbPatient d ON d.IDNum = b.IDNum LEFT "
                                                 "JOIN BUILD_FILE.tbCoARCode k ON k.ARCode = b.ARCode WHERE "
                                                 "COALESCE(b.ARCode, '') <> '' AND d.DcrDate >= ? AND d.DcrDate < ?"),
                                  range);
       !r.Eof(); r.MoveNext())
    if (!receivable.contains(r.Text(2).trimmed())) owed[r.Text(0).trimmed()] -= r.Money(1);
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT r.IDNum, COALESCE(r.Amount, 0), r.TransDate, r.CancelDate, "
                                                 "COALESCE(r.Status, '') = 'C', EXISTS (SELECT 1 FROM tbAcctgLink l JOIN CRB k "
                                                 "ON k.Batch = l.BATCHNO WHERE l.BookCode = 'CR' AND l.RefNum = r.ORNo AND "
                                                 "l.Amount >= 0 AND k.Cancelled = 0) FROM BILLING.tbCashReceipt r WHERE "
                                                 "((r.TransDate >= ? AND r.TransDate < ?) OR (r.CancelDate >= ? AND "
                                                 "r.CancelDate < ?)) AND NOT EXISTS (SELECT 1 FROM BILLING.tbCashReceiptDetail i "
                                                 "WHERE i.ORNo = r.ORNo)"),
                                  {from, to.addDays(1), from, to.addDays(1)});
       !r.Eof(); r.MoveNext()) {
    const bool cancelled = r.Value(4).toBool(), booked = r.Value(5).toBool();
    const auto within = [&](int column) {
      if (r.Value(column).isNull()) return false;
      const QDate d = dayOf(r.Value(column));
      return d >= from && d <= to;
    };
    if (within(2) && (!cancelled || booked)) owed[r.Text(0).trimmed()] -= r.Money(1);
    if (within(3) && cancelled && booked) owed[r.Text(0).trimmed()] += r.Money(1);
  }
  QMap<QString, Currency> printed;
  for (auto r = m.c().Call(QStringLiteral("sp_Report_ARPatients"), {dates::isoDate(from), dates::isoDate(to)}); !r.Eof();
       r.MoveNext())
    printed[r.Text(QStringLiteral("IDNum")).trimmed()] += r.Money(QStringLiteral("Balance"));
  QSet<QString> patients(owed.keyBegin(), owed.keyEnd());
  patients.unite(QSet<QString>(printed.keyBegin(), printed.keyEnd()));
  QStringList sorted(patients.cbegin(), patients.cend());
  sorted.sort();
  for (const QString& patient : sorted)
    if (auto v = differ(QStringLiteral("A/R Patients of %1 to %2: %3's balance / the receivables' rows")
                            .arg(day(from), day(to), patient),
                        printed.value(patient), owed.value(patient)))
      return v;
  return std::nullopt;
}

// "A/R Patients" of the month so far, and of each range a step noted.
Verdict arPatientsAreTheirReceivables(Month& m) {
  if (auto v = arPatientsOver(m, m.first, m.today)) return v;
  for (const auto& [from, to] : m.arPatientsRanges)
    if (auto v = arPatientsOver(m, from, to)) return v;
  return std::nullopt;
}

// ---------------------------------------------------------------- inventory

// The day's issuance lines with every account their links name now ("by
// location": the pair's, else the location's; otherwise the
// classification's, else the pair's): the inventory, the retail, the
// expense (a location's own is its GL code) and the cost (its cost code);
// each line's cost to the centavo.
struct IssuanceLine {
  QString key, inventory, retail, expense, costOfSales;
  bool isRetail;
  Currency cost;
};

QList<IssuanceLine> issuanceLinesOf(Month& m, const QDate& on) {
  const bool byLocation = uploadSetting(m, "ISINVENTORYBASEDONLOCATION").toUpper() == QLatin1String("Y");
  QList<IssuanceLine> out;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT i.IssuanceNum, i.LineNo, COALESCE(i.IsRetail, 0), COALESCE(i.Amount, 0), "
                          "COALESCE(x.PurchaseCode, ''), COALESCE(k.INVCODE, ''), COALESCE(cl.PurchaseCode, ''), "
                          "COALESCE(x.RetailCode, ''), COALESCE(k.RetailCode, ''), COALESCE(cl.RetailCode, ''), "
                          "COALESCE(x.ExpenseCode, ''), COALESCE(k.GLCODE, ''), COALESCE(cl.ExpenseCode, ''), "
                          "COALESCE(x.CostCode, ''), COALESCE(k.COSTCODE, ''), COALESCE(cl.CostCode, '') "
                          "FROM INVENTORY.tbInvIssuance i LEFT JOIN INVENTORY.tbInvItem it ON it.ItemID = i.ItemID "
                          "LEFT JOIN CSTCTRLOCATION k ON k.LocationID = i.LocationID LEFT JOIN tbInvClassLocation_Link x "
                          "ON x.LocationID = i.LocationID AND x.ItemClassificationID = it.ItemClassificationID "
                          "LEFT JOIN tbinvclass_Link cl ON cl.ClassID = it.ItemClassificationID WHERE i.IssueDate >= ? "
                          "AND i.IssueDate < ? ORDER BY i.IssuanceNum, i.LineNo"),
           {on, on.addDays(1)});
       !r.Eof(); r.MoveNext()) {
    const auto first = [&](int pair, int location, int cls) {
      const QString a = r.Text(byLocation ? pair : cls).trimmed(), b = r.Text(byLocation ? location : pair).trimmed();
      return a.isEmpty() ? b : a;
    };
    out << IssuanceLine{r.Text(0).trimmed() + u'|' + QString::number(r.Int(1)), first(4, 5, 6), first(7, 8, 9),
                        first(10, 11, 12), first(13, 14, 15), r.Int(2) != 0, centavos(r.Money(3).raw())};
  }
  return out;
}

QStringList issuedLinesOf(Month& m, const QDate& on) {
  QStringList out;
  for (const IssuanceLine& l : issuanceLinesOf(m, on)) out << l.key;
  return out;
}

QMap<QString, QString> retailLinesOf(Month& m, const QDate& on) {
  QMap<QString, QString> out;
  for (const IssuanceLine& l : issuanceLinesOf(m, on))
    if (l.isRetail) out[l.key] = l.retail;
  return out;
}

// What a day of the issuances (13 retail, 14 consumption, 8 both) or of
// the cost of sales (11) moves on every account it books, debit less
// credit: every issuance's cost leaves its inventory account, a retail
// issuance's goes to its retail account and a consumption's to its expense
// account; the cost of sales takes it out of the very account the day's
// retail issuance debited (the batch of the day that stands now, as noted
// when it was booked) to the cost account. None for other kinds, or while
// the day's retail issuance was booked unseen.
std::optional<QMap<QString, Currency>> issuanceDayByAccount(Month& m, int kind, const QDate& on) {
  if (kind != 8 && kind != 13 && kind != 14 && kind != 11) return std::nullopt;
  QMap<QString, QString> debited;
  if (kind == 11) {
    const QVariant live = m.c().Scalar(QStringLiteral("SELECT MIN(BatchType) FROM JV WHERE BatchType IN ('8', '13') AND "
                                                      "BatchDate = ? AND Cancelled = 0"),
                                       {on});
    if (live.isNull() || !live.isValid()) return std::nullopt;
    const auto noted = m.retailBooked.constFind(bookedKey(live.toString().trimmed().toInt(), on));
    if (noted == m.retailBooked.constEnd()) return std::nullopt;
    debited = *noted;
  }
  QMap<QString, Currency> to;
  for (const IssuanceLine& l : issuanceLinesOf(m, on)) {
    if (l.cost.isZero()) continue;
    if (kind == 11) {
      if (!l.isRetail) continue;
      if (!debited.contains(l.key)) return std::nullopt;
      to[debited.value(l.key)] -= l.cost;
      to[l.costOfSales] += l.cost;
      continue;
    }
    if ((kind == 13 && !l.isRetail) || (kind == 14 && l.isRetail)) continue;
    to[l.inventory] -= l.cost;
    to[l.isRetail ? l.retail : l.expense] += l.cost;
  }
  return to;
}

// Each inventory and retail account is what its uploads moved, and so is
// every other account an issuance books: each live batch of the issuances
// and the cost of sales moves each account by what its day's lines moved
// there as the links named them when the day was put to the book (the
// cost of sales: out of the account its day's retail issuance debited),
// the expense and cost accounts as well as the inventory and retail ones.
Verdict inventoryAccountsAreTheirUploads(Month& m) {
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchType, h.BatchDate, d.Code, COALESCE(SUM(d.Debit - d.Credit), 0) "
                                                 "FROM JV h JOIN JVDT d ON d.Batch = h.Batch WHERE h.Cancelled = 0 AND "
                                                 "h.BatchType IN ('8', '13', '14', '11') AND h.BatchDate >= ? GROUP BY "
                                                 "h.BatchType, h.BatchDate, d.Code ORDER BY 1, 2, 3"),
                                  {m.first});
       !b.Eof();) {
    const int kind = b.Text(0).trimmed().toInt();
    const QDate on = dayOf(b.Value(1));
    QMap<QString, Currency> booked;
    for (; !b.Eof() && b.Text(0).trimmed().toInt() == kind && dayOf(b.Value(1)) == on; b.MoveNext())
      booked[b.Text(2).trimmed()] += b.Money(3);
    const auto expected = m.bookedTo.constFind(bookedKey(kind, on));
    if (expected == m.bookedTo.constEnd()) continue;
    QSet<QString> accounts(booked.keyBegin(), booked.keyEnd());
    for (auto a = expected->cbegin(); a != expected->cend(); ++a) accounts << a.key();
    QStringList sorted(accounts.cbegin(), accounts.cend());
    sorted.sort();
    for (const QString& account : sorted)
      if (auto v = differ(QStringLiteral("%1 of %2 on %3 / what the day's lines moved there")
                              .arg(kindName(kind), day(on), account.isEmpty() ? QStringLiteral("(no account)") : account),
                          booked.value(account), expected->value(account)))
        return v;
  }
  return std::nullopt;
}

}  // namespace randommonth
