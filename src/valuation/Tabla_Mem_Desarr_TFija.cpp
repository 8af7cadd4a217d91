/*
 * Loads the development table of a series from the database, with fixed or floating rate, and
 * completes it for valuation. Both public Carga_Tabla_Desarrollo functions lead to Carga_Tabla,
 * which reads the rows, generates the due dates, computes the floating flows, copies the original
 * amounts, applies the exchange exceptions and rounds, in that order, since each stage works on
 * the rows the earlier ones filled. The row count iUltimo_Cupon is shared across the program, and
 * the module object, when created, lends its queries so that their SQL text is kept between calls.
 * A failure is reported through bOk, sMensaje and sTitulo, and the table may then be partly
 * filled.
 */
#include "Tabla_Mem_Desarr_TFija.h"

#include <cmath>

#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Fechas_Vencimiento.h"
#include "Flujos_Flotantes.h"
#include "Formato_Numero.h"
#include "Maneja_Excepcion.h"
#include "Redondeo.h"
#include "Valores.h"

// May stay null: the loaders then work with a query of their own, through Consulta_Modulo.
TDM_Tabla_Mem_Desarr_TFija* DM_Tabla_Mem_Desarr_TFija = nullptr;
// Carga_Tabla calls the floating-rate calculation through this pointer; set to null, a floating
// table fails with a message instead of loading.
TCalcula_Valores_Tasa_Flotante Calculo_Valores_Tasa_Flotante = &Calcula_Valores_Tasa_Flotante;

TDM_Tabla_Mem_Desarr_TFija::TDM_Tabla_Mem_Desarr_TFija() {
  // Lends this object's queries to the code that sizes the table, through a shared pointer that
  // must not outlive the object.
  Consultas_Dimensiona_Tabla = &Consultas_Dimensiona;
  Table_Ult_Tasa.Agrega_Campo(QStringLiteral("Codigo_Tasa"), TTipoCampo::Texto, 10);
  Table_Ult_Tasa.Agrega_Campo(QStringLiteral("Fecha_Calculo"), TTipoCampo::Fecha);
  Table_Ult_Tasa.Agrega_Campo(QStringLiteral("ValorTasa"), TTipoCampo::Flotante);
  Table_Ult_Tasa.Agrega_Campo(QStringLiteral("Fecha_Inic_Periodo"), TTipoCampo::Fecha);
  Table_Ult_Tasa.Agrega_Campo(QStringLiteral("Fecha_Vcto_Periodo"), TTipoCampo::Fecha);
  for (const char* campo : {"Item", "Dias_Desde", "Dias_Hasta", "Valor", "Valor_Implicito", "Base_Porcentual"})
    Table_FutImplicit.Agrega_Campo(QString::fromLatin1(campo), TTipoCampo::Flotante);
}

TDM_Tabla_Mem_Desarr_TFija::~TDM_Tabla_Mem_Desarr_TFija() {
  // Clears the pointer just when it still refers to this object, so that destroying one module
  // does not cut off another that registered later.
  if (Consultas_Dimensiona_Tabla == &Consultas_Dimensiona) Consultas_Dimensiona_Tabla = nullptr;
}

namespace {

const QString kTitulo_Carga = QStringLiteral("Carga en Memoria Tabla de Desarrollo");
const QString kTitulo_Flotante = QStringLiteral("Definición Tabla de Desarrollo Tasa Flotante");

// The module's query, or one of the caller's when the module was not created.
TQuery& Consulta_Modulo(TQuery TDM_Tabla_Mem_Desarr_TFija::*miembro, std::unique_ptr<TQuery>& local) {
  // The module's query keeps its SQL from earlier calls, so callers must test the text before
  // adding lines. The other branch puts a new query in the caller's local, which has to live as
  // long as the reference returned.
  if (DM_Tabla_Mem_Desarr_TFija) return DM_Tabla_Mem_Desarr_TFija->*miembro;
  local = std::make_unique<TQuery>();
  return *local;
}

// Counts arrive as floating-point numbers; rounding to the nearest keeps 11.9999 at 12, where a
// plain cast would give 11.
int Redondea_Entero(double f) { return static_cast<int>(std::lround(f)); }

QString Texto_Entero(int n) { return QString::number(n); }

void Falla(bool& bOk, QString& sMensaje, QString& sTitulo, const QString& titulo, const QString& mensaje) {
  bOk = false;
  sTitulo = titulo;
  sMensaje = mensaje;
}

QString Mensaje_Inconsistencia(const QString& sEmisor, const QString& sInstrumento, const QString& sSerie,
                               const QString& sCupones_Descriptor, int n) {
  return QStringLiteral(
             "Existe una inconsistencia entre los cupones\nindicados en el descriptor y los encontrados\nen la tabla "
             "de desarrollo para:\nEmisor      : ") +
         sEmisor + QStringLiteral(" \nInstrumento : ") + sInstrumento + QStringLiteral(" \nSerie       : ") + sSerie +
         QStringLiteral(" \nEn Descriptor : ") + sCupones_Descriptor + QStringLiteral(" cupones.\n") +
         QStringLiteral("En Tabla de desarrollo : ") + Texto_Entero(n) + QStringLiteral(" cupones.");
}

// Rows of KX_FIN_DESARR already read into q, taken into rows 1 to N (shared by both loaders).
void Toma_Filas_Fijas(TQuery& q, TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor,
                      const QString& sInstrumento, const QString& sSerie, double dTasa_Emision, int iNro_Cupones,
                      const QString& sTipo_Amortizac, bool& bOk, QString& sMensaje, QString& sTitulo) {
  const int N = iUltimo_Cupon;
  // k follows the order in which the records arrive, not their coupon number, so coupon 1 lands in
  // row 1 because the query sorts by Numero_de_Cupon.
  int k = 1;
  const int filas = q.RecordCount();
  for (int f = 0; f < filas; ++f) {
    // A type "S" table takes no amounts from the records: one record is enough to succeed, and the
    // rows stay as Inicializa_Tabla_Desarrollo left them. Without records the loop does not run
    // and the search fails below like that of other types.
    if (sTipo_Amortizac == QLatin1String("S")) {
      q.Close();
      bOk = true;
      return;
    }
    if (k > N || k >= static_cast<int>(Array_Mem_Desarr.size())) {
      q.Close();
      Falla(bOk, sMensaje, sTitulo, kTitulo_Carga,
            QStringLiteral("Se detecto problema con máximo de cupones.\nMaximo: ") + Texto_Entero(N) +
                QStringLiteral("\nSe aborta proceso. Contactese con soporte ZEV"));
      return;
    }
    TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
    // Columns are read by position, so the SELECT lists of both fixed-rate loaders must keep the
    // order coupon, interest, amortization, balance.
    r.Nro_Cupon = Valor_Numero(q.Valor(f, 0));
    r.Valor_Tasa = dTasa_Emision;
    r.Tasa_Flujo = dTasa_Emision;
    r.Interes = Valor_Numero(q.Valor(f, 1));
    r.Amortizacion = Valor_Numero(q.Valor(f, 2));
    r.Saldo_Insoluto = Valor_Numero(q.Valor(f, 3));
    r.Valor_Cupon = r.Interes + r.Amortizacion;
    ++k;
  }
  q.Close();
  const int n = k - 1;
  // No records and a wrong count are told apart: with 10 coupons in the descriptor, 0 rows report
  // a missing table and 9 rows an inconsistency. The rows taken stay in the table in the second
  // case.
  if (n == 0) {
    Falla(bOk, sMensaje, sTitulo, kTitulo_Carga,
          QStringLiteral("No se encontró Tabla de Desarrollo para: \nEmisor      : ") + sEmisor +
              QStringLiteral(" \nInstrumento : ") + sInstrumento + QStringLiteral(" \nSerie       : ") + sSerie +
              QStringLiteral(" \n"));
  } else if (n != iNro_Cupones) {
    Falla(bOk, sMensaje, sTitulo, kTitulo_Carga,
          Mensaje_Inconsistencia(sEmisor, sInstrumento, sSerie, Texto_Entero(iNro_Cupones), n));
  }
}

// Both fixed-rate queries share these parameter names; the floating-rate query names its own and
// binds them itself.
void Liga_Clave(TQuery& q, const QString& sEmisor, const QString& sInstrumento, const QString& sSerie) {
  q.ParamByName(QStringLiteral("Serie")).AsString(sSerie);
  q.ParamByName(QStringLiteral("Codigo_Instrumento")).AsString(sInstrumento);
  q.ParamByName(QStringLiteral("Codigo_Emisor")).AsString(sEmisor);
}

}  // namespace

// Sizing comes first because Toma_Filas_Fijas checks each record against iUltimo_Cupon and the
// vector's size, and the rows are initialised before any record is written over them.
void Carga_Mem_Desarr_TFija(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor, const QString& sInstrumento,
                            const QString& sSerie, double dTasa_Emision, int iNro_Cupones,
                            const QString& sTipo_Amortizac, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = true;
  Dimensiona_Tabla_Desarrollo(Array_Mem_Desarr, QStringLiteral("FIJA"), sEmisor, sInstrumento, sSerie, Fecha_Nula, bOk,
                              sMensaje, sTitulo);
  if (!bOk) return;
  Inicializa_Tabla_Desarrollo(Array_Mem_Desarr);
  std::unique_ptr<TQuery> local;
  TQuery& q = Consulta_Modulo(&TDM_Tabla_Mem_Desarr_TFija::Qry_Carga_Mem_Desarr_TFija, local);
  // The text is added once; adding it again to the module's query would leave two statements in
  // it.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Numero_de_Cupon, Interes_Cupon, Amortiz_Cupon, Saldo_Insol_Cupon"));
    q.SQL.Add(QStringLiteral("FROM KX_FIN_DESARR"));
    q.SQL.Add(QStringLiteral("WHERE Serie = :Serie AND Codigo_Instrumento = :Codigo_Instrumento"));
    q.SQL.Add(QStringLiteral("  AND Codigo_Emisor = :Codigo_Emisor"));
    q.SQL.Add(QStringLiteral("ORDER BY Numero_de_Cupon"));
  }
  Liga_Clave(q, sEmisor, sInstrumento, sSerie);
  q.Open();
  Toma_Filas_Fijas(q, Array_Mem_Desarr, sEmisor, sInstrumento, sSerie, dTasa_Emision, iNro_Cupones, sTipo_Amortizac,
                   bOk, sMensaje, sTitulo);
}

// Reads the latest version whose Fecha_Vig is not after dFecha_Vig: with versions on days 10 and
// 50, day 30 takes the one of day 10. When there is none, the subquery's MAX is null, no row
// matches and the load fails as a missing table.
void Carga_Mem_Desarr_TFija_Vig(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sEmisor,
                                const QString& sInstrumento, const QString& sSerie, double dTasa_Emision,
                                int iNro_Cupones, const QString& sTipo_Amortizac, TFecha dFecha_Vig, bool& bOk,
                                QString& sMensaje, QString& sTitulo) {
  bOk = true;
  Dimensiona_Tabla_Desarrollo(Array_Mem_Desarr, QStringLiteral("FIJA-VIG"), sEmisor, sInstrumento, sSerie, dFecha_Vig,
                              bOk, sMensaje, sTitulo);
  if (!bOk) return;
  Inicializa_Tabla_Desarrollo(Array_Mem_Desarr);
  // Type "S" has a query of its own without ORDER BY, since its records are not copied into rows.
  // Keeping two queries saves rewriting the text when both types alternate.
  const bool ordenada = sTipo_Amortizac != QLatin1String("S");
  std::unique_ptr<TQuery> local;
  TQuery& q = Consulta_Modulo(ordenada ? &TDM_Tabla_Mem_Desarr_TFija::Qry_Carga_Mem_Desarr_TFija_Vig
                                       : &TDM_Tabla_Mem_Desarr_TFija::Qry_Carga_Mem_Desarr_TFija_Vig_S,
                              local);
  // The date part of Fecha_Vig: trunc under "ORACLE", the dialect's date conversion otherwise.
  const QString a_fecha = sDriver == QLatin1String("ORACLE")
                              ? QStringLiteral("trunc(a.Fecha_Vig)")
                              : Dialecto(sDriver).Trunca_Fecha(QStringLiteral("a.Fecha_Vig"));
  const QString x_fecha = sDriver == QLatin1String("ORACLE")
                              ? QStringLiteral("trunc(x.Fecha_Vig)")
                              : Dialecto(sDriver).Trunca_Fecha(QStringLiteral("x.Fecha_Vig"));
  const QString condicion = QStringLiteral("  AND ") + a_fecha + QStringLiteral(" = (SELECT MAX(") + x_fecha +
                            QStringLiteral(") FROM KX_FIN_DESARR x");
  // The condition depends on sDriver, so the text is built again when it is empty or was written
  // for another driver. Index 4 is the fifth line added below: a line put before the condition
  // must move this index too, or the text is rebuilt on each call.
  if (q.SQL.Lineas().size() < 5 || q.SQL.Lineas().at(4) != condicion) {
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("SELECT a.Numero_de_Cupon, a.Interes_Cupon, a.Amortiz_Cupon, a.Saldo_Insol_Cupon"));
    q.SQL.Add(QStringLiteral("FROM KX_FIN_DESARR a"));
    q.SQL.Add(QStringLiteral("WHERE a.Serie = :Serie AND a.Codigo_Instrumento = :Codigo_Instrumento"));
    q.SQL.Add(QStringLiteral("  AND a.Codigo_Emisor = :Codigo_Emisor"));
    q.SQL.Add(condicion);
    q.SQL.Add(QStringLiteral("    WHERE x.Serie = a.Serie AND x.Codigo_Instrumento = a.Codigo_Instrumento"));
    q.SQL.Add(QStringLiteral("      AND x.Codigo_Emisor = a.Codigo_Emisor AND x.Fecha_Vig <= :Fecha_Vig)"));
    if (ordenada) q.SQL.Add(QStringLiteral("ORDER BY a.Numero_de_Cupon"));
  }
  Liga_Clave(q, sEmisor, sInstrumento, sSerie);
  q.ParamByName(QStringLiteral("Fecha_Vig")).AsDateTime(dFecha_Vig);
  q.Open();
  Toma_Filas_Fijas(q, Array_Mem_Desarr, sEmisor, sInstrumento, sSerie, dTasa_Emision, iNro_Cupones, sTipo_Amortizac,
                   bOk, sMensaje, sTitulo);
}

// Each record defines a range of coupons that share rate type, treatment, operation, factors and
// amortization, and is spread over one row per coupon. The table is then accepted if its
// amortizations add up to BASE_ORIGINAL and its coupons match NRO_CUPONES. Interest is not set
// here; Carga_Tabla has the flows computed later, once the due dates exist.
void Carga_Mem_Desarr_TFlot(TArray_Mem_Desarr& Array_Mem_Desarr, const TReg_descriptor& RegDes, bool& bOk,
                            QString& sMensaje, QString& sTitulo) {
  bOk = true;
  const QString& sEmisor = RegDes.CODIGO_EMISOR;
  const QString& sInstrumento = RegDes.CODIGO_INSTRUMENTO;
  const QString& sSerie = RegDes.SERIE;
  Dimensiona_Tabla_Desarrollo(Array_Mem_Desarr, QStringLiteral("FLOTANTE"), sEmisor, sInstrumento, sSerie, Fecha_Nula,
                              bOk, sMensaje, sTitulo);
  if (!bOk) return;
  Inicializa_Tabla_Desarrollo(Array_Mem_Desarr);
  std::unique_ptr<TQuery> local;
  TQuery& q = Consulta_Modulo(&TDM_Tabla_Mem_Desarr_TFija::Qry_Carga_Mem_Desarr_TFlot, local);
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Cupon_Desde, Cupon_Hasta, Tipo_Tasa, Tratamiento, Operacion, Factor,"));
    q.SQL.Add(QStringLiteral("       Amortizacion, Factor_Cap"));
    q.SQL.Add(QStringLiteral("FROM KX_FIN_DEF_DESFLOT"));
    q.SQL.Add(QStringLiteral("WHERE Serie = :xSerie AND Codigo_Instrumento = :Instrumento"));
    q.SQL.Add(QStringLiteral("  AND Codigo_Identidad = :Emisor"));
    q.SQL.Add(QStringLiteral("ORDER BY Cupon_Desde"));
  }
  q.ParamByName(QStringLiteral("xSerie")).AsString(sSerie);
  q.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  q.ParamByName(QStringLiteral("Emisor")).AsString(sEmisor);
  q.Open();
  const QString sPara = QStringLiteral("\nPara Emisor      : ") + sEmisor + QStringLiteral("\n     Instrumento : ") +
                        sInstrumento + QStringLiteral("\n     Serie       : ") + sSerie + QStringLiteral(".");
  int j = 1;
  double S = 0;
  const int filas = q.RecordCount();
  for (int f = 0; f < filas; ++f) {
    const int desde = Redondea_Entero(Valor_Numero(q.Valor(f, 0)));
    const int hasta = Redondea_Entero(Valor_Numero(q.Valor(f, 1)));
    // A range that ends before it starts defines no coupon and is passed over without an error.
    if (hasta < desde) continue;
    for (int k = desde; k <= hasta; ++k) {
      // j is the next coupon expected, so the ranges must start at 1 and follow each other without
      // gap or overlap: 1-4 and 5-8 give 8 coupons, while 1-4 and 6-8 stop with an error on coupon
      // 5. The size test keeps a long range inside the table.
      if (k != j || k >= static_cast<int>(Array_Mem_Desarr.size())) {
        q.Close();
        Falla(bOk, sMensaje, sTitulo, kTitulo_Flotante,
              QStringLiteral("Error en definición de cupón nro.:") + Texto_Entero(j) + QStringLiteral(".") + sPara);
        return;
      }
      TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
      r.Nro_Cupon = k;
      // A null column leaves the value the row got when it was initialised. Factor_cap, further
      // down, has no such test and is overwritten in each row.
      if (!q.Valor(f, 2).isNull()) r.Tipo_Tasa = Valor_Texto(q.Valor(f, 2));
      if (!q.Valor(f, 3).isNull()) r.Tratamiento = Valor_Texto(q.Valor(f, 3));
      if (!q.Valor(f, 4).isNull()) r.Operacion = Valor_Texto(q.Valor(f, 4));
      if (!q.Valor(f, 5).isNull()) r.Factor = Valor_Numero(q.Valor(f, 5));
      if (!q.Valor(f, 6).isNull()) {
        r.Amortizacion = Valor_Numero(q.Valor(f, 6));
        // The amortization counts once per coupon and not once per range: 25 on coupons 1-4 adds
        // 100.
        S += r.Amortizacion;
      }
      r.Factor_cap = Valor_Numero(q.Valor(f, 7));
      ++j;
    }
  }
  q.Close();
  const int n = j - 1;
  if (n == 0) {
    Falla(bOk, sMensaje, sTitulo, kTitulo_Carga,
          QStringLiteral("No se pudo obtener definición de tabla de desarrollo tasa flotante\nEmisor       : ") +
              sEmisor + QStringLiteral("\nInstrumento  : ") + sInstrumento + QStringLiteral("\nSerie        : ") +
              sSerie + QStringLiteral("\n"));
    return;
  }
  // A base of 0 or less would pass the sum check and be divided by later.
  if (Redondea(10, S) != Redondea(10, RegDes.BASE_ORIGINAL) || RegDes.BASE_ORIGINAL <= 0) {
    // Both sides are rounded alike before comparing, so that tiny differences left by adding many
    // amortizations do not reject the table.
    Falla(bOk, sMensaje, sTitulo, kTitulo_Flotante,
          QStringLiteral("Inconsistencia en definición de amortización para \nEmisor       : ") + sEmisor +
              QStringLiteral("\nInstrumento  : ") + sInstrumento + QStringLiteral("\nSerie        : ") + sSerie +
              QStringLiteral("\n\nBase Original: ") + Float_A_Texto(RegDes.BASE_ORIGINAL) +
              QStringLiteral("\nAmotizacion  : ") + Float_A_Texto(S));
    return;
  }
  if (RegDes.NRO_CUPONES != n) {
    Falla(bOk, sMensaje, sTitulo, kTitulo_Flotante,
          QStringLiteral("Inconsistencia en definición de cupones\nEn la tabla ") + Texto_Entero(n) +
              QStringLiteral(" cupones.\nEn descriptor ") + Float_A_Texto(RegDes.NRO_CUPONES) +
              QStringLiteral(" cupones.") + sPara);
    return;
  }
  double R = S;
  const int N = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  for (int k = 1; k <= N; ++k) {
    TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
    // The balance is the one left after the coupon is paid: a base of 100 with four amortizations
    // of 25 gives 75, 50, 25 and 0.
    R -= r.Amortizacion;
    r.Saldo_Insoluto = R;
    r.Amortizaciones_Segun_Fecha_de_Compra = r.Amortizacion;
    r.Saldo_Insoluto_Segun_Fecha_de_Compra = r.Saldo_Insoluto;
  }
}

namespace {

// Shared body of both public loaders. vig selects the fixed-rate rows, the due dates and the
// marking of cut coupons valid on dFecha_Vig; floating-rate rows come from the same definition
// either way. Reg_Fechas belongs to the caller and gets its Fecha_Vencimiento here. Steps up to
// the copy of the original amounts stop the load when they fail.
void Carga_Tabla(bool vig, TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico, TReg_descriptor& RegDes,
                 TRegistro_Fechas& Reg_Fechas, const QString& sMetodo_Sin_TRef, bool bAplica_Excepciones,
                 TFecha dFecha_Vig, bool& bOk, QString& sMensaje, QString& sTitulo) {
  bOk = true;
  const bool flotante = RegDes.TASA_FLOTANTE == QLatin1String("S");
  const int nro_cupones = Redondea_Entero(RegDes.NRO_CUPONES);
  // Rows: always from the database.
  if (flotante) {
    Carga_Mem_Desarr_TFlot(Array_Mem_Desarr, RegDes, bOk, sMensaje, sTitulo);
  } else if (vig) {
    Carga_Mem_Desarr_TFija_Vig(Array_Mem_Desarr, RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE,
                               RegDes.TASA_EMISION, nro_cupones, RegDes.TIPO_AMORTIZAC, dFecha_Vig, bOk, sMensaje,
                               sTitulo);
  } else {
    Carga_Mem_Desarr_TFija(Array_Mem_Desarr, RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE,
                           RegDes.TASA_EMISION, nro_cupones, RegDes.TIPO_AMORTIZAC, bOk, sMensaje, sTitulo);
  }
  if (!bOk) return;
  // The descriptor's count indexes the rows from here on: it must lie within them (a type "S"
  // table is never counted).
  if (nro_cupones < 1 || nro_cupones > iUltimo_Cupon || nro_cupones >= static_cast<int>(Array_Mem_Desarr.size())) {
    Falla(bOk, sMensaje, sTitulo, kTitulo_Carga,
          Mensaje_Inconsistencia(RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE,
                                 Texto_Entero(nro_cupones), iUltimo_Cupon));
    return;
  }
  if (vig) {
    Genera_Fechas_Vencimiento_Vig(Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas, Reg_Fechas.Fecha_Emision,
                                  Reg_Fechas.Fecha_Compra, dFecha_Vig, bOk, sMensaje, sTitulo);
  } else {
    Genera_Fechas_Vencimiento(Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas, Reg_Fechas.Fecha_Emision,
                              Reg_Fechas.Fecha_Compra, bOk, sMensaje, sTitulo);
  }
  if (!bOk) return;
  const int N = std::min(iUltimo_Cupon, static_cast<int>(Array_Mem_Desarr.size()) - 1);
  // The maturity is that of the last coupon by the descriptor's count, which is why the count was
  // checked against the rows first.
  Reg_Fechas.Fecha_Vencimiento = Array_Mem_Desarr[static_cast<size_t>(nro_cupones)].Fecha_Vcto;
  if (!flotante) {
    // Floating-rate rows already got these two fields in Carga_Mem_Desarr_TFlot; with vig they are
    // left untouched here.
    if (!vig) {
      for (int k = 1; k <= N; ++k) {
        TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
        r.Amortizaciones_Segun_Fecha_de_Compra = r.Amortizacion;
        r.Saldo_Insoluto_Segun_Fecha_de_Compra = r.Saldo_Insoluto;
      }
    }
  } else if (Calculo_Valores_Tasa_Flotante) {
    // The floating-rate flows: the one call point of both loaders. The coupons cut before the
    // purchase are marked on the flows computed.
    Calculo_Valores_Tasa_Flotante(RegDes, Reg_Fechas, sMetodo_Sin_TRef, Array_Mem_Desarr, bOk, sMensaje, sTitulo);
    if (bOk) Marca_Cupones_Cortados(Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas.Fecha_Compra, vig);
  } else {
    Falla(bOk, sMensaje, sTitulo, kTitulo_Flotante, QStringLiteral("Flujos tasa flotante no disponibles"));
  }
  if (!bOk) return;
  // This tests for "N", while flotante tests for "S": with any other value the rows load as fixed
  // rate but Saldo_insoluto_Sin_Capitalizaciones is not filled.
  const bool sin_capitalizaciones = RegDes.TASA_FLOTANTE == QLatin1String("N");
  for (int k = 1; k <= N; ++k) {
    TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
    // The copies have to be taken before the exception step and the rounding, so that the
    // _Original fields keep the amounts as loaded or computed.
    r.Interes_Original = r.Interes;
    r.Amortizacion_Original = r.Amortizacion;
    r.Saldo_Insoluto_Original = r.Saldo_Insoluto;
    r.Valor_Cupon_Original = r.Valor_Cupon;
    if (sin_capitalizaciones) r.Saldo_insoluto_Sin_Capitalizaciones = r.Saldo_Insoluto;
  }
  if (bAplica_Excepciones)
    Aplica_Excepcion_Cambiaria(Array_Mem_Desarr, RegDes.CODIGO_EMISOR, RegDes.CODIGO_INSTRUMENTO, RegDes.SERIE,
                               Reg_Fechas, bOk, sMensaje, sTitulo);
  // Rows with a variation factor are rounded to the descriptor's decimals, also after a failed
  // exception step (the ok flag then stays false).
  const int decimales = static_cast<int>(std::trunc(RegDes.DECIMAL_AJUSTE));
  for (int k = 1; k <= N; ++k) {
    TRegArrayMemDesarr& r = Array_Mem_Desarr[static_cast<size_t>(k)];
    // A factor of exactly 1 leaves the row's amounts unrounded.
    if (r.Factor_Varcam == 1) continue;
    r.Interes = Ajusta_Decimales(RegDes.TIPO_AJUSTE, decimales, r.Interes);
    r.Amortizacion = Ajusta_Decimales(RegDes.TIPO_AJUSTE, decimales, r.Amortizacion);
    r.Saldo_Insoluto = Ajusta_Decimales(RegDes.TIPO_AJUSTE, decimales, r.Saldo_Insoluto);
    // The coupon is added up again from the rounded parts, so that it agrees with them: to two
    // decimals, 10.004 and 20.004 give 10.00 + 20.00 = 30.00, while rounding their sum would give
    // 30.01.
    r.Valor_Cupon = r.Interes + r.Amortizacion + r.Reajuste_Capital_Pagado;
  }
}

}  // namespace

// Replaces the table passed in and changes the shared iUltimo_Cupon, so a caller that still works
// with another table must save that count and put it back. The coupon flag has no effect on the
// load.
void Carga_Tabla_Desarrollo(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico, TReg_descriptor& RegDes,
                            TRegistro_Fechas& Reg_Fechas, const QString& sMetodo_Sin_TRef, bool bAplica_Excepciones,
                            bool /*bCon_Cupon*/, bool& bOk, QString& sMensaje, QString& sTitulo) {
  Carga_Tabla(false, Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas, sMetodo_Sin_TRef, bAplica_Excepciones,
              Fecha_Nula, bOk, sMensaje, sTitulo);
}

// dFecha_Vig is the date on which the table version must be valid; it is separate from the
// purchase and issue dates, which still come from Reg_Fechas.
void Carga_Tabla_Desarrollo_Vig(TArray_Mem_Desarr& Array_Mem_Desarr, const QString& sNemotecnico,
                                TReg_descriptor& RegDes, TRegistro_Fechas& Reg_Fechas, const QString& sMetodo_Sin_TRef,
                                bool bAplica_Excepciones, bool /*bCon_Cupon*/, TFecha dFecha_Vig, bool& bOk,
                                QString& sMensaje, QString& sTitulo) {
  Carga_Tabla(true, Array_Mem_Desarr, sNemotecnico, RegDes, Reg_Fechas, sMetodo_Sin_TRef, bAplica_Excepciones,
              dFecha_Vig, bOk, sMensaje, sTitulo);
}
