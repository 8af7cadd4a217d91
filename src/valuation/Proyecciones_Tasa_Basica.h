#pragma once
// The basic-rate projection methods of the present value: "PROYSIMPLE" discounts every future
// row at the yield that reproduces the purchase value; "FUTUROIMP" projects each coupon's basic
// rate from the implied forwards of a strip of equivalent base rates and adds the spread that
// reproduces the purchase value.
#include <QString>
#include <vector>

#include "Fecha.h"
#include "Registros_Valorizacion.h"

// One segment of the equivalent-rate strip: a term bracket [Limite_Inf, Limite_Sup) in days,
// the rate's value and its implied forward; the _Original fields carry the first rate's values.
struct TTasas_Equivalentes {
  double Limite_Inf = 0;
  double Limite_Sup = 0;
  double Valor_Tasa = 0;
  double Valor_Implicito = 0;
  double Base_Porcentual = 0;
  double Vigencia_Valor = 0;
  double Vigencia_Meses = 0;
  double Base_Mensual_Tasa = 0;
  double Vigencia_Original = 0;
  double Vigencia_Meses_Original = 0;
  double Base_Porcentual_Original = 0;
};
// Rows from 1 (row 0 unused); the strip ends at the first row whose Limite_Sup is 0, and always
// holds one such row after its last segment.
using TArray_Tasas_Equivalentes = std::vector<TTasas_Equivalentes>;

// One entry of the projection work list: a coupon, the days to the previous and to its own
// maturity with the rates at those terms, and the projected rate.
struct TProyeccion_Cupon {
  int Nro_Cupon = 0;
  double Dias_Anterior = 0;
  double Tasa_Anterior = 0;
  double Dias_Propio = 0;
  double Tasa_Propia = 0;
  double Tasa_Proyectada = 0;
};
// Entries from 1 (entry 0 is a blank entry); the list ends at the first entry whose own days are
// 0, and always holds one such entry after its last coupon.
using TLista_Proyecciones = std::vector<TProyeccion_Cupon>;

// "PROYSIMPLE": rows from the current coupon on get the purchase yield as discount rate.
void Proyeccion_Simple(const QString& sMetodo, const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                       bool& bOk, QString& sMensaje, QString& sTitulo, const QString& sTipo_Valuacion,
                       double fValorInvertidoUM_Compra, bool bCon_Cupon, double fNominales_Compra,
                       const TRegistro_Fechas& Reg_Fechas, const TReg_descriptor& RegDes, const QString& sNemotecnico,
                       TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Instrumento);

// "FUTUROIMP": rows from the current coupon on get the projected basic rate plus the spread
// that reproduces the purchase value.
void Futuros_Implicitos(const QString& sMetodo, const TRegFormulaPAR& RegFormulaPAR,
                        const TRegFormulaTIR& RegFormulaTIR, bool& bOk, QString& sMensaje, QString& sTitulo,
                        const QString& sTipo_Valuacion, double fValorInvertidoUM_Compra, bool bCon_Cupon,
                        double fNominales_Compra, const TRegistro_Fechas& Reg_Fechas, const TReg_descriptor& RegDes,
                        const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr,
                        const QString& sTipo_Instrumento);

// Projected basic rates (Tasa_Basica) of the rows from iCupon_Inicio, for the rate code of that
// row; bTermina tells that every later row was set too.
void Proyecta_Tasas_Cupones(const QString& sCod_Tasa, int iCupon_Inicio, const TReg_descriptor& RegDes, bool& bOk,
                            QString& sMensaje, QString& sTitulo, bool& bTermina, TArray_Mem_Desarr& Array_Mem_Desarr,
                            const TRegistro_Fechas& Reg_Fechas, TFecha dFecha);

// The strip of the rate code and its chain of equivalent rates (Tasa_Equiv) with their values
// on the date; a missing value takes the mean of the neighbours that have one.
void Obtiene_Tasas_Equivalentes(const QString& sCod_Tasa, TArray_Tasas_Equivalentes& Tasas, bool& bOk,
                                QString& sMensaje, QString& sTitulo, TFecha dFecha);

// The segments of the strip between the previous and the own days into Seleccion.
void Selecciona_Tramos(const TArray_Tasas_Equivalentes& Tasas, bool bMitad_Periodo, const QString& sReal_Estimado,
                       double fDias_Anterior, double fDias_Propio, double fPeriodo_Pago,
                       TArray_Tasas_Equivalentes& Seleccion);

// Valor_Implicito of the kept segments: their own rate without a marker, else the implied
// forward between consecutive segments.
void Calcula_Tasas_Implicitas(const QString& sReal_Estimado, TArray_Tasas_Equivalentes& Seleccion, double fPeriodo_Pago,
                              bool& bOk, QString& sMensaje, QString& sTitulo);

// The projected rate of each work entry, interpolated inside the period of the first segment.
void Interpola_Tasas_Cupones(const QString& sReal_Estimado, bool bInterpola, TLista_Proyecciones& Lista,
                             const TArray_Tasas_Equivalentes& Seleccion, bool& bOk, QString& sMensaje,
                             QString& sTitulo);

// Dias_Al_Vcto of the rows from iCupon_Inicio to the date, and one work entry per row.
void Prepara_Plazos_Cupones(TArray_Mem_Desarr& Array_Mem_Desarr, int iCupon_Inicio, TFecha dFecha,
                            TLista_Proyecciones& Lista);

// The segment whose bracket holds the days (Limite_Inf <= days < Limite_Sup); 0 when none.
int Busca_Tramo_Plazo(const TArray_Tasas_Equivalentes& Tasas, double fDias);
// Number of segments before the terminator.
int Cuenta_Tramos(const TArray_Tasas_Equivalentes& Tasas);
// The entry of the coupon in the work list; 0 when the list ends first.
int Busca_Proyeccion_Cupon(const TLista_Proyecciones& Lista, int iNro_Cupon);
// Zeroes every segment of the strip.
void Limpia_Tasas_Equivalentes(TArray_Tasas_Equivalentes& Tasas);
