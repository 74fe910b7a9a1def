/*
 * Holds the steps the cost center, period and fiscal year windows have in common: the window
 * design, date boxes, the closing question and guarded deletes. The date helpers all go through
 * dates::parseDate, so a box and a list column read the same text alike. Writes pass through
 * RunInTransaction, whose body answers with an empty string to commit or a message to refuse;
 * DeleteUnlessUsed builds on it and on IsInUse.
 */
#include "masters/calendar/CalendarSupport.h"

#include <QLineEdit>

#include "app/module1.h"
#include "platform/forms/Prompts.h"
#include "platform/runtime/DateText.h"

namespace orv::masters::calendar {

ui::SetupTabForm::Design CalendarDesign(const QString& caption, const QString& keyLabel,
                                        const QList<ui::SetupTabForm::Column>& columns) {
  ui::SetupTabForm::Design d;
  d.caption = caption;
  d.heading = caption;
  d.editTab = QStringLiteral("Edit/Add");
  d.codeLabel = keyLabel;
  d.columns = columns;
  d.newCodeText.clear();  // the user types the key
  d.legend = false;
  d.deleteOnList = true;
  d.questionIcon = forms::vbQuestion;
  d.listName = QStringLiteral("grdAccts");
  return d;
}

void RefuseKeyOnFile(const char* table, const char* keyColumn, const QLineEdit* box, bool& cancel) {
  // Table and column names cannot be bound as parameters, so they are spliced into the text and
  // must be names fixed in the program; the typed key is bound.
  const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(keyColumn));
  if (app::DBConnection().Scalar(sql, db::Params{box->text().trimmed()}).isValid()) {
    forms::MsgBox(QStringLiteral("Code already exists!"), forms::vbExclamation);
    cancel = true;
  }
}

QDate BoxDate(const QLineEdit* box) { return dates::parseDate(box->text().trimmed()); }

void ShowDate(QLineEdit* box, const QDate& d) { box->setText(d.isValid() ? dates::shownDate(d) : QString()); }

QString ListDate(const QVariant& v) {
  const QDate d = dates::parseDate(db::Recordset::textOf(v));
  return d.isValid() ? dates::shownDate(d) : QString();
}

bool CheckDateBoxes(QLineEdit* start, QLineEdit* end) {
  for (QLineEdit* box : {start, end}) {
    if (!BoxDate(box).isValid()) {
      forms::MsgBox(QStringLiteral("Please enter a valid date."), forms::vbInformation);
      box->setFocus();
      return false;
    }
  }
  if (BoxDate(start) > BoxDate(end)) {
    forms::MsgBox(QStringLiteral("The start date must not be after the end date."), forms::vbExclamation);
    start->setFocus();
    return false;
  }
  return true;
}

bool MayCloseEdit(bool changed, const QString& key, int icon) {
  // The question comes up only for a changed record with a key; No is the default button, so Enter
  // keeps the window open.
  return !changed || key.trimmed().isEmpty() ||
         forms::MsgBox(QStringLiteral("Changes will be ignored! Do you wish to Cancel?"),
                       forms::vbYesNo | icon | forms::vbDefaultButton2, QStringLiteral("Warning")) == forms::vbYes;
}

bool RunInTransaction(const std::function<QString(db::Connection&)>& body) {
  db::Connection& c = app::DBConnection();
  QString refusal;
  {
    // The transaction must end with this block: moving the message box inside would keep it open
    // while the user reads.
    db::Transaction t(c);
    refusal = body(c);
    if (refusal.isEmpty()) {
      t.commit();
      return true;
    }
  }
  forms::MsgBox(refusal, forms::vbExclamation);
  return false;
}

bool IsInUse(db::Connection& c, const QString& procedure, const QString& code) {
  return !c.Call(procedure, {code}).Eof();
}

bool DeleteUnlessUsed(const QString& verifyProcedure, const QString& code, const QString& used,
                      const std::function<bool()>& ask, const QString& deleteSql) {
  if (IsInUse(app::DBConnection(), verifyProcedure, code)) {
    forms::MsgBox(used, forms::vbExclamation);
    return false;
  }
  if (!ask()) return false;
  return RunInTransaction([&](db::Connection& c) {
    // Repeats the check on the transaction's own connection, since the code may have been used
    // while the question stood open.
    if (IsInUse(c, verifyProcedure, code)) return used;
    c.Execute(deleteSql, db::Params{code});
    return QString();
  });
}

}  // namespace orv::masters::calendar
