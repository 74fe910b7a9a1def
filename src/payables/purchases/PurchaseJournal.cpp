#include "payables/purchases/PurchaseJournal.h"

#include <QHash>
#include <optional>

namespace orv::purchases {

namespace {

// Entries by key in the order their keys first came; an entry keeps the
// account and cost center of the row that made it.
struct JournalEntryTable {
  struct Entry {
    QString account;
    QString costCenter;
    Currency amount;
  };
  QList<Entry> entries;
  QHash<QString, int> index;

  void add(const QString& key, const QString& account, const QString& costCenter, Currency amount) {
    const auto it = index.constFind(key);
    if (it != index.constEnd()) {
      entries[*it].amount += amount;
      return;
    }
    index.insert(key, int(entries.size()));
    entries.append({account, costCenter, amount});
  }
};

QString journalKey(const QString& a, const QString& b) { return a + QLatin1Char('/') + b; }

// The group's lines, each to the centavo, adding up to the group's total
// (its exact sum to the centavo unless given): the difference goes to the
// largest line (first of equals).
QList<Currency> journalGroupAmounts(const QList<Currency>& exact, std::optional<Currency> total) {
  QList<Currency> out;
  Currency exactSum, roundedSum;
  int largest = -1;
  for (int i = 0; i < exact.size(); ++i) {
    out << toCentavo(exact[i]);
    exactSum += exact[i];
    roundedSum += out.last();
    if (largest < 0 || exact[i].abs() > exact[largest].abs()) largest = i;
  }
  if (largest >= 0) out[largest] += total.value_or(toCentavo(exactSum)) - roundedSum;
  return out;
}

void journalLine(PurchaseJournal& j, PurchaseGroup g, const QString& account, const QString& costCenter,
                 Currency debit) {
  PurchaseJournalLine l{g, account, costCenter, {}, {}};
  if (debit < Currency()) l.credit = -debit;
  else l.debit = debit;
  j.lines << l;
}

// A table's entries as lines of one group, the zero ones left out.
void journalTableLines(PurchaseJournal& j, PurchaseGroup g, const JournalEntryTable& t, bool credit,
                       std::optional<Currency> total = std::nullopt) {
  QList<Currency> exact;
  for (const auto& e : t.entries) exact << e.amount;
  const QList<Currency> amounts = journalGroupAmounts(exact, total);
  for (int i = 0; i < amounts.size(); ++i) {
    if (t.entries[i].amount.isZero() || amounts[i].isZero()) continue;
    journalLine(j, g, t.entries[i].account, t.entries[i].costCenter, credit ? -amounts[i] : amounts[i]);
  }
}

}  // namespace

Currency toCentavo(Currency amount) { return amount.round2(); }

PurchaseJournal BuildPurchaseJournal(const QList<PurchaseRow>& rows, Currency advances,
                                     const PurchaseJournalSettings& s) {
  JournalEntryTable purchases, returns, vat, discounts, donations;
  Currency freeGoods, withheld, discount, regularDiscount, donation, regular, returned, vatTotal;
  for (const PurchaseRow& r : rows) {
    const Currency rowVat = r.inputTaxCode.trimmed().isEmpty() ? Currency() : r.vat;
    const Currency rowDonation = r.purchaseType == s.donationPurchaseType ? r.net : Currency();
    freeGoods += r.freeGoods;
    withheld += r.withheld;
    discount += r.discount;
    donation += rowDonation;
    vatTotal += rowVat;
    if (!rowVat.isZero()) vat.add(journalKey(r.location, r.inputTaxCode), r.inputTaxCode, r.costCenter, rowVat);
    discounts.add(r.location, s.discountCode, r.costCenter, r.discount);
    donations.add(r.location, s.donationCode, r.costCenter, rowDonation);
    if (r.isReturn) {
      const Currency amount = r.amount - rowVat;
      returned += amount;
      // Without discount accounts each row's own line carries its discount
      // off: a return's, its return line.
      returns.add(r.location, r.purchaseCode, r.costCenter, s.discountAccounts ? amount : amount - r.discount);
    } else {
      const Currency amount = r.amount - rowVat + r.freeGoods;
      regular += amount;
      regularDiscount += r.discount;
      purchases.add(journalKey(r.purchaseCode, r.costCenter), r.purchaseCode, r.costCenter,
                    s.discountAccounts ? amount : amount - r.discount);
    }
  }

  PurchaseJournal j;
  j.payable = toCentavo(regular) + toCentavo(returned) + toCentavo(vatTotal) - toCentavo(withheld) -
              toCentavo(discount) - toCentavo(freeGoods) - toCentavo(advances) - toCentavo(donation);
  // Without discount accounts the purchase and the return lines together
  // carry the whole discount off, as the payable does.
  const Currency returnDiscount = toCentavo(discount) - toCentavo(regularDiscount);
  journalTableLines(j, PurchaseGroup::Purchases, purchases, false,
                    s.discountAccounts ? std::nullopt : std::optional(toCentavo(regular) - toCentavo(regularDiscount)));
  journalTableLines(j, PurchaseGroup::Returns, returns, false,
                    s.discountAccounts ? std::nullopt : std::optional(toCentavo(returned) - returnDiscount));
  journalTableLines(j, PurchaseGroup::InputVAT, vat, false);
  if (!toCentavo(freeGoods).isZero())
    journalLine(j, PurchaseGroup::FreeGoods, s.freeGoodsCode, s.department, -toCentavo(freeGoods));
  if (s.discountAccounts) journalTableLines(j, PurchaseGroup::Discounts, discounts, true);
  if (!toCentavo(withheld).isZero())
    journalLine(j, PurchaseGroup::Withholding, s.withholdingCode, s.department, -toCentavo(withheld));
  if (!toCentavo(advances).isZero())
    journalLine(j, PurchaseGroup::Advances, s.advancesCode, s.department, -toCentavo(advances));
  journalTableLines(j, PurchaseGroup::Donations, donations, true);
  if (!j.payable.isZero()) journalLine(j, PurchaseGroup::Payable, s.payablesCode, s.department, -j.payable);
  return j;
}

}  // namespace orv::purchases
