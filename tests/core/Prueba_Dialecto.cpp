#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "Consulta.h"
#include "Dialecto_SQL.h"

TEST(Dialecto, FormasPorTipoDeDriver) {
  EXPECT_EQ(Dialecto("MSSQL").Concatena({"a", "b"}), "a + b");
  EXPECT_EQ(Dialecto("ORACLE").Concatena({"a", "b"}), "a || b");
  EXPECT_EQ(Dialecto("ora").Tipo(), "ORACLE");
  EXPECT_EQ(Dialecto("LOCAL").Concatena({"a", "b", "c"}), "a || b || c");
  EXPECT_EQ(Dialecto("MSSQL").Previo_Fechas_Texto(), "SET DATEFORMAT dmy");
  EXPECT_EQ(Dialecto("LOCAL").Previo_Fechas_Texto(), "");
  EXPECT_EQ(Dialecto("MSSQL").Primeras_Filas("SELECT a FROM t", 1), "SELECT TOP 1 a FROM t");
  EXPECT_EQ(Dialecto("ORACLE").Trunca_Fecha("f"), "TRUNC(f)");
  EXPECT_EQ(Dialecto("OTRO").Tipo(), "MSSQL");
}

class PruebaDialectoLocal : public TPruebaBaseDatos {};

TEST_F(PruebaDialectoLocal, LasFormasLocalesCorrenEnSQLite) {
  const TDialectoSQL& d = Dialecto("LOCAL");
  TQuery q;
  q.SQL.Add("SELECT " + d.Trunca_Fecha(":F") + " AS T, " + d.Suma_Dias(":F", "3") + " AS S, " +
            d.Concatena({"'x'", "'y'"}) + " AS C, " + d.Subcadena("'abcdef'", "2", "3") + " AS SUB");
  q.ParamByName("F").AsDateTime(TFecha::Desde(QDateTime(QDate(2026, 12, 30), QTime(15, 45))));
  q.Open();
  EXPECT_EQ(q.FieldByName("T").AsString(), "2026-12-30 00:00:00.000");
  EXPECT_EQ(q.FieldByName("S").AsDateTime().Texto_Fecha_Hora(), "02/01/2027 15:45:00");
  EXPECT_EQ(q.FieldByName("C").AsString(), "xy");
  EXPECT_EQ(q.FieldByName("SUB").AsString(), "bcd");
  q.SQL.Clear();
  q.SQL.Add(d.Primeras_Filas("SELECT Comando FROM KX_SYS_COMANDOS ORDER BY Driver", 1));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 1);
}
