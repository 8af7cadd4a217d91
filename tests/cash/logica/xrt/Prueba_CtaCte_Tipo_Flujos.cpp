// Current-account movements (balances, manual movements, write-back) and the maintenance of the
// XRT flow-code mappings, without windows.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Global_Var.h"
#include "Movimientos_CtaCte.h"
#include "Tipo_Flujos.h"

namespace {

// Seeds a test database by SQL, runs the current-account class and the flow-code functions against
// it, and checks the in-memory rows, the stored rows and the messages shown. The account tests
// load an account with Cambia_Cuenta, act on rows by their index, newest first, and write back
// through Graba_CtaCte or Limpia_Cuenta. Dialogs are answered by scripts placed in dialogos before
// the call that opens them, and messages are read from the same object. Indexes, balances and
// counts in the tests all rest on the rows that the fixture's SetUp inserts.
class PruebaCtaCte : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // The global points into this fixture object, so it is valid just while the test lives.
    dmAyuda_Custodios = &custodios;
    sLogin_sistema = QStringLiteral("JPEREZ");
    // 100 (01/03), -30 (02/03, generated), 50 (03/03).
    Ejecuta({Fila("2024-03-01", 100, "MANUAL", ""), Fila("2024-03-02", -30, "OMD - ZEV", "501"),
             Fila("2024-03-03", 50, "MANUAL", ""),
             // Another account of the same bank.
             "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO, "
             "ORIGEN_MOVIMIENTO) VALUES ('001', 'BCH', '999', '2024-03-01 00:00:00.000', 7, 'MANUAL')"});
  }
  // The global is cleared here because custodios dies with the fixture; otherwise the pointer
  // would dangle between tests.
  void TearDown() override {
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }
  TdmAyuda_Custodios custodios;
  // Builds the insert of one movement of account BCH 12345678. A folio also brings the transaction
  // VCTO, as in the -30 row with 501; an empty folio leaves both columns blank, which is how the
  // manual rows are seeded.
  static QString Fila(const char* fecha, double monto, const char* origen, const char* folio) {
    return QString(
               "INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO, "
               "ORIGEN_MOVIMIENTO, TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, COMPONENTE) "
               "VALUES ('001', 'BCH', '12345678', '%1 00:00:00.000', %2, '%3', '%4', '%5', 'CP', 10, '')")
        .arg(fecha)
        .arg(monto)
        .arg(origen, *folio ? "VCTO" : "", folio);
  }
  // Reads one column of the in-memory table in row order, so a single comparison checks the values
  // and the order of the rows together.
  QList<double> Columna(TMovimientos_CtaCte& m, const char* campo) {
    QList<double> r;
    for (int i = 0; i < m.Tmp_CtaCte.RecordCount(); ++i)
      r << m.Tmp_CtaCte.Valor(i, m.Tmp_CtaCte.Indice_Campo(QLatin1String(campo))).toDouble();
    return r;
  }
  // The dialog answers with these amounts.
  void Responde(double monto, double confirmado = 0) {
    // The amounts are captured by value because the script runs after Responde has returned.
    dialogos->Guion<TPedido_Ingreso_Movimientos>([monto, confirmado](TPedido_Ingreso_Movimientos& p) {
      p.fMonto_Movimiento = monto;
      p.fMonto_Confirmacion = confirmado;
      return int(mrOk);
    });
  }
};

TEST_F(PruebaCtaCte, Saldos_Desde_El_Mas_Antiguo) {
  TMovimientos_CtaCte m;
  ASSERT_TRUE(m.Cambia_Cuenta(QStringLiteral("BCH"), QStringLiteral("12345678")));
  EXPECT_EQ(Columna(m, "MONTO_MOVIMIENTO"), (QList<double>{50, -30, 100}));
  // Balances add up from the bottom row: 100, then 100 - 30 = 70, then 70 + 50 = 120.
  EXPECT_EQ(Columna(m, "SALDO"), (QList<double>{120, 70, 100}));
  // Nothing confirmed: the confirmed balance stays 0.
  EXPECT_EQ(Columna(m, "SALDO_CONFIRMADO"), (QList<double>{0, 0, 0}));
  // Asking again for the account already loaded, now with a trailing blank in the bank code, is
  // expected to return false.
  EXPECT_FALSE(m.Cambia_Cuenta(QStringLiteral("BCH "), QStringLiteral("12345678")));
}

// The dialog of a movement is told the account's currency, whose decimals its amounts take.
TEST_F(PruebaCtaCte, El_Dialogo_Lleva_La_Moneda_De_La_Cuenta) {
  // The currency row goes in before the account is loaded and must carry the same bank and account
  // number as the movements.
  Ejecuta(QStringLiteral(
      "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
      "VALUES ('001', 'BCO', 'BCH', '12345678', '2020-01-01 00:00:00.000', 'USD')"));
  TMovimientos_CtaCte m;
  ASSERT_TRUE(m.Cambia_Cuenta(QStringLiteral("BCH"), QStringLiteral("12345678")));
  QString sMoneda;
  // sMoneda is captured by reference, which holds because the script runs inside Modifica below,
  // while the local still exists.
  dialogos->Guion<TPedido_Ingreso_Movimientos>([&sMoneda](TPedido_Ingreso_Movimientos& p) {
    sMoneda = p.sMoneda;
    // Cancelling is enough: the script has already copied the currency, and Modifica then returns
    // false without changing the row.
    return int(mrCancel);
  });
  EXPECT_FALSE(m.Modifica(0));  // the manual movement of 03/03
  EXPECT_EQ(sMoneda.trimmed(), QStringLiteral("USD"));
}

TEST_F(PruebaCtaCte, Un_Segundo_Movimiento_Manual_En_El_Dia_Se_Rechaza) {
  TMovimientos_CtaCte m;
  m.Cambia_Cuenta(QStringLiteral("BCH"), QStringLiteral("12345678"));
  Responde(5);
  EXPECT_FALSE(m.Inserta(0));  // 03/03 already has one
  EXPECT_EQ(dialogos->Textos().last(),
            QStringLiteral("No se puede ingresar mas de un movimiento \"MANUAL\" el mismo día "));
  // The refused insertion leaves the three seeded rows.
  EXPECT_EQ(m.Tmp_CtaCte.RecordCount(), 3);
  // 02/03 has only a generated one: the new row goes after it and counts before it.
  ASSERT_TRUE(m.Inserta(1));
  EXPECT_EQ(Columna(m, "MONTO_MOVIMIENTO"), (QList<double>{50, -30, 5, 100}));
  // The new 5 lies between 100 and -30 in the running sum: 100, 105, 75, 125. The rows above it
  // are recalculated, the one below is not affected.
  EXPECT_EQ(Columna(m, "SALDO"), (QList<double>{125, 75, 105, 100}));
  // The insertion exists just in memory until it is written back, and bPendiente records that.
  EXPECT_TRUE(m.bPendiente);
}

TEST_F(PruebaCtaCte, Solo_Se_Cambian_Los_Manuales) {
  TMovimientos_CtaCte m;
  m.Cambia_Cuenta(QStringLiteral("BCH"), QStringLiteral("12345678"));
  // Row 1 is the -30 of 02/03, whose origin is "OMD - ZEV".
  EXPECT_FALSE(m.Modifica(1));
  EXPECT_EQ(dialogos->Textos().last(),
            QStringLiteral("No se pueden modificar movimientos con origen distinto a \"MANUAL\""));
  EXPECT_FALSE(m.Elimina(1));
  EXPECT_EQ(dialogos->Textos().last(),
            QStringLiteral("No se pueden eliminar movimientos con origen distinto a \"MANUAL\""));
  Responde(60, 60);
  ASSERT_TRUE(m.Modifica(0));
  // Changing 50 to 60 moves just the newest balance, 70 + 60 = 130, since balances depend on the
  // rows below.
  EXPECT_EQ(Columna(m, "SALDO"), (QList<double>{130, 70, 100}));
  // The confirmed balance sums confirmed amounts alone, so the 60 confirmed on the newest row does
  // not reach the older ones.
  EXPECT_EQ(Columna(m, "SALDO_CONFIRMADO"), (QList<double>{60, 0, 0}));
  // A cancelled dialog leaves the row as it was.
  dialogos->Guion<TPedido_Ingreso_Movimientos>([](TPedido_Ingreso_Movimientos&) { return int(mrCancel); });
  EXPECT_FALSE(m.Modifica(0));
  EXPECT_EQ(Columna(m, "MONTO_MOVIMIENTO"), (QList<double>{60, -30, 100}));
}

TEST_F(PruebaCtaCte, La_Grabacion_Conserva_Lo_Escrito_Por_Otras_Pantallas) {
  TMovimientos_CtaCte m;
  m.Cambia_Cuenta(QStringLiteral("BCH"), QStringLiteral("12345678"));
  ASSERT_TRUE(m.Elimina(2));  // the 100 of 01/03
  // Meanwhile the XRT load confirms the generated movement.
  Ejecuta(
      "UPDATE KX_TES_CTACTE SET CONFIRMADO_POR = 'XRT', MONTO_CONFIRMACION = -30, TIPO_CONFIRMACION = "
      "'AUTOMATICA' WHERE FOLIO_INTERNO_TES = '501'");
  // The account was loaded before the update above, so the copy in memory lacks the confirmation.
  // Writing that copy over the row would lose it.
  ASSERT_TRUE(m.Graba_CtaCte());
  EXPECT_FALSE(m.bPendiente);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE NRO_CUENTA = '12345678'"), QStringLiteral("2"));
  // With the 100 gone the generated row is the oldest and its balance starts from zero, at -30.
  // SQLite turns a real number into text with its decimal when it is concatenated, hence -30.0.
  EXPECT_EQ(Valor("SELECT CONFIRMADO_POR || '|' || MONTO_CONFIRMACION || '|' || SALDO FROM KX_TES_CTACTE WHERE "
                  "FOLIO_INTERNO_TES = '501'"),
            QStringLiteral("XRT|-30.0|-30.0"));
  // The remaining manual row follows with -30 + 50 = 20. It is selected without concatenation, so
  // no decimal appears.
  EXPECT_EQ(Valor("SELECT SALDO FROM KX_TES_CTACTE WHERE NRO_CUENTA = '12345678' AND ORIGEN_MOVIMIENTO = 'MANUAL'"),
            QStringLiteral("20"));
  // The other account is untouched.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE NRO_CUENTA = '999'"), QStringLiteral("1"));
}

TEST_F(PruebaCtaCte, Una_Falla_Al_Grabar_Deshace_Todo_Y_Queda_Pendiente) {
  TMovimientos_CtaCte m;
  m.Cambia_Cuenta(QStringLiteral("BCH"), QStringLiteral("12345678"));
  Responde(9);
  ASSERT_TRUE(m.Inserta(1));
  // From here on each insert into the table aborts, so the trigger has to come after the seeding.
  Ejecuta("CREATE TRIGGER falla_ctacte BEFORE INSERT ON KX_TES_CTACTE BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
  EXPECT_FALSE(m.Graba_CtaCte());
  // The edit stays marked as unsaved, because nothing of it reached the database.
  EXPECT_TRUE(m.bPendiente);
  // The two are the seeded 100 and 50. Three would mean the new 9 was stored, and fewer that a
  // deletion outlived the failed write.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_CTACTE WHERE NRO_CUENTA = '12345678' AND ORIGEN_MOVIMIENTO = "
                  "'MANUAL'"),
            QStringLiteral("2"));
}

TEST_F(PruebaCtaCte, Insertar_En_Una_Lista_Vacia_Toma_La_Fecha_Del_Servidor) {
  TMovimientos_CtaCte m;
  Responde(3);
  EXPECT_FALSE(m.Inserta(-1));  // no account loaded: nothing
  m.Cambia_Cuenta(QStringLiteral("BCI"), QStringLiteral("1"));
  ASSERT_EQ(m.Tmp_CtaCte.RecordCount(), 0);
  // With no rows there is no neighbour to take the date from; -1 stands for no current row.
  ASSERT_TRUE(m.Inserta(-1));
  EXPECT_EQ(TFecha::Desde(m.Tmp_CtaCte.Valor(0, m.Tmp_CtaCte.Indice_Campo("FECHA_MOVIMIENTO")).toDateTime()),
            Obtiene_Fecha_Servidor().Solo_Fecha());
  // The user is the login that SetUp put in sLogin_sistema.
  EXPECT_EQ(m.Tmp_CtaCte.Valor(0, m.Tmp_CtaCte.Indice_Campo("CONFIRMADO_POR")).toString(), QStringLiteral("JPEREZ"));
  m.Limpia_Cuenta();  // writes it back
  EXPECT_EQ(Valor("SELECT MONTO_MOVIMIENTO || '|' || ORIGEN_MOVIMIENTO FROM KX_TES_CTACTE WHERE IDENTIDAD_CTA = "
                  "'BCI'"),
            QStringLiteral("3.0|MANUAL"));
}

// ---- Flow-code mappings ----

class PruebaTipoFlujos : public TPruebaBaseDatos {
 protected:
  // The two rows store a missing component and instrument differently, INICIO as NULL and VCTO as
  // an empty string, so the tests cover both forms.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta(
        QStringLiteral("INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Componente, Tipo_Clasificacion, "
                       "Clasificacion_Instrum, Instrumento, Codigo_Flujo, Tipo_Flujo, Codigo_Presup) VALUES "
                       "('CP', 'INICIO', NULL, 'TIPINS', 5, NULL, 'F01', 'Compra', 'P1'),"
                       "('CP', 'VCTO', '', 'TIPINS', 5, '', 'F02', 'Vcto', 'P1')"));
  }
  // Gives a mapping with the transaction, classification type and node of the seeded rows, so
  // movement and component decide whether it meets one. Its F09, Nuevo and P9 differ from the
  // seeded values, which makes a replacement visible.
  static TMapeo_Flujo Mapeo(const char* movimiento, const char* componente) {
    TMapeo_Flujo m;
    m.sTransaccion = QStringLiteral("CP");
    m.sMovimiento = QLatin1String(movimiento);
    m.sComponente = QLatin1String(componente);
    m.sTipo_Clasificacion = QStringLiteral("TIPINS");
    m.bNodo = true;
    m.iNodo = 5;
    m.sCodigo_Flujo = QStringLiteral("F09");
    m.sTipo_Flujo = QStringLiteral("Nuevo");
    m.sCodigo_Presup = QStringLiteral("P9");
    return m;
  }
};

TEST_F(PruebaTipoFlujos, Un_Componente_Nulo_O_Vacio_Es_El_Mismo_Registro) {
  // Four combinations: a stored NULL and a stored empty string, each looked up with an empty and
  // with a blank component. All must count as already existing.
  for (const char* movimiento : {"INICIO", "VCTO"})
    for (const char* componente : {"", " "}) {
      EXPECT_FALSE(Valida_Tipo_Flujo(Mapeo(movimiento, componente), QStringLiteral("Renta fija"), true));
      EXPECT_EQ(dialogos->Textos().last(), QStringLiteral("¡Registro ya existe!")) << movimiento;
    }
  // Modifying does not look for duplicates; another component is another mapping.
  EXPECT_TRUE(Valida_Tipo_Flujo(Mapeo("INICIO", ""), QStringLiteral("Renta fija"), false));
  EXPECT_TRUE(Valida_Tipo_Flujo(Mapeo("INICIO", "INTERES"), QStringLiteral("Renta fija"), true));
}

TEST_F(PruebaTipoFlujos, Revisiones_En_Orden) {
  const struct {
    // The second parameter lets a case blank the instrument text, which is passed beside the
    // mapping and not inside it. The lambdas capture nothing, so they convert to plain function
    // pointers.
    void (*cambia)(TMapeo_Flujo&, QString&);
    const char* mensaje;
  } casos[] = {
      {[](TMapeo_Flujo& m, QString&) { m.sTransaccion = " "; }, "¡No se ha ingresado Código de transacción!"},
      {[](TMapeo_Flujo& m, QString&) { m.sMovimiento.clear(); }, "¡No se ha ingresado Codigo Movimiento!"},
      {[](TMapeo_Flujo&, QString& arbol) { arbol = " "; }, "¡No se ha ingresado Instrumento ni Clasificación!"},
      {[](TMapeo_Flujo& m, QString&) { m.sCodigo_Flujo.clear(); }, "¡No se ha ingresado Codigo Flujo!"},
      {[](TMapeo_Flujo& m, QString&) { m.sTipo_Flujo = " "; }, "¡No se ha ingresado Tipo Flujo!"},
      {[](TMapeo_Flujo& m, QString&) { m.sCodigo_Presup.clear(); }, "¡No se ha ingresado Codigo Presupuesto!"},
  };
  for (const auto& c : casos) {
    // No seeded row has ANULACION, so the duplicate check cannot be what refuses the mapping; each
    // case fails by the one value it spoils.
    TMapeo_Flujo m = Mapeo("ANULACION", "");
    QString arbol = QStringLiteral("Renta fija");
    c.cambia(m, arbol);
    EXPECT_FALSE(Valida_Tipo_Flujo(m, arbol, true));
    EXPECT_EQ(dialogos->Textos().last(), QString::fromUtf8(c.mensaje));
    EXPECT_EQ(dialogos->Ultimo().titulo, QStringLiteral("Mantención Tipo Flujo"));
  }
}

TEST_F(PruebaTipoFlujos, Confirmar_Reemplaza_Y_Eliminar_Borra_Por_Clave) {
  TMapeo_Flujo m = Mapeo("VCTO", "");
  ASSERT_TRUE(Confirma_Tipo_Flujo(m));
  // Still one row: the seeded VCTO mapping is replaced, not joined by a second one.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_XRT_COD_FLUJOS WHERE Movimiento = 'VCTO'"), QStringLiteral("1"));
  // COALESCE is needed because concatenating a NULL makes the whole text NULL. The seeded empty
  // strings are now NULL, so blank texts are stored as NULL.
  EXPECT_EQ(Valor("SELECT Codigo_Flujo || '|' || COALESCE(Componente, 'nulo') || '|' || COALESCE(Instrumento, 'nulo') "
                  "FROM KX_XRT_COD_FLUJOS WHERE Movimiento = 'VCTO'"),
            QStringLiteral("F09|nulo|nulo"));
  // Without a classification the node is NULL.
  TMapeo_Flujo i = Mapeo("ANULACION", "");
  i.sTipo_Clasificacion.clear();
  i.bNodo = false;
  i.sInstrumento = QStringLiteral("BCU");
  ASSERT_TRUE(Confirma_Tipo_Flujo(i));
  EXPECT_EQ(Valor("SELECT COALESCE(Clasificacion_Instrum, 'nulo') FROM KX_XRT_COD_FLUJOS WHERE Movimiento = "
                  "'ANULACION'"),
            QStringLiteral("nulo"));
  ASSERT_TRUE(Elimina_Tipo_Flujo(i));
  ASSERT_TRUE(Elimina_Tipo_Flujo(Mapeo("INICIO", "")));
  // Three rows existed, INICIO, VCTO and ANULACION. Both deletions match although the component is
  // stored as NULL, and VCTO remains.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_XRT_COD_FLUJOS"), QStringLiteral("1"));
}

TEST_F(PruebaTipoFlujos, Una_Falla_Al_Insertar_Deja_El_Registro_Anterior) {
  Ejecuta("CREATE TRIGGER falla_flujo BEFORE INSERT ON KX_XRT_COD_FLUJOS BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_FALSE(Confirma_Tipo_Flujo(Mapeo("VCTO", "")));
  // F02 is the seeded code: when the insert fails, the removal of the old row must be undone with
  // it.
  EXPECT_EQ(Valor("SELECT Codigo_Flujo FROM KX_XRT_COD_FLUJOS WHERE Movimiento = 'VCTO'"), QStringLiteral("F02"));
}

}  // namespace
