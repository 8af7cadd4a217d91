/*
 * Builds a table of forward rates from a reference rate's last value and its chain of equivalent
 * rates, then gives the remaining coupons their rates from it. Crea_Tablas_Tasas_Mem has to run
 * first; Graba_Ultima_Tasa_Aux then stores the last value, Genera_Tabla_Futuros_Implicitos turns
 * it into bands of days, and Calculo_Futuros_Implicitos reads those bands into the coupon array.
 * The steps meet in two named tables owned by a map in this file, and using one that was not
 * created throws. Other failures come back through bOk with a title and a message.
 */
#include "Futuros_Implicitos.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Instancia.h"
#include "Redondeo.h"
#include "Tabla_Mem_Desarr.h"
#include "Tabla_Memoria.h"
#include "Valores.h"

namespace {

// The run's work tables by name (lower case), and the connection module they were published on.
std::map<QString, std::unique_ptr<TTablaMemoria>>& Tablas() {
  // Built on the first call, so it does not depend on the initialization order of other globals.
  // The entries own the tables: a pointer obtained from Tabla_Tasas_Mem dangles after
  // Libera_Tablas_Tasas_Mem.
  static std::map<QString, std::unique_ptr<TTablaMemoria>> tablas;
  return tablas;
}
// Compared with the name made from the current run key to decide whether the pair must be rebuilt;
// empty means there is no pair.
QString nombre_futuros;
// Used for address comparison and not dereferenced; null means the pair is not published.
const TdmBaseDatos* base_publicada = nullptr;

bool En_Memoria() { return sValoriza_Memoria == QLatin1String("SI"); }

// Width of Codigo_Tasa in the last-rate table.
constexpr int kLargo_Codigo_Tasa = 10;

QString Titulo_Futuros() { return QStringLiteral("Metodo Obtención de Tasa \"Futuros Implicitos\""); }

// Fields of the futures table, by position.
enum { cItem, cDias_Desde, cDias_Hasta, cValor, cValor_Implicito, cBase_Porcentual };

// Turns a missing table into an exception, so callers can work with a reference and need no null
// test.
TTablaMemoria& Tabla_O_Error(const QString& sNombre) {
  TTablaMemoria* t = Tabla_Tasas_Mem(sNombre);
  if (!t) throw EErrorBaseDatos(QStringLiteral("no such table: ") + sNombre);
  return *t;
}

// A Vigencia of 0 doubles as the mark for "no definition found".
struct TDef_Tasa {
  double Vigencia = 0;
  double Base_Porcentual = 0;
  QString Tasa_Equiv;
};

// Validity, percentage base and next rate of the chain; false without a validity.
bool Lee_Definicion(const QString& sCodigo, TDef_Tasa& def) {
  // The inner join needs the rate in both tables: a base rate without a conversion row reads as
  // undefined. Only the first row is used.
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT B.VIGENCIA_VALOR, C.Base_Porcentual, C.Tasa_Equiv"));
  q.SQL.Add(QStringLiteral("  FROM KX_FIN_TASA_BASE B JOIN KX_FIN_TASA_CONVER C ON C.Cod_Tasa_Base = B.COD_TASA_BASE"));
  q.SQL.Add(QStringLiteral(" WHERE B.COD_TASA_BASE = :Codigo"));
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo);
  q.Open();
  // Reset before reading, so a code without a row cannot keep the values of an earlier one.
  def = TDef_Tasa();
  if (!q.Eof()) {
    def.Vigencia = q.FieldByName(QStringLiteral("VIGENCIA_VALOR")).AsFloat();
    def.Base_Porcentual = q.FieldByName(QStringLiteral("Base_Porcentual")).AsFloat();
    def.Tasa_Equiv = q.FieldByName(QStringLiteral("Tasa_Equiv")).AsString().trimmed();
  }
  q.Close();
  return def.Vigencia != 0;
}

// Fills just the term, its value and its base. Item, Dias_Desde and Valor_Implicito stay unset
// until the last pass of Tabla_Futuros_Implicitos, which needs the points sorted.
void Agrega_Punto(TTablaMemoria& t, double fDias, double fValor, double fBase) {
  t.Append();
  const int i = t.RecordCount() - 1;
  t.Asigna(i, cDias_Hasta, fDias);
  t.Asigna(i, cValor, fValor);
  t.Asigna(i, cBase_Porcentual, fBase);
}

double Num(const TTablaMemoria& t, int fila, int campo) { return Valor_Numero(t.Valor(fila, campo)); }

// The row of the band that holds the days: Dias_Desde < d <= Dias_Hasta (bInferior) or
// Dias_Desde <= d < Dias_Hasta; -1 when none.
int Banda(const TTablaMemoria& t, double d, bool bInferior) {
  // With bands 0-30 and 30-90, day 30 falls in the first when bInferior is true and in the second
  // when it is false. Day 0 has no band in the first mode, and day 90 has none in the second.
  for (int i = 0; i < t.RecordCount(); ++i) {
    const double desde = Num(t, i, cDias_Desde), hasta = Num(t, i, cDias_Hasta);
    if (bInferior ? (desde < d && d <= hasta) : (desde <= d && d < hasta)) return i;
  }
  return -1;
}

}  // namespace

QString Nombre_Tabla_Futuros_Implicitos() { return nombre_futuros; }

TTablaMemoria* Tabla_Tasas_Mem(const QString& sNombre) {
  auto it = Tablas().find(sNombre.toLower());
  return it == Tablas().end() ? nullptr : it->second.get();
}

void Libera_Tablas_Tasas_Mem() {
  // Withdraws the names only from the connection they were published on, and does it before the
  // clear below destroys the tables behind them. The object name is used because the map keys are
  // in lower case.
  if (dmBaseDatos && dmBaseDatos == base_publicada)
    for (const auto& [nombre, tabla] : Tablas()) dmBaseDatos->Retira_Tabla_Local(tabla->objectName());
  Tablas().clear();
  nombre_futuros.clear();
  base_publicada = nullptr;
}

bool Crea_Tablas_Tasas_Mem() {
  // One pair per run: a later call publishes the same pair again when the connection changed.
  const QString futuros = QStringLiteral("Tmp_FutImpli_") + sClave_Ejecucion;
  const QString ultima = futuros + QStringLiteral("_Aux");
  // A changed run key gives another name, so the old pair is released before the new one is built.
  if (nombre_futuros != futuros) {
    Libera_Tablas_Tasas_Mem();
    auto aux = std::make_unique<TTablaMemoria>(nullptr, ultima);
    aux->setObjectName(ultima);
    aux->Agrega_Campo(QStringLiteral("Codigo_Tasa"), TTipoCampo::Texto, kLargo_Codigo_Tasa);
    aux->Agrega_Campo(QStringLiteral("Fecha_Calculo"), TTipoCampo::Fecha);
    aux->Agrega_Campo(QStringLiteral("ValorTasa"), TTipoCampo::Flotante);
    aux->Agrega_Campo(QStringLiteral("Fecha_Inic_Periodo"), TTipoCampo::Fecha);
    aux->Agrega_Campo(QStringLiteral("Fecha_Vcto_Periodo"), TTipoCampo::Fecha);
    auto fut = std::make_unique<TTablaMemoria>(nullptr, futuros);
    fut->setObjectName(futuros);
    for (const char* campo : {"Item", "Dias_Desde", "Dias_Hasta", "Valor", "Valor_Implicito", "Base_Porcentual"})
      fut->Agrega_Campo(QString::fromLatin1(campo), TTipoCampo::Flotante);
    Tablas()[ultima.toLower()] = std::move(aux);
    Tablas()[futuros.toLower()] = std::move(fut);
    nombre_futuros = futuros;
  }
  // The second test matters when both pointers are null: they are equal, yet nothing has been
  // published.
  if (base_publicada == dmBaseDatos && dmBaseDatos) return true;
  TdmBaseDatos& base = Instancia(dmBaseDatos);
  for (const QString& nombre : {ultima, futuros}) {
    QString error;
    if (!base.Registra_Tabla_Local(nombre, Tabla_Tasas_Mem(nombre), &error)) {
      base.Retira_Tabla_Local(nombre);
      Muestra_Error_SQL(EErrorBaseDatos(error));
      // This also empties nombre_futuros, so the next call builds the pair again instead of taking
      // it as ready.
      Libera_Tablas_Tasas_Mem();
      return false;
    }
  }
  base_publicada = dmBaseDatos;
  return true;
}

void Graba_Ultima_Tasa_Aux(const QString& sTabla, const QString& sCodigo_Tasa, TFecha dFecha_Calculo, double fValorTasa,
                           TFecha dFecha_Inic_Periodo, TFecha dFecha_Vcto_Periodo) {
  TTablaMemoria& t = Tabla_O_Error(sTabla);
  // Emptying first keeps the table at one row, which is what the readers expect: they look at the
  // first row and no further.
  t.EmptyTable();
  t.Append();
  t.FieldByName(QStringLiteral("Codigo_Tasa")).AsString(sCodigo_Tasa);
  t.FieldByName(QStringLiteral("Fecha_Calculo")).AsDateTime(dFecha_Calculo);
  t.FieldByName(QStringLiteral("ValorTasa")).AsFloat(fValorTasa);
  t.FieldByName(QStringLiteral("Fecha_Inic_Periodo")).AsDateTime(dFecha_Inic_Periodo);
  t.FieldByName(QStringLiteral("Fecha_Vcto_Periodo")).AsDateTime(dFecha_Vcto_Periodo);
}

void Genera_Tabla_Futuros_Implicitos(const QString& sTabla, QString& sTitulo, QString& sMensaje, bool& bOk) {
  TTablaMemoria& aux = Tabla_O_Error(sTabla + QStringLiteral("_Aux"));
  aux.First();
  QString codigo;
  TFecha calculo, inicio, fin;
  double valor = 0;
  // With an empty table the defaults go on: an empty code, a value of 0 and default dates. The
  // overload that takes a rate code rejects that case before coming here.
  if (!aux.Eof()) {
    codigo = aux.FieldByName(QStringLiteral("Codigo_Tasa")).AsString();
    calculo = aux.FieldByName(QStringLiteral("Fecha_Calculo")).AsDateTime();
    valor = aux.FieldByName(QStringLiteral("ValorTasa")).AsFloat();
    inicio = aux.FieldByName(QStringLiteral("Fecha_Inic_Periodo")).AsDateTime();
    fin = aux.FieldByName(QStringLiteral("Fecha_Vcto_Periodo")).AsDateTime();
  }
  Tabla_Futuros_Implicitos(sTabla, codigo, sTitulo, calculo, valor, inicio, fin, sMensaje, bOk);
}

void Genera_Tabla_Futuros_Implicitos(const QString& sTabla, const QString& sCodigo_Tasa, QString& sTitulo,
                                     QString& sMensaje, bool& bOk) {
  auto falla = [&](const QString& motivo) {
    sTitulo = Titulo_Futuros();
    sMensaje = motivo + QLatin1Char('\n') + QStringLiteral("Para tasa : ") + sCodigo_Tasa;
    bOk = false;
  };
  // Tested before the table is read: a code of 11 characters could not be held whole in the
  // column, so comparing it with the stored one would mean nothing.
  if (sCodigo_Tasa.size() > kLargo_Codigo_Tasa)
    return falla(QStringLiteral("Código de tasa excede largo de tabla de futuros (") +
                 QString::number(kLargo_Codigo_Tasa) + QLatin1Char(')'));
  // The row left by another rate (an earlier instrument of the run) is not this rate's last value.
  TTablaMemoria& aux = Tabla_O_Error(sTabla + QStringLiteral("_Aux"));
  aux.First();
  if (aux.Eof() || aux.FieldByName(QStringLiteral("Codigo_Tasa")).AsString() != sCodigo_Tasa)
    return falla(QStringLiteral("No existe último valor conocido"));
  Genera_Tabla_Futuros_Implicitos(sTabla, sTitulo, sMensaje, bOk);
}

void Tabla_Futuros_Implicitos(const QString& sTabla, const QString& sCodigo_Tasa, QString& sTitulo,
                              TFecha dFecha_Calculo, double fValor, TFecha /*dFecha_Inic_Periodo*/,
                              TFecha /*dFecha_Vcto_Periodo*/, QString& sMensaje, bool& bOk) {
  // No table name means there is nothing to build and counts as success, whereas
  // Calculo_Futuros_Implicitos treats an empty name as an error.
  if (sTabla.isEmpty()) {
    bOk = true;
    return;
  }
  auto falla = [&](const QString& motivo, const QString& codigo) {
    sTitulo = Titulo_Futuros();
    sMensaje = motivo + QLatin1Char('\n') + QStringLiteral("Para tasa : ") + codigo;
    bOk = false;
  };
  auto sin_vigencia = [&]() { falla(QStringLiteral("No existe definición de Vigencia"), sCodigo_Tasa); };
  // A negative validity would fill the gaps without end.
  auto negativa = [&](const QString& codigo) { falla(QStringLiteral("Vigencia no puede ser negativa"), codigo); };
  TDef_Tasa def;
  // Both checks come before EmptyTable, so a bad reference rate leaves the previous contents in
  // place. A failure further down the chain leaves the table partly built, with bOk false.
  if (!Lee_Definicion(sCodigo_Tasa, def)) return sin_vigencia();
  if (def.Vigencia < 0) return negativa(sCodigo_Tasa);
  const double P = def.Vigencia, B0 = def.Base_Porcentual;
  TTablaMemoria& t = Tabla_O_Error(sTabla);
  t.EmptyTable();
  // The reference rate is the first point, at its own validity P, which is also the period unit of
  // every later calculation here.
  Agrega_Punto(t, P, fValor, B0);

  // The chain of equivalent rates; a code met twice ends it.
  double base_ultima = 0;
  QSet<QString> vistos{sCodigo_Tasa};
  QString e = def.Tasa_Equiv;
  while (!e.isEmpty() && !vistos.contains(e)) {
    vistos.insert(e);
    TDef_Tasa de;
    if (!Lee_Definicion(e, de)) return sin_vigencia();
    if (de.Vigencia < 0) return negativa(e);
    base_ultima = de.Base_Porcentual;
    double valor = 0;
    bool hallado = false;
    Leer_Valor_Cambio(e, e, QStringLiteral("BC"), dFecha_Calculo, valor, hallado);
    // A rate without a value on the date adds no point, but the chain still goes on through its
    // Tasa_Equiv.
    if (hallado) Agrega_Punto(t, de.Vigencia, valor, de.Base_Porcentual);
    e = de.Tasa_Equiv;
  }

  // Every multiple of the validity up to the longest term gets a point: the mean of its neighbours.
  double maximo = 0;
  for (int i = 0; i < t.RecordCount(); ++i) maximo = std::max(maximo, Num(t, i, cDias_Hasta));
  // Filled points become neighbours for the next ones. With P = 30 and values 4 at 30 days and 7
  // at 120, day 60 gets (4 + 7) / 2 = 5.5 and day 90 gets (5.5 + 7) / 2 = 6.25. New points stay
  // below maximo, so the bound read beforehand remains right.
  for (double d = P; d <= maximo; d += P) {
    int abajo = -1, arriba = -1;
    bool existe = false;
    for (int i = 0; i < t.RecordCount(); ++i) {
      const double h = Num(t, i, cDias_Hasta);
      if (h == d) existe = true;
      if (h < d && (abajo < 0 || h > Num(t, abajo, cDias_Hasta))) abajo = i;
      if (h > d && (arriba < 0 || h < Num(t, arriba, cDias_Hasta))) arriba = i;
    }
    if (existe) continue;
    const double a = abajo >= 0 ? Num(t, abajo, cValor) : 0;
    const double b = arriba >= 0 ? Num(t, arriba, cValor) : 0;
    Agrega_Punto(t, d, (a + b) / 2, base_ultima);
  }

  // Implicit rate of each band between consecutive terms.
  t.Ordena(QStringLiteral("Dias_Hasta"));
  double previo_dias = 0, previo_valor = 0, previo_base = 0;
  for (int i = 0; i < t.RecordCount(); ++i) {
    const double dias = Num(t, i, cDias_Hasta), valor = Num(t, i, cValor), base = Num(t, i, cBase_Porcentual);
    // A percentage base of 0 (of the reference rate or of a term) gives no implicit rate.
    if (B0 == 0 || base == 0) return falla(QStringLiteral("Base porcentual no puede ser cero"), sCodigo_Tasa);
    // Growth to this term divided by growth to the previous one leaves the growth of the band
    // alone. With P = 30 and bases of 100, 1 at 30 days and 1.5 at 60 give 1.015^2 / 1.01 =
    // 1.020025, an implicit rate of about 2.0025. On the first row the divisor is 1, so the band
    // keeps its own growth.
    const double F = std::pow(1 + valor / base, dias / P);
    const double Fp = previo_base == 0 ? 1 : std::pow(1 + previo_valor / previo_base, previo_dias / P);
    t.Asigna(i, cValor_Implicito, (F / Fp - 1) * B0);
    // Two rates with the same term give a band that starts and ends on the same day, which Banda
    // cannot match in either mode.
    t.Asigna(i, cDias_Desde, previo_dias);
    t.Asigna(i, cItem, static_cast<double>(i + 1));
    previo_dias = dias;
    previo_valor = valor;
    previo_base = base;
  }
  bOk = true;
}

void Calculo_Futuros_Implicitos(const QString& sTabla, TReg_Fechas Reg_Fechas, int iDias_Base,
                                const QString& sTipo_Interes, const TReg_descriptor& RegDes,
                                TArray_Mem_Desarr& Array_Mem_Desarr, TRegistro_TasFlot& Reg_TasFlot,
                                bool& bTodos_Flujos, QString& sTitulo, QString& sMensaje, bool& bOk) {
  // Coupons are indexed from 1, so the last usable index is the smaller of iUltimo_Cupon and the
  // array size less one. The size of tramos allows for an empty array, where this is -1.
  const int ultimo = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  std::vector<TInterpolacion> tramos(static_cast<size_t>(std::max(ultimo, 0) + 1));
  // Once set to false it is not set back: from then on each coupon takes the plain rate of its
  // lower band.
  bool interpola = true;
  if (sTabla.isEmpty()) {
    sTitulo = QStringLiteral("Calculo de Futuros Implicitos");
    sMensaje = QStringLiteral("No existe tabla de futuros implicitos");
    bOk = false;
    return;
  }
  const QString codigo = Reg_TasFlot.Codigo_Tasa;
  const TFecha calculo = Reg_Fechas.Fecha_Calculo;
  QString tipo_redondeo;
  int decimales = 0;
  if (En_Memoria())
    Regla_Redondeo_Moneda_Mem(codigo, tipo_redondeo, decimales, calculo);
  else
    Regla_Redondeo_Moneda(codigo, tipo_redondeo, decimales, calculo);
  int dias_base = 0, base_mensual = 0, vigencia_valor = 0, vigencia_meses = 0;
  QString tipo_interes, tipo_calculo, pais;
  if (En_Memoria())
    Obtener_Tasa_Base_Mem(codigo, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor, vigencia_meses,
                          pais, sTitulo, sMensaje, bOk);
  else
    Obtener_Tasa_Base(codigo, dias_base, tipo_interes, base_mensual, tipo_calculo, vigencia_valor, vigencia_meses, pais,
                      sTitulo, sMensaje, bOk);
  if (!bOk) return;
  // The validity is a divisor below, through P.
  if (vigencia_valor == 0) {
    sTitulo = QStringLiteral("Calculo de Futuros Implicitos");
    sMensaje = QStringLiteral("Vigencia Tasa no puede ser cero (") + codigo + QStringLiteral(").");
    bOk = false;
    return;
  }
  QString tipo_c, anualidad_c, tipo_p, anualidad_p;
  double periodo_c = 0, base_c = 0, periodo_p = 0, base_p = 0;
  // Reads the conversion form of a code and returns bOk, so the caller can stop with the message
  // already set. It serves the reference rate (source form) and the par rate (target form).
  auto lee_base = [&](const QString& c, QString& tipo, double& periodo, QString& anualidad, double& base) {
    if (En_Memoria())
      Lee_Base_Conversion_Tasa_Mem(c, tipo, periodo, anualidad, base, sTitulo, sMensaje, bOk);
    else
      Lee_Base_Conversion_Tasa(c, tipo, periodo, anualidad, base, sTitulo, sMensaje, bOk);
    return bOk;
  };
  if (!lee_base(codigo, tipo_c, periodo_c, anualidad_c, base_c)) return;
  if (!lee_base(RegDes.TASA_VALOR_PAR, tipo_p, periodo_p, anualidad_p, base_p)) return;

  qint32 vigente = 1;
  Cupon_Vigente_Tabla_Desarrollo(Array_Mem_Desarr, RegDes, Reg_TasFlot.ConCupon, bOk, sMensaje, sTitulo, vigente,
                                 calculo);
  if (!bOk) return;
  // On the issue date, or when a coupon falls due on the calculation date, rates are taken without
  // interpolation.
  if (Reg_Fechas.Fecha_Emision == calculo) interpola = false;
  for (int i = vigente; i <= ultimo; ++i) {
    TRegArrayMemDesarr& f = Array_Mem_Desarr[static_cast<size_t>(i)];
    // Has to come before the limits are set below, since they are copied from Dias_Al_Vcto.
    f.Dias_Al_Vcto = f.Fecha_Vcto.Dias() - calculo.Dias();
    if (f.Dias_Al_Vcto == 0) interpola = false;
  }
  const int r = Reg_TasFlot.Nro_Cupon;
  // Limits are packed from slot 1, whatever the first coupon is. Slots left over keep Nro_Cupon at
  // 0, and that ends the loop over the bands.
  size_t j = 1;
  for (int k = std::max(r, 1); k <= ultimo; ++k, ++j) {
    tramos[j].Nro_Cupon = Array_Mem_Desarr[static_cast<size_t>(k)].Nro_Cupon;
    tramos[j].Limite_Inf = k == 1 ? 0 : Array_Mem_Desarr[static_cast<size_t>(k - 1)].Dias_Al_Vcto;
    tramos[j].Limite_Sup = Array_Mem_Desarr[static_cast<size_t>(k)].Dias_Al_Vcto;
    tramos[j].Tasa_Interpolada = 0;
  }
  double P = vigencia_valor;
  // With a monthly base the period is the month length times the months of validity: 30 and 6 give
  // P = 180. A product that is not positive leaves the validity in days.
  if (base_mensual > 0) {
    const double mensual = Lee_Base_Mensual_Tasa(codigo) * vigencia_meses;
    if (mensual > 0) P = mensual;
  }

  const TTablaMemoria& t = Tabla_O_Error(sTabla);
  bool hay_bandas = true;
  for (size_t k = 1; k < tramos.size() && tramos[k].Nro_Cupon != 0; ++k) {
    TInterpolacion& e = tramos[k];
    double i1 = 0, i2 = 0;
    int b1 = -1, b2 = -1;
    if (hay_bandas) {
      // A lower limit of 0 is searched as day 1, because the lower search excludes the start of
      // the band and the first band starts at 0.
      const double L = e.Limite_Inf == 0 ? 1 : e.Limite_Inf;
      b1 = Banda(t, L, true);
      // A lower limit beyond the longest term ends the band search for this coupon and all later
      // ones, which then share the rate chosen below.
      if (b1 < 0) {
        hay_bandas = false;
        interpola = false;
      } else {
        i1 = Num(t, b1, cValor_Implicito);
        // A coupon that spans more than one period is cut to a single one. With P = 30 and limits
        // 30 and 120, the quotients 4 and 1 differ by 3, so the upper limit becomes 60.
        if (Redondea(0, e.Limite_Sup / P) - Redondea(0, e.Limite_Inf / P) > 1) e.Limite_Sup = e.Limite_Inf + P;
        b2 = Banda(t, e.Limite_Sup, false);
        if (b2 < 0) {
          interpola = false;
        } else {
          i2 = Num(t, b2, cValor_Implicito);
        }
      }
    }
    // Past the end of the table, the implicit rate of the longest band is extended; an empty table
    // gives 0.
    if (!hay_bandas) {
      int mayor = -1;
      for (int i = 0; i < t.RecordCount(); ++i)
        if (mayor < 0 || Num(t, i, cDias_Hasta) > Num(t, mayor, cDias_Hasta)) mayor = i;
      i1 = mayor >= 0 ? Num(t, mayor, cValor_Implicito) : 0;
    }
    const bool distintas =
        b1 >= 0 && b2 >= 0 &&
        (Num(t, b1, cDias_Desde) != Num(t, b2, cDias_Desde) || Num(t, b1, cDias_Hasta) != Num(t, b2, cDias_Hasta));
    if (interpola && distintas) {
      // The days beyond the last whole period weigh the step between the two bands. With P = 30,
      // an upper limit of 75 and rates 4 and 5, m is 2 and the result is 4 + 15 * 1 / 30 = 4.5. An
      // exact multiple of P gives i1.
      const double m = std::trunc(e.Limite_Sup / P);
      e.Tasa_Interpolada = i1 + (e.Limite_Sup - m * P) * (i2 - i1) / P;
    } else {
      e.Tasa_Interpolada = i1;
    }
  }

  for (int k = std::max(r, 1); k <= ultimo; ++k) {
    TRegArrayMemDesarr& f = Array_Mem_Desarr[static_cast<size_t>(k)];
    for (size_t x = 1; x < tramos.size(); ++x)
      if (tramos[x].Nro_Cupon == f.Nro_Cupon) {
        // Tasa_Flujo keeps the rate as read from the table, while Valor_Tasa goes on through the
        // three steps below.
        f.Valor_Tasa = tramos[x].Tasa_Interpolada;
        f.Tasa_Flujo = tramos[x].Tasa_Interpolada;
        break;
      }
    f.Real_Estimado = QStringLiteral("FUTUROIMP");
    double resultado = f.Valor_Tasa;
    // The order matters: the flow's operation and rounding work on the rate in its own form, then
    // it is converted to the par rate's period form, and last to the target day base. A failure
    // returns at once, with the earlier coupons already converted.
    Aplica_Operacion(f.Operacion, tipo_redondeo, resultado, f.Valor_Tasa, f.Factor, base_c, decimales, sTitulo,
                     sMensaje, bOk);
    if (!bOk) return;
    f.Valor_Tasa = resultado;
    Convierte_Tasa_Periodo(tipo_c, anualidad_c, tipo_p, periodo_c, base_c, periodo_p, anualidad_p, base_p, f.Valor_Tasa,
                           sTitulo, sMensaje, bOk);
    if (!bOk) return;
    double convertida = f.Valor_Tasa;
    Conversion_Base_Tasa(dias_base, tipo_interes, iDias_Base, f.Valor_Tasa, sTipo_Interes, convertida, sTitulo,
                         sMensaje, bOk);
    if (!bOk) return;
    f.Valor_Tasa = convertida;
  }
  bOk = true;
  bTodos_Flujos = true;
}
