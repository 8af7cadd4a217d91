// Consolidated portfolio selection: the candidates by consolidation level, the last choice
// from the settings file, the run's stored pairs and the lists read back from them.
#include <gtest/gtest.h>

#include <QFile>

#include "Archivo_Ini.h"
#include "Base_Datos_Prueba.h"
#include "Carteras_Consolidado.h"
#include "DM_Global_Var.h"

namespace {

// Fixture with a small set of profiles, companies and portfolios, and a scripted dialog that
// records what the selection offered. The tests depend on its gaps: company 003 is in no holding,
// and 004 is in one but has no portfolio.
class PruebaConsolidado : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // The third column of a profile is its consolidation level. Portfolios of 001 are inserted as
    // C2 before C1 so that a sorted result cannot come from insertion order. The blank profile
    // carries HOLDING on purpose: were it looked up, P1 of company 002 would be offered too.
    Ejecuta({
        "INSERT INTO KX_SYS_PERFIL VALUES ('HOLD', 'holding', 'HOLDING')",
        "INSERT INTO KX_SYS_PERFIL VALUES ('EMPR', 'empresa', 'EMPRESA')",
        "INSERT INTO KX_SYS_PERFIL VALUES ('MULTI', 'todas', 'MULTIEMP')",
        "INSERT INTO KX_SYS_PERFIL VALUES ('RARO', 'sin nivel', 'OTRO')",
        "INSERT INTO KX_SYS_PERFIL VALUES (' ', 'en blanco', 'HOLDING')",
        "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '001')",
        "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '002')",
        "INSERT INTO KX_SYS_DEF_HOLDING VALUES ('H1', '004')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C2')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C1')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('002', 'P1')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('003', 'X1')",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad) VALUES ('001')",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad) VALUES ('002')",
        "INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad) VALUES ('TIPCAR')",
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('TIPCAR', 'Tipo de cartera')",
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('OTRA', 'No clasifica carteras')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 1, 'RENTA FIJA')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 2, 'ACCIONES')",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'C1', 1)",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'P1', 1)",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'X1', 1)",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'C2', 2)",
    });
  }

  // Opens the selection and records what the dialog was offered; `responde` answers it.
  bool Abre(const QString& perfil, std::function<int(TPedido_Consolida_Empresa&)> responde = {}) {
    // Both are reset on each call; otherwise a call that shows no dialog would be judged by what
    // an earlier one recorded.
    visto = {};
    abierto = false;
    // The request is copied before `responde` runs, so `visto` keeps what was offered and not what
    // the answer changed. With no answer given, the dialog is cancelled.
    dialogos->Guion<TPedido_Consolida_Empresa>([this, responde](TPedido_Consolida_Empresa& p) {
      visto = p;
      abierto = true;
      return responde ? responde(p) : int(mrCancel);
    });
    // The company is 001 in every opening, which is why the settings section used below is
    // "Parametros Empresa 001".
    return Selecciona_Carteras_Consolidado(perfil, QStringLiteral("001"));
  }
  // Reads the stored pairs of one run straight from the table as "company/portfolio". The inner
  // query sorts them so the joined text does not depend on the order of insertion; a run without
  // rows compares equal to "".
  QString Filas_Run(int pid) {
    return Valor(QStringLiteral("SELECT GROUP_CONCAT(empresa || '/' || cartera, ',') FROM "
                                "(SELECT * FROM KX_SYS_PARAM_EMPRESA WHERE pid = %1 ORDER BY empresa, cartera)")
                     .arg(pid));
  }

  // Holds data of the last call only when `abierto` is true; otherwise it is a default request.
  TPedido_Consolida_Empresa visto;
  bool abierto = false;
};

TEST_F(PruebaConsolidado, Candidatos_Segun_Nivel_Del_Perfil) {
  struct Caso {
    const char* perfil;
    QStringList disponibles;
    bool muestra;
    QString mensaje;
  };
  const QString sin_nivel = "No se ha definido nivel de consolidación para este perfil de usuario ";
  // A profile that does not exist falls back to the portfolios of the company alone, while one
  // that exists with an unusable level is refused. MULTIEMP is refused here although
  // Empresas_Consolidado_Perfil accepts it.
  const Caso casos[] = {
      {" ", {"001 - C1", "001 - C2"}, true, {}},  // a blank profile is never looked up
      {"NOEXISTE", {"001 - C1", "001 - C2"}, true, {}},
      {"EMPR", {"001 - C1", "001 - C2"}, true, {}},
      {"HOLD", {"001 - C1", "001 - C2", "002 - P1"}, true, {}},
      {"MULTI", {}, false, sin_nivel},
      {"RARO", {}, false, sin_nivel},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.perfil);
    // Messages pile up in the fixture, so they are cleared to judge each profile by its own.
    dialogos->mensajes.clear();
    // The answer is false both for a cancelled dialog and for a refused profile; `abierto` tells
    // the two apart.
    EXPECT_FALSE(Abre(c.perfil));
    EXPECT_EQ(abierto, c.muestra);
    EXPECT_EQ(visto.lDisponibles, c.disponibles);
    if (c.mensaje.isEmpty()) {
      EXPECT_TRUE(dialogos->mensajes.isEmpty());
    } else {
      ASSERT_EQ(dialogos->Textos(), QStringList{c.mensaje});
      EXPECT_EQ(dialogos->Ultimo().titulo, " Informe Consolidado");
    }
  }
}

TEST_F(PruebaConsolidado, Holding_Sin_La_Empresa_Avisa_Sin_Dialogo) {
  // Taking 001 out of H1 leaves the level valid but the company without a holding, which is a
  // different refusal from that of a profile without level.
  Ejecuta("DELETE FROM KX_SYS_DEF_HOLDING WHERE Codigo_Empresa = '001'");
  EXPECT_FALSE(Abre("HOLD"));
  EXPECT_FALSE(abierto);
  EXPECT_EQ(dialogos->Textos(), QStringList{"Empresa 001 no pertenece a ningun holding"});
}

TEST_F(PruebaConsolidado, Preselecciona_La_Ultima_Eleccion_Del_Archivo) {
  // E02 is not a candidate (not in the holding): its line is dropped. A portfolio that no longer
  // exists is still offered as selected. A line edited by hand keeps blanks around its value.
  {
    // The file is written as raw bytes so that the odd blanks reach it exactly. The inner block
    // closes it, and so flushes it, before the selection reads it.
    QFile f(sArchivo_Ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Parametros Empresa 001]\r\nEmpresa0=002 - P1\r\nEmpresa1=E02 - Z9\r\nEmpresa2= 001 -  VIEJA \r\n");
  }
  TArchivoIni ini(sArchivo_Ini);
  Abre("HOLD");
  // The proposal comes sorted by pair and not in file order: Empresa2 goes ahead of Empresa0. Its
  // blanks are reduced to the usual form, so " 001 -  VIEJA " becomes "001 - VIEJA".
  EXPECT_EQ(visto.lSeleccionados, (QStringList{"001 - VIEJA", "002 - P1"}));
  // A pair proposed as selected leaves the available list, so 002 - P1 is not offered twice.
  EXPECT_EQ(visto.lDisponibles, (QStringList{"001 - C1", "001 - C2"}));
  EXPECT_EQ(visto.sConsolida, "HOLDING");

  // Without the company's section, the section without company is read.
  ASSERT_TRUE(ini.Reemplaza_Seccion("Parametros Empresa 001", {}));
  ASSERT_TRUE(ini.Reemplaza_Seccion("Parametros Empresa", {{"Empresa0", "001 - C2"}}));
  Abre("EMPR");
  EXPECT_EQ(visto.lSeleccionados, QStringList{"001 - C2"});
  EXPECT_EQ(visto.lDisponibles, QStringList{"001 - C1"});
}

TEST_F(PruebaConsolidado, Aceptar_Guarda_Los_Pares_Del_Run_Y_El_Archivo) {
  // One row belongs to this run and must be replaced; the other has the next key and must survive
  // both the accepted and the emptied selection.
  Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '001', 'ANTES')").arg(iClave_Ejecucion));
  Ejecuta(QString("INSERT INTO KX_SYS_PARAM_EMPRESA VALUES (%1, '002', 'OTRO_RUN')").arg(iClave_Ejecucion + 1));
  EXPECT_TRUE(Abre("HOLD", [](TPedido_Consolida_Empresa& p) {
    // The dialog hands back the choice by changing the request it was given, so the answer edits
    // the list and then returns mrOk.
    p.lSeleccionados = QStringList{"001 - C2", "002 - P1"};
    return int(mrOk);
  }));
  EXPECT_EQ(Filas_Run(iClave_Ejecucion), "001/C2,002/P1");
  EXPECT_EQ(Filas_Run(iClave_Ejecucion + 1), "002/OTRO_RUN");
  const TArchivoIni ini(sArchivo_Ini);
  // Keys are numbered from zero in the order of the list. The whole section is replaced, so a
  // shorter choice leaves no old keys behind.
  EXPECT_EQ(ini.Claves_Seccion("Parametros Empresa 001"), (QStringList{"Empresa0", "Empresa1"}));
  EXPECT_EQ(ini.Lee_Texto("Parametros Empresa 001", "Empresa1"), "002 - P1");

  // The next opening starts from it.
  Abre("HOLD");
  EXPECT_EQ(visto.lSeleccionados, (QStringList{"001 - C2", "002 - P1"}));

  // Confirming an empty list clears the run's rows and the section, and answers false.
  EXPECT_FALSE(Abre("HOLD", [](TPedido_Consolida_Empresa& p) {
    // Accepting an empty list is not the same as cancelling: it still writes, and what it writes
    // is the absence of rows and of the section.
    p.lSeleccionados.clear();
    return int(mrOk);
  }));
  EXPECT_EQ(Filas_Run(iClave_Ejecucion), "");
  EXPECT_FALSE(TArchivoIni(sArchivo_Ini).Existe_Seccion("Parametros Empresa 001"));
  EXPECT_EQ(Filas_Run(iClave_Ejecucion + 1), "002/OTRO_RUN");
}

TEST_F(PruebaConsolidado, Dos_Runs_No_Ven_Las_Filas_Del_Otro) {
  // The original key is kept because the global is changed below, and the rows of both runs are
  // then read by explicit key.
  const int run_a = iClave_Ejecucion;
  ASSERT_TRUE(Graba_Carteras_Consolidado({"001 - C1", "002 - P1"}, false, {}, {}));
  // Graba_Carteras_Consolidado takes the run from this global, so changing it makes the next write
  // act as a second run.
  iClave_Ejecucion = run_a + 7;
  ASSERT_TRUE(Graba_Carteras_Consolidado({"001 - C2"}, false, {}, {}));
  // The lists open with ' ', which keeps them valid inside an SQL IN even for a run with no rows:
  // "(' ')" instead of "()", which many databases reject.
  EXPECT_EQ(Lista_Carteras_Seleccionadas(run_a), "(' ','C1','P1')");
  EXPECT_EQ(Lista_Carteras_Seleccionadas(run_a + 7), "(' ','C2')");
  EXPECT_EQ(Lista_Empresas_Seleccionadas(run_a), "(' ','001','002')");
  EXPECT_EQ(Lista_Empresas_Seleccionadas(run_a + 7), "(' ','001')");
  // Gives the portfolio the run holds for that company, or an empty text when the run has none for
  // it.
  EXPECT_EQ(Determina_Cartera_Pid("002", run_a), "P1");
  EXPECT_EQ(Determina_Cartera_Pid("002", run_a + 7), "");
  EXPECT_EQ(Lista_Carteras_Seleccionadas(run_a + 99), "(' ')");
  EXPECT_EQ(Lista_Empresas_Seleccionadas(run_a + 99), "(' ')");
}

TEST_F(PruebaConsolidado, Marca_De_Clasificacion_No_Es_Empresa_Ni_Cartera) {
  // The classification is stored as one more row of the run, with its code in the company column
  // and the node in the portfolio column. The node is cut to ten characters: "RENTA FIJA LARGA" is
  // kept as "RENTA FIJA".
  ASSERT_TRUE(Graba_Carteras_Consolidado({"001 - C1"}, true, "TIPCAR", "RENTA FIJA LARGA"));
  EXPECT_EQ(Filas_Run(iClave_Ejecucion), "001/C1,TIPCAR/RENTA FIJA");
  // TIPCAR is also in KX_SYS_IDENTIDAD, so being listed there is not enough to count as a company.
  // Both lists must leave the mark out, or it would filter data as if it were a real pair.
  EXPECT_EQ(Lista_Empresas_Seleccionadas(iClave_Ejecucion), "(' ','001')");
  EXPECT_EQ(Lista_Carteras_Seleccionadas(iClave_Ejecucion), "(' ','C1')");
}

TEST_F(PruebaConsolidado, Error_Al_Grabar_Deshace_Todo_Y_Muestra_El_Error) {
  // A first selection is saved so there is something to lose: the failed write must bring these
  // rows back, not just avoid adding new ones.
  ASSERT_TRUE(Graba_Carteras_Consolidado({"001 - C1"}, false, {}, {}));
  // The trigger refuses only P1 and lets C2 through, so the failure comes with part of the work
  // already accepted by the database.
  Ejecuta(
      "CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_PARAM_EMPRESA WHEN NEW.cartera = 'P1' "
      "BEGIN SELECT RAISE(ABORT, 'no se puede'); END");
  EXPECT_FALSE(Graba_Carteras_Consolidado({"001 - C2", "002 - P1"}, false, {}, {}));
  EXPECT_EQ(Filas_Run(iClave_Ejecucion), "001/C1");
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  // The settings file still holds the earlier choice, so it agrees with the rows that were kept.
  EXPECT_EQ(TArchivoIni(sArchivo_Ini).Lee_Texto("Parametros Empresa 001", "Empresa0"), "001 - C1");
}

// The run's rows are written; a settings file that cannot be written only loses the next
// run's proposal, said in one warning.
TEST_F(PruebaConsolidado, Seleccion_Que_No_Se_Guarda_En_La_Configuracion_Se_Dice) {
  // A path that goes through a regular file cannot be created by any user, so the failure does not
  // depend on the permissions of whoever runs the tests.
  const QString no_carpeta = Carpeta() + "/es-un-archivo";
  QFile f(no_carpeta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  sArchivo_Ini = no_carpeta + "/SysZev.ini";
  EXPECT_TRUE(Graba_Carteras_Consolidado({"001 - C1"}, false, {}, {}));
  EXPECT_EQ(Filas_Run(iClave_Ejecucion), "001/C1");
  ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->Textos().join("|").toStdString();
  EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("La selección de carteras no quedó guardada para la próxima vez.\n"))
      << dialogos->Ultimo().texto.toStdString();
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("SysZev.ini")) << dialogos->Ultimo().texto.toStdString();
}

TEST_F(PruebaConsolidado, Empresas_Del_Perfil) {
  // 009 is a known company with no portfolios, needed for the case where the company alone is
  // returned.
  Ejecuta("INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad) VALUES ('009')");
  struct Caso {
    const char* empresa;
    const char* perfil;
    QString lista;
  };
  // A list may repeat a company: 001 comes twice for MULTI. That changes nothing inside an SQL IN,
  // but a caller that counts the entries would count too many.
  const Caso casos[] = {
      {"001", "HOLD", "('001','002')"},                              // 004 has no portfolio
      {"001", "EMPR", "('001')"},       {"009", "EMPR", "('009')"},  // no portfolio: the company alone
      {"001", " ", "('001')"},          {"001", "MULTI", "('001','001','002','003')"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QString("%1 %2").arg(c.empresa, c.perfil).toStdString());
    // The parentheses are taken off and the entries sorted, because the order of the companies is
    // not part of what is checked.
    QStringList lista = Empresas_Consolidado_Perfil(c.empresa, c.perfil).mid(1).chopped(1).split(',');
    lista.sort();
    EXPECT_EQ("(" + lista.join(',') + ")", c.lista);
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
  // A refusal gives an empty text, without parentheses, plus a message. A caller has to test for
  // it before placing the result in a query.
  EXPECT_EQ(Empresas_Consolidado_Perfil("001", "RARO"), "");
  EXPECT_EQ(Empresas_Consolidado_Perfil("003", "HOLD"), "");
  EXPECT_EQ(dialogos->Textos(), (QStringList{"No se ha definido nivel de consolidación para este perfil de usuario ",
                                             "Empresa 003 no pertenece a ningun holding"}));
}

TEST_F(PruebaConsolidado, Clasificacion_De_Carteras) {
  // OTRA is stored as a classification too, but no portfolio is classified under it and it must
  // not be offered.
  ASSERT_EQ(Tipos_Clasificacion_Cartera().size(), 1);
  EXPECT_EQ(Tipos_Clasificacion_Cartera().front().Codigo, "TIPCAR");
  const QList<TNodo_Clasificacion> nodos = Nodos_Clasificacion("TIPCAR", true);
  ASSERT_EQ(nodos.size(), 2);
  // Nodes come by description and not by number: ACCIONES is node 2 and still precedes RENTA FIJA,
  // node 1.
  EXPECT_EQ(nodos[0].Descripcion, "ACCIONES");
  // Each node with its parent node.
  Ejecuta("INSERT INTO KX_SYS_EST_CLA VALUES ('TIPCAR', 3, 'RENTA FIJA LARGA', 1)");
  QStringList arbol;
  // Each node is flattened as "code:description<parent"; nothing after the "<" means a node at the
  // top of the tree.
  for (const TNodo_Clasificacion& n : Nodos_Clasificacion("TIPCAR", true))
    arbol << n.Codigo + ":" + n.Descripcion + "<" + n.Padre;
  EXPECT_EQ(arbol, (QStringList{"2:ACCIONES<", "1:RENTA FIJA<", "3:RENTA FIJA LARGA<1"}));
  // X1 has the same node as C1 but belongs to company 003, and C2 belongs to 001 but has another
  // node, so only C1 meets both conditions.
  EXPECT_EQ(Carteras_Clasificadas("TIPCAR", "RENTA FIJA", "001", "EMPRESA"), QStringList{"C1"});
  // Under a holding, portfolios of any company in a holding; X1's company is in none.
  EXPECT_EQ(Carteras_Clasificadas("TIPCAR", "RENTA FIJA", "001", "HOLDING"), (QStringList{"C1", "P1"}));
}

TEST(Consolidado, Marca_Carteras_Recorre_Ambas_Listas) {
  struct Caso {
    QStringList carteras, disponibles, seleccionados;
    QStringList disponibles_fin, seleccionados_fin;
  };
  // Codes come without company, so they are compared with the portfolio part of each pair. A code
  // found nowhere leaves both lists as they were.
  const Caso casos[] = {
      {{"C2"}, {"001 - C1", "001 - C2"}, {}, {"001 - C1"}, {"001 - C2"}},
      // One code moves one pair only, the first one met.
      {{"C1"}, {"001 - C1", "002 - C1"}, {}, {"002 - C1"}, {"001 - C1"}},
      // Selected at the same position: the walk stops before the available one.
      {{"C1"}, {"002 - C1"}, {"001 - C1"}, {"002 - C1"}, {"001 - C1"}},
      {{"ZZ"}, {"001 - C1"}, {}, {"001 - C1"}, {}},
      {{"C1", "C3"}, {"001 - C1", "001 - C2", "001 - C3"}, {}, {"001 - C2"}, {"001 - C1", "001 - C3"}},
  };
  for (const Caso& c : casos) {
    // The routine moves pairs between the two lists in place, so it is given copies of the
    // constant table.
    QStringList d = c.disponibles, s = c.seleccionados;
    Marca_Carteras_Clasificadas(c.carteras, d, s);
    EXPECT_EQ(d, c.disponibles_fin);
    EXPECT_EQ(s, c.seleccionados_fin);
  }
}

TEST(Consolidado, Texto_Del_Par) {
  QString e, c;
  // The text is split at the separator with blanks around it, so the hyphens within the portfolio
  // stay. The portfolio is cut to 20 characters, which here ends just after "Y-", and outer blanks
  // are dropped.
  Separa_Par_Cartera(" E01 - CARTERA-CON-GUION-Y-MUY-LARGA ", e, c);
  EXPECT_EQ(e, "E01");
  EXPECT_EQ(c, "CARTERA-CON-GUION-Y-");
  // Each part is trimmed before joining, so pairs built from padded database columns compare equal
  // to those in the lists.
  EXPECT_EQ(Texto_Par_Cartera(" E01 ", "C1 "), "E01 - C1");
}

}  // namespace
