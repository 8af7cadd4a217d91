#include <gtest/gtest.h>

#include <set>

#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

// The save on a run holding a maturity (V1), a dividend (D10) and the two currency legs of one
// foreign-exchange operation (509 in USD and in CLP), among the other origins' flows.
class PruebaGrabaPagos : public TPruebaPagos {
 protected:
  void SetUp() override {
    TPruebaPagos::SetUp();
    if (HasFatalFailure()) return;
    Planta_Origenes();
    Planta_Flujo({.sTransaccion = "CDIVISA",
                  .sFolio = "509",
                  .fMonto_UM = 200,
                  .fMonto_MC = 200,
                  .sTransaccion_Omd = "CDIVISA",
                  .sFolio_Omd = "509",
                  .sMoneda_Cartera = "CLP"});
    pagos.Filtros.sCartera = "CUI";
    pagos.Filtros.dDesde = TFecha::Desde(2025, 3, 1);
    pagos.Filtros.dHasta = TFecha::Desde(2025, 3, 31);
    pagos.Filtros.bCompras_Ventas = true;
    pagos.dApertura = TFecha::Desde(2025, 3, 31);
    ASSERT_TRUE(pagos.Seleccion());
    antes = Egring();
  }
  int Fila(const QString& sFolio, const QString& sMoneda = {}) {
    for (int i = 0; i < pagos.Filas.Filas(); ++i)
      if (pagos.Filas.Fila(i).sFolio_Interno == sFolio &&
          (sMoneda.isEmpty() || pagos.Filas.Fila(i).sMoneda_Instrum == sMoneda))
        return i;
    ADD_FAILURE() << "sin fila " << sFolio.toStdString();
    return 0;
  }
  // Edits a row of the list as a dialog would post it.
  void Paga(const QString& sFolio, const QString& sFecha, double fUM, double fMC, const QString& sMoneda = {}) {
    const int i = Fila(sFolio, sMoneda);
    TFila_Pago f = pagos.Filas.Fila(i);
    f.dFecha_Pago = sFecha.isEmpty() ? Fecha_Nula : TFecha::Desde_Texto_Almacen(sFecha);
    f.fMonto_UM_Pagado = fUM;
    f.fMonto_MC_Pagado = fMC;
    f.sCodigo_Banco = "BANCO1";
    f.sCuenta_Banco = "CTA-1";
    f.sModificado = "S";
    Sella_Tecleado(f);
    pagos.Filas.Asigna(i, f);
    pagos.bGrabar = true;
  }
  // Every flow's payment columns: folio/currency=date|UM|MC|bank.
  QStringList Egring() {
    return Valor(
               "SELECT group_concat(x, ';') FROM (SELECT TRANSACCION || ':' || FOLIO_INTERNO || '/' || "
               "MONEDA_CARTERA || '=' || COALESCE(substr(FECHA_PAGO, 1, 10), 'NULL') || '|' || MONTO_UM_PAGADO || "
               "'|' || MONTO_MC_PAGADO || '|' || COALESCE(CODIGO_BANCO, '') AS x FROM KX_TES_EGRING ORDER BY 1)")
        .split(';');
  }
  // The rows of Egring() that differ from before the save.
  QStringList Cambios() {
    QStringList c;
    for (const QString& x : Egring())
      if (!antes.contains(x)) c << x;
    return c;
  }
  TPagos_Tesoreria pagos{"77"};
  QStringList antes;
};

// Exactly the edited rows are written, each by its own key: a paid UM of 0 writes a NULL date,
// the dividend by its instrument code, the currency leg by its currency (the other leg stays).
TEST_F(PruebaGrabaPagos, EscribeSoloLasFilasEditadas) {
  Paga("V1", F(2025, 3, 20), 0, 5);
  Paga("D10", F(2025, 3, 20), 100, 3800000);
  Paga("509", F(2025, 3, 21), 100, 95000, "USD");
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa());
  EXPECT_EQ(r.iGrabadas, 3);
  EXPECT_EQ(Cambios(),
            (QStringList{"CDIVISA:509/USD=2025-03-21|100.0|95000.0|BANCO1",
                         "DIVIDENDO:D10/CLP=2025-03-20|100.0|3800000.0|BANCO1", "VCTO:V1/CLP=NULL|0.0|5.0|BANCO1"}));
  EXPECT_EQ(Mensajes(), QStringList{"Grabación Finalizada"});
  EXPECT_FALSE(pagos.bGrabar);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// The save writes the rows the list holds as edited: a row removed ahead of them shifts them
// without losing one, and a row posted again without its mark is no longer written.
TEST_F(PruebaGrabaPagos, FilasEditadasSiguenALaLista) {
  Paga("V1", F(2025, 3, 20), 100, 5);
  Paga("D10", F(2025, 3, 20), 100, 3800000);
  Paga("509", F(2025, 3, 21), 100, 95000, "USD");
  TFila_Pago sin_marca = pagos.Filas.Fila(Fila("D10"));
  sin_marca.sModificado = "N";
  pagos.Filas.Asigna(Fila("D10"), sin_marca);
  // A row that is none of the three, ahead of an edited one.
  const std::set<int> tres = {Fila("V1"), Fila("D10"), Fila("509", "USD")};
  int quitada = -1;
  for (int i = 0; i < *tres.rbegin() && quitada < 0; ++i)
    if (!tres.count(i)) quitada = i;
  ASSERT_GE(quitada, 0);
  pagos.Filas.Elimina(quitada);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa());
  EXPECT_EQ(r.iGrabadas, 2);
  EXPECT_EQ(Cambios(), (QStringList{"CDIVISA:509/USD=2025-03-21|100.0|95000.0|BANCO1",
                                    "VCTO:V1/CLP=2025-03-20|100.0|5.0|BANCO1"}));
}

// A "TESORE" close refuses its row with the close message (an unpaid row by its due date) while
// the others commit; the success box does not show and "&Grabar" stays enabled.
TEST_F(PruebaGrabaPagos, CierreRechazaSuFila) {
  Ejecuta("INSERT INTO KX_CON_CIERRE (Empresa, Proceso, Fecha_Cierre, Estado) VALUES ('001', 'TESORE', '" +
          F(2025, 3, 16) + "', 'VIGENTE')");
  Paga("V1", {}, 0, 0);
  Paga("D10", F(2025, 3, 20), 100, 3800000);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iCierre, 1);
  EXPECT_EQ(r.iGrabadas, 1);
  EXPECT_EQ(Cambios(), QStringList{"DIVIDENDO:D10/CLP=2025-03-20|100.0|3800000.0|BANCO1"});
  EXPECT_EQ(Mensajes(), (QStringList{"No se puede grabar este movimiento se encuentran con Cierre de Tesoreria al "
                                     "16/03/2025\nNro. Cupón 3 Folio 501\n",
                                     "No se grabaron 1 de 2 registros modificados"}));
  EXPECT_TRUE(pagos.bGrabar);
}

// A flow found twice by its row's statement (a row of KX_TES_EGRING duplicated since the
// selection) rolls the whole save back with its box: not even the other rows are written.
TEST_F(PruebaGrabaPagos, UnFlujoRepetidoRevierteLaGrabacion) {
  Paga("V1", F(2025, 3, 20), 100, 3805000);
  Paga("D10", F(2025, 3, 20), 100, 3800000);
  Ejecuta("INSERT INTO KX_TES_EGRING SELECT * FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'D10'");
  antes = Egring();
  Mensajes();
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iGrabadas, 0);
  EXPECT_FALSE(r.Completa());
  EXPECT_EQ(Cambios(), QStringList{});
  EXPECT_EQ(Mensajes(), QStringList{Texto_Flujo_Repetido(2)});
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// A flow that a maturity run rewrote under another folio since the selection is reported, the
// others commit, and no success box shows.
TEST_F(PruebaGrabaPagos, FlujoReescritoSeInforma) {
  Ejecuta("UPDATE KX_TES_EGRING SET FOLIO_INTERNO = 'V1B' WHERE FOLIO_INTERNO = 'V1'");
  antes = Egring();
  Paga("V1", F(2025, 3, 20), 100, 3805000);
  Paga("D10", F(2025, 3, 20), 100, 3800000);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iFallidas, 1);
  EXPECT_FALSE(r.Completa());
  EXPECT_EQ(Cambios(), QStringList{"DIVIDENDO:D10/CLP=2025-03-20|100.0|3800000.0|BANCO1"});
  EXPECT_EQ(Mensajes(), QStringList{"No se grabaron 1 de 2 registros modificados\nMovimientos cambiados desde la "
                                    "selección o liquidados: 1. Seleccione nuevamente."});
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// A flow whose payment columns changed since the selection (date, an amount, the bank or the
// account, each alone) is not overwritten; all of them are counted in one box. The flows still
// as read are written, and a later save of the same rows starts from what was written.
TEST_F(PruebaGrabaPagos, FlujoCambiadoNoSeSobrescribe) {
  Ejecuta({"UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 18) + "' WHERE FOLIO_INTERNO = 'V1'",
           "UPDATE KX_TES_EGRING SET MONTO_MC_PAGADO = 0.5 WHERE FOLIO_INTERNO = 'V3'",
           "UPDATE KX_TES_EGRING SET MONTO_UM_PAGADO = 1 WHERE FOLIO_INTERNO = 'V4'",
           "UPDATE KX_TES_EGRING SET CODIGO_BANCO = 'OTRO' WHERE FOLIO_INTERNO = 'V5'",
           "UPDATE KX_TES_EGRING SET CUENTA_BANCO = 'OTRA' WHERE FOLIO_INTERNO = 'V6'",
           // Blanks and NULL are the same "none".
           "UPDATE KX_TES_EGRING SET CODIGO_BANCO = ' ' WHERE FOLIO_INTERNO = 'D10'"});
  antes = Egring();
  for (const char* folio : {"V1", "V3", "V4", "V5", "V6", "D10"}) Paga(folio, F(2025, 3, 20), 100, 3800000);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iGrabadas, 1);
  EXPECT_EQ(r.iCambiadas, 5);
  EXPECT_EQ(Cambios(), QStringList{"DIVIDENDO:D10/CLP=2025-03-20|100.0|3800000.0|BANCO1"});
  EXPECT_EQ(Mensajes(), QStringList{"No se grabaron 5 de 6 registros modificados\nMovimientos cambiados desde la "
                                    "selección o liquidados: 5. Seleccione nuevamente."});
  antes = Egring();
  Paga("D10", F(2025, 3, 21), 100, 3700000);
  EXPECT_EQ(pagos.Graba().iCambiadas, 5);
  EXPECT_EQ(Cambios(), QStringList{"DIVIDENDO:D10/CLP=2025-03-21|100.0|3700000.0|BANCO1"});
}

// A payment date stored in another text form than the program's compares as the date it is:
// the flow as read is written (the zero date is no date), at every save.
TEST_F(PruebaGrabaPagos, FechaGuardadaEnOtraFormaNoImpideGrabar) {
  struct TCaso {
    const char* sFecha;
    double fUM, fMC;
  } casos[] = {
      {"2025-03-20T10:30:00", 100, 3800000}, {"2025-03-20", 100, 3800000},
      {"2025-03-20 10:30:00", 100, 3800000}, {"1899-12-30", 0, 0},
      {"1899-12-30 00:00:00.000", 0, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sFecha);
    Ejecuta(QStringLiteral("UPDATE KX_TES_EGRING SET FECHA_PAGO = '%1', MONTO_UM_PAGADO = %2, MONTO_MC_PAGADO = %3, "
                           "CODIGO_BANCO = NULL, CUENTA_BANCO = NULL WHERE FOLIO_INTERNO = 'D10'")
                .arg(QLatin1String(c.sFecha))
                .arg(c.fUM)
                .arg(c.fMC));
    ASSERT_TRUE(pagos.Seleccion());
    antes = Egring();
    Paga("D10", F(2025, 3, 21), 100, 3805000);
    const TResultado_Grabacion r = pagos.Graba();
    EXPECT_EQ(r.iGrabadas, 1);
    EXPECT_EQ(r.iCambiadas, 0);
    EXPECT_EQ(Cambios(), QStringList{"DIVIDENDO:D10/CLP=2025-03-21|100.0|3805000.0|BANCO1"});
    Mensajes();
  }
}

// A settlement of the run's flows after the selection: the flows it paid and those it only links
// (their payment columns unchanged) are left as the settlement wrote them; an annulled
// settlement no longer holds its flows.
TEST_F(PruebaGrabaPagos, LiquidacionPosteriorNoSeSobrescribe) {
  auto liga = [this](const char* sLiquidacion, const char* sTransaccion, const char* sFolio, const char* sNemo) {
    Ejecuta(QStringLiteral("INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
                           "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO) VALUES "
                           "('001', 'CUI', 'LIQTES', '%1', '%2', '%3', %4, 'I')")
                .arg(QLatin1String(sLiquidacion), QLatin1String(sTransaccion), QLatin1String(sFolio),
                     sNemo ? "'" + QLatin1String(sNemo) + "'" : QStringLiteral("NULL")));
  };
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 19) +
          "', MONTO_UM_PAGADO = 100, MONTO_MC_PAGADO = 3800000, CODIGO_BANCO = 'BANCO9', CUENTA_BANCO = 'CTA-9' "
          "WHERE FOLIO_INTERNO = 'V1'");
  liga("7001", "VCTO", "V1", nullptr);
  liga("7001", "DIVIDENDO", "D10", "ACC-A");
  liga("7002", "VCTO", "V3", nullptr);
  Ejecuta(
      "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'LIQTES', '7002', "
      "'I')");
  antes = Egring();
  for (const char* folio : {"V1", "D10", "V3"}) Paga(folio, F(2025, 3, 20), 100, 3805000);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iCambiadas, 2);
  EXPECT_EQ(Cambios(), QStringList{"VCTO:V3/CLP=2025-03-20|100.0|3805000.0|BANCO1"});
  EXPECT_EQ(Mensajes(), QStringList{"No se grabaron 2 de 3 registros modificados\nMovimientos cambiados desde la "
                                    "selección o liquidados: 2. Seleccione nuevamente."});
}

// "&Marca Todo Impago" leaves the rows of flows that a settlement pays as they are; the save
// unpays only the others.
TEST_F(PruebaGrabaPagos, MarcaTodoImpagoNoDesliquida) {
  Ejecuta({"UPDATE KX_TES_EGRING SET FECHA_PAGO = '" + F(2025, 3, 19) +
               "', MONTO_UM_PAGADO = 100, MONTO_MC_PAGADO = 3800000, CODIGO_BANCO = 'BANCO9', CUENTA_BANCO = 'CTA-9' "
               "WHERE FOLIO_INTERNO IN ('V1', 'V6')",
           "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, "
           "FOLIO_INTERNO_EGRING, TIPO_MOVIMIENTO) VALUES ('001', 'CUI', 'LIQTES', '7001', 'VCTO', 'V1', 'I')"});
  ASSERT_TRUE(pagos.Seleccion());
  antes = Egring();
  dialogos->respuestas = {mrYes};
  pagos.Marca_Todo_Impago();
  EXPECT_EQ(pagos.Filas.Fila(Fila("V1")).sModificado, "N");
  EXPECT_EQ(pagos.Filas.Fila(Fila("V6")).sModificado, "S");
  Mensajes();
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_TRUE(r.Completa());
  EXPECT_EQ(Cambios(), (QStringList{"COMP:C11/CLP=NULL|0.0|0.0|", "VCTO:V2/CLP=NULL|0.0|0.0|",
                                    "VCTO:V6/CLP=NULL|0.0|0.0|", "VENTA:507/CLP=NULL|0.0|0.0|"}));
}

// A payment dated inside the close's day, at any hour, is refused as the close check finds it.
TEST_F(PruebaGrabaPagos, CierreCuentaDiasEnteros) {
  Ejecuta("INSERT INTO KX_CON_CIERRE (Empresa, Proceso, Fecha_Cierre, Estado) VALUES ('001', 'TESORE', '" +
          F(2025, 3, 16) + "', 'VIGENTE')");
  Paga("D10", TFecha::Desde(QDateTime(QDate(2025, 3, 16), QTime(10, 30))).Texto_Almacen(), 100, 3800000);
  Paga("V1", F(2025, 3, 17), 100, 3800000);
  const TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iCierre, 1);
  EXPECT_EQ(Cambios(), QStringList{"VCTO:V1/CLP=2025-03-17|100.0|3800000.0|BANCO1"});
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 2);
  EXPECT_TRUE(m[0].startsWith("No se puede grabar este movimiento se encuentran")) << m[0].toStdString();
}

// A database error of one update shows the "Error SQL" box and the row's message after the
// transaction ended; "VALORIZANDO" writes nothing at all.
TEST_F(PruebaGrabaPagos, ErrorDeBaseYValorizando) {
  Paga("D10", F(2025, 3, 20), 100, 3800000);
  Ejecuta(
      QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON KX_TES_EGRING WHEN NEW.FOLIO_INTERNO = 'D10' BEGIN "
                     "SELECT RAISE(ABORT, 'fila bloqueada'); END"));
  Paga("V1", F(2025, 3, 20), 100, 3805000);
  TResultado_Grabacion r = pagos.Graba();
  EXPECT_EQ(r.iGrabadas, 1);
  EXPECT_EQ(Cambios(), QStringList{"VCTO:V1/CLP=2025-03-20|100.0|3805000.0|BANCO1"});
  const QStringList m = Mensajes();
  ASSERT_EQ(m.size(), 3);
  EXPECT_TRUE(m[0].contains("fila bloqueada"));
  EXPECT_EQ(m[1], "ERROR al Actualizar Registro en Tabla KX_TES_EGRING Folio OMD :D10 Item :0 Nro.Cupón :0");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());

  Ejecuta("DROP TRIGGER falla");
  antes = Egring();
  Planta_Bandera("VALORIZANDO");
  r = pagos.Graba();
  EXPECT_TRUE(r.bValorizando);
  EXPECT_EQ(Cambios(), QStringList{});
  EXPECT_EQ(Mensajes().size(), 1);
}

// The exit: with unsaved edits and the answer No the save runs once, then the run's rows are
// purged; a save that left rows unsaved keeps the screen open and the rows.
TEST_F(PruebaGrabaPagos, SalidaGrabaYPurga) {
  Ejecuta("UPDATE KX_TES_EGRING SET FOLIO_INTERNO = 'V1B' WHERE FOLIO_INTERNO = 'V1'");
  Paga("V1", F(2025, 3, 20), 100, 3805000);
  dialogos->respuestas = {mrNo};
  EXPECT_FALSE(pagos.Sale());
  EXPECT_GT(Folios_Trabajo("77").size(), 0);
  Mensajes();
  Ejecuta("UPDATE KX_TES_EGRING SET FOLIO_INTERNO = 'V1' WHERE FOLIO_INTERNO = 'V1B'");
  dialogos->respuestas = {mrNo};
  EXPECT_TRUE(pagos.Sale());
  EXPECT_EQ(Mensajes(), (QStringList{" Desea Salir Sin Grabar?", "Grabación Finalizada"}));
  EXPECT_EQ(Folios_Trabajo("77"), QStringList{});
  EXPECT_EQ(Valor("SELECT MONTO_MC_PAGADO FROM KX_TES_EGRING WHERE FOLIO_INTERNO = 'V1'"), "3805000");
}

}  // namespace
