// Holder and bank-account lookups, company lookups and the treasury-side readers.
#include <gtest/gtest.h>

#include "Ayudas_Prueba.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Ayuda_Empresas_Holding.h"
#include "DM_Ayuda_RelEmp_Empresas.h"
#include "DM_Ayuda_Tipo_Empresas.h"
#include "Lecturas_Tesoreria.h"

namespace {

// A function, not a namespace constant: dates cannot be built during static initialisation.
TFecha Hoy() { return TFecha::Desde(2025, 3, 10); }

// Loads one set of identities and accounts for company 001 in which nearly every row stands for
// one case: in force, expired, not yet started, in another currency, without identity. The tests
// read it with Hoy(), 10 March 2025, as the reference date, so changing a date or adding an
// account here shifts the row counts they expect.
class Cuentas : public TPruebaAyudas {
 protected:
  void SetUp() override {
    TPruebaAyudas::SetUp();
    // A fatal failure in the base SetUp returns from that function alone. Without this check the
    // inserts would run on a database that was not set up.
    if (HasFatalFailure()) return;
    const QString d = F(2020, 1, 1);
    const QString ayer = F(2025, 3, 9);
    // Builds one account insert. hasta and rel are pasted in as raw SQL, so they must be NULL or
    // bring their own quotes; the other arguments are quoted here. The number also feeds other
    // columns: USD-1 gives the description 'CUENTA USD-1' and the transfer code 'SWUSD-1'.
    auto cta = [&](const QString& banco, const QString& nro, const QString& moneda, const QString& desde,
                   const QString& hasta, const QString& rel = "NULL, NULL") {
      return "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde,"
             " Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia,"
             " Codigo_Transferencia, Referencia) VALUES ('001', 'BCO', '" +
             banco + "', '" + nro + "', '" + desde + "', " + hasta + ", 'CUENTA " + nro + "', '" + moneda + "', " +
             rel + ", 'SWIFT', 'SW" + nro + "', 'REF')";
    };
    // SINIDENT has an account but no identity, and SINRUT's number has no hyphen. USD-1 points to
    // CLP-1 as its related account. In portfolio CUI, USD-1 is assigned from 2020-01-01, the
    // account's own start, but CLP-1 from 2019-01-01, which matches no account start.
    Ejecuta({
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '1-9', 'EMPRESA UNO', '', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('002', 'J', '2-7', 'EMPRESA DOS', '', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BCH', 'J', '97004000-5', 'BANCO DE CHILE', '', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BLARGO', 'J', '3-5',"
        " 'BANCO CON UN NOMBRE BASTANTE MAS LARGO QUE TREINTA Y CINCO', '', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('SINRUT', 'J', '12345678', 'SIN GUION', '', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('RUTK', 'N', '12345678-K', 'PEREZ', '', '')",
        cta("BCH", "CLP-1", "CLP", d, "NULL"),
        cta("BCH", "USD-1", "USD", d, "NULL", "'BCH', 'CLP-1'"),
        cta("BCH", "CLP-VIEJA", "CLP", d, "'" + ayer + "'"),
        cta("BCH", "CLP-FUTURA", "CLP", F(2025, 4, 1), "NULL"),
        cta("BLARGO", "EUR-1", "EUR", d, "NULL"),
        cta("SINIDENT", "CLP-X", "CLP", d, "NULL"),
        "INSERT INTO KX_SYS_ID_CTA_CARTERA VALUES ('001', 'BCO', 'BCH', '" + d + "', 'USD-1', 'CUI')",
        "INSERT INTO KX_SYS_ID_CTA_CARTERA VALUES ('001', 'BCO', 'BCH', '" + F(2019, 1, 1) + "', 'CLP-1', 'CUI')",
    });
  }
};

TEST_F(Cuentas, Ayuda_Custodio_Filtra_Por_Moneda_Y_Corta_Nombres) {
  // The holder passed in marks the row the dialog starts on: BLARGO is the second of two, hence
  // fila_inicial 1 below.
  QString banco = "BLARGO";
  EXPECT_FALSE(Ayuda_Custodio("001", "", "BCO", banco, Hoy()));  // cancelled
  EXPECT_EQ(banco, "BLARGO");
  ASSERT_EQ(busquedas.size(), 1);
  // This refers into busquedas, which grows with each dialog, so it is read only before the next
  // lookup.
  const TBusqueda_Vista& v = busquedas[0];
  EXPECT_EQ(v.caption, "BCO para: 001");  // no currency: no " en moneda "
  EXPECT_EQ(v.titulos, QStringList({"Código", "Razón Social"}));
  // BCH has four accounts yet appears once: the list shows holders, not accounts.
  ASSERT_EQ(v.filas.size(), 2);  // the holder without identity is left out
  EXPECT_EQ(v.filas[0], QStringList({"BCH", "BANCO DE CHILE"}));
  EXPECT_EQ(v.filas[1][1], "BANCO CON UN NOMBRE BASTANTE MAS LA");
  // Names are cut at 35 characters, which here falls in the middle of "LARGO".
  EXPECT_EQ(v.filas[1][1].size(), 35);
  EXPECT_EQ(v.fila_inicial, 1);

  Elige("Codigo_Identidad", "BCH");
  // A holder that is not in the list makes the dialog start on row 0.
  banco = "NADA";
  EXPECT_TRUE(Ayuda_Custodio("001", "USD", "BCO", banco, Hoy()));
  EXPECT_EQ(banco, "BCH");
  ASSERT_EQ(busquedas.size(), 2);
  EXPECT_EQ(busquedas[1].caption, "BCO para: 001 en moneda USD");
  // Only BCH has a USD account, so the currency filter drops BLARGO.
  EXPECT_EQ(busquedas[1].filas.size(), 1);
  EXPECT_EQ(busquedas[1].fila_inicial, 0);

  banco = "X";
  EXPECT_FALSE(Ayuda_Custodio("002", "", "BCO", banco, Hoy()));  // no accounts: OK on an empty list
  // The Elige script from above is still in place, but there is no row to accept, so the holder
  // passed in stays as it was.
  EXPECT_EQ(banco, "X");
}

TEST_F(Cuentas, Ayuda_Cuentas_Respeta_Vigencia_Moneda_Y_Cartera) {
  // The related pair starts as "x" so that both a filled and a cleared value can be told from an
  // untouched one.
  QString nro, moneda, id_rel = "x", nro_rel = "x";
  Elige("Nro_Cuenta", "USD-1");
  // moneda works both ways: empty on entry it filters nothing, and on return it holds the currency
  // of the chosen account.
  EXPECT_TRUE(Ayuda_Cuentas("BCO", "001", "", "BCH", nro, moneda, Hoy(), id_rel, nro_rel));
  EXPECT_EQ(nro, "USD-1");
  EXPECT_EQ(moneda, "USD");
  EXPECT_EQ(id_rel, "BCH");
  EXPECT_EQ(nro_rel, "CLP-1");
  ASSERT_EQ(busquedas.size(), 1);
  EXPECT_EQ(busquedas[0].caption, "Cuentas para: 001");
  EXPECT_EQ(busquedas[0].titulos, QStringList({"Cuenta", "Descripción", "Moneda"}));
  QStringList numeros;
  for (const QStringList& f : busquedas[0].filas) numeros << f[0];
  // On 10 March 2025, CLP-VIEJA ended the day before and CLP-FUTURA starts on 1 April, which
  // leaves two of the four BCH accounts.
  EXPECT_EQ(numeros, QStringList({"CLP-1", "USD-1"}));  // expired and future accounts left out

  moneda = "CLP";
  nro = "CLP-1";
  Elige("Nro_Cuenta", "CLP-1");
  EXPECT_TRUE(Ayuda_Cuentas("BCO", "001", "", "BCH", nro, moneda, Hoy(), id_rel, nro_rel));
  // Entered with CLP, moneda now filters, and USD-1 drops out.
  EXPECT_EQ(busquedas[1].filas.size(), 1);
  EXPECT_EQ(id_rel, "");  // null related account
  EXPECT_EQ(nro_rel, "");

  // Portfolio: only the accounts assigned with the account's own start date.
  moneda.clear();
  Cancela();
  // The dialog is cancelled and the result ignored, because only the list offered matters. CLP-1
  // is missing from it: its assignment starts in 2019, the account in 2020.
  Ayuda_Cuentas("BCO", "001", "CUI", "BCH", nro, moneda, TFecha::Desde(2025, 3, 10), id_rel, nro_rel);
  ASSERT_EQ(busquedas[2].filas.size(), 1);
  EXPECT_EQ(busquedas[2].filas[0][0], "USD-1");

  nro = "MIA";
  moneda = "CLP";
  id_rel = nro_rel = "x";
  // Still cancelled. The account and currency passed in survive, but the related pair is emptied,
  // so a caller can't count on its old values after a cancel.
  EXPECT_FALSE(Ayuda_Cuentas("BCO", "001", "", "BCH", nro, moneda, Hoy(), id_rel, nro_rel));
  EXPECT_EQ(nro, "MIA");
  EXPECT_EQ(moneda, "CLP");
  EXPECT_EQ(id_rel, "");
  EXPECT_EQ(nro_rel, "");
}

TEST_F(Cuentas, Datos_Y_Validaciones) {
  QString m, tc, c, r, ir, nr;
  // The outputs come back in this order: currency, transfer type, transfer code, reference,
  // related identity and related account number.
  Datos_Cuenta("001", "BCO", "BCH", "USD-1", Hoy(), m, tc, c, r, ir, nr);
  EXPECT_EQ(m, "USD");
  EXPECT_EQ(tc, "SWIFT");
  EXPECT_EQ(c, "SWUSD-1");
  EXPECT_EQ(r, "REF");
  EXPECT_EQ(ir, "BCH");
  EXPECT_EQ(nr, "CLP-1");
  Datos_Cuenta("001", "BCO", "BCH", "CLP-VIEJA", Hoy(), m, tc, c, r, ir, nr);  // ended yesterday
  // The variables still held USD-1's data, so empty values prove that an account not in force
  // clears all six.
  EXPECT_TRUE(m.isEmpty() && tc.isEmpty() && c.isEmpty() && r.isEmpty() && ir.isEmpty() && nr.isEmpty());
  // The end date is inclusive: an account that ends on 9 March is still found on that day.
  Datos_Cuenta("001", "BCO", "BCH", "CLP-VIEJA", TFecha::Desde(2025, 3, 9), m, tc, c, r, ir, nr);
  EXPECT_EQ(m, "CLP");

  EXPECT_TRUE(Valida_Custodio("001", "BCO", "BCH", "CLP-1", Hoy()));
  EXPECT_FALSE(Valida_Custodio("001", "BCO", "BCH", "CLP-VIEJA", Hoy()));
  EXPECT_FALSE(Valida_Custodio("001", "BCO", "BCH", "CLP-FUTURA", Hoy()));
  // An empty currency accepts an account in whichever currency.
  EXPECT_TRUE(Valida_Custodio_Moneda("001", "", "BCH", "BCO", Hoy()));
  EXPECT_TRUE(Valida_Custodio_Moneda("001", "USD", "BCH", "BCO", Hoy()));
  // A EUR account exists, but it belongs to BLARGO, so holder and currency have to match on the
  // same account.
  EXPECT_FALSE(Valida_Custodio_Moneda("001", "EUR", "BCH", "BCO", Hoy()));
  // Dropping the table forces the error. It has to stay at the end of the test, since the checks
  // above read this table.
  Ejecuta("DROP TABLE KX_SYS_ID_CTA");
  EXPECT_FALSE(Valida_Custodio_Moneda("001", "", "BCH", "BCO", Hoy()));  // a database error is false
}

TEST_F(Cuentas, Obtiene_Nro_Cuenta) {
  // An empty third argument means no portfolio, so the assignments are not consulted.
  EXPECT_EQ(Obtiene_Nro_Cuenta("001", "BCO", "", "BCH", "USD", Hoy()), "USD-1");
  EXPECT_EQ(Obtiene_Nro_Cuenta("001", "BCO", "CUI", "BCH", "USD", Hoy()), "USD-1");
  // The same rule as in Ayuda_Cuentas: the 2019 assignment does not match the 2020 start of CLP-1.
  EXPECT_EQ(Obtiene_Nro_Cuenta("001", "BCO", "CUI", "BCH", "CLP", Hoy()), "");  // assignment of another start
  EXPECT_EQ(Obtiene_Nro_Cuenta("001", "BCO", "", "BCH", "EUR", Hoy()), "");
}

TEST_F(Cuentas, Empresas_Tipo_Y_Holding) {
  const QString d = F(2020, 1, 1);
  // BCH has two periods that meet at the turn of 2025, and just the second covers 10 March, so it
  // must be listed once. The period of 002 ended in 2021, which keeps it out. H1 groups 001 and
  // BCH for the second half of the test.
  Ejecuta({"INSERT INTO KX_SYS_ID_TIPO VALUES ('BLARGO', 'CUSTODIA', '" + d + "', NULL)",
           "INSERT INTO KX_SYS_ID_TIPO VALUES ('BCH', 'CUSTODIA', '" + d + "', '" + F(2024, 12, 31) + "')",
           "INSERT INTO KX_SYS_ID_TIPO VALUES ('BCH', 'CUSTODIA', '" + F(2025, 1, 1) + "', NULL)",
           "INSERT INTO KX_SYS_ID_TIPO VALUES ('002', 'CUSTODIA', '" + d + "', '" + F(2021, 1, 1) + "')",
           "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '001')",
           "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', 'BCH')"});
  QString codigo = "BCH";
  // Starts as true so that the cancel has to set it to false.
  bool elegido = true;
  Cancela();
  Ayuda_Empresas_Tipo(codigo, "CUSTODIA", elegido, Hoy());
  EXPECT_FALSE(elegido);
  EXPECT_EQ(codigo, "BCH");
  ASSERT_EQ(busquedas.size(), 1);
  EXPECT_EQ(busquedas[0].caption, "Empresas segun tipo :CUSTODIA");
  ASSERT_EQ(busquedas[0].filas.size(), 2);
  EXPECT_EQ(busquedas[0].filas[0][0], "BCH");
  EXPECT_EQ(busquedas[0].filas[1][0], "BLARGO");
  Elige("CODIGO_IDENTIDAD", "BLARGO");
  Ayuda_Empresas_Tipo(codigo, "CUSTODIA", elegido, Hoy());
  EXPECT_TRUE(elegido);
  EXPECT_EQ(codigo, "BLARGO");

  QString nombre;
  bool flag = false;
  codigo = "001";
  Elige("Codigo_Identidad", "BCH");
  Busca_Empresa_Holding("001", codigo, nombre, flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(codigo, "BCH");
  EXPECT_EQ(nombre, "BANCO DE CHILE");
  EXPECT_EQ(busquedas.back().caption, "Search");
  // 001 belongs to H1, so the list offers the members of that holding, 001 itself included.
  EXPECT_EQ(busquedas.back().filas.size(), 2);
  codigo = "002";
  nombre = "sin cambio";
  Cancela();
  Busca_Empresa_Holding("002", codigo, nombre, flag);  // outside any holding: the company alone
  // After a cancel the flag is still true, so unlike elegido above it does not tell a choice from
  // a cancel. What shows the cancel is that codigo and nombre keep the values passed in.
  EXPECT_TRUE(flag);
  ASSERT_EQ(busquedas.back().filas.size(), 1);
  EXPECT_EQ(busquedas.back().filas[0][0], "002");
  EXPECT_EQ(codigo, "002");
  EXPECT_EQ(nombre, "sin cambio");
}

TEST_F(Cuentas, Empresas_Relacionadas_Suben_Por_La_Estructura) {
  const QString d = F(2020, 1, 1);
  // Node 3 hangs from 2, node 2 from 1, and node 1 from itself, which marks the root. The
  // relations are stored at node 1 only, so a search that starts at node 3 has to climb 3, 2, 1 to
  // find them.
  Ejecuta({"INSERT INTO KX_SYS_ID_DIR VALUES ('BCH', 1, 'AHUMADA 251', 'STGO', '" + d + "', NULL)",
           "INSERT INTO KX_SYS_ID_DIR VALUES ('BLARGO', 2, 'BANDERA 140', 'STGO', '" + d + "', NULL)",
           "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 1, 1, 1)",
           "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 2, 1, 2)",
           "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 3, 2, 3)",
           "INSERT INTO KX_SYS_RELEMP_EMP VALUES ('001', 1, 'FI', 'OPEFIN', ' ', 'BLARGO', 2)",
           "INSERT INTO KX_SYS_RELEMP_EMP VALUES ('001', 1, 'FI', 'OPEFIN', ' ', 'BCH', 1)"});
  bool elegido = false;
  double item_rel = 0;
  QString empresa;
  Elige("Relacion_Empresa", "BLARGO");
  // The last two arguments are the relation type, here the blank one, and the node where the climb
  // starts.
  Ayuda_Empresas_Relacionadas("001", "FI", "OPEFIN", elegido, item_rel, empresa, " ", 3);
  EXPECT_TRUE(elegido);
  EXPECT_EQ(empresa, "BLARGO");
  // The address item comes from the chosen relation: BLARGO is tied to its address 2.
  EXPECT_EQ(item_rel, 2);
  ASSERT_EQ(busquedas.size(), 1);
  EXPECT_EQ(busquedas[0].caption, "Ayuda Empresas Relacionadas para :001 - 3");
  EXPECT_EQ(busquedas[0].titulos, QStringList({"Código", "Razón ", "Item Dir", "Descripción"}));
  ASSERT_EQ(busquedas[0].filas.size(), 2);
  // BCH comes first although its relation was inserted last.
  EXPECT_EQ(busquedas[0].filas[0][0], "BCH");
  EXPECT_EQ(busquedas[0].filas[0][3], "AHUMADA 251");

  // A relation type without rows anywhere falls back to the blank type.
  Ayuda_Empresas_Relacionadas("001", "FI", "OPEFIN", elegido, item_rel, empresa, "ESP", 3);
  // ESP matches nothing at nodes 3, 2 or 1; the search repeated with the blank type finds the same
  // two rows.
  EXPECT_EQ(busquedas[1].filas.size(), 2);

  // Nothing anywhere: an empty list and not chosen.
  empresa = "MIA";
  Ayuda_Empresas_Relacionadas("001", "FI", "OTRA", elegido, item_rel, empresa, " ", 3);
  // The climb ends at the root, and a root that is its own parent is not reported as a cycle: the
  // list is empty and no message appears.
  EXPECT_FALSE(elegido);
  EXPECT_EQ(empresa, "MIA");
  EXPECT_TRUE(busquedas[2].filas.isEmpty());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Cuentas, Empresas_Relacionadas_Con_Estructura_Ciclica_Se_Detiene) {
  // Nodes 1 and 2 are each other's parent and there are no relations to stop at, so a climb from 1
  // would go 2, 1, 2 without end.
  Ejecuta({"INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 1, 2, 1)",
           "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 2, 1, 2)"});
  bool elegido = true;
  double item_rel = 0;
  QString empresa;
  Ayuda_Empresas_Relacionadas("001", "FI", "OPEFIN", elegido, item_rel, empresa, " ", 1);
  EXPECT_FALSE(elegido);
  // The loop must end in exactly one message, and elegido, which started as true, must come back
  // false.
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("cíclica"));
}

TEST_F(Cuentas, Lecturas_De_Tesoreria) {
  const QString d = F(2020, 1, 1);
  const QString v = F(2025, 3, 10);
  // The treasury rows are made in contrasts. The three equivalences overlap in time; folio 10 is
  // paid in full, 11 has no payment, and 12 is paid 99 of 100. Current-account folio 7 has both a
  // blank and a filled confirmation. Two contacts share the class PAP_FINANC, and only the first
  // has a phone.
  Ejecuta({
      "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 1, 'RENTA FIJA')",
      "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 2, 'RENTA VARIABLE')",
      "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'CUI', 2)",
      "INSERT INTO KX_SYS_EQUIVALEN VALUES ('OPERACION', 'TRANSAC', 'MOVTES', '" + d + "', NULL, 'VIEJO')",
      "INSERT INTO KX_SYS_EQUIVALEN VALUES ('OPERACION', 'TRANSAC', 'MOVTES', '" + F(2024, 1, 1) + "', NULL, 'NUEVO')",
      "INSERT INTO KX_SYS_EQUIVALEN VALUES ('OPERACION', 'TRANSAC', 'MOVTES', '" + F(2025, 1, 1) + "', '" +
          F(2025, 2, 1) + "', 'VENCIDO')",
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
      "TRANSACCION_OMD, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, "
      "CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO) VALUES ('001', 'VCTO', 10, 1, 3, 'COMPRA', '" +
          v + "', '" + v + "', 100, 100, '1', 'I', 'CUI', 100, 100)",
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
      "TRANSACCION_OMD, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, "
      "CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO) VALUES ('001', 'VCTO', 11, 1, 3, 'COMPRA', '" +
          v + "', NULL, 100, 0, '2', 'I', 'CUI', 100, 0)",
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, "
      "TRANSACCION_OMD, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, "
      "CARTERA, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO) VALUES ('001', 'VCTO', 12, 1, 3, 'COMPRA', '" +
          v + "', '" + v + "', 100, 99, '3', 'I', 'CUI', 100, 99)",
      "INSERT INTO KX_TES_CTACTE (FOLIO_INTERNO_OMD, TRANSACCION_OMD, EMPRESA, CONFIRMADO_POR) VALUES (5, 'CTACTE', "
      "'001', 'JPEREZ')",
      "INSERT INTO KX_TES_CTACTE (FOLIO_INTERNO_OMD, TRANSACCION_OMD, EMPRESA, CONFIRMADO_POR) VALUES (6, 'CTACTE', "
      "'001', '')",
      "INSERT INTO KX_TES_CTACTE (FOLIO_INTERNO_OMD, TRANSACCION_OMD, EMPRESA, CONFIRMADO_POR) VALUES (7, 'CTACTE', "
      "'001', '   ')",
      "INSERT INTO KX_TES_CTACTE (FOLIO_INTERNO_OMD, TRANSACCION_OMD, EMPRESA, CONFIRMADO_POR) VALUES (7, 'CTACTE', "
      "'001', 'ANA')",
      "INSERT INTO KX_SYS_ID_CONTACTO VALUES ('BCH', 1, 1, 'PAP_FINANC', 'MARIA', 'EJECUTIVA', '" + d + "', NULL)",
      "INSERT INTO KX_SYS_ID_CONTACTO VALUES ('BCH', 1, 2, 'PAP_FINANC', 'PEDRO', 'JEFE', '" + d + "', NULL)",
      "INSERT INTO KX_SYS_ID_CONTACTO VALUES ('BCH', 1, 3, 'OTRO', 'ANA', 'X', '" + d + "', NULL)",
      "INSERT INTO KX_SYS_ID_CON_MEDIO VALUES ('BCH', 1, 1, 'FONO', '+56 2 1111', '" + d + "', NULL)",
  });
  EXPECT_EQ(Busca_Descripcion_Clasificacion("TIPCAR", 1), "RENTA FIJA");
  EXPECT_EQ(Busca_Descripcion_Clasificacion("TIPCAR", 9), "");
  QString desc = "x";
  EXPECT_TRUE(Determina_Descripcion_nodo("CARTERA", "CUI", "TIPCAR", desc));
  EXPECT_EQ(desc, "RENTA VARIABLE");
  // No classification for this value: the result is false and desc, which still held the earlier
  // text, is emptied.
  EXPECT_FALSE(Determina_Descripcion_nodo("CARTERA", "RT", "TIPCAR", desc));
  EXPECT_EQ(desc, "");

  // Two codes are in force on 10 March 2025, from 2020 and from 2024, and the latest start wins.
  // VENCIDO starts later still, but ended on 1 February.
  EXPECT_EQ(Obtener_Codigo_Equivalente("OPERACION", "TRANSAC", "MOVTES", Hoy()), "NUEVO");
  // On 15 January 2025 all three periods apply, so the one that starts on 1 January 2025 is taken.
  EXPECT_EQ(Obtener_Codigo_Equivalente("OPERACION", "TRANSAC", "MOVTES", TFecha::Desde(2025, 1, 15)), "VENCIDO");
  EXPECT_EQ(Obtener_Codigo_Equivalente("OPERACION", "TRANSAC", "MOVTES", TFecha::Desde(2023, 1, 1)), "VIEJO");
  EXPECT_EQ(Obtener_Codigo_Equivalente("OPERACION", "TRANSAC", "MOVTES", TFecha::Desde(2019, 1, 1)), "");

  // Folio 10 moved 100 and was paid 100, so there is no difference.
  EXPECT_FALSE(Vencimiento_Con_Diferencia("001", "COMPRA", 10, 1, 3, Hoy()));
  EXPECT_TRUE(Vencimiento_Con_Diferencia("001", "COMPRA", 11, 1, 3, Hoy()));
  // A shortfall of 1 in 100 already counts; there is no tolerance of that size.
  EXPECT_TRUE(Vencimiento_Con_Diferencia("001", "COMPRA", 12, 1, 3, Hoy()));
  // The same unpaid folio asked for the next day: no movement has that date, so there is no
  // difference to report.
  EXPECT_FALSE(Vencimiento_Con_Diferencia("001", "COMPRA", 11, 1, 3, TFecha::Desde(2025, 3, 11)));

  double rut = -1;
  QString dv, nombre;
  bool ok = false;
  // The stored '12345678-K' is split at the hyphen into the number and the check character.
  Obtener_Rut_Identidad("RUTK", rut, dv, nombre, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(rut, 12345678);
  EXPECT_EQ(dv, "K");
  EXPECT_EQ(nombre, "PEREZ");
  Obtener_Rut_Identidad("SINRUT", rut, dv, nombre, ok);
  EXPECT_FALSE(ok);
  // Without a hyphen the split fails and the number is reset to 0, but the name is still
  // delivered. A caller has to look at ok, not at the name.
  EXPECT_EQ(rut, 0);
  EXPECT_EQ(nombre, "SIN GUION");
  Obtener_Rut_Identidad("NADIE", rut, dv, nombre, ok);
  EXPECT_FALSE(ok);

  QString quien;
  EXPECT_TRUE(Confirmado_Por_CtaCte("001", "CTACTE", 5, quien));
  EXPECT_EQ(quien, "JPEREZ");
  // A row with an empty confirmation counts as not confirmed, and the name from the previous call
  // is cleared.
  EXPECT_FALSE(Confirmado_Por_CtaCte("001", "CTACTE", 6, quien));
  EXPECT_EQ(quien, "");
  EXPECT_TRUE(Confirmado_Por_CtaCte("001", "CTACTE", 7, quien));  // the blank row is skipped
  EXPECT_EQ(quien, "ANA");

  QString contacto, cargo = "keep";
  int numero = -1;
  // The 0 is a position counted from zero among the contacts of that class, not a contact number;
  // position 1 gives contact number 2 below.
  Leer_Contacto("BCH", 1, Hoy(), "PAP_FINANC", 0, contacto, numero, cargo);
  EXPECT_EQ(contacto, "MARIA");
  EXPECT_EQ(numero, 1);
  EXPECT_EQ(cargo, "EJECUTIVA");
  Leer_Contacto("BCH", 1, Hoy(), "PAP_FINANC", 1, contacto, numero, cargo);
  EXPECT_EQ(contacto, "PEDRO");
  EXPECT_EQ(numero, 2);
  cargo = "keep";
  numero = 7;
  // This class has one contact, so position 3 is past the end. The name is emptied, but numero and
  // cargo keep what the caller had, which makes the empty name the sign of a miss.
  Leer_Contacto("BCH", 1, Hoy(), "OTRO", 3, contacto, numero, cargo);
  EXPECT_EQ(contacto, "");
  EXPECT_EQ(numero, 7);
  EXPECT_EQ(cargo, "keep");
  EXPECT_EQ(Medio_Contacto("BCH", 1, 1, Hoy(), "FONO"), "+56 2 1111");
  // Contact 2 has no phone row, and the result is empty text rather than the phone of contact 1.
  EXPECT_EQ(Medio_Contacto("BCH", 1, 2, Hoy(), "FONO"), "");
}

}  // namespace
