#pragma once
#include <QString>

#include "platform/db/Recordset.h"
#include "platform/runtime/Currency.h"

namespace orv::masters {

// The withholding-tax code look-up: exact on the code; the "WITHHOLDING Tax
// CODES" pick list offers the codes whose description contains the text or
// whose code begins with it.
class clsTaxCode {
 public:
  // The code's own account when the hospital uses several tax codes and the
  // code has one; otherwise the settings' withholding-tax account.
  void GLCode(const QString& v) { GLCode_ = v; }
  QString GLCode() const { return GLCode_; }
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Description(const QString& v) { Description_ = v; }
  QString Description() const { return Description_; }
  void TaxCode(const QString& v) { TaxCode_ = v; }
  QString TaxCode() const { return TaxCode_; }
  // The rate in percent as text: the shortest exact decimal, with a point
  // ("1", "2.5", "0.25").
  void TaxPercent(const QString& v) { TaxPercent_ = v; }
  QString TaxPercent() const { return TaxPercent_; }
  // The same rate as an amount: 2.5 % is 2.5000.
  Currency TaxPercentValue() const { return TaxPercentValue_; }

  bool Validate(const QString& Code);
  void Search(const QString& Code);

 private:
  void load(const db::Recordset& rs);

  QString GLCode_;
  bool Found_ = false;
  QString Description_;
  QString TaxCode_;
  QString TaxPercent_;
  Currency TaxPercentValue_;
};

}  // namespace orv::masters
