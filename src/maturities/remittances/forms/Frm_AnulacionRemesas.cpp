/*
 * Shows the annulment screen as a thin layer over its Anulacion object, which holds the data and
 * does the work. Showing the form opens that object, the search button picks a remittance and the
 * annul button hands it the folio on display. After either action Aplica copies the object's
 * caption and search state back to the widgets, and closing the form closes the object.
 */
#include "Frm_AnulacionRemesas.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFrm_AnulacionRemesas* Frm_AnulacionRemesas = nullptr;

TFrm_AnulacionRemesas::TFrm_AnulacionRemesas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm_AnulacionRemesas"));
  setWindowTitle(kCaption_Anulacion_Remesas);
  resize(437, 346);
  auto* raiz = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  raiz->addLayout(fila);
  fila->addWidget(new QLabel(QStringLiteral("Folio Remesa :"), this));
  edFolio = new QLineEdit(this);
  edFolio->setObjectName(QStringLiteral("edFolio"));
  // Read-only so that the folio can only come from the search.
  edFolio->setReadOnly(true);
  fila->addWidget(edFolio);
  BTN_Buscar_Remesa = new QToolButton(this);
  BTN_Buscar_Remesa->setObjectName(QStringLiteral("BTN_Buscar_Remesa"));
  BTN_Buscar_Remesa->setText(QStringLiteral("..."));
  BTN_Buscar_Remesa->setToolTip(QStringLiteral("Ver Carga de Remesas"));
  fila->addWidget(BTN_Buscar_Remesa);
  fila->addStretch();

  wwDBGrid1 = new QTableView(this);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  // The view does not own its model: the query belongs to Anulacion and the grid follows it.
  wwDBGrid1->setModel(&Anulacion.Qry_Detalle);
  wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wwDBGrid1->verticalHeader()->hide();
  raiz->addWidget(wwDBGrid1);

  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Resumen = new QPushButton(QStringLiteral("&Anular"), this);
  Btn_Resumen->setObjectName(QStringLiteral("Btn_Resumen"));
  BTN_Salir = new QPushButton(QStringLiteral("&Salir"), this);
  BTN_Salir->setObjectName(QStringLiteral("BTN_Salir"));
  botones->addStretch();
  botones->addWidget(Btn_Resumen);
  botones->addWidget(BTN_Salir);

  connect(BTN_Buscar_Remesa, &QToolButton::clicked, this, [this] { BTN_Buscar_RemesaClick(); });
  connect(Btn_Resumen, &QPushButton::clicked, this, [this] { Btn_ResumenClick(); });
  connect(BTN_Salir, &QPushButton::clicked, this, [this] {
    // Inside an MDI frame the frame is closed, which in turn closes this widget; closing the
    // widget alone would leave an empty frame.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
}

void TFrm_AnulacionRemesas::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Spontaneous shows come from the window system, for instance on restoring a minimized window,
  // and must not open the data again.
  if (!evento->spontaneous()) Anulacion.Abre();
}

void TFrm_AnulacionRemesas::closeEvent(QCloseEvent* evento) {
  Anulacion.Cierra();
  QWidget::closeEvent(evento);
}

void TFrm_AnulacionRemesas::Aplica() {
  setWindowTitle(Anulacion.Caption());
  BTN_Buscar_Remesa->setEnabled(Anulacion.Buscar_Habilitado());
}

void TFrm_AnulacionRemesas::BTN_Buscar_RemesaClick() {
  // A cancelled search leaves the earlier folio in the box. Aplica runs either way.
  if (Anulacion.Busca()) edFolio->setText(Remesa_Anulacion.sFolio);
  Aplica();
}

void TFrm_AnulacionRemesas::Btn_ResumenClick() {
  // With no remittance chosen yet, the text passed on is empty.
  Anulacion.Anula(edFolio->text());
  Aplica();
}
