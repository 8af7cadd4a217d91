/*
 * Turns the mouse events of a frame and a label into Click and DobleClick signals, and steps the
 * label through a list of pixmaps on a timer. The frames must be set before the animation is
 * started, since the timer is created with them.
 */
#include "Componentes.h"

#include <QMouseEvent>
#include <QTimer>

void TPanel::mouseReleaseEvent(QMouseEvent* evento) {
  QFrame::mouseReleaseEvent(evento);
  // The release must fall inside the widget: a press let go outside it gives no click. Qt also
  // sends a release after a double click, so DobleClick comes between two Clicks.
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Click();
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* evento) {
  QFrame::mouseDoubleClickEvent(evento);
  emit DobleClick();
}

void TImagen::mouseReleaseEvent(QMouseEvent* evento) {
  QLabel::mouseReleaseEvent(evento);
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Click();
}

void TImagen::mouseDoubleClickEvent(QMouseEvent* evento) {
  QLabel::mouseDoubleClickEvent(evento);
  emit DobleClick();
}

void TImagen::Fija_Animacion(const QList<QPixmap>& cuadros, int iIntervalo_ms) {
  cuadros_ = cuadros;
  cuadro_ = 0;
  if (!reloj_) {
    reloj_ = new QTimer(this);
    connect(reloj_, &QTimer::timeout, this, &TImagen::Avanza_Cuadro);
  }
  reloj_->setInterval(iIntervalo_ms);
  if (!cuadros_.isEmpty()) setPixmap(cuadros_.front());
}

void TImagen::Inicia_Animacion() {
  if (reloj_ && cuadros_.size() > 1) reloj_->start();
}

void TImagen::Detiene_Animacion() {
  if (reloj_) reloj_->stop();
}

bool TImagen::Animando() const { return reloj_ && reloj_->isActive(); }

void TImagen::Avanza_Cuadro() {
  if (cuadros_.isEmpty()) return;
  // Wraps to the start: three frames show 0, 1, 2, 0.
  cuadro_ = (cuadro_ + 1) % static_cast<int>(cuadros_.size());
  setPixmap(cuadros_[cuadro_]);
}
