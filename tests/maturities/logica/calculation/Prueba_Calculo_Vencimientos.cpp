// The maturity calculation on a generated book: selection, range, purchase date, conversion,
// abort and the error list. The coupons come from a schedule the test gives per instrument
// code, so each case shows one rule of the calculation.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "DM_Global_Var.h"
#include "Vencimientos_Prueba.h"

namespace {

class CalculoVencimientos : public TPruebaCalculo {
 protected:
  // Every column of the "VCTO" rows but the folio, by coupon.
  QString Contenido() {
    return Valor(
        "SELECT group_concat(x, ';') FROM (SELECT EMPRESA || '|' || TRANSACCION || '|' || TIPO_MOVIMIENTO || '|' || "
        "CARTERA || '|' || COALESCE(MONEDA_CARTERA, 'nulo') || '|' || FECHA_MOV || '|' || INTERESES_UM || '|' || "
        "AMORTIZACION_UM || '|' || SALDO_INSOLUTO || '|' || VALOR_NOMINAL || '|' || MONTO_UM_MOVIMIENTO || '|' || "
        "MONTO_MC_MOVIMIENTO || '|' || DIF_VENCIMIENTO_UM || '|' || DIF_VENCIMIENTO_MC || '|' || "
        "COALESCE(NEMOTECNICO, 'nulo') || '|' || COALESCE(FECHA_PAGO, 'nulo') || '|' || MONTO_UM_PAGADO || '|' || "
        "MONTO_MC_PAGADO || '|' || COALESCE(FECHA_EMISION_PAGO, 'nulo') || '|' || TRANSACCION_OMD || '|' || "
        "FOLIO_INTERNO_OMD || '|' || ITEM_OMD || '|' || NRO_CUPON || '|' || COALESCE(CODIGO_BANCO, 'nulo') || '|' "
        "|| COALESCE(CUENTA_BANCO, 'nulo') || '|' || COALESCE(MONEDA_MC_PAGADO, 'nulo') || '|' || "
        "COALESCE(ORIGEN_PAGO, 'nulo') AS x FROM KX_TES_EGRING ORDER BY NRO_CUPON)");
  }
  // The columns of KX_TES_EGRING that an index holds and a rewrite may write.
  static QStringList Indexadas() {
    return {"CARTERA",       "CODIGO_BANCO",    "CUENTA_BANCO",        "FECHA_MOV",   "FECHA_PAGO",
            "FOLIO_INTERNO", "MONTO_MC_PAGADO", "MONTO_UM_MOVIMIENTO", "NEMOTECNICO", "TIPO_MOVIMIENTO"};
  }
};

TEST_F(CalculoVencimientos, CuponesDelRangoYPosterioresALaCompra) {
  Planta({"15"});
  TTenencia_Prueba comprada_al_vencimiento{"16"};
  comprada_al_vencimiento.dOperacion = TFecha::Desde(2025, 3, 14);
  Planta(comprada_al_vencimiento);
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  // Both ends of the range; the coupon due on the purchase date is not produced.
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:3:2025-03-14:110.0:4191000.0",
                                         "15:4:2025-04-15:110.0:4202000.0", "16:4:2025-04-15:110.0:4202000.0"}));
  EXPECT_EQ(Valor("SELECT INTERESES_UM || '|' || AMORTIZACION_UM || '|' || SALDO_INSOLUTO || '|' || VALOR_NOMINAL "
                  "|| '|' || MONEDA_CARTERA || '|' || NEMOTECNICO FROM KX_TES_EGRING WHERE NRO_CUPON = 2"),
            "10.0|100.0|800.0|1000.0|CLP|BONO-A");
  EXPECT_EQ(calculo.Filas_Escritas(), 4);
  EXPECT_EQ(sValoriza_Memoria, "SI");
  EXPECT_TRUE(calculo.Errores().empty());
  EXPECT_FALSE(calculo.En_Proceso());
}

TEST_F(CalculoVencimientos, SeleccionDeTenencias) {
  calendario["DPF-1"] = {{TFecha::Desde(2025, 3, 14), 2, 100, 0}};
  calendario["DPF-2"] = {{TFecha::Desde(2025, 6, 30), 2, 100, 0}};
  Planta({"10"});  // serial, maturity 2030: selected
  TTenencia_Prueba dentro{"11", "DPF-1", "D", TFecha::Desde(2024, 1, 10), TFecha::Desde(2025, 3, 14)};
  TTenencia_Prueba fuera{"12", "DPF-2", "D", TFecha::Desde(2024, 1, 10), TFecha::Desde(2025, 6, 30)};
  TTenencia_Prueba anulada{"13"}, pacto{"14"}, comprometida{"15"}, otro_cierre{"16"};
  pacto.sTipo = "R";
  comprometida.sComprometido = "I";
  otro_cierre.sCierre = F(2024, 12, 31);
  for (const auto& t : {dentro, fuera, anulada, pacto, comprometida, otro_cierre}) Planta(t);
  Ejecuta("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'COMPRA', '13', 'I')");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(calculo.Tenencias_Leidas(), 2);
  EXPECT_EQ(cargadas, QStringList({"BONO-A", "DPF-1"}));  // by issuer, instrument, series
  EXPECT_EQ(Vencimientos().size(), 4);
  EXPECT_TRUE(Vencimientos().contains("11:1:2025-03-14:1020.0:38862000.0"));
}

TEST_F(CalculoVencimientos, PatronesLigadosComoSeEscriben) {
  TTenencia_Prueba ohiggins{"20", "O'HIGGINS1"};
  ohiggins.sEmisor = "O'H";
  calendario["O'HIGGINS1"] = calendario["BONO-A"];
  Planta(ohiggins);
  Planta({"21"});
  TParametros_Vencimientos p = Parametros();
  p.bNemotecnico = true;
  p.sNemotecnico = "O'H%";
  p.bEmisor = true;
  p.sEmisor = "O'%";
  p.bInstrumento = true;
  p.sInstrumento = "BON%";
  EXPECT_EQ(calculo.Ejecuta(p), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(cargadas, QStringList{"O'HIGGINS1"});
  EXPECT_EQ(Vencimientos().size(), 3);
}

TEST_F(CalculoVencimientos, SinCierreNoHayValorizacion) {
  Planta({"15"});
  TParametros_Vencimientos p = Parametros();
  p.dFecha_Cierre = TFecha();
  EXPECT_EQ(calculo.Verifica(p), TCampo_Vencimientos::Ninguno);
  EXPECT_EQ(calculo.Ejecuta(p), TResultado_Vencimientos::Sin_Datos);
  EXPECT_EQ(Mensajes(), QStringList{"No Existe Valorización Para Datos Ingresados"});
  EXPECT_EQ(dialogos->mensajes.size(), 0);
  EXPECT_TRUE(cargadas.isEmpty());
}

// One coupon fails its conversion; the holding's others and the next holding are written.
TEST_F(CalculoVencimientos, SinValorUFFallaUnCupon) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = '" + F(2025, 3, 14) + "'");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:4:2025-04-15:110.0:4202000.0",
                                         "16:2:2025-02-14:110.0:4180000.0", "16:4:2025-04-15:110.0:4202000.0"}));
  ASSERT_EQ(calculo.Errores().size(), 2u);
  EXPECT_EQ(Errores().front(),
            "BONO-B | Conversión de Unidad Monetaria (1) | No se registra valor de UF con fecha: 14/03/2025");
  EXPECT_EQ(calculo.Errores().front().Modulo_Error.left(38), "Conversión de Unidad Monetaria (1) : N");
}

TEST_F(CalculoVencimientos, AbortarDespuesDeLaPrimeraTenencia) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  QList<TAvance_Vencimientos> avances;
  const auto avance = [&](const TAvance_Vencimientos& a) {
    avances << a;
    return a.iTenencia == 2;
  };
  EXPECT_EQ(calculo.Ejecuta(Parametros(), avance), TResultado_Vencimientos::Abortado);
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Abortado"});
  ASSERT_EQ(avances.size(), 2);
  EXPECT_EQ(avances[0].iTotal, 2);
  EXPECT_TRUE(avances[0].bSin_Transaccion);
  EXPECT_EQ(avances[0].sMensaje, " Emisor : EMI1 -  Instrumento : BONO -  Serie : A -  Nemotecnico : BONO-A");
  EXPECT_EQ(Filas("KX_TES_EGRING", "FOLIO_INTERNO_OMD = 15"), 3);
  EXPECT_EQ(Filas("KX_TES_EGRING", "FOLIO_INTERNO_OMD = 16"), 0);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

TEST_F(CalculoVencimientos, ErroresDeLaTenencia) {
  Planta({"15"});
  Planta({"16", "SIN-TABLA", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  cupones_descriptor["BONO-A"] = 6;  // one more than the table holds
  calendario["BONO-A"][2].fInteres = 0;
  calendario["BONO-A"][2].fAmortizacion = 0;  // nothing due on 14/03
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:4:2025-04-15:110.0:4202000.0"}));
  EXPECT_EQ(Errores(), QStringList({"SIN-TABLA | Carga Tabla | Sin tabla para SIN-TABLA",
                                    "BONO-A | Cálculo Vencimientos de Tesorería | Tabla de desarrollo tiene 5 "
                                    "cupones, descriptor 6"}));
}

// A second run rewrites the rows paid as due, keeps a differing one, and commits in batches.
TEST_F(CalculoVencimientos, SegundaCorridaRespetaLasFilasConDiferencia) {
  Planta({"15"});
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0 WHERE NRO_CUPON = 3");
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Valor("SELECT group_concat(NRO_CUPON || '=' || FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING "
                  "ORDER BY NRO_CUPON)"),
            "2=4,3=2,4=5");
  EXPECT_EQ(Folio_Actual(), 6);
}

// A coupon's row rewritten by a second run is, but for its new folio, the row a first run
// writes: every column, the bank and account, the paid MC's currency and its writer included.
TEST_F(CalculoVencimientos, LaFilaReescritaQuedaComoUnaNueva) {
  Planta({"15"});
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  // Still paid as due, with other contents and blank bank and account.
  Ejecuta(
      "UPDATE KX_TES_EGRING SET CODIGO_BANCO = ' ', CUENTA_BANCO = '', MONTO_UM_MOVIMIENTO = 1, MONTO_UM_PAGADO = 1, "
      "MONTO_MC_PAGADO = 2, INTERESES_UM = 0, FECHA_EMISION_PAGO = NULL, NEMOTECNICO = 'X', MONEDA_CARTERA = NULL, "
      "CARTERA = 'OTRA', MONEDA_MC_PAGADO = 'UF', ORIGEN_PAGO = 'R'");
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING ORDER BY NRO_CUPON)"),
            "4,5,6");
  const QString reescritas = Contenido();
  EXPECT_EQ(Valor("SELECT group_concat(MONEDA_MC_PAGADO || ORIGEN_PAGO, ',') FROM KX_TES_EGRING"), "CLPV,CLPV,CLPV");
  Ejecuta("DELETE FROM KX_TES_EGRING");
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(reescritas, Contenido());
  EXPECT_EQ(Folio_Actual(), 10);
}

// A second run rewrites each row paid as due in place, writing the indexed columns only where
// their values change: the row ends as a first run writes it whatever its earlier contents, and
// the triggers on those columns show which ones the rewrite wrote.
TEST_F(CalculoVencimientos, LaReescrituraEscribeSoloLasColumnasIndexadasQueCambian) {
  const QStringList indexadas = Indexadas();
  struct Caso {
    const char* nombre;
    QString cambio;        // what the rows hold before the second run (still paid as due)
    QStringList escritas;  // the indexed columns the second run writes
  };
  const Caso casos[] = {
      {"sin cambios: solo el folio", "", {"FOLIO_INTERNO"}},
      {"otros montos: el folio, el monto y el monto pagado en la moneda",
       "MONTO_UM_MOVIMIENTO = 1, MONTO_UM_PAGADO = 1, MONTO_MC_MOVIMIENTO = 2, MONTO_MC_PAGADO = 2",
       {"FOLIO_INTERNO", "MONTO_MC_PAGADO", "MONTO_UM_MOVIMIENTO"}},
      {"otro monto pagado en la moneda: el folio y ese monto",
       "MONTO_MC_PAGADO = 2",
       {"FOLIO_INTERNO", "MONTO_MC_PAGADO"}},
      {"columnas sin índice distintas: solo el folio",
       "MONEDA_CARTERA = NULL, FECHA_EMISION_PAGO = NULL, INTERESES_UM = 0, SALDO_INSOLUTO = 1, VALOR_NOMINAL = 2",
       {"FOLIO_INTERNO"}},
      {"nemotécnico nulo: el folio y el nemotécnico", "NEMOTECNICO = NULL", {"FOLIO_INTERNO", "NEMOTECNICO"}},
      {"otro nemotécnico: el folio y el nemotécnico", "NEMOTECNICO = 'X'", {"FOLIO_INTERNO", "NEMOTECNICO"}},
      {"otra cartera: el folio y la cartera", "CARTERA = 'OTRA'", {"CARTERA", "FOLIO_INTERNO"}},
      {"otro tipo de movimiento: el folio y el tipo", "TIPO_MOVIMIENTO = 'E'", {"FOLIO_INTERNO", "TIPO_MOVIMIENTO"}},
      {"fecha movida, pagada al vencimiento: el folio y las dos fechas",
       "FECHA_MOV = '2024-12-02 00:00:00.000', FECHA_PAGO = '2024-12-02 00:00:00.000'",
       {"FECHA_MOV", "FECHA_PAGO", "FOLIO_INTERNO"}},
      {"banco en blanco: el folio, el banco y la cuenta",
       "CODIGO_BANCO = ' '",
       {"CODIGO_BANCO", "CUENTA_BANCO", "FOLIO_INTERNO"}},
      {"cuenta vacía: el folio, el banco y la cuenta",
       "CUENTA_BANCO = ''",
       {"CODIGO_BANCO", "CUENTA_BANCO", "FOLIO_INTERNO"}},
      {"cartera y monto distintos: el folio, la cartera y el monto",
       "CARTERA = 'OTRA', MONTO_UM_MOVIMIENTO = 1, MONTO_UM_PAGADO = 1",
       {"CARTERA", "FOLIO_INTERNO", "MONTO_UM_MOVIMIENTO"}},
      // Read as the same dates, but not the stored text the calculation writes.
      {"fechas guardadas sin hora: la fila entera",
       "FECHA_MOV = substr(FECHA_MOV, 1, 10), FECHA_PAGO = substr(FECHA_PAGO, 1, 10)", indexadas},
  };
  Planta({"15"});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta({"DROP TABLE IF EXISTS PRUEBA_ESCRITAS", "DELETE FROM KX_TES_EGRING",
             "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1"});
    for (const QString& col : indexadas) Ejecuta("DROP TRIGGER IF EXISTS escribe_" + col);
    ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
    const QString nueva = Contenido();
    if (!c.cambio.isEmpty()) Ejecuta("UPDATE KX_TES_EGRING SET " + c.cambio);
    Ejecuta("CREATE TABLE PRUEBA_ESCRITAS (COLUMNA TEXT)");
    for (const QString& col : indexadas)
      Ejecuta("CREATE TRIGGER escribe_" + col + " AFTER UPDATE OF " + col +
              " ON KX_TES_EGRING BEGIN INSERT INTO PRUEBA_ESCRITAS VALUES ('" + col + "'); END");
    ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
    EXPECT_EQ(Contenido(), nueva);
    EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING ORDER BY NRO_CUPON)"),
              "4,5,6");
    EXPECT_EQ(Valor("SELECT group_concat(COLUMNA, ',') FROM (SELECT DISTINCT COLUMNA FROM PRUEBA_ESCRITAS ORDER BY "
                    "COLUMNA)"),
              c.escritas.join(','));
    EXPECT_TRUE(calculo.Errores().empty());
  }
}

// Seeded books before a second run: each coupon's row holds any mix of other contents (a moved
// date, other amounts, portfolio, instrument or type, blank bank or account, unindexed columns),
// and another copy may write a coupon's portfolio after the run read it and before it rewrites
// it. After the run every row holds what a first run writes; each rewrite wrote the folio and the
// indexed columns that differed, or, where the copy's write falsified what the run read, the
// whole row.
TEST_F(CalculoVencimientos, ReescriturasAlAzarConOtraCopiaDejanLaFilaDeUnaPrimeraCorrida) {
  struct Cambio {
    const char* sql;  // still paid as due
    QStringList columnas;
  };
  const Cambio cambios[] = {
      {"CARTERA = 'OTRA'", {"CARTERA"}},
      {"TIPO_MOVIMIENTO = 'E'", {"TIPO_MOVIMIENTO"}},
      {"NEMOTECNICO = NULL", {"NEMOTECNICO"}},
      {"MONTO_UM_MOVIMIENTO = 1, MONTO_UM_PAGADO = 1", {"MONTO_UM_MOVIMIENTO"}},
      {"MONTO_MC_PAGADO = 2", {"MONTO_MC_PAGADO"}},
      {"FECHA_MOV = '2024-12-02 00:00:00.000', FECHA_PAGO = '2024-12-02 00:00:00.000'", {"FECHA_MOV", "FECHA_PAGO"}},
      {"CODIGO_BANCO = ' '", {"CODIGO_BANCO", "CUENTA_BANCO"}},
      {"CUENTA_BANCO = ''", {"CODIGO_BANCO", "CUENTA_BANCO"}},
      {"INTERESES_UM = 0, MONEDA_CARTERA = NULL, VALOR_NOMINAL = 2", {}},
  };
  const QStringList indexadas = Indexadas();
  const int cupones[] = {2, 3, 4};
  Planta({"15"});
  for (unsigned semilla = 1; semilla <= 40; ++semilla) {
    SCOPED_TRACE("semilla " + std::to_string(semilla));
    std::mt19937 azar(semilla);
    Ejecuta({"DROP TABLE IF EXISTS PRUEBA_ESCRITAS_CUPON", "DROP TRIGGER IF EXISTS otra_copia",
             "DELETE FROM KX_TES_EGRING", "UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1"});
    for (const QString& col : indexadas) Ejecuta("DROP TRIGGER IF EXISTS escribe_cupon_" + col);
    ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
    const QString nueva = Contenido();
    std::map<int, std::set<QString>> esperadas;
    for (const int cupon : cupones) {
      esperadas[cupon] = {"FOLIO_INTERNO"};
      for (const Cambio& c : cambios) {
        if (azar() % 3 != 0) continue;
        Ejecuta(QStringLiteral("UPDATE KX_TES_EGRING SET %1 WHERE NRO_CUPON = %2").arg(c.sql).arg(cupon));
        esperadas[cupon].insert(c.columnas.cbegin(), c.columnas.cend());
      }
    }
    // The other copy writes the next coupon when the run rewrites one: the run's form asks the
    // row for the portfolio it read unless it writes it anyway.
    if (azar() % 2 == 0) {
      const int victima = cupones[1 + azar() % 2];
      Ejecuta(QStringLiteral("CREATE TRIGGER otra_copia AFTER UPDATE OF FOLIO_INTERNO ON KX_TES_EGRING WHEN "
                             "NEW.NRO_CUPON = %1 BEGIN UPDATE KX_TES_EGRING SET CARTERA = 'COPIA' WHERE NRO_CUPON = "
                             "%2; END")
                  .arg(victima - 1)
                  .arg(victima));
      if (!esperadas[victima].count("CARTERA")) esperadas[victima] = {indexadas.cbegin(), indexadas.cend()};
    }
    Ejecuta("CREATE TABLE PRUEBA_ESCRITAS_CUPON (COLUMNA TEXT, NRO_CUPON INTEGER)");
    // Only the run's writes: each gives the row a new folio, the copy's does not.
    for (const QString& col : indexadas)
      Ejecuta("CREATE TRIGGER escribe_cupon_" + col + " AFTER UPDATE OF " + col +
              " ON KX_TES_EGRING WHEN NEW.FOLIO_INTERNO IS NOT OLD.FOLIO_INTERNO BEGIN INSERT INTO "
              "PRUEBA_ESCRITAS_CUPON VALUES ('" +
              col + "', NEW.NRO_CUPON); END");
    ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
    EXPECT_EQ(Contenido(), nueva);
    EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING ORDER BY NRO_CUPON)"),
              "4,5,6");
    for (const int cupon : cupones) {
      QStringList esperada(esperadas[cupon].cbegin(), esperadas[cupon].cend());
      esperada.sort();
      EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(COLUMNA, ',') FROM (SELECT DISTINCT COLUMNA FROM "
                                     "PRUEBA_ESCRITAS_CUPON WHERE NRO_CUPON = %1 ORDER BY COLUMNA)")
                          .arg(cupon)),
                esperada.join(','))
          << "cupón " << cupon;
    }
    EXPECT_TRUE(calculo.Errores().empty());
  }
}

// A coupon whose insert fails gives its folio back: the next row takes it and the counter ends
// right after the last folio written.
TEST_F(CalculoVencimientos, InsercionRechazadaDevuelveElFolio) {
  Planta({"15"});
  Ejecuta(
      "CREATE TRIGGER rechaza BEFORE INSERT ON KX_TES_EGRING WHEN NEW.NRO_CUPON = 3 "
      "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Valor("SELECT group_concat(NRO_CUPON || '=' || FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING "
                  "ORDER BY NRO_CUPON)"),
            "2=1,4=2");
  EXPECT_EQ(Folio_Actual(), 3);
  ASSERT_EQ(calculo.Errores().size(), 1u);
  EXPECT_EQ(calculo.Errores().front().Error,
            "ERROR AL INSERTAR FOLIO :2 MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )");
}

// The same for a row rewritten in place: the refused coupon keeps its earlier row and folio.
TEST_F(CalculoVencimientos, ReescrituraRechazadaDejaLaFilaYDevuelveElFolio) {
  Planta({"15"});
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  Ejecuta(
      "CREATE TRIGGER rechaza BEFORE UPDATE ON KX_TES_EGRING WHEN NEW.NRO_CUPON = 3 "
      "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  Mensajes();
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Valor("SELECT group_concat(NRO_CUPON || '=' || FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING "
                  "ORDER BY NRO_CUPON)"),
            "2=4,3=2,4=5");
  EXPECT_EQ(Folio_Actual(), 6);
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[0].contains("rechazado")) << m[0].toStdString();
  EXPECT_EQ(Errores(), QStringList{"BONO-A | Registro Caja : | ERROR AL INSERTAR FOLIO :5 MOVIMIENTO :I TABLA "
                                   "KX_TES_EGRING( Mov.Caja )"});
}

// A counter whose range cannot hold a whole block still gives its last folios one by one; past
// its range the coupons fail with the folio message, the folio row naming the counter's own
// refusal (no box inside the run's transaction), and the counter stays at its limit.
TEST_F(CalculoVencimientos, RangoDeFoliosCorto) {
  Ejecuta("UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = 4");
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Valor("SELECT group_concat(CAST(FOLIO_INTERNO_OMD AS INT) || ':' || NRO_CUPON || '=' || FOLIO_INTERNO, "
                  "',') FROM (SELECT * FROM KX_TES_EGRING ORDER BY FOLIO_INTERNO_OMD, NRO_CUPON)"),
            "15:2=1,15:3=2,15:4=3,16:2=4");
  EXPECT_EQ(Folio_Actual(), 5);
  EXPECT_EQ(calculo.Filas_Escritas(), 4);
  const QString sin_folio = "No existe definición para folio de Vencimientos (VCTO). Para empresa: 001.";
  const QString rango =
      "No se encontró definición vigente para folio Para: 001 - VCTO - I -   Folio supero rango definido Avise al "
      "administrador del sistema";
  EXPECT_EQ(Errores(), QStringList({"BONO-B | Registro Caja : | " + sin_folio, "BONO-B |  Foliación  | " + rango,
                                    "BONO-B | Registro Caja : | " + sin_folio, "BONO-B |  Foliación  | " + rango}));
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
}

// A failure that makes the database drop the run's transaction leaves nothing written, and no
// later statement runs outside the transaction.
TEST_F(CalculoVencimientos, TransaccionPerdidaNoDejaFilas) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  Ejecuta(
      "CREATE TRIGGER deshace BEFORE INSERT ON KX_TES_EGRING WHEN NEW.FOLIO_INTERNO_OMD = 16 "
      "BEGIN SELECT RAISE(ROLLBACK, 'deshecha'); END");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Error);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  EXPECT_EQ(Folio_Actual(), 1);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_FALSE(calculo.En_Proceso());
}

// A coupon whose due date moved keeps what was recorded of its payment, rewritten in place: a
// partial payment is not turned into a full one and keeps its currency and writer (a
// remittance's); an unpaid one stays unpaid, with no currency nor writer whatever the row held;
// the new coupon is paid as due in the flow's MC currency by the calculation.
TEST_F(CalculoVencimientos, FechaMovidaConservaElPagoParcial) {
  Planta({"15"});
  Planta_Fila("7", F(2025, 3, 10), F(2025, 3, 12), 50, 40, 3);
  Planta_Fila("8", F(2025, 4, 10), "", 50, 0, 4);
  Ejecuta({"UPDATE KX_TES_EGRING SET MONEDA_MC_PAGADO = 'CLP', ORIGEN_PAGO = 'R' WHERE FOLIO_INTERNO = '7'",
           "UPDATE KX_TES_EGRING SET MONEDA_MC_PAGADO = 'UF', ORIGEN_PAGO = 'P' WHERE FOLIO_INTERNO = '8'"});
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Filas_Clave(), QStringList({"1|2025-02-14|2025-02-14|110.0|4180000.0|110.0|4180000.0|",
                                        "2|2025-03-14|2025-03-12|110.0|4191000.0|40.0|40.0|",
                                        "3|2025-04-15|NULL|110.0|4202000.0|0.0|0.0|"}));
  EXPECT_EQ(Valor("SELECT group_concat(x, ',') FROM (SELECT COALESCE(MONEDA_MC_PAGADO, 'nulo') || ':' || "
                  "COALESCE(ORIGEN_PAGO, 'nulo') AS x FROM KX_TES_EGRING ORDER BY NRO_CUPON)"),
            "CLP:V,CLP:R,nulo:nulo");
  EXPECT_TRUE(calculo.Errores().empty());
}

// One descriptor version per serial holding: the one in force at the closing date, else the
// latest of a series registered after it.
TEST_F(CalculoVencimientos, VersionDelDescriptorPorTenencia) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  Ejecuta({"UPDATE KX_FIN_DESCRIPTOR SET FECHA_VIG = '" + F(2025, 6, 1) + "' WHERE CODIGO_EMISOR = 'EMI2'",
           "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
           "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR) VALUES ('EMI2', 'BONO', 'A', '" +
               F(2025, 9, 1) + "', 7, 'UF', 'F', 'TPAR')",
           "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, "
           "UNIDAD_MON, TIPO_NOMINALES, TASA_VALOR_PAR) VALUES ('EMI1', 'BONO', 'A', '" +
               F(2025, 2, 1) + "', 6, 'UF', 'F', 'TPAR')"});
  QStringList tasas;
  const TCarga_Cupones carga = calculo.Carga_Cupones;
  calculo.Carga_Cupones = [&](const TTenencia& t, TFecha c, TFecha d, TReg_descriptor& r, TArray_Mem_Desarr& a, int& u,
                              QString& ti, QString& m) {
    tasas << t.Nemotecnico + "=" + QString::number(t.Tasa_Emision);
    return carga(t, c, d, r, a, u, ti, m);
  };
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(tasas, QStringList({"BONO-A=5", "BONO-B=7"}));
  EXPECT_EQ(Vencimientos().size(), 6);
}

TEST_F(CalculoVencimientos, BaseDeConversionCeroEsErrorDeLaTenencia) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  bases["BONO-B"] = 0.4;  // rounds to 0
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Filas("KX_TES_EGRING", "FOLIO_INTERNO_OMD = 16"), 0);
  EXPECT_EQ(Filas("KX_TES_EGRING", "FOLIO_INTERNO_OMD = 15"), 3);
  EXPECT_EQ(Errores(), QStringList{"BONO-B | Valuación | Base Conversión de Instrumento no puede ser igual a cero"});
}

// The database drops the run's transaction: the run ends there with one box that gives the
// cause, the batches committed before stay, and every coupon the rollback undid is listed.
TEST_F(CalculoVencimientos, TransaccionPerdidaTerminaLaCorridaConUnaCaja) {
  const char* nemos[] = {"BONO-A", "BONO-B", "BONO-C", "BONO-D", "BONO-E"};
  for (int i = 0; i < 5; ++i) {
    const QString n = QString::fromLatin1(nemos[i]);
    Planta({QString::number(15 + i), n, "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N",
            "EMI" + QString::number(i + 1)});
    calendario[n] = calendario["BONO-A"];
  }
  // Holdings 15 and 16 are one batch; 17 is written in the next and undone with it.
  calculo.iFilas_Por_Confirmacion = 4;
  Ejecuta(
      "CREATE TRIGGER lleno BEFORE INSERT ON KX_TES_EGRING WHEN NEW.FOLIO_INTERNO_OMD = 18 "
      "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Error);
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 1) << m.join(" / ").toStdString();
  EXPECT_TRUE(m[0].contains("database or disk is full")) << m[0].toStdString();
  EXPECT_EQ(Valor("SELECT group_concat(x, ',') FROM (SELECT CAST(FOLIO_INTERNO_OMD AS INT) || ':' || NRO_CUPON || "
                  "'=' || FOLIO_INTERNO AS x FROM KX_TES_EGRING ORDER BY FOLIO_INTERNO_OMD, NRO_CUPON)"),
            "15:2=1,15:3=2,15:4=3,16:2=4,16:3=5,16:4=6");
  EXPECT_EQ(Folio_Actual(), 7);
  const QString e = " | Registro Caja : | ERROR AL INSERTAR FOLIO :";
  const QString t = " MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )";
  EXPECT_EQ(Errores(), QStringList({"BONO-D" + e + "10" + t, "BONO-C" + e + "9" + t, "BONO-C" + e + "8" + t,
                                    "BONO-C" + e + "7" + t}));
  EXPECT_EQ(cargadas, QStringList({"BONO-A", "BONO-B", "BONO-C", "BONO-D"}));
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_FALSE(calculo.En_Proceso());
  // The next run is a sound one.
  Ejecuta("DROP TRIGGER lleno");
  cargadas.clear();
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Vencimientos().size(), 15);
  EXPECT_TRUE(calculo.Errores().empty());
}

// A batch's COMMIT that the database refuses (a deferred foreign key broken by a coupon of the
// second batch): one box that says the run was not confirmed, the database's cause as its
// detail; the first batch stays and the second is listed as undone.
TEST_F(CalculoVencimientos, ConfirmacionRechazadaMuestraLaCausaComoDetalle) {
  const char* nemos[] = {"BONO-A", "BONO-B", "BONO-C", "BONO-D"};
  for (int i = 0; i < 4; ++i) {
    const QString n = QString::fromLatin1(nemos[i]);
    Planta({QString::number(15 + i), n, "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N",
            "EMI" + QString::number(i + 1)});
    calendario[n] = calendario["BONO-A"];
  }
  calculo.iFilas_Por_Confirmacion = 4;  // 15 and 16, then 17 and 18
  Ejecuta({"PRAGMA foreign_keys = ON", "CREATE TABLE PRUEBA_PADRE (ID INT PRIMARY KEY)",
           "CREATE TABLE PRUEBA_HIJO (ID INT REFERENCES PRUEBA_PADRE (ID) DEFERRABLE INITIALLY DEFERRED)",
           "CREATE TRIGGER huerfano AFTER INSERT ON KX_TES_EGRING WHEN NEW.FOLIO_INTERNO_OMD = 17 "
           "BEGIN INSERT INTO PRUEBA_HIJO VALUES (99); END"});
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Error);
  ASSERT_EQ(dialogos->mensajes.size(), 1) << Mensajes().join(" / ").toStdString();
  const TMensaje caja = dialogos->mensajes.front();
  EXPECT_EQ(caja.texto, "No se pudo confirmar el cálculo de vencimientos");
  EXPECT_TRUE(caja.detalle.contains("FOREIGN KEY constraint failed")) << caja.detalle.toStdString();
  EXPECT_EQ(caja.tipo, TTipoDialogo::Error);
  EXPECT_EQ(Valor("SELECT group_concat(x, ',') FROM (SELECT DISTINCT CAST(FOLIO_INTERNO_OMD AS INT) AS x "
                  "FROM KX_TES_EGRING ORDER BY 1)"),
            "15,16");
  EXPECT_EQ(Errores().size(), 6);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_FALSE(calculo.En_Proceso());
  Ejecuta("PRAGMA foreign_keys = OFF");
}

// A database error in the preload ends the run with its box; the screen's state is idle again.
TEST_F(CalculoVencimientos, ErrorDeLaPrecargaTerminaLaCorrida) {
  Planta({"15"});
  Ejecuta("DROP TABLE KX_SYS_FERIADOS");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Error);
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].contains("KX_SYS_FERIADOS")) << m[0].toStdString();
  EXPECT_FALSE(calculo.En_Proceso());
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
}

// A run that selects nothing leaves no error of an earlier run in its list.
TEST_F(CalculoVencimientos, SinTenenciasLaListaDeErroresQuedaVacia) {
  Planta({"16", "SIN-TABLA"});
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  ASSERT_EQ(calculo.Errores().size(), 1u);
  TParametros_Vencimientos p = Parametros();
  p.dFecha_Cierre = TFecha::Desde(2024, 12, 31);
  EXPECT_EQ(calculo.Ejecuta(p), TResultado_Vencimientos::Sin_Datos);
  EXPECT_TRUE(calculo.Errores().empty());
}

TEST_F(CalculoVencimientos, VerificacionesEnOrden) {
  const TFecha d = TFecha::Desde(2025, 2, 14);
  struct Caso {
    QString cartera;
    TFecha cierre, desde, hasta;
    TCampo_Vencimientos campo;
    QString mensaje, caption;
  };
  const QString c = TCalculo_Vencimientos::kCaption;
  const Caso casos[] = {
      {"  ", d, d, d, TCampo_Vencimientos::Cartera, "Debe Ingresar Cartera", c},
      {"CUI", d.Suma_Dias(1), d, d, TCampo_Vencimientos::Fecha_Desde,
       "Fecha de Pago Inicial no puede ser Menor a Fecha de Cierre", c},
      {"CUI", {}, {}, d, TCampo_Vencimientos::Fecha_Desde, "Debe Ingresar Fecha de Pago Inicial", c},
      {"CUI", d, d, {}, TCampo_Vencimientos::Fecha_Hasta, "Debe Ingresar Fecha de Pago Final", "Selección"},
      {"CUI", d, d, d.Suma_Dias(-1), TCampo_Vencimientos::Fecha_Desde,
       "Fecha de Pago Final no puede ser Menor a Fecha de Pago Inicial", c},
      {"CUI", d, d, d, TCampo_Vencimientos::Ninguno, "", ""},
  };
  for (const Caso& k : casos) {
    dialogos->mensajes.clear();
    TParametros_Vencimientos p;
    p.sCartera = k.cartera;
    p.dFecha_Cierre = k.cierre;
    p.dFecha_Desde = k.desde;
    p.dFecha_Hasta = k.hasta;
    EXPECT_EQ(calculo.Verifica(p), k.campo) << k.mensaje.toStdString();
    if (k.mensaje.isEmpty()) {
      EXPECT_TRUE(dialogos->mensajes.isEmpty());
    } else {
      ASSERT_EQ(dialogos->mensajes.size(), 1);
      EXPECT_EQ(dialogos->Ultimo().texto, k.mensaje);
      EXPECT_EQ(dialogos->Ultimo().titulo, k.caption);
    }
  }
}

}  // namespace
