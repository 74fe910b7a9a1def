#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "platform/runtime/AppError.h"

namespace orv::masters {

// An ordered collection of records, reached by a 1-based position or by the
// key an entry was added under (keys compare without regard to case). A
// position or key the collection does not hold, or a key added twice, is an
// error.
template <class T>
class Collection {
 public:
  using Entry = std::shared_ptr<T>;

  explicit Collection(QString source) : source_(std::move(source)) {}

  void Add(const Entry& item, const QString& key = QString()) {
    if (!key.isEmpty() && find(key) >= 0)
      throw AppError(errInvalidArgument, source_,
                     QStringLiteral("This key is already associated with an element of this collection"));
    if (!key.isEmpty()) positions_.insert(key.toCaseFolded(), int(items_.size()));
    items_.append({key, item});
  }
  Entry Item(int position) const { return items_[checked(position - 1)].item; }
  Entry Item(const QString& key) const { return items_[checked(find(key))].item; }
  int Count() const { return int(items_.size()); }
  void Remove(int position) {
    items_.removeAt(checked(position - 1));
    reindex();
  }
  void Remove(const QString& key) {
    items_.removeAt(checked(find(key)));
    reindex();
  }

  // The entries in order (the collection's enumerator).
  QList<Entry> NewEnum() const {
    QList<Entry> out;
    for (const auto& s : items_) out << s.item;
    return out;
  }

 protected:
  void clear() {
    items_.clear();
    positions_.clear();
  }

 private:
  struct Slot {
    QString key;
    Entry item;
  };
  // Keys are looked up by their case-folded text, so that a list of
  // thousands of keyed entries fills and finds in constant time an entry.
  int find(const QString& key) const { return key.isEmpty() ? -1 : positions_.value(key.toCaseFolded(), -1); }
  void reindex() {
    positions_.clear();
    for (int i = 0; i < items_.size(); ++i)
      if (!items_[i].key.isEmpty()) positions_.insert(items_[i].key.toCaseFolded(), i);
  }
  int checked(int index) const {
    if (index < 0 || index >= items_.size())
      throw AppError(errInvalidArgument, source_, QStringLiteral("Invalid procedure call or argument"));
    return index;
  }

  QString source_;
  QList<Slot> items_;
  QHash<QString, int> positions_;  // case-folded key → index in items_
};

}  // namespace orv::masters
