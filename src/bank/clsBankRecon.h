#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/runtime/Currency.h"

namespace orv::db {
class Connection;
}

namespace orv::bank {

// One book adjustment of a reconciliation.
class clsBankReconAdjustment {
 public:
  QString Period, GLBank, Batch, Particulars;
  Currency Amount;
  QDate ReportDate;
};

// The book adjustments of one reconciliation, in order (positions from 1).
class clsBankReconAdjustments {
 public:
  clsBankReconAdjustment& Add(const QString& period, const QString& glBank, const QString& batch,
                              const Currency& amount, const QDate& reportDate, const QString& particulars);
  const clsBankReconAdjustment& Item(int index) const { return items_.at(index - 1); }
  int Count() const { return int(items_.size()); }
  void Remove(int index) { items_.removeAt(index - 1); }
  void Clear() { items_.clear(); }
  // The exact sum of the amounts (0 for none).
  Currency Total() const;
  const QList<clsBankReconAdjustment>& lines() const { return items_; }

 private:
  QList<clsBankReconAdjustment> items_;
};

// The reconciliation of one month ("yyyyMM") of a GL cash account: Load reads
// the saved one (or builds it when none is saved), Refresh builds it from the
// books and the bank's clearing, keeping the balance per bank; Save writes it
// and its lines in one transaction, recording the signed-in user as its last
// editor, refused when another user saved the month since it was loaded.
class clsBankRecon {
 public:
  QString Period, GLBank, LastEditedBy;
  Currency BalancePerBook, BalancePerBank, OutstandingCheck, DepositInTransit, PreviousBalancePerBook, Disbursements;
  QDate ReportDate;
  QDateTime LastEdited;
  clsBankReconAdjustments Adjustments;
  // The saved row's change counter as loaded; Null when none was saved.
  QVariant RowVersion;

  void Load(const QString& pGLBank, const QString& pPeriod);
  void Refresh(const QString& pGLBank, const QString& pPeriod);
  void Save();

 private:
  void refreshFigures(db::Connection& c);
  void saveOnce(db::Connection& c);  // one try of Save, in a transaction of its own
  // The saved row's change counter, kept by Refresh.
  void readRowVersion(db::Connection& c);
};

}  // namespace orv::bank
