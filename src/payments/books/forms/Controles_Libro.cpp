/*
 * Builds the small controls of the book screens and gives each its object name, mostly by passing
 * the call to the general form helpers. The tool bar button, the date field, the date setter and
 * the closing of a screen have code of their own here.
 */
#include "Controles_Libro.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "Controles_Formulario.h"
#include "Frm_Calendario.h"
#include "Tabla_Memoria.h"

QComboBox* Combo_Lista_Libro(QWidget* padre, const QString& sNombre, TTablaMemoria& lista, int iLargo) {
  return Combo_Lista(padre, sNombre, lista, iLargo);
}

TCombo_Busqueda_Libro* Combo_Busqueda_Libro(QWidget* padre, const QString& sNombre, int iLargo) {
  return Combo_Busqueda(padre, sNombre, iLargo);
}

QCheckBox* Casilla_Libro(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  return Casilla(padre, sNombre, sTexto);
}

QPushButton* Boton_Libro(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  return Boton(padre, sNombre, sTexto);
}

QToolButton* Boton_Barra_Libro(QToolBar* barra, const QString& sNombre, const QString& sTexto, const QString& sHint) {
  auto* b = new QToolButton(barra);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sHint);
  barra->addWidget(b);
  return b;
}

TEditFecha* Fecha_Libro(QWidget* padre, const QString& sNombre) {
  auto* e = new TEditFecha(padre);
  e->setObjectName(sNombre);
  return e;
}

TFecha Fecha_De_Libro(const TEditFecha* e) { return Fecha_De(e); }

// A zero date is shown as blank text, which Fecha_De_Libro reads back as the zero date again.
void Fija_Fecha_Libro(TEditFecha* e, TFecha d) {
  if (d.Es_Nula())
    e->setEditText(QString());
  else
    e->Fecha(d.A_QDate());
}

void Mayusculas_Libro(QComboBox* c) { Mayusculas(c); }

// Inside an MDI area the parent is the QMdiSubWindow; closing it closes the screen too, with no
// empty frame left.
void Cierra_Pantalla_Libro(QWidget* w) {
  if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    marco->close();
  else
    w->close();
}
