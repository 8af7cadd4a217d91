#pragma once
// The in-memory development table (coupon schedule): rows 1 to iUltimo_Cupon hold the coupons.
#include <QString>

#include "Consulta.h"
#include "Fecha.h"
#include "Registros_Valorizacion.h"

// Rows of the development table loaded last, by any loader, for any instrument.
extern int iUltimo_Cupon;

// The index of the current coupon on the date: the first coupon not cut that matures on or
// after it; with bCon_Cupon false a coupon maturing on the date gives the next one (except the
// last). Fails after the last maturity, the index staying 1.
void Cupon_Vigente_Tabla_Desarrollo(const TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes,
                                    bool bCon_Cupon, bool& bOk, QString& sMensaje, QString& sTitulo, qint32& iCupon,
                                    TFecha dFecha);

// Resets rows 1 to iUltimo_Cupon: amounts, rates and the working fields to zero, the rate and
// projection texts empty, "N" in Valoriza_Con_TDesc, no cut, a variation factor of 1. The
// previous maturity, the rate date, the variation values and the settlement date stay.
void Inicializa_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr);

// The sizing statements, one per table kind, built once. The development-table module owns
// them and publishes them in Consultas_Dimensiona_Tabla while it lives; without it the sizing
// uses a query of its own on each call.
struct TConsultas_Dimensiona {
  TQuery Qry_Dimensiona_Fija{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Dimensiona_Fija")};
  TQuery Qry_Dimensiona_Fija_Vig{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Dimensiona_Fija_Vig")};
  TQuery Qry_Dimensiona_Flotante{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Dimensiona_Flotante")};
};
extern TConsultas_Dimensiona* Consultas_Dimensiona_Tabla;

// Reads the greatest coupon number of the instrument's table ("FIJA" KX_FIN_DESARR, "FIJA-VIG"
// its rows dated on or before dFecha_Vig, "FLOTANTE" KX_FIN_DEF_DESFLOT), lengthens the array
// to that number + 1 when it is shorter and sets iUltimo_Cupon. Without a coupon it fails, the
// array and the count unchanged.
void Dimensiona_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Tabla,
                                 const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                                 TFecha dFecha_Vig, bool& bOk, QString& sMensaje, QString& sTitulo);
