#pragma once
// The journal of a supplier voucher built from purchase documents, free of
// any window: the rows of its references in, the journal lines and the
// payable out. The voucher form writes the lines into its journal grid.
#include <QList>
#include <QString>

#include "platform/runtime/Currency.h"

namespace orv::purchases {

// One reference row as the voucher form holds it.
struct PurchaseRow {
  bool isReturn = false;  // the row comes from a return to the supplier
  QString location;
  QString purchaseCode;  // the account debited
  QString costCenter;
  QString inputTaxCode;  // empty: the row books no VAT of its own
  Currency amount;       // VAT included, before the discount
  Currency freeGoods;
  Currency discount;
  Currency vat;
  Currency withheld;
  Currency net;
  int purchaseType = -1;  // the document's purchase type; -1 when unknown
};

struct PurchaseJournalSettings {
  QString freeGoodsCode;
  QString discountCode;
  QString withholdingCode;
  QString advancesCode;
  QString donationCode;
  QString payablesCode;
  bool discountAccounts = false;  // off: purchase lines are less their discounts
  int donationPurchaseType = -2;
  QString department;             // the voucher's own lines' cost center
};

// The nine groups, in the order their lines are written.
enum class PurchaseGroup { Purchases = 1, Returns, InputVAT, FreeGoods, Discounts, Withholding, Advances, Donations,
                           Payable };

struct PurchaseJournalLine {
  PurchaseGroup group = PurchaseGroup::Purchases;
  QString account;
  QString costCenter;  // the form keeps it only on accounts that take one
  Currency debit;
  Currency credit;
};

struct PurchaseJournal {
  QList<PurchaseJournalLine> lines;
  Currency payable;  // the voucher amount: credits less debits on the payables account
};

// Builds the journal. Purchases are summed by account and cost center,
// returns by location, VAT by location and input-tax account, discounts and
// donations by location; each entry keeps the account and cost center of
// the first row that made it. Every group's total is taken to the centavo
// (halves to even) and its lines, each to the centavo, are made to add up
// to it: the difference goes to the group's largest line (the first of
// equals). The payable is purchases + returns + VAT - withholding -
// discount - free goods - advances - donations over these totals, so the
// lines balance. A negative amount goes to the other side.
PurchaseJournal BuildPurchaseJournal(const QList<PurchaseRow>& rows, Currency advances,
                                     const PurchaseJournalSettings& settings);

// An amount to the centavo, halves to even.
Currency toCentavo(Currency amount);

}  // namespace orv::purchases
