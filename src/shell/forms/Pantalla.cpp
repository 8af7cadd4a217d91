/*
 * Grows a screen to its minimum size hint and later dismantles its controls. Sizes are merged with
 * expandedTo, so a repeated call never shrinks a screen, and the MDI frame is measured after the
 * screen inside it has grown.
 */
#include "Pantalla.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "Ancho_Titulo.h"

void Ajusta_Tamano_Pantalla(QWidget* pantalla) {
  pantalla->ensurePolished();
  Ajusta_Ancho_Titulo(pantalla);
  const QSize necesario = pantalla->minimumSizeHint();
  if (!necesario.isValid()) return;
  // Equal limits mark a fixed size; resize alone would be clamped to them, so setFixedSize moves
  // both.
  const bool bFijo = pantalla->minimumSize() == pantalla->maximumSize();
  if (bFijo) {
    const QSize tamano = pantalla->size().expandedTo(necesario);
    if (tamano != pantalla->size()) pantalla->setFixedSize(tamano);
  } else if (pantalla->testAttribute(Qt::WA_Resized)) {
    const QSize tamano = pantalla->size().expandedTo(necesario);
    if (tamano != pantalla->size()) pantalla->resize(tamano);
  }
  if (auto* marco = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget())) {
    const QSize tamano = marco->size().expandedTo(marco->minimumSizeHint());
    if (tamano != marco->size()) marco->resize(tamano);
    Ajusta_Ancho_Titulo(marco);
  }
}

void Libera_Controles(QWidget* pantalla) {
  for (QObject* hijo : pantalla->findChildren<QObject*>()) QObject::disconnect(hijo, nullptr, pantalla, nullptr);
  // Freed one by one: freeing one control may free others.
  const QList<QWidget*> controles = pantalla->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // A QPointer turns null when its widget dies, so deleting it again does nothing.
  QList<QPointer<QWidget>> vivos;
  for (QWidget* w : controles) vivos << w;
  for (const QPointer<QWidget>& w : vivos) delete w.data();
}
