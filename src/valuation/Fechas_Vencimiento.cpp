/*
 * Gives each coupon row of a development table its maturity and related dates, through two public
 * generators that differ in how many rows they walk and where the rule dates come from. Both first
 * run Prepara, which gathers the payment rule, the cut-coupon count and the day base, and then
 * hand Genera a lambda that yields the rule date of coupon k. Row 0 is not used, so n coupons need
 * n + 1 elements. Failures travel through bOk, and the walk stops at the first one. Floating
 * tables get their cut coupons in a separate call, once their flows exist.
 */
#include "Fechas_Vencimiento.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <exception>

#include "Calendario.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Parametros_Proceso.h"
#include "Tabla_Mem_Desarr.h"
#include "Valores.h"

namespace {

int Redondeado(double f) { return static_cast<int>(std::lround(f)); }

QString Entero(int n) { return QString::number(n); }

// The payment-day rule in force on the calculation date.
struct TRegla_Pago {
  bool bEncontrada = false;
  double fCantidad = 0;
  QString sUnidad, sHabiles, sAntes_Despues, sAfecta;
};

TRegla_Pago Regla_Pago(const QString& sNemotecnico, const TReg_descriptor& RegDes, TFecha dFecha) {
  TRegla_Pago r;
  Dias_Efectivo_Pago_Mem(sPais_Usuario, RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE, sNemotecnico,
                         dFecha, r.fCantidad, r.sUnidad, r.sHabiles, r.sAntes_Despues, r.sAfecta, r.bEncontrada);
  return r;
}

// Whole months added with the day clamped to the length of the month reached; time kept.
TFecha Suma_Meses_Calendario(TFecha dFecha, int iMeses) {
  const QDate d = dFecha.A_QDate();
  // Months are counted from year 0 so that a carry across years needs no special case. 31 January
  // 2023 plus 1 month gives 24277, that is year 2023 and month 2, and the day drops from 31 to 28.
  const int total = d.year() * 12 + (d.month() - 1) + iMeses;
  const int ano = total / 12;
  const int mes = total % 12 + 1;
  const int dia = std::min(d.day(), Dias_Del_Mes(mes, ano));
  // The date is rebuilt from year, month and day alone, so the time of day is added back as a
  // fraction of a day.
  return TFecha::Desde(ano, mes, dia).Suma_Dias(dFecha.Fraccion_Hora());
}

// The date moved by the rule: business days, or a calendar move, then off weekends and
// holidays of the user's country when the rule counts business days.
TFecha Mueve_Fecha_Pago(const TRegla_Pago& r, TFecha dFecha) {
  TFecha g = dFecha;
  const bool atras = r.sAntes_Despues == QLatin1String("A");
  const bool habiles = r.sHabiles == QLatin1String("S");
  // A quantity of 0 or less moves nothing here, yet the business-day step further down still
  // applies.
  if (r.fCantidad > 0) {
    const int n = Redondeado(atras ? -r.fCantidad : r.fCantidad);
    if (r.sUnidad == QLatin1String("DIA") && habiles) {
      // Resta_Dias_Habiles is given a positive count: a rule of 3 business days before arrives as
      // n = -3 and is passed on as 3.
      g = n >= 0 ? Suma_Dias_Habiles(sPais_Usuario, g, n) : Resta_Dias_Habiles(sPais_Usuario, g, -n);
    } else if (r.sUnidad == QLatin1String("DIA")) {
      g = g.Suma_Dias(n);
    } else if (r.sUnidad == QLatin1String("MES")) {
      g = Suma_Meses_Calendario(g, n);
    } else if (r.sUnidad == QLatin1String("ANO")) {
      g = Suma_Meses_Calendario(g, 12 * n);
    }
  }
  if (habiles) {
    const double paso = atras ? -1 : 1;
    // Steps one day at a time in the direction of the rule, so "A" looks for an earlier business
    // day and any other text for a later one. The cap ends the search after iMaximo_Dias_Sin_Habil
    // steps, and the date reached then stands.
    for (int i = 0; i < iMaximo_Dias_Sin_Habil && (Es_Fin_De_Semana(g) || Es_Feriado_Division_Mem(sPais_Usuario, g));
         ++i)
      g = g.Suma_Dias(paso);
  }
  return g;
}

// Cut coupons of the position: the descriptor's, else none when the instrument honours them
// ("CC", current table only), else those of the instrument code.
double Cupones_Cortados(const QString& sNemotecnico, const TReg_descriptor& RegDes, bool bPrueba_CC) {
  // A positive count on the descriptor wins over the lookups below.
  if (RegDes.fCupones_Cortados > 0) return RegDes.fCupones_Cortados;
  if (bPrueba_CC && Transaccion_Implica(RegDes.CODIGO_INSTRUMENTO, QStringLiteral("CC"))) return 0;
  return sValoriza_Memoria == QLatin1String("SI") ? Obtener_Cupones_Cortados_Mem(sNemotecnico)
                                                  : Obtener_Cupones_Cortados(sNemotecnico);
}

// Marks the coupons after the purchase while cut coupons remain; with bCuenta_Todos false only
// a coupon with a flow uses up the count.
void Marca_Cortado(TRegArrayMemDesarr& fila, double& fCortados, TFecha dFecha_Compra, bool bCuenta_Todos) {
  // The comparison is strict: a coupon due on the purchase date itself is not cut.
  if (fCortados <= 0 || !(fila.Fecha_Vcto > dFecha_Compra)) return;
  // Must run before the flow is set to 0 below, because it tests that flow. With 2 cut coupons and
  // later flows of 0, 50, 50 and 50, counting flows marks the first three rows, while
  // bCuenta_Todos marks the first two.
  if (bCuenta_Todos || fila.Valor_Cupon != 0) fCortados -= 1;
  fila.Cupon_Cortado = true;
  fila.Interes = 0;
  fila.Amortizacion = 0;
  fila.Valor_Cupon = 0;
}

// The rules whose dates are stepped from one coupon to the next. Any other text makes the _Vig
// generator load stored dates.
bool Es_Regla_Fija(const QString& sRegla) {
  return sRegla == QLatin1String("UD") || sRegla == QLatin1String("SD") || sRegla == QLatin1String("CD");
}

QString Datos_Serie(const TReg_descriptor& RegDes) {
  return QStringLiteral("Para Emisor      : ") + RegDes.CODIGO_EMISOR + QLatin1Char('\n') +
         QStringLiteral("     Instrumento : ") + RegDes.CODIGO_INSTRUMENTO + QLatin1Char('\n') +
         QStringLiteral("     Serie       : ") + RegDes.SERIE + QLatin1Char('.');
}

void Falla_Busqueda(const TReg_descriptor& RegDes, int k, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = false;
  sTitulo = QStringLiteral("Definición Fechas Vencimiento");
  sMensaje = QStringLiteral(" ERROR al BUSCAR fechas de Vcto.\npara el cupon ") + Entero(k) + QLatin1Char('\n') +
             Datos_Serie(RegDes);
}

// Whether the par rate's day base changes from coupon to coupon (database mode). A database
// error raises.
bool Existe_Tasa_Base_Variable(const QString& sCod_Tasa, TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_TASA_BASE FROM KX_FIN_TASA_BASE_VARIABLE"));
  q.SQL.Add(QStringLiteral(" WHERE COD_TASA_BASE = :Cod_Tasa_Base AND FECHA_DESDE <= :Fecha"));
  q.SQL.Add(QStringLiteral("   AND (FECHA_HASTA IS NULL OR FECHA_HASTA >= :Fecha)"));
  q.ParamByName(QStringLiteral("Cod_Tasa_Base")).AsString(sCod_Tasa);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const bool existe = !q.Eof();
  q.Close();
  return existe;
}

// Steps shared by both generators up to the day base; false when the generation fails.
struct TPreparacion {
  TRegla_Pago Regla;
  // Counts down while Genera marks coupons, so one TPreparacion serves one generation.
  double fCortados = 0;
  bool bVariable = false;
  int iDias_Base = 0;
};

bool Prepara(const QString& sNemotecnico, const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas,
             TFecha dFecha_Compra, bool bVigente, TPreparacion& p, bool& bOk, QString& sMensaje, QString& sTitulo) {
  p.Regla = Regla_Pago(sNemotecnico, RegDes, Reg_Fechas.Fecha_Calculo);
  p.fCortados = Cupones_Cortados(sNemotecnico, RegDes, !bVigente);
  // A cut coupon is recognised by a maturity after the purchase, so without a purchase date there
  // is nothing to compare with and the generation stops.
  if (p.fCortados > 0 && dFecha_Compra.Es_Nula()) {
    bOk = false;
    sTitulo = QStringLiteral("Titulo con cupones cortados");
    sMensaje = QStringLiteral("Fecha de Compra no valida para: \nEmisor      : ") + RegDes.CODIGO_EMISOR +
               QLatin1Char('\n') + QStringLiteral("Instrumento : ") + RegDes.CODIGO_INSTRUMENTO + QLatin1Char('\n') +
               QStringLiteral("Serie       : ") + RegDes.SERIE + QLatin1Char('.');
    return false;
  }
  const QString& regla = RegDes.TIPO_VENCIMIENTO;
  // These two rules need a whole step between coupons; a period that rounds to 0, such as 0.4,
  // gives none.
  if ((regla == QLatin1String("UD") || regla == QLatin1String("SD")) && Redondeado(RegDes.PERIODO_PAGO) == 0) {
    bOk = false;
    sTitulo = QStringLiteral("Generación de fechas de vencimiento para Tabla de desarrolo");
    sMensaje = QStringLiteral("Periodo de Pago no válido para : \nEmisor      : ") + RegDes.CODIGO_EMISOR +
               QLatin1Char('\n') + QStringLiteral("Instrumento : ") + RegDes.CODIGO_INSTRUMENTO + QLatin1Char('\n') +
               QStringLiteral("Serie       : ") + RegDes.SERIE + QLatin1Char('.');
    return false;
  }
  const QString tasa = RegDes.TASA_VALOR_PAR.trimmed();
  if (sValoriza_Memoria == QLatin1String("SI")) {
    Existe_Tasa_Base_Variable_Mem(tasa, p.bVariable);
  } else if (bVigente) {
    // In this generator a failed query counts as a fixed base, whereas the other one shows a
    // database error and stops.
    try {
      p.bVariable = Existe_Tasa_Base_Variable(tasa, Reg_Fechas.Fecha_Calculo);
    } catch (...) {
      p.bVariable = false;
    }
  } else {
    try {
      p.bVariable = Existe_Tasa_Base_Variable(tasa, Reg_Fechas.Fecha_Calculo);
    } catch (const EErrorBaseDatos& e) {
      Muestra_Error_SQL(e);
      bOk = false;
      // The error has already been shown, so the caller gets bOk false with empty texts.
      sMensaje.clear();
      sTitulo.clear();
      return false;
    } catch (...) {
      p.bVariable = false;
    }
  }
  int base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  QString tipo_interes, tipo_calculo, pais;
  bool ok = true;
  // The title goes before the message in this call, the reverse of the order used by the helpers
  // here.
  Obtener_Tasa_Base_Mem(RegDes.TASA_VALOR_PAR, p.iDias_Base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor,
                        vigencia_meses, pais, sTitulo, sMensaje, ok);
  if (!ok) {
    bOk = false;
    return false;
  }
  return true;
}

// Steps 8 and 9 over rows 1 to n: rule dates (from fRegla_Fecha), payment-day move, previous
// maturities, cut coupons, day bases and the variable base rate per coupon.
template <class TFecha_Regla>
void Genera(TArray_Mem_Desarr& a, int n, const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas,
            TFecha dFecha_Emision, TFecha dFecha_Compra, bool bVigente, TPreparacion& p, TFecha_Regla fRegla_Fecha,
            bool& bOk, QString& sMensaje, QString& sTitulo) {
  const bool flotante = RegDes.TASA_FLOTANTE == QLatin1String("S");
  // Declared outside the try so that the handler can name the coupon being worked on.
  int k = 1;
  try {
    // Holds the rule date before any payment-day move. The moved date goes into the row alone, so
    // a maturity on the 15th paid on the 17th still steps from the 15th to the next one, and the
    // shifts do not pile up.
    TFecha previa = dFecha_Emision;
    for (k = 1; k <= n; ++k) {
      if (k >= static_cast<int>(a.size())) return Falla_Busqueda(RegDes, k, bOk, sMensaje, sTitulo);
      TRegArrayMemDesarr& f = a[k];
      // The callback has already reported the failure when it returns false.
      if (!fRegla_Fecha(k, previa)) return;
      f.Fecha_Vcto = previa;
      if (p.Regla.bEncontrada) {
        const TFecha g = Mueve_Fecha_Pago(p.Regla, previa);
        f.Fecha_Tipo_Cambio = g;
        // Under TIPOCAMBIO the move touches the exchange-rate date alone and the maturity keeps
        // the rule date.
        if (p.Regla.sAfecta != QLatin1String("TIPOCAMBIO")) f.Fecha_Vcto = g;
      } else {
        f.Fecha_Tipo_Cambio = f.Fecha_Vcto;
      }
      // Takes the maturity as stored in the row before, payment-day move included, so consecutive
      // periods join without a gap.
      f.Fecha_Vcto_Anterior = k == 1 ? dFecha_Emision : a[k - 1].Fecha_Vcto;
      // Floating flows are not computed yet: their cut coupons are marked afterwards.
      if (!flotante) Marca_Cortado(f, p.fCortados, dFecha_Compra, bVigente);
      // Values for a fixed base; the second walk replaces them when the base is variable.
      f.Dias_Base_PAR = p.iDias_Base;
      f.Periodos_Tasa_Base_Variable = 1;
    }
    if (!p.bVariable) return;
    // A separate walk, because the lookup receives the whole table and the rows up to n must have
    // their dates by then.
    for (k = 1; k <= n; ++k) {
      // The base wanted is the one at the start of each coupon, so the calculation date is changed
      // on a copy and the caller's record keeps its own.
      TRegistro_Fechas fechas = Reg_Fechas;
      fechas.Fecha_Calculo = a[k].Fecha_Vcto_Anterior;
      int dias_base = p.iDias_Base;
      double periodos = 1;
      bool ok = true;
      Obtener_Tasa_Base_Variable(RegDes.TASA_VALOR_PAR, fechas, RegDes, a, sPais_Usuario, dias_base, periodos, sTitulo,
                                 sMensaje, ok);
      if (!ok) {
        bOk = false;
        return;
      }
      a[k].Dias_Base_PAR = dias_base;
      a[k].Periodos_Tasa_Base_Variable = periodos;
    }
  } catch (...) {
    Falla_Busqueda(RegDes, k, bOk, sMensaje, sTitulo);
  }
}

}  // namespace

void Genera_Fechas_Vencimiento(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                               const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas, TFecha dFecha_Emision,
                               TFecha dFecha_Compra, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = true;
  TPreparacion p;
  if (!Prepara(sNemotecnico, RegDes, Reg_Fechas, dFecha_Compra, false, p, bOk, sMensaje, sTitulo)) return;
  // The row count is the shared iUltimo_Cupon and not NRO_CUPONES, so it must already be set for
  // this table.
  const int n = iUltimo_Cupon;
  const QString& regla = RegDes.TIPO_VENCIMIENTO;
  const bool va = regla == QLatin1String("VA");
  TArray_Mem_Desarr& a = Array_Mem_Desarr;
  if (va) {
    // Read in coupon order; numbers outside 1..n have no row.
    for (int k = 1; k <= n && k < static_cast<int>(a.size()); ++k) a[k].Fecha_Vcto = Fecha_Nula;
    // The dates were cleared first so that a coupon absent from the query is not mistaken for one
    // filled by an earlier load.
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Nro_Cupon, Fecha_Vencimiento FROM KX_FIN_Nem_Fechas"));
    q.SQL.Add(QStringLiteral(" WHERE Codigo_Nemotecnico = :Nemotecnico ORDER BY Nro_Cupon"));
    q.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
    q.Open();
    for (int i = 0; i < q.RecordCount(); ++i) {
      const double cupon = Valor_Numero(q.Valor(i, 0));
      // The range is tested on the double, before the cast, so a negative or oversized number
      // never becomes an index.
      if (cupon < 1 || cupon > n || cupon >= static_cast<double>(a.size())) continue;
      // A repeated coupon number keeps the last date read.
      a[static_cast<size_t>(cupon)].Fecha_Vcto = Valor_Fecha(q.Valor(i, 1));
    }
    q.Close();
    // One gap is enough to fail: with n = 4 and dates for coupons 1, 2 and 4, the message names
    // coupon 3.
    for (int k = 1; k <= n; ++k) {
      if (k < static_cast<int>(a.size()) && !a[k].Fecha_Vcto.Es_Nula()) continue;
      bOk = false;
      sTitulo = QStringLiteral("Definición Fechas Vencimiento Variable");
      sMensaje = QStringLiteral("Falta definición de fechas de vencimiento variable\npara el cupon ") + Entero(k) +
                 QLatin1Char('\n') + QStringLiteral("     Nemotécnico : ") + sNemotecnico + QLatin1Char('\n') +
                 QStringLiteral("     Emisor      : ") + RegDes.CODIGO_EMISOR + QLatin1Char('\n') +
                 QStringLiteral("     Instrumento : ") + RegDes.CODIGO_INSTRUMENTO + QLatin1Char('\n') +
                 QStringLiteral("     Serie       : ") + RegDes.SERIE;
      return;
    }
  }
  const int dia = Redondeado(RegDes.DIA_VENCIMIENTO);
  const int meses = Redondeado(RegDes.PERIODO_PAGO);
  // previa comes in as the preceding rule date (the issue date for coupon 1) and leaves as the one
  // of coupon k. For VA it is read from the row, which Genera overwrites right after.
  auto fecha_regla = [&](int k, TFecha& previa) {
    if (va) {
      previa = a[k].Fecha_Vcto;
      return true;
    }
    bool ok = true;
    Fecha_Vencimiento_Cupon(sNemotecnico, regla, k, dia, meses, RegDes.TASA_FLOTANTE, previa, ok);
    if (ok) return true;
    bOk = false;
    sTitulo = QStringLiteral("Definición Fechas Vencimiento Variable");
    sMensaje = QStringLiteral("No existe definición de fecha de Vcto.\npara el cupon ") + Entero(k) +
               QLatin1Char('\n') + Datos_Serie(RegDes);
    return false;
  };
  Genera(a, n, RegDes, Reg_Fechas, dFecha_Emision, dFecha_Compra, false, p, fecha_regla, bOk, sMensaje, sTitulo);
}

void Genera_Fechas_Vencimiento_Vig(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                                   const TReg_descriptor& RegDes, const TRegistro_Fechas& Reg_Fechas,
                                   TFecha dFecha_Emision, TFecha dFecha_Compra, TFecha dFecha_Vig, bool& bOk,
                                   QString& sMensaje, QString& sTitulo) {
  bOk = true;
  TPreparacion p;
  if (!Prepara(sNemotecnico, RegDes, Reg_Fechas, dFecha_Compra, true, p, bOk, sMensaje, sTitulo)) return;
  const QString& regla = RegDes.TIPO_VENCIMIENTO;
  const bool fija = Es_Regla_Fija(regla);
  TArray_Mem_Desarr& a = Array_Mem_Desarr;
  if (!fija) {
    bool ok = true;
    // Must come before Genera, whose lambda reads these dates back from the rows.
    Carga_Fechas_Variables_Vig(sNemotecnico, a, sTitulo, dFecha_Vig, sMensaje, ok);
    if (!ok) {
      bOk = false;
      return;
    }
  }
  const int n = Redondeado(RegDes.NRO_CUPONES);
  const int dia = Redondeado(RegDes.DIA_VENCIMIENTO);
  const int meses = Redondeado(RegDes.PERIODO_PAGO);
  auto fecha_regla = [&](int k, TFecha& previa) {
    if (!fija) {
      previa = a[k].Fecha_Vcto;
      return true;
    }
    bool ok = true;
    Proximo_Vencimiento_Vigente(sNemotecnico, regla, k, dFecha_Vig, dia, meses, RegDes.TASA_FLOTANTE, previa, sTitulo,
                                sMensaje, ok);
    // The texts are passed to the lookup itself, so just the flag is set here.
    if (!ok) bOk = false;
    return ok;
  };
  Genera(a, n, RegDes, Reg_Fechas, dFecha_Emision, dFecha_Compra, true, p, fecha_regla, bOk, sMensaje, sTitulo);
}

void Marca_Cupones_Cortados(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                            const TReg_descriptor& RegDes, TFecha dFecha_Compra, bool bVigente) {
  // Counted afresh, since the count taken during the generation is not kept and was not used up
  // for a floating table.
  double cortados = Cupones_Cortados(sNemotecnico, RegDes, !bVigente);
  const int n = bVigente ? Redondeado(RegDes.NRO_CUPONES) : iUltimo_Cupon;
  // The last usable row is size - 1, and a short array shortens the walk instead of failing.
  const int filas = std::min(n, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  for (int k = 1; k <= filas && cortados > 0; ++k)
    Marca_Cortado(Array_Mem_Desarr[k], cortados, dFecha_Compra, bVigente);
}
