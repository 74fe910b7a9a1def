// The month played at random: what its files share (the month, its tables
// of constants, and every step and rule by name).
#pragma once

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
#include <numeric>
#include <optional>
#include <random>
#include <span>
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

namespace randommonth {
using namespace orv;
namespace tieout = test::tieout;

// Prologue (Month.cpp)

inline const QString kUser = QStringLiteral("E0001");

// The suppliers paid, and the readers' payees (their fee vouchers paid too).
inline const QStringList kPayees{"S0001", "S0002", "U0001", "U0005", "D0001", "D0003"};

inline const QStringList kPayables{"2010", "2020", "2021", "2022"};

QDate dayOf(const QVariant& v);
QString text(const Currency& m);
QString day(const QDate& d);
Currency centavos(qint64 raw);

// Kinds of step a long run can leave out (ORVANTA_RANDOM_SPARE, names
// between commas) while a fault they reach is being mended, so that it
// finds the others: a switch for work in progress only. Nothing is spared
// otherwise, the fixed seeds included. Each name once reached a fault,
// since mended: "memo-off-trade" (a credit memo against a voucher off the
// trade account), "late-application" (a payment dated before a voucher it
// pays), "void-on-account" (a check voided or staled with a payment on
// account), "cancel-after-void" (a voucher cancelled once a voided check
// paid it), "readers-batch-cancel" (a day's readers' batch cancelled, its
// fees left payable), "retrieve-only" (a day of readers' fees retrieved and
// not put to the book), "late-line-under-reconciliation" (a line found late
// before the first year kept, under a saved reconciliation),
// "adjusted-withholding" (a voucher that withheld tax reversed by AP
// Voucher Adjustment), "posting-under-reconciliation" (a document of a
// reconciled month posted from a checklist later), "references-split"
// (part of a voucher's invoice reference moved to a new reference),
// "paid-day-booked-again" (a paid fee's day booked again on the doctors'
// account moved back, its voucher cancelled later). And the days booked
// again after later days relied on them (StepsRebooked.cpp):
// "discharge-booked-again", "discharge-set-back", "discharge-set-back-later-day",
// "discharge-moved",
// "late-charge-on-discharge-day", "discharge-account-changed",
// "receipt-cancelled-on-posted-day", "paid-receipt-other-day",
// "paid-receipt-two-clerks"; "receipt-renumbered-or-moved" (a booked
// receipt renumbered or moved, StepsReceiptsRenumbered.cpp).
inline bool g_fixedSeeds = false;

bool spare(const char* fault);

// What a step's save refused; the step is logged with it and the rules
// are checked all the same (nothing may have been written).
struct Refused {
  QString text;
};

// The month (Month.cpp)

// The months a seed plays. The fixed seeds, and long runs' seeds of no
// other kind, play the month after the demo's. Long runs play, by the
// seed's value: on seeds = 0 (mod 4) the next year's January, every month
// before closed in every book and the year-end close and the forwarding
// run first; on seeds = 2 (mod 8) a hospital keeping fiscal years from
// April, the month after the demo's beginning its year (the year before
// closed and forwarded first).
enum class Years { AfterTheDemo, NextJanuary, FromApril };

// One party's amount on one receivable (or card) account in one booking, as
// the month's rules work it out from the hospital's rows and the links of
// that moment: "A|IDNum" an admission's charges on the AR closing account,
// "P|IDNum" the patient's share, "C|IDNum|company" a company's share,
// "K|…" a discount's or a card's amount. A placement (a discharge's parts,
// a charge before the discharge, a card) stays where it was put; an item
// that follows its party (a payment, its take-back, a charge after the
// discharge) stands wherever the latest live discharge put that party's
// share, else on the account worked out when it was booked.
struct OpenItem {
  QString party, account;
  Currency amount;
  bool follows = false;
};

Years yearsOf(quint64 seed);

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
  QMap<QDate, QMap<QString, Currency>> chargedTo;  // and by the revenue account its links named then
  QMap<QString, Currency> retrievedCharges;  // the charges by account when kind 19's staged day was retrieved
  QMap<std::pair<QDate, bool>, Currency> collected;  // each day's cash receipts (the pharmacy's apart) when last booked
  // and the cash of the receipts its booking took back, by number
  QMap<std::pair<QDate, bool>, QMap<QString, Currency>> takenBackCash;
  QMap<QDate, Currency> feesCollected;  // each day's doctors' fee receipts when its collection was last booked
  // The hospital's other upload kinds: what each kind's day booked when it
  // was last put to the book ("kind day"), and the day each kind's staged
  // lines hold with what they came to when retrieved.
  QMap<QString, Currency> booked;
  QMap<int, std::pair<QDate, Currency>> retrieved;
  // The discharges' and the payroll's days by account (and cost center)
  // as a clerk reads the links: when each was last put to the book ("kind
  // day"), and when each kind's staged day was retrieved.
  QMap<QString, QMap<QString, Currency>> bookedTo;
  QMap<int, QMap<QString, Currency>> retrievedTo;
  QStringList paidUnlisted;  // fees a voucher took at other than its list showed
  QList<QStringList> paidAfterRecoding;  // voucher, receipt, doctor, kind: a re-coded fee paid again to its first doctor
  QMap<QString, std::pair<QDate, int>> toTakeBack;  // receipts cancelled after booking: the day and kind taking them back
  // Such a receipt whose cancel day's collection could not be booked again
  // (its bank deposit saved): the batch of that day that stood before the
  // cancel, which does not take it back.
  QMap<QString, QString> takeBackWaits;
  QString step;        // the step being played, as it is logged
  // The journal lines the credit memo window built for each return it
  // credited (by the return's record number), whether its save took them
  // or refused them.
  QMap<QString, QList<processing::CreditMemoLine>> returnMemos;
  // What each voucher approved in the month held when it was approved:
  // its payee and amount.
  QMap<QString, QString> approvedAs;
  // What the hospital changed of its fees' amounts after collecting them:
  // the fee's day and the change.
  QList<std::pair<QDate, Currency>> feeCorrections;
  // What live vouchers paid for each receipt when the rules last looked.
  QMap<QString, Currency> paidBefore;
  // And what they paid and approved for each receipt and doctor.
  QMap<QString, Currency> approvedBefore;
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
  // The batches entered by hand ("book batch") with their lines as typed:
  // "code / cost center" and the amount, debit less credit.
  QMap<QString, QMap<QString, Currency>> enteredByHand;
  // What each collection day booked (by the day, and whether the
  // pharmacy's) moves on the receivable and card accounts, as a clerk works
  // it out from the receipts its batches took when they were booked.
  QMap<std::pair<QDate, bool>, QMap<QString, Currency>> owedBooked;
  // The retail account each retail issuance line ("number|line") was
  // debited to by its day's batch, as the links named it when the day was
  // put to the book ("kind day"), or retrieved (by kind).
  QMap<QString, QMap<QString, QString>> retailBooked;
  QMap<int, QMap<QString, QString>> retailRetrieved;
  // Every issuance line ("number|line", of both kinds) of a day as it stood
  // when its cost of sales was put to the book ("11 day"), or retrieved.
  QMap<QString, QStringList> issuedBooked;
  QStringList issuedRetrieved;
  // The account each company's share of each admission ("IDNum|company")
  // was debited to by its discharge day's batch, as the bill and the links
  // stood when the day was put to the book ("2 day"), or retrieved.
  QMap<QString, QMap<QString, QString>> sharesBooked;
  QMap<QString, QString> sharesRetrieved;
  // What each Daily Charges, discharges and collection day put on the
  // receivables party by party when it was last put to the book ("1 day",
  // "2 day", "4 day" the cashiers', "15 day" the pharmacy's), in the order
  // of booking; and what a retrieval of a kind held.
  struct ItemsBooked {
    int order = 0;
    QList<OpenItem> items;
    QString lines;  // the day's live batch and its lines when noted
    // A collection's receipts when noted: those it collected and those it
    // took back (by number), and the patients whose payments on account it
    // collected.
    QSet<QString> collected, takenBack, patients;
  };
  QMap<QString, ItemsBooked> itemsBooked;
  // The parties ("P|IDNum", "C|IDNum|company") whose amounts the upgrade
  // from before the open items could not place (its log names them): what
  // relieves them is booked on the account as linked then, until their
  // discharge day is booked again.
  QSet<QString> relievedAsLinked;
  // The receipts whose payment on account the upgrade could not place: the
  // program keeps no record of the account their collection took them off,
  // so that collection is not booked again when their party's share moves
  // (what it took stays where it was taken), and their take-back goes on
  // the account as linked then; until their day is put to the book again.
  QSet<QString> unplacedReceipts;
  QMap<int, QList<OpenItem>> itemsRetrieved;
  int bookings = 0;
  // The ranges "A/R Patients" is read for besides the month so far (a
  // receipt's month alone, its take-back in a later one).
  QSet<std::pair<QDate, QDate>> arPatientsRanges;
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
    // Long runs' odd seeds keep the discharge account apart from the AR
    // closing account, as a hospital may.
    if (!g_fixedSeeds && seed % 2 == 1) {
      c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'DISCHARGECODE'"));
      c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('DISCHARGECODE', '1031', '')"));
    }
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
    // The X-rays' out-patients on an account of their own from the start,
    // so that each patient type's charges show on its own account.
    c().Execute(QStringLiteral("UPDATE RevenueCode SET ChargeOutAcct = '4590' WHERE RevenueID = 'XR' AND ItemID = ''"));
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

// The books (Month.cpp)

QString yearStartPeriod(Month& m, int year);
int yearStartingIn(Month& m, const QString& period);
Currency booksBalance(Month& m, const QString& code, const QDate& asOf);
Currency booksCredited(Month& m, const QString& code, const QStringList& books);
bool monthClosedIn(Month& m, const char* book);

// The open payables of a payee a check voucher may pay, as its window
// lists them: voucher, balance, account.
struct Open {
  QString voucher, account;
  Currency balance;
  QDate date;
};

QList<Open> openVouchers(Month& m, const QString& vendor);
QList<Open> someOf(Month& m, QList<Open> open, int most);
QDate paymentDay(Month& m, const QList<Open>& paid);
QString bankAccount(Month& m, int bank);
QString withholdingAccountOf(Month& m, const QString& code);
QString nextCheckNo(Month& m, int bank);

// The steps (StepsPayables.cpp)

disbursements::CheckVoucherEntry checkVoucherHead(Month& m, const QString& vendor, int bank, const QDate& on, const QString& particular);
QString voucherAsApproved(Month& m, const QString& voucher);
void approveForPayment(Month& m, const QString& voucher);
void voucherSavedAgainAsItStands(Month& m, const QString& voucher);
void apVoucher(Month& m);
void creditMemo(Month& m);
QString creditMemoOn(Month& m, const QString& voucher, const QString& vendor, const QString& account, const QDate& dated,
                     const Currency& amount);
void cancelVoucher(Month& m);
void checkVoucherOf(Month& m, const QString& vendor);
void checkVoucher(Month& m);
void debitMemo(Month& m);
void applyLater(Month& m);
std::optional<db::Row> someCheck(Month& m, const char* condition);
void releaseCheck(Month& m);
void clearCheck(Month& m);

// A check whose voucher left nothing on account, when such voids are spared.
inline const char* kNothingOnAccount =
    "k.Date_Cleared IS NULL AND (SELECT COALESCE(SUM(d.Debit - d.Credit), 0) FROM CDBDT d WHERE d.CVNo = h.CVNo AND "
    "d.Code IN ('2010', '2020')) = (SELECT COALESCE(SUM(l.Amount), 0) FROM APCDB l WHERE l.CVNo = h.CVNo AND "
    "l.CVSeries = 'CD')";

void voidCheck(Month& m);
void staleCheck(Month& m);
void applyBatch(Month& m, const QString& batch, const QDate& dated, const Open& o);
void jvApplication(Month& m);
void closeMonth(Month& m);
void reopenBook(Month& m);

// The hospital (StepsHospital.cpp)
bool readBy(Month& m, const QString& patient, const QString& exam, const QString& reader);

// The hospital's rows are written as its own system writes them: X-rays
// (a readers' share of 15 %, payable on 2022) of two patients of our own,
// charged and read on any day, late ones included.
inline const QStringList kExams{"XR001", "XR002"};

inline const QStringList kPatients{"RM-01", "RM-02"};

inline const QStringList kReaders{"DR-0101", "DR-0103"};

void hospitalCharge(Month& m);
void hospitalReading(Month& m);
void postHospitalDay(Month& m);
void retrieveReadersDay(Month& m);
void cancelReadersBatch(Month& m);
void readersFeeVoucher(Month& m);
void readersFeeVoucherAgain(Month& m);
void readersFeeVoucherOnAnOldList(Month& m);
void lateReadingBeforeABookedDay(Month& m);

// The cashiers' receipts and deposits (StepsCashiers.cpp)

// The hospital's receipts are written as its cashiers' system writes them:
// the two cashiers on file, the pharmacy's counter and a receipt without a
// cashier (counted under "No cashier").
inline const QStringList kCashiers{"CASHIER1", "CASHIER2", "PHARMACY", ""};

QMap<QDate, Currency> receiptsCash(Month& m, const QDate& from, const QDate& to, bool pharmacy);
Currency receiptCashNow(Month& m, const QString& receipt);
Currency doctorsFeesReceived(Month& m, const QDate& from, const QDate& to);
void collectionBooked(Month& m, const QDate& on, bool pharmacy, bool again = false);
void hospitalReceipt(Month& m);
void cancelReceipt(Month& m);
void postCollectionDay(Month& m);
hospital::upload::DepositEntry depositOf(Month& m, const QDate& on, bool load, bool empty);
QString depositText(const hospital::upload::DepositEntry& e);
bool depositSaved(Month& m, const QDate& on);
void depositDay(Month& m);
void takeDepositBack(Month& m);

// Doctors' fees (StepsFees.cpp)

// The doctors whose fees the month plays, each paid through a payee.
inline const QStringList kDoctors{"DR-0101", "DR-0102", "DR-0103"};

void writeFeeReceipt(Month& m, const QString& orNo, const QDate& on, const Currency& amount);
QString postCollectionDay(Month& m, const QDate& on);
void doctorsFee(Month& m);
void doctorsFeeDayRetrieved(Month& m);
QString feesListed(const QList<fees::FeeLine>& lines);
QList<fees::FeeLine> pendingFeesOf(Month& m, const QString& vendor);
void pfVoucher(Month& m);
void pfVoucherAgain(Month& m);
void handEnteredVoucher(Month& m);

// The fee vouchers: PF, hand-entered and readers' ones.
inline const char* kFeeVoucher = "EXISTS (SELECT 1 FROM PFVoucher v WHERE v.PFVoucher = a.Voucher)";

QString feeWhere(bool paid);
void feeRecoded(Month& m);
void doctorsMerged(Month& m);
void feeCorrected(Month& m);
void taxCodeAccountChanged(Month& m);
void approvedVoucherEdited(Month& m);
void feeVoucherPaid(Month& m);
void cancelFeeVoucher(Month& m);
Currency waitingOn(Month& m, const QString& account, const QDate& asOf);

// The hospital's other upload kinds (StepsUploadKinds.cpp)

// Stock issued as the hospital's inventory writes it: retail issuances at
// the pharmacy, consumption at the central supply and the laboratory, at
// cost; late ones and returns (a cost below 0) included.
struct IssuedItem {
  const char* location;
  const char* item;
  bool retail;
};

inline const IssuedItem kIssued[] = {{"PHA", "MED-001", true}, {"PHA", "MED-002", true}, {"CSR", "SUP-001", false},
                              {"LAB", "REA-001", false}};

// The inventory accounts of those locations (the pharmacy sells from its
// own stock: its retail account is its inventory account).
inline const char* const kInventoryAccounts = "('1050', '1051', '1052')";

void hospitalIssuance(Month& m);
void hospitalDischarge(Month& m);
void hospitalPayroll(Month& m);
void payrollOf(Month& m, const QDate& on, const QString& dept);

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

inline const OtherKind kOtherKinds[] = {
    {19, "BILLING.tbCharges WHERE 1 = 1", "ChargeDate", "NetAmount"},
    {2, "BILLING.tbCharges t JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum WHERE (t.ChargeDate IS NULL OR t.ChargeDate <= p.DcrDate)",
     "p.DcrDate", "t.NetAmount"},
    {8, "INVENTORY.tbInvIssuance WHERE 1 = 1", "IssueDate", "Amount"},
    {13, "INVENTORY.tbInvIssuance WHERE IsRetail = 1", "IssueDate", "Amount"},
    {14, "INVENTORY.tbInvIssuance WHERE IsRetail = 0", "IssueDate", "Amount"},
    {11, "INVENTORY.tbInvIssuance WHERE IsRetail = 1", "IssueDate", "Amount"},
    {10, "PAYROLL.tbPayrollSummary WHERE Amount > 0", "PayrollDate", "Amount"},
};

QString kindName(int kind);
QString bookedKey(int kind, const QDate& d);
QMap<QString, Currency> chargesByAccount(Month& m, const QDate& on);
void putChargesDay(Month& m, const QDate& on);
inline const QString kReceivableOfCharges = QStringLiteral("receivable ");
// A payroll line on an account that needs a cost center gets none by its
// links: uploadDayByAccount's mark.
inline const char* const kNoCostCenter = "(a line of no cost center)";
std::optional<QMap<QString, Currency>> uploadDayByAccount(Month& m, int kind, const QDate& on);
void noteRetrievedByAccount(Month& m, int kind, const QDate& on);
void refusedACostCenter(int kind, const QMap<QString, Currency>* byLinks, const QString& refusal);
void noteBookedByAccount(Month& m, int kind, const QDate& on, bool retrieved);
Currency dayFigure(Month& m, const OtherKind& k, const QDate& d);
QDate dayOfKind(Month& m, const OtherKind& k);
void retrieveOtherDay(Month& m);
void bookOtherDay(Month& m);
void putKindDayToTheBook(Month& m, const hospital::upload::UploadDay& u);
std::optional<db::Row> someUploadBatch(Month& m, const QString& condition);
void cancelUploadBatch(Month& m);
void postUploadBatch(Month& m);

// The hospital's and the inventory's code links (StepsCodeLinks.cpp)

// The accountant goes over the links of a set-up menu as its windows save
// them: each link saved as it stands, or (drawn) moved to another account
// or cost center of its kind. The X-rays' revenue goes to the radiology
// fees or to miscellaneous income; a location's stock stays on an
// inventory account the issuance rules count.
inline const QStringList kXrayRevenue{"4040", "4590"};

inline const QStringList kReceivables{"1031", "1032", "1033"};

inline const QStringList kCostCenters{"ADM", "LAB", "NS2", "NS3", "RAD"};

QString drawn(Month& m, const QStringList& among);
QString keptOr(Month& m, bool move, const QString& now, const QStringList& among);
QString accountName(Month& m, const QString& code);
hospital::RevenueLink revenueLinkOf(Month& m, const QString& code, const QString& item);
QString revenueLinkText(const hospital::RevenueLink& l);
void xrayLink(Month& m, bool move);
void xrayItemLink(Month& m, bool move);
void revenueLinks(Month& m, bool moveOne);
void revenueLinksGoneOver(Month& m);
void payrollCodeLink(Month& m, bool move);
void payrollDepartmentLink(Month& m, bool move);
void payableName(Month& m);
void businessClassLink(Month& m, bool move);
void arCodeLink(Month& m, bool move);
void companyLink(Month& m, bool move);
void hospitalCodeLinks(Month& m, bool moveOne);
void hospitalCodeLinksGoneOver(Month& m);
void classificationLink(Month& m, bool move);
void locationLink(Month& m, bool move);
void classLocationPair(Month& m);
void assetLinks(Month& m, bool move);
void inventoryLinks(Month& m, bool moveOne);
void inventoryLinksGoneOver(Month& m);
void linkMovedBeforePost(Month& m);

// Checks undone and closed years (StepsChecksAndYears.cpp)

std::optional<db::Row> adjustedCheck(Month& m, const QString& book = QString());
books::journal::BatchEntry storedBatch(Month& m, const QString& batch);
void cancelAdjustingDocument(Month& m);
void saveVoidingBatchAgain(Month& m);
void voidByLinkedBatch(Month& m);
void adjustedCheckAgain(Month& m);
void manualCheck(Month& m);
void closeBookOf(Month& m, const QString& period, const QString& book);
void reopenClosedYear(Month& m);
void yearClosedAndForwardedAgain(Month& m);
void lateLineBeforeFirstYear(Month& m);
void accountRegrouped(Month& m);
void fiscalYearChanged(Month& m);

// The master files (payees, chart, calendar, advances) (StepsMasters.cpp)

void masterSave(Month& m, const std::function<void()>& save);
qint64 rowVersionOf(Month& m, const QString& sql, const QVariant& key);
QString freshCode(Month& m, const QString& table, const QString& key, const QString& prefix, int from);
void payeeEdited(Month& m);
void doctorLinked(Month& m);
void supplierLinked(Month& m, bool fixedAsset);
void termsSaved(Month& m);
void payableTypeMoved(Month& m);
void taxCodeSaved(Month& m);
void payeeMerged(Month& m);
void payeesChanged(Month& m);
void chartSaved(masters::ChartSaveOutcome outcome);
void accountSaved(Month& m);
void groupSaved(Month& m);
void chartCodeDeleted(Month& m, test::ScriptedPrompts& prompts);
void costCenterSaved(Month& m);
void deletedUnlessUsed(test::ScriptedPrompts& prompts, const QString& verify, const QString& code, const QString& statement);
void costCenterDeleted(Month& m, test::ScriptedPrompts& prompts);
void periodSaved(Month& m, test::ScriptedPrompts& prompts);
void bankRenamed(Month& m);
void equitySaved(Month& m);
void chartAndCalendarChanged(Month& m);

// An advance to a supplier: a check voucher debiting the advances account,
// and an AP voucher of the supplier applying what is left of one (its
// advance row in the invoices, the advances account credited), as the AP
// voucher window's Apply Advances builds it.
inline const QString kAdvances = QStringLiteral("1040");
void advancePaid(Month& m, const QString& vendor);
void advanceApplied(Month& m, const QString& vendor);
payables::VoucherEntry voucherAgainstAdvance(Month& m, const QString& vendor, const db::Recordset& r, const Currency& gross,
                                             const Currency& applied);
void advanceToSupplier(Month& m);

// A receipt paid once across voucher kinds (StepsHospitalChanges.cpp)

void handEnteredPaidReceipt(Month& m);

// Fees and receipts changed after their day was booked (StepsHospitalChanges.cpp)

QString postReadersDay(Month& m, const QDate& on);
void chargeExam(Month& m, const QString& slip, const QDate& on, const QString& patient, const QString& exam, const Currency& net);
std::optional<fees::ReadersFeeEntry> readingListed(Month& m, const QDate& on, const QString& patient, const QString& exam, const QString& reader, const QString& slip, const QString& ref, const Currency& net);
void paidReadingChargedAgain(Month& m);
void bookedReceiptCancelled(Month& m);
void reportFee(Month& m, const QString& orNo, const QDate& on, const Currency& fee, const QString& doctor);
void collectFee(Month& m, const QString& orNo, const QString& doctor, const Currency& fee);
QString payListedFee(Month& m, const QDate& on, const QString& receipt, const QString& doctor = QString());
QString heldAgainstASecondClerk(Month& m, const std::function<void()>& first, const std::function<QString(db::Connection&)>& second);
void readersFeeSavedWhileItsDayIsPosted(Month& m);
void recodedFeeVoucherCancelled(Month& m);
void doctorsAccountMovedWhilePaying(Month& m);
void handPaidReceiptReported(Month& m);
void feeDatedWithoutAPeriod(Month& m);

// The ledger's and the books' remaining writers (StepsLedger.cpp)

void runYearStepsDue(Month& m);

// Beginning balances saved whole as their windows save them (an account's
// line with its amounts; a department for a subsidiary account), a refusal
// of the save told as the window tells it.
struct BalanceLine {
  QString account, dept;
  database::BalanceTotals amounts;
};

void saveBalances(Month& m, const QString& init, const QVariantList& initArgs, const QString& insert, const std::function<QVariantList(const BalanceLine&)>& args, const std::function<database::BalanceTotals(db::Connection&)>& stored, const QList<BalanceLine>& set);
QString correctBalances(Month& m, QList<BalanceLine>& set, const BalanceLine& debit, const BalanceLine& credit);

// Accounts of the balance sheet that no rule follows, and expenses with
// their department.
inline const QStringList kSheetDebits{"1070", "1072", "1073", "1062"};

inline const QStringList kSheetCredits{"3010", "2050", "1079"};

inline const QList<BalanceLine> kExpenseDebits{{"6410", "ADM", {}}, {"6510", "RAD", {}}};

void yearBeginningBalances(Month& m);
void monthBeginningBalances(Month& m);
QStringList checklist(Month& m, const QString& book, bool post, const QString& period);
QStringList someTicked(Month& m, QStringList listed, bool latest);
void postTicked(Month& m, const QString& book, bool post, const QString& period, const QStringList& ticked);
void postingChecklist(Month& m);

// A batch entered by hand in a journal window (a reclass in the JV book, a
// bank's interest in the CR book, a receivable taken up in the AR book), or
// one of the month's batches entered by hand (a JV application's too)
// cancelled (JV) or deleted (AR, CR) in its window.
inline const char* kByHand = "Entered by hand";

void handEnteredBatch(Month& m);
void batchRemoved(Month& m);
void otherTransactionsCleared(Month& m);
void monthBeforeReconciled(Month& m);
void monthBeforePrepared(Month& m);

// Purchases and other payables (StepsPurchases.cpp)

// The inventory system's receipts and returns, and the fixed-asset
// system's deliveries, are written as those systems write them; the
// supplier voucher is built by its window from the documents its pick list
// hands over, the return memo by the memo's save, the other-payables
// voucher by its window's save.
struct Stock {
  const char* location;
  const char* item;
};

inline const Stock kStock[] = {{"PHA", "MED-001"}, {"PHA", "MED-002"}, {"CSR", "SUP-001"}, {"CSR", "SUP-002"}, {"LAB", "REA-001"}};

Currency vatInside(const Currency& amount, int percent);
qint64 nextRecord(Month& m);
void writeInventoryLine(Month& m, qint64 record, int line, const QString& item, int quantity, const Currency& cost, const Currency& discount, int vat);
void writeInventoryHeader(Month& m, qint64 record, const QString& supplier, bool isReturn, const QString& document, const QString& invoice, const QDate& on, const QString& location);
void supplierReceipt(Month& m);
void supplierReturn(Month& m);
void returnMemo(Month& m);
void discountedReturnMemo(Month& m);

// The supplier voucher's references: the columns the clerk types in.
inline const qint16 kAtcColumn = 18, kTaxRateColumn = 20, kWithheldColumn = 21;

QString saveSupplierVoucher(Month& m, const purchases::PickedDocuments& documents, const QString& source);
void voucherOfPending(Month& m, bool delivery);
void supplierVoucher(Month& m);
void assetVoucher(Month& m);
void assetDelivery(Month& m);
void assetDeliveryOf(Month& m, std::optional<std::pair<Currency, Currency>> costAndVat);

// The liabilities other-payables vouchers settle, each linked to the payee
// it is paid to: the tax withheld on compensation (the demo's), and
// accrued expenses of a payee the month also pays for other things.
inline const QStringList kLiabilities{"2032", "2040"};

void accrual(Month& m);
payables::OtherVoucherEntry otherVoucherOn(Month& m, const QString& account, const QString& vendor, const QDate& date);
void otherVoucher(Month& m);
void purchasesCheckVoucher(Month& m);

// Payables', disbursements' and fees' other writers (StepsOtherWriters.cpp)

void cancelCheckVoucher(Month& m);
void cancelSpoiledCheck(Month& m);
void checksToTheCashier(Month& m);
void adjustPostedVoucher(Month& m);
void voucherHeader(Month& m);
void beginningPayables(Month& m);
void voucherReferences(Month& m);
void paymentTakenOff(Month& m);
void voidTakenBack(Month& m);
void phicFeesRetrieved(Month& m);
void payablesAccountPutBack(Month& m);

// What a clerk mistypes or loads stale (StepsLongRuns.cpp)

void otherVoucherMistyped(Month& m);
void checkVoucherOnAStaleList(Month& m);
void batchOfAYearWithoutPeriods(Month& m);

// Across the years: steps (StepsLongRuns.cpp)

void priorPeriodAdjustment(Month& m);
void accountWithLinesMadeMaster(Month& m);
void batchOfACostCenterInSmallLetters(Month& m);

// Payables, checks and deposits of the long runs (StepsLongRuns.cpp)

[[noreturn]] void unexpectedAnswer(const QString& what);

// Checks adjusted under a saved reconciliation (StepsReconciledChecks.cpp):
// the saved reconciliations out of date before a step, then the step's
// answer checked to name every one it changed (a failure of the month
// otherwise).
QStringList reconciliationsOutOfDate(Month& m);
void answerNamesReconciliations(Month& m, const QStringList& before, const QStringList& told);
void monthReconciled(Month& m);
void advanceAboveTheInvoice(Month& m);

void voidTakenBackAtOnce(Month& m);
void voidingBatchRedated(Month& m);
void creditMemoOffPayables(Month& m);
void depositWithin(Month& m, QDate on);
void depositWithinEachPoint(Month& m);
void depositedReceiptCancelled(Month& m);
void voucherCancelledAfterItsVoid(Month& m);
void creditKeptOffTrade(Month& m);
void batchOfAnOtherVoucherCancelled(Month& m);
void otherVoucherSavedWhileItsBatchIsCancelled(Month& m);
void overlappingKindsPostedAtOnce(Month& m);

struct StepKind {
  const char* name;
  int weight;
  void (*play)(Month&);
  bool window = false;  // drives a window: only the first clerk plays it
  bool longRunsOnly = false;  // left out of the fixed seeds, whose months stay as they were
};

// The rules (RulesBooks.cpp)

// A rule broken: where, and the paper's figure against the books'.
struct Broken {
  QString where;
  QString paper, books;
};

using Verdict = std::optional<Broken>;

Verdict differ(const QString& where, const Currency& paper, const Currency& books);
Verdict documentsBalance(Month& m);
Verdict ledgerIsTheClosedBooks(Month& m);
db::Recordset agingOf(Month& m, const QDate& asOf);
Verdict agingOfTheDay(Month& m, const QDate& asOf);
Verdict payListsAreTheAging(Month& m);
Verdict handEnteredBatchesAsTyped(Month& m);
Verdict depositsInTransitAreTheirDates(Month& m);
Verdict agingIsTheAccount(Month& m);
Verdict statementsAreTheLedger(Month& m);
Verdict outstandingChecksAreTheirDates(Month& m);
Verdict scheduleIsTheAccount(Month& m);
Verdict creditsAreTheOpenPayments(Month& m);
Verdict vatIsTheInputTax(Month& m);
Verdict withholdingIsTheAccount(Month& m);
Verdict reconciliationIsTheAccount(Month& m);
Verdict chargesBookedOnce(Month& m);
Verdict readersBatchIsItsFees(Month& m);
Verdict chargeLinesCountedOnce(Month& m);
Verdict feeVoucherIsItsFees(Month& m);
Currency drawersAfter(Month& m, const QDate& on, const QMap<QDate, Currency>& deposited);
QMap<QDate, Currency> byDay(Month& m, const QString& sql, db::Params p);
Verdict drawersAreCashOnHand(Month& m);

// Doctors' fees' rules (RulesFees.cpp)

Verdict eachFeeOnOneVoucher(Month& m);
Verdict feeWithholdingIsTheAccount(Month& m);
Verdict pfVoucherIsItsFees(Month& m);
QList<qint64> throughRound2(__int128 numerator, __int128 denominator);
Verdict feeTaxOnThePartBeforeVat(Month& m);
db::Recordset withholdingDetailOf(Month& m);
Verdict feePapersOnTheFeesOwnFigures(Month& m);

// The hospital's other upload kinds (rules) (RulesUploadKinds.cpp)

QMap<QString, Currency> uploadBatchFigures(Month& m, const QString& kinds, const QString& what);
Verdict batchesAreTheirDays(Month& m, const QMap<QString, Currency>& batches, const QString& what);
Verdict issuanceCostRelievedOnce(Month& m);
Verdict otherUploadsAreTheirDays(Month& m);
Verdict costOfSalesIsTheRetailIssuances(Month& m);
Verdict uploadsOnTheirLinksAccounts(Month& m);

// Checks undone and closed years: rules (RulesChecksAndYears.cpp)

Verdict everyScheduleIsTheAccount(Month& m);
Verdict staleYearEndTold(Month& m);
Verdict unreleasedAreNotReleased(Month& m);
Verdict otherItemsAreTheLiability(Month& m);
Verdict feesPaidAtMostReported(Month& m);
Verdict approvalsAreOfWhatStands(Month& m);
Verdict checkStatesAreTheBooks(Month& m);
Verdict openingsAreTheClosings(Month& m);
Verdict feesPaidAsListed(Month& m);
Verdict readersPrintListsEveryReading(Month& m);
Verdict vatLinesAreTheirTax(Month& m);

// What a clerk mistypes or loads stale: rules (RulesLongRuns.cpp)

Verdict drawersNeverBelowNothing(Month& m);
Verdict returnsWithinTheirReceipt(Month& m);

// Amounts to pay typed in a window (StepsPayments.cpp)

void debitMemoOfAVoucherAndACredit(Month& m);

// Payments and returns worked out from their own rows (RulesPayments.cpp)

Verdict returnMemoLinesAreTheReturn(Month& m);
Verdict amountsToPayWithinTheirVouchers(Month& m);
struct VoucherPaid {
  Currency opening, paid;
};
QHash<QString, VoucherPaid> vouchersPaid(Month& m, const QString& payee);
Verdict documentsInMonthsWithPeriods(Month& m);
Verdict pfVouchersPrintTheLiveOnes(Month& m);
Verdict cdAlphalistOnTheBase(Month& m);
Verdict cashiersCheckCountsTheUploadsReceipts(Month& m);

// Across the years: rules (RulesYears.cpp)

// What the journal's own lines give each account of some groups through a
// month, as the statements read it (year to date, before the closing): a
// balance-sheet account, the first year kept's opening and every line since
// (the later years' forwarded openings left out); an income or expense
// account, the year's lines. Debit and credit, the month's own lines.
struct Through {
  Currency balance, debit, credit;
};

QMap<QString, Through> journalThrough(Month& m, const QString& period, const QString& where, const QVariantList& params);
Verdict statementsAcrossTheYears(Month& m);
Verdict noMasterAccountOverLines(Month& m);
Verdict expensesPerDepartmentAreTheLines(Month& m);
Verdict assetVouchersAreTheirDeliveries(Month& m);
Verdict payListsOfferKeptCreditsOnTheirAccounts(Month& m);

struct Rule {
  const char* name;
  Verdict (*check)(Month&);
};

Verdict receiptPaidOnOneKind(Month& m);
Verdict recodedFeesPaidToTheirDoctor(Month& m);
Verdict pfVoucherDebitsItsFeesAccounts(Month& m);
Verdict cancelledReceiptsTakenBack(Month& m);

// A fee paid once: approvals after the hospital's changes, fee vouchers'
// adjustments, the doctors' accounts, readers' fee marks (StepsFeesWaiting.cpp,
// RulesFeesOnce.cpp)

QStringList feesAboveReported(Month& m, const QString& voucher);
void approveFeeVoucher(Month& m, const QString& voucher);
void feeChangedWhileAwaitingApproval(Month& m);
void feeVoucherAdjustmentTried(Month& m);
void paidDayBookedAgainOnTheOtherAccount(Month& m);
void paidDayBookedAgainThenItsVoucherCancelled(Month& m);
void readersFeesMarkedWhileADayIsPosted(Month& m);
Verdict feesPaidOrApprovedAtMostReported(Month& m);
Verdict doctorsFeeAccountsHoldTheirUnpaidFees(Month& m);
void paidReceiptChargedAfterItsDayWasBookedAgain(Month& m);
void paidReceiptRenumbered(Month& m);
void readingOfAnItemWithItsOwnShare(Month& m);
Verdict readingsAtTheirItemsShare(Month& m);

// Receivables and inventory from the uploads (RulesReceivables.cpp,
// StepsReceivables.cpp)

QString uploadSetting(Month& m, const char* code);
QSet<QString> receivableAccounts(Month& m);
QMap<QString, Currency> collectionReceivables(Month& m, const QDate& on, bool pharmacy);
Currency paidBeforeDischarge(Month& m, const QString& patient, const QDate& discharged);
QMap<QString, QString> retailLinesOf(Month& m, const QDate& on);
QStringList issuedLinesOf(Month& m, const QDate& on);
QMap<QString, QString> dischargeSharesOf(Month& m, const QDate& on);
// The admissions whose charges the day's live Daily Charges batch was
// noted keeping on the AR closing account: a booking again keeps them
// there, discharged before the day or not.
QSet<QString> keptOnClosing(Month& m, const QDate& on);
QString receivableOfCharge(Month& m, const QDate& charged, const QVariant& discharged, bool kept = false);
Verdict arPatientsOver(Month& m, const QDate& from, const QDate& to);
std::optional<QMap<QString, Currency>> issuanceDayByAccount(Month& m, int kind, const QDate& on);
QList<OpenItem> chargeItemsOf(Month& m, const QDate& on);
QList<OpenItem> dischargeItemsOf(Month& m, const QDate& on);
QList<OpenItem> collectionItemsOf(Month& m, const QDate& on, bool pharmacy, const Month::ItemsBooked* kept = nullptr);
QList<OpenItem> itemsOfDay(Month& m, int kind, const QDate& on);
void noteItemsBooked(Month& m, int kind, const QDate& on, const QList<OpenItem>& items);
Verdict receivablesAreTheirOpenItems(Month& m, const QSet<QString>& receivables);
Verdict receivablesAreWhatIsOwed(Month& m);
Verdict arPatientsAreTheirReceivables(Month& m);
Verdict inventoryAccountsAreTheirUploads(Month& m);
void receivablePaidAroundDischarge(Month& m);
void issuanceKindsOfTwoDays(Month& m);
void retailLinkMovedBeforeCostOfSales(Month& m);
void costOfSalesOfAMixedDay(Month& m);
void assetDeliveryOffTheRate(Month& m);
void receivableChangedAfterItsDischarge(Month& m);
void paymentCancelledAfterItsMonth(Month& m);
void admissionBilledUnderARCodes(Month& m);
void issuancesByLocation(Month& m);
void payrollDayBooked(Month& m);
QString putDay(Month& m, int kind, const QDate& on);
QDate dayWithin(Month& m, const QDate& from, const QDate& to);
// Days booked again after later days relied on them (StepsRebooked.cpp).
QString bookDayAsTheClerkWould(Month& m, int kind, const QDate& on);
void dischargeBookedAgainAfterAPayment(Month& m);
void dischargeSetBackBeforeABookedDay(Month& m);
void dischargeSetBackThenItsLaterDayChanged(Month& m);
void dischargeMovedToALaterDay(Month& m);
void lateChargeOnABookedDischargeDay(Month& m);
void dischargeAccountChangedAfterDischarges(Month& m);
void receiptCancelledOnAPostedDay(Month& m);
void paidReceiptChargedWhileTwoClerksBook(Month& m);
void paidReceiptChargedOnAnotherDay(Month& m);
namespace rebooked {
void admit(Month& m, const QString& id, const QDate& admitted, const QVariant& out);
void charge(Month& m, const QString& id, const QString& slip, const QDate& on, const Currency& net);
void bill(Month& m, const QString& id, const QString& company, const Currency& share, const Currency& own);
void pays(Month& m, const QString& no, const QDate& on, const QString& id, const Currency& amount, const QString& company);
void postOrUnpost(Month& m, const QString& book, const QString& types, const QDate& on, bool post);
void deleteBatchOf(Month& m, const QString& book, const QString& types, const QDate& on);
QString receivableOfCompany(Month& m, const QString& company);
}  // namespace rebooked
// An upload batch deleted from its book's window, a database upgraded from
// before the open items (StepsUploadRemoved.cpp).
void uploadBatchDeletedAndBookedAgain(Month& m);
void upgradedFromBeforeTheOpenItems(Month& m);
Verdict openItemsAreOfLiveBatches(Month& m);
// A booked receipt renumbered or moved by the hospital
// (StepsReceiptsRenumbered.cpp).
void receiptRenumberedOrMoved(Month& m);
// Figures the papers take worked out from their source rows
// (StepsWorkedOut.cpp, RulesWorkedOut.cpp).
void handledFeeWithABankCharge(Month& m);
void checkVoidedAndItsBatchSavedAgain(Month& m);
void vatInvoiceSplit(Month& m);
Verdict feeHandlingOnTheFeeLessItsBankCharge(Month& m);
Verdict vatCheckVouchersAreTheirTax(Month& m);
Verdict ledgerBalancesAreTheLedgerRows(Month& m);

// Coverage (Coverage.cpp)

// Playing (Playing.cpp)

int envInt(const char* name, int fallback);
QString refusalOf(const std::function<void()>& play);
QString twoClerks(Month& m, const StepKind& first, const StepKind& second, QString& log);
QString playMonth(quint64 seed, int steps);

// Schedule.cpp: the rules due after a step, when only those are checked.
namespace schedule {
bool on();
struct Parsed {
  bool writes = false;
  QSet<QString> names;  // read: every word; written: the tables written
};
class Tracker {
 public:
  explicit Tracker(Month& m);
  ~Tracker();
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;
  void stepsPlayed();  // a round of checks begins: what the steps wrote
  void roundDone();
  bool due(std::size_t rule, bool closedMonth) const;  // by its index in kRules
  void checking();                                     // before a rule's check
  void checked(std::size_t rule);                      // after it: what it read
  // A figure a rule works out, kept from one round to the next while
  // nothing it read is written.
  Currency remembered(const QString& key, const std::function<Currency()>& work);
  db::Recordset remembered(const QString& key, const std::function<db::Recordset()>& work);

 private:
  // A rule is checked at least every kMostRounds rounds, and, outside the
  // month's closing, at most every kGap rounds.
  static constexpr int kMostRounds = 10, kGap = 3;
  struct RuleState {
    int checkedAt = -1;
    QSet<QString> reads;
  };
  struct Memo {
    Currency value;
    db::Recordset rows;
    int round = 0;
    QSet<QString> reads;
  };
  template <typename T>
  T recall(const QString& key, const std::function<T()>& work, T Memo::*field);
  QSet<QString> take();
  QSet<QString> readsOf(const QSet<QString>& statements);
  bool writtenSince(const QSet<QString>& reads, int round) const;
  QHash<QString, Parsed> parsed_;
  QHash<QString, QSet<QString>> viewWords_;
  QHash<QString, int> writtenAt_;
  QList<RuleState> rules_;
  QHash<QString, Memo> memo_;
  QSet<QString> recalled_;  // what the memos a rule used read
  int round_ = 0, everythingWrittenAt_ = -1;
  bool checking_ = false;
};
// The month's tracker while it plays with ORVANTA_RANDOM_RULES=due, else null.
Tracker* current();
}  // namespace schedule

// Coverage.cpp: the writers the months play.
namespace coverage {
extern QMutex lock;
extern QSet<QString> played;  // "sp_Name" and "src/folder/File.cpp:line"
extern std::atomic<bool> counting;  // while a step plays
void observe(const db::WriteEvent& e);
QStringList unplayed(bool all = false);
QStringList listedButPlayed();
QString rulesThatCaughtFaults();
}  // namespace coverage

// Windows.cpp: the windows a step drives.

// A step's clock: a modal window up longer than ORVANTA_RANDOM_WINDOW_SECONDS
// (60 by default) is brought down and the step fails, naming itself and the
// window, so that a window left waiting never holds the month.
class StepClock {
 public:
  explicit StepClock(QString step);
  // Why the step failed, empty while its time holds.
  const QString& failure() const { return failure_; }

 private:
  QString step_, failure_;
  QTimer timer_;
  QPointer<QWidget> window_;
  QElapsedTimer since_;
};

void driveWindow(test::ScriptedPrompts& prompts, const QString& window, const std::function<void(QWidget*)>& act,
                 const std::function<void()>& open);

// StepTable.cpp and RuleTable.cpp: every step and every rule.
extern const std::span<const StepKind> kSteps;
extern const std::span<const Rule> kRules;

}  // namespace randommonth
