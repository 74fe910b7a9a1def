// The registration of the data of the doctors' and readers' fees.
#include "hospital/fees/data/FeesData.h"

#include <QRegularExpression>

#include "database/InUse.h"

namespace orv::database {

// The argument's type picks the path: doubles are scaled and rounded, integers multiplied, and
// anything else is parsed as text. Text digits past the sixth decimal are dropped, not rounded.
qint64 feeRateArg(const char* procedure, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return 0;
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    return qRound64(v.toDouble() * 1000000.0);
  // An integer is a whole fraction, not a percent: 1 becomes 1000000, that is 100%.
  if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return v.toLongLong() * 1000000;
  const QString text = v.toString().trimmed();
  if (text.isEmpty()) return 0;
  // Either side of the point may be missing, so "5." and ".5" pass; a lone sign or point also
  // matches, hence the check for two empty groups below.
  static const QRegularExpression number(QStringLiteral("^([-+]?)(\\d*)(?:\\.(\\d{0,6})\\d*)?$"));
  const auto m = number.match(text);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
    refuse(procedure, QStringLiteral("The rate %1 is not a number.").arg(quoted(text)));
  // Padding on the right gives the decimals their place value: "0.035" captures "035", padded to
  // "035000", and yields 35000.
  const qint64 n = m.captured(2).toLongLong() * 1000000 + m.captured(3).leftJustified(6, u'0').toLongLong();
  return m.captured(1) == QLatin1String("-") ? -n : n;
}

// The sign is written apart because the whole part alone would lose it: -35000 divides to 0, yet
// must read "-0.035000".
QString feeRateText(qint64 m) {
  const qint64 a = m < 0 ? -m : m;
  return QStringLiteral("%1%2.%3")
      .arg(m < 0 ? QStringLiteral("-") : QString())
      .arg(a / 1000000)
      .arg(a % 1000000, 6, 10, QLatin1Char('0'));
}

QString feeKindRefusal(const QString& voucher, const QString& kind) {
  if (kind == kFeeKindRF) return QStringLiteral("Voucher %1 is not a readers' fee voucher.").arg(voucher.trimmed());
  if (kind == kFeeKindPE)
    return QStringLiteral("Voucher %1 is not a hand-entered professional-fee voucher.").arg(voucher.trimmed());
  // Any kind other than the two above gets this text.
  return QStringLiteral("Voucher %1 is not a professional-fee voucher.").arg(voucher.trimmed());
}

}  // namespace orv::database

namespace orv::data {

void register_hospital_fees() {
  database::registerFeeRetrievalProcedures();
  database::registerFeeVoucherProcedures();
  database::registerReadersFeeProcedures();
  database::registerDoctorProcedures();
  database::registerFeeVoucherChecks();
  schema::Contribution steps{QStringLiteral("hospital/fees"), 2000, 2099, {}};
  schema::detail::appendFeeSteps(steps.steps);
  schema::addSteps(std::move(steps));
  // After the payables vouchers, whose chart, payees and doctors it uses,
  // and the hospital upload's days (its revenue code "MD" stands).
  database::demo::addFill(122, database::demo::fillFees);
  // Runs after fillFees, since it totals the BILLING.tbDoctorsFee rows inserted there, along with
  // the hand-entered vouchers' receipts.
  database::demo::addFill(124, database::demo::fillFeeAccruals);
  database::UseList::contribute(QStringLiteral("account"), {{"Professional-fee expense lines", "PFVoucherExpense", "Acct"}});
  database::UseList::contribute(QStringLiteral("cost center"),
                                {{"Professional-fee expense lines", "PFVoucherExpense", "Dept"}});
}

}  // namespace orv::data
