// The daily cash-balance run on the small book of Saldo_Caja_Prueba.h.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <random>

#include "DM_Global_Var.h"
#include "Saldo_Caja.h"
#include "Saldo_Caja_Prueba.h"

namespace {

using SaldoCaja = TPruebaSaldoCaja;

TEST_F(SaldoCaja, SaldosPorDiaYCuenta) {
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  // Day 1: the opening alone (the dollar account has no activity yet).
  EXPECT_EQ(Saldos(1), "BCO1/CTA1: 1000.0|0.0|0.0|1000.0");
  // Day 2: the settled coupon and the payment; the dollar account opens from its stored 50 and
  // gets 5 settled.
  EXPECT_EQ(Saldos(2), "BCO1/CTA1: 1100.0|0.0|200.0|-100.0 ; BCO2/USD1: 55.0|0.0|5.0|0.0");
  // Day 3: the pending coupon is carried beside the balance; USD 10 enter at 900.
  EXPECT_EQ(Saldos(3), "BCO1/CTA1: 10100.0|300.0|0.0|9000.0 ; BCO2/USD1: 55.0|-|-|-");
  // The account without an opening is reported and gets no balance.
  ASSERT_FALSE(proceso.Errores().isEmpty());
  EXPECT_EQ(proceso.Errores()[0].Error, "No se encontro Apertura para Cartera: CUI Banco: BCO3 Cta Cte: CTA3");
  EXPECT_EQ(proceso.Errores()[0].Modulo_Error,
            "Proceso Calculo Saldo de Caja : No se encontro Apertura para Cartera: CUI Banco: BCO3 Cta Cte: CTA3");
  // The detail of the range without openings; no work row left.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_RES_SALDO_CAJA_DET WHERE MOVIMIENTO LIKE 'APERTURA%' OR MOVIMIENTO LIKE "
                  "'SALDO INICIAL%'"),
            "0");
  EXPECT_EQ(Valor("SELECT group_concat(MOVIMIENTO_DET, ' ; ') FROM (SELECT MOVIMIENTO_DET FROM KX_RES_SALDO_CAJA_DET "
                  "ORDER BY FECHA_MOV, MOVIMIENTO_DET)"),
            "PAGO (MOVTES, CUI, 2-0) ; VENCIMIENTO (COMPRA, CUI, 501-1) ; VENCIMIENTO (COMPRA, CUI, 501-1) ; "
            "APORTE (MOVTES, CUI, 3-0) ; VENCIMIENTO (COMPRA, CUI, 501-1)");
  for (const char* t : {"KX_TEMP_SALDO_CAJA", "tmp_banco", "tmp_apertura", "tmp_apertura_fecha"})
    EXPECT_EQ(Filas(t), 0) << t;
  // A rerun replaces the days.
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Filas("KX_RES_SALDO_CAJA"), 6);
}

TEST_F(SaldoCaja, Verificaciones) {
  struct Caso {
    TFecha desde, hasta;
    bool consolida;
    QStringList antes;
    QString mensaje;
    TCampo_Saldo_Caja foco;
  };
  const TFecha d1 = TFecha::Desde(2025, 3, 1), d3 = TFecha::Desde(2025, 3, 3);
  const Caso casos[] = {
      {{}, d3, true, {}, "Debe Ingresar Fecha Desde", TCampo_Saldo_Caja::Fecha_Desde},
      {d1, {}, true, {}, "Debe Ingresar Fecha Hasta", TCampo_Saldo_Caja::Fecha_Hasta},
      {d3, d1, true, {}, "Fecha Desde debe ser menor a Fecha Hasta ", TCampo_Saldo_Caja::Fecha_Desde},
      {d1, d3, false, {}, "Debe seleccionar una o mas Carteras ", TCampo_Saldo_Caja::Consolida},
      {d1,
       d3,
       true,
       {"DELETE FROM KX_SYS_PARAM_EMPRESA"},
       "No se han seleccionado carteras",
       TCampo_Saldo_Caja::Fecha_Hasta},
  };
  for (const Caso& c : casos) {
    Ejecuta(c.antes);
    dialogos->mensajes.clear();
    EXPECT_EQ(proceso.Procesar({c.desde, c.hasta, c.consolida}), TResultado_Saldo_Caja::Rechazado)
        << c.mensaje.toStdString();
    EXPECT_EQ(dialogos->Textos(), QStringList{c.mensaje});
    EXPECT_EQ(proceso.Foco(), c.foco) << c.mensaje.toStdString();
  }
  EXPECT_EQ(Filas("KX_RES_SALDO_CAJA"), 1);
}

TEST_F(SaldoCaja, UnFalloEnElTercerDiaConservaLosAnteriores) {
  Ejecuta("CREATE TRIGGER falla BEFORE INSERT ON KX_RES_SALDO_CAJA WHEN NEW.FECHA_SALDO = '" + F(2025, 3, 3) +
          "' BEGIN SELECT RAISE(ABORT, 'falla'); END");
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Fallido);
  EXPECT_EQ(Saldos(2), "BCO1/CTA1: 1100.0|0.0|200.0|-100.0 ; BCO2/USD1: 55.0|0.0|5.0|0.0");
  EXPECT_EQ(Saldos(3), "");
  EXPECT_EQ(Filas("KX_RES_SALDO_CAJA_DET"), 0);
  for (const char* t : {"KX_TEMP_SALDO_CAJA", "tmp_banco", "tmp_apertura", "tmp_apertura_fecha"})
    EXPECT_EQ(Filas(t), 0) << t;
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

// The work rows of a run that fails after its last day are purged after the rollback.
TEST_F(SaldoCaja, UnFalloEnLaEtapaFinalNoDejaFilasDeTrabajo) {
  Ejecuta("CREATE TRIGGER falla BEFORE INSERT ON KX_RES_SALDO_CAJA_DET BEGIN SELECT RAISE(ABORT, 'falla'); END");
  TCajas_En_Transaccion cajas(*dialogos);
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Fallido);
  EXPECT_EQ(Saldos(3), "BCO1/CTA1: 10100.0|300.0|0.0|9000.0 ; BCO2/USD1: 55.0|-|-|-");
  EXPECT_EQ(Filas("KX_RES_SALDO_CAJA_DET"), 0);
  for (const char* t : {"KX_TEMP_SALDO_CAJA", "tmp_banco", "tmp_apertura", "tmp_apertura_fecha"})
    EXPECT_EQ(Filas(t), 0) << t;
  ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->Textos().join(" / ").toStdString();
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("falla")) << dialogos->Ultimo().texto.toStdString();
  EXPECT_EQ(cajas.en_transaccion, 0);
}

// A purge that fails, in a day of the run or of the statements' openings: one box with its cause,
// shown after the rollback.
TEST_F(SaldoCaja, UnaPurgaFallidaUnaSolaCajaFueraDeLaTransaccion) {
  Ejecuta(
      {"INSERT INTO tmp_banco (empresa, cartera, banco, cta_cte, pid, fecha_creacion) VALUES ('001', 'CUI', "
       "'BCO9', 'CTA9', 0, '" +
           F(2000, 1, 1) + "')",
       "CREATE TRIGGER purga BEFORE DELETE ON tmp_banco BEGIN SELECT RAISE(ABORT, 'purga'); END"});
  TCajas_En_Transaccion cajas(*dialogos);
  for (const bool aperturas : {false, true}) {
    SCOPED_TRACE(aperturas ? "aperturas de las cartolas" : "proceso");
    dialogos->mensajes.clear();
    if (aperturas)
      EXPECT_FALSE(proceso.Genera_Aperturas_Cartola(p));
    else
      EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Fallido);
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->Textos().join(" / ").toStdString();
    EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
    EXPECT_TRUE(dialogos->Ultimo().texto.contains("purga")) << dialogos->Ultimo().texto.toStdString();
    EXPECT_EQ(cajas.en_transaccion, 0);
    EXPECT_FALSE(Instancia(dmBaseDatos).En_Transaccion());
  }
  EXPECT_EQ(Saldos(1), "");
  EXPECT_FALSE(proceso.bCartola_Generada);
}

TEST_F(SaldoCaja, DetenerEntreDiasNoGuardaElDiaSiguiente) {
  int dias = 0;
  proceso.Bombea = [&] {
    if (++dias == 2) proceso.Detener();
  };
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Detenido);
  EXPECT_NE(Saldos(1), "");
  EXPECT_EQ(Saldos(2), "");
  EXPECT_EQ(Filas("KX_RES_SALDO_CAJA_DET"), 0);
  EXPECT_EQ(Filas("KX_TEMP_SALDO_CAJA"), 0);
}

TEST_F(SaldoCaja, LineasSinCuentaTomanLaDeLaOperacion) {
  // Two coupons settled on 2 March with no bank: one of a purchase paid into account 1, one of
  // an operation with no account at all.
  QString v5 = Flujo("V5", F(2025, 3, 1), F(2025, 3, 2), 40, "CLP", "", "");
  QString v6 = Flujo("V6", F(2025, 3, 1), F(2025, 3, 2), 9, "CLP", "", "");
  v5.replace("501, 1, 1, 'COMPRA'", "601, 1, 1, 'COMPRA'").replace("'', ''", "NULL, NULL");
  v6.replace("501, 1, 1, 'COMPRA'", "602, 1, 1, 'COMPRA'").replace("'', ''", "NULL, NULL");
  Ejecuta({v5, v6,
           "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
           "Banco_Destino, Cta_Banco_Destino) VALUES ('001', 'COMPRA', 601, 'CUI', '" +
               F(2025, 1, 10) + "', 'CLP', 'BCO1', 'CTA1')"});
  p.dFecha_Hasta = TFecha::Desde(2025, 3, 2);
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Saldos(2), "BCO1/CTA1: 1140.0|0.0|240.0|-100.0 ; BCO2/USD1: 55.0|0.0|5.0|0.0");
  QStringList errores;
  for (const TError_Saldo_Caja& e : proceso.Errores()) errores << e.Error;
  EXPECT_TRUE(errores.contains("No se encontro Cuenta Banco para Transaccion: COMPRA Folio: 602"))
      << errores.join(" / ").toStdString();
}

// The flows of an opened account count from the day after its opening, in the account's
// currency of the day; the account's codes match with trailing blanks aside (one balance, each
// line as its flow spells it), and a flow into an account with no version in force gives no line.
TEST_F(SaldoCaja, FlujosDeCuentasAbiertasPorCuentaYDia) {
  QString v5 = Flujo("V5", F(2025, 3, 1), F(2025, 3, 1), 40, "CLP", "BCO1", "CTA1");
  QString v6 = Flujo("V6", F(2025, 3, 2), F(2025, 3, 2), 9, "CLP", "BCO1  ", "CTA1 ");
  QString v7 = Flujo("V7", F(2025, 3, 2), F(2025, 3, 2), 3, "CLP", "BCO4", "CTA4");
  QString v8 = Flujo("V8", F(2025, 3, 3), "", 6, "CLP", "BCO1 ", "CTA1");
  v5.replace("501, 1, 1,", "701, 1, 1,");
  v6.replace("501, 1, 1,", "702, 1, 1,");
  v7.replace("501, 1, 1,", "703, 1, 1,");
  v8.replace("501, 1, 1,", "704, 1, 1,");
  QStringList filas{v5, v6, v7, v8,
                    // Account 4: opened on 1 March, its only version ended in February.
                    "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
                    "Fecha_Hasta, Moneda) VALUES ('001', 'BCO', 'BCO4', 'CTA4', '" +
                        F(2000, 1, 1) + "', '" + F(2025, 2, 1) + "', 'CLP')",
                    Tesoreria("9", F(2025, 3, 1), "I", "APERTURA", "CLP", "BCO4", "CTA4", 70)};
  QStringList sentencias;
  for (const QString& f : filas) sentencias << f.split(QChar(1));
  Ejecuta(sentencias);
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado) << dialogos->Textos().join(" / ").toStdString();
  // Day 1: the flow settled on the opening day is not counted; account 4 has no version in force.
  EXPECT_EQ(Saldos(1), "BCO1/CTA1: 1000.0|0.0|0.0|1000.0");
  // The flows written with trailing blanks are the account's own.
  EXPECT_EQ(Saldos(2), "BCO1/CTA1: 1109.0|0.0|209.0|-100.0 ; BCO2/USD1: 55.0|0.0|5.0|0.0");
  EXPECT_EQ(Saldos(3), "BCO1/CTA1: 10109.0|306.0|0.0|9000.0 ; BCO2/USD1: 55.0|-|-|-");
  EXPECT_EQ(
      Valor("SELECT group_concat(x, ' ; ') FROM (SELECT BANCO || '/' || CTA_CTE || '/' || MOVIMIENTO_DET || '/' "
            "|| CUENTAS_POR_COBRAR || '/' || CUENTAS_POR_COBRAR_LIQ AS x FROM KX_RES_SALDO_CAJA_DET ORDER BY "
            "FECHA_MOV, rowid)"),
      "BCO1/CTA1/PAGO (MOVTES, CUI, 2-0)/0.0/0.0 ; BCO1/CTA1/VENCIMIENTO (COMPRA, CUI, 501-1)/0.0/200.0 ; "
      "BCO1  /CTA1 /VENCIMIENTO (COMPRA, CUI, 702-1)/0.0/9.0 ; BCO2/USD1/VENCIMIENTO (COMPRA, CUI, 501-1)/0.0/5.0 "
      "; BCO1/CTA1/APORTE (MOVTES, CUI, 3-0)/0.0/0.0 ; BCO1/CTA1/VENCIMIENTO (COMPRA, CUI, 501-1)/300.0/0.0 ; "
      "BCO1 /CTA1/VENCIMIENTO (COMPRA, CUI, 704-1)/6.0/0.0");
}

// One account written with and without trailing blanks ('BCO ' for its opening, 'BCO' for its
// flows and its operation) is one account, whether the run keeps its accounts from day to day or
// reads them again each day: one balance, with every line of it. A flow settled without a bank on
// the day of an "APERTURA" is inside the opening; after a stored balance it counts.
TEST_F(SaldoCaja, UnaCuentaConYSinBlancosFinalesEsUnaSola) {
  const struct {
    const char* caso;
    QStringList apertura;
    const char* saldo;
  } casos[] = {
      {"apertura del día 1",
       Tesoreria("9", F(2025, 3, 1), "I", "APERTURA", "CLP", "BCO ", "CTA1", 1000000).split(QChar(1)), "1|1001003.00"},
      {"saldo guardado del día anterior",
       {"INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES ('001', "
        "'CUI', '" +
        F(2025, 2, 28) + "', 'CLP', 'BCO ', 'CTA1', 1000000)"},
       "1|1000002.00"},
  };
  Ejecuta(
      {"INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
       "VALUES ('001', 'BCO', 'BCO', 'CTA1', '" +
           F(2000, 1, 1) + "', 'CLP')",
       "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
       "Banco_Destino, Cta_Banco_Destino) VALUES ('001', 'COMPRA', 901, 'CUI', '" +
           F(2025, 1, 10) + "', 'CLP', 'BCO', 'CTA1')",
       QString(Flujo("E1", F(2025, 3, 1), F(2025, 3, 1), 1001, "CLP", "", ""))
           .replace("501, 1, 1, 'COMPRA'", "901, 1, 1, 'COMPRA'")
           .replace("'I', 'CUI'", "'E', 'CUI'")
           .replace("'', ''", "NULL, NULL"),
       QString(Flujo("I1", F(2025, 3, 2), F(2025, 3, 2), 1003, "CLP", "BCO", "CTA1"))
           .replace("501, 1, 1, 'COMPRA'", "902, 1, 1, 'COMPRA'")});
  p.dFecha_Hasta = TFecha::Desde(2025, 3, 4);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Ejecuta(c.apertura);
    for (const bool sin_arrastre : {true, false}) {
      SCOPED_TRACE(sin_arrastre ? "sin arrastre" : "con arrastre");
      proceso.bSin_Arrastre = sin_arrastre;
      ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
      for (int dia = 2; dia <= 4; ++dia)
        EXPECT_EQ(Valor("SELECT COUNT(*) || '|' || printf('%.2f', SUM(SALDO)) FROM KX_RES_SALDO_CAJA WHERE BANCO = "
                        "'BCO' AND CTA_CTE = 'CTA1' AND FECHA_SALDO = '" +
                        F(2025, 3, dia) + "'"),
                  c.saldo)
            << dia;
    }
    Ejecuta({"DELETE FROM KX_TES_TRANSACC WHERE Folio_Interno = '9'",
             "DELETE FROM KX_TES_TRAN_DET_CTA WHERE "
             "Folio_Interno = '9'",
             "DELETE FROM KX_RES_SALDO_CAJA WHERE BANCO = 'BCO'"});
  }
}

// A book with nothing pending and no flow without a bank over the range, and a flow written
// between the first and the second day through the run's own connection: from the second day on
// the run counts it as a run that finds it from the start does, and it does change the days (a
// flow of the first day brings in an account with a stored balance).
TEST_F(SaldoCaja, UnFlujoGrabadoEntreDiasCuentaDesdeElDiaSiguiente) {
  Ejecuta(
      {"DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'",
       "UPDATE KX_TES_EGRING SET Fecha_Pago = Fecha_Mov WHERE FOLIO_INTERNO = 'V1'",
       "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, "
       "Banco_Destino, Cta_Banco_Destino) VALUES ('001', 'COMPRA', 801, 'CUI', '" +
           F(2025, 1, 10) + "', 'CLP', 'BCO1', 'CTA1')",
       "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
       "VALUES ('001', 'BCO', 'BCO5', 'CTA5', '" +
           F(2000, 1, 1) + "', 'CLP')",
       "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES ('001', "
       "'CUI', '" +
           F(2025, 2, 28) + "', 'CLP', 'BCO5', 'CTA5', 60)"});
  const auto sin_banco = [](QString f) { return f.replace("'', ''", "NULL, NULL"); };
  const struct {
    const char* caso;
    QString flujo;
  } casos[] = {
      {"pendiente con cuenta", Flujo("V8", F(2025, 3, 3), "", 30, "CLP", "BCO1", "CTA1")},
      {"pagado después de su vencimiento", Flujo("V8", F(2025, 3, 2), F(2025, 3, 3), 30, "CLP", "BCO1", "CTA1")},
      {"pendiente sin banco", sin_banco(Flujo("V8", F(2025, 3, 2), "", 30, "CLP", "", ""))},
      {"pagado sin banco", sin_banco(Flujo("V8", F(2025, 3, 2), F(2025, 3, 2), 30, "CLP", "", ""))},
      {"cuenta nueva con saldo guardado", Flujo("V8", F(2025, 3, 1), F(2025, 3, 1), 30, "CLP", "BCO5", "CTA5")},
  };
  const auto dias = [&] { return QStringList{Saldos(2), Saldos(3)}; };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const QString flujo = QString(c.flujo).replace("501, 1, 1, 'COMPRA'", "801, 1, 1, 'COMPRA'");
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    const QStringList sin_flujo = dias();
    int bombeos = 0;
    proceso.Bombea = [&] {
      if (++bombeos == 2) Ejecuta(flujo);
    };
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    proceso.Bombea = nullptr;
    const QStringList grabado_entre_dias = dias();
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    EXPECT_EQ(grabado_entre_dias, dias());
    EXPECT_NE(grabado_entre_dias, sin_flujo);
    Ejecuta(QStringLiteral("DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V8'"));
  }
}

// A coupon paid a day after it is due is pending at the end of its due day.
TEST_F(SaldoCaja, PagadoDespuesDeSuVencimientoPendienteElDiaDebido) {
  Ejecuta({"DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'",
           QString(Flujo("V8", F(2025, 3, 2), F(2025, 3, 3), 30, "CLP", "BCO1", "CTA1"))
               .replace("501, 1, 1, 'COMPRA'", "801, 1, 1, 'COMPRA'")});
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_EQ(Saldos(2), "BCO1/CTA1: 1100.0|30.0|200.0|-100.0 ; BCO2/USD1: 55.0|0.0|5.0|0.0");
}

TEST(TextosMovimiento, Formas) {
  const auto t = Textos_Movimiento("VENCIMIENTO", "COMPRA", "501", "", 1, "", "CUI");
  EXPECT_EQ(t.Movimiento, "VENCIMIENTO (COMPRA, CUI)");
  EXPECT_EQ(t.Movimiento_Det, "VENCIMIENTO (COMPRA, CUI, 501-1)");
  EXPECT_EQ(t.Movimiento_Scart, "VENCIMIENTO (COMPRA, )");
  EXPECT_EQ(t.Movimiento_Scart_Det, "VENCIMIENTO (COMPRA, 501-1)");
  const auto d = Textos_Movimiento("Dividendo", "DIVIDENDO", "7", "", 0, "CAP", "CUI");
  EXPECT_EQ(d.Movimiento, "Dividendo (DIVIDENDO, Nemotecnico: CAP CUI)");
  EXPECT_EQ(d.Movimiento_Det, "Dividendo (DIVIDENDO, Nemotecnico: CAP, CUI, 7)");
  const auto i = Textos_Movimiento("MOVIMIENTO INTERBACARIO ", "INTERBANC ", "9", "", 2, "", "CUI");
  EXPECT_EQ(i.Movimiento_Det, "MOVIMIENTO INTERBACARIO (INTERBANC, , CUI, 9-2)");
  const auto n = Textos_Movimiento("PAGO", "MOVTES", "3", "NOTA", 0, "", "CUI");
  EXPECT_EQ(n.Movimiento, "PAGO (MOVTES, NOTA CUI)");
  EXPECT_EQ(n.Movimiento_Scart_Det, "PAGO (MOVTES, NOTA, 3)");
  EXPECT_EQ(Textos_Movimiento(QString(120, 'X'), "MOVTES", "3", "", 0, "", "CUI").Movimiento.size(), 99);
}

// Books drawn by seed, with writes between the days of a run (a flow added, paid, deleted, moved
// to another account or left without a bank; through the run's own connection or another one),
// the accounts' codes written with and without trailing blanks: every day's balances are those of
// a run with the same writes that keeps nothing it saw from one day to the next, and the writes
// do change the days.
class SaldoCajaAlAzar : public SaldoCaja {
 protected:
  struct TAccion {
    int iDia = 1;  // before this day of the run
    bool bOtra = false;
    QString sql;
  };
  struct TCuenta {
    const char *banco, *cuenta, *moneda;
  };
  // The one without a bank last.
  static constexpr TCuenta kCuentas[] = {{"BCO1", "CTA1", "CLP"},    {"BCO1 ", "CTA1", "CLP"}, {"BCO2", "USD1", "USD"},
                                         {"BCO2", "USD1  ", "USD"},  {"BCO3", "CTA3", "CLP"},  {"BCO5", "CTA5", "CLP"},
                                         {"BCO5  ", "CTA5 ", "CLP"}, {"", "", "CLP"}};
  static QString Dia(int d) { return d == 0 ? F(2025, 2, 28) : F(2025, 3, d); }
  // A flow; settled: paid on its day into an account with a bank (what leaves the range's scans
  // of pending and bankless flows empty).
  QString Flujo_Al_Azar(std::mt19937& g, const QString& folio, bool bLiquidado = false) {
    const int vcto = static_cast<int>(g() % 4);                   // 28 February to 3 March
    const int pago = bLiquidado ? 1 : static_cast<int>(g() % 4);  // unpaid, on its day, the day after, on 1 March
    const TCuenta& c = kCuentas[g() % (std::size(kCuentas) - (bLiquidado ? 1 : 0))];
    QString f = Flujo(folio, Dia(vcto),
                      pago == 0 ? ""
                                : Dia(pago == 1   ? vcto
                                      : pago == 2 ? vcto + 1
                                                  : 1),
                      1 + static_cast<double>(g() % 500), c.moneda, c.banco, c.cuenta);
    if (QLatin1String(c.banco).isEmpty()) f.replace("'', ''", "NULL, NULL");
    return f;
  }
  std::vector<TAccion> Acciones(std::mt19937& g, int& iFolio) {
    std::vector<TAccion> a;
    std::vector<QString> folios;
    // Half the books start with nothing pending and every flow with a bank.
    const bool bLiquidados = g() % 2 == 0;
    if (bLiquidados)
      a.push_back({0, false,
                   "DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V2'\x01UPDATE KX_TES_EGRING SET Fecha_Pago = "
                   "Fecha_Mov WHERE FOLIO_INTERNO = 'V1'"});
    for (int i = static_cast<int>(g() % 4); i > 0; --i) {
      folios.push_back(QStringLiteral("S%1").arg(++iFolio));
      a.push_back({0, false, Flujo_Al_Azar(g, folios.back(), bLiquidados)});
    }
    if (folios.empty()) folios.push_back(QStringLiteral("V1"));
    for (int dia = 1; dia <= 3; ++dia)
      for (int n = static_cast<int>(g() % 3); n > 0; --n) {
        const bool otra = g() % 2 == 0;
        const QString folio = folios[g() % folios.size()];
        const TCuenta& c = kCuentas[g() % std::size(kCuentas)];
        const QString donde = " WHERE FOLIO_INTERNO = '" + folio + "'";
        switch (g() % 5) {
          case 0:
            folios.push_back(QStringLiteral("S%1").arg(++iFolio));
            a.push_back({dia, otra, Flujo_Al_Azar(g, folios.back())});
            break;
          case 1: a.push_back({dia, otra, "DELETE FROM KX_TES_EGRING" + donde}); break;
          case 2:
            a.push_back({dia, otra,
                         "UPDATE KX_TES_EGRING SET Fecha_Pago = '" + Dia(static_cast<int>(g() % 4)) +
                             "', MONTO_MC_PAGADO = MONTO_MC_MOVIMIENTO" + donde});
            break;
          case 3:
            a.push_back({dia, otra, "UPDATE KX_TES_EGRING SET CODIGO_BANCO = NULL, CUENTA_BANCO = NULL" + donde});
            break;
          default:
            a.push_back(
                {dia, otra,
                 QStringLiteral("UPDATE KX_TES_EGRING SET CODIGO_BANCO = %1, CUENTA_BANCO = %2, MONEDA_CARTERA = '%3'")
                         .arg(QLatin1String(c.banco).isEmpty() ? "NULL" : "'" + QString(c.banco) + "'",
                              QLatin1String(c.cuenta).isEmpty() ? "NULL" : "'" + QString(c.cuenta) + "'",
                              QLatin1String(c.moneda)) +
                     donde});
        }
      }
    return a;
  }
  void Aplica(const std::vector<TAccion>& acciones, int dia) {
    for (const TAccion& a : acciones) {
      if (a.iDia != dia) continue;
      if (!a.bOtra) {
        Ejecuta(a.sql.split(QChar(1)));
        continue;
      }
      QSqlQuery q(QSqlDatabase::database(QStringLiteral("otra_copia")));
      EXPECT_TRUE(q.exec(a.sql)) << q.lastError().text().toStdString() << "\n" << a.sql.toStdString();
    }
  }
  void SetUp() override {
    SaldoCaja::SetUp();
    if (HasFatalFailure()) return;
    // An account opened only by the balance stored for the day before the range.
    Ejecuta(
        {"INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
         "Moneda) VALUES ('001', 'BCO', 'BCO5', 'CTA5', '" +
             F(2000, 1, 1) + "', 'CLP')",
         "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES "
         "('001', 'CUI', '" +
             F(2025, 2, 28) + "', 'CLP', 'BCO5', 'CTA5', 60)"});
    QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otra_copia"));
    otra.setDatabaseName(Archivo_BD());
    otra.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    ASSERT_TRUE(otra.open());
  }
  void TearDown() override {
    QSqlDatabase::database(QStringLiteral("otra_copia")).close();
    QSqlDatabase::removeDatabase(QStringLiteral("otra_copia"));
    SaldoCaja::TearDown();
  }
};

TEST_F(SaldoCajaAlAzar, EscriturasEntreDiasDejanLosSaldosDeCorridasDeUnDia) {
  int iFolio = 0, iDistintas = 0;
  for (unsigned semilla = 1; semilla <= 40; ++semilla) {
    SCOPED_TRACE("semilla " + std::to_string(semilla));
    std::mt19937 g(semilla);
    const std::vector<TAccion> acciones = Acciones(g, iFolio);
    const auto inicio = [&] {
      Ejecuta({"DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO LIKE 'S%' OR FOLIO_INTERNO IN ('V1', 'V2')",
               Flujo("V1", F(2025, 3, 1), F(2025, 3, 2), 200, "CLP", "BCO1", "CTA1"),
               Flujo("V2", F(2025, 3, 3), "", 300, "CLP", "BCO1", "CTA1")});
      Aplica(acciones, 0);
    };
    // The oracle: the same writes, a run that keeps nothing from one day to the next.
    inicio();
    int dia = 0;
    proceso.Bombea = [&] { Aplica(acciones, ++dia); };
    proceso.bSin_Arrastre = true;
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    proceso.bSin_Arrastre = false;
    const QStringList esperados{Saldos(1), Saldos(2), Saldos(3)};
    // One run of the three days, the same writes made between its days.
    inicio();
    dia = 0;
    proceso.Bombea = [&] { Aplica(acciones, ++dia); };
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    proceso.Bombea = nullptr;
    EXPECT_EQ(dia, 3);
    const QStringList obtenidos{Saldos(1), Saldos(2), Saldos(3)};
    QStringList sentencias;
    for (const TAccion& a : acciones) sentencias << QString::number(a.iDia) + (a.bOtra ? " otra: " : ": ") + a.sql;
    EXPECT_EQ(obtenidos, esperados) << sentencias.join("\n").toStdString();
    // The writes change what the days hold (against the book left as it began).
    inicio();
    ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
    iDistintas += QStringList{Saldos(1), Saldos(2), Saldos(3)} != esperados;
  }
  EXPECT_GE(iDistintas, 20);
}

}  // namespace
