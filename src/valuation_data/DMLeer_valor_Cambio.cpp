/*
 * Finds the value of a currency or index on a date and converts amounts between units with it. A
 * reader first takes a fixed rate or the trivial 1, then the in-memory table Reg_Monedas when
 * memory mode is on, and last the database, on the reference date that the unit's period
 * definition gives. A currency pair with no usable value is answered by inverting the opposite
 * pair. The conversions chain up to three such reads through one shared routine, which takes the
 * reader as a parameter. The reference date travels in the global dFecha_Ref_Paridad, so it must
 * be picked up right after it is computed.
 */
#include "DMLeer_valor_Cambio.h"

#include <QDate>
#include <QStringList>
#include <functional>

#include "Calendario.h"
#include "DM_Base_Datos.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Instancia.h"
#include "Mensajes.h"

TDM_Leer_Valor_Cambio* DM_Leer_Valor_Cambio = nullptr;
// Result of Fecha_Referencia_Periodo, which returns just success or failure; a call that returns
// false leaves the previous date here.
TFecha dFecha_Ref_Paridad;
// While true, a currency pair with no value is answered as not found instead of being looked up
// the other way round. This stops the two directions of a pair from calling each other without
// end.
bool bBusca_Inversa = false;
TReg_Monedas Reg_Monedas;

namespace {

void Texto(TQuery& q, const QString& texto) { q.SQL.Add(texto); }

// The column and the condition are spliced into the statement text, so they must be literals from
// the code, as in the constructor; the unit values go in as parameters.
QString Periodo_Det(const char* columna, const char* condicion) {
  return QStringLiteral("SELECT MAX(") + QLatin1String(columna) +
         QStringLiteral(") As Maximo FROM KX_SYS_PERIODO_DET WHERE Tipo_Unidad = :Tipo_Unidad AND Unidad = :Unidad") +
         QLatin1String(condicion);
}

// The greatest value of a period query; 0 for none (null or 0).
int Maximo(TQuery& q, const QString& sTipo_Unidad, const QString& sUnidad, const char* parametro = nullptr,
           int valor = 0) {
  // The statement stays the same between calls and just the parameters change. parametro must name
  // the one used in the query's extra condition, and is left null for queries without one.
  q.ParamByName(QStringLiteral("Tipo_Unidad")).AsString(sTipo_Unidad);
  q.ParamByName(QStringLiteral("Unidad")).AsString(sUnidad);
  if (parametro) q.ParamByName(QString::fromLatin1(parametro)).AsInteger(valor);
  q.Open();
  const int m = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Maximo")).AsInteger();
  q.Close();
  return m;
}

// Period attributes of a currency or index. Whatever is not of type M is read as an index: its
// value is looked up without a parity currency and is never inverted.
struct TUnidad {
  QString Unidad_Conversion, Tipo_Moneda, Tipo_Unidad, Unidad, Tipo_Variacion;
  bool Es_Moneda() const { return Tipo_Moneda == QLatin1String("M"); }
};

TUnidad Atributos(const QString& sCod_Moneda) {
  TUnidad u;
  Periodo_Moneda_Mem(sCod_Moneda, u.Unidad_Conversion, u.Tipo_Moneda, u.Tipo_Unidad, u.Unidad, u.Tipo_Variacion);
  return u;
}

// The answers that need no lookup: a fixed exchange rate, or a currency against itself. Leaves
// the unit's attributes in u when it answers false.
bool Valor_Sin_Busqueda(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sTipo_Paridad,
                        TFecha dFecha, TUnidad& u, double& fValor) {
  // The fixed rate is tried first, so it wins even for a currency against itself. Values answered
  // here are not added to Reg_Monedas.
  bool fijo = false;
  Tipo_Cambio_Fijo_Mem(sCod_Moneda, sMoneda_Paridad, sTipo_Paridad, dFecha, fValor, fijo);
  if (fijo) return true;
  u = Atributos(sCod_Moneda);
  // The type check matters because Convierte reads an index with its own code on both sides; such
  // a read wants the stored value of the index, not 1.
  if (u.Es_Moneda() && sCod_Moneda == sMoneda_Paridad) {
    fValor = 1;
    return true;
  }
  return false;
}

bool Modo_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// The reference date of the unit for the date; false after the period box.
bool Referencia(const QString& sCod_Moneda, const TUnidad& u, TFecha dFecha, TFecha& dReferencia) {
  // Variation D has a value for each day, so the date is its own reference; the others go back to
  // the last reference day or month before it.
  if (u.Tipo_Variacion == QLatin1String("D")) {
    dFecha_Ref_Paridad = dFecha;
  } else if (!Fecha_Referencia_Periodo(u.Tipo_Unidad, u.Unidad, u.Tipo_Variacion, dFecha)) {
    // Inside a transaction the caller records its own error; no box while the database is held.
    if (!(dmBaseDatos && dmBaseDatos->En_Transaccion())) {
      Mensaje_Botones(QStringLiteral("Error en definición de período para : '") + sCod_Moneda +
                          QStringLiteral("'\ncon fecha: ") + dFecha.Texto(),
                      QStringLiteral("Valor Paridad"), TTipoDialogo::Error, TBoton::Aceptar, {TBoton::Aceptar});
    }
    return false;
  }
  dReferencia = dFecha_Ref_Paridad;
  return true;
}

// Binds the reference date, not the date asked for. sMoneda_Paridad is null for the index
// statements, which have no mon_paridad parameter.
void Liga(TQuery& q, TFecha dFecha, const QString& sCod_Moneda, const QString& sTipo_Paridad,
          const QString* sMoneda_Paridad) {
  q.ParamByName(QStringLiteral("pfecha")).AsDateTime(dFecha);
  q.ParamByName(QStringLiteral("cod_moneda")).AsString(sCod_Moneda);
  q.ParamByName(QStringLiteral("tipo_paridad")).AsString(sTipo_Paridad);
  if (sMoneda_Paridad) q.ParamByName(QStringLiteral("mon_paridad")).AsString(*sMoneda_Paridad);
}

}  // namespace

TDM_Leer_Valor_Cambio::TDM_Leer_Valor_Cambio() {
  // Texto appends to the SQL, so each statement is set once here and later calls change just its
  // parameters.
  Texto(Qry_leer_valor_cambio2_Moneda,
        QStringLiteral("SELECT Valor_Moneda FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = :pfecha AND Cod_moneda = "
                       ":cod_moneda AND Tipo_De_Paridad = :tipo_paridad AND Moneda_Paridad = :mon_paridad"));
  Texto(Qry_leer_valor_cambio2_Indice_Tasa,
        QStringLiteral("SELECT Valor_Moneda FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = :pfecha AND Cod_moneda = "
                       ":cod_moneda AND Tipo_De_Paridad = :tipo_paridad"));
  Texto(Qry_Valor_Cambio_Tipo_Moneda,
        QStringLiteral("SELECT Valor_Moneda, Tipo FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = :pfecha AND "
                       "Cod_moneda = :cod_moneda AND Tipo_De_Paridad = :tipo_paridad AND Moneda_Paridad = "
                       ":mon_paridad"));
  Texto(Qry_Valor_Cambio_Tipo_Indice,
        QStringLiteral("SELECT Valor_Moneda, Tipo FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = :pfecha AND "
                       "Cod_moneda = :cod_moneda AND Tipo_De_Paridad = :tipo_paridad"));
  // The strict comparison makes a date that falls on a reference day use the previous one. The
  // Mayor queries have no bound and give the last day or month of the period, for stepping back a
  // month or a year.
  Texto(Qry_Dia_Referencia_Menor, Periodo_Det("Dia_Referencia", " AND Dia_Referencia < :Dia"));
  Texto(Qry_Dia_Referencia_Mayor, Periodo_Det("Dia_Referencia", ""));
  Texto(Qry_Mes_Referencia_Menor, Periodo_Det("Mes_Referencia", " AND Mes_Referencia < :Mes"));
  Texto(Qry_Mes_Referencia_Mayor, Periodo_Det("Mes_Referencia", ""));
  Texto(Qry_Dia_Referencia_Mes, Periodo_Det("Dia_Referencia", " AND Mes_Referencia = :Mes"));
}

// Sets dFecha_Ref_Paridad to the last reference date before dFecha: by month and day of the year
// for variation A, by day of the month otherwise. Returns false when the unit has no period rows
// to answer with. With reference day 9, 10 March gives 9 March, while 9 March and 5 March both
// give 9 February.
bool Fecha_Referencia_Periodo(const QString& sTipo_Unidad, const QString& sUnidad, const QString& sTipo_Variacion,
                              TFecha dFecha) {
  TDM_Leer_Valor_Cambio& m = Instancia(DM_Leer_Valor_Cambio);
  const QDate f = dFecha.A_QDate();
  int anio = f.year(), mes = f.month(), dia = 0;
  if (sTipo_Variacion == QLatin1String("A")) {
    // Months are compared, not full dates: with reference month 6, a date in June takes June of
    // the year before, and one in July takes June of the same year.
    mes = Maximo(m.Qry_Mes_Referencia_Menor, sTipo_Unidad, sUnidad, "Mes", f.month());
    if (mes == 0) {
      --anio;
      mes = Maximo(m.Qry_Mes_Referencia_Mayor, sTipo_Unidad, sUnidad);
      if (mes == 0) return false;
    }
    dia = Maximo(m.Qry_Dia_Referencia_Mes, sTipo_Unidad, sUnidad, "Mes", mes);
    if (dia == 0) return false;
    // A reference day beyond the month's end is cut to its last day, with the year already stepped
    // back so that February has the right length.
    dia = std::min(dia, Dias_Del_Mes(mes, anio));
    TFecha r = TFecha::Desde(anio, mes, dia);
    // A reference of 28 February means the month's end, so in a leap year it moves on: 28 February
    // 2024 becomes 29 February 2024.
    if (mes == 2 && dia == 28 && QDate::isLeapYear(anio)) r = r.Suma_Dias(1);
    dFecha_Ref_Paridad = r;
    return true;
  }
  dia = Maximo(m.Qry_Dia_Referencia_Menor, sTipo_Unidad, sUnidad, "Dia", f.day());
  if (dia == 0) {
    // No reference day earlier in this month, so the last one of the previous month applies. With
    // reference day 20, 15 January gives 20 December of the year before.
    if (--mes < 1) {
      mes = 12;
      --anio;
    }
    dia = Maximo(m.Qry_Dia_Referencia_Mayor, sTipo_Unidad, sUnidad);
    if (dia == 0) return false;
  }
  dFecha_Ref_Paridad = TFecha::Desde(anio, mes, std::min(dia, Dias_Del_Mes(mes, anio)));
  return true;
}

// Appends without looking for an equal entry, so the readers call it just after a failed search.
// They pass the date asked for, not the reference date, so that the next search for the same date
// hits; several dates may thus hold the same stored value.
void Agrega_Cache_Valor_Cambio(const QString& sCod_Moneda, const QString& sTipo_Paridad, const QString& sMoneda_Paridad,
                               TFecha dFecha, double fValor, const QString& sTipo) {
  if (!Reg_Monedas.Existe()) Reg_Monedas.Crea();
  Reg_Monedas.Agrega(sCod_Moneda, sTipo_Paridad, sMoneda_Paridad, dFecha, fValor, sTipo);
}

// Value of sCod_Moneda in sMoneda_Paridad for a parity type and date. When nothing is found,
// fValor is 0 and bEncontrado false; such failures are not kept in memory, so they query the
// database again each time.
void Leer_Valor_Cambio(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sTipo_Paridad,
                       TFecha dFecha, double& fValor, bool& bEncontrado) {
  // Set first because the early returns below, for fixed values and memory hits, leave it as it
  // is.
  bEncontrado = true;
  TUnidad u;
  if (Valor_Sin_Busqueda(sCod_Moneda, sMoneda_Paridad, sTipo_Paridad, dFecha, u, fValor)) return;
  const bool memoria = Modo_Memoria();
  if (memoria) {
    if (!Reg_Monedas.Existe()) {
      Reg_Monedas.Crea();
    } else {
      // An index is searched without the parity currency, matching its SQL statement, which does
      // not filter by it either.
      const int i = u.Es_Moneda() ? Reg_Monedas.Por_Moneda_Paridad_Fecha.Busca(sCod_Moneda, sTipo_Paridad,
                                                                               sMoneda_Paridad, dFecha)
                                  : Reg_Monedas.Por_Moneda_Fecha.Busca(sCod_Moneda, sTipo_Paridad, dFecha);
      if (i >= 0) {
        fValor = Reg_Monedas.VALOR_MONEDA[static_cast<size_t>(i)];
        return;
      }
    }
  }
  TFecha referencia;
  if (!Referencia(sCod_Moneda, u, dFecha, referencia)) {
    fValor = 0;
    bEncontrado = false;
    return;
  }
  TDM_Leer_Valor_Cambio& m = Instancia(DM_Leer_Valor_Cambio);
  if (!u.Es_Moneda()) {
    TQuery& q = m.Qry_leer_valor_cambio2_Indice_Tasa;
    Liga(q, referencia, sCod_Moneda, sTipo_Paridad, nullptr);
    q.Open();
    // For an index, a stored 0 counts as found and just a missing row or a null does not. Callers
    // that divide by the value must check for 0, as Convierte does.
    const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("Valor_Moneda")).IsNull();
    fValor = hay ? q.FieldByName(QStringLiteral("Valor_Moneda")).AsFloat() : 0;
    bEncontrado = hay;
    q.Close();
  } else {
    TQuery& q = m.Qry_leer_valor_cambio2_Moneda;
    Liga(q, referencia, sCod_Moneda, sTipo_Paridad, &sMoneda_Paridad);
    q.Open();
    const double v = q.Eof() ? 0 : q.FieldByName(QStringLiteral("Valor_Moneda")).AsFloat();
    // Closed before the opposite pair is tried, because the nested call may bind and open this
    // same query.
    q.Close();
    if (v != 0) {
      fValor = v;
    } else if (bBusca_Inversa) {
      fValor = 0;
      bEncontrado = false;
    } else {
      double inversa = 0;
      bool hallada = false;
      {
        // The guard lives just for the nested read, hence the block around it.
        TInversa guarda;
        Leer_Valor_Cambio(sMoneda_Paridad, sCod_Moneda, sTipo_Paridad, dFecha, inversa, hallada);
      }
      // If the opposite pair is stored as 0.00125, this one is worth 1 / 0.00125 = 800. The nested
      // call keeps its own direction in memory and the code below keeps the inverted one, so both
      // are found next time.
      fValor = hallada && inversa != 0 ? 1 / inversa : 0;
    }
    if (fValor == 0) bEncontrado = false;
  }
  if (memoria && bEncontrado)
    Agrega_Cache_Valor_Cambio(sCod_Moneda, sTipo_Paridad, sMoneda_Paridad, dFecha, fValor, QString());
}

// As Leer_Valor_Cambio, but also returns the type stored with the value. A blank type does not
// overwrite sTipo, so the caller's earlier content can remain. The memory search uses the parity
// currency for indexes too.
void Leer_Valor_Cambio_Tipo(const QString& sCod_Moneda, const QString& sMoneda_Paridad, const QString& sTipo_Paridad,
                            TFecha dFecha, double& fValor, QString& sTipo, bool& bEncontrado) {
  bEncontrado = true;
  TUnidad u;
  if (Valor_Sin_Busqueda(sCod_Moneda, sMoneda_Paridad, sTipo_Paridad, dFecha, u, fValor)) return;
  const bool memoria = Modo_Memoria();
  if (memoria) {
    if (!Reg_Monedas.Existe()) {
      Reg_Monedas.Crea();
    } else if (const int i =
                   Reg_Monedas.Por_Moneda_Paridad_Fecha.Busca(sCod_Moneda, sTipo_Paridad, sMoneda_Paridad, dFecha);
               i >= 0) {
      fValor = Reg_Monedas.VALOR_MONEDA[static_cast<size_t>(i)];
      // Entries added by Leer_Valor_Cambio carry no type; a hit on one of them gives the value and
      // leaves sTipo untouched.
      if (!Reg_Monedas.TIPO[static_cast<size_t>(i)].trimmed().isEmpty())
        sTipo = Reg_Monedas.TIPO[static_cast<size_t>(i)];
      return;
    }
  }
  TFecha referencia;
  if (!Referencia(sCod_Moneda, u, dFecha, referencia)) {
    fValor = 0;
    bEncontrado = false;
    return;
  }
  TDM_Leer_Valor_Cambio& m = Instancia(DM_Leer_Valor_Cambio);
  TQuery& q = u.Es_Moneda() ? m.Qry_Valor_Cambio_Tipo_Moneda : m.Qry_Valor_Cambio_Tipo_Indice;
  Liga(q, referencia, sCod_Moneda, sTipo_Paridad, u.Es_Moneda() ? &sMoneda_Paridad : nullptr);
  q.Open();
  const bool fila = !q.Eof() && !q.FieldByName(QStringLiteral("Valor_Moneda")).IsNull();
  const double v = fila ? q.FieldByName(QStringLiteral("Valor_Moneda")).AsFloat() : 0;
  // The fields are copied out before Close, since the nested read further down may reuse this
  // query.
  const QString tipo_fila = fila ? q.FieldByName(QStringLiteral("Tipo")).AsString() : QString();
  q.Close();
  QString tipo_hallado;
  if (v != 0) {
    fValor = v;
    tipo_hallado = tipo_fila;
    if (!tipo_fila.trimmed().isEmpty()) sTipo = tipo_fila;
  } else if (!u.Es_Moneda()) {
    fValor = 0;
    // A 0 is a valid value for type T when the row exists and is not null. For other non-currency
    // units a 0 here means not found, unlike in Leer_Valor_Cambio.
    if (fila && u.Tipo_Moneda == QLatin1String("T")) {
      tipo_hallado = tipo_fila;
      if (!tipo_fila.trimmed().isEmpty()) sTipo = tipo_fila;
    } else {
      bEncontrado = false;
      sTipo.clear();
    }
  } else if (bBusca_Inversa) {
    fValor = 0;
    bEncontrado = false;
  } else {
    double inversa = 0;
    bool hallada = false;
    {
      TInversa guarda;
      // sTipo goes into the nested read, so an inverted value takes the type of the opposite
      // pair's row and is kept in memory with it.
      Leer_Valor_Cambio_Tipo(sMoneda_Paridad, sCod_Moneda, sTipo_Paridad, dFecha, inversa, sTipo, hallada);
    }
    fValor = hallada && inversa != 0 ? 1 / inversa : 0;
    tipo_hallado = sTipo;
  }
  if (u.Es_Moneda() && fValor == 0) bEncontrado = false;
  if (memoria && bEncontrado)
    Agrega_Cache_Valor_Cambio(sCod_Moneda, sTipo_Paridad, sMoneda_Paridad, dFecha, fValor, tipo_hallado);
}

// Reads an index against its own base currency with parity type BC; an index with a blank base is
// answered as not found, without a lookup.
void Valor_Indice_BC(const QString& sCod_Indice, double& fValor, bool& bEncontrado, TFecha dFecha) {
  QString tipo, descripcion, base;
  Lee_Moneda_Mem(sCod_Indice, tipo, descripcion, base);
  if (base.trimmed().isEmpty()) {
    fValor = 0;
    bEncontrado = false;
    return;
  }
  Leer_Valor_Cambio(sCod_Indice, base, QStringLiteral("BC"), dFecha, fValor, bEncontrado);
}

// ---- Conversion between units ----

namespace {

// One exchange-value read of a conversion: the plain reader or the typed one.
using TLectura = std::function<void(const QString&, const QString&, const QString&, TFecha, double&, bool&)>;

// Converts in up to three steps: origin index to its base currency, that currency to the
// destination or to the destination's base, and base to destination index. 100 units of an index
// worth 30 make 3000 in its base; at a rate of 0.5 that is 1500, and for a destination index worth
// 60 the result is 1500 / 60 = 25. On failure the result stays 0 and the two error texts say which
// value was missing.
bool Convierte(const QString& sUniMon_origen, const QString& sUniMon_Resultado, const QString& sTipo_Cambio,
               TFecha dfecha_cambio, double dValor_origen, double& dValor_Resultado, QString& Modulo_Err,
               QString& String_Err, bool bMueve_Habil, const TLectura& Lee) {
  dValor_Resultado = 0;
  QString origen = sUniMon_origen.trimmed();
  const QString destino = sUniMon_Resultado.trimmed();
  double monto = dValor_origen;
  // Equal units need no value, so this succeeds even on a date without any, and before the date is
  // moved.
  if (origen == destino) {
    dValor_Resultado = monto;
    return true;
  }
  QString tipo_origen, desc, base_origen, tipo_destino, base_destino;
  Lee_Moneda_Mem(origen, tipo_origen, desc, base_origen);
  Lee_Moneda_Mem(destino, tipo_destino, desc, base_destino);
  TFecha fecha = dfecha_cambio;
  if (bMueve_Habil) {
    double cantidad = 0;
    QString unidad, antes_despues;
    bool hay = false;
    Proyeccion_Precios_Mem(QStringLiteral("MON-HABIL"), cantidad, unidad, antes_despues, hay);
    // Without the MON-HABIL setting the date stays as given. With it, A looks for the business day
    // backwards and other values forwards; the moved date then serves every read and error text
    // below.
    if (hay)
      fecha = Ajusta_Dia_Habil(sDiv_Geo_Usuario,
                               antes_despues == QLatin1String("A") ? QStringLiteral("-") : QStringLiteral("+"), fecha);
  }
  const QString bc = QStringLiteral("BC");
  double v = 0;
  bool hallado = false;
  if (tipo_origen == QLatin1String("I")) {
    Lee(origen, origen, bc, fecha, v, hallado);
    if (!hallado) {
      Modulo_Err = QStringLiteral("Conversión de Unidad Monetaria (1)");
      String_Err =
          QStringLiteral("No se registra valor de ") + origen + QStringLiteral("\ncon fecha: ") + fecha.Texto();
      return false;
    }
    monto *= v;
    // From here on the amount is in the base currency of the index. If that is also the
    // destination, the next read answers 1 through the currency-against-itself rule, unless a
    // fixed rate is defined.
    origen = base_origen.trimmed();
  }
  if (tipo_destino != QLatin1String("I")) {
    Lee(origen, destino, sTipo_Cambio, fecha, v, hallado);
    if (!hallado) {
      Modulo_Err = QStringLiteral("Conversión de Unidad Monetaria");
      String_Err = QStringLiteral("No se registra paridad ") + sTipo_Cambio + QStringLiteral(" de ") + origen +
                   QStringLiteral(" a ") + destino + QStringLiteral("\ncon fecha: ") + fecha.Texto();
      return false;
    }
    dValor_Resultado = monto * v;
    return true;
  }
  const QString base = base_destino.trimmed();
  // The exchange rate goes to the base currency of the destination index, because the index value
  // read next is expressed in that base.
  Lee(origen, base, sTipo_Cambio, fecha, v, hallado);
  if (!hallado) {
    Modulo_Err = QStringLiteral("Conversión de Unidad Monetaria");
    String_Err = QStringLiteral("No se registra paridad de ") + origen + QStringLiteral("\na ") + base +
                 QStringLiteral(" con fecha: ") + fecha.Texto();
    return false;
  }
  monto *= v;
  double d = 0;
  Lee(destino, destino, bc, fecha, d, hallado);
  if (!hallado) {
    Modulo_Err = QStringLiteral("Conversión de Unidad Monetaria (2)");
    String_Err = QStringLiteral("No se registra valor de ") + destino + QStringLiteral("\ncon fecha: ") + fecha.Texto();
    return false;
  }
  // A stored value of 0 is no divisor: the conversion fails rather than answer 0 as valid.
  if (d == 0) {
    Modulo_Err = QStringLiteral("Conversión de Unidad Monetaria (2)");
    String_Err = QStringLiteral("Valor de ") + destino + QStringLiteral(" igual a cero") +
                 QStringLiteral("\ncon fecha: ") + fecha.Texto();
    return false;
  }
  dValor_Resultado = monto / d;
  return true;
}

}  // namespace

// Moves the date to a business day when so configured and uses the plain reader, in which an index
// value of 0 counts as found.
bool conversion_unidad_mon(const QString& sUniMon_origen, const QString& sUniMon_Resultado, const QString& sTipo_Cambio,
                           TFecha dfecha_cambio, double dValor_origen, double& dValor_Resultado, QString& Modulo_Err,
                           QString& String_Err) {
  return Convierte(sUniMon_origen, sUniMon_Resultado, sTipo_Cambio, dfecha_cambio, dValor_origen, dValor_Resultado,
                   Modulo_Err, String_Err, true, Leer_Valor_Cambio);
}

// Uses the date exactly as given. sTipo_Valor is handed to each read of the chain, so it ends with
// the last type that was not blank, or with the caller's content if there was none.
bool conversion_unidad_mon_Tipo(const QString& sUniMon_origen, const QString& sUniMon_Resultado,
                                const QString& sTipo_Cambio, TFecha dfecha_cambio, double dValor_origen,
                                double& dValor_Resultado, QString& sTipo_Valor, QString& Modulo_Err,
                                QString& String_Err) {
  return Convierte(sUniMon_origen, sUniMon_Resultado, sTipo_Cambio, dfecha_cambio, dValor_origen, dValor_Resultado,
                   Modulo_Err, String_Err, false,
                   [&sTipo_Valor](const QString& cod, const QString& par, const QString& tipo, TFecha f, double& v,
                                  bool& hay) { Leer_Valor_Cambio_Tipo(cod, par, tipo, f, v, sTipo_Valor, hay); });
}
