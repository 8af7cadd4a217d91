/*
 * Runs the renumbering from one button and reports its progress on a label. The constructor hooks
 * the Progreso callback of Refoliacion to Muestra_Registro, and Button1Click then calls Procesar
 * on the GUI thread, so the window is held until the run returns. The ocupado_ flag spans that
 * call and is read by both the click handler and closeEvent.
 */
#include "Frm_ActualizaFoliosVctos.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Pantalla.h"
#include "Registro_Pantallas.h"

TFrmActualizaFoliosVctos::TFrmActualizaFoliosVctos(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmActualizaFoliosVctos"));
  setWindowTitle(QStringLiteral("FrmActualizaFoliosVctos"));
  auto* v = new QVBoxLayout(this);
  Button1 = new QPushButton(QStringLiteral("Procesar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setMinimumHeight(80);
  QFont grande = Button1->font();
  grande.setPointSize(grande.pointSize() + 6);
  grande.setBold(true);
  Button1->setFont(grande);
  Lbl_Registro = new QLabel(this);
  Lbl_Registro->setObjectName(QStringLiteral("Lbl_Registro"));
  Lbl_Registro->setAlignment(Qt::AlignCenter);
  BTN_Salir = new QPushButton(QStringLiteral("&Salir"), this);
  BTN_Salir->setObjectName(QStringLiteral("BTN_Salir"));
  v->addWidget(Button1);
  v->addWidget(Lbl_Registro);
  auto* h = new QHBoxLayout;
  h->addStretch();
  h->addWidget(BTN_Salir);
  v->addLayout(h);
  connect(Button1, &QPushButton::clicked, this, &TFrmActualizaFoliosVctos::Button1Click);
  connect(BTN_Salir, &QPushButton::clicked, this, &QWidget::close);
  // Refoliacion is a member of this window, so the captured pointer is valid for as long as the
  // window's renumbering can call back.
  Refoliacion.Progreso = [this](int n, int m) { Muestra_Registro(n, m); };
}

void TFrmActualizaFoliosVctos::Muestra_Registro(int iRegistro, int iTotal) {
  // The text is set for each call but painted for few: with 1200 rows, the forced repaints come at
  // 500, 1000 and 1200.
  Lbl_Registro->setText(QStringLiteral("Registro ") + QString::number(iRegistro) + QStringLiteral(" de ") +
                        QString::number(iTotal));
  // Painted at once, without letting the message loop run inside the transaction; a long run
  // repaints every so many rows.
  if (iRegistro == iTotal || iRegistro % 500 == 0) Lbl_Registro->repaint();
}

void TFrmActualizaFoliosVctos::Button1Click() {
  if (ocupado_) return;
  ocupado_ = true;
  Button1->setEnabled(false);
  BTN_Salir->setEnabled(false);
  Refoliacion.Procesar();
  // Shows the counters as the run left them, whatever row the callback reported last.
  Muestra_Registro(Refoliacion.Registro(), Refoliacion.Total());
  Button1->setEnabled(true);
  BTN_Salir->setEnabled(true);
  ocupado_ = false;
}

void TFrmActualizaFoliosVctos::closeEvent(QCloseEvent* evento) {
  // A run ends before the window does.
  if (ocupado_)
    evento->ignore();
  else
    QWidget::closeEvent(evento);
}

void Registra_Pantalla_Actualiza_Folios_Vctos() {
  Registra_Pantalla_De<TFrmActualizaFoliosVctos>(QStringLiteral("FrmActualizaFoliosVctos"));
}
