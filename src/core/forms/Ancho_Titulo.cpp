#include "Ancho_Titulo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

int Ancho_Titulo(const QWidget* ventana) {
  QFont fuente = QApplication::font("QMdiSubWindowTitleBar");
  fuente.setBold(true);
  const QFontMetrics metricas(fuente);
  const int alto =
      std::max(ventana->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, ventana), metricas.height());
  return metricas.horizontalAdvance(ventana->windowTitle()) + 4 * alto + 24;
}

void Ajusta_Ancho_Titulo(QWidget* ventana) {
  int ancho = Ancho_Titulo(ventana);
  if (const QScreen* pantalla = ventana->screen()) ancho = std::min(ancho, pantalla->availableGeometry().width());
  if (ventana->minimumWidth() == ventana->maximumWidth()) {
    if (ventana->width() < ancho) ventana->setFixedWidth(ancho);
    return;
  }
  // Its size, or the one its layout gives it at its show. No minimum is set: the layout keeps
  // the window's own, which grows with its contents and fonts.
  const QSize tamano = ventana->testAttribute(Qt::WA_Resized)
                           ? ventana->size()
                           : ventana->sizeHint().expandedTo(ventana->minimumSizeHint());
  if (tamano.width() < ancho) ventana->resize(ancho, tamano.height());
}
