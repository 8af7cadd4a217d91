#pragma once
// Holders (banks, custodians) at which a company keeps accounts, and the company's accounts
// (KX_SYS_ID_CTA, effective-dated; assignments to portfolios in KX_SYS_ID_CTA_CARTERA).
#include <QString>

#include "Busqueda.h"
#include "Consulta.h"
#include "Fecha.h"

class TdmAyuda_Custodios {
 public:
  TdmAyuda_Custodios();
  TdmAyuda_Custodios(const TdmAyuda_Custodios&) = delete;
  TdmAyuda_Custodios& operator=(const TdmAyuda_Custodios&) = delete;

  // The queries of the account readers with one form of statement; the others use their own.
  TQuery Qry_Datos_Cuenta{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Datos_Cuenta")};
  TQuery Qry_Valida_Custodio{QStringLiteral("ZEVSERVER"), QStringLiteral("Qry_Valida_Custodio")};
  TBusqueda Search_Tipo;     // holders: Codigo_Identidad (10), Razon_Social (35)
  TBusqueda Search_Cuentas;  // T_AyudaCtas: Nro_Cuenta, Id_cuenta_rel, Nro_cta_rel, Descripcion, Moneda
};

extern TdmAyuda_Custodios* dmAyuda_Custodios;

// Holders of the company's accounts of the type (in the currency when given) valid on the date.
bool Ayuda_Custodio(const QString& sEmpresa, const QString& sMoneda, const QString& sTipo_Cuenta, QString& sCustodio,
                    TFecha dFecha);
// The company's accounts at the holder valid on the date, in the incoming currency when it is
// not empty, assigned to the portfolio when one is given.
bool Ayuda_Cuentas(const QString& sTipo_Cuenta, const QString& sEmpresa, const QString& sCartera,
                   const QString& sCustodio, QString& sNro_Cuenta, QString& sMoneda, TFecha dFecha,
                   QString& sId_Cuenta_Rel, QString& sNro_Cta_Rel);
// All outputs empty when the account is not valid on the date.
void Datos_Cuenta(const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCustodio,
                  const QString& sNro_Cuenta, TFecha dFecha, QString& sMoneda, QString& sTipo_Codigo_Transferencia,
                  QString& sCodigo_Transferencia, QString& sReferencia, QString& sId_Cuenta_Rel, QString& sNro_Cta_Rel);
bool Valida_Custodio(const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCustodio,
                     const QString& sNro_Cuenta, TFecha dFecha);
bool Valida_Custodio_Moneda(const QString& sEmpresa, const QString& sMoneda, const QString& sCustodio,
                            const QString& sTipo_Cuenta, TFecha dFecha);
QString Obtiene_Nro_Cuenta(const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCartera,
                           const QString& sCustodio, const QString& sMoneda, TFecha dFecha);
