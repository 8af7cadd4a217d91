// The batch statement's readers of texts and dates on the engine's own statement: each row's
// value as the value rules read the driver's, also where a column repeats or changes its type.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Sentencia_Lote.h"
#include "Valores.h"

namespace {

class SentenciaLote : public TPruebaBaseDatos {};

TEST_F(SentenciaLote, TextosYFechasComoLasReglasDeValoresFilaAFila) {
  TSentencia_Lote q;
  q.Texto(QStringLiteral(
      "SELECT v, v FROM (SELECT 1 AS o, 'A' AS v UNION ALL SELECT 2, 'A' UNION ALL SELECT 3, 'B'"
      " UNION ALL SELECT 4, NULL UNION ALL SELECT 5, 'B' UNION ALL SELECT 6, 7 UNION ALL SELECT 7, 2.5"
      " UNION ALL SELECT 8, '2025-03-15 00:00:00.000' UNION ALL SELECT 9, '2025-03-15 00:00:00.000'"
      " UNION ALL SELECT 10, '2025-03-16 00:00:00.000' UNION ALL SELECT 11, '' UNION ALL SELECT 12, 'Ñandú')"
      " ORDER BY o"));
  q.Directa(true);
  q.Abre();
  QStringList textos, esperados;
  QList<TFecha> fechas, fechas_esperadas;
  while (q.Siguiente()) {
    // Column 0 through the shared readers, column 1 through the driver's value.
    textos << q.Texto(0) + QStringLiteral("|") + (q.Texto(0).isNull() ? "nulo" : "");
    esperados << Valor_Texto(q.Valor(1)) + QStringLiteral("|") + (Valor_Texto(q.Valor(1)).isNull() ? "nulo" : "");
    fechas << q.Fecha(0);
    fechas_esperadas << Valor_Fecha(q.Valor(1));
  }
  ASSERT_EQ(textos.size(), 12);
  EXPECT_EQ(textos, esperados);
  EXPECT_EQ(fechas, fechas_esperadas);
  EXPECT_EQ(textos[3], "|nulo");
  EXPECT_EQ(textos[5], "7|");
  EXPECT_EQ(textos[11], "Ñandú|");
  EXPECT_EQ(fechas[7], TFecha::Desde(2025, 3, 15));
  EXPECT_EQ(fechas[9], TFecha::Desde(2025, 3, 16));

  // A second run of the statement reads its own rows, not the last ones of the first.
  q.Abre();
  ASSERT_TRUE(q.Siguiente());
  EXPECT_EQ(q.Texto(0), "A");
  q.Libera();
}

// A selection's temporary store lasts only as long as it, and the file is never mapped: after it the connection
// reads and sorts as before, also when the selection ends with an error.
TEST_F(SentenciaLote, LaLecturaEnMemoriaDejaLaConexionComoEstaba) {
  auto valor = [](const char* pragma) {
    TSentencia_Lote q;
    q.Texto(QLatin1String(pragma));
    q.Directa(true);
    q.Abre();
    const QString v = q.Siguiente() ? q.Texto(0) : QStringLiteral("sin fila");
    q.Libera();
    return v;
  };
  const QString mapa = valor("PRAGMA mmap_size"), temporal = valor("PRAGMA temp_store");
  ASSERT_NE(temporal, "2");
  try {
    const TLectura_En_Memoria lectura;
    EXPECT_EQ(valor("PRAGMA mmap_size"), mapa);
    EXPECT_EQ(valor("PRAGMA temp_store"), "2");
    // A UNION's temporary b-tree in memory reads as it would from a file.
    TSentencia_Lote q;
    q.Texto(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS v UNION SELECT 1 UNION SELECT 2)"));
    q.Directa(true);
    q.Abre();
    ASSERT_TRUE(q.Siguiente());
    EXPECT_EQ(q.Texto(0), "2");
    q.Libera();
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(valor("PRAGMA mmap_size"), mapa);
  EXPECT_EQ(valor("PRAGMA temp_store"), temporal);
}

// Valor_Consulta, Texto_Consulta and Numero_Consulta give, row by row, what a TQuery's result
// holds and what its readers make of it (v.isNull() ? QString() : v.toString(), v.toDouble()),
// on the engine's statement and through the TQuery alike.
TEST_F(SentenciaLote, ValoresComoLosDeUnaConsultaFilaAFila) {
  const QString sql = QStringLiteral(
      "SELECT v FROM (SELECT 1 AS o, 'A' AS v UNION ALL SELECT 2, 'A' UNION ALL SELECT 3, NULL"
      " UNION ALL SELECT 4, 'A' UNION ALL SELECT 5, 7 UNION ALL SELECT 6, 2.5 UNION ALL SELECT 7, '12.5'"
      " UNION ALL SELECT 8, '' UNION ALL SELECT 9, 'Ñandú' UNION ALL SELECT 10, x'4142'"
      " UNION ALL SELECT 11, 1e300 UNION ALL SELECT 12, -3) ORDER BY o");
  TQuery c;
  c.SQL.Add(sql);
  c.Open();
  const int n = c.RecordCount();
  ASSERT_EQ(n, 12);
  for (bool bDirecta : {true, false}) {
    SCOPED_TRACE(bDirecta ? "directa" : "por TQuery");
    TSentencia_Lote q;
    q.Texto(sql);
    q.Directa(bDirecta);
    int i = 0;
    for (q.Abre(); q.Siguiente(); ++i) {
      ASSERT_LT(i, n);
      SCOPED_TRACE(i);
      const QVariant& esperado = c.Valor(i, 0);
      const QVariant v = q.Valor_Consulta(0);
      EXPECT_EQ(v.isNull(), esperado.isNull());
      EXPECT_EQ(v.typeId(), esperado.typeId());
      EXPECT_EQ(v, esperado);
      const QString t = q.Texto_Consulta(0);
      const QString t_esperado = esperado.isNull() ? QString() : esperado.toString();
      EXPECT_EQ(t, t_esperado);
      EXPECT_EQ(t.isNull(), t_esperado.isNull());
      EXPECT_EQ(q.Numero_Consulta(0), esperado.toDouble());
    }
    EXPECT_EQ(i, n);
    q.Libera();
  }
}

// The mark of the database stays while the connection only reads, and moves after a row written
// through it, a commit of another connection, or a change of the schema.
TEST_F(SentenciaLote, LaMarcaDeLaBaseCambiaConCadaEscritura) {
  Ejecuta("CREATE TABLE marca_prueba (v INTEGER)");
  const QByteArray inicial = Marca_Cambios_Base();
  ASSERT_FALSE(inicial.isEmpty());
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM marca_prueba"), "0");
  EXPECT_EQ(Marca_Cambios_Base(), inicial);
  {
    const QString nombre = QStringLiteral("otra_conexion_marca");
    {
      QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
      otra.setDatabaseName(Archivo_BD());
      ASSERT_TRUE(otra.open());
      QSqlQuery q(otra);
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO marca_prueba VALUES (1)")));
      otra.close();
    }
    QSqlDatabase::removeDatabase(nombre);
  }
  const QByteArray ajena = Marca_Cambios_Base();
  EXPECT_NE(ajena, inicial);
  Ejecuta("INSERT INTO marca_prueba VALUES (2)");
  const QByteArray propia = Marca_Cambios_Base();
  EXPECT_NE(propia, ajena);
  Ejecuta("CREATE INDEX ix_marca_prueba ON marca_prueba (v)");
  EXPECT_NE(Marca_Cambios_Base(), propia);
}

}  // namespace
