#pragma once
#include <QString>

namespace orv::masters {

// The payee class letters with a meaning of their own.
inline constexpr char16_t kDoctorClass = u'D';             // a doctor, linked to the hospital's doctor file
inline constexpr char16_t kSupplierClass = u'A';           // an inventory supplier
inline constexpr char16_t kDisbursingOfficerClass = u'C';  // a disbursing officer

// Whether a stored class is that letter. One rule everywhere, as the
// database compares the column: without regard to case or surrounding
// blanks ("d " is a doctor).
inline bool isPayeeClass(const QString& cls, char16_t letter) {
  const QString t = cls.trimmed();
  return t.size() == 1 && t.compare(QString(QChar(letter)), Qt::CaseInsensitive) == 0;
}

}  // namespace orv::masters
