/*
 * Keeps the month's reports as rows of one table and turns a chosen row into an open viewer. The
 * lookup finds the row by option, sub-option and client; the run then makes the row's first
 * database call, works out its file name, resolves its values against the dialog's input and opens
 * the report. Rows hold only which value to pass, so company names, account codes and dates are
 * read at each run and not when the table is built. The order of rows matters because the first
 * match wins, and the order of values matters because most rows pass them by position.
 */
#include "ledger/periods/PeriodReports.h"

#include <QLocale>

#include "app/clsParameters.h"
#include "app/modPeriods.h"
#include "app/module1.h"
#include "platform/db/Connection.h"
#include "ui/modReports.h"

namespace orv::ledger::periods {
namespace {

using V = PeriodValue;
using F = PeriodFile;
using R = PeriodRunFirst;

// The text stays empty because only literals and values passed by name read it.
PeriodArg val(V v) { return PeriodArg{v, ""}; }
PeriodArg lit(const char* text) { return PeriodArg{V::Literal, text}; }
// The key takes the same field a literal keeps its text in, so a value passed by name cannot be a
// literal as well.
PeriodArg named(const char* key, V v) { return PeriodArg{v, key}; }

// The values most members start with.
QList<PeriodArg> head(std::initializer_list<PeriodArg> rest) {
  // Company and address take places 0 and 1, so the first value a row adds itself is at index 2.
  // runPeriodReport counts on that when it replaces the date line of the subsidiary ledger.
  QList<PeriodArg> out{val(V::Company), val(V::Address1)};
  out.append(QList<PeriodArg>(rest));
  return out;
}

// A plain member: a fixed file, values by position, no first call.
PeriodReport plain(qint16 option, qint16 sub, const char* procedure, const char* file, QList<PeriodArg> values,
                   const char* caption) {
  // The fields are filled by position, here and in the rows written out in full, so a field added
  // to the middle of PeriodReport has to be added at the same place in each of them.
  return PeriodReport{option, sub, procedure, F::Fixed, file, R::None, "", false, std::move(values), {}, caption,
                      false, false};
}

// A check list of the month: the list of the kind first.
PeriodReport checkList(qint16 option, const char* procedure, const char* file, const char* kind,
                       QList<PeriodArg> values, const char* caption) {
  // The kind becomes the last argument of sp_GetOutCheck, which runPeriodReport calls before it
  // opens the file. Sub-option -1 lets the row answer to whatever sub-option the caller gives.
  return PeriodReport{option, -1, procedure, F::Fixed, file, R::CheckList, kind, false, std::move(values), {},
                      caption, false, false};
}

// Builds the table row by row. A new row must not follow one that already matches its option and
// sub-option, or the lookup never reaches it; the two rows of option 96 are the exception, told
// apart by procedure name.
QList<PeriodReport> buildMembers() {
  const QList<PeriodArg> bookValues = head({val(V::MonthText), val(V::StartPage), val(V::SelectedPeriod)});
  const QList<PeriodArg> byPeriodFirst = head({val(V::SelectedPeriod), val(V::MonthText)});
  // This list does not go through head: the dates come first and the address stands before the
  // company, so it cannot be swapped with bookValues.
  const QList<PeriodArg> lateBook = {val(V::PeriodStartIso), val(V::PeriodEndIso), val(V::MonthText),
                                     val(V::Address1),       val(V::Company),      val(V::PageNumber)};
  const QList<PeriodArg> outputVAT = head({val(V::PeriodStartIso), val(V::PeriodEndIso), val(V::ApprovedBy),
                                           val(V::TIN)});
  QList<PeriodReport> m;
  // The general ledger's group schedule.
  m << PeriodReport{6, -1, "GLGroupSched", F::GroupType, "", R::None, "", true,
                    {named("HospitalName", V::Company), named("HospitalAddress", V::Address1),
                     named("dEnd", V::AsOfMonthText), named("@Period", V::SelectedPeriod),
                     named("@GLGroup", V::EntityTrimmed)},
                    {}, "GL Group Schedules", false, false};
  // The payables book.
  m << plain(8, 2, "rptAPSchedule", "APSchedule.rpt",
             head({val(V::AsOfDateText), val(V::SelectedPeriod), val(V::PayableType)}), "AP SCHEDULE");
  m << plain(8, 3, "rptAPSchedAging", "ReportAccountsPayableAgingList.rpt",
             head({val(V::AsOfDateText), val(V::SelectedPeriod)}), "AP Schedule With Aging");
  // The payee is passed twice, to the main report and to its sub-report. The last flag makes the
  // run stop at once when the entity field is blank, and the date line at index 2 changes when
  // only the month is asked for.
  m << PeriodReport{8, 4, "rptAPSchedSL", F::SLChoice, "", R::None, "", false,
                    head({val(V::AsOfDateText), val(V::SelectedPeriod), val(V::Entity)}),
                    {val(V::Entity), val(V::SelectedPeriod)}, "AP Schedule Subsidiary Ledger", false, true};
  m << PeriodReport{8, 6, "rptVAT", F::ReportVAT, "", R::None, "", true,
                    {named("HospitalName", V::Company), named("HospAddress", V::Address1),
                     named("Range", V::ShortDateText), named("@Period", V::SelectedPeriod),
                     named("@Acct", V::VATPattern)},
                    {}, "VAT Report", false, false};
  m << plain(8, 7, "rptAPSchedSum", "ReportAPSchedSum.rpt", head({val(V::AsOfMonthText), val(V::SelectedPeriod)}),
             " AP Schedule Summary");
  m << plain(8, 8, "rptAPVSummary", "APVoucherSum.rpt", head({val(V::ShortMonthText), val(V::SelectedPeriod)}),
             "AP Voucher Summary");
  m << plain(8, 11, "rptAPDetailed_Paid", "APDetailed_Paid.rpt",
             head({val(V::MonthText), val(V::SelectedPeriod), val(V::APAcct)}), "AP Detailed-Settled");
  m << plain(8, 13, "rptCMSummary", "CMSummary.rpt", head({val(V::ShortMonthText), val(V::SelectedPeriod)}),
             "Credit Memo Summary");
  m << plain(8, 66, "rptVATSched", "VATSched.rpt",
             head({val(V::ShortDateText), val(V::SelectedPeriod), val(V::VATCode)}), "VAT Schedule Report");
  m << plain(8, 660, "rptVAToutput", "ReportVAT_output.rpt", outputVAT, "Output VAT Report");
  // plain always leaves the group tree off, so this row is kept in a variable to turn it on before
  // it joins the table.
  PeriodReport detailedVAT =
      plain(8, 661, "rptVAToutput_detailed", "ReportVAT_output_details.rpt", outputVAT, "Output VAT Report - Detailed");
  detailedVAT.groupTree = true;
  m << detailedVAT;
  // Check lists and the bank reconciliation summary.
  m << checkList(31, "rptOutstandingCheck", "ChkOutstanding.rpt", "2",
                 head({val(V::AsOfMonthText), lit("OUTSTANDING CHECKS")}), "OUTSTANDING CHECKS");
  m << checkList(32, "rptOutstandingCheck", "ChkCleared.rpt", "3",
                 head({val(V::CheckMonthText), lit("CLEARED CHECKS")}), "CLEARED CHECKS");
  // Uses the check list of kind "2", as the outstanding checks do, but with its own file and
  // values. The "0.00" goes over as text, not as a number.
  m << checkList(33, "rptBankRecon", "BankRecon.rpt", "2",
                 head({val(V::MonthAlone), lit("0.00"), val(V::SelectedPeriod)}), "Bank Recon");
  m << plain(34, -1, "rptUnreleasedChk", "ChkUnreleased.rpt", head({val(V::AsOfMonthText), val(V::SelectedPeriod)}),
             "Summary of Unreleased Checks");
  // Withholding tax: always seven values.
  m << plain(35, -1, "rptWTax", "WTax.rpt",
             head({val(V::TaxMonthText), val(V::SelectedPeriod), val(V::EWTax), lit(""), lit("")}),
             "WTax Prof Fee Report - All");
  // In options 35 to 41 the sixth value is the payee, or empty for a report on all of them, and
  // the seventh is a selecting word or empty. The empty literals hold those places and cannot be
  // dropped.
  m << plain(36, -1, "rptWTaxSpecific", "WTaxSpecific.rpt",
             head({val(V::AsOfMonthText), val(V::SelectedPeriod), val(V::WTax), val(V::Entity), lit("")}),
             "WTax Prof Fee Report - Specific");
  m << plain(37, -1, "rptCommission", "Commission.rpt",
             head({val(V::AsOfMonthText), val(V::SelectedPeriod), val(V::WTax), lit(""), lit("")}),
             "WTax Commission Report - All");
  m << plain(38, -1, "rptCommissionSpecific", "CommissionSpecific.rpt",
             head({val(V::AsOfMonthText), val(V::SelectedPeriod), val(V::WTax), val(V::Entity), lit("")}),
             "WTax Commission Report - Specific");
  // Opens the same file as option 37; only the last value, "OTHERS", and the caption set the two
  // apart.
  m << plain(39, -1, "rptWTaxOthers", "Commission.rpt",
             head({val(V::AsOfMonthText), val(V::SelectedPeriod), val(V::WTax), lit(""), lit("OTHERS")}),
             "WTax Report - Others");
  m << plain(40, -1, "rptWTax", "WTax.rpt",
             head({val(V::TaxMonthText), val(V::SelectedPeriod), lit("5112.08."), lit(""), lit("ALL")}),
             "Complete WTax Report - All");
  m << plain(41, -1, "rptWTaxSpecific", "WTaxSpecific.rpt",
             head({val(V::AsOfMonthText), val(V::SelectedPeriod), val(V::WTax), val(V::Entity), lit("ALL")}),
             "Complete WTax Report - Specific");
  // The disbursement book.
  m << PeriodReport{90, -1, "rptCDBDetailed", F::CDSheet, "", R::CDBook, "", false,
                    head({val(V::MonthText), val(V::StartPage), val(V::SelectedPeriod)}), {}, "CDB Detailed", false,
                    false};
  m << plain(91, -1, "rptCDBSummary", "CDBSummary.rpt",
             head({val(V::MonthText), val(V::StartPage), val(V::SelectedPeriod), lit("VOUCHER PAYABLE")}),
             "CDB Summary");
  // The journal books.
  m << plain(92, -1, "rptCRBDetailed_all", "CRBDetailed_All.rpt", lateBook, "CRB Detailed");
  m << plain(93, -1, "rptCRBSummary", "CRBSummary.rpt", bookValues, "CRB Summary");
  m << PeriodReport{94, -1, "rptAPDetailed", F::APSheet, "", R::APBook, "", false, bookValues, {}, "AP Detailed",
                    false, false};
  m << plain(95, -1, "rptAPSummary", "APSummary.rpt",
             head({val(V::MonthText), val(V::StartPage), val(V::SelectedPeriod), val(V::APAcct)}), "AP Summary");
  // This row and the next share option 96. findPeriodReport chooses between them by the procedure
  // text, so renaming either procedure here means changing it there too.
  m << plain(96, -1, "rptARDetailed_all", "ARBDetailed_All.rpt", lateBook, "ARB Detailed");
  m << PeriodReport{96, -1, "rptARDetailed", F::ARSheet, "", R::None, "", false, bookValues, {}, "AR Detailed",
                    false, false};
  m << plain(97, -1, "rptARSummary", "ARSummary.rpt", bookValues, "AR Summary");
  m << plain(98, -1, "rptJVDetailed", "JVDetailed.rpt", bookValues, "JV Detailed");
  m << plain(99, -1, "rptJVSummary", "JVSummary.rpt", bookValues, "JV Summary");
  m << plain(101, -1, "rptAPBookSundry", "ReportAPDetailedSundry.rpt", byPeriodFirst, "AP Book Sundry");
  m << plain(102, -1, "rptCDBookSundry", "ReportCDBDetailedSundry.rpt", byPeriodFirst, "CD Book Sundry");
  m << plain(104, -1, "rptCheckVoucherSummary", "CheckVoucherSum.rpt", byPeriodFirst, "Check Voucher Summary");
  m << plain(105, -1, "rptAdjustemntOfAP", "ReportAdjustmentOfAP.rpt", bookValues, "Adjustement of APV Summary");
  m << plain(107, -1, "rptCDBSummarySundry", "ReportCDBSummarySundry.rpt",
             head({val(V::MonthText), val(V::StartPage), val(V::SelectedPeriod), lit("VOUCHER PAYABLE")}),
             "CDB Summary - Sundry");
  // Shares its file with the cleared checks of option 32; the kind "4" and the heading make it the
  // list of staled checks.
  m << checkList(108, "rptOutstandingCheck", "ChkCleared.rpt", "4",
                 head({val(V::CheckMonthText), lit("STALED CHECKS")}), "STALED CHECKS");
  m << plain(109, -1, "rptPharmacyInventory", "ReportPharmacyInventory.rpt", byPeriodFirst, "Inventories - Pharmacy");
  m << plain(110, -1, "rptRepairMaintenance", "ReportRepairMaintenance.rpt",
             head({val(V::SelectedPeriod), lit("AP"), val(V::MonthText)}), "Schedule of Repairs and Maintenance");
  // Differs from option 110 only in the literal "CV" in place of "AP".
  m << plain(111, -1, "rptRepairMaintenance", "ReportRepairMaintenance.rpt",
             head({val(V::SelectedPeriod), lit("CV"), val(V::MonthText)}), "Schedule of Repairs and Maintenance");
  m << plain(112, -1, "rptCSRInventory", "ReportCSRInventory.rpt", byPeriodFirst, "Inventories - CSR");
  return m;
}

// Month names in English whatever the locale.
QString periodDateText(const QDate& d, const QString& format) { return QLocale::c().toString(d, format); }

// A whole page number from the field ("2.6" → 3); none for text that is no
// number.
std::optional<qint64> periodWholeNumber(const QString& text) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return qRound64(d);
}

}  // namespace

const QList<PeriodReport>& periodReports() {
  // Built on the first call and never changed after, so the pointers findPeriodReport hands out
  // stay valid while the program runs.
  static const QList<PeriodReport> members = buildMembers();
  return members;
}

const PeriodReport* findPeriodReport(qint16 option, qint16 subOption, const QString& client) {
  if (option == 96) {
    // One client gets the edition whose file is picked by sheet; the others get the one that takes
    // a date range. A plain search by option would return the date-range row for everyone, since
    // it comes first.
    const char* procedure = client == QLatin1String("ZUL") ? "rptARDetailed" : "rptARDetailed_all";
    for (const PeriodReport& r : periodReports())
      if (r.option == 96 && qstrcmp(r.procedure, procedure) == 0) return &r;
  }
  // A negative sub-option in the row matches whatever was asked. Option 8 rows each name theirs,
  // so 8 with 7 finds the summary, while 8 with 5 finds nothing and returns null.
  for (const PeriodReport& r : periodReports())
    if (r.option == option && (r.subOption < 0 || r.subOption == subOption)) return &r;
  return nullptr;
}

QVariant periodReportValue(const PeriodArg& arg, const PeriodReportInput& in) {
  const QDate end = app::GetPeriodEndDate(in.selectedPeriod);
  switch (arg.value) {
    case V::Company: return app::Company;
    case V::Address1: return app::Address1;
    case V::APAcct: return app::APAcct;
    case V::VATCode: return app::VATCode;
    case V::VATPattern: return app::VATCode + QStringLiteral("%");
    case V::WTax: return app::WTax;
    case V::EWTax: return app::EWTax;
    case V::ApprovedBy: return app::ApprovedBy;
    case V::SelectedPeriod: return in.selectedPeriod;
    case V::StartPage: {
      QString page = in.page;
      while (page.endsWith(u' ')) page.chop(1);
      // A blank field gives the number 1, but a filled one gives text: "4" stays "4", "2.6"
      // becomes "3", and "A1", being no number, is passed on as typed.
      if (page.isEmpty()) return 1;
      const std::optional<qint64> n = periodWholeNumber(in.page);
      return n ? QString::number(*n) : in.page;
    }
    // These month texts differ in small ways: for 202602 this one reads "For the month of
    // February, 2026", while TaxMonthText has a capital M and no comma. They are printed as they
    // stand, so they are not interchangeable.
    case V::MonthText: return QStringLiteral("For the month of ") + periodDateText(end, QStringLiteral("MMMM, yyyy"));
    case V::TaxMonthText: return QStringLiteral("For the Month of ") + periodDateText(end, QStringLiteral("MMMM yyyy"));
    case V::ShortMonthText: return QStringLiteral("For ") + periodDateText(end, QStringLiteral("MMMM yyyy"));
    case V::AsOfMonthText: return QStringLiteral("As of ") + periodDateText(end, QStringLiteral("MMMM yyyy"));
    case V::AsOfDateText: return QStringLiteral("As of ") + periodDateText(end, QStringLiteral("MMMM dd, yyyy"));
    case V::PeriodEndingText:
      return QStringLiteral("For the Period Ending ") + periodDateText(end, QStringLiteral("MMMM dd, yyyy"));
    case V::CheckMonthText: return QStringLiteral("For the month of ") + periodDateText(end, QStringLiteral("MMMM yyyy"));
    case V::MonthAlone: return periodDateText(end, QStringLiteral("MMMM, yyyy"));
    case V::ShortDateText: return QStringLiteral("FOR ") + periodDateText(end, QStringLiteral("MM/dd/yyyy"));
    case V::PeriodStartIso: return app::GetPeriodStartDate(in.selectedPeriod).toString(Qt::ISODate);
    case V::PeriodEndIso: return end.toString(Qt::ISODate);
    // The number comes from the entity field, not from the page field that StartPage reads.
    case V::PageNumber: return app::Value(in.entity).raw() / Currency::kScale;
    case V::Entity: return in.entity;
    case V::EntityTrimmed: return in.entity.trimmed();
    case V::PayableType:
      // 1 and 2 pick a kind of payable; whatever else the input holds, its default 0 included,
      // means all of them.
      return in.trade == 1 ? QStringLiteral("TRADE") : in.trade == 2 ? QStringLiteral("NON-TRADE") : QStringLiteral("ALL");
    case V::TIN: {
      // Queried each time the value is resolved; only the first row is read.
      const db::Recordset rs = app::DBConnection().OpenRecordset(QStringLiteral("SELECT TIN FROM tbBIRRegistration"));
      return rs.Eof() ? QString() : rs.Text(0);
    }
    case V::Literal: return QString::fromUtf8(arg.text);
  }
  return {};
}

QString periodReportFile(const PeriodReport& r, const PeriodReportInput& in) {
  switch (r.rule) {
    case F::Fixed: return QString::fromLatin1(r.file);
    case F::ReportVAT: return app::Parameters().ReportVAT();
    case F::APSheet: {
      // With the setting at 1 the whole book is one file and the entity field is ignored.
      // Otherwise that field gives the sheet: "3" opens ReportAPDetailed_Sheet_3.rpt, and a number
      // below 1 opens sheet 1.
      if (app::Parameters().ReportAPDetailedPages() == 1) return QStringLiteral("ReportAPDetailed.rpt");
      qint64 sheet = qRound64(app::Value(in.entity).toDouble());
      if (sheet < 1) sheet = 1;
      return QStringLiteral("ReportAPDetailed_Sheet_%1.rpt").arg(sheet);
    }
    case F::CDSheet: {
      qint64 page = qRound64(app::Value(in.entity).toDouble());
      // A blank field or a number below 1 means the first page, so the file name always carries a
      // number from 1 up.
      if (in.entity.trimmed().isEmpty() || page < 1) page = 1;
      return QStringLiteral("ReportCDDetailed%1.rpt").arg(page);
    }
    // The field is joined on as text, not read as a number: "2" gives ARDetailed2.rpt and a blank
    // field gives ARDetailed.rpt.
    case F::ARSheet: return QStringLiteral("ARDetailed") + in.entity.trimmed() + QStringLiteral(".rpt");
    case F::SLChoice: return in.forTheMonth ? QStringLiteral("APSchedSL_Period.rpt") : QStringLiteral("APSchedSL_Ver2.rpt");
    case F::GroupType: {
      // The group's type, read bound: a code with a quote is only data.
      const db::Recordset rs = app::DBConnection().OpenRecordset(
          QStringLiteral("SELECT Type FROM GLGROUP WHERE GLGroup = ?"), db::Params{in.entity.trimmed()});
      const QString type = rs.Eof() ? QString() : rs.Text(0).trimmed();
      // Only these three types, in capitals, count as balance sheet. A group that is not found has
      // an empty type and so opens the income statement file.
      const bool balanceSheet = type == QLatin1String("AS") || type == QLatin1String("LI") || type == QLatin1String("EQ");
      return balanceSheet ? QStringLiteral("GLGrpSchedule_BS.rpt") : QStringLiteral("GLGrpSchedule_IS.rpt");
    }
  }
  return {};
}

void runPeriodReport(const PeriodReport& r, const PeriodReportInput& in) {
  // Tested before the first call, so a blank payee leaves the database and the viewer untouched.
  if (r.skipBlankEntity && in.entity.trimmed().isEmpty()) return;
  const QDate end = app::GetPeriodEndDate(in.selectedPeriod);
  switch (r.runFirst) {
    case R::None: break;
    case R::APBook: app::DBConnection().Call(QStringLiteral("sp_Retrieve_APBook"), {in.selectedPeriod}); break;
    case R::CDBook: app::DBConnection().Call(QStringLiteral("sp_Retrieve_CDBook"), {in.selectedPeriod}); break;
    case R::CheckList:
      // Takes the month both as picked and as its last day: for 202602 the arguments are "202602",
      // "2026-02-28" and the row's kind.
      app::DBConnection().Call(QStringLiteral("sp_GetOutCheck"),
                               {in.selectedPeriod, end.toString(Qt::ISODate), QString::fromLatin1(r.kind)});
      break;
  }
  const QString path = ui::ReportPath(periodReportFile(r, in));
  // Worked on as a copy, because the row belongs to the shared table and the change below must
  // hold for this run only.
  QList<PeriodArg> values = r.values;
  // Index 2 is the date line after company and address. With the month alone asked for, "As of
  // February 28, 2026" becomes "For the Period Ending February 28, 2026", matching the other file
  // periodReportFile picks on the same flag.
  if (r.rule == F::SLChoice && in.forTheMonth) values[2] = val(V::PeriodEndingText);
  if (r.byName) {
    ui::ReportDictionary dict;
    // The argument's text is the report's parameter name here, so the order of the values does not
    // matter, but the spelling of each key does.
    for (const PeriodArg& a : values) dict.Add(QString::fromLatin1(a.text), periodReportValue(a, in));
    ui::OpenMainReport2(path, dict);
  } else {
    QVariantList list;
    for (const PeriodArg& a : values) list << periodReportValue(a, in);
    ui::OpenMainReport(path, list);
  }
  // The sub-report's values follow the main report's and come before the viewer is shown; rows
  // without any skip this step.
  if (!r.subValues.isEmpty()) {
    QVariantList sub;
    for (const PeriodArg& a : r.subValues) sub << periodReportValue(a, in);
    ui::OpenSubReport(QStringLiteral("Invoice"), sub);
  }
  ui::ShowReportViewer(r.groupTree, QString::fromLatin1(r.caption), false, QString(), QString(), 100, false, {});
}

}  // namespace orv::ledger::periods
