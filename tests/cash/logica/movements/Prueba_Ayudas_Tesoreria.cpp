/*
 * Exercises the searches that tie a treasury movement to another operation, the padding of folios
 * into seven-digit keys, and the choice of companies for a consolidated report. Search dialogs are
 * answered by a script registered on dialogos: the fixture's script copies what the dialog shows
 * into its own fields, then picks the row in elegir or cancels. A test sets elegir before it calls
 * the search, and afterwards compares the copied columns and rows with the folio and the company
 * that came back.
 */
#include <gtest/gtest.h>

#include "Busqueda.h"
#include "Carteras_Consolidado.h"
#include "DM_Ayuda_Movimientos.h"
#include "DM_Ayuda_Transacciones.h"
#include "DM_Global_Var.h"
#include "Empresas_Permitidas.h"
#include "Movimientos_Prueba.h"

namespace {

class Ayuda_Transacciones_ : public TPruebaMovimientos {
 protected:
  void SetUp() override {
    TPruebaMovimientos::SetUp();
    // A fatal failure in the base SetUp ends only that function, so without this check the inserts
    // below would still run on a half-prepared fixture.
    if (HasFatalFailure()) return;
    const auto omd = [](const char* empresa, const char* tran, int folio, const char* cartera, const char* preimpreso) {
      // Each arg call fills the lowest markers still left: the company and transaction take %1 and
      // %2, the folio %3, the last pair %4 and %5. The pre-printed folio brings its own quotes, so
      // that a row can also hold a real NULL.
      return QString(
                 "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, "
                 "Contraparte, Valor_Invertido_MC, Moneda_Operacion, Moneda_Pacto, Tasa_Pacto, "
                 "Folio_Preimpreso) VALUES ('%1', '%2', %3, '%4', '2024-05-02 00:00:00.000', 'BCH', 1234567.8, "
                 "'CLP', 'UF', 2.5, %5)")
          .arg(empresa, tran)
          .arg(folio)
          .arg(cartera, preimpreso);
    };
    // Folios 30 and 4 are the ones the plain search must find. Folios 5, 6 and 7 have a null,
    // empty or blank pre-printed folio, and 8, 9 and 10 differ in portfolio, transaction or
    // company. Folio 4 is also annulled.
    Ejecuta({omd("001", "C", 30, "CUI", "'P30'"), omd("001", "C", 4, "CUI", "'P4'"), omd("001", "C", 5, "CUI", "NULL"),
             omd("001", "C", 6, "CUI", "''"), omd("001", "C", 7, "CUI", "' '"), omd("001", "C", 8, "OTRA", "'P8'"),
             omd("001", "V", 9, "CUI", "'P9'"), omd("002", "C", 10, "CUI", "'P10'"),
             "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'C', '4', 'I')",
             "INSERT INTO KX_SYS_TRANSACCION VALUES ('C', 'OMD', 'FI', 'Compra Renta Fija')"});
    dialogos->Guion<TBusqueda>([this](TBusqueda& b) {
      caption = b.Caption;
      titulos.clear();
      for (const TColumna_Busqueda& c : b.Columnas) titulos << c.sTitulo;
      filas.clear();
      for (int f = 0; f < b.RecordCount(); ++f)
        filas << b.Valor(f, b.Indice_Campo("Folio_interno")).toString() + "|" +
                     b.Valor(f, b.Indice_Campo("Estado")).toString() + "|" +
                     b.Valor(f, b.Indice_Campo("Valor_Invertido_MC")).toString() + "|" +
                     b.Valor(f, b.Indice_Campo("Moneda_Operacion")).toString();
      // A negative elegir cancels; any other value is a row index, not a folio.
      if (elegir < 0) return int(mrCancel);
      b.Fila_Actual(elegir);
      return int(mrOk);
    });
  }
  QString caption;
  QStringList titulos;
  QStringList filas;
  int elegir = -1;
};

TEST_F(Ayuda_Transacciones_, ListaVigentesYAnuladasConFolioPreimpreso) {
  QString folio = "x";
  bool encontrado = true;
  elegir = 0;
  Ayuda_Transacciones("C", " CUI ", "", folio, encontrado);
  EXPECT_EQ(caption, "Compra Renta Fija (C)");
  EXPECT_EQ(titulos, (QStringList{"Folio interno", "Fecha Operacion", "Contraparte", "Valor Invertido MC", "Empresa",
                                  "Estado"}));
  // Folio 4 comes before 30, so the order is numeric; as text "30" would be first. The amount
  // 1234567.8 is shown rounded and grouped as 1,234,568.
  EXPECT_EQ(filas, (QStringList{"4|ANULADA|1,234,568|CLP", "30|VIGENTE|1,234,568|CLP"}));
  EXPECT_TRUE(encontrado);
  EXPECT_EQ(folio, "4");
  EXPECT_EQ(sEmpresa_Ayuda, "001");
  EXPECT_EQ(dmAyuda_Transacciones, nullptr);

  // Pending transactions list the operations without a pre-printed folio; repos show their
  // currency and rate.
  Ejecuta({"INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('C', 'PENDIENTE')",
           "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('C', 'PACTO')"});
  Descarga_Todas_Las_Tablas();
  elegir = -1;
  sEmpresa_Ayuda = "SIN CAMBIO";
  Ayuda_Transacciones("C", "CUI", "Operaciones", folio, encontrado);
  EXPECT_FALSE(encontrado);
  EXPECT_EQ(sEmpresa_Ayuda, "SIN CAMBIO");
  EXPECT_EQ(caption, "Operaciones");
  // Five rows match folios 4, 5, 6, 7 and 30: a missing pre-printed folio no longer leaves an
  // operation out, while portfolio, transaction and company still filter.
  EXPECT_EQ(filas.size(), 5);
  // With PACTO the currency column carries the row's Moneda_Pacto, UF, where the first search
  // showed its Moneda_Operacion, CLP.
  EXPECT_TRUE(filas.first().endsWith("|UF"));
  EXPECT_TRUE(titulos.contains("Tasa Pacto"));
}

TEST_F(Ayuda_Transacciones_, FolioDeLaOperacionDesdeLaPantalla) {
  auto m = Nuevo_Movimiento();
  Ingresa(*m, {.sTipo = "IE"});
  // Row 1 is folio 30, after the annulled 4. The company XYZ set next must give way to that of the
  // chosen row.
  elegir = 1;
  m->sEmpresa = "XYZ";
  m->Busca_Folio_Transaccion();
  EXPECT_EQ(m->Texto("Folio_Transaccion"), "30");
  EXPECT_EQ(m->sEmpresa, "001");

  // The item search needs the folio and lists the operation's stock items.
  Ejecuta(
      "INSERT INTO KX_TRA_OMD_STK_RF (Empresa, Cartera, Transaccion, Folio_Interno, Item_Omd, Nemotecnico, "
      "Valor_Nominal) VALUES ('001', 'CUI', 'C', 30, 3, 'BCU0300320', 1000)");
  QStringList vistos;
  dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
    for (const TColumna_Busqueda& c : b.Columnas) vistos << c.sTitulo;
    b.Fila_Actual(0);
    return int(mrOk);
  });
  m->Busca_Item_Omd();
  EXPECT_EQ(vistos, (QStringList{"Item Omd", "Nemotécnico", "Fecha Emisión", "Fecha Vencimiento", "Nominales"}));
  EXPECT_EQ(m->Numero("Item_Omd"), 3);
  m->Asigna("Folio_Transaccion", "");
  dialogos->mensajes.clear();
  m->Busca_Item_Omd();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Debe Ingresar Folio de Transacción"});
  EXPECT_EQ(dialogos->Ultimo().titulo, "ERROR");
}

// Blanks around the number are dropped before padding; a number longer than seven digits is not
// cut, and text that is not a number comes back as it was.
TEST(Folio_Clave, SieteDigitosONada) {
  EXPECT_EQ(Folio_Clave("1"), "0000001");
  EXPECT_EQ(Folio_Clave(" 42 "), "0000042");
  EXPECT_EQ(Folio_Clave("12345678"), "12345678");
  EXPECT_EQ(Folio_Clave("A-1"), "A-1");
}

class Empresas_Consolidado_ : public TPruebaMovimientos {};

TEST_F(Empresas_Consolidado_, SegunElNivelDelPerfil) {
  // Company 003 gets only a portfolio and 009 only a place in the holding. The multi-company level
  // lists 003, while 009 is missing from both the holding's list and the multi-company one.
  Ejecuta({"INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('003', 'C3')",
           "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '001')", "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '002')",
           "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '009')",
           "INSERT INTO KX_SYS_PERFIL VALUES ('EMP', '', 'EMPRESA')",
           "INSERT INTO KX_SYS_PERFIL VALUES ('HOL', '', 'HOLDING')",
           "INSERT INTO KX_SYS_PERFIL VALUES ('MUL', '', 'MULTIEMP')",
           "INSERT INTO KX_SYS_PERFIL VALUES ('OTRO', '', 'X')"});
  struct Caso {
    QString empresa, perfil;
    QStringList empresas;
    QString mensaje;
  };
  // A profile without a row works like level EMPRESA and gives just the company asked for. An
  // empty mensaje means that ok is true and no box appears.
  const QList<Caso> casos{
      {"001", "SINFILA", {"001"}, ""},
      {"009", "SINFILA", {"009"}, ""},
      {"001", "EMP", {"001"}, ""},
      {"002", "HOL", {"001", "002"}, ""},
      {"003", "HOL", {}, "Empresa 003 no pertenece a ningun holding"},
      {"009", "MUL", {"001", "002", "003"}, ""},
      {"001", "OTRO", {}, "No se ha definido nivel de consolidación para este perfil de usuario "},
  };
  for (const Caso& c : casos) {
    dialogos->mensajes.clear();
    bool ok = false;
    EXPECT_EQ(Empresas_Consolidado(c.empresa, c.perfil, ok), c.empresas)
        << c.empresa.toStdString() << c.perfil.toStdString();
    EXPECT_EQ(ok, c.mensaje.isEmpty());
    EXPECT_EQ(dialogos->Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
    if (!c.mensaje.isEmpty()) {
      EXPECT_EQ(dialogos->Ultimo().titulo, " Informe Consolidado");
    }
  }
}

}  // namespace
