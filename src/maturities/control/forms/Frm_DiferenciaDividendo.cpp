#include "Frm_DiferenciaDividendo.h"

#include <QPushButton>

#include "Diferencia_Dividendo.h"
#include "Mensajes.h"
#include "Pantalla.h"
#include "Registro_Pantallas.h"
#include "Report_DiferenciaDividendo.h"
#include "Rutinas_Texto.h"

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
  double fTolerancia = 0;
  try {
    fTolerancia = Tolerancia_Diferencia(f);
  } catch (const EConvertError& e) {
    Mensaje_Opciones(QString::fromUtf8(e.what()), QStringLiteral("Error"), TTipoDialogo::Error, {TBoton::Aceptar});
    return;
  }
  if (!qrDiferencia) qrDiferencia = new TqrDiferenciaDividendo(this);
  qrDiferencia->Muestra(f, fTolerancia, this);
}

void Registra_Pantalla_Diferencia_Dividendo() {
  Registra_Pantalla_De<TFrmDiferenciaDividendo>(QStringLiteral("FrmDiferenciaDividendo"));
}
