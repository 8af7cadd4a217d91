/*
 * Drives the status bar and the one-second jobs of the main window with two timers. Timer1 counts
 * an idle second and rewrites the panels; Timer2 only advances the connection counter and its
 * label. The input filter, installed by a separate call, shares the Inactividad counter with
 * Timer1.
 */
#include "Estado_Ventana.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "Frm_BloqueoPantalla.h"

namespace {
constexpr int kAncho_Panel[kPaneles_Estado] = {40, 390, 110, 300, 100};

// A panel keeps its width unless its text needs more (a wider font than designed for).
void Ajusta_Ancho(QLabel* panel, int i) {
  // Starts from the design width each time, so a panel shrinks again when its text does: with a
  // base of 390, a text needing 420 gives 420 and one needing 200 gives 390.
  const int ancho = std::max(kAncho_Panel[i], panel->sizeHint().width());
  if (i + 1 < kPaneles_Estado)
    panel->setFixedWidth(ancho);
  else
    panel->setMinimumWidth(ancho);
}
}  // namespace

TEstado_Ventana::TEstado_Ventana(QWidget* ventana, QStatusBar* StatusBar1, QLabel* Label3)
    : QObject(ventana), ventana_(ventana), label3_(Label3) {
  setObjectName(QStringLiteral("Estado_Ventana"));
  const TTextos_Estado iniciales = Textos_Iniciales_Estado();
  for (int i = 0; i < kPaneles_Estado; ++i) {
    Paneles[i] = new QLabel(iniciales.Panel[i], StatusBar1);
    Paneles[i]->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i));
    Paneles[i]->setFrameShape(QFrame::StyledPanel);
    // The build panel is the last one: it takes the rest of the bar.
    Ajusta_Ancho(Paneles[i], i);
    StatusBar1->addPermanentWidget(Paneles[i], i + 1 < kPaneles_Estado ? 0 : 1);
  }
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TEstado_Ventana::Timer1Timer);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(1000);
  connect(Timer2, &QTimer::timeout, this, &TEstado_Ventana::Timer2Timer);
  Timer2->start();
}

void TEstado_Ventana::Instala_Vigilancia() {
  // A repeated call does nothing, so the window never has two filters.
  if (filtro_) return;
  filtro_ = new TFiltro_Entrada(
      Inactividad, [this] { Muestra_Pantalla_Bloqueo(ventana_); }, this);
  filtro_->Instala();
}

void TEstado_Ventana::Timer1Timer() {
  Inactividad.Cuenta_Segundo();
  const TTextos_Estado t = Textos_Estado(QDateTime::currentDateTime());
  // Starts at 1: panel 0 keeps its initial text.
  for (int i = 1; i < kPaneles_Estado; ++i) {
    Paneles[i]->setText(t.Panel[i]);
    Ajusta_Ancho(Paneles[i], i);
  }
  Lee_Archivo_Front();
}

void TEstado_Ventana::Timer2Timer() {
  QString sFecha_Hora;
  // On ticks where the counter returns false the label keeps its last text.
  if (Conexion.Cuenta_Segundo(sFecha_Hora)) label3_->setText(sFecha_Hora);
}
