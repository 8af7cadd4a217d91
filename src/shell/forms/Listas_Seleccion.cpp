/*
 * Gives small forms two input behaviours: edits that turn typed text to upper case, and a pair of
 * lists that exchange entries. Buttons, double clicks and keys all end in the same Mueve call,
 * which differs just in direction and in whether one entry or the whole list goes. The callback
 * given at construction runs after it, so a form can refresh what depends on the lists.
 */
#include "Listas_Seleccion.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

void Mayusculas_Al_Escribir(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
    const QString mayus = texto.toUpper();
    // setText emits textChanged but not textEdited, so this handler does not call itself. Text
    // already in upper case is left alone.
    if (mayus == texto) return;
    // setText sends the cursor to the end, so its place is saved first. Typing x in the middle of
    // ABCD gives ABxCD with the cursor at 3, and it is put back at 3.
    const int cursor = edit->cursorPosition();
    edit->setText(mayus);
    edit->setCursorPosition(cursor);
  });
}

TListas_Seleccion::TListas_Seleccion(QListWidget* origen, QListWidget* destino, QToolButton* uno, QToolButton* todos,
                                     QToolButton* vuelve_uno, QToolButton* vuelven_todos, std::function<void()> despues)
    : QObject(origen), origen_(origen), destino_(destino), despues_(std::move(despues)) {
  origen_->installEventFilter(this);
  destino_->installEventFilter(this);
  connect(uno, &QToolButton::clicked, this, [this] { Mueve(origen_, destino_, false); });
  connect(todos, &QToolButton::clicked, this, [this] { Mueve(origen_, destino_, true); });
  connect(vuelve_uno, &QToolButton::clicked, this, [this] { Mueve(destino_, origen_, false); });
  connect(vuelven_todos, &QToolButton::clicked, this, [this] { Mueve(destino_, origen_, true); });
  connect(origen_, &QListWidget::itemDoubleClicked, this, [this] { Mueve(origen_, destino_, false); });
  connect(destino_, &QListWidget::itemDoubleClicked, this, [this] { Mueve(destino_, origen_, false); });
}

bool TListas_Seleccion::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && (objeto == origen_ || objeto == destino_)) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      if (objeto == origen_)
        Mueve(origen_, destino_, false);
      else
        Mueve(destino_, origen_, false);
      // Returning true consumes the key, so the list does not also act on it.
      return true;
    }
  }
  return QObject::eventFilter(objeto, evento);
}

// takeItem gives up ownership of the item and addItem passes it to the other list, so the same
// object travels and nothing is copied or freed.
void TListas_Seleccion::Mueve(QListWidget* desde, QListWidget* hacia, bool bTodos) {
  if (bTodos) {
    while (desde->count() > 0) hacia->addItem(desde->takeItem(0));
  } else if (QListWidgetItem* item = desde->currentItem()) {
    hacia->addItem(desde->takeItem(desde->row(item)));
  }
  // Runs even when nothing moved, as with an empty list or no current entry.
  if (despues_) despues_();
}
