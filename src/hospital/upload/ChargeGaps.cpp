/*
 * Counts the charges of a day that the check procedure reports, by kind of gap, and words the
 * counts as one sentence for the user.
 */
#include "hospital/upload/ChargeGaps.h"

#include <QStringList>


namespace orv::hospital::upload {

ChargeGaps chargeGaps(db::Connection& c, const QDate& day) {
  ChargeGaps g;
  // The conditional yields the counter itself, so ++ raises one of the two. Only an exact "N" is a
  // missing net amount; gaps "N", "N" and "" give 2 and 1.
  for (db::Recordset rs = c.Call(QStringLiteral("sp_CheckUpload_Charges"), {day}); !rs.Eof(); rs.MoveNext())
    ++(rs.Text(QStringLiteral("Gap")) == QLatin1String("N") ? g.withoutNet : g.patientNotOnFile);
  return g;
}

// A zero count adds nothing, and with both zero the result is empty, without a lone full stop. Two
// parts are joined by "; ".
QString chargeGapsMessage(const ChargeGaps& g) {
  QStringList parts;
  if (g.withoutNet == 1) parts << QStringLiteral("1 charge has no net amount and is left out");
  else if (g.withoutNet > 1) parts << QStringLiteral("%1 charges have no net amount and are left out").arg(g.withoutNet);
  if (g.patientNotOnFile == 1) parts << QStringLiteral("1 charge of a patient not on file is booked as in-patient");
  else if (g.patientNotOnFile > 1)
    parts << QStringLiteral("%1 charges of patients not on file are booked as in-patient").arg(g.patientNotOnFile);
  return parts.isEmpty() ? QString() : parts.join(QStringLiteral("; ")) + u'.';
}

}  // namespace orv::hospital::upload
