/*
 * Tests the two companion dialogs of a treasury movement: its additional patrimony data and the
 * distribution of its amount over bank accounts. Both dialogs work on memory tables owned by the
 * movement, T_Datos_Adic and T_Det_Ctas, and those rows reach the database only when the movement
 * itself is confirmed. Each test therefore prepares a movement, opens a dialog on it with Muestra
 * or Activa, changes lines, and then looks at the memory table, the totals and, after Confirma,
 * the stored rows. Account lines are supplied by a script that takes them from a queue.
 */
#include <gtest/gtest.h>

#include "Busqueda.h"
#include "DM_Global_Var.h"
#include "Datos_Adicionales.h"
#include "Detalle_Cuentas.h"
#include "Lector_Numero.h"
#include "Movimientos_Prueba.h"

namespace {

class Datos_Adicionales : public TPruebaMovimientos {};

TEST_F(Datos_Adicionales, NuevoMovimientoSinDatosMuestraElPatrimonioPorDefecto) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  TDatos_Adicionales d(*m);
  d.Muestra();
  EXPECT_FALSE(d.Datos);
  EXPECT_FALSE(d.Edicion);
  EXPECT_TRUE(d.bBotones);
  EXPECT_EQ(d.sEmpresa + "|" + d.sTransaccion + "|" + d.sFolio_Interno, "001|MOVTES|");
  // PAT1 is only displayed here: Datos stays false and the memory table empty, so just looking at
  // the dialog adds nothing to the movement.
  EXPECT_EQ(d.sPor_Cuenta_De, "PAT1");
  EXPECT_EQ(d.sInformacion, "Sin Información");
  EXPECT_TRUE(m->T_Datos_Adic.IsEmpty());

  // Modify needs data; insert opens the fields. Confirm checks the patrimony.
  d.Modifica();
  EXPECT_FALSE(d.Edicion);
  d.Inserta();
  ASSERT_TRUE(d.Edicion);
  struct Caso {
    QString patrimonio;
    QString mensaje;
  };
  // A blank patrimony and an unknown one get different messages, and both leave the dialog in
  // edition so that the user can correct the value.
  for (const Caso& c : QList<Caso>{{"  ", "Debe seleccionar un valor para Por Cuenta De"},
                                   {"PAT9", "Debe seleccionar un valor válido para <Por Cuenta De>"}}) {
    dialogos->mensajes.clear();
    d.sPor_Cuenta_De = c.patrimonio;
    EXPECT_FALSE(d.Confirma());
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->Ultimo().texto, c.mensaje);
    EXPECT_EQ(dialogos->Ultimo().titulo, "Error");
    EXPECT_TRUE(d.Edicion);
  }
  // The blanks around PAT2 pass the check and stay in the memory table; they are gone only in the
  // stored row, which reads 1|PAT2|1.25|8.0.
  d.sPor_Cuenta_De = " PAT2 ";
  d.fValor_Cuota = 1.25;
  d.fNro_Cuotas = 8;
  EXPECT_TRUE(d.Confirma());
  EXPECT_TRUE(d.Datos);
  EXPECT_FALSE(d.Edicion);
  EXPECT_EQ(d.sInformacion, "");
  ASSERT_EQ(m->T_Datos_Adic.RecordCount(), 1);
  EXPECT_EQ(m->T_Datos_Adic.FieldByName("Por_Cuenta_De").AsString(), " PAT2 ");

  // Saved with the movement, under its folio.
  dialogos->respuestas = {int(mrNo)};
  ASSERT_TRUE(m->Confirma());
  EXPECT_EQ(Valor("SELECT Folio_Interno || '|' || Por_Cuenta_De || '|' || Valor_Cuota || '|' || Nro_Cuotas "
                  "FROM KX_TES_TRAN_DATADI"),
            "1|PAT2|1.25|8.0");
}

TEST_F(Datos_Adicionales, EmpresaConDatadictesCreaLaFilaAlAbrir) {
  // This parameter row makes Muestra create the data row at once, with the default patrimony and
  // zero quotas, instead of waiting for Inserta and Confirma.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'DATADICTES')");
  auto m = Nuevo_Movimiento();
  Ingresa(*m);
  TDatos_Adicionales d(*m);
  d.Muestra();
  EXPECT_TRUE(d.Datos);
  EXPECT_EQ(d.sInformacion, "");
  ASSERT_EQ(m->T_Datos_Adic.RecordCount(), 1);
  EXPECT_EQ(m->T_Datos_Adic.FieldByName("Por_Cuenta_De").AsString(), "PAT1");
  EXPECT_EQ(m->T_Datos_Adic.FieldByName("Valor_Cuota").AsFloat(), 0);
  EXPECT_EQ(m->T_Datos_Adic.FieldByName("Nro_Cuotas").AsFloat(), 0);
}

TEST_F(Datos_Adicionales, QuitarLosDatosDeUnMovimientoGrabadoDejaLosGuardados) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, false));
  // The row is written straight to the database under folio 1, the one the save above has just
  // taken, so that the dialog finds stored data.
  Ejecuta("INSERT INTO KX_TES_TRAN_DATADI VALUES ('001', 'MOVTES', '1', 'PAT2', 3, 4)");
  m->Modifica();
  ASSERT_EQ(m->Estado(), TEstado_Registro::Edita);
  {
    TDatos_Adicionales d(*m);
    d.Muestra();
    EXPECT_TRUE(d.Datos);
    EXPECT_EQ(d.sPor_Cuenta_De, "PAT2");
    EXPECT_EQ(d.fValor_Cuota, 3);
    EXPECT_EQ(m->T_Datos_Adic.RecordCount(), 1);
    dialogos->respuestas = {int(mrYes)};
    d.Anula();
    EXPECT_EQ(dialogos->Ultimo().texto, "¿Confirma eliminación de registro?");
    EXPECT_EQ(dialogos->Ultimo().titulo, "Datos Patrimonio");
    EXPECT_FALSE(d.Datos);
    EXPECT_EQ(d.sInformacion, "Sin Información");
    EXPECT_TRUE(m->T_Datos_Adic.IsEmpty());
  }
  // Saving with T_Datos_Adic empty does not delete the stored row: Anula took the data from memory
  // only, and PAT2|3.0 is still there after the save.
  dialogos->respuestas = {int(mrNo)};
  ASSERT_TRUE(m->Confirma());
  EXPECT_EQ(Valor("SELECT Por_Cuenta_De || '|' || Valor_Cuota FROM KX_TES_TRAN_DATADI"), "PAT2|3.0");
}

TEST_F(Datos_Adicionales, EnConsultaSoloMuestra) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, true));
  TDatos_Adicionales d(*m);
  d.Muestra();
  EXPECT_FALSE(d.bBotones);
  EXPECT_EQ(d.sFolio_Interno, "1");
  d.Inserta();
  EXPECT_FALSE(d.Edicion);
}

class Detalle_Cuentas : public TPruebaMovimientos {
 protected:
  void SetUp() override {
    TPruebaMovimientos::SetUp();
    // Every request is recorded before it is answered, so pedidos also counts cancelled ones. Each
    // opening consumes one entry of lineas; an empty queue cancels, and so does a line that
    // Valida_Detalle_Cuenta refuses. On acceptance the script fills the request and sets bResult
    // along with mrOk.
    dialogos->Guion<TPedido_Detalle_Cuenta>([this](TPedido_Detalle_Cuenta& p) {
      pedidos << p;
      if (lineas.isEmpty()) return int(mrCancel);
      const auto [banco, cuenta, monto] = lineas.takeFirst();
      if (!Valida_Detalle_Cuenta(p, banco, cuenta, monto)) return int(mrCancel);
      p.sBanco = banco;
      p.sCta_Cte = cuenta;
      p.fMonto = monto;
      p.bResult = true;
      return int(mrOk);
    });
  }
  QList<std::tuple<QString, QString, double>> lineas;
  QList<TPedido_Detalle_Cuenta> pedidos;
};

TEST_F(Detalle_Cuentas, ValidacionDeLaLinea) {
  // The stored account belongs to folio 7, the folio given to every request below, so GUARDADA
  // counts as already used by this movement.
  Ejecuta("INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '7', 'BCH', 'GUARDADA', 1)");
  struct Caso {
    const char* nombre;
    QString banco, cuenta;
    double monto, anterior, saldo;
    QString motivo;
    QString banco_dado;  // modify
    QString mensaje;
  };
  // The amount is measured against the balance plus the line's earlier amount: with 60 before and
  // 90 left, 150 fits exactly and 151 does not. Zero passes only for APERTURA. A non-empty
  // banco_dado marks a modification, and then the check for an account already stored is not
  // applied.
  const QList<Caso> casos{
      {"sin banco", " ", "C1", 10, 0, 100, "APORTE", "", "Debe ingresar código Banco."},
      {"sin cuenta", "BCH", "", 10, 0, 100, "APORTE", "", "Debe ingresar Cuenta Corriente Banco."},
      {"monto cero", "BCH", "C1", 0, 0, 100, "APORTE", "", "Monto debe ser mayor a cero."},
      {"cero de apertura", "BCH", "C1", 0, 0, 100, "APERTURA", "", ""},
      {"negativo dentro del saldo", "BCH", "C1", -5, 0, 100, "APORTE", "", ""},
      {"sobre el saldo", "BCH", "C1", 100.01, 0, 100, "APORTE", "",
       "Monto no puede ser mayor al Saldo por distribuir."},
      {"justo el saldo", "BCH", "C1", 100, 0, 100, "APORTE", "", ""},
      {"aumento dentro del saldo", "BCH", "C1", 150, 60, 90, "APORTE", "BCH", ""},
      {"aumento sobre el saldo", "BCH", "C1", 151, 60, 90, "APORTE", "BCH",
       "Monto no puede ser mayor al Saldo por distribuir."},
      {"cuenta ya guardada", "BCH", "GUARDADA", 10, 0, 100, "APORTE", "", "Cuenta Banco ya ha sido igresada."},
      {"cuenta guardada al modificarla", "BCH", "GUARDADA", 10, 0, 100, "APORTE", "BCH", ""},
  };
  for (const Caso& c : casos) {
    TPedido_Detalle_Cuenta p;
    p.sEmpresa = "001";
    p.sTransaccion = "MOVTES";
    p.sFolio_Interno = "7";
    p.fSaldo = c.saldo;
    p.fMonto = c.anterior;
    p.sMotivo = c.motivo;
    p.sBanco = c.banco_dado;
    dialogos->mensajes.clear();
    EXPECT_EQ(Valida_Detalle_Cuenta(p, c.banco, c.cuenta, c.monto), c.mensaje.isEmpty()) << c.nombre;
    EXPECT_EQ(dialogos->Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje}) << c.nombre;
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(dialogos->Ultimo().titulo,
                c.mensaje.startsWith("Cuenta Banco") ? "Ingreso de Detalle de Cuentas" : "Ingreso de Detalle Cuenta")
          << c.nombre;
    }
  }
}

TEST_F(Detalle_Cuentas, DistribuyeElMontoYAvisaElSaldo) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.fMonto = 1000});
  TDetalle_Cuentas d(*m);
  d.Muestra();
  d.Activa();
  EXPECT_EQ(d.sCaption, "Detalle Cuentas para Movimiento ");
  EXPECT_EQ(d.fSaldo, 1000);

  lineas = {{"bch", "c-1", 600}};
  EXPECT_TRUE(d.Inserta());
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_EQ(pedidos[0].fSaldo, 1000);
  EXPECT_EQ(pedidos[0].sBanco, "");
  EXPECT_EQ(pedidos[0].sMoneda, "CLP");
  EXPECT_EQ(pedidos[0].sMotivo, "APORTE");
  EXPECT_EQ(d.fTotal, 600);
  EXPECT_EQ(d.fSaldo, 400);
  EXPECT_EQ(m->T_Det_Ctas.FieldByName("Banco").AsString(), "BCH");

  // A cancelled insert leaves no empty line behind; the same account twice passes the dialog.
  EXPECT_FALSE(d.Inserta());
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 1);
  lineas = {{"BCH", "C-1", 100}};
  EXPECT_TRUE(d.Inserta());
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 2);
  EXPECT_EQ(d.fSaldo, 300);

  // Modify passes the line's values; a larger amount within the balance left is accepted.
  lineas = {{"BCH", "C-1", 900}};
  EXPECT_TRUE(d.Modifica(0));
  EXPECT_EQ(pedidos.back().sBanco, "BCH");
  EXPECT_EQ(pedidos.back().fMonto, 600);
  EXPECT_EQ(d.fSaldo, 0);

  dialogos->mensajes.clear();
  d.Cierra();
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  dialogos->respuestas = {int(mrOk)};
  EXPECT_TRUE(d.Elimina(1));
  EXPECT_EQ(dialogos->Ultimo().texto, "Esta seguro de borrar el registro?");
  EXPECT_EQ(dialogos->Ultimo().titulo, "Asignación de clasificaciones");
  EXPECT_EQ(d.fSaldo, 100);
  dialogos->mensajes.clear();
  d.Cierra();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto, "Aun falta por distribuir un saldo de : \n100");
  EXPECT_EQ(dialogos->Ultimo().titulo, "ADVERTENCIA");
}

TEST_F(Detalle_Cuentas, SobreDistribuidoNoAvisaYLaBaseRechazaLaCuentaRepetida) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.fMonto = 100});
  TDetalle_Cuentas d(*m);
  d.Activa();
  // The negative line raises the balance to 100 + 50 = 150, so the second line of 150 fits exactly
  // and brings it to 0.
  lineas = {{"BCH", "C-1", -50}, {"BCH", "C-1", 150}};
  EXPECT_TRUE(d.Inserta());
  EXPECT_TRUE(d.Inserta());
  EXPECT_EQ(d.fSaldo, 0);
  lineas = {{"BCH", "C-2", 0.0}};
  // The zero line that follows is accepted only under the motive APERTURA.
  m->Asigna("Motivo_Operacion", "APERTURA");
  EXPECT_TRUE(d.Inserta());
  // Lowering the movement to 50 with 100 already distributed gives a balance of -50. Cierra warns
  // about an amount still to distribute, not about an excess.
  m->Asigna("monto_um_cartera", 50.0);
  d.Recalcula();
  EXPECT_EQ(d.fSaldo, -50);
  dialogos->mensajes.clear();
  d.Cierra();
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  dialogos->respuestas = {int(mrYes)};
  // The dialog accepted BCH C-1 twice, but the table refuses the second row, and the movement's
  // own row is undone with it.
  EXPECT_FALSE(m->Confirma());
  EXPECT_EQ(Filas("KX_TES_TRAN_DET_CTA"), 0);
  EXPECT_EQ(Filas("KX_TES_TRANSACC"), 0);
}

TEST_F(Detalle_Cuentas, MovimientoGuardadoCargaSusCuentasYSoloLasMuestra) {
  auto m = Nuevo_Movimiento();
  ASSERT_TRUE(Graba_Nuevo(*m, true, {.fMonto = 100}));
  // The lines are added after the save, so Activa has to read them. Only the two of folio 1 count,
  // 30 + 20 = 50; the one of folio 2 must stay out.
  Ejecuta({"INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '1', 'BCH', 'C-1', 30)",
           "INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '1', 'BST', 'C-9', 20)",
           "INSERT INTO KX_TES_TRAN_DET_CTA VALUES ('001', 'MOVTES', '2', 'BST', 'C-9', 20)"});
  TDetalle_Cuentas d(*m);
  d.Muestra();
  d.Activa();
  EXPECT_EQ(d.sCaption, "Detalle Cuentas para Movimiento 1");
  EXPECT_FALSE(d.bBotones);
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 2);
  EXPECT_EQ(d.fTotal, 50);
  EXPECT_EQ(d.fSaldo, 50);
  EXPECT_FALSE(d.Inserta());
  EXPECT_FALSE(d.Modifica(0));
  EXPECT_FALSE(d.Elimina(0));
  // In browse state the three actions return before the line dialog is opened, so no request was
  // recorded.
  EXPECT_TRUE(pedidos.isEmpty());
}

}  // namespace

namespace {

// Only the line the dialog left unwritten goes: an accepted line stays whatever its key holds
// (a movement whose working company is still empty writes an empty company into it).
TEST_F(Detalle_Cuentas, SoloSeDescartaLaLineaQueElDialogoNoEscribio) {
  auto m = Nuevo_Movimiento();
  m->Inserta();
  m->Asigna("monto_um_cartera", 1000.0);
  ASSERT_TRUE(m->sEmpresa.isEmpty());
  TDetalle_Cuentas d(*m);
  d.Muestra();
  d.Activa();

  lineas = {{"BCH", "C-1", 600}};
  EXPECT_TRUE(d.Inserta());
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 1);
  EXPECT_EQ(d.fSaldo, 400);
  // A cancelled insert and a cancelled modify take nothing away.
  EXPECT_FALSE(d.Inserta());
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 1);
  EXPECT_FALSE(d.Modifica(0));
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 1);
  EXPECT_EQ(m->T_Det_Ctas.Celda(0, m->T_Det_Ctas.Indice_Campo("Cta_Cte")).AsString(), "C-1");
  // Activating again neither loads the line a second time nor drops it, although its company is
  // empty.
  d.Activa();
  EXPECT_EQ(m->T_Det_Ctas.RecordCount(), 1);
  EXPECT_EQ(d.fTotal, 600);
}

// The balance left is shown with the run's regional separators.
TEST_F(Detalle_Cuentas, ElSaldoSeMuestraConLosSeparadoresRegionales) {
  Fija_Separadores_Regionales({QLatin1Char(','), QLatin1Char('.')});
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.fMonto = 1234567.5});
  TDetalle_Cuentas d(*m);
  d.Muestra();
  d.Activa();
  dialogos->mensajes.clear();
  d.Cierra();
  // The separators are released before the assertions, because a failing ASSERT leaves the test at
  // once and would keep them set for the tests that follow.
  Libera_Separadores_Regionales();
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().texto, "Aun falta por distribuir un saldo de : \n1.234.567,5");
}

}  // namespace
