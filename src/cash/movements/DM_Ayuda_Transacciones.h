#pragma once
// The search of investment operations (KX_TRA_OMD): current and annulled operations side by
// side, the chosen row's folio and company. Each search creates its own data module and frees it.
#include <QString>

#include "Busqueda.h"
#include "Tabla_Memoria.h"

class TdmAyuda_Transacciones {
 public:
  TdmAyuda_Transacciones();
  TdmAyuda_Transacciones(const TdmAyuda_Transacciones&) = delete;
  TdmAyuda_Transacciones& operator=(const TdmAyuda_Transacciones&) = delete;

  // Rebuilds the operation list empty; a repo list has the repo rate and maturity too.
  void Prepara_Lista(bool bPacto);

  TTablaMemoria T_Transacciones{nullptr, QStringLiteral("T_Transacciones")};
  TBusqueda Search_Transacciones;  // plain operations
  TBusqueda Search_Pactos;         // repos
};

// The module of the search running, null between searches.
extern TdmAyuda_Transacciones* dmAyuda_Transacciones;

// The operations of the companies allowed, of the transaction and the portfolio when given; only
// those with a pre-printed folio unless the transaction has "PENDIENTE". The caption is the
// title, or the transaction's description and code. Found when the list had rows and the user
// accepted one: the folio is its number as decimal text, and sEmpresa_Ayuda takes its company.
void Ayuda_Transacciones(const QString& sTransaccion, const QString& sCartera, const QString& sTitulo, QString& sFolio,
                         bool& bEncontrado);
