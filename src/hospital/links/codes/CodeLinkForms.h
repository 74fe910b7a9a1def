#pragma once
// The code link windows of the hospital system's codes, each a list of the
// codes with what they are linked to and an edit tab that saves one link:
// "AR Company Codes" (business classes to receivable accounts, unlinked
// ones showing the default account of discharged patients), "A/R Company
// File" (companies to receivable accounts), "AR Code File" (the AR codes
// with their debit and credit accounts), "Cards" (cards to accounts) and
// "Charge Slip Suffix" (suffixes to cost centers). A greyed row is an
// inactive code. Each save refuses a code the hospital system no longer
// holds, and an account or cost center not on file, also when it was
// loaded unchanged. The business class, company and AR code windows open an
// entry as it is stored now (another user may have saved it since the list
// was filled). Add on the AR code file keeps the income report shown.
#include "ui/LinkSetupForm.h"

class QComboBox;

namespace orv::hospital {

class frmBuildCompanyClass : public ui::LinkSetupForm {
 public:
  frmBuildCompanyClass();

 protected:
  void Form_Load() override;
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  qint64 SaveLink(qint64 rowVersion) override;
  Compared RecordOf(const QString& code) const override;
  bool CodeExists(const QString& code) override;

 private:
  LinkField* account_ = nullptr;
};

class frmBuildCompanyAR : public ui::LinkSetupForm {
 public:
  frmBuildCompanyAR();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  qint64 SaveLink(qint64 rowVersion) override;
  Compared RecordOf(const QString& code) const override;
  bool CodeExists(const QString& code) override;

 private:
  LinkField* account_ = nullptr;
};

class frmBuildAR : public ui::LinkSetupForm {
 public:
  frmBuildAR();

 protected:
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  qint64 SaveLink(qint64 rowVersion) override;
  Compared RecordOf(const QString& code) const override;
  bool CodeExists(const QString& code) override;

 private:
  LinkField* debit_ = nullptr;
  LinkField* credit_ = nullptr;
  QComboBox* income_ = nullptr;
};

class frmBuildCard : public ui::LinkSetupForm {
 public:
  frmBuildCard();

 protected:
  void Form_Load() override;
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  qint64 SaveLink(qint64 rowVersion) override;
  Compared RecordOf(const QString& code) const override;
  void LinkLoaded(const QStringList& texts) override;

 private:
  LinkField* account_ = nullptr;
};

class frmBuildChargeSlip : public ui::LinkSetupForm {
 public:
  frmBuildChargeSlip();

 protected:
  void Form_Load() override;
  void buildLinkControls(QWidget* window, QFormLayout* rows) override;
  QList<LinkRow> LinkRows() override;
  void LinkLoaded(const QStringList& texts) override;
  qint64 SaveLink(qint64 rowVersion) override;
  Compared RecordOf(const QString& code) const override;

 private:
  LinkField* center_ = nullptr;
};

}  // namespace orv::hospital
