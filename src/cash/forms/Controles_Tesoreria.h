#pragma once
// Small widget helpers shared by the dialogs of a treasury movement.
#include <QString>

#include "Fecha.h"

class QLineEdit;
class TCampo_Numero;
class QToolBar;
class QToolButton;
class QWidget;

// A tool-bar button with its component name, caption and hint.
QToolButton* Boton(QToolBar* barra, const QString& sNombre, const QString& sTexto);
// A line edit with its component name.
QLineEdit* Campo(QWidget* padre, const QString& sNombre);
// A number field with its component name and picture.
TCampo_Numero* Campo_Numero(QWidget* padre, const QString& sNombre, const QString& sMascara);
// The number of a field, read strictly with its picture. Text it cannot read is refused: its
// box (caption sCaption) names the field and the expected form, the focus goes to the field, and
// the result is false.
bool Lee_Campo_Numero(TCampo_Numero* campo, const QString& sCaption, double& fValor);
// The field takes no more decimals than the currency's rule in force on the date (a CLP amount no
// centavos); a currency without a rule leaves the field's picture.
void Ajusta_Decimales_Moneda(TCampo_Numero* campo, const QString& sMoneda, TFecha dFecha);
