// A mid-size hospital's year, booked day by day through the services the
// upload and fee voucher windows call, on SQLite and, when ORVANTA_TEST_PG
// names a server, on PostgreSQL. Each day the hospital's system writes
// about 2,965 charge lines, 215 receipts, 60 admissions (stays of one to
// eight days, discharged with their bills) and 100 out-patients, some
// payments on account before the discharge, companies paying their shares
// weeks later, doctors' fees collected and a few receipts cancelled days
// after, the readings of the X-rays charged, the pharmacy's sales and the
// supplies issued, the payroll on the 15th and the month's last day and the
// month's depreciation; the clerk then retrieves and posts each kind of the
// day (Daily Charges, Cashier Collection, Discharged Patient, Readers Fee,
// both issuances, Cost of Sales; Payroll and Depreciation on their days)
// and retrieves the doctors' fees of the day. At each month's end: the
// month's PF vouchers ("&Load Pending", one
// voucher a payee), the month closed in every book, the receivables and the
// doctors' fees payable checked against what the hospital's rows say is
// owed, and the month's medians printed with the database's size. After
// December the year is closed and its openings forwarded.
//
// The hospital's statistics are left as a live server keeps them: the
// server's own autovacuum, never an ANALYZE of ours.
//
// ORV_BENCH_SCALE (1.0; 0.1 a tenth of each day), ORV_BENCH_MONTHS (12),
// ORV_BENCH_ENGINE. Run by hand; see bench/README.md.
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <cmath>
#include <functional>
#include <cstdio>
#include <random>

#include "BenchEngines.h"
#include "BooksTieOut.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/module1.h"
#include "hospital/fees/FeeTransactions.h"
#include "hospital/fees/PFVoucherSave.h"
#include "hospital/upload/UploadPosting.h"
#include "hospital/upload/data/UploadKinds.h"
#include "ledger/PeriodDialogs.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DateText.h"

using namespace orv;
using namespace orv::bench;

namespace {

const QString kUser = QStringLiteral("E0001");
const QString kDischargeAccount = QStringLiteral("1031");
const int kDoctors = 30;

double scale() {
  const double s = qEnvironmentVariable("ORV_BENCH_SCALE").toDouble();
  return s > 0 ? s : 1.0;
}
int scaled(double n) { return std::max(1, int(std::lround(n * scale()))); }

Currency pesos(qint64 p, qint64 centavos = 0) { return Currency::fromRaw((p * 100 + centavos) * 100); }
// A part of an amount to the centavo, rounded down.
Currency percentOf(const Currency& whole, int percent) { return Currency::fromRaw(whole.raw() * percent / 100 / 100 * 100); }

struct Patient {
  QString id;
  bool inPatient = true;
  QDate admitted, out;
  QString company;  // the company billed a share, "" none
  Currency charged, share, own;
};

enum class Paid { Own, Company, Fee };

struct Receipt {
  QString no;
  QDate on;
  Currency amount;
  Paid paid = Paid::Own;
  int patient = -1;
  QDate cancelled;  // the day the hospital cancels it (invalid: never)
};

// One kind's timings of a month.
struct KindTimes {
  QList<double> retrieve, post;
};

struct MonthFigures {
  QMap<int, KindTimes> kinds;
  QList<double> feeDays;
  double pf = 0, close = 0;
  int vouchers = 0, feesPaid = 0;
};

struct Finding {
  QDate day;
  QString what;
};

// What the play found refused, failed or different: printed as it happens
// and listed again at the end.
struct Findings : QList<Finding> {
  // A money difference (`loud`) stands out in the month's lines.
  void note(const QDate& day, const QString& what, bool loud = false) {
    append({day, what});
    std::printf("  %s %s: %s\n", loud ? "!!!!!!!!" : "!!", qPrintable(dates::isoDate(day)), qPrintable(what));
    std::fflush(stdout);
  }
};

// The hospital: its rows as its own system writes them, and what it knows
// each party owes.
class Hospital {
 public:
  explicit Hospital(db::Connection& c) : c_(c), draw_(20261218) {}

  void setUp() {
    for (auto r = c_.OpenRecordset(QStringLiteral(
             "SELECT RevenueID FROM RevenueCode WHERE ItemID = '' AND RevenueID <> 'MD' AND COALESCE(ChargeInAcct, '') "
             "<> '' AND COALESCE(ChargeOutAcct, '') <> '' AND COALESCE(CashAcct, '') <> '' ORDER BY RevenueID"));
         !r.Eof(); r.MoveNext())
      codes_ << r.Text(0).trimmed();
    for (auto r = c_.OpenRecordset(QStringLiteral("SELECT AccountNum, COALESCE(ARGL, '') FROM BUILD_FILE.tbCoCompany WHERE "
                                                  "AccountNum IN ('C001', 'C006')"));
         !r.Eof(); r.MoveNext())
      companyAccount_[r.Text(0).trimmed()] = r.Text(1).trimmed();
    closingAccount_ = c_.Scalar(QStringLiteral("SELECT COALESCE(ARAcct, '') FROM SYS")).toString().trimmed();
    // The doctors' fees collected are owed to the doctors on the fee code's
    // cash account, until a PF voucher pays them.
    feesAccount_ = c_.Scalar(QStringLiteral("SELECT COALESCE(CashAcct, '') FROM RevenueCode WHERE RevenueID = 'MD' AND "
                                            "ItemID = ''"))
                       .toString()
                       .trimmed();
    db::Transaction tx(c_);
    for (int d = 0; d < kDoctors; ++d) {
      const QString doctor = QStringLiteral("YD%1").arg(1000 + d), vendor = QStringLiteral("YV%1").arg(1000 + d);
      c_.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                                "WithholdingTax, VAT, Status) VALUES (?, ?, 'FIRST', 'MIDDLE', 100000, 0, 'A')"),
                 {doctor, QStringLiteral("DOCTOR %1").arg(d)});
      c_.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, Class, Active) VALUES (?, ?, 'D', 1)"),
                 {vendor, QStringLiteral("DR. DOCTOR %1").arg(d)});
      c_.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES (?, ?)"), {doctor, vendor});
    }
    tx.commit();
  }

  const QStringList& codes() const { return codes_; }

  // The day's rows, in one transaction as the hospital's day closes:
  // receipts cancelled today, the admissions and out-patients, the
  // charges, the discharges with their bills, and the receipts.
  void writeDay(const QDate& day) {
    db::Transaction tx(c_);
    for (Receipt& r : receipts_)
      if (r.cancelled == day)
        c_.Execute(QStringLiteral("UPDATE BILLING.tbCashReceipt SET Status = 'C', CancelDate = ? WHERE ORNo = ?"),
                   {day, r.no});
    const int firstNew = int(patients_.size());
    admit(day, scaled(60), true);
    admit(day, scaled(100), false);
    inHouse_.removeIf([&](int p) { return patients_[p].out < day; });
    for (int p = firstNew; p < int(patients_.size()); ++p) inHouse_ << p;
    charge(day, firstNew);
    discharge(day);
    receive(day);
    otherKinds(day);
    tx.commit();
  }

  // What each receivable account holds as owed at the end of a day (debit
  // positive), and the doctors' fees payable (credit positive, as owed to
  // the doctors), from the rows written and the fees put on vouchers.
  QMap<QString, Currency> owed(const QDate& asOf) const {
    QMap<QString, Currency> out{{closingAccount_, Currency()}, {kDischargeAccount, Currency()}};
    for (const QString& a : companyAccount_) out[a];
    for (const Patient& p : patients_) {
      if (p.admitted > asOf) continue;
      if (p.out > asOf) {
        out[closingAccount_] += chargedBy(p, asOf);
        continue;
      }
      out[kDischargeAccount] += p.own;
      if (!p.share.isZero()) out[companyAccount_.value(p.company)] += p.share;
    }
    Currency fees;
    for (const Receipt& r : receipts_) {
      if (r.on > asOf || (r.cancelled.isValid() && r.cancelled <= asOf)) continue;
      const Patient& p = patients_[r.patient];
      if (r.paid == Paid::Fee) fees += r.amount;
      else if (r.paid == Paid::Company) out[companyAccount_.value(p.company)] -= r.amount;
      else out[p.out <= asOf ? kDischargeAccount : closingAccount_] -= r.amount;
    }
    for (auto f = feesPaid_.cbegin(); f != feesPaid_.cend(); ++f)
      if (f.key() <= asOf) fees -= f.value();
    out[feesAccount_] = fees;
    return out;
  }

  // The fees the month's vouchers put on them (by the vouchers' day).
  void feesPaidOn(const QDate& day, const Currency& amount) { feesPaid_[day] += amount; }
  // The doctors' fees collected on the days from one to another.
  int feesWritten(const QDate& from, const QDate& to) const {
    int n = 0;
    for (const Receipt& r : receipts_)
      if (r.paid == Paid::Fee && r.on >= from && r.on <= to) ++n;
    return n;
  }
  qint64 receiptsWritten() const { return receipts_.size(); }
  qint64 patientsWritten() const { return patients_.size(); }
  qint64 linesWritten() const { return lines_; }
  QString feesAccount() const { return feesAccount_; }

 private:
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw_); }
  bool chance(int percent) { return between(1, 100) <= percent; }
  QVariant stamped(const QDate& on) {
    return chance(75) ? QVariant(on) : QVariant(QDateTime(on, QTime(between(7, 23), between(0, 59), between(0, 59))));
  }

  Currency chargedBy(const Patient& p, const QDate& asOf) const {
    Currency total;
    for (const auto& [day, amount] : charges_.value(p.id).asKeyValueRange())
      if (day <= asOf) total += amount;
    return total;
  }

  void admit(const QDate& day, int count, bool inPatient) {
    for (int n = 0; n < count; ++n) {
      Patient p;
      p.id = QStringLiteral("Y%1").arg(patients_.size() + 1, 7, 10, QLatin1Char('0'));
      p.inPatient = inPatient;
      p.admitted = day;
      p.out = inPatient ? day.addDays(between(0, 7)) : day;
      if (inPatient && chance(60)) p.company = chance(50) ? QStringLiteral("C006") : QStringLiteral("C001");
      c_.Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType, AdmDate) VALUES "
                                "(?, 'PATIENT', ?, ?, ?)"),
                 {p.id, QString::number(patients_.size()), inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                  QDateTime(day, QTime(between(0, 23), between(0, 59)))});
      patients_ << p;
    }
  }

  // The day's charge slips: one for each patient come today, then slips of
  // one to six lines over the patients in the house until the day's
  // lines are written; now and then a slip's last line returned in part.
  void charge(const QDate& day, int firstNew) {
    const int lines = scaled(2965);
    db::Statement insert(c_, QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, "
                                            "RevenueID, ItemID, NetAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int written = 0, next = firstNew;
    while (written < lines) {
      const int p = next < int(patients_.size()) ? next++ : inHouse_[between(0, int(inHouse_.size()) - 1)];
      Patient& patient = patients_[p];
      const QString slip = QStringLiteral("YS%1").arg(++slips_);
      const QVariant when = stamped(day);
      const int count = std::min(between(1, 6), lines - written);
      Currency last;
      for (int line = 1; line <= count; ++line) {
        last = pesos(between(50, 3000), chance(30) ? between(1, 99) : 0);
        // One line in thirty a chest X-ray, which a reader reads.
        const bool exam = chance(3);
        insert.Execute({slip, line, when, patient.id, exam ? QStringLiteral("XR") : codes_[between(0, int(codes_.size()) - 1)],
                        exam ? QStringLiteral("XR001") : QString(), db::Params::money(last)});
        note(patient, day, last);
      }
      written += count;
      if (chance(1) && written < lines) {
        const Currency back = percentOf(last, 50);
        insert.Execute({slip, count + 1, when, patient.id, codes_[0], QString(), db::Params::money(Currency() - back)});
        note(patient, day, Currency() - back);
        ++written;
      }
    }
    lines_ += written;
  }

  void note(Patient& p, const QDate& day, const Currency& amount) {
    p.charged += amount;
    charges_[p.id][day] += amount;
  }

  // Each patient going home today: the discharge stamped, the bill's parts
  // (a company's share, then the patient's own); the company pays it in
  // three to six weeks.
  void discharge(const QDate& day) {
    for (int p : inHouse_) {
      Patient& patient = patients_[p];
      if (patient.out != day) continue;
      if (!patient.company.isEmpty()) patient.share = percentOf(patient.charged, between(30, 80));
      patient.own = patient.charged - patient.share;
      c_.Execute(QStringLiteral("UPDATE BILLING.tbPatient SET DcrDate = ? WHERE IDNum = ?"),
                 {QDateTime(day, QTime(between(8, 20), between(0, 59))), patient.id});
      int line = 0;
      if (!patient.share.isZero()) {
        c_.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                                  "(?, ?, '', ?, ?)"),
                   {patient.id, ++line, patient.company, db::Params::money(patient.share)});
        companyDue_[day.addDays(between(20, 45))] << p;
      }
      if (!patient.own.isZero())
        c_.Execute(QStringLiteral("INSERT INTO BILLING.tbPatientBill (IDNum, LineNo, ARCode, AccountNum, Amount) VALUES "
                                  "(?, ?, '', '', ?)"),
                   {patient.id, ++line, db::Params::money(patient.own)});
    }
  }

  // What the patient paid on account so far (live receipts).
  Currency ownPaid(int p) const {
    Currency paid;
    for (int r : paidBy_.value(p))
      if (!receipts_[r].cancelled.isValid()) paid += receipts_[r].amount;
    return paid;
  }

  void receive(const QDate& day) {
    // Those going home pay what they owe (most of them), the in-patients
    // staying now and then a deposit, the companies their shares due, and
    // the doctors' fees are collected for the doctors.
    for (int p : inHouse_) {
      const Patient& patient = patients_[p];
      if (patient.out == day) {
        const Currency left = patient.own - ownPaid(p);
        if (left.raw() > 0 && chance(patient.inPatient ? 70 : 90)) pay(day, p, Paid::Own, left);
      } else if (patient.inPatient && chance(5) && patient.charged.raw() > 0) {
        pay(day, p, Paid::Own, percentOf(patient.charged, between(10, 30)));
      }
    }
    for (int p : companyDue_.take(day)) pay(day, p, Paid::Company, patients_[p].share);
    const int fees = scaled(40);
    for (int n = 0; n < fees && !inHouse_.isEmpty(); ++n) {
      const int p = inHouse_[between(0, int(inHouse_.size()) - 1)];
      const int r = pay(day, p, Paid::Fee, pesos(between(500, 5000)));
      c_.Execute(QStringLiteral("INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, "
                                "Amount, Withheld, DoctorID, TransType, TaxRate, VatRate, SC) VALUES (?, ?, ?, '', ?, "
                                "'PATIENT', ?, 0, ?, 'C', 100000, 0, '')"),
                 {receipts_[r].no, day, day, patients_[p].id, db::Params::money(receipts_[r].amount),
                  QStringLiteral("YD%1").arg(1000 + between(0, kDoctors - 1))});
    }
  }

  // The hospital's other sources of the day: a reading of each patient's
  // chest X-rays charged today (a reader's share of the charge), the
  // pharmacy's sales and the wards' and laboratory's supplies issued, the
  // payroll on the 15th and the month's last day, and on that day the
  // month's depreciation.
  void otherKinds(const QDate& day) {
    const QString reader = QStringLiteral("DR-RAD%1").arg(between(1, 3));
    c_.Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, RevenueID, "
                              "ItemID, IsCash) SELECT t.IDNum, ?, ?, MIN(p.LastName), MIN(t.ChargeSlip), 'XR', 'XR001', 0 "
                              "FROM BILLING.tbCharges t JOIN BILLING.tbPatient p ON p.IDNum = t.IDNum WHERE t.ChargeDate "
                              ">= ? AND t.ChargeDate < ? AND t.RevenueID = 'XR' AND t.ItemID = 'XR001' AND t.IDNum LIKE "
                              "'Y%' AND NOT EXISTS (SELECT 1 FROM BILLING.tbReadersFee r WHERE r.IDNum = t.IDNum AND "
                              "r.ItemID = 'XR001' AND r.ReaderID = ?) GROUP BY t.IDNum"),
               {day, reader, day, day.addDays(1), reader});
    static const struct {
      const char *location, *item;
      bool retail;
    } issued[] = {{"PHA", "MED-001", true}, {"PHA", "MED-002", true}, {"CSR", "SUP-001", false},
                  {"CSR", "SUP-002", false}, {"LAB", "REA-001", false}};
    db::Statement issue(c_, QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, "
                                           "LocationID, ItemID, Quantity, UnitCost, Amount, IsRetail, SellingAmount) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const int lines = scaled(300);
    for (int n = 0; n < lines; ++n) {
      const auto& k = issued[between(0, 4)];
      const Currency cost = pesos(between(20, 900), between(0, 99)), quantity = Currency(between(1, 10));
      issue.Execute({QStringLiteral("YI%1").arg(++issuances_ / 5), issuances_ % 5 + 1, day, QLatin1String(k.location),
                     QLatin1String(k.item), db::Params::money(quantity), db::Params::money(cost),
                     db::Params::money(cost), k.retail ? 1 : 0,
                     db::Params::money(k.retail ? percentOf(cost, 130) : Currency())});
    }
    if (day.day() == 15 || day.day() == day.daysInMonth()) {
      static const struct {
        const char *dept, *code;
        int pesos;
      } pay[] = {{"D02", "BASIC", 185000}, {"D02", "OT", 12500},    {"D02", "BONUS", 6000},
                 {"D02", "SSS", -8100},    {"D02", "WTAX", -21400},  {"D03", "BASIC", 96000},
                 {"D03", "BONUS", 3000},   {"D03", "SSS", -4300},    {"D03", "WTAX", -10200}};
      for (const auto& l : pay)
        c_.Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                                  "(?, ?, ?, ?)"),
                   {day, QLatin1String(l.dept), QLatin1String(l.code), db::Params::money(Currency(l.pesos))});
    }
    if (day.day() == day.daysInMonth())
      for (const auto& [category, dept, raw] : {std::tuple{"C01", "D01", 458333300}, std::tuple{"C02", "D02", 125000000}})
        c_.Execute(QStringLiteral("INSERT INTO FIXEDASSET.tbFADepreciation (Period, CategoryID, DeptID, Amount) VALUES "
                                  "(?, ?, ?, ?)"),
                   {dates::period(day), QLatin1String(category), QLatin1String(dept),
                    db::Params::money(Currency::fromRaw(raw))});
  }

  int pay(const QDate& day, int p, Paid paid, const Currency& amount) {
    Receipt r;
    r.no = QStringLiteral("YR%1").arg(receipts_.size() + 1);
    r.on = day;
    r.amount = amount;
    r.paid = paid;
    r.patient = p;
    // A few of the patients' payments cancelled a day to five later.
    if (paid == Paid::Own && chance(2)) r.cancelled = day.addDays(between(1, 5));
    const bool check = chance(20);
    c_.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, UserID, "
                              "CashAmount, CheckAmount, PMOAmount, CardAmount, Amount, AccountNum) VALUES (?, ?, 'A', "
                              "'HOSP', ?, 'CASHIER1', ?, ?, 0, 0, ?, ?)"),
               {r.no, stamped(day), patients_[p].id, db::Params::money(check ? Currency() : amount),
                db::Params::money(check ? amount : Currency()), db::Params::money(amount),
                paid == Paid::Company ? QVariant(patients_[p].company) : QVariant()});
    if (paid == Paid::Fee)
      c_.Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount, "
                                "IDNum) VALUES (?, 1, 'MD', '', ?, ?)"),
                 {r.no, db::Params::money(amount), patients_[p].id});
    receipts_ << r;
    if (paid == Paid::Own) paidBy_[p] << int(receipts_.size()) - 1;
    return int(receipts_.size()) - 1;
  }

  db::Connection& c_;
  std::mt19937_64 draw_;
  QStringList codes_;
  QMap<QString, QString> companyAccount_;
  QString closingAccount_, feesAccount_;
  QList<Patient> patients_;
  QList<int> inHouse_;
  QList<Receipt> receipts_;
  QHash<int, QList<int>> paidBy_;
  QMap<QDate, QList<int>> companyDue_;
  QHash<QString, QMap<QDate, Currency>> charges_;
  QMap<QDate, Currency> feesPaid_;
  qint64 slips_ = 0, lines_ = 0, issuances_ = 0;
};

// The kinds a day is booked under, in the clerk's order (the cost of sales
// after the retail issuances); payroll on its days, depreciation at the
// month's end.
const int kDailyKinds[] = {1, 4, 2, 21, 13, 14, 11};
const int kAllKinds[] = {1, 4, 2, 21, 13, 14, 11, 10, 25};

QByteArray kindName(int kind) { return database::uploadKind(kind)->ListText().toUtf8(); }

// A kind's day as the upload window runs it: "&Retrieve Data" (the upload
// call, the grid's lines, the missing-code check and the notes), then
// "Post to Book". A refusal or failure is a finding.
void bookDay(db::Connection& c, int kind, const QDate& day, KindTimes& t, Findings& findings) {
  const auto found = [&](const QString& what) {
    findings.note(day, QStringLiteral("%1: %2").arg(QString::fromUtf8(kindName(kind)), what));
  };
  try {
    bool missing = false;
    // ORV_BENCH_TRACE=<ms> with ORV_BENCH_TRACE_KIND=<kind>: the slow
    // statements of that kind's retrieval and post on each month's last day.
    const bool traced = envInt("ORV_BENCH_TRACE_KIND", 0) == kind && day.addDays(1).day() == 1;
    if (traced) std::printf("    %s retrieval of %s:\n", kindName(kind).constData(), qPrintable(dates::isoDate(day)));
    traceStatements(traced);
    t.retrieve << timedMs([&] {
      hospital::upload::extractUploadDay(c, kind, day, QStringLiteral("1"), kUser);
      const db::Recordset lines = kind == 11 ? c.Call(QStringLiteral("sp_UploadReport_COS"), {dates::isoDate(day)})
                                             : c.Call(QStringLiteral("sp_UploadReport"), {QString::number(kind)});
      (void)lines.RecordCount();
      missing = !hospital::upload::missingCodes(c, kind, day).Eof();
      (void)hospital::upload::closedMonth(c, kind, day);
      (void)hospital::upload::chargeNotes(c, kind, day);
    });
    if (missing) found(QStringLiteral("codes without an account"));
    hospital::upload::UploadDay u;
    u.kind = kind;
    u.date = day;
    u.mode = QStringLiteral("1");
    u.user = kUser;
    traceStatements(false);
    if (traced) std::printf("    %s post of %s:\n", kindName(kind).constData(), qPrintable(dates::isoDate(day)));
    traceStatements(traced);
    t.post << timedMs([&] { hospital::upload::postUploadDay(c, u); });
    traceStatements(false);
  } catch (const hospital::upload::UploadRefusal& r) {
    found(r.text);
  } catch (const AppError& e) {
    found(e.description());
  }
}

// The month's PF vouchers: "&Load Pending", then each payee's pending cash
// fees on one voucher dated the month's last day.
void feeVouchers(db::Connection& c, Hospital& h, const QDate& last, MonthFigures& f, Findings& findings) {
  QMap<QString, QList<fees::FeeLine>> byPayee;
  f.pf = timedMs([&] {
    const fees::FeeLists lists = fees::processAndLoadFeeLists(c, fees::feeListSettings());
    for (const fees::FeeLine& l : lists.pending[fees::CashSource])
      if (l.incomplete.isEmpty() && !l.vendorID.isEmpty()) byPayee[l.vendorID] << l;
    for (const fees::FeeLine& l : lists.incomplete)
      findings.note(last, QStringLiteral("fee %1 incomplete: %2").arg(l.receiptNum, l.incomplete));
    for (auto it = byPayee.cbegin(); it != byPayee.cend(); ++it) {
      fees::PFVoucherEntry e;
      e.ticked = it.value();
      e.reportDate = last;
      e.userCode = kUser;
      e.accounts = fees::feeAccounts();
      try {
        fees::savePFVoucher(c, e);
        ++f.vouchers;
        for (const fees::FeeLine& l : e.ticked) {
          h.feesPaidOn(last, l.amount);
          ++f.feesPaid;
        }
      } catch (const payables::VoucherRefusal& r) {
        findings.note(last, QStringLiteral("PF voucher of %1 refused: %2").arg(it.key(), r.text));
      } catch (const AppError& e) {
        findings.note(last, QStringLiteral("PF voucher of %1 failed: %2").arg(it.key(), e.description()));
      }
    }
  });
}

// Each receivable and the doctors' fees payable at the month's end: the
// year's live documents of every book, and the ledger's closed months,
// against what the hospital's rows say is owed.
int moneyCheck(db::Connection& c, const Hospital& h, const QDate& yearStart, const QDate& asOf, Findings& findings) {
  int differences = 0;
  const QMap<QString, Currency> owed = h.owed(asOf);
  for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
    QStringList parts;
    db::Params p;
    for (const test::tieout::Book& b : test::tieout::kBooks) {
      parts << QStringLiteral("SELECT d.Debit - d.Credit AS Net FROM %1 x JOIN %2 d ON d.%3 = x.%3 WHERE "
                              "COALESCE(x.Cancelled, 0) = 0 AND d.Code = ? AND x.%4 >= ? AND x.%4 <= ?")
                   .arg(QLatin1String(b.header), QLatin1String(b.lines), QLatin1String(b.key), QLatin1String(b.date));
      p.add(it.key());
      p.add(yearStart);
      p.add(asOf);
    }
    Currency books = c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Net), 0) FROM (%1) n")
                                         .arg(parts.join(QStringLiteral(" UNION ALL "))),
                                     p)
                         .Money(0);
    Currency ledger = c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit - Credit), 0) FROM GL WHERE Code = ? AND "
                                                     "Period >= ? AND Period <= ? AND BatchType IN ('AP', 'CD', 'AR', "
                                                     "'CR', 'JV')"),
                                      {it.key(), dates::period(yearStart), dates::period(asOf)})
                          .Money(0);
    Currency expected = it.value();
    if (it.key() == h.feesAccount()) {  // owed to the doctors: a credit
      books = Currency() - books;
      ledger = Currency() - ledger;
    }
    for (const auto& [side, figure] : {std::pair{"the books hold", books}, std::pair{"the ledger holds", ledger}})
      if (figure != expected) {
        ++differences;
        const QString what = QStringLiteral("MONEY: %1 at %2: %3 %4, owed %5 (difference %6)")
                                 .arg(it.key(), dates::isoDate(asOf), QLatin1String(side),
                                      figure.format(QStringLiteral("#,##0.00")),
                                      expected.format(QStringLiteral("#,##0.00")),
                                      (figure - expected).format(QStringLiteral("#,##0.00")));
        findings.note(asOf, what, true);
      }
  }
  return differences;
}

QString databaseSize(db::Connection& c) {
  QStringList counts;
  for (const char* table : {"BILLING.tbCharges", "BILLING.tbCashReceipt", "tbAcctgLink", "ARDT", "CRBDT", "APDT", "GL",
                            "PFVoucherDetails"})
    counts << QStringLiteral("%1 %2").arg(QString::fromLatin1(table).section(u'.', -1),
                                          c.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                                              .toString());
  qint64 bytes = 0;
  if (c.isPostgres()) {
    bytes = c.Scalar(QStringLiteral("SELECT pg_database_size(current_database())")).toLongLong();
    // What the server's statistics count of the charges, and when its
    // autovacuum last took them.
    for (auto r = c.OpenRecordset(QStringLiteral("SELECT CAST(CAST(t.reltuples AS bigint) AS text), "
                                                 "COALESCE(CAST(s.last_autoanalyze AS text), 'never') FROM pg_class t "
                                                 "JOIN pg_stat_user_tables s ON s.relid = t.oid WHERE t.relname = "
                                                 "'tbcharges'"));
         !r.Eof(); r.MoveNext())
      counts << QStringLiteral("tbCharges counted at %1 by the statistics (analysed %2)")
                    .arg(r.Text(0), r.Text(1).left(19));
  } else {
    for (auto r = c.OpenRecordset(QStringLiteral("PRAGMA database_list")); !r.Eof(); r.MoveNext()) {
      const QString schema = r.Text(1);
      bytes += c.Scalar(QStringLiteral("PRAGMA %1.page_count").arg(schema)).toLongLong() *
               c.Scalar(QStringLiteral("PRAGMA %1.page_size").arg(schema)).toLongLong();
    }
  }
  return QStringLiteral("%1; %2 MB").arg(counts.join(QStringLiteral(", "))).arg(bytes / 1048576.0, 0, 'f', 1);
}

struct MonthRow {
  QString period;
  MonthFigures f;
  QString size;
  int differences = 0;
};

void printMonth(const char* engine, const MonthRow& m) {
  std::printf("%s %s: money %s; %s\n", engine, qPrintable(m.period),
              m.differences == 0 ? "right" : qPrintable(QStringLiteral("%1 DIFFERENCES").arg(m.differences)),
              qPrintable(m.size));
  for (int kind : kAllKinds)
    std::printf("  %s: Retrieve Data %.1f, Post to Book %.1f (medians of %lld days)\n", kindName(kind).constData(),
                percentile(m.f.kinds.value(kind).retrieve, 0.5), percentile(m.f.kinds.value(kind).post, 0.5),
                qlonglong(m.f.kinds.value(kind).post.size()));
  std::printf("  doctors' fees of a day retrieved %.1f; PF vouchers %.0f (%d vouchers, %d fees); close %.0f\n",
              percentile(m.f.feeDays, 0.5), m.f.pf, m.f.vouchers, m.f.feesPaid, m.f.close);
  std::fflush(stdout);
}

// The year's table: a row a step, a column a month, and the last month
// against the first.
void printTable(const char* engine, const QList<MonthRow>& rows) {
  if (rows.isEmpty()) return;
  QList<std::pair<QString, std::function<double(const MonthFigures&)>>> steps;
  for (int kind : kAllKinds) {
    steps.append({QString::fromUtf8(kindName(kind)) + QStringLiteral(": Retrieve"),
                  [kind](const MonthFigures& f) { return percentile(f.kinds.value(kind).retrieve, 0.5); }});
    steps.append({QString::fromUtf8(kindName(kind)) + QStringLiteral(": Post"),
                  [kind](const MonthFigures& f) { return percentile(f.kinds.value(kind).post, 0.5); }});
  }
  steps.append({QStringLiteral("doctors' fees of a day retrieved"), [](const MonthFigures& f) { return percentile(f.feeDays, 0.5); }});
  steps.append({QStringLiteral("the month's PF vouchers"), [](const MonthFigures& f) { return f.pf; }});
  steps.append({QStringLiteral("the month closed in every book"), [](const MonthFigures& f) { return f.close; }});
  QString head = QStringLiteral("| %1 step |").arg(QLatin1String(engine)), rule = QStringLiteral("|---|");
  for (const MonthRow& m : rows) {
    head += QStringLiteral(" %1 |").arg(m.period);
    rule += QStringLiteral("---|");
  }
  std::printf("\n%s last / first |\n%s---|\n", qPrintable(head), qPrintable(rule));
  for (const auto& [name, value] : steps) {
    QString line = QStringLiteral("| %1 |").arg(name);
    for (const MonthRow& m : rows) line += QStringLiteral(" %1 |").arg(value(m.f), 0, 'f', 1);
    const double first = value(rows.first().f), last = value(rows.last().f);
    line += first > 0 ? QStringLiteral(" %1× |").arg(last / first, 0, 'f', 2) : QStringLiteral(" — |");
    std::printf("%s\n", qPrintable(line));
  }
  std::fflush(stdout);
}

void runYear(const char* engine) {
  test::TestDatabase db(test::TestDatabase::Demo);
  db::Connection& c = db.conn();
  db::setDBConnection(&c);
  app::ResetGlobalVariables();
  app::UserCode = kUser;
  app::Parameters().LoadParameters();
  const QDate built = test::TestDatabase::demoDate();
  const QDate first(built.year() + 1, 1, 1);
  const int months = std::max(1, envInt("ORV_BENCH_MONTHS", 12));
  runtime::setToday(first);
  // The demo's months closed in every book, its year closed and the
  // year's openings forwarded; the discharges on an account of their own.
  for (QDate month = QDate(built.year(), built.month(), 1).addMonths(-1); month < first; month = month.addMonths(1))
    test::tieout::closeEveryBook(c, dates::period(month), kUser);
  c.Call(QStringLiteral("sp_YearEndClose"), {QString::number(first.year()), app::RetainedEarning});
  c.Call(QStringLiteral("sp_PostForwardedBal"), {QString::number(first.year())});
  c.Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = 'DISCHARGECODE'"));
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES ('DISCHARGECODE', ?, '')"),
            {kDischargeAccount});
  app::Parameters().LoadParameters();
  // The next year's months set up ahead, as the calendar windows save
  // them, so that the year can be closed into it.
  const QDate next = first.addYears(1);
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM FiscalYears WHERE FiscalYear = ?"), {QString::number(next.year())}).isValid())
    c.Execute(QStringLiteral("INSERT INTO FiscalYears (FiscalYear, StartDate, EndDate) VALUES (?, ?, ?)"),
              {QString::number(next.year()), next, next.addYears(1).addDays(-1)});
  for (QDate month = next; month < next.addYears(1); month = month.addMonths(1))
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM PERIODS WHERE Period = ?"), {dates::period(month)}).isValid())
      c.Execute(QStringLiteral("INSERT INTO PERIODS (Period, PD_Start, PD_END) VALUES (?, ?, ?)"),
                {dates::period(month), month, month.addMonths(1).addDays(-1)});
  Hospital h(c);
  h.setUp();
  std::printf("%s: a year from %s, scale %.2f, %d months: %d charge lines, %d admissions, %d out-patients a day over %lld "
              "revenue codes\n",
              engine, qPrintable(dates::isoDate(first)), scale(), months, scaled(2965), scaled(60), scaled(100),
              qlonglong(h.codes().size()));
  std::fflush(stdout);
  Findings findings;
  QList<MonthRow> rows;
  QElapsedTimer whole;
  whole.start();
  for (int m = 0; m < months; ++m) {
    const QDate month = first.addMonths(m), last = month.addMonths(1).addDays(-1);
    const QString period = dates::period(month);
    for (qint16 option : {51, 61, 71}) ledger::setCurrentPeriod(c, option, period);
    MonthFigures f;
    for (QDate day = month; day <= last; day = day.addDays(1)) {
      runtime::setToday(day);
      h.writeDay(day);
      for (int kind : kDailyKinds) bookDay(c, kind, day, f.kinds[kind], findings);
      if (day.day() == 15 || day == last) bookDay(c, 10, day, f.kinds[10], findings);
      if (day == last) bookDay(c, 25, day, f.kinds[25], findings);
      try {
        f.feeDays << timedMs([&] { fees::retrieveFeeDay(c, day); });
      } catch (const AppError& e) {
        findings.note(day, QStringLiteral("doctors' fees retrieved: %1").arg(e.description()));
      }
    }
    feeVouchers(c, h, last, f, findings);
    if (const int unpaid = h.feesWritten(month, last) - f.feesPaid; unpaid != 0)
      findings.note(last, QStringLiteral("%1 of the month's doctors' fees not on a voucher").arg(unpaid));
    try {
      f.close = timedMs([&] { test::tieout::closeEveryBook(c, period, kUser); });
    } catch (const AppError& e) {
      findings.note(last, QStringLiteral("month closed: %1").arg(e.description()));
    }
    rows << MonthRow{period, f, databaseSize(c), moneyCheck(c, h, first, last, findings)};
    printMonth(engine, rows.last());
  }
  if (first.addMonths(months - 1).month() == 12) {
    const QString next = QString::number(first.year() + 1);
    double prepareMs = 0, closeMs = 0, forwardMs = 0;
    try {
      // December prepared for the statements first, as the year-end close
      // asks.
      prepareMs = timedMs([&] { ledger::prepareFinance(c, dates::period(first.addYears(1).addDays(-1))); });
      closeMs = timedMs([&] { c.Call(QStringLiteral("sp_YearEndClose"), {next, app::RetainedEarning}); });
      forwardMs = timedMs([&] { c.Call(QStringLiteral("sp_PostForwardedBal"), {next}); });
    } catch (const AppError& e) {
      findings.note(first.addYears(1), QStringLiteral("year closed: %1").arg(e.description()));
    }
    // The openings forwarded move each account by what the year left owed.
    const QMap<QString, Currency> owed = h.owed(first.addYears(1).addDays(-1));
    for (auto it = owed.cbegin(); it != owed.cend(); ++it) {
      const auto opening = [&](int year) {
        return c.OpenRecordset(QStringLiteral("SELECT COALESCE(SUM(Debit - Credit), 0) FROM GL WHERE Code = ? AND "
                                              "BatchType = 'FB' AND Period = ?"),
                               {it.key(), QString::number(year) + QStringLiteral("01")})
            .Money(0);
      };
      Currency moved = opening(first.year() + 1) - opening(first.year());
      if (it.key() == h.feesAccount()) moved = Currency() - moved;
      if (moved != it.value())
        findings.note(first.addYears(1),
                      QStringLiteral("MONEY: %1's opening moved by %2, the year left %3 owed")
                          .arg(it.key(), moved.format(QStringLiteral("#,##0.00")), it.value().format(QStringLiteral("#,##0.00"))),
                      true);
    }
    std::printf("%s: December prepared in %.0f ms, the year closed in %.0f ms, its openings forwarded in %.0f ms\n", engine,
                prepareMs, closeMs, forwardMs);
  }
  std::printf("%s: %lld charge lines, %lld receipts, %lld patients written; played in %.1f min\n", engine,
              qlonglong(h.linesWritten()), qlonglong(h.receiptsWritten()), qlonglong(h.patientsWritten()),
              whole.elapsed() / 60000.0);
  QStringList batches;
  for (auto r = c.OpenRecordset(QStringLiteral("SELECT 'AR ' || BatchType, COUNT(*) FROM AR WHERE Cancelled = 0 AND BatchDate >= ? "
                                               "GROUP BY BatchType UNION ALL SELECT 'CR ' || BatchType, COUNT(*) FROM CRB "
                                               "WHERE Cancelled = 0 AND BatchDate >= ? GROUP BY BatchType UNION ALL SELECT "
                                               "'JV ' || BatchType, COUNT(*) FROM JV WHERE Cancelled = 0 AND BatchDate >= ? "
                                               "GROUP BY BatchType ORDER BY 1"),
                                {first, first, first});
       !r.Eof(); r.MoveNext())
    batches << QStringLiteral("%1: %2").arg(r.Text(0).trimmed(), r.Text(1));
  std::printf("%s: the year's live upload batches by book and kind: %s\n", engine, qPrintable(batches.join(QStringLiteral(", "))));
  printTable(engine, rows);
  if (findings.isEmpty()) std::printf("%s: nothing refused, failed or different\n", engine);
  for (const Finding& f : findings)
    std::printf("%s: FINDING %s: %s\n", engine, qPrintable(dates::isoDate(f.day)), qPrintable(f.what));
  std::fflush(stdout);
  runtime::setToday(std::nullopt);
  db::setDBConnection(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return runEngines(argc, argv, runYear); }
