/*
 * Fills the parameter fields by expanding the header's lists twice: in LoadParameters to set the
 * defaults, and in apply to find the field a row's code names. The defaults must come before the
 * rows, and the fallbacks after them, since each stage builds on what the one before left. Saving
 * goes to the database alone and leaves the loaded fields as they are.
 */
#include "app/clsParameters.h"

#include <limits>

#include "app/module1.h"

namespace orv::app {
namespace {

enum Mode { Reset, Kept, NonEmpty };

bool matches(const QString& code, const char* known) {
  return code.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

qint16 number(const QString& value) {
  // Rounds first, then divides the raw units by the scale to get a whole number: 2.6 becomes 3,
  // while 0.4 becomes 0 and is then read as 1.
  const qint64 n = Value(value).rounded(0).raw() / Currency::kScale;
  if (n == 0) return 1;
  // Clamped before the cast, which would otherwise wrap: 40000 gives 32767, not -25536.
  return qint16(std::clamp<qint64>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

}  // namespace

clsParameters& Parameters() {
  // Never deleted, so the reference stays valid until the process ends, even in destructors of
  // other static objects.
  static clsParameters* p = new clsParameters();
  return *p;
}

bool clsParameters::EnableHospitalBatchUpload() const {
  return Client == QLatin1String("FAJ") || EnableHospitalBatchUpload_;
}

// One row: the code is matched without regard to case on both sides.
void clsParameters::apply(const QString& code, const QString& value) {
// Only a capital "Y" turns a switch on; "y" or "1" turns it off, even where the default is on.
#define ORV_APPLY_SWITCH(name, known, def, mode) \
  if (matches(code, known)) {                    \
    name##_ = value == QLatin1String("Y");       \
    return;                                      \
  }
// Kept matters only in LoadParameters; here it stores an empty value just as Reset does.
#define ORV_APPLY_TEXT(name, known, def, mode)           \
  if (matches(code, known)) {                            \
    if (mode != NonEmpty || !value.isEmpty()) name##_ = value; \
    return;                                              \
  }
#define ORV_APPLY_NUMBER(name, known, def, mode) \
  if (matches(code, known)) {                    \
    name##_ = number(value);                     \
    return;                                      \
  }
  ORV_SWITCH_PARAMETERS(ORV_APPLY_SWITCH)
  ORV_TEXT_PARAMETERS(ORV_APPLY_TEXT)
  ORV_NUMBER_PARAMETERS(ORV_APPLY_NUMBER)
#undef ORV_APPLY_SWITCH
#undef ORV_APPLY_TEXT
#undef ORV_APPLY_NUMBER
  if (matches(code, "ENABLEHOSPITALBATCHUPLOAD")) EnableHospitalBatchUpload_ = value == QLatin1String("Y");
}

void clsParameters::LoadParameters(db::Connection& c) {
#define ORV_DEFAULT(name, known, def, mode) \
  if (mode != Kept) name##_ = def;
  ORV_SWITCH_PARAMETERS(ORV_DEFAULT)
  ORV_TEXT_PARAMETERS(ORV_DEFAULT)
  ORV_NUMBER_PARAMETERS(ORV_DEFAULT)
#undef ORV_DEFAULT
  EnableHospitalBatchUpload_ = false;

  // All-clients rows first, then the client's own: the client's row wins.
  c.ForEachRow(QStringLiteral("SELECT Code, ParamValue FROM PARAMETERS WHERE Client = ? OR COALESCE(Client, '') = '' "
                              "ORDER BY CASE WHEN COALESCE(Client, '') = '' THEN 0 ELSE 1 END"),
               db::Params{Client}, [this](const QStringList&, const db::Row& row) {
                 apply(row[0].toString(), db::Recordset::textOf(row[1]));
                 return true;
               });

  const auto sys = c.OpenRecordset(QStringLiteral("SELECT VerifiedBy, ApprovedBy, WTax FROM SYS ORDER BY SysID"));
  if (!sys.Eof()) {
    VerifiedBy_ = sys.Text(QStringLiteral("VerifiedBy"));
    ApprovedBy_ = sys.Text(QStringLiteral("ApprovedBy"));
  }
  // The doctors' payable account defaults to the cash account of revenue
  // code "MD" (once the revenue links exist), their withholding account to
  // the settings row's.
  if (DrPayableCode_.isEmpty() && c.TableExists(QStringLiteral("RevenueCode"))) {
    const auto rs = c.OpenRecordset(QStringLiteral("SELECT CashAcct AS Code FROM RevenueCode WHERE RevenueID = ?"),
                                    db::Params{QStringLiteral("MD")});
    if (!rs.Eof()) DrPayableCode_ = rs.Text(QStringLiteral("Code"));
  }
  // Runs after the rows, so a code stored under DRWTAXCODE keeps the fallback from applying.
  if (DrWTaxCode_.isEmpty() && !sys.Eof()) DrWTaxCode_ = sys.Text(QStringLiteral("WTax"));
}

void clsParameters::UpdateParameters(const QString& Code, const QString& Value, const QString& Description) {
  // Bound as they are typed, trimmed of spaces; no quoting is needed.
  DBConnection().Call(QStringLiteral("sp_Update_Parameters"), {Code, ATrim(Value), ATrim(Description)});
}

}  // namespace orv::app
