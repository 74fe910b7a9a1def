#pragma once
#include <QString>
#include <QStringList>

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace orv::hospital::upload {

// The upload's small fixing windows share one layout: a label over a list
// of what is incomplete, "Fix incomplete data" and "E&xit". The list is
// filled when the window loads; Fix runs the window's own fix.
class IncompleteListForm : public forms::Form {
 protected:
  IncompleteListForm(const QString& name, const QString& caption, const QString& label, const QStringList& columns,
                     bool fixIsCancel);
  void buildControls(QWidget* window) override;
  void Form_Load() override { LoadIncompleteData(); }
  virtual void LoadIncompleteData() = 0;
  virtual void FixIncompleteData() = 0;
  QTreeWidget* list() const { return ui_.lvwList; }

 private:
  struct Controls {
    QLabel* lblLabel1 = nullptr;
    QTreeWidget* lvwList = nullptr;
    QPushButton* cmdFix = nullptr;
    QPushButton* cmdExit = nullptr;
  } ui_;
  QString caption_, label_;
  QStringList columns_;
  bool fixIsCancel_;
};

// "Data Import: Discharged Patients": the discharged patients whose bill
// does not cover their charges, ticked and recomputed by the billing
// system; the day is then retrieved again.
class frmDataImportDischarges : public IncompleteListForm {
 public:
  frmDataImportDischarges();

 protected:
  void LoadIncompleteData() override;
  void FixIncompleteData() override;
};

// "Data Import: Revenue": the revenue codes and items the charges lack
// accounts for, one entry per (code, item); Fix links the chosen code's
// own row to an account (and a department where the account needs one),
// which its items without accounts then take.
class frmDataImportMissingCodesRevenue : public IncompleteListForm {
 public:
  frmDataImportMissingCodesRevenue();

 protected:
  void LoadIncompleteData() override;
  void FixIncompleteData() override;

 private:
  // The link step: the account, then for an account that needs one the
  // department; false when the user picked none. Fills values 3, 4, 8, 9.
  bool LinkEntry(QStringList& values, int& rule);
};

}  // namespace orv::hospital::upload
