/*
 * Checks that a value keeps its kind and its meaning on the way from SQL through a query into
 * memory tables. The fixture builds table V afresh; the database tests query it, fill memory
 * tables from the open query and compare what each side reads. The last test needs no database and
 * calls the conversion functions directly.
 */
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Tabla_Memoria.h"
#include "Valores.h"

namespace {

class PruebaValores : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // V has no declared type: each row keeps the kind it was written with.
    Ejecuta({"CREATE TABLE V (N INTEGER, Codigo VARCHAR(10) COLLATE RTRIM, V)",
             "INSERT INTO V VALUES (1, '001', '001')", "INSERT INTO V VALUES (2, '12.50', '0012.5')",
             "INSERT INTO V VALUES (3, '-0', '1e3')"});
  }
};

// The texts are ones a numeric reading would spoil: '001' would come back as 1, '12.50' as 12.5,
// '-0' as 0 and '1e3' as 1000.
TEST_F(PruebaValores, UnTextoSigueSiendoTextoEnCadaDialecto) {
  for (const char* driver : {"LOCAL", "MSSQL", "ORACLE"}) {
    SCOPED_TRACE(driver);
    // Set before the rules are rebuilt for it. The rows stay the same, so the three passes share
    // one expected list.
    sDriver = driver;
    // The mapping rules of the driver kind, Oracle's wide strings as doubles among them.
    Reglas_Tipos_Datos();
    TQuery q;
    q.SQL.Add("SELECT Codigo, V, '007' AS Literal FROM V ORDER BY N");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    QStringList leidos;
    for (; !q.Eof(); q.Next()) {
      // Checks the kind on the value itself, since AsString gives text whatever the field holds.
      EXPECT_EQ(q.FieldByName("Codigo").Value().typeId(), QMetaType::QString);
      leidos << q.FieldByName("Codigo").AsString() + "|" + q.FieldByName("V").AsString() + "|" +
                    q.FieldByName("Literal").AsString();
    }
    EXPECT_EQ(leidos, (QStringList{"001|001|007", "12.50|0012.5|007", "-0|1e3|007"}));

    // The memory table, its fields taken from the result or defined as text, keeps them too.
    TTablaMemoria tomada;
    // The loop above left q past its last row, yet First() below must find '001': the fill has to
    // cover the result from its start.
    tomada.Llena_Desde(q);
    TTablaMemoria definida;
    definida.Agrega_Campo("Codigo", TTipoCampo::Texto, 10);
    definida.Agrega_Campo("V", TTipoCampo::Texto);
    definida.Llena_Desde(q);
    ASSERT_EQ(tomada.Campo(0).Tipo, TTipoCampo::Texto);
    for (TTablaMemoria* t : {&tomada, &definida}) {
      t->First();
      EXPECT_EQ(t->FieldByName("Codigo").AsString(), "001");
      EXPECT_EQ(t->FieldByName("V").AsString(), "001");
      t->Next();
      EXPECT_EQ(t->FieldByName("Codigo").AsString(), "12.50");
      // The stored text '0012.5' becomes 12.5 only when read as a number.
      EXPECT_DOUBLE_EQ(t->FieldByName("V").AsFloat(), 12.5);
    }
  }
}

TEST_F(PruebaValores, AsBooleanIgualEnConsultaYTablaDeMemoria) {
  struct Caso {
    const char* literal;  // as SQL writes it
    bool verdad;
  };
  // A text is true as S, SI, T or TRUE, whatever its case or outer blanks, or as a nonzero number.
  // '0.5' is true, so nothing is cut to an integer first; 'X', blanks and NULL are false.
  const Caso casos[] = {{"'S'", true},    {"'s'", true},    {"' Si '", true}, {"'SI'", true}, {"'T'", true},
                        {"'TRUE'", true}, {"'true'", true}, {"'1'", true},    {"'2'", true},  {"'0.5'", true},
                        {"'-1'", true},   {"'N'", false},   {"'NO'", false},  {"'F'", false}, {"'FALSE'", false},
                        {"'0'", false},   {"'0.0'", false}, {"''", false},    {"' '", false}, {"'X'", false},
                        {"1", true},      {"0", false},     {"2", true},      {"-3", true},   {"0.5", true},
                        {"0.0", false},   {"NULL", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.literal);
    Ejecuta("DELETE FROM V");
    // The literal goes in with its own quotes, so '1' is stored as text and 1 as a number.
    Ejecuta(QString("INSERT INTO V (N, V) VALUES (1, %1)").arg(c.literal));
    TQuery q;
    q.SQL.Add("SELECT V FROM V");
    q.Open();
    EXPECT_EQ(q.FieldByName("V").AsBoolean(), c.verdad);

    TTablaMemoria tomada;
    tomada.Llena_Desde(q);
    TTablaMemoria logica;
    logica.Agrega_Campo("V", TTipoCampo::Booleano);
    logica.Llena_Desde(q);
    TTablaMemoria texto;
    texto.Agrega_Campo("V", TTipoCampo::Texto);
    texto.Llena_Desde(q);
    for (TTablaMemoria* t : {&tomada, &logica, &texto}) {
      t->First();
      EXPECT_EQ(t->FieldByName("V").AsBoolean(), c.verdad);
    }
    // A value set by hand into a logical field reads the same way.
    logica.Append();
    logica.FieldByName("V").Value(q.FieldByName("V").Value());
    EXPECT_EQ(logica.FieldByName("V").AsBoolean(), c.verdad);
  }
}

TEST(Valores, ReglasDeLectura) {
  EXPECT_EQ(Valor_Texto(QVariant(12.5)), "12.5");
  EXPECT_EQ(Valor_Texto(QVariant("007")), "007");
  EXPECT_EQ(Valor_Texto(QVariant(true)), "True");
  // The sum is 0.30000000000000004 as a double; the text must drop that tail.
  EXPECT_EQ(Valor_Texto(QVariant(0.1 + 0.2)), "0.3");
  EXPECT_EQ(Valor_Numero(QVariant(" 12.5 ")), 12.5);
  EXPECT_EQ(Valor_Numero(QVariant("abc")), 0);
  // Cuts toward zero; rounding down would give -3.
  EXPECT_EQ(Valor_Entero(QVariant(-2.7)), -2);
  // Leading zeros don't make it octal, which would give 34.
  EXPECT_EQ(Valor_Entero(QVariant("0042")), 42);
  EXPECT_EQ(Valor_Fecha(QVariant("2026-02-28 10:00:00.000")).Texto_Fecha_Hora(), "28/02/2026 10:00:00");
  EXPECT_EQ(Valor_Fecha(QVariant("28/02/2026")), TFecha::Desde(2026, 2, 28));
  // Starts true, so the false below must come from the call.
  bool ok = true;
  EXPECT_TRUE(Valor_Fecha(QVariant("2026-02-30"), &ok).Es_Nula());
  EXPECT_FALSE(ok);
  Valor_Fecha(QVariant(), &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Es_Texto_Fecha_Almacen("2026-01-05T10:30:00"));
  // The shape is right but month 13 doesn't exist, so the calendar counts too.
  EXPECT_FALSE(Es_Texto_Fecha_Almacen("2026-13-05"));
  EXPECT_FALSE(Es_Texto_Fecha_Almacen("001"));
}

}  // namespace
