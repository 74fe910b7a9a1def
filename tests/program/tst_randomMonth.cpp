#include <QtTest>

#include <functional>
#include <optional>
#include <random>

#include "BooksTieOut.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "books/journal/JournalSave.h"
#include "ledger/PeriodDialogs.h"
#include "books/journal/PaymentApplication.h"
#include "disbursements/CheckVoucherRelink.h"
#include "disbursements/CheckVoucherSave.h"
#include "disbursements/DebitMemoSave.h"
#include "disbursements/checks/CheckAdjust.h"
#include "disbursements/checks/CheckRelease.h"
#include "bank/CheckClearing.h"
#include "hospital/fees/PFVoucherSave.h"
#include "hospital/fees/ReadersFeeSave.h"
#include "hospital/upload/UploadPosting.h"
#include "payables/VoucherSave.h"
#include "payables/processing/CreditMemoSave.h"
#include "payables/processing/VoucherApproval.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "GridDriver.h"
#include "app/modNumbering.h"
#include "payables/other/OtherPayablesSave.h"
#include "payables/processing/ReturnMemo.h"
#include "payables/purchases/clsInventory.h"
#include "payables/purchases/voucher/frmAPVEntryPurchase.h"
#include "ui/ctlGrid.h"

#define ORV_SUBSYSTEM(id) \
  namespace orv::subsystems { \
  void register_##id(); \
  }
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM

using namespace orv;
namespace tieout = test::tieout;

// A month played at random from a seed, through the saves and posts the
// windows call, the books' own rules checked on the whole database after
// every step. A broken rule names the seed, the steps played and the two
// figures that differ. ORVANTA_RANDOM_SEED=n plays that seed alone,
// ORVANTA_RANDOM_MONTHS=n plays n seeds from ORVANTA_RANDOM_FIRST (1),
// ORVANTA_RANDOM_STEPS the steps of each month.
namespace {

const QString kUser = QStringLiteral("E0001");
// The suppliers paid, and the readers' payees (their fee vouchers paid too).
const QStringList kPayees{"S0001", "S0002", "U0001", "U0005", "D0001", "D0003"};
const QStringList kPayables{"2010", "2020", "2021", "2022"};

QString text(const Currency& m) { return m.format(QStringLiteral("#,##0.00")); }
QString day(const QDate& d) { return d.toString(QStringLiteral("d MMM")); }
// To the centavo, halves away from zero.
Currency centavos(qint64 raw) { return Currency::fromRaw(raw).round2(); }

// The known faults a long run steers clear of while they are being mended
// (ORVANTA_RANDOM_SPARE, names between commas), so that it finds the
// others: "memo-off-trade" (a credit memo against a voucher off the trade
// account), "late-application" (a payment dated before a voucher it pays),
// "void-on-account" (a check voided or staled with a payment on account),
// "cancel-after-void" (a voucher cancelled once a voided check paid it),
// "readers-batch-cancel" (a day's readers' batch cancelled, its fees left
// payable), "void-withheld" (a check voided whose voucher withheld tax),
// "retrieve-only" (a day of readers' fees retrieved and not put to the book).
bool spare(const char* fault) {
  return qEnvironmentVariable("ORVANTA_RANDOM_SPARE").split(u',').contains(QLatin1String(fault));
}
// What a step's save refused; the step is logged with it and the rules
// are checked all the same (nothing may have been written).
struct Refused {
  QString text;
};

// ---------------------------------------------------------------- the month

struct Month {
  test::TestDatabase db{test::TestDatabase::Demo};
  db::Connection& c = db.conn();
  std::mt19937_64 draw;
  QDate first, last, today;
  QStringList played;  // the steps, as a person replays them
  QMap<QString, int> kinds, refusals;  // the steps played and refused, by kind
  QMap<QDate, Currency> charged;       // each day's charges when Daily Charges last took it
  QString step;        // the step being played, as it is logged

  explicit Month(quint64 seed) : draw(seed) {
    const QDate built = test::TestDatabase::demoDate();
    const QDate demoMonth(built.year(), built.month(), 1);
    first = demoMonth.addMonths(1);
    last = first.addMonths(1).addDays(-1);
    db::setDBConnection(&c);
    app::ResetGlobalVariables();
    app::UserCode = kUser;
    app::Parameters().LoadParameters();
    // The months before are closed in every book, as an accountant leaves
    // them when a month begins.
    runtime::setToday(first);
    tieout::closeEveryBook(c, dates::period(demoMonth.addMonths(-1)), kUser);
    tieout::closeEveryBook(c, dates::period(demoMonth), kUser);
    today = first;
    // The month is the current one of every book.
    for (qint16 option : {51, 61, 71}) ledger::setCurrentPeriod(c, option, period());
    c.Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) VALUES "
                             "('RM-01', 'RANDOM', 'ONE', 'I'), ('RM-02', 'RANDOM', 'TWO', 'O')"));
  }
  ~Month() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  QString period() const { return dates::period(first); }

  // Draws.
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw); }
  bool chance(int percent) { return between(1, 100) <= percent; }
  // An amount with the centavo edges: whole pesos, one centavo, 99 centavos, any.
  Currency amount(int most = 50000) {
    const int cents[] = {0, 1, 99, 50, between(0, 99)};
    return Currency::fromRaw((qint64(between(0, most)) * 100 + cents[between(0, 4)]) * 100 + (chance(5) ? 100 : 0)) +
           Currency::fromRaw(100);
  }
  // Part of an amount: all of it, one centavo of it, or some.
  Currency partOf(const Currency& whole) {
    if (whole.raw() <= 100 || chance(35)) return whole;
    if (chance(10)) return Currency::fromRaw(100);
    return Currency::fromRaw(qint64(between(1, 99)) * (whole.raw() / 10000) / 100 * 100 + 100);
  }
  // The day a document is dated: today, or an earlier day entered late.
  QDate someDay() { return chance(75) ? today : first.addDays(between(0, int(first.daysTo(today)))); }
  // One row of a query (its rows in a fixed order), none when it has none.
  std::optional<db::Row> oneOf(const QString& sql, const db::Params& p = {}) {
    const db::Recordset rs = c.OpenRecordset(sql, p);
    const auto& rows = rs.Rows();
    if (rows.isEmpty()) return std::nullopt;
    return rows[between(0, int(rows.size()) - 1)];
  }
  QString payee() { return kPayees[between(0, 3)]; }
  QString anyPayee() { return kPayees[between(0, int(kPayees.size()) - 1)]; }
  QString payeeName(const QString& vendor) {
    return c.Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"), {vendor}).toString();
  }
  // Names the step as it is logged; called before its save.
  void is(const QString& what) { step = what; }
};

// ---------------------------------------------------------------- the books

// An account's balance in the books at the day (debit positive): the live
// documents' lines of every book dated by then in the year, and the
// ledger's rows that no book holds (the balances brought forward).
Currency booksBalance(Month& m, const QString& code, const QDate& asOf) {
  const QString from = QString::number(asOf.year()) + QStringLiteral("01"), to = dates::period(asOf);
  Currency total = m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) FROM GL "
                                                    "WHERE Code = ? AND Period >= ? AND Period <= ? AND BatchType NOT IN "
                                                    "('AP', 'CD', 'AR', 'CR', 'JV')"),
                                     {code, from, to})
                       .Money(0);
  for (const tieout::Book& b : tieout::kBooks)
    total += m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) - COALESCE(SUM(d.Credit), 0) FROM %1 h "
                                              "JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND d.Code = ? "
                                              "AND h.Period >= ? AND h.Period <= ? AND h.%4 <= ?")
                                   .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key),
                                        QLatin1String(b.date)),
                               {code, from, to, asOf})
                 .Money(0);
  return total;
}

// What the month's live documents of the books moved an account by (credit
// positive), in the books named.
Currency booksCredited(Month& m, const QString& code, const QStringList& books) {
  Currency total;
  for (const tieout::Book& b : tieout::kBooks)
    if (books.contains(QLatin1String(b.code)))
      total += m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Credit), 0) - COALESCE(SUM(d.Debit), 0) FROM %1 h "
                                                "JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND d.Code = ? "
                                                "AND h.Period = ?")
                                     .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)),
                                 {code, m.period()})
                   .Money(0);
  return total;
}

bool monthClosedIn(Month& m, const char* book) {
  return m.c.Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ?"),
                    {QString::fromLatin1(book), m.period()})
      .isValid();
}

// The open payables of a payee a check voucher may pay, as its window
// lists them: voucher, balance, account.
struct Open {
  QString voucher, account;
  Currency balance;
  QDate date;
};
QList<Open> openVouchers(Month& m, const QString& vendor) {
  QList<Open> out;
  for (auto r = m.c.Call(QStringLiteral("sp_Load_VouchersToPay"), {vendor, QStringLiteral("NEW")}); !r.Eof(); r.MoveNext())
    if (r.Money(QStringLiteral("APVBalance")) > Currency())
      out << Open{r.Text(QStringLiteral("APVoucher")).trimmed(), r.Text(QStringLiteral("Acct")).trimmed(),
                  r.Money(QStringLiteral("APVBalance")), r.Date(QStringLiteral("APVDate"))};
  return out;
}
QList<Open> someOf(Month& m, QList<Open> open, int most) {
  QList<Open> out;
  while (!open.isEmpty() && out.size() < most) {
    Open o = open.takeAt(m.between(0, int(open.size()) - 1));
    o.balance = m.partOf(o.balance);
    out << o;
  }
  return out;
}

// The date of a payment of the vouchers: any, or, sparing late
// applications, none before the last of them.
QDate paymentDay(Month& m, const QList<Open>& paid) {
  QDate d = m.someDay();
  if (spare("late-application"))
    for (const Open& o : paid) d = std::max(d, o.date);
  return d;
}

QString bankAccount(Month& m, int bank) {
  return m.c.Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), {bank}).toString().trimmed();
}
QString nextCheckNo(Month& m, int bank) {
  qint64 n = m.c.Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = ?"), {bank}).toLongLong();
  while (!disbursements::usedCheckNumberMessage(m.c, qint16(bank), QString::number(n)).isEmpty()) ++n;
  return QString::number(n);
}

// ---------------------------------------------------------------- the steps

// An AP voucher on the trade or the non-trade account: one invoice, its VAT
// at 12 % and withholding under an ATC at times; approved for payment at
// times, as the verification does.
void apVoucher(Month& m) {
  const QString vendor = m.payee();
  const bool trade = m.chance(60);
  const Currency gross = m.amount();
  const Currency vat = m.chance(60) ? centavos(gross.raw() * 12 / 112) : Currency();
  const bool withhold = m.chance(50);
  const QString atc = m.chance(50) ? QStringLiteral("WC158") : QStringLiteral("WC160");
  const int percent = atc == QLatin1String("WC158") ? 1 : 2;
  const Currency withheld = withhold ? centavos((gross - vat).raw() * percent / 100) : Currency();
  payables::VoucherEntry e;
  e.voucherDate = m.someDay();
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Invoice of %1").arg(vendor);
  e.amount = gross - withheld;
  e.terms = qint16(m.between(1, 4));
  e.dueDate = e.voucherDate.addDays(QList<int>{0, 15, 30, 45}[e.terms - 1]);
  e.apType = qint16(trade ? 1 : 8);
  e.userCode = kUser;
  e.account = trade ? QStringLiteral("2010") : QStringLiteral("2020");
  e.payablesCredit = e.amount;
  e.lines << payables::VoucherAccountLine{trade ? QStringLiteral("1050") : QStringLiteral("6410"), QString(),
                                          QStringLiteral("Purchase"), gross - vat, Currency()};
  if (!vat.isZero()) e.lines << payables::VoucherAccountLine{QStringLiteral("1060"), QString(), QStringLiteral("Input VAT"), vat, {}};
  if (withhold) e.lines << payables::VoucherAccountLine{QStringLiteral("2031"), QString(), QStringLiteral("Withheld"), {}, withheld};
  payables::VoucherInvoiceLine inv;
  inv.seqNo = 1;
  inv.invoice = QStringLiteral("SI-%1").arg(m.played.size() + 1);
  inv.invDate = e.voucherDate;
  inv.amount = gross;
  inv.amountVAT = vat;
  if (!vat.isZero()) inv.vatRate = Currency(12);
  if (withhold) {
    inv.taxCode = atc;
    inv.taxRate = Currency(percent);
    inv.withheld = withheld;
  }
  e.invoices << inv;
  const bool approve = m.chance(85);
  m.is(QStringLiteral("AP voucher of %1 on %2 dated %3: invoice %4, VAT %5, %6 withheld%7%8")
           .arg(vendor, e.account, day(e.voucherDate), text(gross), text(vat), text(withheld),
                withhold ? QStringLiteral(" (") + atc + u')' : QString(), approve ? QStringLiteral(", approved") : QString()));
  const auto saved = payables::saveVoucher(m.c, e);
  m.step += QStringLiteral(" = ") + saved.voucher;
  if (approve) payables::approveVoucher(m.c, saved.voucher, kUser);
}

// A credit memo against a voucher of the month still open, on the
// voucher's account.
void creditMemo(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher, VendorID, Acct FROM AP WHERE Period = ? AND Cancelled = 0 "
                                        "AND Amount > 0 AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
                         {m.period()});
  if (!v) return;
  const QString voucher = v->at(0).toString(), vendor = v->at(1).toString(), account = v->at(2).toString().trimmed();
  if (spare("memo-off-trade") && account != QLatin1String("2010")) return;
  Currency balance;
  for (const Open& o : openVouchers(m, vendor))
    if (o.voucher == voucher) balance = o.balance;
  if (balance <= Currency()) return;
  processing::CreditMemoEntry e;
  e.reference = voucher;
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Return on %1").arg(voucher);
  e.voucherDate = m.someDay();
  e.amount = m.partOf(balance);
  e.userCode = kUser;
  e.lines = {{account, QString(), QStringLiteral("Payable"), e.amount, Currency(), 1},
             {QStringLiteral("6410"), QString(), QStringLiteral("Returned"), Currency(), e.amount, 2}};
  m.is(QStringLiteral("credit memo of %1 against %2 (%3) dated %4: %5")
           .arg(vendor, voucher, account, day(e.voucherDate), text(e.amount)));
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c, e);
}

// AP Voucher Cancellation of a voucher of the month.
void cancelVoucher(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher FROM AP a WHERE Period = ? AND Cancelled = 0 %1 ORDER BY Voucher")
                             .arg(spare("cancel-after-void") ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM APCDB k "
                                                                              "WHERE k.APVoucher = a.Voucher)")
                                                             : QString()),
                         {m.period()});
  if (!v) return;
  m.is(QStringLiteral("cancel voucher %1").arg(v->at(0).toString()));
  m.c.Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// A check voucher of a payee paying some of its vouchers, each in part or
// whole, on their own accounts, and at times a payment on account.
void checkVoucherOf(Month& m, const QString& vendor);
void checkVoucher(Month& m) { checkVoucherOf(m, m.anyPayee()); }
void checkVoucherOf(Month& m, const QString& vendor) {
  const QList<Open> paid = someOf(m, openVouchers(m, vendor), 3);
  const Currency onAccount = (paid.isEmpty() && m.chance(70)) || m.chance(20) ? m.amount(20000) : Currency();
  const int bank = m.between(1, 2);
  disbursements::CheckVoucherEntry e;
  e.cvDate = paymentDay(m, paid);
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Payment to %1").arg(vendor);
  e.userCode = kUser;
  e.bankID = qint16(bank);
  e.bankAccount = bankAccount(m, bank);
  e.checkNo = nextCheckNo(m, bank);
  e.checkDate = e.cvDate;
  e.checkPayee = e.payee;
  QMap<QString, Currency> byAccount;
  QStringList pays;
  for (const Open& o : paid) {
    e.payments << disbursements::CheckVoucherPayment{o.voucher, o.balance, o.account};
    byAccount[o.account] += o.balance;
    pays << o.voucher + u' ' + text(o.balance);
  }
  if (pays.isEmpty()) pays << QStringLiteral("nothing");
  if (!onAccount.isZero()) byAccount[QStringLiteral("2010")] += onAccount;
  for (auto i = byAccount.cbegin(); i != byAccount.cend(); ++i) {
    e.lines << disbursements::CheckVoucherLine{i.key(), QString(), QStringLiteral("Payable"), i.value(), {}};
    e.amount += i.value();
  }
  // At times a service paid on the spot too: its VAT, and 2 % withheld
  // on the amount less its VAT.
  QString service;
  if (m.chance(25)) {
    const Currency gross = m.amount(10000), vat = centavos(gross.raw() * 12 / 112);
    const Currency withheld = centavos((gross - vat).raw() * 2 / 100);
    e.lines << disbursements::CheckVoucherLine{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Service"),
                                               gross - vat, {}}
            << disbursements::CheckVoucherLine{QStringLiteral("1060"), QString(), QStringLiteral("Input VAT"), vat, {}}
            << disbursements::CheckVoucherLine{QStringLiteral("2031"), QString(), QStringLiteral("Withheld"), {}, withheld};
    e.wtax << disbursements::CheckVoucherWTax{1, QStringLiteral("WC160"), QString(), gross, Currency(12), vat, Currency(2),
                                              withheld};
    e.amount += gross - withheld;
    service = QStringLiteral("; a service of %1, VAT %2, %3 withheld").arg(text(gross), text(vat), text(withheld));
  }
  e.lines << disbursements::CheckVoucherLine{e.bankAccount, QString(), QStringLiteral("Bank"), {}, e.amount};
  e.checkAmount = e.amount;
  m.is(QStringLiteral("check voucher of %1 dated %2 on bank %3, check %4: pays %5; on account %6%7")
           .arg(vendor, day(e.cvDate))
           .arg(bank)
           .arg(e.checkNo, pays.join(QStringLiteral(", ")), text(onAccount), service));
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c, e).cvNo;
}

// A debit memo of a payee paying some of its vouchers straight from a bank.
void debitMemo(Month& m) {
  const QString vendor = m.anyPayee();
  const QList<Open> paid = someOf(m, openVouchers(m, vendor), 2);
  if (paid.isEmpty()) return;
  disbursements::DebitMemoEntry e;
  e.date = paymentDay(m, paid);
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Debited by the bank");
  e.userCode = kUser;
  e.bankID = qint16(m.between(1, 2));
  e.bankAccount = bankAccount(m, e.bankID);
  QMap<QString, Currency> byAccount;
  QStringList pays;
  for (const Open& o : paid) {
    e.payments << disbursements::CheckVoucherPayment{o.voucher, o.balance, o.account};
    byAccount[o.account] += o.balance;
    pays << o.voucher + u' ' + text(o.balance);
  }
  qint16 seq = 0;
  for (auto i = byAccount.cbegin(); i != byAccount.cend(); ++i) {
    e.lines << disbursements::DebitMemoLine{++seq, i.key(), QString(), QStringLiteral("Payable"), i.value(), {}};
    e.amount += i.value();
  }
  // At times 1 % withheld on what it pays, the bank debiting the rest.
  Currency withheld;
  if (m.chance(30)) {
    withheld = centavos(e.amount.raw() / 100);
    e.lines << disbursements::DebitMemoLine{++seq, QStringLiteral("2031"), QString(), QStringLiteral("Withheld"), {}, withheld};
    e.wtax << disbursements::DebitMemoWTax{1, vendor, e.payee, e.amount, Currency(1), withheld, {}, {}, {}, {}};
    e.amount -= withheld;
  }
  e.lines << disbursements::DebitMemoLine{++seq, e.bankAccount, QString(), QStringLiteral("Bank"), {}, e.amount};
  m.is(QStringLiteral("debit memo of %1 dated %2 on bank %3: pays %4, %5 withheld")
           .arg(vendor, day(e.date))
           .arg(e.bankID)
           .arg(pays.join(QStringLiteral(", ")), text(withheld)));
  m.step += QStringLiteral(" = ") + disbursements::saveDebitMemo(m.c, e);
}

// A payment on account applied later to a voucher of its payee on the
// same account (the check voucher relinked).
void applyLater(Month& m) {
  const auto cv = m.oneOf(
      QStringLiteral("SELECT h.CVNo, h.VendorID, h.RowVersion, d.Code, h.CVDate, SUM(d.Debit - d.Credit) - COALESCE((SELECT "
                     "SUM(k.Amount) FROM APCDB k WHERE k.CVNo = h.CVNo AND k.CVSeries = 'CD' AND k.ACCT = d.Code), 0) "
                     "FROM CDB h JOIN CDBDT d ON d.CVNo = h.CVNo WHERE h.Cancelled = 0 AND h.Period = ? AND "
                     "h.CVNo NOT LIKE 'DM%' AND d.Code IN ('2010', '2020') GROUP BY h.CVNo, h.VendorID, h.RowVersion, d.Code "
                     "HAVING SUM(d.Debit - d.Credit) - COALESCE((SELECT SUM(k.Amount) FROM APCDB k WHERE k.CVNo = h.CVNo "
                     "AND k.CVSeries = 'CD' AND k.ACCT = d.Code), 0) > 0 ORDER BY h.CVNo, d.Code"),
      {m.period()});
  if (!cv) return;
  const QString cvNo = cv->at(0).toString(), vendor = cv->at(1).toString(), account = cv->at(3).toString().trimmed();
  const Currency unapplied = Currency::fromRaw(cv->at(5).toLongLong());
  QList<Open> same;
  for (const Open& o : openVouchers(m, vendor))
    if (o.account == account && (!spare("late-application") || o.date <= cv->at(4).toDate())) same << o;
  if (same.isEmpty()) return;
  const Open to = same[m.between(0, int(same.size()) - 1)];
  disbursements::CheckVoucherRelink r;
  r.cvNo = cvNo;
  r.rowVersion = cv->at(2).toLongLong();
  for (auto k = m.c.OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD' "
                                                 "ORDER BY SeqNo"),
                                  {cvNo});
       !k.Eof(); k.MoveNext())
    r.links << disbursements::CheckVoucherPayment{k.Text(0).trimmed(), k.Money(1), k.Text(2).trimmed()};
  const Currency amount = m.partOf(std::min(unapplied, to.balance));
  r.links << disbursements::CheckVoucherPayment{to.voucher, amount, account};
  m.is(QStringLiteral("check voucher %1 applied to %2 (%3): %4").arg(cvNo, to.voucher, account, text(amount)));
  disbursements::relinkCheckVoucher(m.c, r);
}

// A check of the month: released to the payee, cleared by the bank, voided
// or staled.
std::optional<db::Row> someCheck(Month& m, const char* condition) {
  return m.oneOf(QStringLiteral("SELECT k.CheckID, k.CheckNo, k.ChkDate, h.VendorID FROM CHECKS k JOIN CDB h ON h.CVNo = "
                                "k.CVNo WHERE k.Period = ? AND COALESCE(k.Cancelled, 0) = 0 AND h.Cancelled = 0 AND %1 "
                                "ORDER BY k.CheckID")
                     .arg(QLatin1String(condition)),
                 {m.period()});
}
void releaseCheck(Month& m) {
  const auto k = someCheck(m, "COALESCE(k.Released, 0) = 0");
  if (!k) return;
  m.is(QStringLiteral("release check %1").arg(k->at(1).toString()));
  disbursements::releaseCheck(m.c, k->at(0).toLongLong(),
                              {QStringLiteral("OR-%1").arg(m.played.size() + 1), m.today, QStringLiteral("Payee")});
}
void clearCheck(Month& m) {
  const auto k = someCheck(m, "k.Date_Cleared IS NULL AND COALESCE(k.Released, 0) = 1");
  if (!k) return;
  const QDate on = std::max(k->at(2).toDate(), m.someDay());
  m.is(QStringLiteral("clear check %1 on %2").arg(k->at(1).toString(), day(on)));
  // The clearing tells its refusals as failures of the bank's module.
  try {
    bank::clearCheck(m.c, k->at(0).toLongLong(), on, QVariant());
  } catch (const AppError& e) {
    throw Refused{e.description()};
  }
}
// A check whose voucher left nothing on account, when such voids are spared.
const char* kNothingOnAccount =
    "k.Date_Cleared IS NULL AND (SELECT COALESCE(SUM(d.Debit - d.Credit), 0) FROM CDBDT d WHERE d.CVNo = h.CVNo AND "
    "d.Code IN ('2010', '2020')) = (SELECT COALESCE(SUM(l.Amount), 0) FROM APCDB l WHERE l.CVNo = h.CVNo AND "
    "l.CVSeries = 'CD')";
void voidCheck(Month& m) {
  QString condition = QLatin1String(spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  if (spare("void-withheld")) condition += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM WTAX w WHERE w.CVNO = h.CVNo)");
  const auto k = someCheck(m, qPrintable(condition));
  if (!k) return;
  disbursements::VoidEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Void"), kUser,
                             QString()};
  m.is(QStringLiteral("void check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  m.step += QStringLiteral(" = ") + disbursements::voidCheck(m.c, e).document;
}
void staleCheck(Month& m) {
  const auto k = someCheck(m, spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  if (!k) return;
  disbursements::StaleEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Stale"),
                              k->at(3).toString(), kUser};
  m.is(QStringLiteral("stale check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  m.step += QStringLiteral(" = ") + disbursements::staleCheck(m.c, e).document;
}

// A JV batch that settles a payee's voucher against another account, its
// payables amount applied to the voucher.
void jvApplication(Month& m) {
  const QString vendor = m.payee();
  const QList<Open> open = someOf(m, openVouchers(m, vendor), 1);
  if (open.isEmpty()) return;
  const Open& o = open[0];
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = paymentDay(m, open);
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Offset of %1").arg(o.voucher);
  b.userCode = kUser;
  database::BatchLine payable{o.account, QString(), QStringLiteral("Payable"), o.balance, {}, vendor, true, QString()};
  b.lines = {payable, {QStringLiteral("6410"), QString(), QStringLiteral("Offset"), {}, o.balance, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch of %1 dated %2 applied to %3 (%4): %5")
           .arg(vendor, day(b.batchDate), o.voucher, o.account, text(o.balance)));
  const QString batch = books::journal::saveBatch(m.c, b).batch;
  m.step += QStringLiteral(" = ") + batch;
  books::journal::ApplicationEntry a;
  a.batch = batch;
  a.rowVersion = m.c.Scalar(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = ?"), {batch}).toLongLong();
  a.payablesAmount = books::journal::payablesOf(m.c, batch);
  a.application = books::journal::applicationOf(m.c, batch);
  a.batchDate = b.batchDate;
  a.lines = {{o.voucher, o.balance}};
  books::journal::saveApplication(m.c, a);
}

// The month closed in every book (each bank's reconciliation saved) and
// its statements prepared, from the 20th on; or a book of it opened again.
void closeMonth(Month& m) {
  if (m.today.day() < 20) return;  // the month is closed at its end
  m.is(QStringLiteral("close %1 in every book and prepare the statements").arg(m.period()));
  tieout::closeEveryBook(m.c, m.period(), kUser);
  ledger::prepareFinance(m.c, m.period());
}
void reopenBook(Month& m) {
  QStringList closed;
  for (const tieout::Book& b : tieout::kBooks)
    if (monthClosedIn(m, b.code)) closed << QString::fromLatin1(b.code);
  if (closed.isEmpty()) return;
  const QString book = closed[m.between(0, int(closed.size()) - 1)];
  m.is(QStringLiteral("open %1 again in the %2 book").arg(m.period(), book));
  m.c.Call(QStringLiteral("sp_UnpostBook"), {m.period(), book, kUser});
}

// ---------------------------------------------------------------- the hospital

// The hospital's rows are written as its own system writes them: X-rays
// (a readers' share of 15 %, payable on 2022) of two patients of our own,
// charged and read on any day, late ones included.
const QStringList kExams{"XR001", "XR002"};
const QStringList kPatients{"RM-01", "RM-02"};
const QStringList kReaders{"DR-0101", "DR-0103"};

void hospitalCharge(Month& m) {
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  const Currency net = m.chance(10) ? -m.amount(500) : m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.played.size() + 1);
  m.is(QStringLiteral("the hospital charges %1 %2 on %3: %4 (slip %5)").arg(patient, exam, day(on), text(net), slip));
  m.c.Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                             "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
              {slip, on, patient, exam, db::Params::money(net)});
}
// A reading of an exam charged (or, at times, of one not charged yet).
void hospitalReading(Month& m) {
  const QDate on = m.someDay();
  QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  if (const auto charged = m.oneOf(QStringLiteral("SELECT DISTINCT IDNum, ItemID FROM BILLING.tbCharges WHERE IDNum LIKE "
                                                  "'RM-%' ORDER BY IDNum, ItemID"));
      charged && m.chance(85)) {
    patient = charged->at(0).toString();
    exam = charged->at(1).toString();
  }
  const QString reader = kReaders[m.between(0, 1)];
  if (m.c.Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
                 {patient, exam, reader})
          .isValid())
    return;
  m.is(QStringLiteral("the hospital enters %1's reading of %2 %3 on %4").arg(reader, patient, exam, day(on)));
  m.c.Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                             "ItemID) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?)"),
              {patient, on, reader, QStringLiteral("RF-%1").arg(m.played.size() + 1), exam});
}
// A day of Daily Charges or Readers Fee retrieved and put to the book
// ("Post to Book"), in any order, again too.
void postHospitalDay(Month& m) {
  hospital::upload::UploadDay u;
  u.kind = m.chance(50) ? 1 : 21;
  u.date = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  // Mostly a day the hospital wrote rows on.
  const QString days = u.kind == 1 ? QStringLiteral("SELECT DISTINCT ChargeDate FROM BILLING.tbCharges WHERE IDNum LIKE "
                                                    "'RM-%' AND ChargeDate <= ? ORDER BY 1")
                                   : QStringLiteral("SELECT DISTINCT ResultDate FROM BILLING.tbReadersFee WHERE IDNum LIKE "
                                                    "'RM-%' AND ResultDate <= ? ORDER BY 1");
  if (const auto d = m.oneOf(days, {m.today}); d && m.chance(80)) u.date = d->at(0).toDate();
  u.mode = QStringLiteral("1");
  u.user = kUser;
  u.extract = true;
  m.is(QStringLiteral("put %1 of %2 to the book").arg(day(u.date), u.kind == 1 ? QStringLiteral("Daily Charges")
                                                                               : QStringLiteral("Readers Fee")));
  const auto posted = hospital::upload::postUploadDay(m.c, u);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  if (u.kind == 1)
    m.charged[u.date] = m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCharges WHERE "
                                                         "ChargeDate = ?"),
                                          {u.date})
                            .Money(0);
}
// A day of Readers Fee only retrieved ("Retrieve Data"), not put to the book.
void retrieveReadersDay(Month& m) {
  if (spare("retrieve-only")) return;
  const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT ResultDate FROM BILLING.tbReadersFee WHERE IDNum LIKE 'RM-%' AND "
                                        "ResultDate <= ? ORDER BY 1"),
                         {m.today});
  if (!d) return;
  m.is(QStringLiteral("retrieve %1 of Readers Fee").arg(day(d->at(0).toDate())));
  hospital::upload::extractUploadDay(m.c, 21, d->at(0).toDate(), QStringLiteral("1"), kUser);
}
// A day's readers' batch cancelled in the JV book.
void cancelReadersBatch(Month& m) {
  if (spare("readers-batch-cancel")) return;
  const auto b = m.oneOf(QStringLiteral("SELECT Batch, BatchDate, RowVersion FROM JV WHERE BatchType = '21' AND Cancelled = 0 "
                                        "AND BatchDate >= ? ORDER BY Batch"),
                         {m.first});
  if (!b) return;
  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = b->at(0).toString();
  e.display = e.batch;
  e.rowVersion = b->at(2).toLongLong();
  e.batchDate = b->at(1).toDate();
  e.userCode = kUser;
  m.is(QStringLiteral("cancel the readers' batch %1 of %2").arg(e.batch, day(e.batchDate)));
  books::journal::removeBatch(m.c, e);
}

// The readers' fees marked for payment and a reader's pending ones put on a
// readers' fee voucher; or such a voucher saved again with a fee taken off.
void readersFeeVoucher(Month& m) {
  fees::markReadersFees(m.c);
  const QList<fees::ReaderFeeLine> pending = fees::loadPendingReadersFees(m.c);
  if (pending.isEmpty()) return;
  const QString reader = pending[m.between(0, int(pending.size()) - 1)].readerID;
  fees::ReadersFeeEntry e;
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c).tax;
  QStringList listed;
  for (const fees::ReaderFeeLine& l : pending)
    if (l.readerID == reader && m.chance(80)) {
      e.checked << l;
      listed << l.refNum + u' ' + text(l.fee);
    }
  if (e.checked.isEmpty()) return;
  m.is(QStringLiteral("readers' fee voucher of %1 dated %2: %3").arg(reader, day(e.reportDate), listed.join(QStringLiteral(", "))));
  m.step += QStringLiteral(" = ") + fees::saveReadersFeeVoucher(m.c, e).voucher;
}
void readersFeeVoucherAgain(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT r.Voucher FROM tbDailyReadersFee r JOIN AP a ON a.Voucher = r.Voucher "
                                        "WHERE a.Cancelled = 0 AND a.Period = ? ORDER BY r.Voucher"),
                         {m.period()});
  if (!v) return;
  auto loaded = fees::loadReadersFeeVoucherEntry(m.c, v->at(0).toString());
  if (!loaded || loaded->lines.size() < 2) return;
  fees::ReadersFeeEntry e = loaded->entry;
  const fees::ReaderFeeLine off = loaded->lines[m.between(0, int(loaded->lines.size()) - 1)];
  e.released << off.seqNo;
  for (const fees::ReaderFeeLine& l : loaded->lines)
    if (l.seqNo != off.seqNo) e.checked << l;
  e.userCode = kUser;
  m.is(QStringLiteral("readers' fee voucher %1 saved again without %2").arg(e.voucher, off.refNum));
  fees::saveReadersFeeVoucher(m.c, e);
}

// ---------------------------------------------------------------- purchases and other payables

// The inventory system's receipts and returns, and the fixed-asset
// system's deliveries, are written as those systems write them; the
// supplier voucher is built by its window from the documents its pick list
// hands over, the return memo by the memo's save, the other-payables
// voucher by its window's save.
struct Stock {
  const char* location;
  const char* item;
};
const Stock kStock[] = {{"PHA", "MED-001"}, {"PHA", "MED-002"}, {"CSR", "SUP-001"}, {"CSR", "SUP-002"}, {"LAB", "REA-001"}};
// The VAT inside an amount that holds it, to the centavo.
Currency vatInside(const Currency& amount, int percent) { return centavos(amount.raw() * percent / (100 + percent)); }

qint64 nextRecord(Month& m) {
  return std::max<qint64>(5000, m.c.Scalar(QStringLiteral("SELECT MAX(RecordNumber) FROM INVENTORY.tbInvRRHeader")).toLongLong() + 1);
}
void writeInventoryLine(Month& m, qint64 record, int line, const QString& item, int quantity, const Currency& cost,
                        const Currency& discount, int vat) {
  const Currency net = cost * qint64(quantity) - discount;
  m.c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                             "Discount, VatRate, VAT, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {record, line, item, db::Params::money(Currency(quantity)), db::Params::money(cost),
               db::Params::money(discount), db::Params::money(Currency(vat)), db::Params::money(vatInside(net, vat)),
               db::Params::money(net)});
}
void writeInventoryHeader(Month& m, qint64 record, const QString& supplier, bool isReturn, const QString& document,
                          const QString& invoice, const QDate& on, const QString& location) {
  m.c.Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
                             "TransDate, InvoiceDate, PONumber, RRNumber, DocNum, LocationID, PU_ID, TermsID, Status, "
                             "CorrectionEntry, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 3, 'P', 0, '')"),
              {record, supplier, isReturn ? QStringLiteral("RS") : QStringLiteral("PU"), document, on, on, invoice,
               QStringLiteral("%1-%2").arg(isReturn ? QStringLiteral("RS") : QStringLiteral("RR")).arg(record), document,
               location});
}

// A receipt of one of the suppliers at a location: one or two lines, each
// with its VAT at 12 % inside its cost at times and a discount at times.
void supplierReceipt(Month& m) {
  const QString supplier = QStringLiteral("SUP-000%1").arg(m.between(1, 4));
  const Stock first = kStock[m.between(0, 4)];
  const QDate on = m.someDay();
  const qint64 record = nextRecord(m);
  const QString document = QStringLiteral("SI-R%1").arg(record);
  m.is(QStringLiteral("the inventory receives %1 of %2 at %3 on %4:")
           .arg(QString::number(record), supplier, QLatin1String(first.location), day(on)));
  writeInventoryHeader(m, record, supplier, false, document, QString(), on, QLatin1String(first.location));
  for (int n = 1, count = m.between(1, 2); n <= count; ++n) {
    const Stock s = n == 1 ? first : kStock[m.between(0, 4)];
    if (QLatin1String(s.location) != QLatin1String(first.location)) continue;
    const int quantity = m.between(1, 40);
    const Currency cost = m.amount(3000);
    const Currency discount = m.chance(30) ? m.partOf(cost) : Currency();
    const int vat = m.chance(80) ? 12 : 0;
    writeInventoryLine(m, record, n, QLatin1String(s.item), quantity, cost, discount, vat);
    m.step += QStringLiteral(" %1 x %2 %3 less %4, VAT %5 %;").arg(quantity).arg(text(cost), QLatin1String(s.item), text(discount)).arg(vat);
  }
}

// A return to the supplier of goods of one of its receipts (at times more
// than the receipt received): one line of the receipt's item at its cost.
void supplierReturn(Month& m) {
  const auto r = m.oneOf(QStringLiteral("SELECT h.SupplierID, h.TransNum, h.LocationID, d.ItemID, d.Quantity, d.ListCost, "
                                        "d.VatRate FROM INVENTORY.tbInvRRHeader h JOIN INVENTORY.tbInvRRDetails d ON "
                                        "d.RecordNumber = h.RecordNumber WHERE h.SummaryCode = 'PU' AND h.PU_ID = 1 AND "
                                        "h.TransNum <> '' ORDER BY h.RecordNumber, d.LineNo"));
  if (!r) return;
  const QString supplier = r->at(0).toString().trimmed(), invoice = r->at(1).toString().trimmed();
  const int received = int(Currency::fromRaw(r->at(4).toLongLong()).raw() / 10000);
  const int quantity = m.chance(85) ? m.between(1, std::max(1, received)) : received + m.between(1, 5);
  const QDate on = m.someDay();
  const qint64 record = nextRecord(m);
  m.is(QStringLiteral("the inventory returns %1 of %2 to %3 on %4 (invoice %5) = %6")
           .arg(quantity)
           .arg(r->at(3).toString().trimmed(), supplier, day(on), invoice)
           .arg(record));
  writeInventoryHeader(m, record, supplier, true, QStringLiteral("RT-%1").arg(record), invoice, on, r->at(2).toString().trimmed());
  writeInventoryLine(m, record, 1, r->at(3).toString().trimmed(), quantity, Currency::fromRaw(r->at(5).toLongLong()), Currency(),
                     int(Currency::fromRaw(r->at(6).toLongLong()).raw() / 10000));
}

// A pending return credited by its memo, as the supplier memo window saves
// it from the return.
void returnMemo(Month& m) {
  const auto r = m.oneOf(QStringLiteral("SELECT RecordNumber FROM INVENTORY.tbInvRRHeader WHERE SummaryCode = 'RS' AND "
                                        "PU_ID = 1 AND COALESCE(Voucher, '') = '' AND TransDate >= ? ORDER BY RecordNumber"),
                         {m.first});
  if (!r) return;
  const QString record = r->at(0).toString().trimmed();
  m.is(QStringLiteral("credit memo of return %1").arg(record));
  const processing::ReturnMemo memo = processing::loadReturnMemo(m.c, record);
  m.step += QStringLiteral(" (%1 against %2)").arg(text(memo.entry.amount), memo.entry.reference);
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c, memo.entry);
}

// The supplier voucher's references: the columns the clerk types in.
const qint16 kAtcColumn = 18, kTaxRateColumn = 20, kWithheldColumn = 21;

// The supplier voucher's window on the documents a pick list hands over:
// the voucher dated today or an earlier day, the first payable type and
// terms when it shows none, saved as built. Its refusal is the message it
// shows instead of the saved one.
QString saveSupplierVoucher(Month& m, const purchases::PickedDocuments& documents, const QString& source) {
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  prompts.answer(forms::vbNo);  // print now?
  const QDate dated = m.someDay();
  test::whenModal([&](QWidget* w) {
    const QPointer<QWidget> shown(w);
    auto* date = test::find<QDateEdit>(w, QStringLiteral("dtpInvDate"));
    date->setFocus(Qt::OtherFocusReason);
    date->setDate(dated);
    QTest::keyClick(date, Qt::Key_Tab);
    // A row withholding without an ATC: the clerk types one in, or
    // takes the rate off.
    auto* refs = test::find<ui::ctlGrid>(w, QStringLiteral("grdInvoice"));
    for (qint16 r = 1; r < refs->Rows(); ++r) {
      const Currency withheld = Currency::parseLenient(refs->GetText(r, kWithheldColumn).remove(u',').trimmed());
      if (withheld.isZero() || !refs->GetText(r, kAtcColumn).trimmed().isEmpty()) continue;
      if (m.chance(60))
        test::typeGridCell(refs, r, kAtcColumn, m.chance(50) ? QStringLiteral("WC158") : QStringLiteral("WC160"));
      else
        test::typeGridCell(refs, r, kTaxRateColumn, QStringLiteral("0"));
    }
    auto* terms = test::find<QComboBox>(w, QStringLiteral("cboTerms"));
    if (terms->currentIndex() < 0) terms->setCurrentIndex(0);
    auto* type = test::find<QComboBox>(w, QStringLiteral("cboType"));
    if (type->isVisible() && type->currentIndex() <= 0) type->setCurrentIndex(1);
    test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption0")));
    if (shown && shown->isVisible()) {
      prompts.answer(forms::vbYes);  // drop the voucher?
      test::click(test::find<QPushButton>(w, QStringLiteral("cmdOption2")));
    }
  });
  forms::instance<purchases::frmAPVEntryPurchase>().NewEntry(documents, source);
  forms::instance<purchases::frmAPVEntryPurchase>().Unload();
  const QString saved = prompts.messages().filter(QStringLiteral("Voucher successfully saved as ")).value(0);
  m.step += QStringLiteral(" dated %1").arg(day(dated));
  if (saved.isEmpty()) throw Refused{prompts.messages().value(0, QStringLiteral("nothing saved"))};
  return saved.section(QStringLiteral(" as "), 1).section(u'.', 0, 0);
}

// A pending receipt (with its free goods, as the list pairs them) or
// delivery of a supplier made a supplier voucher, as its pick list hands
// it over: the supplier's payee found or made first.
void voucherOfPending(Month& m, bool delivery) {
  const auto s = m.oneOf(delivery ? QStringLiteral("SELECT DISTINCT SupplierID FROM FIXEDASSET.tbFACAHeader WHERE "
                                                   "COALESCE(Voucher, '') = '' ORDER BY SupplierID")
                                  : QStringLiteral("SELECT DISTINCT SupplierID FROM INVENTORY.tbInvRRHeader WHERE SummaryCode "
                                                   "= 'PU' AND Status = 'P' AND COALESCE(Voucher, '') = '' ORDER BY SupplierID"));
  if (!s) return;
  const QString supplier = s->at(0).toString().trimmed();
  purchases::clsInventory inventory;
  const auto pending =
      delivery ? inventory.GetPendingRrFromFixedAssetBySupplier(supplier) : inventory.GetPendingRrBySupplier(supplier);
  if (!pending || pending->Count() == 0) return;
  purchases::PickedDocuments picked{pending->Item(m.between(1, pending->Count()))};
  // At times two of them on one voucher, the setting that lets the list
  // tick several turned on.
  if (pending->Count() > 1 && m.chance(40)) {
    if (!app::Parameters().EnableMultipleRrInVoucher()) {
      m.c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEMULTIPLERRINVOUCHER'"));
      m.c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLEMULTIPLERRINVOUCHER', 'Y', '')"));
      app::Parameters().LoadParameters();
    }
    for (const auto& other : pending->NewEnum())
      if (other->Key != picked[0]->Key && picked.size() < 2 && m.chance(50)) picked << other;
  }
  QStringList named;
  for (const auto& rr : picked) named << rr->RecordNumber + QStringLiteral(" (") + text(rr->Total_Cost) + u')';
  m.is(QStringLiteral("supplier voucher of %1 %2 of %3")
           .arg(delivery ? QStringLiteral("delivery") : QStringLiteral("receipt"), named.join(QStringLiteral(", ")), supplier));
  m.c.Call(delivery ? QStringLiteral("sp_Check_VendSupplier_FA") : QStringLiteral("sp_Check_VendSupplier"), {supplier});
  const bool approve = m.chance(85);
  const QString voucher = saveSupplierVoucher(m, picked, delivery ? QStringLiteral("FA") : QStringLiteral("IN"));
  m.step += QStringLiteral(" = ") + voucher;
  if (approve) {
    m.step += QStringLiteral(", approved");
    payables::approveVoucher(m.c, voucher, kUser);
  }
}
void supplierVoucher(Month& m) { voucherOfPending(m, false); }
void assetVoucher(Month& m) { voucherOfPending(m, true); }

// A delivery of the fixed-asset system: its lines at cost before VAT, the
// VAT and a discount beside them.
void assetDelivery(Month& m) {
  const bool lab = m.chance(50);
  const QString supplier = lab ? QStringLiteral("FA01") : QStringLiteral("FA02");
  const QDate on = m.someDay();
  const QString number = QStringLiteral("CA-R%1").arg(m.played.size() + 1);
  m.is(QStringLiteral("the fixed-asset system receives %1 from %2 on %3:").arg(number, supplier, day(on)));
  Currency cost;
  const int lines = m.between(1, 2);
  for (int n = 1; n <= lines; ++n) {
    const int quantity = m.between(1, 5);
    const Currency unit = m.amount(80000);
    cost += unit * qint64(quantity);
    m.c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, CategoryID, "
                               "DeptID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {number, n, QStringLiteral("ASSET %1").arg(n), db::Params::money(Currency(quantity)), db::Params::money(unit),
                 lab ? QStringLiteral("C01") : QStringLiteral("C02"), lab ? QStringLiteral("D01") : QStringLiteral("D02")});
  }
  const Currency vat = m.chance(80) ? centavos(cost.raw() * 12 / 100) : Currency();
  const Currency discount = m.chance(30) ? m.partOf(cost / 10) : Currency();
  m.c.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACAHeader (CANum, SupplierID, IVNum, IVDate, PONum, TransDate, "
                             "TotalCost, VAT, Discount) VALUES (?, ?, ?, ?, NULL, ?, ?, ?, ?)"),
              {number, supplier, QStringLiteral("INV-%1").arg(number), on, on, db::Params::money(cost), db::Params::money(vat),
               db::Params::money(discount)});
  m.step += QStringLiteral(" cost %1, VAT %2, discount %3").arg(text(cost), text(vat), text(discount));
}
// The liabilities other-payables vouchers settle, each linked to the payee
// it is paid to: the tax withheld on compensation (the demo's), and
// accrued expenses of a payee the month also pays for other things.
const QStringList kLiabilities{"2032", "2040"};

// An accrual: a JV batch crediting a liability (an open item of it).
void accrual(Month& m) {
  const QString account = kLiabilities[m.between(0, 1)];
  if (m.c.Scalar(QStringLiteral("SELECT COALESCE(VendorID, '') FROM ACCTCODE WHERE Code = ?"), {account}).toString().isEmpty())
    m.c.Call(QStringLiteral("sp_Update_AcctVend"), {account, QStringLiteral("U0005")});
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay();
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Accrual on %1").arg(account);
  b.userCode = kUser;
  const Currency amount = m.amount(30000);
  b.lines = {{QStringLiteral("6410"), QString(), QStringLiteral("Expense"), amount, {}, QString(), false, QString()},
             {account, QString(), QStringLiteral("Accrued"), {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch accruing %1 on %2 dated %3").arg(text(amount), account, day(b.batchDate)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c, b).batch;
}

// An other-payables voucher of a liability linked to a payee, paying some
// of its open items, each in part or whole: the liability debited, the
// payee owed on the payables account.
void otherVoucher(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, VendorID FROM ACCTCODE WHERE VendorID <> '' AND Code IN ('2032', '2040') "
                                        "ORDER BY Code"));
  if (!a) return;
  const QString account = a->at(0).toString().trimmed(), vendor = a->at(1).toString().trimmed();
  payables::OtherVoucherEntry e;
  e.voucherDate = m.someDay();
  e.dueDate = e.voucherDate;
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Settlement of %1").arg(account);
  e.account = account;
  e.userCode = kUser;
  e.terms = 1;
  e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c);
  e.proposed = true;
  QStringList paid;
  qint16 row = 0;
  for (auto r = m.c.Call(QStringLiteral("sp_Load_AP_Others"), {QString(), account}); !r.Eof(); r.MoveNext()) {
    ++row;
    const Currency open = r.Money(QStringLiteral("a"));
    if (open <= Currency() || !m.chance(60)) continue;
    const Currency part = m.partOf(open);
    const QString type = r.Text(QStringLiteral("BatchType")).trimmed(), num = r.Text(QStringLiteral("BatchNum")).trimmed();
    e.items << payables::OtherItemPaid{row, type + u' ' + num, type, num, r.Date(QStringLiteral("BatchDate")), part};
    e.amount += part;
    paid << type + u' ' + num + u' ' + text(part);
  }
  e.itemRows = row + 1;
  if (e.items.isEmpty()) return;
  e.lines = {{1, account, QStringLiteral("Settled"), e.amount, {}}, {2, QStringLiteral("2010"), QStringLiteral("Payable"), {}, e.amount}};
  const bool approve = m.chance(85);
  m.is(QStringLiteral("other-payables voucher of %1 on %2 dated %3: pays %4%5")
           .arg(vendor, account, day(e.voucherDate), paid.join(QStringLiteral(", ")),
                approve ? QStringLiteral(", approved") : QString()));
  const QString voucher = payables::saveOtherVoucher(m.c, e);
  m.step += QStringLiteral(" = ") + voucher;
  if (approve) payables::approveVoucher(m.c, voucher, kUser);
}
// A check voucher of a payee the month's supplier or other-payables
// vouchers owe (the suppliers of the deliveries, the liabilities' payees),
// paying its vouchers as the pay list offers them.
void purchasesCheckVoucher(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT DISTINCT VendorID FROM AP WHERE Cancelled = 0 AND Period = ? AND "
                                        "(FromRR <> 0 OR OthersAcct IN ('2032', '2040')) ORDER BY VendorID"),
                         {m.period()});
  if (a) checkVoucherOf(m, a->at(0).toString().trimmed());
}

struct StepKind {
  const char* name;
  int weight;
  void (*play)(Month&);
};
const StepKind kSteps[] = {
    {"AP voucher", 14, apVoucher},         {"credit memo", 3, creditMemo},     {"cancellation", 2, cancelVoucher},
    {"check voucher", 8, checkVoucher},    {"debit memo", 2, debitMemo},       {"later application", 3, applyLater},
    {"JV application", 2, jvApplication},  {"check release", 3, releaseCheck}, {"check clearing", 3, clearCheck},
    {"check voiding", 1, voidCheck},       {"check staling", 1, staleCheck},   {"closing", 2, closeMonth},
    {"reopening", 3, reopenBook},          {"hospital charge", 4, hospitalCharge},
    {"hospital reading", 4, hospitalReading}, {"hospital day put to the book", 4, postHospitalDay},
    {"readers' batch cancelled", 1, cancelReadersBatch}, {"readers' fee voucher", 2, readersFeeVoucher},
    {"readers' fee voucher saved again", 1, readersFeeVoucherAgain}, {"readers' day retrieved only", 2, retrieveReadersDay},
    {"supplier receipt", 3, supplierReceipt},
    {"supplier return", 2, supplierReturn},
    {"return memo", 2, returnMemo},
    {"supplier voucher", 3, supplierVoucher},
    {"fixed-asset delivery", 1, assetDelivery},
    {"fixed-asset voucher", 2, assetVoucher},
    {"accrual", 2, accrual},
    {"other-payables voucher", 2, otherVoucher},
    {"purchases' check voucher", 3, purchasesCheckVoucher},
};

// ---------------------------------------------------------------- the rules

// A rule broken: where, and the paper's figure against the books'.
struct Broken {
  QString where;
  QString paper, books;
};
using Verdict = std::optional<Broken>;
Verdict differ(const QString& where, const Currency& paper, const Currency& books) {
  if (paper == books) return std::nullopt;
  return Broken{where, text(paper), text(books)};
}

// Every live document of every book balances.
Verdict documentsBalance(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    const auto r = m.c.OpenRecordset(QStringLiteral("SELECT h.%3, SUM(d.Debit), SUM(d.Credit) FROM %1 h JOIN %2 d ON d.%3 = "
                                                    "h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 GROUP BY h.%3 "
                                                    "HAVING SUM(d.Debit) <> SUM(d.Credit) ORDER BY h.%3")
                                         .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)));
    if (!r.Eof())
      return Broken{QStringLiteral("%1 %2 debits / credits").arg(QLatin1String(b.code), r.Text(0)), text(r.Money(1)),
                    text(r.Money(2))};
  }
  return std::nullopt;
}

// The ledger holds each closed book month's lines, account by account.
Verdict ledgerIsTheClosedBooks(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    for (auto p = m.c.OpenRecordset(QStringLiteral("SELECT DISTINCT Period FROM GL WHERE BatchType = ? ORDER BY Period"),
                                    {QString::fromLatin1(b.code)});
         !p.Eof(); p.MoveNext()) {
      const QString period = p.Text(0);
      QMap<QString, Currency> ledger, books;
      for (auto r = m.c.OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit) - SUM(Credit) FROM GL WHERE BatchType = ? "
                                                     "AND Period = ? GROUP BY Code"),
                                      {QString::fromLatin1(b.code), period});
           !r.Eof(); r.MoveNext())
        if (!r.Money(1).isZero()) ledger[r.Text(0).trimmed()] += r.Money(1);
      for (auto r = m.c.OpenRecordset(QStringLiteral("SELECT d.Code, SUM(d.Debit) - SUM(d.Credit) FROM %1 h JOIN %2 d ON "
                                                     "d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND h.Period = ? "
                                                     "GROUP BY d.Code")
                                          .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)),
                                      {period});
           !r.Eof(); r.MoveNext())
        if (!r.Money(1).isZero()) books[r.Text(0).trimmed()] += r.Money(1);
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
Verdict agingOfTheDay(Month& m, const QDate& asOf) {
  const db::Recordset aging = m.c.Call(QStringLiteral("sp_Report_APAging"), {dates::isoDate(asOf)});
  for (const QString& account : kPayables)
    if (auto v = differ(QStringLiteral("AP aging of %1 on %2 / books").arg(day(asOf), account),
                        tieout::sumColumn(aging, QStringLiteral("Balance"), account),
                        -booksBalance(m, account, asOf) - tieout::feesWaiting(m.c, account, asOf)))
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
  const db::Recordset all = m.c.Call(QStringLiteral("sp_Report_APSchedule"), {p, QString()});
  const db::Recordset trade = m.c.Call(QStringLiteral("sp_Report_APSchedule"), {p, QStringLiteral("TRADE")});
  const db::Recordset other = m.c.Call(QStringLiteral("sp_Report_APSchedule"), {p, QStringLiteral("NON-TRADE")});
  for (const QString& account : kPayables) {
    const Currency owed = -booksBalance(m, account, m.last) - tieout::feesWaiting(m.c, account, m.last);
    const Currency allOf = tieout::sumColumn(all, QStringLiteral("Balance"), account);
    if (auto v = differ(QStringLiteral("AP schedule %1 All / books").arg(account), allOf, owed)) return v;
    if (auto v = differ(QStringLiteral("AP schedule %1 Trade + Non-Trade / All").arg(account),
                        tieout::sumColumn(trade, QStringLiteral("Balance"), account) +
                            tieout::sumColumn(other, QStringLiteral("Balance"), account),
                        allOf))
      return v;
  }
  return std::nullopt;
}

// The credits to apply on an account: each check voucher or debit memo
// left open on it, its lines there less what it paid on the account's
// vouchers (a payee's credit kept as a voucher of its own is left out).
Verdict creditsAreTheOpenPayments(Month& m) {
  for (const QString& account : {QStringLiteral("2010"), QStringLiteral("2020")}) {
    QMap<QString, Currency> listed, books;
    for (auto r = m.c.Call(QStringLiteral("sp_List_AP_CreditsToApply"), {account}); !r.Eof(); r.MoveNext()) {
      const QString doc = r.Text(QStringLiteral("Document")).trimmed();
      if (m.c.Scalar(QStringLiteral("SELECT 1 FROM Vouchers WHERE Voucher = ? AND DocNum = ?"),
                     {r.Text(QStringLiteral("Voucher")), doc})
              .isValid())
        continue;
      listed[doc] += r.Money(QStringLiteral("Debit")) - r.Money(QStringLiteral("Credit"));
    }
    for (auto r = m.c.OpenRecordset(
             QStringLiteral("SELECT h.CVNo, SUM(d.Debit - d.Credit) - COALESCE((SELECT SUM(k.Amount) FROM APCDB k"
                            " LEFT JOIN AP a ON a.Voucher = k.APVoucher WHERE k.CVSeries = 'CD' AND k.CVNo = h.CVNo"
                            " AND CASE WHEN a.Voucher IS NULL THEN COALESCE(NULLIF(k.ACCT, ''), y.APAcct)"
                            " ELSE COALESCE(NULLIF(a.Acct, ''), y.APAcct) END = ?), 0)"
                            " FROM CDB h JOIN CDBDT d ON d.CVNo = h.CVNo CROSS JOIN SYS y WHERE y.SysID = 1 AND"
                            " h.Cancelled = 0 AND d.Code = ?"
                            // A check voided by a live batch leaves nothing of its
                            // voucher on account: the void's batch takes it back.
                            " AND NOT EXISTS (SELECT 1 FROM CHECKS vk WHERE vk.CVNo = h.CVNo AND vk.Cancelled = 0"
                            " AND vk.AdjustBook = 'JV' AND vk.Date_Adjusted IS NOT NULL AND EXISTS (SELECT 1 FROM JV vj"
                            " WHERE vj.Batch = vk.Batch AND COALESCE(vj.Cancelled, 0) = 0))"
                            " GROUP BY h.CVNo, y.APAcct ORDER BY h.CVNo"),
             {account, account});
         !r.Eof(); r.MoveNext())
      if (!r.Money(1).isZero()) books[r.Text(0).trimmed()] = r.Money(1);
    for (const QString& doc : QSet<QString>(listed.keyBegin(), listed.keyEnd()) + QSet<QString>(books.keyBegin(), books.keyEnd()))
      if (auto v = differ(QStringLiteral("credits to apply on %1, %2: listed / books").arg(account, doc), listed.value(doc),
                          books.value(doc)))
        return v;
  }
  return std::nullopt;
}

// VAT purchases: the month's input tax is what the payables and
// disbursement books moved the input VAT account by.
Verdict vatIsTheInputTax(Month& m) {
  m.c.Call(QStringLiteral("spLoad_VATMonthly"), {kUser, m.period(), QString()});
  const Currency paper = tieout::sumColumn(m.c.Call(QStringLiteral("spReport_VAT"), {kUser}), QStringLiteral("InputTax"));
  const Currency books = -booksCredited(m, QStringLiteral("1060"), {QStringLiteral("AP"), QStringLiteral("CD")});
  // A supplier voucher keeps its documents' VAT exact to the ten-thousandth
  // while its journal takes it to the centavo (halves to even), and the
  // paper rounds each payee's sum (halves away from zero): up to a centavo
  // apart for each such voucher whose VAT is not whole centavos.
  const qint64 exact = m.c.Scalar(QStringLiteral("SELECT COUNT(DISTINCT i.APVoucher) FROM INVOICE i JOIN AP a ON a.Voucher = "
                                                 "i.APVoucher WHERE a.FromRR <> 0 AND a.Cancelled = 0 AND a.Period = ? AND "
                                                 "i.Source = 'AP' AND i.AmountVAT % 100 <> 0"),
                                  {m.period()})
                           .toLongLong();
  if ((paper - books).abs() <= Currency::fromRaw(100 * exact)) return std::nullopt;
  return differ(QStringLiteral("VAT purchases' input tax / 1060 in AP and CD"), paper, books);
}

// Withholding: every line's base x rate is its tax; the detail, the 2307s
// and the 1601E file each hold what the account took in the month.
Verdict withholdingIsTheAccount(Month& m) {
  const Currency withheld = booksCredited(m, QStringLiteral("2031"), {"AP", "CD", "AR", "CR", "JV"});
  const db::Recordset detail = m.c.Call(QStringLiteral("sp_Report_WTaxDetail"),
                                        {m.period(), QStringLiteral("2031"), QString(), QStringLiteral("ALL")});
  for (auto r = detail; !r.Eof(); r.MoveNext())
    if (!tieout::withheldIsBaseTimesRate(r.Money(QStringLiteral("Base")), r.Value(QStringLiteral("Rate")).toLongLong(),
                                         r.Money(QStringLiteral("Withheld"))))
      return Broken{QStringLiteral("withholding of %1: base x rate / withheld").arg(r.Text(QStringLiteral("DocNo"))),
                    text(r.Money(QStringLiteral("Base"))) + QStringLiteral(" x ") + r.Text(QStringLiteral("Rate")),
                    text(r.Money(QStringLiteral("Withheld")))};
  if (auto v = differ(QStringLiteral("withholding detail / 2031"), tieout::sumColumn(detail, QStringLiteral("Withheld")), withheld))
    return v;
  if (auto v = differ(QStringLiteral("2307 / 2031"),
                      tieout::sumColumn(m.c.Call(QStringLiteral("sp_Report_2307"), {dates::isoDate(m.first), dates::isoDate(m.last)}),
                                        QStringLiteral("TaxWithheld")),
                      withheld))
    return v;
  return differ(QStringLiteral("1601E file / 2031"), tieout::filedWithholding(m.c, m.first, m.last), withheld);
}

// A month closed in every book: each bank's saved reconciliation ends at
// its account in the ledger.
Verdict reconciliationIsTheAccount(Month& m) {
  for (const tieout::Book& b : tieout::kBooks)
    if (!monthClosedIn(m, b.code)) return std::nullopt;
  for (auto b = m.c.OpenRecordset(QStringLiteral("SELECT Acct FROM BANK WHERE Status = 'A' ORDER BY BankID")); !b.Eof(); b.MoveNext()) {
    const QString account = b.Text(0).trimmed();
    const db::Recordset r = m.c.Call(QStringLiteral("sp_Report_BankRecon"), {m.period(), account});
    if (r.Eof()) return Broken{QStringLiteral("reconciliation of %1 saved").arg(account), QStringLiteral("none"), QStringLiteral("one")};
    if (auto v = differ(QStringLiteral("reconciliation of %1: adjusted book / ledger").arg(account),
                        r.Money(QStringLiteral("AdjustedBook")), booksBalance(m, account, m.last)))
      return v;
  }
  return std::nullopt;
}

// Daily Charges books each day's charge lines once: a day's live batch
// credits the revenue with the day's charges as they stood when it was
// last put to the book (a line the hospital enters later waits for the
// day to be put to the book again).
Verdict chargesBookedOnce(Month& m) {
  for (auto b = m.c.OpenRecordset(QStringLiteral("SELECT h.BatchDate, COALESCE(SUM(d.Credit - d.Debit), 0), COUNT(DISTINCT "
                                                 "h.Batch) FROM AR h JOIN ARDT d ON d.Batch = h.Batch AND d.Code = '4040' "
                                                 "WHERE h.BatchType = '1' AND h.Cancelled = 0 AND h.BatchDate >= ? GROUP BY "
                                                 "h.BatchDate ORDER BY h.BatchDate"),
                                  {m.first});
       !b.Eof(); b.MoveNext()) {
    if (b.Int(2) != 1)
      return Broken{QStringLiteral("Daily Charges batches of %1").arg(day(b.Date(0))), QString::number(b.Int(2)),
                    QStringLiteral("1")};
    if (auto v = differ(QStringLiteral("Daily Charges of %1: 4040 credited / the day's charges").arg(day(b.Date(0))),
                        b.Money(1), m.charged.value(b.Date(0))))
      return v;
  }
  return std::nullopt;
}

// Each day's written readers' batch books exactly the day's fee rows.
Verdict readersBatchIsItsFees(Month& m) {
  for (auto b = m.c.OpenRecordset(QStringLiteral("SELECT h.Batch, h.BatchDate, COALESCE(SUM(d.Credit - d.Debit), 0) FROM JV h "
                                                 "LEFT JOIN JVDT d ON d.Batch = h.Batch AND d.Code = '2022' WHERE "
                                                 "h.BatchType = '21' AND h.Cancelled = 0 AND h.BatchDate >= ? "
                                                 "GROUP BY h.Batch, h.BatchDate ORDER BY h.Batch"),
                                  {m.first});
       !b.Eof(); b.MoveNext())
    if (auto v = differ(QStringLiteral("readers' batch %1 of %2 on 2022 / its fee rows").arg(b.Text(0), day(b.Date(1))),
                        b.Money(2),
                        m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0) FROM tbDailyReadersFee "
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
      const Currency charged = m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCharges "
                                                                "WHERE IDNum = ? AND ItemID = ? AND NetAmount > 0"),
                                                 {patient, exam})
                                   .Money(0);
      const db::Recordset fees = m.c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0), COUNT(*) FROM "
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
  for (auto r = m.c.OpenRecordset(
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

// The open items of a liability the other-payables vouchers settle, less
// what the live vouchers paid on them, are what the books still owe on it
// (nothing else moves these accounts in the month).
Verdict otherItemsAreTheLiability(Month& m) {
  for (const QString& account : kLiabilities) {
    Currency open;
    for (auto r = m.c.Call(QStringLiteral("sp_Load_AP_Others"), {QString(), account}); !r.Eof(); r.MoveNext())
      open += r.Money(QStringLiteral("a"));
    if (auto v = differ(QStringLiteral("open items of %1 / books").arg(account), open, -booksBalance(m, account, m.last)))
      return v;
  }
  return std::nullopt;
}

struct Rule {
  const char* name;
  Verdict (*check)(Month&);
};
const Rule kRules[] = {
    {"documents balance", documentsBalance},
    {"GL = closed books' lines", ledgerIsTheClosedBooks},
    {"AP aging = account", agingIsTheAccount},
    {"AP schedule: Trade + Non-Trade = All = account", scheduleIsTheAccount},
    {"credits to apply = open payments", creditsAreTheOpenPayments},
    {"VAT purchases = input VAT", vatIsTheInputTax},
    {"withholding = its account", withholdingIsTheAccount},
    {"bank reconciliation = account", reconciliationIsTheAccount},
    {"Daily Charges book each charge line once", chargesBookedOnce},
    {"readers' batch = fee rows", readersBatchIsItsFees},
    {"each charge line counted once by the readers' fees", chargeLinesCountedOnce},
    {"fee voucher = its journal's payable = its fee rows", feeVoucherIsItsFees},
    {"other payables' open items = the liability", otherItemsAreTheLiability},
};

// ---------------------------------------------------------------- playing

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariable(name).toInt(&ok);
  return ok ? v : fallback;
}

// What a step's save refused, or rethrown when it is no refusal.
QString refusalOf(const std::function<void()>& play) {
  try {
    play();
  } catch (const Refused& r) {
    return r.text;
  } catch (const payables::VoucherRefusal& r) {
    return r.text;
  } catch (const disbursements::CheckVoucherRefusal& r) {
    return r.text;
  } catch (const disbursements::CheckAdjustRefusal& r) {
    return r.text;
  } catch (const books::journal::BatchRefusal& r) {
    return r.text;
  } catch (const books::journal::PaymentRefusal& r) {
    return r.text;
  } catch (const hospital::upload::UploadRefusal& r) {
    return r.text;
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    return e.description();
  }
  return QString();
}

// Plays the seed's month; the first rule broken, with the steps so far.
QString playMonth(quint64 seed, int steps) {
  Month m(seed);
  int total = 0;
  for (const StepKind& s : kSteps) total += s.weight;
  QString broken;
  const auto checkRules = [&](const QString& after) {
    for (const Rule& r : kRules)
      if (const Verdict v = r.check(m)) {
        broken = QStringLiteral("rule \"%1\" broken %2: %3: %4 against %5")
                     .arg(QLatin1String(r.name), after, v->where, v->paper, v->books);
        return false;
      }
    return true;
  };
  for (int i = 1; i <= steps; ++i) {
    if (m.chance(30)) m.today = std::min(m.last, m.today.addDays(m.between(1, 2)));
    runtime::setToday(m.today);
    int at = m.between(1, total);
    const StepKind* kind = kSteps;
    while (at > kind->weight) at -= (kind++)->weight;
    m.step.clear();
    QString refusal;
    try {
      refusal = refusalOf([&] { kind->play(m); });
    } catch (const AppError& e) {
      m.played << QStringLiteral("%1. [%2] %3: failed: %4").arg(i).arg(day(m.today), m.step, e.description());
      broken = QStringLiteral("step %1 failed").arg(i);
      break;
    }
    if (m.step.isEmpty()) continue;  // nothing of the kind to do yet
    ++m.kinds[QLatin1String(kind->name)];
    if (!refusal.isEmpty()) ++m.refusals[QLatin1String(kind->name)];
    m.played << QStringLiteral("%1. [%2] %3%4")
                    .arg(i)
                    .arg(day(m.today), m.step, refusal.isEmpty() ? QString() : QStringLiteral(" - refused: ") + refusal);
    if (!checkRules(QStringLiteral("after step %1").arg(i))) break;
  }
  // At the end, the aging of every day of the month.
  if (broken.isEmpty()) {
    for (QDate d = m.first; d <= m.last; d = d.addDays(1))
      if (const Verdict v = agingOfTheDay(m, d)) {
        broken = QStringLiteral("rule \"AP aging = account\" broken at the end: %1: %2 against %3").arg(v->where, v->paper, v->books);
        break;
      }
  }
  if (broken.isEmpty()) {
    // What was played: by kind, refusals after a slash.
    QStringList summary;
    for (auto k = m.kinds.cbegin(); k != m.kinds.cend(); ++k)
      summary << QStringLiteral("%1 %2/%3").arg(k.key()).arg(k.value()).arg(m.refusals.value(k.key()));
    qInfo("seed %llu on %s: %s", static_cast<unsigned long long>(seed), qPrintable(test::engineName()),
          qPrintable(summary.join(QStringLiteral(", "))));
    if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_VERBOSE")) qInfo("%s", qPrintable(m.played.join(u'\n')));
    return QString();
  }
  return QStringLiteral("seed %1 on %2 (replay: ORVANTA_RANDOM_SEED=%1): %3\nsteps played:\n  %4")
      .arg(seed)
      .arg(test::engineName(), broken, m.played.join(QStringLiteral("\n  ")));
}

}  // namespace

class TestRandomMonth : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ORV_REQUIRE_ENGINE();
#define ORV_SUBSYSTEM(id) orv::subsystems::register_##id();
#include "Subsystems.inc"
#undef ORV_SUBSYSTEM
  }
  void monthKeepsTheBooksRules_data();
  void monthKeepsTheBooksRules();
};

// The seeds played: ORVANTA_RANDOM_SEED's alone, ORVANTA_RANDOM_MONTHS
// from ORVANTA_RANDOM_FIRST, else a few fixed ones whose months play every
// kind of step (a minute in all on both engines).
void TestRandomMonth::monthKeepsTheBooksRules_data() {
  QTest::addColumn<quint64>("seed");
  QList<quint64> seeds{11, 12, 14, 29};
  if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_SEED")) {
    seeds = {qEnvironmentVariable("ORVANTA_RANDOM_SEED").toULongLong()};
  } else if (const int n = envInt("ORVANTA_RANDOM_MONTHS", 0); n > 0) {
    seeds.clear();
    const quint64 from = quint64(envInt("ORVANTA_RANDOM_FIRST", 1));
    for (int i = 0; i < n; ++i) seeds << from + quint64(i);
  }
  for (quint64 s : seeds) QTest::addRow("seed %llu", static_cast<unsigned long long>(s)) << s;
}

void TestRandomMonth::monthKeepsTheBooksRules() {
  QFETCH(quint64, seed);
  const QString broken = playMonth(seed, envInt("ORVANTA_RANDOM_STEPS", 60));
  if (!broken.isEmpty()) QFAIL(qPrintable(broken));
}

ORV_TEST_CLASS(TestRandomMonth)
#include "tst_randomMonth.moc"
