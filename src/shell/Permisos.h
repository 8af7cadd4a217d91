#pragma once
// Option permissions: the four rights of a profile for an option code, and the run rights
// the main window applies to its menu items and speed buttons.
#include <QHash>
#include <QList>
#include <QString>

class TQuery;

// The four rights of the profile for the option code ("S" grants; anything else or no row
// denies). The company is accepted and not used: rights depend on the profile alone.
// A database error reaches the caller.
void Permisos_Programa(const QString& sEmpresa, const QString& sPerfil, const QString& sNombre_Programa, bool& bEjecuta,
                       bool& bInserta, bool& bElimina, bool& bModifica);

// The option code a component carries: a menu item its own name, any other component its
// name less the last character (ZEV_TE_01_01b gives ZEV_TE_01_01).
QString Codigo_Opcion(const QString& sNombre, bool bEs_Item_Menu);

// Whether some profile, any profile, may run the option.
bool Algun_Perfil_Ejecuta(TQuery& qry, const QString& sNombre_Programa);

// A named component of the main window that may carry an option code.
struct TComponente_Opcion {
  QString sNombre;
  bool bEs_Item_Menu = true;
};

// Run right of each component whose code begins with "ZEV", by component name, for the
// user's profile; then "Movimientos de Pagos" is denied when some profile may run
// "Movimiento de Liquidacion". A database error stops the reading and propagates; the
// components read so far keep their right and the rest stay out of `bConcedido` (denied).
void Lee_Permisos_Menu(const QList<TComponente_Opcion>& componentes, TQuery& qry, QHash<QString, bool>& bConcedido);
