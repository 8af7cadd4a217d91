/*
 * Creates named toolbar buttons and edit fields owned by the parent given, reads number fields
 * with a warning on invalid text, and sets their decimals from a currency and a date.
 */
#include "Controles_Tesoreria.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "Campo_Numero.h"
#include "Mensajes.h"
#include "Redondeo.h"

QToolButton* Boton(QToolBar* barra, const QString& sNombre, const QString& sTexto) {
  auto* b = new QToolButton(barra);
  b->setObjectName(sNombre);
  b->setText(sTexto);
  b->setToolTip(sTexto);
  barra->addWidget(b);
  return b;
}

QLineEdit* Campo(QWidget* padre, const QString& sNombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(sNombre);
  return e;
}

TCampo_Numero* Campo_Numero(QWidget* padre, const QString& sNombre, const QString& sMascara) {
  auto* e = new TCampo_Numero(sMascara, padre);
  e->setObjectName(sNombre);
  return e;
}

// On invalid text fValor keeps the caller's value, so the result must be tested before using it.
// Focus and selection follow the warning, letting the user type over the text at once.
bool Lee_Campo_Numero(TCampo_Numero* campo, const QString& sCaption, double& fValor) {
  const TLectura_Numero l = campo->Lectura();
  if (l.bOk) {
    fValor = l.fValor;
    return true;
  }
  Mensaje_Opciones(campo->Mensaje_Invalido(), sCaption, TTipoDialogo::Advertencia, {TBoton::Aceptar});
  campo->setFocus();
  campo->selectAll();
  return false;
}

void Ajusta_Decimales_Moneda(TCampo_Numero* campo, const QString& sMoneda, TFecha dFecha) {
  campo->Fija_Decimales(Decimales_Campo_Moneda(sMoneda, dFecha));
}
