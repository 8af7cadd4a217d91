#pragma once
// Message dialogs whose buttons read in Spanish ("Si", "No", "Aceptar"...).
#include <QStringList>

#include "Dialogos.h"

// The Spanish caption of a button kind.
QString Caption_Boton(TBoton boton);

// Shows the message dialog; the buttons, in creation order, take the captions of the list
// while the running index is not above iMaximo. Returns the modal result.
int Mensaje_Dialogo(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo, TBoton defecto, int iMaximo,
                    const QStringList& captions, const TBotones& botones);
// Takes the Spanish captions of the first two kinds of the set.
int Mensaje_Botones(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo, TBoton defecto,
                    const TBotones& botones);
// The default button is OK when the set has it, else Yes when it has it, else Retry.
int Mensaje_Opciones(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo, const TBotones& botones);
