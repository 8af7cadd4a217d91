/*
 * Launches the payment-difference report from the shared filter panel. Informe goes on to the
 * report only when both the filter and the tolerance have been accepted.
 */
#include "Frm_DiferenciaDividendo.h"

#include <QPushButton>

#include "Diferencia_Dividendo.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Report_DiferenciaDividendo.h"

TFrmDiferenciaDividendo::TFrmDiferenciaDividendo(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDiferenciaDividendo"));
  setWindowTitle(QStringLiteral("Informe Diferencias Dividendo"));
  resize(468, 242);
  Panel = new TPanel_Filtro_Control(QStringLiteral("DIF_DIV"), true, this);
  Arma_Pantalla_Control(this, Panel, BTN_Informe, QStringLiteral("&Informe Diferencia"), BTN_Salir);
  connect(BTN_Informe, &QPushButton::clicked, this, [this] { Informe(); });
}

TFrmDiferenciaDividendo::~TFrmDiferenciaDividendo() = default;

void TFrmDiferenciaDividendo::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  Panel->Activa();
}

void TFrmDiferenciaDividendo::Informe() {
  TFiltro_Control f = Panel->Filtro();
  if (!Panel->Valida(f, false)) return;
  // The tolerance as its field reads it: a text it cannot take is refused in sight.
  double fTolerancia = 0;
  // Lee_Tolerancia fills fTolerancia through its argument, and a false result ends the click
  // before any report is made.
  if (!Panel->Lee_Tolerancia(fTolerancia, QStringLiteral("Diferencia Dividendo"))) return;
  // Later clicks reuse the same report object. As a child of the screen it is deleted by Qt
  // together with it, so nothing here deletes it.
  if (!qrDiferencia) qrDiferencia = new TqrDiferenciaDividendo(this);
  qrDiferencia->Muestra(f, fTolerancia, this);
}

void Registra_Pantalla_Diferencia_Dividendo() {
  Registra_Pantalla_De<TFrmDiferenciaDividendo>(QStringLiteral("FrmDiferenciaDividendo"));
}
