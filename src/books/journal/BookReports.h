#pragma once
#include <QString>

class QWidget;

namespace orv::books::journal {

// The book window's report entries, by the menu entry's name ("mnuReport0",
// "mnuReport1", "mnuReportAnalysisAccount", "mnuVerify_Cash" …): asks for
// what the report needs through the shared dialogs and shows it for the
// open book (app::BookCode). A cancelled dialog prints nothing. False for
// the entries this does not print: those handed to the period dialog
// ("&Summary Report", the JV book's "&Detailed Report" and the detailed
// books whose edition setting is "1", "Adjustment of Accounts Payable
// Summary") and names it does not know. Errors pass to the caller.
bool runBookReport(const QString& entry, QWidget* parent);

// The open book's batch register for the periods ("yyyyMM") and batch type
// ("JV", "YE" or "" for every type): "BatchRegister_Ver2.rpt", or
// "BatchRegister.rpt" when no report folder holds it.
void RptBatchRegister(const QString& startPeriod, const QString& endPeriod, const QString& batchType);

}  // namespace orv::books::journal
