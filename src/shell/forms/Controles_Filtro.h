#pragma once
// The pieces of a selection screen's optional filters, each a field beside the box that turns it
// on: typing in the field ticks its box, a code field is checked against its list when it is
// left, and a search field's drop-down opens its search.
#include <QMetaObject>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TCombo_Busqueda;

// Typing in the field ticks the box.
void Marca_Al_Escribir(QLineEdit* e, QCheckBox* casilla);

// When the field is left, verifica reads its code; false (a code not in the list) writes back the
// code verifica left (it clears it). The connection goes before whatever verifica reads.
QMetaObject::Connection Verifica_Al_Salir(QComboBox* c, std::function<bool(QString&)> verifica);

// The drop-down runs busca on the field's text; a chosen code goes into the field (trimmed when
// bRecorta) and ticks marca, when there is one.
void Busca_Al_Desplegar(TCombo_Busqueda* c, std::function<bool(QString&)> busca, QCheckBox* marca = nullptr,
                        bool bRecorta = false);
