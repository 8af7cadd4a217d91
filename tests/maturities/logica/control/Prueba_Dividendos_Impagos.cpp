// The selection of "Dividendos Impagos": unpaid by the to date, held or no longer held on it,
// the servicer by the 'ADM' datum or the issuer, the row's conversion, debtor and appraisal.
#include <gtest/gtest.h>

#include "DM_Global_Var.h"
#include "Dividendos_Impagos.h"
#include "Vencimientos_Prueba.h"

namespace {

// The defaults describe an ordinary held position, so a test sets only the members its case is
// about. Two positions in one test need different folios or items.
struct TPosicion_Prueba {
  double fFolio = 501;
  int iItem = 1;
  QString sNemotecnico = QStringLiteral("MH-1");
  QString sEmisor = QStringLiteral("BEST");
  bool bStock = true;  // held on the to date
  QString sMoneda_Operacion = QStringLiteral("CLP");
};

// Each test plants positions with Posicion and their coupons with Cuota, then runs the selection
// through Filas or directly on calculo. Campo afterwards reads the rows left by the latest run.
class DividendosImpagos : public TPruebaVencimientos {
 protected:
  void SetUp() override {
    TPruebaVencimientos::SetUp();
    if (HasFatalFailure()) return;
    // The UF has two different rates so that a conversion on the wrong day shows: 10 UF are
    // 380,000 pesos on 31/12/2024 but 370,000 on 01/06/2024. The dollar is a known currency
    // without any rate, which the failed conversion in DeudorTasacionYConversion depends on.
    Ejecuta({
        "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('COMPRA', 'COMPRA')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('CLP', 'M', 'Peso', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('UF', 'I', 'Unidad de Fomento', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('USD', 'M', 'Dolar', 'CLP', 'US', 'DIA', 'D')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2024, 12, 31) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2024, 6, 1) + "', 'UF', 'BC', 'CLP', 37000, NULL)",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('MHE', 'MUTUOS HIPOTECARIOS')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES "
        "('MH-1', 'BEST', 'MHE', 'A')",
        "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie) VALUES "
        "('OH-1', 'O''H', 'MHE', 'A')",
    });
  }
  void Posicion(const TPosicion_Prueba& p) {
    // Format 'f' with no decimals writes the folio as a plain integer, never with an exponent.
    const QString folio = QString::number(p.fFolio, 'f', 0), item = QString::number(p.iItem);
    // The statements are built by joining text, so a quote in the issuer must be doubled:
    // O'HIGGINS goes in as O''HIGGINS.
    const QString emisor = QString(p.sEmisor).replace("'", "''");
    Ejecuta({
        "INSERT OR IGNORE INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Moneda_Operacion) VALUES "
        "('001', 'COMPRA', " +
            folio + ", 'CUI', '" + p.sMoneda_Operacion + "')",
        "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
        "Valor_Nominal, Emisor, Instrumento, Moneda_Instrum) VALUES ('001', 'COMPRA', " +
            folio + ", " + item + ", 'CUI', '" + p.sNemotecnico + "', 1000, '" + emisor + "', 'MHE', 'UF')",
    });
    // Being held means having a row in this table at the close of 31/12/2024, the same day as the
    // to date in Parametros. If one of the two dates changes, the other must follow, or every
    // position counts as no longer held.
    if (p.bStock)
      Ejecuta(
          "INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
          "fecha_cierre, Emisor) VALUES ('001', 'CUI', 'COMPRA', " +
          folio + ", " + item + ", 'MHE', '" + F(2024, 12, 31) + "', '" + emisor + "')");
  }
  // A "VCTO" row of the position: 10 UF (380,000 pesos) due on the date.
  void Cuota(double fFolio, int iItem, int iCupon, const QString& sFecha_Mov, const QString& sFecha_Pago = {},
             double fPagado_MC = 0, const QString& sNemo = "MH-1") {
    // The counter gives every coupon row its own FOLIO_INTERNO, while the position is tied through
    // FOLIO_INTERNO_OMD and ITEM_OMD. The paid UM follows from the paid MC: 10 if that is above
    // zero, otherwise 0. A payment date can therefore be planted with nothing paid, which several
    // cases need.
    Ejecuta(QString("INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
                    "FECHA_MOV, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
                    "FECHA_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, NEMOTECNICO) VALUES ('001', "
                    "'VCTO', '%1', 'I', 'CUI', '%2', 10, 380000, %3, %4, %5, 'COMPRA', %6, %7, %8, '%9')")
                .arg(QString::number(++folio_), sFecha_Mov, fPagado_MC > 0 ? "10" : "0", QString::number(fPagado_MC),
                     sFecha_Pago.isEmpty() ? "NULL" : "'" + sFecha_Pago + "'", QString::number(fFolio, 'f', 0),
                     QString::number(iItem), QString::number(iCupon), sNemo));
  }
  // The range is the whole of 2024. The to date is given twice, as a date and as the text that
  // appears in the "No Existe Stock al" message, and both must name the same day.
  TParametros_DivImp Parametros(bool bSolo_Stock = true) {
    TParametros_DivImp p;
    p.sCartera = "CUI";
    p.dFecha_Desde = TFecha::Desde(2024, 1, 1);
    p.dFecha_Hasta = TFecha::Desde(2024, 12, 31);
    p.sFecha_Hasta = "31/12/2024";
    p.bSolo_Stock = bSolo_Stock;
    return p;
  }
  // folio/item:coupon:mark of every row, in the table's order.
  QStringList Filas(const TParametros_DivImp& p) {
    QStringList r;
    // An empty list can mean that Verifica rejected the parameters or that Selecciona found
    // nothing; a test that must tell them apart looks at the messages.
    if (calculo.Verifica(p) != TCampo_DivImp::Ninguno || !calculo.Selecciona(p)) return r;
    TTablaMemoria& t = calculo.T_Tmp_DivImp;
    for (t.First(); !t.Eof(); t.Next())
      r << t.FieldByName("Folio_Item").AsString() + ":" + t.FieldByName("Nro_Cupon").AsString() + ":" +
               t.FieldByName("Cod_Marca").AsString().trimmed();
    return r;
  }
  // Rows count from 0 in the table's order. The result is the text as displayed, with thousands
  // separators and decimals, so 380000 is compared as "380,000.00".
  QString Campo(int fila, const QString& campo) {
    TTablaMemoria& t = calculo.T_Tmp_DivImp;
    return t.Texto_Mostrar(fila, t.Indice_Campo(campo));
  }

  // One object serves all the runs of a test. The lists compared after a second run hold only that
  // run's rows, so a selection must replace the earlier rows and not add to them.
  TDividendos_Impagos calculo;
  int folio_ = 0;
};

TEST_F(DividendosImpagos, ImpagasALaFechaHasta) {
  Posicion({});
  Cuota(501, 1, 1, F(2024, 2, 1));                                     // never paid: listed
  Cuota(501, 1, 2, F(2024, 3, 1), F(2025, 1, 5), 380000);              // paid after the to date: listed
  Cuota(501, 1, 3, F(2024, 4, 1), F(2024, 4, 2), 380000);              // paid before: not listed
  Cuota(501, 1, 4, F(2024, 5, 1), "1899-12-30 00:00:00.000");          // the zero date: listed
  Cuota(501, 1, 5, F(2024, 6, 1), F(2024, 6, 2), 0);                   // paid date but nothing in pesos: listed
  Cuota(501, 1, 6, F(2025, 1, 1));                                     // due after the range
  // The to date counts as a whole day: a payment at 15:00 on 31/12/2024 is in time, so comparing
  // with midnight of that day would wrongly list this coupon.
  Cuota(501, 1, 7, F(2024, 7, 1), "2024-12-31 15:00:00.000", 380000);  // paid during the to date
  // The insurance withheld from coupon 2 (a refund, positive, and another concept are not).
  Ejecuta(
      {"INSERT INTO KX_TES_EGRING_ADICIONALES (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
       "CONCEPTO_MOVIMIENTO, MONTO_UM, MONTO_MC) VALUES ('001', 'COMPRA', 501, 1, 2, 'SEGURO', -1.5, -57000)",
       "INSERT INTO KX_TES_EGRING_ADICIONALES (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
       "CONCEPTO_MOVIMIENTO, MONTO_UM, MONTO_MC) VALUES ('001', 'COMPRA', 501, 1, 4, 'SEGURO', 1.5, 57000)",
       "INSERT INTO KX_TES_EGRING_ADICIONALES (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
       "CONCEPTO_MOVIMIENTO, MONTO_UM, MONTO_MC) VALUES ('001', 'COMPRA', 501, 1, 5, 'COMISION ADM', -2, -76000)"});
  // Coupons 3, 6 and 7 drop out, so the row numbers used below are not coupon numbers: row 1 is
  // coupon 2, row 2 is coupon 4 and row 3 is coupon 5.
  EXPECT_EQ(Filas(Parametros()), (QStringList{"501/1:1:", "501/1:2:", "501/1:4:", "501/1:5:"}));
  EXPECT_EQ(dialogos->mensajes.size(), 0);
  EXPECT_EQ(Campo(1, "Seguro_Descontado_UM"), "-1.50");
  EXPECT_EQ(Campo(1, "Seguro_Descontado_MC"), "-57,000.00");
  EXPECT_EQ(Campo(2, "Seguro_Descontado_UM"), "0.00");
  EXPECT_EQ(Campo(3, "Seguro_Descontado_UM"), "0.00");
  // The row's copied and converted values.
  EXPECT_EQ(Campo(0, "Folio_Interno"), "501");
  EXPECT_EQ(Campo(0, "Emisor"), "BEST");
  EXPECT_EQ(Campo(0, "Nemotecnico"), "MH-1");
  EXPECT_EQ(Campo(0, "Fecha_Vcto"), "01/02/2024");
  EXPECT_EQ(Campo(0, "Div_Impago_UM"), "10.00");
  EXPECT_EQ(Campo(0, "Div_Impago_MC"), "380,000.00");
  EXPECT_EQ(Campo(0, "Div_Impago_Al"), "380,000.00");  // UF of 31/12/2024 in pesos
  EXPECT_EQ(Campo(0, "Nominales"), "1,000.00");
  EXPECT_EQ(Campo(0, "Valor_Par_UM"), "0.00");
  EXPECT_EQ(Campo(0, "Seguro_Descontado_UM"), "0.00");
}

TEST_F(DividendosImpagos, SoloConStockYPosicionesSinStock) {
  TPosicion_Prueba vendida;
  vendida.bStock = false;
  Posicion(vendida);
  Cuota(501, 1, 1, F(2024, 2, 1));
  // With only held positions asked for, the lack of any stock on the to date is already an error
  // of the entry check, reported against that date field. The same position passes once the stock
  // condition is lifted.
  EXPECT_EQ(calculo.Verifica(Parametros()), TCampo_DivImp::Fecha_Hasta);
  EXPECT_EQ(Mensajes(), QStringList{"No Existe Stock al 31/12/2024"});
  EXPECT_EQ(calculo.Verifica(Parametros(false)), TCampo_DivImp::Ninguno);
  ASSERT_TRUE(calculo.Selecciona(Parametros(false)));
  // Ten asterisks mark a position no longer held on the to date. For a held one the mark is blank,
  // which Filas trims to nothing after the last colon.
  EXPECT_EQ(Campo(0, "Cod_Marca"), "**********");
  EXPECT_EQ(Campo(0, "Emisor"), "BEST");  // from the instrument code

  // With a held position the stock check passes and only the held one is listed.
  TPosicion_Prueba tenida;
  tenida.fFolio = 502;
  Posicion(tenida);
  Cuota(502, 1, 1, F(2024, 2, 1));
  EXPECT_EQ(Filas(Parametros()), QStringList{"502/1:1:"});
  EXPECT_EQ(Filas(Parametros(false)), (QStringList{"501/1:1:**********", "502/1:1:"}));
  // The message of the first check is not here any more because it was taken by the earlier
  // Mensajes() call; the runs since then reported nothing.
  EXPECT_TRUE(Mensajes().isEmpty());
}

// A payment date by the to date with nothing paid in pesos: unpaid for a held position; for one
// no longer held only when the company keeps cash movements ("MOVTO_CAJA").
TEST_F(DividendosImpagos, PagoSinPesosSegunMovimientoDeCaja) {
  TPosicion_Prueba vendida;
  vendida.fFolio = 502;
  vendida.bStock = false;
  Posicion({});
  Posicion(vendida);
  // Both coupons carry a payment date inside the range and zero pesos paid, so the two positions
  // differ only in being held.
  for (double folio : {501, 502}) Cuota(folio, 1, 1, F(2024, 2, 1), F(2024, 2, 2), 0);
  EXPECT_EQ(Filas(Parametros(false)), QStringList{"501/1:1:"});
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MOVTO_CAJA')");
  // The earlier run has already read the implicit transactions, so the tables kept in memory must
  // be dropped for the new "MOVTO_CAJA" row to be seen.
  Descarga_Todas_Las_Tablas();
  EXPECT_EQ(Filas(Parametros(false)), (QStringList{"501/1:1:", "502/1:1:**********"}));
}

TEST_F(DividendosImpagos, ConsolidadoPorLasCarterasDeLaCorrida) {
  Posicion({});
  Cuota(501, 1, 1, F(2024, 2, 1));
  TParametros_DivImp p = Parametros(false);
  p.sCartera = "CONSOLIDA";
  // In a consolidated run the portfolios come from the rows stored under this run's key, not from
  // sCartera. The row planted first has the next key, so it belongs to another run and must not
  // count, although it names the right portfolio.
  p.bConsolida = true;
  // Without this run's portfolios nothing is listed, with stock or without.
  Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', 'CUI')").arg(iClave_Ejecucion + 1));
  EXPECT_TRUE(Filas(p).isEmpty());
  p.bSolo_Stock = true;
  EXPECT_EQ(calculo.Verifica(p), TCampo_DivImp::Fecha_Hasta);
  // Two calls left these messages: the selection inside Filas reported the first, and the entry
  // check with the stock condition the second. The position is held, so the stock check too must
  // look only at the run's portfolios.
  EXPECT_EQ(Mensajes(), (QStringList{"No Existe Información para Datos Ingresados", "No Existe Stock al 31/12/2024"}));
  Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', 'CUI')").arg(iClave_Ejecucion));
  EXPECT_EQ(Filas(p), QStringList{"501/1:1:"});
  p.bSolo_Stock = false;
  EXPECT_EQ(Filas(p), QStringList{"501/1:1:"});
}

TEST_F(DividendosImpagos, AdministradoraPorDatoAdmOEmisor) {
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'DATUNIADM')");
  Posicion({});
  TPosicion_Prueba sin_dato;
  sin_dato.fFolio = 502;
  Posicion(sin_dato);
  TPosicion_Prueba vendida;
  vendida.fFolio = 503;
  vendida.bStock = false;
  Posicion(vendida);
  // A NULL end date leaves the datum open, so it covers the coupon due on 01/02/2024 and names the
  // servicer of folio 501. Folio 502 has only an expired datum and folio 503 has none, so both
  // fall back to the issuer.
  Ejecuta("INSERT INTO KX_TRA_OMD_DATADI_UNI VALUES ('001', 'COMPRA', 501, 1, 'ADM', '" + F(2020, 1, 1) +
          "', NULL, 'SERVICER')");
  // A datum that ended before the due date does not count.
  Ejecuta("INSERT INTO KX_TRA_OMD_DATADI_UNI VALUES ('001', 'COMPRA', 502, 1, 'ADM', '" + F(2020, 1, 1) + "', '" +
          F(2023, 12, 31) + "', 'VIEJA')");
  for (double folio : {501, 502, 503}) Cuota(folio, 1, 1, F(2024, 2, 1));
  EXPECT_EQ(Filas(Parametros(false)), (QStringList{"501/1:1:", "502/1:1:", "503/1:1:**********"}));
  EXPECT_EQ(Campo(0, "Administradora"), "SERVICER");
  EXPECT_EQ(Campo(1, "Administradora"), "BEST");
  EXPECT_EQ(Campo(2, "Administradora"), "BEST");
  // Folio 502 must stay listed here as well: a datum that does not apply changes the servicer
  // shown, never whether the coupon appears.
  EXPECT_EQ(Filas(Parametros(true)), (QStringList{"501/1:1:", "502/1:1:"}));
}

TEST_F(DividendosImpagos, DeudorTasacionYConversion) {
  struct Caso {
    double folio, tasacion_1, tasacion_2, retasacion;
    const char* moneda_operacion;
    const char* div_al;
  };
  // The expected value is the lower of the two appraisals, with a zero taken as missing: 500 and
  // 450 give 450, 0 and 450 also give 450, and only two zeros give 0. The folios ascend because
  // the results are matched to the cases by row.
  const Caso casos[] = {
      {501, 500, 450, 450, "CLP", "380,000.00"}, {502, 0, 450, 450, "CLP", "380,000.00"},
      {503, 450, 0, 450, "CLP", "380,000.00"},   {504, 0, 0, 0, "CLP", "380,000.00"},
      {505, 450, 500, 450, "USD", "0.00"},  // no dollar value: the conversion fails quietly
  };
  for (const Caso& c : casos) {
    TPosicion_Prueba p;
    p.fFolio = c.folio;
    p.sMoneda_Operacion = c.moneda_operacion;
    Posicion(p);
    Cuota(c.folio, 1, 1, F(2024, 2, 1));
    // The appraisal starts on 01/06/2024, after the coupon fell due on 01/02/2024, and is still
    // expected in the row. Its validity is therefore judged on the to date and not on the due
    // date.
    Ejecuta(QString("INSERT INTO KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, Fecha_Desde, "
                    "Fecha_Hasta, Tasacion_1, Tasacion_2, Moneda_Tas) VALUES ('001', 'COMPRA', %1, 1, '%2', NULL, %3, "
                    "%4, 'UF')")
                .arg(c.folio)
                .arg(F(2024, 6, 1))
                .arg(c.tasacion_1)
                .arg(c.tasacion_2));
  }
  // An appraisal that starts after the to date is not valid yet.
  Ejecuta(
      "INSERT INTO KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, Fecha_Desde, Tasacion_1, "
      "Moneda_Tas) VALUES ('001', 'COMPRA', 504, 1, '" +
      F(2025, 1, 1) + "', 999, 'UF')");
  Ejecuta(
      {"INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO, "
       "CREDENCIAL, NOMBRE_DEUDOR) VALUES ('001', 'COMPRA', 501, 1, 'MH-0501', '12345678-9', 'JUAN PEREZ')",
       "INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO, "
       "CREDENCIAL) VALUES ('001', 'COMPRA', 502, 1, 'SIN-NOMBRE', '1-9')"});
  // Selecciona is called without Verifica, and the number of rows is asserted before the loop so
  // that no row beyond the table is read.
  ASSERT_TRUE(calculo.Selecciona(Parametros()));
  ASSERT_EQ(calculo.Filas(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(casos[i].folio);
    // The stored number is compared here, not the displayed text that Campo returns.
    EXPECT_EQ(calculo.T_Tmp_DivImp.Valor(i, calculo.T_Tmp_DivImp.Indice_Campo("Valor_Retasacion")).toDouble(),
              casos[i].retasacion);
    EXPECT_EQ(Campo(i, "Div_Impago_Al"), casos[i].div_al);
  }
  // The missing dollar rate of folio 505 must leave 0.00 in its row without any message to the
  // user.
  EXPECT_EQ(dialogos->Textos(), QStringList{});
  EXPECT_EQ(Campo(0, "Nombre_Deudor"), "JUAN PEREZ");
  EXPECT_EQ(Campo(0, "Credencial"), "12,345,678-9");
  EXPECT_EQ(Campo(0, "Codigo_MH"), "MH-0501");
  // Without a debtor's name nothing of the data row is shown.
  EXPECT_EQ(Campo(1, "Credencial"), "");
  EXPECT_EQ(Campo(1, "Codigo_MH"), "");
}

TEST_F(DividendosImpagos, FormatoDeCredencial) {
  // Only digits followed by a dash and a check character are grouped in thousands, and just one
  // character is kept after the dash, so "123456-7x" becomes "123,456-7". Text without a dash,
  // with points already in it or with letters before the dash comes back unchanged.
  const std::pair<const char*, const char*> casos[] = {
      {"12345678-9", "12,345,678-9"},
      {"7-K", "7-K"},
      {"123456-7x", "123,456-7"},
      {"12345678", "12345678"},
      {"12.345.678-9", "12.345.678-9"},
      {"ABC-1", "ABC-1"},
      {"", ""},
  };
  for (const auto& [guardada, mostrada] : casos)
    EXPECT_EQ(TDividendos_Impagos::Formatea_Credencial(guardada), mostrada) << guardada;
}

TEST_F(DividendosImpagos, FolioEItemSeparadosYFiltrosLigados) {
  TPosicion_Prueba a, b, c;
  // Folio 12 with item 34 and folio 123 with item 4 both read 1234 when joined without a
  // separator. Matching positions on such a joined key would mix their coupons.
  a.fFolio = 12;
  a.iItem = 34;
  b.fFolio = 123;
  b.iItem = 4;
  c.fFolio = 600;
  c.sNemotecnico = "OH-1";
  c.sEmisor = "O'HIGGINS";
  for (const auto& p : {a, b, c}) Posicion(p);
  Cuota(12, 34, 1, F(2024, 2, 1));
  Cuota(123, 4, 1, F(2024, 2, 1));
  Cuota(600, 1, 1, F(2024, 2, 1), {}, 0, "OH-1");
  EXPECT_EQ(Filas(Parametros()), (QStringList{"12/34:1:", "123/4:1:", "600/1:1:"}));
  TParametros_DivImp p = Parametros();
  p.bEmisor = true;
  // The quote inside the pattern must reach the query as data; it matches O'HIGGINS and leaves out
  // the two positions of BEST.
  p.sEmisor = "O'H%";
  EXPECT_EQ(Filas(p), QStringList{"600/1:1:"});
  p = Parametros();
  p.bFolio = true;
  p.sFolio = "123";
  p.iItem = 4;
  EXPECT_EQ(Filas(p), QStringList{"123/4:1:"});
  // A folio that is not a plain number is stopped by the entry check, which names the field at
  // fault.
  p.sFolio = "12;";
  EXPECT_EQ(calculo.Verifica(p), TCampo_DivImp::Folio);
  p = Parametros();
  p.bInstrumento = true;
  p.sInstrumento = "X%";
  EXPECT_FALSE(calculo.Selecciona(p));
  // Only the last message is compared, because the rejected folio above may have left its own
  // before it.
  EXPECT_EQ(Mensajes().back(), "No Existe Información para Datos Ingresados");
}

}  // namespace
