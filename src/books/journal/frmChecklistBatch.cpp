#include "books/journal/frmChecklistBatch.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

#include "app/modBooks.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"

namespace orv::books::journal {

frmChecklistBatch::frmChecklistBatch() : BatchListForm(QStringLiteral("frmChecklistBatch")) {}

void frmChecklistBatch::PostBatches(QWidget* parent) {
  PostMode = true;
  ShowModal(parent);
}

void frmChecklistBatch::UnpostBatches(const QString& period, QWidget* parent) {
  PostMode = false;
  PostPeriod = period;
  ShowModal(parent);
}

void frmChecklistBatch::buildControls(QWidget* w) {
  ui_ = {};
  QBoxLayout* row = buildList(w, true);
  ui_.cmdPost = forms::NewButton(w, "cmdPost", QStringLiteral("&Post"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  ui_.chkAll = forms::NewControl<QCheckBox>(w, "chkAll");
  ui_.chkAll->setText(QStringLiteral("Select All"));
  row->addWidget(ui_.cmdPost);
  row->addWidget(ui_.cmdClose);
  row->addWidget(ui_.chkAll);
  row->addStretch(1);
  on(ui_.cmdPost, &QPushButton::clicked, QStringLiteral("cmdPost_Click"), [this] { cmdPost_Click(); });
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
  on(ui_.chkAll, &QCheckBox::clicked, QStringLiteral("chkAll_Click"), [this] { chkAll_Click(); });
}

void frmChecklistBatch::Form_Load() {
  ui_.cmdPost->setText(PostMode ? QStringLiteral("&Post") : QStringLiteral("Un&post"));
  BatchListForm::Form_Load();
  Load_List();
}

void frmChecklistBatch::Load_List() {
  BatchListForm::Load_List(PostMode ? BatchListKind::ToPost : BatchListKind::ToUnpost, PostPeriod);
}

void frmChecklistBatch::chkAll_Click() {
  tickAll(ui_.chkAll->isChecked());
}

// The ticked batches change together or not at all; nothing ticked runs
// nothing.
void frmChecklistBatch::cmdPost_Click() {
  const QString verb = PostMode ? QStringLiteral("post") : QStringLiteral("unpost");
  const QStringList batches = tickedBatches();
  if (batches.isEmpty()) {
    forms::MsgBox(QStringLiteral("Please select the vouchers to %1.").arg(verb), forms::vbExclamation);
    return;
  }
  db::Connection& c = app::DBConnection();
  const PostingResult done = PostMode ? postBatches(c, app::BookCode, batches, app::UserCode)
                                      : unpostBatches(c, app::BookCode, batches, PostPeriod);
  if (done.monthClosed) {
    forms::MsgBox(QStringLiteral("Book is already closed."), forms::vbInformation);
  } else {
    forms::MsgBox(postingMessage(verb, done.changed, int(batches.size()), QStringLiteral("batches")), forms::vbInformation);
  }
  Load_List();
}

}  // namespace orv::books::journal
