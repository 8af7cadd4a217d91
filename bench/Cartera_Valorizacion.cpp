/*
 * Builds a reproducible synthetic portfolio of fixed-income series and positions inside a
 * temporary demo database and turns each position into a valuation request. The environment
 * creates the file, opens it through its own modules, publishes those modules in global pointers
 * and only then generates the book, because the generator's inserts go through the main
 * connection. Series come first, in one transaction, and coupon-bearing ones also get rows in the
 * database; positions are drawn afterwards, refer to series by index and stay in memory. Requests
 * are then built from that memory without touching the database.
 */
#include "Cartera_Valorizacion.h"

#include <cmath>
#include <random>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Transaccion.h"

// Owns every module the global pointers refer to. Members are constructed in this order and
// destroyed in reverse, so base exists before the other modules and outlives them.
struct TEntorno_Valorizacion::TModulos {
  TdmBaseDatos base;
  TdmPaises paises;
  TDMFuncionesMemory memoria;
  TDataModule_Comun comun;
  TdmIdentidad_Direccion direcciones;
  TdmComunInversiones inversiones;
  TDM_Leer_Valor_Cambio valor_cambio;
  TDM_Tabla_Mem_Desarr_TFija tabla;
  TdmManejaExcepcion excepciones;
};

// The order matters: the demo file must exist before Abre_Local opens it, dmBaseDatos is set
// before that call, and the book is generated last, when every global module pointer is in place.
// The pointers are shared by the whole program, so a second environment alive at the same time
// would redirect them.
TEntorno_Valorizacion::TEntorno_Valorizacion(int iPosiciones, int iSeries, unsigned iSemilla) {
  archivo_ = dir_.filePath(QStringLiteral("valorizacion.db"));
  Crea_Base_Demo(archivo_);
  modulos_ = std::make_unique<TModulos>();
  dmBaseDatos = &modulos_->base;
  modulos_->base.Abre_Local(archivo_);
  dmPaises = &modulos_->paises;
  DMFuncionesMemory = &modulos_->memoria;
  DataModule_Comun = &modulos_->comun;
  dmIdentidad_Direccion = &modulos_->direcciones;
  dmComunInversiones = &modulos_->inversiones;
  DM_Leer_Valor_Cambio = &modulos_->valor_cambio;
  DM_Tabla_Mem_Desarr_TFija = &modulos_->tabla;
  dmManejaExcepcion = &modulos_->excepciones;
  cartera_ = Genera_Cartera_Valorizacion(iPosiciones, iSeries, iSemilla);
}

// Clears the global pointers before their modules are destroyed, so none is left dangling.
// dmBaseDatos is the exception: it stays set during the reset, while the other modules are being
// destroyed, and is cleared once base is gone too. All this happens before dir_, destroyed after
// this body, removes the folder holding the file.
TEntorno_Valorizacion::~TEntorno_Valorizacion() {
  dmManejaExcepcion = nullptr;
  DM_Tabla_Mem_Desarr_TFija = nullptr;
  DM_Leer_Valor_Cambio = nullptr;
  dmComunInversiones = nullptr;
  dmIdentidad_Direccion = nullptr;
  DataModule_Comun = nullptr;
  DMFuncionesMemory = nullptr;
  dmPaises = nullptr;
  modulos_.reset();
  dmBaseDatos = nullptr;
}

namespace {

// The statements that write the book, each prepared once.
struct TEscritor {
  TQuery descriptor, nemotecnico, fila, flotante, excepcion, indice;
  TEscritor() {
    // One parameter feeds several columns here: Emision is both the validity and the issue date,
    // Tasa both the issue and the effective rate. The table, floating and nemotechnic rows carry
    // the same issue date, which ties them to this descriptor.
    descriptor.SQL.Add(
        "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, SERIE_BOLSA, "
        "FECHA_EMISION, TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, PLAZO_EN_ANOS, "
        "TIPO_AMORTIZAC, NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, "
        "BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, OPCION_PREPAGO, TASA_FLOTANTE, "
        "TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, PERIODO_GRACIA) VALUES (:Emisor, :Instrumento, :Serie, :Emision, "
        ":Nemotecnico, :Emision, :Tasa, :Tasa, :Tasa_Par, :Tasa_Par, :Unidad, :Plazo, :Amortizac, :Cupones, :Periodo, "
        "'SD', :Dia, 4, 'R', 100, 100, 'PAR', 'TIR', 'N', :Flotante, 'N', 'N', 'CUPON', 0)");
    nemotecnico.SQL.Add(
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
        "Fecha_Emision, FECHA_VENCIMIENTO, TASA_ORIGINAL, CUPONES_CORTADOS, Emision_Implicita) VALUES (:Nemotecnico, "
        ":Emisor, :Instrumento, :Serie, :Emision, :Vencimiento, :Tasa, 0, 'N')");
    fila.SQL.Add(
        "INSERT INTO KX_FIN_DESARR (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, Numero_de_Cupon, "
        "Interes_Cupon, Amortiz_Cupon, Saldo_Insol_Cupon) VALUES (:Emisor, :Instrumento, :Serie, :Emision, :Cupon, "
        ":Interes, :Amortizacion, :Saldo)");
    flotante.SQL.Add(
        "INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Vig, Cupon_Desde, "
        "Cupon_Hasta, Tipo_Tasa, Tratamiento, Operacion, Factor, Amortizacion, Factor_Cap) VALUES (:Emisor, "
        ":Instrumento, :Serie, :Emision, :Desde, :Hasta, 'TAB', 'INIPER', '+', 0.5, :Amortizacion, NULL)");
    // The exception refers to the currency code IVAR, the one the index rows below are stored
    // under; the two literals have to change together.
    excepcion.SQL.Add(
        "INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Cupon_Desde, Cupon_Hasta, "
        "Ptje_Aplica_Reajuste, COD_MONEDA_IND, COD_TRATAM_INICIO, COD_TRATAM_TERMINO, Fecha_Desde, Fecha_Hasta, "
        "PAGA_REAJUSTE_CAPITAL, NO_CONSIDERA_EN_INTERES, SOLO_APLICA_EN_VCTOS, NO_CONSIDERA_NEGATIVOS) VALUES "
        "(:Emisor, :Instrumento, :Serie, 1, :Hasta, 100, 'IVAR', 'INIPER', 'VCTPER', :Desde, NULL, 'NO', 'NO', 'NO', "
        "'NO')");
    indice.SQL.Add(
        "INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Valor_Moneda) "
        "VALUES (:Fecha, 'IVAR', 'BC', 'CLP', :Valor)");
  }
  // Binds the three key columns shared by the series statements. The index statement has none of
  // these parameters and must not be passed here.
  void Clave(TQuery& q, const TSerie_Cartera& s) {
    q.ParamByName("Emisor").AsString(s.Emisor);
    q.ParamByName("Instrumento").AsString(s.Instrumento);
    q.ParamByName("Serie").AsString(s.Serie);
  }
};

// Moves a date by whole months and then puts it on the wanted day, or on the month's last day when
// that is shorter. Starting from 28 February 2025, one month and day 30 give 30 March, where
// addMonths alone would stay on the 28th. Without the minimum, day 30 in February would make an
// invalid QDate.
TFecha Mas_Meses(TFecha f, int meses, int dia) {
  QDate d = f.A_QDate().addMonths(meses);
  d = QDate(d.year(), d.month(), std::min(dia, d.daysInMonth()));
  return TFecha::Desde(d);
}

}  // namespace

// All random choices come from one generator, so a seed gives the same book again with the same
// standard library. Adding, removing or reordering a draw changes everything drawn after it, and
// with it any comparison with earlier measurements.
TCartera_Valorizacion Genera_Cartera_Valorizacion(int iPosiciones, int iSeries, unsigned iSemilla) {
  TCartera_Valorizacion c;
  c.Fecha_Calculo = TFecha::Desde(2025, 6, 30);
  std::mt19937 azar(iSemilla);
  auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
  auto real = [&azar](double a, double b) { return std::uniform_real_distribution<double>(a, b)(azar); };

  TTransaccion t;
  TEscritor w;
  // Daily values of the exceptions' index over the life of every series.
  for (TFecha f = TFecha::Desde(2005, 1, 1); f <= TFecha::Desde(2055, 12, 31); f = f.Suma_Dias(1)) {
    if (f == TFecha::Desde(2025, 1, 15) || f == TFecha::Desde(2025, 7, 15)) continue;  // demo rows
    w.indice.ParamByName("Fecha").AsDateTime(f);
    // A straight line from 100 on the first day, rising 0.002 a day: 1 January 2006 is 365 days
    // later and gets 100.73.
    w.indice.ParamByName("Valor").AsFloat(100 + (f.Dias() - TFecha::Desde(2005, 1, 1).Dias()) * 0.002);
    w.indice.ExecSQL();
  }

  // Shares per 100 series, in order.
  struct TCuota {
    TClase_Serie clase;
    int cuota;
  };
  const TCuota cuotas[] = {
      {TClase_Serie::Bullet, 30},        {TClase_Serie::Amortizable, 20}, {TClase_Serie::Hipotecaria, 15},
      {TClase_Serie::Flotante, 10},      {TClase_Serie::Un_Flujo, 10},    {TClase_Serie::CORA, 3},
      {TClase_Serie::Reconocimiento, 2}, {TClase_Serie::Pacto, 5},        {TClase_Serie::Forward, 5}};
  int amortizables = 0;
  for (int i = 0; i < iSeries; ++i) {
    // The position within each hundred picks the class by using up the shares in turn. For i =
    // 152, r is 52; taking off 30 and 20 leaves 2, below 15, so the series is a mortgage. The
    // shares add up to 100, so a class is always found; with fewer than 100 series the last
    // classes may be missing.
    int r = i % 100;
    TClase_Serie clase = TClase_Serie::Bullet;
    for (const TCuota& q : cuotas) {
      if (r < q.cuota) {
        clase = q.clase;
        break;
      }
      r -= q.cuota;
    }
    TSerie_Cartera s;
    s.Clase = clase;
    s.Emisor = QStringLiteral("E%1").arg(i % 37, 3, 10, QLatin1Char('0'));
    s.Serie = QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'));
    s.Tipo_Instrumento = QStringLiteral("S");
    // Within each hundred this hits 7, 27, 47, 67 and 87, which the shares assign to two bullets,
    // an amortising, a floating and a CORA series. All of them pay every six months, so their
    // coupon months are June and December, which both have a day 30. Changing the shares can move
    // the flag to a class without coupons.
    s.En_Cupon = i % 20 == 7;  // about 5 % of the series
    int periodo = 6;
    int anos = 0;
    switch (clase) {
      case TClase_Serie::Bullet:
        s.Instrumento = QStringLiteral("BTP");
        s.Unidad = i % 2 ? QStringLiteral("USD") : QStringLiteral("CLP");
        anos = entre(2, 20);
        break;
      case TClase_Serie::Amortizable:
        s.Instrumento = QStringLiteral("BCU");
        s.Unidad = QStringLiteral("UF");
        // Counts amortising series only, so the first, fourth, seventh and so on get an exception,
        // whatever their index in the book.
        s.Excepcion = amortizables++ % 3 == 0;
        anos = entre(4, 20);
        break;
      case TClase_Serie::Hipotecaria:
        s.Instrumento = QStringLiteral("LH");
        s.Unidad = QStringLiteral("UF");
        periodo = 1;
        anos = entre(10, 25);
        break;
      case TClase_Serie::Flotante:
        s.Instrumento = QStringLiteral("BFL");
        s.Unidad = QStringLiteral("CLP");
        anos = entre(2, 10);
        break;
      case TClase_Serie::CORA:
        s.Instrumento = QStringLiteral("CORA");
        s.Unidad = QStringLiteral("UF");
        anos = entre(5, 20);
        break;
      case TClase_Serie::Un_Flujo:
        s.Tipo_Instrumento = QStringLiteral("U");
        s.Instrumento = QStringLiteral("BONO");
        s.Unidad = QStringLiteral("CLP");
        break;
      case TClase_Serie::Reconocimiento:
        s.Tipo_Instrumento = QStringLiteral("B");
        s.Instrumento = QStringLiteral("BR");
        s.Unidad = QStringLiteral("UF");
        break;
      case TClase_Serie::Pacto:
        s.Tipo_Instrumento = QStringLiteral("R");
        s.Instrumento = QStringLiteral("OMD_PACTO");
        s.Unidad = QStringLiteral("CLP");
        break;
      case TClase_Serie::Forward:
        s.Instrumento = QStringLiteral("FWD");
        s.Unidad = QStringLiteral("USD");
        break;
    }
    // The series number is part of the code, so two series of the same instrument get different
    // ones: series 52 becomes LHS00052.
    s.Nemotecnico = s.Instrumento.left(3) + s.Serie;
    s.Tasa = std::round(real(1.5, 7.5) * 100) / 100;
    if (clase == TClase_Serie::Un_Flujo || clase == TClase_Serie::Reconocimiento) {
      // A single flow of 30 days to 5 years around the calculation date.
      s.Un_Flujo = true;
      s.Emision = c.Fecha_Calculo.Suma_Dias(-entre(1, 700));
      s.Vencimiento = c.Fecha_Calculo.Suma_Dias(entre(30, 1800));
      c.Series.push_back(s);
      continue;
    }
    // Repos and forwards, like the one-flow series above, exist only in memory: they skip the
    // inserts below, keep the default single coupon and leave Con_Tabla false.
    if (clase == TClase_Serie::Pacto || clase == TClase_Serie::Forward) {
      s.Emision = c.Fecha_Calculo.Suma_Dias(-entre(1, 30));
      s.Vencimiento = c.Fecha_Calculo.Suma_Dias(entre(1, 90));
      c.Series.push_back(s);
      continue;
    }
    s.Con_Tabla = true;
    // The division is exact, as the period is 1 or 6 months: 20 years give 240 monthly or 40
    // half-yearly coupons. The shortest term, 2 years, still gives 4, so the range of the draw
    // below is never empty.
    s.Cupones = anos * 12 / periodo;
    // Issued so that the calculation date falls inside its life; series on a coupon have one due
    // on the calculation date (day 30 of a month a whole number of periods before it).
    const int transcurridos = entre(1, s.Cupones - 1);
    int dia = s.En_Cupon ? 30 : entre(1, 28);
    // Day 28 exists in every month, so this step settles only the month and the next one sets the
    // day. With 3 periods of 6 months elapsed it gives 28 December 2023; a series on a coupon
    // moves to the 30th and its third coupon falls on 30 June 2025. The others take a day up to
    // 27, so their latest coupon is already past.
    TFecha base = Mas_Meses(c.Fecha_Calculo, -transcurridos * periodo, 28);
    if (!s.En_Cupon && dia >= 28) dia = 27;
    s.Emision = Mas_Meses(base, 0, dia);
    if (!s.En_Cupon && s.Emision.A_QDate().day() == 30) s.Emision = s.Emision.Suma_Dias(-1);
    s.Vencimiento = Mas_Meses(s.Emision, s.Cupones * periodo, dia);

    w.Clave(w.descriptor, s);
    w.descriptor.ParamByName("Emision").AsDateTime(s.Emision);
    w.descriptor.ParamByName("Nemotecnico").AsString(s.Nemotecnico);
    w.descriptor.ParamByName("Tasa").AsFloat(s.Tasa);
    w.descriptor.ParamByName("Tasa_Par").AsString(s.Instrumento == QLatin1String("BTP") ? "TE365" : "TE360");
    w.descriptor.ParamByName("Unidad").AsString(s.Unidad);
    w.descriptor.ParamByName("Plazo").AsFloat(anos);
    w.descriptor.ParamByName("Amortizac").AsString(clase == TClase_Serie::Bullet ? "BULLET" : "AMORTIZ");
    w.descriptor.ParamByName("Cupones").AsInteger(s.Cupones);
    w.descriptor.ParamByName("Periodo").AsInteger(periodo);
    w.descriptor.ParamByName("Dia").AsInteger(dia);
    w.descriptor.ParamByName("Flotante").AsString(clase == TClase_Serie::Flotante ? "S" : "N");
    w.descriptor.ExecSQL();
    w.Clave(w.nemotecnico, s);
    w.nemotecnico.ParamByName("Nemotecnico").AsString(s.Nemotecnico);
    w.nemotecnico.ParamByName("Emision").AsDateTime(s.Emision);
    w.nemotecnico.ParamByName("Vencimiento").AsDateTime(s.Vencimiento);
    w.nemotecnico.ParamByName("Tasa").AsFloat(s.Tasa);
    w.nemotecnico.ExecSQL();

    if (clase == TClase_Serie::Flotante) {
      w.Clave(w.flotante, s);
      w.flotante.ParamByName("Emision").AsDateTime(s.Emision);
      // A floating series gets two coupon ranges instead of table rows: with 4 coupons, 1 to 3
      // repay nothing and 4 repays the full 100. The key and issue date bound above serve both
      // inserts.
      w.flotante.ParamByName("Desde").AsInteger(1);
      w.flotante.ParamByName("Hasta").AsInteger(s.Cupones - 1);
      w.flotante.ParamByName("Amortizacion").AsFloat(0);
      w.flotante.ExecSQL();
      w.flotante.ParamByName("Desde").AsInteger(s.Cupones);
      w.flotante.ParamByName("Hasta").AsInteger(s.Cupones);
      w.flotante.ParamByName("Amortizacion").AsFloat(100);
      w.flotante.ExecSQL();
      c.Series.push_back(s);
      continue;
    }
    // Flows on a base of 100: bullet, equal amortisations, or French instalments.
    const double tasa_periodo = s.Tasa / 100 * periodo / 12;
    // The constant instalment that repays 100 over the whole life. At 6 % over 120 months the
    // period rate is 0.005 and the instalment about 1.1102: the first coupon pays 0.5 of interest
    // and 0.6102 of principal. The drawn rate is at least 1.5 %, so the divisor is never zero.
    const double cuota =
        clase == TClase_Serie::Hipotecaria ? 100 * tasa_periodo / (1 - std::pow(1 + tasa_periodo, -s.Cupones)) : 0;
    double saldo = 100;
    w.Clave(w.fila, s);
    w.fila.ParamByName("Emision").AsDateTime(s.Emision);
    for (int k = 1; k <= s.Cupones; ++k) {
      const double interes = saldo * tasa_periodo;
      double amortizacion = 0;
      if (clase == TClase_Serie::Bullet || clase == TClase_Serie::CORA)
        amortizacion = k == s.Cupones ? 100 : 0;
      else if (clase == TClase_Serie::Amortizable)
        amortizacion = 100.0 / s.Cupones;
      else
        amortizacion = k == s.Cupones ? saldo : cuota - interes;
      // The last coupon sets the balance to exactly zero, so no floating-point residue of the
      // subtractions is stored.
      saldo = k == s.Cupones ? 0 : saldo - amortizacion;
      w.fila.ParamByName("Cupon").AsInteger(k);
      // Only the stored figures are rounded to six decimals; the balance carried to the next
      // coupon keeps full precision, so rounding does not build up along the table.
      w.fila.ParamByName("Interes").AsFloat(std::round(interes * 1e6) / 1e6);
      w.fila.ParamByName("Amortizacion").AsFloat(std::round(amortizacion * 1e6) / 1e6);
      w.fila.ParamByName("Saldo").AsFloat(std::round(saldo * 1e6) / 1e6);
      w.fila.ExecSQL();
      ++c.Filas_Desarrollo;
    }
    if (s.Excepcion) {
      w.Clave(w.excepcion, s);
      // The exception covers the first half of the coupons: 1 to 15 of 30.
      w.excepcion.ParamByName("Hasta").AsInteger(std::max(1, s.Cupones / 2));
      w.excepcion.ParamByName("Desde").AsDateTime(TFecha::Desde(2000, 1, 1));
      w.excepcion.ExecSQL();
    }
    c.Series.push_back(s);
  }
  t.Confirmar();

  c.Posiciones.reserve(static_cast<size_t>(iPosiciones));
  for (int i = 0; i < iPosiciones; ++i) {
    TPosicion_Cartera p;
    // With any positions to draw, iSeries must be at least 1, or the range would be empty.
    p.Serie = entre(0, iSeries - 1);
    const TSerie_Cartera& s = c.Series[static_cast<size_t>(p.Serie)];
    const double vida = c.Fecha_Calculo.Dias() - s.Emision.Dias();
    // Bought between the issue date and the day before the calculation date: a series issued 10
    // days earlier gives 0 to 9 days after issue. The maximum keeps the bounds of the draw in
    // order.
    p.Compra = s.Emision.Suma_Dias(std::floor(real(0, std::max(0.0, vida))));
    p.Nominales = entre(1, 500) * 1000.0;
    p.Tasa_Mercado = std::round(real(1.0, 8.0) * 100) / 100;
    c.Posiciones.push_back(p);
  }
  return c;
}

// The position must belong to this same book, because its index is used unchecked. Tasa_Mercado is
// not copied into the request, so a caller that needs the market rate takes it from the position.
TRegistro_Valoriza_In Pedido_Posicion(const TCartera_Valorizacion& Cartera, const TPosicion_Cartera& Posicion) {
  const TSerie_Cartera& s = Cartera.Series[static_cast<size_t>(Posicion.Serie)];
  TRegistro_Valoriza_In r;
  r.Tipo_Instrumento = s.Tipo_Instrumento;
  r.sEmisor = s.Emisor;
  r.sInstrumento = s.Instrumento;
  r.sSerie = s.Serie;
  r.Nemotecnico = s.Nemotecnico;
  r.Nemotecnico_Original = s.Nemotecnico;
  r.dTasaEmision = s.Tasa;
  r.sUnidadMonetaria = s.Unidad;
  r.dFechaEmision = s.Emision;
  r.dFechaVencimiento = s.Vencimiento;
  r.dFechaCalculo = Cartera.Fecha_Calculo;
  r.dFechaCalculoOriginal = Cartera.Fecha_Calculo;
  r.dFechaCompra = Posicion.Compra;
  r.dFechaPago = Cartera.Fecha_Calculo;
  r.sMoneda_Conversion = QStringLiteral("CLP");
  r.Con_Cupon = true;
  r.Valoriza_Par_Pte = QStringLiteral("AMBOS");
  r.Tabla_Desarr_Cargada = QStringLiteral("NO");
  r.Nominales_Compra = Posicion.Nominales;
  return r;
}
