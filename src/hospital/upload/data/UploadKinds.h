#pragma once
// The upload kinds: what the upload window lists, which procedure stages a
// kind's day, which book its batch goes to, which check finds its missing
// codes and which report prints them. One table for the window, the
// procedures and the reports.
#include <QList>
#include <QString>

namespace orv::database {

// The setting that lists a kind in the upload window.
enum class UploadSwitch {
  Always,
  Revenue,             // EnableRevenueUpload
  RevenueGroup,        // EnableRevenueGroupUpload
  Collection,          // EnableCollectionUpload
  CollectionGroup,     // EnableCollectionGroupUpload
  PharmacyCollection,  // EnablePharmacyCollectionUpload
  DepreciationCode,    // a DepreciationCode is set
  Never,               // a kind with an upload call but no list entry
};

// The arguments of a kind's upload call.
enum class UploadArgs {
  DayDayAR,     // (d, d, ARAcct)
  Day,          // (d)
  DayCRB,       // (d, CRBAcct)
  DayEmptyY,    // (d, '', 'Y')
  DayEmptyN,    // (d, '', 'N')
  DayEmpty,     // (d, '')
  Month,        // (yyyyMM)
  DayMode,      // (d, mode)
};

struct UploadKind {
  int kind;
  const char* listText;   // "" for a kind without a list entry
  UploadSwitch listedWhen;
  const char* procedure;  // the upload call
  UploadArgs args;
  int staged;             // the kind its rows are staged under (1 for 19, 4 for 20)
  const char* book;       // "AR", "CR" or "JV"
  const char* check;      // the missing-code check
  bool checkTakesDay;     // the check is called with the day (twice for kind 8)
  const char* missingReport;  // printed by "Check missing GL codes"
  bool reportTakesDay;    // the report's one parameter is the day; its group tree is shown
  QString ListText() const { return QString::fromLatin1(listText); }
  QString Procedure() const { return QString::fromLatin1(procedure); }
  QString Book() const { return QString::fromLatin1(book); }
  QString Check() const { return QString::fromLatin1(check); }
  QString MissingReport() const { return QString::fromLatin1(missingReport); }
  QString Staged() const { return QString::number(staged); }
  bool listed() const { return listedWhen != UploadSwitch::Never; }
};

// Every kind, listed ones in the window's order, then the unlisted.
const QList<UploadKind>& uploadKinds();
// The kind of a number; nullptr for a number no kind has.
const UploadKind* uploadKind(int kind);
// The kinds that stage some of the same rows, so that a day is posted under
// one of them only: 1 and 19, 4 and 20, and 8 (both issuances) beside 13
// (retail) and 14 (consumption). Empty for a kind without one.
QList<int> overlappingKinds(int kind);
// How a refusal names the kind a day is already uploaded as: its list text;
// kind 8, which has none, by the issuances it stages.
QString uploadedAsText(const UploadKind& k);
// The report that prints the missing codes with no kind retrieved yet.
inline QString defaultMissingReport() { return QStringLiteral("MissingGL.rpt"); }

}  // namespace orv::database
