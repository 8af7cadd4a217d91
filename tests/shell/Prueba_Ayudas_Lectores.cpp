// Readers of general codes, geography, identities, portfolios, instruments and currencies.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Ayudas_Prueba.h"
#include "Calendario.h"
#include "Cierres.h"
#include "DMAce.h"
#include "DM_Ayuda_Identidades.h"
#include "DM_Ayuda_Monedas.h"
#include "DM_Ayuda_Nemotecnicos.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun.h"
#include "DM_Comun_Gestion.h"
#include "DM_Identidad_Direccion.h"
#include "DM_Paises.h"
#include "Maestros_Comun.h"
#include "Parametros_Proceso.h"
#include "Permisos.h"

namespace {

// Checks the functions that look up single records and hand results back through reference
// parameters, against one set of rows loaded before each test. Lookups that open a dialog are
// answered in advance with Elige or Cancela, and what they would have shown is read from
// busquedas; messages to the user are read from dialogos->mensajes. Output variables often start
// with a marker value, which tells a cleared result from an untouched one. The last test uses no
// fixture, because it needs the data modules not to exist.
class Lectores : public TPruebaAyudas {
 protected:
  void SetUp() override {
    TPruebaAyudas::SetUp();
    if (HasFatalFailure()) return;
    const QString d = F(2020, 1, 1);
    // Several rows exist for their irregular shape. In the geography rows the third value is the
    // parent: STGO leads to RM and then CL, AR has none, and CICLO1 and CICLO2 point at each
    // other. In KX_SYS_ID_ESTGERD the values after the identity are node, parent node and address:
    // node 10 is its own parent and so the root, with address 3; node 11 hangs from it with
    // address 1; node 12, with address 5, names a parent 99 that has no row.
    Ejecuta({
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'CHILE', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('RM', 'REGION METROPOLITANA  ', 'CL')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('STGO', 'SANTIAGO  ', 'RM')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('AR', 'ARGENTINA', NULL)",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('MAL', 'SIN PADRE', 'NOEXISTE')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CICLO1', 'CICLO 1', 'CICLO2')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CICLO2', 'CICLO 2', 'CICLO1')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA UNO S.A.', 'UNO', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('P1', 'N', '12345678-K', 'PEREZ', 'SOTO', 'JUAN')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('SINRUT', 'J', '12345678', 'SIN GUION', '', '')",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('001', 1, 'AV. APOQUINDO 3000', 'STGO', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('001', 3, 'CASA MATRIZ', 'CL', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('001', 4, 'CERRADA', 'CL', '" + d + "', '" + F(2020, 6, 30) + "')",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('001', 5, 'DIVISION DESCONOCIDA', 'XX', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('P1', 3, 'CALLE 3', 'CL', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('P1', 1, 'CALLE 1', 'CL', '" + F(2021, 1, 1) + "', NULL)",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('P1', 2, 'CALLE 2', 'CL', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 10, 10, 3)",
        "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 11, 10, 1)",
        "INSERT INTO KX_SYS_ID_ESTGERD VALUES ('001', 12, 99, 5)",
        "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'I', 'INGRESO')",
        "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'E', 'EGRESO')",
        "INSERT INTO KX_TMP_COD_DET VALUES ('EGRING', 'T', 'TEMPORAL')",
        "INSERT INTO KX_SYS_COD_DEFAULT VALUES ('ORIGEN', 'FI', ' ', 'BCCH')",
        "INSERT INTO KX_SYS_COD_DEFAULT VALUES ('ORIGEN', 'FI', 'MOVTES', 'BOLSA')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, Cod_Ent_Cli, Moneda_Cartera, "
        "Prorrateo_Valores) VALUES ('CUI', '001', 'CARTERA UNICA', 'E01', NULL, 'S')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, Cod_Ent_Cli, Moneda_Cartera, "
        "Prorrateo_Valores) VALUES ('FM1', '002', 'FONDO', 'E02', 'USD', 'N')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BCU', 'BONOS BANCO CENTRAL UF  ')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('NUL', NULL)",
        "INSERT INTO KX_FIN_NEM_RVARI (Codigo_Nemotecnico, Fecha_Desde, Fecha_Hasta, Codigo_Identidad, "
        "Codigo_Instrumento, Serie, Sector, Pais, Run, Moneda) VALUES ('ACCION', '" +
            d + "', '" + F(2020, 12, 31) + "', 'EMI1', 'ACC', 'A', 'BANCA', 'CL', '96500100-3', 'CLP')",
        "INSERT INTO KX_FIN_NEM_RFIJA VALUES ('BCU0500922', 'BCCH', 'BCU', 'A', '" + F(2012, 9, 1) +
            "', NULL, 5, 0, NULL)",
        "INSERT INTO KX_FIN_NEM_RFIJA VALUES ('BTP0600132', 'TGR', 'BTP', 'B', '" + F(2012, 1, 1) +
            "', NULL, 6, 0, 'S')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda) "
        "VALUES ('CLP', 'M', 'PESO CHILENO', NULL, 'CL')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda) "
        "VALUES ('UF', 'I', 'UNIDAD DE FOMENTO', 'CLP', 'CL')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda) "
        "VALUES ('USD', 'M', 'DOLAR', NULL, 'US')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda) "
        "VALUES ('XXX', 'M', 'SIN PAIS', NULL, NULL)",
        "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
        "INSERT INTO KX_SYS_PAIS VALUES ('US', 'ESTADOS UNIDOS', 'E')",
    });
  }
};

TEST_F(Lectores, Leer_Codigo_General) {
  QString d;
  bool ok = true;
  // The statement counter is compared around the call, which proves that a blank code is answered
  // without touching the database.
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  Leer_Codigo_General("EGRING", " ", d, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(d.isEmpty());
  EXPECT_EQ(TQuery::Sentencias_Ejecutadas(), antes);  // no query for a blank code
  // Trailing blanks in both arguments are ignored.
  Leer_Codigo_General("EGRING  ", "I   ", d, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d, "INGRESO");
  Leer_Codigo_General("MOTTESORE", "I", d, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(d.isEmpty());
  // The temporary reader uses its own table: T is found there, while I, present in the permanent
  // table, is not.
  Leer_Codigo_General_Tmp("EGRING", "T", d, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d, "TEMPORAL");
  Leer_Codigo_General_Tmp("EGRING", "I", d, ok);
  EXPECT_FALSE(ok);
}

// The lookup goes from the specific to the general. MOVTES has its own row and gives BOLSA; OTRA
// has none and falls back to the row with a blank third key, BCCH; with XX there is no row at all
// and the result is one blank, not an empty string.
TEST_F(Lectores, Codigo_General_Default) {
  QString c;
  Codigo_General_Default("ORIGEN", "FI", "MOVTES", c);
  EXPECT_EQ(c, "BOLSA");
  Codigo_General_Default("ORIGEN", "FI", "OTRA", c);
  EXPECT_EQ(c, "BCCH");
  Codigo_General_Default("ORIGEN", "FI", "", c);
  EXPECT_EQ(c, "BCCH");
  Codigo_General_Default("ORIGEN", "XX", "OTRA", c);
  EXPECT_EQ(c, " ");
}

TEST_F(Lectores, Ayuda_Codigo_General_Elige_Y_Cancela) {
  QString c = "E";
  bool elegido = true;
  // The answer must be set before the lookup is called. It starts with elegido true and c as E, so
  // the call has to reset the flag and leave the code alone.
  Cancela();
  Ayuda_Codigo_General("EGRING", c, elegido);
  EXPECT_FALSE(elegido);
  EXPECT_EQ(c, "E");
  // A fatal assertion, since the lines below index the first recorded search.
  ASSERT_EQ(busquedas.size(), 1);
  EXPECT_EQ(busquedas[0].caption, "Ayuda Codigos Generales");
  EXPECT_EQ(busquedas[0].titulos, QStringList({"CODIGO", "DESCRIPCION"}));
  EXPECT_EQ(busquedas[0].filas.size(), 2);
  // Positioned on the caller's code.
  EXPECT_EQ(busquedas[0].filas[busquedas[0].fila_inicial][1], "E");
  // Chooses the row by field name and value, so the test does not depend on its position in the
  // list.
  Elige("COD_DETAIL", "I");
  Ayuda_Codigo_General("EGRING", c, elegido);
  EXPECT_TRUE(elegido);
  EXPECT_EQ(c, "I");
}

// Division_Geografica_Padre uses its argument both ways: it replaces the code with the parent's
// when it returns true, and leaves it unchanged otherwise.
TEST_F(Lectores, Divisiones_Geograficas) {
  QString c = "STGO";
  EXPECT_TRUE(Division_Geografica_Padre(c));
  EXPECT_EQ(c, "RM");
  // CL has TOP as its parent, which marks the top of the tree and is not returned as a division.
  c = "CL";
  EXPECT_FALSE(Division_Geografica_Padre(c));
  EXPECT_EQ(c, "CL");
  // A null parent counts as having no parent, and so does a code with no row. Neither case shows a
  // message.
  c = "AR";
  EXPECT_FALSE(Division_Geografica_Padre(c));
  c = "NADA";
  EXPECT_FALSE(Division_Geografica_Padre(c));
  EXPECT_EQ(c, "NADA");
  // Climbs from STGO to RM to CL and stops there. A code with no parent, even an unknown one, is
  // its own root.
  EXPECT_EQ(Division_Geografica_Raiz("STGO"), "CL");
  EXPECT_EQ(Division_Geografica_Raiz("CL"), "CL");
  EXPECT_EQ(Division_Geografica_Raiz("NADA"), "NADA");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  QString d;
  bool ok = false;
  Leer_Descripcion_Geo("RM", d, ok);
  EXPECT_TRUE(ok);
  // The stored text ends in blanks, so it is trimmed before comparing.
  EXPECT_EQ(d.trimmed(), "REGION METROPOLITANA");
  Leer_Descripcion_Geo("NADA", d, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(d.isEmpty());
}

TEST_F(Lectores, Jerarquia_Ciclica_Se_Detiene_Con_Mensaje) {
  const QString raiz = Division_Geografica_Raiz("CICLO1");
  // Either member of the loop is acceptable as the root; what matters is that the climb ends and
  // that one message names the starting code.
  EXPECT_TRUE(raiz == "CICLO1" || raiz == "CICLO2");
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("CICLO1"));
}

TEST_F(Lectores, Leer_Identidad) {
  QString r, f, n, c;
  bool ok = false;
  // A blank type accepts P1 whatever its type is, and the trailing blank in the code is ignored.
  Leer_Identidad("P1 ", " ", r, f, n, c, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(r, "PEREZ");
  EXPECT_EQ(f, "SOTO");
  EXPECT_EQ(n, "JUAN");
  EXPECT_EQ(c, "12345678-K");
  // P1 is stored with type N, so asking for J is a miss, and a miss clears the four texts left by
  // the previous call.
  Leer_Identidad("P1", "J", r, f, n, c, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(r.isEmpty() && f.isEmpty() && n.isEmpty() && c.isEmpty());
  Leer_Identidad(" ", " ", r, f, n, c, ok);
  EXPECT_FALSE(ok);
}

// The location joins a division and its parent, trimmed, as in SANTIAGO - REGION METROPOLITANA.
// The flag is true just when both are found: address 3 lies in CL, directly under the top, so its
// location is CHILE and the flag is false although the texts are filled. The name is still
// returned when the address does not exist.
TEST_F(Lectores, Leer_Identidad_Direccion) {
  struct {
    QString identidad;
    double item;
    QString razon, direccion, ubicacion;
    bool ok;
  } casos[] = {
      {"001", 1, "EMPRESA UNO S.A.", "AV. APOQUINDO 3000", "SANTIAGO - REGION METROPOLITANA", true},
      {"001", 3, "EMPRESA UNO S.A.", "CASA MATRIZ", "CHILE", false},  // directly under the top
      {"001", 5, "EMPRESA UNO S.A.", "DIVISION DESCONOCIDA", "", false},
      {"001", 9, "EMPRESA UNO S.A.", "", "", false},
      {"NADIE", 1, "", "", "", false},
  };
  for (const auto& c : casos) {
    // The markers and the inverted flag make the case fail if the reader leaves an output
    // unwritten.
    QString r = "x", d = "x", u = "x";
    bool ok = !c.ok;
    Leer_Identidad_Direccion(c.identidad, c.item, r, d, u, ok);
    EXPECT_EQ(r, c.razon) << c.item;
    EXPECT_EQ(d, c.direccion) << c.item;
    EXPECT_EQ(u, c.ubicacion) << c.item;
    EXPECT_EQ(ok, c.ok) << c.item;
  }
}

TEST_F(Lectores, Direcciones_Default_Principal_Y_Geo) {
  // The lowest address number in force on the date wins. For P1, address 1 starts in 2021, so
  // mid-2021 gives 1, mid-2020 gives 2, and mid-2019, before they all start, gives 0.
  EXPECT_EQ(Direccion_Default_Identidad("P1", TFecha::Desde(2021, 6, 1)), 1);
  EXPECT_EQ(Direccion_Default_Identidad("P1", TFecha::Desde(2020, 6, 1)), 2);
  EXPECT_EQ(Direccion_Default_Identidad("P1", TFecha::Desde(2019, 6, 1)), 0);
  EXPECT_EQ(Direccion_Default_Identidad("001", TFecha::Desde(2020, 7, 1)), 1);
  // The principal address is the root of the structure, 3 for 001, even though address 1 has a
  // lower number. P1 has no structure and gets the same address as the default lookup.
  EXPECT_EQ(Direccion_Principal_Identidad("001", TFecha::Desde(2021, 1, 1)), 3);
  EXPECT_EQ(Direccion_Principal_Identidad("P1", TFecha::Desde(2020, 6, 1)), 2);  // no structure
  EXPECT_EQ(Codigo_Geo_Direccion("001", 1), "STGO");
  EXPECT_EQ(Codigo_Geo_Direccion("001", 9), "");
}

TEST_F(Lectores, Nodo_Padre_Direccion) {
  double item = 1;
  bool ok = false;
  // Address 1 belongs to node 11, whose parent is node 10 with address 3, so item becomes 3.
  Nodo_Padre_Direccion("001", item, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(item, 3);
  Nodo_Padre_Direccion("001", item, ok);  // the root
  EXPECT_FALSE(ok);
  EXPECT_EQ(item, 3);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  // Unlike the root, which ends the climb quietly, an address outside the structure is reported as
  // an error in the data.
  item = 7;
  Nodo_Padre_Direccion("001", item, ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_EQ(dialogos->Ultimo().texto,
            "Se detecto un error en definición de estructura jerárquica\nPara: 001 Direccion : 7\n"
            "Dirección no existe\nAvise al administrador del sistema");
  // Address 5 is in the structure but its parent node 99 is not, which gives a different message;
  // item keeps its value.
  item = 5;
  Nodo_Padre_Direccion("001", item, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(item, 5);
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("\nNodo padre no existe\n"));
}

TEST_F(Lectores, Carteras) {
  QString d, e = "keep", m = "keep", p = "keep";
  bool ok = true;
  // An empty company finds the portfolio by its code alone.
  Leer_Cartera("", "CUI", d, e, m, p, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d, "CARTERA UNICA");
  EXPECT_EQ(e, "E01");
  EXPECT_EQ(m, "");  // null currency reads empty
  EXPECT_EQ(p, "S");
  e = m = p = "keep";
  // FM1 belongs to 002, so it is not found under 001. On a miss just the description is
  // overwritten, with one blank; the other outputs keep what the caller had.
  Leer_Cartera("001", "FM1", d, e, m, p, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(d, " ");
  EXPECT_EQ(e, "keep");
  EXPECT_EQ(m, "keep");
  QString empresa = "999";
  Empresa_Cartera("FM1 ", empresa);
  EXPECT_EQ(empresa, "002");
  // An unknown portfolio leaves the company as it was, here still 002 from the previous call, so a
  // caller cannot detect the miss from the value.
  Empresa_Cartera("NADA", empresa);
  EXPECT_EQ(empresa, "002");
}

TEST_F(Lectores, Nom_Instrumento) {
  QString n;
  Nom_Instrumento("BCU", n);
  EXPECT_EQ(n, "BONOS BANCO CENTRAL UF");
  // A missing instrument and one with a null name give the same text, the code followed by the
  // notice, without a message.
  Nom_Instrumento("XYZ", n);
  EXPECT_EQ(n, "XYZ *SIN INFORMACION*");
  Nom_Instrumento("NUL", n);
  EXPECT_EQ(n, "NUL *SIN INFORMACION*");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  // Dropping the table forces an SQL error. The reader shows it as a message and returns the
  // notice without the code, which tells a failure from a plain miss. It comes last because the
  // table is gone afterwards.
  Ejecuta("DROP TABLE KX_FIN_INSTRUM");
  Nom_Instrumento("BCU", n);
  EXPECT_EQ(n, "*SIN INFORMACION*");
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

TEST_F(Lectores, Datos_Nemotecnico) {
  QString e, i, s, se, p, r, m;
  bool ok = false;
  // The date is the last day of the row's validity, so the end date is included; the next day,
  // 2021-01-01, finds nothing.
  Datos_Nemotecnico("ACCION", e, i, TFecha::Desde(2020, 12, 31), s, se, p, r, m, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(e, "EMI1");
  EXPECT_EQ(i, "ACC");
  EXPECT_EQ(se, "BANCA");
  EXPECT_EQ(r, "96500100-3");
  EXPECT_EQ(m, "CLP");
  Datos_Nemotecnico("ACCION", e, i, TFecha::Desde(2021, 1, 1), s, se, p, r, m, ok);
  EXPECT_FALSE(ok);
  // A miss writes *** in four of the outputs and empties the other three.
  EXPECT_EQ(e, "***");
  EXPECT_EQ(i, "***");
  EXPECT_EQ(s, "***");
  EXPECT_EQ(se, "***");
  EXPECT_TRUE(p.isEmpty() && r.isEmpty() && m.isEmpty());
}

TEST_F(Lectores, Divide) {
  // A zero divisor gives 0 instead of infinity.
  EXPECT_EQ(Divide(10, 0), 0);
  EXPECT_EQ(Divide(10, 4), 2.5);
}

TEST_F(Lectores, Moneda_Nacional_Y_Pais) {
  QString m;
  // CLP and UF both belong to CL, the country flagged N; the answer is CLP, of type M, and not UF,
  // of type I.
  moneda_nacional(m);
  EXPECT_EQ(m, "CLP");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  // With the countries all flagged E there is no national currency left, so the reader returns a
  // fixed text and shows a message.
  Ejecuta("UPDATE KX_SYS_PAIS SET nacion_pais = 'E'");
  moneda_nacional(m);
  EXPECT_EQ(m, "NO DISPONIBLE");
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Moneda Nacional");
  EXPECT_EQ(dialogos->Ultimo().texto, "No se encontro definición de moneda nacional");

  QString pais, titulo, mensaje;
  bool ok = false;
  Pais_Moneda("USD ", pais, titulo, mensaje, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(pais, "US");
  // The blanks around the code are removed, as the error text shows. Pais_Moneda hands title and
  // message back to the caller, so the count of shown messages stays at the one from
  // moneda_nacional.
  Pais_Moneda(" XXX ", pais, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Busca país Moneda / Tasa / Indice");
  EXPECT_EQ(mensaje, "Error en definición de país para: XXX.");
  EXPECT_EQ(dialogos->mensajes.size(), 1);  // nothing shown
  QString tabla = "KX_SYS_MONEDAS";
  Califica_Tabla(tabla, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(tabla, "KX_SYS_MONEDAS");
}

TEST_F(Lectores, Monedas_E_Identidades) {
  QString t = "x", d = "x", u = "x";
  Lee_Moneda("UF", t, d, u);
  EXPECT_EQ(t, "I");
  EXPECT_EQ(d, "UNIDAD DE FOMENTO");
  EXPECT_EQ(u, "CLP");
  // An unknown currency clears the outputs, which still hold the data of UF.
  Lee_Moneda("NADA", t, d, u);
  EXPECT_TRUE(t.isEmpty() && d.isEmpty() && u.isEmpty());
  EXPECT_TRUE(Lee_Moneda_Tipo("UF", "I"));
  EXPECT_FALSE(Lee_Moneda_Tipo("UF", "M"));
  EXPECT_FALSE(Lee_Moneda_Tipo("", "M"));
  EXPECT_TRUE(Existe_Identidad("001", "J"));
  EXPECT_FALSE(Existe_Identidad("001", "N"));
  EXPECT_FALSE(Existe_Identidad("", "J"));
}

TEST_F(Lectores, Nemotecnicos_Renta_Fija) {
  QString e = "e", i = "i", s = "s", imp = "?";
  TFecha f;
  bool ok = false;
  Lee_Nemotecnico_RFija("BCU0500922", "", e, i, s, f, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(e, "BCCH");
  EXPECT_EQ(i, "BCU");
  EXPECT_EQ(f, TFecha::Desde(2012, 9, 1));
  // Restores the marker, so that the next check proves a wrong issuer leaves the output unwritten.
  e = "e";
  Lee_Nemotecnico_RFija("BCU0500922", "TGR", e, i, s, f, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(e, "e");
  Lee_Nemotecnico_RFija(" ", "", e, i, s, f, ok);
  EXPECT_FALSE(ok);
  // This variant takes a blank, not an empty string, to accept whichever issuer the row has. The
  // last column of this row is null and reads as N.
  Lee_Nemotecnico_RFija_Implicita("BCU0500922", " ", e, i, s, f, imp, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(imp, "N");
  Lee_Nemotecnico_RFija_Implicita("BTP0600132", "TGR", e, i, s, f, imp, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(imp, "S");
  Lee_Nemotecnico_RFija_Implicita("BTP0600132", "", e, i, s, f, imp, ok);  // only " " means any issuer
  EXPECT_FALSE(ok);

  QString codigo = "BTP0600132";
  bool elegido = false;
  // The search opens on the caller's BTP0600132 while the scripted choice is the other row, so the
  // code has to change.
  Elige("Codigo_Nemotecnico", "BCU0500922");
  Ayuda_Nemotecnico(codigo, elegido);
  EXPECT_TRUE(elegido);
  EXPECT_EQ(codigo, "BCU0500922");
  ASSERT_EQ(busquedas.size(), 1);
  EXPECT_EQ(busquedas[0].caption, "Nemotécnicos con Descriptor");
  EXPECT_EQ(busquedas[0].filas.size(), 2);
  EXPECT_EQ(busquedas[0].filas[0][0], "BCU0500922");  // ordered by code
  EXPECT_EQ(busquedas[0].filas[busquedas[0].fila_inicial][0], "BTP0600132");
}

}  // namespace

namespace {

// A caller that walks rows and asks the lookups at every row keeps all of its rows: no lookup
// reuses a query that a caller may be walking.
TEST_F(Lectores, Quien_Recorre_Filas_Y_Consulta_Conserva_Sus_Filas) {
  TQuery q;
  q.SQL.Clear();
  q.SQL.Add("SELECT Cod_Moneda, Nacion_Moneda FROM KX_SYS_MONEDAS ORDER BY Cod_Moneda");
  q.Open();
  QStringList recorridas;
  // The calls below run their own queries between one Next and the following one. If one of them
  // reopened q, the walk would end early or lose its fields.
  for (q.First(); !q.Eof(); q.Next()) {
    const QString moneda = q.FieldByName("Cod_Moneda").AsString();
    QString pais, titulo, mensaje, texto, tipo, descripcion, unidad, entidad, prorrateo, instruccion;
    bool ok = false, encontrado = false, e = false, i = false, d = false, m = false;
    Pais_Moneda(moneda, pais, titulo, mensaje, ok);
    EXPECT_EQ(pais, q.FieldByName("Nacion_Moneda").AsString()) << moneda.toStdString();
    moneda_nacional(texto);
    Lee_Moneda(moneda, tipo, descripcion, unidad);
    Leer_Cartera("001", "CUI", descripcion, entidad, unidad, prorrateo, encontrado);
    // Declared inside the loop because Nodo_Padre_Direccion changes it: it becomes 3, and the next
    // pass must start from 1 again.
    double item = 1;
    Nodo_Padre_Direccion("001", item, ok);
    Leer_Identidad_Direccion("001", 1, texto, descripcion, unidad, ok);
    Leer_Descripcion_Geo("STGO", descripcion, encontrado);
    Permisos_Programa("001", "SUP", "ZEV_TE_01_01", e, i, d, m);
    Leer_Parametro_Proceso("PROC", "PARAM", texto, encontrado);
    Transacciones_Implicancia("COMPRA", texto);
    EXPECT_FALSE(Empresa_Tiene_Implicancia("PARAMNBLOC"));
    TFecha cierre = TFecha::Desde(2024, 1, 1);
    EXPECT_FALSE(Existe_Cierre("PARAME", "001", "", "", cierre, texto));
    Existe_Tabla("LOCAL", "KX_SYS_MONEDAS", titulo, mensaje, encontrado, ok);
    EXPECT_TRUE(encontrado);
    Lee_Comando_Driver("MSSQL", "FECHAHORA", instruccion);
    // 2026-06-19 is a Friday, so one business day later is Monday the 22nd, which must not be a
    // holiday.
    EXPECT_EQ(Suma_Dias_Habiles("STGO", TFecha::Desde(2026, 6, 19), 1), TFecha::Desde(2026, 6, 22));
    EXPECT_FALSE(Es_Feriado_Division("STGO", TFecha::Desde(2026, 6, 22)));
    recorridas << moneda;
  }
  q.Close();
  // The complete list in order shows that no row was skipped or read twice.
  EXPECT_EQ(recorridas, (QStringList{"CLP", "UF", "USD", "XXX"}));
}

// A module that was not created fails loudly, naming its type, instead of lending a spare.
TEST(Instancia, Modulo_No_Creado_Falla_Con_Su_Nombre) {
  // The module pointer must be null for the rest to mean anything, so the test stops here if a
  // module is still alive.
  ASSERT_EQ(dmCarteras, nullptr);
  QString descripcion, entidad, moneda, prorrateo, empresa;
  bool encontrado = false;
  try {
    Leer_Cartera("001", "CUI", descripcion, entidad, moneda, prorrateo, encontrado);
    // Reached just when the call returns without throwing; an exception of another type would
    // escape the handler and also fail the test.
    FAIL() << "sin excepción";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("TdmCarteras"), std::string::npos) << e.what();
  }
  ASSERT_EQ(DataModule_Comun, nullptr);
  EXPECT_THROW(Comun(), std::logic_error);
  // The same rule holds through functions that reach their module internally, not just through the
  // direct accessor above.
  EXPECT_THROW(Empresa_Cartera("CUI", empresa), std::logic_error);
  EXPECT_THROW(Division_Geografica_Raiz("CL"), std::logic_error);
}

}  // namespace
