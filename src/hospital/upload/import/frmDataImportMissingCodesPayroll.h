#pragma once
#include "hospital/upload/import/IncompleteListForm.h"

namespace orv::hospital::upload {

// "Data Import: Payroll": the payroll codes the staged payroll lacks
// accounts for; Fix links the chosen one through the payroll code link
// dialog and saves it as the payroll links window does. One code a showing:
// the window closes after Fix, and the user opens it again for the next.
class frmDataImportMissingCodesPayroll : public IncompleteListForm {
 public:
  frmDataImportMissingCodesPayroll();

 protected:
  void LoadIncompleteData() override;
  void FixIncompleteData() override;
};

}  // namespace orv::hospital::upload
