/*
 * Checks whether a write date falls in a period already closed, for a process, company, portfolio
 * and accounting type. Each case loads its own close rows into the test database and then asks one
 * of two functions. Existe_Cierre tries the process itself and then those that block it, and hands
 * back the close date and a text for the message. Existe_Cierre_Procesos gives only a yes or no,
 * under stricter matching. In both, a database error counts as closed.
 */
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Cierres.h"
#include "DM_Global_Var.h"

namespace {

// A close row: process, date "yyyy-MM-dd", state, portfolio and type (NULL when "<null>").
struct Cierre {
  QString proceso;
  QString fecha;
  // The case tables fill these fields by position and leave the tail to the defaults, so
  // {"CONTAB", "2024-03-31"} is a current close of company 001 for no particular portfolio or
  // type. Reordering the fields would silently change the cases.
  QString estado = "VIGENTE";
  QString cartera = "<null>";
  QString tipo = "<null>";
  QString empresa = "001";
};

struct Caso {
  const char* nombre;
  QList<Cierre> cierres;
  QString proceso;
  QString cartera;
  QString tipo;
  QString fecha;  // write date
  bool paramnbloc;
  bool cerrado;
  // Existe_Cierre overwrites the date it is given, so this is the close date when the write is
  // blocked and the write date itself when it is not.
  QString fecha_cierre;  // expected date afterwards ("dd/MM/yyyy")
  QString sufijo;
};

class PruebaCierres : public TPruebaBaseDatos {
 protected:
  void Carga(const QList<Cierre>& cierres, bool paramnbloc) {
    // Both tables are emptied, so a case sees only its own closes and does not inherit the
    // PARAMNBLOC switch from the one before.
    Ejecuta({"DELETE FROM KX_CON_CIERRE", "DELETE FROM KX_SYS_TRAN_IMPLIC"});
    if (paramnbloc) Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'PARAMNBLOC')");
    // NULL has to go in without quotes. A blank portfolio " " stays a real text, which lets the
    // cases tell it apart from NULL.
    auto texto = [](const QString& v) { return v == "<null>" ? QString("NULL") : "'" + v + "'"; };
    for (const Cierre& c : cierres)
      Ejecuta(
          "INSERT INTO KX_CON_CIERRE (Empresa, Cartera, Proceso, Tipo_Contabilidad, Fecha_Cierre, Estado) VALUES ('" +
          c.empresa + "', " + texto(c.cartera) + ", '" + c.proceso + "', " + texto(c.tipo) + ", '" + c.fecha +
          " 00:00:00.000', '" + c.estado + "')");
  }
  static TFecha F(const QString& iso) { return TFecha::Desde(QDate::fromString(iso, "yyyy-MM-dd")); }
};

// The cases pin down the chain: TESORE is also blocked by CONTAB, OPERAC by CIERVAL, and PARAME by
// OPERAC, CIERVAL and CONTAB, but CONTAB is not blocked by TESORE. The process's own close wins
// over one further along, even if that one is later: 31/03 is returned although CONTAB closed on
// 31/05.
TEST_F(PruebaCierres, CadenaDeCierres) {
  // clang-format off
  const QList<Caso> casos{
      {"contable bloquea tesoreria", {{"CONTAB", "2024-03-31"}}, "TESORE", "", "", "2024-03-15", false, true,
       "31/03/2024", " con Cierre Contable "},
      {"nulo no bloquea", {{"CONTAB", "2024-03-31", "NULO"}}, "TESORE", "", "", "2024-03-15", false, false,
       "15/03/2024", " con Cierre Contable "},
      {"cierre anterior a la fecha", {{"TESORE", "2024-03-14"}}, "TESORE", "", "", "2024-03-15", false, false,
       "15/03/2024", " con Cierre Contable "},
      {"cierre el mismo dia", {{"TESORE", "2024-03-15"}}, "TESORE", "", "", "2024-03-15", false, true, "15/03/2024",
       " con Cierre de Tesoreria "},
      {"el mas reciente del proceso", {{"TESORE", "2024-03-31"}, {"TESORE", "2024-04-30"}}, "TESORE", "", "",
       "2024-03-15", false, true, "30/04/2024", " con Cierre de Tesoreria "},
      {"el propio proceso antes que la cadena", {{"TESORE", "2024-03-31"}, {"CONTAB", "2024-05-31"}}, "TESORE", "", "",
       "2024-03-15", false, true, "31/03/2024", " con Cierre de Tesoreria "},
      {"tesoreria no bloquea contabilidad", {{"TESORE", "2024-03-31"}}, "CONTAB", "", "", "2024-03-15", false, false,
       "15/03/2024", " con Cierre Contable "},
      {"valorizacion pedida", {{"CIERVAL", "2024-03-31"}}, "CIERVAL", "", "", "2024-03-15", false, true,
       "31/03/2024", " con Cierre de Valorización "},
      {"valorizacion por la cadena", {{"CIERVAL", "2024-03-31"}}, "OPERAC", "", "", "2024-03-15", false, true,
       "31/03/2024", " con Cierre Valorización "},
      {"parametros pedidos", {{"PARAME", "2024-03-31"}}, "PARAME", "", "", "2024-03-15", false, true, "31/03/2024",
       " con Cierre de Parametros "},
      {"operacional bloquea parametros", {{"OPERAC", "2024-03-31"}}, "PARAME", "", "", "2024-03-15", false, true,
       "31/03/2024", " con Cierre Operacional "},
      {"PARAMNBLOC saca el operacional", {{"OPERAC", "2024-03-31"}}, "PARAME", "", "", "2024-03-15", true, false,
       "15/03/2024", " con Cierre Contable "},
      {"PARAMNBLOC deja la valorizacion", {{"OPERAC", "2024-04-30"}, {"CIERVAL", "2024-03-31"}}, "PARAME", "", "",
       "2024-03-15", true, true, "31/03/2024", " con Cierre Valorización "},
      {"PARAMNBLOC solo desde parametros", {{"OPERAC", "2024-03-31"}}, "OPERAC", "", "", "2024-03-15", true, true,
       "31/03/2024", " con Cierre Operacional "},
      {"contabilidad al final de la cadena", {{"CONTAB", "2024-03-31"}}, "PARAME", "", "", "2024-03-15", false, true,
       "31/03/2024", " con Cierre Contable "},
      {"otro proceso solo se prueba a si mismo", {{"CONTAB", "2024-03-31"}}, "XYZ", "", "", "2024-03-15", false, false,
       "15/03/2024", " con Cierre Proceso "},
      {"otro proceso cerrado", {{"XYZ", "2024-03-31"}}, "XYZ", "", "", "2024-03-15", false, true, "31/03/2024",
       " con Cierre Proceso "},
      {"otra empresa", {{"TESORE", "2024-03-31", "VIGENTE", "<null>", "<null>", "002"}}, "TESORE", "", "",
       "2024-03-15", false, false, "15/03/2024", " con Cierre Contable "},
  };
  // clang-format on
  for (const Caso& c : casos) {
    Carga(c.cierres, c.paramnbloc);
    // The date goes in as the write date and comes back changed, so it needs a fresh variable for
    // each case.
    TFecha fecha = F(c.fecha);
    QString sufijo;
    EXPECT_EQ(Existe_Cierre(c.proceso, "001", c.cartera, c.tipo, fecha, sufijo), c.cerrado) << c.nombre;
    // A write on 15/03 against closes on 31/03 and 30/04 of the same process returns the later
    // one, 30/04/2024. A close on 14/03 does not block and leaves 15/03/2024.
    EXPECT_EQ(fecha.Texto(), c.fecha_cierre) << c.nombre;
    // The text is set even when nothing is closed: it then reads " con Cierre Contable ", or " con
    // Cierre Proceso " for a process outside the chain. Callers must go by the returned value, not
    // by this text.
    EXPECT_EQ(sufijo, c.sufijo) << c.nombre;
  }
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// A given portfolio is looked up first, and if it has no close, the rows with a NULL or blank
// portfolio are tried. When a type is given as well, that second try still demands the same type,
// so a company close without a type does not block. With no portfolio given, a close of any
// portfolio blocks.
TEST_F(PruebaCierres, CarteraYTipoContableConSusSegundosIntentos) {
  // clang-format off
  const QList<Caso> casos{
      {"cartera dada, cierre de la empresa", {{"TESORE", "2024-03-31"}}, "TESORE", "P", "", "2024-03-15", false, true,
       "31/03/2024", " con Cierre de Tesoreria "},
      {"cartera dada, cierre con cartera en blanco", {{"TESORE", "2024-03-31", "VIGENTE", " "}}, "TESORE", "P", "",
       "2024-03-15", false, true, "31/03/2024", " con Cierre de Tesoreria "},
      {"cartera dada, cierre de otra cartera", {{"TESORE", "2024-03-31", "VIGENTE", "Q"}}, "TESORE", "P", "",
       "2024-03-15", false, false, "15/03/2024", " con Cierre Contable "},
      {"sin cartera, cierre de una cartera", {{"TESORE", "2024-03-31", "VIGENTE", "Q"}}, "TESORE", " ", "",
       "2024-03-15", false, true, "31/03/2024", " con Cierre de Tesoreria "},
      {"cartera propia antes que la de la empresa",
       {{"TESORE", "2024-04-30"}, {"TESORE", "2024-03-31", "VIGENTE", "P"}}, "TESORE", "P", "", "2024-03-15", false,
       true, "31/03/2024", " con Cierre de Tesoreria "},
      {"cartera y tipo, cierre de la empresa de ese tipo", {{"TESORE", "2024-03-31", "VIGENTE", "<null>", "T"}},
       "TESORE", "P", "T", "2024-03-15", false, true, "31/03/2024", " con Cierre de Tesoreria "},
      {"cartera y tipo, cierre de la empresa de otro tipo", {{"TESORE", "2024-03-31", "VIGENTE", "<null>", "U"}},
       "TESORE", "P", "T", "2024-03-15", false, false, "15/03/2024", " con Cierre Contable "},
      {"cartera y tipo, cierre de la empresa de todo tipo", {{"TESORE", "2024-03-31"}}, "TESORE", "P", "T",
       "2024-03-15", false, false, "15/03/2024", " con Cierre Contable "},
      {"cartera y tipo exactos", {{"TESORE", "2024-03-31", "VIGENTE", "P", "T"}}, "TESORE", "P", "T", "2024-03-15",
       false, true, "31/03/2024", " con Cierre de Tesoreria "},
      {"tipo dado, cierre de todo tipo de una cartera", {{"TESORE", "2024-03-31", "VIGENTE", "Q"}}, "TESORE", "", "T",
       "2024-03-15", false, true, "31/03/2024", " con Cierre de Tesoreria "},
      {"tipo dado, cierre de otro tipo", {{"TESORE", "2024-03-31", "VIGENTE", "<null>", "U"}}, "TESORE", "", "T",
       "2024-03-15", false, false, "15/03/2024", " con Cierre Contable "},
      {"segundo intento tambien en la cadena", {{"CONTAB", "2024-03-31"}}, "TESORE", "P", "", "2024-03-15", false,
       true, "31/03/2024", " con Cierre Contable "},
  };
  // clang-format on
  for (const Caso& c : casos) {
    Carga(c.cierres, c.paramnbloc);
    TFecha fecha = F(c.fecha);
    QString sufijo;
    // The company is fixed at 001 here as in the test above, so only portfolio and type decide
    // these results.
    EXPECT_EQ(Existe_Cierre(c.proceso, "001", c.cartera, c.tipo, fecha, sufijo), c.cerrado) << c.nombre;
    EXPECT_EQ(fecha.Texto(), c.fecha_cierre) << c.nombre;
    EXPECT_EQ(sufijo, c.sufijo) << c.nombre;
  }
}

TEST_F(PruebaCierres, FechaConHoraSeBloqueaElDiaDelCierre) {
  Carga({{"TESORE", "2024-03-15"}}, false);
  // 0.75 of a day is 18:00. The close is stored at 00:00 of the same day, so comparing with the
  // time included would let this write through.
  TFecha fecha = F("2024-03-15").Suma_Dias(0.75);
  QString sufijo;
  EXPECT_TRUE(Existe_Cierre("TESORE", "001", "", "", fecha, sufijo));
}

// Failing closed is the rule here: if the closes cannot be read, the write is refused and the user
// sees the database error.
TEST_F(PruebaCierres, ErrorDeBaseDeDatosCuentaComoCerrado) {
  // Unreadable close table: shown, and the write refused.
  Ejecuta("ALTER TABLE KX_CON_CIERRE RENAME TO KX_CON_CIERRE_X");
  TFecha fecha = F("2024-03-15");
  QString sufijo;
  EXPECT_TRUE(Existe_Cierre("TESORE", "001", "", "", fecha, sufijo));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
  // No close date was found, so the write date has to come back untouched.
  EXPECT_EQ(fecha.Texto(), "15/03/2024");
  EXPECT_TRUE(Existe_Cierre_Procesos("TESORE", "001", "", "", fecha));
  // The messages are not cleared in this test, so the counts run on: one for each failed call.
  EXPECT_EQ(dialogos->mensajes.size(), 2);

  // An error further down the chain (the company switch) fails closed too.
  Ejecuta({"ALTER TABLE KX_CON_CIERRE_X RENAME TO KX_CON_CIERRE", "DROP TABLE KX_SYS_TRAN_IMPLIC"});
  // PARAME is used because the cases above show that the company switch matters only for that
  // process. The close table is readable again by now, so the error can only come from the dropped
  // switch table.
  EXPECT_TRUE(Existe_Cierre("PARAME", "001", "", "", fecha, sufijo));
  EXPECT_EQ(dialogos->mensajes.size(), 3);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

// The list version differs from Existe_Cierre on purpose-built inputs: a company close does not
// block portfolio P, PARAMNBLOC does not take OPERAC out, and a process outside the chain is never
// closed, even by its own row.
TEST_F(PruebaCierres, CierreDeProcesosPorLista) {
  struct CasoLista {
    const char* nombre;
    QList<Cierre> cierres;
    QString proceso;
    QString cartera;
    bool paramnbloc;
    bool cerrado;
  };
  // clang-format off
  const QList<CasoLista> casos{
      {"parametros ve toda la cadena", {{"CONTAB", "2024-03-31"}}, "PARAME", "", false, true},
      {"tesoreria ve contabilidad", {{"CONTAB", "2024-03-31"}}, "TESORE", "", false, true},
      {"tesoreria no ve valorizacion", {{"CIERVAL", "2024-03-31"}}, "TESORE", "", false, false},
      {"contabilidad sola", {{"TESORE", "2024-03-31"}}, "CONTAB", "", false, false},
      {"nulo", {{"TESORE", "2024-03-31", "NULO"}}, "TESORE", "", false, false},
      {"anterior a la fecha", {{"TESORE", "2024-03-14"}}, "TESORE", "", false, false},
      {"sin segundo intento por la empresa", {{"TESORE", "2024-03-31"}}, "TESORE", "P", false, false},
      {"cartera exacta", {{"TESORE", "2024-03-31", "VIGENTE", "P"}}, "TESORE", "P", false, true},
      {"ignora PARAMNBLOC", {{"OPERAC", "2024-03-31"}}, "PARAME", "", true, true},
      {"otro proceso", {{"XYZ", "2024-03-31"}}, "XYZ", "", false, false},
  };
  // clang-format on
  for (const CasoLista& c : casos) {
    Carga(c.cierres, c.paramnbloc);
    // The date is passed as a temporary: this function gives no close date back.
    EXPECT_EQ(Existe_Cierre_Procesos(c.proceso, "001", c.cartera, "", F("2024-03-15")), c.cerrado) << c.nombre;
  }
  // None of these cases, blocked or not, may show a message; telling the user is left to the
  // caller.
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace
