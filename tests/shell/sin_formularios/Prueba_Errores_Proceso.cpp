// The error list of the batch runs: seven columns at the widest width a batch screen gives,
// the rows in their order, a refill that drops the rows of the run before.
#include <gtest/gtest.h>

#include <QList>
#include <deque>

#include "Errores_Proceso.h"

namespace {

// Loads lists of batch errors into an in-memory table and checks its columns, the cutting of long
// texts and a second fill over a table in use. Fila builds a row with fixed instrument data, so
// the tests vary just the error and the module, which it also joins as "module : error". The rows
// go through Llena_Errores_Proceso, from a QList or a std::deque, and are read back through the
// table's fields.
TError_Proceso Fila(const QString& sError, const QString& sModulo) {
  TError_Proceso e;
  e.Error = sError;
  e.Nemotecnico = QStringLiteral("BONO-A");
  e.Emisor = QStringLiteral("EMI");
  e.Instrumento = QStringLiteral("BONO");
  e.Serie = QStringLiteral("A");
  e.Modulo = sModulo;
  e.Modulo_Error = sModulo + QStringLiteral(" : ") + sError;
  return e;
}

TEST(ErroresProceso, SieteColumnasConElAnchoMayor) {
  TTablaMemoria T;
  // An empty list still has to define the columns.
  Llena_Errores_Proceso(T, QList<TError_Proceso>{});
  const std::pair<const char*, int> columnas[] = {{"Error", 250},       {"Nemotecnico", 30}, {"Emisor", 10},
                                                  {"Instrumento", 10},  {"Serie", 30},       {"Modulo", 60},
                                                  {"Modulo_Error", 250}};
  // Stops on another count, since the loop below reads the fields by position up to 6.
  ASSERT_EQ(T.FieldCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(T.Campo(i).Nombre, columnas[i].first);
    EXPECT_EQ(T.Campo(i).Tamano, columnas[i].second) << columnas[i].first;
  }
  EXPECT_TRUE(T.IsEmpty());
}

TEST(ErroresProceso, MensajeLargoSeCortaEnElAnchoDeLaColumna) {
  TTablaMemoria T;
  const QString largo(300, QLatin1Char('x'));
  // The module has 80 characters for a column of 60, and the joined text has 80 + 3 + 300 = 383
  // for one of 250.
  Llena_Errores_Proceso(T, std::deque<TError_Proceso>{Fila(largo, QString(80, QLatin1Char('m')))});
  EXPECT_EQ(T.FieldByName("Error").AsString(), largo.left(250));
  EXPECT_EQ(T.FieldByName("Modulo").AsString().size(), 60);
  EXPECT_EQ(T.FieldByName("Modulo_Error").AsString().size(), 250);
}

TEST(ErroresProceso, RellenarConservaOrdenYDejaElCursorEnLaPrimera) {
  TTablaMemoria T;
  Llena_Errores_Proceso(T, QList<TError_Proceso>{Fila("viejo", "Antes")});
  // Set between the two fills: a refill that rebuilt the columns would lose this label.
  T.Campo(T.Indice_Campo("Modulo_Error")).Etiqueta = QStringLiteral("Errores");
  Llena_Errores_Proceso(T, std::deque<TError_Proceso>{Fila("uno", "Foliación"), Fila("dos", "Valor de Cambio")});
  ASSERT_EQ(T.RecordCount(), 2);
  // The columns the screen had set up stay.
  EXPECT_EQ(T.FieldCount(), 7);
  EXPECT_EQ(T.Campo(T.Indice_Campo("Modulo_Error")).Etiqueta, "Errores");
  EXPECT_EQ(T.RecNo(), 1);
  EXPECT_EQ(T.FieldByName("Modulo_Error").AsString(), "Foliación : uno");
  T.Next();
  EXPECT_EQ(T.FieldByName("Error").AsString(), "dos");
  EXPECT_EQ(T.FieldByName("Nemotecnico").AsString(), "BONO-A");
  EXPECT_EQ(T.FieldByName("Serie").AsString(), "A");
}

}  // namespace
