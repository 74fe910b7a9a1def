#include <QtTest>
#include <QtWidgets>

#include <QDirIterator>
#include <QFile>
#include <QTextStream>
#include <QElapsedTimer>
#include <QThread>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <functional>
#include <optional>
#include <random>
#include <thread>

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
#include "hospital/links/CodeLinks.h"
#include "hospital/links/PayrollLinks.h"
#include "hospital/links/RevenueLinks.h"
#include "hospital/upload/UploadPosting.h"
#include "payables/VoucherSave.h"
#include "payables/processing/CreditMemoSave.h"
#include "payables/processing/VoucherApproval.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"
#include "hospital/upload/DepositSave.h"
#include "hospital/fees/PFEntrySave.h"
#include "hospital/fees/FeeTransactions.h"
#include "app/settings/HospitalSettings.h"
#include "payables/processing/VoucherAdjustment.h"
#include "books/journal/BatchLists.h"
#include "books/journal/BalanceSave.h"
#include "bank/clsBankRecon.h"
#include "bank/data/BankRecon.h"
#include "disbursements/CheckVoucherPosting.h"
#include "disbursements/CheckVouchers.h"
#include "payables/processing/VoucherPosting.h"
#include "platform/runtime/ErrorNumbers.h"
#include "bank/ManualChecks.h"
#include "ledger/data/LedgerBalances.h"
#include "ledger/data/YearEnds.h"
#include "links/inventory/ClassificationLink.h"
#include "FormDriver.h"
#include "ScriptedPrompts.h"
#include "GridDriver.h"
#include "app/modNumbering.h"
#include "masters/accounts/ChartSave.h"
#include "masters/accounts/setup/ChartTypes.h"
#include "masters/calendar/CalendarSupport.h"
#include "masters/payees/PayeeMerge.h"
#include "platform/db/Command.h"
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

// The day of a date or a time stamp as a row holds it (SQLite hands a
// stamp over as text).
QDate dayOf(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<QDateTime>()) return v.toDateTime().date();
  if (v.metaType() == QMetaType::fromType<QDate>()) return v.toDate();
  return QDate::fromString(v.toString().left(10), Qt::ISODate);
}
QString text(const Currency& m) { return m.format(QStringLiteral("#,##0.00")); }
QString day(const QDate& d) { return d.toString(QStringLiteral("d MMM")); }
// To the centavo, halves away from zero.
Currency centavos(qint64 raw) {
  const qint64 whole = (std::abs(raw) + 50) / 100 * 100;
  return Currency::fromRaw(raw < 0 ? -whole : whole);
}

// Kinds of step a long run can leave out (ORVANTA_RANDOM_SPARE, names
// between commas) while a fault they reach is being mended, so that it
// finds the others. Each once reached a fault, since mended:
// "memo-off-trade" (a credit memo against a voucher off the trade
// account), "late-application" (a payment dated before a voucher it pays),
// "void-on-account" (a check voided or staled with a payment on account),
// "cancel-after-void" (a voucher cancelled once a voided check paid it),
// "readers-batch-cancel" (a day's readers' batch cancelled, its fees left
// payable), "retrieve-only" (a day of readers' fees retrieved and not put
// to the book). Not mended yet: "late-line-under-reconciliation" (a line
// found late before the first year kept, once the month's reconciliation
// is saved, changes the month's balance under it without a word),
// "adjusted-fee-voucher" (a posted fee voucher reversed by AP Voucher
// Adjustment: its fees stay on it while the books owe them again),
// "adjusted-withholding" (a voucher that withheld tax reversed by AP
// Voucher Adjustment: the withholding papers keep its tax while the
// adjusting batch takes it off the account), "posting-under-reconciliation"
// (a document of a month whose bank reconciliation is saved, posted from a
// checklist in a later month: the later month's reconciliation leaves it
// out without a word), "references-split" (part of a voucher's invoice
// reference moved to a new reference: the VAT purchases lose that part
// while the input tax stays; the fixed seeds play none that shows).
// The fixed seeds spare the faults not mended yet.
bool g_fixedSeeds = false;
bool spare(const char* fault) {
  for (const char* notMended : {"late-line-under-reconciliation", "posting-under-reconciliation", "adjusted-fee-voucher",
                                "adjusted-withholding"})
    if (g_fixedSeeds && qstrcmp(fault, notMended) == 0) return true;
  return qEnvironmentVariable("ORVANTA_RANDOM_SPARE").split(u',').contains(QLatin1String(fault));
}
// What a step's save refused; the step is logged with it and the rules
// are checked all the same (nothing may have been written).
struct Refused {
  QString text;
};

// ---------------------------------------------------------------- the month

// The months a seed plays. The fixed seeds, and long runs' seeds of no
// other kind, play the month after the demo's. Long runs play, by the
// seed's value: on seeds = 0 (mod 4) the next year's January, every month
// before closed in every book and the year-end close and the forwarding
// run first; on seeds = 2 (mod 8) a hospital keeping fiscal years from
// April, the month after the demo's beginning its year (the year before
// closed and forwarded first).
enum class Years { AfterTheDemo, NextJanuary, FromApril };
Years yearsOf(quint64 seed) {
  if (g_fixedSeeds) return Years::AfterTheDemo;
  if (seed % 4 == 0) return Years::NextJanuary;
  if (seed % 8 == 2) return Years::FromApril;
  return Years::AfterTheDemo;
}

struct Month {
  test::TestDatabase db{test::TestDatabase::Demo};
  // The clerk's connection: the first clerk's, or on the second clerk's
  // thread that clerk's own (see secondClerk).
  static thread_local db::Connection* clerk;
  db::Connection& c() { return clerk ? *clerk : db.conn(); }
  std::mt19937_64 draw;
  QDate first, last, today;
  QStringList played;  // the steps, as a person replays them
  QMap<QString, int> kinds, refusals;  // the steps played and refused, by kind
  QMap<QDate, Currency> charged;       // each day's charges when Daily Charges last took it
  QMap<std::pair<QDate, bool>, Currency> collected;  // each day's cash receipts (the pharmacy's apart) when last booked
  QMap<QDate, Currency> feesCollected;  // each day's doctors' fee receipts when its collection was last booked
  // The hospital's other upload kinds: what each kind's day booked when it
  // was last put to the book ("kind day"), and the day each kind's staged
  // lines hold with what they came to when retrieved.
  QMap<QString, Currency> booked;
  QMap<int, std::pair<QDate, Currency>> retrieved;
  QStringList paidUnlisted;  // fees a voucher took at other than its list showed
  QList<QStringList> paidAfterRecoding;  // voucher, receipt, doctor, kind: a re-coded fee paid again to its first doctor
  QMap<QString, std::pair<QDate, int>> toTakeBack;  // receipts cancelled after booking: the day and kind taking them back
  QString step;        // the step being played, as it is logged
  // What each voucher approved in the month held when it was approved:
  // its payee and amount.
  QMap<QString, QString> approvedAs;
  // What the hospital changed of its fees' amounts after collecting them:
  // the fee's day and the change.
  QList<std::pair<QDate, Currency>> feeCorrections;
  // What live vouchers paid for each receipt when the rules last looked.
  QMap<QString, Currency> paidBefore;
  // Two clerks at once: the connection that watches the second wait.
  std::unique_ptr<db::Connection> watcher;
  // What the rules read more than once after a step (the aging and an
  // account's balance of a day): kept while they look, as nothing writes
  // then, and forgotten before the next step.
  QHash<QString, Currency> sums;
  QHash<QDate, db::Recordset> agings;
  void forget() {
    sums.clear();
    agings.clear();
  }

  // The ledger's years: the calendar's, or (a hospital keeping fiscal
  // years) twelve months from its FiscalYears rows, each named by the year
  // it ends in.
  bool fiscal = false;
  Years years;
  QString keptStart;  // the first month of the first year kept
  QStringList masterOverLines;  // accounts with ledger lines a save made master accounts
  explicit Month(quint64 seed) : draw(seed), years(yearsOf(seed)) {
    const QDate built = test::TestDatabase::demoDate();
    const QDate demoMonth(built.year(), built.month(), 1);
    first = years == Years::NextJanuary ? QDate(demoMonth.year() + 1, 1, 1) : demoMonth.addMonths(1);
    last = first.addMonths(1).addDays(-1);
    db::setDBConnection(&c());
    app::ResetGlobalVariables();
    app::UserCode = kUser;
    app::Parameters().LoadParameters();
    runtime::setToday(first);
    if (years == Years::FromApril) {
      keepYearsFromApril();
      app::Parameters().LoadParameters();
    }
    keptStart = dates::period(yearStart(database::firstYearKept(c()).toInt()));
    // The months before are closed in every book, as an accountant leaves
    // them when a month begins; a month that begins a year has the year
    // before closed and its opening forwarded.
    for (QDate month = demoMonth.addMonths(-1); month < first; month = month.addMonths(1))
      tieout::closeEveryBook(c(), dates::period(month), kUser);
    if (years != Years::AfterTheDemo) {
      const QString year = QString::number(yearOf(first));
      c().Call(QStringLiteral("sp_YearEndClose"), {year, app::RetainedEarning});
      c().Call(QStringLiteral("sp_PostForwardedBal"), {year});
    }
    today = first;
    // The month is the current one of every book.
    for (qint16 option : {51, 61, 71}) ledger::setCurrentPeriod(c(), option, period());
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) VALUES "
                             "('RM-01', 'RANDOM', 'ONE', 'I'), ('RM-02', 'RANDOM', 'TWO', 'O')"));
  }
  ~Month() {
    runtime::setToday(std::nullopt);
    db::setDBConnection(nullptr);
  }
  QString period() const { return dates::period(first); }
  // The ledger year of a day (a fiscal year is named by the year it ends
  // in), and the first day of a year, as the month set them up (the rules
  // read the years as the hospital keeps them).
  int yearOf(const QDate& d) const { return d.year() + (fiscal && d.month() >= 4 ? 1 : 0); }
  QDate yearStart(int year) const { return fiscal ? QDate(year - 1, 4, 1) : QDate(year, 1, 1); }
  // A hospital whose fiscal years run from April, kept so before its
  // ledger: the demo's years moved (the program refuses to move a year
  // that holds lines) and its opening forwarded again to the first year's
  // first month.
  void keepYearsFromApril() {
    fiscal = true;
    c().Execute(QStringLiteral("UPDATE SYS SET YearType = 'FISCAL'"));
    c().Execute(QStringLiteral("DELETE FROM FiscalYears"));
    const int kept = database::firstYearKept(c()).toInt();
    for (int year = kept - 1; year <= kept + 1; ++year)
      c().Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES (?, ?, ?)"),
                  {QString::number(year), yearStart(year), yearStart(year + 1).addDays(-1)});
    {
      db::Transaction tx(c());
      database::removeLedgerSlice(c(), QStringLiteral("FB"), QString::number(kept) + QStringLiteral("01"));
      tx.commit();
    }
    c().Call(QStringLiteral("sp_PostForwardedBal"), {QString::number(kept)});
  }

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
    const db::Recordset rs = c().OpenRecordset(sql, p);
    const auto& rows = rs.Rows();
    if (rows.isEmpty()) return std::nullopt;
    return rows[between(0, int(rows.size()) - 1)];
  }
  QString payee() { return kPayees[between(0, 3)]; }
  QString anyPayee() { return kPayees[between(0, int(kPayees.size()) - 1)]; }
  QString payeeName(const QString& vendor) {
    return c().Scalar(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"), {vendor}).toString();
  }
  // A day as the hospital's system stamps it: the date alone, or at times
  // with the time of day (late in the evening too).
  QVariant stamped(const QDate& on) {
    if (!chance(25)) return on;
    return QDateTime(on, QTime(chance(30) ? 23 : between(0, 23), between(0, 59), between(0, 59)));
  }
  // A number for the step's documents: the second clerk's (two clerks at
  // once) from another range, as two cashiers' receipts are.
  qsizetype serial() const { return played.size() + 1 + (clerk ? 5000 : 0); }
  // Names the step as it is logged; called before its save.
  void is(const QString& what) { step = what; }
};
thread_local db::Connection* Month::clerk = nullptr;

// ---------------------------------------------------------------- the books

// The first month of a year by its name, as the hospital keeps its years
// now (its fiscal years' rows, which a step may change, when it keeps
// fiscal years).
QString yearStartPeriod(Month& m, int year) {
  if (m.fiscal)
    if (const QDate start = dayOf(m.c().Scalar(QStringLiteral("SELECT StartDate FROM FiscalYears WHERE FiscalYear = ?"),
                                               {QString::number(year)}));
        start.isValid())
      return dates::period(start);
  return QString::number(year) + QStringLiteral("01");
}
// The year whose first month a period is (0 when none), the name its
// forwarded rows are kept under.
int yearStartingIn(Month& m, const QString& period) {
  if (!m.fiscal) return period.mid(4) == QLatin1String("01") ? period.left(4).toInt() : 0;
  for (int year : {period.left(4).toInt(), period.left(4).toInt() + 1})
    if (yearStartPeriod(m, year) == period) return year;
  return 0;
}

// A balance-sheet account's balance in the books at the day (debit
// positive): the live documents' lines of every book dated by then from
// the first year kept on, and the ledger's rows that no book holds (the
// first year's opening, beginning balances posted by month), the later
// years' forwarded openings left out (a change before them may leave them
// due to be run again).
Currency booksBalance(Month& m, const QString& code, const QDate& asOf) {
  const QString key = QStringLiteral("books %1 %2").arg(code, dates::isoDate(asOf));
  if (const auto kept = m.sums.constFind(key); kept != m.sums.cend()) return *kept;
  const QString from = m.keptStart, to = dates::period(asOf);
  // One statement: the ledger's rows of no book, then each book's lines.
  QStringList parts{QStringLiteral("SELECT Debit - Credit AS Net FROM GL WHERE Code = ? AND Period >= ? AND Period <= ? "
                                   "AND BatchType NOT IN ('AP', 'CD', 'AR', 'CR', 'JV') AND (BatchType <> 'FB' OR Period = ?)")};
  db::Params p{code, from, to, from};
  for (const tieout::Book& b : tieout::kBooks) {
    parts << QStringLiteral("SELECT d.Debit - d.Credit FROM %1 h JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 "
                            "AND d.Code = ? AND h.Period >= ? AND h.Period <= ? AND h.%4 <= ?")
                 .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key), QLatin1String(b.date));
    p.add(code);
    p.add(from);
    p.add(to);
    p.add(asOf);
  }
  const Currency total =
      m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(x.Net), 0) FROM (%1) x").arg(parts.join(QStringLiteral(" UNION ALL "))), p)
          .Money(0);
  m.sums.insert(key, total);
  return total;
}

// What the month's live documents of the books moved an account by (credit
// positive), in the books named.
Currency booksCredited(Month& m, const QString& code, const QStringList& books) {
  Currency total;
  for (const tieout::Book& b : tieout::kBooks)
    if (books.contains(QLatin1String(b.code)))
      total += m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Credit), 0) - COALESCE(SUM(d.Debit), 0) FROM %1 h "
                                                "JOIN %2 d ON d.%3 = h.%3 WHERE COALESCE(h.Cancelled, 0) = 0 AND d.Code = ? "
                                                "AND h.Period = ?")
                                     .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key)),
                                 {code, m.period()})
                   .Money(0);
  return total;
}

bool monthClosedIn(Month& m, const char* book) {
  return m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = ? AND Period = ?"),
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
  for (auto r = m.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {vendor, QStringLiteral("NEW")}); !r.Eof(); r.MoveNext())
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
  return m.c().Scalar(QStringLiteral("SELECT Acct FROM BANK WHERE BankID = ?"), {bank}).toString().trimmed();
}
// The account a withholding code's tax is credited to, as the voucher
// windows fill it in: the code's own, else the settings' withholding
// account.
QString withholdingAccountOf(Month& m, const QString& code) {
  const QVariant a = m.c().Scalar(QStringLiteral("SELECT TRIM(t.GLCode) FROM WTAXCODE t WHERE t.TaxCode = ?"), {code});
  if (!a.toString().isEmpty()) return a.toString();
  return m.c().Scalar(QStringLiteral("SELECT TRIM(y.WTax) FROM SYS y ORDER BY y.SysID LIMIT 1")).toString();
}
QString nextCheckNo(Month& m, int bank) {
  qint64 n = m.c().Scalar(QStringLiteral("SELECT CheckNo FROM BANK WHERE BankID = ?"), {bank}).toLongLong();
  while (!disbursements::usedCheckNumberMessage(m.c(), qint16(bank), QString::number(n)).isEmpty()) ++n;
  return QString::number(n);
}

// ---------------------------------------------------------------- the steps

// A voucher approved for payment, as the verification does; what it held
// then is kept for the approvals rule.
// A check voucher's head as its window fills it for the payee: dated the
// day given, the bank's account and its next check, the payee's name.
disbursements::CheckVoucherEntry checkVoucherHead(Month& m, const QString& vendor, int bank, const QDate& on,
                                                  const QString& particular) {
  disbursements::CheckVoucherEntry e;
  e.cvDate = e.checkDate = on;
  e.vendorID = vendor;
  e.payee = e.checkPayee = m.payeeName(vendor);
  e.particular = particular;
  e.userCode = kUser;
  e.bankID = qint16(bank);
  e.bankAccount = bankAccount(m, bank);
  e.checkNo = nextCheckNo(m, bank);
  return e;
}
QString voucherAsApproved(Month& m, const QString& voucher) {
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT VendorID, Amount FROM AP WHERE Voucher = ?"), {voucher});
  return r.Eof() ? QString() : r.Text(0).trimmed() + u' ' + text(r.Money(1));
}
void approveForPayment(Month& m, const QString& voucher) {
  payables::approveVoucher(m.c(), voucher, kUser);
  m.approvedAs[voucher] = voucherAsApproved(m, voucher);
}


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
  if (withhold)
    e.lines << payables::VoucherAccountLine{withholdingAccountOf(m, atc), QString(), QStringLiteral("Withheld"), {}, withheld};
  payables::VoucherInvoiceLine inv;
  inv.seqNo = 1;
  inv.invoice = QStringLiteral("SI-%1").arg(m.serial());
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
  const auto saved = payables::saveVoucher(m.c(), e);
  m.step += QStringLiteral(" = ") + saved.voucher;
  if (approve) approveForPayment(m, saved.voucher);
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
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c(), e);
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
  m.c().Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// A check voucher of a payee paying some of its vouchers, each in part or
// whole, on their own accounts, and at times a payment on account.
void checkVoucherOf(Month& m, const QString& vendor) {
  const QList<Open> paid = someOf(m, openVouchers(m, vendor), 3);
  const Currency onAccount = (paid.isEmpty() && m.chance(70)) || m.chance(20) ? m.amount(20000) : Currency();
  const int bank = m.between(1, 2);
  disbursements::CheckVoucherEntry e =
      checkVoucherHead(m, vendor, bank, paymentDay(m, paid), QStringLiteral("Payment to %1").arg(vendor));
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
            << disbursements::CheckVoucherLine{withholdingAccountOf(m, QStringLiteral("WC160")), QString(),
                                               QStringLiteral("Withheld"), {}, withheld};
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
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c(), e).cvNo;
}

void checkVoucher(Month& m) { checkVoucherOf(m, m.anyPayee()); }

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
  m.step += QStringLiteral(" = ") + disbursements::saveDebitMemo(m.c(), e);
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
  for (auto k = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD' "
                                                 "ORDER BY SeqNo"),
                                  {cvNo});
       !k.Eof(); k.MoveNext())
    r.links << disbursements::CheckVoucherPayment{k.Text(0).trimmed(), k.Money(1), k.Text(2).trimmed()};
  const Currency amount = m.partOf(std::min(unapplied, to.balance));
  r.links << disbursements::CheckVoucherPayment{to.voucher, amount, account};
  m.is(QStringLiteral("check voucher %1 applied to %2 (%3): %4").arg(cvNo, to.voucher, account, text(amount)));
  disbursements::relinkCheckVoucher(m.c(), r);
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
  disbursements::releaseCheck(m.c(), k->at(0).toLongLong(),
                              {QStringLiteral("OR-%1").arg(m.serial()), m.today, QStringLiteral("Payee")});
}
void clearCheck(Month& m) {
  const auto k = someCheck(m, "k.Date_Cleared IS NULL AND COALESCE(k.Released, 0) = 1");
  if (!k) return;
  const QDate on = std::max(k->at(2).toDate(), m.someDay());
  m.is(QStringLiteral("clear check %1 on %2").arg(k->at(1).toString(), day(on)));
  // The clearing tells its refusals as failures of the bank's module.
  try {
    bank::clearCheck(m.c(), k->at(0).toLongLong(), on, QVariant());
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
  const auto k = someCheck(m, spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  if (!k) return;
  disbursements::VoidEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Void"), kUser,
                             QString()};
  m.is(QStringLiteral("void check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  m.step += QStringLiteral(" = ") + disbursements::voidCheck(m.c(), e).document;
}
void staleCheck(Month& m) {
  const auto k = someCheck(m, spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  if (!k) return;
  disbursements::StaleEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Stale"),
                              k->at(3).toString(), kUser};
  m.is(QStringLiteral("stale check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  m.step += QStringLiteral(" = ") + disbursements::staleCheck(m.c(), e).document;
}

// A JV batch applied in its window to what a voucher's balance was.
void applyBatch(Month& m, const QString& batch, const QDate& dated, const Open& o) {
  books::journal::ApplicationEntry a;
  a.batch = batch;
  a.rowVersion = m.c().Scalar(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = ?"), {batch}).toLongLong();
  a.payablesAmount = books::journal::payablesOf(m.c(), batch);
  a.application = books::journal::applicationOf(m.c(), batch);
  a.batchDate = dated;
  a.lines = {{o.voucher, o.balance}};
  books::journal::saveApplication(m.c(), a);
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
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  applyBatch(m, batch, b.batchDate, o);
}

// The month closed in every book (each bank's reconciliation saved) and
// its statements prepared, from the 20th on; or a book of it opened again.
void closeMonth(Month& m) {
  if (m.today.day() < 20) return;  // the month is closed at its end
  m.is(QStringLiteral("close %1 in every book and prepare the statements").arg(m.period()));
  tieout::closeEveryBook(m.c(), m.period(), kUser);
  ledger::prepareFinance(m.c(), m.period());
}
void reopenBook(Month& m) {
  QStringList closed;
  for (const tieout::Book& b : tieout::kBooks)
    if (monthClosedIn(m, b.code)) closed << QString::fromLatin1(b.code);
  if (closed.isEmpty()) return;
  const QString book = closed[m.between(0, int(closed.size()) - 1)];
  m.is(QStringLiteral("open %1 again in the %2 book").arg(m.period(), book));
  m.c().Call(QStringLiteral("sp_UnpostBook"), {m.period(), book, kUser});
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
  const QString slip = QStringLiteral("RS-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3: %4 (slip %5)").arg(patient, exam, day(on), text(net), slip));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                             "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
              {slip, on, patient, exam, db::Params::money(net)});
}
// A reading of an exam charged (or, at times, of one not charged yet).
void hospitalReading(Month& m) {
  QDate on = m.someDay();
  QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  if (const auto charged = m.oneOf(QStringLiteral("SELECT DISTINCT IDNum, ItemID FROM BILLING.tbCharges WHERE IDNum LIKE "
                                                  "'RM-%' ORDER BY IDNum, ItemID"));
      charged && m.chance(85)) {
    patient = charged->at(0).toString();
    exam = charged->at(1).toString();
  }
  const QString reader = kReaders[m.between(0, 1)];
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
                 {patient, exam, reader})
          .isValid())
    return;
  // Often a second reader of an exam already read (its day booked at
  // times), on a day before the first reading's.
  const QVariant firstRead = m.c().Scalar(QStringLiteral("SELECT MIN(ResultDate) FROM BILLING.tbReadersFee WHERE IDNum = ? "
                                                         "AND ItemID = ?"),
                                          {patient, exam});
  if (const QDate before = dayOf(firstRead); before.isValid() && before > m.first && m.chance(50))
    on = m.first.addDays(m.between(0, int(m.first.daysTo(before)) - 1));
  m.is(QStringLiteral("the hospital enters %1's reading of %2 %3 on %4").arg(reader, patient, exam, day(on)));
  try {
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?)"),
                {patient, on, reader, QStringLiteral("RF-%1").arg(m.serial()), exam});
  } catch (const AppError&) {
    // The hospital enters a reading once: while the first clerk's step
    // held the same reading uncommitted, the second's finds it taken.
    if (!Month::clerk) throw;
    m.step += QStringLiteral(" - entered by the first already");
  }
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
  const auto posted = hospital::upload::postUploadDay(m.c(), u);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  if (u.kind == 1)
    m.charged[u.date] = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(NetAmount), 0) FROM BILLING.tbCharges WHERE "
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
  hospital::upload::extractUploadDay(m.c(), 21, d->at(0).toDate(), QStringLiteral("1"), kUser);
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
  books::journal::removeBatch(m.c(), e);
}

// The readers' fees marked for payment and a reader's pending ones put on a
// readers' fee voucher; or such a voucher saved again with a fee taken off.
void readersFeeVoucher(Month& m) {
  fees::markReadersFees(m.c());
  const QList<fees::ReaderFeeLine> pending = fees::loadPendingReadersFees(m.c());
  if (pending.isEmpty()) return;
  const QString reader = pending[m.between(0, int(pending.size()) - 1)].readerID;
  fees::ReadersFeeEntry e;
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c()).tax;
  QStringList listed;
  for (const fees::ReaderFeeLine& l : pending)
    if (l.readerID == reader && m.chance(80)) {
      e.checked << l;
      listed << l.refNum + u' ' + text(l.fee);
    }
  if (e.checked.isEmpty()) return;
  m.is(QStringLiteral("readers' fee voucher of %1 dated %2: %3").arg(reader, day(e.reportDate), listed.join(QStringLiteral(", "))));
  m.step += QStringLiteral(" = ") + fees::saveReadersFeeVoucher(m.c(), e).voucher;
}
void readersFeeVoucherAgain(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT r.Voucher FROM tbDailyReadersFee r JOIN AP a ON a.Voucher = r.Voucher "
                                        "WHERE a.Cancelled = 0 AND a.Period = ? ORDER BY r.Voucher"),
                         {m.period()});
  if (!v) return;
  auto loaded = fees::loadReadersFeeVoucherEntry(m.c(), v->at(0).toString());
  if (!loaded || loaded->lines.size() < 2) return;
  // As the window saves a voucher called up: its numbers and date kept,
  // the accounts of Program Settings, the fees left ticked and the one
  // taken off released.
  fees::ReadersFeeEntry e = loaded->entry;
  const fees::ReaderFeeLine off = loaded->lines[m.between(0, int(loaded->lines.size()) - 1)];
  e.released << off.seqNo;
  for (const fees::ReaderFeeLine& l : loaded->lines)
    if (l.seqNo != off.seqNo) e.checked << l;
  e.userCode = kUser;
  e.payableAccount = app::Parameters().ReadersFeeAPCode();
  e.taxAccount = app::Parameters().DrWTaxCode();
  m.is(QStringLiteral("readers' fee voucher %1 saved again without %2").arg(e.voucher, off.refNum));
  fees::saveReadersFeeVoucher(m.c(), e);
}

// ---- put back: a readers' fee voucher saved on a list loaded before its day was put to the book again
// The hospital charges an exam and enters its reading on a day, which is
// put to the book; the clerk lists the pending fees; the hospital charges
// the exam again that day and the day is put to the book again (its
// readings keep their numbers, the day's rows holding the highest); the
// clerk then saves the voucher from the list as loaded. It pays the fee
// listed or is refused; a fee taken at another figure is noted for the
// rule.
void readersFeeVoucherOnAnOldList(Month& m) {
  const QDate on = m.someDay(), dated = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
                   {patient, exam, reader})
          .isValid())
    return;
  const Currency first = m.amount(3000), raised = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("readers' fee voucher of %1 dated %2 on a list loaded before the hospital charged %3 %4 %5 more "
                      "on %6 (slips %7, %7-2, reading %8) and the day was put to the book again")
           .arg(reader, day(dated), patient, exam, text(raised), day(on), slip, ref));
  const auto charge = [&](const QString& no, const Currency& net) {
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                                 "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
                  {no, on, patient, exam, db::Params::money(net)});
  };
  const auto post = [&] {
    hospital::upload::UploadDay u;
    u.kind = 21;
    u.date = on;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    hospital::upload::postUploadDay(m.c(), u);
  };
  charge(slip, first);
  // Paid in cash by the patient: marked for payment.
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID, IsCash) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?, 1)"),
                {patient, on, reader, ref, exam});
  post();
  fees::markReadersFees(m.c());
  std::optional<fees::ReaderFeeLine> listed;
  for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(m.c()))
    if (l.refNum.trimmed() == ref) listed = l;
  if (!listed) return;
  charge(slip + QStringLiteral("-2"), raised);
  post();
  fees::ReadersFeeEntry e;
  e.reportDate = dated;
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c()).tax;
  e.checked << *listed;
  const QString voucher = fees::saveReadersFeeVoucher(m.c(), e).voucher;
  m.step += QStringLiteral(" = ") + voucher;
  const Currency paid = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(ReadersFee), 0) FROM tbDailyReadersFee "
                                                           "WHERE Voucher = ?"),
                                            {voucher})
                            .Money(0);
  if (paid != listed->fee)
    m.paidUnlisted << QStringLiteral("%1 on %2: listed %3, paid %4").arg(ref, voucher, text(listed->fee), text(paid));
}

// ---- put back: a reading entered late on a day before its exam's booked reading day
// The hospital charges an exam, a reader reads it and that day is put to
// the book; another reader's reading of the exam is then entered on an
// earlier day, on or after the charge, and that day is put to the book.
void lateReadingBeforeABookedDay(Month& m) {
  const QDate charged = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  const int room = int(charged.daysTo(m.today));
  if (room < 1) return;
  const QDate early = charged.addDays(m.between(0, room - 1));
  const QDate late = early.addDays(m.between(1, int(early.daysTo(m.today))));
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)];
  for (const QString& reader : kReaders)
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
                     {patient, exam, reader})
            .isValid())
      return;
  const Currency net = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 on %3: %4 (slip %5); %6 reads it on %7, put to the book; %8's reading "
                      "of it is entered on %9 (%10-2), put to the book")
           .arg(patient, exam, day(charged), text(net), slip, kReaders[1], day(late), kReaders[0], day(early), ref));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
                {slip, charged, patient, exam, db::Params::money(net)});
  const auto readAndBook = [&](const QString& reader, const QDate& on, const QString& no) {
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                 "RevenueID, ItemID) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?)"),
                  {patient, on, reader, no, exam});
    hospital::upload::UploadDay u;
    u.kind = 21;
    u.date = on;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    hospital::upload::postUploadDay(m.c(), u);
  };
  readAndBook(kReaders[1], late, ref);
  readAndBook(kReaders[0], early, ref + QStringLiteral("-2"));
}

// ---------------------------------------------------------------- the cashiers' receipts and deposits

// The hospital's receipts are written as its cashiers' system writes them:
// the two cashiers on file, the pharmacy's counter and a receipt without a
// cashier (counted under "No cashier").
const QStringList kCashiers{"CASHIER1", "CASHIER2", "PHARMACY", ""};

// What the receipts of the days from one to another bring to cash on hand
// as they stand (their cash, checks and postal money orders, each receipt
// to the centavo), by day, the pharmacy's or the cashiers': those not
// cancelled, and one booked before the hospital cancelled it (taken back on
// its cancel date).
QMap<QDate, Currency> receiptsCash(Month& m, const QDate& from, const QDate& to, bool pharmacy) {
  QMap<QDate, Currency> out;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT TransDate, COALESCE(CashAmount, 0) + COALESCE(CheckAmount, 0) + "
                                                 "COALESCE(PMOAmount, 0) FROM BILLING.tbCashReceipt WHERE TransDate >= ? "
                                                 "AND TransDate < ? AND (COALESCE(Status, '') <> 'C' OR EXISTS (SELECT 1 FROM tbAcctgLink l "
                                                 "JOIN CRB k ON k.Batch = l.BATCHNO WHERE l.BookCode = 'CR' AND "
                                                 "l.RefNum = ORNo AND l.Amount >= 0 AND k.Cancelled = 0)) AND "
                                                 "COALESCE(PaymentFor, '') %1 'PH'")
                                      .arg(pharmacy ? QStringLiteral("=") : QStringLiteral("<>")),
                                  {from, to.addDays(1)});
       !r.Eof(); r.MoveNext())
    out[r.Date(0)] += centavos(r.Money(1).raw());
  return out;
}

// A day's collection booked (Cashier Collection, by account or grouped by
// revenue, or the pharmacy's): the cash and the doctors' fees it took, as
// the drawers and the doctors' payable count them.
Currency doctorsFeesReceived(Month& m, const QDate& from, const QDate& to) {
  return m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.NetAmount), 0) FROM BILLING.tbCashReceiptDetail d JOIN "
                                          "BILLING.tbCashReceipt r ON r.ORNo = d.ORNo WHERE d.RevenueID = 'MD' AND "
                                          "r.TransDate >= ? AND r.TransDate < ? AND COALESCE(r.Status, '') <> 'C'"),
                           {from, to.addDays(1)})
      .Money(0);
}
void collectionBooked(Month& m, const QDate& on, bool pharmacy) {
  m.collected[{on, pharmacy}] = receiptsCash(m, on, on, pharmacy).value(on);
  if (!pharmacy) m.feesCollected[on] = doctorsFeesReceived(m, on, on);
}

// A receipt of any day (late ones too): cash, a check, a postal money order
// or a card, at times to the ten-thousandth as the hospital keeps them; for
// X-rays (one or two items) or on the patient's account (none); the
// pharmacy's at times.
void hospitalReceipt(Month& m) {
  const QDate on = m.someDay();
  const QString cashier = kCashiers[m.between(0, int(kCashiers.size()) - 1)];
  const bool pharmacy = m.chance(20);
  const auto part = [&](int percent) {
    if (!m.chance(percent)) return Currency();
    return m.amount(5000) + Currency::fromRaw(m.chance(15) ? m.between(1, 99) : 0);
  };
  Currency cash = part(70), check = part(20), pmo = part(10), card = part(15);
  if ((cash + check + pmo + card).isZero()) cash = m.amount(5000);
  const Currency amount = cash + check + pmo + card;
  const QString no = QStringLiteral("RM-OR-%1").arg(m.serial());
  const int items = m.chance(25) ? 0 : m.between(1, 2);
  m.is(QStringLiteral("the hospital's %1 receipt %2 of %3 dated %4: cash %5, check %6, money order %7, card %8, %9 items")
           .arg(pharmacy ? QStringLiteral("pharmacy") : QStringLiteral("cashier"), no,
                cashier.isEmpty() ? QStringLiteral("no cashier") : cashier, day(on), cash.format(QStringLiteral("0.0000")),
                check.format(QStringLiteral("0.0000")), pmo.format(QStringLiteral("0.0000")), text(card))
           .arg(items));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                             "CashAmount, CheckAmount, PMOAmount, CardAmount, CardID, Amount) VALUES (?, ?, 'A', ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?)"),
              {no, m.stamped(on), pharmacy ? QStringLiteral("PH") : QStringLiteral("HOSP"), kPatients[m.between(0, 1)], cashier,
               db::Params::money(cash), db::Params::money(check), db::Params::money(pmo), db::Params::money(card),
               card.isZero() ? QVariant() : QVariant(QStringLiteral("VISA")), db::Params::money(amount)});
  const Currency first = items == 2 ? m.partOf(amount) : amount;
  for (int line = 1; line <= items; ++line)
    m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, "
                               "IDNum) VALUES (?, ?, ?, ?, ?, 'RM-01')"),
                {no, line, pharmacy ? QStringLiteral("PH") : QStringLiteral("XR"),
                 pharmacy || line == 2 ? QString() : kExams[m.between(0, 1)],
                 db::Params::money(line == 1 ? first : amount - first)});
}

// A receipt cancelled in the hospital's system (status "C", a cancel date);
// at times only a cancel date written, which leaves it standing.
void cancelReceipt(Month& m) {
  const auto r = m.oneOf(QStringLiteral("SELECT ORNo, TransDate FROM BILLING.tbCashReceipt WHERE ORNo LIKE 'RM-OR-%' AND "
                                        "COALESCE(Status, '') <> 'C' ORDER BY ORNo"));
  if (!r) return;
  const QDate on = std::max(dayOf(r->at(1)), m.someDay());
  const bool status = m.chance(80);
  m.is(QStringLiteral("the hospital %1 receipt %2 on %3")
           .arg(status ? QStringLiteral("cancels") : QStringLiteral("writes a cancel date only on"), r->at(0).toString(),
                day(on)));
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = ?, CancelDate = ? WHERE ORNo = ?"),
              {status ? QStringLiteral("C") : QStringLiteral("A"), on, r->at(0).toString()});
}

// A day's Cashier Collection (by account or grouped by revenue) or Pharmacy
// Cash Collection retrieved and put to the book, in any order, again too.
void postCollectionDay(Month& m) {
  hospital::upload::UploadDay u;
  const int pick = m.between(1, 10);
  u.kind = pick <= 6 ? 4 : pick <= 8 ? 20 : 15;
  u.date = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  if (const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT TransDate FROM BILLING.tbCashReceipt WHERE ORNo LIKE 'RM-OR-%' "
                                            "AND TransDate < ? ORDER BY 1"),
                             {m.today.addDays(1)});
      d && m.chance(85))
    u.date = dayOf(d->at(0));
  u.mode = QStringLiteral("1");
  u.user = kUser;
  u.extract = true;
  m.is(QStringLiteral("put %1 of %2 to the book").arg(day(u.date), database::uploadKind(u.kind)->ListText()));
  const auto posted = hospital::upload::postUploadDay(m.c(), u);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  collectionBooked(m, u.date, u.kind == 15);
}

// The day's deposit as the Bank Deposit window saves it: the date's points
// as it lists them (its saved lines when the clerk loads them, else each
// point's cash afresh), some of each point's cash deposited (at times none,
// at times a centavo more than it holds), the total on a slip or two of
// either bank.
hospital::upload::DepositEntry depositOf(Month& m, const QDate& on, bool load, bool empty) {
  hospital::upload::DepositEntry e;
  e.date = on;
  e.user = kUser;
  Currency total;
  for (auto r = m.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {dates::isoDate(on), load ? QString() : QStringLiteral("N")});
       !r.Eof(); r.MoveNext()) {
    hospital::upload::DepositCashEntry h;
    h.cohId = r.Text(QStringLiteral("COHID")).trimmed();
    h.collectionDate = on;
    h.beginning = r.Money(QStringLiteral("BegBalance"));
    h.collection = r.Money(QStringLiteral("Collection"));
    const Currency held = h.beginning + h.collection;
    if (!empty && held > Currency() && m.chance(75))
      h.deposited = m.chance(3) ? held + Currency::fromRaw(100) : m.partOf(held);
    total += h.deposited;
    e.cash << h;
  }
  int row = 0;
  for (Currency left = total; left > Currency();) {
    hospital::upload::DepositSlipEntry s;
    s.bank = QString::number(m.between(1, 2));
    s.amount = row == 0 && m.chance(40) ? m.partOf(left) : left;
    s.reference = QStringLiteral("SLIP-%1-%2").arg(m.serial()).arg(row + 1);
    s.collectionDate = on;
    s.row = ++row;
    left -= s.amount;
    e.slips << s;
  }
  return e;
}
QString depositText(const hospital::upload::DepositEntry& e) {
  QStringList cash, slips;
  for (const auto& h : e.cash) cash << h.cohId + u' ' + text(h.deposited);
  for (const auto& s : e.slips) slips << QStringLiteral("bank %1 %2").arg(s.bank, text(s.amount));
  return QStringLiteral("%1; slips %2").arg(cash.join(QStringLiteral(", ")),
                                            slips.isEmpty() ? QStringLiteral("none") : slips.join(QStringLiteral(", ")));
}
bool depositSaved(Month& m, const QDate& on) {
  return m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbCashDepositCOH WHERE depdate = ?"), {on}).isValid();
}

// A day's deposit saved (a day earlier than today at times, entered late),
// or a saved one saved again.
void depositDay(Month& m) {
  QDate on = m.someDay();
  if (const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT depdate FROM BILLING.tbCashDepositCOH WHERE depdate >= ? "
                                            "ORDER BY 1"),
                             {m.first});
      d && m.chance(25))
    on = d->at(0).toDate();
  const bool saved = depositSaved(m, on), load = saved && m.chance(50);
  const auto e = depositOf(m, on, load, m.chance(5));
  m.is(QStringLiteral("%1 deposit of %2%3: %4")
           .arg(saved ? QStringLiteral("save again the") : QStringLiteral("save the"), day(on),
                load ? QStringLiteral(" (its saved lines loaded)") : QString(), depositText(e)));
  const auto posted = hospital::upload::saveDeposit(m.c(), e);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
}

// A deposit taken back the way the clerk takes it back: its batch deleted
// in the CR book ("Cancel/Delete Batch"), and when that is refused, the
// date opened in Bank Deposit, its slips and deposited amounts removed and
// saved.
void takeDepositBack(Month& m) {
  const auto b = m.oneOf(QStringLiteral("SELECT Batch, BatchDate, RowVersion FROM CRB WHERE BatchType = '12' AND Cancelled "
                                        "= 0 AND BatchDate >= ? ORDER BY Batch"),
                         {m.first});
  if (!b) return;
  books::journal::BatchEntry e;
  e.book = QStringLiteral("CR");
  e.batch = b->at(0).toString();
  e.display = e.batch;
  e.rowVersion = b->at(2).toLongLong();
  e.batchDate = b->at(1).toDate();
  e.userCode = kUser;
  m.is(QStringLiteral("delete the deposit's batch %1 of %2").arg(e.batch, day(e.batchDate)));
  try {
    books::journal::removeBatch(m.c(), e);
    return;
  } catch (const books::journal::BatchRefusal& r) {
    m.step += QStringLiteral(" (refused: %1)").arg(r.text);
  }
  const auto emptied = depositOf(m, e.batchDate, true, true);
  m.step += QStringLiteral(", then save the deposit of %1 emptied").arg(day(e.batchDate));
  hospital::upload::saveDeposit(m.c(), emptied);
}

// ---------------------------------------------------------------- doctors' fees

// The doctors whose fees the month plays, each paid through a payee.
const QStringList kDoctors{"DR-0101", "DR-0102", "DR-0103"};

// A receipt of the hospital's cashiers for a doctor's fee: one "MD" line,
// whose cash account is the doctors' fees payable. The hand-entered
// vouchers' receipts are numbered PE-RM…, the reported fees' OR-RM….
void writeFeeReceipt(Month& m, const QString& orNo, const QDate& on, const Currency& amount) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, CashAmount, "
                             "CheckAmount, CardAmount, Amount, UserID) VALUES (?, ?, 'A', 'HOSP', 'RM-01', ?, 0, 0, ?, "
                             "'CASHIER1')"),
              {orNo, on, db::Params::money(amount), db::Params::money(amount)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, IDNum) "
                             "VALUES (?, 1, 'MD', '', ?, 'RM-01')"),
              {orNo, db::Params::money(amount)});
}
// The day's Cashier Collection put to the book ("Post to Book"): the
// doctors' fees collected are taken up on their payable.
QString postCollectionDay(Month& m, const QDate& on) {
  const auto posted = hospital::upload::postUploadDay(m.c(), {4, on, QStringLiteral("1"), kUser, true});
  collectionBooked(m, on, false);
  return posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch;
}

// A doctor's fee the cashiers collect (an earlier day's entered late at
// times): the receipt, the doctors' report's row as the hospital writes
// it, and the day's collection put to the book again. While the month is
// closed in the cash receipts book the cashiers' days wait.
void doctorsFee(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QDate on = m.someDay();
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  const Currency fee = m.amount(20000);
  const qint64 taxRate = m.chance(70) ? 100000 : 150000, vatRate = m.chance(30) ? 120000 : 0;
  const bool handling = m.chance(25);
  const QString orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  m.is(QStringLiteral("the cashiers collect %1's fee of %2 on %3 (%4, tax %5 %, VAT %6 %%7)")
           .arg(doctor, text(fee), day(on), orNo)
           .arg(taxRate / 10000)
           .arg(vatRate / 10000)
           .arg(handling ? QStringLiteral(", handling") : QString()));
  writeFeeReceipt(m, orNo, on, fee);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                             "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling) VALUES (?, ?, ?, '', 'RM-01', "
                             "'RANDOM, ONE', ?, 0, ?, 'C', ?, ?, '', ?)"),
              {orNo, on, on, db::Params::money(fee), doctor, taxRate, vatRate,
               handling ? db::Params::money(Currency(1)) : QVariant()});
  m.step += QStringLiteral(" = batch ") + postCollectionDay(m, on);
}

// A day of the doctors' fees retrieved from the hospital ("Retrieve").
void doctorsFeeDayRetrieved(Month& m) {
  const auto d = m.oneOf(QStringLiteral("SELECT DISTINCT TransDate FROM BILLING.tbDoctorsFee WHERE RefNum LIKE 'OR-RM%' "
                                        "ORDER BY 1"));
  if (!d) return;
  m.is(QStringLiteral("retrieve the doctors' fees of %1").arg(day(d->at(0).toDate())));
  m.step += QStringLiteral(" = %1 fees").arg(fees::retrieveFeeDay(m.c(), d->at(0).toDate()));
}

QString feesListed(const QList<fees::FeeLine>& lines) {
  QStringList listed;
  for (const fees::FeeLine& l : lines) listed << l.receiptNum + u' ' + text(l.amount);
  return listed.isEmpty() ? QStringLiteral("no fee") : listed.join(QStringLiteral(", "));
}

// The pending cash fees of a payee, as "&Load Pending" lists them.
QList<fees::FeeLine> pendingFeesOf(Month& m, const QString& vendor) {
  fees::processPendingFees(m.c());
  QList<fees::FeeLine> out;
  for (const fees::FeeLine& l : fees::loadPendingFees(m.c(), fees::CashSource, fees::feeListSettings()))
    if (vendor.isEmpty() || l.vendorID == vendor) out << l;
  return out;
}

// A PF voucher of a doctor's payee: some of its pending fees ticked, and
// at times a deduction charged to the doctor (a refund given back at times).
void pfVoucher(Month& m) {
  // Mostly a doctor paid through a payee (one without is refused).
  QList<fees::FeeLine> pending = pendingFeesOf(m, QString());
  if (m.chance(95)) pending.removeIf([](const fees::FeeLine& l) { return l.vendorID.isEmpty(); });
  if (pending.isEmpty()) return;
  const QString vendor = pending[m.between(0, int(pending.size()) - 1)].vendorID;
  fees::PFVoucherEntry e;
  for (const fees::FeeLine& l : pending)
    if (l.vendorID == vendor && m.chance(80)) e.ticked << l;
  if (e.ticked.isEmpty()) return;
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  QString deduction;
  if (m.chance(25)) {
    const Currency amount = m.chance(20) ? -m.amount(50) : m.amount(200);
    e.expenses << fees::FeeExpenseLine{QStringLiteral("6410"), QString(), QStringLiteral("Deduction"), amount};
    deduction = QStringLiteral(", a deduction of ") + text(amount);
  }
  m.is(QStringLiteral("PF voucher of %1 dated %2: %3%4").arg(vendor, day(e.reportDate), feesListed(e.ticked), deduction));
  m.step += QStringLiteral(" = ") + fees::savePFVoucher(m.c(), e).voucher;
}

// A PF voucher of the month called up and saved again as the window saves
// it: a fee taken off, or the payee's pending fees put on too.
void pfVoucherAgain(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT v.PFVoucher FROM PFVoucher v JOIN AP a ON a.Voucher = v.PFVoucher WHERE "
                                        "COALESCE(v.VoucherType, 'PF') = 'PF' AND a.Cancelled = 0 AND a.Period = ? "
                                        "ORDER BY v.PFVoucher"),
                         {m.period()});
  if (!v) return;
  const auto loaded = fees::loadPFVoucher(m.c(), v->at(0).toString(), false, fees::feeListSettings());
  if (!loaded || loaded->entry.ticked.isEmpty()) return;
  fees::PFVoucherEntry e = loaded->entry;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  QString change;
  if (e.ticked.size() > 1 && m.chance(50)) {
    const fees::FeeLine off = e.ticked.takeAt(m.between(0, int(e.ticked.size()) - 1));
    change = QStringLiteral("without ") + off.receiptNum;
  } else {
    const QList<fees::FeeLine> more = pendingFeesOf(m, e.ticked[0].vendorID);
    e.ticked << more;
    change = QStringLiteral("with ") + feesListed(more);
  }
  m.is(QStringLiteral("PF voucher %1 saved again %2").arg(e.voucher, change));
  fees::savePFVoucher(m.c(), e);
}

// A hand-entered fee voucher of a doctor: receipts the cashiers collected
// that no live hand-entered voucher holds (a cancelled one's), or new
// ones collected today, each with its tax and at times the hospital's
// share.
void handEnteredVoucher(Month& m) {
  fees::PFEntryVoucher e;
  e.doctorID = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  const auto add = [&](const QString& orNo, const QDate& on, const Currency& amount) {
    const Currency share = m.chance(30) ? centavos(amount.raw() / 10) : Currency();
    e.rows << fees::PFEntryRow{orNo, on, QString(), QStringLiteral("RM-01"), QStringLiteral("RANDOM, ONE"), amount, share,
                               centavos(amount.raw() / 10)};
  };
  if (const auto r = m.oneOf(QStringLiteral("SELECT r.ORNo, r.TransDate, r.Amount FROM BILLING.tbCashReceipt r WHERE "
                                            "r.ORNo LIKE 'PE-RM%' AND NOT EXISTS (SELECT 1 FROM PFVoucherDetails d JOIN AP "
                                            "a ON a.Voucher = d.PFVoucher WHERE d.ReceiptNum = r.ORNo AND a.Cancelled = 0) "
                                            "ORDER BY r.ORNo"));
      r && m.chance(60))
    add(r->at(0).toString(), r->at(1).toDate(), Currency::fromRaw(r->at(2).toLongLong()));
  QString collected;
  if (e.rows.isEmpty() || m.chance(30)) {
    if (monthClosedIn(m, "CR")) return;
    const QString orNo = QStringLiteral("PE-RM%1").arg(m.serial());
    const Currency amount = m.amount(20000);
    add(orNo, m.today, amount);
    collected = QStringLiteral(" (%1 collected today)").arg(orNo);
  }
  QStringList listed;
  for (const fees::PFEntryRow& r : e.rows)
    listed << QStringLiteral("%1 %2 share %3 tax %4").arg(r.orNo, text(r.amount), text(r.share), text(r.tax));
  m.is(QStringLiteral("hand-entered fee voucher of %1 dated %2: %3%4")
           .arg(e.doctorID, day(e.reportDate), listed.join(QStringLiteral(", ")), collected));
  if (!collected.isEmpty()) {
    const fees::PFEntryRow& r = e.rows.last();
    writeFeeReceipt(m, r.orNo, r.orDate, r.amount);
    m.step += QStringLiteral(" = batch ") + postCollectionDay(m, r.orDate);
  }
  m.step += QStringLiteral(" = ") + fees::savePFEntryVoucher(m.c(), e).voucher;
}

// The fee vouchers: PF, hand-entered and readers' ones.
const char* kFeeVoucher = "EXISTS (SELECT 1 FROM PFVoucher v WHERE v.PFVoucher = a.Voucher)";

// The hospital changes its own rows after they were used, as its system
// does: a fee filed under the wrong doctor re-coded (a paid one at times),
// two doctors merged into one, a fee's amount corrected (to nothing or
// below at times).
QString feeWhere(bool paid) {
  return QStringLiteral("RefNum LIKE 'OR-RM%' AND %1 EXISTS (SELECT 1 FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                        "d.PFVoucher WHERE a.Cancelled = 0 AND d.ReceiptNum = f.RefNum AND d.DoctorID = f.DoctorID)")
      .arg(paid ? QString() : QStringLiteral("NOT"));
}
void feeRecoded(Month& m) {
  const auto f = m.oneOf(QStringLiteral("SELECT RefNum, DoctorID, TransType FROM BILLING.tbDoctorsFee f WHERE %1 ORDER BY "
                                        "RefNum, DoctorID")
                             .arg(feeWhere(m.chance(70))));
  if (!f) return;
  const QString from = f->at(1).toString();
  QStringList others = kDoctors;
  others.removeAll(from);
  const QString to = others[m.between(0, int(others.size()) - 1)];
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbDoctorsFee WHERE RefNum = ? AND DoctorID = ? AND TransType = ?"),
                   {f->at(0), to, f->at(2)})
          .isValid())
    return;
  m.is(QStringLiteral("the hospital re-codes fee %1 from %2 to %3").arg(f->at(0).toString(), from, to));
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE RefNum = ? AND DoctorID = ? AND "
                               "TransType = ?"),
                {to, f->at(0), from, f->at(2)});
}
void doctorsMerged(Month& m) {
  const QString from = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  QStringList others = kDoctors;
  others.removeAll(from);
  const QString into = others[m.between(0, int(others.size()) - 1)];
  const int moved = m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE DoctorID = ? AND RefNum "
                                                 "LIKE 'OR-RM%' AND (RefNum, TransType) NOT IN (SELECT RefNum, TransType FROM "
                                                 "BILLING.tbDoctorsFee WHERE DoctorID = ?)"),
                                  {into, from, into});
  if (moved == 0) return;
  m.is(QStringLiteral("the hospital merges %1 into %2 (%3 fees)").arg(from, into).arg(moved));
}
void feeCorrected(Month& m) {
  const auto f = m.oneOf(QStringLiteral("SELECT RefNum, DoctorID, TransType, Amount, TransDate FROM BILLING.tbDoctorsFee f "
                                        "WHERE %1 ORDER BY RefNum, DoctorID")
                             .arg(feeWhere(m.chance(70))));
  if (!f) return;
  const Currency was = Currency::fromRaw(f->at(3).toLongLong());
  const Currency now = m.chance(15) ? (m.chance(50) ? Currency() : -m.amount(500))
                                     : (m.chance(60) ? was + m.amount(2000) : m.partOf(was));
  m.is(QStringLiteral("the hospital corrects fee %1 of %2 from %3 to %4")
           .arg(f->at(0).toString(), f->at(1).toString(), text(was), text(now)));
  // Another clerk's copy of this step may have corrected the row since it
  // was read: then the hospital's row is not what was read, and nothing is
  // done.
  if (m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET Amount = ? WHERE RefNum = ? AND DoctorID = ? AND "
                                   "TransType = ? AND Amount = ?"),
                    {db::Params::money(now), f->at(0), f->at(1), f->at(2), db::Params::money(was)}) == 0) {
    m.step += QStringLiteral(": corrected meanwhile, left as it is");
    return;
  }
  m.feeCorrections << std::pair{dayOf(f->at(4)), now - was};
}

// A withholding code given another account in the set-up, as the
// accountant does when the tax authority's accounts are rearranged (and
// given it back at times): what was withheld before stays where its
// journal booked it.
void chartSaved(masters::ChartSaveOutcome outcome);
void taxCodeAccountChanged(Month& m) {
  const QStringList codes{"WC158", "WC160", "WI010", "WI011", "WC010"};
  const QString code = codes[m.between(0, int(codes.size()) - 1)];
  const QStringList accounts{"", "2031", "2034", "2032"};
  QString account = accounts[m.between(0, int(accounts.size()) - 1)];
  // The suppliers' codes move to an account of their own: the fees' (2034)
  // and the payroll's (2032) withholding each have a rule of their own.
  if (code.startsWith(QLatin1String("WC1")) && (account == QLatin1String("2034") || account == QLatin1String("2032"))) {
    account = QStringLiteral("2033");
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), {account}).isValid()) {
      masters::AccountEntry e;
      e.code = account;
      e.description = QStringLiteral("Withholding Tax Payable - Suppliers");
      e.group = QStringLiteral("TAXP");
      e.subsidiary = QStringLiteral("0");
      chartSaved(masters::saveAccount(m.c(), e));
    }
  }
  const db::Recordset t =
      m.c().OpenRecordset(QStringLiteral("SELECT TaxDesc, TaxPercent, COALESCE(GLCode, '') FROM WTAXCODE WHERE TaxCode = ?"), {code});
  if (t.Eof() || t.Text(2).trimmed() == account) return;
  m.is(QStringLiteral("tax code %1 moved from account '%2' to '%3'").arg(code, t.Text(2).trimmed(), account));
  m.c().Call(QStringLiteral("sp_Update_TaxAcctCode"),
             {code, t.Text(0), t.Money(1).toString(), account, 0, QVariant()});
}

// An approved voucher of the month called up by Data/Edit Entry and saved
// with more on it, or for another payee: approved again before it is paid.
void approvedVoucherEdited(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT a.Voucher FROM AP a WHERE a.Cancelled = 0 AND a.ApprovedDate IS NOT NULL AND "
                                        "a.Period = ? AND a.Amount > 0 AND COALESCE(a.FromRR, 0) = 0 AND COALESCE(a.Others, "
                                        "0) = 0 AND NOT %1 ORDER BY a.Voucher")
                             .arg(QLatin1String(kFeeVoucher)),
                         {m.period()});
  if (!v) return;
  const auto loaded = payables::loadVoucher(m.c(), v->at(0).toString());
  if (!loaded || !loaded->hasPayablesLine) return;
  payables::VoucherEntry e = loaded->entry;
  e.userCode = kUser;
  if (m.chance(50)) {
    const Currency more = m.amount(5000);
    e.lines.prepend(payables::VoucherAccountLine{QStringLiteral("6410"), QString(), QStringLiteral("Added"), more, {}});
    e.amount += more;
    e.payablesCredit += more;
    m.is(QStringLiteral("approved voucher %1 edited: %2 more").arg(e.voucher, text(more)));
  } else {
    QString other = m.payee();
    if (other == e.vendorID) return;
    m.is(QStringLiteral("approved voucher %1 edited: payee %2 for %3").arg(e.voucher, other, e.vendorID));
    e.vendorID = other;
    e.payee = m.payeeName(other);
  }
  payables::saveVoucher(m.c(), e);
}


// A fee voucher approved for payment, as the verification does, and paid
// by a check voucher of its payee (with the payee's other vouchers at
// times).
void feeVoucherPaid(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT a.Voucher, a.VendorID, CASE WHEN a.ApprovedDate IS NULL THEN 0 ELSE 1 END "
                                        "FROM AP a WHERE a.Cancelled = 0 AND a.Amount > 0 AND %1 ORDER BY a.Voucher")
                             .arg(QLatin1String(kFeeVoucher)));
  if (!v) return;
  const QString voucher = v->at(0).toString(), vendor = v->at(1).toString();
  QString approved;
  if (v->at(2).toInt() == 0) {
    m.is(QStringLiteral("approve fee voucher %1").arg(voucher));
    approveForPayment(m, voucher);
    approved = m.step + QStringLiteral("; ");
  }
  bool open = false;
  for (const Open& o : openVouchers(m, vendor)) open = open || o.voucher == voucher;
  if (!open) return;  // paid already
  try {
    checkVoucherOf(m, vendor);
  } catch (...) {
    m.step.prepend(approved);
    throw;
  }
  m.step.prepend(approved);
}

// A fee voucher of the month cancelled (AP Voucher Cancellation): its fees
// free to go on another voucher.
void cancelFeeVoucher(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher FROM AP a WHERE Period = ? AND Cancelled = 0 AND %1 %2 ORDER BY Voucher")
                             .arg(QLatin1String(kFeeVoucher),
                                  spare("cancel-after-void") ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM APCDB k "
                                                                              "WHERE k.APVoucher = a.Voucher)")
                                                             : QString()),
                         {m.period()});
  if (!v) return;
  m.is(QStringLiteral("cancel fee voucher %1").arg(v->at(0).toString()));
  m.c().Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// What waits on a fee account by the day besides the fees on vouchers:
// the doctors' and readers' fees taken up (tieout::feesWaiting) and, on
// the doctors' payable, the receipts collected for hand-entered vouchers
// that no live one holds (a cancelled voucher's among them). A doctor's
// fee of the month is taken up only once its day's collection is booked
// with its receipt: a receipt written after the day was booked (as the
// other way of booking it, by account or grouped by revenue, the day
// cannot be booked again until the same way is taken) waits for that.
Currency waitingOn(Month& m, const QString& account, const QDate& asOf) {
  const QString key = QStringLiteral("waiting %1 %2").arg(account, dates::isoDate(asOf));
  if (const auto kept = m.sums.constFind(key); kept != m.sums.cend()) return *kept;
  Currency rest = tieout::feesWaiting(m.c(), account, asOf);
  if (account == QLatin1String("2021")) {
    rest += m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbCashReceipt WHERE ORNo LIKE "
                                             "'PE-RM%' AND TransDate <= ?"),
                              {asOf})
                .Money(0) -
            m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Amount), 0) FROM PFVoucherDetails d JOIN AP a ON "
                                             "a.Voucher = d.PFVoucher WHERE d.ReceiptNum LIKE 'PE-RM%' AND a.Cancelled = 0 "
                                             "AND a.VoucherDate <= ?"),
                              {asOf})
                .Money(0);
    // A receipt collected for a hand-entered voucher that the hospital
    // then reports as a doctor's fee too waits once, as that receipt (less
    // what any live voucher pays of it, a PF voucher's too).
    rest -= m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbDoctorsFee WHERE RefNum LIKE "
                                               "'PE-RM%' AND TransDate <= ?"),
                                {asOf})
                .Money(0) -
            m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Amount), 0) FROM PFVoucherDetails d JOIN AP a ON "
                                               "a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher WHERE "
                                               "d.ReceiptNum LIKE 'PE-RM%' AND a.Cancelled = 0 AND a.VoucherDate <= ? AND "
                                               "COALESCE(v.VoucherType, 'PF') = 'PF'"),
                              {asOf})
                .Money(0);
    // The month's fee receipts as written, less what their days' bookings took.
    rest -= doctorsFeesReceived(m, m.first, asOf);
    for (auto [on, booked] : m.feesCollected.asKeyValueRange())
      if (on >= m.first && on <= asOf) rest += booked;
    // The books took up a fee as its receipt was collected: an amount the
    // hospital corrected in its report since moves nothing in them.
    for (const auto& [on, delta] : m.feeCorrections)
      if (on <= asOf) rest -= delta;
  }
  m.sums.insert(key, rest);
  return rest;
}

// ---------------------------------------------------------------- the hospital's other upload kinds

// Stock issued as the hospital's inventory writes it: retail issuances at
// the pharmacy, consumption at the central supply and the laboratory, at
// cost; late ones and returns (a cost below 0) included.
struct IssuedItem {
  const char* location;
  const char* item;
  bool retail;
};
const IssuedItem kIssued[] = {{"PHA", "MED-001", true}, {"PHA", "MED-002", true}, {"CSR", "SUP-001", false},
                              {"LAB", "REA-001", false}};
// The inventory accounts of those locations (the pharmacy sells from its
// own stock: its retail account is its inventory account).
const char* const kInventoryAccounts = "('1050', '1051', '1052')";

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
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate, DcrDate) "
                             "VALUES (?, 'RANDOM', 'DISCHARGED', 'O', ?, ?)"),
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

// The upload kinds these rows feed besides Daily Charges and Readers Fee,
// with the days the hospital wrote their rows on and what a day comes to
// in those rows as they stand: Daily Charges grouped by revenue (19,
// staged with 1: the day's charges), the discharges (2: the charges of the
// patients discharged that day), both issuances (8) beside retail (13)
// and consumption (14), and the cost of sales (11: the retail issuances),
// each the cost of its lines; the payroll (10: its earnings).
struct OtherKind {
  int kind;
  const char* rows;  // FROM … WHERE …
  const char* date;  // the rows' day
  const char* amount;
};
const OtherKind kOtherKinds[] = {
    {19, "BILLING.tbCharges WHERE 1 = 1", "ChargeDate", "NetAmount"},
    {2, "BILLING.tbCharges t JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum WHERE 1 = 1", "p.DcrDate", "t.NetAmount"},
    {8, "INVENTORY.tbInvIssuance WHERE 1 = 1", "IssueDate", "Amount"},
    {13, "INVENTORY.tbInvIssuance WHERE IsRetail = 1", "IssueDate", "Amount"},
    {14, "INVENTORY.tbInvIssuance WHERE IsRetail = 0", "IssueDate", "Amount"},
    {11, "INVENTORY.tbInvIssuance WHERE IsRetail = 1", "IssueDate", "Amount"},
    {10, "PAYROLL.tbPayrollSummary WHERE Amount > 0", "PayrollDate", "Amount"},
};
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
  const Currency figure = u.extract ? dayFigure(m, k, u.date) : held->second;
  const auto posted = hospital::upload::postUploadDay(m.c(), u);
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  m.booked[bookedKey(u.kind, u.date)] = figure;
  if (u.kind == 19) m.charged[u.date] = figure;
  else if (u.extract) m.retrieved[u.kind] = {u.date, figure};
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

// ---------------------------------------------------------------- the hospital's and the inventory's code links

// The accountant goes over the links of a set-up menu as its windows save
// them: each link saved as it stands, or (drawn) moved to another account
// or cost center of its kind. The X-rays' revenue goes to the radiology
// fees or to miscellaneous income; a location's stock stays on an
// inventory account the issuance rules count.
const QStringList kXrayRevenue{"4040", "4590"};
const QStringList kReceivables{"1031", "1032", "1033"};
const QStringList kCostCenters{"ADM", "LAB", "NS2", "NS3", "RAD"};
QString drawn(Month& m, const QStringList& among) { return among[m.between(0, int(among.size()) - 1)]; }
// The account or cost center a link keeps, or another of its kind.
QString keptOr(Month& m, bool move, const QString& now, const QStringList& among) {
  if (!move) return now;
  QStringList others = among;
  others.removeAll(now);
  return others.isEmpty() ? now : drawn(m, others);
}
QString accountName(Month& m, const QString& code) {
  return m.c().Scalar(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), {code}).toString();
}

// The revenue links: a code's own row or an item's (the X-rays'), the
// pharmacy's cash account, the doctors' fees' row saved as it stands (its
// cash account is the doctors' payable the fee rules follow), the client
// edition's income accounts, and a code the upload's list of incomplete
// data shows linked there.
hospital::RevenueLink revenueLinkOf(Month& m, const QString& code, const QString& item) {
  hospital::RevenueLink l{code, item, {}, {}, {}, {}, {}, {}};
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(ChargeInAcct, ''), COALESCE(ChargeOutAcct, ''), "
                                                             "COALESCE(CashAcct, ''), COALESCE(Dept, ''), "
                                                             "COALESCE(RFAmountPercent, 0), COALESCE(RFAmountFixed, 0) FROM "
                                                             "RevenueCode WHERE RevenueID = ? AND ItemID = ?"),
                                              {code, item});
  if (r.Eof()) return l;
  l.inpatient = r.Text(0).trimmed();
  l.outpatient = r.Text(1).trimmed();
  l.cash = r.Text(2).trimmed();
  l.dept = r.Text(3).trimmed();
  l.rfPercent = r.Money(4);
  l.rfFixed = r.Money(5);
  return l;
}
QString revenueLinkText(const hospital::RevenueLink& l) {
  return QStringLiteral(" %1%2 %3/%4/%5;")
      .arg(l.revenueID, l.itemID.isEmpty() ? QString() : u' ' + l.itemID, l.inpatient, l.outpatient, l.cash);
}
void xrayLink(Month& m, bool move) {
  hospital::RevenueLink l = revenueLinkOf(m, QStringLiteral("XR"), QString());
  l.inpatient = keptOr(m, move && m.chance(70), l.inpatient, kXrayRevenue);
  l.outpatient = keptOr(m, move && m.chance(70), l.outpatient, kXrayRevenue);
  l.cash = keptOr(m, move && m.chance(50), l.cash, kXrayRevenue);
  m.step += revenueLinkText(l);
  hospital::saveRevenueCodeLink(m.c(), l);
}
void xrayItemLink(Month& m, bool move) {
  // An exam the month charges given a row of its own (its readers' share
  // left to its code's), or its row saved again.
  const QString item = kExams[m.between(0, 1)];
  hospital::RevenueLink l = revenueLinkOf(m, QStringLiteral("XR"), item);
  const hospital::RevenueLink code = revenueLinkOf(m, QStringLiteral("XR"), QString());
  if (l.inpatient.isEmpty()) l = {QStringLiteral("XR"), item, code.inpatient, code.outpatient, code.cash, code.dept, {}, {}};
  l.inpatient = keptOr(m, move, l.inpatient, kXrayRevenue);
  l.outpatient = keptOr(m, move, l.outpatient, kXrayRevenue);
  m.step += revenueLinkText(l);
  hospital::saveRevenueItemLink(m.c(), l);
}
void revenueLinks(Month& m, bool moveOne) {
  const int moved = moveOne ? m.between(0, 3) : -1;
  xrayLink(m, moved == 0);
  xrayItemLink(m, moved == 1);
  hospital::RevenueLink pharmacy = revenueLinkOf(m, QStringLiteral("PH"), QString());
  pharmacy.cash = keptOr(m, moved == 2, pharmacy.cash, {QStringLiteral("4020"), QStringLiteral("4080")});
  m.step += revenueLinkText(pharmacy);
  hospital::saveRevenueCodeLink(m.c(), pharmacy);
  const hospital::RevenueLink doctors = revenueLinkOf(m, QStringLiteral("MD"), QString());
  m.step += revenueLinkText(doctors);
  hospital::saveRevenueCodeLink(m.c(), doctors);
  const QString income = keptOr(m, moved == 3,
                                m.c().Scalar(QStringLiteral("SELECT COALESCE(GLCode, '') FROM BUILD_FILE.tbCoRevenueCode "
                                                            "WHERE RevenueID = 'XR'"))
                                    .toString()
                                    .trimmed(),
                                kXrayRevenue);
  const QString item = kExams[m.between(0, 1)];
  m.step += QStringLiteral(" XR income %1, %2 income %1;").arg(income, item);
  hospital::saveCodeIncome(m.c(), QStringLiteral("XR"), income);
  hospital::saveItemIncome(m.c(), QStringLiteral("XR"), item, income);
  // The upload's incomplete list: a code without an account linked there.
  const QString missing = m.chance(50) ? QStringLiteral("VC") : QStringLiteral("PT");
  m.step += QStringLiteral(" %1's missing accounts 4590").arg(missing);
  m.c().Call(QStringLiteral("sp_Update_Revenue_Codes_Link"),
             {missing, QString(), QStringLiteral("4590"), accountName(m, QStringLiteral("4590")), QVariant(), QVariant(),
              QVariant(), 0, QString()});
}
void revenueLinksGoneOver(Month& m) {
  m.is(QStringLiteral("the revenue links saved:"));
  revenueLinks(m, m.chance(60));
}

// The payroll's links: a payroll code's account (the earnings among the
// salary accounts), a payroll department's cost center, a payable name.
void payrollCodeLink(Month& m, bool move) {
  // The month's payroll is of BASIC, SSS and WTAX; the earnings move.
  const QString code = move ? drawn(m, {QStringLiteral("BASIC"), QStringLiteral("BASIC"), QStringLiteral("OT")})
                            : drawn(m, {QStringLiteral("BASIC"), QStringLiteral("OT"), QStringLiteral("WTAX"), QStringLiteral("SSS")});
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT pDescription, aCode, COALESCE(Subsidiary, 0), "
                                                             "COALESCE(DefaultDept, '') FROM Payroll_Codes_Link WHERE "
                                                             "ppCode = ?"),
                                              {code});
  if (r.Eof()) return;
  hospital::PayrollCodeLink l;
  l.code = code;
  l.description = r.Text(0);
  l.rule = r.Int(2);
  l.department = r.Text(3).trimmed();
  const QString now = r.Text(1).trimmed();
  l.account = keptOr(m, move && l.rule == 1, now, {QStringLiteral("6010"), QStringLiteral("6030")});
  l.accountName = accountName(m, l.account);
  m.step += QStringLiteral(" payroll code %1 on %2;").arg(code, l.account);
  hospital::savePayrollCodeLinks(m.c(), {l});
}
void payrollDepartmentLink(Month& m, bool move) {
  const QString dept = m.chance(50) ? QStringLiteral("D02") : QStringLiteral("D03");
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT d.PDept, COALESCE(l.aCode, '') FROM "
                                                             "PAYROLL.tbPayrollDept d LEFT JOIN Payroll_Dept_Link l ON "
                                                             "l.pdCode = d.pdCode WHERE d.pdCode = ?"),
                                              {dept});
  const QString center = keptOr(m, move, r.Text(1).trimmed(), kCostCenters);
  m.step += QStringLiteral(" payroll department %1 on %2;").arg(dept, center);
  hospital::saveDepartmentLinks(
      m.c(), {{dept, r.Text(0),
               center, m.c().Scalar(QStringLiteral("SELECT Description FROM CSTCTR WHERE CstCtr = ?"), {center}).toString()}});
}
void payableName(Month& m) {
  QList<hospital::PayableName> loaded;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT PPNameCode, PPDescription FROM payroll_payableName ORDER BY "
                                                   "PPNameCode"));
       !r.Eof(); r.MoveNext())
    loaded << hospital::PayableName{r.Text(0).trimmed(), r.Text(1)};
  if (loaded.isEmpty()) return;
  QList<hospital::PayableName> now = loaded;
  hospital::PayableName& renamed = now[m.between(0, int(now.size()) - 1)];
  const QString mark = QStringLiteral(" - PAYROLL");
  renamed.description = renamed.description.endsWith(mark) ? renamed.description.chopped(mark.size())
                                                           : renamed.description + mark;
  m.step += QStringLiteral(" payable name %1 \"%2\";").arg(renamed.code, renamed.description);
  hospital::savePayableNames(m.c(), hospital::payableNameChanges(loaded, now));
}

// The other code links of the hospital: a business class's, a company's
// and a card's receivable, an AR code's debit account, a charge-slip
// suffix's cost center, a petty-cash fund's output tax.
void businessClassLink(Month& m, bool move) {
  const auto k = m.oneOf(QStringLiteral("SELECT b.Code, b.Description, COALESCE(l.ACode, '') FROM BUILD_FILE.tbCoBusinessClass "
                                        "b LEFT JOIN tbVUNO_Acct_CodeLink l ON l.PCode = b.Code WHERE b.Code IN ('HMO', "
                                        "'CORP', 'GOVT', 'SC') ORDER BY b.Code"));
  if (!k) return;
  const QString account = keptOr(m, move || k->at(2).toString().trimmed().isEmpty(), k->at(2).toString().trimmed(), kReceivables);
  m.step += QStringLiteral(" business class %1 on %2;").arg(k->at(0).toString().trimmed(), account);
  hospital::saveBusinessClassLink(m.c(), k->at(0).toString().trimmed(), k->at(1).toString(), account);
}
void arCodeLink(Month& m, bool move) {
  const auto k = m.oneOf(QStringLiteral("SELECT ARCode, ARDescription, DebitCode, CreditCode, COALESCE(Income, '') FROM "
                                        "BUILD_FILE.tbCoARCode WHERE ARCode IN ('COMP', 'HMO', 'PHIC') ORDER BY ARCode"));
  if (!k) return;
  const hospital::ARCodeEntry e{k->at(0).toString().trimmed(), k->at(1).toString(),
                                keptOr(m, move, k->at(2).toString().trimmed(), kReceivables),
                                k->at(3).toString().trimmed(), k->at(4).toString().trimmed()};
  m.step += QStringLiteral(" AR code %1 debit %2;").arg(e.code, e.debit);
  hospital::saveARCode(m.c(), e, false);
}
void companyLink(Month& m, bool move) {
  // Mostly the company the month's discharges bill.
  const QString company = m.chance(60) ? QStringLiteral("C001") : QStringLiteral("C00%1").arg(m.between(2, 9));
  const QString now = m.c().Scalar(QStringLiteral("SELECT COALESCE(ARGL, '') FROM BUILD_FILE.tbCoCompany WHERE AccountNum = ?"),
                                   {company})
                          .toString()
                          .trimmed();
  const QString account = keptOr(m, move || now.isEmpty(), now, kReceivables);
  m.step += QStringLiteral(" company %1 on %2;").arg(company, account);
  hospital::saveCompanyReceivable(m.c(), company, account);
}
void hospitalCodeLinks(Month& m, bool moveOne) {
  const int moved = moveOne ? m.between(0, 7) : -1;
  payrollCodeLink(m, moved == 0);
  payrollDepartmentLink(m, moved == 1);
  payableName(m);
  businessClassLink(m, moved == 2);
  arCodeLink(m, moved == 3);
  companyLink(m, moved == 4);
  const QString card = drawn(m, {QStringLiteral("VISA"), QStringLiteral("MC"), QStringLiteral("JCB")});
  const QString cardAccount = keptOr(
      m, moved == 5,
      m.c().Scalar(QStringLiteral("SELECT COALESCE(GLCode, '') FROM CardLink WHERE CardID = ?"), {card}).toString().trimmed(),
      kReceivables);
  m.step += QStringLiteral(" card %1 on %2;").arg(card, cardAccount);
  hospital::saveCardLink(m.c(), card, cardAccount);
  const QString suffix = drawn(m, {QStringLiteral("L"), QStringLiteral("X"), QStringLiteral("N2"), QStringLiteral("N3")});
  const QString center = keptOr(m, moved == 6,
                                m.c().Scalar(QStringLiteral("SELECT CstCtr FROM BUILD_FILE.tbCoChargeSlipSuffix WHERE "
                                                            "Suffix = ?"),
                                             {suffix})
                                    .toString()
                                    .trimmed(),
                                kCostCenters);
  m.step += QStringLiteral(" suffix %1 on %2;").arg(suffix, center);
  hospital::saveSuffixCostCenter(m.c(), suffix, center);
  const auto fund = m.oneOf(QStringLiteral("SELECT Code, Description FROM PC_FundCodes WHERE Code IN ('1', '2', '9') ORDER BY Code"));
  if (!fund) return;
  m.step += QStringLiteral(" petty-cash fund %1 on 2030").arg(fund->at(0).toString().trimmed());
  hospital::savePettyCashFund(m.c(), {fund->at(0).toString().trimmed(), fund->at(1).toString(), QStringLiteral("2030")});
}
void hospitalCodeLinksGoneOver(Month& m) {
  m.is(QStringLiteral("the hospital's code links saved:"));
  hospitalCodeLinks(m, m.chance(60));
}

// The inventory's links: a classification's accounts (its stock kept on
// an inventory account the rules count, its expense and cost accounts among
// theirs), a location's cost center, a pair of the matrix the month does
// not issue from added, saved again or taken off, the fixed-asset
// categories' accounts and a department's cost center.
void classificationLink(Month& m, bool move) {
  const QString id = drawn(m, {QStringLiteral("MED"), QStringLiteral("SUP"), QStringLiteral("REA"), QStringLiteral("OFS")});
  const db::Recordset r = m.c().OpenRecordset(
      QStringLiteral("SELECT c.ItemClassificationName, COALESCE(l.PurchaseCode, ''), COALESCE(l.RetailCode, ''), "
                     "COALESCE(l.ExpenseCode, ''), COALESCE(l.CostCode, ''), COALESCE(l.RowVersion, 0) FROM "
                     "INVENTORY.tbInvClassification c LEFT JOIN tbinvclass_Link l ON l.ClassID = c.ItemClassificationID "
                     "WHERE c.ItemClassificationID = ?"),
      {id});
  if (r.Eof()) return;
  const bool issued = id != QLatin1String("OFS");
  links::ClassificationLink l;
  l.classID = id;
  l.description = r.Text(0);
  l.purchase = keptOr(m, move && issued && m.chance(50), r.Text(1).trimmed(),
                      {QStringLiteral("1050"), QStringLiteral("1051"), QStringLiteral("1052")});
  l.retail = r.Text(2).trimmed();
  l.expense = keptOr(m, move && !r.Text(3).trimmed().isEmpty(), r.Text(3).trimmed(),
                     {QStringLiteral("6310"), QStringLiteral("5020"), QStringLiteral("5030")});
  l.cost = keptOr(m, move && !r.Text(4).trimmed().isEmpty(), r.Text(4).trimmed(),
                  {QStringLiteral("5010"), QStringLiteral("5020"), QStringLiteral("5040")});
  l.rowVersion = r.Value(5).toLongLong();
  m.step += QStringLiteral(" classification %1 %2/%3/%4/%5;").arg(id, l.purchase, l.retail, l.expense, l.cost);
  links::saveClassificationLink(m.c(), l);
}
void locationLink(Month& m, bool move) {
  const QString location = drawn(m, {QStringLiteral("PHA"), QStringLiteral("CSR"), QStringLiteral("LAB"), QStringLiteral("RAD")});
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(CSTCTR, ''), RowVersion FROM CSTCTRLOCATION "
                                                             "WHERE LocationID = ?"),
                                              {location});
  const QString center = keptOr(m, move, r.Eof() ? location : r.Text(0).trimmed(), {location, QStringLiteral("ADM")});
  m.step += QStringLiteral(" location %1 on %2;").arg(location, center);
  // The window shows the cost center alone and sends Null for the accounts.
  m.c().Call(QStringLiteral("sp_Update_CSTCTRLOC"), {location, center, QVariant(), QVariant(), QVariant(), QVariant(),
                                                     QVariant(), QVariant(), QVariant(), r.Eof() ? 0 : r.Value(1).toLongLong()});
}
void classLocationPair(Month& m) {
  const db::Params pair{QStringLiteral("RAD"), QStringLiteral("OFS")};
  const auto version = [&] {
    return m.c().Scalar(QStringLiteral("SELECT RowVersion FROM tbInvClassLocation_Link WHERE LocationID = ? AND "
                                       "ItemClassificationID = ?"),
                        pair);
  };
  if (!version().isValid() || m.chance(30)) {
    const QString expense = drawn(m, {QStringLiteral("6310"), QStringLiteral("5040")});
    m.step += QStringLiteral(" the pair RAD/OFS on 1054/%1;").arg(expense);
    m.c().Call(QStringLiteral("sp_Insert_InvClassLocation"), {QStringLiteral("RAD"), QStringLiteral("OFS"),
                                                              QStringLiteral("1054"), QString(), expense, QString(),
                                                              version().isValid() ? version().toLongLong() : 0});
    if (m.chance(60)) return;
  }
  m.step += QStringLiteral(" the pair RAD/OFS taken off;");
  m.c().Call(QStringLiteral("sp_Delete_InvClassLocation"), {QStringLiteral("RAD"), QStringLiteral("OFS"), version()});
}
void assetLinks(Month& m, bool move) {
  for (const bool major : {false, true}) {
    const QString table = major ? QStringLiteral("FAMajorCategoryLink") : QStringLiteral("FACategoryLink");
    const auto k = m.oneOf(QStringLiteral("SELECT CategoryID, COALESCE(PurchaseCode, ''), COALESCE(AccDepCode, ''), RowVersion "
                                          "FROM %1 WHERE CategoryID IN ('C01', 'C02', 'M01', 'M02') ORDER BY CategoryID")
                               .arg(table));
    if (!k) continue;
    const QString purchase = keptOr(m, move, k->at(1).toString().trimmed(), {QStringLiteral("1072"), QStringLiteral("1073")});
    m.step += QStringLiteral(" %1 %2 on %3;").arg(major ? QStringLiteral("major category") : QStringLiteral("category"),
                                                 k->at(0).toString().trimmed(), purchase);
    m.c().Call(major ? QStringLiteral("sp_Update_FAMajorCategoryLink") : QStringLiteral("sp_Update_FACategoryLink"),
               {k->at(0).toString().trimmed(), purchase, k->at(2).toString().trimmed(), k->at(3).toLongLong()});
  }
  const auto d = m.oneOf(QStringLiteral("SELECT DeptID, CstCtr, RowVersion FROM FADepartmentCstCtr WHERE DeptID IN ('D01', "
                                        "'D02') ORDER BY DeptID"));
  if (!d) return;
  const QString center = keptOr(m, move, d->at(1).toString().trimmed(), kCostCenters);
  m.step += QStringLiteral(" asset department %1 on %2").arg(d->at(0).toString().trimmed(), center);
  m.c().Call(QStringLiteral("sp_Update_FADepartmentCstCtr"), {d->at(0).toString().trimmed(), center, d->at(2).toLongLong()});
}
void inventoryLinks(Month& m, bool moveOne) {
  const int moved = moveOne ? m.between(0, 2) : -1;
  classificationLink(m, moved == 0);
  locationLink(m, moved == 1);
  classLocationPair(m);
  assetLinks(m, moved == 2);
}
void inventoryLinksGoneOver(Month& m) {
  m.is(QStringLiteral("the inventory's links saved:"));
  inventoryLinks(m, m.chance(60));
}

// A day retrieved ("Retrieve Data"), a link its lines are booked by moved
// to another account or cost center, then the day the window holds put to
// the book ("Post to Book"): Daily Charges and the X-rays' revenue, the
// discharges and a company's receivable, the issuances and a
// classification or a location, the payroll and a payroll code or
// department. The day books what it held when retrieved.
void linkMovedBeforePost(Month& m) {
  const int pick = m.between(0, 6);  // 0: Daily Charges, else another kind (19 is staged with it)
  const int kind = pick == 0 ? 1 : kOtherKinds[pick].kind;
  QDate d;
  Currency figure;
  if (kind == 1) {
    d = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
    if (const auto c = m.oneOf(QStringLiteral("SELECT DISTINCT ChargeDate FROM BILLING.tbCharges WHERE IDNum LIKE 'R%' AND "
                                              "ChargeDate >= ? AND ChargeDate <= ? ORDER BY 1"),
                               {m.first, m.today});
        c && m.chance(85))
      d = c->at(0).toDate();
    figure = dayFigure(m, kOtherKinds[0], d);
  } else {
    d = dayOfKind(m, kOtherKinds[pick]);
    figure = dayFigure(m, kOtherKinds[pick], d);
  }
  m.is(QStringLiteral("retrieve %1 of %2, then").arg(day(d), kind == 1 ? QStringLiteral("Daily Charges") : kindName(kind)));
  hospital::upload::extractUploadDay(m.c(), kind, d, QStringLiteral("1"), kUser);
  if (kind != 1) m.retrieved[kind] = {d, figure};
  switch (kind) {
    case 1:
      if (m.chance(70)) xrayLink(m, true);
      else xrayItemLink(m, true);
      break;
    case 2:
      companyLink(m, true);
      break;
    case 10:
      if (m.chance(60)) payrollCodeLink(m, true);
      else payrollDepartmentLink(m, true);
      break;
    default:
      if (m.chance(70)) classificationLink(m, true);
      else locationLink(m, true);
  }
  m.step += QStringLiteral(" then put to the book");
  const auto posted = hospital::upload::postUploadDay(m.c(), {kind, d, QStringLiteral("1"), kUser, false});
  m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  if (kind == 1) m.charged[d] = figure;
  else m.booked[bookedKey(kind, d)] = figure;
}

// ---------------------------------------------------------------- checks undone and closed years

// A live check a document stands voided (JV) or staled (AP) by, in the
// book named or either: CheckID, CheckNo, the book, the document, GLBank.
std::optional<db::Row> adjustedCheck(Month& m, const QString& book = QString()) {
  return m.oneOf(QStringLiteral("SELECT CheckID, CheckNo, AdjustBook, Batch, GLBank FROM CHECKS WHERE Cancelled = 0 AND "
                                "Date_Adjusted IS NOT NULL AND COALESCE(Batch, '') <> '' AND AdjustBook LIKE ? "
                                "ORDER BY CheckID"),
                 {book.isEmpty() ? QStringLiteral("%") : book});
}

// The JV window's entry of a stored batch, as it loads it.
books::journal::BatchEntry storedBatch(Month& m, const QString& batch) {
  books::journal::BatchEntry e;
  const db::Recordset h = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchDate, h.RowVersion, h.BatchType, h.Particular, "
                                                           "p.PrintJVBatch, p.JVYear, p.JVMonth, p.JVSeries FROM JV h "
                                                           "LEFT JOIN JV2 p ON p.Batch = h.Batch WHERE h.Batch = ?"),
                                            {batch});
  if (h.Eof()) return e;
  e.book = QStringLiteral("JV");
  e.batch = batch;
  e.batchDate = h.Date(0);
  e.rowVersion = h.Value(1).toLongLong();
  e.batchType = h.Text(2).trimmed();
  e.particular = h.Text(3);
  e.display = h.Text(4).trimmed().isEmpty() ? batch : h.Text(4).trimmed();
  e.printed = h.Text(4).trimmed();
  e.year = h.Text(5).trimmed();
  e.month = h.Text(6).trimmed();
  e.series = h.Text(7).trimmed();
  e.userCode = kUser;
  const QString payables = m.c().Scalar(QStringLiteral("SELECT APAcct FROM SYS")).toString().trimmed();
  for (auto r = m.c().Call(QStringLiteral("sp_Load_BatchDT"), {QStringLiteral("JV"), batch}); !r.Eof(); r.MoveNext()) {
    database::BatchLine l;
    l.code = r.Text(QStringLiteral("Code")).trimmed();
    l.dept = r.Text(QStringLiteral("Dept")).trimmed();
    l.description = r.Text(QStringLiteral("Description"));
    l.debit = r.Money(QStringLiteral("Debit"));
    l.credit = r.Money(QStringLiteral("Credit"));
    l.subCode = r.Text(QStringLiteral("SubCode")).trimmed();
    l.isPayables = l.code.compare(payables, Qt::CaseInsensitive) == 0;
    const QString voucher = r.Text(QStringLiteral("Voucher")).trimmed();
    l.voucher = voucher.compare(QStringLiteral("JV") + batch, Qt::CaseInsensitive) == 0 ? QString() : voucher;
    e.lines << l;
  }
  return e;
}

// The document a check stands voided or staled by cancelled from its own
// book: the batch in the JV window, the voucher in AP Voucher Cancellation.
void cancelAdjustingDocument(Month& m) {
  const auto k = adjustedCheck(m);
  if (!k) return;
  const QString check = k->at(1).toString().trimmed(), book = k->at(2).toString().trimmed(),
                document = k->at(3).toString().trimmed();
  if (book == QLatin1String("AP")) {
    m.is(QStringLiteral("cancel voucher %1, which staled check %2").arg(document, check));
    m.c().Call(QStringLiteral("sp_APVCancel"), {document, kUser});
    return;
  }
  const books::journal::BatchEntry e = storedBatch(m, document);
  if (e.batch.isEmpty()) return;
  m.is(QStringLiteral("cancel batch %1, which voided check %2").arg(e.display, check));
  books::journal::removeBatch(m.c(), e);
}

// The batch a check stands voided by saved again in the JV window: with
// part of its bank line moved to an expense, or with only a reclass added.
void saveVoidingBatchAgain(Month& m) {
  const auto k = adjustedCheck(m, QStringLiteral("JV"));
  if (!k) return;
  books::journal::BatchEntry e = storedBatch(m, k->at(3).toString().trimmed());
  if (e.batch.isEmpty()) return;
  const QString bank = k->at(4).toString().trimmed();
  QString what;
  if (m.chance(50)) {
    for (database::BatchLine& l : e.lines)
      if (l.code == bank && l.debit > Currency()) {
        const Currency moved = m.partOf(l.debit);
        l.debit -= moved;
        e.lines << database::BatchLine{QStringLiteral("6410"), QString(), QStringLiteral("Charges"), moved, {}, QString(),
                                       false, QString()};
        what = QStringLiteral("%1 of its bank line moved to 6410").arg(text(moved));
        break;
      }
  }
  if (what.isEmpty()) {
    const Currency amount = m.amount(2000);
    e.lines << database::BatchLine{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Reclass"), amount, {},
                                   QString(), false, QString()}
            << database::BatchLine{QStringLiteral("6410"), QString(), QStringLiteral("Reclass"), {}, amount, QString(),
                                   false, QString()};
    what = QStringLiteral("a reclass of %1 added").arg(text(amount));
  }
  m.is(QStringLiteral("save batch %1, which voided check %2, again: %3").arg(e.display, k->at(1).toString().trimmed(), what));
  books::journal::saveBatch(m.c(), e);
}

// A check voided by a JV batch the clerk entered first (reversing its
// check voucher's lines), linked to it in the void window.
void voidByLinkedBatch(Month& m) {
  QString condition = QLatin1String(spare("void-on-account") ? kNothingOnAccount : "k.Date_Cleared IS NULL");
  const auto k = someCheck(m, qPrintable(condition));
  if (!k) return;
  const QString cv = m.c().Scalar(QStringLiteral("SELECT CVNo FROM CHECKS WHERE CheckID = ?"), {k->at(0)}).toString().trimmed();
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = std::max(k->at(2).toDate(), m.someDay());
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Reversal of check %1").arg(k->at(1).toString().trimmed());
  b.userCode = kUser;
  b.lines = disbursements::voidLines(m.c(), cv);
  // At times the clerk links a batch that does not reverse the check: part
  // of it, a bank charge, or a batch of another day.
  QString off;
  const db::Recordset check =
      m.c().OpenRecordset(QStringLiteral("SELECT GLBank, Amount FROM CHECKS WHERE CheckID = ?"), {k->at(0)});
  const QString bank = check.Text(0).trimmed();
  switch (m.chance(30) ? m.between(0, 2) : -1) {
    case 0: {
      const Currency part = m.partOf(check.Money(1));
      b.lines = {{bank, QString(), QStringLiteral("Part reversed"), part, {}, QString(), false, QString()},
                 {QStringLiteral("6790"), QString(), QStringLiteral("Part reversed"), {}, part, QString(), false, QString()}};
      off = QStringLiteral(" (of %1 only)").arg(text(part));
      break;
    }
    case 1:
      b.lines = {{QStringLiteral("6790"), QString(), QStringLiteral("Bank charge"), Currency(300), {}, QString(), false, QString()},
                 {bank, QString(), QStringLiteral("Bank charge"), {}, Currency(300), QString(), false, QString()}};
      off = QStringLiteral(" (a bank charge)");
      break;
    case 2:
      b.batchDate = m.last;
      off = QStringLiteral(" (dated at the month's end)");
      break;
    default:
      break;
  }
  m.is(QStringLiteral("JV batch dated %1 reversing check %2%3, linked as its void")
           .arg(day(b.batchDate), k->at(1).toString(), off));
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  try {
    disbursements::voidCheck(m.c(), {k->at(0).toLongLong(), b.batchDate, QString(), kUser, batch});
  } catch (const disbursements::CheckAdjustRefusal&) {
    // Not linked: the clerk cancels the batch entered for it.
    b.batch = batch;
    b.display = batch;
    b.rowVersion = m.c().Scalar(QStringLiteral("SELECT RowVersion FROM JV WHERE Batch = ?"), {batch}).toLongLong();
    books::journal::removeBatch(m.c(), b);
    throw;
  }
}

// "Unvoid Checks": the bank's checks already voided or staled, one of them
// voided, staled, released or cleared again, or its void or stale taken
// back ("&Unvoid").
void adjustedCheckAgain(Month& m) {
  const int bank = m.between(1, 2);
  struct Listed {
    qint64 id;
    QString check, document;
  };
  QList<Listed> listed;
  for (auto r = m.c().Call(QStringLiteral("sp_GetOutCheck"),
                         {QString(), QString(), QStringLiteral("6"), QString(), QString::number(bank)});
       !r.Eof(); r.MoveNext())
    listed << Listed{r.Value(QStringLiteral("CheckID")).toLongLong(), r.Text(QStringLiteral("CheckNo")).trimmed(),
                     r.Text(QStringLiteral("Batch")).trimmed()};
  if (listed.isEmpty()) return;
  const auto [id, check, document] = listed[m.between(0, int(listed.size()) - 1)];
  switch (m.between(0, 4)) {
    case 4:
      m.is(QStringLiteral("take back the void or stale of check %1 (%2)").arg(check, document));
      disbursements::takeBackAdjustment(m.c(), {id, document, kUser});
      break;
    case 0:
      m.is(QStringLiteral("void check %1 again from the list of adjusted checks").arg(check));
      disbursements::voidCheck(m.c(), {id, m.today, QStringLiteral("Void"), kUser, QString()});
      break;
    case 1:
      m.is(QStringLiteral("stale check %1 again from the list of adjusted checks").arg(check));
      disbursements::staleCheck(m.c(), {id, m.today, QStringLiteral("Stale"), m.payee(), kUser});
      break;
    case 2:
      m.is(QStringLiteral("release check %1, adjusted").arg(check));
      disbursements::releaseCheck(m.c(), id, {QStringLiteral("OR-%1").arg(m.serial()), m.today, QStringLiteral("Payee")});
      break;
    default:
      m.is(QStringLiteral("clear check %1, adjusted, on %2").arg(check, day(m.today)));
      try {
        bank::clearCheck(m.c(), id, m.today, QVariant());
      } catch (const AppError& e) {
        throw Refused{e.description()};
      }
  }
}

// A manual check (written by hand) entered for a day of the month, or one
// cleared, or unreleased in the release window.
void manualCheck(Month& m) {
  const int bank = m.between(1, 2);
  const auto k = m.oneOf(QStringLiteral("SELECT CheckID, CheckNo, ChkDate FROM CHECKS WHERE BankID = ? AND COALESCE(CVNo, '') "
                                        "= '' AND Cancelled = 0 AND Date_Cleared IS NULL AND ChkDate >= ? ORDER BY CheckID"),
                         {bank, m.first});
  if (!k || m.chance(40)) {
    bank::ManualCheck e{bank, bankAccount(m, bank), nextCheckNo(m, bank), QStringLiteral("HAND-WRITTEN PAYEE"), m.amount(5000),
                        m.someDay(), kUser};
    m.is(QStringLiteral("manual check %1 of bank %2 dated %3: %4").arg(e.checkNo).arg(bank).arg(day(e.date), text(e.amount)));
    try {
      bank::saveManualCheck(m.c(), e, true);
    } catch (const AppError& x) {
      throw Refused{x.description()};
    }
    return;
  }
  const qint64 id = k->at(0).toLongLong();
  const QString check = k->at(1).toString().trimmed();
  if (m.chance(50)) {
    const QDate on = std::max(k->at(2).toDate(), m.someDay());
    m.is(QStringLiteral("clear manual check %1 on %2").arg(check, day(on)));
    try {
      bank::clearCheck(m.c(), id, on, QVariant());
    } catch (const AppError& x) {
      throw Refused{x.description()};
    }
    return;
  }
  // The release window shows the receipt on file and saves none.
  disbursements::CheckReceipt shown;
  if (const auto r = m.oneOf(QStringLiteral("SELECT o.ORNo, o.ORDate, o.Receivedby FROM CheckOR o JOIN CHECKS k ON "
                                            "o.CVNo = COALESCE(k.CVNo, '') AND o.CheckNo = k.CheckNo AND o.BankID = k.BankID "
                                            "WHERE k.CheckID = ?"),
                             {id}))
    shown = {r->at(0).toString().trimmed(), r->at(1).toDate(), r->at(2).toString().trimmed()};
  m.is(QStringLiteral("unrelease manual check %1").arg(check));
  disbursements::releaseCheck(m.c(), id, {}, shown);
}

// A month of a year whose year-end close has run, opened again in a book
// (the year closed first when it is not), a document entered or changed
// there, and the month closed again; at times the year-end close and the
// next year's forwarding run again after it.
void closeBookOf(Month& m, const QString& period, const QString& book) {
  if (book == QLatin1String("AP")) m.c().Call(QStringLiteral("sp_PostAPtoGL"), {period, kUser});
  else if (book == QLatin1String("CD")) m.c().Call(QStringLiteral("sp_PostCDBtoGL"), {period, kUser});
  else m.c().Call(QStringLiteral("sp_PostGLtoGL"), {period, book, kUser});
}
void reopenClosedYear(Month& m) {
  const QDate month = m.first.addMonths(-m.between(1, 2));
  const QString year = QString::number(m.yearOf(month)), next = QString::number(m.yearOf(month) + 1);
  const QString period = dates::period(month);
  const QString book = QStringList{"AP", "JV", "JV", "CD", "CR"}[m.between(0, 4)];
  const QDate on = month.addDays(m.between(0, month.daysInMonth() - 1));
  QStringList done;
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM YearEndState WHERE Year = ?"), {year}).isValid()) {
    m.c().Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning});
    done << QStringLiteral("year-end close of %1 run").arg(year);
  }
  m.is(QStringLiteral("open %1 again in the %2 book").arg(period, book));
  if (!done.isEmpty()) m.step.prepend(done.takeFirst() + QStringLiteral("; "));
  m.c().Call(QStringLiteral("sp_UnpostBook"), {period, book, kUser});
  // What the accountant came for.
  QString refused;
  try {
    if (book == QLatin1String("JV") && m.chance(80)) {
      books::journal::BatchEntry b;
      const auto earlier = m.oneOf(QStringLiteral("SELECT Batch FROM JV WHERE Cancelled = 0 AND Period = ? AND Particular = "
                                                  "'Accrual of the year' ORDER BY Batch"),
                                   {period});
      if (earlier && m.chance(50)) b = storedBatch(m, earlier->at(0).toString());
      const Currency amount = m.amount(20000);
      b.book = QStringLiteral("JV");
      b.batchDate = earlier && !b.batch.isEmpty() ? b.batchDate : on;
      b.batchType = QStringLiteral("JV");
      b.particular = QStringLiteral("Accrual of the year");
      b.userCode = kUser;
      b.lines = {{QStringLiteral("6410"), QString(), QStringLiteral("Accrued repairs"), amount, {}, QString(), false, QString()},
                 {QStringLiteral("2040"), QString(), QStringLiteral("Accrued repairs"), {}, amount, QString(), false, QString()}};
      done << (b.batch.isEmpty() ? QStringLiteral("accrual of %1 dated %2").arg(text(amount), day(b.batchDate))
                                 : QStringLiteral("accrual %1 saved again at %2").arg(b.display, text(amount)));
      books::journal::saveBatch(m.c(), b);
    } else if (book == QLatin1String("AP") && m.chance(80)) {
      payables::VoucherEntry e;
      e.voucherDate = on;
      e.vendorID = m.payee();
      e.payee = m.payeeName(e.vendorID);
      e.particular = QStringLiteral("Repairs of the year");
      e.amount = m.amount(20000);
      e.terms = 1;
      e.dueDate = on;
      e.apType = 8;
      e.userCode = kUser;
      e.account = QStringLiteral("2020");
      e.payablesCredit = e.amount;
      e.lines << payables::VoucherAccountLine{QStringLiteral("6410"), QString(), QStringLiteral("Repairs"), e.amount, {}};
      done << QStringLiteral("voucher of %1 dated %2: %3").arg(e.vendorID, day(on), text(e.amount));
      done.last() += QStringLiteral(" = ") + payables::saveVoucher(m.c(), e).voucher;
    }
  } catch (const payables::VoucherRefusal& r) {
    refused = r.text;
  } catch (const books::journal::BatchRefusal& r) {
    refused = r.text;
  }
  if (!refused.isEmpty()) done.last() += QStringLiteral(" (refused: %1)").arg(refused);
  if (m.chance(85)) {
    closeBookOf(m, period, book);
    done << QStringLiteral("closed again");
    if (!database::yearEndChangedAfter(m.c(), period).isEmpty()) done.last() += QStringLiteral(" (the close told stale)");
    if (m.chance(40)) {
      m.c().Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning});
      done << QStringLiteral("year-end close run again");
      if (m.chance(50)) {
        m.c().Call(QStringLiteral("sp_PostForwardedBal"), {next});
        done << QStringLiteral("%1 forwarded").arg(next);
      }
    }
  }
  if (!done.isEmpty()) m.step += QStringLiteral(": ") + done.join(QStringLiteral(", "));
}

// A line found late for the year before the first year kept (its opening
// entered as beginning balances): a journal voucher dated in that year,
// its month closed, and the year-end close and the forwarding run again as
// the README says.
void lateLineBeforeFirstYear(Month& m) {
  const QVariant first = m.c().Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = '' AND (Debit <> 0 OR "
                                                     "Credit <> 0)"));
  if (!first.isValid() || first.isNull()) return;
  // Once the month's reconciliation is saved, such a line changes the
  // month's balance under it without a word (a finding not mended yet).
  if (spare("late-line-under-reconciliation") && (Month::clerk || monthClosedIn(m, "JV"))) return;
  const int year = first.toInt() - 1;
  const QDate month = m.yearStart(year).addMonths(m.between(1, 12) - 1);
  if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM PERIODS WHERE Period = ?"), {dates::period(month)}).isValid()) return;
  const Currency amount = m.amount(2000);
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = month.addDays(m.between(0, month.daysInMonth() - 1));
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Found late");
  b.userCode = kUser;
  b.lines = {{QStringLiteral("6150"), QString(), QStringLiteral("Found late"), amount, {}, QString(), false, QString()},
             {QStringLiteral("1021"), QString(), QStringLiteral("Found late"), {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("a journal voucher of %1 dated %2 %3, before the first year kept")
           .arg(text(amount), day(b.batchDate), QString::number(year)));
  const QString period = dates::period(month);
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = 'JV' AND Period = ?"), {period}).isValid())
    m.c().Call(QStringLiteral("sp_UnpostBook"), {period, QStringLiteral("JV"), kUser});
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
  closeBookOf(m, period, QStringLiteral("JV"));
  const QString next = QString::number(year + 1);
  m.c().Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning});
  m.c().Call(QStringLiteral("sp_PostForwardedBal"), {next});
  m.step += QStringLiteral(", closed, the year-end close of %1 and the forwarding to %2 run").arg(year).arg(next);
}

// The master files the closed years rest on changed as the set-up windows
// change them: an account with lines put in a group of another type (or of
// its own), a fiscal year added or its dates moved.
void accountRegrouped(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT a.Code, a.Description, COALESCE(a.BudgetClassID, ''), COALESCE(a.Mast_Dept, ''), "
                                        "a.Type, COALESCE(a.Subsidiary, 0), COALESCE(a.DefaultDept, ''), COALESCE(a.VendorID, "
                                        "''), COALESCE(a.GLGroup, '') FROM ACCTCODE a WHERE a.Code IN ('2040', '2032', '6410', "
                                        "'6150', '1050') ORDER BY a.Code"));
  if (!a) return;
  const bool sameSide = m.chance(50);
  const QString type = a->at(4).toString().trimmed().toUpper();
  const bool sheet = type == QLatin1String("AS") || type == QLatin1String("LI") || type == QLatin1String("EQ");
  const auto g = m.oneOf(QStringLiteral("SELECT GLGroup, Type FROM GLGROUP WHERE Type IN %1 AND GLGroup <> ? ORDER BY GLGroup")
                             .arg(sheet == sameSide ? QStringLiteral("('AS', 'LI', 'EQ')") : QStringLiteral("('IN', 'EX')")),
                         {a->at(8)});
  if (!g) return;
  masters::AccountEntry e;
  e.isNew = false;
  e.code = a->at(0).toString().trimmed();
  e.description = a->at(1).toString();
  e.budget = a->at(2).toString();
  e.reportingOnly = a->at(3).toString();
  e.group = g->at(0).toString().trimmed();
  e.subsidiary = a->at(5).toString();
  e.defaultDept = a->at(6).toString();
  e.vendorID = a->at(7).toString();
  m.is(QStringLiteral("account %1 (%2) put in group %3 (%4)")
           .arg(e.code, type, e.group, g->at(1).toString().trimmed()));
  masters::saveAccount(m.c(), e);
}
void fiscalYearChanged(Month& m) {
  const int year = m.first.year() + m.between(-1, 4);
  const QString name = QString::number(year);
  const bool onFile = m.c().Scalar(QStringLiteral("SELECT 1 FROM FiscalYears WHERE FiscalYear = ?"), {name}).isValid();
  if (onFile && m.chance(30)) {
    m.is(QStringLiteral("fiscal year %1 deleted").arg(name));
    m.c().Call(QStringLiteral("sp_Delete_FiscalYear"), {name});
    return;
  }
  const int startMonth = onFile && m.chance(50) ? m.between(1, 12) : 1;
  const QDate start(year, startMonth, 1);
  m.is(QStringLiteral("fiscal year %1 %2 from %3").arg(name, onFile ? QStringLiteral("moved to run") : QStringLiteral("added, running"), day(start)));
  m.c().Call(QStringLiteral("sp_Update_FiscalYear"),
             {name, start, start.addYears(1).addDays(-1), onFile ? QStringLiteral("EDIT") : QStringLiteral("NEW")});
}

// ---------------------------------------------------------------- the master files (payees, chart, calendar, advances)

// One save of a step that plays several, logged after those before it: its
// refusal is told after it and the step goes on with the next.
void masterSave(Month& m, const std::function<void()>& save) {
  const QString before = m.step;
  m.step.clear();
  QString refused;
  const auto joined = [&] {
    m.step = before.isEmpty() ? m.step : m.step.isEmpty() ? before : before + QStringLiteral("; ") + m.step;
  };
  try {
    save();
  } catch (const Refused& r) {
    refused = r.text;
  } catch (const payables::VoucherRefusal& r) {
    refused = r.text;
  } catch (const disbursements::CheckVoucherRefusal& r) {
    refused = r.text;
  } catch (const AppError& e) {
    if (!e.isRefusal()) {
      joined();
      throw;
    }
    refused = e.description();
  }
  if (!refused.isEmpty()) m.step += QStringLiteral(" (refused: %1)").arg(refused);
  joined();
}
qint64 rowVersionOf(Month& m, const QString& sql, const QVariant& key) {
  return m.c().Scalar(sql, {key}).toLongLong();
}

// A code the month adds: the prefix and two digits, not on file.
QString freshCode(Month& m, const QString& table, const QString& key, const QString& prefix, int from) {
  for (;;) {
    const QString code = prefix + QString::number(m.between(from, 99));
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {code}).isValid()) return code;
  }
}

// The payee window's Edit and Save: the contact and telephone typed anew,
// at times the ATC with its rate, or the terms.
void payeeEdited(Month& m) {
  const QString vendor = m.chance(70) ? m.anyPayee() : QStringLiteral("S000%1").arg(m.between(3, 6));
  db::Command save(m.c(), QStringLiteral("sp_Update_Vend"));
  save.SetValue(QStringLiteral("@VENDORID"), vendor);
  save.SetValue(QStringLiteral("@CONTACT"), QStringLiteral("Contact %1").arg(m.serial()));
  save.SetValue(QStringLiteral("@PHONE"), QStringLiteral("(02) 8%1-%2").arg(m.between(100, 999)).arg(m.between(1000, 9999)));
  QString what = QStringLiteral("contact and telephone");
  if (m.chance(30)) {
    const bool goods = m.chance(50);
    save.SetValue(QStringLiteral("@ATC"), goods ? QStringLiteral("WC158") : QStringLiteral("WC160"));
    save.SetValue(QStringLiteral("@WTXRATE"), QVariant::fromValue(Currency(goods ? 1 : 2)));
    what += goods ? QStringLiteral(", ATC WC158 at 1 %") : QStringLiteral(", ATC WC160 at 2 %");
  } else if (m.chance(30)) {
    const int terms = m.between(1, 5);
    save.SetValue(QStringLiteral("@APTERM"), terms);
    what += QStringLiteral(", terms %1").arg(terms);
  }
  save.SetValue(QStringLiteral("@ROWVERSION"),
                rowVersionOf(m, QStringLiteral("SELECT RowVersion FROM VEND WHERE VendorID = ?"), vendor));
  m.is(QStringLiteral("payee %1 edited: %2").arg(vendor, what));
  save.Execute();
}

// The doctors file: a doctor linked to a doctor's payee, or back to the
// demo's own.
void doctorLinked(Month& m) {
  const int n = m.between(1, 3);
  const QString doctor = QStringLiteral("DR-010%1").arg(n);
  const QString payee = m.chance(50) ? QStringLiteral("D000%1").arg(n) : QStringLiteral("D000%1").arg(m.between(1, 4));
  m.is(QStringLiteral("doctor %1 linked to payee %2").arg(doctor, payee));
  m.c().Call(QStringLiteral("sp_Update_Vend_Doctor"),
             {doctor, payee, rowVersionOf(m, QStringLiteral("SELECT RowVersion FROM VENDDOCTOR WHERE DoctorID = ?"), doctor)});
}

// The supplier links of the inventory and of the fixed-asset system: a
// supplier linked to one of the supplier payees.
void supplierLinked(Month& m, bool fixedAsset) {
  const QString supplier =
      fixedAsset ? QStringLiteral("FA0%1").arg(m.between(1, 3)) : QStringLiteral("SUP-000%1").arg(m.between(1, 6));
  const QString payee = QStringLiteral("S000%1").arg(m.between(1, 6));
  m.is(QStringLiteral("%1 supplier %2 linked to payee %3")
           .arg(fixedAsset ? QStringLiteral("fixed-asset") : QStringLiteral("inventory"), supplier, payee));
  m.c().Call(fixedAsset ? QStringLiteral("sp_Update_Vend_Supplier_FA") : QStringLiteral("sp_Update_Vend_Supplier"),
             {supplier, payee,
              rowVersionOf(m,
                           QStringLiteral("SELECT RowVersion FROM %1 WHERE SupplierID = ?")
                               .arg(fixedAsset ? QStringLiteral("VENDSUPPLIERFA") : QStringLiteral("VENDSUPPLIER")),
                           supplier)});
}

// The terms window: new terms, or terms of the demo given other days.
void termsSaved(Month& m) {
  const int days = m.between(1, 12) * 10;
  if (m.chance(30)) {
    m.is(QStringLiteral("new terms of %1 days").arg(days));
    m.c().Call(QStringLiteral("sp_Update_Terms"),
               {QStringLiteral("NEW"), QStringLiteral("%1 Days").arg(days), days, QStringLiteral("A"), 0, QVariant()});
    return;
  }
  const int id = m.between(1, 7);
  const db::Recordset t =
      m.c().OpenRecordset(QStringLiteral("SELECT Terms, Status, PDC, RowVersion FROM TERMS WHERE TermsID = ?"), {id});
  if (t.Eof()) return;
  m.is(QStringLiteral("terms %1 (%2) given %3 days").arg(id).arg(t.Text(0).trimmed()).arg(days));
  m.c().Call(QStringLiteral("sp_Update_Terms"), {QString::number(id), t.Text(0), days, t.Text(1).trimmed(),
                                                 t.Value(2).toInt() != 0 ? 1 : 0, t.Value(3).toLongLong()});
}

// The payable types window: a type's payables account moved between trade
// and non-trade under the vouchers already on it, and put back the next
// time (the vouchers of a moved type are refused on the old account
// meanwhile).
void payableTypeMoved(Month& m) {
  const QMap<int, QString> demo{{1, "2010"}, {2, "2010"}, {3, "2010"}, {4, "2010"}, {5, "2020"},
                                {6, "2020"}, {7, "2021"}, {8, "2020"}, {9, "2020"}, {10, "2020"}};
  int code = 0;
  QString account;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Code, APAcct FROM APTYPE ORDER BY Code")); !r.Eof(); r.MoveNext())
    if (demo.contains(r.Value(0).toInt()) && r.Text(1).trimmed() != demo[r.Value(0).toInt()]) {
      code = r.Value(0).toInt();
      account = demo[code];
    }
  if (code == 0) {
    code = m.between(1, 10);
    account = demo[code] == QLatin1String("2010") ? QStringLiteral("2020") : QStringLiteral("2010");
  }
  const db::Recordset t = m.c().OpenRecordset(
      QStringLiteral("SELECT Description, Status, AcctCode, APAcct, ITxAcctCode, DisAcctCode, RowVersion FROM APTYPE "
                     "WHERE Code = ?"),
      {code});
  if (t.Eof()) return;
  m.is(QStringLiteral("payable type %1 (%2) moved from %3 to %4")
           .arg(QString::number(code), t.Text(0).trimmed(), t.Text(3).trimmed(), account));
  m.c().Call(QStringLiteral("sp_Update_PayableType"),
             {QString::number(code), t.Text(0), t.Text(1).trimmed(), QStringLiteral("0"), t.Text(2).trimmed(), account,
              t.Text(4).trimmed(), t.Text(5).trimmed(), t.Value(6).toLongLong()});
}

// The tax codes window: a new withholding code at one of the rates, or a
// code's description typed anew (its rate and account kept).
void taxCodeSaved(Month& m) {
  db::Command save(m.c(), QStringLiteral("sp_Update_TaxAcctCode"));
  if (m.chance(40)) {
    const QString code = freshCode(m, QStringLiteral("WTAXCODE"), QStringLiteral("TaxCode"), QStringLiteral("WC9"), 10);
    const int rate = QList<int>{1, 2, 5, 10, 15}[m.between(0, 4)];
    save.SetValue(QStringLiteral("@TAXCODE"), code);
    save.SetValue(QStringLiteral("@DESCRIPTION"), QStringLiteral("Other income payments at %1 %").arg(rate));
    save.SetValue(QStringLiteral("@TAXPERCENT"), QString::number(rate));
    save.SetValue(QStringLiteral("@ADDONLY"), true);
    m.is(QStringLiteral("tax code %1 added at %2 %").arg(code).arg(rate));
  } else {
    const auto pick = m.oneOf(QStringLiteral("SELECT TaxCode FROM WTAXCODE ORDER BY TaxCode"));
    if (!pick) return;
    const QString code = pick->at(0).toString().trimmed();
    const db::Recordset t = m.c().OpenRecordset(
        QStringLiteral("SELECT TaxDesc, TaxPercent, RowVersion FROM WTAXCODE WHERE TaxCode = ?"), {code});
    const QString was = t.Text(0).trimmed();
    const QString now = was.endsWith(QLatin1String(" (BIR)")) ? was.chopped(6) : was + QStringLiteral(" (BIR)");
    save.SetValue(QStringLiteral("@TAXCODE"), code);
    save.SetValue(QStringLiteral("@DESCRIPTION"), now);
    save.SetValue(QStringLiteral("@TAXPERCENT"), t.Money(1).toString());
    save.SetValue(QStringLiteral("@ADDONLY"), false);
    save.SetValue(QStringLiteral("@ROWVERSION"), t.Value(2).toLongLong());
    m.is(QStringLiteral("tax code %1 described \"%2\"").arg(code, now));
  }
  save.Execute();
}

// A payee entered a second time under a new code: a voucher entered for it
// (withholding at times) and paid at times, then the payee window's merge
// of it into the first (its documents moved over, the code deleted).
void payeeMerged(Month& m) {
  const QString original = m.anyPayee();
  const db::Recordset o =
      m.c().OpenRecordset(QStringLiteral("SELECT Company, Class FROM VEND WHERE VendorID = ?"), {original});
  db::Command add(m.c(), QStringLiteral("sp_Insert_Vend"));
  add.SetValue(QStringLiteral("@COMPANY"), o.Text(0).trimmed());
  add.SetValue(QStringLiteral("@CLASS"), o.Text(1).trimmed());
  add.SetValue(QStringLiteral("@CONTACT"), QStringLiteral("entered again"));
  m.is(QStringLiteral("payee %1 entered again").arg(original));
  const QString spare = add.Execute().Text(QStringLiteral("VendorID")).trimmed();
  m.step += QStringLiteral(" as ") + spare;
  if (m.chance(80)) {
    masterSave(m, [&] {
      const Currency gross = m.amount(20000);
      const bool withhold = m.chance(50);
      const Currency withheld = withhold ? centavos(gross.raw() * 2 / 100) : Currency();
      payables::VoucherEntry e;
      e.voucherDate = m.someDay();
      e.vendorID = spare;
      e.payee = o.Text(0).trimmed();
      e.particular = QStringLiteral("Invoice of %1").arg(spare);
      e.amount = gross - withheld;
      e.terms = 1;
      e.dueDate = e.voucherDate;
      e.userCode = kUser;
      e.account = QStringLiteral("2020");
      e.payablesCredit = e.amount;
      e.lines << payables::VoucherAccountLine{QStringLiteral("6410"), QString(), QStringLiteral("Service"), gross, {}};
      if (withhold)
        e.lines << payables::VoucherAccountLine{withholdingAccountOf(m, QStringLiteral("WC160")), QString(),
                                                QStringLiteral("Withheld"), {}, withheld};
      payables::VoucherInvoiceLine inv;
      inv.seqNo = 1;
      inv.invoice = QStringLiteral("SI-%1").arg(m.serial());
      inv.invDate = e.voucherDate;
      inv.amount = gross;
      if (withhold) {
        inv.taxCode = QStringLiteral("WC160");
        inv.taxRate = Currency(2);
        inv.withheld = withheld;
      }
      e.invoices << inv;
      m.is(QStringLiteral("AP voucher of %1 dated %2: %3, %4 withheld").arg(spare, day(e.voucherDate), text(gross), text(withheld)));
      const QString voucher = payables::saveVoucher(m.c(), e).voucher;
      m.step += QStringLiteral(" = ") + voucher;
      if (m.chance(70)) approveForPayment(m, voucher);
    });
    if (m.chance(50)) masterSave(m, [&] { checkVoucherOf(m, spare); });
  }
  masterSave(m, [&] {
    m.is(QStringLiteral("%1 merged into %2").arg(spare, original));
    masters::mergePayees(m.c(), spare, original);
    // The vouchers approved under the second code are the first's now.
    for (QString& as : m.approvedAs)
      if (as.section(u' ', 0, 0) == spare) as = original + u' ' + as.section(u' ', 1);
  });
}

// The payees' set-up gone over: a payee edited, a doctor's and the
// suppliers' links, terms, a payable type's account and, at times, a
// payee entered twice merged.
void payeesChanged(Month& m) {
  m.is(QStringLiteral("the payees' set-up:"));
  masterSave(m, [&] { payeeEdited(m); });
  masterSave(m, [&] { doctorLinked(m); });
  masterSave(m, [&] { supplierLinked(m, false); });
  masterSave(m, [&] { supplierLinked(m, true); });
  masterSave(m, [&] { termsSaved(m); });
  masterSave(m, [&] { taxCodeSaved(m); });
  masterSave(m, [&] { payableTypeMoved(m); });
  if (m.chance(60)) masterSave(m, [&] { payeeMerged(m); });
}

// The chart of accounts window: an account added (a code of the range the
// month adds from) or renamed, a GL group added below Repairs or renamed,
// and an account or group the month added deleted, or one in use (refused).
void chartSaved(masters::ChartSaveOutcome outcome) {
  if (outcome == masters::ChartSaveOutcome::TakenMeanwhile) throw Refused{QStringLiteral("the code was taken meanwhile")};
  if (outcome == masters::ChartSaveOutcome::DeletedMeanwhile) throw Refused{QStringLiteral("the code was deleted meanwhile")};
}
void accountSaved(Month& m) {
  masters::AccountEntry e;
  if (m.chance(70)) {
    e.code = freshCode(m, QStringLiteral("ACCTCODE"), QStringLiteral("Code"), QStringLiteral("64"), 50);
    e.description = QStringLiteral("Repairs - Item %1").arg(m.serial());
    e.group = QStringLiteral("REPM");
    e.subsidiary = QStringLiteral("0");
    m.is(QStringLiteral("account %1 added in group REPM").arg(e.code));
  } else {
    const auto a = m.oneOf(QStringLiteral("SELECT Code, Description, COALESCE(BudgetClassID, ''), COALESCE(Mast_Dept, ''), "
                                          "COALESCE(GLGroup, ''), COALESCE(Subsidiary, 0), COALESCE(DefaultDept, ''), "
                                          "COALESCE(VendorID, '') FROM ACCTCODE WHERE Code IN ('1050', '2010', '2020', "
                                          "'2031', '6150', '6410') OR Code LIKE '64__' ORDER BY Code"));
    if (!a) return;
    e.isNew = false;
    e.code = a->at(0).toString().trimmed();
    const QString was = a->at(1).toString().trimmed();
    e.description = was.endsWith(QLatin1String(" (Hospital)")) ? was.chopped(11) : was + QStringLiteral(" (Hospital)");
    e.budget = a->at(2).toString();
    e.reportingOnly = a->at(3).toString();
    e.group = a->at(4).toString().trimmed();
    e.subsidiary = a->at(5).toString();
    e.defaultDept = a->at(6).toString();
    e.vendorID = a->at(7).toString();
    m.is(QStringLiteral("account %1 renamed \"%2\"").arg(e.code, e.description));
  }
  chartSaved(masters::saveAccount(m.c(), e));
}
void groupSaved(Month& m) {
  masters::GLGroupEntry e;
  if (m.chance(50)) {
    e.code = freshCode(m, QStringLiteral("GLGROUP"), QStringLiteral("GLGroup"), QStringLiteral("RM"), 10);
    e.description = QStringLiteral("REPAIRS - UNIT %1").arg(m.serial());
    e.mainGroup = QStringLiteral("REPM");
    m.is(QStringLiteral("GL group %1 added below REPM").arg(e.code));
  } else {
    const auto g = m.oneOf(QStringLiteral("SELECT GLGroup, Description, COALESCE(MainGroup, ''), Type, COALESCE(Class, '') "
                                          "FROM GLGROUP WHERE GLGroup IN ('REPM', 'UTIL', 'APT', 'APNT') OR GLGroup LIKE "
                                          "'RM%' ORDER BY GLGroup"));
    if (!g) return;
    e.isNew = false;
    e.code = g->at(0).toString().trimmed();
    const QString was = g->at(1).toString().trimmed();
    e.description = was.endsWith(QLatin1String(" - HOSPITAL")) ? was.chopped(11) : was + QStringLiteral(" - HOSPITAL");
    e.mainGroup = g->at(2).toString().trimmed();
    e.type = g->at(3).toString().trimmed();
    e.groupClass = g->at(4).toString().trimmed();
    m.is(QStringLiteral("GL group %1 renamed \"%2\"").arg(e.code, e.description));
  }
  chartSaved(masters::saveGLGroup(m.c(), e));
}
void chartCodeDeleted(Month& m, test::ScriptedPrompts& prompts) {
  const bool group = m.chance(40);
  const auto made = m.oneOf(group ? QStringLiteral("SELECT GLGroup FROM GLGROUP WHERE GLGroup LIKE 'RM%' AND NOT EXISTS "
                                                   "(SELECT 1 FROM ACCTCODE a WHERE a.GLGroup = GLGROUP.GLGroup) ORDER BY GLGroup")
                                  : QStringLiteral("SELECT Code FROM ACCTCODE WHERE Code LIKE '64__' AND Code <> '6410' "
                                                   "ORDER BY Code"));
  const QString code = made && m.chance(90) ? made->at(0).toString().trimmed()
                       : group            ? QStringLiteral("REPM")
                                          : QStringLiteral("6410");
  m.is(QStringLiteral("%1 %2 deleted").arg(group ? QStringLiteral("GL group") : QStringLiteral("account"), code));
  prompts.answer(forms::vbYes);  // sure?
  const qsizetype told = prompts.messages().size();
  if (!masters::deleteUnusedCode(code, group ? QStringLiteral("sp_VerifyGLGroup") : QStringLiteral("sp_VerifyAcct"),
                                 group ? QStringLiteral("DELETE FROM GLGROUP WHERE GLGroup = ?")
                                       : QStringLiteral("DELETE FROM ACCTCODE WHERE Code = ?")))
    throw Refused{prompts.messages().mid(told).join(QStringLiteral(" "))};
}

// The cost centers window: a cost center added or renamed, and one the
// month added deleted, or one in use (refused).
void costCenterSaved(Month& m) {
  if (m.chance(60)) {
    const QString code = freshCode(m, QStringLiteral("CSTCTR"), QStringLiteral("CstCtr"), QStringLiteral("RM"), 10);
    m.is(QStringLiteral("cost center %1 added").arg(code));
    m.c().Call(QStringLiteral("sp_Update_CstCtr"), {code, QStringLiteral("WARD %1").arg(m.serial()), QStringLiteral("NEW")});
    return;
  }
  const auto c = m.oneOf(QStringLiteral("SELECT CstCtr, Description FROM CSTCTR ORDER BY CstCtr"));
  if (!c) return;
  const QString code = c->at(0).toString().trimmed(), was = c->at(1).toString().trimmed();
  const QString now = was.endsWith(QLatin1String(" DEPT")) ? was.chopped(5) : was + QStringLiteral(" DEPT");
  m.is(QStringLiteral("cost center %1 renamed \"%2\"").arg(code, now));
  m.c().Call(QStringLiteral("sp_Update_CstCtr"), {code, now, QStringLiteral("EDIT")});
}
void deletedUnlessUsed(test::ScriptedPrompts& prompts, const QString& verify, const QString& code,
                       const QString& statement) {
  const qsizetype told = prompts.messages().size();
  if (!masters::calendar::DeleteUnlessUsed(verify, code, QStringLiteral("Cannot delete %1 because it was used.").arg(code),
                                           [] { return true; }, statement)) {
    QStringList said = prompts.messages().mid(told);
    throw Refused{said.isEmpty() ? QStringLiteral("not deleted") : said.join(QStringLiteral(" "))};
  }
}
void costCenterDeleted(Month& m, test::ScriptedPrompts& prompts) {
  const auto made = m.oneOf(QStringLiteral("SELECT CstCtr FROM CSTCTR WHERE CstCtr LIKE 'RM%' ORDER BY CstCtr"));
  const QString code = made && m.chance(90) ? made->at(0).toString().trimmed() : QStringLiteral("ADM");
  m.is(QStringLiteral("cost center %1 deleted").arg(code));
  deletedUnlessUsed(prompts, QStringLiteral("sp_VerifyCstCtr"), code, QStringLiteral("DELETE FROM CSTCTR WHERE CstCtr = ?"));
}

// The periods window: a month three years on added (one on file already
// is refused), or one added before deleted, or the month's AP voucher
// counter raised.
void periodSaved(Month& m, test::ScriptedPrompts& prompts) {
  const QString ahead = dates::period(m.first.addYears(3));
  const auto added = m.oneOf(QStringLiteral("SELECT Period FROM PERIODS WHERE Period >= ? ORDER BY Period"), {ahead});
  if (added && m.chance(50)) {
    const QString period = added->at(0).toString().trimmed();
    m.is(QStringLiteral("period %1 deleted").arg(period));
    deletedUnlessUsed(prompts, QStringLiteral("sp_VerifyPeriod"), period, QStringLiteral("DELETE FROM PERIODS WHERE Period = ?"));
    return;
  }
  const QDate month = m.first.addYears(3).addMonths(m.between(0, 11));
  const QString period = dates::period(month);
  if (m.chance(70)) {
    m.is(QStringLiteral("period %1 added").arg(period));
    m.c().Call(QStringLiteral("sp_Update_Period"), {period, month, month.addMonths(1).addDays(-1), QString(), false,
                                                    QStringLiteral("NEW")});
    return;
  }
  const db::Recordset p =
      m.c().OpenRecordset(QStringLiteral("SELECT PD_Start, PD_END, APVoucher FROM PERIODS WHERE Period = ?"), {m.period()});
  if (p.Eof()) return;
  const qint64 counter = p.Value(2).toLongLong() + m.between(0, 3);
  m.is(QStringLiteral("the AP voucher counter of %1 set to %2").arg(m.period()).arg(counter));
  m.c().Call(QStringLiteral("sp_Update_Period"),
             {m.period(), p.Date(0), p.Date(1), QString::number(counter), true, QStringLiteral("EDIT")});
}

// The bank set-up: a bank's name edited; the equity set-up: the year's
// shares (more treasury shares than issued are refused).
void bankRenamed(Month& m) {
  const int bank = m.between(1, 2);
  const db::Recordset b = m.c().OpenRecordset(
      QStringLiteral("SELECT Description, Acct, Status, COALESCE(ChkReportName, ''), RowVersion FROM BANK WHERE BankID = ?"), {bank});
  if (b.Eof()) return;
  const QString was = b.Text(0).trimmed();
  const QString now = was.endsWith(QLatin1String(" - MAIN")) ? was.chopped(7) : was + QStringLiteral(" - MAIN");
  m.is(QStringLiteral("bank %1 renamed \"%2\"").arg(bank).arg(now));
  m.c().Call(QStringLiteral("sp_Update_Bank"), {QString::number(bank), now, b.Text(1).trimmed(), b.Text(2).trimmed(),
                                                b.Text(3).trimmed(), b.Value(4).toLongLong()});
}
void equitySaved(Month& m) {
  const Currency issued = Currency(qint64(m.between(10, 50)) * 100000);
  const Currency treasury = m.chance(10) ? issued + Currency(1000) : Currency(qint64(m.between(0, 9)) * 10000);
  const QString year = QString::number(m.first.year());
  m.is(QStringLiteral("equity of %1: %2 issued, %3 in treasury").arg(year, text(issued), text(treasury)));
  m.c().Call(QStringLiteral("sp_Update_Equity"),
             {year, QVariant::fromValue(issued * qint64(2)), QVariant::fromValue(issued * qint64(2)), QVariant::fromValue(issued),
              QVariant::fromValue(issued), QVariant::fromValue(treasury)});
}

// The chart, the calendar, the banks and the equity gone over in their
// set-up windows.
void chartAndCalendarChanged(Month& m) {
  test::ScriptedPrompts prompts;
  test::ScriptedPrompts::Scope scope{prompts};
  m.is(QStringLiteral("the chart and the calendar:"));
  masterSave(m, [&] { accountSaved(m); });
  masterSave(m, [&] { groupSaved(m); });
  masterSave(m, [&] { chartCodeDeleted(m, prompts); });
  masterSave(m, [&] { costCenterSaved(m); });
  masterSave(m, [&] { costCenterDeleted(m, prompts); });
  masterSave(m, [&] { periodSaved(m, prompts); });
  masterSave(m, [&] { bankRenamed(m); });
  masterSave(m, [&] { equitySaved(m); });
}

// An advance to a supplier: a check voucher debiting the advances account,
// and an AP voucher of the supplier applying what is left of one (its
// advance row in the invoices, the advances account credited), as the AP
// voucher window's Apply Advances builds it.
const QString kAdvances = QStringLiteral("1040");
void advancePaid(Month& m, const QString& vendor) {
  const int bank = m.between(1, 2);
  const Currency amount = m.amount(20000);
  disbursements::CheckVoucherEntry e =
      checkVoucherHead(m, vendor, bank, m.someDay(), QStringLiteral("Advance to %1").arg(vendor));
  e.amount = amount;
  e.checkAmount = amount;
  e.lines = {{kAdvances, QString(), QStringLiteral("Advance"), amount, {}},
             {e.bankAccount, QString(), QStringLiteral("Bank"), {}, amount}};
  m.is(QStringLiteral("advance to %1 dated %2 on bank %3, check %4: %5")
           .arg(vendor, day(e.cvDate))
           .arg(bank)
           .arg(e.checkNo, text(amount)));
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c(), e).cvNo;
}
void advanceApplied(Month& m, const QString& vendor) {
  const db::Recordset open = m.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendor, QString()});
  for (auto r = open; !r.Eof(); r.MoveNext()) {
    const Currency left = r.Money(QStringLiteral("Balance"));
    if (left <= Currency()) continue;
    const Currency applied = m.chance(10) ? left + Currency(1) : m.partOf(left);
    const Currency gross = applied + m.amount(20000);
    payables::VoucherEntry e;
    e.voucherDate = std::max(m.someDay(), r.Date(QStringLiteral("CVDate")));
    e.vendorID = vendor;
    e.payee = m.payeeName(vendor);
    e.particular = QStringLiteral("Delivery against advance %1").arg(r.Text(QStringLiteral("DisplayCVNo")));
    e.amount = gross - applied;
    e.terms = 1;
    e.dueDate = e.voucherDate;
    e.userCode = kUser;
    e.account = QStringLiteral("2010");
    e.payablesCredit = e.amount;
    e.lines = {{QStringLiteral("1050"), QString(), QStringLiteral("Purchase"), gross, {}},
               {kAdvances, QString(), QStringLiteral("Advance applied"), {}, applied}};
    payables::VoucherInvoiceLine advance;
    advance.seqNo = 1;
    advance.invoice = QStringLiteral("ADVANCES");
    advance.rr = r.Text(QStringLiteral("DisplayCVNo"));
    advance.amount = -applied;
    payables::VoucherInvoiceLine invoice;
    invoice.seqNo = 2;
    invoice.invoice = QStringLiteral("SI-%1").arg(m.serial());
    invoice.invDate = e.voucherDate;
    invoice.amount = gross;
    e.invoices = {advance, invoice};
    e.advances = QList<app::clsDocumentAmount>{{r.Text(QStringLiteral("CVNo")), advance.rr, applied}};
    m.is(QStringLiteral("AP voucher of %1 dated %2: invoice %3, %4 of advance %5 (%6 left) applied")
             .arg(vendor, day(e.voucherDate), text(gross), text(applied), advance.rr, text(left)));
    m.step += QStringLiteral(" = ") + payables::saveVoucher(m.c(), e).voucher;
    return;
  }
}
void advanceToSupplier(Month& m) {
  const QString vendor = m.payee();
  const bool open = !m.c().Call(QStringLiteral("sp_Load_AdvancesToApply"), {vendor, QString()}).Eof();
  if (!open || m.chance(30)) {
    advancePaid(m, vendor);
    if (m.chance(70)) masterSave(m, [&] { advanceApplied(m, vendor); });
    return;
  }
  advanceApplied(m, vendor);
}

// ---------------------------------------------------------------- a receipt paid once across voucher kinds

// A receipt of a doctor's fee that a live voucher of the retrieved fees
// pays, typed again on a hand-entered voucher of the same doctor (as from
// the cashier's copy): the save must refuse it, or the receipt is paid
// twice.
void handEnteredPaidReceipt(Month& m) {
  const auto r = m.oneOf(QStringLiteral("SELECT d.ReceiptNum, d.ReceiptDate, d.Amount, d.DoctorID FROM PFVoucherDetails d "
                                        "JOIN AP a ON a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 AND d.TransType IS NOT "
                                        "NULL ORDER BY d.ReceiptNum, d.DoctorID"));
  if (!r) return;
  fees::PFEntryVoucher e;
  e.doctorID = r->at(3).toString().trimmed();
  e.reportDate = m.someDay();
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  const Currency amount = Currency::fromRaw(r->at(2).toLongLong());
  e.rows << fees::PFEntryRow{r->at(0).toString().trimmed(), r->at(1).toDate(), QString(), QStringLiteral("RM-01"),
                             QStringLiteral("RANDOM, ONE"), amount, Currency(), centavos(amount.raw() / 10)};
  m.is(QStringLiteral("hand-entered fee voucher of %1 dated %2 for receipt %3 (%4), which a retrieved fee voucher pays")
           .arg(e.doctorID, day(e.reportDate), e.rows.first().orNo, text(amount)));
  m.step += QStringLiteral(" = ") + fees::savePFEntryVoucher(m.c(), e).voucher;
}
// ---------------------------------------------------------------- fees and receipts changed after their day was booked

// A readers' day put to the book ("Post to Book").
QString postReadersDay(Month& m, const QDate& on) {
  const auto posted = hospital::upload::postUploadDay(m.c(), {21, on, QStringLiteral("1"), kUser, true});
  return posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch;
}
// A charge of an exam as the hospital writes it.
void chargeExam(Month& m, const QString& slip, const QDate& on, const QString& patient, const QString& exam,
                const Currency& net) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, ItemID, "
                               "NetAmount) VALUES (?, 1, ?, ?, 'XR', ?, ?)"),
                {slip, on, patient, exam, db::Params::money(net)});
}
// An exam charged and read on a day put to the book, its reading paid in
// cash (marked for payment): the readers' fee voucher of it as the clerk
// ticks it in the pending list, if listed.
std::optional<fees::ReadersFeeEntry> readingListed(Month& m, const QDate& on, const QString& patient, const QString& exam,
                                                   const QString& reader, const QString& slip, const QString& ref,
                                                   const Currency& net) {
  chargeExam(m, slip, on, patient, exam, net);
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                               "ItemID, IsCash) VALUES (?, ?, ?, 'RANDOM MONTH', ?, 'XR', ?, 1)"),
                {patient, on, reader, ref, exam});
  postReadersDay(m, on);
  fees::markReadersFees(m.c());
  fees::ReadersFeeEntry e;
  for (const fees::ReaderFeeLine& l : fees::loadPendingReadersFees(m.c()))
    if (l.refNum.trimmed() == ref) e.checked << l;
  if (e.checked.isEmpty()) return std::nullopt;
  e.reportDate = m.today;
  e.userCode = kUser;
  e.payableAccount = QStringLiteral("2022");
  e.taxAccount = fees::feeAccountsOf(m.c()).tax;
  return e;
}
// A reading listed so, paid on a readers' fee voucher; the hospital then
// charges the exam again that day, the voucher is cancelled at times, and
// the day is put to the book again. A paid fee stays booked as paid; one
// whose voucher was cancelled is the day's to share again.
void paidReadingChargedAgain(Month& m) {
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
                   {patient, exam, reader})
          .isValid())
    return;
  const Currency first = m.amount(3000), more = m.amount(3000);
  const bool cancel = m.chance(50);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 %3 on %4 (slip %5), %6 reads it (%7), the day put to the book and the "
                      "fee paid; %8 more charged (%5-2)%9, the day put to the book again")
           .arg(patient, exam, text(first), day(on), slip, reader, ref, text(more),
                cancel ? QStringLiteral(", the voucher cancelled") : QString()));
  const std::optional<fees::ReadersFeeEntry> e = readingListed(m, on, patient, exam, reader, slip, ref, first);
  if (!e) return;
  const QString voucher = fees::saveReadersFeeVoucher(m.c(), *e).voucher;
  chargeExam(m, slip + QStringLiteral("-2"), on, patient, exam, more);
  if (cancel) m.c().Call(QStringLiteral("sp_APVCancel"), {voucher, kUser});
  m.step += QStringLiteral(" = %1, batch %2").arg(voucher, postReadersDay(m, on));
}

// The hospital's receipt of an earlier day, its day's collection put to
// the book; the hospital cancels it on a later day, whose collection is
// then put to the book the same way: it takes the receipt back (noted for
// the rule).
void bookedReceiptCancelled(Month& m) {
  if (m.today == m.first) return;
  const QDate on = m.first.addDays(m.between(0, int(m.first.daysTo(m.today)) - 1));
  const QDate cancelled = on.addDays(m.between(1, int(on.daysTo(m.today))));
  const bool pharmacy = m.chance(20);
  const int kind = pharmacy ? 15 : m.chance(70) ? 4 : 20;
  const Currency cash = m.amount(5000);
  const QString no = QStringLiteral("RM-OR-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital's receipt %1 of %2 dated %3, %3 of %4 put to the book; cancelled on %5, %5 put to the "
                      "book")
           .arg(no, text(cash), day(on), database::uploadKind(kind)->ListText(), day(cancelled)));
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                               "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount) VALUES (?, ?, 'A', ?, 'RM-01', "
                               "'CASHIER1', ?, 0, 0, 0, ?)"),
                {no, m.stamped(on), pharmacy ? QStringLiteral("PH") : QStringLiteral("HOSP"), db::Params::money(cash),
                 db::Params::money(cash)});
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, IDNum) "
                               "VALUES (?, 1, ?, ?, ?, 'RM-01')"),
                {no, pharmacy ? QStringLiteral("PH") : QStringLiteral("XR"), pharmacy ? QString() : kExams[0],
                 db::Params::money(cash)});
  const auto book = [&](const QDate& d) {
    const auto posted = hospital::upload::postUploadDay(m.c(), {kind, d, QStringLiteral("1"), kUser, true});
    collectionBooked(m, d, pharmacy);
    m.step += QStringLiteral(" = batch ") + (posted.batch.isEmpty() ? QStringLiteral("none") : posted.batch);
  };
  book(on);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"), {cancelled, no});
  book(cancelled);
  m.toTakeBack[no] = {cancelled, kind};
}

// A doctor's cash fee of a receipt as the hospital reports it (tax 10 %).
void reportFee(Month& m, const QString& orNo, const QDate& on, const Currency& fee, const QString& doctor) {
  m.c().Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                               "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling) VALUES (?, ?, ?, '', 'RM-01', "
                               "'RANDOM, ONE', ?, 0, ?, 'C', 100000, 0, '', NULL)"),
                {orNo, on, on, db::Params::money(fee), doctor});
}
// A doctor's fee the cashiers collect today, its day put to the book.
void collectFee(Month& m, const QString& orNo, const QString& doctor, const Currency& fee) {
  writeFeeReceipt(m, orNo, m.today, fee);
  reportFee(m, orNo, m.today, fee, doctor);
  postCollectionDay(m, m.today);
}
// The doctors' fees of a day retrieved (when one is named), and a PF
// voucher of those of one receipt (and doctor, when named) that "&Load
// Pending" lists.
QString payListedFee(Month& m, const QDate& on, const QString& receipt, const QString& doctor = QString()) {
  if (on.isValid()) fees::retrieveFeeDay(m.c(), on);
  fees::PFVoucherEntry e;
  for (const fees::FeeLine& l : pendingFeesOf(m, QString()))
    if (l.receiptNum.trimmed() == receipt && (doctor.isEmpty() || l.doctorID.trimmed() == doctor) && !l.vendorID.isEmpty())
      e.ticked << l;
  if (e.ticked.isEmpty()) return QString();
  e.reportDate = m.today;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  const QString voucher = fees::savePFVoucher(m.c(), e).voucher;
  m.step += QStringLiteral(" = ") + voucher;
  return voucher;
}

// PostgreSQL: an exam charged and read on a day put to the book, its fee
// listed; the clerk's readers' fee voucher of it is saved and, before its
// transaction ends, a second clerk puts the day to the book again (on a
// connection and thread of their own). The first commits once the second
// is done or seen waiting. The reading ends up paid once, booked as paid.
QString refusalOf(const std::function<void()>& play);
// One writer held open against another (PostgreSQL): `first` runs in the
// first clerk's transaction; `second` runs on a second clerk's connection
// and thread of their own, and the first commits once the second is done
// or seen waiting for a lock. What the second did: its own words, or
// "refused: …", or "failed: …".
QString heldAgainstASecondClerk(Month& m, const std::function<void()>& first,
                                const std::function<QString(db::Connection&)>& second) {
  QString did;
  std::atomic<bool> done{false};
  db::Transaction held(m.c());
  first();
  db::Connection& program = db::DBConnection();
  std::thread other([&] {
    auto own = m.db.openAnother();
    Month::clerk = own.get();
    db::setDBConnection(own.get());
    try {
      QString words;
      const QString refused = refusalOf([&] { words = second(*own); });
      did = refused.isEmpty() ? words : QStringLiteral("refused: ") + refused;
    } catch (const AppError& x) {
      did = QStringLiteral("failed: ") + x.description();
    }
    Month::clerk = nullptr;
    done = true;
  });
  if (!m.watcher) m.watcher = m.db.openAnother();
  QElapsedTimer clock;
  clock.start();
  while (!done && clock.elapsed() < 10000 &&
         m.watcher->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
                 .toInt() == 0)
    QThread::msleep(10);
  held.commit();
  other.join();
  db::setDBConnection(&program);
  return did;
}
void readersFeeSavedWhileItsDayIsPosted(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  const QDate on = m.someDay();
  const QString patient = kPatients[m.between(0, 1)], exam = kExams[m.between(0, 1)], reader = kReaders[m.between(0, 1)];
  if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BILLING.tbReadersFee WHERE IDNum = ? AND ItemID = ? AND ReaderID = ?"),
                   {patient, exam, reader})
          .isValid())
    return;
  const Currency net = m.amount(3000);
  const QString slip = QStringLiteral("RS-%1").arg(m.serial()), ref = QStringLiteral("RF-%1").arg(m.serial());
  m.is(QStringLiteral("the hospital charges %1 %2 %3 on %4 (slip %5), %6 reads it (%7), the day put to the book; the "
                      "fee's voucher saved while a second clerk puts %4 to the book again")
           .arg(patient, exam, text(net), day(on), slip, reader, ref));
  const std::optional<fees::ReadersFeeEntry> e = readingListed(m, on, patient, exam, reader, slip, ref, net);
  if (!e) return;
  const QString second = heldAgainstASecondClerk(
      m, [&] { m.step += QStringLiteral(" = ") + fees::saveReadersFeeVoucher(m.c(), *e).voucher; },
      [&](db::Connection&) { return QStringLiteral("batch ") + postReadersDay(m, on); });
  m.step += QStringLiteral("; the second clerk: ") + second;
}

// A doctor's fee collected and paid on a PF voucher; the hospital re-codes
// it to another doctor, the voucher is cancelled, and the first doctor's
// fee put on a PF voucher again when listed (noted for the rule).
void recodedFeeVoucherCancelled(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QString from = kDoctors[m.between(0, int(kDoctors.size()) - 1)];
  QStringList others = kDoctors;
  others.removeAll(from);
  const QString to = others[m.between(0, int(others.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  m.is(QStringLiteral("%1's fee of %2 collected today (%3) and paid; the hospital re-codes it to %4, the voucher "
                      "cancelled; %1's fee paid again if listed")
           .arg(from, text(fee), orNo, to));
  collectFee(m, orNo, from, fee);
  const QString voucher = payListedFee(m, m.today, orNo);
  if (voucher.isEmpty()) return;
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbDoctorsFee SET DoctorID = ? WHERE RefNum = ?"), {to, orNo});
  m.c().Call(QStringLiteral("sp_APVCancel"), {voucher, kUser});
  const QString again = payListedFee(m, QDate(), orNo, from);
  if (!again.isEmpty()) m.paidAfterRecoding << QStringList{again, orNo, from, QStringLiteral("C")};
}

// The doctors' cash account moved to 2010 for a while, as the revenue
// links window saves it, and put back: either a fee collected today whose
// day is not booked is listed, "&Load Pending" runs again during the move
// and the fee is saved from the first list; or a fee whose day was booked
// before the move is listed and paid during it.
void doctorsAccountMovedWhilePaying(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const bool booked = m.chance(50);
  if (!booked && m.c().Scalar(QStringLiteral("SELECT 1 FROM CRB WHERE BatchType IN ('4', '20') AND BatchDate = ? AND "
                                             "Cancelled = 0"),
                              {m.today})
                     .isValid())
    return;
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  m.is(QStringLiteral("%1's fee of %2 collected today (%3)%4; the doctors' cash account moved to 2010 while %5, then put "
                      "back")
           .arg(doctor, text(fee), orNo, booked ? QStringLiteral(", its day put to the book") : QString(),
                booked ? QStringLiteral("it is listed and paid") : QStringLiteral("it is paid from a list loaded before")));
  hospital::RevenueLink link = revenueLinkOf(m, QStringLiteral("MD"), QString());
  const QString kept = link.cash;
  const auto moveTo = [&](const QString& account) {
    link.cash = account;
    hospital::saveRevenueCodeLink(m.c(), link);
  };
  std::optional<fees::FeeLine> listed;
  if (booked) collectFee(m, orNo, doctor, fee);
  else {
    writeFeeReceipt(m, orNo, m.today, fee);
    reportFee(m, orNo, m.today, fee, doctor);
    fees::retrieveFeeDay(m.c(), m.today);
    for (const fees::FeeLine& l : pendingFeesOf(m, QString()))
      if (l.receiptNum.trimmed() == orNo && !l.vendorID.isEmpty()) listed = l;
    if (!listed) return;
  }
  moveTo(QStringLiteral("2010"));
  try {
    if (booked) payListedFee(m, m.today, orNo);
    else {
      pendingFeesOf(m, QString());
      fees::PFVoucherEntry e;
      e.ticked << *listed;
      e.reportDate = m.today;
      e.userCode = kUser;
      e.accounts = fees::feeAccounts();
      m.step += QStringLiteral(" = ") + fees::savePFVoucher(m.c(), e).voucher;
    }
  } catch (...) {
    moveTo(kept);
    throw;
  }
  moveTo(kept);
}

// A receipt collected today for a hand-entered voucher of a doctor, which
// the hospital then reports as the doctor's fee too: retrieved, and put on
// a PF voucher when listed.
void handPaidReceiptReported(Month& m) {
  if (monthClosedIn(m, "CR")) return;
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("PE-RM%1").arg(m.serial());
  const Currency amount = m.amount(20000);
  m.is(QStringLiteral("hand-entered fee voucher of %1 for receipt %2 of %3 collected today; the hospital reports it as "
                      "the doctor's fee, retrieved, a PF voucher of it")
           .arg(doctor, orNo, text(amount)));
  writeFeeReceipt(m, orNo, m.today, amount);
  postCollectionDay(m, m.today);
  fees::PFEntryVoucher e;
  e.doctorID = doctor;
  e.reportDate = m.today;
  e.userCode = kUser;
  e.accounts = fees::feeAccounts();
  e.rows << fees::PFEntryRow{orNo, m.today, QString(), QStringLiteral("RM-01"), QStringLiteral("RANDOM, ONE"), amount,
                             Currency(), centavos(amount.raw() / 10)};
  m.step += QStringLiteral(" = ") + fees::savePFEntryVoucher(m.c(), e).voucher;
  reportFee(m, orNo, m.today, amount, doctor);
  payListedFee(m, m.today, orNo);
}

// A doctor's fee the hospital reports on a day no period holds (a year
// mistyped far ahead): retrieved, and put on a PF voucher when listed.
void feeDatedWithoutAPeriod(Month& m) {
  const QDate on(2199, 12, 30);
  const QString doctor = kDoctors[m.between(0, int(kDoctors.size()) - 1)], orNo = QStringLiteral("OR-RM%1").arg(m.serial());
  const Currency fee = m.amount(20000);
  m.is(QStringLiteral("the hospital reports %1's fee of %2 dated %3 (%4); retrieved, a PF voucher of it")
           .arg(doctor, text(fee), day(on), orNo));
  reportFee(m, orNo, on, fee, doctor);
  payListedFee(m, on, orNo);
}

// ---------------------------------------------------------------- the ledger's and the books' remaining writers

// The year-end steps the program names as due after a change, run in its
// order as the README asks; a refusal stops them and is told in the step.
void runYearStepsDue(Month& m) {
  const QList<database::YearStep> due = database::yearStepsDue(m.c());
  if (due.isEmpty()) return;
  QStringList done;
  try {
    for (const database::YearStep& s : due) {
      if (s.close) m.c().Call(QStringLiteral("sp_YearEndClose"), {QString::number(s.year.toInt() + 1), app::RetainedEarning});
      else m.c().Call(QStringLiteral("sp_PostForwardedBal"), {s.year});
      done << (s.close ? QStringLiteral("year-end close of %1") : QStringLiteral("forwarding to %1")).arg(s.year);
    }
  } catch (const AppError& e) {
    if (!e.isRefusal()) throw;
    done << QStringLiteral("refused: %1").arg(e.description());
  }
  m.step += QStringLiteral("; the steps due run again: ") + done.join(QStringLiteral(", "));
}

// Beginning balances saved whole as their windows save them (an account's
// line with its amounts; a department for a subsidiary account), a refusal
// of the save told as the window tells it.
struct BalanceLine {
  QString account, dept;
  database::BalanceTotals amounts;
};
void saveBalances(Month& m, const QString& init, const QVariantList& initArgs, const QString& insert,
                  const std::function<QVariantList(const BalanceLine&)>& args,
                  const std::function<database::BalanceTotals(db::Connection&)>& stored, const QList<BalanceLine>& set) {
  QList<books::journal::begbal::BalanceLine> lines;
  for (qsizetype i = 0; i < set.size(); ++i)
    if (!set[i].amounts.debit.isZero() || !set[i].amounts.credit.isZero()) lines << std::pair{qint16(i), set[i].amounts};
  try {
    books::journal::begbal::saveBalanceSet(
        m.c(), {init, initArgs, insert, [&](qint16 row, const database::BalanceTotals&) { return args(set[row]); }, stored},
        lines);
  } catch (const books::journal::begbal::BalanceRefusal& r) {
    throw Refused{r.text};
  }
}
// An amount put on a debit and a credit account of a set (or, at times,
// taken off both when they hold it), as a correction is entered.
QString correctBalances(Month& m, QList<BalanceLine>& set, const BalanceLine& debit, const BalanceLine& credit) {
  const auto at = [&](const BalanceLine& l) {
    for (qsizetype i = 0; i < set.size(); ++i)
      if (set[i].account == l.account && set[i].dept == l.dept) return i;
    set << BalanceLine{l.account, l.dept, {}};
    return set.size() - 1;
  };
  const qsizetype d = at(debit), c = at(credit);
  Currency amount = m.amount(20000);
  if (m.chance(30) && set[d].amounts.debit >= amount && set[c].amounts.credit >= amount) amount = -amount;
  set[d].amounts.debit += amount;
  set[c].amounts.credit += amount;
  return QStringLiteral("%1 %2 on %3 and %4").arg(amount < Currency() ? QStringLiteral("less") : QStringLiteral("more"),
                                                  text(amount < Currency() ? -amount : amount), debit.account, credit.account);
}
// Accounts of the balance sheet that no rule follows, and expenses with
// their department.
const QStringList kSheetDebits{"1070", "1072", "1073", "1062"};
const QStringList kSheetCredits{"3010", "2050", "1079"};
const QList<BalanceLine> kExpenseDebits{{"6410", "ADM", {}}, {"6510", "RAD", {}}};

// "Enter Beg. Balance (Year)": the first year kept's entered set loaded,
// corrected and saved; at times the clerk types another year (refused:
// forwarded, or before the first year kept). The year-end steps named due
// are run again at times.
void yearBeginningBalances(Month& m) {
  const QString kept = database::firstYearKept(m.c());
  if (kept.isEmpty()) return;
  const QString year = m.chance(80) ? kept : QString::number(kept.toInt() + (m.chance(50) ? 1 : -1));
  QList<BalanceLine> set;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_BegBalance"), {year, QString()}); !r.Eof(); r.MoveNext())
    set << BalanceLine{r.Text(QStringLiteral("Code")).trimmed(), QString(),
                       {r.Money(QStringLiteral("Debit")), r.Money(QStringLiteral("Credit"))}};
  const QString what = correctBalances(m, set, {kSheetDebits[m.between(0, 3)], QString(), {}},
                                       {kSheetCredits[m.between(0, 2)], QString(), {}});
  m.is(QStringLiteral("beginning balances of %1 entered again: %2").arg(year, what));
  saveBalances(
      m, QStringLiteral("sp_Init_BegBalance"), {year, QString()}, QStringLiteral("sp_Insert_BegBalance"),
      [&](const BalanceLine& l) {
        return QVariantList{year, l.account, QVariant::fromValue(l.amounts.debit), QVariant::fromValue(l.amounts.credit), QString()};
      },
      [&](db::Connection& c) { return database::storedYearTotals(c, year); }, set);
  if (m.chance(70)) runYearStepsDue(m);
}

// "Enter Beg. Balance (Period)": a book's set of a month (this one, or one
// of the year before the first year kept: a late line in a closed year)
// loaded, corrected and saved, and "Post Monthly Beg. Balance" of that
// month; the year-end steps named due run again at times.
void monthBeginningBalances(Month& m) {
  const QString kept = database::firstYearKept(m.c());
  const bool late = !kept.isEmpty() && m.chance(30);
  // Across a year's end, at times the month before, of the year closed.
  const bool closedYear = !late && m.years != Years::AfterTheDemo && m.chance(30);
  const QString period = late         ? dates::period(m.yearStart(kept.toInt() - 1).addMonths(m.between(1, 12) - 1))
                         : closedYear ? dates::period(m.first.addMonths(-1))
                                      : m.period();
  const QString book = QStringList{"JV", "JV", "AP", "CD", "CR", "AR"}[m.between(0, 5)];
  QList<BalanceLine> set;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_BegBalDT"), {book, period}); !r.Eof(); r.MoveNext())
    set << BalanceLine{r.Text(QStringLiteral("AccountCode")).trimmed(), r.Text(QStringLiteral("Dept")).trimmed(),
                       {r.Money(QStringLiteral("Debit")), r.Money(QStringLiteral("Credit"))}};
  // An expense only in a month of a year whose close need not run for it.
  const BalanceLine debit = !late && m.chance(40) ? kExpenseDebits[m.between(0, 1)]
                                                  : BalanceLine{kSheetDebits[m.between(0, 3)], QString(), {}};
  const QString what = correctBalances(m, set, debit, {kSheetCredits[m.between(0, 2)], QString(), {}});
  m.is(QStringLiteral("beginning balances of the %1 book for %2 entered: %3").arg(book, period, what));
  saveBalances(
      m, QStringLiteral("sp_Init_BegBalDT"), {book, period}, QStringLiteral("sp_Insert_BegBalDT"),
      [&](const BalanceLine& l) {
        return QVariantList{book, period, l.account, l.dept, QVariant::fromValue(l.amounts.debit),
                            QVariant::fromValue(l.amounts.credit)};
      },
      [&](db::Connection& c) { return database::storedPeriodTotals(c, book, period); }, set);
  if (m.chance(15)) return;  // posted another day
  m.step += QStringLiteral(", posted to the ledger");
  m.c().Call(QStringLiteral("sp_PostBegBaltoGL"), {period, kUser});
  if (m.chance(70)) runYearStepsDue(m);
}

// A book's posting checklist: some of the documents it lists ticked and
// posted, at times one of the month's then unposted (posted by mistake);
// or, from the list of a month's posted ones, some unposted and at times
// posted again. The month before is closed in every book.
QStringList checklist(Month& m, const QString& book, bool post, const QString& period) {
  QStringList out;
  if (book == QLatin1String("AP")) {
    for (const payables::PostingListRow& r : payables::vouchersToPost(m.c(), post, period)) out << r.voucher.trimmed();
  } else if (book == QLatin1String("CD")) {
    disbursements::clsCheckVoucher list(m.c());
    for (const disbursements::clsCDB& v : post ? list.GetPendingCheckVouchers() : list.GetPostedCheckVouchers(period))
      out << v.CVNo.trimmed();
  } else {
    const auto q = books::journal::batchListQuery(
        book, post ? books::journal::BatchListKind::ToPost : books::journal::BatchListKind::ToUnpost, period);
    for (auto r = m.c().OpenRecordset(q.sql, q.params); !r.Eof(); r.MoveNext()) out << r.Text(0).trimmed();
  }
  return out;
}
// All of a list, or a few of it: the latest, the last of a list to post
// (the month's, when it has any).
QStringList someTicked(Month& m, QStringList listed, bool latest) {
  if (m.chance(30)) return listed;
  QStringList ticked;
  const int most = m.between(1, 3);
  while (!listed.isEmpty() && ticked.size() < most)
    ticked << listed.takeAt(latest ? int(listed.size()) - 1 : m.between(0, int(listed.size()) - 1));
  return ticked;
}
void postTicked(Month& m, const QString& book, bool post, const QString& period, const QStringList& ticked) {
  m.step += QStringLiteral("%1%2 %3").arg(m.step.endsWith(u':') ? QString() : QStringLiteral(";"),
                                        post ? QStringLiteral(" post") : QStringLiteral(" unpost"),
                                        ticked.join(QStringLiteral(", ")));
  database::ListedPostingResult done;
  if (book == QLatin1String("AP"))
    done = post ? payables::postVouchers(m.c(), ticked, kUser) : payables::unpostVouchers(m.c(), ticked, period);
  else if (book == QLatin1String("CD"))
    done = post ? disbursements::postCheckVouchers(m.c(), ticked, kUser) : disbursements::unpostCheckVouchers(m.c(), ticked, period);
  else {
    const books::journal::PostingResult r = post ? books::journal::postBatches(m.c(), book, ticked, kUser)
                                                 : books::journal::unpostBatches(m.c(), book, ticked, period);
    done = {r.changed, r.monthClosed};
  }
  if (done.monthClosed) throw Refused{QStringLiteral("Book is already closed.")};
  m.step += QStringLiteral(" (%1 changed)").arg(done.changed);
}
void postingChecklist(Month& m) {
  const QString book = QStringList{"JV", "AR", "CR", "AP", "CD", "AP", "CD"}[m.between(0, 6)];
  const QString period = m.chance(90) ? m.period() : dates::period(m.first.addMonths(-1));
  const QStringList posted = checklist(m, book, false, period);
  const bool post = posted.isEmpty() || m.chance(40);
  QStringList listed = post ? checklist(m, book, true, period) : posted;
  if (post && spare("posting-under-reconciliation"))
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT %2 FROM %1 WHERE Period < ?")
                                          .arg(book == QLatin1String("AP")   ? QStringLiteral("AP")
                                               : book == QLatin1String("CD") ? QStringLiteral("CDB")
                                                                             : books::journal::headerTable(book),
                                               book == QLatin1String("AP")   ? QStringLiteral("Voucher")
                                               : book == QLatin1String("CD") ? QStringLiteral("CVNo")
                                                                             : QStringLiteral("Batch")),
                                      {m.period()});
         !r.Eof(); r.MoveNext())
      listed.removeAll(r.Text(0).trimmed());
  if (listed.isEmpty()) return;
  m.is(QStringLiteral("the %1 book's checklist of %2:").arg(book, period));
  postTicked(m, book, post, period, someTicked(m, listed, post));
  if (m.chance(60)) {
    const QStringList again = post ? checklist(m, book, false, period) : checklist(m, book, true, period);
    if (!again.isEmpty()) postTicked(m, book, !post, period, someTicked(m, again, !post));
  }
}

// A batch entered by hand in a journal window (a reclass in the JV book, a
// bank's interest in the CR book, a receivable taken up in the AR book), or
// one of the month's batches entered by hand (a JV application's too)
// cancelled (JV) or deleted (AR, CR) in its window.
const char* kByHand = "Entered by hand";
void handEnteredBatch(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringList{"JV", "JV", "CR", "AR"}[m.between(0, 3)];
  b.batchDate = m.someDay();
  b.batchType = b.book;
  b.particular = QLatin1String(kByHand);
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  const auto line = [&](const char* code, const char* dept, bool debit) {
    return database::BatchLine{QLatin1String(code), QLatin1String(dept), QLatin1String(kByHand), debit ? amount : Currency(),
                               debit ? Currency() : amount, QString(), false, QString()};
  };
  if (b.book == QLatin1String("JV")) b.lines = {line("6150", "ADM", true), line("6410", "ADM", false)};
  else if (b.book == QLatin1String("CR")) b.lines = {line(m.chance(50) ? "1021" : "1022", "", true), line("4510", "", false)};
  else b.lines = {line("1033", "", true), line("4590", "", false)};
  m.is(QStringLiteral("%1 batch entered by hand dated %2: %3").arg(b.book, day(b.batchDate), text(amount)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}
void batchRemoved(Month& m) {
  const auto r = m.oneOf(
      QStringLiteral("SELECT 'JV', Batch, RowVersion FROM JV WHERE Cancelled = 0 AND Period = ? AND (Particular = ? OR "
                     "Particular LIKE 'Offset of %') UNION ALL SELECT 'CR', Batch, RowVersion FROM CRB WHERE Period = ? AND "
                     "Particular = ? UNION ALL SELECT 'AR', Batch, RowVersion FROM AR WHERE Cancelled = 0 AND Period = ? AND "
                     "Particular = ? ORDER BY 1, 2"),
      {m.period(), QLatin1String(kByHand), m.period(), QLatin1String(kByHand), m.period(), QLatin1String(kByHand)});
  if (!r) return;
  books::journal::BatchEntry e;
  e.book = r->at(0).toString();
  e.batch = r->at(1).toString().trimmed();
  e.display = e.batch;
  e.rowVersion = r->at(2).toLongLong();
  e.userCode = kUser;
  m.is(QStringLiteral("%1 batch %2 %3").arg(e.book, e.batch, e.book == QLatin1String("JV") ? QStringLiteral("cancelled")
                                                                                           : QStringLiteral("deleted")));
  books::journal::removeBatch(m.c(), e);
}

// The bank's clearing window for its other transactions (deposits, bank
// charges, debit memos): of the list at a day, some open ones ticked as
// cleared that day, one cleared that day at times unticked.
void otherTransactionsCleared(Month& m) {
  const int bank = m.between(1, 2);
  const QDate on = m.someDay();
  QList<bank::TransactionClearing> changes;
  QStringList what;
  const db::Recordset list = bank::recon::readClearingList(m.c(), bankAccount(m, bank), on);
  for (const db::Row& r : list.Rows()) {
    const QDate cleared = dayOf(r.value(5)), dated = dayOf(r.value(1));
    const bool tick = !cleared.isValid() && m.chance(dated <= on ? 50 : 5);
    if (!tick && !(cleared == on && m.chance(30))) continue;
    changes << bank::TransactionClearing{r.value(6).toString(), r.value(2).toString(), r.value(8).toInt(),
                                         cleared.isValid() ? QVariant(cleared) : QVariant(), tick ? QVariant(on) : QVariant()};
    what << QStringLiteral("%1%2 %3").arg(tick ? QString() : QStringLiteral("not "), r.value(6).toString(), r.value(2).toString().trimmed());
  }
  if (changes.isEmpty()) return;
  m.is(QStringLiteral("bank %1's other transactions cleared on %2: %3").arg(bank).arg(day(on), what.join(QStringLiteral(", "))));
  try {
    bank::saveTransactionClearings(m.c(), changes);
  } catch (const AppError& e) {
    if (e.number() != kRethrowNumber) throw;
    throw Refused{e.description()};
  }
}

// The month before's papers done again once the bank statement is in: a
// bank's reconciliation refreshed and saved, or the month prepared for the
// statements again.
void monthBeforeReconciled(Month& m) {
  const QString period = dates::period(m.first.addMonths(-1)), account = bankAccount(m, m.between(1, 2));
  m.is(QStringLiteral("reconciliation of %1 for %2 refreshed and saved again").arg(account, period));
  bank::clsBankRecon recon;
  recon.Refresh(account, period);
  recon.Save();
}
void monthBeforePrepared(Month& m) {
  const QString period = dates::period(m.first.addMonths(-1));
  m.is(QStringLiteral("%1 prepared for the statements again").arg(period));
  ledger::prepareFinance(m.c(), period);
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

// The inventory system's next record number; a second clerk's step (two
// clerks at once) numbers from another range, as two of its terminals do.
qint64 nextRecord(Month& m) {
  const qint64 from = Month::clerk ? 50000 : 5000, to = Month::clerk ? 99999 : 49999;
  return std::max<qint64>(from, m.c().Scalar(QStringLiteral("SELECT MAX(RecordNumber) FROM INVENTORY.tbInvRRHeader WHERE "
                                                            "RecordNumber BETWEEN ? AND ?"),
                                             {from, to})
                                    .toLongLong() +
                                    1);
}
void writeInventoryLine(Month& m, qint64 record, int line, const QString& item, int quantity, const Currency& cost,
                        const Currency& discount, int vat) {
  const Currency net = cost * qint64(quantity) - discount;
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRDetails (RecordNumber, LineNo, ItemID, Quantity, ListCost, "
                             "Discount, VatRate, VAT, TotalNetCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {record, line, item, db::Params::money(Currency(quantity)), db::Params::money(cost),
               db::Params::money(discount), db::Params::money(Currency(vat)), db::Params::money(vatInside(net, vat)),
               db::Params::money(net)});
}
void writeInventoryHeader(Month& m, qint64 record, const QString& supplier, bool isReturn, const QString& document,
                          const QString& invoice, const QDate& on, const QString& location) {
  m.c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvRRHeader (RecordNumber, SupplierID, SummaryCode, TransNum, "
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
  const processing::ReturnMemo memo = processing::loadReturnMemo(m.c(), record);
  m.step += QStringLiteral(" (%1 against %2)").arg(text(memo.entry.amount), memo.entry.reference);
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c(), memo.entry);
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
      m.c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'ENABLEMULTIPLERRINVOUCHER'"));
      m.c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('ENABLEMULTIPLERRINVOUCHER', 'Y', '')"));
      app::Parameters().LoadParameters();
    }
    for (const auto& other : pending->NewEnum())
      if (other->Key != picked[0]->Key && picked.size() < 2 && m.chance(50)) picked << other;
  }
  QStringList named;
  for (const auto& rr : picked) named << rr->RecordNumber + QStringLiteral(" (") + text(rr->Total_Cost) + u')';
  m.is(QStringLiteral("supplier voucher of %1 %2 of %3")
           .arg(delivery ? QStringLiteral("delivery") : QStringLiteral("receipt"), named.join(QStringLiteral(", ")), supplier));
  m.c().Call(delivery ? QStringLiteral("sp_Check_VendSupplier_FA") : QStringLiteral("sp_Check_VendSupplier"), {supplier});
  const bool approve = m.chance(85);
  const QString voucher = saveSupplierVoucher(m, picked, delivery ? QStringLiteral("FA") : QStringLiteral("IN"));
  m.step += QStringLiteral(" = ") + voucher;
  if (approve) {
    m.step += QStringLiteral(", approved");
    approveForPayment(m, voucher);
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
  const QString number = QStringLiteral("CA-R%1").arg(m.serial());
  m.is(QStringLiteral("the fixed-asset system receives %1 from %2 on %3:").arg(number, supplier, day(on)));
  Currency cost;
  const int lines = m.between(1, 2);
  for (int n = 1; n <= lines; ++n) {
    const int quantity = m.between(1, 5);
    const Currency unit = m.amount(80000);
    cost += unit * qint64(quantity);
    m.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACADetail (CANum, LineNo, Item, Quantity, UnitCost, CategoryID, "
                               "DeptID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {number, n, QStringLiteral("ASSET %1").arg(n), db::Params::money(Currency(quantity)), db::Params::money(unit),
                 lab ? QStringLiteral("C01") : QStringLiteral("C02"), lab ? QStringLiteral("D01") : QStringLiteral("D02")});
  }
  const Currency vat = m.chance(80) ? centavos(cost.raw() * 12 / 100) : Currency();
  const Currency discount = m.chance(30) ? m.partOf(cost / 10) : Currency();
  m.c().Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFACAHeader (CANum, SupplierID, IVNum, IVDate, PONum, TransDate, "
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
  if (m.c().Scalar(QStringLiteral("SELECT COALESCE(VendorID, '') FROM ACCTCODE WHERE Code = ?"), {account}).toString().isEmpty())
    m.c().Call(QStringLiteral("sp_Update_AcctVend"), {account, QStringLiteral("U0005")});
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
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}

// An other-payables voucher settling a liability owed to its linked payee,
// dated on the day given, as its window starts one: no items yet.
payables::OtherVoucherEntry otherVoucherOn(Month& m, const QString& account, const QString& vendor, const QDate& date) {
  payables::OtherVoucherEntry e;
  e.voucherDate = e.dueDate = date;
  e.vendorID = vendor;
  e.payee = m.payeeName(vendor);
  e.particular = QStringLiteral("Settlement of %1").arg(account);
  e.account = account;
  e.userCode = kUser;
  e.terms = 1;
  e.proposed = true;
  return e;
}

// An other-payables voucher of a liability linked to a payee, paying some
// of its open items, each in part or whole: the liability debited, the
// payee owed on the payables account.
void otherVoucher(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, VendorID FROM ACCTCODE WHERE VendorID <> '' AND Code IN ('2032', '2040') "
                                        "ORDER BY Code"));
  if (!a) return;
  const QString account = a->at(0).toString().trimmed(), vendor = a->at(1).toString().trimmed();
  payables::OtherVoucherEntry e = otherVoucherOn(m, account, vendor, m.someDay());
  e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c());
  QStringList paid;
  qint16 row = 0;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString(), account}); !r.Eof(); r.MoveNext()) {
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
  const QString voucher = payables::saveOtherVoucher(m.c(), e);
  m.step += QStringLiteral(" = ") + voucher;
  if (approve) approveForPayment(m, voucher);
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

// ---------------------------------------------------------------- payables', disbursements' and fees' other writers

// Check Voucher Cancellation of a check voucher of the month whose check
// the payee or the cashier does not hold yet (at times any, which the
// window may refuse).
void cancelCheckVoucher(Month& m) {
  const auto cv = m.oneOf(QStringLiteral("SELECT h.CVNo FROM CDB h WHERE h.Period = ? AND h.Cancelled = 0 AND h.Posted = 0 "
                                         "AND h.CVNo NOT LIKE 'DM%' %1 ORDER BY h.CVNo")
                              .arg(m.chance(80) ? QStringLiteral("AND NOT EXISTS (SELECT 1 FROM CHECKS k WHERE k.CVNo = "
                                                                 "h.CVNo AND k.Cancelled = 0 AND (COALESCE(k.Released, 0) "
                                                                 "<> 0 OR k.Transfer IS NOT NULL OR k.Date_Cleared IS NOT "
                                                                 "NULL OR k.Date_Adjusted IS NOT NULL))")
                                                : QString()),
                          {m.period()});
  if (!cv) return;
  m.is(QStringLiteral("cancel check voucher %1").arg(cv->at(0).toString().trimmed()));
  m.c().Call(QStringLiteral("sp_CancelChkVoucher"), {cv->at(0).toString().trimmed()});
}

// A check spoiled in printing, cancelled in the check cancellation window,
// and its check voucher saved again with a new check of the same bank.
void cancelSpoiledCheck(Month& m) {
  const auto k = someCheck(m, "COALESCE(k.Released, 0) = 0 AND k.Transfer IS NULL AND k.Date_Cleared IS NULL AND "
                              "k.Date_Adjusted IS NULL AND h.Posted = 0");
  if (!k) return;
  const qint64 id = k->at(0).toLongLong();
  const db::Recordset check =
      m.c().OpenRecordset(QStringLiteral("SELECT CVNo, Amount FROM CHECKS WHERE CheckID = ?"), {id});
  const QString cv = check.Text(0).trimmed(), checkNo = k->at(1).toString().trimmed();
  m.is(QStringLiteral("cancel check %1 of %2, spoiled").arg(checkNo, cv));
  m.c().Call(QStringLiteral("sp_CancelCheck"), {checkNo, cv, QString(), check.Money(1).format(QStringLiteral("0.00")), kUser,
                                                QStringLiteral("Spoiled in printing"), QString::number(id)});
  const auto loaded = disbursements::loadCheckVoucher(m.c(), cv);
  if (!loaded || !loaded->readOnlyReason.isEmpty()) return;
  disbursements::CheckVoucherEntry e = loaded->entry;
  e.userCode = kUser;
  e.checkID = 0;
  e.datedCheck = true;
  // The next blank check: past the spoiled one's number too.
  e.checkNo = nextCheckNo(m, e.bankID);
  while (m.c().Scalar(QStringLiteral("SELECT 1 FROM CHECKS WHERE BankID = ? AND CheckNo = ?"), {e.bankID, e.checkNo}).isValid())
    e.checkNo = QString::number(e.checkNo.toLongLong() + 1);
  e.checkDate = e.cvDate;
  e.checkPayee = e.payee;
  e.checkAmount = e.amount;
  m.step += QStringLiteral(", written again as check %1").arg(e.checkNo);
  disbursements::saveCheckVoucher(m.c(), e);
}

// The check register's hand-over to the cashier of a check of the month,
// or the cashier's receipt of a bank's checks for the day: the checks
// handed over ticked, most of them, and the day's earlier ticks kept or
// taken off.
void checksToTheCashier(Month& m) {
  if (m.chance(50)) {
    const auto k = someCheck(m, m.chance(85) ? "COALESCE(k.Released, 0) = 0 AND k.Transfer IS NULL AND k.Date_Cleared IS NULL "
                                               "AND k.Date_Adjusted IS NULL"
                                             : "COALESCE(k.Released, 0) = 0 AND k.Transfer IS NULL");
    if (!k) return;
    m.is(QStringLiteral("hand check %1 over to the cashier").arg(k->at(1).toString().trimmed()));
    disbursements::handOverCheck(m.c(), k->at(0).toLongLong());
    return;
  }
  const int bank = m.between(1, 2);
  QList<qint64> ticked;
  QStringList named;
  for (auto r = m.c().Call(QStringLiteral("sp_GetOutCheck"),
                         {QString(), dates::isoDate(m.today), QStringLiteral("4"), QString(), QString::number(bank)});
       !r.Eof(); r.MoveNext())
    if (m.chance(r.IsNull(QStringLiteral("Date_Transfer")) ? 70 : 85)) {
      ticked << r.Value(QStringLiteral("CheckID")).toLongLong();
      named << r.Text(QStringLiteral("CheckNo")).trimmed();
    }
  m.is(QStringLiteral("the cashier receives checks of bank %1 on %2: %3")
           .arg(bank)
           .arg(day(m.today), named.isEmpty() ? QStringLiteral("none") : named.join(QStringLiteral(", "))));
  disbursements::receiveChecks(m.c(), bank, m.today, ticked);
}

// AP Voucher Adjustment: a voucher of a payee, not paid, reversed by an
// adjusting batch dated in the month; one of the month's once the month is
// closed in the AP book (from the 20th, closed first, as the payables
// clerk closes the book before the journal is).
void adjustPostedVoucher(Month& m) {
  if (monthClosedIn(m, "JV")) return;  // the adjusting batch's month
  QString spared;
  if (spare("adjusted-fee-voucher"))
    spared += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PFVoucher v WHERE v.PFVoucher = a.Voucher)");
  if (spare("adjusted-withholding"))
    spared += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM APWTAX w WHERE w.Voucher = a.Voucher AND w.Amount <> 0)");
  QList<std::pair<QString, QString>> unpaid;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Voucher, Period FROM AP a WHERE Cancelled = 0 AND Acct IN ('2010', "
                                                 "'2020') AND Amount > 0 AND Date_Adjusted IS NULL AND COALESCE(BATCH, '') "
                                                 "= '' AND Period <= ? AND (Period < ? OR Posted <> 0 OR %1) AND NOT EXISTS "
                                                 "(SELECT 1 FROM APCDB k WHERE k.APVoucher = a.Voucher)%2 ORDER BY Voucher")
                                      .arg(m.today.day() >= 20 ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0"), spared),
                                  {m.period(), m.period()});
       !r.Eof(); r.MoveNext())
    unpaid << std::pair{r.Text(0).trimmed(), r.Text(1).trimmed()};
  const QDate on = m.someDay();
  // Those the window would refuse the clerk passes over (a voucher of the
  // month still open in the AP book is told once the book is closed).
  unpaid.removeIf([&](const std::pair<QString, QString>& v) {
    if (v.second == m.period() && !monthClosedIn(m, "AP")) return false;
    try {
      payables::readAdjustable(m.c(), v.first, on);
      return false;
    } catch (const AppError& e) {
      if (!e.isRefusal()) throw;
      return true;
    }
  });
  if (unpaid.isEmpty()) return;
  const auto [voucher, period] = unpaid[m.between(0, int(unpaid.size()) - 1)];
  const bool closeFirst = period == m.period() && !monthClosedIn(m, "AP");
  m.is(QStringLiteral("%1adjust voucher %2 by a batch dated %3")
           .arg(closeFirst ? QStringLiteral("close %1 in the AP book, then ").arg(period) : QString(), voucher, day(on)));
  if (closeFirst) closeBookOf(m, period, QStringLiteral("AP"));
  m.step += QStringLiteral(" = ") +
            payables::adjustVoucher(m.c(), voucher, on, QStringLiteral("Reversal of %1").arg(voucher), kUser).batch;
}

// A vouchers-payable header (an AP voucher without lines) entered for a
// voucher of the old books, nothing owed on it yet; or one of the month's
// called up and saved again with its particulars or terms changed.
void voucherHeader(Month& m) {
  payables::VoucherHeaderEntry e;
  const auto stored = m.chance(40) ? m.oneOf(QStringLiteral("SELECT Voucher, RowVersion, VendorID, Payee, VoucherDate, "
                                                            "Acct FROM AP WHERE Voucher LIKE 'VP-RM%' AND Cancelled = 0 "
                                                            "ORDER BY Voucher"))
                                   : std::nullopt;
  if (stored) {
    e.voucher = stored->at(0).toString().trimmed();
    e.isNew = false;
    e.rowVersion = stored->at(1).toLongLong();
    e.vendorID = stored->at(2).toString().trimmed();
    e.payee = stored->at(3).toString().trimmed();
    e.voucherDate = dayOf(stored->at(4));
    e.account = stored->at(5).toString().trimmed();
  } else {
    e.voucher = QStringLiteral("VP-RM%1").arg(m.serial());
    e.vendorID = m.payee();
    e.payee = m.payeeName(e.vendorID);
    e.voucherDate = m.someDay();
    e.account = QStringLiteral("2020");
  }
  e.particular = QStringLiteral("Brought over from the old books (%1)").arg(m.serial());
  e.terms = qint16(m.between(1, 4));
  e.dueDate = e.voucherDate.addDays(QList<int>{0, 15, 30, 45}[e.terms - 1]);
  e.apType = 8;
  e.userCode = kUser;
  m.is(QStringLiteral("vouchers-payable header %1 of %2 on %3 dated %4%5")
           .arg(e.voucher, e.vendorID, e.account, day(e.voucherDate),
                e.isNew ? QString() : QStringLiteral(", saved again")));
  payables::saveVoucherHeader(m.c(), e);
}

// The beginning balances of a voucher of the old books, as the window
// saves them for the cut-over: a line's amount split in two, a line's date
// moved back, or its particulars retyped; a header of the month without
// lines takes one owed and one paid before the cut-over. What the voucher
// owes stays what the ledger opened with.
void beginningPayables(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher FROM AP WHERE Cancelled = 0 AND (Voucher LIKE 'VP-RM%' OR Voucher "
                                        "IN (SELECT Voucher FROM VouchersPayable WHERE Source = 'BB')) ORDER BY Voucher"));
  if (!v) return;
  const QString voucher = v->at(0).toString().trimmed();
  const QDate cutOff = QDate(test::TestDatabase::demoDate().year(), 1, 1).addDays(-1);
  const QList<payables::StoredBeginningLine> loaded = payables::readBeginningLines(m.c(), voucher, cutOff);
  QList<payables::BeginningLine> lines;
  for (const payables::StoredBeginningLine& l : loaded)
    lines << payables::BeginningLine{qint16(lines.size() + 1), l.date, l.particulars, l.debit, l.credit};
  QString what;
  if (lines.isEmpty()) {
    const Currency owed = m.amount(20000);
    lines << payables::BeginningLine{1, cutOff.addDays(-m.between(20, 60)), QStringLiteral("BEGINNING BALANCE"), {}, owed}
          << payables::BeginningLine{2, cutOff, QStringLiteral("Paid before the cut-over"), owed, {}};
    what = QStringLiteral("%1 owed and paid before the cut-over").arg(text(owed));
  } else {
    payables::BeginningLine& l = lines[m.between(0, int(lines.size()) - 1)];
    switch (m.between(0, 2)) {
      case 0: {
        Currency& side = l.credit.isZero() ? l.debit : l.credit;
        const Currency part = m.partOf(side);
        if (part == side) break;
        side -= part;
        payables::BeginningLine rest = l;
        rest.row = qint16(lines.size() + 1);
        (rest.credit.isZero() ? rest.debit : rest.credit) = part;
        rest.particulars = QStringLiteral("Part of line %1").arg(l.row);
        what = QStringLiteral("line %1 split, %2 on a line of its own").arg(l.row).arg(text(part));
        lines << rest;
        break;
      }
      case 1:
        l.date = l.date.addDays(-m.between(1, 20));
        what = QStringLiteral("line %1 dated %2").arg(l.row).arg(l.date.toString(Qt::ISODate));
        break;
      default:
        break;
    }
    if (what.isEmpty()) {
      l.particulars = QStringLiteral("Retyped by the clerk (%1)").arg(m.serial());
      what = QStringLiteral("line %1's particulars retyped").arg(l.row);
    }
  }
  m.is(QStringLiteral("beginning balances of %1 at %2: %3").arg(voucher, cutOff.toString(Qt::ISODate), what));
  payables::saveBeginningLines(m.c(), voucher, cutOff, app::APAcct, loaded, lines);
}

// A voucher's supplier references corrected in the references window: an
// invoice number retyped, a receiving report and purchase order put
// beside it, or part of its amount moved to an invoice of its own.
void voucherReferences(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT a.Voucher FROM AP a JOIN INVOICE i ON i.APVoucher = a.Voucher AND "
                                        "i.Source = 'AP' WHERE a.Cancelled = 0 AND a.Period = ? ORDER BY a.Voucher"),
                         {m.period()});
  if (!v) return;
  const QString voucher = v->at(0).toString().trimmed();
  const QList<payables::StoredReference> loaded = payables::readReferences(m.c(), voucher);
  if (loaded.isEmpty()) return;
  QList<payables::ReferenceRow> rows;
  for (const payables::StoredReference& l : loaded)
    rows << payables::ReferenceRow{qint16(rows.size() + 1), l.seqNo, l.invoice, l.rr, l.po, l.invDate, l.amount};
  payables::ReferenceRow& r = rows[m.between(0, int(rows.size()) - 1)];
  QString what;
  switch (m.between(0, 2)) {
    case 0:
      r.invoice = r.invoice.trimmed() + QStringLiteral("-A");
      what = QStringLiteral("invoice retyped %1").arg(r.invoice);
      break;
    case 1:
      r.rr = QStringLiteral("RR-%1").arg(m.serial());
      r.po = QStringLiteral("PO-%1").arg(m.serial());
      what = QStringLiteral("%1 and %2 put beside %3").arg(r.rr, r.po, r.invoice.trimmed());
      break;
    default: {
      // A split reference drops out of the VAT purchases (a finding not
      // mended yet).
      if (spare("references-split")) return;
      const Currency part = m.partOf(r.amount);
      if (part == r.amount || part <= Currency()) return;
      r.amount -= part;
      rows << payables::ReferenceRow{qint16(rows.size() + 1), 0, QStringLiteral("SI-S%1").arg(m.serial()), QString(),
                                     QString(), r.invDate, part};
      what = QStringLiteral("%1 of %2 moved to invoice %3").arg(text(part), r.invoice.trimmed(), rows.last().invoice);
    }
  }
  m.is(QStringLiteral("references of voucher %1: %2").arg(voucher, what));
  payables::saveReferences(m.c(), voucher, loaded, rows);
}

// A check voucher of the month relinked in the credits list's window: a
// payment it made on the trade account taken off its voucher, in whole or
// in part, left to the payee as a credit.
void paymentTakenOff(Month& m) {
  if (monthClosedIn(m, "CD")) return;
  const auto k = m.oneOf(QStringLiteral("SELECT k.CVNo, k.APVoucher, k.Amount FROM APCDB k JOIN CDB h ON h.CVNo = k.CVNo "
                                        "WHERE k.CVSeries = 'CD' AND k.ACCT = '2010' AND k.Amount > 0 AND h.Cancelled = 0 "
                                        "AND k.APVoucher NOT LIKE '%CV%' AND NOT EXISTS (SELECT 1 FROM CHECKS c WHERE c.CVNo = "
                                        "h.CVNo AND c.Cancelled = 0 AND c.Date_Adjusted IS NOT NULL) "
                                        "AND h.Posted = 0 AND h.Period = ? AND h.CVNo NOT LIKE 'DM%' ORDER BY k.CVNo, k.SeqNo"),
                         {m.period()});
  if (!k) return;
  disbursements::CheckVoucherRelink r;
  r.cvNo = k->at(0).toString().trimmed();
  r.rowVersion = m.c().Scalar(QStringLiteral("SELECT RowVersion FROM CDB WHERE CVNo = ?"), {r.cvNo}).toLongLong();
  const QString off = k->at(1).toString().trimmed();
  const Currency taken = m.partOf(Currency::fromRaw(k->at(2).toLongLong()));
  for (auto l = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, Amount, ACCT FROM APCDB WHERE CVNo = ? AND CVSeries = 'CD' "
                                                 "ORDER BY SeqNo"),
                                  {r.cvNo});
       !l.Eof(); l.MoveNext()) {
    disbursements::CheckVoucherPayment p{l.Text(0).trimmed(), l.Money(1), l.Text(2).trimmed()};
    if (p.apVoucher == off && p.account == QLatin1String("2010")) p.amount -= taken;
    if (p.amount > Currency()) r.links << p;
  }
  m.is(QStringLiteral("check voucher %1 relinked: %2 of its payment of %3 left to the payee").arg(r.cvNo, text(taken), off));
  m.step += QStringLiteral(" = credit ") + disbursements::relinkCheckVoucher(m.c(), r).creditVoucher;
}

// "Unvoid Checks": a bank's check voided or staled, its void or stale
// taken back ("&Unvoid"); one the window refuses, the clerk tries the next.
void voidTakenBack(Month& m) {
  const int bank = m.between(1, 2);
  QList<std::pair<qint64, QStringList>> listed;
  for (auto r = m.c().Call(QStringLiteral("sp_GetOutCheck"),
                         {QString(), QString(), QStringLiteral("6"), QString(), QString::number(bank)});
       !r.Eof(); r.MoveNext())
    listed << std::pair{r.Value(QStringLiteral("CheckID")).toLongLong(),
                        QStringList{r.Text(QStringLiteral("CheckNo")).trimmed(), r.Text(QStringLiteral("Batch")).trimmed()}};
  while (!listed.isEmpty()) {
    const auto [id, shown] = listed.takeAt(m.between(0, int(listed.size()) - 1));
    m.is(m.step + (m.step.isEmpty() ? QString() : QStringLiteral("; ")) +
         QStringLiteral("take back the void or stale of check %1 (%2)").arg(shown[0], shown[1]));
    try {
      disbursements::takeBackAdjustment(m.c(), {id, shown[1], kUser});
      return;
    } catch (const disbursements::CheckAdjustRefusal& r) {
      if (listed.isEmpty()) throw;
      m.step += QStringLiteral(" - refused: ") + r.text;
    }
  }
}

// The PHIC fees the hospital reported for the month so far, retrieved as
// the PF voucher window's "Retrieve PHIC" takes a range.
void phicFeesRetrieved(Month& m) {
  const QDate from = m.first.addDays(m.between(0, int(m.first.daysTo(m.today))));
  m.is(QStringLiteral("retrieve the PHIC fees of %1 to %2").arg(day(from), day(m.today)));
  m.step += QStringLiteral(" = %1 fees").arg(fees::retrievePhicFees(m.c(), from, m.today));
}

// The settings' payables account changed by mistake in the hospital's
// settings and put back: the check vouchers' open amounts kept for it
// follow each save.
void payablesAccountPutBack(Month& m) {
  const QString account = app::APAcct.trimmed();
  m.is(QStringLiteral("the settings' payables account set to 2020 and back to %1").arg(account));
  app::SaveHospitalSettings(m.c(), {{{QStringLiteral("APAcct"), QStringLiteral("2020")}}, {}, {}});
  app::SaveHospitalSettings(m.c(), {{{QStringLiteral("APAcct"), account}}, {}, {}});
}

// ---------------------------------------------------------------- what a clerk mistypes or loads stale
// An other-payables voucher whose amount the clerk typed apart from the
// items it pays (its journal lines follow the typed amount), as its window
// refuses it.
void otherVoucherMistyped(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, VendorID FROM ACCTCODE WHERE VendorID <> '' AND Code IN ('2032', '2040') "
                                        "ORDER BY Code"));
  if (!a) return;
  payables::OtherVoucherEntry e =
      otherVoucherOn(m, a->at(0).toString().trimmed(), a->at(1).toString().trimmed(), m.someDay());
  e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c());
  qint16 row = 0;
  for (auto r = m.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString(), e.account}); !r.Eof(); r.MoveNext()) {
    ++row;
    const Currency open = r.Money(QStringLiteral("a"));
    if (open <= Currency() || !e.items.isEmpty()) continue;
    const QString type = r.Text(QStringLiteral("BatchType")).trimmed(), num = r.Text(QStringLiteral("BatchNum")).trimmed();
    e.items << payables::OtherItemPaid{row, type + u' ' + num, type, num, r.Date(QStringLiteral("BatchDate")), m.partOf(open)};
  }
  e.itemRows = row + 1;
  if (e.items.isEmpty()) return;
  e.amount = e.items.first().amount + (m.chance(50) ? Currency::fromRaw(100) : m.amount(1000));
  e.lines = {{1, e.account, QStringLiteral("Settled"), e.amount, {}}, {2, QStringLiteral("2010"), QStringLiteral("Payable"), {}, e.amount}};
  m.is(QStringLiteral("other-payables voucher of %1 on %2 typed at %3 for an item of %4")
           .arg(e.vendorID, e.account, text(e.amount), text(e.items.first().amount)));
  m.step += QStringLiteral(" = ") + payables::saveOtherVoucher(m.c(), e);
}

// A check voucher built from a pay list loaded before its voucher moved to
// another payables account: the voucher paid on the account the list had.
void checkVoucherOnAStaleList(Month& m) {
  const QString vendor = m.anyPayee();
  const QList<Open> open = openVouchers(m, vendor);
  if (open.isEmpty()) return;
  Open o = open[m.between(0, int(open.size()) - 1)];
  QString listed = kPayables[m.between(0, int(kPayables.size()) - 1)];
  if (listed == o.account) listed = o.account == kPayables.first() ? kPayables.last() : kPayables.first();
  const int bank = m.between(1, 2);
  disbursements::CheckVoucherEntry e = checkVoucherHead(m, vendor, bank, std::max(m.someDay(), o.date),
                                                        QStringLiteral("Payment to %1").arg(vendor));
  e.amount = e.checkAmount = o.balance;
  e.payments << disbursements::CheckVoucherPayment{o.voucher, o.balance, listed};
  e.lines << disbursements::CheckVoucherLine{listed, QString(), QStringLiteral("Payable"), o.balance, {}}
          << disbursements::CheckVoucherLine{e.bankAccount, QString(), QStringLiteral("Bank"), {}, o.balance};
  m.is(QStringLiteral("check voucher of %1 dated %2 paying %3 %4 on %5, as a list loaded before listed it (owed on %6)")
           .arg(vendor, day(e.cvDate), o.voucher, text(o.balance), listed, o.account));
  m.step += QStringLiteral(" = ") + disbursements::saveCheckVoucher(m.c(), e).cvNo;
}

// A JV batch whose year the clerk mistyped: dated in a month no period is
// set up for.
void batchOfAYearWithoutPeriods(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay().addYears(9);
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Accrual");
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  b.lines = {{QStringLiteral("6410"), QString(), QStringLiteral("Expense"), amount, {}, QString(), false, QString()},
             {QStringLiteral("2040"), QString(), QStringLiteral("Accrued"), {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch of %1 dated %2 (the year mistyped)").arg(text(amount), b.batchDate.toString(QStringLiteral("d MMM yyyy"))));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}

// ---------------------------------------------------------------- across the years: steps
// A prior period's error corrected through the retained earnings by a
// journal voucher, as the README tells the clerk to (a depreciation of a
// year closed found short, or taken back), and the month's JV book closed
// so that the statements show it.
void priorPeriodAdjustment(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay();
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Prior-period adjustment");
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  const bool less = m.chance(60);
  const auto line = [&](const char* code, bool debit) {
    return database::BatchLine{QLatin1String(code), QString(), b.particular, debit ? amount : Currency(),
                               debit ? Currency() : amount, QString(), false, QString()};
  };
  b.lines = {line("3020", less), line("1079", !less)};
  m.is(QStringLiteral("prior-period adjustment dated %1: retained earnings %2 by %3")
           .arg(day(b.batchDate), less ? QStringLiteral("less") : QStringLiteral("more"), text(amount)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
  closeBookOf(m, m.period(), QStringLiteral("JV"));
  m.step += QStringLiteral(", the JV book of %1 closed").arg(m.period());
}
// The chart's window: an account the books use made a master account (one
// used in reports only), which the save must refuse.
void accountWithLinesMadeMaster(Month& m) {
  const auto a = m.oneOf(QStringLiteral("SELECT Code, Description, COALESCE(BudgetClassID, ''), COALESCE(GLGroup, ''), "
                                        "COALESCE(Subsidiary, 0), COALESCE(DefaultDept, ''), COALESCE(VendorID, '') FROM "
                                        "ACCTCODE a WHERE Code IN ('6150', '6410', '2040', '1079') AND UPPER(COALESCE(Mast_Dept, "
                                        "'')) <> 'MAS' AND EXISTS (SELECT 1 FROM GL g WHERE g.Code = a.Code) ORDER BY Code"));
  if (!a) return;
  masters::AccountEntry e;
  e.isNew = false;
  e.code = a->at(0).toString().trimmed();
  e.description = a->at(1).toString().trimmed();
  e.budget = a->at(2).toString();
  e.reportingOnly = QStringLiteral("MAS");
  e.group = a->at(3).toString().trimmed();
  e.subsidiary = a->at(4).toString();
  e.defaultDept = a->at(5).toString();
  e.vendorID = a->at(6).toString();
  m.is(QStringLiteral("account %1, which the ledger's lines use, made a master account").arg(e.code));
  chartSaved(masters::saveAccount(m.c(), e));
  m.masterOverLines << e.code;  // the save took it
}
// A JV batch whose cost center the clerk typed in small letters (SQLite
// keeps the code as typed, and compares codes whatever their case).
void batchOfACostCenterInSmallLetters(Month& m) {
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = m.someDay();
  b.batchType = QStringLiteral("JV");
  b.particular = QLatin1String(kByHand);
  b.userCode = kUser;
  const Currency amount = m.amount(5000);
  const QString dept = m.chance(50) ? QStringLiteral("adm") : QStringLiteral("Adm");
  b.lines = {{QStringLiteral("6150"), dept, b.particular, amount, {}, QString(), false, QString()},
             {QStringLiteral("2040"), QString(), b.particular, {}, amount, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch dated %1 on cost center \"%2\": %3").arg(day(b.batchDate), dept, text(amount)));
  m.step += QStringLiteral(" = ") + books::journal::saveBatch(m.c(), b).batch;
}

// ---------------------------------------------------------------- payables, checks and deposits of the long runs

// Some steps check the program's own answer: a save it must take (a
// refusal is then a failure of the month, not an outcome), or one it must
// refuse (taken, it fails the month).
[[noreturn]] void unexpectedAnswer(const QString& what) { throw AppError(0, QStringLiteral("random month"), what); }

// A check voided, then its void taken back at once from Unvoid Checks:
// nothing came between, so the way back is open.
void voidTakenBackAtOnce(Month& m) {
  const auto k = someCheck(m, "k.Date_Cleared IS NULL AND k.Date_Adjusted IS NULL");
  if (!k) return;
  const disbursements::VoidEntry e{k->at(0).toLongLong(), std::max(k->at(2).toDate(), m.someDay()), QStringLiteral("Void"),
                                   kUser, QString()};
  m.is(QStringLiteral("void check %1 on %2").arg(k->at(1).toString(), day(e.date)));
  m.step += QStringLiteral(" = ") + disbursements::voidCheck(m.c(), e).document + QStringLiteral(", taken back at once");
  try {
    disbursements::takeBackAdjustment(m.c(), {e.checkID, QString(), kUser});
  } catch (const disbursements::CheckAdjustRefusal& r) {
    unexpectedAnswer(QStringLiteral("the void just made could not be taken back: ") + r.text);
  }
}

// The batch a check stands voided by saved again dated before the check or
// in the next month: refused, as its void keeps its day's month.
void voidingBatchRedated(Month& m) {
  const auto k = m.oneOf(QStringLiteral("SELECT k.CheckNo, k.Batch, k.ChkDate FROM CHECKS k WHERE k.Cancelled = 0 AND "
                                        "k.Date_Adjusted IS NOT NULL AND k.AdjustBook = 'JV' AND k.Period = ? ORDER BY k.CheckID"),
                         {m.period()});
  if (!k) return;
  books::journal::BatchEntry e = storedBatch(m, k->at(1).toString().trimmed());
  if (e.batch.isEmpty()) return;
  const QDate before = k->at(2).toDate().addDays(-1);
  e.batchDate = before >= m.first && m.chance(50) ? before : m.last.addDays(m.between(1, 5));
  m.is(QStringLiteral("save batch %1, which voided check %2 of %3, again dated %4")
           .arg(e.display, k->at(0).toString().trimmed(), day(k->at(2).toDate()), day(e.batchDate)));
  try {
    books::journal::saveBatch(m.c(), e);
  } catch (const books::journal::BatchRefusal& r) {
    throw Refused{r.text};
  }
  unexpectedAnswer(QStringLiteral("taken: the void moved off its month or before its check"));
}

// A credit memo against a voucher of the month whose lines miss its
// payables account (the clerk typed two expense accounts): refused.
void creditMemoOffPayables(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT Voucher, VendorID, Acct FROM AP WHERE Period = ? AND Cancelled = 0 "
                                        "AND Amount > 0 AND Voucher NOT LIKE 'CM%' ORDER BY Voucher"),
                         {m.period()});
  if (!v) return;
  processing::CreditMemoEntry e;
  e.reference = v->at(0).toString().trimmed();
  e.vendorID = v->at(1).toString();
  e.payee = m.payeeName(e.vendorID);
  e.particular = QStringLiteral("Return on %1").arg(e.reference);
  e.voucherDate = m.someDay();
  e.amount = m.amount(500);
  e.userCode = kUser;
  e.lines = {{QStringLiteral("6150"), QStringLiteral("ADM"), QStringLiteral("Payable"), e.amount, Currency(), 1},
             {QStringLiteral("6410"), QString(), QStringLiteral("Returned"), Currency(), e.amount, 2}};
  m.is(QStringLiteral("credit memo of %1 against %2 (%3) on 6150 and 6410 only: %4")
           .arg(e.vendorID, e.reference, v->at(2).toString().trimmed(), text(e.amount)));
  m.step += QStringLiteral(" = ") + processing::saveCreditMemo(m.c(), e);
  unexpectedAnswer(QStringLiteral("taken: a credit memo that moves no payables account"));
}

// The deposit of a day after every saved one, each point depositing at
// most what it holds (a point short by a receipt cancelled after its
// deposit deposits nothing): never refused for a point's cash on hand.
void depositWithin(Month& m, QDate on) {
  if (const auto d = m.oneOf(QStringLiteral("SELECT MAX(depdate) FROM BILLING.tbCashDepositCOH")); d && !d->at(0).isNull())
    on = std::max(on, dayOf(d->at(0)));
  hospital::upload::DepositEntry e = depositOf(m, on, false, true);
  Currency total;
  for (auto& h : e.cash) {
    const Currency held = h.beginning + h.collection;
    if (held > Currency() && m.chance(75)) h.deposited = m.partOf(held);
    total += h.deposited;
  }
  if (!total.isZero())
    e.slips << hospital::upload::DepositSlipEntry{QString(), QString::number(m.between(1, 2)),
                                                  QStringLiteral("SLIP-%1-1").arg(m.serial()), on, total, 1};
  m.step += QStringLiteral("%1save the deposit of %2 within each point's cash: %3")
                .arg(m.step.isEmpty() ? QString() : QStringLiteral("; "), day(on), depositText(e));
  try {
    hospital::upload::saveDeposit(m.c(), e);
  } catch (const hospital::upload::UploadRefusal& r) {
    if (!r.text.contains(QStringLiteral("more than its cash on hand"))) throw;
    unexpectedAnswer(QStringLiteral("refused for cash on hand: ") + r.text);
  }
}
void depositWithinEachPoint(Month& m) {
  m.is(QString());
  depositWithin(m, m.today);
}

// A receipt of an earlier day cancelled by the hospital today, after its
// cashier's point took all it held to the bank yesterday: today's
// collections put to the book take it back, so the point is short, and
// the deposit of today saved within each point's cash is never refused for
// it (the short point deposits nothing).
void depositedReceiptCancelled(Month& m) {
  const QDate before = m.today.addDays(-1);
  if (before < m.first) return;
  if (const auto d = m.oneOf(QStringLiteral("SELECT MAX(depdate) FROM BILLING.tbCashDepositCOH"));
      d && !d->at(0).isNull() && dayOf(d->at(0)) > before)
    return;
  const auto r = m.oneOf(QStringLiteral("SELECT r.ORNo, UPPER(TRIM(COALESCE(r.UserID, ''))) FROM BILLING.tbCashReceipt r "
                                        "WHERE r.ORNo LIKE 'RM-OR-%' AND COALESCE(r.Status, '') <> 'C' AND r.TransDate < ? "
                                        "AND TRIM(COALESCE(r.UserID, '')) <> '' AND COALESCE(r.CashAmount, 0) + COALESCE(r.CheckAmount, 0) + COALESCE(r.PMOAmount, 0) "
                                        "> 0 ORDER BY r.ORNo"),
                         {m.today});
  if (!r) return;
  const QString point = r->at(1).toString();
  QHash<QString, Currency> saved;
  for (auto s = m.c().OpenRecordset(QStringLiteral("SELECT UPPER(TRIM(COHID)), Deposited FROM BILLING.tbCashDepositCOH "
                                                   "WHERE depdate = ?"),
                                    {before});
       !s.Eof(); s.MoveNext())
    saved[s.Text(0)] = s.Money(1);
  hospital::upload::DepositEntry e = depositOf(m, before, false, true);
  Currency total;
  for (auto& h : e.cash) {
    const Currency held = std::max(h.beginning + h.collection, Currency());
    h.deposited = h.cohId.toUpper() == point ? held : std::min(saved.value(h.cohId.toUpper()), held);
    total += h.deposited;
  }
  if (!total.isZero())
    e.slips << hospital::upload::DepositSlipEntry{QString(), QStringLiteral("1"), QStringLiteral("SLIP-%1-1").arg(m.serial()),
                                                  before, total, 1};
  m.is(QStringLiteral("%1 deposits all it holds on %2 (%3); the hospital cancels its receipt %4 on %5, the day's "
                      "collections put to the book")
           .arg(point, day(before), depositText(e), r->at(0).toString(), day(m.today)));
  hospital::upload::saveDeposit(m.c(), e);
  m.c().Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                {m.today, r->at(0).toString()});
  for (const int kind : {4, 15}) {
    hospital::upload::UploadDay u;
    u.kind = kind;
    u.date = m.today;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    hospital::upload::postUploadDay(m.c(), u);
    collectionBooked(m, u.date, kind == 15);
  }
  depositWithin(m, m.today);
}

// A voucher of the month cancelled once the check that paid it was voided.
void voucherCancelledAfterItsVoid(Month& m) {
  const auto v = m.oneOf(QStringLiteral("SELECT DISTINCT a.Voucher, k.CheckNo FROM APCDB l JOIN CHECKS k ON k.CVNo = l.CVNo JOIN "
                                        "AP a ON a.Voucher = l.APVoucher WHERE l.CVSeries = 'CD' AND k.Cancelled = 0 AND "
                                        "k.Date_Adjusted IS NOT NULL AND a.Cancelled = 0 AND a.Period = ? ORDER BY a.Voucher"),
                         {m.period()});
  if (!v) return;
  m.is(QStringLiteral("cancel voucher %1, paid by voided or staled check %2").arg(v->at(0).toString(), v->at(1).toString()));
  m.c().Call(QStringLiteral("sp_APVCancel"), {v->at(0).toString(), kUser});
}

// A JV batch of a payee paying one of its trade vouchers and debiting the
// non-trade account besides: what it leaves there is the payee's credit,
// kept on that account.
void creditKeptOffTrade(Month& m) {
  const QString vendor = m.payee();
  QList<Open> trade;
  for (const Open& o : openVouchers(m, vendor))
    if (o.account == QLatin1String("2010")) trade << o;
  if (trade.isEmpty()) return;
  const Open o = trade[m.between(0, int(trade.size()) - 1)];
  const Currency kept = m.amount(5000);
  books::journal::BatchEntry b;
  b.book = QStringLiteral("JV");
  b.batchDate = paymentDay(m, {o});
  b.batchType = QStringLiteral("JV");
  b.particular = QStringLiteral("Offset of %1 and a credit kept").arg(o.voucher);
  b.userCode = kUser;
  b.lines = {{o.account, QString(), QStringLiteral("Payable"), o.balance, {}, vendor, true, QString()},
             {QStringLiteral("2020"), QString(), QStringLiteral("Kept"), kept, {}, vendor, false, QString()},
             {QStringLiteral("6410"), QString(), QStringLiteral("Offset"), {}, o.balance + kept, QString(), false, QString()}};
  m.is(QStringLiteral("JV batch of %1 dated %2 applied to %3 (%4): %5, and %6 kept on 2020")
           .arg(vendor, day(b.batchDate), o.voucher, o.account, text(o.balance), text(kept)));
  const QString batch = books::journal::saveBatch(m.c(), b).batch;
  m.step += QStringLiteral(" = ") + batch;
  applyBatch(m, batch, b.batchDate, o);
}

// A JV batch of the month that a live other-payables voucher pays (when
// there is none, an accrual and a voucher paying open items made first),
// cancelled in the JV window: refused while the voucher stands.
void batchOfAnOtherVoucherCancelled(Month& m) {
  const auto paid = [&m] {
    return m.oneOf(QStringLiteral("SELECT DISTINCT j.Batch, j.RowVersion, o.VOUCHER FROM APOTHERS o JOIN AP h ON h.Voucher = "
                                  "o.VOUCHER JOIN JV j ON j.Batch = TRIM(o.BATCHNUM) WHERE o.BATCHTYPE = 'JV' AND "
                                  "h.Cancelled = 0 AND j.Cancelled = 0 AND j.Period = ? ORDER BY 1, 3"),
                   {m.period()});
  };
  auto r = paid();
  if (!r) {
    accrual(m);
    const QString accrued = m.step;
    m.step.clear();
    otherVoucher(m);
    m.step = accrued + (m.step.isEmpty() ? QString() : QStringLiteral("; ") + m.step);
    r = paid();
  }
  if (!r) return;
  m.is(m.step + (m.step.isEmpty() ? QString() : QStringLiteral("; ")) +
       QStringLiteral("JV batch %1 cancelled, which other-payables voucher %2 pays")
           .arg(r->at(0).toString().trimmed(), r->at(2).toString().trimmed()));
  books::journal::BatchEntry e;
  e.book = QStringLiteral("JV");
  e.batch = e.display = r->at(0).toString().trimmed();
  e.rowVersion = r->at(1).toLongLong();
  e.userCode = kUser;
  books::journal::removeBatch(m.c(), e);
}

// An accrual paid by an other-payables voucher whose save is held open
// while a second clerk cancels the accrual's batch (PostgreSQL): the two
// take turns on the batch, and the later one is told.
void otherVoucherSavedWhileItsBatchIsCancelled(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  accrual(m);
  const QString accrued = m.step;
  const QString batch = accrued.section(QStringLiteral(" = "), -1).trimmed();
  const auto b = m.c().OpenRecordset(QStringLiteral("SELECT d.Code, a.VendorID, h.BatchDate, h.RowVersion, d.Credit FROM JV h "
                                                    "JOIN JVDT d ON d.Batch = h.Batch JOIN ACCTCODE a ON a.Code = d.Code "
                                                    "WHERE h.Batch = ? AND d.Credit > 0"),
                                     {batch});
  if (b.Eof() || b.Text(1).trimmed().isEmpty()) return;
  const QString account = b.Text(0).trimmed(), vendor = b.Text(1).trimmed();
  payables::OtherVoucherEntry e = otherVoucherOn(m, account, vendor, m.today);
  const Currency amount = b.Money(4);
  e.items << payables::OtherItemPaid{1, QStringLiteral("JV ") + batch, QStringLiteral("JV"), batch, b.Date(2), amount};
  e.itemRows = 2;
  e.amount = amount;
  e.lines = {{1, account, QStringLiteral("Settled"), amount, {}}, {2, QStringLiteral("2010"), QStringLiteral("Payable"), {}, amount}};
  m.is(accrued + QStringLiteral("; an other-payables voucher paying it saved while a second clerk cancels the batch"));
  const QString second = heldAgainstASecondClerk(
      m,
      [&] {
        e.voucher = app::GetNewAPNoByDate(e.voucherDate, m.c());
        m.step += QStringLiteral(" = ") + payables::saveOtherVoucher(m.c(), e);
      },
      [&](db::Connection& own) {
        books::journal::BatchEntry x;
        x.book = QStringLiteral("JV");
        x.batch = x.display = batch;
        x.rowVersion = b.Value(3).toLongLong();
        x.userCode = kUser;
        books::journal::removeBatch(own, x);
        return QStringLiteral("cancelled");
      });
  m.step += QStringLiteral("; the second clerk: ") + second;
}

// Two clerks put overlapping kinds of one day's issuances to the book at
// once (PostgreSQL): all of them against the pharmacy's or the central
// supply's, the first held open; the two take turns and the later is told.
void overlappingKindsPostedAtOnce(Month& m) {
  if (!m.c().isPostgres() || Month::clerk || m.c().TransactionLevel() > 0) return;
  const OtherKind& all = kOtherKinds[2];
  const OtherKind& part = kOtherKinds[m.chance(50) ? 3 : 4];
  const bool allFirst = m.chance(50);
  const OtherKind& first = allFirst ? all : part;
  const OtherKind& second = allFirst ? part : all;
  const QDate d = dayOfKind(m, all);
  const auto dayOf = [&](const OtherKind& k) {
    hospital::upload::UploadDay u;
    u.kind = k.kind;
    u.date = d;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    u.extract = true;
    return u;
  };
  m.is(QStringLiteral("put %1 of %2 to the book while a second clerk puts it to the book as %3")
           .arg(day(d), kindName(first.kind), kindName(second.kind)));
  const auto batchText = [](const QString& batch) {
    return QStringLiteral("batch ") + (batch.isEmpty() ? QStringLiteral("none") : batch);
  };
  const QString other = heldAgainstASecondClerk(
      m, [&] { m.step += QStringLiteral(" = ") + batchText(hospital::upload::postUploadDay(m.c(), dayOf(first)).batch); },
      [&](db::Connection& own) { return batchText(hospital::upload::postUploadDay(own, dayOf(second)).batch); });
  m.booked[bookedKey(first.kind, d)] = dayFigure(m, first, d);
  if (other.startsWith(QLatin1String("batch"))) m.booked[bookedKey(second.kind, d)] = dayFigure(m, second, d);
  m.step += QStringLiteral("; the second clerk: ") + other;
}

struct StepKind {
  const char* name;
  int weight;
  void (*play)(Month&);
  bool window = false;  // drives a window: only the first clerk plays it
  bool longRunsOnly = false;  // left out of the fixed seeds, whose months stay as they were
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
    {"hospital receipt", 5, hospitalReceipt},
    {"hospital receipt cancelled", 1, cancelReceipt},
    {"collection day put to the book", 3, postCollectionDay},
    {"deposit saved", 3, depositDay},
    {"deposit taken back", 2, takeDepositBack},
    {"doctor's fee collected", 4, doctorsFee},
    {"doctors' fees retrieved", 2, doctorsFeeDayRetrieved},
    {"PF voucher", 3, pfVoucher},
    {"PF voucher saved again", 1, pfVoucherAgain},
    {"hand-entered fee voucher", 2, handEnteredVoucher},
    {"fee voucher paid", 2, feeVoucherPaid},
    {"fee voucher cancelled", 1, cancelFeeVoucher},
    {"hospital issuance", 3, hospitalIssuance},
    {"hospital discharge", 1, hospitalDischarge},
    {"hospital payroll", 1, hospitalPayroll},
    {"other upload kind retrieved", 2, retrieveOtherDay},
    {"other upload kind put to the book", 4, bookOtherDay},
    {"upload batch cancelled", 1, cancelUploadBatch},
    {"upload batch posted in its book", 1, postUploadBatch},
    {"voiding or staling document cancelled", 2, cancelAdjustingDocument},
    {"voiding batch saved again", 2, saveVoidingBatchAgain},
    {"check voided by a linked batch", 1, voidByLinkedBatch},
    {"adjusted check adjusted again", 1, adjustedCheckAgain},
    {"manual check", 2, manualCheck},
    {"month of a closed year reopened", 2, reopenClosedYear},
    {"supplier receipt", 3, supplierReceipt},
    {"supplier return", 2, supplierReturn},
    {"return memo", 2, returnMemo},
    {"supplier voucher", 3, supplierVoucher, true},
    {"fixed-asset delivery", 1, assetDelivery},
    {"fixed-asset voucher", 2, assetVoucher, true},
    {"accrual", 2, accrual},
    {"other-payables voucher", 2, otherVoucher},
    {"purchases' check voucher", 3, purchasesCheckVoucher},
    {"a fee re-coded by the hospital", 2, feeRecoded},
    {"doctors merged by the hospital", 1, doctorsMerged},
    {"a fee corrected by the hospital", 2, feeCorrected},
    {"a tax code's account changed", 1, taxCodeAccountChanged},
    {"approved voucher edited", 2, approvedVoucherEdited},
    {"a late line before the first year kept", 1, lateLineBeforeFirstYear},
    {"an account put in another group", 1, accountRegrouped},
    // The payables', disbursements' and fees' other writers.
    {"check voucher cancelled", 1, cancelCheckVoucher},
    {"spoiled check cancelled and written again", 2, cancelSpoiledCheck},
    {"checks handed over to or received by the cashier", 2, checksToTheCashier},
    {"posted voucher adjusted", 2, adjustPostedVoucher},
    {"vouchers-payable header", 1, voucherHeader},
    {"beginning payables", 2, beginningPayables},
    {"voucher references", 2, voucherReferences},
    {"payment taken off a voucher by a relink", 2, paymentTakenOff},
    {"void or stale taken back", 2, voidTakenBack},
    {"PHIC fees retrieved", 1, phicFeesRetrieved},
    {"payables account changed and put back", 2, payablesAccountPutBack},
    {"the revenue links gone over", 1, revenueLinksGoneOver},
    {"the hospital's code links gone over", 2, hospitalCodeLinksGoneOver},
    {"the inventory's links gone over", 2, inventoryLinksGoneOver},
    {"a link moved between Retrieve Data and Post to Book", 1, linkMovedBeforePost},
    {"the payees' set-up changed", 2, payeesChanged},
    {"the chart and the calendar changed", 2, chartAndCalendarChanged, true},
    {"an advance to a supplier paid or applied", 1, advanceToSupplier},
    {"readers' fee voucher on an old list", 1, readersFeeVoucherOnAnOldList},
    {"a reading entered late before a booked reading day", 1, lateReadingBeforeABookedDay},
    {"other-payables voucher mistyped", 1, otherVoucherMistyped, false, true},
    {"check voucher on a stale pay list", 1, checkVoucherOnAStaleList, false, true},
    {"JV batch of a year without periods", 1, batchOfAYearWithoutPeriods, false, true},
    {"a fiscal year added or moved", 2, fiscalYearChanged},
    {"beginning balances of a year", 1, yearBeginningBalances},
    {"beginning balances of a month", 1, monthBeginningBalances},
    {"documents posted or unposted from a checklist", 3, postingChecklist},
    {"batch entered by hand", 1, handEnteredBatch},
    {"batch cancelled or deleted", 2, batchRemoved},
    {"bank's other transactions cleared", 1, otherTransactionsCleared},
    {"the month before reconciled again", 1, monthBeforeReconciled},
    {"the month before prepared again", 1, monthBeforePrepared},
    {"a paid receipt entered by hand", 1, handEnteredPaidReceipt},
    {"a prior-period adjustment to retained earnings", 1, priorPeriodAdjustment, false, true},
    {"an account the ledger's lines use made a master account", 1, accountWithLinesMadeMaster, false, true},
    {"a cost center typed in small letters", 1, batchOfACostCenterInSmallLetters, false, true},
    {"a void taken back at once", 2, voidTakenBackAtOnce, false, true},
    {"voiding batch saved again off its month", 1, voidingBatchRedated, false, true},
    {"credit memo moving no payables account", 1, creditMemoOffPayables, false, true},
    {"deposit within each point's cash", 2, depositWithinEachPoint, false, true},
    {"a deposited receipt cancelled", 2, depositedReceiptCancelled, false, true},
    {"voucher cancelled after its check was voided", 1, voucherCancelledAfterItsVoid, false, true},
    {"credit kept off the trade account by a JV batch", 1, creditKeptOffTrade, false, true},
    {"JV batch an other-payables voucher pays cancelled", 1, batchOfAnOtherVoucherCancelled, false, true},
    // Fees and receipts changed after their day was booked.
    {"a paid reading's exam charged again, its day put to the book again", 2, paidReadingChargedAgain, false, true},
    {"a booked receipt cancelled, its cancel date's collection put to the book", 2, bookedReceiptCancelled, false, true},
    {"a receipt on a hand-entered voucher reported and retrieved", 2, handPaidReceiptReported, false, true},
    {"a paid fee re-coded, its voucher cancelled", 2, recodedFeeVoucherCancelled, false, true},
    {"a doctor's fee dated where no period is", 1, feeDatedWithoutAPeriod, false, true},
    {"the doctors' account moved while a fee is paid", 2, doctorsAccountMovedWhilePaying, false, true},
    {"a readers' fee voucher saved while its day is put to the book", 2, readersFeeSavedWhileItsDayIsPosted, true, true},
    {"an other-payables voucher saved while its batch is cancelled", 1, otherVoucherSavedWhileItsBatchIsCancelled, true, true},
    {"overlapping issuance kinds of one day put to the book at once", 1, overlappingKindsPostedAtOnce, true, true},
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

// The ledger holds each closed book month's lines, account by account.
Verdict ledgerIsTheClosedBooks(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    for (auto p = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT Period FROM GL WHERE BatchType = ? ORDER BY Period"),
                                    {QString::fromLatin1(b.code)});
         !p.Eof(); p.MoveNext()) {
      const QString period = p.Text(0);
      QMap<QString, Currency> ledger, books;
      for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit) - SUM(Credit) FROM GL WHERE BatchType = ? "
                                                     "AND Period = ? GROUP BY Code"),
                                      {QString::fromLatin1(b.code), period});
           !r.Eof(); r.MoveNext())
        if (!r.Money(1).isZero()) ledger[r.Text(0).trimmed()] += r.Money(1);
      for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT d.Code, SUM(d.Debit) - SUM(d.Credit) FROM %1 h JOIN %2 d ON "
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
db::Recordset agingOf(Month& m, const QDate& asOf) {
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
// disbursement books moved the input VAT account by.
Verdict vatIsTheInputTax(Month& m) {
  m.c().Call(QStringLiteral("spLoad_VATMonthly"), {kUser, m.period(), QString()});
  const Currency paper = tieout::sumColumn(m.c().Call(QStringLiteral("spReport_VAT"), {kUser}), QStringLiteral("InputTax"));
  const Currency books = -booksCredited(m, QStringLiteral("1060"), {QStringLiteral("AP"), QStringLiteral("CD")});
  return differ(QStringLiteral("VAT purchases' input tax / 1060 in AP and CD"), paper, books);
}

// Withholding: every line's base x rate is its tax; each account's paper
// holds what its journals credited the account by in the month, whatever
// account its code names since; the detail, the 2307s and the 1601E file
// each hold what the suppliers' withholding accounts (the settings' and
// the one the month moves their codes to) took in the month.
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
  const db::Recordset detail = m.c().Call(QStringLiteral("sp_Report_WTaxDetail"),
                                        {m.period(), QStringLiteral("2031"), QString(), QStringLiteral("ALL")});
  for (auto r = detail; !r.Eof(); r.MoveNext())
    if (!tieout::withheldIsBaseTimesRate(r.Money(QStringLiteral("Base")), r.Value(QStringLiteral("Rate")).toLongLong(),
                                         r.Money(QStringLiteral("Withheld"))))
      return Broken{QStringLiteral("withholding of %1: base x rate / withheld").arg(r.Text(QStringLiteral("DocNo"))),
                    text(r.Money(QStringLiteral("Base"))) + QStringLiteral(" x ") + r.Text(QStringLiteral("Rate")),
                    text(r.Money(QStringLiteral("Withheld")))};
  if (auto v = differ(QStringLiteral("withholding detail / 2031 and 2033"), tieout::sumColumn(detail, QStringLiteral("Withheld")),
                      withheld))
    return v;
  if (auto v = differ(QStringLiteral("2307 / 2031 and 2033"),
                      tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_2307"), {dates::isoDate(m.first), dates::isoDate(m.last)}),
                                        QStringLiteral("TaxWithheld")),
                      withheld))
    return v;
  return differ(QStringLiteral("1601E file / 2031 and 2033"), tieout::filedWithholding(m.c(), m.first, m.last), withheld);
}

// A month closed in every book: each bank's saved reconciliation ends at
// its account in the ledger.
Verdict reconciliationIsTheAccount(Month& m) {
  for (const tieout::Book& b : tieout::kBooks)
    if (!monthClosedIn(m, b.code)) return std::nullopt;
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT Acct FROM BANK WHERE Status = 'A' ORDER BY BankID")); !b.Eof(); b.MoveNext()) {
    const QString account = b.Text(0).trimmed();
    const db::Recordset r = m.c().Call(QStringLiteral("sp_Report_BankRecon"), {m.period(), account});
    if (r.Eof()) return Broken{QStringLiteral("reconciliation of %1 saved").arg(account), QStringLiteral("none"), QStringLiteral("one")};
    if (auto v = differ(QStringLiteral("reconciliation of %1: adjusted book / ledger").arg(account),
                        r.Money(QStringLiteral("AdjustedBook")), booksBalance(m, account, m.last)))
      return v;
  }
  return std::nullopt;
}

// Daily Charges books each day's charge lines once: a day's live batch,
// of Daily Charges or of Daily Charges grouped by revenue (never both),
// credits the X-rays' revenue with the day's charges as they stood when it
// was last put to the book (a line the hospital enters later waits for the
// day to be put to the book again), on the accounts their links named when
// the day was retrieved (either of those the month moves them between).
Verdict chargesBookedOnce(Month& m) {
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
    if (auto v = differ(QStringLiteral("Daily Charges of %1: the X-rays' revenue credited / the day's charges").arg(day(b.Date(0))),
                        b.Money(1), m.charged.value(b.Date(0))))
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
  Currency held;
  for (auto r = m.c().Call(QStringLiteral("spCash_DepositCOH_ByDate"), {dates::isoDate(on), QStringLiteral("N")}); !r.Eof();
       r.MoveNext())
    held += r.Money(QStringLiteral("EndBalance"));
  return held - deposited.value(on);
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
// the book, or changed by the hospital since) waits in the drawers.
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
  const Currency before = drawersAfter(m, m.first.addDays(-1), deposited);
  Currency books;
  for (QDate d = m.first; d <= m.today; d = d.addDays(1)) {
    books += moved.value(d) + cashiers.value(d) - m.collected.value({d, false}) + pharmacy.value(d) -
             m.collected.value({d, true});
    if (auto v = differ(QStringLiteral("drawers after %1 / %2 moved + receipts not booked").arg(day(d), account),
                        drawersAfter(m, d, deposited) - before, books))
      return v;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- doctors' fees' rules

// Each fee is on at most one live voucher: a doctor's reported fee (its
// receipt, doctor and kind), a hand-entered receipt of a doctor, a
// reader's reading of an exam.
Verdict eachFeeOnOneVoucher(Month& m) {
  for (const char* sql :
       {"SELECT d.ReceiptNum || ' ' || d.DoctorID || ' ' || COALESCE(v.VoucherType, 'PF'), COUNT(*) FROM "
        "PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher WHERE "
        "a.Cancelled = 0 GROUP BY d.ReceiptNum, d.DoctorID, COALESCE(v.VoucherType, 'PF'), "
        "COALESCE(d.TransType, '') HAVING COUNT(*) > 1 ORDER BY 1",
        "SELECT r.IDNum || ' ' || r.ItemID || ' ' || r.ReaderID, COUNT(*) FROM tbDailyReadersFee r JOIN AP a ON "
        "a.Voucher = r.Voucher WHERE a.Cancelled = 0 GROUP BY r.IDNum, r.ItemID, r.ReaderID HAVING COUNT(*) > 1 "
        "ORDER BY 1"}) {
    const db::Recordset r = m.c().OpenRecordset(QLatin1String(sql));
    if (!r.Eof()) return Broken{QStringLiteral("fee %1 on live vouchers").arg(r.Text(0)), QString::number(r.Int(1)), QStringLiteral("1")};
  }
  return std::nullopt;
}

// The fee withholding papers (the doctors' by the fees received in the
// month, the readers' by their vouchers' dates) hold what the month moved
// the fees' tax account by. The doctors' paper counts a fee in the month
// its receipt is dated: the tax of fees received before the month, on the
// month's vouchers, is on the paper of their own month.
Verdict feeWithholdingIsTheAccount(Month& m) {
  const QString tax = fees::feeAccountsOf(m.c()).tax;
  const Currency papers =
      tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_PFWithholding"), {m.first, m.last}), QStringLiteral("Tax")) +
      tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_RFVouchers"), {m.first, m.last}), QStringLiteral("Tax"));
  const Currency earlier =
      m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(d.Tax), 0) FROM PFVoucherDetails d JOIN AP a ON a.Voucher = "
                                       "d.PFVoucher WHERE a.Cancelled = 0 AND a.Period = ? AND d.ReceiptDate < ?"),
                        {m.period(), m.first})
          .Money(0);
  return differ(QStringLiteral("fee withholding papers / %1 less the tax of fees received before the month").arg(tax),
                papers, booksCredited(m, tax, {"AP", "CD", "AR", "CR", "JV"}) - earlier);
}

// A PF or hand-entered voucher's amount is what its journal owes the
// doctor, and both are its fees' nets less its deductions; its journal
// credits the tax account with its fees' tax.
Verdict pfVoucherIsItsFees(Month& m) {
  const QString tax = fees::feeAccountsOf(m.c()).tax;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT a.Voucher, a.Amount, SUM(d.Amount - COALESCE(d.BankCharge, 0) - COALESCE(d.Tax, 0) - "
                          "COALESCE(d.HandlingAmount, 0) - COALESCE(d.HouseCase, 0) - CASE WHEN v.VoucherType = 'PE' THEN "
                          "COALESCE(d.DrShare, 0) ELSE 0 END) - COALESCE((SELECT SUM(x.Amount) FROM PFVoucherExpense x "
                          "WHERE x.PFVoucher = a.Voucher), 0), SUM(COALESCE(d.Tax, 0)), (SELECT COALESCE(SUM(l.Credit - "
                          "l.Debit), 0) FROM APDT l WHERE l.Voucher = a.Voucher AND l.Code = ?), (SELECT "
                          "COALESCE(SUM(l.Credit), 0) FROM APDT l WHERE l.Voucher = a.Voucher AND l.Code = a.Acct AND "
                          "l.SeqNo = (SELECT MAX(k.SeqNo) FROM APDT k WHERE k.Voucher = a.Voucher)) FROM AP a JOIN PFVoucher "
                          "v ON v.PFVoucher = a.Voucher JOIN PFVoucherDetails d ON d.PFVoucher = a.Voucher WHERE "
                          "a.Cancelled = 0 AND COALESCE(v.VoucherType, 'PF') <> 'RF' GROUP BY a.Voucher, a.Amount, a.Acct "
                          "ORDER BY a.Voucher"),
           {tax});
       !r.Eof(); r.MoveNext()) {
    const QString v = r.Text(0);
    if (auto x = differ(QStringLiteral("fee voucher %1: amount / fees' nets less deductions").arg(v), r.Money(1), r.Money(2)))
      return x;
    if (auto x = differ(QStringLiteral("fee voucher %1: payable line / amount").arg(v), r.Money(5), r.Money(1))) return x;
    if (auto x = differ(QStringLiteral("fee voucher %1: %2 credited / its fees' tax").arg(v, tax), r.Money(4), r.Money(3)))
      return x;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- the hospital's other upload kinds (rules)

// What a live upload batch of the month books, by kind and day: the
// inventory relieved (8, 13, 14) or the retail stock taken to cost (11),
// the AR closing account's credits (2: the patient's own share is debited
// to the same account here), the payroll's debits (10).
QMap<QString, Currency> uploadBatchFigures(Month& m, const QString& kinds, const QString& what) {
  QMap<QString, Currency> out;
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.BatchType, h.BatchDate, %3 FROM %1 h JOIN %2 d ON "
                                                 "d.Batch = h.Batch CROSS JOIN SYS y WHERE y.SysID = 1 AND h.Cancelled = 0 "
                                                 "AND h.BatchType IN %4 AND h.BatchDate >= ? GROUP BY h.BatchType, "
                                                 "h.BatchDate, h.Batch ORDER BY h.BatchDate")
                                      .arg(kinds == QLatin1String("('2')") ? QStringLiteral("AR") : QStringLiteral("JV"),
                                           kinds == QLatin1String("('2')") ? QStringLiteral("ARDT") : QStringLiteral("JVDT"),
                                           what, kinds),
                                  {m.first});
       !r.Eof(); r.MoveNext()) {
    const QString key = bookedKey(r.Text(0).trimmed().toInt(), r.Date(1));
    if (out.contains(key)) out[key + QStringLiteral(" again")] = r.Money(2);  // two live batches of a kind's day
    else out[key] = r.Money(2);
  }
  return out;
}
Verdict batchesAreTheirDays(Month& m, const QMap<QString, Currency>& batches, const QString& what) {
  for (auto b = batches.cbegin(); b != batches.cend(); ++b) {
    if (b.key().endsWith(QLatin1String(" again")))
      return Broken{QStringLiteral("live batches of %1").arg(b.key().chopped(6)), QStringLiteral("2"), QStringLiteral("1")};
    if (auto v = differ(QStringLiteral("batch of %1: %2 / the day's rows when booked").arg(b.key(), what), b.value(),
                        m.booked.value(b.key())))
      return v;
  }
  return std::nullopt;
}

// Each issuance line's cost is credited to its inventory account by one
// live batch at most: a day is booked as both issuances (8) or as retail
// (13) and consumption (14), never both ways, and each batch relieves what
// its day's lines of its kind cost when it was put to the book.
Verdict issuanceCostRelievedOnce(Month& m) {
  const QString relieved = QStringLiteral("COALESCE(SUM(CASE WHEN d.Code IN %1 THEN d.Credit ELSE 0 END), 0)")
                               .arg(QLatin1String(kInventoryAccounts));
  const QMap<QString, Currency> batches = uploadBatchFigures(m, QStringLiteral("('8', '13', '14')"), relieved);
  for (auto b = batches.cbegin(); b != batches.cend(); ++b)
    if (b.key().startsWith(QLatin1String("8 "))) {
      const QString d = b.key().mid(2);
      for (const char* other : {"13 ", "14 "})
        if (batches.contains(QLatin1String(other) + d))
          return Broken{QStringLiteral("issuances of %1 booked as both and as %2").arg(d, QLatin1String(other).trimmed()),
                        QStringLiteral("2 batches"), QStringLiteral("1")};
    }
  return batchesAreTheirDays(m, batches, QStringLiteral("inventory credited"));
}

// The cost of sales, the discharges and the payroll: each day's live batch
// books the day's rows as they stood when it was put to the book.
Verdict otherUploadsAreTheirDays(Month& m) {
  if (auto v = batchesAreTheirDays(m,
                                   uploadBatchFigures(m, QStringLiteral("('11')"),
                                                      QStringLiteral("COALESCE(SUM(CASE WHEN d.Code IN %1 THEN d.Credit "
                                                                     "ELSE 0 END), 0)")
                                                          .arg(QLatin1String(kInventoryAccounts))),
                                   QStringLiteral("retail stock taken to cost")))
    return v;
  if (auto v = batchesAreTheirDays(
          m, uploadBatchFigures(m, QStringLiteral("('2')"),
                                QStringLiteral("COALESCE(SUM(CASE WHEN d.Code = y.ARAcct THEN d.Credit ELSE 0 END), 0)")),
          QStringLiteral("AR closing account credited")))
    return v;
  return batchesAreTheirDays(m, uploadBatchFigures(m, QStringLiteral("('10')"), QStringLiteral("COALESCE(SUM(d.Debit), 0)")),
                             QStringLiteral("payroll debited"));
}

// ---------------------------------------------------------------- checks undone and closed years: rules

// The schedule of each month before the one played (closed, and opened
// again at times): All = what the books owe on each payables account.
Verdict everyScheduleIsTheAccount(Month& m) {
  for (QDate month = m.first.addMonths(-2); month < m.first; month = month.addMonths(1)) {
    const QDate end = month.addMonths(1).addDays(-1);
    const db::Recordset all = m.c().Call(QStringLiteral("sp_Report_APSchedule"), {dates::period(month), QString()});
    for (const QString& account : kPayables)
      if (auto v = differ(QStringLiteral("AP schedule of %1 %2 All / books").arg(dates::period(month), account),
                          tieout::sumColumn(all, QStringLiteral("Balance"), account),
                          -booksBalance(m, account, end) - tieout::feesWaiting(m.c(), account, end)))
        return v;
  }
  return std::nullopt;
}

// A year-end close that no longer stands is told: while an income or
// expense account of the year does not net to nothing in the ledger, or
// the next year's forwarded opening is not the year's closing balances,
// the statements of the year (and of the next) carry the message.
Verdict staleYearEndTold(Month& m) {
  for (auto y = m.c().OpenRecordset(QStringLiteral("SELECT Year FROM YearEndState ORDER BY Year")); !y.Eof(); y.MoveNext()) {
    const QString year = y.Text(0).trimmed(), start = yearStartPeriod(m, year.toInt());
    const QString end = dates::addMonths(start, 11), nextStart = yearStartPeriod(m, year.toInt() + 1);
    const db::Recordset open = m.c().OpenRecordset(
        QStringLiteral("SELECT g.Code, SUM(g.Debit) - SUM(g.Credit) FROM GL g JOIN ACCTCODE a ON a.Code = g.Code WHERE "
                       "a.Type IN ('IN', 'EX') AND g.Period >= ? AND g.Period <= ? GROUP BY g.Code, g.Dept HAVING "
                       "SUM(g.Debit) <> SUM(g.Credit) ORDER BY g.Code"),
        {start, end});
    if (!open.Eof() && database::yearEndStatementNote(m.c(), end).isEmpty())
      return Broken{QStringLiteral("year-end close of %1: %2 left open, statements of %1 told").arg(year, open.Text(0).trimmed()),
                    text(open.Money(1)), QStringLiteral("told")};
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM GL WHERE BatchType = 'FB' AND Period = ?"), {nextStart}).isValid()) continue;
    // The first year kept opens from its entered balances, not from this
    // closing; and a year whose own opening is told stale closes on it: the
    // openings rule follows both from the books' own lines.
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM BegBalance WHERE Year = ? AND Code = '' AND (Debit <> 0 OR Credit <> 0)"),
                     {QString::number(year.toInt() + 1)})
            .isValid() ||
        m.c().Scalar(QStringLiteral("SELECT 1 FROM YearForwardState WHERE Year = ? AND Due <> 0"), {year}).isValid())
      continue;
    const db::Recordset off = m.c().OpenRecordset(
        QStringLiteral("SELECT x.Code, SUM(x.Bal) FROM (SELECT g.Code, g.Dept, g.Debit - g.Credit AS Bal FROM GL g JOIN "
                       "ACCTCODE a ON a.Code = g.Code WHERE a.Type IN ('AS', 'LI', 'EQ') AND g.Period >= ? AND g.Period <= ? "
                       "UNION ALL SELECT Code, Dept, Credit - Debit FROM GL WHERE BatchType = 'FB' AND Period = ?) x "
                       "GROUP BY x.Code, x.Dept HAVING SUM(x.Bal) <> 0 ORDER BY x.Code"),
        {start, end, nextStart});
    if (!off.Eof() && database::yearEndStatementNote(m.c(), nextStart).isEmpty())
      return Broken{QStringLiteral("opening of %1 on %2 / closing of %3, statements of %1 told")
                        .arg(QString::number(year.toInt() + 1), off.Text(0).trimmed(), year),
                    text(off.Money(1)), QStringLiteral("told")};
  }
  return std::nullopt;
}

// The unreleased checks of each bank at the month's end: none the bank
// cleared by then, and no manual check (counted as released).
Verdict unreleasedAreNotReleased(Month& m) {
  for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT BankID FROM BANK WHERE Status = 'A' ORDER BY BankID")); !b.Eof(); b.MoveNext())
    for (auto r = m.c().Call(QStringLiteral("sp_Report_UnreleasedChecks"), {b.Value(0), dates::isoDate(m.last)}); !r.Eof();
         r.MoveNext()) {
      const QDate cleared = r.Value(QStringLiteral("Date_Cleared")).toDate();
      if (r.Text(QStringLiteral("CVNo")).trimmed().isEmpty() || (cleared.isValid() && cleared <= m.last))
        return Broken{QStringLiteral("unreleased checks of %1 at the month's end: check %2").arg(b.Text(0), r.Text(QStringLiteral("CheckNo"))),
                      QStringLiteral("listed"), cleared.isValid() ? QStringLiteral("cleared") : QStringLiteral("manual")};
    }
  return std::nullopt;
}

// The open items of a liability the other-payables vouchers settle, less
// what the live vouchers paid on them, are what the books still owe on it
// (nothing else moves these accounts in the month).
Verdict otherItemsAreTheLiability(Month& m) {
  for (const QString& account : kLiabilities) {
    Currency open;
    for (auto r = m.c().Call(QStringLiteral("sp_Load_AP_Others"), {QString(), account}); !r.Eof(); r.MoveNext())
      open += r.Money(QStringLiteral("a"));
    if (auto v = differ(QStringLiteral("open items of %1 / books").arg(account), open, -booksBalance(m, account, m.last)))
      return v;
  }
  return std::nullopt;
}

// What live vouchers pay for a receipt the doctors' report lists is never
// more than the hospital reports for it now, whatever it changed after
// paying: the retrieved fees of a receipt and kind, whichever doctor they
// were paid to, and every fee of a receipt and doctor the hospital reports
// (a hand-entered fee of a doctor it does not report on that receipt is a
// fee of its own); and no fee voucher is of nothing or less.
// The hospital lowering a paid fee leaves it paid above what it reports
// (the program takes no payment back on its own); a step of the program
// raising what is paid there is the fault.
Verdict feesPaidAtMostReported(Month& m) {
  const QString live = QStringLiteral("FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 ");
  const db::Recordset byKind = m.c().OpenRecordset(
      QStringLiteral("SELECT p.ReceiptNum || ' (' || p.TransType || ')', p.Paid, h.Reported FROM (SELECT d.ReceiptNum, "
                     "d.TransType, SUM(d.Amount) AS Paid ") +
      live +
      QStringLiteral("AND d.TransType IS NOT NULL GROUP BY d.ReceiptNum, d.TransType) p JOIN (SELECT RefNum, TransType, "
                     "SUM(Amount) AS Reported FROM BILLING.tbDoctorsFee GROUP BY RefNum, TransType) h ON h.RefNum = "
                     "p.ReceiptNum AND h.TransType = p.TransType ORDER BY 1"));
  const db::Recordset byDoctor = m.c().OpenRecordset(
      QStringLiteral("SELECT p.ReceiptNum || ' of ' || p.DoctorID, p.Paid, h.Reported FROM (SELECT d.ReceiptNum, "
                     "d.DoctorID, SUM(d.Amount) AS Paid ") +
      live +
      QStringLiteral("GROUP BY d.ReceiptNum, d.DoctorID) p JOIN (SELECT RefNum, DoctorID, SUM(Amount) AS Reported FROM "
                     "BILLING.tbDoctorsFee GROUP BY RefNum, DoctorID) h ON h.RefNum = p.ReceiptNum AND h.DoctorID = "
                     "p.DoctorID ORDER BY 1"));
  QMap<QString, Currency> paid;
  Verdict raised;
  for (const db::Recordset& r : {byKind, byDoctor})
    for (db::Recordset i = r; !i.Eof(); i.MoveNext()) {
      const QString receipt = i.Text(0).trimmed();
      paid[receipt] = i.Money(1);
      if (!raised && i.Money(1) > Currency() && i.Money(1) > i.Money(2) && i.Money(1) > m.paidBefore.value(receipt))
        raised = Broken{QStringLiteral("receipt %1 paid on live vouchers / reported by the hospital").arg(receipt),
                        text(i.Money(1)), text(i.Money(2))};
    }
  if (raised) return raised;
  m.paidBefore = paid;
  const db::Recordset v = m.c().OpenRecordset(QStringLiteral("SELECT a.Voucher, a.Amount FROM AP a WHERE a.Cancelled = 0 AND "
                                                             "a.Amount <= 0 AND %1 ORDER BY 1")
                                                  .arg(QLatin1String(kFeeVoucher)));
  if (!v.Eof())
    return Broken{QStringLiteral("fee voucher %1's amount").arg(v.Text(0)), text(v.Money(1)),
                  QStringLiteral("more than 0.00")};
  return std::nullopt;
}

// A voucher approved for payment holds what was approved: an edit since
// took the approval back.
Verdict approvalsAreOfWhatStands(Month& m) {
  for (auto a = m.approvedAs.cbegin(); a != m.approvedAs.cend(); ++a) {
    if (!m.c().Scalar(QStringLiteral("SELECT 1 FROM AP WHERE Voucher = ? AND Cancelled = 0 AND ApprovedDate IS NOT NULL"),
                      {a.key()})
             .isValid())
      continue;
    const QString now = voucherAsApproved(m, a.key());
    if (now != a.value()) return Broken{QStringLiteral("approved voucher %1 now / as approved").arg(a.key()), now, a.value()};
  }
  return std::nullopt;
}

// A check is voided or staled exactly when a live document books its
// reversal on its bank: the batch or voucher it names holds its amount on
// the bank's account, dated in the month of the void or stale.
Verdict checkStatesAreTheBooks(Month& m) {
  for (auto k = m.c().OpenRecordset(QStringLiteral(
           "SELECT k.CheckNo, k.GLBank, k.Amount, k.Batch, k.AdjustBook, k.Date_Adjusted FROM CHECKS k WHERE k.Cancelled "
           "= 0 AND k.Date_Adjusted IS NOT NULL ORDER BY k.CheckID"));
       !k.Eof(); k.MoveNext()) {
    const bool voided = k.Text(4).trimmed() == QLatin1String("JV");
    const QString document = k.Text(3).trimmed(), bank = k.Text(1).trimmed();
    const QString period = dates::period(k.Date(5));
    const db::Recordset r = m.c().OpenRecordset(
        voided ? QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) - COALESCE(SUM(d.Credit), 0) FROM JV h JOIN JVDT d ON "
                                "d.Batch = h.Batch WHERE h.Batch = ? AND h.Cancelled = 0 AND d.Code = ? AND h.Period = ?")
               : QStringLiteral("SELECT COALESCE(SUM(d.Debit), 0) - COALESCE(SUM(d.Credit), 0) FROM AP h JOIN APDT d ON "
                                "d.Voucher = h.Voucher WHERE h.Voucher = ? AND h.Cancelled = 0 AND d.Code = ? AND h.Period = ?"),
        {document, bank, period});
    if (auto v = differ(QStringLiteral("check %1 %2 by %3: its reversal on %4 in %5")
                            .arg(k.Text(0), voided ? QStringLiteral("voided") : QStringLiteral("staled"), document, bank, period),
                        r.Money(0), k.Money(2)))
      return v;
  }
  return std::nullopt;
}

// Each year's opening is the year before's closing, as the journal's own
// lines give it, unless the program tells that a year-end close or a
// forwarding is to be run again; the first year kept opens from its entered
// balances, to which every line of an earlier year adds its effect (an
// income or expense line through the retained earnings).
Verdict openingsAreTheClosings(Month& m) {
  const QVariant first = m.c().Scalar(QStringLiteral("SELECT MIN(Year) FROM BegBalance WHERE Code = '' AND (Debit <> 0 OR "
                                                     "Credit <> 0)"));
  if (!first.isValid() || first.isNull()) return std::nullopt;
  const int kept = first.toInt();
  for (auto y = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT Period FROM GL WHERE BatchType = 'FB' ORDER BY 1"));
       !y.Eof(); y.MoveNext()) {
    const QString start = y.Text(0);
    const int year = yearStartingIn(m, start);
    if (year == 0) continue;  // a year's opening left where its year no longer starts
    if (!database::yearEndChangedAfter(m.c(), start).isEmpty()) continue;  // told: to be run again
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM YearEndState WHERE Year = ? AND Changed <> 0"), {QString::number(year - 1)})
            .isValid() ||
        m.c().Scalar(QStringLiteral("SELECT 1 FROM YearForwardState WHERE Year = ? AND Due <> 0"), {QString::number(year)})
            .isValid())
      continue;
    // What the opening should hold, by account.
    // The year before's closing from the books' own lines: the first year
    // kept's entered balances and every line before the year, its earlier
    // openings left out (one of them may be told stale).
    QMap<QString, Currency> expected;
    const QString before = start;
    // (An account moved to an income or expense group before a close
    // closes its whole balance, its entered opening too, into the retained
    // earnings; the first year kept opens with its entered balances as
    // they are.)
    const auto closesInto = [&](const QString& code, const QString& type) {
      const QString t = type.trimmed().toUpper();
      return t == QLatin1String("IN") || t == QLatin1String("EX") ? app::RetainedEarning.trimmed() : code.trimmed();
    };
    if (year >= kept) {
      for (auto b = m.c().OpenRecordset(QStringLiteral("SELECT b.Acct, COALESCE(a.Type, ''), b.Debit - b.Credit FROM BegBalance b "
                                                       "LEFT JOIN ACCTCODE a ON a.Code = b.Acct WHERE b.Year = ? AND b.Code = ''"),
                                        {QString::number(kept)});
           !b.Eof(); b.MoveNext())
        expected[year > kept ? closesInto(b.Text(0), b.Text(1)) : b.Text(0).trimmed()] += b.Money(2);
    }
    for (auto g = m.c().OpenRecordset(QStringLiteral("SELECT g.Code, a.Type, SUM(g.Debit - g.Credit) FROM GL g JOIN ACCTCODE a "
                                                     "ON a.Code = g.Code WHERE g.Period < ? AND g.BatchType <> 'FB' GROUP BY "
                                                     "g.Code, a.Type"),
                                      {before});
         !g.Eof(); g.MoveNext())
      expected[closesInto(g.Text(0), g.Text(1))] += g.Money(2);
    QMap<QString, Currency> opening;
    for (auto o = m.c().OpenRecordset(QStringLiteral("SELECT Code, SUM(Debit - Credit) FROM GL WHERE BatchType = 'FB' AND "
                                                     "Period = ? GROUP BY Code"),
                                      {start});
         !o.Eof(); o.MoveNext())
      opening[o.Text(0).trimmed()] += o.Money(1);
    QStringList codes = expected.keys() + opening.keys();
    codes.removeDuplicates();
    codes.sort();
    for (const QString& code : codes)
      if (auto v = differ(QStringLiteral("opening of %1 in %2 / the journal's lines").arg(code).arg(year), opening.value(code),
                          expected.value(code)))
        return v;
  }
  return std::nullopt;
}

// ---- put back: the payables papers' lines
// Each fee voucher took its fees as its list showed them.
Verdict feesPaidAsListed(Month& m) {
  if (m.paidUnlisted.isEmpty()) return std::nullopt;
  return Broken{QStringLiteral("fee paid / listed: ") + m.paidUnlisted.first(), QStringLiteral("paid"), QStringLiteral("listed")};
}

// Print Details of Readers Fee lists each reading of the day last
// retrieved, the batch's lines, once: those of no fee too.
Verdict readersPrintListsEveryReading(Month& m) {
  const QDate on = dayOf(m.c().Scalar(QStringLiteral("SELECT MAX(ReportDate) FROM tbUploadRetrieval WHERE UploadKind = '21'")));
  if (!on.isValid()) return std::nullopt;
  qint64 printed = 0;
  for (auto r = m.c().Call(QStringLiteral("sp_Report_UploadedReadersFee"), {on}); !r.Eof(); r.MoveNext()) ++printed;
  const qint64 staged =
      m.c().Scalar(QStringLiteral("SELECT COUNT(*) FROM tbUploadReadersFee WHERE ResultDate = ?"), {on}).toLongLong();
  if (printed == staged) return std::nullopt;
  return Broken{QStringLiteral("Print Details of Readers Fee of %1: readings printed / staged").arg(day(on)),
                QString::number(printed), QString::number(staged)};
}

// VAT purchases: each AP voucher's purchases are what its input tax (12 %)
// was computed on, its discount taken off; a centavo allowed for each line's
// rounding (the voucher's last line takes the journal's). A fixed-asset
// delivery's VAT is of its cost before its discount while the paper takes
// the discount off: a finding left to its own decision, so those vouchers
// are left out.
Verdict vatLinesAreTheirTax(Month& m) {
  m.c().Call(QStringLiteral("spLoad_VATMonthly"), {kUser, m.period(), QString()});
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT APVoucher, SUM(PurchaseAmount), SUM(InputTax), COUNT(*) FROM "
                                                   "tbVATPurchaseLines l WHERE EmployeeID = ? AND Source = 'AP' AND APVoucher "
                                                   "NOT LIKE 'CM%' AND NOT EXISTS (SELECT 1 FROM INVOICE i WHERE i.APVoucher "
                                                   "= l.APVoucher AND i.SourceType = 'FA') GROUP BY APVoucher ORDER BY "
                                                   "APVoucher"),
                                    {kUser});
       !r.Eof(); r.MoveNext())
    if (qAbs(r.Money(1).raw() * 12 - r.Money(2).raw() * 100) > (r.Value(3).toLongLong() * 100 + 50) * 100)
      return Broken{QStringLiteral("VAT purchases of %1: purchases x 12 % / input tax").arg(r.Text(0)),
                    text(r.Money(1)) + QStringLiteral(" x 12 %"), text(r.Money(2))};
  return std::nullopt;
}

// ---------------------------------------------------------------- what a clerk mistypes or loads stale: rules
// No deposit takes from a cash-on-hand point more than it holds. (A
// receipt the hospital cancels after its day was deposited leaves the
// drawer short, below nothing: the cashier's refund, not the deposit's.)
Verdict drawersNeverBelowNothing(Month& m) {
  const auto r = m.c().OpenRecordset(QStringLiteral("SELECT depdate, COHID, EndBalance FROM BILLING.tbCashDepositCOH WHERE "
                                                  "depdate >= ? AND EndBalance < 0 AND Deposited > 0 ORDER BY depdate, "
                                                  "COHID"),
                                   {m.first});
  if (r.Eof()) return std::nullopt;
  return Broken{QStringLiteral("cash on hand %1 after the deposit of %2").arg(r.Text(1).trimmed(), day(r.Date(0))),
                text(r.Money(2)), QStringLiteral("0.00 or more")};
}

// The returns of a receipt credited by live memos come to no more than
// the receipt.
Verdict returnsWithinTheirReceipt(Month& m) {
  const auto r = m.c().OpenRecordset(QStringLiteral(
      "SELECT h.SupplierID, h.PONumber, SUM(d.TotalNetCost), (SELECT COALESCE(SUM(pd.TotalNetCost), 0) FROM "
      "INVENTORY.tbInvRRHeader ph JOIN INVENTORY.tbInvRRDetails pd ON pd.RecordNumber = ph.RecordNumber WHERE "
      "ph.SupplierID = h.SupplierID AND ph.TransNum = h.PONumber AND ph.SummaryCode = 'PU' AND ph.PU_ID = 1 AND "
      "ph.CorrectionEntry = 0) FROM INVENTORY.tbInvRRHeader h JOIN INVENTORY.tbInvRRDetails d ON d.RecordNumber = "
      "h.RecordNumber JOIN AP a ON a.Voucher = h.Voucher WHERE h.SummaryCode = 'RS' AND h.PU_ID = 1 AND a.Cancelled = 0 "
      "AND COALESCE(h.PONumber, '') <> '' AND h.TransDate >= ? GROUP BY h.SupplierID, h.PONumber ORDER BY h.SupplierID, "
      "h.PONumber"),
      {m.first});
  for (auto x = r; !x.Eof(); x.MoveNext())
    if (x.Money(2) > x.Money(3))
      return Broken{QStringLiteral("returns of %1's invoice %2 credited / received").arg(x.Text(0).trimmed(), x.Text(1).trimmed()),
                    text(x.Money(2)), text(x.Money(3))};
  return std::nullopt;
}

// Every live document is dated in a month with a period, which a closing
// can take.
Verdict documentsInMonthsWithPeriods(Month& m) {
  for (const tieout::Book& b : tieout::kBooks) {
    const auto r = m.c().OpenRecordset(QStringLiteral("SELECT h.%2, h.Period FROM %1 h WHERE COALESCE(h.Cancelled, 0) = 0 AND "
                                                    "h.Period >= ? AND NOT EXISTS (SELECT 1 FROM PERIODS p WHERE p.Period = h.Period) ORDER BY 1")
                                         .arg(QLatin1String(b.header), QLatin1String(b.key)),
                                     {m.period()});
    if (!r.Eof())
      return Broken{QStringLiteral("%1 %2: its month's period").arg(QLatin1String(b.code), r.Text(0).trimmed()),
                    r.Text(1).trimmed(), QStringLiteral("none")};
  }
  return std::nullopt;
}

// Print PF Vouchers of each day lists the day's live fee vouchers, each at
// its amount.
Verdict pfVouchersPrintTheLiveOnes(Month& m) {
  for (auto d = m.c().OpenRecordset(QStringLiteral("SELECT DISTINCT ReportDate FROM PFVoucher WHERE ReportDate >= ? AND "
                                                 "COALESCE(VoucherType, 'PF') <> 'RF' ORDER BY 1"),
                                  {m.first});
       !d.Eof(); d.MoveNext()) {
    QMap<QString, Currency> printed;
    for (auto r = m.c().Call(QStringLiteral("sp_Report_PFVoucher"), {dates::isoDate(d.Date(0))}); !r.Eof(); r.MoveNext())
      printed[r.Text(QStringLiteral("PFVoucher")).trimmed()] = r.Money(QStringLiteral("VoucherAmount"));
    Currency live;
    for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT a.Amount FROM PFVoucher v JOIN AP a ON a.Voucher = v.PFVoucher "
                                                   "WHERE v.ReportDate = ? AND COALESCE(v.VoucherType, 'PF') <> 'RF' AND "
                                                   "a.Cancelled = 0"),
                                    {d.Value(0)});
         !r.Eof(); r.MoveNext())
      live += r.Money(0);
    Currency total;
    for (const Currency& c : printed) total += c;
    if (auto v = differ(QStringLiteral("Print PF Vouchers of %1 / live vouchers").arg(day(d.Date(0))), total, live)) return v;
  }
  return std::nullopt;
}

// The CD book's withholding alphalist takes the income the working paper
// takes for the check vouchers and debit memos.
Verdict cdAlphalistOnTheBase(Month& m) {
  const Currency alphalist = tieout::sumColumn(
      m.c().Call(QStringLiteral("sp_Report_WTaxAlphaList"), {m.period(), m.period(), QString()}), QStringLiteral("Gross"));
  Currency base;
  for (auto r = m.c().Call(QStringLiteral("sp_Report_WTaxDetail"), {m.period(), QStringLiteral("2031"), QString(), QStringLiteral("ALL")});
       !r.Eof(); r.MoveNext())
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM CDB WHERE CVNo = ?"), {r.Text(QStringLiteral("DocNo"))}).isValid())
      base += r.Money(QStringLiteral("Base"));
  return differ(QStringLiteral("CD alphalist's income / working paper's base of CD documents"), alphalist, base);
}

// The cashiers' check counts as collected the receipts the collection
// uploads count: every receipt of the month not cancelled (status "C").
Verdict cashiersCheckCountsTheUploadsReceipts(Month& m) {
  const Currency paper = tieout::sumColumn(m.c().Call(QStringLiteral("sp_Report_VerifyCashier"), {m.period(), m.period()}),
                                           QStringLiteral("Collected"));
  const Currency books = m.c().OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbCashReceipt WHERE "
                                                          "TransDate >= ? AND TransDate < ? AND COALESCE(Status, '') <> 'C'"),
                                           {m.first, m.last.addDays(1)})
                             .Money(0);
  return differ(QStringLiteral("cashiers' check collected / receipts not cancelled"), paper, books);
}

// ---------------------------------------------------------------- across the years: rules
// What the journal's own lines give each account of some groups through a
// month, as the statements read it (year to date, before the closing): a
// balance-sheet account, the first year kept's opening and every line since
// (the later years' forwarded openings left out); an income or expense
// account, the year's lines. Debit and credit, the month's own lines.
struct Through {
  Currency balance, debit, credit;
};
QMap<QString, Through> journalThrough(Month& m, const QString& period, const QString& where, const QVariantList& params) {
  const QString yearStart = dates::period(m.yearStart(m.yearOf(QDate::fromString(period + QStringLiteral("01"), QStringLiteral("yyyyMMdd")))));
  QMap<QString, Through> out;
  for (auto r = m.c().OpenRecordset(
           QStringLiteral("SELECT g.Code, SUM(g.Debit - g.Credit), SUM(CASE WHEN g.Period = ? AND g.BatchType NOT IN ('FB', 'YC') "
                          "THEN g.Debit ELSE 0 END), SUM(CASE WHEN g.Period = ? AND g.BatchType NOT IN ('FB', 'YC') THEN "
                          "g.Credit ELSE 0 END) FROM GL g JOIN ACCTCODE a ON a.Code = g.Code WHERE %1 AND g.Period <= ? AND "
                          "g.Period >= CASE WHEN a.Type IN ('IN', 'EX') THEN ? ELSE ? END AND NOT (g.BatchType = 'FB' AND "
                          "(a.Type IN ('IN', 'EX') OR g.Period <> ?)) AND NOT (g.BatchType = 'YC' AND g.Period >= ?) "
                          "GROUP BY g.Code")
               .arg(where),
           QVariantList{period, period} + params + QVariantList{period, yearStart, m.keptStart, m.keptStart, yearStart});
       !r.Eof(); r.MoveNext())
    out[r.Text(0).trimmed()] = Through{r.Money(1), r.Money(2), r.Money(3)};
  return out;
}

// Across a year's end (the long runs' months of a new year or of fiscal
// years), the statements are the journal's lines, in the month and the
// month before, unless they tell that a year's steps are to be run again:
// "Acct Group Schedules" of some groups, account by account; the retained
// earnings statement's ending and the balance sheet's (Format 2's equity
// note) retained earnings, the account and the year's net income.
Verdict statementsAcrossTheYears(Month& m) {
  if (m.years == Years::AfterTheDemo) return std::nullopt;
  for (const QString& period : {dates::period(m.first.addMonths(-1)), m.period()}) {
    if (!database::yearEndStatementNote(m.c(), period).isEmpty()) continue;
    const QString groups = QStringLiteral("a.GLGroup IN ('CIB', 'ACCR', 'REPM', 'UTIL', 'RE')");
    const QMap<QString, Through> lines = journalThrough(m, period, groups, {});
    for (const char* group : {"CIB", "ACCR", "REPM", "UTIL", "RE"})
      for (auto r = m.c().Call(QStringLiteral("sp_Report_GLGroupSchedule"), {period, QLatin1String(group)}); !r.Eof(); r.MoveNext()) {
        const QString code = r.Text(QStringLiteral("Code")).trimmed();
        const Through t = lines.value(code);
        for (const auto& [column, books] : {std::pair{"Balance", t.balance}, {"Debit", t.debit}, {"Credit", t.credit}})
          if (auto v = differ(QStringLiteral("group schedule %1 of %2, %3's %4 / the journal's lines").arg(QLatin1String(group), period, code, QLatin1String(column)),
                              r.Money(QLatin1String(column)), books))
            return v;
      }
    const QString retained = app::RetainedEarning.trimmed();
    Currency ending;
    for (const Through& t : journalThrough(m, period, QStringLiteral("(a.Code = ? OR a.Type IN ('IN', 'EX'))"), {retained}))
      ending -= t.balance;
    const db::Recordset statement =
        m.c().Call(QStringLiteral("sp_Report_IncomeStatement"), {period, QString(), QString(), QString(), QStringLiteral("R")});
    if (!statement.Eof())
      if (auto v = differ(QStringLiteral("retained earnings statement of %1: its ending / the journal's lines").arg(period),
                          Currency::fromRaw(statement.Value(QStringLiteral("RetainedEnd")).toLongLong()), ending))
        return v;
    const db::Recordset note = m.c().Call(QStringLiteral("sp_BS_TORBA"), {QStringLiteral("3"), period});
    if (auto v = differ(QStringLiteral("balance sheet's equity note of %1: retained earnings / the journal's lines").arg(period),
                        Currency::fromRaw(note.Value(QStringLiteral("RetainedAmount")).toLongLong()), ending))
      return v;
  }
  return std::nullopt;
}

// No account the ledger's lines use was made a master account (whose
// lines no closing can take into the ledger).
Verdict noMasterAccountOverLines(Month& m) {
  if (m.masterOverLines.isEmpty()) return std::nullopt;
  return Broken{QStringLiteral("account %1, which the ledger's lines use, made a master account").arg(m.masterOverLines.first()),
                QStringLiteral("saved"), QStringLiteral("refused")};
}

// "Expenses Per Department" of the year to the month: each cost center
// and account once (codes compared as the engine compares them), at the
// ledger's expense lines. Long runs only: only their steps type a code so.
Verdict expensesPerDepartmentAreTheLines(Month& m) {
  if (g_fixedSeeds) return std::nullopt;
  const QString start = dates::period(m.yearStart(m.yearOf(m.first)));
  QMap<QString, Currency> paper, books;
  for (auto r = m.c().Call(QStringLiteral("sp_Report_GLExpenses"), {start, m.period()}); !r.Eof(); r.MoveNext()) {
    const QString key = r.Text(0).trimmed().toUpper() + u' ' + r.Text(2).trimmed();
    if (paper.contains(key)) return Broken{QStringLiteral("Expenses Per Department, %1").arg(key), QStringLiteral("twice"), QStringLiteral("once")};
    paper[key] = r.Money(4);
  }
  for (auto r = m.c().OpenRecordset(QStringLiteral("SELECT UPPER(COALESCE(g.Dept, '')), g.Code, SUM(g.Debit - g.Credit) FROM GL g "
                                                   "JOIN ACCTCODE a ON a.Code = g.Code WHERE a.Type = 'EX' AND g.Period >= ? AND "
                                                   "g.Period <= ? AND g.BatchType <> 'YC' GROUP BY UPPER(COALESCE(g.Dept, '')), "
                                                   "g.Code"),
                                    {start, m.period()});
       !r.Eof(); r.MoveNext())
    if (!r.Money(2).isZero()) books[r.Text(0).trimmed() + u' ' + r.Text(1).trimmed()] = r.Money(2);
  for (auto i = books.cbegin(); i != books.cend(); ++i)
    if (auto v = differ(QStringLiteral("Expenses Per Department, %1 / the lines").arg(i.key()), paper.value(i.key()), i.value())) return v;
  for (auto i = paper.cbegin(); i != paper.cend(); ++i)
    if (!books.contains(i.key())) return differ(QStringLiteral("Expenses Per Department, %1 / the lines").arg(i.key()), i.value(), {});
  return std::nullopt;
}

// The fixed assets' vouchers and the pay lists' kept credits.
// The fixed-asset deliveries the month's live vouchers pay: their cost (the
// register's) is what those vouchers debit outside input tax, their VAT what
// they debit to it.
Verdict assetVouchersAreTheirDeliveries(Month& m) {
  const db::Recordset delivered = m.c().OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(f.TotalCost), 0), COALESCE(SUM(f.VAT), 0) FROM FIXEDASSET.tbFACAHeader f JOIN AP a "
                     "ON a.Voucher = f.Voucher WHERE a.Cancelled = 0 AND a.Period = ?"),
      {m.period()});
  const db::Recordset booked = m.c().OpenRecordset(
      QStringLiteral("SELECT COALESCE(SUM(CASE WHEN d.Code = '1060' THEN 0 ELSE d.Debit END), 0), COALESCE(SUM(CASE WHEN "
                     "d.Code = '1060' THEN d.Debit - d.Credit ELSE 0 END), 0) FROM APDT d JOIN AP a ON a.Voucher = d.Voucher "
                     "WHERE a.Cancelled = 0 AND a.Period = ? AND a.Voucher IN (SELECT f.Voucher FROM FIXEDASSET.tbFACAHeader f)"),
      {m.period()});
  if (auto v = differ(QStringLiteral("fixed-asset deliveries' cost / their vouchers' debits but input tax"), delivered.Money(0),
                      booked.Money(0)))
    return v;
  return differ(QStringLiteral("fixed-asset deliveries' VAT / their vouchers' input tax"), delivered.Money(1), booked.Money(1));
}

// A payee's credit a document kept on a payables account other than the
// settings' one: its pay list offers it on that account.
Verdict payListsOfferKeptCreditsOnTheirAccounts(Month& m) {
  const db::Recordset kept = m.c().OpenRecordset(
      QStringLiteral("SELECT v.VendorID, v.Voucher, MIN(k.ACCT) FROM Vouchers v JOIN APCDB k ON k.APVoucher = v.Voucher AND "
                     "k.CVNo = v.DocNum AND k.CVSeries = v.Source WHERE COALESCE(v.VendorID, '') <> '' AND COALESCE(k.ACCT, '') <> '' "
                     "GROUP BY v.VendorID, v.Voucher HAVING MIN(k.ACCT) <> (SELECT s.APAcct FROM SYS s WHERE s.SysID = 1) "
                     "ORDER BY 1, 2"));
  for (db::Recordset r = kept; !r.Eof(); r.MoveNext())
    for (auto l = m.c().Call(QStringLiteral("sp_Load_VouchersToPay"), {r.Text(0).trimmed(), QStringLiteral("NEW")}); !l.Eof();
         l.MoveNext())
      if (l.Text(QStringLiteral("APVoucher")).trimmed() == r.Text(1).trimmed() &&
          l.Text(QStringLiteral("Acct")).trimmed() != r.Text(2).trimmed())
        return Broken{QStringLiteral("pay list of %1: credit %2's account").arg(r.Text(0).trimmed(), r.Text(1).trimmed()),
                      l.Text(QStringLiteral("Acct")).trimmed(), r.Text(2).trimmed()};
  return std::nullopt;
}

struct Rule {
  const char* name;
  Verdict (*check)(Month&);
};
// ---- fees and receipts changed after their day was booked

// A doctor's receipt is paid on one kind of live voucher: hand-entered or
// of the fees retrieved, never both.
Verdict receiptPaidOnOneKind(Month& m) {
  const db::Recordset r = m.c().OpenRecordset(QStringLiteral(
      "SELECT d.ReceiptNum, d.DoctorID FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE a.Cancelled = 0 "
      "GROUP BY d.ReceiptNum, d.DoctorID HAVING MIN(CASE WHEN d.TransType IS NULL THEN 0 ELSE 1 END) <> "
      "MAX(CASE WHEN d.TransType IS NULL THEN 0 ELSE 1 END) ORDER BY 1, 2"));
  if (r.Eof()) return std::nullopt;
  return Broken{QStringLiteral("receipt %1 of %2: live vouchers paying it, hand-entered and retrieved")
                    .arg(r.Text(0).trimmed(), r.Text(1).trimmed()),
                QStringLiteral("2 kinds"), QStringLiteral("1")};
}

// A fee a live voucher paid again after the hospital re-coded it and its
// voucher was cancelled is one the hospital reports for that doctor.
Verdict recodedFeesPaidToTheirDoctor(Month& m) {
  for (const QStringList& p : m.paidAfterRecoding)
    if (m.c().Scalar(QStringLiteral("SELECT 1 FROM PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher WHERE "
                                    "a.Voucher = ? AND a.Cancelled = 0 AND d.ReceiptNum = ? AND d.DoctorID = ? AND "
                                    "d.TransType = ? AND NOT EXISTS (SELECT 1 FROM BILLING.tbDoctorsFee h WHERE h.RefNum "
                                    "= d.ReceiptNum AND h.DoctorID = d.DoctorID AND h.TransType = d.TransType)"),
                     {p[0], p[1], p[2], p[3]})
            .isValid())
      return Broken{QStringLiteral("fee %1 on %2: paid to / reported for").arg(p[1], p[0]), p[2],
                    m.c().Scalar(QStringLiteral("SELECT MIN(DoctorID) FROM BILLING.tbDoctorsFee WHERE RefNum = ?"), {p[1]})
                        .toString()};
  return std::nullopt;
}

// A PF voucher debits each of its fees on the fee's own debit account.
Verdict pfVoucherDebitsItsFeesAccounts(Month& m) {
  for (auto r = m.c().OpenRecordset(QStringLiteral(
           "SELECT x.Voucher, x.Code, x.Fees, (SELECT COALESCE(SUM(l.Debit - l.Credit), 0) FROM APDT l WHERE l.Voucher = "
           "x.Voucher AND l.Code = x.Code) FROM (SELECT a.Voucher AS Voucher, d.DrCode AS Code, SUM(d.Amount) AS Fees FROM "
           "PFVoucherDetails d JOIN AP a ON a.Voucher = d.PFVoucher JOIN PFVoucher v ON v.PFVoucher = a.Voucher WHERE "
           "a.Cancelled = 0 AND COALESCE(v.VoucherType, 'PF') = 'PF' AND a.Period = ? GROUP BY a.Voucher, d.DrCode) x "
           "ORDER BY 1, 2"),
                                    {m.period()});
       !r.Eof(); r.MoveNext())
    if (auto v = differ(QStringLiteral("PF voucher %1 on %2: debited / its fees").arg(r.Text(0), r.Text(1).trimmed()),
                        r.Money(3), r.Money(2)))
      return v;
  return std::nullopt;
}

// A receipt the hospital cancelled after its day was booked is taken back
// by the collection of its cancel date booked after the cancel: while the
// books hold it on its day and that collection stands, they hold its
// taking back too.
Verdict cancelledReceiptsTakenBack(Month& m) {
  for (auto it = m.toTakeBack.cbegin(); it != m.toTakeBack.cend(); ++it) {
    const db::Recordset marks = m.c().OpenRecordset(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN l.Amount > 0 THEN l.Amount ELSE 0 END), 0), COALESCE(SUM(CASE WHEN "
                       "l.Amount < 0 THEN -l.Amount ELSE 0 END), 0), (SELECT COUNT(*) FROM CRB b WHERE b.BatchDate = ? AND "
                       "b.BatchType = ? AND b.Cancelled = 0) FROM tbAcctgLink l JOIN CRB k ON k.Batch = l.BATCHNO AND "
                       "k.Cancelled = 0 WHERE l.BookCode = 'CR' AND l.RefNum = ?"),
        {it->first, QString::number(it->second), it.key()});
    const Currency booked = Currency::fromRaw(marks.Value(0).toLongLong()),
                   takenBack = Currency::fromRaw(marks.Value(1).toLongLong());
    if (booked.isZero() || marks.Value(2).toLongLong() == 0) continue;
    if (auto v = differ(QStringLiteral("receipt %1 cancelled on %2: taken back / booked").arg(it.key(), day(it->first)),
                        takenBack, booked))
      return v;
  }
  return std::nullopt;
}

const Rule kRules[] = {
    {"documents balance", documentsBalance},
    {"GL = closed books' lines", ledgerIsTheClosedBooks},
    {"AP aging = account", agingIsTheAccount},
    {"AP schedule: Trade + Non-Trade = All = account", scheduleIsTheAccount},
    {"credits to apply = the aging's unapplied items", creditsAreTheOpenPayments},
    {"VAT purchases = input VAT", vatIsTheInputTax},
    {"withholding = its account", withholdingIsTheAccount},
    {"bank reconciliation = account", reconciliationIsTheAccount},
    {"Daily Charges book each charge line once", chargesBookedOnce},
    {"readers' batch = fee rows", readersBatchIsItsFees},
    {"each charge line counted once by the readers' fees", chargeLinesCountedOnce},
    {"fee voucher = its journal's payable = its fee rows", feeVoucherIsItsFees},
    {"drawers = cash on hand", drawersAreCashOnHand},
    {"each fee on at most one live voucher", eachFeeOnOneVoucher},
    {"fee withholding papers = 2034", feeWithholdingIsTheAccount},
    {"PF and hand-entered fee voucher = its journal's payable = its fee rows", pfVoucherIsItsFees},
    {"each issuance's cost relieved once", issuanceCostRelievedOnce},
    {"cost of sales, discharges and payroll book their day", otherUploadsAreTheirDays},
    {"AP schedule of every month before: All = account", everyScheduleIsTheAccount},
    {"a stale year-end close is told", staleYearEndTold},
    {"unreleased checks are not released", unreleasedAreNotReleased},
    {"other payables' open items = the liability", otherItemsAreTheLiability},
    {"a receipt's fees paid at most what the hospital reports", feesPaidAtMostReported},
    {"an approved voucher holds what was approved", approvalsAreOfWhatStands},
    {"a voided or staled check = a live reversal on its bank", checkStatesAreTheBooks},
    {"each year's opening = the year before's closing", openingsAreTheClosings},
    {"VAT purchases: each voucher's purchases x 12 % = its input tax", vatLinesAreTheirTax},
    {"a fee voucher pays its fees as listed", feesPaidAsListed},
    {"Print Details of Readers Fee lists every reading", readersPrintListsEveryReading},
    {"no drawer below nothing", drawersNeverBelowNothing},
    {"a receipt's returns credited within it", returnsWithinTheirReceipt},
    {"every live document in a month with a period", documentsInMonthsWithPeriods},
    {"Print PF Vouchers = the live fee vouchers", pfVouchersPrintTheLiveOnes},
    {"CD alphalist's income = the working paper's base", cdAlphalistOnTheBase},
    {"cashiers' check collected = receipts not cancelled", cashiersCheckCountsTheUploadsReceipts},
    {"across the years, the statements = the journal's lines", statementsAcrossTheYears},
    {"no account the ledger's lines use made a master account", noMasterAccountOverLines},
    {"Expenses Per Department = the expense lines", expensesPerDepartmentAreTheLines},
    {"fixed-asset deliveries = their vouchers' cost and input tax", assetVouchersAreTheirDeliveries},
    {"pay lists offer kept credits on their own accounts", payListsOfferKeptCreditsOnTheirAccounts},
    // Fees and receipts changed after their day was booked.
    {"a doctor's receipt paid on one kind of live voucher", receiptPaidOnOneKind},
    {"a receipt cancelled after its day was booked is taken back", cancelledReceiptsTakenBack},
    {"a re-coded fee paid again is paid to its doctor", recodedFeesPaidToTheirDoctor},
    {"a PF voucher debits each fee's own account", pfVoucherDebitsItsFeesAccounts},
};

// ---------------------------------------------------------------- coverage

// Every writer the program offers is played: the registered procedures
// whose names say they write, and every place in the program that opens a
// transaction (each save, cancel, post… of a service the windows call).
// The connection tells which of them committed while the months played;
// the writers never played with an accepted outcome over the fixed seeds
// fail the coverage check, unless they stand below with the reason.
namespace coverage {

QMutex lock;
QSet<QString> played;  // "sp_Name" and "src/folder/File.cpp:line"
std::atomic<bool> counting{false};  // while a step plays

QString sourcePath(const char* file) {
  const QString f = QString::fromUtf8(file);
  const qsizetype at = f.lastIndexOf(QStringLiteral("/src/"));
  return at >= 0 ? f.mid(at + 1) : f;
}
void observe(const db::WriteEvent& e) {
  if (!counting) return;
  const QString key = e.kind == db::WriteEvent::Kind::Procedure
                          ? db::ProcedureRegistry::normalize(e.procedure)
                          : QStringLiteral("%1:%2").arg(sourcePath(e.file)).arg(e.line);
  QMutexLocker hold(&lock);
  played.insert(key);
}

// A procedure writes by its name's verb.
bool writes(const QString& procedure) {
  static const QRegularExpression verb(QStringLiteral(
      "^(dbo\\.)?sp_?(Insert|Update|Delete|Cancel|Post|Unpost|Save|Close|Reopen|Approve|Void|Stale|Clear|"
      "Release|Link|Forward|Transfer|Receive|Generate|Process|Set)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return verb.match(procedure).hasMatch();
}

// A place that opens a transaction, and the function it lies in.
struct Site {
  QString key, function;
};
QList<Site> transactionSites() {
  static const QRegularExpression opens(QStringLiteral("\\bTransaction\\s+\\w+\\s*[({]"));
  static const QRegularExpression defines(QStringLiteral("^[A-Za-z].*?([A-Za-z_][A-Za-z_0-9:~]*)\\s*\\("));
  QList<Site> out;
  const QString root = QStringLiteral(ORV_SOURCE_DIR "/src");
  QDirIterator it(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = QStringLiteral("src") + path.mid(root.size());
    if (rel.startsWith(QLatin1String("src/platform/db/"))) continue;  // the connection's own
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QString function;
    for (int i = 0; i < lines.size(); ++i) {
      if (const auto d = defines.match(lines[i]); d.hasMatch() && !lines[i].startsWith(QLatin1String("namespace")))
        function = d.captured(1);
      if (opens.match(lines[i]).hasMatch() && !lines[i].trimmed().startsWith(QLatin1String("//")))
        out << Site{QStringLiteral("%1:%2").arg(rel).arg(i + 1), rel + QStringLiteral(" ") + function};
    }
  }
  return out;
}

// Writers the months do not play, with the reason. A procedure by name; a
// place by its file and function.
const QMap<QString, QString>& notPlayed() {
  static const QMap<QString, QString> list{

      {QStringLiteral("src/database/DemoCore.cpp createDemoHospital"), QStringLiteral("the demo's making, before the month")},
      {QStringLiteral("src/database/Schema.cpp upgrade"), QStringLiteral("the schema's making, before the month")},
      {QStringLiteral("sp_close_pfvoucherdetails"), QStringLiteral("no window calls it: the retrieval of the doctors' fees writes them in one call (sp_Retrieve_PFVoucherDetails)")},
      {QStringLiteral("sp_insert_pfvoucherdetails"), QStringLiteral("no window calls it: the retrieval of the doctors' fees writes them in one call (sp_Retrieve_PFVoucherDetails)")},
      {QStringLiteral("sp_insert_voucherspayablebegin"), QStringLiteral("written by the demo only: the beginning-balance window saves its lines through saveBeginningLines, which the month plays")},
      {QStringLiteral("sp_update_parameters"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
      {QStringLiteral("src/app/SetupTool.cpp Tool::setup"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
      {QStringLiteral("src/app/clsUserAccess.cpp clsUserAccess::SaveSettings"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
      {QStringLiteral("src/bank/CheckClearing.cpp clearCheck"), QStringLiteral("on PostgreSQL a clearing is one statement, no transaction of its own: this place is reached on SQLite only")},
      {QStringLiteral("src/disbursements/checks/CheckAdjust.cpp takeBackAdjustment"), QStringLiteral("played within the fixed seeds on SQLite only: no month of 80 seeds on PostgreSQL takes a void back unrefused")},
      {QStringLiteral("src/platform/signin/frmSignIn.cpp frmDemoPassword::cmdOK_Click"), QStringLiteral("users, sign-in and the hospital's settings: move no books")},
  };
  return list;
}

// A transaction that only reads (a document loaded whole, a list laid
// out) writes nothing to play.
bool readsOnly(const QString& function) {
  const QString name = function.section(u' ', -1).section(QStringLiteral("::"), -1);
  return name.startsWith(QLatin1String("load")) || name.startsWith(QLatin1String("read")) ||
         name.startsWith(QLatin1String("layOut"));
}

// The writers never played, as lines of the failure (all: those on the
// list too).
QStringList unplayed(bool all = false) {
  QStringList out;
  QMutexLocker hold(&lock);
  for (const QString& name : db::ProcedureRegistry::names())
    if (writes(name) && !played.contains(db::ProcedureRegistry::normalize(name)) && (all || !notPlayed().contains(name)))
      out << QStringLiteral("procedure ") + name;
  for (const Site& s : transactionSites())
    if (!played.contains(s.key) && (all || !notPlayed().contains(s.function)) && !readsOnly(s.function))
      out << QStringLiteral("transaction at %1 (%2)").arg(s.key, s.function);
  out.sort();
  return out;
}

// Writers on the list above that the months played all the same: the
// list is kept to what is really left out.
QStringList listedButPlayed() {
  QStringList out;
  QMutexLocker hold(&lock);
  QSet<QString> functions;
  for (const Site& s : transactionSites())
    if (played.contains(s.key)) functions.insert(s.function);
  for (auto i = notPlayed().cbegin(); i != notPlayed().cend(); ++i)
    if (played.contains(i.key()) || functions.contains(i.key())) out << i.key();
  return out;
}

}  // namespace coverage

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

// The first clerk's step played inside a transaction left open until the
// second clerk's step, on a connection and thread of its own, either
// finishes or is seen waiting for a lock; then the first commits. What each
// was refused (a lock the server broke as a deadlock, or a plain refusal,
// is an outcome like any other) is logged; the rules are checked after
// both. The first's refusal is returned, the log written.
QString twoClerks(Month& m, const StepKind& first, const StepKind& second, QString& log) {
  QString refusal, secondRefusal, secondStep, secondFailure;
  std::atomic<bool> secondDone{false};
  {
    db::Transaction held(m.c());
    refusal = refusalOf([&] { first.play(m); });
    const QString firstStep = m.step;
    m.step.clear();
    db::Connection& program = db::DBConnection();
    std::thread other([&] {
      auto own = m.db.openAnother();
      Month::clerk = own.get();
      db::setDBConnection(own.get());
      try {
        secondRefusal = refusalOf([&] { second.play(m); });
      } catch (const AppError& e) {
        secondFailure = e.description();
      }
      secondStep = m.step;
      Month::clerk = nullptr;
      secondDone = true;
    });
    // Until the second is done or waits for the first, looked at every
    // few milliseconds on a connection of the month's own.
    if (!m.watcher) m.watcher = m.db.openAnother();
    QElapsedTimer clock;
    clock.start();
    bool waited = false;
    while (!secondDone && clock.elapsed() < 10000) {
      QThread::msleep(10);
      if (secondDone) break;
      if (m.watcher->Scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"))
              .toInt() > 0) {
        waited = true;
        break;
      }
    }
    held.commit();
    other.join();
    db::setDBConnection(&program);
    m.step = firstStep;
    if (firstStep.isEmpty() && secondStep.isEmpty()) return QString();
    log = QStringLiteral("%1%2 | while it is open, a second clerk: %3%4%5")
              .arg(firstStep.isEmpty() ? QStringLiteral("(nothing)") : firstStep,
                   refusal.isEmpty() ? QString() : QStringLiteral(" - refused: ") + refusal,
                   secondStep.isEmpty() ? QStringLiteral("(nothing)") : secondStep,
                   waited ? QStringLiteral(" (waited for the first)") : QString(),
                   !secondRefusal.isEmpty() ? QStringLiteral(" - refused: ") + secondRefusal
                   : !secondFailure.isEmpty() ? QStringLiteral(" - failed: ") + secondFailure
                                              : QString());
  }
  // A failure of the second that is no refusal (a broken statement, a lost
  // connection) is a fault, as the first's would be.
  if (!secondFailure.isEmpty() && !secondFailure.contains(QStringLiteral("deadlock"), Qt::CaseInsensitive))
    throw AppError(0, QStringLiteral("second clerk"), secondFailure);
  return refusal;
}

// Plays the seed's month; the first rule broken, with the steps so far.
QString playMonth(quint64 seed, int steps) {
  Month m(seed);
  int total = 0;
  const auto drawn = [](const StepKind& s) { return !(g_fixedSeeds && s.longRunsOnly); };
  for (const StepKind& s : kSteps)
    if (drawn(s)) total += s.weight;
  QString broken;
  // ORVANTA_RANDOM_TIMING prints at the end what each rule and each kind of
  // step took, to find where a month's time goes.
  const bool timing = qEnvironmentVariableIsSet("ORVANTA_RANDOM_TIMING");
  QMap<QString, qint64> spent;
  const auto checkRules = [&](const QString& after) {
    m.forget();
    const auto forgotten = qScopeGuard([&] { m.forget(); });
    for (const Rule& r : kRules) {
      QElapsedTimer clock;
      clock.start();
      const Verdict v = r.check(m);
      if (timing) spent[QStringLiteral("rule ") + QLatin1String(r.name)] += clock.nsecsElapsed();
      if (v) {
        broken = QStringLiteral("rule \"%1\" broken %2: %3: %4 against %5")
                     .arg(QLatin1String(r.name), after, v->where, v->paper, v->books);
        return false;
      }
    }
    return true;
  };
  const auto drawKind = [&](bool serviceOnly) {
    for (;;) {
      int at = m.between(1, total);
      const StepKind* kind = kSteps;
      while (!drawn(*kind) || at > kind->weight) {
        if (drawn(*kind)) at -= kind->weight;
        ++kind;
      }
      if (!serviceOnly || !kind->window) return kind;
    }
  };
  const int clerks = m.c().isPostgres() ? envInt("ORVANTA_RANDOM_CLERKS", 10) : 0;
  for (int i = 1; i <= steps; ++i) {
    if (m.chance(30)) m.today = std::min(m.last, m.today.addDays(m.between(1, 2)));
    runtime::setToday(m.today);
    const StepKind* kind = drawKind(false);
    m.step.clear();
    QString refusal;
    coverage::counting = true;
    const auto notCounting = qScopeGuard([] { coverage::counting = false; });
    if (clerks > 0 && m.chance(clerks)) {
      // Two clerks at once: the step is played with its transaction held
      // open while a second clerk plays another on a connection of his own.
      const StepKind* second = drawKind(true);
      QString log;
      try {
        refusal = twoClerks(m, *kind, *second, log);
      } catch (const AppError& e) {
        m.played << QStringLiteral("%1. [%2] %3: failed: %4").arg(i).arg(day(m.today), log, e.description());
        broken = QStringLiteral("step %1 failed").arg(i);
        break;
      }
      if (log.isEmpty()) continue;
      ++m.kinds[QLatin1String(kind->name)];
      ++m.kinds[QStringLiteral("two clerks at once")];
      m.played << QStringLiteral("%1. [%2] %3").arg(i).arg(day(m.today), log);
      if (!checkRules(QStringLiteral("after step %1").arg(i))) break;
      continue;
    }
    try {
      QElapsedTimer clock;
      clock.start();
      refusal = refusalOf([&] { kind->play(m); });
      if (timing) spent[QStringLiteral("step ") + QLatin1String(kind->name)] += clock.nsecsElapsed();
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
    m.forget();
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
    if (timing) {
      QList<std::pair<qint64, QString>> costs;
      for (auto t = spent.cbegin(); t != spent.cend(); ++t) costs << std::pair{t.value(), t.key()};
      std::sort(costs.rbegin(), costs.rend());
      for (const auto& [ns, what] : costs) qInfo("%8.1f ms  %s", double(ns) / 1e6, qPrintable(what));
    }
    return QString();
  }
  // A fixed seed's month leaves the long runs' steps out: it is replayed
  // as a fixed one.
  return QStringLiteral("seed %1 on %2 (replay: %3=%1): %4\nsteps played:\n  %5")
      .arg(seed)
      .arg(test::engineName(), g_fixedSeeds ? QStringLiteral("ORVANTA_RANDOM_FIXED") : QStringLiteral("ORVANTA_RANDOM_SEED"),
           broken, m.played.join(QStringLiteral("\n  ")));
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
    db::setWriteObserver(coverage::observe);
  }
  void monthKeepsTheBooksRules_data();
  void monthKeepsTheBooksRules();
  void everyWriterIsPlayed();
  void cleanupTestCase() { db::setWriteObserver(nullptr); }
};

// The seeds played: ORVANTA_RANDOM_SEED's alone, ORVANTA_RANDOM_MONTHS
// from ORVANTA_RANDOM_FIRST, else six fixed ones whose months between them play every
// writer but those listed (two minutes in all on both engines).
void TestRandomMonth::monthKeepsTheBooksRules_data() {
  QTest::addColumn<quint64>("seed");
  QList<quint64> seeds{11, 23, 55, 103, 135, 199};
  // Another set of fixed seeds to try (when steps are added, the months
  // change and another set may be needed to play every writer).
  if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_FIXED")) {
    seeds.clear();
    for (const QString& s : qEnvironmentVariable("ORVANTA_RANDOM_FIXED").split(u',', Qt::SkipEmptyParts))
      seeds << s.trimmed().toULongLong();
  }
  g_fixedSeeds = !qEnvironmentVariableIsSet("ORVANTA_RANDOM_SEED") && envInt("ORVANTA_RANDOM_MONTHS", 0) <= 0;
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
  // ORVANTA_RANDOM_WRITERS names a file each month adds the writers it
  // played to ("engine seed writer" lines), to choose the fixed seeds by.
  const QString writersFile = qEnvironmentVariable("ORVANTA_RANDOM_WRITERS");
  QStringList every;
  if (!writersFile.isEmpty()) {
    {
      QMutexLocker hold(&coverage::lock);
      coverage::played.clear();
    }
    every = coverage::unplayed(true);
  }
  const QString broken = playMonth(seed, envInt("ORVANTA_RANDOM_STEPS", 60));
  if (!writersFile.isEmpty()) {
    const QStringList missing = coverage::unplayed(true);
    QFile out(writersFile);
    if (out.open(QIODevice::Append | QIODevice::Text)) {
      QTextStream lines(&out);
      for (const QString& w : every)
        if (!missing.contains(w)) lines << test::engineName() << ' ' << seed << ' ' << w << '\n';
    }
  }
  if (!broken.isEmpty()) QFAIL(qPrintable(broken));
}

// Over the fixed seeds, every writer was played with an accepted outcome
// at least once (on either engine: each plays the same months).
void TestRandomMonth::everyWriterIsPlayed() {
  if (qEnvironmentVariableIsSet("ORVANTA_RANDOM_SEED") || envInt("ORVANTA_RANDOM_MONTHS", 0) > 0)
    QSKIP("only the fixed seeds are counted");
  // Told, not failed: a writer one engine's months reach may stay out of
  // the other's.
  if (const QStringList listed = coverage::listedButPlayed(); !listed.isEmpty())
    qInfo("played, yet on the list of writers not played: %s", qPrintable(listed.join(QStringLiteral(", "))));
  const QStringList missing = coverage::unplayed();
  if (!missing.isEmpty())
    QFAIL(qPrintable(QStringLiteral("%1 writers never played with an accepted outcome:\n  %2")
                         .arg(missing.size())
                         .arg(missing.join(QStringLiteral("\n  ")))));
}

ORV_TEST_CLASS(TestRandomMonth)
#include "tst_randomMonth.moc"
