// The maturity-folio renumbering on a small fixture: three maturity rows of company 001 due
// out of folio order, one of them paid and settled, beside rows it must not touch.
#include <gtest/gtest.h>

#include "Actualiza_Folios_Vctos.h"
#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Egring.h"

namespace {

class ActualizaFoliosVctos : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    sempresa_usuario = "001";
    Ejecuta({
        "INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, "
        "Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'VCTO', 'I', ' ', "
        "'2000-01-01 00:00:00.000', NULL, 40, NULL)",
        // Folios 1..3 due 3/1/2 March: the new numbers overlap the old ones.
        Fila("001", "VCTO", "1", "2025-03-03"),
        Fila("001", "VCTO", "2", "2025-03-01", "'2025-03-01 00:00:00.000', 95, 3610000, 'BCO1', 'CTA1'"),
        Fila("001", "VCTO", "3", "2025-03-02"),
        // Another company's maturity and a movement of the company keep their folios.
        Fila("002", "VCTO", "1", "2025-01-01"),
        Fila("001", "MOVTES", "7", "2025-01-01"),
        // Settlement 5 names folio 2 (the paid row, due first) and 7 (no such maturity row).
        "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
        "FOLIO_INTERNO_EGRING) VALUES ('001', 'CUI', 'LIQTES', '5', 'VCTO', '2'), "
        "('001', 'CUI', 'LIQTES', '5', 'VCTO', '3'), ('001', 'CUI', 'LIQTES', '6', 'VCTO', '7'), "
        "('002', 'CUI', 'LIQTES', '5', 'VCTO', '1')",
    });
  }
  // A row of KX_TES_EGRING; pago gives payment date, paid UM, paid MC, bank and account.
  static QString Fila(const QString& empresa, const QString& transaccion, const QString& folio, const QString& vcto,
                      const QString& pago = "NULL, 0, 0, NULL, NULL") {
    return "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
           "TRANSACCION_OMD, Fecha_Mov, MONTO_UM_MOVIMIENTO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
           "MONTO_MC_MOVIMIENTO, NEMOTECNICO, Fecha_Pago, MONTO_UM_PAGADO, MONTO_MC_PAGADO, CODIGO_BANCO, "
           "CUENTA_BANCO) VALUES ('" +
           empresa + "', '" + transaccion + "', 501, 1, " + folio + ", 'COMPRA', '" + vcto + " 00:00:00.000', 100, '" +
           folio + "', 'I', 'CUI', 3800000, 'BONO" + folio + "', " + pago + ")";
  }
  // folio|coupon|payment date|paid UM|bank of every row of the company and transaction, by folio.
  QString Filas(const QString& empresa = "001", const QString& transaccion = "VCTO") {
    return Valor(
        "SELECT group_concat(x, ' ; ') FROM (SELECT FOLIO_INTERNO || '|' || NRO_CUPON || '|' || "
        "COALESCE(substr(Fecha_Pago, 1, 10), '-') || '|' || MONTO_UM_PAGADO || '|' || "
        "COALESCE(CODIGO_BANCO, '-') AS x FROM KX_TES_EGRING WHERE Empresa = '" +
        empresa + "' AND Transaccion = '" + transaccion + "' ORDER BY CAST(FOLIO_INTERNO AS INT))");
  }
  QString Ligas() {
    return Valor(
        "SELECT group_concat(x, ' ; ') FROM (SELECT EMPRESA || '/' || FOLIO_INTERNO || ':' || FOLIO_INTERNO_EGRING AS "
        "x "
        "FROM KX_TES_EGRING_LIQUIDACION ORDER BY EMPRESA, FOLIO_INTERNO, FOLIO_INTERNO_EGRING)");
  }
  QString Contador() {
    return Valor(
        "SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Identidad = '001' AND "
        "Codigo_Transaccion = 'VCTO'");
  }
  // Everything the run may change, to compare before and after a failed or cancelled run.
  QString Estado() { return Filas() + " # " + Ligas() + " # " + Contador(); }

  TActualiza_Folios_Vctos refoliacion;
};

TEST_F(ActualizaFoliosVctos, FoliosPorFechaContadorYLigas) {
  QList<QPair<int, int>> progreso;
  refoliacion.Progreso = [&](int n, int m) { progreso << qMakePair(n, m); };
  dialogos->respuestas = {mrOk};
  EXPECT_EQ(refoliacion.Procesar(), TResultado_Refoliacion::Actualizado);
  // Due 1, 2, 3 March take folios 1, 2, 3; the paid row keeps its payment and bank.
  EXPECT_EQ(Filas(), "1|2|2025-03-01|95.0|BCO1 ; 2|3|-|0.0|- ; 3|1|-|0.0|-");
  EXPECT_EQ(Contador(), "4");
  // The links follow their rows in one pass (2 -> 1, 3 -> 2); the one to no row (7, which the
  // counter will give again) leaves the folio space; the other company's stays.
  EXPECT_EQ(Ligas(), "001/5:1 ; 001/5:2 ; 001/6:#7 ; 002/5:1");
  EXPECT_EQ(Filas("002"), "1|1|-|0.0|-");
  EXPECT_EQ(Filas("001", "MOVTES"), "7|7|-|0.0|-");
  // m is shown with the question, before the transaction.
  EXPECT_EQ(progreso, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Textos(), QStringList{"Listo para Actualizar ...."});
  EXPECT_EQ(dialogos->Ultimo().titulo, "Actualización");
  // Every column but the folio is copied as it was.
  EXPECT_EQ(Valor("SELECT NEMOTECNICO || '|' || MONTO_MC_PAGADO || '|' || CUENTA_BANCO || '|' || Fecha_Mov "
                  "FROM KX_TES_EGRING WHERE Empresa = '001' AND Transaccion = 'VCTO' AND FOLIO_INTERNO = '1'"),
            "BONO2|3610000.0|CTA1|2025-03-01 00:00:00.000");
}

TEST_F(ActualizaFoliosVctos, CancelarOFallarDejaTodoComoEstaba) {
  struct Caso {
    const char* nombre;
    QStringList antes;
    QStringList mensajes;
  };
  const Caso casos[] = {
      // "Listo para Actualizar ...." answers Cancelar by default.
      {"cancelado", {}, {"Listo para Actualizar ...."}},
      {"traspaso fallido",
       {"CREATE TRIGGER falla BEFORE INSERT ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, 'falla'); END"},
       {"Listo para Actualizar ....", "*", "ERROR No pudo traspasar datos a Tabla KX_TES_EGRING"}},
      {"copia fallida",
       {"CREATE TRIGGER falla BEFORE INSERT ON KX_TES_EGRING_VORTAN WHEN NEW.FOLIO_INTERNO = '3' "
        "BEGIN SELECT RAISE(ABORT, 'falla'); END"},
       {"Listo para Actualizar ....", "*", "ERROR al Insertar Folio en Copia de Tabla KX_TES_EGRING"}},
      // Two folios left in the range: the third row is refused by the counter's own box.
      {"rango corto",
       {"UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = 2"},
       {"Listo para Actualizar ....", "*", "ERROR No existe definición para folio de Vencimientos (VCTO)"}},
  };
  for (const Caso& c : casos) {
    Ejecuta(c.antes);
    const QString antes = Estado();
    dialogos->mensajes.clear();
    dialogos->respuestas = QString(c.nombre) == "cancelado" ? QList<int>{} : QList<int>{mrOk};
    EXPECT_NE(refoliacion.Procesar(), TResultado_Refoliacion::Actualizado) << c.nombre;
    EXPECT_EQ(Estado(), antes) << c.nombre;
    const QStringList textos = dialogos->Textos();
    ASSERT_EQ(textos.size(), c.mensajes.size()) << c.nombre << textos.join(" / ").toStdString();
    for (int i = 0; i < textos.size(); ++i) {
      if (c.mensajes[i] != "*") {
        EXPECT_EQ(textos[i], c.mensajes[i]) << c.nombre;
      }
    }
    Ejecuta({"DROP TRIGGER IF EXISTS falla", "UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = NULL"});
  }
}

TEST_F(ActualizaFoliosVctos, SinFilasSoloReiniciaElContador) {
  Ejecuta("DELETE FROM KX_TES_EGRING WHERE Empresa = '001' AND Transaccion = 'VCTO'");
  dialogos->respuestas = {mrOk};
  EXPECT_EQ(refoliacion.Procesar(), TResultado_Refoliacion::Actualizado);
  EXPECT_EQ(refoliacion.Total(), 0);
  EXPECT_EQ(Contador(), "1");
  EXPECT_EQ(Ligas(), "001/5:#2 ; 001/5:#3 ; 001/6:#7 ; 002/5:1");
}

TEST_F(ActualizaFoliosVctos, MismaFechaFoliosSeguidos) {
  Ejecuta({"UPDATE KX_TES_EGRING SET Fecha_Mov = '2025-03-05 00:00:00.000' WHERE Empresa = '001'",
           "DELETE FROM KX_SYS_FOLIOS_DET"});
  // No counter: the first row finds no folio and nothing changes.
  const QString antes = Estado();
  dialogos->respuestas = {mrOk};
  EXPECT_EQ(refoliacion.Procesar(), TResultado_Refoliacion::Fallido);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(dialogos->Textos().back(), "ERROR No existe definición para folio de Vencimientos (VCTO)");
  Ejecuta(
      "INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, "
      "Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'VCTO', 'I', ' ', "
      "'2000-01-01 00:00:00.000', NULL, 9, NULL)");
  dialogos->respuestas = {mrOk};
  EXPECT_EQ(refoliacion.Procesar(), TResultado_Refoliacion::Actualizado);
  EXPECT_EQ(Valor("SELECT group_concat(FOLIO_INTERNO, ',') FROM (SELECT FOLIO_INTERNO FROM KX_TES_EGRING "
                  "WHERE Empresa = '001' AND Transaccion = 'VCTO' ORDER BY FOLIO_INTERNO)"),
            "1,2,3");
  EXPECT_EQ(Contador(), "4");
}

// A live link whose row is gone must not land on a renumbered unpaid flow: folios 11 and 12
// become 2 and 1, and settlement 9 still names folio 1 of a row deleted since.
TEST_F(ActualizaFoliosVctos, UnaLigaSinFlujoNoLiquidaOtroFlujo) {
  Ejecuta({"DELETE FROM KX_TES_EGRING WHERE Empresa = '001' AND Transaccion = 'VCTO'",
           "DELETE FROM KX_TES_EGRING_LIQUIDACION", Fila("001", "VCTO", "11", "2025-03-02"),
           Fila("001", "VCTO", "12", "2025-03-01"),
           "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
           "FOLIO_INTERNO_EGRING, TIPO_MOVIMIENTO) VALUES ('001', 'CUI', 'LIQTES', '9', 'VCTO', '1', 'I')"});
  const QString liquidados = "SELECT COUNT(*) FROM KX_TES_EGRING WHERE Empresa = '001' AND Transaccion = 'VCTO' AND " +
                             Condicion_Liga_Vigente("KX_TES_EGRING");
  ASSERT_EQ(Valor(liquidados), "0");
  for (int corrida = 1; corrida <= 2; ++corrida) {
    SCOPED_TRACE(corrida);
    dialogos->respuestas = {mrOk};
    EXPECT_EQ(refoliacion.Procesar(), TResultado_Refoliacion::Actualizado);
    EXPECT_EQ(Filas(), "1|12|-|0.0|- ; 2|11|-|0.0|-");
    EXPECT_EQ(Valor(liquidados), "0");
    // Marked once; a second run leaves the mark as it is.
    EXPECT_EQ(Ligas(), "001/9:#1");
  }
}

// The question waits outside any transaction; the rows are read again inside it, so a row
// written while the user read the box is renumbered too.
TEST_F(ActualizaFoliosVctos, PreguntaAntesDeLaTransaccionYReleeLasFilas) {
  bool en_transaccion = true;
  refoliacion.Progreso = [&](int n, int m) {
    if (n == 0 && m == 3) {
      en_transaccion = dmBaseDatos->En_Transaccion();
      Ejecuta(Fila("001", "VCTO", "9", "2025-02-01"));
    }
  };
  dialogos->respuestas = {mrOk};
  EXPECT_EQ(refoliacion.Procesar(), TResultado_Refoliacion::Actualizado);
  EXPECT_FALSE(en_transaccion);
  EXPECT_EQ(dialogos->Textos(), QStringList{"Listo para Actualizar ...."});
  EXPECT_EQ(refoliacion.Total(), 4);
  EXPECT_EQ(Filas(), "1|9|-|0.0|- ; 2|2|2025-03-01|95.0|BCO1 ; 3|3|-|0.0|- ; 4|1|-|0.0|-");
  EXPECT_EQ(Contador(), "5");
}

}  // namespace

namespace {
// The rows are read under every engine's lock until the commit: SQL Server's table hint, Oracle's
// lock of the rows read (after the ORDER BY), SQLite's write transaction.
TEST(SentenciaRefoliacion, ElBloqueoDeCadaMotor) {
  const QString oracle = Sentencia_Vencimientos_Refoliacion(Dialecto("ORACLE"));
  EXPECT_TRUE(
      oracle.endsWith(" FROM KX_TES_EGRING WHERE Empresa = :Empresa AND Transaccion = 'VCTO' ORDER BY "
                      "Fecha_Mov FOR UPDATE"))
      << oracle.toStdString();
  const QString mssql = Sentencia_Vencimientos_Refoliacion(Dialecto("MSSQL"));
  EXPECT_TRUE(
      mssql.endsWith(" FROM KX_TES_EGRING WITH (UPDLOCK, HOLDLOCK) WHERE Empresa = :Empresa AND Transaccion = "
                     "'VCTO' ORDER BY Fecha_Mov"))
      << mssql.toStdString();
  EXPECT_FALSE(Sentencia_Vencimientos_Refoliacion(Dialecto("LOCAL")).contains("FOR UPDATE"));
}
}  // namespace
