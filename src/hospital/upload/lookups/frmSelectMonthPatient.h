#pragma once
#include <QString>

#include "platform/forms/Form.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace orv::hospital::upload {

// "Select Report Date": a report month (the picker shows month and year;
// ReportDate keeps the day of the month the dialog opened on) and a patient
// type. After OK, Valid is true with ReportDate ("yyyy-MM-dd") and
// PatientType ("I" in-patients, "O" out-patients); Cancel and the close box
// leave Valid false and the values of an earlier OK.
class frmSelectMonthPatient : public forms::Form {
 public:
  frmSelectMonthPatient();

  QString ReportDate;
  bool Valid = false;
  QString PatientType;

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdOption_Click(int index);

  struct Controls {
    QDateEdit* dtpReportDate = nullptr;
    QComboBox* cmbPatient = nullptr;
    QPushButton* cmdOption_0 = nullptr;
    QPushButton* cmdOption_1 = nullptr;
  } ui_;
};

}  // namespace orv::hospital::upload
