// The bank statements of the cash balance: the openings of "Fecha Hasta" and the statement rows
// with their running balance, on the small book of Saldo_Caja_Prueba.h.
#include <gtest/gtest.h>

#include "Cartola_Saldo_Caja.h"
#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "Instancia.h"
#include "Saldo_Caja_Prueba.h"
#include "Tabla_Memoria.h"

namespace {

class CartolaSaldoCaja : public TPruebaSaldoCaja {
 protected:
  void SetUp() override {
    TPruebaSaldoCaja::SetUp();
    if (HasFatalFailure()) return;
    // A payable of account 1 due on 2 March and still pending.
    Ejecuta(
        "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
        "Fecha_Mov, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
        "MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) VALUES ('001', 'VCTO', 502, 1, 1, "
        "'COMPRA', '" +
        F(2025, 3, 2) + "', 1, 0, 'V5', 'E', 'CUI', 'CLP', 40, 0, 'BCO1', 'CTA1')");
  }
  // The openings written: bank/account date currency amount text, in order.
  QString Aperturas() {
    return Valor(
        "SELECT group_concat(x, ' ; ') FROM (SELECT Banco || '/' || Cta_Cte || ' ' || substr(Fecha_Mov, 1, 10) || "
        "' ' || Moneda || ' ' || Monto || ' ' || Movimiento AS x FROM KX_TEMP_APERTURA_SALDO_CAJA ORDER BY Banco, "
        "Fecha_Mov)");
  }
  // The statement rows: kind bank date text amount balance.
  QStringList Cartola(const TOpciones_Cartola& o = {}) {
    TQuery q;
    Abre_Cartola(q, p, o);
    TTablaMemoria t;
    Llena_Cartola(q, t);
    QStringList filas;
    for (t.First(); !t.Eof(); t.Next())
      filas << t.FieldByName("Tipo").AsString() + " " + t.FieldByName("Banco").AsString() + " " +
                   t.FieldByName("Fecha_Mov").AsDateTime().Texto().left(5) + " " +
                   t.FieldByName("Movimiento").AsString() + " " + QString::number(t.FieldByName("Monto").AsFloat()) +
                   " " + QString::number(t.FieldByName("Saldo").AsFloat());
    return filas;
  }
};

TEST_F(CartolaSaldoCaja, AperturasDeUnaAperturaYDeUnSaldoGuardado) {
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  QStringList etiquetas;
  proceso.Etiqueta = [&](const QString& s) { etiquetas << s; };
  EXPECT_TRUE(proceso.Genera_Aperturas_Cartola(p));
  EXPECT_TRUE(proceso.bCartola_Generada);
  // Account 1 by its "APERTURA" of 1 March; the dollar account by the balance of the day before
  // the range; account 3 has neither.
  EXPECT_EQ(Aperturas(),
            "BCO1/CTA1 2025-03-01 CLP 1000.0 APERTURA (MOVTES, APERTURA CUI) ; "
            "BCO2/USD1 2025-02-28 USD 50.0 SALDO INICIAL (, SALDO INICIAL CUI)");
  EXPECT_EQ(Valor("SELECT Movimiento_Det || ' | ' || Movimiento_scart || ' | ' || Movimiento_scart_Det FROM "
                  "KX_TEMP_APERTURA_SALDO_CAJA WHERE Banco = 'BCO1'"),
            "APERTURA (MOVTES, APERTURA, CUI, 1) | APERTURA (MOVTES, APERTURA) | APERTURA (MOVTES, APERTURA, 1)");
  ASSERT_FALSE(etiquetas.isEmpty());
  EXPECT_EQ(etiquetas.back(), "Proceso Finalizado");
  EXPECT_TRUE(etiquetas.contains("Obteniendo Movimientos al 03/03/2025 BCO2 USD1"));
  // Only the openings stay.
  for (const char* t : {"tmp_banco", "tmp_apertura", "tmp_apertura_fecha", "KX_TEMP_SALDO_CAJA"})
    EXPECT_EQ(Filas(t), 0) << t;
}

TEST_F(CartolaSaldoCaja, AperturasDeCuentasSoloConOtrosMovimientosYEnOtraMoneda) {
  Ejecuta(
      {"INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
       "VALUES ('001', 'BCO', 'BCO4', 'CTA4', '" +
           F(2000, 1, 1) + "', 'CLP'), ('001', 'BCO', 'BCO5', 'CTA5', '" + F(2000, 1, 1) + "', 'CLP')",
       "INSERT INTO KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, MONEDA, BANCO, CTA_CTE, SALDO) VALUES ('001', "
       "'CUI', '" +
           F(2025, 2, 28) + "', 'CLP', 'BCO4', 'CTA4', 80)"});
  // Account 4 has a stored balance and only a payment; account 5 opens with USD 2 on 3 March;
  // account 6 with euros that have no parity.
  QStringList filas = {Tesoreria("14", F(2025, 3, 2), "E", "PAGO", "CLP", "BCO4", "CTA4", 10),
                       Tesoreria("15", F(2025, 3, 3), "I", "APERTURA", "USD", "BCO5", "CTA5", 2),
                       Tesoreria("16", F(2025, 3, 3), "I", "APERTURA", "EUR", "BCO5", "CTA5", 3)};
  QStringList sentencias;
  for (const QString& f : filas) sentencias << f.split(QChar(1));
  Ejecuta(sentencias);
  EXPECT_TRUE(proceso.Genera_Aperturas_Cartola(p));
  EXPECT_EQ(Valor("SELECT Monto FROM KX_TEMP_APERTURA_SALDO_CAJA WHERE Banco = 'BCO4'"), "80");
  EXPECT_EQ(Valor("SELECT group_concat(Moneda || ' ' || Monto) FROM KX_TEMP_APERTURA_SALDO_CAJA WHERE Banco = "
                  "'BCO5'"),
            "CLP 1800.0");
  // The line that cannot be converted is an error row of its transaction and folio.
  ASSERT_EQ(proceso.Errores().size(), 1);
  EXPECT_EQ(proceso.Errores()[0].Nemotecnico, "MOVTES");
  EXPECT_EQ(proceso.Errores()[0].Emisor, "16");
  EXPECT_FALSE(proceso.Errores()[0].Error.isEmpty());
}

TEST_F(CartolaSaldoCaja, LaSegundaCartolaReusaLasAperturasYUnCambioLasRegenera) {
  int dias = 0;
  bool transaccion_abierta = false;
  proceso.Bombea = [&] {
    ++dias;
    transaccion_abierta |= Instancia(dmBaseDatos).En_Transaccion();
  };
  EXPECT_TRUE(proceso.Genera_Aperturas_Cartola(p));
  // One pump before each day, never inside its transaction.
  EXPECT_EQ(dias, 3);
  EXPECT_FALSE(transaccion_abierta);
  Ejecuta("UPDATE KX_RES_SALDO_CAJA SET SALDO = 70 WHERE BANCO = 'BCO2'");
  EXPECT_TRUE(proceso.Genera_Aperturas_Cartola(p));
  EXPECT_EQ(dias, 3);
  EXPECT_EQ(Valor("SELECT Monto FROM KX_TEMP_APERTURA_SALDO_CAJA WHERE Banco = 'BCO2'"), "50");
  // The screen clears the flag when a date changes.
  proceso.bCartola_Generada = false;
  p.dFecha_Hasta = TFecha::Desde(2025, 3, 2);
  EXPECT_TRUE(proceso.Genera_Aperturas_Cartola(p));
  EXPECT_EQ(dias, 5);
  EXPECT_EQ(Valor("SELECT Monto FROM KX_TEMP_APERTURA_SALDO_CAJA WHERE Banco = 'BCO2'"), "70");
  // A run clears it as well, and removes the openings.
  EXPECT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  EXPECT_FALSE(proceso.bCartola_Generada);
  EXPECT_EQ(Filas("KX_TEMP_APERTURA_SALDO_CAJA"), 0);
}

TEST_F(CartolaSaldoCaja, UnFalloOUnaDetencionNoDejanAperturas) {
  // A stop asked while the second day's lines are written.
  proceso.Etiqueta = [&](const QString& s) {
    if (s.startsWith("Obteniendo Movimientos al 02/03/2025")) proceso.Detener();
  };
  EXPECT_FALSE(proceso.Genera_Aperturas_Cartola(p));
  EXPECT_FALSE(proceso.bCartola_Generada);
  EXPECT_FALSE(proceso.En_Proceso());
  proceso.Etiqueta = {};
  // A database error on an opening line: the box, nothing written, the flag stays false.
  Ejecuta(
      "CREATE TRIGGER falla BEFORE INSERT ON KX_TEMP_APERTURA_SALDO_CAJA WHEN NEW.Banco = 'BCO2' BEGIN SELECT "
      "RAISE(ABORT, 'falla'); END");
  dialogos->mensajes.clear();
  EXPECT_FALSE(proceso.Genera_Aperturas_Cartola(p));
  EXPECT_FALSE(proceso.bCartola_Generada);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Textos().join(" ").contains("falla")) << dialogos->Textos().join(" ").toStdString();
  for (const char* t : {"KX_TEMP_APERTURA_SALDO_CAJA", "tmp_banco", "tmp_apertura", "tmp_apertura_fecha"})
    EXPECT_EQ(Filas(t), 0) << t;
  EXPECT_FALSE(Instancia(dmBaseDatos).En_Transaccion());
}

TEST_F(CartolaSaldoCaja, CartolaConSaldoPorCuentaYAnexo) {
  ASSERT_EQ(proceso.Procesar(p), TResultado_Saldo_Caja::Terminado);
  ASSERT_TRUE(proceso.Genera_Aperturas_Cartola(p));
  // Each account from its opening, its balance starting again; the last balance of each account
  // is the one stored for "Fecha Hasta". The annex: receivables positive, payables negative,
  // no balance.
  const QStringList todas = {
      "C BCO1 01/03 APERTURA (MOVTES, APERTURA CUI) 1000 1000", "C BCO1 02/03 PAGO (MOVTES, CUI) -100 900",
      "C BCO1 02/03 VENCIMIENTO (COMPRA, CUI) 200 1100",        "C BCO1 03/03 APORTE (MOVTES, CUI) 9000 10100",
      "C BCO2 28/02 SALDO INICIAL (, SALDO INICIAL CUI) 50 50", "C BCO2 02/03 VENCIMIENTO (COMPRA, CUI) 5 55",
      "X BCO1 02/03 VENCIMIENTO (COMPRA, CUI) -40 0",           "X BCO1 03/03 VENCIMIENTO (COMPRA, CUI) 300 0",
  };
  EXPECT_EQ(Cartola(), todas);
  EXPECT_EQ(Valor("SELECT group_concat(SALDO, ' ') FROM (SELECT SALDO FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO = '" +
                  F(2025, 3, 3) + "' ORDER BY BANCO)"),
            "10100.0 55.0");

  // The dollar account alone, in detail and without the portfolio.
  TOpciones_Cartola una;
  una.bUna_Cuenta = true;
  una.sBanco = "BCO2";
  una.sCta_Cte = "USD1";
  una.bDetallado = true;
  una.bNo_Agrupa = true;
  EXPECT_EQ(Cartola(una), (QStringList{"C BCO2 28/02 SALDO INICIAL (, SALDO INICIAL,) 50 50",
                                       "C BCO2 02/03 VENCIMIENTO (COMPRA, 501-1) 5 55"}));

  // Detail rows of a company that is not selected stay out.
  Ejecuta(
      "INSERT INTO KX_RES_SALDO_CAJA_DET (EMPRESA, CARTERA, FECHA_MOV, MOVIMIENTO, MONEDA, BANCO, CTA_CTE, "
      "MOV_TESORERIA) VALUES ('002', 'CUI', '" +
      F(2025, 3, 2) + "', 'OTRA (MOVTES, CUI)', 'CLP', 'BCO1', 'CTA1', 99)");
  EXPECT_EQ(Cartola(), todas);
}

}  // namespace
