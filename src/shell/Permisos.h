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

// A named component of the main window that may carry an option code.
struct TComponente_Opcion {
  QString sNombre;
  bool bEs_Item_Menu = true;
};

// Run right of each component whose code begins with "ZEV", by component name, for the
// user's profile; then "Movimientos de Pagos" is denied when some profile may run
// "Movimiento de Liquidacion". All of it is read in one statement on qry, the caller's query
// kept for this routine alone (its text is set on the first call). A database error
// propagates and leaves `bConcedido` empty (every option denied).
void Lee_Permisos_Menu(const QList<TComponente_Opcion>& componentes, TQuery& qry, QHash<QString, bool>& bConcedido);
