// The maturity calculation's preload against the demo database: memory mode on, every table of
// the list loaded, in the list's order (seen in the statements the database runs), and the rate
// work tables reachable by local SQL.
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlDriver>

#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Formulas_Valorizacion.h"
#include "Futuros_Implicitos.h"
#include "Memoria_Prueba.h"

namespace {

// SQLite calls this as each traced statement starts, passing back the list given at registration
// and the prepared statement. sqlite3_sql gives the text with its parameters still unbound, which
// is enough to read table names.
int Anota(unsigned, void* lista, void* sentencia, void*) {
  static_cast<QStringList*>(lista)->append(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia))));
  return 0;
}

class CargaVencimientos : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    // A fatal assertion inside a helper only leaves that helper, so the wrapper is needed to stop
    // SetUp when the demo database can't be opened.
    ASSERT_NO_FATAL_FAILURE(Abre_Base_Demo());
  }
  // The driver hands its connection over inside a QVariant, so the type name is checked before the
  // cast. With another driver the result is null, which the test asserts on before tracing.
  static sqlite3* Manejador() {
    const QVariant h = QSqlDatabase::database(QStringLiteral("ZEVSERVER")).driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
  }
};

TEST_F(CargaVencimientos, CargaCadaTablaEnSuOrden) {
  // The entries stand in the order the loads must run. UF and IPC both read KX_SYS_VAL_CAMBIO, so
  // a table name alone does not identify a load and the order check has to move forward past each
  // match.
  struct {
    const char* nombre;
    std::function<bool()> cargada;
    const char* tabla;  // the table its statement reads first
  } cargas[] = {
      {"periodos de monedas", [] { return Reg_Monedas_Periodo.Cod_Moneda.Es_Arreglo(); }, "KX_SYS_MONEDAS"},
      {"UF", [] { return Reg_UF.Fecha_Paridad.Es_Arreglo(); }, "KX_SYS_VAL_CAMBIO"},
      {"IPC", [] { return Reg_IPC.Fecha_Paridad.Es_Arreglo(); }, "KX_SYS_VAL_CAMBIO"},
      {"descriptores", [] { return Reg_Descriptores.CODIGO_EMISOR.Es_Arreglo(); }, "KX_FIN_DESCRIPTOR"},
      {"instrumentos", [] { return Reg_Instrumentos_Unicos.Cod_instrumento.Es_Arreglo(); }, "KX_FIN_INSTRUM"},
      {"redondeo", [] { return Reg_Redondeo_Monedas.Cod_Moneda.Es_Arreglo(); }, "KX_SYS_MON_REDON"},
      {"nemotecnicos", [] { return Reg_Nemotecnicos.Codigo_Identidad.Es_Arreglo(); }, "KX_FIN_NEM_RFIJA"},
      {"excepciones cambiarias", [] { return Reg_Excepcion_Cambiaria.Fecha_Calculo.Es_Arreglo(); },
       "KX_FIN_EXCP_VARCAM"},
      {"tasas base", [] { return Reg_Base_Conversion.Cod_Tasa_Base.Es_Arreglo(); }, "KX_FIN_TASA_BASE"},
      {"fechas de cupones", [] { return Reg_Nem_Fechas.Codigo_Nemotecnico.Es_Arreglo(); }, "KX_FIN_NEM_FECHAS"},
      {"metodos sin tasa de referencia", [] { return Reg_Metodo_Sin_Tasa_Referencia.Cod_Formula.Es_Arreglo(); },
       "KX_FIN_MET_SINTREF"},
      {"feriados", [] { return Reg_Feriados_2.Codigo_Division.Es_Arreglo(); }, "KX_SYS_FERIADOS"},
      {"desagios", [] { return Reg_Desagio.PAIS.Es_Arreglo(); }, "KX_FIN_DESAGIO"},
      {"bases de conversion", [] { return Reg_Tasa_Conver.Cod_Tasa_Base.Es_Arreglo(); }, "KX_FIN_TASA_CONVER"},
      {"metodos de tasa basica", [] { return Reg_Metodo_Tasa_Basica.Cod_Formula.Es_Arreglo(); }, "KX_FIN_MET_TBASICA"},
      {"flujos flotantes", [] { return Reg_Flujos_Flot.Emisor.Es_Arreglo(); }, "KX_FIN_DEF_DESFLOT"},
  };
  // With nothing loaded beforehand, the same checks after the call prove that the call itself did
  // the loading.
  for (const auto& c : cargas) EXPECT_FALSE(c.cargada()) << c.nombre;
  EXPECT_EQ(Tabla_Tasas_Mem("Tmp_FutImpli_" + sClave_Ejecucion), nullptr);

  sqlite3* h = Manejador();
  ASSERT_NE(h, nullptr);
  QStringList sentencias;
  sqlite3_trace_v2(h, SQLITE_TRACE_STMT, Anota, &sentencias);
  // Set to NO so that the SI expected below can only come from the preload.
  sValoriza_Memoria = QStringLiteral("NO");
  Carga_Memoria_Calculo_Vencimientos(F(2025, 6, 30));
  // An empty mask and a null callback end the trace, so the queries further down are not recorded
  // and the callback no longer points at the local list.
  sqlite3_trace_v2(h, 0, nullptr, nullptr);

  EXPECT_EQ(sValoriza_Memoria, "SI");
  for (const auto& c : cargas) EXPECT_TRUE(c.cargada()) << c.nombre;
  EXPECT_GT(Reg_Monedas_Periodo.Cod_Moneda.Alto(), 0);
  EXPECT_GT(Reg_Feriados_2.Codigo_Division.Alto(), 0);

  // The first table of each statement, in the order they ran; the loaders' tables appear in
  // the list's order.
  static const QRegularExpression desde(QStringLiteral("\\bFROM\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
  // Only the first FROM of a statement is taken; statements without one are skipped. Upper case
  // makes the names comparable with the list.
  QStringList tablas;
  for (const QString& s : sentencias)
    if (const auto m = desde.match(s); m.hasMatch()) tablas << m.captured(1).toUpper();
  // i is the position after the last match, so if UF is found at 1, IPC is searched from 2. Other
  // statements may run in between. When a table is missing, indexOf gives -1, the check fails, and
  // i stays put so the remaining loads are still compared from the same point.
  qsizetype i = 0;
  for (const auto& c : cargas) {
    const qsizetype j = tablas.indexOf(QString::fromLatin1(c.tabla), i);
    EXPECT_GE(j, i) << c.nombre << " runs out of order in: " << tablas.join(' ').toStdString();
    if (j >= 0) i = j + 1;
  }

  const QString T = Nombre_Tabla_Futuros_Implicitos();
  EXPECT_EQ(T, "Tmp_FutImpli_" + sClave_Ejecucion);
  // Opening the count on the local connection needs the table to exist, so this checks that both
  // work tables were created and that they start empty.
  for (const QString& nombre : {T, T + "_Aux"}) {
    TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
    q.SQL.Add("SELECT COUNT(*) AS n FROM " + nombre);
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 0) << nombre.toStdString();
  }
}

}  // namespace
