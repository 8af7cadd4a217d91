// The system's lookups that report texts call by name, printed through a template.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "Base_Datos_Prueba.h"
#include "DMAce.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun_Gestion.h"
#include "DM_Identidad_Direccion.h"
#include "Reporte.h"

namespace {

// Writes a date the way the inserts below need it: F(2020, 1, 1) gives "2020-01-01 00:00:00.000".
QString F(int a, int m, int d) { return QDate(a, m, d).toString("yyyy-MM-dd") + " 00:00:00.000"; }

// Owns one instance of each data module and publishes their addresses in global pointers while a
// test runs. The rows that SetUp inserts are the source of the texts the test expects, so a change
// to either must be matched in the other.
class FuncionesScript : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so this check keeps the inserts
    // from running without a prepared database.
    if (HasFatalFailure()) return;
    // The globals only borrow these addresses: the modules are members and die with the fixture,
    // so TearDown has to clear each pointer set here.
    dmIdentidad_Direccion = &identidad_;
    dmCarteras = &carteras_;
    dmCodigos_Generales = &codigos_;
    Dm_Comun_Gestion_F = &gestion_;
    DM_Ace = &ace_;
    dmAyuda_Custodios = &custodios_;
    // Start of validity for the dated rows. The instrument row runs from this day to 2020-12-31,
    // so the report's date of 2020-06-01 falls inside it.
    const QString d = F(2020, 1, 1);
    // The geography rows form a chain, STGO under RM under CL, from which both the full location
    // and the parent lookup get their answers.
    Ejecuta({
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'CHILE', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('RM', 'REGION METROPOLITANA', 'CL')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('STGO', 'SANTIAGO', 'RM')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA UNO S.A.', 'UNO', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BCH', 'J', '97004000-5', 'BANCO DE CHILE', '', '')",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('001', 1, 'AV. APOQUINDO 3000', 'STGO', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'I', 'INGRESO')",
        "INSERT INTO KX_TMP_COD_DET VALUES ('EGRING', 'T', 'TEMPORAL')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, Cod_Ent_Cli, Moneda_Cartera, "
        "Prorrateo_Valores) VALUES ('CUI', '001', 'CARTERA UNICA', 'E01', 'CLP', 'S')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BCU', 'BONOS BANCO CENTRAL UF')",
        "INSERT INTO KX_FIN_NEM_RVARI (Codigo_Nemotecnico, Fecha_Desde, Fecha_Hasta, Codigo_Identidad, "
        "Codigo_Instrumento, Serie, Sector, Pais, Run, Moneda) VALUES ('ACCION', '" +
            d + "', '" + F(2020, 12, 31) + "', 'EMI1', 'ACC', 'A', 'BANCA', 'CL', '96500100-3', 'CLP')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda) "
        "VALUES ('CLP', 'M', 'PESO CHILENO', NULL, 'CL')",
        "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '" + d + "', 4, 'R')",
        "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde,"
        " Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia,"
        " Codigo_Transferencia, Referencia) VALUES ('001', 'BCO', 'BCH', 'USD-1', '" +
            d + "', NULL, 'CUENTA', 'USD', NULL, NULL, 'SWIFT', 'SW', 'REF')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 1, 'RENTA FIJA')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 2, 'RENTA VARIABLE')",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'CUI', 2)",
        "INSERT INTO KX_SYS_ID_CONTACTO VALUES ('BCH', 1, 1, 'PAP_FINANC', 'MARIA', 'EJECUTIVA', '" + d + "', NULL)",
    });
  }
  void TearDown() override {
    // The pointers are cleared while the modules still exist, since members are destroyed only
    // after TearDown has returned.
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    dmCodigos_Generales = nullptr;
    Dm_Comun_Gestion_F = nullptr;
    DM_Ace = nullptr;
    dmAyuda_Custodios = nullptr;
    TPruebaBaseDatos::TearDown();
  }

  // The report's text as pdftotext reads it from its PDF.
  QString Texto_PDF(TReporte& r) {
    const QString pdf = QDir(Carpeta()).filePath("funciones.pdf");
    QString error;
    // A failed export comes back as text instead of stopping here; the caller then misses its
    // first mark and prints this message.
    if (!r.Prepara().Exporta_PDF(pdf, &error)) return "error: " + error;
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps what shares a printed
    // line on one text line, which the search by marks relies on.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

 private:
  TdmIdentidad_Direccion identidad_;
  TdmCarteras carteras_;
  TdmCodigos_Generales codigos_;
  TDm_Comun_Gestion_F gestion_;
  TDM_Ace ace_;
  TdmAyuda_Custodios custodios_;
};

// One line per lookup: the call (it prints nothing when it is a procedure) and what it answers.
TEST_F(FuncionesScript, UnaPlantillaLlamaCadaNombreRegistrado) {
  // The call is printed in brackets, followed by the text that shows the variables it filled. That
  // second text stays empty when the call itself returns the value to print.
  struct Caso {
    const char* llamada;
    const char* muestra;
    const char* esperado;
  };
  // No two rows share an output variable, so a value printed in one line cannot come from another
  // lookup. Determina_Descripcion_nodo both returns a value and fills a variable, hence "True"
  // before the description of node 2.
  const Caso casos[] = {
      {"Leer_Identidad_Direccion('001', 1, sRazon, sDir, sUbic, bDir)", "[sRazon] / [sDir] / [sUbic]",
       "EMPRESA UNO S.A. / AV. APOQUINDO 3000 / SANTIAGO - REGION METROPOLITANA"},
      {"Leer_Cartera(FrxEmpresa_Usuario, 'CUI', sCartera, sCli, sMon, sPror, bCar)", "[sCartera] [sCli] [sMon]",
       "CARTERA UNICA E01 CLP"},
      {"Leer_Identidad('001', ' ', sPat, sMat, sNom, sCred, bIde)", "[sPat] [sMat]", "EMPRESA UNO S.A. UNO"},
      {"Leer_Identidad('NADIE', ' ', sPrevio, sMat2, sNom2, sCred2, bPrevio)", "[sPrevio] [bPrevio]",
       "ANTES SIN CAMBIO"},
      {"Leer_Codigo_General('EGRING', 'I', sCod, bCod)", "[sCod]", "INGRESO"},
      {"Leer_Codigo_General_Tmp('EGRING', 'T', sTmp, bTmp)", "[sTmp]", "TEMPORAL"},
      {"Nom_Instrumento('BCU')", "", "BONOS BANCO CENTRAL UF"},
      {"Datos_Nemotecnico('ACCION', Fecha, sEmi, sIns, sSer, sSec, sPais, sRun, sMonN, bNem)",
       "[sEmi] [sIns] [sSer] [sSec] [sPais] [sMonN]", "EMI1 ACC A BANCA CL CLP"},
      {"moneda_nacional()", "", "CLP"},
      {"decimales_moneda('UF', Fecha)", "", "4"},
      {"StrFormatoMin('BANCO DE CHILE', '1')", "", "Banco De Chile"},
      {"Division_Geografica_Padre(sGeo, bGeo)", "[sGeo]", "RM"},
      {"Leer_Descripcion_Geo('RM', sGeoDesc, bGeoDesc)", "[sGeoDesc]", "REGION METROPOLITANA"},
      {"Obtiene_Nro_Cuenta('001', 'BCO', 'BCH', 'USD', Fecha)", "", "USD-1"},
      {"Busca_Descripcion_Clasificacion('TIPCAR', 1, sClas)", "[sClas]", "RENTA FIJA"},
      {"Determina_Descripcion_nodo('CARTERA', 'CUI', 'TIPCAR', sNodo)", "[sNodo]", "True RENTA VARIABLE"},
      {"Leer_Contacto('BCH', 1, Fecha, 'PAP_FINANC', 0, sContacto, fContacto, sCargo)", "[sContacto] [sCargo]",
       "MARIA EJECUTIVA"},
  };
  TReporte r;
  // Text values carry their own single quotes because a variable's content is evaluated as an
  // expression; the quotes do not reach the printed text.
  r.Variables["FrxEmpresa_Usuario"] = "'001'";
  r.Variables["Fecha"] = QDateTime(QDate(2020, 6, 1), QTime(0, 0));
  // No identity NADIE is inserted, so that lookup must leave its variables alone and the line must
  // print these earlier values.
  r.Variables["sPrevio"] = "'ANTES'";
  r.Variables["bPrevio"] = "'SIN CAMBIO'";
  // Both input and output of Division_Geografica_Padre: it goes in as STGO and comes back as its
  // parent, RM.
  r.Variables["sGeo"] = "'STGO'";
  TBanda& b = r.Resumen;
  double y = 0;
  int n = 0;
  for (const Caso& c : casos) {
    // Numbers are padded to two digits, F01: to F17:, and the reading loop must build the same
    // marks in the same order.
    const QString marca = QString("F%1:").arg(++n, 2, 10, QChar('0'));
    b.Texto(0, y, 270, 5, marca + " [" + QString(c.llamada) + "]" + (*c.muestra ? " " : "") + c.muestra);
    y += 6;
  }
  // Each of the 17 lines takes 6 units, so the band ends up 102 high and holds the last one too.
  b.Alto = y;
  r.Orientacion = TOrientacion::Horizontal;
  const QString texto = Texto_PDF(r);
  n = 0;
  for (const Caso& c : casos) {
    const QString marca = QString("F%1:").arg(++n, 2, 10, QChar('0'));
    const int i = texto.indexOf(marca);
    // Stops the test here, because a position of -1 would make the cut below start at the wrong
    // place.
    ASSERT_GE(i, 0) << texto.toStdString();
    // Takes what lies between the mark and the end of its line; simplified() trims it and reduces
    // the runs of spaces left by -layout to one.
    const QString linea = texto.mid(i + marca.size(), texto.indexOf('\n', i) - i - marca.size()).simplified();
    EXPECT_EQ(linea, QString(c.esperado)) << c.llamada;
  }
  // Lookups must stay silent, even the one that finds no identity.
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Uses no fixture, so the names must be registered without a database or any data module in place.
TEST(FuncionesScriptRegistro, ElRegistroDelProcesoTieneLosNombres) {
  const QStringList nombres{"decimales_moneda",
                            "StrFormatoMin",
                            "Leer_Identidad_Direccion",
                            "Obtiene_Nro_Cuenta",
                            "Leer_Cartera",
                            "Nom_Instrumento",
                            "Datos_Nemotecnico",
                            "moneda_nacional",
                            "Leer_Codigo_General",
                            "Leer_Codigo_General_Tmp",
                            "Division_Geografica_Padre",
                            "Leer_Descripcion_Geo",
                            "Leer_Identidad",
                            "Busca_Descripcion_Clasificacion",
                            "Determina_Descripcion_nodo",
                            "Leer_Contacto"};
  for (const QString& n : nombres) EXPECT_TRUE(Funciones_Reporte().Existe(n)) << n.toStdString();
}

}  // namespace
