#include "Informe_Cierres.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Cierre_Contable.h"
#include "Reporte_Cierre_Ctble.h"
#include "Visor_Reporte.h"

int Muestra_Informe_Cierres(TPedido_Informe_Cierres& p) {
  const TReportePreparado reporte =
      Prepara_Informe_Cierres({p.sEmpresa, p.sTipo_Contabilidad, p.sProceso, p.dDesde, p.dHasta});
  QDialog ventana(QApplication::activeWindow());
  ventana.setObjectName(QStringLiteral("Report_Cierre_Ctble"));
  ventana.setWindowTitle(QStringLiteral("Informe Cierre Contable"));
  auto* visor = new TVisor_Reporte(&ventana);
  visor->setObjectName(QStringLiteral("Visor"));
  visor->Reporte(reporte);
  auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), &ventana);
  imprimir->setObjectName(QStringLiteral("BTN_Imprimir"));
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), &ventana);
  cerrar->setObjectName(QStringLiteral("BTN_Cerrar"));
  auto* botones = new QHBoxLayout;
  botones->addWidget(imprimir);
  botones->addStretch();
  botones->addWidget(cerrar);
  auto* layout = new QVBoxLayout(&ventana);
  layout->addLayout(botones);
  layout->addWidget(visor, 1);
  QObject::connect(imprimir, &QPushButton::clicked, &ventana, [visor] { Imprime_Reporte(visor->Reporte()); });
  QObject::connect(cerrar, &QPushButton::clicked, &ventana, &QDialog::accept);
  ventana.resize(900, 700);
  return Dialogos().Ejecutar_Modal(&ventana);
}

void Registra_Informe_Cierres() {
  Registra_Formulario<TPedido_Informe_Cierres>([](TPedido_Informe_Cierres& p) { return Muestra_Informe_Cierres(p); });
}
