#include "Capital_Residual.h"

#include <algorithm>

#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr.h"

namespace {

// The last row of the table held in the array.
int Ultima_Fila(const TArray_Mem_Desarr& Array_Mem_Desarr) {
  return std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
}

// The current coupon for the date, failing as the current-coupon search does when every coupon
// from the date on is cut (no row at the index).
bool Cupon_Vigente_Con_Fila(const TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes, bool bCon_Cupon,
                            TFecha dFecha, int& iCupon, bool& bOk, QString& sMensaje, QString& sTitulo) {
  qint32 cupon = 1;
  Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, bCon_Cupon, bOk, sMensaje, sTitulo, cupon, dFecha);
  if (!bOk) return false;
  if (cupon < 1 || cupon > Ultima_Fila(Array_Mem_Desarr)) {
    bOk = false;
    sTitulo = QStringLiteral("Cupon vigente en Tabla de Desarrollo");
    sMensaje = QStringLiteral("No se encontro cupon vigente con fecha:") + dFecha.Texto() +
               QStringLiteral("\nPara Emisor      : ") + RegDes.CODIGO_EMISOR +
               QStringLiteral("\n     Instrumento : ") + RegDes.CODIGO_INSTRUMENTO +
               QStringLiteral("\n     Serie       : ") + RegDes.SERIE + QStringLiteral(".");
    return false;
  }
  iCupon = cupon;
  return true;
}

// From the row, forward over cut rows to the first one not cut; the last row at most.
int Salta_Cortados(const TArray_Mem_Desarr& Array_Mem_Desarr, int iFila) {
  const int ultima = Ultima_Fila(Array_Mem_Desarr);
  while (iFila < ultima && Array_Mem_Desarr[static_cast<size_t>(iFila)].Cupon_Cortado) ++iFila;
  return iFila;
}

}  // namespace

void Capital_Residual(const QString& sTipo_Instrumento, const TReg_descriptor& RegDes,
                      const TArray_Mem_Desarr& Array_Mem_Desarr, bool bCon_Cupon, double fNominales,
                      TFecha dFecha_Compra, TFecha dFecha_Calculo, TFecha dFecha_Emision, bool& bOk, QString& sMensaje,
                      QString& sTitulo, double& fCapital_Residual, double& fCapital_Residual_Sin_Reajuste) {
  bOk = true;
  fCapital_Residual = 0;
  fCapital_Residual_Sin_Reajuste = 0;
  TRegistro_Fechas fechas;
  fechas.Fecha_Emision = dFecha_Emision;
  fechas.Fecha_Calculo = dFecha_Calculo;
  fechas.Fecha_Compra = dFecha_Compra;

  int k = 1;
  if (!Cupon_Vigente_Con_Fila(Array_Mem_Desarr, RegDes, bCon_Cupon, dFecha_Calculo, k, bOk, sMensaje, sTitulo)) return;
  k = Salta_Cortados(Array_Mem_Desarr, k);

  double capital = 0;
  if (k > 1) {
    if (RegDes.BASE_CONVERSION == 0) {
      bOk = false;
      sTitulo = QStringLiteral("Valuación");
      sMensaje = QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero");
      return;
    }
    capital =
        fNominales * Array_Mem_Desarr[static_cast<size_t>(k - 1)].Saldo_Insoluto_Original / RegDes.BASE_CONVERSION;
  } else if (sTipo_Instrumento == QLatin1String("U") && RegDes.TIPO_NOMINALES == QLatin1String("F")) {
    // The nominal includes the interest of the single flow.
    const double divisor = 1 + Array_Mem_Desarr[1].Interes / 100;
    capital = divisor == 0 ? fNominales : fNominales / divisor;
  } else {
    if (RegDes.BASE_CONVERSION == 0) {
      bOk = false;
      sTitulo = QStringLiteral("Valuación");
      sMensaje = QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero");
      return;
    }
    capital = fNominales * RegDes.BASE_ORIGINAL / RegDes.BASE_CONVERSION;
  }
  fCapital_Residual_Sin_Reajuste = capital;

  if (!Cupon_Vigente_Con_Fila(Array_Mem_Desarr, RegDes, true, dFecha_Calculo, k, bOk, sMensaje, sTitulo)) return;
  const TRegArrayMemDesarr& fila = Array_Mem_Desarr[static_cast<size_t>(k)];
  fechas.Fecha_Inicio_Periodo = k == 1 ? dFecha_Emision : Array_Mem_Desarr[static_cast<size_t>(k - 1)].Fecha_Vcto;
  fechas.Fecha_Fin_Periodo = fila.Fecha_Vcto;
  fechas.Fecha_Vencimiento = fila.Fecha_Vcto;
  double reajuste = 0;
  double factor = 1;
  Aplica_Factor_Variacion(RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE, capital, k, fechas,
                          dFecha_Calculo, bOk, sMensaje, sTitulo, fCapital_Residual, reajuste, factor);
}

void Aplica_Factor_Variacion(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie, double fMonto,
                             int iCupon, TRegistro_Fechas Reg_Fechas, TFecha dFecha_Calculo, bool& bOk,
                             QString& sMensaje, QString& sTitulo, double& fMonto_Reajustado, double& fReajuste,
                             double& fFactor) {
  fMonto_Reajustado = fMonto;
  fReajuste = 0;
  fFactor = 1;
  TExcepcion_Cambiaria excepcion;
  bool encontrada = false;
  Excepcion_Cambiaria_Cupon(sEmisor, sInstrumento, sSerie, dFecha_Calculo, iCupon, encontrada, excepcion);
  if (!encontrada) {
    bOk = true;
    return;
  }
  Reg_Fechas.Fecha_Inicio_Tratam = excepcion.Fecha_Inicio_Tratam;
  Reg_Fechas.Fecha_Fin_Tratam = excepcion.Fecha_Termino_Tratam;
  if (Reg_Fechas.Fecha_Fin_Tratam > dFecha_Calculo) Reg_Fechas.Fecha_Fin_Tratam = dFecha_Calculo;
  TFecha inicio, termino;
  double valor_inicio = 0, valor_termino = 0, factor = 1;
  Calcula_Factor_Variacion(excepcion.COD_MONEDA_IND, excepcion.COD_TRATAM_INICIO, excepcion.COD_TRATAM_TERMINO,
                           excepcion.Ptje_Aplica_Reajuste, Reg_Fechas, inicio, termino, valor_inicio, valor_termino,
                           factor, bOk, sMensaje, sTitulo);
  if (!bOk) return;
  fFactor = factor;
  fMonto_Reajustado = fMonto * factor;
  fReajuste = fMonto_Reajustado - fMonto;
}

TFecha Vencimiento_Anterior_No_Cortado(const TArray_Mem_Desarr& Array_Mem_Desarr, int iCupon, TFecha dFecha_Defecto) {
  if (iCupon <= 1) return dFecha_Defecto;
  const int ultima = Ultima_Fila(Array_Mem_Desarr);
  // A row past the table: its previous maturity is the last one.
  if (iCupon > ultima) return ultima >= 1 ? Array_Mem_Desarr[static_cast<size_t>(ultima)].Fecha_Vcto : dFecha_Defecto;
  const int k = Salta_Cortados(Array_Mem_Desarr, iCupon);
  return Array_Mem_Desarr[static_cast<size_t>(k - 1)].Fecha_Vcto;
}
