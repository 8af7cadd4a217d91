// The two basic-rate methods: they revalue the position with the purchase-yield search, so they
// sit apart from the strip and interpolation routines.
#include <algorithm>

#include "Busqueda_TIR.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Maneja_Excepcion.h"
#include "Proyecciones_Tasa_Basica.h"
#include "Tabla_Mem_Desarr.h"
#include "Tabla_Mem_Desarr_TFija.h"

namespace {

int Ultima_Fila(const TArray_Mem_Desarr& Array_Mem_Desarr) {
  return std::min<int>(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
}

// Common start: copies of the dates (calculation date := purchase date) and of the descriptor,
// and the table as of the purchase date: loaded when the dates differ, else the caller's.
struct TInicio_Metodo {
  TRegistro_Fechas Fechas;
  TReg_descriptor Des;
  TFecha dCalculo;
  TArray_Mem_Desarr Local;
  int iFilas_Llamador = 0;
};

bool Inicia_Metodo(const TRegFormulaPAR& RegFormulaPAR, bool bCon_Cupon, const TRegistro_Fechas& Reg_Fechas,
                   const TReg_descriptor& RegDes, const QString& sNemotecnico,
                   const TArray_Mem_Desarr& Array_Mem_Desarr, TInicio_Metodo& m, bool& bOk, QString& sMensaje,
                   QString& sTitulo) {
  m.Fechas = Reg_Fechas;
  m.Des = RegDes;
  m.dCalculo = Reg_Fechas.Fecha_Calculo;
  m.Fechas.Fecha_Calculo = Reg_Fechas.Fecha_Compra;
  m.iFilas_Llamador = iUltimo_Cupon;
  bOk = true;
  if (Reg_Fechas.Fecha_Compra != m.dCalculo) {
    QString sMetodo;
    Metodo_Sin_Tasa_Referencia(RegFormulaPAR.Codigo_Formula, sMetodo, Reg_Fechas.Fecha_Compra);
    Carga_Tabla_Desarrollo(m.Local, sNemotecnico, m.Des, m.Fechas, sMetodo, true, bCon_Cupon, bOk, sMensaje, sTitulo);
  } else {
    m.Local = Array_Mem_Desarr;
  }
  return bOk;
}

// The caller's row count comes back after the work on the table of the purchase date.
void Restaura_Filas(const TInicio_Metodo& m) { iUltimo_Cupon = m.iFilas_Llamador; }

}  // namespace

void Proyeccion_Simple(const QString& sMetodo, const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                       bool& bOk, QString& sMensaje, QString& sTitulo, const QString& sTipo_Valuacion,
                       double fValorInvertidoUM_Compra, bool bCon_Cupon, double fNominales_Compra,
                       const TRegistro_Fechas& Reg_Fechas, const TReg_descriptor& RegDes, const QString& sNemotecnico,
                       TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Instrumento) {
  Q_UNUSED(sMetodo);
  TInicio_Metodo m;
  if (!Inicia_Metodo(RegFormulaPAR, bCon_Cupon, Reg_Fechas, RegDes, sNemotecnico, Array_Mem_Desarr, m, bOk, sMensaje,
                     sTitulo)) {
    Restaura_Filas(m);
    return;
  }
  // The search adds each row's discount rate to its trial: rates left by an earlier valuation of
  // the same table would shift the yield found.
  for (TRegArrayMemDesarr& fila : m.Local) fila.Tasa_de_Descuento = 0;
  double fValor = fValorInvertidoUM_Compra, fTasa = 0, fPorcentaje = 0, fValor_Base = 0;
  Busqueda_TIR_Compra(RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, m.Local, m.Des, m.Fechas, sNemotecnico,
                      fNominales_Compra, 0, 0, bCon_Cupon, true, QString(), sTipo_Valuacion, fValor, fTasa, fPorcentaje,
                      fValor_Base, bOk, sMensaje, sTitulo);
  Restaura_Filas(m);
  if (!bOk) return;
  m.Fechas.Fecha_Calculo = m.dCalculo;
  if (m.dCalculo == Reg_Fechas.Fecha_Compra) Array_Mem_Desarr = m.Local;
  qint32 k = 1;
  Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, bCon_Cupon, bOk, sMensaje, sTitulo, k, m.dCalculo);
  if (!bOk) return;
  const int ultimo = Ultima_Fila(Array_Mem_Desarr);
  for (int i = k; i <= ultimo; ++i) Array_Mem_Desarr[static_cast<size_t>(i)].Tasa_de_Descuento = fTasa;
}

void Futuros_Implicitos(const QString& sMetodo, const TRegFormulaPAR& RegFormulaPAR,
                        const TRegFormulaTIR& RegFormulaTIR, bool& bOk, QString& sMensaje, QString& sTitulo,
                        const QString& sTipo_Valuacion, double fValorInvertidoUM_Compra, bool bCon_Cupon,
                        double fNominales_Compra, const TRegistro_Fechas& Reg_Fechas, const TReg_descriptor& RegDes,
                        const QString& sNemotecnico, TArray_Mem_Desarr& Array_Mem_Desarr,
                        const QString& sTipo_Instrumento) {
  Q_UNUSED(sMetodo);
  TInicio_Metodo m;
  if (!Inicia_Metodo(RegFormulaPAR, bCon_Cupon, Reg_Fechas, RegDes, sNemotecnico, Array_Mem_Desarr, m, bOk, sMensaje,
                     sTitulo)) {
    Restaura_Filas(m);
    return;
  }
  const TFecha dCompra = Reg_Fechas.Fecha_Compra;
  // Basic rates of the purchase-date table from its current coupon on.
  qint32 k = 1;
  Cupon_Vigente_Tabla_Desarrollo(m.Local, m.Des, bCon_Cupon, bOk, sMensaje, sTitulo, k, dCompra);
  if (!bOk) {
    Restaura_Filas(m);
    return;
  }
  bool bTermina = false;
  for (int j = k; j <= Ultima_Fila(m.Local) && m.Local[static_cast<size_t>(j)].Nro_Cupon == j && !bTermina; ++j) {
    Proyecta_Tasas_Cupones(m.Local[static_cast<size_t>(j)].Tipo_Tasa, j, m.Des, bOk, sMensaje, sTitulo, bTermina,
                           m.Local, m.Fechas, dCompra);
    if (!bOk) {
      Restaura_Filas(m);
      return;
    }
  }
  for (int i = 1; i <= Ultima_Fila(m.Local); ++i) {
    m.Local[static_cast<size_t>(i)].Tasa_de_Descuento = m.Local[static_cast<size_t>(i)].Tasa_Basica;
  }
  // The spread over every row's basic rate that gives back the purchase value.
  // The spread is the trial rate itself: the discounting adds it to each row's rate.
  double fValor = fValorInvertidoUM_Compra, fTasa = 0, fSpread = 0, fPorcentaje = 0, fValor_Base = 0;
  Busqueda_TIR_Compra(RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, m.Local, m.Des, m.Fechas, sNemotecnico,
                      fNominales_Compra, 0, 0, bCon_Cupon, true, QString(), sTipo_Valuacion, fValor, fTasa, fPorcentaje,
                      fValor_Base, bOk, sMensaje, sTitulo, nullptr, &fSpread);
  Restaura_Filas(m);
  if (!bOk) return;

  m.Fechas.Fecha_Calculo = m.dCalculo;
  if (m.dCalculo == dCompra) {
    Array_Mem_Desarr = m.Local;
  } else {
    Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, bCon_Cupon, bOk, sMensaje, sTitulo, k, m.dCalculo);
    if (!bOk) return;
    bTermina = false;
    for (int j = k; j <= Ultima_Fila(Array_Mem_Desarr) && !bTermina; ++j) {
      Proyecta_Tasas_Cupones(Array_Mem_Desarr[static_cast<size_t>(j)].Tipo_Tasa, j, RegDes, bOk, sMensaje, sTitulo,
                             bTermina, Array_Mem_Desarr, m.Fechas, m.dCalculo);
      if (!bOk) return;
    }
  }
  int iDias_Base = 0, iBase_Mensual = 0, iVigencia_Valor = 0, iVigencia_Meses = 0;
  QString sTipo_Interes, sTipo_Calculo_Dias, sPais;
  if (sValoriza_Memoria == QLatin1String("SI")) {
    Obtener_Tasa_Base_Mem(RegDes.TASA_VALOR_PTE, iDias_Base, sTipo_Interes, iBase_Mensual, sTipo_Calculo_Dias,
                          iVigencia_Valor, iVigencia_Meses, sPais, sTitulo, sMensaje, bOk);
  } else {
    Obtener_Tasa_Base(RegDes.TASA_VALOR_PTE, iDias_Base, sTipo_Interes, iBase_Mensual, sTipo_Calculo_Dias,
                      iVigencia_Valor, iVigencia_Meses, sPais, sTitulo, sMensaje, bOk);
  }
  if (!bOk) return;
  for (int i = k; i <= Ultima_Fila(Array_Mem_Desarr); ++i) {
    TRegArrayMemDesarr& fila = Array_Mem_Desarr[static_cast<size_t>(i)];
    fila.Tasa_Riesgo = fila.Tasa_Basica + fSpread;
    fila.Tasa_de_Descuento = fila.Tasa_Riesgo;
  }
}
