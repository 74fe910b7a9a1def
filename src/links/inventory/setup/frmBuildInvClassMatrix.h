#pragma once
#include "ui/LinkSetupForm.h"

class QLabel;

namespace orv::links {

// "Inventory Classification/Location": the accounts of each item
// classification at each inventory location, beside the defaults that
// apply without them; Add links a pair, Delete unlinks one, Print prints
// the matrix. Shown modally from the main window.
class frmBuildInvClassMatrix : public ui::LinkSetupForm {
 public:
  frmBuildInvClassMatrix();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  void Form_Load() override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  void ClearLinkExtras() override;
  bool CheckLink() override;
  void NewCodeLeft(bool& cancel) override;
  QString LinkTitle(LinkKind kind, const QString& code) override;
  // The link's change counter, which SaveLink's procedure compares.
  Compared RecordOf(const QString&) const override { return Compared::byRowVersion(); }
  qint64 SaveLink(qint64 rowVersion) override;
  void TabShown(int index) override;
  void Delete_Routine() override;
  void Print_Routine() override;

 private:
  void txtCode2_Validate(bool& cancel);
  void newPairCodeLeft(QLineEdit* code, QLineEdit* name, QString& accepted,
                       bool (frmBuildInvClassMatrix::*pick)(const QString&), bool& cancel);
  bool pickLocation(const QString& text);
  bool pickClassification(const QString& text);
  bool pairLinked(bool& cancel);
  void lockNewPair(bool lock);
  void showDefaults(const QStringList& texts);
  void updateDeleteState();

  struct Controls {
    QLineEdit* txtCode2 = nullptr;
    QLineEdit* txtDescription2 = nullptr;
    QLabel* lblDefault[4] = {};  // lblDefaultPurchase, lblDefaultRetail, lblDefaultExpense, lblDefaultCost
  } ui_;
  LinkField* accounts_[4] = {};
  // The codes of a new pair as last taken by their look-ups.
  QString acceptedLocation_, acceptedClassification_;
};

}  // namespace orv::links
