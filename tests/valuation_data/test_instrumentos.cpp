// Instrument types, variable-income codes, cut coupons and fixed durations, from the database
// and from the in-memory tables.
#include <QDir>
#include <QFile>

#include "DM_ComunInversiones.h"
#include "Esquema.h"
#include "Memoria_Prueba.h"

namespace {

// Loads demo scripts or a few rows of its own into the test database and asks for the same codes
// through the database readers and through the in-memory tables, expecting the same answers except
// under audit and on errors. The in-memory tables are global and some load on first use, so the
// fixture empties the instrument tables around each test, and a test must insert its rows before
// its first memory lookup. Outputs start from marker values such as "?", -1 or "ANTES", which tell
// a value left alone from one written as empty or zero.
class Instrumentos : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    // Tables loaded by an earlier test would otherwise answer with that test's rows.
    Libera_Instrumentos_Mem();
  }
  void TearDown() override {
    Libera_Instrumentos_Mem();
    TPruebaMemoria::TearDown();
  }
  // The statements of demo files (comments dropped).
  void Demo(std::initializer_list<const char*> archivos) {
    QStringList sentencias;
    for (const char* nombre : archivos) {
      QFile archivo(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("demo/") + nombre));
      ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << nombre;
      // A statement ends where a semicolon closes a line; a semicolon inside a line does not split
      // it. The text is converted first, so the split works on the SQLite form.
      for (const QString& s : Forma_SQLite(QString::fromUtf8(archivo.readAll())).split(QStringLiteral(";\n"))) {
        QStringList lineas;
        for (const QString& l : s.split('\n'))
          if (!l.startsWith(QLatin1String("--")) && !l.trimmed().isEmpty()) lineas << l;
        // The piece after the last semicolon, or one with nothing but comments, leaves no lines
        // and is not run.
        if (!lineas.isEmpty()) sentencias << lineas.join('\n');
      }
    }
    Ejecuta(sentencias);
  }
};

struct TTasas_Instrumento {
  // The "?" survives where the reader does not write, so two misses compare equal only if both
  // forms left the same fields alone.
  QString descriptor = "?", par = "?", pte = "?", calc_par = "?", calc_pte = "?";
  bool ok = true;
  // Includes the ok flag, so one comparison covers the outcome and the five texts.
  bool operator==(const TTasas_Instrumento&) const = default;
};

TTasas_Instrumento Lee_Base(const QString& instrumento) {
  TTasas_Instrumento t;
  Lee_Instrumento_Tasas(instrumento, t.descriptor, t.par, t.pte, t.calc_par, t.calc_pte, t.ok);
  return t;
}

TTasas_Instrumento Lee_Memoria(const QString& instrumento) {
  TTasas_Instrumento t;
  Lee_Instrumento_Tasas_Mem(instrumento, t.descriptor, t.par, t.pte, t.calc_par, t.calc_pte, t.ok);
  return t;
}

TEST_F(Instrumentos, LosTiposDeLaDemoSeLeenIgualDeLaBaseYDeMemoria) {
  Demo({"070_series.sql", "072_instrumentos.sql"});
  struct {
    const char* instrumento;
    bool ok;
    const char* calc_par;
    const char* tipo;  // kind in memory; "?" when not found
  } casos[] = {
      {"BTP", true, "PAR", "S"},   {"BCU", true, "PAR", "S"}, {"LH", true, "PAR", "S"}, {"BR", true, "BR", "B"},
      {"BTP  ", true, "PAR", "S"},  // trimmed before the search
      {"  BTP", true, "PAR", "S"}, {"", false, "?", "?"},     {" ", false, "?", "?"},   {"XX", false, "?", "?"},
  };
  for (const auto& c : casos) {
    // The database answer is checked against the expected values and the memory answer against the
    // database one, so a difference in a field the table does not list shows up too.
    const TTasas_Instrumento base = Lee_Base(c.instrumento), memoria = Lee_Memoria(c.instrumento);
    EXPECT_EQ(base.ok, c.ok) << c.instrumento;
    EXPECT_EQ(base.calc_par, c.calc_par) << c.instrumento;
    EXPECT_TRUE(base == memoria) << c.instrumento;
    QString tipo = "?";
    EXPECT_EQ(Tipo_Instrumento_Mem(c.instrumento, tipo), c.ok) << c.instrumento;
    EXPECT_EQ(tipo, c.tipo) << c.instrumento;
  }
  const TTasas_Instrumento bcu = Lee_Base("BCU");
  EXPECT_EQ(bcu.descriptor, "SI");
  EXPECT_EQ(bcu.par, "TE360");
  EXPECT_EQ(bcu.calc_pte, "TIR");
  // The index gives a position, valid in the parallel columns of the same register.
  EXPECT_EQ(Reg_Instrumentos_Unicos.Nom_Instrumento[Reg_Instrumentos_Unicos.Por_Codigo.Busca("LH")],
            "Letra hipotecaria");
}

TEST_F(Instrumentos, BajoAuditoriaLaMemoriaNoDaLosTiposDeTasa) {
  Demo({"070_series.sql", "072_instrumentos.sql"});
  // Inserted before the first memory lookup of the test, so it is in place when the instrument
  // table is loaded.
  Ejecuta(
      QStringLiteral("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', "
                     "'AUDITORIA')"));
  const TTasas_Instrumento base = Lee_Base("BTP"), memoria = Lee_Memoria("BTP");
  EXPECT_EQ(base.par, "TE365");
  EXPECT_EQ(base.pte, "TE365");
  // The instrument still counts as found; just the two rate types stay at "?", while the
  // descriptor and calculation codes match the database.
  EXPECT_TRUE(memoria.ok);
  EXPECT_EQ(memoria.par, "?");
  EXPECT_EQ(memoria.pte, "?");
  EXPECT_EQ(memoria.descriptor, base.descriptor);
  EXPECT_EQ(memoria.calc_par, base.calc_par);
  EXPECT_EQ(memoria.calc_pte, base.calc_pte);
}

TEST_F(Instrumentos, CodigosDeRentaVariable) {
  Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_RVARI (Codigo_Nemotecnico, Fecha_Desde, Codigo_Identidad, Tasa_Base, "
                         "Formula) VALUES ('RV-1', %1, 'EMI', 'TAB', 'F-RV')")
              .arg(L(2020, 1, 1)));
  struct {
    const char* codigo;
    bool ok;
    const char* tasa;
    const char* emisor;
  } casos[] = {
      {"RV-1", true, "TAB", "EMI"}, {"RV-1 ", true, "TAB", "EMI"}, {"", false, "?", "ANTES"},
      {" ", false, "?", "ANTES"},   {"RV-2", false, "?", "ANTES"},
  };
  for (const auto& c : casos) {
    TReg_descriptor des;
    // A miss must leave the caller's issuer as it was, hence a value that no row has.
    des.CODIGO_EMISOR = "ANTES";
    QString tasa = "?", formula = "?";
    // Starts at the opposite of the expected result, so a reader that forgets to set it fails in
    // either direction.
    bool ok = !c.ok;
    Lee_Nemotecnico_RVariable(c.codigo, tasa, formula, des, ok);
    EXPECT_EQ(ok, c.ok) << c.codigo;
    EXPECT_EQ(tasa, c.tasa) << c.codigo;
    EXPECT_EQ(formula, c.ok ? "F-RV" : "?") << c.codigo;
    EXPECT_EQ(des.CODIGO_EMISOR, c.emisor) << c.codigo;
  }
}

TEST_F(Instrumentos, CuponesCortadosDeLaBaseYDeMemoria) {
  Demo({"070_series.sql"});
  Ejecuta(
      {QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, CUPONES_CORTADOS, "
                      "Emision_Implicita) VALUES ('CORT', 'EMI', 3, 'S')"),
       QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, CUPONES_CORTADOS) VALUES ('NULO', NULL)")});
  // Not loaded: nothing is cut.
  EXPECT_EQ(Obtener_Cupones_Cortados_Mem("CORT"), 0);
  // The coupon lookup does not load the table by itself, as the 0 for "CORT" above shows; from
  // here on it has rows to search.
  Carga_Nemotecnicos_Mem(F(2024, 1, 1));
  struct {
    const char* codigo;
    double cortados;
  } casos[] = {{"CORT", 3}, {"NULO", 0}, {"BTP0600330", 0}, {"NADA", 0}};
  for (const auto& c : casos) {
    // A null count and an unknown code both give 0, so the result does not tell a whole bond from
    // a missing one.
    EXPECT_EQ(Obtener_Cupones_Cortados(c.codigo), c.cortados) << c.codigo;
    EXPECT_EQ(Obtener_Cupones_Cortados_Mem(c.codigo), c.cortados) << c.codigo;
  }
  const TReg_Nemotecnicos& r = Reg_Nemotecnicos;
  EXPECT_EQ(r.Codigo_Nemotecnico.Alto(), 6);  // five codes and the empty slot, in code order
  const int nulo = r.Por_Nemotecnico.Busca("NULO"), bcu = r.Por_Nemotecnico.Busca("BCHIF0621");
  EXPECT_TRUE(r.Fecha_Vencimiento[nulo].Es_Nula());
  // A null text is loaded as an empty one, while a null date stays null.
  EXPECT_EQ(r.Emision_Implicita[nulo], "");
  EXPECT_EQ(r.Fecha_Vencimiento[bcu], F(2025, 6, 1));
  EXPECT_EQ(r.Serie[bcu], "F");
  EXPECT_EQ(r.Codigo_Nemotecnico[0], "AAA0010130");
}

TEST_F(Instrumentos, DurationFijaSoloPorLaPrimeraFila) {
  Demo({"070_series.sql", "072_instrumentos.sql"});
  // Two adjoining periods of the same instrument: 2.5 up to 30 June and 3 from 1 July with no end.
  // A search through both rows would answer 3 on 1 July; the expected result is not found.
  Ejecuta(QStringLiteral("INSERT INTO KX_FIN_INST_DURATION VALUES ('BCU', %1, %2, 2.5), ('BCU', %3, NULL, 3)")
              .arg(L(2024, 1, 1), L(2024, 6, 30), L(2024, 7, 1)));
  struct {
    const char* instrumento;
    TFecha fecha;
    bool encontrado;
    double duration;  // -1: untouched
  } casos[] = {
      {"LH", F(2023, 1, 1), true, 1.25},  // open end, from its first day
      {"LH", F(2040, 1, 1), true, 1.25},   {"LH", F(2022, 12, 31), false, -1},
      {"BCU", F(2024, 6, 30), true, 2.5},  // up to its end
      {"BCU", F(2024, 7, 1), false, -1},   // the later row is never used
      {"BCU", F(2023, 12, 31), false, -1}, {"BTP", F(2024, 1, 1), false, -1},
  };
  for (const auto& c : casos) {
    double duration = -1;
    bool encontrado = !c.encontrado;
    Duration_Fijo_Mem(c.instrumento, duration, encontrado, c.fecha);
    EXPECT_EQ(encontrado, c.encontrado) << c.instrumento << " " << c.fecha.Texto().toStdString();
    EXPECT_EQ(duration, c.duration) << c.instrumento << " " << c.fecha.Texto().toStdString();
  }
  // Loaded on first use and released with the other tables.
  EXPECT_TRUE(Reg_Duration_Fijo.Cod_Instrumento.Es_Arreglo());
  QString tipo;
  // Brings in the instrument table, and the next line the mnemonics, so the release below has
  // three loaded tables to empty.
  Tipo_Instrumento_Mem("LH", tipo);
  Carga_Nemotecnicos_Mem(F(2024, 1, 1));
  Libera_Memoria();
  EXPECT_FALSE(Reg_Duration_Fijo.Cod_Instrumento.Es_Arreglo());
  EXPECT_FALSE(Reg_Instrumentos_Unicos.Cod_instrumento.Es_Arreglo());
  EXPECT_FALSE(Reg_Nemotecnicos.Codigo_Nemotecnico.Es_Arreglo());
}

TEST_F(Instrumentos, UnErrorDeLaBaseNoEsUnExito) {
  Demo({"070_series.sql", "072_instrumentos.sql"});
  Ejecuta({QStringLiteral("DROP TABLE KX_FIN_INSTRUM"), QStringLiteral("DROP TABLE KX_FIN_NEM_RVARI"),
           QStringLiteral("DROP TABLE KX_FIN_NEM_RFIJA"), QStringLiteral("DROP TABLE KX_FIN_INST_DURATION")});
  // The database readers pass the error on: it is no missing definition.
  EXPECT_THROW(Lee_Base("BTP"), EErrorBaseDatos);
  // Here the memory form turns the missing table into ok = false instead of throwing.
  EXPECT_FALSE(Lee_Memoria("BTP").ok);
  TReg_descriptor des;
  QString tasa, formula;
  // Starts true to show that the reader clears the flag before the error leaves it.
  bool ok = true;
  EXPECT_THROW(Lee_Nemotecnico_RVariable("ACCION-X", tasa, formula, des, ok), EErrorBaseDatos);
  EXPECT_FALSE(ok);
  // The routines without an ok flag pass the error on.
  EXPECT_THROW(Obtener_Cupones_Cortados("BTP0600330"), EErrorBaseDatos);
  EXPECT_THROW(Carga_Nemotecnicos_Mem(F(2024, 1, 1)), EErrorBaseDatos);
  double duration = 0;
  bool encontrado = false;
  EXPECT_THROW(Duration_Fijo_Mem("LH", duration, encontrado, F(2024, 1, 1)), EErrorBaseDatos);
  QString tipo;
  // The same table made the rate lookup return false above; this routine throws, and the earlier
  // failed attempt does not turn into a quiet "not found".
  EXPECT_THROW(Tipo_Instrumento_Mem("LH", tipo), EErrorBaseDatos);
}

}  // namespace
