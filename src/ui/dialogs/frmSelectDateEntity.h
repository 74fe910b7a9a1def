#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::ui::dialogs {

// A date range ("MM/dd/yyyy", in any order) and the code and name of a
// bank, an account or a payee, typed or picked from the list. The dates
// handed in are not shown: the pickers open on today. Code and name go
// back only after OK; an empty code goes back with an empty name.
class frmSelectDateEntity : public SelectionDialog {
 public:
  frmSelectDateEntity() : SelectionDialog(QStringLiteral("frmSelectDateEntity")) {}
  bool ShowDialogBank(QString& StartDate, QString& EndDate, QString& Code, QString& Name);
  bool ShowDialogAccount(QString& StartDate, QString& EndDate, QString& Code, QString& Name);
  bool ShowDialogVend(QString& StartDate, QString& EndDate, QString& Code, QString& Name);
  bool Valid() const { return result_; }
  void Valid(bool v) { result_ = v; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  enum class Mode { Bank, Account, Vend };
  bool show(Mode mode, QString& StartDate, QString& EndDate, QString& Code, QString& Name);
  // The mode's look-up of a code ("" offers the whole list); the boxes
  // show what it found.
  bool lookUp(const QString& code);
  void cmdOK_Click();
  struct Controls {
    QDateEdit* dtpReportDate1 = nullptr;
    QDateEdit* dtpReportDate2 = nullptr;
    QLineEdit* txtCode = nullptr;
    QPushButton* cmdCode = nullptr;
    QLabel* lblDescription = nullptr;
    OptionButtons cmdOption;
  } ui_;
  Mode mode_ = Mode::Account;
  QString startDate_, endDate_, code_, name_;
};

}  // namespace orv::ui::dialogs
