#include "RandomMonth.h"

namespace randommonth {

Verdict differ(const QString& where, const Currency& paper, const Currency& books) {
  if (paper == books) return std::nullopt;
  return Broken{where, text(paper), text(books)};
}

// Every live document of every book balances.
Verdict documentsBalance(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    const auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.%3, SUM(d.Debit), SUM(d.Credit) FROM %1 h JOIN %2 d ON d.%3 = "
                                                    "h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 GROUP BY h.%3 "
                                                    "HAVING SUM(d.Debit) <> SUM(d.Credit) ORDER BY h.%3")
                                         .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)));
    if (!r.Eof())
      return Broken{QStringLiteral("%1 %2 debits / credits").arg(QLatin1String(b.code), r.Text(0)), text(r.Money(1)),
                    text(r.Money(2))};
  }
  return std::nullopt;
}

// The ledger holds each closed book month's lines, account and cost
// center by account and cost center.
Verdict ledgerIsTheClosedBooks(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    for (auto p = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT Period FROM GL WHERE BatchType = ? ORDER BY Period"),
                                    {QString::fromLatin1(b.code)});
         !p.Eof(); p.MoveNext()) {
      const QString period = p.Text(0);
      QMap<QString, Currency> ledger, books;
      // An account's lines by cost center ("code / center"), the center
      // as spelled on either side (the ledger's keys compare without case).
      const auto key = [](const db::Recordset& r) {
        const QString centre = r.Text(1).trimmed().toUpper();
        return centre.isEmpty() ? r.Text(0).trimmed() : r.Text(0).trimmed() + QStringLiteral(" / ") + centre;
      };
      for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Code, COALESCE(Dept, ''), SUM(Debit) - SUM(Credit) FROM GL "
                                                     "WHERE BatchType = ? AND Period = ? GROUP BY Code, COALESCE(Dept, '')"),
                                      {QString::fromLatin1(b.code), period});
           !r.Eof(); r.MoveNext())
        if (!r.Money(2).isZero()) ledger[key(r)] += r.Money(2);
      for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.Code, COALESCE(d.Dept, ''), SUM(d.Debit) - SUM(d.Credit) FROM "
                                                     "%1 h JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND "
                                                     "h.Period = ? GROUP BY d.Code, COALESCE(d.Dept, '')")
                                          .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)),
                                      {period});
           !r.Eof(); r.MoveNext())
        if (!r.Money(2).isZero()) books[key(r)] += r.Money(2);
      for (const QString& code : QSet<QString>(ledger.keyBegin(), ledger.keyEnd()) + QSet<QString>(books.keyBegin(), books.keyEnd()))
        if (auto v = differ(QStringLiteral("GL %1 %2 account %3: ledger / book lines").arg(QLatin1String(b.code), period, code),
                            ledger.value(code), books.value(code)))
          return v;
    }
  }
  return std::nullopt;
}

// The AP aging of a day, account by account, is what the books owe on it
// (on a fee account, what the fees on vouchers leave of it: the rest
// waits in the fee lists).
db::Recordset agingOf(Month& m, const QDate& asOf) {
  if (schedule::Tracker* due = schedule::current())
    return due->remembered(QStringLiteral("aging ") + dates::isoDate(asOf), std::function<db::Recordset()>([&] {
                             return m.c().Call(QStringLiteral("sp_Report_APAging"), {dates::isoDate(asOf)});
                           }));
  auto kept = m.agings.find(asOf);
  if (kept == m.agings.end()) kept = m.agings.insert(asOf, m.c().Call(QStringLiteral("sp_Report_APAging"), {dates::isoDate(asOf)}));
  return *kept;
}

Verdict agingOfTheDay(Month& m, const QDate& asOf) {
  const db::Recordset aging = agingOf(m, asOf);
  // Each row's age columns add up to its balance.
  for (auto r = aging; !r.Eof(); r.MoveNext()) {
    Currency columns;
    for (const char* c : {"Unapplied", "Current0", "Days30", "Days60", "Days90", "Over90"})
      columns += r.Money(QLatin1String(c));
    if (auto v = differ(QStringLiteral("AP aging of %1: %2's columns / its balance").arg(day(asOf), r.Text(QStringLiteral("VendorID"))),
                        columns, r.Money(QStringLiteral("Balance"))))
      return v;
  }
  // Each voucher's balance stands in the column of its days past due, as a
  // clerk ages it: from its due date (its date when it has none) to the
  // day, current when not yet due, then 1-30, 31-60, 61-90 and over 90.
  QHash<QString, QDate> due;
  for (auto a = m.c().OpenRecordset(QStringLiteral("SELECT Voucher, DueDate, VoucherDate FROM AP WHERE Cancelled = 0")); !a.Eof();
       a.MoveNext())
    due.insert(a.Text(0).trimmed().toUpper(), a.IsNull(1) ? a.Date(2) : a.Date(1));
  for (auto r = aging; !r.Eof(); r.MoveNext()) {
    const auto voucher = due.constFind(r.Text(QStringLiteral("Voucher")).trimmed().toUpper());
    if (voucher == due.constEnd() || !r.Money(QStringLiteral("Unapplied")).isZero()) continue;
    const qint64 late = voucher->daysTo(asOf);
    const char* column = late <= 0 ? "Current0" : late <= 30 ? "Days30" : late <= 60 ? "Days60" : late <= 90 ? "Days90" : "Over90";
    if (auto v = differ(QStringLiteral("AP aging of %1: voucher %2, due %3, in %4 / its balance")
                            .arg(day(asOf), voucher.key(), dates::isoDate(*voucher), QLatin1String(column)),
                        r.Money(QLatin1String(column)), r.Money(QStringLiteral("Balance"))))
      return v;
  }
  for (const QString& account : kPayables)
    if (auto v = differ(QStringLiteral("AP aging of %1 on %2 / books").arg(day(asOf), account),
                        tieout::sumColumn(aging, QStringLiteral("Balance"), account),
                        -booksBalance(m, account, asOf) - waitingOn(m, account, asOf)))
      return v;
  return std::nullopt;
}

Verdict agingIsTheAccount(Month& m) {
  for (const QDate& d : {m.today, m.last})
    if (auto v = agingOfTheDay(m, d)) return v;
  return std::nullopt;
}

// The schedule of the month: Trade + Non-Trade = All = the account.
Verdict scheduleIsTheAccount(Month& m) {
  const QString p = m.period();
  const db::Recordset all = m.c().Call(QStringLiteral("sp_Report_APSchedule"), {p, QString()});
  const db::Recordset trade = m.c().Call(QStringLiteral("sp_Report_APSchedule"), {p, QStringLiteral("TRADE")});
  const db::Recordset other = m.c().Call(QStringLiteral("sp_Report_APSchedule"), {p, QStringLiteral("NON-TRADE")});
  for (const QString& account : kPayables) {
    const Currency owed = -booksBalance(m, account, m.last) - waitingOn(m, account, m.last);
    const Currency allOf = tieout::sumColumn(all, QStringLiteral("Balance"), account);
    if (auto v = differ(QStringLiteral("AP schedule %1 All / books").arg(account), allOf, owed)) return v;
    if (auto v = differ(QStringLiteral("AP schedule %1 Trade + Non-Trade / All").arg(account),
                        tieout::sumColumn(trade, QStringLiteral("Balance"), account) +
                            tieout::sumColumn(other, QStringLiteral("Balance"), account),
                        allOf))
      return v;
    // Trade is what is payable on the trade account, Non-Trade the rest.
    const bool tradeAccount = account == QLatin1String("2010");
    if (auto v = differ(QStringLiteral("AP schedule %1 Trade / books").arg(account),
                        tieout::sumColumn(trade, QStringLiteral("Balance"), account), tradeAccount ? owed : Currency()))
      return v;
  }
  return std::nullopt;
}

// The credits to apply on each payables account are the aging's items of
// that account not applied to a voucher, on the month's last day (every
// document played is dated by then), item by item: a payment not yet
// applied is the list's Debit and the aging's line below zero, a payee's
// credit the list's Credit and a line above zero. The list names a credit
// kept as a voucher of its own by its check voucher, the aging by the
// credit's own number.
Verdict creditsAreTheOpenPayments(Month& m) {
  const db::Recordset aging = agingOf(m, m.last);
  // The list is the check vouchers' credits: a JV batch's kept credit is
  // applied from its own batch.
  QSet<QString> ownBatches;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Voucher FROM Vouchers WHERE Source <> 'CD'")); !r.Eof(); r.MoveNext())
    ownBatches << r.Text(0).trimmed();
  for (const QString& account : kPayables) {
    QMap<QString, Currency> listed, unapplied;
    for (auto r = aging; !r.Eof(); r.MoveNext())
      if (r.Text(QStringLiteral("Account")).trimmed() == account && !r.Money(QStringLiteral("Unapplied")).isZero() &&
          !ownBatches.contains(r.Text(QStringLiteral("Voucher")).trimmed()))
        unapplied[r.Text(QStringLiteral("Voucher")).trimmed()] += r.Money(QStringLiteral("Unapplied"));
    for (auto r = m.c().Call(QStringLiteral("sp_List_AP_CreditsToApply"), {account}); !r.Eof(); r.MoveNext()) {
      const QString doc = r.Text(QStringLiteral("Document")).trimmed(), voucher = r.Text(QStringLiteral("Voucher")).trimmed();
      const bool own = m.c().Scalar(QStringLiteral("SELECT 1 FROM Vouchers WHERE Voucher = ? AND DocNum = ?"), {voucher, doc}).isValid();
      listed[own ? voucher : doc] += r.Money(QStringLiteral("Credit")) - r.Money(QStringLiteral("Debit"));
    }
    for (const QString& item : QSet<QString>(listed.keyBegin(), listed.keyEnd()) + QSet<QString>(unapplied.keyBegin(), unapplied.keyEnd()))
      if (auto v = differ(QStringLiteral("credits to apply on %1, %2: listed / aging's unapplied").arg(account, item),
                          listed.value(item), unapplied.value(item)))
        return v;
  }
  return std::nullopt;
}

// VAT purchases: the month's input tax is what the payables and
// disbursement books moved the input VAT account by, with what the live
// batches adjusting a voucher (AP Voucher Adjustment) took off it in the
// month.
Verdict vatIsTheInputTax(Month& m) {
  m.c().Call(QStringLiteral("spLoad_VATMonthly"), {kUser, m.period(), QString()});
  const Currency paper = tieout::sumColumn(m.c().Call(QStringLiteral("spReport_VAT"), {kUser}), QStringLiteral("InputTax"));
  const Currency adjusted =
      m.c()
          .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Debit - d.Credit), 0) FROM JV h JOIN JVDT d ON d.Batch = h.Batch "
                                        "WHERE h.Cancelled = 0 AND d.Code = '1060' AND h.BatchDate >= ? AND h.BatchDate <= ? AND "
                                        "h.Batch IN (SELECT a.BATCH FROM AP a WHERE COALESCE(a.BATCH, '') <> '')"),
                         {m.first, m.last})
          .Money(0);
  const Currency books = -booksCredited(m, QStringLiteral("1060"), {QStringLiteral("AP"), QStringLiteral("CD")}) + adjusted;
  return differ(QStringLiteral("VAT purchases' input tax / 1060 in AP and CD and the adjusting batches"), paper, books);
}

Verdict certificateMonthsAreTheRows(Month& m, const db::Recordset& certificates, const db::Recordset& detail,
                                    const Currency& withheld);

// Withholding: every line's base x rate is its tax; each account's paper
// holds what its journals credited the account by in the month, whatever
// account its code names since; the detail, the 2307s and the 1601E file
// each hold what the suppliers' withholding accounts (the settings' and
// the one the month moves their codes to) and the doctors' fees' (2034)
// took in the month.
Verdict withholdingIsTheAccount(Month& m) {
  Currency withheld;
  for (const QString& account : {QStringLiteral("2031"), QStringLiteral("2033")}) {
    const Currency credited = booksCredited(m, account, {"AP", "CD", "AR", "CR", "JV"});
    withheld += credited;
    if (auto v = differ(QStringLiteral("withholding detail of %1 / %1").arg(account),
                        tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_WTaxDetail"), {m.period(), account, QString(), QString()}),
                                          QStringLiteral("Withheld")),
                        credited))
      return v;
  }
  withheld += booksCredited(m, QStringLiteral("2034"), {"AP", "CD", "AR", "CR", "JV"});
  const db::Recordset detail = withholdingDetailOf(m);
  for (auto r = detail; !r.Eof(); r.MoveNext())
    if (!tieout::withheldIsBaseTimesRate(r.Money(QStringLiteral("Base")), r.Value(QStringLiteral("Rate")).toLongLong(),
                                         r.Money(QStringLiteral("Withheld"))))
      return Broken{QStringLiteral("withholding of %1: base x rate / withheld").arg(r.Text(QStringLiteral("DocNo"))),
                    text(r.Money(QStringLiteral("Base"))) + QStringLiteral(" x ") + r.Text(QStringLiteral("Rate")),
                    text(r.Money(QStringLiteral("Withheld")))};
  if (auto v = differ(QStringLiteral("withholding detail / 2031, 2033 and 2034"), tieout::sumColumn(detail, QStringLiteral("Withheld")),
                      withheld))
    return v;
  const db::Recordset certificates =
      m.c().Call(QStringLiteral("sp_Report_2307"), {dates::isoDate(m.first), dates::isoDate(m.last)});
  if (auto v = differ(QStringLiteral("2307 / 2031, 2033 and 2034"), tieout::sumColumn(certificates, QStringLiteral("TaxWithheld")),
                      withheld))
    return v;
  if (auto v = certificateMonthsAreTheRows(m, certificates, detail, withheld)) return v;
  return differ(QStringLiteral("1601E file / 2031, 2033 and 2034"), tieout::filedWithholding(m.c(), m.first, m.last), withheld);
}

// Form 2307's month columns, as a clerk fills them in from the withholding
// rows (the detail's, each tied to its account above): each line's Month 1
// to 3 hold the bases of its payee's rows under its ATC (a row naming none
// is under its payee's) dated in that month of the quarter, and its total
// their sum.
Verdict certificateMonthsAreTheRows(Month& m, const db::Recordset& certificates, const db::Recordset& detail,
                                    const Currency& withheld) {
  if (withheld.isZero() && certificates.Eof()) return std::nullopt;
  QHash<QString, QString> payeeAtc;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT VendorID, COALESCE(ATC, '') FROM VEND WHERE COALESCE(ATC, '') <> ''"));
       !r.Eof(); r.MoveNext())
    payeeAtc.insert(r.Text(0).trimmed().toUpper(), r.Text(1).trimmed().toUpper());
  using Months = std::array<Currency, 3>;
  QMap<QString, Months> rows, printed;  // "payee ATC" → the quarter's months
  for (auto r = detail; !r.Eof(); r.MoveNext()) {
    const QString payee = r.Text(QStringLiteral("VendorID")).trimmed().toUpper();
    QString atc = r.Text(QStringLiteral("ATC")).trimmed().toUpper();
    if (atc.isEmpty()) atc = payeeAtc.value(payee);
    if (atc.isEmpty()) continue;
    const QDate on = dayOf(r.Value(QStringLiteral("DocDate")));
    const int quarterBegins = (on.month() - 1) / 3 * 3 + 1;
    rows[payee + u' ' + atc][on.month() - quarterBegins] += r.Money(QStringLiteral("Base"));
  }
  for (auto r = certificates; !r.Eof(); r.MoveNext()) {
    const QString key =
        r.Text(QStringLiteral("VendorID")).trimmed().toUpper() + u' ' + r.Text(QStringLiteral("TaxCode")).trimmed().toUpper();
    Months& line = printed[key];
    Currency sum;
    for (int i = 0; i < 3; ++i) {
      line[i] += r.Money(QStringLiteral("Month%1Amount").arg(i + 1));
      sum += r.Money(QStringLiteral("Month%1Amount").arg(i + 1));
    }
    if (auto v = differ(QStringLiteral("2307 of %1: the total / its months").arg(key), r.Money(QStringLiteral("TotalAmount")), sum))
      return v;
  }
  for (const QString& key : QSet<QString>(rows.keyBegin(), rows.keyEnd()) + QSet<QString>(printed.keyBegin(), printed.keyEnd()))
    for (int i = 0; i < 3; ++i)
      if (auto v = differ(QStringLiteral("2307 of %1: month %2 of the quarter / the bases of its rows").arg(key).arg(i + 1),
                          printed.value(key)[i], rows.value(key)[i]))
        return v;
  return std::nullopt;
}

// A month closed in every book: each bank's saved reconciliation ends at
// its account in the ledger, unless it says it is out of date (a change
// since it was saved); then the month prepared afresh ends there, and
// what it says the book balance is now is the fresh one's.
Verdict reconciliationIsTheAccount(Month& m) {
  for (const tieout::Book& b : tieout::kBooks)
    if (!monthClosedIn(m, b.code)) return std::nullopt;
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT Acct FROM BANK WHERE Status = 'A' ORDER BY BankID")); !b.Eof(); b.MoveNext()) {
    const QString account = b.Text(0).trimmed();
    const db::Recordset r = m.c().Call(QStringLiteral("sp_Report_BankRecon"), {m.period(), account});
    if (r.Eof()) return Broken{QStringLiteral("reconciliation of %1 saved").arg(account), QStringLiteral("none"), QStringLiteral("one")};
    const Currency books = booksBalance(m, account, m.last);
    const QString outOfDate = r.Text(QStringLiteral("OutOfDate"));
    if (outOfDate.isEmpty()) {
      if (auto v = differ(QStringLiteral("reconciliation of %1: adjusted book / ledger").arg(account),
                          r.Money(QStringLiteral("AdjustedBook")), books))
        return v;
      continue;
    }
    bank::clsBankRecon fresh;
    fresh.Refresh(account, m.period());
    if (auto v = differ(QStringLiteral("reconciliation of %1 (told out of date) prepared afresh: adjusted book / ledger").arg(account),
                        fresh.BalancePerBook + fresh.Adjustments.Total(), books))
      return v;
    static const QRegularExpression nowIs(QStringLiteral("book balance is now (-?[0-9,]+\\.[0-9]{2})"));
    if (const auto said = nowIs.match(outOfDate); said.hasMatch())
      if (auto v = differ(QStringLiteral("reconciliation of %1: the book balance it says it has now / prepared afresh").arg(account),
                          Currency::parse(QString(said.captured(1)).remove(u',')), fresh.BalancePerBook))
        return v;
  }
  return std::nullopt;
}

// Daily Charges books each day's charge lines once: a day's live batch,
// of Daily Charges or of Daily Charges grouped by revenue (never both),
// credits the X-rays' revenue with the day's charges as they stood when it
// was last put to the book (a line the hospital enters later waits for the
// day to be put to the book again), on the accounts their links named when
// the day was retrieved (either of those the month moves them between), and
// debits each line's receivable as noted then: the discharge account for an
// admission discharged on an earlier day, the AR closing account before.
Verdict chargesBookedOnce(Month& m) {
  // The receivables: the AR closing and discharge accounts as they stand,
  // and any the day's lines were noted on (a discharge account moved since).
  QMap<QDate, QMap<QString, Currency>> receivables;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, d.Code, COALESCE(SUM(d.Debit - d.Credit), 0), CASE WHEN "
                                                 "d.Code IN (SELECT ARAcct FROM SYS UNION ALL SELECT ParamValue FROM "
                                                 "PARAMETERS WHERE Code = 'DISCHARGECODE') THEN 1 ELSE 0 END FROM AR h "
                                                 "JOIN ARDT d ON d.Batch = h.Batch WHERE h.BatchType IN ('1', '19') AND "
                                                 "h.Cancelled = 0 AND h.BatchDate >= ? GROUP BY h.BatchDate, d.Code"),
                                  {m.first});
       !r.Eof(); r.MoveNext()) {
    const QString account = kReceivableOfCharges + r.Text(1).trimmed();
    if (r.Int(3) != 0 || m.chargedTo.value(dayOf(r.Value(0))).contains(account))
      receivables[dayOf(r.Value(0))][account] += r.Money(2);
  }
  for (auto b = receivables.cbegin(); b != receivables.cend(); ++b) {
    const auto expected = m.chargedTo.constFind(b.key());
    if (expected == m.chargedTo.constEnd()) continue;
    QSet<QString> accounts(b->keyBegin(), b->keyEnd());
    for (auto e = expected->cbegin(); e != expected->cend(); ++e)
      if (e.key().startsWith(kReceivableOfCharges)) accounts << e.key();
    for (const QString& account : accounts)
      if (auto v = differ(QStringLiteral("Daily Charges of %1 on %2 / the receivable of each line")
                              .arg(day(b.key()), account.mid(kReceivableOfCharges.size())),
                          b->value(account), expected->value(account)))
        return v;
  }
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, COALESCE(SUM(d.Credit - d.Debit), 0), COUNT(DISTINCT "
                                                 "h.Batch) FROM AR h JOIN ARDT d ON d.Batch = h.Batch AND d.Code IN ('%1') "
                                                 "WHERE h.BatchType IN ('1', '19') AND h.Cancelled = 0 AND h.BatchDate >= ? GROUP BY "
                                                 "h.BatchDate ORDER BY h.BatchDate")
                                      .arg(kXrayRevenue.join(QStringLiteral("', '"))),
                                  {m.first});
       !b.Eof(); b.MoveNext()) {
    if (b.Int(2) != 1)
      return Broken{QStringLiteral("Daily Charges batches of %1").arg(day(b.Date(0))), QString::number(b.Int(2)),
                    QStringLiteral("1")};
    // The doctors' fees charged (a paid receipt the hospital moved to a
    // charge slip) go to the doctors' payable, not to revenue.
    const Currency doctors = m.c()
                                 .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCharges "
                                                               "WHERE ChargeDate = ? AND RevenueID = 'MD'"),
                                                {b.Date(0)})
                                 .Money(0);
    if (auto v = differ(QStringLiteral("Daily Charges of %1: the X-rays' revenue credited / the day's charges").arg(day(b.Date(0))),
                        b.Money(1), m.charged.value(b.Date(0)) - doctors))
      return v;
    // Each patient type's charges on the account its link names for that
    // type, account by account.
    const auto expected = m.chargedTo.constFind(b.Date(0));
    if (expected == m.chargedTo.constEnd()) continue;
    for (const QString& account : kXrayRevenue) {
      const Currency credited =
          m.c()
              .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Credit - d.Debit), 0) FROM AR h JOIN ARDT d ON d.Batch = h.Batch "
                                            "WHERE h.BatchType IN ('1', '19') AND h.Cancelled = 0 AND h.BatchDate = ? AND d.Code = ?"),
                             {b.Date(0), account})
              .Money(0);
      if (auto v = differ(QStringLiteral("Daily Charges of %1 on %2 / the charges whose links name it").arg(day(b.Date(0)), account),
                          credited, expected->value(account)))
        return v;
    }
    // And each account's cost centers as the links name them.
    QMap<QString, Currency> byCentre;
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.Code, COALESCE(d.Dept, ''), COALESCE(SUM(d.Credit - d.Debit), 0) FROM AR h "
                                                   "JOIN ARDT d ON d.Batch = h.Batch WHERE h.BatchType IN ('1', '19') AND h.Cancelled = 0 "
                                                   "AND h.BatchDate = ? AND d.Code IN ('%1') GROUP BY d.Code, COALESCE(d.Dept, '')")
                                        .arg(kXrayRevenue.join(QStringLiteral("', '"))),
                                    {b.Date(0)});
         !r.Eof(); r.MoveNext())
      byCentre[r.Text(0).trimmed() + u'|' + r.Text(1).trimmed().toUpper()] += r.Money(2);
    for (auto e = expected->cbegin(); e != expected->cend(); ++e)
      if (e.key().contains(u'|') && kXrayRevenue.contains(e.key().section(u'|', 0, 0)))
        byCentre[e.key()];  // listed, if only to show as nothing
    for (auto c = byCentre.cbegin(); c != byCentre.cend(); ++c)
      if (auto v = differ(QStringLiteral("Daily Charges of %1 on %2, cost center %3 / the charges whose links name them")
                              .arg(day(b.Date(0)), c.key().section(u'|', 0, 0), c.key().section(u'|', 1)),
                          c.value(), expected->value(c.key())))
        return v;
  }
  return std::nullopt;
}

// Each day's written readers' batch books exactly the day's fee rows.
Verdict readersBatchIsItsFees(Month& m) {
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT h.Batch, h.BatchDate, COALESCE(SUM(d.Credit - d.Debit), 0) FROM JV h "
                                                 "LEFT JOIN JVDT d ON d.Batch = h.Batch AND d.Code = '2022' WHERE "
                                                 "h.BatchType = '21' AND h.Cancelled = 0 AND h.BatchDate >= ? "
                                                 "GROUP BY h.Batch, h.BatchDate ORDER BY h.Batch"),
                                  {m.first});
       !b.Eof(); b.MoveNext())
    if (auto v = differ(QStringLiteral("readers' batch %1 of %2 on 2022 / its fee rows").arg(b.Text(0), day(b.Date(1))),
                        b.Money(2),
                        m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0) FROM tbDailyReadersFee "
                                                         "WHERE ResultDate = ?"),
                                          {b.Date(1)})
                            .Money(0)))
      return v;
  return std::nullopt;
}

// Each charge line is counted once by the readers' fees: an exam's fees
// of every day are at most its readers' share of its charges (a centavo a
// reading for the rounding).
Verdict chargeLinesCountedOnce(Month& m) {
  for (const QString& patient : kPatients)
    for (const QString& exam : kExams) {
      const Currency charged = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCharges "
                                                                "WHERE IDNum = ? AND ItemID = ? AND NetAmount > 0"),
                                                 {patient, exam})
                                   .Money(0);
      const db::Recordset fees = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0), COUNT(*) FROM "
                                                                  "tbDailyReadersFee WHERE IDNum = ? AND ItemID = ?"),
                                                   {patient, exam});
      const Currency most = centavos(charged.raw() * 15 / 100) + Currency::fromRaw(100 * fees.Int(1));
      if (fees.Money(0) > most)
        return Broken{QStringLiteral("readers' fees of %1 %2 / 15 % of its charges").arg(patient, exam), text(fees.Money(0)),
                      text(most)};
    }
  return std::nullopt;
}

// A readers' fee voucher's amount is what its journal owes the reader,
// and both are its fee rows less their tax; its journal takes the fees
// off 2022 in full.
Verdict feeVoucherIsItsFees(Month& m) {
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT a.Voucher, a.Amount, SUM(r.ReadersFee), SUM(r.Tax), (SELECT COALESCE(SUM(d.Debit), 0) FROM "
                          "APDT d WHERE d.Voucher = a.Voucher AND d.Code = '2022'), (SELECT COALESCE(SUM(d.Credit), 0) FROM "
                          "APDT d WHERE d.Voucher = a.Voucher AND d.Code = a.Acct AND d.SeqNo = (SELECT MAX(l.SeqNo) FROM "
                          "APDT l WHERE l.Voucher = a.Voucher)) FROM AP a JOIN tbDailyReadersFee r ON r.Voucher = a.Voucher "
                          "WHERE a.Cancelled = 0 GROUP BY a.Voucher, a.Amount, a.Acct ORDER BY a.Voucher"));
       !r.Eof(); r.MoveNext()) {
    const QString v = r.Text(0);
    if (auto x = differ(QStringLiteral("readers' fee voucher %1: amount / fees less tax").arg(v), r.Money(1), r.Money(2) - r.Money(3)))
      return x;
    if (auto x = differ(QStringLiteral("readers' fee voucher %1: payable line / amount").arg(v), r.Money(5), r.Money(1)))
      return x;
    if (auto x = differ(QStringLiteral("readers' fee voucher %1: 2022 debited / its fees").arg(v), r.Money(4), r.Money(2)))
      return x;
  }
  return std::nullopt;
}

// What the cash on hand points hold after a day: the Bank Deposit window's
// lines of the day taken afresh (each point's cash before the day's
// deposit, every receipt up to the day counted), less what the day's saved
// deposit took. (The saved lines alone are the points as they stood when
// the deposit was saved: a receipt the hospital enters later, dated on or
// before the day, waits for the next date's deposit.)
Currency drawersAfter(Month& m, const QDate& on, const QMap<QDate, Currency>& deposited) {
  const auto held = [&] {
    Currency sum;
    for (auto r = m.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {dates::isoDate(on), QStringLiteral("N")}); !r.Eof();
         r.MoveNext())
      sum += r.Money(QStringLiteral("EndBalance"));
    return sum;
  };
  // Kept from one check to the next while nothing the window's lines read
  // is written (when only the rules due are checked).
  schedule::Tracker* kept = schedule::current();
  return (kept ? kept->remembered(QStringLiteral("drawers ") + dates::isoDate(on), std::function<Currency()>(held)) : held()) -
         deposited.value(on);
}

// Sums by day of the month (the month's rows of a query of day and amount).
QMap<QDate, Currency> byDay(Month& m, const QString& sql, db::Params p) {
  QMap<QDate, Currency> out;
  for (auto r = m.c().OpenRecordset(sql, p); !r.Eof(); r.MoveNext()) out[r.Date(0)] += r.Money(1);
  return out;
}

// The drawers hold the cash on hand of the books: for every day of the
// month so far, what the points gained since the month began is what the
// books moved the cash on hand account by, and the cash of the receipts
// that no collection upload has booked as they stand yet (a day not put to
// the book, or changed by the hospital since) waits in the drawers. So does
// a take-back booked of a receipt that no longer stands as it was taken
// back (the hospital gave it another number): the drawers, reading the
// receipts as they stand, take nothing back for it, while the books did
// until its own day and the take-back's are booked again.
Verdict drawersAreCashOnHand(Month& m) {
  const QString account = app::CRBAcct.trimmed();
  QMap<QDate, Currency> moved;
  for (const tieout::Book& b : tieout::kBooks)
    for (auto [d, amount] : byDay(m,
                                  QStringLiteral("SELECT h.%4, d.Debit - d.Credit FROM %1 h JOIN %2 d ON d.%3 = h.%3 "
                                                 "WHERE COALESCE(h.Cancelled, 0) = 0 AND d.Code = ? AND h.%4 >= ?")
                                      .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key),
                                           QLatin1String(b.date)),
                                  {account, m.first})
                               .asKeyValueRange())
      moved[d] += amount;
  const QMap<QDate, Currency> cashiers = receiptsCash(m, m.first, m.last, false),
                              pharmacy = receiptsCash(m, m.first, m.last, true);
  const QMap<QDate, Currency> deposited =
      byDay(m, QStringLiteral("SELECT depdate, Deposited FROM BILLING.tbCashDepositCOH WHERE depdate >= ?"), {m.first});
  // The take-backs the books hold (the live marks), each at the cash the
  // month noted when its day was booked, against its receipt as it stands.
  QMap<QDate, Currency> notTakenBack;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT k.BatchDate, k.BatchType, l.RefNum FROM tbAcctgLink l JOIN "
                                                 "CRB k ON k.Batch = l.BATCHNO WHERE l.BookCode = 'CR' AND l.Amount < 0 AND "
                                                 "k.Cancelled = 0 AND k.BatchType IN ('4', '20', '15') AND k.BatchDate >= ?"),
                                  {m.first});
       !r.Eof(); r.MoveNext()) {
    const QString receipt = r.Text(2).trimmed();
    const Currency now = receiptCashNow(m, receipt);
    notTakenBack[dayOf(r.Value(0))] +=
        m.takenBackCash.value({dayOf(r.Value(0)), r.Text(1).trimmed() == QLatin1String("15")}).value(receipt, now) - now;
  }
  const Currency before = drawersAfter(m, m.first.addDays(-1), deposited);
  Currency books;
  for (QDate d = m.first; d <= m.today; d = d.addDays(1)) {
    books += moved.value(d) + cashiers.value(d) - m.collected.value({d, false}) + pharmacy.value(d) -
             m.collected.value({d, true}) + notTakenBack.value(d);
    if (auto v = differ(QStringLiteral("drawers after %1 / %2 moved + receipts not booked").arg(day(d), account),
                        drawersAfter(m, d, deposited) - before, books))
      return v;
  }
  return std::nullopt;
}

// The month's statements against the ledger's own rows, summed here as a
// clerk would: on the balance sheet, assets = liabilities + equity (the
// year's net income among the equity), each account under its type's
// section; on the income statement, the month's net income = the month's
// income and expense lines, the comparison month's and the month a year
// before's theirs, and the year's to date = those of the year's months
// through this one, the year's closing lines left out (the statements are
// before closing).
Verdict statementsAreTheLedger(Month& m) {
  const QString month = m.period();
  QString start;
  for (int y = month.left(4).toInt() - 1; y <= month.left(4).toInt() + 1; ++y)
    if (const QString s = yearStartPeriod(m, y); s <= month && s > start) start = s;
  const auto netIncome = [&](const QString& from, const QString& to = QString()) {
    return m.c()
        .OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(g.Credit - g.Debit), 0) FROM GL g JOIN ACCTCODE a ON a.Code = g.Code "
                                      "WHERE a.Type IN ('IN', 'EX') AND g.BatchType <> 'YC' AND g.Period >= ? AND g.Period <= ?"),
                       {from, to.isEmpty() ? month : to})
        .Money(0);
  };
  const db::Recordset sheet = m.c().Call(QStringLiteral("sp_Report_BalanceSheet"), {month, QStringLiteral("-"), QString()});
  Currency assets, others;
  for (auto r = sheet; !r.Eof(); r.MoveNext())
    (r.Text(QStringLiteral("Section")) == QLatin1String("AS") ? assets : others) += r.Money(QStringLiteral("Amount"));
  if (auto v = differ(QStringLiteral("balance sheet of %1: assets / liabilities and equity").arg(month), assets, others)) return v;
  // Each account under the section its type names (the year's income and
  // expenses under equity, as the net income line).
  QHash<QString, QString> types;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Code, Type FROM ACCTCODE")); !r.Eof(); r.MoveNext())
    types.insert(r.Text(0).trimmed().toUpper(), r.Text(1).trimmed().toUpper());
  const QString profitLoss = m.c().Scalar(QStringLiteral("SELECT MAX(ProfitLoss) FROM SYS")).toString().trimmed().toUpper();
  for (auto r = sheet; !r.Eof(); r.MoveNext()) {
    const QString code = r.Text(QStringLiteral("Code")).trimmed().toUpper();
    const QString section = r.Text(QStringLiteral("Section")).trimmed();
    const QString type = code == profitLoss ? QStringLiteral("EQ") : types.value(code);
    if (section != type)
      return Broken{QStringLiteral("balance sheet of %1: the section of account %2").arg(month, code), section, type};
  }
  // Its columns: the month, the month before as the comparison, the same
  // month a year before, and the year to date, each its own months' lines.
  const QDate first = QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
  const QString before = dates::period(first.addMonths(-1)), yearBefore = dates::period(first.addYears(-1));
  const db::Recordset income =
      m.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {month, before, yearBefore, QString(), QString()});
  if (auto v = differ(QStringLiteral("income statement of %1: the month's net income / the ledger's lines").arg(month),
                      tieout::sumColumn(income, QStringLiteral("NetMonthAmt")), netIncome(month)))
    return v;
  if (auto v = differ(QStringLiteral("income statement of %1: the comparison's net income / the ledger's lines of %2").arg(month, before),
                      tieout::sumColumn(income, QStringLiteral("NetCompareAmt")), netIncome(before, before)))
    return v;
  if (auto v = differ(QStringLiteral("income statement of %1: a year before's net income / the ledger's lines of %2").arg(month, yearBefore),
                      tieout::sumColumn(income, QStringLiteral("NetLastYearAmt")), netIncome(yearBefore, yearBefore)))
    return v;
  if (auto v = differ(QStringLiteral("income statement of %1: the year's net income / the ledger's lines from %2").arg(month, start),
                      tieout::sumColumn(income, QStringLiteral("NetYTDAmt")), netIncome(start)))
    return v;
  return std::nullopt;
}

// A bank's line as a clerk ticks it off the bank statement: "book doc
// line", dated, and its amount on its side.
struct BankLine {
  QString key;
  QDate dated;
  Currency amount;
};

// The clearing dates of the bank lines other than checks, by "book doc
// line".
QHash<QString, QDate> clearedBankLines(Month& m) {
  QHash<QString, QDate> cleared;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT DocSource, DocNum, SeqNo, Date_Cleared FROM BankClearing "
                                                 "WHERE Date_Cleared IS NOT NULL"));
       !r.Eof(); r.MoveNext())
    cleared.insert(QStringLiteral("%1 %2 %3").arg(r.Text(0).trimmed(), r.Text(1).trimmed().toUpper()).arg(r.Int(2)), dayOf(r.Value(3)));
  return cleared;
}

// The lines of live documents on a bank's account on one side (debits:
// money put into the bank; else money taken out), other than a void's or a
// stale's own line on the check's account (it only takes the check back)
// and, taken out, a check voucher's credit that is its check (not
// cancelled, on this account): the checks go by their own dates.
QList<BankLine> bankLinesOf(Month& m, const QString& account, bool debits) {
  QSet<QString> skipped;  // "book doc": a void's or a stale's document on this account, a check's voucher
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT AdjustBook, Batch FROM CHECKS WHERE GLBank = ? AND "
                                                 "Date_Adjusted IS NOT NULL AND Batch IS NOT NULL"),
                                  {account});
       !r.Eof(); r.MoveNext())
    skipped.insert(r.Text(0).trimmed() + u' ' + r.Text(1).trimmed().toUpper());
  if (!debits)
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT CVNo FROM CHECKS WHERE GLBank = ? AND Cancelled = 0 AND "
                                                   "CVNo IS NOT NULL"),
                                    {account});
         !r.Eof(); r.MoveNext())
      skipped.insert(QStringLiteral("CD ") + r.Text(0).trimmed().toUpper());
  QList<BankLine> lines;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Book, DocNo, SeqNo, DocDate, %1 FROM vwLedgerLines WHERE Code = ? AND %1 > 0")
                                      .arg(debits ? QStringLiteral("Debit - Credit") : QStringLiteral("Credit - Debit")),
                                  {account});
       !r.Eof(); r.MoveNext()) {
    const QString doc = r.Text(0).trimmed() + u' ' + r.Text(1).trimmed().toUpper();
    if (skipped.contains(doc)) continue;
    lines << BankLine{QStringLiteral("%1 %2").arg(doc).arg(r.Int(2)), dayOf(r.Value(3)), r.Money(4)};
  }
  return lines;
}

// What of the lines is open on the day: dated by then, not cleared by then.
Currency openOn(const QList<BankLine>& lines, const QHash<QString, QDate>& cleared, const QDate& asOf) {
  Currency open;
  for (const BankLine& l : lines) {
    if (!l.dated.isValid() || l.dated > asOf) continue;
    const auto c = cleared.constFind(l.key);
    if (c != cleared.constEnd() && c->isValid() && *c <= asOf) continue;
    open += l.amount;
  }
  return open;
}

// The checks outstanding on each bank at the day, worked out from each
// check's own dates as a clerk ticks them off the bank statement: written
// (its check voucher's date, or a manual check's own) by the day, neither
// cleared nor voided or staled by then, and not cancelled. The outstanding
// checks list shows exactly those, each at its amount, and beside them the
// bank's other credits open on the day, worked out from the lines' own
// dates (a debit memo, a bank charge); the reconciliation's outstanding
// figure is the two.
Verdict outstandingChecksAreTheirDates(Month& m) {
  const QHash<QString, QDate> cleared = clearedBankLines(m);
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT Acct FROM BANK WHERE Status = 'A' ORDER BY BankID")); !b.Eof(); b.MoveNext()) {
    const QString account = b.Text(0).trimmed();
    const QList<BankLine> credits = bankLinesOf(m, account, false);
    for (const QDate& asOf : {m.today, m.last}) {
      QMap<QString, Currency> own;
      for (auto k = m.c().OpenRecordset(QStringLiteral("SELECT k.CheckNo, k.Amount, k.CVNo, k.ChkDate, h.CVDate, COALESCE(h.Cancelled, 0), "
                                                     "k.Date_Cleared, k.Date_Adjusted FROM CHECKS k LEFT JOIN CDB h ON h.CVNo = k.CVNo "
                                                     "WHERE k.GLBank = ? AND k.Cancelled = 0"),
                                      {account});
           !k.Eof(); k.MoveNext()) {
        const bool manual = k.Text(2).trimmed().isEmpty();
        if (!manual && k.Int(5) != 0) continue;
        const QDate written = manual ? dayOf(k.Value(3)) : dayOf(k.Value(4));
        if (!written.isValid() || written > asOf) continue;
        if (!k.IsNull(6) && dayOf(k.Value(6)) <= asOf) continue;
        if (!k.IsNull(7) && dayOf(k.Value(7)) <= asOf) continue;
        own[k.Text(0).trimmed()] += k.Money(1);
      }
      QMap<QString, Currency> listed;
      Currency listedOthers;
      for (auto r = m.c().Call(QStringLiteral("sp_Report_OutstandingChecks"), {dates::period(asOf), account, dates::isoDate(asOf)});
           !r.Eof(); r.MoveNext()) {
        if (r.Int(QStringLiteral("Kind")) == 1)
          listed[r.Text(QStringLiteral("Number")).trimmed()] += r.Money(QStringLiteral("Amount"));
        else
          listedOthers += r.Money(QStringLiteral("Amount"));
      }
      for (const QString& no : QSet<QString>(own.keyBegin(), own.keyEnd()) + QSet<QString>(listed.keyBegin(), listed.keyEnd()))
        if (auto v = differ(QStringLiteral("outstanding checks of %1 on %2: check %3 listed / outstanding by its dates")
                                .arg(account, day(asOf), no),
                            listed.value(no), own.value(no)))
          return v;
      const Currency others = openOn(credits, cleared, asOf);
      if (auto v = differ(QStringLiteral("outstanding checks of %1 on %2: the other credits listed / open by their dates")
                              .arg(account, day(asOf)),
                          listedOthers, others))
        return v;
      if (asOf == m.last) {
        Currency checks;
        for (const Currency& a : own) checks += a;
        const db::Recordset figure = m.c().Call(QStringLiteral("sp_ReconOutstandingChecks"), {m.period(), account});
        if (auto v = differ(QStringLiteral("reconciliation of %1 for %2: outstanding checks / by their dates, and the other credits "
                                           "by theirs")
                                .arg(account, m.period()),
                            figure.Money(0), checks + others))
          return v;
      }
    }
  }
  return std::nullopt;
}

// A check voucher's list of a payee's open vouchers, as a clerk checks it
// against the aging of the month's end: every voucher it offers approved,
// at the balance the aging shows for it, and every approved voucher the
// aging shows owing offered; and that balance is what the voucher's own
// rows leave of it (its opening less what live documents paid on it). One
// payee after each step, in turn (the list is four reads a payee).
Verdict payListsAreTheAging(Month& m) {
  QStringList payees;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT VendorID FROM AP WHERE Cancelled = 0 AND "
                                                 "COALESCE(BATCH, '') = '' AND VendorID IS NOT NULL ORDER BY 1"));
       !r.Eof(); r.MoveNext())
    payees << r.Text(0).trimmed();
  if (payees.isEmpty()) return std::nullopt;
  const QString payee = payees[int(m.played.size() % payees.size())];
  QHash<QString, bool> approved;  // the payee's live vouchers of no JV batch: approved or not
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Voucher, CASE WHEN ApprovedDate IS NULL THEN 0 ELSE 1 END FROM AP "
                                                 "WHERE VendorID = ? AND Cancelled = 0 AND COALESCE(BATCH, '') = ''"),
                                  {payee});
       !r.Eof(); r.MoveNext())
    approved.insert(r.Text(0).trimmed().toUpper(), r.Int(1) != 0);
  QMap<QString, Currency> aged;
  for (auto r = agingOf(m, m.last); !r.Eof(); r.MoveNext())
    if (approved.contains(r.Text(QStringLiteral("Voucher")).trimmed().toUpper()))
      aged[r.Text(QStringLiteral("Voucher")).trimmed().toUpper()] += r.Money(QStringLiteral("Balance"));
  QMap<QString, Currency> listed;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {payee, QStringLiteral("NEW")}); !r.Eof(); r.MoveNext()) {
    const QString voucher = r.Text(QStringLiteral("APVoucher")).trimmed().toUpper();
    if (!approved.contains(voucher)) continue;  // a registry voucher (a payment on account, a batch's own)
    if (!approved.value(voucher))
      return Broken{QStringLiteral("pay list of %1: voucher %2 offered").arg(payee, voucher), QStringLiteral("not approved"),
                    QStringLiteral("approved")};
    listed[voucher] += r.Money(QStringLiteral("APVBalance"));
  }
  const QHash<QString, VoucherPaid> own = vouchersPaid(m, payee);
  for (auto a = approved.cbegin(); a != approved.cend(); ++a)
    if (a.value() || listed.contains(a.key())) {
      if (auto v = differ(QStringLiteral("pay list of %1: voucher %2's balance / the aging of %3").arg(payee, a.key(), day(m.last)),
                          listed.value(a.key()), aged.value(a.key())))
        return v;
      const VoucherPaid p = own.value(a.key());
      if (auto v = differ(QStringLiteral("pay list of %1: voucher %2's balance / its opening less what live documents paid")
                              .arg(payee, a.key()),
                          listed.value(a.key()), p.opening - p.paid))
        return v;
    }
  return std::nullopt;
}

// The deposits in transit on each bank at the day, worked out from each
// line's own dates as a clerk ticks them off the bank statement: every
// line of a live document that puts money into the bank's account (its
// debit above its credit), dated by the day, not cleared by then, other
// than a void's or a stale's own line on the check's account (it only
// takes the check back). The reconciliation's list of the day holds
// exactly those.
Verdict depositsInTransitAreTheirDates(Month& m) {
  const QHash<QString, QDate> cleared = clearedBankLines(m);
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT Acct FROM BANK WHERE Status = 'A' ORDER BY Acct")); !b.Eof();
       b.MoveNext()) {
    const QString account = b.Text(0).trimmed();
    // On the day (the month's end adds nothing: nothing is dated or
    // cleared after the day yet).
    if (auto v = differ(QStringLiteral("deposits in transit of %1 on %2 / by their dates").arg(account, day(m.today)),
                        bank::recon::total(m.c(), bank::recon::depositsInTransit(m.c(), account, m.today)),
                        openOn(bankLinesOf(m, account, true), cleared, m.today)))
      return v;
  }
  return std::nullopt;
}

// A batch entered by hand holds, while it stands, the lines as typed:
// each account with its cost center and amount.
Verdict handEnteredBatchesAsTyped(Month& m) {
  for (auto e = m.enteredByHand.cbegin(); e != m.enteredByHand.cend(); ++e) {
    const QString book = e.key().section(u' ', 0, 0), batch = e.key().section(u' ', 1);
    const QString header = books::journal::headerTable(book);
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Batch = ? AND COALESCE(Cancelled, 0) = 0").arg(header), {batch}).isValid())
      continue;
    QMap<QString, Currency> stored;
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Code, COALESCE(Dept, ''), Debit - Credit FROM %1DT WHERE Batch = ?")
                                          .arg(header),
                                      {batch});
         !r.Eof(); r.MoveNext()) {
      const QString centre = r.Text(1).trimmed().toUpper();
      stored[centre.isEmpty() ? r.Text(0).trimmed() : r.Text(0).trimmed() + QStringLiteral(" / ") + centre] += r.Money(2);
    }
    for (const QString& k : QSet<QString>(stored.keyBegin(), stored.keyEnd()) + QSet<QString>(e->keyBegin(), e->keyEnd()))
      if (auto v = differ(QStringLiteral("%1 batch %2 entered by hand: %3 / as typed").arg(book, batch, k), stored.value(k), e->value(k)))
        return v;
  }
  return std::nullopt;
}

}  // namespace randommonth
