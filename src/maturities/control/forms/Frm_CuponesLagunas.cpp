/*
 * Lets the user filter and launch the coupon-gap report. Informe takes the filter from the panel,
 * stops if the panel rejects it, and hands it to the report with a callback that moves the
 * progress bar.
 */
#include "Frm_CuponesLagunas.h"

#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Report_LagunaDividendo.h"

TFrmCuponesLagunas::TFrmCuponesLagunas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCuponesLagunas"));
  setWindowTitle(QStringLiteral("Informe Cupones Lagunas"));
  resize(468, 242);
  Panel = new TPanel_Filtro_Control(QStringLiteral("LAGUNA"), false, this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setValue(0);
  Arma_Pantalla_Control(this, Panel, BTN_Informe, QStringLiteral("&Cupones Lagunas"), BTN_Salir, ProgressBar1);
  connect(BTN_Informe, &QPushButton::clicked, this, [this] { Informe(); });
}

void TFrmCuponesLagunas::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  Panel->Activa();
}

void TFrmCuponesLagunas::Informe() {
  TFiltro_Control f = Panel->Filtro();
  if (!Panel->Valida(f, true)) return;
  TqrLagunaDividendo qr(this);
  qr.Muestra(
      f,
      [this](int i, int n) {
        // The first call sets the scale. At least 1 is used, because a QProgressBar with both
        // limits at 0 shows a busy indicator; the value is capped because the bar ignores one
        // above its maximum.
        if (i == 0) ProgressBar1->setMaximum(std::max(n, 1));
        ProgressBar1->setValue(std::min(i, ProgressBar1->maximum()));
      },
      this);
  ProgressBar1->setValue(0);
}

void Registra_Pantalla_Cupones_Lagunas() {
  Registra_Pantalla_De<TFrmCuponesLagunas>(QStringLiteral("FrmCuponesLagunas"));
}
