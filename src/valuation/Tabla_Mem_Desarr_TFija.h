#pragma once
// Loading of the development table of an instrument: the fixed table of flows (KX_FIN_DESARR)
// or the floating-rate definition by coupon ranges (KX_FIN_DEF_DESFLOT), then the coupon
// maturities, the floating-rate flows, the _Original copies, the exchange-variation exceptions
// and the rounding of the indexed flows. The rows are always read from the database.
#include <QString>

#include "Consulta.h"
#include "Registros_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"
#include "Tabla_Memoria.h"

class TDM_Tabla_Mem_Desarr_TFija {
 public:
  TDM_Tabla_Mem_Desarr_TFija();
  ~TDM_Tabla_Mem_Desarr_TFija();
  TDM_Tabla_Mem_Desarr_TFija(const TDM_Tabla_Mem_Desarr_TFija&) = delete;
  TDM_Tabla_Mem_Desarr_TFija& operator=(const TDM_Tabla_Mem_Desarr_TFija&) = delete;

  // The statements of the row loaders, one each, built once.
  TQuery Qry_Carga_Mem_Desarr_TFija{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Carga_Mem_Desarr_TFija")};
  TQuery Qry_Carga_Mem_Desarr_TFija_Vig{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Carga_Mem_Desarr_TFija_Vig")};
  TQuery Qry_Carga_Mem_Desarr_TFija_Vig_S{QStringLiteral("ZEVSERVER"),
                                          QStringLiteral("Qry_Carga_Mem_Desarr_TFija_Vig_S")};
  TQuery Qry_Carga_Mem_Desarr_TFlot{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Carga_Mem_Desarr_TFlot")};
  // The sizing statements of Dimensiona_Tabla_Desarrollo, published while the module lives.
  TConsultas_Dimensiona Consultas_Dimensiona;

  // Work tables of the floating-rate flows (last rates, implicit futures), for the local SQL.
  TTablaMemoria Table_Ult_Tasa{nullptr, QStringLiteral("Table_Ult_Tasa")};
  TTablaMemoria Table_FutImplicit{nullptr, QStringLiteral("Table_FutImplicit")};
};

extern TDM_Tabla_Mem_Desarr_TFija* DM_Tabla_Mem_Desarr_TFija;

// The floating-rate flows of a table whose rows come from its definition, computed after the
// maturities: fills rates, interest, capitalizations, amortizations and balances of rows 1 to
// iUltimo_Cupon.
using TCalcula_Valores_Tasa_Flotante = void (*)(TReg_descriptor& RegDes, TRegistro_Fechas Reg_Fechas,
                                                const QString& sMetodo_Sin_TRef, TArray_Mem_Desarr& Array_Mem_Desarr,
                                                bool& bOk, QString& sMensaje, QString& sTitulo);
// The one call point of the floating-rate flows in both loaders (installed by the floating-flow
// routines). While it is empty a floating-rate load fails with "Flujos tasa flotante no
// disponibles".
extern TCalcula_Valores_Tasa_Flotante Calculo_Valores_Tasa_Flotante;

// The table of the descriptor's instrument: rows, maturities, floating flows, _Original
// copies, exceptions (when bAplica_Excepciones) and the rounding of rows with a variation
// factor. The dates record receives Fecha_Vencimiento (maturity of the last coupon). After a
// load the descriptor's coupon count must lie within the rows.
void Carga_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico, TReg_descriptor& RegDes,
                            TRegistro_Fechas& Reg_Fechas, const QString& sMetodo_Sin_TRef, bool bAplica_Excepciones,
                            bool bCon_Cupon, bool& bOk, QString& sMensaje, QString& sTitulo);
// The same with the versions valid on dFecha_Vig; fixed rows get no purchase-date copies.
void Carga_Tabla_Desarrollo_Vig(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                                TReg_descriptor& RegDes, TRegistro_Fechas& Reg_Fechas, const QString& sMetodo_Sin_TRef,
                                bool bAplica_Excepciones, bool bCon_Cupon, TFecha dFecha_Vig, bool& bOk,
                                QString& sMensaje, QString& sTitulo);

// The fixed rows of KX_FIN_DESARR by coupon number; amortization type "S" takes none. Fails
// when the rows exceed the greatest coupon, are missing or differ from iNro_Cupones.
void Carga_Mem_Desarr_TFija(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor, const QString& sInstrumento,
                            const QString& sSerie, double dTasa_Emision, int iNro_Cupones,
                            const QString& sTipo_Amortizac, bool& bOk, QString& sMensaje, QString& sTitulo);
// The same over the latest version dated on or before dFecha_Vig.
void Carga_Mem_Desarr_TFija_Vig(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor,
                                const QString& sInstrumento, const QString& sSerie, double dTasa_Emision,
                                int iNro_Cupones, const QString& sTipo_Amortizac, TFecha dFecha_Vig, bool& bOk,
                                QString& sMensaje, QString& sTitulo);
// The floating-rate definition: ranges contiguous from 1, amortizations adding up to the base,
// as many coupons as the descriptor, and the running balances.
void Carga_Mem_Desarr_TFlot(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes, bool& bOk,
                            QString& sMensaje, QString& sTitulo);
