#pragma once
// Small widget helpers of the book, collection, default-account and letter screens.
#include <QString>

#include "Controles_Formulario.h"
#include "Fecha.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class QToolBar;
class QWidget;
class TEditFecha;
class TTablaMemoria;

// An editable combo whose drop-down opens a search instead of a list.
using TCombo_Busqueda_Libro = TCombo_Busqueda;

// An editable combo over a list (its first column the code), with its component name.
QComboBox* Combo_Lista_Libro(QWidget* padre, const QString& sNombre, TTablaMemoria& lista, int iLargo);
TCombo_Busqueda_Libro* Combo_Busqueda_Libro(QWidget* padre, const QString& sNombre, int iLargo);
QCheckBox* Casilla_Libro(QWidget* padre, const QString& sNombre, const QString& sTexto);
QPushButton* Boton_Libro(QWidget* padre, const QString& sNombre, const QString& sTexto);
QToolButton* Boton_Barra_Libro(QToolBar* barra, const QString& sNombre, const QString& sTexto, const QString& sHint);
TEditFecha* Fecha_Libro(QWidget* padre, const QString& sNombre);
// The field's date; the zero date when its text is not one.
TFecha Fecha_De_Libro(const TEditFecha* e);
void Fija_Fecha_Libro(TEditFecha* e, TFecha d);
// Typed text in upper case, the cursor kept.
void Mayusculas_Libro(QComboBox* c);
// Closes the screen, or its MDI frame.
void Cierra_Pantalla_Libro(QWidget* w);
