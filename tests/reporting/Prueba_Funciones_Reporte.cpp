// Report-script functions: the registry, the dispatch by name with its write-back rules, the
// comparison totals with XRT, the present-value sums, the dwellings count, the sale slip and
// the bracket calls of a report.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "Base_Datos_Prueba.h"
#include "DMAce.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun_Gestion.h"
#include "DM_Funciones_Report.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Reporte.h"
#include "Tabla_Memoria.h"
#include "Valores.h"

namespace {

// Dates as the tables store them, for building SQL literals. Script arguments take the day number
// from D instead; the two forms are not interchangeable.
QString F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Texto_Almacen(); }
double D(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia).Dias(); }

// The lookup modules the functions call, published while the test runs.
struct TModulos_Lectura {
  TdmIdentidad_Direccion identidad;
  TdmCarteras carteras;
  TdmCodigos_Generales codigos;
  TDm_Comun_Gestion_F gestion;
  TDM_Ace ace;
  TdmAyuda_Custodios custodios;
  // The members are fully built before this body runs, so the global pointers are published only
  // once every module exists.
  TModulos_Lectura() {
    dmIdentidad_Direccion = &identidad;
    dmCarteras = &carteras;
    dmCodigos_Generales = &codigos;
    Dm_Comun_Gestion_F = &gestion;
    DM_Ace = &ace;
    dmAyuda_Custodios = &custodios;
  }
  // A destructor body runs before the members are destroyed. The pointers are therefore cleared,
  // and the functions' own module released, while the objects they refer to are still alive.
  ~TModulos_Lectura() {
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    dmCodigos_Generales = nullptr;
    Dm_Comun_Gestion_F = nullptr;
    DM_Ace = nullptr;
    dmAyuda_Custodios = nullptr;
    Libera_Modulo_Funciones_Report();
  }
};

// Base fixture for the tests that need data: the database comes first, then the lookup modules,
// then a small set of rows that the derived fixtures extend. Tear-down goes the opposite way.
class Funciones_Script : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only; without this check the
    // inserts below would run against a database that was never set up.
    if (HasFatalFailure()) return;
    modulos = std::make_unique<TModulos_Lectura>();
    // The start of validity for the contact and the equivalence. It lies before the dates the
    // tests ask for, and both rows have no end date.
    const QString d = F(2020, 1, 1);
    Ejecuta({
        // The run's consolidated selection, as the portfolio selection stores it.
        "CREATE TABLE IF NOT EXISTS KX_SYS_PARAM_EMPRESA (pid INT NOT NULL, empresa VARCHAR(10) NOT NULL, "
        "cartera VARCHAR(20) NULL)",
        "INSERT INTO KX_SYS_PAIS VALUES ('CL', 'CHILE', 'N')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, "
        "Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('CLP', 'M', 'PESO CHILENO', 'CLP', 'CL', "
        "'DIA', 'D')",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, "
        "Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('UF', 'I', 'UNIDAD DE FOMENTO', 'CLP', 'CL', "
        "'DIA', 'D')",
        "INSERT INTO KX_SYS_PERIODO VALUES ('DIA', 'D', 'D', 'Diario')",
        "INSERT INTO KX_SYS_VAL_CAMBIO VALUES ('" + F(2025, 3, 14) + "', 'UF', 'BC', 'CLP', 38000, NULL)",
        "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, "
        "Nacion_Moneda) VALUES ('USD', 'M', 'DOLAR', 'USD', 'US')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('CL', 'CHILE', 'TOP')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('RM', 'REGION METROPOLITANA', 'CL')",
        "INSERT INTO KX_SYS_DESC_GEO VALUES ('STGO', 'SANTIAGO', 'RM')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('001', 'J', '96500100-3', 'EMPRESA UNO S.A.', 'UNO', '')",
        "INSERT INTO KX_SYS_IDENTIDAD VALUES ('BCH', 'J', '97004000-5', 'BANCO DE CHILE', 'BCH', '')",
        "INSERT INTO KX_SYS_ID_CONTACTO VALUES ('BCH', 1, 1, 'PAP_FINANC', 'MARIA', 'EJECUTIVA', '" + d + "', NULL)",
        "INSERT INTO KX_SYS_COD_DET VALUES ('EGRING', 'I', 'INGRESO')",
        "INSERT INTO KX_TMP_COD_DET VALUES ('EGRING', 'T', 'TEMPORAL')",
        "INSERT INTO KX_SYS_EQUIVALEN VALUES ('XRT', 'MONEDA', 'CLP', '" + d + "', NULL, 'PESO')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, Cod_Ent_Cli, Moneda_Cartera, "
        "Prorrateo_Valores) VALUES ('CUI', '001', 'CARTERA CUENTA UNICA DE INVERSION', '001', 'CLP', 'N')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('BONO', 'Bono bancario')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('DPF', 'Deposito a plazo')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('DISTCAR', 1, 'RENTA FIJA')",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('INSTRUM', 'DISTCAR', 'BONO', 1)",
    });
  }
  void TearDown() override {
    // The modules go before the database they were created on top of.
    modulos.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Held by pointer so that TearDown can drop the modules before the base closes down; a plain
  // member would last until the fixture's destructor.
  std::unique_ptr<TModulos_Lectura> modulos;
};

// ---- Registry ----

TEST(Registro_Funciones, VeintiochoDeclaracionesEnOrdenYDosCategorias) {
  const QList<TFuncion_Script>& r = Registro_Funciones_Script();
  // ASSERT and not EXPECT: the loop and the checks below index this list and the names side by
  // side, so a shorter registry must stop the test here.
  ASSERT_EQ(r.size(), 28);
  // The order is part of what is checked, and the indexes further down rely on it: 7 is
  // transaccion_implica_Mem, 16 valor_pte_grafico, 20 com_imp_boleta_venta_rv and 24
  // moneda_nacional.
  const QStringList nombres{"MyFunc",
                            "MyProc",
                            "Leer_Identidad_Direccion",
                            "Leer_Contacto",
                            "Leer_Cartera",
                            "Determina_Cartera_Pid",
                            "Leer_Identidad",
                            "transaccion_implica_Mem",
                            "Leer_Codigo_General",
                            "Nom_Instrumento",
                            "aperturaComparativoZEV_XRT",
                            "cierreComparativoZEV_XRT",
                            "Determina_Descripcion_nodo",
                            "Leer_Descripcion_Geo",
                            "Division_Geografica_Padre",
                            "Total_viviendas_cartera",
                            "valor_pte_grafico",
                            "valor_pte_grafico_emisor",
                            "conversion_unidad_mon",
                            "Busca_Descripcion_Clasificacion",
                            "com_imp_boleta_venta_rv",
                            "StrFormatoMin",
                            "decimales_moneda",
                            "Busca_Equivalencia_Mem",
                            "moneda_nacional",
                            "Obtiene_Nro_Cuenta",
                            "Leer_Codigo_General_Tmp",
                            "Datos_Nemotecnico"};
  // The two categories differ only in the case of one letter, so they are counted apart. 2 + 26 =
  // 28 also shows that no entry falls outside them.
  int minuscula = 0, mayuscula = 0;
  // The name is cut out of each declaration by dropping the first word, then everything from the
  // parenthesis on. The last cut at a blank serves declarations without a parenthesis, such as
  // "function moneda_nacional : String; ".
  for (int i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].Nombre, nombres[i]);
    // The name in the declaration follows its first blank.
    EXPECT_EQ(r[i].Declaracion.section(' ', 1).section('(', 0, 0).trimmed().section(' ', 0, 0), nombres[i])
        << r[i].Declaracion.toStdString();
    EXPECT_FALSE(r[i].Descripcion.isEmpty());
    if (r[i].Categoria == "My functions") ++minuscula;
    if (r[i].Categoria == "My Functions") ++mayuscula;
  }
  EXPECT_EQ(minuscula, 2);
  EXPECT_EQ(mayuscula, 26);
  EXPECT_EQ(r[0].Categoria, "My functions");
  EXPECT_EQ(r[1].Categoria, "My functions");
  // Texts kept byte for byte, blanks and irregular declarations included.
  EXPECT_EQ(r[0].Descripcion, " MyFunc function always returns True");
  EXPECT_EQ(r[7].Declaracion,
            "Function transaccion_implica_Mem(stransaccion      : String; simplicancia      : String )");
  EXPECT_TRUE(r[16].Declaracion.contains("chk_instrumento : Boolean: Double; fAplicacion     : Integer) : Double "));
  EXPECT_TRUE(r[3].Declaracion.endsWith("var sCargo        : String) "));
  EXPECT_EQ(r[24].Declaracion, "function moneda_nacional : String; ");
  EXPECT_EQ(r[10].Descripcion, "Apertura por fechas en comparativo ZEV contra XRT (Menu tesoreria opcion XRT");
  // Positions and outputs come from the dispatch table.
  EXPECT_EQ(r[16].Parametros.size(), 7);
  // The declaration text reads "Boolean: Double" at this point, which would not parse cleanly; the
  // type still comes out as a Boolean because it is not taken from the text.
  EXPECT_EQ(r[16].Parametros[5].Tipo, TTipo_Parametro::Booleano);
  EXPECT_EQ(r[16].Parametros[6].Tipo, TTipo_Parametro::Entero);
  // The declaration of this entry names no result type, yet the entry does return a value.
  // Deriving the flag from the declaration would get it wrong.
  EXPECT_TRUE(r[7].Devuelve_Valor);
  EXPECT_EQ(r[20].Parametros.size(), 12);
  // Position 11 is the format mask, written by the call, and position 6 is the exchange rate,
  // which is only read.
  EXPECT_TRUE(r[20].Parametros[11].Salida);
  EXPECT_FALSE(r[20].Parametros[6].Salida);

  // A separate list shows that constructing TFunctions over it is enough to fill it, independently
  // of the process-wide list checked next.
  TFunciones_Reporte lista;
  TFunctions funciones(lista);
  for (const QString& n : nombres) EXPECT_TRUE(lista.Existe(n)) << n.toStdString();
  // The process-wide list that every report reads holds them all.
  for (const QString& n : nombres) EXPECT_TRUE(Funciones_Reporte().Existe(n)) << n.toStdString();
}

// ---- Dispatch by name ----

struct TCaso_Llamada {
  const char* nombre;
  QVariantList antes;    // the script's arguments, outputs holding earlier values
  QVariantList despues;  // the arguments after the call
  QVariant resultado;    // the function's value (null for procedures)
};

TEST_F(Funciones_Script, EscribeLasSalidasSegunLaReglaDeCadaEntrada) {
  // Later than the 2020 start of the contact and the equivalence, so both are in force.
  const double hoy = D(2024, 6, 3);
  // Outputs enter with marker values such as "antes", so an output that was not written is
  // visible. The found flag is a marker too: it enters as true in several failed lookups and must
  // stay true under "only when found", but turn false under "always". In the conversion that
  // succeeds, 2 UF at 38000 give 76000.
  const std::vector<TCaso_Llamada> casos = {
      // "only when found"
      {"LEER_CODIGO_GENERAL", {"EGRING", "Z", "antes", true}, {"EGRING", "Z", "antes", true}, {}},
      {"LEER_CODIGO_GENERAL", {"EGRING", "I", "antes", false}, {"EGRING", "I", "INGRESO", true}, {}},
      {"LEER_CARTERA", {"001", "NO", "a", "b", "c", "d", true}, {"001", "NO", "a", "b", "c", "d", true}, {}},
      {"LEER_CARTERA",
       {"001", "CUI", "a", "b", "c", "d", false},
       {"001", "CUI", "CARTERA CUENTA UNICA DE INVERSION", "001", "CLP", "N", true},
       {}},
      {"LEER_IDENTIDAD",
       {"BCH", " ", "a", "b", "c", "d", false},
       {"BCH", " ", "BANCO DE CHILE", "BCH", "", "97004000-5", true},
       {}},
      {"LEER_IDENTIDAD", {"NADIE", " ", "a", "b", "c", "d", true}, {"NADIE", " ", "a", "b", "c", "d", true}, {}},
      {"LEER_DESCRIPCION_GEO", {"RM", "antes", false}, {"RM", "REGION METROPOLITANA", true}, {}},
      // "only when the result is true"
      {"DETERMINA_DESCRIPCION_NODO",
       {"INSTRUM", "BONO", "DISTCAR", "antes"},
       {"INSTRUM", "BONO", "DISTCAR", "RENTA FIJA"},
       true},
      {"DETERMINA_DESCRIPCION_NODO",
       {"INSTRUM", "DPF", "DISTCAR", "antes"},
       {"INSTRUM", "DPF", "DISTCAR", "antes"},
       false},
      // "only when sContacto is not empty"
      {"LEER_CONTACTO",
       {"BCH", 1, hoy, "OTRO", 0, "antes", 7.0, "keep"},
       {"BCH", 1, hoy, "OTRO", 0, "antes", 7.0, "keep"},
       {}},
      {"LEER_CONTACTO",
       {"BCH", 1, hoy, "PAP_FINANC", 0, "antes", 7.0, "keep"},
       {"BCH", 1, hoy, "PAP_FINANC", 0, "MARIA", 1.0, "EJECUTIVA"},
       {}},
      // The code in and out: kept at the top, replaced by its parent below it.
      {"DIVISION_GEOGRAFICA_PADRE", {"CL", true}, {"CL", true}, {}},
      {"DIVISION_GEOGRAFICA_PADRE", {"STGO", false}, {"RM", true}, {}},
      // "always"
      {"LEER_CODIGO_GENERAL_TMP", {"EGRING", "Z", "antes", true}, {"EGRING", "Z", "", false}, {}},
      {"LEER_CODIGO_GENERAL_TMP", {"EGRING", "T", "antes", false}, {"EGRING", "T", "TEMPORAL", true}, {}},
      {"BUSCA_EQUIVALENCIA_MEM",
       {"XRT", "MONEDA", "USD", hoy, "antes", true},
       {"XRT", "MONEDA", "USD", hoy, "", false},
       {}},
      {"BUSCA_EQUIVALENCIA_MEM",
       {"XRT", "MONEDA", "CLP", hoy, "antes", false},
       {"XRT", "MONEDA", "CLP", hoy, "PESO", true},
       {}},
      {"DATOS_NEMOTECNICO",
       {"NINGUNO", hoy, "a", "b", "c", "d", "e", "f", "g", true},
       {"NINGUNO", hoy, "***", "***", "***", "***", "", "", "", false},
       {}},
      {"BUSCA_DESCRIPCION_CLASIFICACION", {"DISTCAR", 1.0, "antes"}, {"DISTCAR", 1.0, "RENTA FIJA"}, {}},
      // "only when the conversion succeeded": no UF value on 15/03/2025.
      {"CONVERSION_UNIDAD_MON",
       {"UF", "CLP", "BC", D(2025, 3, 15), 1.0, "antes", "m", "s", false},
       {"UF", "CLP", "BC", D(2025, 3, 15), 1.0, "antes", "m", "s", false},
       {}},
      {"CONVERSION_UNIDAD_MON",
       {"UF", "CLP", "BC", D(2025, 3, 14), 2.0, "antes", "m", "s", false},
       {"UF", "CLP", "BC", D(2025, 3, 14), 2.0, 76000.0, "", "", true},
       {}},
      // Functions: a value, nothing written back.
      {"MONEDA_NACIONAL", {}, {}, "CLP"},
      {"NOM_INSTRUMENTO", {"BONO"}, {"BONO"}, "Bono bancario"},
      {"STRFORMATOMIN", {"BANCO DE CHILE", "1"}, {"BANCO DE CHILE", "1"}, "Banco De Chile"},
      {"MYFUNC", {"x", 1}, {"x", 1}, true},
      // No effect: the demonstration procedure, an unknown name, a name not in upper case.
      {"MYPROC", {"x"}, {"x"}, {}},
      {"NO_EXISTE", {"x", 1}, {"x", 1}, {}},
      {"Leer_Codigo_General", {"EGRING", "I", "antes", false}, {"EGRING", "I", "antes", false}, {}},
  };
  for (const TCaso_Llamada& c : casos) {
    SCOPED_TRACE(std::string(c.nombre) + " " + Valor_Texto(c.antes.value(0)).toStdString() + " " +
                 Valor_Texto(c.antes.value(1)).toStdString());
    // A copy, because the call writes its outputs into the list it receives while the table entry
    // stays as the reference.
    QVariantList p = c.antes;
    const QVariant r = Ejecuta_Funcion(c.nombre, p);
    // The sizes have to agree before the two lists are compared position by position.
    ASSERT_EQ(p.size(), c.despues.size());
    for (int i = 0; i < p.size(); ++i)
      EXPECT_EQ(p[i], c.despues[i]) << "posición " << i << ": " << Valor_Texto(p[i]).toStdString();
    // For procedures, unknown names and names in the wrong case the expected value is a null
    // QVariant, so an accidental result would show up here.
    EXPECT_EQ(r, c.resultado) << Valor_Texto(r).toStdString();
  }
}

TEST_F(Funciones_Script, ArgumentosQueFaltanSonVaciosYLasSalidasSeAgregan) {
  // Only the two inputs are passed. The call has to lengthen the list to four to make room for the
  // text and the found flag.
  QVariantList p{"EGRING", "T"};
  Ejecuta_Funcion("LEER_CODIGO_GENERAL_TMP", p);
  EXPECT_EQ(p, (QVariantList{"EGRING", "T", "TEMPORAL", true}));
  QVariantList q;
  Ejecuta_Funcion("LEER_CODIGO_GENERAL", q);  // empty code and detail: no match, nothing written
  // The list grows to the full number of parameters even when nothing is written back, and the
  // added positions hold null values, not empty texts or false.
  EXPECT_EQ(q, (QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}));
}

TEST_F(Funciones_Script, DeterminaCarteraPidDaLaPrimeraCarteraDeLaEmpresa) {
  // Two runs side by side: 77 selects company 001 and 78 selects company 002.
  Ejecuta({"INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (77, '001', 'CUI')",
           "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (78, '002', 'OTRA')"});
  QVariantList p{"001", 77};
  EXPECT_EQ(Ejecuta_Funcion("DETERMINA_CARTERA_PID", p), QVariant("CUI"));
  p = {"002", 77};
  // Company 002 is selected in run 78 only. Run 77 must answer with an empty text and not borrow
  // the other run's portfolio.
  EXPECT_EQ(Ejecuta_Funcion("DETERMINA_CARTERA_PID", p), QVariant(""));
}

// ---- Comparison with XRT ----

class Comparativo_XRT : public Funciones_Script {
 protected:
  // Inserts one movement. The defaults give a row that counts (company 001, budget code P1), so
  // each test spells out just the field it is about; passing nullptr as presup stores a real SQL
  // NULL.
  void Movimiento(const char* origen, double importe, const QString& operacion, const QString& valor,
                  const char* presup = "P1", const char* empresa = "001") {
    // Each arg() call fills the lowest marker still open, so the calls must follow the numbering.
    // %5 has no quotes in the statement because the argument brings its own, or the word NULL.
    Ejecuta(QString("INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, Importe, fecha_operacion, fecha_Valor, "
                    "cod_presup, origen) VALUES ('%1', %2, '%3', '%4', %5, '%6')")
                .arg(empresa)
                .arg(importe)
                .arg(operacion, valor, presup ? QString("'%1'").arg(presup) : QString("NULL"), origen));
  }
  struct TTotales {
    // Starting at -1 tells a total that was never written from one that was written as 0.
    double ap_zev = -1, ap_xrt = -1, ci_zev = -1, ci_xrt = -1;
  };
  // Runs opening and closing over the same movements. Opening takes both dates, closing just the
  // analysis date, so a start date can affect the first pair only.
  TTotales Totales(TFecha inicio, TFecha analisis) {
    TTotales t;
    aperturaComparativoZEV_XRT(inicio, analisis, t.ap_zev, t.ap_xrt);
    cierreComparativoZEV_XRT(analisis, t.ci_zev, t.ci_xrt);
    return t;
  }
  // 1 March to 5 March 2024. The start differs from the analysis date on purpose, since opening
  // follows another rule when the two coincide.
  const TFecha inicio = TFecha::Desde(2024, 3, 1);
  const TFecha analisis = TFecha::Desde(2024, 3, 5);
};

TEST_F(Comparativo_XRT, SinMovimientosCeroYCero) {
  Movimiento("ZEV", 100, F(2024, 3, 1), F(2024, 3, 1), "P1", "002");  // another company
  const TTotales t = Totales(inicio, analisis);
  // A sum over no rows has to come back as 0, and not leave the -1 it started with.
  EXPECT_EQ(t.ap_zev, 0);
  EXPECT_EQ(t.ap_xrt, 0);
  EXPECT_EQ(t.ci_zev, 0);
  EXPECT_EQ(t.ci_xrt, 0);
}

TEST_F(Comparativo_XRT, ElDiaDeAnalisisCuentaSoloAlCierre) {
  // Each amount has its own decimal place, so a wrong total tells which row got in. Opening on the
  // 5th takes the 10 of the day before; closing adds the 200 of the day itself, giving 210.
  Movimiento("ZEV", 10, F(2024, 3, 4), F(2024, 3, 4));
  Movimiento("ZEV", 200, F(2024, 3, 5), F(2024, 3, 5));
  Movimiento("XRT", 3000, F(2024, 3, 5), F(2024, 3, 5));
  Movimiento("ZEV", 40000, F(2024, 3, 6), F(2024, 3, 6));  // after: in neither
  const TTotales t = Totales(inicio, analisis);
  EXPECT_EQ(t.ap_zev, 10);
  EXPECT_EQ(t.ap_xrt, 0);
  EXPECT_EQ(t.ci_zev, 210);
  EXPECT_EQ(t.ci_xrt, 3000);
}

TEST_F(Comparativo_XRT, XrtPorFechaDeOperacionSoloCuandoElInicioEsElDiaDeAnalisis) {
  // Operation before the analysis date, value on it.
  Movimiento("XRT", 500, F(2024, 3, 4), F(2024, 3, 5));
  double zev = -1, xrt = -1;
  // Start and analysis on the same day: the XRT movement is picked by its operation date, the 4th,
  // which is before the 5th, so its 500 is in the opening.
  aperturaComparativoZEV_XRT(analisis, analisis, zev, xrt);
  EXPECT_EQ(xrt, 500);
  // With an earlier start the value date decides. It falls on the analysis day itself, so the same
  // movement is no longer part of the opening.
  aperturaComparativoZEV_XRT(inicio, analisis, zev, xrt);
  EXPECT_EQ(xrt, 0);
  EXPECT_EQ(zev, 0);
}

TEST_F(Comparativo_XRT, PresupuestoEnBlancoONuloNuncaCuenta) {
  // The amounts are powers of two, so any sum identifies its rows. A total of 8 means that only
  // the movement with code P2 was counted.
  Movimiento("ZEV", 1, F(2024, 3, 1), F(2024, 3, 1), " ");
  Movimiento("XRT", 2, F(2024, 3, 1), F(2024, 3, 1), " ");
  Movimiento("ZEV", 4, F(2024, 3, 1), F(2024, 3, 1), nullptr);
  Movimiento("ZEV", 8, F(2024, 3, 1), F(2024, 3, 1), "P2");
  const TTotales t = Totales(inicio, analisis);
  EXPECT_EQ(t.ap_zev, 8);
  EXPECT_EQ(t.ap_xrt, 0);
  EXPECT_EQ(t.ci_zev, 8);
  EXPECT_EQ(t.ci_xrt, 0);
}

TEST_F(Comparativo_XRT, LasDosSalidasSeEscribenSiempre) {
  Movimiento("ZEV", 7, F(2024, 3, 1), F(2024, 3, 1));
  // The outputs enter as text and must leave as numbers, including the XRT side, where no movement
  // exists and 0 is written over "antes".
  QVariantList p{D(2024, 3, 1), D(2024, 3, 5), "antes", "antes"};
  Ejecuta_Funcion("APERTURACOMPARATIVOZEV_XRT", p);
  EXPECT_EQ(p[2], QVariant(7.0));
  EXPECT_EQ(p[3], QVariant(0.0));
  // Closing takes one date, so its outputs sit one position earlier than those of the opening.
  QVariantList c{D(2024, 3, 5), "antes", "antes"};
  Ejecuta_Funcion("CIERRECOMPARATIVOZEV_XRT", c);
  EXPECT_EQ(c[1], QVariant(7.0));
  EXPECT_EQ(c[2], QVariant(0.0));
}

// ---- Present-value sums ----

class Valor_Presente : public Funciones_Script {
 protected:
  void SetUp() override {
    Funciones_Script::SetUp();
    if (HasFatalFailure()) return;
    // Completes the classification: node 2 is the "PACTOS" one and has no instrument assigned,
    // PAGARE goes under node 3, BONO is already under node 1, and DPF stays unclassified. PEND is
    // marked as a pending transaction type, which keeps its stock out of the sums.
    Ejecuta(
        {"INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('DISTCAR', 2, 'PACTOS DE "
         "RETROCOMPRA')",
         "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('DISTCAR', 3, 'OTROS')",
         "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('INSTRUM', 'DISTCAR', 'PAGARE', 3)",
         "INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('PEND', 'PENDIENTE')"});
  }
  // Numbers the stock rows within a test, so that repeated instruments do not share a key.
  int folio_ = 0;
  // A stock row of portfolio CUI (stock date 01/03/2024) with its valuation result when par > 0.
  void Stock(const char* instrumento, const QString& vencimiento, double nominal, double cpa, double mdo,
             double par = 0, const char* transaccion = "COMPRA", const char* cartera = "CUI",
             const char* empresa = "001") {
    // Advanced before either insert: the stock row and its valuation result must carry the same
    // number to be matched.
    ++folio_;
    // Ten markers filled in order by a chain of arg() calls. Moving a call in the chain shifts the
    // values into other columns without any error from Qt.
    Ejecuta(QString("INSERT INTO KX_TRA_OMD_STK_RF (empresa, cartera, transaccion, folio_interno, item_omd, "
                    "Instrumento, moneda_instrum, fecha_stock, FECHA_vencimiento, Valor_Nominal_Calculo, "
                    "Valor_Pte_mc_Cpa, Valor_Pte_mc_Mdo) VALUES ('%1', '%2', '%3', %4, 1, '%5', 'CLP', '%6', '%7', %8, "
                    "%9, %10)")
                .arg(empresa, cartera, transaccion)
                .arg(folio_)
                .arg(instrumento, F(2024, 3, 1), vencimiento)
                .arg(nominal)
                .arg(cpa)
                .arg(mdo));
    // With par at 0 no valuation row is stored at all, which is different from a row whose par
    // value is 0.
    if (par > 0)
      Ejecuta(
          QString("INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
                  "moneda_instrum, fecha_cierre, Valor_Par_mc) VALUES ('%1', '%2', '%3', %4, 1, '%5', 'CLP', '%6', %7)")
              .arg(empresa, cartera, transaccion)
              .arg(folio_)
              .arg(instrumento, F(2024, 3, 1))
              .arg(par));
  }
  // Asks for portfolio CUI on the stock date. By default neither the consolidated selection nor
  // the instrument filter is on; pid says which run's rows those two read.
  double Total(double nodo, double tipo, bool consolidado = false, bool instrumentos = false, int pid = 55) {
    return valor_pte_grafico("CUI", TFecha::Desde(2024, 3, 1), nodo, tipo, consolidado, instrumentos, pid);
  }
  // A maturity well after the stock date, for rows that should count.
  const QString despues = F(2025, 1, 1);
};

TEST_F(Valor_Presente, ColumnaPorTipoDeTasaYCondicionesComunes) {
  // Only the first and the last row qualify. Each row in between breaks one condition and carries
  // 1000, so a condition that stops working adds a visible 1000 to a total.
  Stock("BONO", despues, 100, 10, 20, 30);
  Stock("BONO", F(2024, 3, 1), 100, 1000, 1000, 1000);              // matures on the date
  Stock("BONO", despues, 0, 1000, 1000, 1000);                      // nominal 0
  Stock("BONO", despues, 100, 0, 1000, 1000);                       // purchase value 0
  Stock("BONO", despues, 100, 1000, 0, 1000);                       // market value 0
  Stock("BONO", despues, 100, 1000, 1000, 1000, "PEND");            // pending transaction
  Stock("BONO", despues, 100, 1000, 1000, 1000, "COMPRA", "OTRA");  // other portfolio
  Stock("BONO", despues, 100, 100, 200);                            // no valuation result
  // Type 0 adds the market values, 20 + 200 = 220.
  EXPECT_EQ(Total(1, 0), 220);
  // Type 1 adds the purchase values, 10 + 100 = 110.
  EXPECT_EQ(Total(1, 1), 110);
  EXPECT_EQ(Total(1, 2), 30);  // par value: only stock with a valuation result
  // A type that is neither 0 nor 1 ends up on the par value as well, so 0.5 gives the same 30 as
  // 2.
  EXPECT_EQ(Total(1, 0.5), 30);
  EXPECT_EQ(Total(3, 0), 0);  // another node
}

// The sum has parts: rows classified under the node, and unclassified rows, which are added
// whatever the node. On the "PACTOS" node all rows are added as well: 20 + 300 + 4000 = 4320, plus
// the unclassified 4000 a second time, gives 8320.
TEST_F(Valor_Presente, SinClasificarEnTodoNodoYPactosSumaTodo) {
  Stock("BONO", despues, 100, 10, 20);     // node 1
  Stock("PAGARE", despues, 100, 10, 300);  // node 3
  Stock("DPF", despues, 100, 10, 4000);    // unclassified
  // 20 from BONO under node 1 plus 4000 from the unclassified DPF; for node 3 it is 300 + 4000.
  EXPECT_EQ(Total(1, 0), 4020);
  EXPECT_EQ(Total(3, 0), 4300);
  // Node 9 has no instruments, so what remains is the unclassified part alone.
  EXPECT_EQ(Total(9, 0), 4000);
  // "PACTOS": every row (B) on top of the unclassified (C); nothing is classified under 2.
  EXPECT_EQ(Total(2, 0), 4320 + 4000);
}

TEST_F(Valor_Presente, PartesDeSumasIgualesCuentanAmbas) {
  // Both parts come to 50. Combining them with a UNION that drops duplicates would keep one and
  // give 50 where 100 is right.
  Stock("BONO", despues, 100, 10, 50);  // A: 50
  Stock("DPF", despues, 100, 10, 50);   // C: 50
  EXPECT_EQ(Total(1, 0), 100);
}

TEST_F(Valor_Presente, SeleccionConsolidadaEInstrumentosDelProceso) {
  Stock("BONO", despues, 100, 10, 20, 0, "COMPRA", "CUI", "001");
  Stock("BONO", despues, 100, 10, 300, 0, "COMPRA", "FM1", "002");
  // A consolidated request for a run without selection rows gives 0; it does not fall back on the
  // portfolio passed as the argument.
  EXPECT_EQ(Total(1, 0, true), 0);  // no rows for the run
  Ejecuta({"INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (55, '001', 'CUI')",
           "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (55, '002', 'FM1')",
           "INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (56, '003', 'X')"});
  // With the selection stored, the portfolio argument no longer limits the sum: 20 from CUI and
  // 300 from FM1 of the other company make 320.
  EXPECT_EQ(Total(1, 0, true), 320);
  // The instrument filter with an empty list excludes everything instead of letting everything
  // through.
  EXPECT_EQ(Total(1, 0, true, true), 0);  // no "DIST_INST" rows
  // This table holds the run number as text, whereas the selection table holds it as an integer.
  // The rows of run 56 are there to show that runs do not mix.
  Ejecuta({"INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('55', 'DIST_INST', 'BONO')",
           "INSERT INTO KX_SYS_PARAM_PROCESO VALUES ('56', 'DIST_INST', 'DPF')"});
  EXPECT_EQ(Total(1, 0, true, true), 320);
  // Run 56 lists DPF alone and portfolio CUI holds a BONO, so the filter leaves nothing. It also
  // shows the filter working without the consolidated selection.
  EXPECT_EQ(Total(1, 0, false, true, 56), 0);
}

TEST_F(Valor_Presente, LosDosNombresDanLoMismo) {
  Stock("BONO", despues, 100, 10, 20, 30);
  Stock("DPF", despues, 100, 10, 4000, 5);
  for (double tipo : {0.0, 1.0, 2.0}) {
    QVariantList p{"CUI", D(2024, 3, 1), 1.0, tipo, false, false, 55};
    // Each call gets its own list, so anything the first one wrote back could not reach the
    // second.
    QVariantList q = p;
    const QVariant a = Ejecuta_Funcion("VALOR_PTE_GRAFICO", p);
    EXPECT_EQ(a, Ejecuta_Funcion("VALOR_PTE_GRAFICO_EMISOR", q));
    // Without this, two names that both returned 0 would count as agreeing.
    EXPECT_GT(a.toDouble(), 0);
  }
}

// ---- Dwellings and sale slip ----

TEST_F(Funciones_Script, ViviendasVigentesEnLaFechaYUnoSinNinguna) {
  // An impossible count, so the first check proves that the output was written.
  double total = -1;
  Total_viviendas_cartera(TFecha::Desde(2024, 3, 31), "CUI", total);
  // With no dwelling at all the answer is 1, not 0.
  EXPECT_EQ(total, 1);
  const QString cierre = F(2024, 3, 31);
  // Three dwellings that are alike in their valuation and loan rows. What sets them apart is the
  // validity of the rate rows inserted after the loop.
  for (int folio = 1; folio <= 3; ++folio) {
    Ejecuta(
        {QString("INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, "
                 "moneda_instrum, fecha_cierre, Valor_Par_mc) VALUES ('001', 'CUI', 'MH', %1, 1, 'MH', 'UF', '%2', 1)")
             .arg(folio)
             .arg(cierre),
         QString("INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd) VALUES ('001', "
                 "'MH', %1, 1)")
             .arg(folio)});
  }
  // Folio 1 has no end date, folio 2 ends on the closing day and folio 3 the day before. The end
  // date is inclusive, so the first two count and the total is 2.
  Ejecuta(
      {"INSERT INTO KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, Fecha_Desde, Fecha_Hasta) "
       "VALUES ('001', 'MH', 1, 1, '" +
           F(2020, 1, 1) + "', NULL)",
       "INSERT INTO KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, Fecha_Desde, Fecha_Hasta) "
       "VALUES ('001', 'MH', 2, 1, '" +
           F(2020, 1, 1) + "', '" + cierre + "')",
       "INSERT INTO KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, Fecha_Desde, Fecha_Hasta) "
       "VALUES ('001', 'MH', 3, 1, '" +
           F(2020, 1, 1) + "', '" + F(2024, 3, 30) + "')"});
  Total_viviendas_cartera(TFecha::Desde(2024, 3, 31), "CUI", total);
  EXPECT_EQ(total, 2);  // the ended row does not count
  QVariantList p{D(2024, 3, 31), "CUI", "antes"};
  Ejecuta_Funcion("TOTAL_VIVIENDAS_CARTERA", p);
  EXPECT_EQ(p[2], QVariant(2.0));
  // Through the dispatch, a portfolio without dwellings gives the same 1 as the direct call did.
  p = {D(2024, 3, 31), "OTRA", "antes"};
  Ejecuta_Funcion("TOTAL_VIVIENDAS_CARTERA", p);
  EXPECT_EQ(p[2], QVariant(1.0));
}

// One sale slip: the conditions that decide whether to convert, then the amounts expected. Every
// case starts from the same 1000, with a commission of 10 and a tax of 4.
struct TCaso_Boleta {
  const char* caso;
  bool conversion;  // "MONDETUNIC" on
  const char* moneda_instrum;
  const char* moneda_operacion;
  double tasa;
  // pactado, comision and impuesto are the values after any conversion; pactado_mc stays at the
  // original 1000 in every case.
  double pactado, pactado_mc, comision, impuesto;
};

TEST_F(Funciones_Script, BoletaVentaConvierteSoloConSwitchYMonedasDistintas) {
  Ejecuta({"INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '" + F(2000, 1, 1) + "', 4, 'R')",
           "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', '" + F(2000, 1, 1) + "', 0, 'R')"});
  // Converting means dividing by the rate: at 2, 1000 becomes 500, 10 becomes 5 and 4 becomes 2.
  // It needs the switch, a rate other than 0, and a conversion unit different from the operation
  // currency. UF converts to CLP, so a CLP operation is left alone, while the unknown ZZZ has an
  // empty unit, which differs from USD, and 1000 / 4 gives 250.
  const std::vector<TCaso_Boleta> casos = {
      {"switch apagado", false, "UF", "USD", 2, 1000, 1000, 10, 4},
      {"convierte", true, "UF", "USD", 2, 500, 1000, 5, 2},
      {"unidad igual a la moneda de operacion", true, "UF", "CLP", 2, 1000, 1000, 10, 4},
      {"tasa cero", true, "UF", "USD", 0, 1000, 1000, 10, 4},
      {"moneda sin fila: unidad vacia", true, "ZZZ", "USD", 4, 250, 1000, 2.5, 1},
  };
  for (const TCaso_Boleta& c : casos) {
    SCOPED_TRACE(c.caso);
    // The switch is a row in this table. It is removed in every round, as a case that converts
    // would otherwise leave it on for the next.
    Ejecuta("DELETE FROM KX_SYS_TRAN_IMPLIC");
    if (c.conversion) Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'MONDETUNIC')");
    // Has to come after the table was changed and before the call, which must see the switch as
    // this case set it.
    Descarga_Todas_Las_Tablas();
    QVariantList p{
        c.moneda_instrum, c.moneda_operacion, D(2024, 3, 1), 1000.0, 10.0, 4.0, c.tasa, -1.0, -1.0, -1.0, -1.0,
        "antes"};
    Ejecuta_Funcion("COM_IMP_BOLETA_VENTA_RV", p);
    // The positions run the other way round from the fields of the case: 7 is the amount left
    // unconverted and 8 the converted one.
    EXPECT_EQ(p[7], QVariant(c.pactado_mc));
    EXPECT_EQ(p[8], QVariant(c.pactado));
    EXPECT_EQ(p[9], QVariant(c.comision));
    EXPECT_EQ(p[10], QVariant(c.impuesto));
  }
}

TEST_F(Funciones_Script, MascaraDeLaMonedaDelInstrumento) {
  // The mask takes its decimals from the rounding row of the instrument's currency: none leaves
  // out the point, 2 gives ".00". For 20 the mask has fewer zeros than asked, so the number of
  // places is capped.
  struct {
    const char* moneda;
    int decimales;
    const char* mascara;
  } casos[] = {
      {"CLP", 0, "###,###,###,##0"}, {"USD", 2, "###,###,###,##0.00"}, {"UF", 20, "###,###,###,##0.000000000000000"}};
  for (const auto& c : casos) {
    Ejecuta(QString("INSERT INTO KX_SYS_MON_REDON VALUES ('%1', '%2', %3, 'R')")
                .arg(c.moneda, F(2000, 1, 1))
                .arg(c.decimales));
    // These four receive the amounts, which this test does not look at, so they need no starting
    // value.
    double a, b, d, e;
    QString mascara;
    com_imp_boleta_venta_rv(c.moneda, "CLP", TFecha::Desde(2024, 3, 1), 1, 1, 1, 1, a, b, d, e, mascara);
    EXPECT_EQ(mascara, c.mascara) << c.moneda;
  }
}

// ---- Bracket calls in a report ----

QString Texto_Pdf(const QString& pdf) {
  // Depends on the external pdftotext program being on the path. The "-" argument sends the text
  // to standard output, and -layout keeps pieces of one printed line together, which the text
  // searches rely on.
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  // A tool that does not start, takes over 30 seconds or ends with an error gives an empty text,
  // so the caller's checks fail instead of hanging.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Funciones_Script, EncabezadosDeGrupoLlamanALasFuncionesPorNombre) {
  // The report keeps a pointer to this list, so it is declared before the report and lives until
  // the document has been prepared.
  TFunciones_Reporte lista;
  TFunctions funciones(lista);
  TTablaMemoria t;
  t.Agrega_Campo("Empresa", TTipoCampo::Texto, 10);
  t.Agrega_Campo("Cartera", TTipoCampo::Texto, 10);
  t.Agrega_Campo("Codigo_Instrumento", TTipoCampo::Texto, 10);
  t.Agrega_Campo("Monto", TTipoCampo::Flotante);
  // Groups open when their field changes, so the order of the rows matters. The second row opens
  // nothing, the third a new instrument, and the fourth a portfolio that does not exist, to show
  // what a failed lookup prints.
  const char* filas[][2] = {{"CUI", "BONO"}, {"CUI", "BONO"}, {"CUI", "DPF"}, {"NOEXISTE", "BONO"}};
  for (const auto& f : filas) {
    t.Append();
    t.FieldByName("Empresa").AsString("001");
    t.FieldByName("Cartera").AsString(f[0]);
    t.FieldByName("Codigo_Instrumento").AsString(f[1]);
    t.FieldByName("Monto").AsFloat(10);
  }
  TReporte r;
  r.Funciones = &lista;
  // A fixed date and time, so the document does not depend on when the test runs.
  r.Fecha_Hora = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
  TGrupo cartera;
  cartera.Campo = "Cartera";
  cartera.Encabezado.Alto = 6;
  // The call passes the two inputs and leaves out the outputs. What gets printed is the first
  // output, the description of the portfolio.
  cartera.Encabezado.Texto(0, 0, 150, 6, "CARTERA : [Leer_Cartera(Empresa, Cartera)]");
  TGrupo instrumento;
  instrumento.Campo = "Codigo_Instrumento";
  instrumento.Encabezado.Alto = 6;
  instrumento.Encabezado.Texto(10, 0, 150, 6, "INSTRUMENTO : [Nom_Instrumento(Codigo_Instrumento)]");
  // A computed text reads any output through the dispatch.
  instrumento.Encabezado.Texto(120, 0, 60, 6, "").Calculo = [](const TContexto_Reporte& ctx) {
    // The list is built again on each evaluation with empty outputs, so a failed lookup prints
    // nothing from the previous group. Position 4 is the portfolio's currency, CLP for CUI.
    QVariantList p{"001", ctx.Campo("Cartera"), "", "", "", "", false};
    Ejecuta_Funcion("LEER_CARTERA", p);
    return QVariant("MONEDA " + p[4].toString());
  };
  // Outer group first. The groups are copied into the report here, so changes made to the two
  // local variables afterwards would have no effect.
  r.Grupos = {cartera, instrumento};
  r.Detalle.Alto = 5;
  r.Detalle.Texto(20, 0, 40, 5, "[Monto]");
  r.Datos(t);
  const TReportePreparado prep = r.Prepara();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("funciones.pdf");
  QString error;
  // Without a document there is no text to search, so the test stops here and shows the exporter's
  // own message.
  ASSERT_TRUE(prep.Exporta_PDF(pdf, &error)) << error.toStdString();
  const QString texto = Texto_Pdf(pdf);
  EXPECT_TRUE(texto.contains("CARTERA : CARTERA CUENTA UNICA DE INVERSION")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("INSTRUMENTO : Bono bancario")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("INSTRUMENTO : Deposito a plazo")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("MONEDA CLP")) << texto.toStdString();
  // A failed lookup writes nothing back: the empty output prints.
  EXPECT_TRUE(texto.contains(QRegularExpression("CARTERA :\\s*\\n"))) << texto.toStdString();
}

}  // namespace
