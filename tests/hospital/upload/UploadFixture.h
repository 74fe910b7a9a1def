#pragma once
// The demo hospital with the upload window registered, the settings
// globals loaded for its administrator, a user answering from a plan, and
// a small day of hospital data of its own: the 20th of the demo's month,
// which the demo leaves empty (header only).
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "FormDriver.h"
#include "MainWindowSupport.h"
#include "ScriptedPrompts.h"
#include "TestDb.h"
#include "app/clsParameters.h"
#include "app/clsUserAccess.h"
#include "app/frmMain.h"
#include "app/module1.h"
#include "hospital/upload/UploadPosting.h"
#include "hospital/upload/import/Register.h"
#include "hospital/upload/import/frmDataImport.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/DateText.h"
#include "ui/modReports.h"

namespace orv::test {

struct UploadFixture {
  TestDatabase db{TestDatabase::Demo};
  ScriptedPrompts prompts;
  ScriptedPrompts::Scope scope{prompts};
  QDate day;

  UploadFixture() {
    db::setDBConnection(&db.conn());
    app::ResetGlobalVariables();
    app::Parameters().LoadParameters();
    app::UserCode = QStringLiteral("E0001");
    subsystems::register_hospital_upload_import();
    const QDate demo = TestDatabase::demoDate();
    day = QDate(demo.year(), demo.month(), 20);
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbPatient (IDNum, LastName, FirstName, PatientType) VALUES "
                               "('9001', 'DELA CRUZ', 'JUAN', 'I'), ('OPD-9', 'O''NEIL', 'ROSE', 'O')"));
  }
  ~UploadFixture() {
    forms::instance<hospital::upload::frmDataImport>().Unload();
    auto& m = forms::instance<app::frmMain>();
    if (m.IsLoaded()) m.Unload();
    db::setDBConnection(nullptr);
    app::UserAccess.reset();
  }
  db::Connection& c() { return db.conn(); }
  // The days' charges booked, as a discharge takes off the closing account
  // only what the books hold: the demo's codes without links linked first
  // ("VC", "PT"'s out-patient account).
  void bookCharges(const QList<QDate>& days) {
    c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, CashAcct, "
                               "Dept) SELECT 'VC', '', '4040', '4040', '4040', 'RAD' WHERE NOT EXISTS (SELECT 1 FROM "
                               "RevenueCode WHERE RevenueID = 'VC' AND ItemID = '')"));
    c().Execute(QStringLiteral("UPDATE RevenueCode SET ChargeOutAcct = '4590' WHERE RevenueID = 'PT' AND ItemID = '' "
                               "AND COALESCE(ChargeOutAcct, '') = ''"));
    for (const QDate& on : days)
      if (!hospital::upload::isPosted(c(), 1, on)) post(1, true, on);
  }
  QString d() const { return dates::isoDate(day); }

  // A charge line of the day (net amount as text, "333.33"; a null text
  // leaves it Null).
  void charge(const QString& slip, int line, const QString& patient, const QString& code, const QString& item,
              const QString& net, const QDate& on = {}) {
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                               "ItemID, NetAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                db::Params{slip, line, on.isValid() ? on : day, patient, code, item,
                           net.isNull() ? QVariant() : db::Params::money(Currency::parse(net))});
  }
  // A charge line with a line discount, as the billing system writes it:
  // the amount, the discount's type and amount, and the net they leave.
  void discountedCharge(const QString& slip, int line, const QString& patient, const QString& code,
                        const QString& item, const QString& amount, const QString& discountType,
                        const QString& discount) {
    const Currency gross = Currency::parse(amount), off = Currency::parse(discount);
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, ChargeDate, IDNum, RevenueID, "
                               "ItemID, Amount, DiscountType, DiscountAmount, NetAmount) VALUES (?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?)"),
                db::Params{slip, line, day, patient, code, item, db::Params::money(gross), discountType,
                           db::Params::money(off), db::Params::money(gross - off)});
  }
  // A receipt of the day: cash, check and card parts, its card, pharmacy or
  // not; items (code, item, net) follow with receiptItem.
  void receipt(const QString& no, const QString& cash, const QString& check, const QString& card,
               const QString& cardID = QString(), bool pharmacy = false, const QString& patient = QStringLiteral("9001")) {
    const Currency total = Currency::parse(cash) + Currency::parse(check) + Currency::parse(card);
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceipt (ORNo, TransDate, Status, PaymentFor, IDNum, "
                               "CashAmount, CheckAmount, CardAmount, CardID, Amount) VALUES (?, ?, 'A', ?, ?, ?, ?, ?, "
                               "?, ?)"),
                db::Params{no, day, pharmacy ? QStringLiteral("PH") : QStringLiteral("HOSP"), patient,
                           db::Params::money(Currency::parse(cash)), db::Params::money(Currency::parse(check)),
                           db::Params::money(Currency::parse(card)), cardID.isEmpty() ? QVariant() : QVariant(cardID),
                           db::Params::money(total)});
  }
  void receiptItem(const QString& no, int line, const QString& code, const QString& item, const QString& net) {
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbCashReceiptDetail (ORNo, LineNo, RevenueID, ItemID, NetAmount) "
                               "VALUES (?, ?, ?, ?, ?)"),
                db::Params{no, line, code, item, db::Params::money(Currency::parse(net))});
  }

  // The day's payroll: BASIC PAY (XBASIC: account 6010, the payroll
  // department's cost center) paid in department NOLNK (NEW WING), which
  // has no cost-center link.
  void payrollDepartmentWithoutItsLink() {
    c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollCode (ppCode, pDescription) VALUES ('XBASIC', 'BASIC "
                               "PAY')"));
    c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollDept (pdCode, PDept) VALUES ('NOLNK', 'NEW WING')"));
    c().Execute(QStringLiteral("INSERT INTO Payroll_Codes_Link (ppCode, pDescription, aCode, Subsidiary, DefaultDept) "
                               "VALUES ('XBASIC', 'BASIC PAY', '6010', 1, '')"));
    c().Execute(QStringLiteral("INSERT INTO PAYROLL.tbPayrollSummary (PayrollDate, pdCode, ppCode, Amount) VALUES "
                               "(?, 'NOLNK', 'XBASIC', 100000000)"),
                db::Params{day});
  }

  // A retail issuance (IS1: PARACETAMOL, classification MEDX: inventory
  // 1050, retail 1054) at a cost in ten-thousandths, issued `issued` (a day,
  // or a day with a time), the inventory accounts by classification.
  void retailIssuance(qint64 cost, const QVariant& issued) {
    setting("ISINVENTORYBASEDONLOCATION", "N");
    c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvItem (ItemID, ItemName, ItemClassificationID) VALUES "
                               "('IT1', 'PARACETAMOL', 'MEDX')"));
    c().Execute(QStringLiteral("INSERT INTO tbinvclass_Link (ClassID, PurchaseCode, RetailCode, ExpenseCode, CostCode) "
                               "VALUES ('MEDX', '1050', '1054', '6310', '5010')"));
    c().Execute(QStringLiteral("INSERT INTO INVENTORY.tbInvIssuance (IssuanceNum, LineNo, IssueDate, LocationID, ItemID, "
                               "Amount, IsRetail, SellingAmount) VALUES ('IS1', 1, ?, 'WARD', 'IT1', ?, 1, 0)"),
                db::Params{issued, cost});
  }

  // Revenue code US on 4040 (department RAD) with a readers' share of 15 %,
  // the readers' fees payable to 2021.
  void ultrasoundReadersShare() {
    setting("ReadersFeeAPCode", "2021");
    c().Execute(QStringLiteral("DELETE FROM RevenueCode WHERE RevenueID = 'US'"));
    c().Execute(QStringLiteral("INSERT INTO RevenueCode (RevenueID, ItemID, ChargeInAcct, ChargeOutAcct, Dept, "
                               "RFAmountPercent) VALUES ('US', '', '4040', '4040', 'RAD', 150000)"));
  }

  // One exam (US / US1, a readers' share of 15 %, payable to 2021) of
  // patient 9001 charged on two days and read on each by another reader:
  // on the day 1,000.00 over two slips (600.00 and 400.00), read by DR1;
  // the next day 400.00, read by DR2.
  void examReadOnTwoDays() {
    ultrasoundReadersShare();
    const QDate next = day.addDays(1);
    charge("CS1", 1, "9001", "US", "US1", "600.00");
    charge("CS2", 1, "9001", "US", "US1", "400.00");
    charge("CS3", 1, "9001", "US", "US1", "400.00", next);
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                               "RevenueID, ItemID) VALUES ('9001', ?, 'DR1', 'DELA CRUZ', 'CS1', 'US', 'US1'), "
                               "('9001', ?, 'DR2', 'DELA CRUZ', 'CS3', 'US', 'US1')"),
                db::Params{day, next});
  }

  // Readings of exams at US's readers' share of 15 % (payable to 2021) on
  // the day and the next, each exam's lines and readings (reader, day 0 or
  // 1, the billing system's fee):
  //   9001 US1: 500.00 on the day and a line without a date; DR1 on day 1;
  //   9001 US2: 100.00 and 33.333 on the day, 40.00 on day 1; DR1 and DR2
  //             on the day, DR3 on day 1;
  //   9001 US4: 200.00 on the day; DR1 and DR2 (fee 50.00) on the day;
  //   OPD-9 US3: a return of -200.00 on the day; DR1 on the day;
  //   OPD-9 US5: a return of -333.33 on day 1; DR2 on day 1;
  //   OPD-9, no item: 100.00 on the day and 80.00 on day 1; DR1 on the day.
  void readingsOfTwoDays() {
    ultrasoundReadersShare();
    const QDate next = day.addDays(1);
    charge("CS1", 1, "9001", "US", "US1", "500.00");
    charge("CS1", 2, "9001", "US", "US2", "100.00");
    charge("CS2", 1, "9001", "US", "US2", "33.333");
    charge("CS3", 1, "9001", "US", "US2", "40.00", next);
    charge("CS1", 3, "9001", "US", "US4", "200.00");
    charge("CS4", 1, "OPD-9", "US", "US3", "-200.00");
    charge("CS5", 1, "OPD-9", "US", "US5", "-333.33", next);
    charge("CS4", 2, "OPD-9", "US", QString(), "100.00");
    charge("CS5", 2, "OPD-9", "US", QString(), "80.00", next);
    c().Execute(QStringLiteral("INSERT INTO BILLING.tbCharges (ChargeSlip, LineNo, IDNum, RevenueID, ItemID, NetAmount) "
                               "VALUES ('CS6', 1, '9001', 'US', 'US1', 9990000)"));
    const struct {
      const char *id, *item, *reader;
      int onDay;
      qint64 fee;
    } readings[] = {{"9001", "US1", "DR1", 1, 0},  {"9001", "US2", "DR1", 0, 0},  {"9001", "US2", "DR2", 0, 0},
                    {"9001", "US2", "DR3", 1, 0},  {"9001", "US4", "DR1", 0, 0},  {"9001", "US4", "DR2", 0, 500000},
                    {"OPD-9", "US3", "DR1", 0, 0}, {"OPD-9", "US5", "DR2", 1, 0}, {"OPD-9", "", "DR1", 0, 0}};
    for (const auto& r : readings)
      c().Execute(QStringLiteral("INSERT INTO BILLING.tbReadersFee (IDNum, ResultDate, ReaderID, Patient, RefNum, "
                                 "RevenueID, ItemID, ReadersFee) VALUES (?, ?, ?, 'PATIENT', ?, 'US', ?, ?)"),
                  db::Params{QString::fromLatin1(r.id), day.addDays(r.onDay), QString::fromLatin1(r.reader),
                             QStringLiteral("RF-%1-%2").arg(QLatin1String(r.item), QLatin1String(r.reader)),
                             QString::fromLatin1(r.item), r.fee ? QVariant(r.fee) : QVariant()});
  }

  // The rows of a query, each row's columns joined by "|" (money columns as
  // stored, ten-thousandths).
  QStringList rows(const QString& sql, const db::Params& p = {}) {
    QStringList out;
    const db::Recordset rs = c().OpenRecordset(sql, p);
    for (const db::Row& r : rs.Rows()) {
      QStringList cols;
      for (const QVariant& v : r) cols << (v.typeId() == QMetaType::QDate ? dates::isoDate(v.toDate()) : v.toString());
      out << cols.join(u'|');
    }
    return out;
  }
  QString one(const QString& sql, const db::Params& p = {}) { return c().Scalar(sql, p).toString(); }

  // A setting of PARAMETERS ('' takes it out).
  void setting(const QString& code, const QString& value) {
    c().Execute(QStringLiteral("DELETE FROM PARAMETERS WHERE Code = ?"), db::Params{code});
    if (!value.isNull())
      c().Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) VALUES (?, ?, '')"),
                  db::Params{code, value});
  }

  // Opens the upload window from the main window's Hospital button as the
  // demo's administrator, runs `act` on it, and closes it.
  void fromHospitalButton(const std::function<void(hospital::upload::frmDataImport&)>& act) {
    app::ResetGlobalVariables();
    app::UserAccess = std::make_unique<app::clsUserAccess>();
    app::UserAccess->LoadSettings(QStringLiteral("E0001"));
    auto& m = forms::instance<app::frmMain>();
    m.Show();
    auto& form = forms::instance<hospital::upload::frmDataImport>();
    bool ran = false;
    whenModalNamed(QStringLiteral("frmDataImport"), [&](QWidget*) {
      ran = true;
      act(form);
      if (form.IsLoaded()) form.Unload();
    });
    click(m.Button(QStringLiteral("cmdHospital")));
    QVERIFY(ran);
  }
  template <class W = QWidget>
  static W* on(hospital::upload::frmDataImport& form, const char* name) {
    return form.control<W>(QString::fromLatin1(name));
  }
  static void choose(hospital::upload::frmDataImport& form, const QString& listText) {
    auto* list = on<QComboBox>(form, "cmbParameters");
    list->setCurrentIndex(list->findText(listText));
  }
  static void press(hospital::upload::frmDataImport& form, const char* button) {
    click(on<QPushButton>(form, button));
  }

  // What a call refused, "" when it went through.
  static QString refusal(const std::function<void()>& call) {
    try {
      call();
    } catch (const hospital::upload::UploadRefusal& r) {
      return r.text;
    } catch (const AppError& e) {
      return e.description();
    }
    return QString();
  }
  hospital::upload::PostedDay post(int kind, bool extract = true, const QDate& on = {}) {
    hospital::upload::UploadDay u;
    u.kind = kind;
    u.date = on.isValid() ? on : day;
    u.mode = QStringLiteral("1");
    u.user = QStringLiteral("E0001");
    u.extract = extract;
    return hospital::upload::postUploadDay(c(), u);
  }
  void extract(int kind, const QDate& on = {}) {
    hospital::upload::extractUploadDay(c(), kind, on.isValid() ? on : day, QStringLiteral("1"),
                                       QStringLiteral("E0001"));
  }
};

// A program folder whose "Reports" holds the upload's layouts: the
// missing-code reports and the upload reports.
struct UploadReportFolder {
  QTemporaryDir dir;
  UploadReportFolder() {
    QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
    const QDir shipped(QStringLiteral(ORV_REPORTS_DIR));
    for (const QString& name : shipped.entryList({QStringLiteral("MissingGL*.rpt"), QStringLiteral("Uploaded*.rpt")}))
      QFile::copy(shipped.filePath(name), dir.filePath(QStringLiteral("Reports/") + name));
    ui::ReportContext rc;
    rc.applicationFolder = dir.path();
    rc.client = QStringLiteral("TEST");
    ui::setReportContext(rc);
  }
  QString file(const QString& name) const { return dir.filePath(QStringLiteral("Reports/") + name); }
  ~UploadReportFolder() {
    ui::ReleaseCurrentReport();
    ui::setReportContext(ui::ReportContext());
  }
};

}  // namespace orv::test
