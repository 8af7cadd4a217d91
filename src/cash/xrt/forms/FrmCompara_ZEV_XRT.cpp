/*
 * Runs the comparison held in Comparativo over a date range and prints its result. The constructor
 * wires the controls and gives the comparison its progress and event callbacks, and the first
 * showing fills the counterparty list from the database. BtnGenera runs the comparison, and
 * BtnInforme copies Comparativo.Comparacion into a report, so the report depends on the run before
 * it. The counterparty typed is checked against the list but is passed to neither step.
 */
#include "FrmCompara_ZEV_XRT.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "FrmReportXRT.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"

namespace {
QPushButton* Boton(QWidget* padre, const QString& sNombre, const QString& sTexto, const QString& sHint) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  b->setToolTip(sHint);
  return b;
}
}  // namespace

TFrmCompara_ZEVXRT::TFrmCompara_ZEVXRT(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmCompara_ZEVXRT"));
  setWindowTitle(kCaption_Compara_XRT);
  setFixedSize(399, 231);
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  Fecha_Desde = new TEditFecha(this);
  Fecha_Desde->setObjectName(QStringLiteral("Fecha_Desde"));
  Fecha_Hasta = new TEditFecha(this);
  Fecha_Hasta->setObjectName(QStringLiteral("Fecha_Hasta"));
  Contraparte = new QComboBox(this);
  Contraparte->setObjectName(QStringLiteral("Contraparte"));
  Contraparte->setEditable(true);
  Contraparte->setMaxVisibleItems(6);
  // The field accepts typed text, and NoInsert keeps the Enter key from adding that text to the
  // list of stored codes.
  Contraparte->setInsertPolicy(QComboBox::NoInsert);
  g->addWidget(new QLabel(QStringLiteral("Fecha Desde :"), this), 0, 0);
  g->addWidget(Fecha_Desde, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Fecha Hasta :"), this), 1, 0);
  g->addWidget(Fecha_Hasta, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Contraparte :"), this), 2, 0);
  g->addWidget(Contraparte, 2, 1);
  Lbl_Registro = new QLabel(QStringLiteral("..."), this);
  Lbl_Registro->setObjectName(QStringLiteral("Lbl_Registro"));
  raiz->addWidget(Lbl_Registro);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  raiz->addWidget(ProgressBar1);
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  BtnGenera = Boton(this, QStringLiteral("BtnGenera"), QStringLiteral("&Genera"),
                    QStringLiteral("Generación de Archivo de Texto"));
  BtnInforme = Boton(this, QStringLiteral("BtnInforme"), QStringLiteral("&Informe"),
                     QStringLiteral("Impresión de Errores Generados"));
  BtnSalir = Boton(this, QStringLiteral("BtnSalir"), QStringLiteral("&Salir"), QString());
  for (QPushButton* b : {BtnGenera, BtnInforme, BtnSalir}) botones->addWidget(b);

  // The maximum goes first because QProgressBar ignores a value above it: after a run with n = 10,
  // setting 30 before raising the maximum to 50 would have no effect. An n of 0 turns the bar into
  // Qt's busy indicator.
  Comparativo.Progreso = [this](int i, int n, const QString& s) {
    ProgressBar1->setMaximum(n);
    ProgressBar1->setValue(i);
    Lbl_Registro->setText(s);
  };
  // The comparison runs on the GUI thread, so without this the bar and the label would not repaint
  // until it ends.
  Comparativo.Procesa_Eventos = [] { QApplication::processEvents(); };
  connect(BtnGenera, &QPushButton::clicked, this, [this] { GeneraClick(); });
  connect(BtnInforme, &QPushButton::clicked, this, [this] { InformeClick(); });
  // In an MDI area the frame is closed, not just the form inside it.
  connect(BtnSalir, &QPushButton::clicked, this, [this] {
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
      marco->close();
    else
      close();
  });
  // An empty field is accepted. The text is trimmed and uppercased for the test alone: "abc"
  // passes when "ABC" is listed, and the field still shows "abc". An unknown code is cleared after
  // the message.
  connect(Contraparte->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    const QString s = Contraparte->currentText().trimmed().toUpper();
    if (s.isEmpty() || contrapartes_.contains(s)) return;
    Mensaje_Opciones(QStringLiteral("¡Código Contraparte Incorrecto!"), QStringLiteral("Contraparte"),
                     TTipoDialogo::Error, {TBoton::Aceptar});
    Contraparte->setEditText(QString());
  });
}

// Fills the list once. Spontaneous events come from the window system, for instance when a
// minimised window is restored, and abierta_ keeps a later show from adding the codes again.
void TFrmCompara_ZEVXRT::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (abierta_ || evento->spontaneous()) return;
  // Set before the query, so a failed query is not repeated at the next show; the codes read up to
  // the failure are still listed.
  abierta_ = true;
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral(
        "SELECT DISTINCT CONTRAPARTE FROM KX_XRT_MOVIMIENTOS WHERE CONTRAPARTE IS NOT NULL ORDER BY CONTRAPARTE"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) contrapartes_ << q.Fields(0).AsString().trimmed();
    q.Close();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  Contraparte->addItems(contrapartes_);
  // Adding items to an empty combo box selects the first one, so the text is cleared to let the
  // field start empty.
  Contraparte->setEditText(QString());
}

void TFrmCompara_ZEVXRT::GeneraClick() {
  // The comparison lets events through while it runs, and a second click would start Compara
  // inside the first call.
  BtnGenera->setEnabled(false);
  const bool bOk = Comparativo.Compara(Fecha_De(Fecha_Desde), Fecha_De(Fecha_Hasta));
  BtnGenera->setEnabled(true);
  ProgressBar1->setValue(0);
  // The focus moves only when the comparison failed on one of the two dates; after another failure
  // it stays where it is.
  if (!bOk && Comparativo.Campo() == TCampo_Compara_XRT::Desde) Fecha_Desde->setFocus();
  if (!bOk && Comparativo.Campo() == TCampo_Compara_XRT::Hasta) Fecha_Hasta->setFocus();
}

// Takes the rows as they stand, without comparing again. The end date is passed as the field's
// text, not as a parsed date.
void TFrmCompara_ZEVXRT::InformeClick() {
  TFrmReporteXRT reporte(this);
  reporte.Copia_Comparacion(Comparativo.Comparacion);
  reporte.Muestra(Fecha_Hasta->currentText().trimmed(), this);
}
