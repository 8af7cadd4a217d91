#pragma once
// Single-purpose readers of the treasury side: classification nodes, equivalences towards
// outside systems, maturity flows paid differently, tax numbers, current-account
// confirmations and the contacts of an address. They show nothing.
#include <QString>

#include "Fecha.h"

QString Busca_Descripcion_Clasificacion(const QString& sCodigo_Clasificacion, int iNodo);
bool Determina_Descripcion_nodo(const QString& sObjeto, const QString& sElemento, const QString& sCodigo_Clasificacion,
                                QString& sDescripcion);
// The valid row with the latest start wins; empty when none.
QString Obtener_Codigo_Equivalente(const QString& sProceso, const QString& sObjeto, const QString& sCodigo_Sistema,
                                   TFecha dFecha);
// True when the maturity flow of the date is unpaid or paid on another date or amount.
bool Vencimiento_Con_Diferencia(const QString& sEmpresa, const QString& sTransaccion_Omd, double fFolio_Omd,
                                int iItem_Omd, int iNro_Cupon, TFecha dFecha);
// "12345678-K" gives 12345678 and "K"; false (number 0) when the identity or the "-" is missing.
void Obtener_Rut_Identidad(const QString& sIdentidad, double& fRut, QString& sDigito, QString& sRazon_Social,
                           bool& bOk);
bool Confirmado_Por_CtaCte(const QString& sEmpresa, const QString& sTransaccion, double fFolio, QString& sNombre);
// iSaltar (not 0) skips that contact number. Without a row the post and number keep their values.
void Leer_Contacto(const QString& sIdentidad, double fItem_Dir, TFecha dFecha, const QString& sTipo_Contacto,
                   int iSaltar, QString& sNombre, int& iContacto, QString& sCargo);
QString Medio_Contacto(const QString& sIdentidad, double fItem_Dir, int iContacto, TFecha dFecha,
                       const QString& sMedio);
