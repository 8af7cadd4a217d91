/*
 * Fills the discount rate of each table row from two coded values of the margin parameters. For a
 * row not yet matured, the routine resolves a date per value, looks both values up, adjusts them
 * by their constants, converts their rate form and combines them; a floating-rate table can
 * replace that result with one based on the row's flow rate. The helpers share one context holding
 * references to the dates, the table and the reference days, so what one lookup leaves there is
 * seen by the next. The first failure ends the routine with bOk false.
 */
#include "Tasa_Descuento_Codigo.h"

#include <algorithm>

#include "Capital_Residual.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Variables_Valorizacion.h"
#include "Duration_Convexidad.h"
#include "Estructura_Temporal.h"
#include "Redondeo.h"
#include "Tasas_Mercado.h"

namespace {

// Chooses between the _Mem readers and their plain counterparts wherever both exist; only the
// exact text "SI" selects memory.
bool Modo_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

void Lee_Conversion(const QString& sCod_Tasa, QString& sTipo, double& fPeriodo, QString& sAnualidad, double& fBase,
                    QString& sTitulo, QString& sMensaje, bool& bOk) {
  if (Modo_Memoria())
    Lee_Base_Conversion_Tasa_Mem(sCod_Tasa, sTipo, fPeriodo, sAnualidad, fBase, sTitulo, sMensaje, bOk);
  else
    Lee_Base_Conversion_Tasa(sCod_Tasa, sTipo, fPeriodo, sAnualidad, fBase, sTitulo, sMensaje, bOk);
}

// The fields of one of the two values of the margin parameters.
struct TValor_Margen {
  // Valor_1 and Valor_2 fill these fields by position and seven of them are strings, so a changed
  // order would still compile and silently cross the parameters.
  QString Fecha_Aplica, Cod_Valor, Tasa_Base, Periodo_Aplica_D, Periodo_Aplica_H, Operacion, Tasa_Conversion;
  double Constante = 0;
  int Indice = 1;  // 1 or 2: which answer of the two-value lookups is this value's
};

// Gives value 1 the same shape as value 2, so that the lookup, adjustment and conversion are
// written once and run for each.
TValor_Margen Valor_1(const TRegParamMargen& p) {
  return {p.Fecha_Aplica_1,     p.Cod_Valor1,         p.Tasa_Base_1,
          p.Periodo_Aplica_D_1, p.Periodo_Aplica_H_1, p.Operacion_1,
          p.Tasa_Conversion_1,  p.Constante_1,        1};
}
TValor_Margen Valor_2(const TRegParamMargen& p) {
  return {p.Fecha_Aplica_2,     p.Cod_Valor2,         p.Tasa_Base_2,
          p.Periodo_Aplica_D_2, p.Periodo_Aplica_H_2, p.Operacion_2,
          p.Tasa_Conversion_2,  p.Constante_2,        2};
}

// The reference term of a "TIRREFER" value: the latest computation's and the one before.
struct TPlazo_Referencia {
  TFecha Inicio, Fin, Inicio_Anterior, Fin_Anterior;
  // A change in either end counts. Before the first computation all four dates are equal, so this
  // is false.
  bool Cambio() const { return Inicio != Inicio_Anterior || Fin != Fin_Anterior; }
};

struct TContexto {
  // Filled by position from the main routine. Spread, Tasa and Nominal are adjacent doubles, so
  // swapping them would go unnoticed by the compiler.
  const TRegParamMargen& Param;
  const QString& Tipo_Instrumento;
  const QString& Tipo_Valuacion;
  QString& Origen;
  double Spread, Tasa, Nominal;
  // Refers to the main routine's working copy, so the period dates set for each row are visible to
  // the lookups without rebuilding the context.
  TRegistro_Fechas& Fechas;
  TFecha Referencia;
  const TReg_descriptor& Des;
  const QString& Nemotecnico;
  // Shared by both values and kept between rows: a TIRREFER value without its own period uses the
  // days last computed by the other value or by an earlier row.
  double& Dias_Referencia;
  TArray_Mem_Desarr& Tabla;
};

// The rate of the residual-capital bands for the table's readjusted residual capital.
bool Valor_Capital_Residual(TContexto& c, TFecha dFecha, double& fValor, QString& sMensaje, QString& sTitulo,
                            bool& bOk) {
  double capital = 0, sin_reajuste = 0;
  // The balance is measured at the reference date, whereas the bands below are read at dFecha, the
  // value's own application date.
  Capital_Residual(c.Tipo_Instrumento, c.Des, c.Tabla, false, c.Nominal, c.Fechas.Fecha_Compra, c.Referencia,
                   c.Fechas.Fecha_Emision, bOk, sMensaje, sTitulo, capital, sin_reajuste);
  if (!bOk) return false;
  double tasa = 0;
  Tasa_Capital_Residual(c.Des.CODIGO_INSTRUMENTO, c.Des.UNIDAD_MON, tasa, dFecha, capital, sTitulo, sMensaje, bOk);
  if (!bOk) return false;
  fValor = tasa;
  return true;
}

QString Mensaje_Fecha(TFecha d) { return QStringLiteral(" Con Fecha   : ") + d.Texto(); }

// The value of one code at its date; false ends the routine with the message set.
bool Busca_Valor(TContexto& c, const TValor_Margen& v, TFecha dFecha, TPlazo_Referencia& plazo, double& fValor,
                 QString& sMensaje, QString& sTitulo, bool& bOk) {
  const QString& codigo = v.Cod_Valor;
  // With VALORFECHA the market and instrument lookups use Fecha_General in place of the date they
  // would otherwise take.
  const bool valor_fecha = v.Fecha_Aplica == QLatin1String("VALORFECHA");
  // Always returns false, so a branch can set the error and leave in one statement. The message
  // starts with the code that failed.
  const auto falla = [&](const QString& texto) {
    bOk = false;
    sTitulo = QStringLiteral("Tasa Descuento");
    sMensaje = codigo + texto;
    return false;
  };
  bOk = true;
  if (codigo == QLatin1String("TIREMI")) {
    fValor = c.Des.TASA_EFECTIVA;
  } else if (codigo == QLatin1String("TIRCOMP")) {
    fValor = c.Tasa;
  } else if (codigo == QLatin1String("CONSTANTE")) {
    fValor = v.Constante;
  } else if (codigo == QLatin1String("SPREAD_OPE")) {
    fValor = c.Spread;
  } else if (codigo == QLatin1String("TIRMERC") || codigo == QLatin1String("TASAMERC") ||
             codigo == QLatin1String("BRTASAMERC")) {
    if (valor_fecha) {
      // BRTASAMERC asks for the market rate without restricting it to the instrument type; the
      // other two codes pass the type.
      const QString tipo = codigo == QLatin1String("BRTASAMERC") ? QString() : c.Tipo_Instrumento;
      fValor = Obtener_Tasa_Mercado_Fecha(c.Nemotecnico, tipo, c.Origen, c.Fechas.Fecha_General);
      // In this mode a zero rate means none was found and the calculation rate takes its place,
      // whereas the branch below fails when there is no market rate.
      if (fValor == 0) fValor = c.Tasa;
    } else {
      double tasa = 0;
      QString tipo_tasa;
      if (!Obtener_Tasa_Mercado(c.Nemotecnico, c.Tipo_Instrumento, c.Des.CODIGO_INSTRUMENTO, c.Fechas, c.Tipo_Valuacion,
                                dFecha, c.Origen, tasa, tipo_tasa))
        return falla(QStringLiteral(": No se encontró Tasa de Mercado para :") + QStringLiteral(" Nemotecnico : ") +
                     c.Nemotecnico + Mensaje_Fecha(c.Referencia));
      fValor = tasa;
    }
  } else if (codigo == QLatin1String("TIRINSTRUM")) {
    QString tipo_tasa;
    const double tasa =
        Valor_Tramo_Instrumento(c.Des.CODIGO_INSTRUMENTO, c.Origen, tipo_tasa,
                                valor_fecha ? c.Fechas.Fecha_General : c.Referencia, c.Fechas.Fecha_Vencimiento);
    // Zero is the only sign of a missing rate here, so a true rate of 0 is also reported as not
    // found.
    if (tasa == 0)
      return falla(QStringLiteral(": No se encontró Tasa por Instrumento para :") + QStringLiteral(" Instrumento : ") +
                   c.Des.CODIGO_INSTRUMENTO + QStringLiteral(" Nemotecnico : ") + c.Nemotecnico +
                   Mensaje_Fecha(c.Referencia));
    fValor = tasa;
  } else if (codigo == QLatin1String("TASA")) {
    double tasa = 0;
    bool hallado = false;
    Leer_Valor_Cambio(v.Tasa_Base, v.Tasa_Base, QStringLiteral("BC"), dFecha, tasa, hallado);
    // The found flag decides, not the amount, so a stored rate of 0 is accepted.
    if (!hallado)
      return falla(QStringLiteral(": No se encontró Tasa :") + QStringLiteral("'") + v.Tasa_Base + QStringLiteral("'") +
                   Mensaje_Fecha(dFecha));
    fValor = tasa;
  } else if (codigo == QLatin1String("TIRPLANEM") || codigo == QLatin1String("PREPLANEM")) {
    double v1 = 0, v2 = 0;
    // The term is the number of days from the reference date to maturity: a reference on 1 March
    // and a maturity on 31 March give 30. One call answers for both values, and Indice picks the
    // one wanted.
    Valor_Tramo_Nemotecnico(c.Param, QStringLiteral("T"), c.Nemotecnico, dFecha,
                            c.Fechas.Fecha_Vencimiento.Dias() - c.Referencia.Dias(), false, v1, v2, sTitulo, sMensaje,
                            bOk);
    if (!bOk) return false;
    fValor = v.Indice == 1 ? v1 : v2;
  } else if (codigo == QLatin1String("TIRREFER")) {
    if (!v.Periodo_Aplica_D.isEmpty()) {
      TFecha inicio, fin;
      Tratamiento_Fecha(v.Periodo_Aplica_D, c.Fechas, inicio, sTitulo, sMensaje, bOk);
      if (!bOk) return false;
      Tratamiento_Fecha(v.Periodo_Aplica_H, c.Fechas, fin, sTitulo, sMensaje, bOk);
      if (!bOk) return false;
      // The term is recorded so that the main routine can compare it with the previous one and
      // decide whether the next row needs a new computation.
      plazo.Inicio = inicio;
      plazo.Fin = fin;
      int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
      QString tipo_interes, tipo_calculo, pais;
      if (Modo_Memoria())
        Obtener_Tasa_Base_Mem(v.Tasa_Base, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor,
                              vigencia_meses, pais, sTitulo, sMensaje, bOk);
      else
        Obtener_Tasa_Base(v.Tasa_Base, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor,
                          vigencia_meses, pais, sTitulo, sMensaje, bOk);
      if (!bOk) return false;
      double anos = 0, fraccion = 0, meses = 0;
      Calcula_Dias_Base(tipo_calculo, pais, c.Dias_Referencia, inicio, fin, anos, fraccion, meses);
    }
    // Without positive reference days there is no band to look up, and the value stays at 0
    // without raising an error.
    fValor = 0;
    if (c.Dias_Referencia > 0) {
      double v1 = 0, v2 = 0;
      Valor_Tasa_Tramo(c.Param, false, v1, dFecha, c.Dias_Referencia, v2, sTitulo, sMensaje, bOk);
      if (!bOk) return false;
      fValor = v.Indice == 1 ? v1 : v2;
    }
  } else if (codigo == QLatin1String("SPREAD")) {
    double spread = 0;
    Spread_Emisor_Instrumento_Mem(c.Des.CODIGO_EMISOR, c.Des.CODIGO_INSTRUMENTO, spread);
    if (spread != 0) fValor = spread;
  } else if (codigo == QLatin1String("TIRDURA") || codigo == QLatin1String("TIRDURMOD")) {
    // Both flags say that nothing is loaded yet, so the calculation may load a descriptor and
    // table of its own. The main routine fixes its row bound beforehand for this reason.
    TRegistro_Valoriza_In pedido;
    pedido.Descriptor_Cargado = QStringLiteral("NO");
    pedido.Tabla_Desarr_Cargada = QStringLiteral("NO");
    double duration = 0, modificada = 0, convexidad = 0;
    Calcula_Duration_Convexidad(c.Des.CODIGO_EMISOR, c.Des.CODIGO_INSTRUMENTO, c.Des.SERIE, c.Tipo_Instrumento,
                                c.Nemotecnico, c.Des.UNIDAD_MON, c.Des.TASA_EMISION, c.Tasa, c.Nominal, c.Referencia,
                                c.Fechas.Fecha_Vencimiento, c.Fechas.Fecha_Emision, pedido, duration, modificada,
                                convexidad, bOk, sMensaje, sTitulo);
    if (!bOk) return false;
    double v1 = 0, v2 = 0;
    // The band is chosen by the duration itself, plain for TIRDURA and modified for TIRDURMOD, in
    // the argument where TIRREFER passes its days.
    Valor_Tasa_Tramo(c.Param, false, v1, dFecha, codigo == QLatin1String("TIRDURA") ? duration : modificada, v2,
                     sTitulo, sMensaje, bOk);
    if (!bOk) return false;
    fValor = v.Indice == 1 ? v1 : v2;
  } else if (codigo == QLatin1String("TIRCAPRES")) {
    if (!Valor_Capital_Residual(c, dFecha, fValor, sMensaje, sTitulo, bOk)) return false;
  }
  return true;
}

// Value adjusted by its constant and converted to the rate form of its conversion code; the
// result follows each step that applies.
bool Ajusta_Valor(const TContexto& c, const TValor_Margen& v, double& fValor, double& fResultado, QString& sMensaje,
                  QString& sTitulo, bool& bOk) {
  const TRegParamMargen& p = c.Param;
  // A zero constant or a blank operation means no adjustment; fValor and fResultado then stay as
  // they were.
  if (v.Constante != 0 && !v.Operacion.trimmed().isEmpty()) {
    Aplica_Operacion(v.Operacion, p.Redondeo_Truncado, fResultado, fValor, v.Constante, 100, p.Numero_Decimales,
                     sTitulo, sMensaje, bOk);
    if (!bOk) return false;
    // The adjusted figure becomes the value itself, because the conversion and the final
    // combination work on fValor.
    fValor = fResultado;
  }
  return true;
}

bool Convierte_Valor(const TContexto& c, const TValor_Margen& v, double& fValor, double& fResultado, QString& sMensaje,
                     QString& sTitulo, bool& bOk) {
  (void)c;
  // No conversion code means the value is already in the wanted form. Otherwise Tasa_Base
  // describes the form it comes from and Tasa_Conversion the form it goes to.
  if (v.Tasa_Conversion.isEmpty()) return true;
  QString tipo_o, anualidad_o, tipo_d, anualidad_d;
  double periodo_o = 0, base_o = 0, periodo_d = 0, base_d = 0;
  Lee_Conversion(v.Tasa_Base, tipo_o, periodo_o, anualidad_o, base_o, sTitulo, sMensaje, bOk);
  if (!bOk) return false;
  Lee_Conversion(v.Tasa_Conversion, tipo_d, periodo_d, anualidad_d, base_d, sTitulo, sMensaje, bOk);
  if (!bOk) return false;
  Convierte_Tasa_Periodo(tipo_o, anualidad_o, tipo_d, periodo_o, base_o, periodo_d, anualidad_d, base_d, fValor,
                         sTitulo, sMensaje, bOk);
  if (!bOk) return false;
  fResultado = fValor;
  return true;
}

}  // namespace

void Tasa_Descuento_Por_Codigo(const TRegParamMargen& RegParamMargen, const QString& sTipo_Instrumento,
                               TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sTipo_Valuacion, QString& sOrigen,
                               double fSpread, double fTasaCalculo, double fNominal, const TRegistro_Fechas& Reg_Fechas,
                               const TReg_descriptor& RegDes, const QString& sNemotecnico, bool& bOk, QString& sMensaje,
                               QString& sTitulo) {
  bOk = true;
  // The dates are changed below, once for the calculation date and again for every row, so the
  // work is done on a copy and the caller's record stays intact.
  TRegistro_Fechas fechas = Reg_Fechas;
  if (transaccion_implica_Mem(sempresa_usuario, QStringLiteral("TASA_FPROC")))
    fechas.Fecha_Calculo = fechas.Fecha_Calculo_Original;
  // Taken after the possible switch to the original calculation date, so the maturity test and the
  // lookups share the same day.
  const TFecha referencia = fechas.Fecha_Calculo;

  const TRegParamMargen& p = RegParamMargen;
  const TValor_Margen v1 = Valor_1(p), v2 = Valor_2(p);
  double dias_referencia = 0;
  TContexto c{p,      sTipo_Instrumento, sTipo_Valuacion, sOrigen,      fSpread,         fTasaCalculo,    fNominal,
              fechas, referencia,        RegDes,          sNemotecnico, dias_referencia, Array_Mem_Desarr};
  double valor1 = 0, valor2 = 0, resultado = 0;
  TFecha ultima1, ultima2;
  TPlazo_Referencia plazo1, plazo2;
  const bool refer1 = v1.Cod_Valor == QLatin1String("TIRREFER") && !v1.Periodo_Aplica_D.isEmpty();
  const bool refer2 = v2.Cod_Valor == QLatin1String("TIRREFER") && !v2.Periodo_Aplica_D.isEmpty();
  bool primera = true;

  // The bound of this table, whatever a nested load leaves in iUltimo_Cupon.
  const int n = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  // Row 0 is never given a rate. An empty table makes n negative and the loop does not run.
  for (int i = 1; i <= n; ++i) {
    TRegArrayMemDesarr& fila = Array_Mem_Desarr[i];
    // Coupons matured before the reference date get a zero rate; one maturing on that very day is
    // still computed.
    if (fila.Fecha_Vcto < referencia) {
      fila.Tasa_de_Descuento = 0;
      fila.Valor_Tasa_Descuento = 0;
      continue;
    }
    // Must precede the date resolution below, which reads the row's period from this record.
    fechas.Fecha_Inicio_Periodo = fila.Fecha_Vcto_Anterior;
    fechas.Fecha_Fin_Periodo = fila.Fecha_Vcto;
    // A value without an application rule keeps its last date, so it can never cause a new
    // computation by date.
    TFecha fecha1 = ultima1, fecha2 = ultima2;
    if (!v1.Fecha_Aplica.isEmpty()) {
      Tratamiento_Fecha(v1.Fecha_Aplica, fechas, fecha1, sTitulo, sMensaje, bOk);
      if (!bOk) return;
    }
    if (!v2.Fecha_Aplica.isEmpty()) {
      Tratamiento_Fecha(v2.Fecha_Aplica, fechas, fecha2, sTitulo, sMensaje, bOk);
      if (!bOk) return;
    }
    // The reference term is known only after a lookup, so a change shows one row late. If rows 1
    // and 2 both give January to March, row 1 is computed as the first, row 2 because the term
    // differs from the blank one before it, and row 3 can reuse the result if the dates hold.
    const bool calcula = primera || (!v1.Fecha_Aplica.isEmpty() && fecha1 != ultima1) ||
                         (!v2.Fecha_Aplica.isEmpty() && fecha2 != ultima2) || (refer1 && plazo1.Cambio()) ||
                         (refer2 && plazo2.Cambio());
    if (!calcula) {
      // The rows from here on take the last computed rate.
      for (int j = i; j <= n; ++j) {
        Array_Mem_Desarr[j].Tasa_de_Descuento = resultado;
        Array_Mem_Desarr[j].Valor_Tasa_Descuento = resultado;
      }
      // The filled rows are final: the application dates of later rows are not examined once one
      // row needs no new computation.
      break;
    }
    primera = false;
    ultima1 = fecha1;
    ultima2 = fecha2;
    // The old term must be moved aside before the lookups, since Busca_Valor overwrites Inicio and
    // Fin and the comparison would lose its earlier side.
    plazo1.Inicio_Anterior = plazo1.Inicio;
    plazo1.Fin_Anterior = plazo1.Fin;
    plazo2.Inicio_Anterior = plazo2.Inicio;
    plazo2.Fin_Anterior = plazo2.Fin;

    resultado = 0;
    if (!Busca_Valor(c, v1, fecha1, plazo1, valor1, sMensaje, sTitulo, bOk)) return;
    // Kept as found, because the adjustment and conversion overwrite valor1 and the floating-rate
    // step needs the untouched figure.
    const double valor1_hallado = valor1;
    if (!Busca_Valor(c, v2, fecha2, plazo2, valor2, sMensaje, sTitulo, bOk)) return;
    // The result starts as value 1 and each applicable step replaces it. With value 1 at 5, and
    // value 2 adjusted to 4 as the only step, it ends at 4 unless an overall operation follows.
    resultado = valor1;
    if (!Ajusta_Valor(c, v1, valor1, resultado, sMensaje, sTitulo, bOk)) return;
    if (!Ajusta_Valor(c, v2, valor2, resultado, sMensaje, sTitulo, bOk)) return;
    if (!Convierte_Valor(c, v1, valor1, resultado, sMensaje, sTitulo, bOk)) return;
    if (!Convierte_Valor(c, v2, valor2, resultado, sMensaje, sTitulo, bOk)) return;
    if (!p.Operacion.isEmpty()) {
      Aplica_Operacion(p.Operacion, p.Redondeo_Truncado, resultado, valor1, valor2, 100, p.Numero_Decimales, sTitulo,
                       sMensaje, bOk);
      if (!bOk) return;
    }
    // For these tables the combined result is discarded: the rate comes from value 1 as found and
    // the row's own flow rate, joined by the row's operation, with the base and rounding of
    // Tasa_Base_1.
    if (RegDes.TASA_FLOTANTE == QLatin1String("S") && p.Aplica_Flujo_1 == QLatin1String("S")) {
      QString tipo_redondeo;
      int decimales = 0;
      if (Modo_Memoria())
        Regla_Redondeo_Moneda_Mem(p.Tasa_Base_1, tipo_redondeo, decimales, referencia);
      else
        Regla_Redondeo_Moneda(p.Tasa_Base_1, tipo_redondeo, decimales, referencia);
      QString tipo, anualidad;
      double periodo = 0, base = 0;
      Lee_Conversion(p.Tasa_Base_1, tipo, periodo, anualidad, base, sTitulo, sMensaje, bOk);
      if (!bOk) return;
      resultado = valor1_hallado;
      Aplica_Operacion(fila.Operacion, tipo_redondeo, resultado, valor1_hallado, fila.Tasa_Flujo, base, decimales,
                       sTitulo, sMensaje, bOk);
      if (!bOk) return;
    }
    // Written only once every step has succeeded. A failure leaves this row as it was, while the
    // rows before it keep the rates already stored.
    fila.Tasa_de_Descuento = resultado;
    fila.Valor_Tasa_Descuento = resultado;
  }
}
