#pragma once
#include <QString>

#include "database/LoadedRecord.h"
#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::masters {

// The GL group editor: adds, changes or deletes one group of the chart of
// accounts. A main group carries a type and a class; a sub-group names its
// main group and takes the type and class of the main group at the top.
class frmBuildGLGroup_2 : public forms::Form {
 public:
  frmBuildGLGroup_2();

  // Shows the editor modally for a group code (or "NEW"), the type and
  // class proposed for a new main group and the main group of a new
  // sub-group. 1 when the user saved or deleted the group, 2 otherwise
  // (Close, the close box).
  int ShowDialog(const QString& Code, const QString& GroupType, const QString& GroupClass, const QString& MainCode);

  QString MainCode() const { return mainCode_; }
  void MainCode(const QString& v) { mainCode_ = v; }

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  struct Controls {
    QLabel* lblHeading = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtDescription = nullptr;
    QRadioButton* optMain = nullptr;
    QGroupBox* fraMain = nullptr;
    QComboBox* cboType = nullptr;
    QComboBox* cboClass = nullptr;
    QRadioButton* optSub = nullptr;
    QGroupBox* fraSub = nullptr;
    QLineEdit* txtMainCode = nullptr;
    QLineEdit* txtMainDescription = nullptr;
    QPushButton* cmdOpt_0 = nullptr;  // &Save
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdOpt_1 = nullptr;  // &Close
  };

  bool isNew() const { return code_ == QStringLiteral("NEW"); }
  void LoadFile();
  void Updatecbo(const QString& type, const QString& cls);
  void cboType_Click();
  void txtCode_Validate(bool& cancel);
  void txtMainCode_Validate(bool& cancel);
  void cmdOpt_0_Click();
  void cmdDelete_Click();
  void cmdOpt_1_Click();
  // The type and class the boxes stand for; the stored ones while the user
  // has not chosen a type for a group of an unknown type.
  QString chosenType() const;
  QString chosenClass() const;
  bool Save_Routine();

  Controls ui_;
  QString code_;
  QString groupType_;
  QString groupClass_;
  QString mainCode_;
  // A type none of the five (kept as stored until the user picks one).
  QString keptType_;
  QString keptClass_;
  database::LoadedRecord loaded_;  // the group as loaded; its save compares
  bool typePicked_ = false;
  bool filling_ = false;
  bool changed_ = false;
  int result_ = 2;
};

}  // namespace orv::masters
