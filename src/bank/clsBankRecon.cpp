#include "bank/clsBankRecon.h"

#include "app/module1.h"
#include "bank/data/BankRecon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/ErrorNumbers.h"

namespace orv::bank {
namespace {

Currency reconFigure(db::Connection& c, const char* procedure, const QString& period, const QString& account) {
  const db::Recordset rs = c.Call(QString::fromLatin1(procedure), {period, account});
  return rs.Eof() || rs.IsNull(0) ? Currency() : rs.Money(QStringLiteral("Amount"));
}

// Runs a member: a refusal (of a procedure) reaches the caller as it is, for
// its message; any other error with the member's location added
// ("Orvanta.clsBankRecon.Save").
template <class Fn>
void reconLocated(const char* member, Fn fn) {
  try {
    fn();
  } catch (const AppError& e) {
    if (e.number() == kRethrowNumber) throw;
    throw AppError::withLocation(e, QStringLiteral("clsBankRecon"), QString::fromLatin1(member), 0);
  }
}

}  // namespace

clsBankReconAdjustment& clsBankReconAdjustments::Add(const QString& period, const QString& glBank,
                                                     const QString& batch, const Currency& amount,
                                                     const QDate& reportDate, const QString& particulars) {
  items_.append({period, glBank, batch, particulars, amount, reportDate});
  return items_.last();
}

Currency clsBankReconAdjustments::Total() const {
  Currency sum;
  for (const clsBankReconAdjustment& a : items_) sum = sum + a.Amount;
  return sum;
}

void clsBankRecon::Load(const QString& pGLBank, const QString& pPeriod) {
  reconLocated("Load", [&] {
    db::Connection& c = db::DBConnection();
    const db::ReadSnapshot oneState(c);
    const db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT * FROM BANKRECON WHERE Period = ? AND GLBank = ?"),
                                             {pPeriod, pGLBank});
    if (rs.Eof()) {
      Refresh(pGLBank, pPeriod);
      return;
    }
    Period = rs.Text(QStringLiteral("Period"));
    GLBank = rs.Text(QStringLiteral("GLBank"));
    LastEditedBy = rs.Text(QStringLiteral("LastEditedBy"));
    BalancePerBook = rs.Money(QStringLiteral("BalancePerBook"));
    BalancePerBank = rs.Money(QStringLiteral("BalancePerBank"));
    OutstandingCheck = rs.Money(QStringLiteral("OutstandingCheck"));
    DepositInTransit = rs.Money(QStringLiteral("DepositInTransit"));
    PreviousBalancePerBook = rs.Money(QStringLiteral("PreviousBalancePerBook"));
    Disbursements = rs.Money(QStringLiteral("Disbursements"));
    ReportDate = rs.Date(QStringLiteral("ReportDate"));
    LastEdited = rs.Value(QStringLiteral("LastEdited")).toDateTime();
    RowVersion = rs.Int(QStringLiteral("RowVersion"));
    Adjustments.Clear();
    const QDate end = recon::periodEnd(pPeriod);
    const db::Recordset lines = c.OpenRecordset(
        QStringLiteral("SELECT Batch, Amount, Particulars FROM BANKRECONDT WHERE Period = ? AND GLBank = ? ORDER BY SeqNo"),
        {pPeriod, pGLBank});
    for (const db::Row& r : lines.Rows())
      Adjustments.Add(pPeriod, pGLBank, r.value(0).toString(), Currency::fromVariant(r.value(1), true), end,
                      r.value(2).toString());
  });
}

void clsBankRecon::readRowVersion(db::Connection& c) {
  const QVariant v = c.Scalar(QStringLiteral("SELECT RowVersion FROM BANKRECON WHERE Period = ? AND GLBank = ?"),
                              {Period, GLBank});
  RowVersion = v.isValid() ? QVariant(v.toLongLong()) : QVariant();
}

void clsBankRecon::Refresh(const QString& pGLBank, const QString& pPeriod) {
  reconLocated("Refresh", [&] {
    const QDate end = recon::periodEnd(pPeriod);
    if (!end.isValid())
      throw AppError(kRethrowNumber, QStringLiteral("Orvanta.clsBankRecon.Refresh"),
                     QStringLiteral("Period \u00ab%1\u00bb is not valid.").arg(pPeriod));
    Period = pPeriod;
    GLBank = pGLBank;
    // Every figure from one state of the books: another clerk closing a
    // month or posting meanwhile moves none of them apart.
    db::Connection& c = db::DBConnection();
    const db::ReadSnapshot oneState(c);
    refreshFigures(c);
  });
}

void clsBankRecon::refreshFigures(db::Connection& c) {
  PreviousBalancePerBook = recon::previousBookBalance(c, GLBank, Period);
  Disbursements = reconFigure(c, "sp_ReconDisbursements", Period, GLBank);
  BalancePerBook = PreviousBalancePerBook - Disbursements;
  OutstandingCheck = reconFigure(c, "sp_ReconOutstandingChecks", Period, GLBank);
  DepositInTransit = reconFigure(c, "sp_ReconDepositInTransit", Period, GLBank);
  ReportDate = recon::periodEnd(Period);
  LastEdited = QDateTime();
  LastEditedBy = app::UserCode;
  readRowVersion(c);
  Adjustments.Clear();
  const db::Recordset rs = c.Call(QStringLiteral("sp_ReconBookAdjustments"), {Period, GLBank});
  for (const db::Row& r : rs.Rows())
    Adjustments.Add(Period, GLBank, r.value(0).toString(), Currency::fromVariant(r.value(1), true), ReportDate,
                    r.value(2).toString());
}

// The header, then the lines of this month and account replaced (SeqNo 1..n),
// all in one transaction: a failure anywhere writes nothing. The save's check
// of the month's opening reads one state of the books; on PostgreSQL another
// clerk's save of the same month committed after that state was taken is a
// conflict, and the save runs once more, which then finds it (and is refused
// for it by the row version).
void clsBankRecon::Save() {
  reconLocated("Save", [&] {
    db::Connection& c = db::DBConnection();
    for (int attempt = 1;; ++attempt) {
      try {
        saveOnce(c);
        return;
      } catch (const AppError& e) {
        if (e.number() != errLockConflict || attempt > 1 || c.TransactionLevel() > 0) throw;
      }
    }
  });
}

void clsBankRecon::saveOnce(db::Connection& c) {
  db::Transaction t(c, db::Reads::OneSnapshot);
  LastEditedBy = app::UserCode;
  const db::Recordset saved = c.Call(
      QStringLiteral("sp_Insert_BankRecon"),
      {Period, GLBank, db::Params::money(BalancePerBook), db::Params::money(BalancePerBank),
       db::Params::money(OutstandingCheck), db::Params::money(DepositInTransit),
       db::Params::money(PreviousBalancePerBook), db::Params::money(Disbursements),
       db::Params::money(Adjustments.Total()), ReportDate, LastEditedBy, RowVersion});
  c.Execute(QStringLiteral("DELETE FROM BANKRECONDT WHERE Period = ? AND GLBank = ?"), {Period, GLBank});
  for (const clsBankReconAdjustment& a : Adjustments.lines())
    c.Call(QStringLiteral("sp_Insert_BankReconDT"),
           {Period, GLBank, a.Batch, db::Params::money(a.Amount), ReportDate, a.Particulars});
  t.commit();
  RowVersion = saved.Int(QStringLiteral("RowVersion"));
  LastEdited = saved.Value(QStringLiteral("LastEdited")).toDateTime();
}

}  // namespace orv::bank
