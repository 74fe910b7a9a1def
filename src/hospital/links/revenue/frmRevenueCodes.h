#pragma once
// "Revenue Codes": each revenue code of the hospital system linked to an
// in-patient, an out-patient and a cash account, a default department and
// a readers'-fee share (the code's own row of RevenueCode), which the
// hospital upload books the code's charges and collections with. "List
// &Items" opens the code's items; "&Print" prints every code.
#include "hospital/links/revenue/RevenueLinkForm.h"

namespace orv::hospital {

class frmRevenueCodes : public RevenueLinkForm {
 public:
  frmRevenueCodes() : RevenueLinkForm(QStringLiteral("frmRevenueCodes")) {}
  // The code in the editor, "" when none is open.
  const QString& OpenCode() const { return openCode_; }

  // Whether a code counts as having items whatever the hospital system
  // says: it occurs, in any case, within the always-listed text.
  static bool AlwaysListed(const QString& code, const QString& listed);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;
  QString Placeholder(Box box) const override;
  QString Refused(Box box, const QString& text) const override;
  void Form_QueryUnload(bool& cancel) override;

 private:
  void cmdEdit_Click();
  void cmdSave_Click();
  void cmdIgnore_Click();
  void cmdList_Click();
  void cmdPrint_Click();
  bool ValidateDepartment();
  void Save();
  void browsing();
  QString entryState() const;
  bool mayLeave();

  struct Controls {
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdClose = nullptr;
  } ui_;
  QString openCode_;
  QString openedState_;  // the entry as Edit Entry filled it
};

}  // namespace orv::hospital
