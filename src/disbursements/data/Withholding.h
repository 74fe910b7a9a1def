#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

// The withholding events, defined once for every reader of them (the
// certificates of tax withheld, the alphalists and the monthly alphalist
// file).
//
// An event is one withholding row of a live document that withholds tax,
// counted once, under the ATC the row names, else its payee's (VEND.ATC): a
// debit memo's withholding grid has no ATC, and the memo's tax is still on
// the payee's certificate and alphalist lines. A row with nothing withheld
// (a "less advance" line, a row of zeros), or without an ATC of its own or
// of its payee's, is on no certificate, alphalist or file:
// - a WTAX row of a check voucher or debit memo that is not cancelled, on the
//   document's date (CDB.CVDate), payee the row's own VENDORID, else the
//   document's; once its check is voided by a batch that books the tax
//   back, the row again negated on the void's date, both left out where
//   both dates fall in the range (database/WithholdingBase.h);
// - an APWTAX row of an AP voucher that is not cancelled, on the voucher's
//   date (AP.VoucherDate), payee the voucher's; once AP Voucher Adjustment
//   reverses the voucher, the row again negated on the adjusting batch's
//   date, both left out where both dates fall in the range;
// - a fee that withholds tax on a live professional-fee, hand-entered or
//   readers'-fee voucher (their tax stays on the fee rows, not in APWTAX),
//   on the voucher's date, payee the voucher's (the doctor's), filed under
//   the payee's ATC, adjusted vouchers as above
//   (database/WithholdingBase.h).
// The income paid an event reports is the amount its tax was computed on,
// the base every withholding paper prints (database/WithholdingBase.h): the
// gross less the VAT the document took out of it.
// Prepared (unposted) documents count. A check voucher that pays an AP
// voucher does not carry the voucher's withholding again (it writes its own
// WTAX rows only for tax it withholds itself), so the two sources never
// overlap, and no reader joins a table that could repeat a row (checks,
// links).
namespace orv::database {

// Which events a reader takes, and the values it binds for them, in order.
enum class WithholdingRange {
  ByDate,          // every source, dated first..last day: first, last sixteen times
  ByCheckVoucher,  // check vouchers numbered first..last only, a voided check's left out: first, last
};

// A derived table of the events: Source ('CD' or 'AP'), Document, EventDate,
// VendorID, TaxCode, TaxDesc, Rate (percent, in ten-thousandths: WTAX.RATE
// is a percent of four decimals, APWTAX.TaxRate a fraction of six, the same
// integer), Base and Withheld (money), and the payee's PayeeName ("LAST,
// FIRST MIDDLE" for a person, else the payee's name, else the document's
// payee), PayeeTIN (as stored), PayeeAddress (the two lines joined by ", "),
// PayeeZip and PayeeClass ("A" supplier, "D" doctor).
QString withholdingEventsSql(WithholdingRange range);

// The events summed per payee, ATC, rate and day: what every report and the
// file group further. Class "" takes every payee, else only payees of that
// class.
struct WithholdingDay {
  QString vendorId, payeeName, payeeTin, payeeAddress, payeeZip, payeeClass;
  QString taxCode, taxDesc;
  qint64 rate = 0;  // percent in ten-thousandths
  QDate day;
  Currency base, withheld;  // the income paid (the tax base) and the tax
  QString firstDocument;
};
QList<WithholdingDay> withholdingDays(db::Connection& c, WithholdingRange range, const QString& first,
                                      const QString& last, const QString& payeeClass = QString());

// The tax procedures: the certificates (sp_Retrieve_Form2307_CheckVoucherRange,
// sp_Report_2307, sp_Report_2307_Quarter), the alphalists (sp_Report_Alphalist,
// sp_Report_Alphalist_Annual) and the monthly file
// (sp_Report_Alphalist_Monthly_FILE).
void registerTaxReportProcedures();

}  // namespace orv::database
