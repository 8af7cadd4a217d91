/*
 * Builds the two-date dialog and passes its texts to Reporte, which makes the export. The public
 * constructors of both classes go through the protected one, which sets up Reporte with its type
 * before Construye reads the caption from it. After an export the focus goes where Reporte asks.
 */
#include "Frm_ReporteMovimientos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Frm_Calendario.h"

TFrmReporteMovimientos::TFrmReporteMovimientos(const QString& sParametro, QWidget* parent)
    : TFrmReporteMovimientos(TTipo_Reporte_Movimientos::Tesoreria, sParametro, parent) {
  // Set after the shared constructor returns; the interbank class calls the protected constructor
  // directly and gives its own name.
  setObjectName(QStringLiteral("FrmReporteMovimientos"));
}

TFrmReporteMovimientos::TFrmReporteMovimientos(TTipo_Reporte_Movimientos tipo, const QString& sParametro,
                                               QWidget* parent)
    : QDialog(parent), Reporte(tipo, sParametro) {
  Construye();
}

void TFrmReporteMovimientos::Construye() {
  setWindowTitle(Reporte.Caption());
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Ed_Fecha_Desde = new TEditFecha(this);
  Ed_Fecha_Desde->setObjectName(QStringLiteral("Ed_Fecha_Desde"));
  Ed_Fecha_Hasta = new TEditFecha(this);
  Ed_Fecha_Hasta->setObjectName(QStringLiteral("Ed_Fecha_Hasta"));
  campos->addRow(QStringLiteral("Fecha Mov. desde:"), Ed_Fecha_Desde);
  campos->addRow(QStringLiteral("Fecha Mov. hasta :"), Ed_Fecha_Hasta);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  Btn_Excel = new QPushButton(QStringLiteral("&Excel"), this);
  Btn_Excel->setObjectName(QStringLiteral("Btn_Excel"));
  Btn_Cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  Btn_Cerrar->setObjectName(QStringLiteral("Btn_Cerrar"));
  botones->addStretch(1);
  botones->addWidget(Btn_Excel);
  botones->addWidget(Btn_Cerrar);
  // The texts go over unparsed. Reporte answers with a component name in sFoco, matched against
  // the object names set above, so renaming a field there breaks the focus move.
  connect(Btn_Excel, &QPushButton::clicked, this, [this] {
    Reporte.Excel(Ed_Fecha_Desde->currentText(), Ed_Fecha_Hasta->currentText());
    if (!Reporte.sFoco.isEmpty())
      if (QWidget* w = findChild<QWidget*>(Reporte.sFoco)) w->setFocus();
  });
  connect(Btn_Cerrar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmReporteMovInterbancarios::TFrmReporteMovInterbancarios(QWidget* parent)
    : TFrmReporteMovimientos(TTipo_Reporte_Movimientos::Interbancarios, QString(), parent) {
  setObjectName(QStringLiteral("FrmReporteMovInterbancarios"));
}
