#pragma once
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
    items_.append({key, item});
  }
  Entry Item(int position) const { return items_[checked(position - 1)].item; }
  Entry Item(const QString& key) const { return items_[checked(find(key))].item; }
  int Count() const { return int(items_.size()); }
  void Remove(int position) { items_.removeAt(checked(position - 1)); }
  void Remove(const QString& key) { items_.removeAt(checked(find(key))); }

  // The entries in order (the collection's enumerator).
  QList<Entry> NewEnum() const {
    QList<Entry> out;
    for (const auto& s : items_) out << s.item;
    return out;
  }

 protected:
  void clear() { items_.clear(); }

 private:
  struct Slot {
    QString key;
    Entry item;
  };
  int find(const QString& key) const {
    for (int i = 0; i < items_.size(); ++i)
      if (!items_[i].key.isEmpty() && items_[i].key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  int checked(int index) const {
    if (index < 0 || index >= items_.size())
      throw AppError(errInvalidArgument, source_, QStringLiteral("Invalid procedure call or argument"));
    return index;
  }

  QString source_;
  QList<Slot> items_;
};

}  // namespace orv::masters
