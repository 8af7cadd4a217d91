// The payments book computation on a two-coupon schedule: kinds of rows, effective nominal,
// once-per-folio rows, conversion errors, batches and abort; and the parameters form's
// replacement of an earlier book and the viewer's remarks.
#include <gtest/gtest.h>

#include "Libro_Pagos_Prueba.h"
#include "Libro_Tesoreria.h"

namespace {

// Adds nothing to TPruebaLibro; it gives these tests their suite name, while the planted
// operations, the coupon schedule and the reading of the book come from the base.
class LibroPagos : public TPruebaLibro {};

TEST_F(LibroPagos, CompraPagadaAntesYVentaParcialLiquidadaAntesDelSegundoCupon) {
  TOperacion_Libro compra;
  compra.sFolio = "10";
  // Both dates lie before the book's start, 1 February 2025, so the purchase itself gets no row
  // and only its coupons do.
  compra.dPago = compra.dOperacion = TFecha::Desde(2025, 1, 5);
  Planta(compra);
  TOperacion_Libro venta;
  venta.sTransaccion = "V";
  venta.sFolio = "20";
  // With 400 of 1000 sold, the coupon of 15 March is paid on 600: 110 x 0.6 = 66 UF, which at
  // 38100 is 2514600. The coupon of 15 February falls before the sale settles on the 25th and
  // stays whole: 110 x 38000 = 4180000.
  venta.fNominal = 400;
  venta.dOperacion = TFecha::Desde(2025, 2, 20);
  venta.dPago = TFecha::Desde(2025, 2, 25);
  // These two fields tie the sale to purchase folio 10; through them it lowers that purchase's
  // nominal.
  venta.sTransaccion_Rel = "C";
  venta.sFolio_Rel = "10";
  venta.sObservacion = "VENTA PARCIAL";
  Planta(venta);
  TCalculo_Libro_Pagos c(Parametros());
  // Sets the coupon loader, Carga_Cupones, on the calculation, so it has to come before
  // Calcula_Pagos.
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  EXPECT_EQ(dialogos->Textos(), QStringList{"Proceso de Vencimientos Finalizado"});
  // Coupon 1 on the whole nominal, coupon 2 on the 600 left; no "CPA" row, and the sale's
  // own row: it reaches the coupon step, but only "C" and "VRCNC" write coupon rows.
  EXPECT_EQ(Libro(), QStringList({"VCTO|C|10|1|BONO-A|2025-02-15|VCTO|I|UF|110.0|4180000.0",
                                  "VCTO|C|10|1|BONO-A|2025-03-15|VCTO|I|UF|66.0|2514600.0",
                                  "VTA|V|20|1|BONO-A|2025-02-25|V|I|UF|25.5|970000.0"}));
  // The remark is the operation's motive, a blank and its observation. This sale has no motive,
  // hence the leading blank; coupon rows carry "SIN GLOSA" instead.
  EXPECT_EQ(Valor("SELECT Glosa_1 || '|' || respado_fisico || '|' || Moneda_conver || '|' || contraparte || '|' || "
                  "substr(Fecha_desde, 1, 10) || '|' || substr(Fecha_hasta, 1, 10) FROM KX_TES_PAGOS WHERE "
                  "Tipo_Transaccion = 'VTA'"),
            " VENTA PARCIAL|FACTURA|CLP|BCH|2025-02-01|2025-04-30");
  EXPECT_EQ(Valor("SELECT DISTINCT Glosa_1 FROM KX_TES_PAGOS WHERE Folio_Interno = '10'"), "SIN GLOSA");
  EXPECT_FALSE(c.Flag_Errores());
}

TEST_F(LibroPagos, PactoCompradoQueVenceEnElPeriodoDaUnaFilaPorFolioSinCupones) {
  TOperacion_Libro pacto;
  pacto.sTransaccion = "PC";
  pacto.sFolio = "30";
  // Two items, yet the maturity of 20 March is written once for the folio, with item 0 and no
  // instrument code.
  pacto.iItems = 2;
  pacto.dPago = pacto.dOperacion = TFecha::Desde(2025, 1, 10);
  pacto.dVcto_Pacto = TFecha::Desde(2025, 3, 20);
  Planta(pacto);
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  EXPECT_EQ(Libro(), QStringList{"VCTO|PC|30|0||2025-03-20|VCTOS-P|I|CLP|50.0|1900000.0"});
  // No coupon load is recorded for the items of a PC repo, which goes further than finding no
  // coupon rows in the book.
  EXPECT_TRUE(cargadas.isEmpty());
}

// A line without instrument code keeps one remark, found again by the next selection.
TEST_F(LibroPagos, LaObservacionDeUnaLineaSinNemotecnicoSeEncuentraYSeReemplaza) {
  TOperacion_Libro pacto;
  pacto.sTransaccion = "PC";
  pacto.sFolio = "30";
  pacto.dPago = pacto.dOperacion = TFecha::Desde(2025, 1, 10);
  pacto.dVcto_Pacto = TFecha::Desde(2025, 3, 20);
  Planta(pacto);
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  ASSERT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  TLibro_Pagos visor;
  // The viewer is given the same dates as the calculation, so it shows the book just written.
  visor.dFecha_Inicial = TFecha::Desde(2025, 2, 1);
  visor.dFecha_Final = TFecha::Desde(2025, 4, 30);
  TFiltros_Libro f;
  f.sCartera = "CUI";
  // The search panel from the first line to the end.
  QStringList avisos;
  // Each notice is kept with the row count at that moment: the search text comes while the table
  // is still empty, and the empty text that ends it comes once the line is loaded.
  visor.Aviso_Busqueda = [&](const QString& s) {
    avisos << s + "/" + QString::number(visor.T_Tmp_Pagos.RecordCount());
  };
  ASSERT_TRUE(visor.Selecciona(f));
  EXPECT_EQ(avisos, (QStringList{QString::fromUtf8("Buscando Información ......!/0"), "/1"}));
  ASSERT_EQ(visor.T_Tmp_Pagos.RecordCount(), 1);
  ASSERT_TRUE(visor.Guarda_Observacion(0, true, "primera"));
  // Saving again for the same line replaces the first remark; a second row would leave the next
  // selection with two candidates for one line.
  ASSERT_TRUE(visor.Guarda_Observacion(0, true, "segunda"));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_PAGOS_OBS"), "1");
  ASSERT_TRUE(visor.Selecciona(f));
  // Remarks are stored in capitals, whatever was typed.
  EXPECT_EQ(visor.T_Tmp_Pagos.FieldByName("OBSERVACION").AsString(), "SEGUNDA");
  // A remark kept with its blank instrument code as '' or blanks, or its movement type with
  // trailing blanks (another engine's or an earlier run's row), is the same line's.
  for (const char* nemotecnico : {"''", "' '", "NULL"}) {
    SCOPED_TRACE(nemotecnico);
    // The stored key is altered behind the viewer's back: the instrument code takes each blank
    // form in turn and the movement type gains two trailing blanks.
    Ejecuta(QString("UPDATE KX_TES_PAGOS_OBS SET Nemotecnico = %1, Tipo_Movimiento = Tipo_Movimiento || '  '")
                .arg(nemotecnico));
    ASSERT_TRUE(visor.Selecciona(f));
    EXPECT_EQ(visor.T_Tmp_Pagos.FieldByName("OBSERVACION").AsString(), "SEGUNDA");
    // Finding the remark is not enough: saving must also match the altered row and replace it, so
    // the count stays at 1.
    ASSERT_TRUE(visor.Guarda_Observacion(0, true, "segunda"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_PAGOS_OBS"), "1");
  }
}

// A portfolio code that several companies use: the row's company's portfolio gives the
// currency the coupon converts to.
TEST_F(LibroPagos, LaCarteraSeLeeEnLaEmpresaDeLaFila) {
  // The portfolio of company 000 is in USD and that of 001 in CLP. If the portfolio were read by
  // its code alone, the coupon could be converted to the wrong currency; the expected 110 x 38000
  // = 4180000 is in CLP.
  Ejecuta({"DELETE FROM KX_FIN_CARTERAS WHERE Cod_Cartera = 'CUI'",
           "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('000', "
           "'CUI', 'OTRA', 'USD')",
           "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', "
           "'CUI', 'CARTERA', 'CLP')"});
  TOperacion_Libro compra;
  compra.sFolio = "10";
  compra.dPago = compra.dOperacion = TFecha::Desde(2025, 1, 5);
  Planta(compra);
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  EXPECT_EQ(Libro().value(0), "VCTO|C|10|1|BONO-A|2025-02-15|VCTO|I|UF|110.0|4180000.0");
  EXPECT_FALSE(c.Flag_Errores());
}

// A repo sold on 10 February and maturing on 20 March covers both coupon dates. The sale and the
// maturity give one row each for the folio, but the coupons passed to the buyer are written per
// item: two items by two coupons make four rows. The sale is marked I, and what goes back to the
// buyer E.
TEST_F(LibroPagos, PactoVendidoDaSuVentaSuVencimientoDeSalidaYLosCuponesPagadosAlComprador) {
  TOperacion_Libro pacto;
  pacto.sTransaccion = "VRCNC";
  pacto.sFolio = "35";
  pacto.iItems = 2;
  // This date comes after the second coupon, 15 March, so both coupons fall within the life of the
  // repo.
  pacto.dVcto_Pacto = TFecha::Desde(2025, 3, 20);
  Planta(pacto);
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  EXPECT_EQ(Libro(), QStringList({"VCTO|VRCNC|35|0||2025-03-20|VCTOS-P|E|CLP|50.0|1900000.0",
                                  "VCTO-P|VRCNC|35|1|BONO-A|2025-02-15|VRCNC-PP|E|CLP|110.0|4180000.0",
                                  "VCTO-P|VRCNC|35|2|BONO-A|2025-02-15|VRCNC-PP|E|CLP|110.0|4180000.0",
                                  "VCTO-P|VRCNC|35|1|BONO-A|2025-03-15|VRCNC-PP|E|CLP|110.0|4191000.0",
                                  "VCTO-P|VRCNC|35|2|BONO-A|2025-03-15|VRCNC-PP|E|CLP|110.0|4191000.0",
                                  "VTA|VRCNC|35|0||2025-02-10|VRCNC|I|CLP|50.0|1900000.0"}));
}

TEST_F(LibroPagos, FolioDeVariasFilasEnCualquierOrdenYDosVersionesDelDescriptorDanUnaFila) {
  // A second descriptor version with another issue rate: without the version in force every
  // row of the series would come twice.
  Ejecuta(
      "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, TASA_EMISION, UNIDAD_MON, "
      "TIPO_NOMINALES, TASA_VALOR_PAR) VALUES ('EMI1', 'BONO', 'A', '2024-01-01 00:00:00.000', 6, 'UF', 'F', 'TPAR')");
  // The repo purchase's items lie in two portfolios, a purchase of a third sorts between them.
  TOperacion_Libro crvnc;
  crvnc.sTransaccion = "CRVNC";
  crvnc.sFolio = "40";
  crvnc.iItems = 2;
  // The folio's two items are parted by folio 41 of portfolio CUJ when rows are sorted by
  // portfolio. Comparing a row's folio with the one just before it would therefore write folio 40
  // twice.
  crvnc.sCarteras_Items = "CUI,CUK";
  crvnc.dVcto_Pacto = TFecha::Desde(2025, 4, 10);
  Planta(crvnc);
  TOperacion_Libro compra;
  compra.sFolio = "41";
  compra.sCartera = "CUJ";
  compra.sMotivo = "INVERSION";
  Planta(compra);
  // These rows name the three portfolios under the key of this run; with bConsolida set, the
  // calculation takes its portfolios from them.
  Ejecuta({"INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + QString::number(iClave_Ejecucion) + ", '001', 'CUI')",
           "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + QString::number(iClave_Ejecucion) + ", '001', 'CUJ')",
           "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (" + QString::number(iClave_Ejecucion) + ", '001', 'CUK')"});
  TParametros_Libro p = Parametros();
  p.bConsolida = true;
  // No operation was planted under this portfolio, so the rows found must come from the list
  // stored for the run.
  p.sCartera = "CARTERAS";
  TCalculo_Libro_Pagos c(p);
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  EXPECT_EQ(Libro("Tipo_Transaccion = 'CPA'"), QStringList({"CPA|C|41|1|BONO-A|2025-02-10|C|E|UF|25.5|970000.0",
                                                            "CPA|CRVNC|40|0||2025-02-10|CRVNC|E|CLP|50.0|1900000.0"}));
  EXPECT_EQ(Libro("Transaccion = 'CRVNC' AND Tipo_Transaccion = 'VCTO'"),
            QStringList{"VCTO|CRVNC|40|0||2025-04-10|VCTOS-P|I|CLP|50.0|1900000.0"});
  // The rows are the purchase of 10 February and the coupons of 15 February and 15 March; taking
  // both descriptor versions would make six.
  EXPECT_EQ(Libro("Transaccion = 'C'").size(), 3);  // its purchase and two coupons, once each
  // Here the motive is present and the observation is missing, so the joining blank is left at the
  // end.
  EXPECT_EQ(Valor("SELECT Glosa_1 FROM KX_TES_PAGOS WHERE Folio_Interno = '41' AND Tipo_Transaccion = 'CPA'"),
            "INVERSION ");
}

TEST_F(LibroPagos, FormaPorInstrumentoYSeleccionDeInstrumentosDeLaEjecucion) {
  TOperacion_Libro bono;
  bono.sFolio = "70";
  Planta(bono);
  // A deposit, without series: its dates and issue rate come from the detail.
  Ejecuta({"INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('DPF', 'DEPOSITOS')",
           "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, "
           "Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago) VALUES ('001', 'C', 71, 'CUI', "
           "'2025-02-12 00:00:00.000', 'BCH', 'CLP', '71', '2025-02-12 00:00:00.000')",
           "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
           "Valor_Nominal, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Instrum, Fecha_Vencimiento, "
           "Valor_Invertido_UM, Valor_Invertido_MC) VALUES ('001', 'C', 71, 1, 'CUI', 'FNBCH-0626', 5000000, "
           "'BCH', 'DPF', 'FNBCH-0626', 'CLP', 'U', '2026-06-30 00:00:00.000', 5000000, 5000000)"});
  TParametros_Libro p = Parametros();
  // With maturities off, the bond gives no coupon rows and the book holds just the two purchases.
  p.bVencimientos = false;
  {
    TCalculo_Libro_Pagos c(p);
    Usa_Cupones(c);
    EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
    EXPECT_EQ(Libro(), QStringList({"CPA|C|70|1|BONO-A|2025-02-10|C|E|UF|25.5|970000.0",
                                    "CPA|C|71|1|FNBCH-0626|2025-02-12|C|E|CLP|5000000.0|5000000.0"}));
  }
  // Only the instruments chosen for this run.
  Ejecuta({"DELETE FROM KX_TES_PAGOS",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('" + sClave_Ejecucion + "', 'VCTOS_INST', 'DPF')"});
  // The run now keeps only instruments listed under its key as VCTOS_INST, here DPF, so the bond
  // of folio 70 drops out. The first run's rows were deleted beforehand because they would
  // otherwise still be in the book and spoil the comparison.
  p.bInstrumentos = true;
  TCalculo_Libro_Pagos c(p);
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  EXPECT_EQ(Libro(), QStringList{"CPA|C|71|1|FNBCH-0626|2025-02-12|C|E|CLP|5000000.0|5000000.0"});
}

TEST_F(LibroPagos, SerieDeEmisionImplicitaLlegaAlCargadorMarcada) {
  Ejecuta("UPDATE KX_FIN_NEM_RFIJA SET Emision_Implicita = 'S' WHERE Codigo_Nemotecnico = 'BONO-A'");
  TOperacion_Libro compra;
  compra.sFolio = "80";
  compra.dPago = TFecha::Desde(2025, 1, 5);
  Planta(compra);
  QStringList implicitas;
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  // The loader set by Usa_Cupones is copied before it is replaced. The new one records the row and
  // then calls the copy; calling c.Carga_Cupones from inside itself would never end. Both locals
  // are captured by reference and must outlive Calcula_Pagos.
  const TCarga_Cupones_Libro cupones = c.Carga_Cupones;
  c.Carga_Cupones = [&](const TFila_Libro& f, TFecha a, TFecha b, TReg_descriptor& d, TArray_Mem_Desarr& t, int& u,
                        QString& sTitulo, QString& sMensaje) {
    implicitas << f.Folio_Interno + ":" + f.Emision_Implicita;
    return cupones(f, a, b, d, t, u, sTitulo, sMensaje);
  };
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  // Selected once, by the implicit form only.
  EXPECT_EQ(implicitas, QStringList{"80:S"});
  // A single load serves the whole period, and its two coupons give two rows.
  EXPECT_EQ(Libro().size(), 2);
}

TEST_F(LibroPagos, SinValorDeCambioLaFilaSeEscribeEnCeroYSeListaElError) {
  // Only the rate of 15 March is removed; LIKE is used because the stored date also carries a
  // time.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Fecha_Paridad LIKE '2025-03-15%'");
  TOperacion_Libro compra;
  compra.sFolio = "10";
  compra.dPago = TFecha::Desde(2025, 1, 5);
  Planta(compra);
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  EXPECT_EQ(c.Calcula_Pagos(), TResultado_Libro::Finalizado);
  // A missing rate does not stop the run: the second coupon keeps its 110 UF and gets 0 as
  // converted amount, and the run still ends as finished.
  EXPECT_EQ(Libro(), QStringList({"VCTO|C|10|1|BONO-A|2025-02-15|VCTO|I|UF|110.0|4180000.0",
                                  "VCTO|C|10|1|BONO-A|2025-03-15|VCTO|I|UF|110.0|0.0"}));
  ASSERT_TRUE(c.Flag_Errores());
  ASSERT_EQ(c.Errores().size(), 1u);
  EXPECT_EQ(c.Errores()[0].Modulo_Error,
            "Valor de Cambio : No se encontro conversión de UF a CLP con fecha: 15/03/2025");
  EXPECT_EQ(c.Errores()[0].Nemotecnico, "BONO-A");
  TTablaMemoria T_Paradox;
  c.Llena_Errores(T_Paradox);
  EXPECT_EQ(T_Paradox.RecordCount(), 1);
  // The error text is split for the grid: what stands before the colon, "Valor de Cambio", goes to
  // the Modulo column.
  EXPECT_EQ(T_Paradox.FieldByName("Modulo").AsString(), "Valor de Cambio");
}

TEST_F(LibroPagos, AbortarEntreLotesConservaLasFilasEscritas) {
  for (const char* folio : {"51", "52", "53"}) {
    TOperacion_Libro o;
    o.sFolio = folio;
    o.dPago = TFecha::Desde(2025, 1, 5);
    Planta(o);
  }
  TCalculo_Libro_Pagos c(Parametros());
  Usa_Cupones(c);
  // One row per batch means a commit after each holding, so an abort can fall between the first
  // folio and the second.
  c.iFilas_Por_Confirmacion = 1;
  QList<bool> sin_transaccion;
  // The callback's result decides whether to go on: true asks for the abort. It also notes whether
  // each call came outside a transaction, since one left open there would stay open for as long as
  // the callback takes.
  const TResultado_Libro r = c.Calcula_Pagos([&](const TAvance_Libro& a) {
    sin_transaccion << a.bSin_Transaccion;
    return a.iFila == 1;  // after the first row's batch
  });
  EXPECT_EQ(r, TResultado_Libro::Abortado);
  // An aborted run shows no closing message, unlike a finished one.
  EXPECT_TRUE(dialogos->Textos().isEmpty());
  EXPECT_FALSE(sin_transaccion.contains(false));
  EXPECT_EQ(Libro().size(), 2);  // the first holding's two coupons, committed
  EXPECT_FALSE(c.En_Proceso());
}

TEST_F(LibroPagos, ProcesarSoloComprasReemplazaLasDeLaEmpresaYCarteraYUnBorradoFallidoDejaElLibro) {
  // Builds one bare book row for the same period; company, portfolio and kind are what the
  // replacement has to tell apart.
  const auto fila = [](const char* empresa, const char* cartera, const char* tipo) {
    return QStringLiteral(
               "INSERT INTO KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion, Empresa, Cartera) "
               "VALUES ('2025-02-01 00:00:00.000', '2025-04-30 00:00:00.000', '%1', '%2', '%3')")
        .arg(QLatin1String(tipo), QLatin1String(empresa), QLatin1String(cartera));
  };
  Ejecuta({fila("001", "CUI", "CPA"), fila("001", "CUI", "VTA"), fila("001", "CUI", "VCTO"), fila("002", "CUI", "CPA"),
           fila("001", "CUJ", "CPA")});
  const auto libro = [this] {
    // The whole book as one sorted string, so the expected text does not depend on the order in
    // which rows were inserted.
    return Valor(
        "SELECT group_concat(x, ',') FROM (SELECT Empresa || Cartera || Tipo_Transaccion AS x FROM "
        "KX_TES_PAGOS ORDER BY 1)");
  };
  TCampos_Libro campos;
  campos.sCartera = "CUI";
  campos.sFecha_Desde = "01/02/2025";
  campos.sFecha_Hasta = "30/04/2025";
  campos.bCompras = true;
  TParametros_Libro p;
  dialogos->respuestas = {mrOk};
  // With purchases alone ticked, one of the five rows goes: the CPA of company 001, portfolio CUI.
  // Its sale and maturity stay, as do the purchases of company 002 and of portfolio CUJ.
  ASSERT_TRUE(TLibro_Tesoreria::Procesa(campos, p));
  EXPECT_EQ(dialogos->Ultimo().texto, "Ya Existe Libro para Datos Ingresados, Reemplaza Datos");
  EXPECT_EQ(libro(), "001CUIVCTO,001CUIVTA,001CUJCPA,002CUICPA");
  EXPECT_TRUE(p.bCompras && !p.bVentas && p.dFecha_Final == TFecha::Desde(2025, 4, 30));

  // The purchase is put back and the trigger refuses the deletion of sales. With both kinds asked
  // for, a purchase deleted before the failure has to come back, so the five rows are expected
  // again.
  Ejecuta({fila("001", "CUI", "CPA"),
           "CREATE TRIGGER falla BEFORE DELETE ON KX_TES_PAGOS WHEN OLD.Tipo_Transaccion = 'VTA' BEGIN "
           "SELECT RAISE(ABORT, 'delete refused'); END"});
  campos.bVentas = true;
  dialogos->respuestas = {mrOk};
  EXPECT_FALSE(TLibro_Tesoreria::Procesa(campos, p));
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_EQ(libro(), "001CUICPA,001CUIVCTO,001CUIVTA,001CUJCPA,002CUICPA");
  // Cancel keeps everything.
  dialogos->respuestas = {mrCancel};
  EXPECT_FALSE(TLibro_Tesoreria::Procesa(campos, p));
}

TEST_F(LibroPagos, UnLibroDeParteDelPeriodoSeEncuentraDesdeElPeriodoEnteroYNoAlReves) {
  // The stored book, 10 to 20 February, lies inside the period asked for, 1 to 28 February, so it
  // is found and replaced after the question.
  Ejecuta(
      "INSERT INTO KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion, Empresa, Cartera) VALUES "
      "('2025-02-10 00:00:00.000', '2025-02-20 00:00:00.000', 'CPA', '001', 'CUI')");
  TCampos_Libro campos;
  campos.sCartera = "CUI";
  campos.sFecha_Desde = "01/02/2025";
  campos.sFecha_Hasta = "28/02/2025";
  campos.bCompras = true;
  TParametros_Libro p;
  dialogos->respuestas = {mrOk};
  ASSERT_TRUE(TLibro_Tesoreria::Procesa(campos, p));
  EXPECT_EQ(dialogos->Textos(), QStringList{"Ya Existe Libro para Datos Ingresados, Reemplaza Datos"});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_PAGOS"), "0");
  Ejecuta(
      "INSERT INTO KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion, Empresa, Cartera) VALUES "
      "('2025-02-01 00:00:00.000', '2025-02-28 00:00:00.000', 'CPA', '001', 'CUI')");
  // Messages pile up through a test, so the earlier question is cleared before checking that no
  // new one appears.
  dialogos->mensajes.clear();
  // Now the stored book is the wider one, 1 to 28 February, and the request for 10 to 20 February
  // does not count it as its own: no question is asked and the row stays.
  campos.sFecha_Desde = "10/02/2025";
  campos.sFecha_Hasta = "20/02/2025";
  ASSERT_TRUE(TLibro_Tesoreria::Procesa(campos, p));
  EXPECT_TRUE(dialogos->Textos().isEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_PAGOS"), "1");
}

TEST_F(LibroPagos, ComprobacionesDeProcesa) {
  struct {
    // Each case has one thing wrong: no portfolio, a day that does not exist, an empty end date, a
    // start after the end, and, in the last, no kind of payment ticked because the trailing value
    // is left out.
    TCampos_Libro campos;
    const char* mensaje;
  } casos[] = {
      {{"", false, false, "01/02/2025", "30/04/2025", true}, "Debe Ingresar Cartera "},
      {{"CUI", false, false, "31/02/2025", "30/04/2025", true}, "Fecha Inicial no valida"},
      {{"CUI", false, false, "01/02/2025", "", true}, "Fecha Final no valida"},
      {{"CUI", false, false, "01/05/2025", "30/04/2025", true}, "Fecha Hasta Incorrecta"},
      {{"CUI", false, false, "01/02/2025", "30/04/2025"}, "Debe Ingresar Pagos en "},
  };
  for (const auto& caso : casos) {
    TParametros_Libro p;
    EXPECT_FALSE(TLibro_Tesoreria::Procesa(caso.campos, p)) << caso.mensaje;
    EXPECT_EQ(dialogos->Ultimo().texto, caso.mensaje);
  }
}

TEST_F(LibroPagos, UnaObservacionSobreviveAlRecalculoYSeMuestraEnLasLineasDeCuponDeFolioCero) {
  for (const char* folio : {"10", "11"}) {
    TOperacion_Libro o;
    o.sFolio = folio;
    o.dPago = TFecha::Desde(2025, 1, 5);
    Planta(o);
  }
  // Each call uses a new calculation, so the second run carries nothing over from the first.
  const auto calcula = [this] {
    TCalculo_Libro_Pagos c(Parametros());
    Usa_Cupones(c);
    return c.Calcula_Pagos();
  };
  ASSERT_EQ(calcula(), TResultado_Libro::Finalizado);
  TLibro_Pagos visor;
  visor.dFecha_Inicial = TFecha::Desde(2025, 2, 1);
  visor.dFecha_Final = TFecha::Desde(2025, 4, 30);
  TFiltros_Libro f;
  f.sCartera = "CUI";
  ASSERT_TRUE(visor.Selecciona(f));
  // The two folios' coupons of one date add up into one line of folio "0".
  ASSERT_EQ(visor.T_Tmp_Pagos.RecordCount(), 2);
  // The reference stays good across the second Selecciona, which refills the same table, but the
  // position does not, hence the new First.
  TTablaMemoria& t = visor.T_Tmp_Pagos;
  t.First();
  EXPECT_EQ(t.FieldByName("FOLIO_INTERNO").AsString(), "0");
  // Folios 10 and 11 bring 110 UF each on 15 February.
  EXPECT_DOUBLE_EQ(t.FieldByName("VALOR_UM").AsFloat(), 220);
  EXPECT_EQ(t.FieldByName("MARCA").AsString(), "N");
  // Row 0 is the line of 15 February; the remark is stored under the line's folio "0", not under
  // either of the two real folios.
  ASSERT_TRUE(visor.Guarda_Observacion(0, true, "revisar pago"));
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Observacion FROM KX_TES_PAGOS_OBS"), "0|REVISAR PAGO");

  TCampos_Libro campos;
  campos.sCartera = "CUI";
  campos.sFecha_Desde = "01/02/2025";
  campos.sFecha_Hasta = "30/04/2025";
  campos.bVencimientos = true;
  TParametros_Libro p;
  dialogos->respuestas = {mrOk};
  // This deletes the earlier maturity rows before the book is calculated again; the remark is kept
  // in a separate table, KX_TES_PAGOS_OBS, and so outlives them.
  ASSERT_TRUE(TLibro_Tesoreria::Procesa(campos, p));
  ASSERT_EQ(calcula(), TResultado_Libro::Finalizado);
  ASSERT_TRUE(visor.Selecciona(f));
  t.First();
  EXPECT_EQ(t.FieldByName("OBSERVACION").AsString(), "REVISAR PAGO");
  EXPECT_EQ(t.FieldByName("MARCA").AsString(), "N");
  t.Next();
  // The line of 15 March also has folio "0" and the same instrument, so the date must be part of
  // what ties a remark to its line.
  EXPECT_EQ(t.FieldByName("OBSERVACION").AsString(), "");
}

}  // namespace
