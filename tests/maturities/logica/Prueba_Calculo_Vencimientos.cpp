// The maturity calculation on a generated book: selection, range, purchase date, conversion,
// abort and the error list. The coupons come from a schedule the test gives per instrument
// code, so each case shows one rule of the calculation.
#include <gtest/gtest.h>

#include "DM_Global_Var.h"
#include "Vencimientos_Prueba.h"

namespace {

// Adds nothing to the fixture; it only gives the tests below their suite name.
class CalculoVencimientos : public TPruebaCalculo {};

TEST_F(CalculoVencimientos, CuponesDelRangoYPosterioresALaCompra) {
  Planta({"15"});
  TTenencia_Prueba comprada_al_vencimiento{"16"};
  // The same day coupon 3 falls due, so of the three coupons in the range only number 4 is left
  // for this holding.
  comprada_al_vencimiento.dOperacion = TFecha::Desde(2025, 3, 14);
  Planta(comprada_al_vencimiento);
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Finalizado"});
  // Both ends of the range; the coupon due on the purchase date is not produced.
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:3:2025-03-14:110.0:4191000.0",
                                         "15:4:2025-04-15:110.0:4202000.0", "16:4:2025-04-15:110.0:4202000.0"}));
  // Coupon 2 scaled from base 100 to a nominal of 1000: interest 1 becomes 10, amortization 10
  // becomes 100 and the balance of 80 becomes 800.
  EXPECT_EQ(Valor("SELECT INTERESES_UM || '|' || AMORTIZACION_UM || '|' || SALDO_INSOLUTO || '|' || VALOR_NOMINAL "
                  "|| '|' || MONEDA_CARTERA || '|' || NEMOTECNICO FROM KX_TES_EGRING WHERE NRO_CUPON = 2"),
            "10.0|100.0|800.0|1000.0|CLP|BONO-A");
  // Three rows for folio 15 and one for folio 16.
  EXPECT_EQ(calculo.Filas_Escritas(), 4);
  EXPECT_EQ(sValoriza_Memoria, "SI");
  EXPECT_TRUE(calculo.Errores().empty());
  EXPECT_FALSE(calculo.En_Proceso());
}

// Each holding left out differs from a selected one in a single respect, so a wrong count points
// to the rule that let it in. Folio 13 is the exception: it is planted like the others and
// excluded through the annulment table.
TEST_F(CalculoVencimientos, SeleccionDeTenencias) {
  // 102 per 100 of a nominal of 1000 is 1020 UF, and at 38100 on 14 March that gives the 38862000
  // checked at the end.
  calendario["DPF-1"] = {{TFecha::Desde(2025, 3, 14), 2, 100, 0}};
  calendario["DPF-2"] = {{TFecha::Desde(2025, 6, 30), 2, 100, 0}};
  Planta({"10"});  // serial, maturity 2030: selected
  TTenencia_Prueba dentro{"11", "DPF-1", "D", TFecha::Desde(2024, 1, 10), TFecha::Desde(2025, 3, 14)};
  // Its maturity of 30 June lies past the end of the range, 15 April.
  TTenencia_Prueba fuera{"12", "DPF-2", "D", TFecha::Desde(2024, 1, 10), TFecha::Desde(2025, 6, 30)};
  TTenencia_Prueba anulada{"13"}, pacto{"14"}, comprometida{"15"}, otro_cierre{"16"};
  pacto.sTipo = "R";
  comprometida.sComprometido = "I";
  // A December closing, while the run asks for the one of 31 January.
  otro_cierre.sCierre = F(2024, 12, 31);
  for (const auto& t : {dentro, fuera, anulada, pacto, comprometida, otro_cierre}) Planta(t);
  // The annulment names its holding by company, transaction and folio, so it reaches folio 13
  // alone.
  Ejecuta("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'COMPRA', '13', 'I')");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(calculo.Tenencias_Leidas(), 2);
  EXPECT_EQ(cargadas, QStringList({"BONO-A", "DPF-1"}));  // by issuer, instrument, series
  // Three coupons of BONO-A plus the single one of DPF-1.
  EXPECT_EQ(Vencimientos().size(), 4);
  EXPECT_TRUE(Vencimientos().contains("11:1:2025-03-14:1020.0:38862000.0"));
}

// A quote inside a pattern must be matched as an ordinary character, while % keeps its meaning as
// a wildcard.
TEST_F(CalculoVencimientos, PatronesLigadosComoSeEscriben) {
  TTenencia_Prueba ohiggins{"20", "O'HIGGINS1"};
  ohiggins.sEmisor = "O'H";
  calendario["O'HIGGINS1"] = calendario["BONO-A"];
  Planta(ohiggins);
  // BONO-A of EMI1 fits only the instrument pattern, so it shows that the filters are combined and
  // that one match is not enough.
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
  // Coupons 2, 3 and 4 of the copied schedule.
  EXPECT_EQ(Vencimientos().size(), 3);
}

// A missing closing date passes Verifica without a box; it is Ejecuta that finds no valuation for
// it and says so.
TEST_F(CalculoVencimientos, SinCierreNoHayValorizacion) {
  Planta({"15"});
  TParametros_Vencimientos p = Parametros();
  p.dFecha_Cierre = TFecha();
  EXPECT_EQ(calculo.Verifica(p), TCampo_Vencimientos::Ninguno);
  EXPECT_EQ(calculo.Ejecuta(p), TResultado_Vencimientos::Sin_Datos);
  EXPECT_EQ(Mensajes(), QStringList{"No Existe Valorización Para Datos Ingresados"});
  EXPECT_EQ(dialogos->mensajes.size(), 0);
  // The run ends before it asks for any coupon table.
  EXPECT_TRUE(cargadas.isEmpty());
}

// One coupon fails its conversion; the holding's others and the next holding are written.
TEST_F(CalculoVencimientos, SinValorUFFallaUnCupon) {
  Planta({"15"});
  // Another issuer places this holding after BONO-A, which fixes the order of the errors checked
  // below.
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  // Takes away the value that coupon 3 of both holdings needs, leaving those for coupons 2 and 4.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad = '" + F(2025, 3, 14) + "'");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:4:2025-04-15:110.0:4202000.0",
                                         "16:2:2025-02-14:110.0:4180000.0", "16:4:2025-04-15:110.0:4202000.0"}));
  ASSERT_EQ(calculo.Errores().size(), 2u);
  // The list runs from newest to oldest: BONO-B is processed last and its error comes first.
  EXPECT_EQ(Errores().front(),
            "BONO-B | Conversión de Unidad Monetaria (1) | No se registra valor de UF con fecha: 14/03/2025");
  // The first 38 characters hold the module name, the separator and the first letter of the
  // message, which shows that the two are joined in this order.
  EXPECT_EQ(calculo.Errores().front().Modulo_Error.left(38), "Conversión de Unidad Monetaria (1) : N");
}

TEST_F(CalculoVencimientos, AbortarDespuesDeLaPrimeraTenencia) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  QList<TAvance_Vencimientos> avances;
  // Returning true asks the calculation to stop. The answer given for holding 2 takes effect
  // before that holding is worked on, so it leaves no rows.
  const auto avance = [&](const TAvance_Vencimientos& a) {
    avances << a;
    return a.iTenencia == 2;
  };
  EXPECT_EQ(calculo.Ejecuta(Parametros(), avance), TResultado_Vencimientos::Abortado);
  EXPECT_EQ(Mensajes(), QStringList{"Proceso Abortado"});
  // One call for each holding, the second being the one that stops the run.
  ASSERT_EQ(avances.size(), 2);
  EXPECT_EQ(avances[0].iTotal, 2);
  EXPECT_TRUE(avances[0].bSin_Transaccion);
  EXPECT_EQ(avances[0].sMensaje, " Emisor : EMI1 -  Instrumento : BONO -  Serie : A -  Nemotecnico : BONO-A");
  // Aborting keeps the work already done: the three rows of the first holding stay.
  EXPECT_EQ(Filas("KX_TES_EGRING", "FOLIO_INTERNO_OMD = 15"), 3);
  EXPECT_EQ(Filas("KX_TES_EGRING", "FOLIO_INTERNO_OMD = 16"), 0);
  // An aborted run must not leave its transaction open for whoever uses the connection next.
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

TEST_F(CalculoVencimientos, ErroresDeLaTenencia) {
  Planta({"15"});
  Planta({"16", "SIN-TABLA", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  cupones_descriptor["BONO-A"] = 6;  // one more than the table holds
  // Index 2 is the third coupon, since this vector counts from 0 while the table handed to the
  // calculation counts from 1.
  calendario["BONO-A"][2].fInteres = 0;
  calendario["BONO-A"][2].fAmortizacion = 0;  // nothing due on 14/03
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  // The differing coupon count is reported but does not stop the holding. Coupon 3, with nothing
  // due, gives neither a row nor an error.
  EXPECT_EQ(Vencimientos(), QStringList({"15:2:2025-02-14:110.0:4180000.0", "15:4:2025-04-15:110.0:4202000.0"}));
  EXPECT_EQ(Errores(), QStringList({"SIN-TABLA | Carga Tabla | Sin tabla para SIN-TABLA",
                                    "BONO-A | Cálculo Vencimientos de Tesorería | Tabla de desarrollo tiene 5 "
                                    "cupones, descriptor 6"}));
}

// A second run rewrites the rows paid as due, keeps a differing one, and commits in batches.
TEST_F(CalculoVencimientos, SegundaCorridaRespetaLasFilasConDiferencia) {
  Planta({"15"});
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  // The first run stores its rows as paid in full. Clearing the payment of coupon 3 makes paid and
  // due differ, which is what protects the row in the next run.
  Ejecuta("UPDATE KX_TES_EGRING SET FECHA_PAGO = NULL, MONTO_UM_PAGADO = 0, MONTO_MC_PAGADO = 0 WHERE NRO_CUPON = 3");
  ASSERT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  // The first run gives folios 1, 2 and 3. The second replaces coupons 2 and 4 under new folios 4
  // and 5, and coupon 3 keeps its folio 2.
  EXPECT_EQ(Valor("SELECT group_concat(NRO_CUPON || '=' || FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING "
                  "ORDER BY NRO_CUPON)"),
            "2=4,3=2,4=5");
  // The kept row used up no folio in the second run, so the counter stands right after 5.
  EXPECT_EQ(Folio_Actual(), 6);
}

// A coupon whose insert fails gives its folio back: the next row takes it and the counter ends
// right after the last folio written.
TEST_F(CalculoVencimientos, InsercionRechazadaDevuelveElFolio) {
  Planta({"15"});
  // RAISE(ABORT) undoes only the failing insert and leaves the transaction open, so the run can go
  // on with coupon 4.
  Ejecuta(
      "CREATE TRIGGER rechaza BEFORE INSERT ON KX_TES_EGRING WHEN NEW.NRO_CUPON = 3 "
      "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  // Coupon 3 was refused with folio 2, and coupon 4 then takes that same number.
  EXPECT_EQ(Valor("SELECT group_concat(NRO_CUPON || '=' || FOLIO_INTERNO, ',') FROM (SELECT * FROM KX_TES_EGRING "
                  "ORDER BY NRO_CUPON)"),
            "2=1,4=2");
  EXPECT_EQ(Folio_Actual(), 3);
  ASSERT_EQ(calculo.Errores().size(), 1u);
  // The message names the folio that was tried, although a later row ends up using it.
  EXPECT_EQ(calculo.Errores().front().Error,
            "ERROR AL INSERTAR FOLIO :2 MOVIMIENTO :I TABLA KX_TES_EGRING( Mov.Caja )");
}

// A counter whose range cannot hold a whole block still gives its last folios one by one; past
// its range the coupons fail with the folio message and the counter stays at its limit.
TEST_F(CalculoVencimientos, RangoDeFoliosCorto) {
  // Leaves folios 1 to 4 for the six coupons of the two holdings.
  Ejecuta("UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = 4");
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado);
  // The first holding uses three folios and the second gets the last one for coupon 2; its coupons
  // 3 and 4 go without.
  EXPECT_EQ(Valor("SELECT group_concat(CAST(FOLIO_INTERNO_OMD AS INT) || ':' || NRO_CUPON || '=' || FOLIO_INTERNO, "
                  "',') FROM (SELECT * FROM KX_TES_EGRING ORDER BY FOLIO_INTERNO_OMD, NRO_CUPON)"),
            "15:2=1,15:3=2,15:4=3,16:2=4");
  // One past the last folio given; the two failed requests did not move it further.
  EXPECT_EQ(Folio_Actual(), 5);
  EXPECT_EQ(calculo.Filas_Escritas(), 4);
  const QString sin_folio = "No existe definición para folio de Vencimientos (VCTO). Para empresa: 001.";
  // Each coupon without a folio leaves two entries. As the newest stands first, the folio error is
  // recorded before the cash-record one.
  EXPECT_EQ(Errores(), QStringList({"BONO-B | Registro Caja : | " + sin_folio, "BONO-B |  Foliación  | " + sin_folio,
                                    "BONO-B | Registro Caja : | " + sin_folio, "BONO-B |  Foliación  | " + sin_folio}));
}

// A failure that makes the database drop the run's transaction leaves nothing written, and no
// later statement runs outside the transaction.
TEST_F(CalculoVencimientos, TransaccionPerdidaNoDejaFilas) {
  Planta({"15"});
  Planta({"16", "BONO-B", "S", TFecha::Desde(2024, 1, 10), TFecha::Desde(2030, 1, 15), "N", "EMI2"});
  calendario["BONO-B"] = calendario["BONO-A"];
  // Unlike ABORT, RAISE(ROLLBACK) ends the whole transaction from inside the database, so the
  // calculation finds it gone in the middle of the run.
  Ejecuta(
      "CREATE TRIGGER deshace BEFORE INSERT ON KX_TES_EGRING WHEN NEW.FOLIO_INTERNO_OMD = 16 "
      "BEGIN SELECT RAISE(ROLLBACK, 'deshecha'); END");
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Error);
  // The rows of folio 15 had gone in without trouble and are lost as well, because they belonged
  // to the same transaction.
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  // The counter is rolled back together with the rows, so no folio is lost.
  EXPECT_EQ(Folio_Actual(), 1);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  // The failed run must also release its busy state.
  EXPECT_FALSE(calculo.En_Proceso());
}

// Each case expects the field to go back to, the message and the caption; a case with several
// faults shows which check comes first.
TEST_F(CalculoVencimientos, VerificacionesEnOrden) {
  // One day serves as closing, start and end, and the last case shows that equal dates are
  // accepted.
  const TFecha d = TFecha::Desde(2025, 2, 14);
  struct Caso {
    QString cartera;
    TFecha cierre, desde, hasta;
    TCampo_Vencimientos campo;
    QString mensaje, caption;
  };
  const QString c = TCalculo_Vencimientos::kCaption;
  // Two blanks count as a missing portfolio. A closing one day later than the start is refused at
  // the start date, and so is an end date that lies before it.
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
    // Without this the boxes of earlier cases would add up and the count of one below would fail.
    dialogos->mensajes.clear();
    TParametros_Vencimientos p;
    p.sCartera = k.cartera;
    p.dFecha_Cierre = k.cierre;
    p.dFecha_Desde = k.desde;
    p.dFecha_Hasta = k.hasta;
    // The expected message is printed on failure to tell which case of the loop it was.
    EXPECT_EQ(calculo.Verifica(p), k.campo) << k.mensaje.toStdString();
    if (k.mensaje.isEmpty()) {
      EXPECT_TRUE(dialogos->mensajes.isEmpty());
    } else {
      // Exactly one box: the checks stop at the first fault. ASSERT also keeps Ultimo from being
      // read when no box was shown.
      ASSERT_EQ(dialogos->mensajes.size(), 1);
      EXPECT_EQ(dialogos->Ultimo().texto, k.mensaje);
      EXPECT_EQ(dialogos->Ultimo().titulo, k.caption);
    }
  }
}

}  // namespace
