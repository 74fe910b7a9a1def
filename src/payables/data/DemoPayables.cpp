// The demo's payables vouchers, written as the voucher entry's save writes
// them (the same procedures, numbers drawn the same way, in the same order):
//   - LUZON PHARMA (S0001), this month: two invoices with VAT and 1 %
//     withholding, 10,000.00 of its advance CV-0001 applied. Open: a clerk
//     can reopen and change it.
//   - METRO MEDICAL (S0002), this month: one invoice; posted, so it can no
//     longer be reopened.
//   - METRO MEDICAL (S0002), last month: one invoice, posted, paid by part
//     of the payment on account CV-0003; the rest of that payment is a
//     credit still to apply.
//   - VISAYAS IMAGING (S0004), last month: X-ray films, posted and unpaid,
//     so that "Adjust APVoucher" has a voucher to reverse.
#include "payables/data/PayablesData.h"
#include "payables/data/VoucherBalances.h"
#include "database/Numbering.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {
namespace {

constexpr const char* kAdvancesAccount = "1040";
constexpr const char* kPayablesAccount = "2010";
constexpr const char* kWithholdingAccount = "2031";
constexpr const char* kClerk = kDemoClerkEmployee;

Currency pesos(qint64 whole) { return Currency::fromUnits(whole); }

struct InvoiceLine {
  const char* invoice;
  qint64 amount;    // VAT included
  int vatPercent;
  qint64 vat;       // rounded per line
  const char* atc;
  int whtPercent;
  qint64 withheld;  // of the amount less the VAT
};

struct AccountLine {
  const char* code;
  qint64 debit;
  qint64 credit;
};

struct Advance {
  const char* cvNo;
  const char* printed;
  qint64 amount;
};

struct DemoVoucher {
  const char* vendor;
  int dayOfMonth;   // of this month; negative: days before this month
  int apType;
  int termsID;
  const char* particular;
  QList<InvoiceLine> invoices;
  QList<AccountLine> accounts;  // without the tax and payables lines
  QList<Advance> advances;
};

QVariant money(Currency c) { return QVariant::fromValue(c); }

QString fraction(int percent) { return QStringLiteral("0.%1").arg(percent * 10000, 6, 10, QLatin1Char('0')); }

QString title(db::Connection& c, const QString& code) {
  return c.Scalar(QStringLiteral("SELECT Description FROM ACCTCODE WHERE Code = ?"), db::Params{code}).toString().trimmed();
}

// Saves one voucher; answers its number.
QString save(db::Connection& c, const DemoVoucher& v, const QDate& date) {
  const QString period = dates::period(date);
  const QString vendor = latin(v.vendor);
  lockCounters(c);
  const QString voucher = nextVoucherUnderPrefix(c, period);
  const auto payee = c.OpenRecordset(QStringLiteral("SELECT Company FROM VEND WHERE VendorID = ?"), db::Params{vendor});
  const int days = c.Scalar(QStringLiteral("SELECT NoDays FROM TERMS WHERE TermsID = ?"), db::Params{v.termsID}).toInt();

  Currency withheld, advances, net;
  for (const auto& i : v.invoices) {
    withheld += pesos(i.withheld);
    net += pesos(i.amount) - pesos(i.withheld);
  }
  for (const auto& a : v.advances) advances += pesos(a.amount);
  const Currency amount = net - advances;

  c.Call(QStringLiteral("sp_Update_AP"),
         {vendor, voucher, date, v.termsID, date.addDays(days), latin(v.particular), money(amount),
          payee.Text(QStringLiteral("Company")).trimmed(), period, latin(kClerk), 1, v.apType, 0,
          latin(kPayablesAccount), 0, QString(), QVariant(), date.startOfDay()});
  c.Call(QStringLiteral("sp_Insert_AP2"), {voucher, voucher, QString(), date.toString(QStringLiteral("yyyy")),
                                           date.toString(QStringLiteral("MM")), voucher});

  // The account lines, the tax line, the payables line last.
  qint16 seq = 0;
  auto line = [&](const QString& code, Currency debit, Currency credit) {
    c.Call(QStringLiteral("sp_Insert_APDT"),
           {voucher, QString(), title(c, code), money(debit), money(credit), period, int(++seq), code, QString()});
  };
  for (const auto& a : v.accounts) line(latin(a.code), pesos(a.debit), pesos(a.credit));
  if (!withheld.isZero()) line(latin(kWithholdingAccount), Currency(), withheld);
  line(latin(kPayablesAccount), Currency(), amount);

  // The invoice grid: the advance rows first, then the supplier documents,
  // each with its withholding row.
  int row = 0;
  auto document = [&](const QString& invoice, const QString& rr, const QDate& invDate, Currency gross, Currency vat,
                      int vatPercent, const QString& atc, int whtPercent, Currency tax) {
    ++row;
    c.Call(QStringLiteral("sp_Insert_Invoice"),
           {voucher, vendor, invoice, QString(), rr, invDate.isValid() ? QVariant(invDate) : QVariant(), money(gross),
            period, row, QStringLiteral("AP"), QVariant(), money(Currency()), QVariant(), money(Currency()), money(vat),
            money(Currency()), money(Currency()), QStringLiteral("IN"), double(vatPercent), QString(), QString(),
            QString()});
    c.Call(QStringLiteral("sp_Insert_APWTax_Ver2"),
           {voucher, atc, money(gross), fraction(whtPercent), money(tax), QVariant(), QVariant(), row});
  };
  for (const auto& a : v.advances)
    document(QStringLiteral("ADVANCES"), latin(a.printed), QDate(), -pesos(a.amount), Currency(), 0, QString(), 0,
             Currency());
  for (const auto& i : v.invoices)
    document(latin(i.invoice), QString(), date, pesos(i.amount), pesos(i.vat), i.vatPercent, latin(i.atc),
             i.whtPercent, pesos(i.withheld));
  int k = 0;
  for (const auto& a : v.advances)
    c.Call(QStringLiteral("sp_Insert_Advances"),
           {latin(a.cvNo), voucher, money(pesos(a.amount)), ++k, latin(kAdvancesAccount)});

  advanceDemoVoucherCounters(c, voucher, period);
  return voucher;
}

}  // namespace

void advanceDemoVoucherCounters(db::Connection& c, const QString& voucher, const QString& period) {
  const qint64 n = voucher.toLongLong();
  c.Execute(QStringLiteral("UPDATE SYS SET Voucher = ? WHERE SysID = 1 AND COALESCE(%1, 0) < ?")
                .arg(numberSql(QStringLiteral("Voucher"))),
            db::Params{voucher, n});
  c.Execute(QStringLiteral("UPDATE PERIODS SET APVoucher = ? WHERE Period = ? AND COALESCE(APVoucher, 0) < ?"),
            db::Params{n, period, n});
}

void fillPayables(db::Connection& c, const QDate& today) {
  c.Execute(QStringLiteral("INSERT INTO PARAMETERS (Code, ParamValue, Client) SELECT 'ADVANCESTOSUPPLIERCODE', ?, ''"
                           " WHERE NOT EXISTS (SELECT 1 FROM PARAMETERS WHERE Code = 'ADVANCESTOSUPPLIERCODE')"),
            db::Params{latin(kAdvancesAccount)});
  const QDate monthStart(today.year(), today.month(), 1);
  auto dated = [&](int day) { return day > 0 ? monthStart.addDays(day - 1) : monthStart.addDays(day); };

  const DemoVoucher lastMonth{"S0002", -10, 2, 3, "Medical supplies, DR 5388",
                              {{"DR-5388", 5600, 12, 600, "WC158", 1, 50}},
                              {{"1051", 5000, 0}, {"1060", 600, 0}},
                              {}};
  const DemoVoucher open{"S0001", 2, 1, 3, "Medicines, SI 24117 and SI 24132, less advance CV-0001",
                         {{"SI-24117", 33600, 12, 3600, "WC158", 1, 300}, {"SI-24132", 8960, 12, 960, "WC158", 1, 80}},
                         {{"1050", 38000, 0}, {"1060", 4560, 0}, {kAdvancesAccount, 0, 10000}},
                         {{"000001", "CV-0001", 10000}}};
  const DemoVoucher posted{"S0002", 5, 2, 3, "Medical supplies, DR 5521",
                           {{"DR-5521", 11200, 12, 1200, "WC158", 1, 100}},
                           {{"1051", 10000, 0}, {"1060", 1200, 0}},
                           {}};
  const DemoVoucher films{"S0004", -6, 4, 3, "X-ray films, SI 7731",
                          {{"SI-7731", 4480, 12, 480, "WC158", 1, 40}},
                          {{"1053", 4000, 0}, {"1060", 480, 0}},
                          {}};
  const QDate lastMonthDate = dated(lastMonth.dayOfMonth);
  const QString paid = save(c, lastMonth, lastMonthDate);
  const QDate filmsDate = dated(films.dayOfMonth);
  const QString unpaid = save(c, films, filmsDate);
  save(c, open, dated(open.dayOfMonth));
  const QDate postedDate = dated(posted.dayOfMonth);
  const QString postedVoucher = save(c, posted, postedDate);
  // Last month's vouchers were posted before that month was closed.
  for (const auto& [voucher, date] : {std::pair{postedVoucher, postedDate}, std::pair{paid, lastMonthDate},
                                      std::pair{unpaid, filmsDate}})
    c.Execute(QStringLiteral("UPDATE AP SET Posted = 1, PostedBy = ?, PostedDate = ? WHERE Voucher = ?"),
              db::Params{latin(kClerk), date.startOfDay(), voucher});
  // The payment on account CV-0003 pays last month's voucher; the rest stays
  // a credit to apply.
  c.Execute(QStringLiteral("INSERT INTO APCDB (CVNo, CVSeries, APVoucher, Amount, SeqNo) VALUES (?, 'CD', ?, ?, 1)"),
            db::Params{QStringLiteral("000003"), paid, db::Params::money(pesos(5550))});
  refreshAllCDOpenAmounts(c);
}

}  // namespace orv::database::demo
