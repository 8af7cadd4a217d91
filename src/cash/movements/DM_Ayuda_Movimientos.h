#pragma once
// The search of earlier treasury movements: current and annulled movements side by side, the
// chosen row's folio and company. Each search creates its own data module and frees it.
#include <QString>

#include "Busqueda.h"
#include "Tabla_Memoria.h"

class TDmAyuda_Movimientos {
 public:
  TDmAyuda_Movimientos();
  TDmAyuda_Movimientos(const TDmAyuda_Movimientos&) = delete;
  TDmAyuda_Movimientos& operator=(const TDmAyuda_Movimientos&) = delete;

  // Rebuilds the movement list empty, with its fields.
  void Prepara_Lista();

  TTablaMemoria T_Movimientos{nullptr, QStringLiteral("T_Movimientos")};
  TBusqueda Search_Movimientos;
};

// The module of the search running, null between searches.
extern TDmAyuda_Movimientos* DmAyuda_Movimientos;

// "0000000": the folio with at least seven digits, zero-padded; the text itself when it is no
// whole number.
QString Folio_Clave(const QString& sFolio);

// The movements of every transaction of the companies allowed; unless the privilege is "SUP" or
// the user's company has "ING_HOLDIN", only those saved under the login. Found when the list had
// rows and the user accepted one: the folio is its Folio_interno as text, and sEmpresa_Ayuda
// takes its company.
void Ayuda_Movimientos(const QString& sLogin, const QString& sTransaccion, const QString& sEmpresa,
                       const QString& sPrivilegio, QString& sFolio, bool& bEncontrado);
