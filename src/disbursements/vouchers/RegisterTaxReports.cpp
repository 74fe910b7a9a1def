// The tax entries of the disbursement book window. Each asks its values in
// a dialog (Cancel prints, runs and writes nothing), reads the hospital's
// tax registration where its report shows it, and prints through the report
// service; the monthly alphalist file goes through the text-file export
// window. An error shows the "Application Error" box and leaves the window
// open.
#include "disbursements/vouchers/TaxReports.h"

#include <QDate>

#include "app/clsBirSettings.h"
#include "app/clsParameters.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "ledger/PeriodDialogs.h"
#include "platform/forms/Busy.h"
#include "platform/forms/Form.h"
#include "ui/BookContext.h"
#include "ui/FormOpeners.h"
#include "ui/dialogs/frmExport.h"
#include "ui/dialogs/frmSelectDate.h"
#include "ui/dialogs/frmSelectPeriod.h"
#include "ui/dialogs/frmSelectRange.h"
#include "ui/dialogs/frmSelectYear.h"
#include "ui/modReports.h"

namespace orv::disbursements {

namespace {

const QString kTaxWindow = QStringLiteral("frmCDB");

// The one row of tbBIRRegistration, every value "" without it.
struct TaxRegistration {
  QString registeredName, tradeName, address1, address2, tin, zipCode, representative, representativeTitle;
  // The two address lines joined by ", " (a line left empty is left out).
  QString address() const {
    if (address1.trimmed().isEmpty()) return address2;
    if (address2.trimmed().isEmpty()) return address1;
    return address1 + QStringLiteral(", ") + address2;
  }
  QString tinWithoutDashes() const { return QString(tin).remove(u'-'); }
};

TaxRegistration readTaxRegistration() {
  const db::Recordset rs = app::DBConnection().OpenRecordset(QStringLiteral("SELECT * FROM tbBIRRegistration"));
  if (rs.Eof()) return {};
  const auto t = [&](const char* f) { return rs.Text(QString::fromLatin1(f)); };
  return {t("RegisteredName"), t("TradeName"), t("Address1"), t("Address2"),
          t("TIN"),            t("ZipCode"),   t("Representative"), t("RepresentativeTitle")};
}

void showTaxViewer(const QString& caption) {
  ui::ShowReportViewer(false, caption, false, QString(), QString(), 100, false, {});
}

void taxPrintByPosition(const QString& file, const QString& caption, const QVariantList& values) {
  ui::OpenMainReport(ui::ReportPath(file), values);
  showTaxViewer(caption);
}

QString taxIsoDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Form 2307 of the check vouchers first to last: the procedure writes the
// run's rows under a new key, the report reads that key, and the rows go
// again once the viewer is closed, or as soon as anything failed.
void Form2307(const QString& first, const QString& last) {
  forms::RunHandler(kTaxWindow, QStringLiteral("Form2307"), [&] {
    db::Connection& c = app::DBConnection();
    const QString key = app::GUID();
    struct RunRows {
      db::Connection& c;
      QString key;
      ~RunRows() {
        try {
          c.Execute(QStringLiteral("DELETE FROM PRINT_2307 WHERE BatchKey = ?"), db::Params{key});
        } catch (...) {  // the rows stay under their own key; no other run sees them
        }
      }
    } rows{c, key};
    c.Call(QStringLiteral("sp_Retrieve_Form2307_CheckVoucherRange"), {first, last, key});
    taxPrintByPosition(QStringLiteral("Form2307.rpt"), QStringLiteral("Form 2307"), {key});
  });
}

// Form 2307 of a range of dates ("yyyy-MM-dd"), its values by name.
void rptWTaxMonth(const QString& start, const QString& end) {
  forms::RunHandler(kTaxWindow, QStringLiteral("rptWTaxMonth"), [&] {
    const TaxRegistration r = readTaxRegistration();
    ui::ReportDictionary values;
    values.Add(QStringLiteral("Hospital"), r.registeredName);
    values.Add(QStringLiteral("Address"), r.address());
    values.Add(QStringLiteral("HospitalTIN"), r.tinWithoutDashes());
    values.Add(QStringLiteral("HospitalZIP"), r.zipCode);
    values.Add(QStringLiteral("Representative"), r.representative);
    values.Add(QStringLiteral("Position"), r.representativeTitle);
    values.Add(QStringLiteral("@ReportDate1"), start);
    values.Add(QStringLiteral("@ReportDate2"), end);
    forms::Hourglass busy;
    ui::OpenMainReport2(ui::ReportPath(QStringLiteral("2307_Ver2.rpt")), values);
    showTaxViewer(QStringLiteral("Form 2307"));
  });
}

// Form 2307 of a quarter the user picks.
void WTaxQuarterly() {
  const TaxRegistration r = readTaxRegistration();
  auto& dialog = forms::instance<ui::dialogs::frmSelectQuarter>();
  dialog.ShowModal();
  if (!dialog.Valid()) return;
  forms::Hourglass busy;
  taxPrintByPosition(QStringLiteral("2307_Quarter.rpt"), QStringLiteral("Form 2307"),
                  {dialog.Year(), QString::number(dialog.Quarter()), r.registeredName, r.address(),
                   r.tinWithoutDashes(), r.zipCode, r.representative, r.representativeTitle});
}

// A month the user picks, as its first and last day; false on Cancel.
bool askTaxMonth(QString& period, QString& first, QString& last) {
  period.clear();
  if (!forms::instance<ui::dialogs::frmSelectPeriod>().ShowDialog(period)) return false;
  first = taxIsoDay(app::GetPeriodStartDate(period));
  last = taxIsoDay(app::GetPeriodEndDate(period));
  return true;
}

void taxAlphalistMonthly(const QString& file, const QString& caption) {
  const TaxRegistration r = readTaxRegistration();
  QString period, first, last;
  if (!askTaxMonth(period, first, last)) return;
  taxPrintByPosition(file, caption, {first, last, r.registeredName, r.tradeName, r.address(), r.tin});
}

void taxAlphalistAnnual(const QString& file, const QString& caption) {
  const TaxRegistration r = readTaxRegistration();
  auto& dialog = forms::instance<ui::dialogs::frmSelectYear>();
  dialog.Task(-1);
  dialog.ShowModal();
  if (!dialog.Valid()) return;
  taxPrintByPosition(file, caption, {dialog.Year(), r.registeredName, r.tradeName, r.address(), r.tin});
}

void taxAlphalistFile() {
  QString period, first, last;
  if (!askTaxMonth(period, first, last)) return;
  const app::clsBirSettings bir;
  forms::instance<ui::dialogs::frmExportTextFile>().ShowDialog(
      reports::ExportQuery::call(QStringLiteral("sp_Report_Alphalist_Monthly_FILE"), {first, last}),
      alphalistFileName(bir.TIN(), bir.BranchCode(), period));
}

void registerTaxEntry(const char* entry, const char* handler, std::function<void()> body) {
  const QString name = QString::fromLatin1(handler);
  ui::registerBookAction(kTaxWindow + u'.' + QString::fromLatin1(entry),
                         [name, body = std::move(body)](const ui::BookContext&, QWidget*) {
                           forms::RunHandler(kTaxWindow, name, body);
                         });
}

}  // namespace

QString alphalistFileName(const QString& tin, const QString& branch, const QString& period) {
  return tin + branch + period.right(2) + period.left(4) + QStringLiteral("1601E.dat");
}

void registerTaxReportActions() {
  registerTaxEntry("mnuForm2307Voucher", "mnuForm2307Voucher_Click", [] {
    app::Parameters().LoadParameters();
    int kind = 3;
    QString first, last;
    if (!forms::instance<ui::dialogs::frmSelectRange>().ShowDialog(kind, first, last, app::Parameters().CVFormat()))
      return;
    Form2307(first, last);
  });
  registerTaxEntry("mnuBIR2307", "mnuBIR2307_Click", [] {
    QString start, end;
    bool check = false;
    if (!forms::instance<ui::dialogs::frmSelectDate>().ShowDialog(start, end, check)) return;
    rptWTaxMonth(start, end);
  });
  const struct {
    const char* entry;
    const char* handler;
    const char* file;
    const char* caption;
    bool annual;
  } alphalists[] = {
      {"mnuReportAlphalistMonthly", "mnuReportAlphalistMonthly_Click", "ReportAlphalistMonthly.rpt",
       "Alphalist - Monthly", false},
      {"mnuAlphalistSuppliers", "mnuAlphalistSuppliers_Click", "ReportAlphalistMonthlySuppliers.rpt",
       "Alphalist - Monthly(Suppliers)", false},
      {"mnuAlphalistDoctors", "mnuAlphalistDoctors_Click", "ReportAlphalistMonthlyDoctors.rpt",
       "Alphalist - Monthly(Doctors)", false},
      {"mnuAnnualSum", "mnuAnnualSum_Click", "ReportAlphalistAnnual.rpt", "Alphalist - Annual", true},
      {"mnuAnnualSup", "mnuAnnualSup_Click", "ReportAlphalistAnnualSuppliers.rpt", "Alphalist - Annual(Suppliers)",
       true},
      {"mnuAnnualDoc", "mnuAnnualDoc_Click", "ReportAlphalistAnnualDoctors.rpt", "Alphalist - Annual(Doctors)", true},
  };
  for (const auto& a : alphalists) {
    const QString file = QString::fromLatin1(a.file), caption = QString::fromLatin1(a.caption);
    if (a.annual)
      registerTaxEntry(a.entry, a.handler, [file, caption] { taxAlphalistAnnual(file, caption); });
    else
      registerTaxEntry(a.entry, a.handler, [file, caption] { taxAlphalistMonthly(file, caption); });
  }
  registerTaxEntry("mnuReportAlphalistMonthlyFile", "mnuReportAlphalistMonthlyFile_Click", taxAlphalistFile);
  registerTaxEntry("mnuWTax8", "mnuWTax8_Click", WTaxQuarterly);
  // The withholding reports of a month: the period dialog's, with its option.
  const struct {
    const char* entry;
    const char* handler;
    qint16 option;
  } months[] = {{"mnuWTax0", "mnuWTax0_Click", 40}, {"mnuWTax1", "mnuWTax1_Click", 41},
                {"mnuWTax2", "mnuWTax2_Click", 35}, {"mnuWTax3", "mnuWTax3_Click", 36},
                {"mnuWTax4", "mnuWTax4_Click", 37}, {"mnuWTax5", "mnuWTax5_Click", 38},
                {"mnuWTax6", "mnuWTax6_Click", 39}};
  for (const auto& m : months) {
    const qint16 option = m.option;
    registerTaxEntry(m.entry, m.handler, [option] { ledger::showPeriodDialog(option, 0, QString()); });
  }
}

}  // namespace orv::disbursements
