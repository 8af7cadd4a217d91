#pragma once
// Helpers of the small forms: edits that keep upper case, and the pair of lists "available"
// and "selected" with the four move buttons.
#include <QObject>
#include <functional>

class QLineEdit;
class QListWidget;
class QToolButton;

// Keeps an edit's text in upper case as the user types.
void Mayusculas_Al_Escribir(QLineEdit* edit);

// Moves between two lists: the highlighted entry to the end of the other list (">" and "<",
// a double click, or a blank, Enter or Return pressed in the list), or every entry (">>" and
// "<<"). After each move `despues` runs (it may be empty).
class TListas_Seleccion : public QObject {
  Q_OBJECT
 public:
  TListas_Seleccion(QListWidget* origen, QListWidget* destino, QToolButton* uno, QToolButton* todos,
                    QToolButton* vuelve_uno, QToolButton* vuelven_todos, std::function<void()> despues = {});

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Mueve(QListWidget* desde, QListWidget* hacia, bool bTodos);
  QListWidget* origen_;
  QListWidget* destino_;
  std::function<void()> despues_;
};
