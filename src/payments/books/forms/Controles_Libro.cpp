#include "Controles_Libro.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "Frm_Calendario.h"
#include "Tabla_Memoria.h"

QComboBox* Combo_Lista_Libro(QWidget* padre, const QString& sNombre, TTablaMemoria& lista, int iLargo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  auto* vista = new QTableView(c);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->verticalHeader()->hide();
  vista->horizontalHeader()->setStretchLastSection(true);
  c->setView(vista);
  c->setModel(&lista);
  c->setModelColumn(0);
  c->lineEdit()->setMaxLength(iLargo);
  c->setCurrentIndex(-1);
  return c;
}

TCombo_Busqueda_Libro* Combo_Busqueda_Libro(QWidget* padre, const QString& sNombre, int iLargo) {
  auto* c = new TCombo_Busqueda_Libro(padre);
  c->setObjectName(sNombre);
  c->setEditable(true);
  c->lineEdit()->setMaxLength(iLargo);
  return c;
}

QCheckBox* Casilla_Libro(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* c = new QCheckBox(sTexto, padre);
  c->setObjectName(sNombre);
  return c;
}

QPushButton* Boton_Libro(QWidget* padre, const QString& sNombre, const QString& sTexto) {
  auto* b = new QPushButton(sTexto, padre);
  b->setObjectName(sNombre);
  return b;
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

TFecha Fecha_De_Libro(const TEditFecha* e) {
  bool ok = false;
  const QDate d = e->Fecha(&ok);
  return ok ? TFecha::Desde(d) : TFecha();
}

void Fija_Fecha_Libro(TEditFecha* e, TFecha d) {
  if (d.Es_Nula())
    e->setEditText(QString());
  else
    e->Fecha(d.A_QDate());
}

void Mayusculas_Libro(QComboBox* c) {
  QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString& t) {
    const int cursor = c->lineEdit()->cursorPosition();
    c->lineEdit()->setText(t.toUpper());
    c->lineEdit()->setCursorPosition(cursor);
  });
}

void Cierra_Pantalla_Libro(QWidget* w) {
  if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    marco->close();
  else
    w->close();
}
