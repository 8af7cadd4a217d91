#pragma once
// Small widget helpers shared by the dialogs of a treasury movement.
#include <QString>

class QLineEdit;
class QToolBar;
class QToolButton;
class QWidget;

// A tool-bar button with its component name, caption and hint.
QToolButton* Boton(QToolBar* barra, const QString& sNombre, const QString& sTexto);
// A line edit with its component name.
QLineEdit* Campo(QWidget* padre, const QString& sNombre);
// The amount shown in a masked field (group separators dropped); 0 when it is not a number.
double Lee_Numero(const QString& sTexto);
