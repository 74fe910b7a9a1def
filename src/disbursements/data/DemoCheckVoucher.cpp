// The demo's check vouchers of the month: the pending one, the month's
// maintenance of the medical equipment, paid directly to the service company
// by a BDO check, 2 % withheld; and a posted one, office supplies bought from
// the supplier S0005, 1 % withheld, under a typed number (so that the next
// drawn number stays the one after the pending voucher). Written through
// the check voucher procedures, as a save does.
#include "disbursements/data/DisbursementsData.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

namespace {

// The posted voucher: 5,600.00 of office supplies (600.00 VAT), 50.00
// withheld on the 5,000.00 net of VAT, paid 5,550.00 by BDO check 104505.
void fillPostedCheckVoucher(db::Connection& c, const QDate& today) {
  const QString cv = QStringLiteral("M000001");
  const QString payee = QStringLiteral("RIZAL OFFICE SUPPLIES TRADING");
  const QDate date(today.year(), today.month(), std::min(today.day(), 5));
  const QString period = dates::period(date);
  const auto money = [](const char* text) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(text))); };
  c.Call(QStringLiteral("sp_Insert_CDB"), {QStringLiteral("S0005"), cv, date,
                                           QStringLiteral("Office supplies for the admitting and billing sections"),
                                           money("5550.00"), payee, period, QStringLiteral("E0002"), 1, QVariant(), 0});
  c.Call(QStringLiteral("sp_Insert_CDB2"), {cv, QString(), QString(), QString::number(date.year()),
                                            date.toString(QStringLiteral("MM")), QString()});
  const struct {
    const char *code, *dept, *description, *debit, *credit;
  } lines[] = {
      {"6310", "ADM", "Office supplies", "5600.00", "0"},
      {"2031", "", "Withholding tax payable", "0", "50.00"},
      {"1021", "", "BDO - Current Account", "0", "5550.00"},
  };
  int seq = 0;
  for (const auto& l : lines)
    c.Call(QStringLiteral("sp_Insert_CDBDT"),
           {cv, QString(), QString::fromLatin1(l.description), money(l.debit), money(l.credit), period, ++seq,
            QString::fromLatin1(l.code), *l.dept ? QVariant(QString::fromLatin1(l.dept)) : QVariant(), QVariant()});
  c.Call(QStringLiteral("sp_Insert_Checks"), {cv, QStringLiteral("1021"), QStringLiteral("104505"), date, payee,
                                              money("5550.00"), period, date, 1, 0, QStringLiteral("E0002")});
  c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
                           "VALUES (?, 1, ?, ?, ?, 'S0005', 'WC158', ?, ?)"),
            db::Params{cv, money("5600.00"), money("1"), money("50.00"), money("12"), money("600.00")});
  // Posted the next morning by the clerk; the header alone carries the flag.
  c.Execute(QStringLiteral("UPDATE CDB SET Posted = 1, PostedBy = 'E0002', PostedDate = ? WHERE CVNo = ?"),
            db::Params{QDateTime(date.addDays(1), QTime(9, 0)), cv});
}

}  // namespace

void fillCheckVoucher(db::Connection& c, const QDate& today) {
  fillPostedCheckVoucher(c, today);
  const QString cv = QStringLiteral("000004");
  const QString payee = QStringLiteral("ALLIED BIOMEDICAL ENGINEERING SERVICES");
  const QDate date(today.year(), today.month(), std::min(today.day(), 12));
  const QString period = dates::period(date);
  const auto money = [](const char* text) { return QVariant::fromValue(Currency::parse(QString::fromLatin1(text))); };
  c.Call(QStringLiteral("sp_Insert_CDB"), {QStringLiteral("S0006"), cv, date,
                                           QStringLiteral("Preventive maintenance of medical equipment"),
                                           money("11000.00"), payee, period, QStringLiteral("E0002"), 1, QVariant(), 0});
  c.Call(QStringLiteral("sp_Insert_CDB2"), {cv, QStringLiteral("CV-0004"), QString(), QString::number(date.year()),
                                            date.toString(QStringLiteral("MM")), QStringLiteral("0004")});
  const struct {
    const char *code, *dept, *description, *debit, *credit;
  } lines[] = {
      {"6150", "ADM", "Preventive maintenance, medical equipment", "11200.00", "0"},
      {"2031", "", "Withholding tax payable", "0", "200.00"},
      {"1021", "", "BDO - Current Account", "0", "11000.00"},
  };
  int seq = 0;
  for (const auto& l : lines)
    c.Call(QStringLiteral("sp_Insert_CDBDT"),
           {cv, QString(), QString::fromLatin1(l.description), money(l.debit), money(l.credit), period, ++seq,
            QString::fromLatin1(l.code), *l.dept ? QVariant(QString::fromLatin1(l.dept)) : QVariant(), QVariant()});
  c.Call(QStringLiteral("sp_Insert_Checks"), {cv, QStringLiteral("1021"), QStringLiteral("104504"), date, payee,
                                              money("11000.00"), period, date, 1, 0, QStringLiteral("E0002")});
  c.Execute(QStringLiteral("INSERT INTO WTAX (CVNO, ROWID, GROSS, RATE, WHELD, VENDORID, TaxCODE, VATRATE, VAT) "
                           "VALUES (?, 1, ?, ?, ?, 'S0006', 'WC160', ?, ?)"),
            db::Params{cv, money("11200.00"), money("2"), money("200.00"), money("12"), money("1200.00")});
}

}  // namespace orv::database::demo
