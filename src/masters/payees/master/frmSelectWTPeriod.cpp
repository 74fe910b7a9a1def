/*
 * Prints one withholding-tax report for each press of OK. Loading the form fills the rate list
 * from the tax codes and sets the month from the AP period. OK then reads both controls, lets
 * layoutOf turn the rate's text into a report file and caption, and passes the company heading,
 * month and rate on to the viewer. Nothing is remembered between presses beyond what the controls
 * show.
 */
#include "masters/payees/master/frmSelectWTPeriod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/modPeriods.h"
#include "app/module1.h"
#include "database/Periods.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fields.h"
#include "platform/runtime/Clock.h"
#include "ui/modReports.h"

namespace orv::masters {

frmSelectWTPeriod::frmSelectWTPeriod() : Form(QStringLiteral("frmSelectWTPeriod")) {}

// The text becomes a Currency before it is compared, so the value counts and not the spelling:
// "10" and "10.00" both give APWTaxTen.rpt, while "2.5" equals none of the four and falls through
// to the general layout.
frmSelectWTPeriod::Layout frmSelectWTPeriod::layoutOf(const QString& rateText) {
  const Currency rate = Currency::fromDouble(ui::Val(rateText));
  if (rate == Currency(1)) return {QStringLiteral("APWTaxPur.rpt"), QStringLiteral("Withholding Tax (Purchases)")};
  if (rate == Currency(2)) return {QStringLiteral("APWTaxSer.rpt"), QStringLiteral("Withholding Tax (Services)")};
  if (rate == Currency(10))
    return {QStringLiteral("APWTaxTen.rpt"), QStringLiteral("Withholding Tax (Prof. Fee / Honorarium)")};
  if (rate == Currency(15)) return {QStringLiteral("APWTaxFif.rpt"), QStringLiteral("Withholding Tax (Prof. Fee)")};
  return {QStringLiteral("APWTaxRep.rpt"), QStringLiteral("Withholding Tax")};
}

void frmSelectWTPeriod::buildControls(QWidget* w) {
  ui_ = {};
  w->setWindowTitle(QStringLiteral("Select Period"));
  auto* layout = new QVBoxLayout(w);
  auto* fields = new QFormLayout;
  ui_.dtpPeriod = forms::NewDatePicker(w, "dtpPeriod", QStringLiteral("MMM yyyy"));
  fields->addRow(QStringLiteral("Report Month"), ui_.dtpPeriod);
  auto* rate = new QHBoxLayout;
  ui_.cboRate = forms::NewControl<QComboBox>(w, "cboRate");
  // With typing switched off, the text read on OK is a rate added by LoadLocation, or empty when
  // the table has none.
  ui_.cboRate->setEditable(false);
  rate->addWidget(ui_.cboRate);
  rate->addWidget(new QLabel(QStringLiteral(" %"), w));
  fields->addRow(QStringLiteral("Withholding Tax Rate"), rate);
  layout->addLayout(fields);
  auto* row = new QHBoxLayout;
  row->addStretch();
  ui_.cmdOption_0 = forms::NewButton(w, "cmdOption_0", QStringLiteral("OK"));
  ui_.cmdOption_1 = forms::NewButton(w, "cmdOption_1", QStringLiteral("&Cancel"));
  row->addWidget(ui_.cmdOption_0);
  row->addWidget(ui_.cmdOption_1);
  layout->addLayout(row);
  on(ui_.cmdOption_0, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] {
    const QString period = app::GetPeriod(ui_.dtpPeriod->date());
    const QString rateText = ui_.cboRate->currentText();
    const Layout l = layoutOf(rateText);
    ui::OpenMainReport(ui::ReportPath(l.file), {app::Company, app::Address1, period, rateText});
    ui::ShowReportViewer(false, l.caption, false, QString(), QString(), 100, false, {});
  });
  on(ui_.cmdOption_1, &QPushButton::clicked, QStringLiteral("cmdOption_Click"), [this] { Unload(); });
}

void frmSelectWTPeriod::Form_Load() {
  LoadLocation(*ui_.cboRate);
  const QString period = app::APPERIOD.trimmed();
  // The period is the year followed by the month, so "202403" gives 1 March 2024. The day is only
  // a filler, as the picker shows month and year. A period that fails the check gives today's
  // date.
  ui_.dtpPeriod->setDate(database::isValidPeriod(period) ? QDate(period.left(4).toInt(), period.mid(4).toInt(), 1)
                                                         : runtime::today());
}

void frmSelectWTPeriod::LoadLocation(QComboBox& cbo) {
  cbo.clear();
  const db::Recordset rs = app::DBConnection().OpenRecordset(
      QStringLiteral("SELECT DISTINCT TaxPercent AS PERCENTAGE FROM WTAXCODE WHERE TaxPercent IS NOT NULL ORDER BY TaxPercent"));
  // The column is read as a raw integer and made a Currency directly, so no floating-point
  // rounding gets into the text that layoutOf later parses.
  for (const db::Row& r : rs.Rows()) cbo.addItem(Currency::fromRaw(r.value(0).toLongLong()).toString());
  if (cbo.count() > 0) cbo.setCurrentIndex(0);
}

}  // namespace orv::masters
