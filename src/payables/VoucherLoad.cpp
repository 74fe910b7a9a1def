// Reading a stored voucher back, and the codes a voucher names.
#include "app/modLookups.h"
#include "app/modStatements.h"
#include "app/module1.h"
#include "masters/accounts/clsAccount.h"
#include "masters/accounts/clsCostCenter.h"
#include "masters/payees/clsTaxCode.h"
#include "masters/payees/clsVendor.h"
#include "payables/VoucherSave.h"
#include "platform/db/Bulk.h"
#include "platform/runtime/DateText.h"

namespace orv::payables {

namespace {

// Reads Null as zero. Where Null must stay distinct from zero, as with the rates of an invoice
// line, the caller tests for it instead.
Currency moneyOrZero(const db::Recordset& r, const QString& column) {
  return r.IsNull(column) ? Currency() : r.Money(column);
}

// The entry date as the save takes it back: none when Null.
QDate enteredDate(const db::Recordset& rs) {
  const QVariant entered = rs.Value(QStringLiteral("TransDate"));
  if (entered.isNull()) return {};
  // A value that does not convert to a date and time gives an empty text here; the column's own
  // text is then parsed instead.
  QString text = entered.toDateTime().toString(Qt::ISODate);
  if (text.isEmpty()) text = rs.Text(QStringLiteral("TransDate"));
  return dates::parseDate(text);
}

// Fills the editable entry and the state used for refusals from the same row, so both describe the
// same version. The paid amount and the paying document are not in this row; loadVoucher adds
// them.
void readVoucherHeader(const db::Recordset& rs, LoadedVoucher& out) {
  VoucherEntry& e = out.entry;
  e.voucher = rs.Text(QStringLiteral("Voucher"));
  // The save compares this number with the locked voucher's and refuses when they differ, so it
  // must come from the same read as the data.
  e.rowVersion = rs.Value(QStringLiteral("RowVersion")).toLongLong();
  // The printed number and its year, month and series come from AP2 through a left join, so they
  // are Null for a voucher without a row there.
  e.printed = rs.Text(QStringLiteral("PrintVoucher"));
  e.year = rs.Text(QStringLiteral("APYear"));
  e.month = rs.Text(QStringLiteral("APMonth"));
  e.series = rs.Text(QStringLiteral("APSeries"));
  if (!rs.IsNull(QStringLiteral("VoucherDate"))) e.voucherDate = rs.Date(QStringLiteral("VoucherDate"));
  e.vendorID = rs.Text(QStringLiteral("VendorID"));
  e.payee = rs.Text(QStringLiteral("Payee"));
  e.particular = rs.Text(QStringLiteral("Particular"));
  e.amount = moneyOrZero(rs, QStringLiteral("Amount"));
  e.terms = qint16(rs.Value(QStringLiteral("TermsID")).toInt());
  if (!rs.IsNull(QStringLiteral("DueDate"))) e.dueDate = rs.Date(QStringLiteral("DueDate"));
  e.apType = qint16(rs.Value(QStringLiteral("APType")).toInt());
  e.transDate = enteredDate(rs);
  e.userCode = rs.Text(QStringLiteral("Encoder"));
  e.account = rs.Text(QStringLiteral("Acct"));
  // Must be settled before the journal is read, because readVoucherJournal recognises the payables
  // line by this account.
  if (e.account.isEmpty()) e.account = app::APAcct;

  database::VoucherState& s = out.state;
  s.exists = true;
  s.voucher = e.voucher;
  s.period = rs.Text(QStringLiteral("Period"));
  // Null converts to 0 and so reads as false.
  auto flag = [&](const char* column) { return rs.Value(QString::fromLatin1(column)).toInt() != 0; };
  s.cancelled = flag("Cancelled");
  s.posted = flag("Posted");
  s.fromRR = flag("FromRR");
  s.others = flag("Others");
  s.rowVersion = e.rowVersion;
  // Put in the form that editRefusal compares with, which trims and upper-cases the kind it is
  // given.
  s.feeKind = rs.Text(QStringLiteral("FeeKind")).trimmed().toUpper();
}

// Splits the stored journal into the payables line and the other lines. It needs the voucher
// number and account that readVoucherHeader has set.
void readVoucherJournal(db::Connection& c, LoadedVoucher& out) {
  VoucherEntry& e = out.entry;
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT Code, Dept, Description, Debit, Credit FROM APDT WHERE Voucher = ? ORDER BY SeqNo"),
      db::Params{e.voucher.trimmed()});
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    VoucherAccountLine l;
    l.code = r.Text(QStringLiteral("Code"));
    l.dept = r.Text(QStringLiteral("Dept"));
    l.description = r.Text(QStringLiteral("Description"));
    l.debit = r.Money(QStringLiteral("Debit"));
    l.credit = r.Money(QStringLiteral("Credit"));
    if (l.code.trimmed().compare(e.account.trimmed(), Qt::CaseInsensitive) == 0) {
      out.hasPayablesLine = true;
      e.accountDescription = l.description;
      e.payablesDebit = l.debit;
      e.payablesCredit = l.credit;
      // Keeps the payables line out of the entry's lines. For a voucher not built from receipts,
      // writeVoucherLines appends that line itself from the payables fields, so leaving it in the
      // list would write it twice.
      continue;
    }
    e.lines << l;
  }
}

void readVoucherInvoices(db::Connection& c, VoucherEntry& e) {
  const auto rs = c.Call(QStringLiteral("sp_Load_InvoicesByVoucher"), {e.voucher});
  for (auto r = rs; !r.Eof(); r.MoveNext()) {
    VoucherInvoiceLine l;
    l.seqNo = qint16(r.Value(QStringLiteral("SeqNo")).toInt());
    l.invoice = r.Text(QStringLiteral("Invoice"));
    l.rr = r.Text(QStringLiteral("RR"));
    l.po = r.Text(QStringLiteral("PO"));
    if (!r.IsNull(QStringLiteral("InvDate"))) l.invDate = r.Date(QStringLiteral("InvDate"));
    l.taxCode = r.Text(QStringLiteral("TaxCode"));
    l.taxDescription = r.Text(QStringLiteral("TaxDesc"));
    l.amount = moneyOrZero(r, QStringLiteral("Amount"));
    l.amountVAT = moneyOrZero(r, QStringLiteral("AmountVAT"));
    // Both rates stay unset when the column is Null, which keeps "no rate" apart from a rate of
    // zero. For the tax rate below, a stored 20000 millionths is the fraction 0.02 and, taken as
    // raw ten-thousandths, 2.0000 percent.
    if (!r.IsNull(QStringLiteral("VatRate"))) l.vatRate = r.Money(QStringLiteral("VatRate"));
    // The stored fraction in millionths reads as the percent in ten-thousandths.
    if (!r.IsNull(QStringLiteral("TaxRate"))) l.taxRate = Currency::fromRaw(r.Value(QStringLiteral("TaxRate")).toLongLong());
    l.withheld = moneyOrZero(r, QStringLiteral("TaxAmount"));
    e.invoices << l;
  }
}

}  // namespace

// Finds the voucher by its printed number or by its own number and answers none when there is no
// such row. The header comes first, because the later reads use the voucher number and account it
// supplies.
std::optional<LoadedVoucher> loadVoucher(db::Connection& c, const QString& number, bool byPrinted) {
  // One transaction: one consistent picture of the voucher.
  db::Transaction read(c);
  // The left join lets a voucher without a printed number still be found by its own number; a
  // search by printed number needs the AP2 row.
  const auto rs = c.OpenRecordset(
      QStringLiteral("SELECT a.*, b.PrintVoucher AS PrintVoucher, b.APYear AS APYear, b.APMonth AS APMonth, "
                     "b.APSeries AS APSeries, (SELECT COALESCE(f.VoucherType, '') FROM PFVoucher f "
                     "WHERE f.PFVoucher = a.Voucher) AS FeeKind FROM AP a LEFT JOIN AP2 b ON b.Voucher = a.Voucher "
                     "WHERE ") +
          (byPrinted ? QStringLiteral("b.PrintVoucher = ?") : QStringLiteral("a.Voucher = ?")),
      db::Params{number});
  if (rs.Eof()) return std::nullopt;
  LoadedVoucher out;
  readVoucherHeader(rs, out);
  // Removes trailing blanks only, so leading blanks stay part of the number in the two payment
  // look-ups.
  QString v = out.entry.voucher;
  while (v.endsWith(u' ')) v.chop(1);
  const auto paid = c.Call(QStringLiteral("sp_GetAPVPaid"), {v});
  if (!paid.Eof()) out.state.paid = moneyOrZero(paid, QStringLiteral("amtPaid"));
  // The paying document is looked up only when something is paid; editRefusal needs it to word why
  // the voucher can no longer be edited.
  if (!out.state.paid.isZero()) out.state.payer = database::payingDocument(c, v);
  readVoucherJournal(c, out);
  readVoucherInvoices(c, out.entry);
  QList<app::clsDocumentAmount> advances;
  app::LoadAdvances(out.entry.voucher, advances, c);
  // Set even when the list is empty. An entry with its advances set makes the save delete the
  // stored ones and write this list, while an unset one leaves them alone.
  out.entry.advances = advances;
  read.rollback();  // nothing written: no commit to flush to disk
  return out;
}

// A voucher of many lines names few codes, and every look-up outside a
// transaction is a transaction of its own (on SQLite a commit flushed to
// disk): one read for them all.
CodesOnFile readCodes(const CodesToRead& q) {
  // Codes on file are collected under the spelling they were asked for; a code that is not found
  // is simply absent from the results.
  CodesOnFile found;
  db::Transaction t(app::DBConnection());
  if (!q.vendorID.isEmpty()) {
    masters::clsVendor vendor;
    vendor.Search(q.vendorID);
    found.vendorFound = vendor.Found();
  }
  masters::clsAccount account;
  QStringList accounts;
  for (const QString& code : q.accounts) {
    if (code.isEmpty()) continue;
    // Collected before the search, so the tax account test below also covers codes that are not in
    // the account file.
    accounts << code;
    account.Search(code, QStringLiteral("ALL"));
    if (account.Found()) {
      found.subsidiary.insert(code, account.Subsidiary());
      found.accountTitles.insert(code, account.AccountTitle());
    }
  }
  // The tax accounts among them (app::IsTaxAccount's rule), read at once.
  db::Connection& c = app::DBConnection();
  // With no accounts, or no GLCODE column in the table, the query is skipped and the set stays
  // empty. The default withholding account is then the only one that can count as a tax account.
  const QSet<QString> taxAccounts =
      accounts.isEmpty() || !app::ColumnExists(c, QStringLiteral("WTAXCODE"), QStringLiteral("GLCODE"))
          ? QSet<QString>()
          : db::existingValues(c, QStringLiteral("WTAXCODE"), QStringLiteral("GLCODE"), accounts);
  // An account counts as a tax account when it is the default withholding account or the GL
  // account of some tax code.
  for (const QString& code : std::as_const(accounts))
    if (code == app::WTax || taxAccounts.contains(code)) found.taxAccounts.insert(code);
  masters::clsCostCenter centre;
  for (const QString& code : q.centres) {
    if (code.isEmpty()) continue;
    centre.Search(code);
    if (centre.Found()) found.centres.insert(code);
  }
  masters::clsTaxCode tax;
  for (const QString& code : q.taxCodes) {
    // Done before the blank test on purpose: the blank code gets an entry too, so a line without a
    // tax code can look up its account the same way. The set of tax codes below takes only codes
    // that are on file.
    found.taxCodeAccounts.insert(code, app::GetGLCodeByTaxCode(code));
    if (code.isEmpty()) continue;
    tax.Search(code);
    if (tax.Found()) found.taxCodes.insert(code);
  }
  t.rollback();  // nothing written: no commit to flush to disk
  return found;
}

}  // namespace orv::payables
