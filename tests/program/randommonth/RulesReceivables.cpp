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

// The receivable a charge line of a day debits: the discharge account once
// its admission was discharged on an earlier day (where the discharge put
// the patient's share), the AR closing account before.
QString receivableOfCharge(Month& m, const QDate& charged, const QVariant& discharged) {
  if (!discharged.isNull() && discharged.isValid() && dayOf(discharged) < charged)
    return uploadSetting(m, "DISCHARGECODE");
  return m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
}

// What the receipts a day's live collection batches took (the cashiers' or
// the pharmacy's) move on the receivable and card accounts, debit less
// credit, worked out by the clerk's rule from the receipts and the links
// as they stand: a receipt without items relieves the account that holds
// what it pays on that day (a company's payment the account a live
// discharge batch debited that company's share of that patient to, as
// noted when the discharge day was put to the book, else its company's
// account, else its business class's, else the discharge account; the
// patient's own the discharge account once discharged on or before the
// day, the AR closing account before); a card's amount is debited to the
// card's account. A receipt the day takes back (cancelled after its own
// day was booked) moves the other way.
QMap<QString, Currency> collectionReceivables(Month& m, const QDate& on, bool pharmacy) {
  const QString ar = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
  const QString discharge = uploadSetting(m, "DISCHARGECODE");
  // The shares the live discharge batches booked, as noted.
  QMap<QString, QString> shares;
  for (auto d = m.c().OpenRecordset(QStringLiteral("SELECT BatchDate FROM AR WHERE BatchType = '2' AND Cancelled = 0"));
       !d.Eof(); d.MoveNext()) {
    const auto noted = m.sharesBooked.constFind(bookedKey(2, dayOf(d.Value(0))));
    if (noted != m.sharesBooked.constEnd()) shares.insert(*noted);
  }
  QMap<QString, Currency> to;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral(
               "SELECT l.Amount, COALESCE(r.AccountNum, ''), COALESCE(co.ARGL, ''), COALESCE(cl.ACode, ''), p.DcrDate, "
               "COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + COALESCE(r.PMOAmount, 0), "
               "COALESCE(r.CardAmount, 0), COALESCE(k.GLCode, ''), COALESCE(r.Amount, 0), r.IDNum, CASE WHEN EXISTS (SELECT 1 "
               "FROM BILLING.tbCashReceiptDetail x WHERE x.ORNo = r.ORNo) THEN 1 ELSE 0 END FROM tbAcctgLink l "
               "JOIN CRB b ON b.Batch = l.BATCHNO AND b.Cancelled = 0 JOIN BILLING.tbCashReceipt r ON r.ORNo = l.RefNum "
               "LEFT JOIN BILLING.tbPatient p ON p.IDNum = r.IDNum LEFT JOIN BUILD_FILE.tbCoCompany co ON "
               "co.AccountNum = r.AccountNum LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID LEFT JOIN "
               "CardLink k ON k.CardID = r.CardID WHERE l.BookCode = 'CR' AND b.BatchDate = ? AND b.BatchType IN %1")
               .arg(pharmacy ? QStringLiteral("('15')") : QStringLiteral("('4', '20')")),
           {on});
       !r.Eof(); r.MoveNext()) {
    const qint64 sign = r.Value(0).toLongLong() < 0 ? -1 : 1;
    const Currency cash = centavos(r.Money(5).raw());
    const Currency card = centavos((r.Money(5) + r.Money(6)).raw()) - cash;
    if (!card.isZero()) to[r.Text(7).trimmed()] += card * sign;
    if (r.Int(10) != 0) continue;  // a receipt with items pays no receivable
    QString account;
    if (!r.Text(1).trimmed().isEmpty()) {
      const QString share = shares.value(r.Text(9).trimmed() + u'|' + r.Text(1).trimmed());
      for (const QString& a : {share, r.Text(2).trimmed(), r.Text(3).trimmed(), discharge})
        if (!a.isEmpty()) {
          account = a;
          break;
        }
    } else {
      const QDate out = r.Value(4).isNull() ? QDate() : dayOf(r.Value(4));
      account = out.isValid() && out <= on ? discharge : ar;
    }
    to[account] -= centavos(r.Money(8).raw()) * sign;
  }
  return to;
}

// What a patient paid on account before the discharge day (receipts
// without items and without a company, not cancelled by then): the
// discharge moves it from the AR closing account with the patient's share.
Currency paidBeforeDischarge(Month& m, const QString& patient, const QDate& discharged) {
  Currency paid;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(r.Amount, 0) FROM BILLING.tbCashReceipt r WHERE r.IDNum = ? "
                                                 "AND COALESCE(r.AccountNum, '') = '' AND r.TransDate < ? AND "
                                                 "(COALESCE(r.Status, '') <> 'C' OR r.CancelDate >= ?) AND NOT EXISTS "
                                                 "(SELECT 1 FROM BILLING.tbCashReceiptDetail x WHERE x.ORNo = r.ORNo)"),
                                  {patient, discharged, discharged});
       !r.Eof(); r.MoveNext())
    paid += centavos(r.Money(0).raw());
  return paid;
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
  return std::nullopt;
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
