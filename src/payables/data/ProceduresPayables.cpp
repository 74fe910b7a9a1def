// Payables vouchers: the header (AP), its printed number (AP2), journal
// lines (APDT), supplier documents (INVOICE) and withholding (APWTAX), and
// the look-ups the voucher forms make on them.
//
// Every writer refuses a voucher that is cancelled or posted, and a closed
// AP month, the voucher's stored period and the new one alike. The lines
// need their header first: every caller writes the header, then the lines.
#include <QDateTime>
#include <QRegularExpression>

#include "database/BankLines.h"
#include "payables/data/Payables.h"
#include "database/Periods.h"
#include "payables/data/PayablesData.h"
#include "database/ProcedureSupport.h"
#include "payables/data/VoucherWriting.h"
#include "payables/data/VoucherBalances.h"
#include "platform/db/Bulk.h"
#include "platform/db/Procedures.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/StoredText.h"
#include "platform/runtime/DateText.h"

namespace orv::database {
namespace {

using db::arg;
using db::Connection;
using db::Params;
using db::Recordset;

const QString kAP = QStringLiteral("AP");

// Text keys are compared without their trailing blanks.
QString key(const QVariant& v) {
  QString t = v.toString();
  while (t.endsWith(u' ')) t.chop(1);
  return t;
}
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool flagOf(const char* procedure, const QVariant& v) {
  if (v.isNull()) return false;
  const QString t = v.toString().trimmed();
  if (t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  if (t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  refuse(procedure, QStringLiteral("%1 is not a flag.").arg(quoted(t)));
}

QVariant dateTimeOf(const char* procedure, const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v;
  const QString t = v.toString().trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) return {};
  const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
  if (dt.isValid()) return dt;
  const QDate d = dateOrNull(procedure, v);
  return QDateTime(d, QTime(0, 0));
}

// A fraction with up to six decimals ("0.02", 0.02) as millionths.
qint64 fractionOf(const char* procedure, const QVariant& v) {
  if (v.isNull()) return 0;
  if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().raw() * 100;
  QString t = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString().trimmed();
  if (t.isEmpty()) return 0;
  static const QRegularExpression re(QStringLiteral("^(-?)(\\d*)(?:\\.(\\d*))?$"));
  const auto m = re.match(t);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
    refuse(procedure, QStringLiteral("%1 is not a rate.").arg(quoted(t)));
  QString decimals = m.captured(3);
  // Beyond six decimals only zeros are accepted (a double's text).
  if (decimals.size() > 6) {
    if (decimals.mid(6).count(u'0') != decimals.size() - 6)
      refuse(procedure, QStringLiteral("%1 has more than six decimals.").arg(quoted(t)));
    decimals.truncate(6);
  }
  const qint64 n = m.captured(2).toLongLong() * 1000000 + decimals.leftJustified(6, u'0').toLongLong();
  return m.captured(1).isEmpty() ? n : -n;
}

// The voucher's header row, locked for the rest of the transaction
// (PostgreSQL: FOR UPDATE; SQLite holds the database from BEGIN IMMEDIATE);
// without the amount paid, which only lockVoucher reads.
VoucherState lockHeader(Connection& c, const QString& voucher) {
  const QString sql = QStringLiteral(
                          "SELECT a.Voucher AS Voucher, a.Period AS Period, a.Cancelled AS Cancelled, "
                          "a.Posted AS Posted, a.FromRR AS FromRR, a.Others AS Others, a.RowVersion AS RowVersion, "
                          "(SELECT COALESCE(f.VoucherType, '') FROM PFVoucher f WHERE f.PFVoucher = a.Voucher) "
                          "AS FeeKind FROM AP a WHERE a.Voucher = ?") +
                      (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE OF a") : QString());
  VoucherState s;
  const auto rs = c.OpenRecordset(sql, Params{voucher});
  if (rs.Eof()) return s;
  s.exists = true;
  s.voucher = rs.Text(QStringLiteral("Voucher"));
  s.period = rs.Text(QStringLiteral("Period"));
  s.cancelled = rs.Value(QStringLiteral("Cancelled")).toInt() != 0;
  s.posted = rs.Value(QStringLiteral("Posted")).toInt() != 0;
  s.fromRR = rs.Value(QStringLiteral("FromRR")).toInt() != 0;
  s.others = rs.Value(QStringLiteral("Others")).toInt() != 0;
  s.rowVersion = rs.Value(QStringLiteral("RowVersion")).toLongLong();
  s.feeKind = rs.Text(QStringLiteral("FeeKind")).trimmed().toUpper();
  return s;
}

// sp_Update_AP, 18 arguments (VendorID, Voucher, VoucherDate, TermsID,
// DueDate, Particular, Amount, Payee, Period, Encoder, Trade, APType,
// Others, Acct, FromRR, Reference or department, unused, TransDate) or 14
// (the last four absent). Creates the header or replaces an existing one's
// values. A new row is unposted, not cancelled and unpaid, entered at
// TransDate (or now), version 1. An existing row keeps its entry time,
// posting, cancellation and adjustment marks, its approval unless its payee
// or amount changes (then it waits for approval again), and its FromRR mark
// (argument 15 = 1 sets it); its version goes up by one, so that a save
// that read an older version can tell that someone changed it since.
// Argument 16 is the department of a voucher from receipts, otherwise the
// reference (a credit memo's voucher).
//
// Refuses: an empty voucher or payee, no voucher date, a period that is not
// the date's month, a closed AP month (stored and new period), a cancelled
// or posted voucher, and a change of payee or amount once anything is paid.
Recordset spUpdateAP(Connection& c, const QVariantList& args) {
  const char* name = "sp_Update_AP";
  const QString vendorID = key(arg(args, 0));
  const QString voucher = key(arg(args, 1));
  const QDate voucherDate = dateOrNull(name, arg(args, 2));
  if (voucher.trimmed().isEmpty()) refuse(name, QStringLiteral("The voucher number is required."));
  if (vendorID.trimmed().isEmpty()) refuse(name, QStringLiteral("The payee is required."));
  if (!voucherDate.isValid()) refuse(name, QStringLiteral("The voucher date is required."));
  const QString period = arg(args, 8).toString().trimmed();
  if (period != dates::period(voucherDate))
    refuse(name, QStringLiteral("Period %1 is not the month of the voucher date.").arg(quoted(period)));
  const qint64 termsID = intOf(name, arg(args, 3));
  const QDate dueDate = dateOrNull(name, arg(args, 4));
  const Currency amount = moneyOf(name, arg(args, 6));
  const bool fromRR = flagOf(name, arg(args, 14));
  const QString reference = text(arg(args, 15));
  const QVariant termsText =
      termsID ? c.Scalar(QStringLiteral("SELECT Terms FROM TERMS WHERE TermsID = ?"), Params{termsID}) : QVariant();

  const VoucherState old = lockVoucher(c, voucher);
  requireOpenMonths(c, QString::fromLatin1(name), kAP, old.period, period);
  Params values{vendorID,
                voucherDate,
                termsID ? QVariant(termsID) : QVariant(),
                termsText.isValid() ? termsText : QVariant(),
                dueDate.isValid() ? QVariant(dueDate) : QVariant(),
                text(arg(args, 5)),
                Params::money(amount),
                text(arg(args, 7)),
                period,
                text(arg(args, 9)),
                flagOf(name, arg(args, 10)) ? 1 : 0,
                intOf(name, arg(args, 11)),
                flagOf(name, arg(args, 12)) ? 1 : 0,
                text(arg(args, 13))};
  if (!old.exists) {
    QVariant transDate = dateTimeOf(name, arg(args, 17));
    if (!transDate.isValid()) transDate = runtime::now();
    values.add(QVariant(fromRR ? 1 : 0))
        .add(fromRR ? reference : QString())
        .add(fromRR ? QString() : reference)
        .add(transDate)
        .add(voucher);
    c.Execute(QStringLiteral("INSERT INTO AP (VendorID, VoucherDate, TermsID, Terms, DueDate, Particular, Amount, "
                             "Payee, Period, Encoder, Trade, APType, Others, Acct, FromRR, Dept, Reference, "
                             "TransDate, Voucher, Posted, Cancelled, Paid, RowVersion) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1)"),
              values);
    return {};
  }
  if (old.cancelled) refuse(name, QStringLiteral("Voucher %1 is cancelled.").arg(quoted(voucher)));
  if (old.posted) refuse(name, QStringLiteral("Voucher %1 is posted.").arg(quoted(voucher)));
  const auto stored = c.OpenRecordset(QStringLiteral("SELECT VendorID, Amount FROM AP WHERE Voucher = ?"),
                                      Params{voucher});
  const bool payeeOrAmountChanged =
      key(stored.Text(QStringLiteral("VendorID"))).trimmed().compare(vendorID.trimmed(), Qt::CaseInsensitive) != 0 ||
      stored.Money(QStringLiteral("Amount")) != amount;
  if (!old.paid.isZero() && payeeOrAmountChanged)
    refuse(name, QStringLiteral("Voucher %1 is already paid.").arg(quoted(voucher)));
  // An approval for payment holds for the payee and amount it was given on.
  const QString approvalSql = payeeOrAmountChanged ? QStringLiteral(", ApprovedDate = NULL, ApprovedBy = NULL")
                                                   : QString();
  QString departmentSql = QStringLiteral("Dept");
  QString referenceSql = QStringLiteral("Reference");
  if (fromRR) departmentSql = QStringLiteral("?");
  else referenceSql = QStringLiteral("?");
  values.add(QVariant(fromRR ? 1 : 0)).add(reference).add(voucher);
  c.Execute(QStringLiteral("UPDATE AP SET VendorID = ?, VoucherDate = ?, TermsID = ?, Terms = ?, DueDate = ?, "
                           "Particular = ?, Amount = ?, Payee = ?, Period = ?, Encoder = ?, Trade = ?, APType = ?, "
                           "Others = ?, Acct = ?, FromRR = CASE WHEN ? = 1 THEN 1 ELSE FromRR END, Dept = %1, "
                           "Reference = %2, RowVersion = COALESCE(RowVersion, 0) + 1%3 WHERE Voucher = ?")
                .arg(departmentSql, referenceSql, approvalSql),
            values);
  return {};
}

// sp_Insert_AP2(Voucher, PrintVoucher, Division, APYear, APMonth, APSeries):
// the voucher's printed number, one row per voucher. A printed number once
// stored stays (a re-save never renumbers a voucher, and a series drawn
// again is only a gap); an empty one is replaced. Refuses a voucher without
// a header, a cancelled or posted one, a closed month, and a printed number
// that another voucher carries.
Recordset spInsertAP2(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_AP2";
  const QString voucher = key(arg(args, 0));
  const QString printed = key(arg(args, 1)).trimmed();
  // Under a save that has locked and checked the voucher, that check holds.
  if (!checkedVoucher(c, VoucherBook::AP, voucher, QString())) requireChangeable(c, name, voucher);
  if (!printed.isEmpty() &&
      c.Scalar(QStringLiteral("SELECT 1 FROM AP2 WHERE PrintVoucher = ? AND Voucher <> ?"), Params{printed, voucher})
          .isValid())
    refuse(name, QStringLiteral("The printed number %1 belongs to another voucher.").arg(quoted(printed)));
  const auto stored = c.OpenRecordset(QStringLiteral("SELECT PrintVoucher FROM AP2 WHERE Voucher = ?"), Params{voucher});
  const Params values{printed, text(arg(args, 2)).trimmed(), text(arg(args, 3)).trimmed(),
                      text(arg(args, 4)).trimmed(), text(arg(args, 5)).trimmed(), voucher};
  if (stored.Eof()) {
    c.Execute(QStringLiteral("INSERT INTO AP2 (PrintVoucher, Division, APYear, APMonth, APSeries, Voucher) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              values);
  } else if (stored.Text(QStringLiteral("PrintVoucher")).trimmed().isEmpty()) {
    c.Execute(QStringLiteral("UPDATE AP2 SET PrintVoucher = ?, Division = ?, APYear = ?, APMonth = ?, APSeries = ? "
                             "WHERE Voucher = ?"),
              values);
  }
  return {};
}

// sp_Insert_APDT: one journal line. Nine arguments (Voucher, '',
// Description, Debit, Credit, Period, SeqNo, Code, Dept) or seven (Voucher,
// Code, Description, Debit, Credit, Period, SeqNo). Refuses a voucher
// without a header, cancelled or posted, a closed month (the voucher's and
// the line's period), amounts without an account and an unknown account.
// A line writer's many calls: each call's checks in order (the first that
// refuses ends them, nothing written), then the rows a hundred at a time.
template <typename RowOf>
void insertEachCall(Connection& c, const QString& table, const QStringList& columns, const QList<QVariantList>& calls,
                    RowOf rowOf) {
  QList<QVariantList> rows;
  rows.reserve(calls.size());
  for (const QVariantList& args : calls) rows << rowOf(args);
  db::insertRows(c, table, columns, rows);
}

// The account of an sp_Insert_APDT call, as the procedure reads it.
QString apdtCode(const QVariantList& args) { return key(args.size() <= 7 ? arg(args, 1) : arg(args, 7)).trimmed(); }

const QStringList kAPDTColumns{QStringLiteral("Voucher"), QStringLiteral("SeqNo"),  QStringLiteral("Code"),
                               QStringLiteral("Dept"),    QStringLiteral("Description"), QStringLiteral("Debit"),
                               QStringLiteral("Credit"),  QStringLiteral("Period")};

// The checks of one sp_Insert_APDT call and the row it writes. `known`, when
// given, holds the accounts found on file (read for many calls at once); a
// code not in it does not exist.
QVariantList apdtRow(Connection& c, const QVariantList& args, const QSet<QString>* known) {
  const char* name = "sp_Insert_APDT";
  const bool seven = args.size() <= 7;
  const QString voucher = key(arg(args, 0));
  const QString code = apdtCode(args);
  const QString dept = seven ? QString() : key(arg(args, 8)).trimmed();
  const Currency debit = moneyOf(name, arg(args, 3));
  const Currency credit = moneyOf(name, arg(args, 4));
  const QString period = arg(args, 5).toString().trimmed();
  CheckedVoucher* checked = checkedVoucher(c, VoucherBook::AP, voucher, period);
  if (!checked) requireChangeable(c, name, voucher, period);
  if (code.isEmpty()) {
    if (!debit.isZero() || !credit.isZero())
      refuse(name, QStringLiteral("A line of voucher %1 has an amount but no account.").arg(quoted(voucher)));
  } else if (known) {
    if (!known->contains(code)) refuse(name, QStringLiteral("Account %1 does not exist.").arg(quoted(code)));
  } else if (!checked || !checked->accounts.contains(code)) {
    if (!c.Scalar(QStringLiteral("SELECT 1 FROM ACCTCODE WHERE Code = ?"), Params{code}).isValid())
      refuse(name, QStringLiteral("Account %1 does not exist.").arg(quoted(code)));
    if (checked) checked->accounts << code;
  }
  return {voucher, intOf(name, arg(args, 6)), code, dept, text(arg(args, 2)), Params::money(debit),
          Params::money(credit), period};
}

Recordset spInsertAPDT(Connection& c, const QVariantList& args) {
  const QVariantList row = apdtRow(c, args, nullptr);
  db::insertRows(c, QStringLiteral("APDT"), kAPDTColumns, {row});
  noteBankLines(c, QStringLiteral("AP"), {row[0].toString()});
  return {};
}

// Many sp_Insert_APDT calls: the accounts they name read in one statement,
// every line checked in order, then the lines written a hundred at a time.
void spInsertAPDTMany(Connection& c, const QList<QVariantList>& calls) {
  QStringList codes;
  for (const QVariantList& args : calls) {
    const QString code = apdtCode(args);
    if (!code.isEmpty() && !codes.contains(code)) codes << code;
  }
  const QSet<QString> known = db::existingValues(c, QStringLiteral("ACCTCODE"), QStringLiteral("Code"), codes);
  QStringList vouchers;
  insertEachCall(c, QStringLiteral("APDT"), kAPDTColumns, calls, [&](const QVariantList& args) {
    QVariantList row = apdtRow(c, args, &known);
    vouchers << row[0].toString();
    return row;
  });
  noteBankLines(c, QStringLiteral("AP"), vouchers);
}

// sp_Insert_Invoice: one supplier document of a voucher (22 arguments:
// APVoucher, VendorID, Invoice, PO, RR, InvDate, Amount, Period, SeqNo,
// Source, RecordNumber, FGAmount, FGRecordNumber, AmountDiscount,
// AmountVAT, AmountDiscountRR, AmountRR, SourceType, VatRate in percent,
// ClassificationID, and the debit account and department, kept in InvCode
// and CstCtr). The invoice number is cut to 40 characters. A voucher's
// rows ("AP") need a changeable voucher; whether an invoice number is used
// twice is the callers' question (sp_Load_Invoice).
const QStringList kInvoiceColumns{
    QStringLiteral("APVoucher"),        QStringLiteral("VendorID"),       QStringLiteral("Invoice"),
    QStringLiteral("PO"),               QStringLiteral("RR"),             QStringLiteral("InvDate"),
    QStringLiteral("Amount"),           QStringLiteral("Period"),         QStringLiteral("SeqNo"),
    QStringLiteral("Source"),           QStringLiteral("RecordNumber"),   QStringLiteral("FGAmount"),
    QStringLiteral("FGRecordNumber"),   QStringLiteral("AmountDiscount"), QStringLiteral("AmountVAT"),
    QStringLiteral("AmountDiscountRR"), QStringLiteral("AmountRR"),       QStringLiteral("SourceType"),
    QStringLiteral("VatRate"),          QStringLiteral("ClassificationID"), QStringLiteral("InvCode"),
    QStringLiteral("CstCtr")};

// The checks of one sp_Insert_Invoice call and the row it writes.
QVariantList invoiceRow(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_Invoice";
  const QString voucher = key(arg(args, 0));
  const QString source = text(arg(args, 9)).trimmed().isEmpty() ? kAP : text(arg(args, 9)).trimmed();
  const QString period = text(arg(args, 7)).trimmed();
  if (source.compare(kAP, Qt::CaseInsensitive) == 0 && !checkedVoucher(c, VoucherBook::AP, voucher, period))
    requireChangeable(c, name, voucher, period);
  auto optionalInt = [&](int i) {
    const QVariant v = arg(args, i);
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(intOf(name, v));
  };
  const QVariant vatRate = arg(args, 18);
  const Currency vatPercent = moneyOf(name, vatRate);
  const QDate invDate = dateOrNull(name, arg(args, 5));
  QString sourceType = text(arg(args, 17)).trimmed();
  if (sourceType.isEmpty()) sourceType = QStringLiteral("IN");
  return {voucher, key(arg(args, 1)), text::fitToSize(text(arg(args, 2)), 40), text(arg(args, 3)), text(arg(args, 4)),
          invDate.isValid() ? QVariant(invDate) : QVariant(), Params::money(moneyOf(name, arg(args, 6))),
          period, intOf(name, arg(args, 8)), source, optionalInt(10),
          Params::money(moneyOf(name, arg(args, 11))), optionalInt(12),
          Params::money(moneyOf(name, arg(args, 13))), Params::money(moneyOf(name, arg(args, 14))),
          Params::money(moneyOf(name, arg(args, 15))), Params::money(moneyOf(name, arg(args, 16))),
          sourceType, Params::money(vatPercent), text(arg(args, 19)),
          text::fitToSize(text(arg(args, 20)).trimmed(), 20), text::fitToSize(text(arg(args, 21)).trimmed(), 20)};
}

Recordset spInsertInvoice(Connection& c, const QVariantList& args) {
  db::insertRows(c, QStringLiteral("INVOICE"), kInvoiceColumns, {invoiceRow(c, args)});
  return {};
}

void spInsertInvoiceMany(Connection& c, const QList<QVariantList>& calls) {
  insertEachCall(c, QStringLiteral("INVOICE"), kInvoiceColumns, calls,
                 [&](const QVariantList& args) { return invoiceRow(c, args); });
}

// sp_Insert_APWTax_Ver2(Voucher, TaxCode, Gross, TaxRate as a fraction,
// Amount withheld, SSS, Medicare, line number): the withholding of one
// invoice line, also when it has no tax code and nothing withheld. Refuses
// a rate outside 0 to 1, an amount withheld whose sign differs from the
// gross, and a voucher that may no longer change.
const QStringList kAPWTaxColumns{QStringLiteral("Voucher"), QStringLiteral("TaxCode"), QStringLiteral("Gross"),
                                  QStringLiteral("TaxRate"), QStringLiteral("Amount"),  QStringLiteral("SSS"),
                                  QStringLiteral("Medicare"), QStringLiteral("SeqNo")};

// The checks of one sp_Insert_APWTax_Ver2 call and the row it writes.
QVariantList apwtaxRow(Connection& c, const QVariantList& args) {
  const char* name = "sp_Insert_APWTax_Ver2";
  const QString voucher = key(arg(args, 0));
  const Currency gross = moneyOf(name, arg(args, 2));
  const qint64 rate = fractionOf(name, arg(args, 3));
  const Currency withheld = moneyOf(name, arg(args, 4));
  if (rate < 0 || rate > 1000000) refuse(name, QStringLiteral("A withholding rate must lie from 0 to 1."));
  if ((withheld > Currency() && gross < Currency()) || (withheld < Currency() && gross > Currency()))
    refuse(name, QStringLiteral("The tax withheld and the gross amount differ in sign."));
  if (!checkedVoucher(c, VoucherBook::AP, voucher, QString())) requireChangeable(c, name, voucher);
  auto optionalMoney = [&](int i) {
    const QVariant v = arg(args, i);
    return v.isNull() ? QVariant() : Params::money(moneyOf(name, v));
  };
  return {voucher, key(arg(args, 1)).trimmed(), Params::money(gross), rate, Params::money(withheld),
          optionalMoney(5), optionalMoney(6), intOf(name, arg(args, 7))};
}

Recordset spInsertAPWTaxVer2(Connection& c, const QVariantList& args) {
  db::insertRows(c, QStringLiteral("APWTAX"), kAPWTaxColumns, {apwtaxRow(c, args)});
  return {};
}

void spInsertAPWTaxVer2Many(Connection& c, const QList<QVariantList>& calls) {
  insertEachCall(c, QStringLiteral("APWTAX"), kAPWTaxColumns, calls,
                 [&](const QVariantList& args) { return apwtaxRow(c, args); });
}

// The live documents that carry a supplier document number for a payee
// (any payee when ''), newest first: rows of vouchers that are not
// cancelled and of check vouchers that are not cancelled. The number
// matches exactly, without regard to case or trailing blanks.
Recordset documentsCarrying(Connection& c, const QString& column, const QVariant& number, const QVariant& payee) {
  const QString n = key(number).trimmed();
  const QString vendor = key(payee).trimmed();
  QString sql = QStringLiteral(
                    "SELECT i.APVoucher AS APVoucher, i.Amount AS Amount, i.InvDate AS InvDate FROM INVOICE i "
                    "WHERE i.%1 = ? %2 AND ("
                    " (i.Source = 'AP' AND EXISTS (SELECT 1 FROM AP a WHERE a.Voucher = i.APVoucher"
                    "   AND COALESCE(a.Cancelled, 0) = 0))"
                    " OR (i.Source = 'CD' AND EXISTS (SELECT 1 FROM CDB d WHERE d.CVNo = i.APVoucher"
                    "   AND COALESCE(d.Cancelled, 0) = 0))) "
                    "ORDER BY i.InvDate DESC, i.APVoucher DESC")
                    .arg(column, vendor.isEmpty() ? QString() : QStringLiteral("AND i.VendorID = ?"));
  Params params{n};
  if (!vendor.isEmpty()) params.add(vendor);
  return c.OpenRecordset(sql, params);
}

// sp_Load_Invoice(invoice number, payee) → APVoucher, Amount, InvDate.
Recordset spLoadInvoice(Connection& c, const QVariantList& args) {
  return documentsCarrying(c, QStringLiteral("Invoice"), arg(args, 0), arg(args, 1));
}

// sp_Load_PO(purchase order, payee) → APVoucher, Amount, InvDate.
Recordset spLoadPO(Connection& c, const QVariantList& args) {
  return documentsCarrying(c, QStringLiteral("PO"), arg(args, 0), arg(args, 1));
}

// sp_Load_InvoicesByVoucher(voucher): the voucher's supplier documents in
// line order, with each line's withholding (APWTAX of the same line) and the
// tax code's description. VatRate is a percent (12), TaxRate the stored
// fraction in millionths (0.02 is 20000, the same digits as 2 % in an
// amount's ten-thousandths). A receipt's line also brings the receipt's
// location, that location's input-tax account, the receipt's purchase
// type (PurchaseType) and its summary code (SummaryCode: "RS" for a return).
Recordset spLoadInvoicesByVoucher(Connection& c, const QVariantList& args) {
  return c.OpenRecordset(
      QStringLiteral("SELECT i.SeqNo AS SeqNo, i.Invoice AS Invoice, i.RR AS RR, i.PO AS PO, i.InvDate AS InvDate, "
                     "i.Amount AS Amount, w.TaxCode AS TaxCode, t.TaxDesc AS TaxDesc, i.VatRate AS VatRate, "
                     "i.AmountVAT AS AmountVAT, w.TaxRate AS TaxRate, w.Amount AS TaxAmount, "
                     "i.AmountRR AS AmountRR, i.FGAmount AS FGAmount, i.RecordNumber AS RecordNumber, "
                     "i.FGRecordNumber AS FGRecordNumber, i.AmountDiscount AS AmountDiscount, "
                     "i.AmountDiscountRR AS AmountDiscountRR, i.SourceType AS SourceType, "
                     "i.ClassificationID AS ClassificationID, i.InvCode AS InvCode, i.CstCtr AS CstCtr, "
                     "h.LocationID AS LocationID, l.InputTaxCode AS InputTaxCode, h.PU_ID AS PurchaseType, "
                     "h.SummaryCode AS SummaryCode FROM INVOICE i LEFT JOIN APWTAX w ON w.Voucher = i.APVoucher AND w.SeqNo = i.SeqNo "
                     "LEFT JOIN WTAXCODE t ON t.TaxCode = w.TaxCode "
                     "LEFT JOIN INVENTORY.tbInvRRHeader h ON COALESCE(i.SourceType, 'IN') <> 'FA' "
                     "AND h.RecordNumber = COALESCE(i.RecordNumber, i.FGRecordNumber) "
                     "LEFT JOIN CSTCTRLOCATION l ON l.LocationID = h.LocationID "
                     "WHERE i.APVoucher = ? AND i.Source = 'AP' ORDER BY i.SeqNo"),
      Params{key(arg(args, 0)).trimmed()});
}

// A bound of a voucher range as the printing callers pass it: a printed
// number first, then an internal one.
QString internalNumber(Connection& c, const QVariant& bound) {
  const QString b = key(bound).trimmed();
  const QVariant v = c.Scalar(QStringLiteral("SELECT Voucher FROM AP2 WHERE PrintVoucher = ? AND PrintVoucher <> ''"),
                              Params{b});
  return v.isValid() ? v.toString() : b;
}

// sp_Report_APVoucher(@Type, @Voucher1, @Voucher2): the voucher print's
// rows for the vouchers from the first bound to the second (each a printed
// or an internal number), by internal number. 1: the headers; 3: the
// supplier documents; 4: the journal lines; 5: professional-fee lines
// (none for a regular voucher); 6: the invoices with their withholding.
Recordset spReportAPVoucher(Connection& c, const QVariantList& args) {
  const int type = int(intOf("sp_Report_APVoucher", arg(args, 0)));
  QString first = internalNumber(c, arg(args, 1));
  QString last = internalNumber(c, arg(args, 2).isNull() ? arg(args, 1) : arg(args, 2));
  if (QString::compare(first, last, Qt::CaseInsensitive) > 0) std::swap(first, last);
  const Params range{first, last};
  switch (type) {
    case 1:
      return c.OpenRecordset(
          QStringLiteral("SELECT a.Voucher AS Voucher, COALESCE(b.PrintVoucher, '') AS PrintVoucher, "
                         "CASE WHEN COALESCE(b.PrintVoucher, '') <> '' THEN b.PrintVoucher ELSE a.Voucher END "
                         "AS DisplayVoucher, a.VoucherDate AS VoucherDate, a.Payee AS Payee, a.VendorID AS VendorID, "
                         "v.ADDR1 AS Address1, v.ADDR2 AS Address2, v.TIN AS TIN, COALESCE(t.Terms, a.Terms) AS Terms, "
                         "a.DueDate AS DueDate, a.Particular AS Particular, a.Amount AS Amount, "
                         "a.Cancelled AS Cancelled FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher "
                         "LEFT JOIN VEND v ON v.VendorID = a.VendorID LEFT JOIN TERMS t ON t.TermsID = a.TermsID "
                         "WHERE a.Voucher BETWEEN ? AND ? ORDER BY a.Voucher"),
          range);
    case 3:
      return c.OpenRecordset(
          QStringLiteral("SELECT APVoucher AS Voucher, SeqNo, Invoice, RR, PO, InvDate, Amount FROM INVOICE "
                         "WHERE APVoucher BETWEEN ? AND ? AND Source = 'AP' AND Invoice <> 'ADVANCES' "
                         "ORDER BY APVoucher, SeqNo"),
          range);
    case 4:
      return c.OpenRecordset(
          QStringLiteral("SELECT d.Voucher AS Voucher, d.SeqNo AS SeqNo, d.Code AS Code, c.Description AS Title, "
                         "d.Dept AS Dept, d.Description AS Description, d.Debit AS Debit, d.Credit AS Credit "
                         "FROM APDT d LEFT JOIN ACCTCODE c ON c.Code = d.Code WHERE d.Voucher BETWEEN ? AND ? "
                         "ORDER BY d.Voucher, d.SeqNo"),
          range);
    case 5:
      // A fee voucher's fees, each with what the voucher takes out of it,
      // by the voucher's kind: the hospital's doctors' fees (PF) net of their
      // deductions, the receipts of a hand-entered voucher (PE) net of the
      // hospital's share and the tax, readers' fees (RF) net of the tax.
      return c.OpenRecordset(
          QStringLiteral("SELECT d.PFVoucher AS Voucher, COALESCE(v.VoucherType, 'PF') AS Kind, d.ReceiptNum AS Receipt, "
                         "d.ReceiptDate AS ReceiptDate, d.Patient AS Patient, COALESCE(d.Company, '') AS Company, "
                         "d.Amount AS Gross, COALESCE(d.BankCharge, 0) AS BankCharge, COALESCE(d.Tax, 0) AS Tax, "
                         "COALESCE(d.HandlingAmount, 0) AS Handling, COALESCE(d.HouseCase, 0) AS HouseCase, "
                         "COALESCE(d.DrShare, 0) AS Share, CASE WHEN v.VoucherType = 'PE' "
                         "THEN d.Amount - COALESCE(d.DrShare, 0) - COALESCE(d.Tax, 0) "
                         "ELSE d.Amount - COALESCE(d.BankCharge, 0) - COALESCE(d.Tax, 0) - COALESCE(d.HandlingAmount, 0) "
                         "- COALESCE(d.HouseCase, 0) END AS Net, d.RowNo AS RowNo, d.SeqNo AS SeqNo "
                         "FROM PFVoucherDetails d JOIN PFVoucher v ON v.PFVoucher = d.PFVoucher "
                         "WHERE d.PFVoucher BETWEEN ? AND ? "
                         "UNION ALL "
                         "SELECT r.Voucher, 'RF', COALESCE(r.RefNum, ''), r.ResultDate, r.Patient, '', "
                         "COALESCE(r.ReadersFee, 0), 0, COALESCE(r.Tax, 0), 0, 0, 0, "
                         "COALESCE(r.ReadersFee, 0) - COALESCE(r.Tax, 0), 0, r.SeqNo "
                         "FROM tbDailyReadersFee r JOIN PFVoucher v ON v.PFVoucher = r.Voucher AND v.VoucherType = 'RF' "
                         "WHERE r.Voucher BETWEEN ? AND ? ORDER BY 1, 4, 15"),
          Params{first, last, first, last});
    case 6:
      return c.OpenRecordset(
          QStringLiteral("SELECT i.APVoucher AS Voucher, i.SeqNo AS SeqNo, i.Invoice AS Invoice, i.Amount AS Amount, "
                         "i.AmountVAT AS AmountVAT, COALESCE(w.TaxCode, '') AS TaxCode, COALESCE(w.TaxRate, 0) AS TaxRate, "
                         "COALESCE(i.AmountDiscount, 0) AS Discount, COALESCE(w.Amount, 0) AS Withheld, "
                         "i.Amount - COALESCE(i.AmountDiscount, 0) - COALESCE(w.Amount, 0) AS Net "
                         "FROM INVOICE i LEFT JOIN APWTAX w ON w.Voucher = i.APVoucher AND w.SeqNo = i.SeqNo "
                         "WHERE i.APVoucher BETWEEN ? AND ? AND i.Source = 'AP' ORDER BY i.APVoucher, i.SeqNo"),
          range);
    default:
      refuse("sp_Report_APVoucher", QStringLiteral("Report part %1 is not known.").arg(type));
  }
}

}  // namespace

VoucherState lockVoucherHeader(Connection& c, const QString& voucher) { return lockHeader(c, voucher); }

VoucherState lockVoucher(Connection& c, const QString& voucher) {
  VoucherState s = lockHeader(c, voucher);
  if (!s.exists) return s;
  const auto paid = c.Call(QStringLiteral("sp_GetAPVPaid"), {s.voucher});
  if (!paid.Eof()) s.paid = paid.Money(QStringLiteral("amtPaid"));
  if (!s.paid.isZero()) s.payer = payingDocument(c, s.voucher);
  return s;
}

PayingDocument payingDocument(Connection& c, const QString& voucher) {
  QString v = voucher;
  while (v.endsWith(u' ')) v.chop(1);
  const QString voidedCheck = voidedCheckVoucherSql(QStringLiteral("p.CVNo"));
  const QString voidingBatch = QStringLiteral(
      "EXISTS (SELECT 1 FROM CHECKS vb WHERE vb.AdjustBook = 'JV' AND vb.Batch = p.CVNo AND vb.Cancelled = 0)");
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT CASE WHEN p.CVSeries = 'CD' AND p.CVNo LIKE 'DM%' THEN 'DM' ELSE p.CVSeries END AS Kind, "
                     "CASE WHEN p.CVSeries = 'JV' THEN COALESCE(NULLIF(MAX(j.PrintJVBatch), ''), p.CVNo) "
                     "ELSE p.CVNo END AS Shown, "
                     "CASE WHEN (p.CVSeries = 'CD' AND %2) OR (p.CVSeries = 'JV' AND %3) THEN 9 "
                     "WHEN p.CVSeries = 'CD' AND p.CVNo NOT LIKE 'DM%' THEN 0 WHEN p.CVSeries = 'CD' THEN 1 "
                     "WHEN p.CVSeries = 'JV' THEN 2 WHEN p.CVSeries = 'AR' THEN 3 ELSE 4 END AS Ord "
                     "FROM APCDB p LEFT JOIN JV2 j ON p.CVSeries = 'JV' AND j.Batch = p.CVNo "
                     "WHERE p.APVoucher = ? AND %1 GROUP BY p.CVSeries, p.CVNo HAVING SUM(p.Amount) <> 0 "
                     "ORDER BY 3, p.CVNo LIMIT 1")
          .arg(liveLinkSql(QStringLiteral("p")), voidedCheck, voidingBatch),
      Params{v});
  if (rs.Eof()) return {};
  return {rs.Text(0).trimmed(), rs.Text(1).trimmed()};
}

namespace {
// The vouchers a save has locked and checked (VoucherWriting), on this
// thread's connections.
thread_local QList<CheckedVoucher*> t_checkedVouchers;
}  // namespace

VoucherState requireChangeable(Connection& c, const char* procedure, const QString& voucher, const QString& newPeriod,
                               VoucherBook book) {
  const bool cd = book == VoucherBook::CD;
  VoucherState s;
  if (cd) {
    const QString sql = QStringLiteral("SELECT CVNo, Period, Posted, Cancelled FROM CDB WHERE CVNo = ?") +
                        (c.isPostgres() && c.TransactionLevel() > 0 ? QStringLiteral(" FOR UPDATE") : QString());
    const auto rs = c.OpenRecordset(sql, Params{voucher});
    if (!rs.Eof()) {
      s.exists = true;
      s.voucher = rs.Text(0);
      s.period = rs.Text(1).trimmed();
      s.posted = rs.Value(2).toInt() != 0;
      s.cancelled = rs.Value(3).toInt() != 0;
    }
  } else {
    s = lockHeader(c, voucher);
  }
  const QString noun = cd ? QStringLiteral("Check voucher") : QStringLiteral("Voucher");
  if (!s.exists) refuse(procedure, QStringLiteral("%1 %2 has no header.").arg(noun, quoted(voucher)));
  if (s.cancelled) refuse(procedure, QStringLiteral("%1 %2 is cancelled.").arg(noun, quoted(voucher)));
  if (s.posted) refuse(procedure, QStringLiteral("%1 %2 is posted.").arg(noun, quoted(voucher)));
  requireOpenMonths(c, QString::fromLatin1(procedure), cd ? QStringLiteral("CD") : kAP, s.period, newPeriod);
  return s;
}

CheckedVoucher* checkedVoucher(const Connection& c, VoucherBook book, const QString& voucher, const QString& period) {
  if (c.TransactionLevel() == 0) return nullptr;
  for (CheckedVoucher* k : std::as_const(t_checkedVouchers))
    if (k->c == &c && k->book == book && k->voucher == voucher &&
        (period.trimmed().isEmpty() || k->periods.contains(period.trimmed())))
      return k;
  return nullptr;
}

VoucherWriting::VoucherWriting(Connection& c, const QString& voucher, const QString& period, VoucherBook book) {
  const bool cd = book == VoucherBook::CD;
  const char* name = cd ? "CheckVoucherWriting" : "VoucherWriting";
  if (c.TransactionLevel() == 0)
    refuse(name, cd ? QStringLiteral("A check voucher is written inside a transaction.")
                    : QStringLiteral("A voucher is written inside a transaction."));
  const QString v = cd ? voucher.trimmed() : key(voucher);
  const VoucherState s = requireChangeable(c, name, v, period.trimmed(), book);
  auto* k = new CheckedVoucher{&c, book, v, {s.period.trimmed()}, {}};
  if (!period.trimmed().isEmpty() && !k->periods.contains(period.trimmed())) k->periods << period.trimmed();
  t_checkedVouchers.append(k);
}

VoucherWriting::VoucherWriting(Connection& c, const QString& voucher, const QString& period, HeaderWritten) {
  if (c.TransactionLevel() == 0)
    refuse("VoucherWriting", QStringLiteral("A voucher is written inside a transaction."));
  t_checkedVouchers.append(new CheckedVoucher{&c, VoucherBook::AP, key(voucher), {period.trimmed()}, {}});
}

VoucherWriting::~VoucherWriting() { delete t_checkedVouchers.takeLast(); }

void registerPayablesProcedures() {
  db::ProcedureRegistry::add(QStringLiteral("sp_Update_AP"), spUpdateAP,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_AP2"), spInsertAP2,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_APDT"), spInsertAPDT,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_Invoice"), spInsertInvoice,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Insert_APWTax_Ver2"), spInsertAPWTaxVer2,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_APDT"), spInsertAPDTMany);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_Invoice"), spInsertInvoiceMany);
  db::ProcedureRegistry::addManyRows(QStringLiteral("sp_Insert_APWTax_Ver2"), spInsertAPWTaxVer2Many);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_Invoice"), spLoadInvoice,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_PO"), spLoadPO,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Load_InvoicesByVoucher"), spLoadInvoicesByVoucher,
                             db::CallAtomicity::RefusesBeforeWriting);
  db::ProcedureRegistry::add(QStringLiteral("sp_Report_APVoucher"), spReportAPVoucher,
                             db::CallAtomicity::RefusesBeforeWriting);
}

}  // namespace orv::database
