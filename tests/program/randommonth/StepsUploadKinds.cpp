#include "RandomMonth.h"

namespace randommonth {

void hospitalIssuance(Month& m) {
  const QDate on = m.someDay();
  const QString number = QStringLiteral("RI-%1").arg(m.serial());
  struct Line {
    const IssuedItem* item;
    Currency cost;
  };
  QList<Line> lines;
  QStringList listed;
  for (int n = m.between(1, 3); n > 0; --n) {
    const IssuedItem& i = kIssued[m.between(0, 3)];
    lines << Line{&i, m.chance(10) ? -m.amount(300) : m.amount(5000)};
    listed << QStringLiteral("%1 %2 %3").arg(QLatin1String(i.location), QLatin1String(i.item), text(lines.last().cost));
  }
  m.is(QStringLiteral("the hospital issues %1 on %2: %3").arg(number, day(on), listed.join(QStringLiteral(", "))));
  int lineNo = 0;
  for (const Line& l : lines)
    m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                               "Quantity, UnitCost, Amount, IsRetail, SellingAmount) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                {number, ++lineNo, on, QLatin1String(l.item->location), QLatin1String(l.item->item),
                 db::Params::money(l.cost), db::Params::money(l.cost), l.item->retail ? 1 : 0,
                 db::Params::money(l.item->retail ? l.cost : Currency())});
}

// A patient the hospital admits for an exam and discharges that day or
// later, the bill as its billing writes it: a company's share at times,
// the rest the patient's, at times a centavo short (its day then cannot
// be put to the book until the bill is right).
void hospitalDischarge(Month& m) {
  const QDate charged = m.someDay();
  const QDate out = std::min(m.today, charged.addDays(m.between(0, 2)));
  const QString id = QStringLiteral("RD-%1").arg(m.serial());
  const Currency net = m.amount(5000);
  const Currency company = m.chance(40) ? m.partOf(net) : Currency();
  const Currency shortBy = m.chance(10) ? Currency::fromRaw(100) : Currency();
  m.is(QStringLiteral("the hospital charges %1 on %2 (%3) and discharges the patient on %4: company's share %5%6")
           .arg(id, day(charged), text(net), day(out), text(company),
                shortBy.isZero() ? QString() : QStringLiteral(", the bill a centavo short")));
  // Of a business class with a receivable of its own, which a company's
  // own receivable comes before.
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, DcrDate, "
                             "CompanyClassID) VALUES (?, 'RANDOM', 'DISCHARGED', 'O', ?, ?, 'GOVT')"),
              {id, charged, out});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                             "NetAmount) VALUES (?, 1, ?, ?, 'XR', 'XR001', ?)"),
              {QStringLiteral("DS-%1").arg(m.serial()), charged, id, db::Params::money(net)});
  int line = 0;
  if (!company.isZero())
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                               "(?, ?, '', 'C001', ?)"),
                {id, ++line, db::Params::money(company)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                             "(?, ?, '', '', ?)"),
              {id, ++line, db::Params::money(net - company - shortBy)});
}

// A payroll the hospital computes for a department: basic pay, its
// contributions and tax withheld; a payroll computed again replaces its
// amounts. Mostly of the 15th or the month's end.
void hospitalPayroll(Month& m) {
  QDate on = m.someDay();
  const QDate usual = m.chance(50) ? QDate(m.first.year(), m.first.month(), 15) : m.last;
  if (usual <= m.today && m.chance(70)) on = usual;
  const QString dept = m.chance(50) ? QStringLiteral("D02") : QStringLiteral("D03");
  payrollOf(m, on, dept);
}

// The payroll of a department on a day, as the hospital computes it.
void payrollOf(Month& m, const QDate& on, const QString& dept) {
  const Currency basic = m.amount(30000);
  const Currency sss = -centavos(basic.raw() * m.between(1, 10) / 100), tax = -centavos(basic.raw() * m.between(0, 15) / 100);
  m.is(QStringLiteral("the hospital computes the payroll of %1 for %2: basic %3, SSS %4, tax %5")
           .arg(day(on), dept, text(basic), text(sss), text(tax)));
  for (const auto& [code, amount] : {std::pair{QStringLiteral("BASIC"), basic}, std::pair{QStringLiteral("SSS"), sss},
                                     std::pair{QStringLiteral("WTAX"), tax}})
    if (m.c().Execute(QStringLiteral("UPDATE PAYROLL.tbPayrollSummary SET Amount = ? WHERE PayrollDate = ? AND pdCode = ? "
                                   "AND ppCode = ?"),
                    {db::Params::money(amount), on, dept, code}) == 0)
      m.c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                                 "(?, ?, ?, ?)"),
                  {on, dept, code, db::Params::money(amount)});
}

QString kindName(int kind) {
  const database::UploadKind* k = database::uploadKind(kind);
  return k->listed() ? k->ListText() : database::uploadedAsText(*k);
}

QString bookedKey(int kind, const QDate& d) { return QStringLiteral("%1 %2").arg(kind).arg(dates::isoDate(d)); }

Currency dayFigure(Month& m, const OtherKind& k, const QDate& d) {
  return m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 AND %3 = ?")
                               .arg(QLatin1String(k.amount), QLatin1String(k.rows), QLatin1String(k.date)),
                           {d})
      .Money(0);
}

// A day's charges by the revenue account a clerk reads off the links as
// they stand: the exam's own row where it names an account for the
// patient's type, else the revenue code's; the out-patient account for an
// out-patient, the in-patient account for anyone else. Beside each account,
// "account|cost center": the exam's own department, else its code's, else
// (on an account that needs one) the account's default; and the
// receivable each line debits (receivableOfCharge) under
// kReceivableOfCharges and the account.
QMap<QString, Currency> chargesByAccount(Month& m, const QDate& on) {
  QMap<QString, Currency> to;
  QHash<QString, QString> defaults;  // an account that needs a cost center → its default
  for (auto a = m.c().OpenRecordset(QStringLiteral("SELECT Code, COALESCE(DefaultDept, '') FROM ACCTCODE WHERE Subsidiary = 1"));
       !a.Eof(); a.MoveNext())
    defaults.insert(a.Text(0).trimmed().toUpper(), a.Text(1).trimmed());
  const auto named = [](const QString& account) {
    return account == hospital::kNoAccount || account == hospital::kNoAccountPair ? QString() : account;
  };
  const QSet<QString> kept = keptOnClosing(m, on);
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT t.NetAmount, COALESCE(p.PatientType, 'I'), t.RevenueID, "
                                                 "COALESCE(t.ItemID, ''), p.DcrDate, t.IDNum FROM BILLING.tbCharges t LEFT JOIN "
                                                 "BILLING.tbPatient p ON p.IDNum = t.IDNum WHERE t.ChargeDate = ?"),
                                  {on});
       !r.Eof(); r.MoveNext()) {
    to[kReceivableOfCharges + receivableOfCharge(m, on, r.Value(4), kept.contains(r.Text(5).trimmed()))] += r.Money(0);
    const bool out = r.Text(1).trimmed().compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0;
    const hospital::RevenueLink item = revenueLinkOf(m, r.Text(2).trimmed(), r.Text(3).trimmed());
    const hospital::RevenueLink code = revenueLinkOf(m, r.Text(2).trimmed(), QString());
    QString account = named(out ? item.outpatient : item.inpatient);
    if (account.isEmpty()) account = named(out ? code.outpatient : code.inpatient);
    to[account] += r.Money(0);
    QString centre = !item.dept.isEmpty() ? item.dept : code.dept;
    if (centre.isEmpty()) centre = defaults.value(account.toUpper());
    to[account + u'|' + centre.toUpper()] += r.Money(0);
  }
  return to;
}

// A day of the discharges (2) or the payroll (10) by the account (and
// cost center) a clerk reads off the links as they stand, debit less
// credit; none for the other kinds. A discharge's bill parts are debited:
// an AR code's part to the code's debit account, a company's to the
// company's receivable, else its business class's, else the discharge
// account, the patient's own share to the discharge account. A payroll's
// earnings are debited and its deductions credited to their codes'
// accounts, with the payroll department's cost center (rule 1) or the
// code's own department (rule 2), and each department's net pay credited
// to the payroll account; a line of no cost center on an account that
// needs one takes the account's default.
std::optional<QMap<QString, Currency>> uploadDayByAccount(Month& m, int kind, const QDate& on) {
  if (kind == 8 || kind == 13 || kind == 14 || kind == 11) return issuanceDayByAccount(m, kind, on);
  QMap<QString, Currency> to;
  const auto parameter = [&](const char* code) {
    return m.c()
        .Scalar(QStringLiteral("SELECT COALESCE(ParamValue, '') FROM PARAMETERS WHERE Code = ? AND (Client = '' OR Client = "
                               "(SELECT COALESCE(MIN(Client), '') FROM SYS)) ORDER BY Client DESC"),
                {QLatin1String(code)})
        .toString()
        .trimmed();
  };
  if (kind == 2) {
    const QString discharge = parameter("DISCHARGECODE");
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(b.ARCode, ''), COALESCE(b.AccountNum, ''), b.Amount, "
                                                   "COALESCE(k.DebitCode, ''), COALESCE(co.ARGL, ''), COALESCE(cl.ACode, '') "
                                                   "FROM BILLING.tbPatientBill b JOIN BILLING.tbPatient p ON p.IDNum = b.IDNum "
                                                   "LEFT JOIN BUILD_FILE.tbCoARCode k ON k.ARCode = b.ARCode "
                                                   "LEFT JOIN BUILD_FILE.tbCoCompany co ON co.AccountNum = b.AccountNum "
                                                   "LEFT JOIN tbVUNO_Acct_CodeLink cl ON cl.PCode = p.CompanyClassID "
                                                   "WHERE p.DcrDate = ?"),
                                    {on});
         !r.Eof(); r.MoveNext()) {
      QString account = discharge;
      if (!r.Text(0).trimmed().isEmpty()) account = r.Text(3).trimmed();
      else if (!r.Text(1).trimmed().isEmpty())
        for (const QString& a : {r.Text(4).trimmed(), r.Text(5).trimmed(), discharge})
          if (!a.isEmpty()) {
            account = a;
            break;
          }
      to[account] += centavos(r.Money(2).raw());
    }
    // What each patient paid on account before the day moves from the AR
    // closing account to the discharge account.
    const QString ar = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
    if (ar != discharge)
      for (auto p = m.c().OpenRecordset(QStringLiteral("SELECT IDNum FROM BILLING.tbPatient WHERE DcrDate >= ? AND DcrDate < ?"),
                                        {on, on.addDays(1)});
           !p.Eof(); p.MoveNext()) {
        const Currency paid = paidBeforeDischarge(m, p.Text(0), on);
        if (paid.isZero()) continue;
        to[ar] += paid;
        to[discharge] -= paid;
      }
    return to;
  }
  if (kind != 10) return std::nullopt;
  const QString payroll = m.c().Scalar(QStringLiteral("SELECT COALESCE(payAcct, '') FROM SYS")).toString().trimmed();
  QHash<QString, std::pair<int, QString>> needs;  // account → needs a cost center, its default
  for (auto a = m.c().OpenRecordset(QStringLiteral("SELECT Code, COALESCE(Subsidiary, 0), COALESCE(DefaultDept, '') FROM ACCTCODE"));
       !a.Eof(); a.MoveNext())
    needs.insert(a.Text(0).trimmed().toUpper(), {int(a.Int(1)), a.Text(2).trimmed()});
  const auto key = [&](const QString& account, QString centre) {
    const auto n = needs.value(account.toUpper());
    if (centre.isEmpty() && n.first == 1) centre = n.second;
    if (centre.isEmpty() && n.first == 1) to[QLatin1String(kNoCostCenter)] = Currency::fromRaw(1);
    return centre.isEmpty() ? account : account + QStringLiteral(" / ") + centre.toUpper();
  };
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT s.Amount, COALESCE(l.aCode, ''), COALESCE(l.Subsidiary, 0), "
                                                 "COALESCE(l.DefaultDept, ''), COALESCE(d.aCode, '') FROM PAYROLL.tbPayrollSummary s "
                                                 "LEFT JOIN Payroll_Codes_Link l ON l.ppCode = s.ppCode "
                                                 "LEFT JOIN Payroll_Dept_Link d ON d.pdCode = s.pdCode WHERE s.PayrollDate = ?"),
                                  {on});
       !r.Eof(); r.MoveNext()) {
    const Currency amount = centavos(r.Money(0).raw());
    const int rule = int(r.Int(2));
    to[key(r.Text(1).trimmed(), rule == 1 ? r.Text(4).trimmed() : rule == 2 ? r.Text(3).trimmed() : QString())] += amount;
    to[key(payroll, QString())] -= amount;
  }
  return to;
}

// A payroll whose every line has a cost center by its links (or its
// account's default) is never refused for the want of one: such a refusal
// fails the month.
void refusedACostCenter(int kind, const QMap<QString, Currency>* byLinks, const QString& refusal) {
  if (kind == 10 && byLinks && refusal.contains(QLatin1String("needs a department")) &&
      !byLinks->contains(QLatin1String(kNoCostCenter)))
    throw AppError(0, QStringLiteral("payroll"), QStringLiteral("refused though its links give every line a cost center: ") + refusal);
}

void noteRetrievedByAccount(Month& m, int kind, const QDate& on) {
  if (const auto to = uploadDayByAccount(m, kind, on)) m.retrievedTo[kind] = *to;
  else m.retrievedTo.remove(kind);
  if (kind == 8 || kind == 13) m.retailRetrieved[kind] = retailLinesOf(m, on);
  if (kind == 2) m.sharesRetrieved = dischargeSharesOf(m, on);
  if (kind == 11) m.issuedRetrieved = issuedLinesOf(m, on);
  if (kind == 2 || kind == 19) m.itemsRetrieved[kind] = itemsOfDay(m, kind, on);
}

// What a day put to the book holds by account: the day as it stands when
// retrieved and posted at once, else as the window's retrieval held it.
void noteBookedByAccount(Month& m, int kind, const QDate& on, bool retrieved) {
  const QString k = bookedKey(kind, on);
  if (retrieved) {
    if (const auto to = uploadDayByAccount(m, kind, on)) m.bookedTo[k] = *to;
    else m.bookedTo.remove(k);
    if (kind == 8 || kind == 13) m.retailBooked[k] = retailLinesOf(m, on);
    if (kind == 2) m.sharesBooked[k] = dischargeSharesOf(m, on);
    if (kind == 11) m.issuedBooked[k] = issuedLinesOf(m, on);
  } else {
    if (m.retrievedTo.contains(kind)) m.bookedTo[k] = m.retrievedTo.value(kind);
    else m.bookedTo.remove(k);
    if (kind == 8 || kind == 13) m.retailBooked[k] = m.retailRetrieved.value(kind);
    if (kind == 2) m.sharesBooked[k] = m.sharesRetrieved;
    if (kind == 11) m.issuedBooked[k] = m.issuedRetrieved;
  }
}

// A day of a kind: mostly one the hospital wrote its rows on, by today.
QDate dayOfKind(Month& m, const OtherKind& k) {
  const QDate any = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT %1 FROM %2 AND %1 >= ? AND %1 <= ? ORDER BY 1")
                             .arg(QLatin1String(k.date), QLatin1String(k.rows)),
                         {m.first, m.today});
  return d && m.chance(85) ? d->at(0).toDate() : any;
}

// A day of another kind retrieved ("Retrieve Data") and left on the
// window, to be put to the book later.
void retrieveOtherDay(Month& m) {
  const OtherKind& k = kOtherKinds[m.between(1, 6)];  // 19 is staged with Daily Charges' own retrievals
  const QDate d = dayOfKind(m, k);
  m.is(QStringLiteral("retrieve %1 of %2").arg(day(d), kindName(k.kind)));
  const Currency figure = dayFigure(m, k, d);
  hospital::upload::extractUploadDay(m.c(), k.kind, d, QStringLiteral("1"), kUser);
  m.retrieved[k.kind] = {d, figure};
  noteRetrievedByAccount(m, k.kind, d);
  if (k.kind == 19) m.retrievedCharges = chargesByAccount(m, d);
}

// A day of another kind put to the book: the day the window holds ("Post
// to Book" after "Retrieve Data"), or a day retrieved and posted at once
// (a day-by-day run); in any order, again too.
void bookOtherDay(Month& m) {
  const OtherKind& k = kOtherKinds[m.between(0, 6)];
  hospital::upload::UploadDay u;
  u.kind = k.kind;
  u.mode = QStringLiteral("1");
  u.user = kUser;
  const auto held = m.retrieved.constFind(u.kind);
  u.extract = held == m.retrieved.cend() || m.chance(40);
  u.date = u.extract ? dayOfKind(m, k) : held->first;
  m.is(QStringLiteral("put %1 of %2 to the book%3")
           .arg(day(u.date), kindName(u.kind), u.extract ? QStringLiteral(" (retrieved and posted)") : QString()));
  putKindDayToTheBook(m, u);
}

// A day of another kind put to the book (u.extract: retrieved and posted
// at once, else the day the window holds), with what the rules follow of
// it noted.
void putKindDayToTheBook(Month& m, const hospital::upload::UploadDay& u) {
  const OtherKind& k = *std::find_if(std::begin(kOtherKinds), std::end(kOtherKinds),
                                     [&](const OtherKind& o) { return o.kind == u.kind; });
  const auto held = m.retrieved.constFind(u.kind);
  const Currency figure = u.extract ? dayFigure(m, k, u.date) : held->second;
  const QMap<QString, Currency> charges = u.kind != 19 ? QMap<QString, Currency>()
                                          : u.extract  ? chargesByAccount(m, u.date)
                                                       : m.retrievedCharges;
  // What the day's batch books, noted before it is put to the book (a
  // retrieval's figures are the window's); a refusal leaves the batch
  // that stands, and what was noted of it.
  const QString key = bookedKey(u.kind, u.date);
  const auto bookedBefore = m.bookedTo.constFind(key) == m.bookedTo.constEnd()
                                ? std::nullopt
                                : std::optional<QMap<QString, Currency>>(m.bookedTo.value(key));
  const auto retailBefore = m.retailBooked.constFind(key) == m.retailBooked.constEnd()
                                ? std::nullopt
                                : std::optional<QMap<QString, QString>>(m.retailBooked.value(key));
  const auto sharesBefore = m.sharesBooked.constFind(key) == m.sharesBooked.constEnd()
                                ? std::nullopt
                                : std::optional<QMap<QString, QString>>(m.sharesBooked.value(key));
  const auto issuedBefore = m.issuedBooked.constFind(key) == m.issuedBooked.constEnd()
                                ? std::nullopt
                                : std::optional<QStringList>(m.issuedBooked.value(key));
  noteBookedByAccount(m, u.kind, u.date, u.extract);
  QList<OpenItem> items = u.extract ? itemsOfDay(m, u.kind, u.date) : m.itemsRetrieved.value(u.kind);
  hospital::upload::PostedDay posted;
  try {
    posted = hospital::upload::postUploadDay(m.c(), u);
  } catch (const hospital::upload::UploadRefusal& r) {
    const auto to = m.bookedTo.constFind(key);
    refusedACostCenter(u.kind, to == m.bookedTo.constEnd() ? nullptr : &*to, r.text);
    if (bookedBefore) m.bookedTo[key] = *bookedBefore;
    else m.bookedTo.remove(key);
    if (retailBefore) m.retailBooked[key] = *retailBefore;
    else m.retailBooked.remove(key);
    if (sharesBefore) m.sharesBooked[key] = *sharesBefore;
    else m.sharesBooked.remove(key);
    if (issuedBefore) m.issuedBooked[key] = *issuedBefore;
    else m.issuedBooked.remove(key);
    throw;
  }
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  m.booked[bookedKey(u.kind, u.date)] = figure;
  // A discharge day retrieved as it is booked reads the links as of the
  // booking: a second clerk's company moved to another account, committed
  // while the booking waited for the day's lock, is what it read.
  if (u.kind == 2 && u.extract) {
    noteBookedByAccount(m, u.kind, u.date, true);
    items = itemsOfDay(m, u.kind, u.date);
  }
  if (u.kind == 2 || u.kind == 19) noteItemsBooked(m, u.kind, u.date, items);
  if (u.kind == 19) {
    m.charged[u.date] = figure;
    m.chargedTo[u.date] = charges;
  }
  else if (u.extract) {
    m.retrieved[u.kind] = {u.date, figure};
    noteRetrievedByAccount(m, u.kind, u.date);
  }
}

// An upload batch of the month (Daily Charges' too) as the books list it:
// batch, book, date, version.
std::optional<db::Row> someUploadBatch(Month& m, const QString& condition) {
  return m.oneOf(QStringLiteral("SELECT Batch, 'AR', BatchDate, RowVersion, BatchType FROM AR WHERE BatchType IN ('1', "
                                "'19', '2') AND Cancelled = 0 AND BatchDate >= ? AND %1 UNION ALL SELECT Batch, 'JV', "
                                "BatchDate, RowVersion, BatchType FROM JV WHERE BatchType IN ('8', '13', '14', '11', "
                                "'10') AND Cancelled = 0 AND BatchDate >= ? AND %1 ORDER BY 2, 1")
                     .arg(condition),
                 {m.first, m.first});
}

// A day's upload batch cancelled (JV) or deleted (AR) as the batch entry
// does, mostly one not yet posted in its book.
void cancelUploadBatch(Month& m) {
  const auto b = someUploadBatch(m, m.chance(90) ? QStringLiteral("Posted = 0") : QStringLiteral("1 = 1"));
  if (!b) return;
  books::journal::BatchEntry e;
  e.book = b->at(1).toString();
  e.batch = b->at(0).toString().trimmed();
  e.display = e.book == QLatin1String("JV")
                  ? m.c().Scalar(QStringLiteral("SELECT COALESCE(NULLIF(PrintJVBatch, ''), Batch) FROM JV2 WHERE Batch = ?"),
                               {e.batch})
                        .toString()
                        .trimmed()
                  : e.batch;
  if (e.display.isEmpty()) e.display = e.batch;
  e.rowVersion = b->at(3).toLongLong();
  e.batchDate = b->at(2).toDate();
  e.userCode = kUser;
  m.is(QStringLiteral("%1 the %2 batch %3 of %4")
           .arg(e.book == QLatin1String("JV") ? QStringLiteral("cancel") : QStringLiteral("delete"),
                kindName(b->at(4).toString().toInt()), e.display, day(e.batchDate)));
  books::journal::removeBatch(m.c(), e);
}

// A day's upload batch posted in its book (the batch posting window).
void postUploadBatch(Month& m) {
  const auto b = someUploadBatch(m, QStringLiteral("Posted = 0"));
  if (!b) return;
  m.is(QStringLiteral("post the %1 batch %2 of %3 in the %4 book")
           .arg(kindName(b->at(4).toString().toInt()), b->at(0).toString().trimmed(), day(b->at(2).toDate()),
                b->at(1).toString()));
  books::journal::postBatches(m.c(), b->at(1).toString(), {b->at(0).toString().trimmed()}, kUser);
}

}  // namespace randommonth
