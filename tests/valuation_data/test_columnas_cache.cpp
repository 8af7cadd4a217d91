// The loaders of the in-memory tables against tables that lack a column, as some sites' tables
// do: a column the table needs is a database error naming the column and the table (never a
// read outside the result) and leaves what the table held; a column that sites may lack loads
// as empty.
#include <functional>

#include "DM_Base_Datos.h"
#include "Descriptores.h"
#include "Memoria_Prueba.h"

namespace {

class ColumnasCache : public TPruebaMemoria {
 protected:
  void Quita_Columna(const char* tabla, const char* columna) {
    // Table and column names can't be bound as parameters, so they are written into the text.
    // SQLite refuses to drop a column that belongs to the primary key or to an index, which limits
    // the columns these tests can remove.
    Ejecuta(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(tabla), QLatin1String(columna)));
  }
  // The company flag is just a row of the implications table: company 001 implies FECHAVIG. It has
  // to be there before the exceptions are loaded, because the load decides by it whether to read
  // the validity column.
  void Con_Fecha_Vig() { Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('001', 'FECHAVIG')"); }
  // One row per table, so a successful load gives a height of 1. The exception row covers coupons
  // 2 to 3 from the version of 1/1/2020, the values the lookups below are built around.
  void Filas() {
    Ejecuta({QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, "
                            "TASA_VALOR_PAR, NRO_CUPONES) VALUES ('EMI', 'BR', 'BR', %1, 'TAB', 4)")
                 .arg(L(2020, 1, 1)),
             QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, "
                            "Cupon_Desde, Cupon_Hasta, COD_MONEDA_IND) VALUES ('EMI', 'BCU', 'A', %1, 2, 3, 'UF')")
                 .arg(L(2020, 1, 1)),
             QStringLiteral("INSERT INTO KX_FIN_DESAGIO (PAIS, INSTRUMENTO, EMISOR, SERIE, FECHA_DESDE, CODIGO_TASA, "
                            "VALOR_TASA, OPERADOR_LOGICO) VALUES ('CL', 'BCU', 'EMI', 'A', %1, 'TAB', 1, '>')")
                 .arg(L(2020, 1, 1))});
  }
};

TEST_F(ColumnasCache, UnaColumnaNecesariaAusenteEsErrorQueLaNombra) {
  // Fecha_Vig is needed only when the company flag is on, so its case sets fecha_vig; the other
  // three columns are needed with the flag off.
  const struct {
    const char *tabla, *columna;
    bool fecha_vig;  // the company flag that asks for the validity column
    std::function<void()> carga;
    std::function<bool()> cargada;
  } casos[] = {
      {"KX_FIN_DESCRIPTOR", "TIPO_PAGO", false, [] { Carga_Descriptores_Mem(TFecha::Desde(2024, 1, 1)); },
       [] { return Reg_Descriptores.CODIGO_INSTRUMENTO.Es_Arreglo(); }},
      {"KX_FIN_EXCP_VARCAM", "COD_MONEDA_IND", false, [] { Carga_Excepcion_Cambiaria_Mem(); },
       [] { return Reg_Excepcion_Cambiaria.Codigo_Emisor.Es_Arreglo(); }},
      {"KX_FIN_EXCP_VARCAM", "Fecha_Vig", true, [] { Carga_Excepcion_Cambiaria_Mem(); },
       [] { return Reg_Excepcion_Cambiaria.Codigo_Emisor.Es_Arreglo(); }},
      {"KX_FIN_DESAGIO", "OPERADOR_LOGICO", false, [] { Carga_Desagio_Mem(); },
       [] { return Reg_Desagio.PAIS.Es_Arreglo(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
    // A database of its own for each case.
    Descarga_Todas_Las_Tablas();
    QString error;
    // Two cases use KX_FIN_EXCP_VARCAM, so the file name joins table and column to keep them from
    // sharing a database that already lacks a column.
    const QString base = Carpeta() + QStringLiteral("/") + c.tabla + c.columna + QStringLiteral(".db");
    ASSERT_TRUE(Crea_Base_Prueba(base, {}, &error)) << error.toStdString();
    ASSERT_TRUE(dmBaseDatos->Abre_Local(base, &error)) << error.toStdString();
    Filas();
    if (c.fecha_vig) Con_Fecha_Vig();
    // The column goes last because the inserts in Filas name some of the columns removed here and
    // would fail without them.
    Quita_Columna(c.tabla, c.columna);
    try {
      c.carga();
      // Reached only when the load returns normally, which would mean the absent column went
      // unnoticed.
      ADD_FAILURE() << "sin error";
    } catch (const EErrorBaseDatos& e) {
      EXPECT_TRUE(e.Mensaje().contains(QLatin1String(c.columna))) << e.Mensaje().toStdString();
      EXPECT_TRUE(e.Mensaje().contains(QLatin1String(c.tabla))) << e.Mensaje().toStdString();
    }
    // The table was unloaded before the attempt, so it must still be unloaded: a failed load may
    // not leave some columns filled.
    EXPECT_FALSE(c.cargada());
  }
}

TEST_F(ColumnasCache, ElErrorDejaLoQueLaTablaTenia) {
  Filas();
  Carga_Desagio_Mem();
  ASSERT_EQ(Reg_Desagio.OPERADOR_LOGICO.Alto(), 1);
  Quita_Columna("KX_FIN_DESAGIO", "OPERADOR_LOGICO");
  // The second load fails on the dropped column. The rows and the index of the first load must
  // both survive it, so the checks below read a value and also search by series, country, issuer
  // and instrument.
  EXPECT_THROW(Carga_Desagio_Mem(), EErrorBaseDatos);
  ASSERT_EQ(Reg_Desagio.OPERADOR_LOGICO.Alto(), 1);
  EXPECT_EQ(Reg_Desagio.OPERADOR_LOGICO[0], ">");
  EXPECT_EQ(Reg_Desagio.Por_Serie_Pais_Emisor_Instrumento.Busca("A", "CL", "EMI", "BCU").size(), 1u);
}

TEST_F(ColumnasCache, LasColumnasQueUnSitioPuedeNoTenerSeCarganVacias) {
  Filas();
  for (const char* c : {"PRECIO_PREPAGO"}) Quita_Columna("KX_FIN_DESCRIPTOR", c);
  for (const char* c : {"Cupon_Desde", "Cupon_Hasta", "Fecha_Vig"}) Quita_Columna("KX_FIN_EXCP_VARCAM", c);
  Carga_Descriptores_Mem(F(2024, 1, 1));
  ASSERT_EQ(Reg_Descriptores.PRECIO_PREPAGO.Alto(), 1);
  // The absent column reads as 0, while NRO_CUPONES keeps its 4, which shows that the gap does not
  // shift the values of other columns.
  EXPECT_EQ(Reg_Descriptores.PRECIO_PREPAGO[0], 0);
  EXPECT_EQ(Reg_Descriptores.NRO_CUPONES[0], 4);
  // Without the company flag the validity column is not read: nothing is found by validity.
  Carga_Excepcion_Cambiaria_Mem();
  ASSERT_EQ(Reg_Excepcion_Cambiaria.Filas, 1);
  EXPECT_FALSE(Reg_Excepcion_Cambiaria.Fecha_Vig.Es_Arreglo());
  // The stored range 2 to 3 was lost with its columns and loads as 0. That is why the lookup below
  // finds the row with coupon 0.
  EXPECT_EQ(Reg_Excepcion_Cambiaria.Cupon_Desde[0], 0);
  TExcepcion_Cambiaria e;
  EXPECT_TRUE(Excepcion_Cambiaria_Mem("EMI", "BCU", "A", 0, e));
  EXPECT_EQ(e.COD_MONEDA_IND, "UF");
  // The date is exactly the one the row was stored with, so the miss comes from the unread
  // validity column and not from the date.
  EXPECT_FALSE(Excepcion_Cambiaria_Vigente_Mem("EMI", "BCU", "A", F(2020, 1, 1), 0, e));
}

TEST_F(ColumnasCache, ConLaFechaDeVigenciaSeBuscaPorVersion) {
  Filas();
  Con_Fecha_Vig();
  Carga_Excepcion_Cambiaria_Mem();
  ASSERT_TRUE(Reg_Excepcion_Cambiaria.Fecha_Vig.Es_Arreglo());
  TExcepcion_Cambiaria e;
  // Coupon 2 lies in the range 2 to 3 and the date equals the stored validity. One year later the
  // same coupon is not found: the cache lookup wants the version's own date, not a later date on
  // which it would still apply.
  EXPECT_TRUE(Excepcion_Cambiaria_Vigente_Mem("EMI", "BCU", "A", F(2020, 1, 1), 2, e));
  EXPECT_FALSE(Excepcion_Cambiaria_Vigente_Mem("EMI", "BCU", "A", F(2021, 1, 1), 2, e));
}

}  // namespace
