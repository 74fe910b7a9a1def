#include "books/journal/frmListBatch.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTreeWidget>

#include "app/modBooks.h"
#include "app/module1.h"
#include "books/journal/frmJournEntry.h"
#include "platform/forms/Controls.h"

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
  forms::instance<frmJournEntry>().Add(window());
  Load_List();
}

// The entry form refuses a batch another user posted, cancelled or deleted
// since the list was loaded, and says so; the list loads again either way.
void frmListBatch::cmdEdit_Click() {
  const QTreeWidgetItem* row = highlighted();
  if (!row) return;
  forms::instance<frmJournEntry>().Edit(batchOf(row), window());
  Load_List();
}

}  // namespace orv::books::journal
