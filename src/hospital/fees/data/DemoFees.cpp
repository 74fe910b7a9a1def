// The demo's doctors' fees: the fee settings on the demo chart, revenue
// code "MD"'s cash account, a doctor without a payee, the doctors' bank
// accounts, and the hospital's doctors' fees of the three days before the
// demo day: cash, company and PHIC (whose official receipts are a month
// older), with house cases, hemodialysis, handling, card payments with a
// bank charge, VAT and non-VAT doctors, and apostrophes in a patient and a
// company. Then the books' side of those fees: the doctors' fees taken up on
// Doctors' Fees Payable as the cashiers collected or charged them, the
// readers' fees on Readers' Fees Payable as the hospital upload posts the
// readings, so that the fee vouchers draw on what the ledger holds.
#include "database/BankLines.h"
#include "database/Periods.h"
#include "hospital/fees/data/FeesData.h"
#include "hospital/upload/data/UploadData.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

namespace {

void setFeeParameter(db::Connection& c, const char* code, const char* value) {
  const QString name = QString::fromLatin1(code);
  if (c.Scalar(QStringLiteral("SELECT 1 FROM PARAMETERS WHERE Code = ? AND Client = ''"), db::Params{name}).isValid())
    c.Execute(QStringLiteral("UPDATE PARAMETERS SET ParamValue = ? WHERE Code = ? AND Client = ''"),
              db::Params{latin(value), name});
  else
    c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
              db::Params{name, latin(value)});
}

struct DemoFee {
  int day;  // days before the demo day
  const char* refNum;
  const char* doctor;
  const char* type;  // C cash, AR company, PH PHIC
  const char* patient;
  const char* company;
  const char* idNum;
  int amount;        // whole pesos
  int taxRate;       // fraction in millionths
  int vatRate;
  int bankRate;      // card payments
  bool handling;
  bool houseCase;
  int houseCaseAmount;
  bool hemo;
  const char* phicID;
};

const DemoFee kDemoFees[] = {
    {3, "OR-50101", "DR-0101", "C", "DELA CRUZ, JUAN P.", "", "IP-24001", 3500, 100000, 0, 0, false, false, 0, false, ""},
    {3, "OR-50102", "DR-0101", "C", "O'NEIL, MARIA T.", "", "OP-24017", 1200, 100000, 0, 35000, false, false, 0, false, ""},
    {3, "OR-50103", "DR-0102", "C", "SANTOS, ELENA R.", "", "IP-24003", 5000, 150000, 120000, 0, true, false, 0, false, ""},
    {3, "CH-70011", "DR-0102", "AR", "REYES, MARK A.", "ST. JUDE'S MULTI-PURPOSE COOPERATIVE", "IP-24005", 8000, 150000,
     120000, 0, true, false, 0, false, ""},
    {3, "OR-50104", "DR-0104", "C", "GARCIA, LIZA M.", "", "OP-24021", 1500, 100000, 0, 0, false, false, 0, false, ""},
    {3, "PH-90001", "DR-0101", "PH", "MENDOZA, ROSA L.", "PHILHEALTH", "IP-23188", 6000, 100000, 0, 0, false, false, 0,
     false, "PHC-0001"},
    {2, "OR-50201", "DR-0103", "C", "LIM, ANTHONY C.", "", "OP-24030", 2500, 100000, 0, 0, false, true, 1000, false, ""},
    {2, "OR-50202", "DR-0103", "C", "TAN, GRACE O.", "", "OP-24031", 1800, 100000, 0, 0, false, false, 0, true, ""},
    {2, "OR-50203", "DR-0102", "C", "VILLAR, JOSE D.", "", "OP-24032", 1000, 150000, 120000, 35000,
     true, false, 0, false, ""},
    {2, "CH-70021", "DR-0101", "AR", "AQUINO, PAOLO S.", "METRO HMO, INC.", "IP-24011", 4200, 100000, 0, 0, false,
     false, 0, false, ""},
    {2, "PH-90002", "DR-0102", "PH", "CRUZ, ANA B.", "PHILHEALTH", "IP-23190", 7500, 150000, 120000, 0, false, false,
     0, false, ""},
    {1, "OR-50301", "DR-0101", "C", "FLORES, BEN T.", "", "OP-24040", 2000, 100000, 0, 0, true, false, 0, true, ""},
    {1, "OR-50302", "DR-0103", "C", "RAMOS, CARLA V.", "", "IP-24041", 3000, 100000, 0, 20000, false, true, 1500,
     false, ""},
    {1, "CH-70031", "DR-0103", "AR", "DIAZ, NOEL F.", "METRO HMO, INC.", "IP-24042", 5500, 100000, 0, 0, false, false,
     0, false, ""},
    {1, "PH-90003", "DR-0103", "PH", "NAVARRO, LUZ E.", "PHILHEALTH", "IP-23195", 4000, 100000, 0, 0, false, false, 0,
     false, "PHC-0003"},
};

// The readers' fees of the two days before the demo day: patient, reader,
// examination, fee, and how the patient's account stands at the hospital.
struct DemoReaderFee {
  int day;
  const char* idNum;
  const char* reader;
  const char* item;
  const char* patient;
  int fee;
  int cash, phic, hospital;  // the hospital's settlement marks
};
const DemoReaderFee kDemoReaderFees[] = {
    {2, "OP-25001", "DR-0101", "XR-CHEST", "ABAD, CORA L.", 350, 1, 0, 0},
    {2, "OP-25001", "DR-0103", "US-ABD", "ABAD, CORA L.", 800, 1, 0, 0},
    {2, "IP-25002", "DR-0101", "CT-HEAD", "BONDOC, LITO R.", 1500, 0, 1, 0},
    {2, "OP-25003", "DR-0102", "ECG", "CASTRO, MIA P.", 250, 0, 0, 1},
    {1, "OP-25004", "DR-0101", "XR-KNEE", "D'SOUZA, RAY T.", 350, 0, 0, 0},
    {1, "IP-25005", "DR-0103", "MRI-SPINE", "ESPINO, JUAN C.", 2500, 1, 0, 0},
};

struct AccrualLine {
  QString code;
  QString description;
  Currency debit, credit;
};

// A journal batch of a typed number (the drawn numbers stay the demo's),
// unposted, as the hospital upload leaves its batches: "CRB", "AR" or "JV".
void accrualBatch(db::Connection& c, const QString& table, const QString& batch, const QDate& date,
                  const QString& particular, const QList<AccrualLine>& lines) {
  const QString period = dates::period(date);
  const QString type = table == QLatin1String("CRB") ? QStringLiteral("CR") : table;
  Currency total;
  for (const AccrualLine& l : lines) total += l.debit;
  const QVariant amount = db::Params::money(total);
  c.Execute(QStringLiteral("INSERT INTO %1 (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, "
                           "Encoder, Posted, Cancelled, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)")
                .arg(table),
            db::Params{batch, date, type, amount, amount, amount, period, particular, latin(kDemoClerkEmployee),
                       date.startOfDay()});
  int seq = 0;
  for (const AccrualLine& l : lines)
    c.Execute(QStringLiteral("INSERT INTO %1DT (Batch, SeqNo, Period, Code, Dept, BatchDate, Description, Debit, Credit) "
                             "VALUES (?, ?, ?, ?, '', ?, ?, ?, ?)")
                  .arg(table),
              db::Params{batch, ++seq, period, l.code, date, l.description, db::Params::money(l.debit),
                         db::Params::money(l.credit)});
  noteBankLines(c, type, {batch});
}

// A day of the hospital's readings posted as the hospital upload posts
// "Readers Fee" (kind 21): the readings retrieved into the readers' fees and
// the day's batch written and logged. The batch keeps a typed number (the
// drawn numbers stay the demo's): an empty batch of the kind's day is there
// first, and the posting replaces it under its number. A day of a month the
// journal book has closed (a demo made on the month's first days) has its
// fees listed without a batch.
void postDemoReadings(db::Connection& c, const QDate& day) {
  const QString kind = QStringLiteral("21"), user = latin(kDemoClerkEmployee), d = dates::isoDate(day);
  c.Call(QStringLiteral("sp_ReadersFeeUpload"), {d, user});
  if (!isMonthOpen(c, QStringLiteral("JV"), dates::period(day))) {
    bookReadersFeeDay(c, day, QString());
    return;
  }
  c.Execute(QStringLiteral("INSERT INTO JV (Batch, BatchDate, BatchType, Debits, Credits, Total, Period, Particular, "
                           "Encoder, Posted, Cancelled, TransDate) VALUES (?, ?, ?, 0, 0, 0, ?, '', ?, 0, 0, ?)"),
            db::Params{QStringLiteral("RA-") + day.toString(QStringLiteral("yyyyMMdd")), day, kind, dates::period(day),
                       user, day.startOfDay()});
  c.Call(QStringLiteral("sp_ExportReport"), {kind, d, user});
  c.Call(QStringLiteral("sp_Export_ARCR"), {kind, d, user});
  c.Call(QStringLiteral("Reports..spUpload_SaveLogFile"), {kind, QStringLiteral("1"), d, user});
}

}  // namespace

void fillFeeAccruals(db::Connection& c, const QDate&) {
  const QString doctors = QStringLiteral("2021");
  // The doctors' fees by day and kind: the hospital's (cash, company, PHIC)
  // and the receipts of the hand-entered vouchers (a company's, else cash).
  QMap<QDate, QMap<QString, Currency>> days;
  for (auto r = c.OpenRecordset(QStringLiteral(
           "SELECT TransDate, TransType, SUM(Amount) FROM BILLING.tbDoctorsFee GROUP BY TransDate, TransType "
           "UNION ALL SELECT d.ReceiptDate, CASE WHEN COALESCE(d.Company, '') = '' THEN 'C' ELSE 'AR' END, "
           "SUM(d.Amount) FROM PFVoucherDetails d JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher "
           "WHERE v.VoucherType = 'PE' GROUP BY d.ReceiptDate, CASE WHEN COALESCE(d.Company, '') = '' THEN 'C' "
           "ELSE 'AR' END"));
       !r.Eof(); r.MoveNext())
    days[r.Value(0).toDate()][r.Text(1).trimmed()] += r.Money(2);
  for (auto day = days.cbegin(); day != days.cend(); ++day) {
    const QString tag = day.key().toString(QStringLiteral("yyyyMMdd"));
    const Currency cash = day->value(QStringLiteral("C"));
    if (!cash.isZero())
      accrualBatch(c, QStringLiteral("CRB"), QStringLiteral("DF-") + tag, day.key(),
                   QStringLiteral("Doctors' fees collected by the cashiers"),
                   {{QStringLiteral("1010"), QStringLiteral("Cash on Hand - Cashier"), cash, {}},
                    {doctors, QStringLiteral("Doctors' Fees Payable"), {}, cash}});
    const Currency companies = day->value(QStringLiteral("AR")), phic = day->value(QStringLiteral("PH"));
    if (companies.isZero() && phic.isZero()) continue;
    QList<AccrualLine> lines;
    if (!companies.isZero())
      lines << AccrualLine{QStringLiteral("1033"), QStringLiteral("Accounts Receivable - HMOs and Companies"),
                           companies, {}};
    if (!phic.isZero())
      lines << AccrualLine{QStringLiteral("1032"), QStringLiteral("Accounts Receivable - PhilHealth"), phic, {}};
    lines << AccrualLine{doctors, QStringLiteral("Doctors' Fees Payable"), {}, companies + phic};
    accrualBatch(c, QStringLiteral("AR"), QStringLiteral("DA-") + tag, day.key(),
                 QStringLiteral("Doctors' fees charged to companies and PhilHealth"), lines);
  }
}

void fillFees(db::Connection& c, const QDate& today) {
  // The settings: every professional-fee switch but the range of days.
  for (const char* on : {"ENABLEPFVOUCHER", "ENABLEPFBANKREMITTANCEEXPORT", "ENABLEPFBANKCHARGE", "ENABLEPFHANDLING",
                         "ENABLEPFHOUSECASE"})
    setFeeParameter(c, on, "Y");
  setFeeParameter(c, "DRPAYABLECODE", "2020");
  setFeeParameter(c, "DRWTAXCODE", "2034");
  setFeeParameter(c, "PFHANDLINGCODE", "4590");
  setFeeParameter(c, "PFBANKCHARGECODE", "6790");
  setFeeParameter(c, "PFHOUSECASECODE", "4050");
  // The doctors' fees the cashiers collect are kept on "Doctors' Fees
  // Payable" (as the hospital upload posts them) until a voucher pays them.
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM RevenueCode WHERE RevenueID = 'MD' AND ItemID = ''")).isValid())
    c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, CashAcct) VALUES ('MD', '', '2021')"));
  else
    c.Execute(QStringLiteral("UPDATE RevenueCode SET CashAcct = '2021' WHERE RevenueID = 'MD' AND ItemID = '' "
                             "AND COALESCE(CashAcct, '') = ''"));

  // A doctor the hospital pays but no payee stands for yet.
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = 'DR-0104'")).isValid())
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TinNum, "
                             "WithholdingTax, VAT, Status) VALUES ('DR-0104', 'MERCADO', 'JOSEFINA', 'REYES', "
                             "'456-789-012-000', ?, 0, 'A')"),
              db::Params{percent(10)});
  // More doctors: one no longer active, one with an apostrophe in the name,
  // one paid through a payee no longer active.
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM VEND WHERE VendorID = 'D0005'")).isValid())
    c.Execute(QStringLiteral("INSERT INTO VEND (VendorID, Company, ADDR1, ADDR2, Phone, TIN, Contact, Class, APType, "
                             "APTerm, ATC, WTXRate, VatRate, INRate, LastName, FirstName, MiddleName, VAT, Active) "
                             "VALUES ('D0005', 'DR. ARTURO G. LEDESMA', 'Room 212, Medical Arts Building', "
                             "'Sta. Cruz, Manila', '', '567-890-123-000', '', 'D', 0, 0, '', ?, 0, 0, 'LEDESMA', "
                             "'ARTURO', 'GOMEZ', 'NON-VAT', 0)"),
              db::Params{percent(10)});
  struct MoreDoctor {
    const char* id;
    const char* last;
    const char* first;
    const char* middle;
    const char* status;
    const char* payee;  // "" for none
  };
  const MoreDoctor more[] = {{"DR-0105", "DELOS REYES", "ANTONIO", "CRUZ", "I", ""},
                             {"DR-0106", "D'ANGELO", "MARIA", "SY", "A", "D0004"},
                             {"DR-0107", "LEDESMA", "ARTURO", "GOMEZ", "A", "D0005"}};
  for (const MoreDoctor& d : more) {
    if (c.Scalar(QStringLiteral("SELECT 1 FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), db::Params{latin(d.id)})
            .isValid())
      continue;
    c.Execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, TinNum, "
                             "WithholdingTax, VAT, Status) VALUES (?, ?, ?, ?, '', ?, 0, ?)"),
              db::Params{latin(d.id), latin(d.last), latin(d.first), latin(d.middle), percent(10), latin(d.status)});
    if (*d.payee)
      c.Execute(QStringLiteral("INSERT INTO VENDDOCTOR (DoctorID, VendorID) VALUES (?, ?)"),
                db::Params{latin(d.id), latin(d.payee)});
  }
  const char* const accounts[][2] = {{"DR-0101", "0012-3456-78"}, {"DR-0102", "0023-4567-89"},
                                     {"DR-0103", "0034-5678-90"}, {"DR-0104", "0045-6789-01"}};
  for (const auto& a : accounts)
    c.Execute(QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET BankAccount = ? WHERE DoctorID = ?"),
              db::Params{latin(a[1]), latin(a[0])});

  db::Statement fee(c, QStringLiteral(
                           "INSERT INTO BILLING.tbDoctorsFee (RefNum, TransDate, ORDate, Company, IDNum, Patient, Amount, "
                           "Withheld, DoctorID, TransType, TaxRate, VatRate, SC, Handling, ID, AccountNum, "
                           "BankChargeRate, IsHouseCase, HouseCase, IsHemoProcedure) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?)"));
  for (const DemoFee& f : kDemoFees) {
    const QDate day = today.addDays(-f.day);
    const bool phic = QLatin1String(f.type) == QLatin1String("PH");
    fee.Execute(db::Params{latin(f.refNum), day, phic ? QVariant(day.addMonths(-1)) : QVariant(day), latin(f.company),
                           latin(f.idNum), latin(f.patient), db::Params::money(Currency(f.amount)), latin(f.doctor),
                           latin(f.type), qint64(f.taxRate), qint64(f.vatRate),
                           f.handling ? db::Params::money(Currency(1)) : QVariant(),
                           *f.phicID ? QVariant(latin(f.phicID)) : QVariant(),
                           QLatin1String(f.type) == QLatin1String("AR") ? QVariant(QStringLiteral("C-1001")) : QVariant(),
                           qint64(f.bankRate), f.houseCase ? 1 : 0, db::Params::money(Currency(f.houseCaseAmount)),
                           f.hemo ? 1 : 0});
  }

  // The readers' fees: the payable account (shared with the hospital upload's
  // readers' fees: made only when missing), the readings' revenue code
  // linked, the hospital's readings, and each day's readers' fees posted as
  // the hospital upload posts them (JV batch RA-yyyyMMdd, a posting of
  // "Readers Fee" again replaces it), not yet marked.
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = '2022'")).isValid())
    c.Execute(QStringLiteral("INSERT INTO ACCTCODE (Code, Description, GLGroup, Mast_Dept, Type, Subsidiary) "
                             "VALUES ('2022', 'Readers'' Fees Payable', 'APNT', '', 'LI', 0)"));
  if (c.Scalar(QStringLiteral("SELECT ParamValue FROM PARAMETERS WHERE Code = 'ReadersFeeAPCode' AND Client = ''"))
          .toString()
          .trimmed()
          .isEmpty())
    setFeeParameter(c, "ReadersFeeAPCode", "2022");
  if (!c.Scalar(QStringLiteral("SELECT 1 FROM RevenueCode WHERE RevenueID = 'RAD' AND ItemID = ''")).isValid())
    c.Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, Dept) "
                             "VALUES ('RAD', '', '4040', '4040', '4040', 'RAD')"));
  db::Statement reading(c, QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                          "RevenueID, ItemID, ReadersFee, SC_PWD, IsCash, IsPHIC, IsHospital) "
                                          "VALUES (?, ?, ?, ?, ?, 'RAD', ?, ?, '', ?, ?, ?)"));
  QList<QDate> days;
  int ref = 7001;  // RF-7001 …
  for (const DemoReaderFee& f : kDemoReaderFees) {
    const QDate day = today.addDays(-f.day);
    reading.Execute(db::Params{latin(f.idNum), day, latin(f.reader), latin(f.patient), QStringLiteral("RF-%1").arg(ref++),
                               latin(f.item), db::Params::money(Currency(f.fee)), f.cash, f.phic, f.hospital});
    if (!days.contains(day)) days << day;
  }
  for (const QDate& day : days) postDemoReadings(c, day);
  // The fees listed in the order the readings came (numbered as their
  // slips, 7001 …, clear of the fees the upload numbers from 1); the
  // VAT-registered reader's carry the VAT they hold.
  c.Execute(QStringLiteral("UPDATE tbDailyReadersFee SET SeqNo = CAST(SUBSTR(RefNum, 4) AS INTEGER), VatRate = CASE "
                           "WHEN ReaderID = 'DR-0102' THEN ? ELSE VatRate END WHERE RevenueID = 'RAD' AND RefNum LIKE "
                           "'RF-7%'"),
            db::Params{percent(12)});
}

}  // namespace orv::database::demo
