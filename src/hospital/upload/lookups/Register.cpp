/*
 * Installs two hooks through which other code can open the look-up dialogs without including their
 * classes. Each passes its request to the form, shows it modally and answers with the form's
 * validity flag and chosen code.
 */
#include "hospital/upload/lookups/Register.h"

#include <QApplication>

#include "hospital/upload/LookupHooks.h"
#include "hospital/upload/lookups/frmPatientList.h"
#include "hospital/upload/lookups/frmReceiptDetails.h"
#include "platform/forms/Form.h"

namespace orv::subsystems {

// The look-up classes' pick lists, shown modally over the active window.
void register_hospital_upload_lookups() {
  using namespace hospital::upload;
  receiptItemsListHook = [](const ReceiptItemsRequest& r) {
    auto& list = forms::instance<frmReceiptDetails>();
    list.SearchCaption(r.searchCaption);
    list.QueryCall(r.procedure, r.values, r.criteriaArg);
    list.Criteria(r.criteria);
    list.ShowModal(QApplication::activeWindow());
    return PickAnswer{list.Valid(), list.ResultCode()};
  };
  patientListHook = [](const PatientListRequest& r) {
    auto& list = forms::instance<frmPatientList>();
    // The request goes in before ShowModal, since Form_Load fills the title and search box from it
    // and runs the first search.
    list.ListCaption(r.listCaption);
    list.CurrentCaption(r.currentCaption);
    list.PatientRecord(r.patientRecord);
    list.PatientQuery(r.procedure);
    list.ShowModal(QApplication::activeWindow());
    return PickAnswer{list.Valid(), list.ResultCode()};
  };
}

}  // namespace orv::subsystems
