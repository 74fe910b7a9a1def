#include "books/journal/frmListBatch.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

#include "app/FormOpeners.h"
#include "app/modBooks.h"
#include "app/module1.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Prompts.h"

namespace orv::books::journal {

frmListBatch::frmListBatch() : BatchListForm(QStringLiteral("frmListBatch")) {}

void frmListBatch::buildControls(QWidget* w) {
  ui_ = {};
  QBoxLayout* row = buildList(w, false);
  ui_.cmdNew = forms::NewButton(w, "cmdNew", QStringLiteral("&New"));
  ui_.cmdEdit = forms::NewButton(w, "cmdEdit", QStringLiteral("&Edit"));
  ui_.cmdClose = forms::NewButton(w, "cmdClose", QStringLiteral("&Close"));
  row->addWidget(ui_.cmdNew);
  row->addWidget(ui_.cmdEdit);
  row->addWidget(ui_.cmdClose);
  row->addStretch(1);
  on(ui_.cmdNew, &QPushButton::clicked, QStringLiteral("cmdNew_Click"), [this] { cmdNew_Click(); });
  on(ui_.cmdEdit, &QPushButton::clicked, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); });
  // Escape closes the window as Close does.
  on(ui_.cmdClose, &QPushButton::clicked, QStringLiteral("cmdClose_Click"), [this] { Unload(); });
}

void frmListBatch::Form_Load() {
  BatchListForm::Form_Load();
  Load_List();
}

void frmListBatch::Load_List() { BatchListForm::Load_List(BatchListKind::Pending); }

void frmListBatch::cmdNew_Click() {
  app::openForm(QStringLiteral("frmJournEntry"), window());
  Load_List();
}

void frmListBatch::cmdEdit_Click() {
  const QTreeWidgetItem* row = highlighted();
  if (!row) return;
  const QString batch = batchOf(row);
  // Another user may have posted, cancelled or deleted it since the list
  // was loaded.
  if (!isListed(app::DBConnection(), app::BookCode, BatchListKind::Pending, batch)) {
    forms::MsgBox(QStringLiteral("Batch %1 was changed by another user. The list is loaded again.")
                      .arg(row->text(colBatch)),
                  forms::vbExclamation);
    Load_List();
    return;
  }
  app::openForm(QStringLiteral("frmJournEntry"), window());
  Load_List();
}

}  // namespace orv::books::journal
