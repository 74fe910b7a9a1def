#include "app/clsBirSettings.h"

#include "app/module1.h"
#include "platform/runtime/AppError.h"

namespace orv::app {

clsBirSettings::clsBirSettings() {
  try {
    Load();
  }
  ORV_CATCH_RETHROW("clsBirSettings", "Class_Initialize")
}

void clsBirSettings::Load() {
  try {
    const auto rs = DBConnection().OpenRecordset(QStringLiteral("SELECT TIN FROM tbBIRRegistration ORDER BY RegID"));
    if (rs.Eof()) return;
    const QString tin = rs.Text(QStringLiteral("TIN"));
    TIN_ = TinDigits(tin).left(9);
    BranchCode_ = BranchCodeOf(tin);
  }
  ORV_CATCH_RETHROW("clsBirSettings", "Load")
}

// The digits alone: the number names the 1601E file, so nothing else of
// what was typed (dashes, spaces, a slash) may reach a file name.
QString clsBirSettings::TinDigits(const QString& tin) {
  QString digits;
  for (const QChar ch : tin)
    if (ch >= u'0' && ch <= u'9') digits += ch;
  return digits;
}

// A number of nine characters or fewer names no branch: the head office's
// "000", not the number's own last digits.
QString clsBirSettings::BranchCodeOf(const QString& tin) {
  const QString digits = TinDigits(tin);
  if (digits.isEmpty()) return QString();
  return digits.size() <= 9 ? QStringLiteral("000") : digits.right(3);
}

QString ShownTin(const QString& stored) {
  return clsBirSettings::TinDigits(stored).trimmed().isEmpty() ? QString() : FormatTin(stored);
}

QString StoredTin(const QString& typed) {
  QString t = ATrim(typed);
  while (t.startsWith(u'-')) t.remove(0, 1);
  while (t.endsWith(u'-')) t.chop(1);
  return ATrim(t);
}

}  // namespace orv::app
