#pragma once
#include <QString>

#include "ui/dialogs/SelectionDialog.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv::ui::dialogs {

// One month ("yyyyMM"); an empty or malformed period opens on this month.
class frmSelectPeriod : public SelectionDialog {
 public:
  frmSelectPeriod() : SelectionDialog(QStringLiteral("frmSelectPeriod")) {}
  bool ShowDialog(QString& Period);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  struct Controls {
    QDateEdit* dtpReportDate = nullptr;
    OptionButtons cmdOption;
  } ui_;
  QString period_;
};

// The captions a caller may give frmSelectPeriodRange for one showing.
struct PeriodRangeCaptions {
  QString window = QStringLiteral("Select Period");
  QString frame = QStringLiteral("Report Range");
  QString start = QStringLiteral("Starting Month");
  QString end = QStringLiteral("Ending Month");
};

// A first and a last month ("yyyyMM", in any order). Periods that are none
// show this month.
class frmSelectPeriodRange : public SelectionDialog {
 public:
  frmSelectPeriodRange() : SelectionDialog(QStringLiteral("frmSelectPeriodRange")) {}
  bool ShowDialog(QString& FirstPeriod, QString& LastPeriod, const PeriodRangeCaptions& captions = {});

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  struct Controls {
    QGroupBox* fraPeriod = nullptr;
    QLabel* lblRep0 = nullptr;  // lblRep(0)
    QLabel* lblRep1 = nullptr;
    QLabel* lblRep2 = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLineEdit* txtEntity = nullptr;
    QPushButton* cmdEntity = nullptr;
    OptionButtons cmdOption;
  } ui_;
  QString first_, last_;
  PeriodRangeCaptions captions_;
};

// A month range and, for the general journal (book code "JV"), the batch
// type: "JV", "YE" or "" for all. Other books hand back the type given.
class frmSelectPeriodRangeType : public SelectionDialog {
 public:
  frmSelectPeriodRangeType() : SelectionDialog(QStringLiteral("frmSelectPeriodRangeType")) {}
  bool ShowDialog(QString& StartPeriod, QString& EndPeriod, QString& BatchType, const QString& BookCode);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  bool journal() const;
  struct Controls {
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLabel* lblBatchType = nullptr;
    QComboBox* cboBatchType = nullptr;
    OptionButtons cmdOption;
  } ui_;
  QString start_, end_, batchType_, book_;
};

// One report date ("yyyy-MM-dd"); with the server-date check only days
// before the server's pass.
class frmSelectReportDate : public SelectionDialog {
 public:
  frmSelectReportDate() : SelectionDialog(QStringLiteral("frmSelectReportDate")) {}
  bool ShowDialog(QString& ReportDate, bool& CheckServerDate);

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  struct Controls {
    QDateEdit* dtpReportDate = nullptr;
    QPushButton* cmdOption0 = nullptr;
    QPushButton* cmdOption1 = nullptr;
  } ui_;
  QString date_;
  bool check_ = false;
};

// A year and a quarter, proposing the quarter before today's. The caller
// shows it (ShowModal) and reads Valid, Year and Quarter; Year and Quarter
// change only on OK.
class frmSelectQuarter : public SelectionDialog {
 public:
  frmSelectQuarter() : SelectionDialog(QStringLiteral("frmSelectQuarter")) {}
  bool Valid() const { return result_; }
  QString Year() const { return year_; }
  qint16 Quarter() const { return quarter_; }

 protected:
  void buildControls(QWidget* w) override;
  void Form_Load() override;

 private:
  void cmdOK_Click();
  struct Controls {
    QLineEdit* txtYear = nullptr;
    QRadioButton* optQuarter[4] = {};
    OptionButtons cmdOption;
  } ui_;
  QString year_;
  qint16 quarter_ = 0;
};

}  // namespace orv::ui::dialogs
