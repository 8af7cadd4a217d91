/*
 * Turns a number of days into a rate by reading bands from the database and then picking one or
 * interpolating between them. Bands are copied into a TTramos_Tasa and the query is closed before
 * a lookup function that knows nothing of the database works on the copy. Tasa_Capital_Residual
 * differs by leaving the choice of band to the SQL. Proyeccion_Tasa_Curvas builds on
 * Valor_Tasa_Tramo to read the curve of an equivalent rate. The queries held by dmComunInversiones
 * are shared and keep their SQL text between calls, so a use sets the parameters, opens, copies
 * the result out and closes.
 */
#include "Estructura_Temporal.h"

#include "DMLeer_valor_Cambio.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "Formato_Numero.h"
#include "Instancia.h"
#include "Redondeo.h"

// The first match in vector order wins, so with bands 0-30 and 30-60 a value of 30 days takes the
// first one. Fractional days can fall in a gap: 30.5 matches neither 1-30 nor 31-60. fValor is
// left untouched when the result is false.
bool Valor_Tramo_Que_Contiene(const TTramos_Tasa& tramos, double fDias, double& fValor) {
  for (const TTramo_Tasa& t : tramos) {
    if (t.Dias_Desde <= fDias && (t.Hasta_Abierto || t.Dias_Hasta >= fDias)) {
      fValor = t.Valor;
      return true;
    }
  }
  return false;
}

// Scans the whole vector for the two nearest starts, so it does not depend on the order of the
// bands. Dias_Hasta plays no part here, which means gaps between bands are bridged.
bool Interpola_Inicios_Tramo(const TTramos_Tasa& tramos, double fDias, double& fValor) {
  // The zeros are the lower point (0, 0) used when no band starts at or below the days. With a
  // first start of 30 and a value of 3, 10 days give 0 + 10 * 3 / 30 = 1.
  double dl = 0, vl = 0, du = 0, vu = 0;
  bool hay_inferior = false, hay_superior = false;
  for (const TTramo_Tasa& t : tramos) {
    // The strict comparison with dl, like the one with du below, makes the first of several bands
    // with the same start the one that counts.
    if (t.Dias_Desde <= fDias && (!hay_inferior || t.Dias_Desde > dl)) {
      dl = t.Dias_Desde;
      vl = t.Valor;
      hay_inferior = true;
    }
    if (t.Dias_Desde > fDias && (!hay_superior || t.Dias_Desde < du)) {
      du = t.Dias_Desde;
      vu = t.Valor;
      hay_superior = true;
    }
  }
  // An exact hit is answered before an upper start is required, so the start of the last band
  // still gives its own value. For 0 days with no start at or below 0, dl is still 0 and the
  // result is 0 with success.
  if (fDias == dl) {
    fValor = vl;
    return true;
  }
  // Past the last start there is nothing to draw the line to, and the value is not extrapolated.
  if (!hay_superior || du == dl) return false;
  // With starts 30 (value 2) and 90 (value 5), 60 days give 2 + 30 * 3 / 60 = 3.5.
  fValor = vl + (fDias - dl) * (vu - vl) / (du - dl);
  return true;
}

// Here a band's value belongs to its last day, so the line runs from the end of the band before to
// the end of the band holding the days. The preceding band is simply the previous element, hence
// the need for ascending order.
bool Interpola_Fines_Tramo(const TTramos_Tasa& tramos, double fDias, double& fValor) {
  for (size_t i = 0; i < tramos.size(); ++i) {
    const TTramo_Tasa& t = tramos[i];
    if (!(t.Dias_Desde <= fDias && (t.Hasta_Abierto || t.Dias_Hasta >= fDias))) continue;
    // These bands lack one of the two points of the line: an earlier end to start from, or an end
    // of their own to reach. Their value is used flat, so a first band 1-30 with value 2 gives 2
    // for 15 days.
    if (t.Dias_Desde == 0 || t.Hasta_Abierto || i == 0) {
      fValor = t.Valor;
      return true;
    }
    const TTramo_Tasa& p = tramos[i - 1];
    // An open end has no day number to interpolate from, so it counts as day 0.
    const double hp = p.Hasta_Abierto ? 0 : p.Dias_Hasta;
    // Equal ends would make the divisor below zero.
    if (t.Dias_Hasta == hp) return false;
    // With bands 1-30 (value 2) and 31-90 (value 5), 60 days give 2 + (60 - 30) * (5 - 2) / (90 -
    // 30) = 3.5.
    fValor = p.Valor + (fDias - hp) * (t.Valor - p.Valor) / (t.Dias_Hasta - hp);
    return true;
  }
  return false;
}

namespace {

QString Con_Fecha(TFecha dFecha, double fDias) {
  return QStringLiteral("\nCon Fecha ") + dFecha.Texto() + QStringLiteral(" para ") + Float_A_Texto(fDias) +
         QStringLiteral(" días");
}

// The bands of a query's rows, in their order (Dias_Desde, Dias_Hasta, Valor).
TTramos_Tasa Tramos(TQuery& q) {
  TTramos_Tasa tramos;
  // The count only reserves room; the loop below is driven by Eof.
  tramos.reserve(static_cast<size_t>(q.RecordCount()));
  for (q.First(); !q.Eof(); q.Next()) {
    // NULL in Dias_Hasta is kept as a separate flag, because the number alone could not tell an
    // open end from an end at 0.
    const TCampo hasta = q.FieldByName(QStringLiteral("Dias_Hasta"));
    tramos.push_back({q.FieldByName(QStringLiteral("Dias_Desde")).AsFloat(), hasta.AsFloat(), hasta.IsNull(),
                      q.FieldByName(QStringLiteral("Valor")).AsFloat()});
  }
  return tramos;
}

// The date of the code's structure not after the date; else, for a code that is no structure,
// the date of its latest exchange value (bEstructura false). False when neither exists.
bool Fecha_Estructura(const QString& sCodigo, TFecha dFecha, TFecha& dEstructura, bool& bEstructura) {
  TdmComunInversiones& m = Instancia(dmComunInversiones);
  TQuery& q = m.Qry_Fecha_Estructura;
  // The text is added once and kept for later calls. Without this test a second call would append
  // another SELECT to the same query.
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral(
        "SELECT MAX(Fecha) AS Fecha FROM KX_FIN_VALOR_TRAMO WHERE Codigo = :Codigo AND Fecha <= :Fecha"));
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // MAX without GROUP BY returns one row even when nothing matches, with NULL in it, so Eof alone
  // would not reveal a missing structure.
  const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("Fecha")).IsNull();
  if (hay) dEstructura = q.FieldByName(QStringLiteral("Fecha")).AsDateTime();
  q.Close();
  bEstructura = hay;
  if (hay) return true;

  // Reached only when the code has no structure on or before the date. Its rows are then sought as
  // a currency in the exchange values, and the date found is reported with bEstructura already
  // false.
  TQuery& p = m.Qry_Fecha_Paridad_Estructura;
  if (p.SQL.Vacio())
    p.SQL.Add(
        QStringLiteral("SELECT MAX(Fecha_Paridad) AS Fecha FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = :Codigo "
                       "AND Fecha_Paridad <= :Fecha"));
  p.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo);
  p.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  p.Open();
  const bool paridad = !p.Eof() && !p.FieldByName(QStringLiteral("Fecha")).IsNull();
  if (paridad) dEstructura = p.FieldByName(QStringLiteral("Fecha")).AsDateTime();
  p.Close();
  return paridad;
}

// Matches the date exactly, so it expects the one Fecha_Estructura found, not the date the caller
// asked for.
TTramos_Tasa Tramos_Estructura(const QString& sCodigo, TFecha dEstructura) {
  TQuery& q = Instancia(dmComunInversiones).Qry_Valor_Tasa_Tramo;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Dias_Desde, Dias_Hasta, Valor"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_VALOR_TRAMO"));
    q.SQL.Add(QStringLiteral(" WHERE Codigo = :Codigo"));
    q.SQL.Add(QStringLiteral("   AND Fecha = :Fecha"));
    // Interpola_Fines_Tramo takes the previous element as the preceding band; without this order
    // it would join unrelated bands.
    q.SQL.Add(QStringLiteral(" ORDER BY Dias_Desde"));
  }
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dEstructura);
  q.Open();
  TTramos_Tasa tramos = Tramos(q);
  q.Close();
  return tramos;
}

// The exchange value of a code that is no structure; false with its message when missing.
bool Valor_Paridad(const QString& sCodigo, TFecha dFecha, TFecha dParidad, double& fValor, QString& sMensaje) {
  bool encontrado = false;
  double valor = 0;
  // The code goes in as both currencies. The lookup uses the requested dFecha, while dParidad
  // serves only for the message.
  Leer_Valor_Cambio(sCodigo, sCodigo, QStringLiteral("BC"), dFecha, valor, encontrado);
  if (!encontrado) {
    sMensaje = QStringLiteral("No se registra paridad de ") + sCodigo + QStringLiteral(" a ") + sCodigo +
               QStringLiteral("\ncon fecha: ") + dParidad.Texto();
    return false;
  }
  fValor = valor;
  return true;
}

}  // namespace

// The legs run in turn and an empty Tasa_Base skips its leg. A code with neither structure nor
// exchange value ends the call at once, so a failure of that kind in leg 1 keeps leg 2 from being
// read, whereas a missing band in leg 1 does not. With both codes empty, bOk stays false and no
// message is written.
void Valor_Tasa_Tramo(const TRegParamMargen& RegParamMargen, bool /*bFlag*/, double& fValor1, TFecha dFecha,
                      double fDias, double& fValor2, QString& sTitulo, QString& sMensaje, bool& bOk) {
  sTitulo = QStringLiteral("Valor Tasa Tramo : ");
  bOk = false;
  const TRegParamMargen& p = RegParamMargen;
  TFecha estructura;
  bool es_estructura = false;

  if (!p.Tasa_Base_1.isEmpty()) {
    const QString& codigo = p.Tasa_Base_1;
    if (!Fecha_Estructura(codigo, dFecha, estructura, es_estructura)) {
      sMensaje = QStringLiteral("No se encontro valor para: ") + codigo + Con_Fecha(dFecha, fDias);
      return;
    }
    if (es_estructura) {
      const TTramos_Tasa tramos = Tramos_Estructura(codigo, estructura);
      if (p.Interpolacion_1 != QLatin1String("I")) {
        if (Valor_Tramo_Que_Contiene(tramos, fDias, fValor1)) {
          bOk = true;
        } else if (fDias == 0) {
          // Zero days outside the bands count as a rate of 0 rather than as an error. Leg 2 has no
          // such case.
          fValor1 = 0;
          bOk = true;
        } else {
          sMensaje = QStringLiteral("No se encontro valor para: ") + codigo + Con_Fecha(dFecha, fDias);
        }
      } else if (Interpola_Inicios_Tramo(tramos, fDias, fValor1)) {
        bOk = true;
      } else {
        sMensaje = QStringLiteral("No se pudo interpolar tasa : ") + codigo + Con_Fecha(dFecha, fDias);
      }
    } else {
      if (!Valor_Paridad(codigo, dFecha, estructura, fValor1, sMensaje)) return;
      bOk = true;
    }
  }

  if (!p.Tasa_Base_2.isEmpty()) {
    const QString& codigo = p.Tasa_Base_2;
    QString tipo_ajuste;
    int decimales = 0;
    Regla_Redondeo_Moneda_Mem(codigo, tipo_ajuste, decimales, dFecha);
    // fDias is a by-value parameter, so the rounding affects leg 2 and its messages but neither
    // leg 1, already read, nor the caller.
    if (decimales > 0) fDias = Redondea(decimales, fDias);
    if (!Fecha_Estructura(codigo, dFecha, estructura, es_estructura)) {
      sMensaje = QStringLiteral("No se encontro valor para: ") + codigo + Con_Fecha(dFecha, fDias);
      return;
    }
    if (es_estructura) {
      const TTramos_Tasa tramos = Tramos_Estructura(codigo, estructura);
      if (p.Interpolacion_2 != QLatin1String("I")) {
        if (Valor_Tramo_Que_Contiene(tramos, fDias, fValor2))
          bOk = true;
        else
          sMensaje = QStringLiteral("No se encontro valor para: ") + codigo + Con_Fecha(dFecha, fDias);
      } else if (Interpola_Fines_Tramo(tramos, fDias, fValor2)) {
        bOk = true;
      }
    } else {
      if (!Valor_Paridad(codigo, dFecha, estructura, fValor2, sMensaje)) {
        bOk = false;
        return;
      }
      bOk = true;
    }
  }
}

// Unlike Valor_Tasa_Tramo, it does not fall back to an earlier date or to an exchange value, and
// the legs are switched on by Cod_Valor1 and Cod_Valor2 instead of the base rates.
void Valor_Tramo_Nemotecnico(const TRegParamMargen& RegParamMargen, const QString& sTipo, const QString& sNemotecnico,
                             TFecha dFecha, double fDias, bool /*bFlag*/, double& fValor1, double& fValor2,
                             QString& sTitulo, QString& sMensaje, bool& bOk) {
  sTitulo = QStringLiteral("Valor Tasa Tramo : ");
  bOk = false;
  const TRegParamMargen& p = RegParamMargen;
  // With no leg requested the database is not touched; only the title and a false flag go back.
  if (p.Cod_Valor1.isEmpty() && p.Cod_Valor2.isEmpty()) return;
  TQuery& q = Instancia(dmComunInversiones).Qry_Valor_Tramo_Nemotecnico;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Dias_Desde, Dias_Hasta, Valor"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_NEM_VALOR_TRAMO"));
    q.SQL.Add(QStringLiteral(" WHERE Codigo = :Codigo"));
    q.SQL.Add(QStringLiteral("   AND Tipo = :Tipo"));
    q.SQL.Add(QStringLiteral("   AND Fecha = :Fecha"));
    q.SQL.Add(QStringLiteral(" ORDER BY Dias_Desde"));
  }
  q.ParamByName(QStringLiteral("Codigo")).AsString(sNemotecnico);
  q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const TTramos_Tasa tramos = Tramos(q);
  q.Close();
  // Both legs work on the same bands, captured by reference, and differ only in their
  // interpolation mode and target. Mode "I" goes by the band ends for either leg.
  auto Pierna = [&](const QString& interpolacion, double& valor) {
    if (interpolacion != QLatin1String("I")) {
      if (Valor_Tramo_Que_Contiene(tramos, fDias, valor))
        bOk = true;
      else
        sMensaje = QStringLiteral("No se encontro valor para: ") + sNemotecnico + Con_Fecha(dFecha, fDias);
    } else if (Interpola_Fines_Tramo(tramos, fDias, valor)) {
      bOk = true;
    }
  };
  if (!p.Cod_Valor1.isEmpty()) Pierna(p.Interpolacion_1, fValor1);
  if (!p.Cod_Valor2.isEmpty()) Pierna(p.Interpolacion_2, fValor2);
}

void Tasa_Capital_Residual(const QString& sInstrumento, const QString& sMoneda, double& fTasa, TFecha dFecha,
                           double fCapital_Residual, QString& sTitulo, QString& sMensaje, bool& bOk) {
  sTitulo = QStringLiteral("Valor Tasa Tramo : ");
  bOk = false;
  // A rate already given takes precedence over the table. sMensaje is not written on this path.
  if (fTasa != 0) return;
  TQuery& q = Instancia(dmComunInversiones).Qry_Tasa_Capital_Residual;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT d.TASA"));
    q.SQL.Add(QStringLiteral("  FROM KX_FIN_VALTRA_CAPRES c"));
    q.SQL.Add(QStringLiteral("  JOIN KX_FIN_VALTRA_CAPRES_DET d ON d.FECHA_DESDE = c.FECHA_DESDE"));
    q.SQL.Add(QStringLiteral("   AND d.INSTRUMENTO = c.INSTRUMENTO AND d.MONEDA = c.MONEDA"));
    q.SQL.Add(QStringLiteral(" WHERE c.INSTRUMENTO = :Instrumento"));
    q.SQL.Add(QStringLiteral("   AND c.MONEDA = :Moneda"));
    q.SQL.Add(QStringLiteral("   AND c.FECHA_DESDE <= :Fecha"));
    // A header row without FECHA_HASTA is still in force. The capital limits further down include
    // both ends, so a band from 0 to 500 holds a capital of 500.
    q.SQL.Add(QStringLiteral("   AND (c.FECHA_HASTA >= :Fecha OR c.FECHA_HASTA IS NULL)"));
    q.SQL.Add(QStringLiteral("   AND d.TRAMO_DESDE <= :Capital"));
    q.SQL.Add(QStringLiteral("   AND d.TRAMO_HASTA >= :Capital"));
  }
  q.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.ParamByName(QStringLiteral("Capital")).AsFloat(fCapital_Residual);
  q.Open();
  if (!q.Eof()) {
    fTasa = q.FieldByName(QStringLiteral("TASA")).AsFloat();
    bOk = true;
  } else {
    sMensaje = QStringLiteral("No se encontro tasa para: ") + sInstrumento + QStringLiteral(" - ") + sMoneda +
               QStringLiteral("\nCon Fecha ") + dFecha.Texto() + QStringLiteral(" para Capital Residual ") +
               Float_A_Texto(fCapital_Residual);
  }
  q.Close();
}

// fValor is both input and output: it enters as the value at the calculation date and is
// overwritten only on the last line, so an error leaves it as it was.
void Proyeccion_Tasa_Curvas(const QString& sCodigo, double& fValor, QString& sTitulo, TFecha dFecha_Calculo,
                            TFecha dFecha_Proyeccion, QString& sMensaje, bool& bOk) {
  sTitulo = QStringLiteral("Proyección de tasa / indice por curvas");
  bOk = true;
  // Equal dates need no curve, so the value comes back unrounded and successful.
  if (dFecha_Proyeccion == dFecha_Calculo) return;
  if (dFecha_Calculo > dFecha_Proyeccion) {
    sMensaje = QStringLiteral("Fecha Proyeccion (") + dFecha_Proyeccion.Texto() +
               QStringLiteral(") es menor que fecha de calculo (") + dFecha_Calculo.Texto() + QStringLiteral(")");
    bOk = false;
    return;
  }
  QString equivalente;
  {
    // A local query, destroyed at the end of this block, unlike the shared ones used elsewhere
    // here.
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Tasa_Equiv FROM KX_FIN_TASA_CONVER WHERE Cod_Tasa_Base = :Codigo"));
    q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo);
    q.Open();
    if (!q.Eof()) equivalente = q.FieldByName(QStringLiteral("Tasa_Equiv")).AsString().trimmed();
    q.Close();
  }
  if (equivalente.isEmpty()) {
    sMensaje = QStringLiteral("No esta definida tasa equivalente (curva proyección) para: ") + sCodigo;
    bOk = false;
    return;
  }
  int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  QString tipo_interes, tipo_calculo, pais;
  Obtener_Tasa_Base_Mem(equivalente, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor,
                        vigencia_meses, pais, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  QString tipo, anualidad;
  double periodo = 0, base_porcentual = 0;
  Lee_Base_Conversion_Tasa_Mem(equivalente, tipo, periodo, anualidad, base_porcentual, sTitulo, sMensaje, bOk);
  if (!bOk) return;
  // The two readings above receive sTitulo, so the title is set again before the remaining checks.
  sTitulo = QStringLiteral("Proyección de tasa / indice por curvas");
  // dias_base goes into the interest factor below as the day base, so zero is refused beforehand.
  if (dias_base == 0) {
    sMensaje = QStringLiteral("Base días para ") + equivalente + QStringLiteral(" no puede ser cero");
    bOk = false;
    return;
  }
  double dias = 0, anos = 0, fraccion = 0, meses = 0;
  Calcula_Dias_Base(tipo_calculo, pais, dias, dFecha_Calculo, dFecha_Proyeccion, anos, fraccion, meses);

  TRegParamMargen curva;
  // Leaving Tasa_Base_2 empty makes Valor_Tasa_Tramo skip leg 2, which is why sin_uso is never
  // read. Mode "I" selects interpolation by band starts.
  curva.Tasa_Base_1 = equivalente;
  curva.Interpolacion_1 = QStringLiteral("I");
  double tasa = 0, sin_uso = 0;
  QString titulo;
  // The reading writes to its own titulo so that a success keeps the projection title; only a
  // failure copies it to the caller.
  Valor_Tasa_Tramo(curva, false, tasa, dFecha_Calculo, dias, sin_uso, titulo, sMensaje, bOk);
  if (!bOk) {
    sTitulo = titulo;
    return;
  }
  const double factor = tipo_interes == QLatin1String("C")
                            ? Factor_Interes_Compuesto(tasa, base_porcentual, dias, dias_base)
                            : Factor_Interes_Simple(tasa, base_porcentual, dias, dias_base);
  // A factor of 0 gives no discount factor: it is refused like a discount factor of 0.
  const double descuento = factor == 0 ? 0 : 1 / factor;
  if (descuento == 0) {
    sTitulo = QStringLiteral("Proyección de flujos por curvas");
    sMensaje = QStringLiteral("No se puede proyectar valor de (") + sCodigo + QStringLiteral(") para ") +
               Float_A_Texto(dias) + QStringLiteral(" días. Factor de descuento es cero.");
    bOk = false;
    return;
  }
  // Dividing by the discount factor multiplies by the interest factor: with a factor of 1.05, a
  // value of 100 becomes 100 / (1 / 1.05) = 105 before rounding. The rounding follows sCodigo, not
  // the equivalent rate.
  fValor = Redondea_Moneda_Mem(sCodigo, fValor / descuento, dFecha_Calculo);
}
