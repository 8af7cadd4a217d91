// The daily cash-balance run on a book of two companies and five days, each stored balance
// checked against a fold of the book's own rows computed here.
#include <gtest/gtest.h>

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Saldo_Caja.h"

namespace {

// The fixture's writers put each movement in the tables and, in the same call, in the list libro,
// so the run and the fold start from the same facts. A test calls Procesar, reads a day's rows
// back with Guardados and compares them with Esperados, both giving text keyed by account. A row
// inserted straight through Ejecuta stays unknown to the fold, and some tests use that to get a
// baseline. Day numbers count from 2 March 2025, so the range of days 1 to 5 is 3 to 7 March.
TFecha Dia(int d) { return TFecha::Desde(2025, 3, 2 + d); }  // day 0: the day before the range
QString T(int d) { return Dia(d).Texto_Almacen(); }

// One row of the book, as the fold reads it.
enum class TClase { Apertura, Tesoreria, Origen, Destino, Liquidado, Pendiente, Compromiso };
// Rows are built by position in push_back, so the order of these fields matters. For a settled
// flow dia holds the day it was paid, for the other rows the day of the movement.
struct TFila {
  TClase clase;
  QString empresa, cartera, banco, cuenta, moneda;
  int dia;
  double monto;
  int signo = 1;      // treasury and flows: 'I' +1, 'E' -1
  int dia_pago = -1;  // pending flows: paid on that day (-1: unpaid)
};

// Clave must be spelled as the SQL of Guardados joins its columns, for example 001/CA/BCOA/A1. The
// currency is left out of the key and compared as part of the value.
struct TCuenta {
  QString empresa, cartera, banco, cuenta, moneda;
  QString Clave() const { return empresa + "/" + cartera + "/" + banco + "/" + cuenta; }
};

// The balance row of a day: SALDO then the eight day columns (none: no line dated that day).
struct TSaldo {
  // The balance accumulates from the opening on, while the day columns hold the lines of the one
  // day asked for. They are either all set or all empty.
  double saldo = 0;
  std::optional<double> dia[8];
};

// The two decimals and the dash for an empty column must match the printf and CASE of Guardados,
// since the two texts are compared whole. Field 0 is the balance and field i + 1 is dia[i].
QString Texto(const TSaldo& s) {
  QStringList c{QString::number(s.saldo, 'f', 2)};
  for (const auto& v : s.dia) c << (v ? QString::number(*v, 'f', 2) : QStringLiteral("-"));
  return c.join('|');
}

class SaldoCajaCasos : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp leaves that function alone, so it is tested here before
    // the database is used.
    if (HasFatalFailure()) return;
    sempresa_usuario = "001";
    dmAyuda_Custodios = &custodios;
    // The key is generated before it is read: the selection rows inserted below carry it as their
    // first value.
    Genera_Clave_Ejecucion();
    const QString pid = QString::number(iClave_Ejecucion);
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + pid + ", '001', 'CA'), (" + pid + ", '002', 'CB')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CA', 'CARTERA A'), "
        "('002', 'CB', 'CARTERA B')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D'), "
        "('USD', 'M', 'Dolar', 'CLP', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA'), ('VENTA', 'VENTA')",
        "INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Descripcion) VALUES ('MOVTES', 'Movimiento Tesoreria'), "
        "('COMPRA', 'Compra'), ('VENTA', 'Venta'), ('COMP', 'Compromiso'), ('VCTO', 'Vencimientos')",
    });
    // The rate differs every day, 900 on day 0 up to 925 on day 5, so converting at the wrong
    // day's rate gives a different figure.
    for (int d = 0; d <= 5; ++d)
      Ejecuta("INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + T(d) + "', 'USD', 'BC', 'CLP', " + QString::number(Dolar(d)) +
              ", NULL)");
    for (const TCuenta& c : cuentas)
      Ejecuta(
          "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
          "Moneda) VALUES ('" +
          c.empresa + "', 'BCO', '" + c.banco + "', '" + c.cuenta + "', '" + TFecha::Desde(2000, 1, 1).Texto_Almacen() +
          "', '" + c.moneda + "')");

    const TCuenta& a = cuentas[0];  // 001, pesos, opened by the balance stored for day 0
    const TCuenta& u = cuentas[1];  // 001, dollars
    const TCuenta& b = cuentas[2];  // 002, pesos
    Ejecuta("INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES ('" +
            a.empresa + "', '" + a.cartera + "', '" + T(0) + "', 'CLP', '" + a.banco + "', '" + a.cuenta + "', 1000)");
    // The fold's copy of the row just stored. Without it Esperado would find no opening for this
    // account before day 4 and expect no balance.
    guardado_dia_0.insert(a.Clave(), 1000);
    Flujo(a, "VCTO", 1, 1, 200, "I", 1);
    Tesoreria(a, 2, "E", "PAGO", "CLP", 100);
    // Each end has its own amount and currency: 9000 pesos leave and 10 dollars arrive. No rate is
    // applied, and at day 2's 910 the two would not even match.
    Traspaso(a, u, 2, 9000, 10);
    Tesoreria(a, 3, "E", "GASTOS", "USD", 10);  // outgoing dollars of the peso account
    Flujo(a, "VCTO", 2, 3, 300, "I");           // due on day 3, unpaid
    // From day 4 on this opening replaces the stored 1000 and all that followed it.
    Tesoreria(a, 4, "I", "APERTURA", "CLP", 5000);
    Tesoreria(a, 4, "I", "APORTE", "CLP", 50);  // on the opening's own day: inside it
    Flujo(a, "COMPRA", 3, 5, 700, "E", 5);

    // The dollar account ends day 2 at 460, from 500 - 50 + 10 received from the peso account, and
    // the commitment of day 3 leaves that as it is.
    Tesoreria(u, 1, "I", "APERTURA", "USD", 500);
    Tesoreria(u, 2, "E", "PAGO", "USD", 50);
    Compromiso(u, 3, 30, "E");

    // This account goes from 2000 to 2400 on day 2 and to 2325 on day 5. Day 3 has no line at all,
    // which covers the empty day columns.
    Tesoreria(b, 1, "I", "APERTURA", "CLP", 2000);
    Flujo(b, "VENTA", 4, 2, 400, "I", 2);
    Compromiso(b, 4, 150, "I");
    Tesoreria(b, 5, "E", "PAGO", "CLP", 75);

    p.dFecha_Desde = Dia(1);
    p.dFecha_Hasta = Dia(5);
    p.bConsolida = true;
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it is cleared before the fixture is
    // destroyed.
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }

  static double Dolar(int d) { return 900 + 5 * d; }

  void Tesoreria(const TCuenta& c, int dia, const QString& tipo, const QString& motivo, const QString& moneda,
                 double monto) {
    // One folio serves both the header and its account detail, so it is advanced once per call.
    const QString folio = QString::number(++folio_);
    Ejecuta(QStringList{
        "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera, "
        "Folio_Preimpreso, Motivo_Operacion, Moneda_Movimiento) VALUES ('" +
            c.empresa + "', 'MOVTES', '" + folio + "', '" + T(dia) + "', '" + tipo + "', '" + c.cartera + "', 'P" +
            folio + "', '" + motivo + "', '" + moneda + "')",
        "INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('" + c.empresa + "', 'MOVTES', '" + folio + "', '" + c.banco + "', '" +
            c.cuenta + "', " + QString::number(monto) + ")"});
    // The motive alone decides whether the fold takes the row as an opening or as an ordinary
    // movement.
    libro.push_back({motivo == "APERTURA" ? TClase::Apertura : TClase::Tesoreria, c.empresa, c.cartera, c.banco,
                     c.cuenta, moneda, dia, monto, tipo == "I" ? 1 : -1});
  }
  // A flow in the account's currency: settled on dia_pago, or pending when -1.
  void Flujo(const TCuenta& c, const QString& tran, int folio, int dia, double monto, const QString& tipo,
             int dia_pago = -1) {
    // A pending flow is stored with a null payment date and zero paid amounts; a settled one is
    // paid in full.
    const bool pagado = dia_pago >= 0;
    Ejecuta(
        "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
        "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, "
        "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES ('" +
        c.empresa + "', '" + tran + "', '" + QString::number(folio) + "', '" + tipo + "', '" + c.cartera + "', '" +
        c.moneda + "', '" + T(dia) + "', " + (pagado ? "'" + T(dia_pago) + "'" : QString("NULL")) + ", " +
        QString::number(monto) + ", " + QString::number(pagado ? monto : 0) + ", " + QString::number(monto) + ", " +
        QString::number(pagado ? monto : 0) + ", 'COMPRA', " + QString::number(700 + folio) + ", 1, 1, '" + c.banco +
        "', '" + c.cuenta + "')");
    // A purchase's flow is a payable whatever its kind.
    const int signo = tran == "COMPRA" ? -1 : (tipo == "I" ? 1 : -1);
    // The day stored is the one on which the flow acts: the payment day once settled, the due day
    // while pending. The fold uses it for the opening's cut-off and for the day columns alike.
    libro.push_back({pagado ? TClase::Liquidado : TClase::Pendiente, c.empresa, c.cartera, c.banco, c.cuenta, c.moneda,
                     pagado ? dia_pago : dia, monto, signo, dia_pago});
  }
  // A commitment as the commitments screen writes it: paid on its own day, for nothing.
  void Compromiso(const TCuenta& c, int dia, double monto, const QString& tipo) {
    Ejecuta(
        "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
        "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, "
        "CODIGO_BANCO, CUENTA_BANCO) VALUES ('" +
        c.empresa + "', 'COMP', '" + QString::number(++folio_) + "', '" + tipo + "', '" + c.cartera + "', '" +
        c.moneda + "', '" + T(dia) + "', '" + T(dia) + "', " + QString::number(monto) + ", 0, " +
        QString::number(monto) + ", 0, '" + c.banco + "', '" + c.cuenta + "')");
    // It has its own class because the payment date would make it look settled, while the fold
    // must keep it as a receivable or payable outside the balance.
    libro.push_back(
        {TClase::Compromiso, c.empresa, c.cartera, c.banco, c.cuenta, c.moneda, dia, monto, tipo == "I" ? 1 : -1});
  }
  void Traspaso(const TCuenta& o, const TCuenta& d, int dia, double monto_origen, double monto_destino) {
    Ejecuta(
        "INSERT INTO KX_TES_TRAN_INTERBANC (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Cierre, "
        "Banco_Origen, Cta_Cte_Origen, Moneda_Origen, Monto_Origen, Banco_Destino, Cta_Cte_Destino, Moneda_Destino, "
        "Monto_Destino, Cartera_Destino, Nota) VALUES ('" +
        o.empresa + "', 'INTER', '" + QString::number(++folio_) + "', '" + o.cartera + "', '" + T(dia) + "', '" +
        o.banco + "', '" + o.cuenta + "', '" + o.moneda + "', " + QString::number(monto_origen) + ", '" + d.banco +
        "', '" + d.cuenta + "', '" + d.moneda + "', " + QString::number(monto_destino) + ", '" + d.cartera +
        "', 'TRASPASO')");
    // One stored transfer becomes two fold rows, each in its own account's currency, so neither is
    // converted.
    libro.push_back({TClase::Origen, o.empresa, o.cartera, o.banco, o.cuenta, o.moneda, dia, monto_origen, -1});
    libro.push_back({TClase::Destino, d.empresa, d.cartera, d.banco, d.cuenta, d.moneda, dia, monto_destino, 1});
  }

  // The fold: the account's opening on day D (its latest "APERTURA" of the range, else the
  // balance stored for day 0), then every line dated after it up to D; amounts in another
  // currency than the account's converted at the dollar of D, receivables and payables never.
  std::optional<TSaldo> Esperado(const TCuenta& c, int D, bool solo_empresa_001 = false) const {
    if (solo_empresa_001 && c.empresa != "001") return std::nullopt;
    // The currency is not compared, so the dollars paid out of the peso account are counted as
    // that account's lines.
    const auto de_cuenta = [&](const TFila& f) {
      return f.empresa == c.empresa && f.cartera == c.cartera && f.banco == c.banco && f.cuenta == c.cuenta;
    };
    int apertura = -1;
    // Openings after D are ignored. For the first account this gives -1 up to day 3, where the
    // stored balance is used, and 4 from day 4.
    for (const TFila& f : libro)
      if (de_cuenta(f) && f.clase == TClase::Apertura && f.dia >= 1 && f.dia <= D) apertura = std::max(apertura, f.dia);
    TSaldo s;
    double dia[8] = {};
    bool hay_dia = false;
    // cols: CxC, CxP, CxC liq, CxP liq, CxC pen, CxP pen, treasury, inter-bank
    const auto suma = [&](int fecha, int col, double v) {
      // Settled amounts, treasury and inter-bank lines move the balance; columns 0 and 1, the
      // receivables and payables, never do.
      if (col == 2) s.saldo += v;
      if (col == 3) s.saldo -= v;
      if (col == 6 || col == 7) s.saldo += v;
      if (fecha != D) return;
      hay_dia = true;
      dia[col] += v;
      // Columns 4 and 5 are receivables and payables less what was settled. A coupon of 200
      // settled on D enters as settled alone, so column 2 gets 200 and column 4 gets -200.
      if (col == 0) dia[4] += v;
      if (col == 1) dia[5] += v;
      if (col == 2) dia[4] -= v;
      if (col == 3) dia[5] -= v;
    };
    int desde = apertura;
    if (apertura < 0) {
      // With neither an opening nor a stored balance the account must have no row that day, which
      // differs from a row of zero.
      if (!guardado_dia_0.contains(c.Clave())) return std::nullopt;
      // Day 0 is never the day asked for, so the stored amount enters the balance and leaves the
      // day columns alone.
      suma(0, 6, guardado_dia_0.value(c.Clave()));
      desde = 0;
    }
    // The rate is that of the day asked for, not of the line. Multiplying is right for dollars in
    // a peso account, the one mix this book has; another pair of currencies would need its own
    // factor.
    const auto factor = [&](const TFila& f) { return f.moneda == c.moneda ? 1.0 : Dolar(D); };
    for (const TFila& f : libro) {
      if (!de_cuenta(f) || f.dia > D) continue;
      if (f.clase == TClase::Apertura) {
        // An opening older than the latest is dropped, since the latest already contains it.
        if (f.dia == apertura) suma(f.dia, 6, f.monto * factor(f));
        continue;
      }
      // The opening's own day is excluded too: the 50 contributed on day 4 leaves the balance at
      // 5000, not 5050. With a stored balance the cut-off is day 0, so day 1 counts.
      if (f.dia <= desde) continue;
      switch (f.clase) {
        case TClase::Tesoreria: suma(f.dia, 6, f.signo * f.monto * factor(f)); break;
        case TClase::Origen:
        case TClase::Destino: suma(f.dia, 7, f.signo * f.monto * factor(f)); break;
        // The amount goes in positive; the sign only picks the column, and suma subtracts column 3
        // from the balance.
        case TClase::Liquidado: suma(f.dia, f.signo > 0 ? 2 : 3, f.monto); break;
        case TClase::Pendiente:
          if (f.dia_pago < 0 || f.dia_pago > D) suma(f.dia, f.signo > 0 ? 0 : 1, f.monto);
          break;
        case TClase::Compromiso: suma(f.dia, f.signo > 0 ? 0 : 1, f.monto); break;
        case TClase::Apertura: break;
      }
    }
    // A single line dated D turns all eight columns into numbers, zeros included. With none they
    // stay empty: the dollar account on day 4 reads 460.00 followed by eight dashes.
    if (hay_dia)
      for (int i = 0; i < 8; ++i) s.dia[i] = dia[i];
    return s;
  }

  // The stored balances of a day by account.
  QHash<QString, QString> Guardados(int D) {
    QHash<QString, QString> r;
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    QString cols;
    // These columns must keep the order of dia[0] to dia[7], because the comparison is by
    // position.
    for (const char* c : {"CUENTAS_POR_COBRAR", "CUENTAS_POR_PAGAR", "CUENTAS_POR_COBRAR_LIQ", "CUENTAS_POR_PAGAR_LIQ",
                          "CUENTAS_POR_COBRAR_PEN", "CUENTAS_POR_PAGAR_PEN", "MOV_TESORERIA", "MOV_INTERBANCARIO"})
      cols += QString(" || '|' || CASE WHEN %1 IS NULL THEN '-' ELSE printf('%.2f', %1) END").arg(c);
    EXPECT_TRUE(
        q.exec("SELECT EMPRESA || '/' || CARTERA || '/' || BANCO || '/' || CTA_CTE, MONEDA, printf('%.2f', "
               "SALDO)" +
               cols + " FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO = '" + T(D) + "'"));
    while (q.next()) {
      const QString clave = q.value(0).toString();
      // A second row for the same account would silently overwrite the first in the hash, so the
      // duplicate is reported here.
      EXPECT_FALSE(r.contains(clave)) << clave.toStdString();
      r.insert(clave, q.value(1).toString().trimmed() + ":" + q.value(2).toString());
    }
    return r;
  }
  // Accounts without a balance are left out, so comparing the hashes also catches a missing or an
  // extra row.
  QHash<QString, QString> Esperados(int D, bool solo_empresa_001 = false) const {
    QHash<QString, QString> r;
    for (const TCuenta& c : cuentas)
      if (const auto s = Esperado(c, D, solo_empresa_001)) r.insert(c.Clave(), c.moneda + ":" + Texto(*s));
    return r;
  }
  // The row order is that of the query, so callers that compare two readings must sort in their
  // SQL.
  QStringList Filas(const QString& sql) {
    QStringList r;
    QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
      r << c.join('|');
    }
    return r;
  }
  QStringList Errores() const {
    QStringList e;
    for (const TError_Saldo_Caja& x : proceso.Errores()) e << x.Error;
    return e;
  }

  // SetUp and the tests pick accounts by position: 0 pesos of 001, 1 dollars of 001, 2 pesos of
  // 002.
  const std::vector<TCuenta> cuentas = {
      {"001", "CA", "BCOA", "A1", "CLP"}, {"001", "CA", "BCOD", "D1", "USD"}, {"002", "CB", "BCOB", "B1", "CLP"}};
  std::vector<TFila> libro;
  QHash<QString, double> guardado_dia_0;  // the balances stored for the day before the range
  int folio_ = 0;
  TdmAyuda_Custodios custodios;
  TProceso_Saldo_Caja proceso;
  TParametros_Saldo_Caja p;
};

TEST_F(SaldoCajaCasos, CadaDiaIgualAlPliegueDelLibro) {
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  // Every account has an opening by day 1, stored or in the book, so the run has none to report as
  // lacking one.
  EXPECT_TRUE(proceso.Errores().isEmpty()) << Errores().join(" / ").toStdString();
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(Guardados(d), Esperados(d));
  }
}

// The cases the fold covers, stated on their own: the figures a reader can check by hand.
TEST_F(SaldoCajaCasos, AperturaDolaresYCompromisos) {
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  const auto saldo = [&](int d, int cuenta) { return Guardados(d).value(cuentas[cuenta].Clave()); };
  // The dollars paid out of the peso account on day 3 at 915: 1000 + 200 - 100 - 9000 - 9150.
  EXPECT_EQ(saldo(3, 0).section('|', 0, 0), "CLP:-17050.00");
  // Field 7 is the treasury column: 10 dollars out at 915.
  EXPECT_EQ(saldo(3, 0).section('|', 7, 7), "-9150.00");
  // The opening of day 4 rebases the account; the contribution of that same day stays inside it.
  EXPECT_EQ(saldo(4, 0).section('|', 0, 0), "CLP:5000.00");
  // 5000 less the purchase of 700 settled on day 5.
  EXPECT_EQ(saldo(5, 0).section('|', 0, 0), "CLP:4300.00");
  // The unpaid commitments are pending on their day and outside the balance.
  EXPECT_EQ(saldo(3, 1), "USD:460.00|0.00|30.00|0.00|0.00|0.00|30.00|0.00|0.00");
  // The 150 shows as receivable and as pending, while the balance stays at 2000 + 400.
  EXPECT_EQ(saldo(4, 2), "CLP:2400.00|150.00|0.00|0.00|0.00|150.00|0.00|0.00|0.00");
}

// A pending sale in dollars with no account of its own takes the sale's peso account; its
// negative receivable is converted at the dollar of the day as well.
TEST_F(SaldoCajaCasos, VentaSinCuentaEnDolaresSeConvierte) {
  // These rows bypass libro on purpose: Esperados keeps giving the figures without the sale. The
  // flow names no bank, and its folio 801 ties it to the operation that supplies the account.
  Ejecuta(QStringList{
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "Fecha_Mov, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO) VALUES ('001', 'VENTA', "
      "'801', 'E', 'CA', 'USD', '" +
          T(2) + "', 20, 0, 20, 0)",
      "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
      "Banco_Origen, Cta_Banco_Origen) VALUES ('001', 'VENTA', 801, 'CA', '" +
          T(1) + "', 'USD', 'BCOA', 'A1')"});
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_TRUE(proceso.Errores().isEmpty()) << Errores().join(" / ").toStdString();
  const QString d2 = Guardados(2).value(cuentas[0].Clave());
  const QString sin_venta = Esperados(2).value(cuentas[0].Clave());
  // The balance is untouched; the receivable of day 2 is -20 at 910.
  EXPECT_EQ(d2.section('|', 0, 0), sin_venta.section('|', 0, 0));
  EXPECT_EQ(d2.section('|', 1, 1), "-18200.00");
  EXPECT_EQ(d2.section('|', 5, 5), "-18200.00");
  // The day columns hold only lines dated that day, so the sale of day 2 leaves no trace in day 3.
  EXPECT_EQ(Guardados(3).value(cuentas[0].Clave()), Esperados(3).value(cuentas[0].Clave()));
}

TEST_F(SaldoCajaCasos, CierreDeCualquierEmpresaSeleccionadaRechaza) {
  struct TCaso {
    const char* empresa;
    int dia;
    bool rechaza;
  };
  // A closing of either selected company inside the range rejects the run; one on day 0, before
  // the range, does not.
  const TCaso casos[] = {{"002", 2, true}, {"001", 1, true}, {"002", 0, false}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.empresa) + " " + std::to_string(c.dia));
    // Each case starts with its own closing alone and no balances after day 0. The row stored for
    // day 0 stays, as the first account opens from it.
    Ejecuta(
        QStringList{"DELETE FROM KX_CON_CIERRE", "DELETE FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO > '" + T(0) + "'",
                    QString("INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, "
                            "Estado) VALUES ('%1', NULL, 'TESORE', NULL, '%2', 'VIGENTE')")
                        .arg(c.empresa, T(c.dia))});
    dialogos->mensajes.clear();
    const TResultado_Saldo_Caja r = proceso.Procesar(p);
    if (!c.rechaza) {
      EXPECT_EQ(r, TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
      continue;
    }
    EXPECT_EQ(r, TResultado_Saldo_Caja::Rechazado);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->Textos()[0].startsWith("No se puede ejecutar proceso se encuentra"))
        << dialogos->Textos()[0].toStdString();
    EXPECT_TRUE(dialogos->Textos()[0].endsWith("al " + Dia(c.dia).Texto() + "\n"))
        << dialogos->Textos()[0].toStdString();
    EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Error);
    EXPECT_EQ(proceso.Foco(), TCampo_Saldo_Caja::Fecha_Desde);
    // The rejection comes before anything is written: the rows were deleted above, so any found
    // here would be from this run.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO > '" + T(0) + "'"), "0");
  }
}

TEST_F(SaldoCajaCasos, ReprocesoReemplazaSoloLaSeleccion) {
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  // Sorting by the first ten columns makes the two readings comparable whatever order the rows
  // were stored in.
  const QString otra = "SELECT * FROM %1 WHERE EMPRESA = '002' ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10";
  const QStringList saldos_002 = Filas(otra.arg("KX_RES_SALDO_CAJA"));
  const QStringList detalle_002 = Filas(otra.arg("KX_RES_SALDO_CAJA_DET"));
  ASSERT_EQ(saldos_002.size(), 5);
  // Two empty lists would also be equal, so the later comparison needs something to compare.
  ASSERT_FALSE(detalle_002.isEmpty());

  // Company 002 leaves the selection and changes; company 001 gets a new movement on day 5.
  Ejecuta(QStringList{"DELETE FROM KX_SYS_PARAM_EMPRESA WHERE empresa = '002'",
                      "UPDATE KX_TES_TRAN_DET_CTA SET Monto = Monto + 1 WHERE Empresa = '002'"});
  // The movement goes into libro as well, so the expected day 5 of this account rises from 4300 to
  // 4311.
  Tesoreria(cuentas[0], 5, "I", "APORTE", "CLP", 11);
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);

  // The amounts of 002 were raised by 1 in the tables, so recalculating that company would show up
  // as a difference here.
  EXPECT_EQ(Filas(otra.arg("KX_RES_SALDO_CAJA")), saldos_002);
  EXPECT_EQ(Filas(otra.arg("KX_RES_SALDO_CAJA_DET")), detalle_002);
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    QHash<QString, QString> g = Guardados(d);
    // The rows of 002 are still stored from the first run, while the fold is asked for company 001
    // alone.
    g.remove(cuentas[2].Clave());
    EXPECT_EQ(g, Esperados(d, true));
  }
  // Company 001 has two contributions but one detail line: that of day 4 lies inside the opening,
  // and that of day 5 is listed once.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_RES_SALDO_CAJA_DET WHERE EMPRESA = '001' AND MOVIMIENTO_DET LIKE "
                  "'APORTE (MOVTES, CA, %'"),
            "1");
}

}  // namespace
