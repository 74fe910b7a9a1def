#pragma once
#include <QDate>
#include <QString>

#include "platform/forms/Form.h"

class QDateEdit;
class QPushButton;

namespace orv::forms {
class FocusValidation;
}

namespace orv::ledger::periods {

// "Enter Report Date": the modal dialog through which the book windows
// print the reports of a range of days. Both pickers open on the server's
// date; OK prints the option's report and the dialog stays open with its
// dates until Cancel.
class frmRepDate : public forms::Form {
 public:
  frmRepDate();
  // Shows the dialog modally for the option; always 0.
  qint16 ShowDialog(qint16 Option);

  // The report file, values and caption of an option for a range; an
  // empty file for an option without a report.
  struct Print {
    QString file;
    QVariantList values;
    QString caption;
    QString procedure;  // where its errors are told
  };
  static Print printOf(qint16 option, const QDate& start, const QDate& end);

 protected:
  void buildControls(QWidget* window) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  void dtpEnd_Validate(bool& cancel);

  struct Controls {
    forms::FocusValidation* validation = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QPushButton* cmdOption[3] = {};
  } ui_;
  qint16 option_ = 0;
};

}  // namespace orv::ledger::periods
