/*
 * Indexes the flows of a development table by the variation of an index, and reads two sets of
 * formula parameters from the database. For a coupon with an exception, Aplica_Excepcion_Cambiaria
 * builds a dates record, Calcula_Factor_Variacion turns it into a start and an end date, and
 * Factor_Variacion divides the index values at those dates. Failure travels back through bOk,
 * sMensaje and sTitulo, so a caller must test bOk before using the factor. The two readers stand
 * apart from that path and reuse the query objects reached through dmManejaExcepcion, whose SQL is
 * filled on first use.
 */
#include "Maneja_Excepcion.h"

#include <algorithm>

#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Instancia.h"
#include "Tabla_Mem_Desarr.h"
#include "Tasas_Flotantes.h"
#include "Valores.h"

TdmManejaExcepcion* dmManejaExcepcion = nullptr;

namespace {

// Exact comparison: "si", or "SI" with a trailing blank, counts as no, and so does an empty flag.
bool Es_SI(const QString& s) { return s == QLatin1String("SI"); }

const QString& Titulo_Factor() {
  static const QString titulo = QStringLiteral("Factor de Variación");
  return titulo;
}

QString Mensaje_Valor_Cero(const QString& sCod_Moneda_Ind, TFecha dFecha) {
  return QStringLiteral("Error al determinar Factor de Variación\nValor en 0 (cero) para '") + sCod_Moneda_Ind +
         QStringLiteral("'\n") + QStringLiteral("A fecha : ") + dFecha.Texto();
}

// The value of the index at the date in its base currency, else the last one projected as of
// dProyeccion (the date then becomes that of the value). False when neither exists.
bool Valor_Indice(const QString& sCod_Moneda_Ind, TFecha& dFecha, TFecha dProyeccion, double& fValor, bool& bOk,
                  QString& sMensaje, QString& sTitulo) {
  bool encontrado = false;
  Valor_Indice_BC(sCod_Moneda_Ind, fValor, encontrado, dFecha);
  if (encontrado) return true;
  TReg_Fechas fechas;
  QString metodo;
  Obtener_Valor_Proyeccion_Simple(sCod_Moneda_Ind, fechas, metodo, dProyeccion, fValor, sTitulo, sMensaje, bOk);
  if (!bOk) return false;
  // Reassigned only after a successful projection, so the error messages built by Factor_Variacion
  // show the date that was asked for.
  dFecha = fechas.Fecha_Valor_Tasa;
  return true;
}

}  // namespace

void Aplica_Excepcion_Cambiaria(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor,
                                const QString& sInstrumento, const QString& sSerie, const TRegistro_Fechas& Reg_Fechas,
                                bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = true;
  const TFecha calculo = Reg_Fechas.Fecha_Calculo;
  TArray_Mem_Desarr& a = Array_Mem_Desarr;
  // Row 0 is not a coupon row here, so the last usable index is size - 1. An empty table gives -1
  // and the loop does not run.
  const int n = std::min(iUltimo_Cupon, static_cast<int>(a.size()) - 1);
  for (int k = 1; k <= n; ++k) {
    TRegArrayMemDesarr& f = a[k];
    TExcepcion_Cambiaria e;
    bool encontrada = false;
    Excepcion_Cambiaria_Cupon(sEmisor, sInstrumento, sSerie, calculo, f.Nro_Cupon, encontrada, e);
    double factor = 1;
    TFecha inicio, termino;
    double valor_inicio = 0, valor_termino = 0;
    if (encontrada) {
      TRegistro_Fechas fechas = Reg_Fechas;
      // A coupon's period starts where the previous one fell due; the first has no predecessor and
      // starts at the issue date.
      fechas.Fecha_Inicio_Periodo = k == 1 ? Reg_Fechas.Fecha_Emision : a[k - 1].Fecha_Vcto;
      fechas.Fecha_Fin_Periodo = f.Fecha_Vcto;
      fechas.Fecha_Inicio_Tratam = e.Fecha_Inicio_Tratam;
      // The treatment may not end after the calculation date. With a calculation on 15 June and a
      // treatment ending 31 December, the end becomes 15 June.
      fechas.Fecha_Fin_Tratam = e.Fecha_Termino_Tratam > calculo ? calculo : e.Fecha_Termino_Tratam;
      // For a coupon already due, the due date replaces the calculation date in this copy.
      // Factor_Variacion later receives it as the reference date for projecting the start value.
      // The comparisons below keep using calculo, the original date.
      if (calculo > f.Fecha_Vcto) fechas.Fecha_Calculo = f.Fecha_Vcto;
      Calcula_Factor_Variacion(e.COD_MONEDA_IND, e.COD_TRATAM_INICIO, e.COD_TRATAM_TERMINO, e.Ptje_Aplica_Reajuste,
                               fechas, inicio, termino, valor_inicio, valor_termino, factor, bOk, sMensaje, sTitulo);
      // Leaves before anything is written to f, so the failing row and those after it keep their
      // flows unindexed.
      if (!bOk) return;
      // Before the due date the flows stay as they are; on the due date itself the factor already
      // applies. The index values and dates found are still stored in the row.
      if (Es_SI(e.SOLO_APLICA_EN_VCTOS) && calculo < f.Fecha_Vcto) factor = 1;
      if (Es_SI(e.NO_CONSIDERA_NEGATIVOS) && factor < 0) factor = 1;
    } else {
      // Clears the record so that a row without exception gets default codes instead of leftovers.
      // Its factor stays 1, which leaves interest and amortization unchanged, but Valor_Cupon is
      // still added up again below.
      e = TExcepcion_Cambiaria{};
    }
    f.Cod_Moneda_Ind = e.COD_MONEDA_IND;
    f.Cod_Tratam_Inicio = e.COD_TRATAM_INICIO;
    f.Cod_Tratam_Termino = e.COD_TRATAM_TERMINO;
    f.Valor_Ind_Inicio = valor_inicio;
    f.Valor_Ind_Termino = valor_termino;
    f.Fecha_Inicio = inicio;
    f.Fecha_Termino = termino;
    f.Factor_Varcam = factor;
    // The flows are multiplied in place, so the table must come in with unindexed flows: a second
    // run over the same rows would apply the factor twice.
    if (!Es_SI(e.NO_CONSIDERA_EN_INTERES)) f.Interes *= factor;
    f.Amortizacion *= factor;
    // A coupon that repays capital carries the adjustment in its amortization, so this amount is
    // for coupons without any. A balance of 1000 with a factor of 1.05 pays 50; Saldo_Insoluto
    // itself is not changed.
    f.Reajuste_Capital_Pagado =
        f.Amortizacion == 0 && Es_SI(e.PAGA_REAJUSTE_CAPITAL) ? f.Saldo_Insoluto * factor - f.Saldo_Insoluto : 0;
    f.Valor_Cupon = f.Interes + f.Amortizacion + f.Reajuste_Capital_Pagado;
  }
}

void Excepcion_Cambiaria_Cupon(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                               TFecha dFecha, double fCupon, bool& bEncontrado, TExcepcion_Cambiaria& Excepcion) {
  bEncontrado = Excepcion_Cambiaria_Cupon_Mem(sEmisor, sInstrumento, sSerie, fCupon, dFecha, Excepcion);
}

void Calcula_Factor_Variacion(const QString& sCod_Moneda_Ind, const QString& sCod_Tratam_Inicio,
                              const QString& sCod_Tratam_Termino, double fPorcentaje,
                              const TRegistro_Fechas& Reg_Fechas, TFecha& dFecha_Inicio, TFecha& dFecha_Termino,
                              double& fValor_Inicio, double& fValor_Termino, double& fFactor, bool& bOk,
                              QString& sMensaje, QString& sTitulo) {
  // Both treatments take their date through Fecha_General, so it is set anew before each call;
  // working on a copy keeps the caller's record intact. If either treatment fails, the values and
  // the factor are left unwritten.
  TRegistro_Fechas fechas = Reg_Fechas;
  fechas.Fecha_General = fechas.Fecha_Inicio_Tratam;
  bOk = true;
  Tratamiento_Fecha(sCod_Tratam_Inicio, fechas, dFecha_Inicio, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  fechas.Fecha_General = fechas.Fecha_Fin_Tratam;
  Tratamiento_Fecha(sCod_Tratam_Termino, fechas, dFecha_Termino, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  Factor_Variacion(sCod_Moneda_Ind, dFecha_Inicio, dFecha_Termino, fechas.Fecha_Calculo, fPorcentaje, fValor_Inicio,
                   fValor_Termino, fFactor, bOk, sMensaje, sTitulo);
}

void Factor_Variacion(const QString& sCod_Moneda_Ind, TFecha& dFecha_Inicio, TFecha& dFecha_Termino,
                      TFecha dFecha_Referencia, double fPorcentaje, double& fValor_Inicio, double& fValor_Termino,
                      double& fFactor, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = true;
  fValor_Inicio = 0;
  fValor_Termino = 0;
  // A missing start value is projected as of the reference date, the end value below as of its own
  // date. When no value is found, the projection's title and message are replaced by the ones
  // built here.
  if (!Valor_Indice(sCod_Moneda_Ind, dFecha_Inicio, dFecha_Referencia, fValor_Inicio, bOk, sMensaje, sTitulo)) {
    sTitulo = Titulo_Factor();
    sMensaje = QStringLiteral("No se encontro valor para '") + sCod_Moneda_Ind + QLatin1Char('\n') +
               QStringLiteral("A fecha : ") + dFecha_Inicio.Texto();
    return;
  }
  if (!Valor_Indice(sCod_Moneda_Ind, dFecha_Termino, dFecha_Termino, fValor_Termino, bOk, sMensaje, sTitulo)) {
    sTitulo = Titulo_Factor();
    sMensaje = QStringLiteral("No se encontro valor para '") + sCod_Moneda_Ind + QStringLiteral("'\n") +
               QStringLiteral("A fecha : ") + dFecha_Termino.Texto();
    return;
  }
  // Checked before the division; the message names the start date when both values are 0.
  if (fValor_Inicio == 0 || fValor_Termino == 0) {
    bOk = false;
    sTitulo = Titulo_Factor();
    sMensaje = Mensaje_Valor_Cero(sCod_Moneda_Ind, fValor_Inicio == 0 ? dFecha_Inicio : dFecha_Termino);
    return;
  }
  double bruto = fValor_Termino / fValor_Inicio;
  // Compares the dates after any projection has moved them, not those asked for. With the ratio at
  // 1 the formula gives exactly 1 whatever the percentage.
  if (dFecha_Termino < dFecha_Inicio &&
      !transaccion_implica_Mem(QStringLiteral("VARCAM"), QStringLiteral("FECHA_INVERSA")))
    bruto = 1;
  // The percentage scales the variation and not the whole ratio: values 100 and 110 give 1.1, and
  // at 50 percent the factor is (1.1 - 1) x 50 / 100 + 1 = 1.05.
  fFactor = (bruto - 1) * fPorcentaje / 100 + 1;
}

QString Metodo_Sin_Tasa_Referencia(const QString& sCod_Formula, QString& sMetodo, TFecha dFecha) {
  TQuery& q = Instancia(dmManejaExcepcion).Qry_Excepciones;
  // The query object outlives the call, so the text is added once and later calls change just the
  // parameters. Both ends of the validity period are included, and a null Fecha_Hasta leaves it
  // open.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Metodo_Sin_T_Ref FROM Kx_Fin_Met_SinTRef"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Formula = :Cod_Formula AND Fecha_Desde <= :Fecha"));
    q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"));
  }
  q.ParamByName(QStringLiteral("Cod_Formula")).AsString(sCod_Formula);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // Takes the first row returned; without one, both sMetodo and the result are empty.
  sMetodo = q.Eof() ? QString() : q.FieldByName(QStringLiteral("Metodo_Sin_T_Ref")).AsString();
  q.Close();
  return sMetodo;
}

void Parametros_Margen(const QString& sCod_Formula, TRegParamMargen& RegParamMargen, bool& bEncontrado, TFecha dFecha) {
  TQuery& q = Instancia(dmManejaExcepcion).Qry_Parametros_Margen;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Cod_Formula, Fecha_Aplica_1, Cod_Valor1, Tasa_Base_1, Interpolacion_1,"));
    q.SQL.Add(QStringLiteral("       Periodo_Aplica_D_1, Periodo_Aplica_H_1, Aplica_Flujo_1, Fecha_Aplica_2,"));
    q.SQL.Add(QStringLiteral("       Cod_Valor2, Tasa_Base_2, Interpolacion_2, Periodo_Aplica_D_2,"));
    q.SQL.Add(QStringLiteral("       Periodo_Aplica_H_2, Aplica_Flujo_2, Operacion, Operacion_1, Operacion_2,"));
    q.SQL.Add(QStringLiteral("       Redondeo_Truncado, Numero_Decimales, constante_1, constante_2,"));
    q.SQL.Add(QStringLiteral("       Tasa_Conversion_1, Tasa_Conversion_2"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_MET_PMARGEN"));
    q.SQL.Add(QStringLiteral(" WHERE Cod_Formula = :Cod_Formula AND Fecha_Desde <= :Fecha"));
    q.SQL.Add(QStringLiteral("   AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL)"));
  }
  q.ParamByName(QStringLiteral("Cod_Formula")).AsString(sCod_Formula);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // The code is compared again in memory, so a row that the database matched more loosely, for
  // instance ignoring case, does not count as found.
  bEncontrado = !q.Eof() && !q.FieldByName(QStringLiteral("Cod_Formula")).IsNull() &&
                q.FieldByName(QStringLiteral("Cod_Formula")).AsString() == sCod_Formula;
  // When nothing is found RegParamMargen keeps what it held, so the caller must look at
  // bEncontrado first. The names passed to texto have to match the columns of the SELECT above.
  if (bEncontrado) {
    auto texto = [&q](const char* campo) { return q.FieldByName(QLatin1String(campo)).AsString(); };
    TRegParamMargen& r = RegParamMargen;
    r.Fecha_Aplica_1 = texto("Fecha_Aplica_1");
    r.Cod_Valor1 = texto("Cod_Valor1");
    r.Tasa_Base_1 = texto("Tasa_Base_1");
    r.Interpolacion_1 = texto("Interpolacion_1");
    r.Periodo_Aplica_D_1 = texto("Periodo_Aplica_D_1");
    r.Periodo_Aplica_H_1 = texto("Periodo_Aplica_H_1");
    r.Aplica_Flujo_1 = texto("Aplica_Flujo_1");
    r.Fecha_Aplica_2 = texto("Fecha_Aplica_2");
    r.Cod_Valor2 = texto("Cod_Valor2");
    r.Tasa_Base_2 = texto("Tasa_Base_2");
    r.Interpolacion_2 = texto("Interpolacion_2");
    r.Periodo_Aplica_D_2 = texto("Periodo_Aplica_D_2");
    r.Periodo_Aplica_H_2 = texto("Periodo_Aplica_H_2");
    r.Aplica_Flujo_2 = texto("Aplica_Flujo_2");
    r.Operacion = texto("Operacion");
    r.Operacion_1 = texto("Operacion_1");
    r.Operacion_2 = texto("Operacion_2");
    r.Redondeo_Truncado = texto("Redondeo_Truncado");
    r.Numero_Decimales = q.FieldByName(QStringLiteral("Numero_Decimales")).AsFloat();
    r.Constante_1 = q.FieldByName(QStringLiteral("constante_1")).AsFloat();
    r.Constante_2 = q.FieldByName(QStringLiteral("constante_2")).AsFloat();
    r.Tasa_Conversion_1 = texto("Tasa_Conversion_1");
    r.Tasa_Conversion_2 = texto("Tasa_Conversion_2");
  }
  q.Close();
}
