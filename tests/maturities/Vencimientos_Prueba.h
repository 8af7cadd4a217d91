/*
 * Two fixtures, one on top of the other: the first prepares the database and modules, the second a
 * whole calculation scenario. The second's SetUp loads reference data and gives the calculation a
 * coupon loader that reads the test's own tables. A test then plants holdings, runs calculo with
 * Parametros, and compares the text lists from Vencimientos and Errores. The loader looks up
 * calendario, cupones_descriptor and bases at each load, so they can be changed up to the moment
 * of the run.
 */
#pragma once
// Fixture of the maturity tests: the test database with a "VCTO" folio counter of company
// "001", the lookup modules the screen uses, and helpers to plant cash-flow rows and read them
// back in one line each.
#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "Calculo_Vencimientos.h"
#include "Fecha.h"

class TPruebaVencimientos : public TPruebaBaseDatos {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A "VCTO" row of the coupon key (company "001", COMPRA, the folio, item 1, the coupon).
  void Planta_Fila(const QString& sFolio, const QString& sFecha_Mov, const QString& sFecha_Pago, double fMonto_UM,
                   double fPagado_UM, int iCupon = 3, const QString& sFolio_Omd = QStringLiteral("15"),
                   const QString& sBanco = {}, const QString& sCuenta = {});
  // The key's rows: folio|due date|payment date|UM due|MC due|UM paid|MC paid|bank, by coupon.
  QStringList Filas_Clave(const QString& sFolio_Omd = QStringLiteral("15"));
  // The condition is pasted into the WHERE clause as it stands; the default counts the whole
  // table.
  int Filas(const QString& sTabla, const QString& sCondicion = QStringLiteral("1 = 1"));
  int Folio_Actual();
  QStringList Mensajes();  // the boxes shown since the last call

  static QString F(int anio, int mes, int dia);  // stored date text

 private:
  struct TModulos;
  // Empty until SetUp gets past the base fixture, and emptied again in TearDown.
  std::shared_ptr<TModulos> modulos_;
};

// Amounts are per conversion base, not per holding: interest 1 and amortization 10 on base 100
// give (1 + 10) * 1000 / 100 = 110 UF for a nominal of 1000.
struct TCupon_Prueba {
  TFecha dFecha;
  double fInteres, fAmortizacion, fSaldo;
};

// A holding as planted: its operation, detail and market-value result.
struct TTenencia_Prueba {
  // Tests fill this struct by position, as in {"16", "BONO-B", "S", ...}, so reordering the fields
  // would change what they plant. The folio goes into the SQL unquoted and must be a number.
  QString sFolio;
  QString sNemotecnico = QStringLiteral("BONO-A");
  QString sTipo = QStringLiteral("S");
  TFecha dOperacion = TFecha::Desde(2024, 1, 10);
  TFecha dVencimiento = TFecha::Desde(2030, 1, 15);
  QString sComprometido = QStringLiteral("N");
  QString sEmisor = QStringLiteral("EMI1");
  QString sSerie = QStringLiteral("A");
  // Matches the closing date of Parametros; a holding stored under another closing is not
  // selected.
  QString sCierre = QStringLiteral("2025-01-31 00:00:00.000");
};

// The book of the calculation tests: purchases, UF values from February to May 2025, and the
// coupons each instrument code gets, handed to the calculation in place of the engine.
class TPruebaCalculo : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    Ejecuta({
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'BONOS')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('DPF', 'DEPOSITOS')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO')",
    });
    // There is a UF value only on the coupon dates from February on, so a coupon moved to another
    // day finds none of its own. The values differ, which shows the date used: 110 UF is 4180000
    // pesos on 14 February and 4191000 on 14 March.
    for (const auto& [fecha, valor] : std::vector<std::pair<TFecha, double>>{{TFecha::Desde(2025, 2, 14), 38000},
                                                                             {TFecha::Desde(2025, 3, 14), 38100},
                                                                             {TFecha::Desde(2025, 4, 15), 38200},
                                                                             {TFecha::Desde(2025, 5, 15), 38300}})
      Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + fecha.Texto_Almacen() + "', 'UF', 'BC', 'CLP', " +
              QString::number(valor) + ", NULL)");
    // Monthly coupons of the serial bond, one before the range and one after it.
    calendario["BONO-A"] = {{TFecha::Desde(2025, 1, 15), 1, 10, 90},
                            {TFecha::Desde(2025, 2, 14), 1, 10, 80},
                            {TFecha::Desde(2025, 3, 14), 1, 10, 70},
                            {TFecha::Desde(2025, 4, 15), 1, 10, 60},
                            {TFecha::Desde(2025, 5, 15), 1, 60, 0}};
    // Stands in for the real loader and keeps its contract: true with the table, descriptor and
    // last index filled in, or false with a title and message for the error list. It captures
    // this, so it must not outlive the fixture.
    calculo.Carga_Cupones = [this](const TTenencia& t, TFecha, TFecha, TReg_descriptor& d, TArray_Mem_Desarr& a,
                                   int& iUltimo, QString& sTitulo, QString& sMensaje) {
      // Noted before the lookup, so a holding whose load fails is listed too.
      cargadas << t.Nemotecnico;
      // Checked first because operator[] on a QHash would insert an empty schedule for an unknown
      // code.
      if (!calendario.contains(t.Nemotecnico)) {
        sTitulo = "Carga Tabla";
        sMensaje = "Sin tabla para " + t.Nemotecnico;
        return false;
      }
      const std::vector<TCupon_Prueba>& c = calendario[t.Nemotecnico];
      // Normally the true number of coupons; an entry in cupones_descriptor makes the descriptor
      // disagree with the table on purpose.
      d.NRO_CUPONES = cupones_descriptor.value(t.Nemotecnico, c.size());
      d.BASE_CONVERSION = bases.value(t.Nemotecnico, 100);
      // The table counts from 1 and slot 0 stays blank: five coupons take six elements, with the
      // last at index 5.
      a.assign(c.size() + 1, {});
      for (size_t i = 0; i < c.size(); ++i) {
        a[i + 1].Fecha_Vcto = c[i].dFecha;
        a[i + 1].Interes = c[i].fInteres;
        a[i + 1].Amortizacion = c[i].fAmortizacion;
        a[i + 1].Saldo_Insoluto = c[i].fSaldo;
      }
      iUltimo = static_cast<int>(c.size());
      return true;
    };
  }

  // Plants one holding across the operation, its detail and its valuation result, joined by the
  // same company, transaction, folio and item 1. The nominal is 1000 and the instrument currency
  // UF.
  void Planta(const TTenencia_Prueba& t) {
    // Codes with quotes are planted as SQL literals.
    const QString nemo = QString(t.sNemotecnico).replace(QLatin1Char(0x27), QStringLiteral("''"));
    // Doubling the quote keeps the literal whole: O'H is written as O''H and stored as O'H.
    const QString emisor = QString(t.sEmisor).replace(QLatin1Char(0x27), QStringLiteral("''"));
    // Every type other than "S" goes in under instrument DPF, also the "R" that a test uses to be
    // left out.
    const QString s = t.sTipo == "S" ? "BONO" : "DPF";
    Ejecuta({
        "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion) "
        "VALUES ('001', 'COMPRA', " +
            t.sFolio + ", 'CUI', '" + t.dOperacion.Texto_Almacen() + "', 'CLP')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, "
        "Tasa_Mercado, Moneda_Pacto, Fecha_Vencimiento) VALUES ('001', 'COMPRA', " +
            t.sFolio + ", 1, 'CUI', '" + nemo + "', 1000, '" + t.sTipo + "', '" + emisor + "', '" + s + "', '" +
            t.sSerie + "', 5, 'UF', 'F', 4.5, 'CLP', '" + t.dVencimiento.Texto_Almacen() + "')",
        "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
        "moneda_instrum, fecha_cierre, Valor_Nominal, Nemotecnico, Fecha_Emision, Fecha_Vcto, COMPROMETIDO) VALUES "
        "('001', 'CUI', 'COMPRA', " +
            t.sFolio + ", 1, '" + s + "', 'UF', '" + t.sCierre + "', 1000, '" + nemo + "', '" + F(2020, 1, 15) +
            "', '" + t.dVencimiento.Texto_Almacen() + "', '" + t.sComprometido + "')",
    });
    // Only serial holdings get an instrument code and a descriptor. OR IGNORE lets several
    // holdings share a code, as when folios 15 and 16 both hold BONO-A.
    if (t.sTipo == "S") {
      Ejecuta(
          {"INSERT OR IGNORE INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, "
           "Serie, Fecha_Emision, FECHA_VENCIMIENTO) VALUES ('" +
               nemo + "', '" + emisor + "', 'BONO', '" + t.sSerie + "', '" + F(2020, 1, 15) + "', '" +
               t.dVencimiento.Texto_Almacen() + "')",
           "INSERT OR IGNORE INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, "
           "TASA_EMISION, UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR) VALUES ('" +
               emisor + "', 'BONO', '" + t.sSerie + "', '" + F(2020, 1, 1) + "', 5, 'UF', 'F', 'TPAR')"});
    }
  }

  // With the BONO-A schedule this range takes coupons 2, 3 and 4: the January one falls before it
  // and the May one after it, while both ends are due dates themselves.
  TParametros_Vencimientos Parametros() {
    TParametros_Vencimientos p;
    p.sCartera = "CUI";
    p.dFecha_Cierre = TFecha::Desde(2025, 1, 31);
    p.dFecha_Desde = TFecha::Desde(2025, 2, 14);
    p.dFecha_Hasta = TFecha::Desde(2025, 4, 15);
    return p;
  }
  // folio_omd:coupon:due date:UM:MC of every "VCTO" row.
  QStringList Vencimientos() {
    QStringList r;
    // The inner query sorts the rows before group_concat joins them with semicolons, which the
    // split below takes apart again.
    const QString t = Valor(
        "SELECT group_concat(x, ';') FROM (SELECT CAST(FOLIO_INTERNO_OMD AS INT) || ':' || NRO_CUPON || ':' || "
        "substr(FECHA_MOV, 1, 10) || ':' || MONTO_UM_MOVIMIENTO || ':' || MONTO_MC_MOVIMIENTO AS x FROM "
        "KX_TES_EGRING WHERE TRANSACCION = 'VCTO' ORDER BY FOLIO_INTERNO_OMD, NRO_CUPON)");
    // With no rows the joined text is NULL and reads as empty; splitting it would give a list with
    // one empty string instead of an empty list.
    return t.isEmpty() ? r : t.split(';');
  }
  QStringList Errores() {
    QStringList e;
    for (const TError_Vencimiento& x : calculo.Errores())
      e << x.Nemotecnico + " | " + x.Modulo + " | " + QString(x.Error).replace(QLatin1Char(0x0a), QLatin1Char(0x20));
    return e;
  }

  // GoogleTest builds a new fixture object for each test, so neither the calculation nor the
  // tables below carry over to the next one.
  TCalculo_Vencimientos calculo;
  QHash<QString, std::vector<TCupon_Prueba>> calendario;
  QHash<QString, int> cupones_descriptor;
  QHash<QString, double> bases;  // the descriptor's conversion base (100 unless given)
  // Codes in the order the calculation asked for them; it is not cleared between two runs in one
  // test.
  QStringList cargadas;
};
