/*
 * Tests the whole life of a treasury movement: reading its definition, validating, saving with or
 * without confirmation, modifying, searching, annulling and closing. The tests drive the screen's
 * logic object directly and read the result in three places: the boxes collected by dialogos, the
 * state, caption and controls of the object, and the rows in the database. Answers to questions
 * are queued in dialogos->respuestas before the call that asks them. Failures of the database are
 * provoked with SQLite triggers, to show that a save or an annulment is kept as a whole or undone
 * as a whole. Parameter tables are filled before the screen that depends on them is created.
 */
#include <gtest/gtest.h>

#include "Anulacion.h"
#include "Busqueda.h"
#include "DM_Global_Var.h"
#include "Movimientos_Prueba.h"

namespace {

const QString kTitulo = QStringLiteral("Movimiento Tesorería");

class Movimiento : public TPruebaMovimientos {
 protected:
  // The stored movement row, its columns joined by "|".
  QString Fila_Movimiento(const QString& sFolio) {
    return Valor(
        "SELECT empresa || '|' || transaccion || '|' || folio_interno || '|' || fecha_movimiento || '|' || "
        "tipo_movimiento || '|' || cartera || '|' || moneda_cartera || '|' || monto_um_cartera || '|' || "
        "login_usuario || '|' || folio_preimpreso || '|' || observacion || '|' || Incluye_Omd || '|' || "
        "Folio_Transaccion || '|' || Item_Omd || '|' || Motivo_Operacion || '|' || En_Calce || '|' || "
        "Moneda_Movimiento FROM KX_TES_TRANSACC WHERE folio_interno = '" +
        sFolio + "'");
  }
  // The currency and the origin of the payment are not among these columns;
  // ElFlujoConfirmadoGuardaLaMonedaYElAutorDeSuPago reads them, since they can be null.
  QString Fila_Flujo(const QString& sFolio) {
    return Valor(
        "SELECT empresa || '|' || transaccion || '|' || folio_interno || '|' || tipo_movimiento || '|' || cartera || "
        "'|' || moneda_cartera || '|' || monto_um_movimiento || '|' || monto_mc_movimiento || '|' || "
        "monto_um_pagado || '|' || monto_mc_pagado || '|' || fecha_mov || '|' || fecha_pago || '|' || "
        "fecha_emision_pago || '|' || nemotecnico || '|' || intereses_um || '|' || amortizacion_um || '|' || "
        "saldo_insoluto || '|' || valor_nominal FROM KX_TES_EGRING WHERE folio_interno = '" +
        sFolio + "'");
  }
  // The portfolio and the accounting type stay null and only the company, the process and the date
  // vary. Tests that need an older movement must save it before they call this, or the save itself
  // is refused.
  void Cierre(const QString& sEmpresa, const QString& sProceso, const QString& sFecha) {
    Ejecuta("INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES ('" +
            sEmpresa + "', NULL, '" + sProceso + "', NULL, '" + sFecha + "', 'VIGENTE')");
  }
  // A distribution of two accounts and the additional data, in the screen's tables.
  static void Companeros(TMovimiento_Tesoreria& m, const QString& sCuenta_2 = QStringLiteral("CTA-2")) {
    TTablaMemoria& d = m.T_Datos_Adic;
    d.Append();
    d.FieldByName("Empresa").AsString("001");
    d.FieldByName("Transaccion").AsString("MOVTES");
    d.FieldByName("Por_Cuenta_De").AsString("PAT1 ");
    d.FieldByName("Valor_Cuota").AsFloat(10.5);
    d.FieldByName("Nro_Cuotas").AsFloat(3);
    TTablaMemoria& c = m.T_Det_Ctas;
    for (const QString& cuenta : {QStringLiteral("CTA-1"), sCuenta_2}) {
      c.Append();
      c.FieldByName("Empresa").AsString("001");
      c.FieldByName("Transaccion").AsString("MOVTES");
      c.FieldByName("Banco").AsString("BCH");
      c.FieldByName("Cta_Cte").AsString(cuenta);
      c.FieldByName("Monto").AsFloat(750.25);
    }
  }
};

TEST_F(Movimiento, DefinicionDeLaTransaccion) {
  // SINREL exists but has a null relation, so it must fail exactly like a code with no row at all.
  Ejecuta("INSERT INTO KX_SYS_TRANSACCION VALUES ('SINREL', NULL, 'TE', 'Sin relacion')");
  for (const QString codigo : {"NOEXISTE", "SINREL"}) {
    dialogos->mensajes.clear();
    TMovimiento_Tesoreria m;
    EXPECT_FALSE(m.Lee_Definicion(codigo));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->Ultimo().texto, "¡Error en definición para transacción:" + codigo + "!");
    EXPECT_EQ(dialogos->Ultimo().titulo, "");
    EXPECT_EQ(m.sCaption, "");
  }
  TMovimiento_Tesoreria m;
  EXPECT_TRUE(m.Lee_Definicion("MOVTES"));
  EXPECT_EQ(m.sCaption, kTitulo);
  EXPECT_EQ(m.pcTitulo_Errores, kTitulo);
  EXPECT_EQ(m.sParametro_Prg, "MOVTES");
  EXPECT_EQ(m.sRelacion + "|" + m.sSistema, "TES|TE");
}

TEST_F(Movimiento, CadaValidacionConSuMensaje) {
  struct Caso {
    const char* nombre;
    std::function<void(TMovimiento_Tesoreria&)> cambio;
    QStringList mensajes;
  };
  // Builds a change of a single field; it copies the value and keeps the name's pointer, which is
  // valid because the names are string literals.
  const auto campo = [](const char* c, QVariant v) { return [c, v](TMovimiento_Tesoreria& m) { m.Asigna(c, v); }; };
  // Validation does not stop at the first fault: the last case breaks three fields and expects
  // three messages in a fixed order. A portfolio of another company gives two, because neither the
  // portfolio nor its currency is found. Under APERTURA the amount may be zero or negative, while
  // any other motive needs it above zero.
  const QList<Caso> casos{
      {"valido", [](TMovimiento_Tesoreria&) {}, {}},
      {"sin fecha", campo("Fecha_Movimiento", QVariant()), {"¡Fecha de Movimiento no es válida!"}},
      {"tipo fuera de EGRING", campo("Tipo_Movimiento", "APORTE"), {"¡Tipo de Movimiento no es válido!"}},
      {"tipo vacio", campo("Tipo_Movimiento", ""), {"¡Tipo de Movimiento no es válido!"}},
      {"moneda inexistente", campo("Moneda_Movimiento", "XXX"), {"¡Código Moneda no es válido!"}},
      {"moneda vacia", campo("Moneda_Movimiento", ""), {"¡Código Moneda no es válido!"}},
      {"cartera sin moneda", campo("cartera", "SINMON"), {"¡Error en definición de cartera (No tiene moneda)!"}},
      {"cartera de otra empresa",
       campo("cartera", "FM1"),
       {"¡Código de Cartera no es válido!", "¡Error en definición de cartera (No tiene moneda)!"}},
      {"monto cero", campo("monto_um_cartera", 0.0), {"¡Monto Movimiento no es válido!"}},
      {"monto negativo", campo("monto_um_cartera", -1.0), {"¡Monto Movimiento no es válido!"}},
      {"apertura en cero",
       [](TMovimiento_Tesoreria& m) {
         m.Asigna("Motivo_Operacion", "APERTURA");
         m.Asigna("monto_um_cartera", 0.0);
       },
       {}},
      {"apertura negativa",
       [](TMovimiento_Tesoreria& m) {
         m.Asigna("Motivo_Operacion", "APERTURA");
         m.Asigna("monto_um_cartera", -20.0);
       },
       {}},
      {"enlace sin operacion",
       [](TMovimiento_Tesoreria& m) {
         m.Asigna("Incluye_Omd", "S");
         m.Asigna("Folio_Transaccion", "99");
       },
       {"¡ Datos de OMD( asociado a Mov.Extraordinario) No Son Válidos !"}},
      {"varias fallas a la vez",
       [](TMovimiento_Tesoreria& m) {
         m.Asigna("Fecha_Movimiento", QVariant());
         m.Asigna("Moneda_Movimiento", "XXX");
         m.Asigna("monto_um_cartera", 0.0);
       },
       {"¡Fecha de Movimiento no es válida!", "¡Código Moneda no es válido!", "¡Monto Movimiento no es válido!"}},
  };
  for (const Caso& c : casos) {
    // Each case starts from a new, fully valid movement, so a message can come only from the
    // change applied to it.
    auto m = Nuevo_Movimiento();
    Ingresa(*m);
    // The working company stays the portfolio's company typed first.
    c.cambio(*m);
    dialogos->mensajes.clear();
    EXPECT_EQ(m->Valida_Movimiento(), c.mensajes.isEmpty()) << c.nombre;
    EXPECT_EQ(dialogos->Textos(), c.mensajes) << c.nombre;
    for (const TMensaje& msj : dialogos->mensajes) EXPECT_EQ(msj.titulo, kTitulo) << c.nombre;
  }
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 0);
}

TEST_F(Movimiento, EnlaceConOperacionValida) {
  // The operation has a header and one detail row, item 2. The link is valid only when both the
  // folio and the item exist, so item 3 of the same folio is refused below.
  Ejecuta({"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera) VALUES ('001', 'C', 12, 'CUI')",
           "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera)"
           " VALUES ('001', 'C', 12, 2, 'CUI')"});
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.sTipo = "IE"});
  // Assigning a field does not run the reactions of the screen; the Cambia_ methods must be called
  // after it, as the screen would when the user changes the control.
  m->Cambia_Tipo_Movimiento();
  EXPECT_TRUE(m->Controles.bObliga_Omd);
  m->Asigna("Incluye_Omd", "S");
  m->Cambia_Obliga_Omd();
  EXPECT_TRUE(m->Controles.bEnlace);
  m->Asigna("Folio_Transaccion", "12");
  m->Asigna("Item_Omd", 2.0);
  EXPECT_TRUE(m->Valida_Movimiento()) << dialogos->Textos().join("; ").toStdString();
  m->Asigna("Item_Omd", 3.0);
  EXPECT_FALSE(m->Valida_Movimiento());

  // Another type unchecks the link and, in an entry state, clears its folio and item.
  m->Asigna("Tipo_Movimiento", "I");
  m->Cambia_Tipo_Movimiento();
  EXPECT_FALSE(m->Controles.bObliga_Omd);
  EXPECT_FALSE(m->Controles.bEnlace);
  EXPECT_EQ(m->Texto("Incluye_Omd"), "N");
  EXPECT_EQ(m->Texto("Folio_Transaccion"), "");
  EXPECT_EQ(m->Numero("Item_Omd"), 0);
}

TEST_F(Movimiento, CierreDeTesoreriaRechazaLaFecha) {
  // The closing day itself is closed: 15 March is refused and 16 March is the first date accepted.
  Cierre("001", "TESORE", F(2024, 3, 15));
  const QString kCierre =
      "Las Operaciones se encuentran con Cierre de Tesoreria al 15/03/2024\n"
      "No puede Confirmar Transacción \n";
  struct Caso {
    const char* nombre;
    TFecha fecha;
    QStringList mensajes;
  };
  const QList<Caso> casos{
      {"el dia del cierre", TFecha::Desde(2024, 3, 15), {kCierre}},
      {"antes del cierre", TFecha::Desde(2023, 12, 1), {kCierre}},
      {"sin fecha: la prueba corre con la fecha vacia", TFecha(), {"¡Fecha de Movimiento no es válida!", kCierre}},
      {"despues del cierre", TFecha::Desde(2024, 3, 16), {}},
  };
  for (const Caso& c : casos) {
    auto m = Nuevo_Movimiento();
    Ingresa(*m, {.dFecha = c.fecha});
    dialogos->mensajes.clear();
    dialogos->respuestas = {int(mrYes)};
    EXPECT_EQ(m->Confirma(), c.mensajes.isEmpty()) << c.nombre;
    // Only as many texts as expected are compared, because the accepted case also shows the
    // confirmation question, which is not listed in the table.
    EXPECT_EQ(dialogos->Textos().mid(0, c.mensajes.size()), c.mensajes) << c.nombre;
    if (!c.mensajes.isEmpty()) {
      EXPECT_EQ(dialogos->mensajes.back().tipo, TTipoDialogo::Error) << c.nombre;
      EXPECT_EQ(dialogos->mensajes.back().titulo, "Movimientos de Tesorería") << c.nombre;
    }
  }
  // Of the four cases only the date after the close was saved.
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 1);
  // A close of a later process of the chain (accounting) locks too.
  Cierre("001", "CONTAB", F(2024, 6, 30));
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.dFecha = TFecha::Desde(2024, 6, 1)});
  dialogos->mensajes.clear();
  EXPECT_FALSE(m->Valida_Movimiento());
  EXPECT_EQ(dialogos->Textos(), QStringList{"Las Operaciones se encuentran con Cierre Contable al 30/06/2024\n"
                                            "No puede Confirmar Transacción \n"});
}

TEST_F(Movimiento, GrabarConfirmadoEscribeLasCuatroTablas) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  Companeros(*m);
  // The matching flag is held by the object and not by a field of the record; it ends up as the S
  // in En_Calce.
  m->Calce = TCalce::En_Calce;
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma()) << dialogos->Textos().join("; ").toStdString();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto, "¡Desea Confirmar la operación!");
  EXPECT_EQ(dialogos->Ultimo().titulo, kTitulo);

  // Internal folio 1 and pre-printed folio 5000 are taken from the two counters of company 001.
  // The link is unused, so it is stored as N, an empty folio and item 0.0, not as nulls.
  EXPECT_EQ(Fila_Movimiento("1"),
            "001|MOVTES|1|" + F(2024, 3, 15) + "|I|CUI|CLP|1500.5|JPEREZ|5000|APORTE INICIAL|N||0.0|APORTE|S|CLP");
  // The flow is created already paid: movement and paid amounts are all 1500.5, and the three
  // dates are the movement's date.
  EXPECT_EQ(Fila_Flujo("1"), "001|MOVTES|1|I|CUI|CLP|1500.5|1500.5|1500.5|1500.5|" + F(2024, 3, 15) + "|" +
                                 F(2024, 3, 15) + "|" + F(2024, 3, 15) + "||0.0|0.0|0.0|0.0");
  // The time of the save depends on the clock, so it is only checked for being filled.
  EXPECT_NE(Valor("SELECT fecha_hora FROM KX_TES_TRANSACC"), "");
  EXPECT_EQ(Valor("SELECT Empresa || '|' || Transaccion || '|' || Folio_Interno || '|' || Por_Cuenta_De || '|' || "
                  "Valor_Cuota || '|' || Nro_Cuotas FROM KX_TES_TRAN_DATADI"),
            "001|MOVTES|1|PAT1|10.5|3.0");
  EXPECT_EQ(Valor("SELECT group_concat(Empresa || '|' || Transaccion || '|' || Folio_Interno || '|' || Banco || '|' "
                  "|| Cta_Cte || '|' || Monto, ';') FROM KX_TES_TRAN_DET_CTA"),
            "001|MOVTES|1|BCH|CTA-1|750.25;001|MOVTES|1|BCH|CTA-2|750.25");
  // Nothing else: one row in each, no annulment, and both counters moved once.
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 1);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 1);
  EXPECT_EQ(Filas("KX_CTR_ANULACION"), 0);
  // The internal counter went from 1 to 2 and the pre-printed one from 5000 to 5001, so each holds
  // the next folio to hand out.
  EXPECT_EQ(Valor("SELECT group_concat(Folio_Actual, ',') FROM KX_SYS_FOLIOS_DET WHERE Codigo_Identidad = '001' "
                  "ORDER BY Inter_Preim"),
            "2,5001");

  // After a good save the record goes to browse: fields and matching are locked, while the search
  // and the companion dialogs stay available.
  EXPECT_EQ(m->Estado(), TEstado_Registro::Consulta);
  EXPECT_EQ(m->sCaption, kTitulo + " - 1 - Confirmado");
  EXPECT_FALSE(m->Controles.bCampos);
  EXPECT_FALSE(m->Controles.bCalce);
  EXPECT_TRUE(m->Controles.bBusqueda);
  EXPECT_TRUE(m->Controles.bDialogos);
  // The record cannot be changed in browse state, and confirming again does nothing.
  EXPECT_FALSE(m->Asigna("observacion", "OTRA"));
  EXPECT_FALSE(m->Confirma());
}

// The flow a confirmed movement inserts already paid stores the currency its paid MC is in (the
// flow's MONEDA_CARTERA, the portfolio's) and that a movement wrote it; an opening of zero, with
// nothing paid, stores neither.
TEST_F(Movimiento, ElFlujoConfirmadoGuardaLaMonedaYElAutorDeSuPago) {
  const struct {
    const char* nombre;
    TEntrada_Movimiento entrada;
    const char* esperado;  // moneda_cartera|monto_mc_pagado|MONEDA_MC_PAGADO|ORIGEN_PAGO
  } casos[] = {
      {"pesos", {}, "CLP|1500.5|CLP|M"},
      {"cartera en dolares", {.sCartera = "DOL", .sMoneda = "USD"}, "USD|1500.5|USD|M"},
      {"apertura en cero", {.sMotivo = "APERTURA", .fMonto = 0}, "CLP|0.0|NULL|NULL"},
  };
  Ejecuta(
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera) VALUES ('001', 'DOL', "
      "'DOLARES', 'USD')");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Emptying both tables lets the query below go without a condition; the folio counters are not
    // reset and keep advancing from case to case.
    Ejecuta({"DELETE FROM KX_TES_TRANSACC", "DELETE FROM KX_TES_EGRING"});
    auto m = Nuevo_Movimiento();
    ASSERT_TRUE(Graba_Nuevo(*m, true, c.entrada)) << Mensajes().join("; ").toStdString();
    // The two payment columns pass through COALESCE because a null would turn the whole joined
    // text into null and hide the other values.
    EXPECT_EQ(Valor("SELECT moneda_cartera || '|' || monto_mc_pagado || '|' || COALESCE(MONEDA_MC_PAGADO, 'NULL') || "
                    "'|' || COALESCE(ORIGEN_PAGO, 'NULL') FROM KX_TES_EGRING"),
              c.esperado);
    Mensajes();
  }
}

// An account line typed while the movement was in dollars keeps its cents when the movement goes
// to pesos, and the grid shows it rounded: the save refuses it in a box naming the account, and
// nothing of the movement is written; mended to whole pesos it is saved as shown.
TEST_F(Movimiento, UnaCuentaConDecimalesQueSuMonedaNoAdmiteSeRechaza) {
  // CLP is defined with 0 decimals and USD with 2, which is what makes the same amount valid in
  // one currency and not in the other.
  Ejecuta({"INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')",
           "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '" + F(2000, 1, 1) + "', 2, 'R')"});
  Descarga_Todas_Las_Tablas();
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.sMoneda = "USD", .fMonto = 2000});
  Companeros(*m);
  TTablaMemoria& c = m->T_Det_Ctas;
  // The cents cancel out, 1234.5 + 765.5 = 2000, so the total matches the movement and only the
  // check of each line can find the problem.
  c.Asigna(0, c.Indice_Campo("Monto"), 1234.5);
  c.Asigna(1, c.Indice_Campo("Monto"), 765.5);
  m->Asigna("Moneda_Movimiento", "CLP");
  dialogos->respuestas = {int(mrYes)};
  EXPECT_FALSE(m->Confirma());
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, kTitulo);
  // This is the only box: the confirmation question was not asked, and although both lines have
  // cents, just the first account is named.
  EXPECT_EQ(Mensajes(), QStringList{"¡Valor Ingresado No es válido!\nCuenta BCH CTA-1, Monto: \"1234.5\"\n"
                                    "El monto no admite decimales: 1500000\nLa moneda CLP admite 0 decimales."});
  EXPECT_EQ(Filas("KX_TES_TRANSACC") + Filas("KX_TES_EGRING") + Filas("KX_TES_TRAN_DET_CTA"), 0);
  // The movement is still being entered, so the lines can be corrected in place; 1235 + 765 keeps
  // the total at 2000.
  EXPECT_EQ(m->Estado(), TEstado_Registro::Inserta);
  c.Asigna(0, c.Indice_Campo("Monto"), 1235.0);
  c.Asigna(1, c.Indice_Campo("Monto"), 765.0);
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma()) << Mensajes().join("; ").toStdString();
  EXPECT_EQ(Valor("SELECT group_concat(Cta_Cte || '=' || Monto, ';') FROM KX_TES_TRAN_DET_CTA"),
            "CTA-1=1235.0;CTA-2=765.0");
}

TEST_F(Movimiento, SinConfirmarNoHayFlujoHastaConfirmarlo) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, false, {.sObservacion = "  "}));
  // Without confirmation there is no pre-printed folio, an observation of blanks is stored as a
  // dot, and the matching flag is a blank.
  EXPECT_EQ(Fila_Movimiento("1"), "001|MOVTES|1|" + F(2024, 3, 15) + "|I|CUI|CLP|1500.5|JPEREZ||.|N||0.0|APORTE| |CLP");
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  EXPECT_EQ(m->sCaption, "Movimientos de Tesorería");

  // An unconfirmed movement is modified and confirmed with the same internal folio.
  m->Modifica();
  ASSERT_EQ(m->Estado(), TEstado_Registro::Edita);
  EXPECT_TRUE(m->Controles.bCampos);
  m->Asigna("monto_um_cartera", 99.0);
  // Confirming now assigns pre-printed folio 5000 and creates the flow with the new amount of 99,
  // while the internal counter stays at 2 because folio 1 is kept.
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma());
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 1);
  EXPECT_EQ(Valor("SELECT folio_preimpreso || '|' || monto_um_cartera FROM KX_TES_TRANSACC"), "5000|99.0");
  EXPECT_EQ(Valor("SELECT folio_interno || '|' || monto_um_pagado FROM KX_TES_EGRING"), "1|99.0");
  EXPECT_EQ(Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Inter_Preim = 'I' AND Codigo_Identidad = '001'"),
            "2");
}

TEST_F(Movimiento, SinFolioPreimpresoSeUsaElInterno) {
  Ejecuta(
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion, Moneda_Cartera)"
      " VALUES ('001', 'X', 'X', 'CLP')");
  auto m = Nuevo_Movimiento();
  // The working company is the portfolio's: company "002" has internal folios only.
  m->Inserta();
  m->Asigna("cartera", "FM1");
  // Leaving the portfolio field is what sets the working company, in the object and in the record,
  // before any folio is asked for.
  m->Sale_Cartera();
  EXPECT_EQ(m->sEmpresa, "002");
  EXPECT_EQ(m->Texto("Empresa"), "002");
  // Built only to borrow the default date, so that this entry agrees with those made through
  // Ingresa.
  TEntrada_Movimiento e;
  m->Asigna("Fecha_Movimiento", e.dFecha.A_QDateTime_Sin_Zona());
  m->Asigna("Tipo_Movimiento", "E");
  m->Asigna("Motivo_Operacion", "APORTE");
  m->Asigna("Moneda_Movimiento", "USD");
  m->Asigna("monto_um_cartera", 10.0);
  dialogos->respuestas = {int(mrYes)};
  // Graba_Movimiento is called directly because Confirma validates first and would refuse FM1, a
  // portfolio outside the companies this user may work with.
  ASSERT_TRUE(m->Graba_Movimiento());
  // Company 002 has no pre-printed counter, so its internal folio 70 is stored in both columns.
  EXPECT_EQ(Valor("SELECT empresa || '|' || folio_interno || '|' || folio_preimpreso FROM KX_TES_TRANSACC"),
            "002|70|70");
  EXPECT_EQ(Valor("SELECT empresa || '|' || folio_interno FROM KX_TES_EGRING"), "002|70");
  EXPECT_EQ(m->sCaption, kTitulo + " - 70 - Confirmado");
}

TEST_F(Movimiento, FolioDuplicadoNoGrabaYConsumeElFolio) {
  // The stored row holds folio 1, the very number the counter will hand out next.
  Ejecuta(
      "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Observacion) "
      "VALUES ('001', 'MOVTES', '1', 'ANTERIOR')");
  auto m = Nuevo_Movimiento();
  EXPECT_FALSE(Graba_Nuevo(*m, true));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto, "Ya existe un movimiento con el folio 1 verifique mantención de folios");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Movimientos de Tesorería");
  // The earlier movement must not be overwritten. The counter does move on, which is why a second
  // attempt succeeds with folio 2 and the user is not stuck on the same number.
  EXPECT_EQ(Valor("SELECT Observacion FROM KX_TES_TRANSACC"), "ANTERIOR");
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  // Still a new movement with its fields enabled: the next confirmation takes folio 2.
  EXPECT_EQ(m->Estado(), TEstado_Registro::Inserta);
  EXPECT_TRUE(m->Controles.bCampos);
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma());
  EXPECT_EQ(Filas("KX_TES_TRANSACC", "Folio_Interno = '2'"), 1);
}

TEST_F(Movimiento, SinDefinicionDeFolioNoGraba) {
  // With no folio definition for the company there is no number to give, so the save stops before
  // it writes and the movement stays in entry.
  Ejecuta("DELETE FROM KX_SYS_FOLIOS_DET");
  auto m = Nuevo_Movimiento();
  EXPECT_FALSE(Graba_Nuevo(*m, true));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto,
            "No se encuentro definición vigente para folio\n001 - MOVTES\nFolio Actual es NULO\n"
            "Avise al administrador del sistema");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_EQ(m->Estado(), TEstado_Registro::Inserta);
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 0);
}

TEST_F(Movimiento, UnaFallaDeLaBaseDeshaceTodoElGrabado) {
  struct Caso {
    const char* nombre;
    QString disparador;  // empty: two account rows of the same bank and account
    QString mensaje;     // the box naming the statement, after the "Error SQL" box
  };
  // The trigger aborts the given statement on the given table, so a single step of the save fails
  // while those before it have already succeeded.
  const auto falla = [](const char* evento, const char* tabla) {
    return QString("CREATE TRIGGER falla BEFORE ") + evento + " ON " + tabla +
           " BEGIN SELECT RAISE(ABORT, 'rechazado'); END";
  };
  // The cases follow the movement through its four tables. The failure of the flow has an empty
  // mensaje because it shows only the SQL error and no box naming the table. The last case needs
  // no trigger: two equal accounts make the table itself refuse the row.
  const QList<Caso> casos{
      {"insertar movimiento", falla("INSERT", "KX_TES_TRANSACC"),
       "Error al Insertar Registro en Tabla KX_TES_TRANSACC"},
      {"insertar flujo", falla("INSERT", "KX_TES_EGRING"), ""},
      {"insertar datos adicionales", falla("INSERT", "KX_TES_TRAN_DATADI"),
       "Error al Insertar Registro en la Tabla KX_TES_TRAN_DATADI"},
      {"insertar cuentas", falla("INSERT", "KX_TES_TRAN_DET_CTA"),
       "Error al Insertar Registro en la Tabla KX_TES_TRAN_DET_CTA"},
      {"misma cuenta dos veces", "", "Error al Insertar Registro en la Tabla KX_TES_TRAN_DET_CTA"},
  };
  for (const Caso& c : casos) {
    // A stored movement of the company that must survive.
    Ejecuta("INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno) VALUES ('001', 'MOVTES', '900')");
    if (!c.disparador.isEmpty()) Ejecuta(c.disparador);
    auto m = Nuevo_Movimiento();
    Ingresa(*m);
    Companeros(*m, c.disparador.isEmpty() ? QStringLiteral("CTA-1") : QStringLiteral("CTA-2"));
    dialogos->mensajes.clear();
    dialogos->respuestas = {int(mrYes)};
    EXPECT_FALSE(m->Confirma()) << c.nombre;
    const QStringList textos = dialogos->Textos();
    // Stops the test if there are fewer than two boxes, since the next check reads the one at
    // index 1. The first box is the confirmation question.
    ASSERT_GE(textos.size(), 2) << c.nombre;
    EXPECT_EQ(dialogos->mensajes[1].titulo, "Error SQL") << c.nombre;
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(textos.back(), c.mensaje) << c.nombre;
      EXPECT_EQ(dialogos->Ultimo().titulo, "Base de Datos") << c.nombre;
    } else {
      EXPECT_EQ(textos.size(), 2) << c.nombre;
    }
    // A transaction left open would hold the failed work and spoil the next case, so its end is
    // checked separately from the row counts.
    EXPECT_FALSE(dmBaseDatos->En_Transaccion()) << c.nombre;
    EXPECT_EQ(Filas("KX_TES_TRANSACC"), 1) << c.nombre;
    EXPECT_EQ(Filas("KX_TES_EGRING"), 0) << c.nombre;
    EXPECT_EQ(Filas("KX_TES_TRAN_DATADI"), 0) << c.nombre;
    EXPECT_EQ(Filas("KX_TES_TRAN_DET_CTA"), 0) << c.nombre;
    // The record was posted: confirming again is not possible, the fields stay enabled.
    EXPECT_EQ(m->Estado(), TEstado_Registro::Consulta) << c.nombre;
    EXPECT_TRUE(m->Controles.bCampos) << c.nombre;
    // The trigger is dropped with IF EXISTS because the last case never creates one.
    Ejecuta({"DROP TRIGGER IF EXISTS falla", "DELETE FROM KX_TES_TRANSACC"});
  }
}

TEST_F(Movimiento, UnaFallaAlReescribirDejaLoGuardado) {
  struct Caso {
    const char* tabla;
    QString mensaje;
  };
  // Saving a movement again deletes its rows and inserts them anew, so blocking the delete in each
  // table stops the rewrite at a different point.
  const QList<Caso> casos{
      {"KX_TES_TRANSACC", "Error al Borrar Registro de Tabla KX_TES_TRANSACC"},
      {"KX_TES_TRAN_DATADI", "Error al Borrar Registro de Tabla KX_TES_TRAN_DATADI"},
      {"KX_TES_TRAN_DET_CTA", "Error al Borrar Registro de Tabla KX_TES_TRAN_DET_CTA"},
  };
  for (const Caso& c : casos) {
    auto m = Nuevo_Movimiento();
    Ingresa(*m);
    Companeros(*m);
    // It is saved without confirming, because a confirmed movement could not be modified
    // afterwards.
    dialogos->respuestas = {int(mrNo)};
    ASSERT_TRUE(m->Confirma()) << c.tabla;
    Ejecuta(QString("CREATE TRIGGER falla BEFORE DELETE ON ") + c.tabla +
            " BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    m->Modifica();
    m->Asigna("monto_um_cartera", 5.0);
    dialogos->mensajes.clear();
    dialogos->respuestas = {int(mrYes)};
    EXPECT_FALSE(m->Confirma()) << c.tabla;
    EXPECT_EQ(dialogos->Textos().back(), c.mensaje) << c.tabla;
    // The old amount 1500.5 and the empty pre-printed folio show that neither the change to 5 nor
    // the confirmation left anything behind.
    EXPECT_EQ(Valor("SELECT monto_um_cartera || '|' || folio_preimpreso FROM KX_TES_TRANSACC"), "1500.5|") << c.tabla;
    EXPECT_EQ(Filas("KX_TES_EGRING"), 0) << c.tabla;
    EXPECT_EQ(Filas("KX_TES_TRAN_DATADI"), 1) << c.tabla;
    EXPECT_EQ(Filas("KX_TES_TRAN_DET_CTA"), 2) << c.tabla;
    // The trigger has to go first, or it would abort the deletes that follow it in the list.
    Ejecuta({"DROP TRIGGER falla", "DELETE FROM KX_TES_TRANSACC", "DELETE FROM KX_TES_TRAN_DATADI",
             "DELETE FROM KX_TES_TRAN_DET_CTA"});
  }
}

TEST_F(Movimiento, ConfirmadoOAnuladoNoSeEdita) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, true));
  m->Modifica();
  EXPECT_EQ(dialogos->Textos().back(), "Transacción Confirmada. No se puede editar");
  EXPECT_EQ(m->Estado(), TEstado_Registro::Consulta);
  EXPECT_FALSE(m->Controles.bCampos);
  EXPECT_TRUE(m->Controles.bDialogos);
  EXPECT_FALSE(m->Controles.bBusqueda);

  auto n = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*n, false));
  // The second movement has folio 2. Its annulment is written behind the object's back, so
  // Modifica must look in the database and not rely on what it loaded.
  Ejecuta("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'MOVTES', '2', 'I')");
  n->Modifica();
  EXPECT_EQ(dialogos->Textos().back(), "Registro Anulado. No se puede editar");
  EXPECT_EQ(n->Estado(), TEstado_Registro::Consulta);
  EXPECT_FALSE(n->Controles.bCampos);

  // A close on the date refuses the change before anything else.
  auto c = Nuevo_Movimiento();
  // This movement is saved before the close of 29 February is added, since a date of 1 February
  // could not be saved after it.
  ASSERT_TRUE(Graba_Nuevo(*c, false, {.dFecha = TFecha::Desde(2024, 2, 1)}));
  Cierre("001", "TESORE", F(2024, 2, 29));
  c->Modifica();
  EXPECT_TRUE(dialogos->Textos().back().startsWith("Las Operaciones se encuentran con Cierre de Tesoreria al 29/02"));
  EXPECT_EQ(c->Estado(), TEstado_Registro::Consulta);
}

TEST_F(Movimiento, AnularRegistraLaAnulacionYBorraElFlujo) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  Companeros(*m);
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma());

  // Cancelled in the dialog: nothing changes.
  Responde_Anulacion(false);
  dialogos->mensajes.clear();
  m->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"No se anuló el registro"});
  EXPECT_EQ(Filas("KX_TES_EGRING"), 1);
  EXPECT_EQ(Filas("KX_CTR_ANULACION"), 0);
  EXPECT_FALSE(m->Controles.bDialogos);

  Responde_Anulacion(true);
  dialogos->mensajes.clear();
  m->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Registro Anulado"});
  EXPECT_EQ(Valor("SELECT Empresa || '|' || Transaccion || '|' || Folio || '|' || Tipo_Folio || '|' || "
                  "Login_Sistema || '|' || Codigo_Entidad || '|' || Identidad_Usuario FROM KX_CTR_ANULACION"),
            "001|MOVTES|1|I|JPEREZ|ENT1|ID001");
  // Only the flow is deleted. The movement, its additional data and its two account lines stay as
  // a record of what was annulled.
  EXPECT_EQ(Filas("KX_TES_EGRING"), 0);
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 1);
  EXPECT_EQ(Filas("KX_TES_TRAN_DATADI"), 1);
  EXPECT_EQ(Filas("KX_TES_TRAN_DET_CTA"), 2);
  // Right after the annulment the caption loses its confirmed mark; a movement that is loaded when
  // already annulled shows both, as the search test expects.
  EXPECT_EQ(m->sCaption, kTitulo + " - 1 (ANULADO)");
  EXPECT_TRUE(m->Controles.bBusqueda);
  EXPECT_FALSE(m->Controles.bDialogos);

  dialogos->mensajes.clear();
  // A second attempt is refused, so the annulment table keeps one row for the folio.
  m->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Transacción ya se encuentra anulada"});
  EXPECT_EQ(Filas("KX_CTR_ANULACION"), 1);
}

TEST_F(Movimiento, AnularSeRechazaEnEdicionOConCierre) {
  // The reason dialog would be accepted, so the refusals below come from the checks on the state
  // and on the close.
  Responde_Anulacion(true);
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  m->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Registro en Modo Edición. No se puede Anular"});
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma());

  // The close is added after the save and covers 15 March. Annulling uses the same check as
  // confirming, and therefore the same text.
  Cierre("001", "TESORE", F(2024, 3, 31));
  dialogos->mensajes.clear();
  m->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Las Operaciones se encuentran con Cierre de Tesoreria al 31/03/2024\n"
                                            "No puede Confirmar Transacción \n"});
  EXPECT_EQ(Filas("KX_CTR_ANULACION"), 0);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 1);
}

TEST_F(Movimiento, FallaAlBorrarElFlujoRetiraLaAnulacion) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, true));
  // The annulment can be inserted but the flow cannot be deleted, so the failure comes after the
  // first write.
  Ejecuta("CREATE TRIGGER falla BEFORE DELETE ON KX_TES_EGRING BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  Responde_Anulacion(true);
  dialogos->mensajes.clear();
  m->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Error al Borrar Registro de Tabla KX_TES_EGRING"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "BASE DE DATOS");
  // The annulment row is undone together with the failed delete; otherwise the movement would
  // count as annulled with its flow still alive.
  EXPECT_EQ(Filas("KX_CTR_ANULACION"), 0);
  EXPECT_EQ(Filas("KX_TES_EGRING"), 1);
}

// The search dialog as the movement search fills it, answered by the script.
class Busqueda_Movimientos : public Movimiento {
 protected:
  void SetUp() override {
    Movimiento::SetUp();
    // The script notes the row on which the dialog opened before it moves, because Posiciona
    // changes the current row. The choice is made by Folio_Clave, the seven-digit form of the
    // folio, and an empty elegir cancels.
    dialogos->Guion<TBusqueda>([this](TBusqueda& b) {
      vista = b.Caption;
      titulos.clear();
      for (const TColumna_Busqueda& c : b.Columnas) titulos << c.sTitulo;
      filas.clear();
      for (int f = 0; f < b.RecordCount(); ++f)
        filas << b.Valor(f, b.Indice_Campo("Folio_Clave")).toString() + "|" +
                     b.Valor(f, b.Indice_Campo("Empresa")).toString() + "|" +
                     b.Valor(f, b.Indice_Campo("Estado")).toString();
      fila_inicial = b.Fila_Actual();
      if (elegir.isEmpty()) return int(mrCancel);
      b.Posiciona("Folio_Clave", elegir);
      return int(mrOk);
    });
  }
  QString vista;
  QStringList titulos;
  QStringList filas;
  int fila_inicial = -1;
  QString elegir;
};

TEST_F(Busqueda_Movimientos, ListaVigentesYAnuladosYCargaElElegido) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, true));
  ASSERT_TRUE(Graba_Nuevo(*m, false, {.fMonto = 20}));
  Responde_Anulacion(true);
  auto a = Nuevo_Movimiento();
  // Carga_Movimiento receives only a folio, and folios repeat between companies, so the working
  // company has to be set first.
  a->sEmpresa = "001";
  ASSERT_TRUE(a->Carga_Movimiento("1"));
  a->Anula();

  auto s = Nuevo_Movimiento();
  elegir = "0000001";
  s->Busca_Movimiento();
  EXPECT_EQ(vista, " (MOVTES) de: JPEREZ");
  EXPECT_EQ(titulos, (QStringList{"Folio Interno", "Tipo Movimiento", "Fecha Movimiento", "Motivo Operación", "Empresa",
                                  "Cartera", "Monto Cartera", "Por cuenta de", "Estado"}));
  // The status is padded with blanks, and a movement in force shows blanks only, so the expected
  // texts must keep them exactly.
  EXPECT_EQ(filas, (QStringList{"0000001|001|ANULADA  ", "0000002|001|          "}));
  // With two rows, the dialog opens on the last one, the most recent folio.
  EXPECT_EQ(fila_inicial, 1);
  EXPECT_EQ(sEmpresa_Ayuda, "001");
  // The new screen had no company of its own; it takes that of the chosen row.
  EXPECT_EQ(s->sEmpresa, "001");
  EXPECT_EQ(s->Estado(), TEstado_Registro::Consulta);
  EXPECT_EQ(s->Folio(), "1");
  EXPECT_EQ(s->Numero("monto_um_cartera"), 1500.5);
  EXPECT_EQ(s->sCaption, kTitulo + " - 1 - Confirmado (ANULADO)");
  EXPECT_EQ(s->sEtiqueta_Moneda, "(CLP)");
  EXPECT_TRUE(s->Controles.bDialogos);
  EXPECT_FALSE(s->Controles.bCalce);

  elegir = "0000002";
  s->Busca_Movimiento();
  EXPECT_EQ(s->sCaption, kTitulo + " - 2 - No Confirmado");
}

TEST_F(Busqueda_Movimientos, CancelarDejaElMovimientoYLaEmpresa) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, true));
  m->sEmpresa = "XYZ";
  // The global holds a company different from the screen's, so the test would fail if a cancelled
  // search copied it into the movement.
  sEmpresa_Ayuda = "002";
  elegir.clear();
  m->Busca_Movimiento();
  EXPECT_EQ(filas.size(), 1);
  EXPECT_EQ(m->sEmpresa, "XYZ");
  EXPECT_EQ(m->Folio(), "1");
  EXPECT_EQ(m->Estado(), TEstado_Registro::Consulta);
}

TEST_F(Busqueda_Movimientos, SinPrivilegioSoloLosPropios) {
  // Each row differs in one thing: folio 5 is the user's own, 6 belongs to another login, 7 to
  // another transaction and 8 to another company.
  Ejecuta(
      {"INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Login_Usuario) "
       "VALUES ('001', 'MOVTES', '5', 'JPEREZ')",
       "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Login_Usuario) "
       "VALUES ('001', 'MOVTES', '6', 'OTRO')",
       "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Login_Usuario) "
       "VALUES ('001', 'OTRATR', '7', 'OTRO')",
       "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Login_Usuario) "
       "VALUES ('002', 'MOVTES', '8', 'JPEREZ')"});
  auto m = Nuevo_Movimiento();
  m->Busca_Movimiento();
  EXPECT_EQ(filas, QStringList{"0000005|001|          "});

  // "SUP" sees every login and every transaction of the company.
  sPrivilegio_Usuario = "SUP";
  m->Busca_Movimiento();
  EXPECT_EQ(filas, (QStringList{"0000005|001|          ", "0000006|001|          ", "0000007|001|          "}));

  // A holding company sees the companies its profile consolidates, whatever the login.
  sPrivilegio_Usuario = "USR";
  // ING_HOLDIN turns the company into a holding one, and level MULTIEMP widens the list to the
  // companies of the profile.
  Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'ING_HOLDIN')",
           "INSERT INTO KX_SYS_PERFIL VALUES ('SUP', 'SUPERVISOR', 'MULTIEMP')"});
  Descarga_Todas_Las_Tablas();
  m->Busca_Movimiento();
  // The four rows are folios 5 to 8, so here neither the login nor the transaction filters any
  // longer.
  EXPECT_EQ(filas.size(), 4);
  EXPECT_EQ(filas.back(), "0000008|002|          ");
}

TEST_F(Movimiento, DosPantallasGuardanSusEmpresas) {
  Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'ING_HOLDIN')",
           "INSERT INTO KX_SYS_PERFIL VALUES ('SUP', 'SUPERVISOR', 'MULTIEMP')"});
  auto uno = Nuevo_Movimiento();
  auto dos = Nuevo_Movimiento();
  // With the holding parameters the list has three portfolios; without them DerechosYCalceAlCrear
  // finds two.
  EXPECT_EQ(uno->Lista_Carteras.RecordCount(), 3);
  Ingresa(*uno);
  Ingresa(*dos, {.sTipo = "E", .sCartera = "FM1", .sMoneda = "USD", .fMonto = 7});
  EXPECT_EQ(uno->sEmpresa, "001");
  EXPECT_EQ(dos->sEmpresa, "002");
  dialogos->respuestas = {int(mrYes), int(mrYes)};
  // The second screen is confirmed first, after both were filled. If the two shared their working
  // company, one of them would take its folio from the other's counters.
  ASSERT_TRUE(dos->Confirma()) << dialogos->Textos().join("; ").toStdString();
  ASSERT_TRUE(uno->Confirma()) << dialogos->Textos().join("; ").toStdString();
  // The inner query sorts the rows before they are joined, so the text does not depend on the
  // order in which they were saved.
  EXPECT_EQ(Valor("SELECT group_concat(empresa || ':' || folio_interno || ':' || cartera || ':' || folio_preimpreso, "
                  "',') FROM (SELECT * FROM KX_TES_TRANSACC ORDER BY empresa)"),
            "001:1:CUI:5000,002:70:FM1:70");
  EXPECT_EQ(Valor("SELECT group_concat(empresa || ':' || folio_interno, ',') FROM "
                  "(SELECT * FROM KX_TES_EGRING ORDER BY empresa)"),
            "001:1,002:70");
  EXPECT_EQ(uno->sCaption, kTitulo + " - 1 - Confirmado");
  EXPECT_EQ(dos->sCaption, kTitulo + " - 70 - Confirmado");
}

TEST_F(Movimiento, CodigosFueraDeSuLista) {
  struct Caso {
    TLista lista;
    const char* campo;
    const char* mensaje;
    const char* caption;
  };
  const QList<Caso> casos{
      {TLista::Tipo_Movimiento, "Tipo_Movimiento", "¡Código Tipo Movimiento Incorrecto!", "Tipo Movimiento"},
      {TLista::Moneda, "Moneda_Movimiento", "¡Código Moneda Movimiento Incorrecto!", "Moneda Movimiento"},
      {TLista::Motivo, "Motivo_Operacion", "¡Código Motivo Operacion Incorrecto!", "Motivo Operacion"},
      {TLista::Cartera, "cartera", "¡Código Cartera Incorrecto!", "Cartera"},
  };
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  for (const Caso& c : casos) {
    dialogos->mensajes.clear();
    const QString bueno = m->Texto(c.campo);
    // A valid code leaves its field untouched and shows no box. An unknown one is reported and the
    // field is emptied, so a bad code cannot remain on the screen.
    EXPECT_TRUE(m->Verifica_Codigo(c.lista)) << c.campo;
    EXPECT_EQ(m->Texto(c.campo), bueno);
    m->Asigna(c.campo, "ZZZ");
    EXPECT_FALSE(m->Verifica_Codigo(c.lista)) << c.campo;
    ASSERT_EQ(dialogos->mensajes.size(), 1) << c.campo;
    EXPECT_EQ(dialogos->Ultimo().texto, c.mensaje);
    EXPECT_EQ(dialogos->Ultimo().titulo, c.caption);
    EXPECT_EQ(m->Texto(c.campo), "") << c.campo;
    // An empty field is not checked.
    EXPECT_TRUE(m->Verifica_Codigo(c.lista)) << c.campo;
  }
  // "UF" is a currency, but not of type "M": not in the list.
  m->Asigna("Moneda_Movimiento", "UF");
  EXPECT_FALSE(m->Verifica_Codigo(TLista::Moneda));
}

TEST_F(Movimiento, DerechosYCalceAlCrear) {
  // The rights are read when the screen is created: here annulling and the account detail are
  // denied, while inserting and modifying are allowed.
  Ejecuta({"INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_01_01', 'S', 'S', 'N', 'S')",
           "INSERT INTO KX_SYS_PERFIL_OPC VALUES ('SUP', 'ZEV_TE_01_03', 'N', 'S', 'S', 'S')"});
  auto m = Nuevo_Movimiento();
  EXPECT_TRUE(m->Controles.bInserta);
  EXPECT_FALSE(m->Controles.bAnula);
  EXPECT_TRUE(m->Controles.bModifica);
  EXPECT_FALSE(m->Controles.bDetalle_Cuenta_Visible);
  EXPECT_FALSE(m->Controles.bCalce_Visible);
  EXPECT_FALSE(m->Controles.bDialogos);
  EXPECT_TRUE(m->Controles.bBusqueda);
  EXPECT_EQ(m->Lista_Carteras.RecordCount(), 2);
  EXPECT_EQ(m->Lista_Carteras.headerData(0, Qt::Horizontal).toString(), "Código Cartera");
  // The heading names the code table that feeds the list.
  EXPECT_EQ(m->Lista_Tipos.headerData(1, Qt::Horizontal).toString(), "Descripción (EGRING)");
  EXPECT_EQ(m->Lista_Motivos.headerData(1, Qt::Horizontal).toString(), "Descripción (MOTTESORE)");
  EXPECT_EQ(m->Lista_Monedas.RecordCount(), 2);

  Ejecuta({"UPDATE KX_SYS_PERFIL_OPC SET EJECUTA_SN = 'S'", "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'CALCE')"});
  Descarga_Todas_Las_Tablas();
  // A new screen is needed to see the change in rights; the CALCE parameter is what makes the
  // matching control visible.
  auto n = Nuevo_Movimiento();
  EXPECT_TRUE(n->Controles.bDetalle_Cuenta_Visible);
  EXPECT_TRUE(n->Controles.bCalce_Visible);
}

TEST_F(Movimiento, SalirConCambiosPregunta) {
  auto m = Nuevo_Movimiento();
  // Nothing has been entered yet, so the screen may close without asking.
  EXPECT_TRUE(m->Puede_Cerrar());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  Ingresa(*m);
  dialogos->respuestas = {int(mrNo)};
  EXPECT_FALSE(m->Puede_Cerrar());
  EXPECT_EQ(dialogos->Ultimo().texto,
            "¡No se ha grabado el registro!\nMovimientos de Tesorería\n¿Desea Salir y perder los cambios?");
  // No is the default button, so pressing Enter by mistake does not lose the entry.
  EXPECT_EQ(dialogos->Ultimo().defecto, TBoton::No);
  EXPECT_EQ(m->Estado(), TEstado_Registro::Inserta);
  dialogos->respuestas = {int(mrYes)};
  EXPECT_TRUE(m->Puede_Cerrar());
  // Answering yes discards the record and leaves the object closed, with nothing written.
  EXPECT_EQ(m->Estado(), TEstado_Registro::Cerrado);
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 0);
}

}  // namespace

namespace {

// The demo user records, confirms, finds and annuls a movement on the demo data.
class Movimiento_Demo : public TPruebaMovimientos {
 protected:
  void SetUp() override {
    // The demo switch is set before the base SetUp runs, so that the preparation can see it. The
    // login and the privilege are set afterwards, to replace those of the ordinary tests.
    bDemo = true;
    TPruebaMovimientos::SetUp();
    sLogin_sistema = "DEMO";
    sPrivilegio_Usuario = "SUP";
  }
};

TEST_F(Movimiento_Demo, RegistraConfirmaBuscaYAnula) {
  auto m = Nuevo_Movimiento();
  EXPECT_TRUE(m->Controles.bInserta && m->Controles.bAnula && m->Controles.bModifica);
  EXPECT_TRUE(m->Controles.bDetalle_Cuenta_Visible);
  ASSERT_TRUE(Graba_Nuevo(*m, true, {.sMotivo = "GASTOS", .fMonto = 35000, .sObservacion = "GASTOS BANCARIOS"}))
      << dialogos->Textos().join("; ").toStdString();
  // The demo data already has five movements, so the new one takes folio 6.
  EXPECT_EQ(m->sCaption, "Movimiento Tesorería - 6 - Confirmado");
  EXPECT_EQ(Valor("SELECT folio_preimpreso FROM KX_TES_TRANSACC WHERE folio_interno = '6'"), "1004");

  QStringList folios;
  // The script empties folios on every call, so the list compared below is that of the last search
  // only.
  dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
    folios.clear();
    for (int f = 0; f < b.RecordCount(); ++f) folios << b.Valor(f, b.Indice_Campo("Folio_Clave")).toString();
    b.Posiciona("Folio_Clave", "0000006");
    return int(mrOk);
  });
  auto s = Nuevo_Movimiento();
  s->Busca_Movimiento();
  EXPECT_EQ(folios, (QStringList{"0000001", "0000002", "0000003", "0000004", "0000005", "0000006"}));
  ASSERT_EQ(s->Folio(), "6");

  Responde_Anulacion(true);
  dialogos->mensajes.clear();
  s->Anula();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Registro Anulado"});
  // The flow left belongs to another demo movement; the one of folio 6 was deleted by the
  // annulment.
  EXPECT_EQ(Filas("KX_TES_EGRING", "Transaccion = 'MOVTES'"), 1);
  EXPECT_EQ(Filas("KX_CTR_ANULACION", "Folio = '6'"), 1);
}

}  // namespace

namespace {

// The portfolio entered without leaving its field (picked from its list, then a tool button):
// the validation sets the working company from it, so the folio and every row use it. A
// portfolio of a company the user may not work with is refused, whatever the working company.
TEST_F(Movimiento, LaEmpresaSigueALaCarteraSinSalirDelCampo) {
  struct TCaso {
    const char* cartera;
    const char* empresa;  // null: refused
    const char* folio;
  };
  // The first case must be accepted and the second refused; a null company tells the loop which
  // branch to take.
  const TCaso casos[] = {{"CUI", "001", "1"}, {"FM1", nullptr, ""}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.cartera);
    auto m = Nuevo_Movimiento();
    m->Inserta();
    m->Asigna("Fecha_Movimiento", TFecha::Desde(2024, 3, 15).A_QDateTime_Sin_Zona());
    m->Asigna("Tipo_Movimiento", "I");
    // Sale_Cartera is deliberately not called after this assignment, so the working company is
    // still empty when Confirma starts.
    m->Asigna("cartera", c.cartera);
    m->Asigna("Motivo_Operacion", "APORTE");
    m->Asigna("Moneda_Movimiento", "CLP");
    m->Asigna("monto_um_cartera", 100.0);
    dialogos->mensajes.clear();
    dialogos->respuestas = {int(mrNo)};
    if (!c.empresa) {
      EXPECT_FALSE(m->Confirma());
      EXPECT_TRUE(dialogos->Textos().contains("¡Código de Cartera no es válido!"));
      // A refused portfolio must not leave its company as the working one either.
      EXPECT_EQ(m->sEmpresa, "");
      // The count is limited to FM1 because the row saved by the first case is still in the table.
      EXPECT_EQ(Filas("KX_TES_TRANSACC", "cartera = 'FM1'"), 0);
      continue;
    }
    EXPECT_TRUE(m->Confirma()) << dialogos->Textos().join(" | ").toStdString();
    EXPECT_EQ(m->sEmpresa, c.empresa);
    EXPECT_EQ(m->Folio(), c.folio);
    EXPECT_EQ(Filas("KX_TES_TRANSACC", QString("empresa = '") + c.empresa + "' AND folio_interno = '" + c.folio +
                                           "' AND cartera = '" + c.cartera + "'"),
              1);
  }
}

// Another copy annuls the movement while this one's user gives the reason: the check is made
// again under the write lock, and the second annulment is refused.
TEST_F(Movimiento, AnulacionDeOtraCopiaMientrasSePideElMotivo) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  dialogos->respuestas = {int(mrYes)};
  ASSERT_TRUE(m->Confirma());
  // It starts as true, so the check further down also fails if the script is never run.
  bool transaccion_abierta = true;
  dialogos->Guion<TPedido_Motivo_Anulacion>([&](TPedido_Motivo_Anulacion& p) {
    // Nothing is held open while the user answers.
    transaccion_abierta = dmBaseDatos->En_Transaccion();
    // Plays the other copy: the row is written after this screen made its first check and before
    // it writes its own annulment.
    Ejecuta(
        "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Login_Sistema) "
        "VALUES ('001', 'MOVTES', '1', 'I', 'OTRO')");
    p.sCodigo_Motivo = QStringLiteral("ERROR");
    p.sObservacion = QStringLiteral("MONTO ERRADO");
    return int(mrOk);
  });
  dialogos->mensajes.clear();
  m->Anula();
  EXPECT_FALSE(transaccion_abierta);
  EXPECT_EQ(dialogos->Textos(), QStringList{"Transacción ya se encuentra anulada"});
  EXPECT_EQ(Filas("KX_CTR_ANULACION"), 1);
  // The annulment that stays is the first one, by OTRO; the reason typed here is not stored
  // anywhere.
  EXPECT_EQ(Valor("SELECT Login_Sistema FROM KX_CTR_ANULACION"), "OTRO");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_EQ(m->sCaption.contains("(ANULADO)"), false);
}

// A commit that the database refuses: the box says what was not confirmed and carries the
// database's text as its detail; nothing of the work stays.
TEST_F(Movimiento, ConfirmacionFallidaMuestraLaCausa) {
  // A deferred foreign key fails only at the commit.
  Ejecuta({"PRAGMA foreign_keys = ON", "CREATE TABLE padre_prueba (id INTEGER PRIMARY KEY)",
           "CREATE TABLE hijo_prueba (id INTEGER REFERENCES padre_prueba (id) DEFERRABLE INITIALLY DEFERRED)"});
  struct TCaso {
    const char* nombre;
    const char* tabla;  // its insert makes the commit fail
    const char* texto;
  };
  const TCaso casos[] = {
      {"grabar", "KX_TES_TRANSACC", "No se pudo confirmar el movimiento %1; no se grabó."},
      {"anular", "KX_CTR_ANULACION", "No se pudo confirmar la anulación del folio %1; no se anuló el registro."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta({"DELETE FROM KX_TES_TRANSACC", "DELETE FROM KX_TES_EGRING", "DELETE FROM KX_CTR_ANULACION"});
    auto m = Nuevo_Movimiento();
    // To test the annulment a confirmed movement has to exist first, so it is saved before the
    // trigger is created. The names are compared as Latin-1 strings because comparing the pointers
    // would not compare the text.
    if (QLatin1String(c.tabla) != QLatin1String("KX_TES_TRANSACC")) {
      Ingresa(*m);
      dialogos->respuestas = {int(mrYes)};
      ASSERT_TRUE(m->Confirma());
      Responde_Anulacion(true);
    }
    Ejecuta(QString("CREATE TRIGGER falla_al_confirmar AFTER INSERT ON ") + c.tabla +
            " BEGIN INSERT INTO hijo_prueba VALUES (1); END");
    // Clears the boxes of the preparation, so that the last box read below comes from the
    // operation under test.
    dialogos->mensajes.clear();
    if (QLatin1String(c.tabla) == QLatin1String("KX_TES_TRANSACC")) {
      Ingresa(*m);
      dialogos->respuestas = {int(mrYes)};
      EXPECT_FALSE(m->Confirma());
      EXPECT_EQ(Filas("KX_TES_TRANSACC"), 0);
    } else {
      m->Anula();
      EXPECT_EQ(Filas("KX_CTR_ANULACION"), 0);
      // The flow was deleted in the same transaction, and the failed commit has to bring it back
      // along with removing the annulment.
      EXPECT_EQ(Filas("KX_TES_EGRING"), 1);
    }
    ASSERT_FALSE(dialogos->mensajes.isEmpty());
    // The folio is still known after the failure, so the message can say which movement was not
    // saved or annulled.
    EXPECT_EQ(dialogos->Ultimo().texto, QString::fromUtf8(c.texto).arg(m->Folio()));
    EXPECT_EQ(dialogos->Ultimo().titulo, "Base de Datos");
    EXPECT_TRUE(dialogos->Ultimo().detalle.contains("FOREIGN KEY", Qt::CaseInsensitive))
        << dialogos->Ultimo().detalle.toStdString();
    EXPECT_FALSE(dmBaseDatos->En_Transaccion());
    Ejecuta("DROP TRIGGER falla_al_confirmar");
  }
}

}  // namespace
