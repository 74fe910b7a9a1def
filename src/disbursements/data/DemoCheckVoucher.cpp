// The demo's pending check voucher: the month's maintenance of the medical
// equipment, paid directly to the service company by a BDO check, 2 %
// withheld. Written through the check voucher procedures, as a save does.
#include "disbursements/data/DisbursementsData.h"
#include "platform/runtime/DateText.h"

namespace orv::database::demo {

void fillCheckVoucher(db::Connection& c, const QDate& today) {
  const QString cv = QStringLiteral("0000004");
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
