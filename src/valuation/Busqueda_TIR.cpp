#include "Busqueda_TIR.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Formato_Numero.h"
#include "Funciones_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"
#include "Valor_Par_Presente.h"

namespace {

const QString kTitulo_TIR = QStringLiteral("Tasa Interna de Retorno");

// The value x 10000 rounded to the nearest integer, ties to even. Held as a double: equal
// exactly when the 64-bit integers are, and still defined for a value past their range
// (about 9.2e14), whose conversion would be undefined.
double Clave(double fValor) { return std::nearbyint(fValor * 10000.0); }

void Falla_Tasa(int iIteraciones, double fBuscado, double fCalculado, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = kTitulo_TIR;
  sMensaje = QStringLiteral("No se pudo determinar Tasa\nIteraciones: ") + QString::number(iIteraciones) +
             QStringLiteral("\nBuscado: ") + Float_A_Texto(fBuscado / 10000.0) + QStringLiteral("\nCalculado: ") +
             Float_A_Texto(fCalculado / 10000.0);
}

// The simple-interest factors 1 + (r + own rate) / B x d / D that the present value computes
// at a trial rate r: with a descriptor every flow from the current coupon, as received (coupon
// on the date, chained); without one every future flow from the date, unchained, or under
// "SALINSOL" the accrual of the current coupon up to the date. Compound rates give none.
struct TFactor_Simple {
  double Dias, Dias_Base, Tasa_Propia;
};

std::vector<TFactor_Simple> Factores_Simples(const TArray_Mem_Desarr& t, const TReg_descriptor& RegDes,
                                             const TRegistro_Fechas& f, bool bCon_Descriptor, bool bSaldo,
                                             bool bCon_Cupon, bool bEncadenado, double& fBase) {
  std::vector<TFactor_Simple> factores;
  int dias_base = 0, base_mensual = 0, vigencia = 0, vigencia_meses = 0;
  QString tipo, calculo, pais, titulo, mensaje;
  bool ok = false;
  if (sValoriza_Memoria == QLatin1String("SI"))
    Obtener_Tasa_Base_Mem(RegDes.TASA_VALOR_PTE, dias_base, tipo, base_mensual, calculo, vigencia, vigencia_meses, pais,
                          titulo, mensaje, ok);
  else
    Obtener_Tasa_Base(RegDes.TASA_VALOR_PTE, dias_base, tipo, base_mensual, calculo, vigencia, vigencia_meses, pais,
                      titulo, mensaje, ok);
  if (!ok || tipo.trimmed() == QLatin1String("C")) return factores;
  QString tipo_c, anualidad;
  double periodo = 0;
  Lee_Base_Conversion_Tasa(RegDes.TASA_VALOR_PTE, tipo_c, periodo, anualidad, fBase, titulo, mensaje, ok);
  if (!ok) return factores;
  const bool saldo = bSaldo && !bCon_Descriptor;
  const bool con_cupon = bCon_Descriptor ? bCon_Cupon : true;
  const bool encadenado = bCon_Descriptor && bEncadenado;
  qint32 actual = 1;
  Cupon_Vigente_Tabla_Desarrollo(t, RegDes, con_cupon, ok, mensaje, titulo, actual, f.Fecha_Calculo);
  if (!ok) return factores;
  const int ultima = std::min(static_cast<int>(std::lround(RegDes.NRO_CUPONES)), static_cast<int>(t.size()) - 1);
  auto dias = [&](TFecha inicio, TFecha fin) { return Calcula_Dias(calculo, pais, inicio, fin); };
  if (saldo) {
    if (actual < 1 || actual > ultima) return factores;
    const TFecha inicio = actual > 1 ? t[static_cast<size_t>(actual) - 1].Fecha_Vcto : f.Fecha_Emision;
    if (f.Fecha_Calculo >= inicio)
      factores.push_back({dias(inicio, f.Fecha_Calculo), double(t[static_cast<size_t>(actual)].Dias_Base_PAR), 0});
    return factores;
  }
  TFecha inicio = f.Fecha_Calculo;
  for (int q = std::max(actual, 1); q <= ultima; ++q) {
    const TRegArrayMemDesarr& r = t[static_cast<size_t>(q)];
    factores.push_back({dias(inicio, r.Fecha_Vcto), double(dias_base), r.Tasa_de_Descuento});
    if (encadenado) inicio = r.Fecha_Vcto;
  }
  return factores;
}

// Whether the trial rate zeroes or turns negative one of the factors.
bool Anula_Factor(const std::vector<TFactor_Simple>& factores, double fBase, double fTasa) {
  for (const TFactor_Simple& x : factores) {
    const double tasa = x.Tasa_Propia != 0 ? fTasa + x.Tasa_Propia : fTasa;
    if (Factor_Interes_Simple(tasa, fBase, x.Dias, x.Dias_Base) <= 0) return true;
  }
  return false;
}

}  // namespace

void Busqueda_TIR_Compra(const TRegFormulaPAR& RegFormulaPAR, const TRegFormulaTIR& RegFormulaTIR,
                         const QString& sTipo_Instrumento, TArray_Mem_Desarr& Array_Mem_Desarr,
                         const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas, const QString& sNemotecnico,
                         double fNominales, double Valor_Par_UM, double Valor_Par_Base, bool bCon_Cupon,
                         bool bEncadenado, const QString& sComponentes_Descuento, const QString& sTipo_Valuacion,
                         double& fValor, double& fTasa, double& PorcentajePar, double& fValor_Pte_Base, bool& bOk,
                         QString& sMensaje, QString& sTitulo, int* iIteraciones, double* fTasa_Ensayo) {
  const double objetivo = fValor;
  fValor = 0;
  double inferior = -29, superior = 50;
  int iteraciones = 0;
  const double clave_objetivo = Clave(objetivo);
  double clave = 0;
  if (iIteraciones) *iIteraciones = 0;
  // A target of zero or below (or not a number) is no value of a position: its key would meet
  // the initial key and hand back the caller's rate as if found.
  if (!(clave_objetivo > 0)) return Falla_Tasa(0, clave_objetivo, clave, bOk, sMensaje, sTitulo);
  const bool saldo = RegFormulaTIR.Valoriza_Sobre == QLatin1String("SALINSOL");
  double base_simple = 0;
  const std::vector<TFactor_Simple> simples =
      Factores_Simples(Array_Mem_Desarr, RegDes, Reg_Fechas, sTipo_Instrumento == QLatin1String("S"), saldo, bCon_Cupon,
                       bEncadenado, base_simple);
  double impuestos = 0;
  // The trials change only the rate: each discounts the same flows over the same days.
  const TReuso_Descuento reuso;
  const TEnsayo_Valor_Presente ensayo(RegFormulaPAR, RegFormulaTIR, sTipo_Instrumento, Array_Mem_Desarr, sNemotecnico,
                                      RegDes, Reg_Fechas, fNominales, Valor_Par_Base, Valor_Par_UM, bCon_Cupon,
                                      bEncadenado, sComponentes_Descuento, sTipo_Valuacion);
  // The percentage of par of the last trial, computed once the search ends unless the value
  // itself needed it (the trial then gives it).
  bool porcentaje_pendiente = false;
  double valor_porcentaje = 0;
  auto Cierra_Porcentaje = [&] {
    if (porcentaje_pendiente) PorcentajePar = Porcentaje_Par(valor_porcentaje, Valor_Par_UM, Reg_Fechas.Fecha_Calculo);
  };
  while (iteraciones < 100 && clave != clave_objetivo) {
    fTasa = (inferior + superior) / 2;
    // A trial that zeroes a simple factor, or turns it negative, counts as a value too high:
    // its present value would have no meaning.
    if (!simples.empty() && Anula_Factor(simples, base_simple, fTasa)) {
      inferior = fTasa;
      ++iteraciones;
      continue;
    }
    double valor = 0, porcentaje = std::nan("");
    ensayo.Valora(fTasa, fValor_Pte_Base, valor, porcentaje, impuestos, bOk, sMensaje, sTitulo);
    if (!bOk) {
      if (iIteraciones) *iIteraciones = iteraciones + 1;
      return Cierra_Porcentaje();
    }
    porcentaje_pendiente = std::isnan(porcentaje);
    if (porcentaje_pendiente)
      valor_porcentaje = valor;
    else
      PorcentajePar = porcentaje;
    fValor = valor;
    clave = Clave(valor);
    const bool baja = saldo ? valor >= objetivo : valor <= objetivo;
    if (baja)
      superior = fTasa;
    else
      inferior = fTasa;
    ++iteraciones;
  }
  if (iIteraciones) *iIteraciones = iteraciones;
  Cierra_Porcentaje();
  if (clave != clave_objetivo) return Falla_Tasa(iteraciones, clave_objetivo, clave, bOk, sMensaje, sTitulo);
  if (fTasa_Ensayo) *fTasa_Ensayo = fTasa;
  QString tipo, anualidad;
  double periodo = 0, base = 0;
  Lee_Base_Conversion_Tasa(RegDes.TASA_VALOR_PTE, tipo, periodo, anualidad, base, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  Convierte_Tasa_Periodo(QStringLiteral("E"), QString(), tipo, 12, base, periodo, anualidad, base, fTasa, sTitulo,
                         sMensaje, bOk);
}
