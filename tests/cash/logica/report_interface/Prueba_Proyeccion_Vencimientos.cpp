// The projection of a treasury report run: the coupons of a series inside the window (one on
// the window's last day is staged, one on the transfer date is not), a non-series item valued
// at its maturity, a holding sold out with the sale unpaid, a zero conversion base, two
// descriptor versions, rows left by an aborted run, and the work tables emptied afterwards.
#include <gtest/gtest.h>

#include "Interfaz_Prueba.h"
#include "Tablas_Reallocation.h"
#include "Vencimientos_Proyeccion.h"

namespace {

class PruebaProyeccion : public TPruebaInterfaz {
 protected:
  void SetUp() override {
    TPruebaInterfaz::SetUp();
    if (HasFatalFailure()) return;
    // The demo bullet of 5 %: coupons of 2.5 on 15/07/2024, 15/01/2025, 15/07/2025, 15/01/2026.
    Tenencia(300, "BTP0500126", "S", "TGR", "BTP", "0500126", 1e6);
  }
  // Rows staged by the projection (dated after the transfer date).
  QStringList Proyectadas(TFecha dia) {
    return Filas(
        "SELECT Transaccion || '|' || Folio_Interno || '|' || Item_OMD || '|' || ID || '|' || substr(Fecha, "
        "1, 10) || '|' || Moneda || '|' || Monto_UM AS x FROM KX_REPORTE_TESORERIA WHERE Fecha > '" +
        dia.Texto_Almacen() + "' ORDER BY Fecha, Folio_Interno");
  }
  int Filas_Clave() {
    int n = 0;
    for (const char* t : kTablas_Reallocation)
      n += Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Pid = %2").arg(t).arg(iClave_Ejecucion)).toInt();
    for (const char* t : kTablas_Vencimientos)
      n += Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Pid = %2").arg(t).arg(iClave_Ejecucion)).toInt();
    return n;
  }
};

TEST_F(PruebaProyeccion, VentanaDeLaProyeccion) {
  // A deposit-like single flow of BONO maturing on 20/01/2025: 100 grown at 5 % simple over
  // 360 from its issue on 15/01/2024.
  Tenencia(301, "BONO-A", "U", "001", "BONO", "A", 1e6, "2025-01-20");
  struct TCaso {
    const char* nombre;
    TFecha dia;
    int dias;
    QStringList esperado;
  };
  const TCaso casos[] = {
      {"el cupón del último día entra", TFecha::Desde(2025, 1, 14), 1, {"CPA|300|1|RF LOCAL|2025-01-15|CLP|25000.0"}},
      {"el cupón del día del traspaso no", TFecha::Desde(2025, 1, 15), 4, {}},
      {"un vencimiento fuera de la ventana no", TFecha::Desde(2025, 1, 16), 3, {}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta("DELETE FROM KX_REPORTE_TESORERIA");
    EXPECT_EQ(Corre(Parametros(c.dia, true, c.dias)), TResultado_Interfaz::Exitoso)
        << interfaz.Errores().join("\n").toStdString();
    EXPECT_EQ(Proyectadas(c.dia), c.esperado);
    EXPECT_EQ(Filas_Clave(), 0);
  }
  // The single flow inside the window: one row at its maturity with its par value then.
  Ejecuta("DELETE FROM KX_REPORTE_TESORERIA");
  ASSERT_EQ(Corre(Parametros(TFecha::Desde(2025, 1, 16), true, 4)), TResultado_Interfaz::Exitoso)
      << interfaz.Errores().join("\n").toStdString();
  const QStringList filas = Proyectadas(TFecha::Desde(2025, 1, 16));
  ASSERT_EQ(filas.size(), 1);
  EXPECT_TRUE(filas[0].startsWith("CPA|301|1|RF LOCAL|2025-01-20|CLP|")) << filas[0].toStdString();
  EXPECT_NEAR(filas[0].section('|', 6).toDouble(), 1e6 * (1 + 0.05 * 371 / 360), 1.0);
  EXPECT_EQ(Destino().filter("20250120").size(), 1);
}

// Sold out by a sale operated before the day before and paid after it: kept with nothing left,
// it projects a flow of 0. A second descriptor version does not repeat the holding; rows of an
// aborted run under the run key are not read.
TEST_F(PruebaProyeccion, VendidaSinPagarVersionesYRestos) {
  Ejecuta(
      {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_De_Pago, "
       "Folio_Preimpreso) VALUES ('001', 'VTA', 400, 'CUI', '2025-01-10 00:00:00.000', '2025-01-20 00:00:00.000', "
       "'400')",
       "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
       "Valor_Nominal, Tipo_Instrum, Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel) VALUES ('001', "
       "'VTA', 400, 1, 'CUI', 'BTP0500126', 1000000, 'S', '001', 'CPA', 300, 1)",
       "INSERT INTO KX_FIN_DESCRIPTOR SELECT CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, '2024-06-01 00:00:00.000', "
       "SERIE_BOLSA, FECHA_EMISION, TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, "
       "PLAZO_EN_ANOS, TIPO_AMORTIZAC, NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO, "
       "DECIMAL_AJUSTE, TIPO_AJUSTE, BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, "
       "OPCION_PREPAGO, FECHA_PREPAGO, PRECIO_PREPAGO, TASA_FLOTANTE, TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, "
       "PERIODO_GRACIA FROM KX_FIN_DESCRIPTOR WHERE SERIE = '0500126'",
       QStringLiteral("INSERT INTO KX_TEMP_VENCIMIENTOS_RES2 (Pid, Fecha_Creacion, Empresa, Transaccion, "
                      "Folio_Interno, Item_Omd, Nemotecnico, Tipo_Instrum, Emisor, Instrumento, Serie, "
                      "Valor_Nominal, Nominales_Vendidos, Moneda_Instrum, Fecha_Emision, Fecha_Vencimiento) "
                      "VALUES (%1, '2025-01-01 00:00:00.000', '001', 'CPA', 999, 1, 'BTP0500126', 'S', 'TGR', "
                      "'BTP', '0500126', 5000, 0, 'CLP', '2024-01-15 00:00:00.000', '2026-01-15 00:00:00.000')")
           .arg(iClave_Ejecucion),
       // Stale rows of another copy go, recent ones stay.
       "INSERT INTO KX_TRA_OMD_VENTAS (Pid, Fecha_Creacion) VALUES (7, '2000-01-01 00:00:00.000')",
       "INSERT INTO KX_TRA_OMD_VENTAS (Pid, Fecha_Creacion) VALUES (8, strftime('%Y-%m-%d %H:%M:%f', 'now', "
       "'localtime'))"});
  const TFecha dia = TFecha::Desde(2025, 1, 14);
  EXPECT_EQ(Corre(Parametros(dia, true, 1)), TResultado_Interfaz::Exitoso)
      << interfaz.Errores().join("\n").toStdString();
  EXPECT_EQ(Proyectadas(dia), QStringList{"CPA|300|1|RF LOCAL|2025-01-15|CLP|0.0"});
  EXPECT_EQ(Filas_Clave(), 0);
  EXPECT_EQ(Valor("SELECT group_concat(Pid) FROM KX_TRA_OMD_VENTAS"), "8.0");
}

// A series whose conversion base is 0 stages nothing and fails the run naming the item; the
// target keeps its rows and no staging row stays.
TEST_F(PruebaProyeccion, BaseDeConversionCero) {
  Ejecuta("UPDATE KX_FIN_DESCRIPTOR SET BASE_CONVERSION = 0 WHERE SERIE = '0500126'");
  const TFecha dia = TFecha::Desde(2025, 1, 14);
  EXPECT_EQ(Corre(Parametros(dia, true, 1)), TResultado_Interfaz::Con_Errores);
  ASSERT_EQ(interfaz.Errores().size(), 1);
  EXPECT_TRUE(interfaz.Errores()[0].contains("CPA 300-1")) << interfaz.Errores()[0].toStdString();
  EXPECT_TRUE(interfaz.Errores()[0].contains("BTP0500126"));
  // The row names the item in its columns too.
  const TTablaMemoria& e = interfaz.T_Paradox;
  EXPECT_EQ(e.Valor(0, e.Indice_Campo("Nemotecnico")).toString(), "BTP0500126");
  EXPECT_EQ(e.Valor(0, e.Indice_Campo("Serie")).toString(), "0500126");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_REPORTE_TESORERIA"), "0");
  EXPECT_EQ(Filas_Clave(), 0);
}

// A single flow with nothing left (sold, the sale unpaid) and no valuation method gives no flow
// and no error: its invested value cannot be scaled by a remaining nominal of 0.
TEST_F(PruebaProyeccion, NoSerieSinNominalNiMetodo) {
  Ejecuta({"DELETE FROM KX_TRA_OMD WHERE Folio_Interno = 300",
           "DELETE FROM KX_TRA_OMD_DET_RF WHERE Folio_Interno = 300", "DELETE FROM KX_FIN_MET_VALUAC"});
  Tenencia(301, "BONO-A", "U", "001", "BONO", "A", 1e6, "2025-01-20");
  Ejecuta(
      {"INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_De_Pago) "
       "VALUES ('001', 'VTA', 401, 'CUI', '2025-01-10 00:00:00.000', '2025-01-20 00:00:00.000')",
       "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Valor_Nominal, "
       "Tipo_Instrum, Empresa_Rel, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel) VALUES ('001', 'VTA', 401, 1, "
       "'CUI', 1000000, 'U', '001', 'CPA', 301, 1)"});
  const TFecha dia = TFecha::Desde(2025, 1, 16);
  EXPECT_EQ(Corre(Parametros(dia, true, 10)), TResultado_Interfaz::Exitoso)
      << interfaz.Errores().join("\n").toStdString();
  EXPECT_EQ(interfaz.Tiempos.iItems, 1);
  EXPECT_EQ(Proyectadas(dia), QStringList{});
}

// An implicitly issued series (issued on 1 September of the year before its purchase of
// 10/03/2024, four semi-annual coupons on the last day of the month: maturity 30/09/2025):
// maturing before the transfer date it is skipped without a record; maturing on it, there is no
// current coupon after the transfer date.
TEST_F(PruebaProyeccion, EmisionImplicita) {
  Ejecuta({"DELETE FROM KX_TRA_OMD WHERE Folio_Interno = 300",
           "DELETE FROM KX_TRA_OMD_DET_RF WHERE Folio_Interno = 300",
           "INSERT INTO KX_FIN_NEM_EMI_DEF VALUES ('PDBCSEP', 1, NULL, 0, 9, NULL, 0, NULL, 'ANO_COMPRA', 0)",
           "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('PDBC', 'Pagaré')",
           "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('INSTRUM', 'CLAREPTES', 'PDBC', 2)",
           "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
           "Emision_Implicita) VALUES ('PDBCSEP', 'EMI', 'PDBC', 'A', 'S')",
           "INSERT INTO KX_FIN_DESCRIPTOR SELECT 'EMI', 'PDBC', 'A', '2020-01-01 00:00:00.000', SERIE_BOLSA, NULL, "
           "TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, TASA_VALOR_PTE, UNIDAD_MON, 2, TIPO_AMORTIZAC, 4, 6, 'UD', 0, "
           "DECIMAL_AJUSTE, TIPO_AJUSTE, BASE_ORIGINAL, BASE_CONVERSION, COD_CALC_PAR_D, COD_CALC_TIR_D, "
           "OPCION_PREPAGO, FECHA_PREPAGO, PRECIO_PREPAGO, TASA_FLOTANTE, TIPO_NOMINALES, FECHAS_SINO, TIPO_PAGO, "
           "PERIODO_GRACIA FROM KX_FIN_DESCRIPTOR WHERE SERIE = '0500126'",
           "INSERT INTO KX_FIN_DESARR VALUES ('EMI', 'PDBC', 'A', '2020-01-01 00:00:00.000', 1, 2.5, 0, 100), "
           "('EMI', 'PDBC', 'A', '2020-01-01 00:00:00.000', 2, 2.5, 0, 100), "
           "('EMI', 'PDBC', 'A', '2020-01-01 00:00:00.000', 3, 2.5, 0, 100), "
           "('EMI', 'PDBC', 'A', '2020-01-01 00:00:00.000', 4, 2.5, 100, 0)"});
  Tenencia(302, "PDBCSEP", "S", "EMI", "PDBC", "A", 1e6);
  Ejecuta("UPDATE KX_TRA_OMD SET Fecha_Operacion = '2024-03-10 00:00:00.000' WHERE Folio_Interno = 302");
  const TFecha despues = TFecha::Desde(2025, 10, 15);
  EXPECT_EQ(Corre(Parametros(despues, true, 30)), TResultado_Interfaz::Exitoso)
      << interfaz.Errores().join("\n").toStdString();
  EXPECT_EQ(interfaz.Tiempos.iItems, 1);
  EXPECT_EQ(Proyectadas(despues), QStringList{});
  const TFecha dia = TFecha::Desde(2025, 9, 30);
  EXPECT_EQ(Corre(Parametros(dia, true, 30)), TResultado_Interfaz::Con_Errores);
  ASSERT_EQ(interfaz.Errores().size(), 1);
  EXPECT_TRUE(interfaz.Errores()[0].contains("No se encontro cupon vigente con fecha:"))
      << interfaz.Errores()[0].toStdString();
}

}  // namespace
