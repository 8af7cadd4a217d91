#include "Componentes.h"

#include <QMouseEvent>

void TPanel::mouseReleaseEvent(QMouseEvent* evento) {
  QFrame::mouseReleaseEvent(evento);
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
