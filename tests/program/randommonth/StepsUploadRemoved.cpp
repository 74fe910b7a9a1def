// An upload batch deleted from its book's window and its day booked again,
// and a database upgraded mid-month from a build before the open items of
// the receivables were kept. Each plays on through the services the windows
// call; "each receivable account = what is owed on it" holds the accounts
// to the month's own record, and "the open items kept are those of the live
// upload batches" counts what the program keeps against the live batches.
#include "RandomMonth.h"
#include "database/LoadedRecord.h"
#include "database/Schema.h"

namespace randommonth {

using namespace rebooked;

// A live upload batch of the month that keeps open items (a day of Daily
// Charges, discharges, or the cashiers' or pharmacy's collections), posted
// or not, deleted from its book's window (unposted first from the book's
// checklist where it is posted); the clerk then retrieves the day and puts
// it to the book again from the upload window. Where the collections'
// retrieval is refused over the day's saved deposit, the deposit is deleted
// as its window deletes it and the day put to the book again.
void uploadBatchDeletedAndBookedAgain(Month& m) {
  if (spare("upload-batch-deleted")) return;
  const auto b = m.oneOf(QStringLiteral("SELECT 'AR', Batch, BatchType, BatchDate, Posted FROM AR WHERE Cancelled = 0 AND "
                                        "BatchType IN ('1', '2') AND BatchDate >= ? UNION ALL SELECT 'CR', Batch, "
                                        "BatchType, BatchDate, Posted FROM CRB WHERE Cancelled = 0 AND BatchType IN ('4', "
                                        "'20', '15') AND BatchDate >= ? ORDER BY 1, 2"),
                         {m.first, m.first});
  if (!b) return;
  const QString book = b->at(0).toString(), batch = b->at(1).toString().trimmed();
  const int kind = b->at(2).toString().trimmed().toInt();
  const QDate on = dayOf(b->at(3));
  const bool posted = b->at(4).toInt() != 0;
  if (monthClosedIn(m, book == QLatin1String("AR") ? "AR" : "CR")) return;
  m.is(QStringLiteral("%1 of %2 (batch %3 of the %4 book%5) deleted from its book's window and put to the book again")
           .arg(kindName(kind), day(on), batch, book, posted ? QStringLiteral(", posted") : QString()));
  const QString types = QStringLiteral("('%1')").arg(kind);
  if (posted) {
    m.step += QStringLiteral("; unposted");
    postOrUnpost(m, book, types, on, false);
  }
  deleteBatchOf(m, book, types, on);
  // The deposit the refusal names is the day's own, or a later day's whose
  // collections the day's booking books again (they take back its
  // receipts); each is deleted in turn as the clerk is told.
  static const QRegularExpression named(QStringLiteral("The bank deposit of (\\d{1,2} [A-Z][a-z]{2} \\d{4})"));
  QString refusal = bookDayAsTheClerkWould(m, kind, on);
  for (int tries = 0; tries < 4; ++tries) {
    const QRegularExpressionMatch deposit = named.match(refusal);
    const QDate of = deposit.hasMatch() ? QLocale::c().toDate(deposit.captured(1), QStringLiteral("d MMM yyyy")) : QDate();
    if (!of.isValid() || !depositSaved(m, of)) return;
    hospital::upload::DepositEntry none;
    none.date = of;
    none.user = kUser;
    m.step += QStringLiteral("; the deposit of %1 deleted").arg(day(of));
    hospital::upload::saveDeposit(m.c(), none);
    refusal = bookDayAsTheClerkWould(m, kind, on);
  }
}

namespace {

// What the upgrade logs while it runs: the lines naming what it could not
// place.
QStringList g_upgradeLog;
QtMessageHandler g_passOn = nullptr;

void keepUpgradeLine(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("Batch "))) g_upgradeLog << text;
  else if (g_passOn) g_passOn(type, context, text);
}

// The database as a build before the open items left it: no open-item
// record (nor the steps that bring it in), and the account each company's
// share of each live discharge went to kept per case, as that build kept
// it, from the month's own record of each discharge day's booking. Then the
// program's own upgrade, as it runs when the program starts; its log lines.
QStringList upgradedFromBeforeTheRecord(Month& m) {
  {
    db::Transaction t(m.c());
    m.c().Execute(QStringLiteral("DELETE FROM tbUploadDischargeAccount"));
    for (auto d = m.c().OpenRecordset(QStringLiteral("SELECT Batch, BatchDate FROM AR WHERE Cancelled = 0 AND BatchType = "
                                                   "'2' AND BatchDate >= ? ORDER BY Batch"),
                                    {m.first});
         !d.Eof(); d.MoveNext()) {
      const QMap<QString, QString> shares = m.sharesBooked.value(bookedKey(2, dayOf(d.Value(1))));
      for (auto s = shares.cbegin(); s != shares.cend(); ++s) {
        const QStringList key = s.key().split(u'|');
        m.c().Execute(QStringLiteral("INSERT INTO tbUploadDischargeAccount (Batch, IDNum, AccountNum, AccountCode) VALUES "
                                     "(?, ?, ?, ?)"),
                      {d.Text(0).trimmed(), key.value(0), key.value(1), s.value()});
      }
    }
    m.c().Execute(QStringLiteral("DROP TABLE tbUploadOpenItem"));
    m.c().Execute(QStringLiteral("DELETE FROM SchemaStep WHERE Version IN (1840, 1845)"));
    t.commit();
  }
  g_upgradeLog.clear();
  g_passOn = qInstallMessageHandler(keepUpgradeLine);
  const auto back = qScopeGuard([] { qInstallMessageHandler(g_passOn); });
  schema::upgrade(m.c());
  return g_upgradeLog;
}

}  // namespace

namespace {
// A collection batch's payments on account of an admission (a company's,
// or the patient's) that the upgrade could not place: their receipts are
// noted, and the batch's noted items of that party stay on the account
// they were taken off, whatever discharge is booked later.
void paymentsNotPlaced(Month& m, const QString& batch, const QString& id, const QString& company) {
  const db::Recordset b =
      m.c().OpenRecordset(QStringLiteral("SELECT BatchType, BatchDate FROM CRB WHERE Batch = ? AND Cancelled = 0 AND "
                                         "BatchType IN ('4', '20', '15')"),
                          {batch});
  if (b.Eof()) return;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT l.RefNum FROM tbAcctgLink l JOIN BILLING.tbCashReceipt r ON "
                                                   "r.ORNo = l.RefNum WHERE l.BookCode = 'CR' AND l.BATCHNO = ? AND "
                                                   "r.IDNum = ? AND COALESCE(r.AccountNum, '') = ?"),
                                    {batch, id, company});
       !r.Eof(); r.MoveNext())
    m.unplacedReceipts << r.Text(0).trimmed();
  const int kind = b.Text(0).trimmed().toInt();
  const auto noted = m.itemsBooked.find(bookedKey(kind == 15 ? 15 : 4, dayOf(b.Value(1))));
  if (noted == m.itemsBooked.end()) return;
  const QString party = company.isEmpty() ? QStringLiteral("P|") + id : QStringLiteral("C|%1|%2").arg(id, company);
  for (OpenItem& i : noted->items)
    if (i.party == party) i.follows = false;
}
}  // namespace

// An admission charged, billed to a company and the patient, discharged,
// its days put to the book; the database is then upgraded as one written by
// a build before the open items were kept, the company moved to another
// receivable, and its payment of its share booked: it comes off where the
// discharge put the share. What the upgrade's log says it could not place
// (a party whose account the batch's lines do not tell) is relieved on the
// account as linked when relieved: the month's record is told so.
void upgradedFromBeforeTheOpenItems(Month& m) {
  if (spare("upgraded-open-items")) return;
  if (m.today == m.first || monthClosedIn(m, "AR") || monthClosedIn(m, "CR")) return;
  const QDate admitted = dayWithin(m, m.first, m.today.addDays(-1));
  const QDate out = dayWithin(m, admitted, std::min(m.today.addDays(-1), admitted.addDays(2)));
  const QDate paid = dayWithin(m, out, m.today);
  const QString id = QStringLiteral("RU-%1").arg(m.serial());
  const QString company = m.chance(50) ? QStringLiteral("C006") : QStringLiteral("C001");
  const Currency net = m.amount(5000) + Currency(100);
  const Currency share = m.partOf(net);
  const int kind = m.chance(75) ? 4 : 20;
  QStringList others = kReceivables;
  others.removeAll(receivableOfCompany(m, company));
  const QString moved = others[m.between(0, int(others.size()) - 1)];
  const QString no = QStringLiteral("RM-OR-%1-U").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3 and discharges the patient on %4 (%5's share %6), the days put to "
                      "the book; the database upgraded from before the open items were kept; %5 moved to %7 and pays "
                      "its share on %8 (%9)")
           .arg(id, text(net), day(admitted), day(out), company, text(share), moved, day(paid), no));
  admit(m, id, admitted, out);
  charge(m, id, QStringLiteral("PU-%1").arg(m.serial()), admitted, net);
  bill(m, id, company, share, net - share);
  if (!bookDayAsTheClerkWould(m, 1, admitted).isEmpty() || !bookDayAsTheClerkWould(m, 2, out).isEmpty()) return;
  const QStringList log = upgradedFromBeforeTheRecord(m);
  m.step += log.isEmpty() ? QStringLiteral("; upgraded, every open item placed")
                          : QStringLiteral("; upgraded, not placed: ") + log.join(QStringLiteral(" | "));
  // A party's bill part or payment the log names is left out of where the
  // month's record would relieve it. (A doctors' fee line it names is a
  // take-back's debit, which nothing relieves; the charges it names are
  // those of a discharge set back before their booked day, which only a
  // discharge booked again after the upgrade would read.)
  static const QRegularExpression unplaced(QStringLiteral(
      "^Batch (\\S+) of the (AR|CR) book: (?:a bill part|a payment on account) of admission (\\S+?)"
      "(?:, company (\\S+))? \\(([-0-9.,]+)\\)"));
  for (const QString& line : log)
    if (const auto u = unplaced.match(line); u.hasMatch() && u.captured(5) != QLatin1String("0.00")) {
      const QString admission = u.captured(3), payer = u.captured(4);
      m.relievedAsLinked << (payer.isEmpty() ? QStringLiteral("P|") + admission
                                             : QStringLiteral("C|%1|%2").arg(admission, payer));
      if (u.captured(2) == QLatin1String("CR")) paymentsNotPlaced(m, u.captured(1), admission, payer);
    }
  m.step += QStringLiteral("; %1 moved to %2").arg(company, moved);
  hospital::saveCompanyReceivable(m.c(), company, moved,
                                  database::LoadedRecord::read(m.c(), {hospital::companyReceivableRecord(company)}));
  pays(m, no, paid, id, share, company);
  bookDayAsTheClerkWould(m, kind, paid);
}

// The open items the program keeps are those of the live upload batches
// of their book: a batch deleted or cancelled leaves none behind (the
// account use list counts them as uses of their accounts).
Verdict openItemsAreOfLiveBatches(Month& m) {
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral(
      "SELECT o.BookCode, o.Batch, COUNT(*) FROM tbUploadOpenItem o WHERE NOT (o.BookCode = 'AR' AND EXISTS (SELECT 1 "
      "FROM AR h WHERE h.Batch = o.Batch AND h.Cancelled = 0 AND h.BatchType IN ('1', '19', '2'))) AND NOT "
      "(o.BookCode = 'CR' AND EXISTS (SELECT 1 FROM CRB h WHERE h.Batch = o.Batch AND h.Cancelled = 0 AND h.BatchType IN "
      "('4', '20', '15'))) GROUP BY o.BookCode, o.Batch ORDER BY 1, 2"));
  if (r.Eof()) return std::nullopt;
  return Broken{QStringLiteral("open items kept of batch %1 of the %2 book, no live upload batch")
                    .arg(r.Text(1).trimmed(), r.Text(0).trimmed()),
                r.Text(2), QStringLiteral("0")};
}

}  // namespace randommonth
