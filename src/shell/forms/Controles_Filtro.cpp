/*
 * Wires filter fields to their tick boxes and to callbacks that check or search a code.
 */
#include "Controles_Filtro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "Controles_Formulario.h"

void Marca_Al_Escribir(QLineEdit* e, QCheckBox* casilla) {
  // textEdited comes from the user's typing and not from setText, so a value set by code leaves
  // the box as it was.
  QObject::connect(e, &QLineEdit::textEdited, casilla, [casilla] { casilla->setChecked(true); });
}

QMetaObject::Connection Verifica_Al_Salir(QComboBox* c, std::function<bool(QString&)> verifica) {
  return QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c, verifica = std::move(verifica)] {
    QString s = c->currentText();
    if (!verifica(s)) c->setEditText(s);
  });
}

void Busca_Al_Desplegar(TCombo_Busqueda* c, std::function<bool(QString&)> busca, QCheckBox* marca, bool bRecorta) {
  c->al_buscar = [c, busca = std::move(busca), marca, bRecorta] {
    QString s = c->currentText();
    // A search that gives false leaves both field and box untouched.
    if (!busca(s)) return;
    c->setEditText(bRecorta ? s.trimmed() : s);
    if (marca) marca->setChecked(true);
  };
}
