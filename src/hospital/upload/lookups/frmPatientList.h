#pragma once
#include <QString>
#include <QVariantList>

#include "platform/forms/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orv::hospital::upload {

// The patient pick list ("Registered Outpatients"): the user chooses the
// search kind (last name or admission number), types the search text in
// capitals, lists with Enter and selects a patient. Shown by
// clsPatientSearch::ValidatePatient through its hook; the caller reads
// Valid and ResultCode (the admission number) after it closes. Every
// showing starts with Valid false and no code.
class frmPatientList : public forms::Form {
 public:
  frmPatientList();

  QString ResultCode() const { return resultCode_; }
  bool Valid() const { return valid_; }
  // The search text the list opens with.
  void PatientRecord(const QString& text) { patientRecord_ = text; }
  // The procedure listed: called with the kind and the two parts of the
  // search text, all bound.
  void PatientQuery(const QString& procedure) { patientQuery_ = procedure; }
  void ListCaption(const QString& caption) { listCaption_ = caption; }
  // Held, not shown: the list has no current-registration filter.
  void CurrentCaption(const QString& caption) { currentCaption_ = caption; }

  // The call for a kind ("0" last name, "1" admission number) and a search
  // text: the text before its first comma and the text after it (the
  // second part up to a further comma), each without leading blanks.
  struct PatientCall {
    QString procedure;
    QVariantList args;
  };
  PatientCall spPatientList(const QString& kind, const QString& searchText) const;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void ShowList();
  void InitTable();
  void cmdSelect_Click();

  struct Controls {
    QLabel* lblLabel_0 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblLabel_1 = nullptr;
    QComboBox* cmbSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTableWidget* grdTable = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;
  } ui_;
  QString patientRecord_;
  QString patientQuery_;
  QString listCaption_;
  QString currentCaption_;
  QString resultCode_;
  bool valid_ = false;
};

}  // namespace orv::hospital::upload
