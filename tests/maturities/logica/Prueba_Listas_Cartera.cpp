// The portfolio and instrument lists that the maturity, unpaid-instalment and payment screens
// share: the portfolio list by the profile's consolidation level, the checks of typed codes and
// the issuer search.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Busqueda.h"
#include "DM_Global_Var.h"
#include "Listas_Cartera.h"

namespace {

// Seeds a test database with three companies of one portfolio each, a holding that joins the first
// two, and user profiles of different consolidation levels. Each test sets the global company, and
// the profile where it matters, before Prepara_Listas, because the lists are filled from them.
// Accepted and refused codes are then checked through the return value, the string passed in and
// the boxes recorded in dialogos.
class ListasCartera : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the inserts would still run.
    if (HasFatalFailure()) return;
    Ejecuta({
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('001', 'CUI', 'CARTERA UNO')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('002', 'AFP', 'CARTERA DOS')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Descripcion) VALUES ('003', 'ZZZ', 'FUERA')",
        "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '001')",
        "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '002')",
        "INSERT INTO KX_SYS_PERFIL VALUES ('EMP', 'Empresa', 'EMPRESA')",
        "INSERT INTO KX_SYS_PERFIL VALUES ('HOL', 'Holding', 'HOLDING')",
        "INSERT INTO KX_SYS_PERFIL VALUES ('OTRO', 'Otro', 'MULTIEMP')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('MHE', 'MUTUOS HIPOTECARIOS')",
    });
  }
  // Keeps the list's own row order, so comparisons check sorting too: CUI is inserted before AFP,
  // yet AFP is expected first.
  static QStringList Carteras(const TListas_Cartera& l) {
    QStringList r;
    for (int f = 0; f < l.Lista_Carteras.RecordCount(); ++f) r << l.Lista_Carteras.Valor(f, 0).toString();
    return r;
  }
};

TEST_F(ListasCartera, CarterasPorNivelDeConsolidacion) {
  struct Caso {
    const char *empresa, *perfil;
    QStringList carteras;
    const char* mensaje;
  };
  // A profile with no row gives the same list as the EMPRESA level. HOL for company 001 adds 002's
  // AFP but not 003's ZZZ, which is outside the holding. A refused case must leave the list empty.
  const Caso casos[] = {
      {"001", "SIN_FILA", {"CUI"}, nullptr},
      {"001", "EMP", {"CUI"}, nullptr},
      {"001", "HOL", {"AFP", "CUI"}, nullptr},
      {"003", "HOL", {}, "Empresa 003 no pertenece a ningun holding"},
      {"001", "OTRO", {}, "No se ha definido nivel de consolidación para este perfil de usuario "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.empresa) + "/" + c.perfil);
    sempresa_usuario = c.empresa;
    sperfil_usuario = c.perfil;
    // The recorder outlives each case, so an earlier case's message would otherwise be counted in
    // this one.
    dialogos->mensajes.clear();
    TListas_Cartera l;
    EXPECT_EQ(l.Prepara_Listas(), c.mensaje == nullptr);
    EXPECT_EQ(Carteras(l), c.carteras);
    EXPECT_EQ(dialogos->Textos(), c.mensaje ? QStringList{c.mensaje} : QStringList{});
    if (c.mensaje) {
      EXPECT_EQ(dialogos->Ultimo().titulo, " Informe Consolidado");
    }
  }
}

TEST_F(ListasCartera, CodigosFueraDeLaListaSeBorran) {
  sempresa_usuario = "001";
  TListas_Cartera l;
  ASSERT_TRUE(l.Prepara_Listas());
  // Trimmed and without regard to case; "CONSOLIDA" and an empty field pass.
  for (const char* bueno : {"", "CONSOLIDA", " cui "}) {
    QString s = bueno;
    EXPECT_TRUE(l.Verifica_Cartera(s)) << bueno;
    // An accepted code stays exactly as typed: " cui " keeps its spaces and lower case.
    EXPECT_EQ(s, bueno);
  }
  QString s = "AFP";  // another company's
  EXPECT_FALSE(l.Verifica_Cartera(s));
  EXPECT_EQ(s, "");
  QString i = "mhe";
  EXPECT_TRUE(l.Verifica_Instrumento(i));
  i = "BONO";
  EXPECT_FALSE(l.Verifica_Instrumento(i));
  EXPECT_EQ(i, "");
  EXPECT_EQ(dialogos->Textos(), (QStringList{"¡Código Cartera Incorrecto!", "¡Código Instrumento Incorrecto!"}));
}

// BEST has two EMI rows with different start dates but must be offered once; CLI has only another
// type and must not appear.
TEST_F(ListasCartera, BuscaEmisorEnLaTablaDeTiposTambienEnMSSQL) {
  Ejecuta({
      "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('BEST', 'BANCO ESTADO')",
      "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Razon_Social_Pat) VALUES ('CLI', 'UN CLIENTE')",
      "INSERT INTO KX_SYS_ID_TIPO VALUES ('BEST', 'EMI', '2000-01-01 00:00:00.000', NULL)",
      "INSERT INTO KX_SYS_ID_TIPO VALUES ('BEST', 'EMI', '2010-01-01 00:00:00.000', NULL)",
      "INSERT INTO KX_SYS_ID_TIPO VALUES ('CLI', 'CLI', '2000-01-01 00:00:00.000', NULL)",
  });
  for (const char* driver : {"LOCAL", "MSSQL"}) {
    SCOPED_TRACE(driver);
    sDriver = driver;
    QStringList ofrecidos;
    QString caption;
    // Plays the user when the search opens: notes the caption and rows, then accepts the first.
    dialogos->Guion<TBusqueda>([&](TBusqueda& b) {
      caption = b.Caption;
      for (int f = 0; f < b.RecordCount(); ++f) ofrecidos << b.Valor(f, 0).toString() + "|" + b.Valor(f, 1).toString();
      b.Fila_Actual(0);
      return int(mrOk);
    });
    QString s = "X";
    EXPECT_TRUE(TListas_Cartera::Busca_Emisor(s));
    EXPECT_EQ(s, "BEST");
    EXPECT_EQ(caption, "Emisores");
    EXPECT_EQ(ofrecidos, QStringList{"BEST|BANCO ESTADO"});
    dialogos->Guion<TBusqueda>([](TBusqueda&) { return int(mrCancel); });
    // Starting again from "X" shows that cancelling leaves the caller's code untouched.
    s = "X";
    EXPECT_FALSE(TListas_Cartera::Busca_Emisor(s));
    EXPECT_EQ(s, "X");
  }
  // sDriver is global, so a later test would otherwise inherit "MSSQL".
  sDriver = "LOCAL";
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace
