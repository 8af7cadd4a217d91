/*
 * Checks the upkeep of the default bank account rules in KX_SYS_CUENTA_DEFAULT: adding, finding,
 * changing and deleting them, and the checks on what is typed. A test opens an edit with Nuevo or
 * Modifica, passes a TRegla_Cuenta_Default to Graba, or loads a stored rule with Busca before
 * working on it. The result is read back from the table as one string and from the last message
 * recorded in dialogos. Answers to the boxes and to the search form must be set in dialogos before
 * the call that opens them.
 */
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Busqueda.h"
#include "Cuentas_Default.h"
#include "DM_Global_Var.h"

namespace {

class Cuenta_Default : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    if (HasFatalFailure()) return;
    sempresa_usuario = QStringLiteral("001");
  }
  // The rule with every optional criterion empty.
  static TRegla_Cuenta_Default Regla(TFecha dDesde = TFecha::Desde(2024, 1, 1)) {
    // Only company, start date, bank and account are set; these are the four values without which
    // a save is refused, so this is the smallest rule that can be stored.
    TRegla_Cuenta_Default r;
    r.Empresa = QStringLiteral("001");
    r.Fecha_Desde = dDesde;
    r.Codigo_Banco = QStringLiteral("BCH");
    r.Cuenta_Banco = QStringLiteral("111-1");
    return r;
  }
  QString Filas() {
    // In SQL, joining text with NULL gives NULL and group_concat skips it, so COALESCE keeps the
    // row and also tells NULL from an empty string. Rows come out by start date, so tests with two
    // rules give them different dates. An empty table reads as "".
    return Valor(
        "SELECT group_concat(x, ';') FROM (SELECT EMPRESA || '|' || COALESCE(CARTERA, 'NULL') || '|' || "
        "COALESCE(TIPO_MOVIMIENTO, 'NULL') || '|' || COALESCE(EMISOR, 'NULL') || '|' || COALESCE(INSTRUMENTO, "
        "'NULL') || '|' || COALESCE(MONEDA_PAGO, 'NULL') || '|' || COALESCE(CONTRAPARTE, 'NULL') || '|' || "
        "COALESCE(CUSTODIO, 'NULL') || '|' || substr(FECHA_DESDE, 1, 10) || '|' || COALESCE(substr(FECHA_HASTA, 1, "
        "10), 'NULL') || '|' || CODIGO_BANCO || '|' || CUENTA_BANCO AS x FROM KX_SYS_CUENTA_DEFAULT ORDER BY "
        "FECHA_DESDE)");
  }
  // Graba runs only if Nuevo opened the edit; a false result can therefore come from either call.
  bool Guarda_Nueva(TCuenta_Banco_Default& c, const TRegla_Cuenta_Default& r) { return c.Nuevo() && c.Graba(r); }
  // The find answered with the row of the start date given.
  void Elige(const QString& sFecha_Desde) {
    // The start date is captured by value because the script runs later, when Busca opens the
    // search form and this function has already returned.
    dialogos->Guion<TBusqueda>([sFecha_Desde](TBusqueda& b) {
      for (int f = 0; f < b.RecordCount(); ++f)
        if (b.Valor(f, b.Indice_Campo("FECHA_DESDE")).toString().startsWith(sFecha_Desde)) {
          // The row has to be made current before answering OK, since that is the row the search
          // hands back.
          b.Fila_Actual(f);
          return int(mrOk);
        }
      // With no matching row the form is cancelled, so the test stops at its own Busca check
      // instead of going on with some other rule.
      return int(mrCancel);
    });
  }
};

// A comparison with = NULL is never true in SQL, so a rule saved with its seven criteria as NULL
// would be neither counted nor deleted unless empty values are matched by IS NULL.
TEST_F(Cuenta_Default, SieteCriteriosVaciosSeGuardanNulosYSeEncuentranYBorranPorIsNull) {
  TCuenta_Banco_Default c;
  ASSERT_TRUE(Guarda_Nueva(c, Regla()));
  EXPECT_EQ(Filas(), "001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|2024-01-01|NULL|BCH|111-1");
  EXPECT_EQ(TCuenta_Banco_Default::Cuenta_Reglas(Regla()), 1);

  // A second object knows nothing of what the first one saved, so what it deletes comes from the
  // row loaded by the search.
  TCuenta_Banco_Default otra;
  Elige("2024-01-01");
  ASSERT_TRUE(otra.Busca());
  EXPECT_EQ(dialogos->formularios, QStringList{"Busqueda"});
  const TRegla_Cuenta_Default a = otra.Actual();
  EXPECT_EQ(a.Empresa, "001");
  EXPECT_TRUE(a.Cartera.isEmpty() && a.Custodio.isEmpty() && a.Fecha_Hasta.Es_Nula());
  EXPECT_EQ(a.Fecha_Desde, TFecha::Desde(2024, 1, 1));

  dialogos->respuestas = {mrOk};
  ASSERT_TRUE(otra.Elimina());
  EXPECT_EQ(dialogos->Ultimo().texto, "¿Confirma eliminación del registro?");
  EXPECT_EQ(Filas(), "");
  // After the deletion the object holds a blank rule, not the one just removed.
  EXPECT_TRUE(otra.Actual().Empresa.isEmpty());
}

TEST_F(Cuenta_Default, DuplicadoRechazadoYOtraFechaDesdeAceptada) {
  TRegla_Cuenta_Default r = Regla();
  r.Cartera = "CUI";
  // The rule's Moneda_Instrum is stored in the column MONEDA_PAGO: in the rows expected below, CLP
  // stands in the sixth place.
  r.Moneda_Instrum = "CLP";
  TCuenta_Banco_Default c;
  ASSERT_TRUE(Guarda_Nueva(c, r));
  r.Codigo_Banco = "OTRO";  // bank and account are not part of the identity
  EXPECT_FALSE(Guarda_Nueva(c, r));
  EXPECT_EQ(dialogos->Ultimo().texto, "¡Registro ya existe!");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Mantención Cuenta Banco por Defecto");
  // A refused save leaves the edit open, so it is cancelled before Guarda_Nueva asks for a new
  // one.
  c.Cancela();
  r.Fecha_Desde = TFecha::Desde(2024, 6, 1);
  ASSERT_TRUE(Guarda_Nueva(c, r));
  EXPECT_EQ(Filas(),
            "001|CUI|NULL|NULL|NULL|CLP|NULL|NULL|2024-01-01|NULL|BCH|111-1;"
            "001|CUI|NULL|NULL|NULL|CLP|NULL|NULL|2024-06-01|NULL|OTRO|111-1");
}

TEST_F(Cuenta_Default, ValidacionEnOrden) {
  struct {
    // Each function spoils one field of an otherwise valid rule. A blank company counts as
    // missing, not just an empty one.
    void (*cambia)(TRegla_Cuenta_Default&);
    const char* mensaje;
  } casos[] = {
      {[](TRegla_Cuenta_Default& r) { r.Empresa = " "; }, "¡No se ha ingresado Código de Empresa!"},
      {[](TRegla_Cuenta_Default& r) { r.Fecha_Desde = TFecha(); }, "¡No se ha ingresado Fecha_Desde!"},
      {[](TRegla_Cuenta_Default& r) { r.Codigo_Banco.clear(); }, "¡No se ha ingresado Código Banco!"},
      {[](TRegla_Cuenta_Default& r) { r.Cuenta_Banco.clear(); }, "¡No se ha ingresado Cuenta Banco!"},
  };
  for (const auto& caso : casos) {
    // The object is made anew for each case, because the edit left open by one failed save would
    // get in the way of the next.
    TCuenta_Banco_Default c;
    TRegla_Cuenta_Default r = Regla();
    caso.cambia(r);
    EXPECT_FALSE(Guarda_Nueva(c, r)) << caso.mensaje;
    EXPECT_EQ(dialogos->Ultimo().texto, caso.mensaje);
    EXPECT_EQ(dialogos->Ultimo().titulo, "Mantención Cuentas Banco por Default");
    // The failed save keeps the edit open.
    EXPECT_TRUE(c.Editando());
  }
  EXPECT_EQ(Filas(), "");
}

// A change is written with an INSERT, which is why a trigger on inserts can make it fail; whatever
// was done to the old row by then has to be undone, or the rule would be lost.
TEST_F(Cuenta_Default, CambioSoloTocaFechaHastaBancoYCuentaYUnInsertFallidoDejaLaReglaAnterior) {
  TCuenta_Banco_Default c;
  ASSERT_TRUE(Guarda_Nueva(c, Regla()));
  ASSERT_TRUE(c.Modifica());
  TRegla_Cuenta_Default r = Regla();
  r.Cartera = "OTRA";  // ignored: the identity never changes
  r.Fecha_Hasta = TFecha::Desde(2024, 12, 31);
  r.Codigo_Banco = "BCI";
  r.Cuenta_Banco = "222-2";
  ASSERT_TRUE(c.Graba(r));
  EXPECT_EQ(Filas(), "001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|2024-01-01|2024-12-31|BCI|222-2");

  Ejecuta(
      "CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_CUENTA_DEFAULT WHEN NEW.CODIGO_BANCO = 'MALO' BEGIN "
      "SELECT RAISE(ABORT, 'insert refused'); END");
  // The successful save closed the previous edit, so the second change needs its own Modifica.
  ASSERT_TRUE(c.Modifica());
  r.Codigo_Banco = "MALO";
  EXPECT_FALSE(c.Graba(r));
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  EXPECT_EQ(Filas(), "001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|2024-01-01|2024-12-31|BCI|222-2");
}

TEST_F(Cuenta_Default, BorrarUnaReglaCambiadaPorOtroNoBorraNadaYLaConserva) {
  TCuenta_Banco_Default c;
  ASSERT_TRUE(Guarda_Nueva(c, Regla()));
  Ejecuta("UPDATE KX_SYS_CUENTA_DEFAULT SET CUENTA_BANCO = '999'");
  // The question is answered OK, so the refusal comes from the data: the object still holds
  // account 111-1 while the row now says 999, and no row matches.
  dialogos->respuestas = {mrOk};
  EXPECT_FALSE(c.Elimina());
  EXPECT_EQ(dialogos->Ultimo().texto, "¡No existe Registro a Eliminar!");
  EXPECT_EQ(c.Actual().Cuenta_Banco, "111-1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_CUENTA_DEFAULT"), "1");
  // Cancel, the default answer, deletes nothing either.
  Ejecuta("UPDATE KX_SYS_CUENTA_DEFAULT SET CUENTA_BANCO = '111-1'");
  // The account was put back to 111-1, so the row would match again and only the missing
  // confirmation keeps it.
  dialogos->respuestas.clear();
  EXPECT_FALSE(c.Elimina());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_CUENTA_DEFAULT"), "1");
}

// Holding H1 joins companies 001 and 002. The user's company 001 has no rule, 002 has one, and 003
// is outside the holding, so the list shows the rule of 002 alone.
TEST_F(Cuenta_Default, BuscarListaLasReglasDelHolding) {
  Ejecuta({"INSERT INTO KX_SYS_DEF_HOLDING (CODIGO_HOLDING, CODIGO_EMPRESA) VALUES ('H1', '001')",
           "INSERT INTO KX_SYS_DEF_HOLDING (CODIGO_HOLDING, CODIGO_EMPRESA) VALUES ('H1', '002')",
           "INSERT INTO KX_SYS_CUENTA_DEFAULT (EMPRESA, FECHA_DESDE, CODIGO_BANCO, CUENTA_BANCO) VALUES "
           "('002', '2024-02-01 00:00:00.000', 'B2', 'C2')",
           "INSERT INTO KX_SYS_CUENTA_DEFAULT (EMPRESA, FECHA_DESDE, CODIGO_BANCO, CUENTA_BANCO) VALUES "
           "('003', '2024-03-01 00:00:00.000', 'B3', 'C3')"});
  QStringList empresas;
  dialogos->Guion<TBusqueda>([&empresas](TBusqueda& b) {
    EXPECT_EQ(b.Nombre, "Search_TipoFlujo");
    EXPECT_EQ(b.Caption, "Transacciones");
    for (int f = 0; f < b.RecordCount(); ++f) empresas << b.Valor(f, b.Indice_Campo("EMPRESA")).toString();
    b.Fila_Actual(0);
    return int(mrOk);
  });
  TCuenta_Banco_Default c;
  ASSERT_TRUE(c.Busca());
  EXPECT_EQ(empresas, QStringList{"002"});
  EXPECT_EQ(c.Actual().Codigo_Banco, "B2");
  EXPECT_FALSE(c.Modifica() && c.Nuevo());  // new is ignored while a change is under way
}

TEST_F(Cuenta_Default, CodigoFueraDeListaSeRechazaYSeLimpia) {
  Ejecuta("INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'UNO')");
  TCuenta_Banco_Default c;
  // The lists are opened after the portfolio is inserted, so CUI is there to be checked against.
  c.Abre_Listas();
  // Case does not matter: "cui" matches the stored CUI.
  QString s = "cui";
  EXPECT_TRUE(c.Verifica_Codigo(TLista_Cuenta_Default::Cartera, s));
  s = "XX";
  // The code is passed by reference, and a refused one comes back emptied.
  EXPECT_FALSE(c.Verifica_Codigo(TLista_Cuenta_Default::Cartera, s));
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().texto, "¡Código Cartera Incorrecto!");
  s = "ZZ";
  EXPECT_FALSE(c.Verifica_Codigo(TLista_Cuenta_Default::Moneda, s));
  EXPECT_EQ(dialogos->Ultimo().titulo, "Moneda");
}

}  // namespace
