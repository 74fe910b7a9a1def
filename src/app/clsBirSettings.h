#pragma once
#include <QString>

namespace orv::app {

// The hospital's registration with the tax authority: the one row of
// tbBIRRegistration. Besides the stored values, the taxpayer number split
// for the names of tax files: TIN is the first nine characters of the
// dash-free number, BranchCode its last three, or "000" (the head office)
// when the number has nine characters or fewer. Both are empty without a
// row. Creating an instance loads it; errors reach the creator with this
// class's location.
class clsBirSettings {
 public:
  clsBirSettings();
  void Load();

  QString TIN() const { return TIN_; }
  QString BranchCode() const { return BranchCode_; }

  // The stored number without its dashes, then split as above.
  static QString TinDigits(const QString& tin);
  static QString BranchCodeOf(const QString& tin);

 private:
  QString TIN_, BranchCode_;
};

// A taxpayer number as the settings form shows it: FormatTin's groups, and
// nothing at all for an empty number (not "---").
QString ShownTin(const QString& stored);
// A taxpayer number as the settings form stores it: trimmed of blanks, and
// of the dashes FormatTin leaves at either end.
QString StoredTin(const QString& typed);

}  // namespace orv::app
