#pragma once
// The screens the main menu opens, registered by the subsystems that build them, keyed by
// the form's component name ("FrmPagosTesoreria"). The menu asks here; an option whose
// screen has not been registered tells the user that it is not available yet.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Creates a new, parentless screen (the main window makes it an MDI child).
using TFabrica_Pantalla = std::function<QWidget*()>;

// Registers (or replaces) the factory of a screen; an empty factory removes it.
void Registra_Pantalla(const QString& sComponente, TFabrica_Pantalla fabrica);
// The factory registered for the component name (letter case ignored); empty when none.
TFabrica_Pantalla Fabrica_Pantalla(const QString& sComponente);
// The component names of the registered screens, as registered, in alphabetical order.
QStringList Pantallas_Registradas();

// The treasury-movement opener: creates a new screen for the transaction code on every call,
// places and shows it (or tells why not).
using TAbre_Movimiento = std::function<void(const QString& sTransaccion)>;
void Registra_Abre_Movimiento(TAbre_Movimiento abre);
TAbre_Movimiento Abre_Movimiento_Registrado();

// The notice of an option whose screen is not available yet.
QString Texto_Pantalla_No_Disponible(const QString& sOpcion);
