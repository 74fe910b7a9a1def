#pragma once
#include <QString>

namespace orv::db {
class Recordset;
}

namespace orv::bank {

// The bank look-up: one row of BANK and the last check number issued from
// it. Validate lets the user pick a bank from the list of active banks when
// the text names none; Search looks a code up silently. A code is a whole
// number: any other text names no bank (and is never an error). Callers
// read the fields only after a successful Validate or Search; a failed one
// leaves the fields of an earlier success in place.
class clsBank {
 public:
  QString LastIssuedCheck() const { return lastIssuedCheck_; }
  void LastIssuedCheck(const QString& v) { lastIssuedCheck_ = v; }
  QString ChkReportName() const { return chkReportName_; }
  void ChkReportName(const QString& v) { chkReportName_ = v; }
  bool Found() const { return found_; }
  void Found(bool v) { found_ = v; }
  QString Status() const { return status_; }
  void Status(const QString& v) { status_ = v; }
  double CheckNum() const { return checkNum_; }
  void CheckNum(double v) { checkNum_ = v; }
  QString AccountCode() const { return accountCode_; }
  void AccountCode(const QString& v) { accountCode_ = v; }
  QString Description() const { return description_; }
  void Description(const QString& v) { description_ = v; }
  qint32 BankID() const { return bankId_; }
  void BankID(qint32 v) { bankId_ = v; }

  // True when the text names exactly one bank, or the user picked one from
  // the list of active banks whose name starts with it; "Item does not
  // exists." when no active bank's name starts with it (or the bank picked
  // is gone). Leaves Found alone.
  bool Validate(const QString& Text);
  // Sets Found: true and the fields filled when the code names one bank.
  void Search(const QString& Text);

 private:
  db::Recordset byCode(const QString& text) const;
  void fill(const db::Recordset& row);

  qint32 bankId_ = 0;
  QString description_;
  QString accountCode_;
  double checkNum_ = 0;
  QString status_;
  bool found_ = false;
  QString chkReportName_;
  QString lastIssuedCheck_;
};

}  // namespace orv::bank
