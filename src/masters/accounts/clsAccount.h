#pragma once
#include <QString>

#include "platform/db/Recordset.h"

namespace orv::masters {

// The account look-up: one row of the chart of accounts, found from a code a
// user typed (with the "Account Codes" pick list when the text is no exact
// code) or loaded by Search. The text "MAS", exactly, opens the list of the
// master (reporting-only) accounts instead.
class clsAccount {
 public:
  void GLGroup(const QString& v) { GLGroup_ = v; }
  QString GLGroup() const { return GLGroup_; }
  void AccountClass(const QString& v) { AccountClass_ = v; }
  QString AccountClass() const { return AccountClass_; }
  void IsBankAcct(bool v) { IsBankAcct_ = v; }
  bool IsBankAcct() const { return IsBankAcct_; }
  void Found(bool v) { Found_ = v; }
  bool Found() const { return Found_; }
  void Subsidiary(qint16 v) { Subsidiary_ = v; }
  qint16 Subsidiary() const { return Subsidiary_; }
  void BudgetClassID(const QString& v) { BudgetClassID_ = v; }
  QString BudgetClassID() const { return BudgetClassID_; }
  void WithSubCode(qint16 v) { WithSubCode_ = v; }
  qint16 WithSubCode() const { return WithSubCode_; }
  QString AccountDesc() const { return AccountDesc_; }
  void AccountDesc(const QString& v) { AccountDesc_ = v; }
  QString AccountCode() const { return AccountCode_; }
  void AccountCode(const QString& v) { AccountCode_ = v; }
  QString AccountTitle() const { return AccountTitle_; }
  void AccountTitle(const QString& v) { AccountTitle_ = v; }
  QString AccountType() const { return AccountType_; }
  void AccountType(const QString& v) { AccountType_ = v; }

  // Finds and loads the account for a typed code, asking the user when the
  // code is no exact code; True when an account was loaded.
  bool Validate(const QString& Code, const QString& Class);
  // Loads the account of a code without asking; sets Found.
  void Search(const QString& Code, const QString& Class);

 private:
  // sp_Search_Acct for a mode, the criteria (trimmed) and the class.
  db::Recordset sp_Search(int mode, const QString& criteria, const QString& cls) const;
  void load(const db::Recordset& rs);

  QString GLGroup_;
  QString AccountClass_;
  bool IsBankAcct_ = false;
  bool Found_ = false;
  qint16 Subsidiary_ = 0;
  QString BudgetClassID_;
  qint16 WithSubCode_ = 0;
  QString AccountDesc_;
  QString AccountCode_;
  QString AccountTitle_;
  QString AccountType_;
};

}  // namespace orv::masters
