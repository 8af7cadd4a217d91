// The treasury report run without a window: a fixture day of purchases, sales, an "FCI" sale, a
// mixed sale, a maturity, a dividend and balances in two currencies gives the target rows as
// text; each failing check lists its message, keeps the previous run's target rows and leaves
// no staging row; a failing insert into the target rolls it back; an unsafe qualifier is
// refused.
#include <gtest/gtest.h>

#include "Formato.h"
#include "Interfaz_Prueba.h"

namespace {

const TFecha kDia = TFecha::Desde(2025, 3, 3);

class PruebaInterfazReporte : public TPruebaInterfaz {
 protected:
  // The fixture day.
  void Planta_Dia() {
    Flujo("CPA", "100", "2025-03-03", 1000000);
    Item("CPA", 100, 1, "BTP");
    Flujo("VTA", "200", "2025-03-03", 500000);
    Item("VTA", 200, 1, "BTP");
    Flujo("VTA", "201", "2025-03-03", 300000);
    Item("VTA", 201, 1, "FONDO");
    // Items inside and outside "FCI": staged once, as "FCI".
    Flujo("VTA", "202", "2025-03-03", 200000);
    Item("VTA", 202, 1, "BTP");
    Item("VTA", 202, 2, "FONDO");
    // A maturity of item 1 of the purchase; item 2 of the same purchase must not repeat it.
    Item("CPA", 100, 2, "BTP");
    Flujo("VCTO", "900", "2025-03-03", 25000, "CLP", "123", "BCH", "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD",
          "'CPA', 100, 1");
    Flujo("DIVIDENDO", "77", "2025-03-03", 100, "USD", "123", "BCH", "NEMOTECNICO", "'ACCION-X'");
    Ejecuta(
        "INSERT INTO KX_RES_VALORIZA_RV VALUES ('001', '2025-03-03 00:00:00.000', 'CUI', 'CPA', 300, 1, 'FMM', 'CLP', "
        "700000), ('001', '2025-03-03 00:00:00.000', 'CUI', 'CPA', 301, 1, 'FCIT', 'CLP', 400000), "
        "('001', '2025-03-02 00:00:00.000', 'CUI', 'CPA', 302, 1, 'FCIT', 'CLP', 999)");
  }
  QString Dolar() {
    return Valor(
        "SELECT Valor_Moneda FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'USD' AND Tipo_De_Paridad = 'BC' "
        "AND Moneda_Paridad = 'CLP' AND Fecha_Paridad = '2025-03-03 00:00:00.000'");
  }
};

TEST_F(PruebaInterfazReporte, DiaCompletoAlDestino) {
  Planta_Dia();
  ASSERT_FALSE(Dolar().isEmpty());
  EXPECT_EQ(Corre(Parametros(kDia)), TResultado_Interfaz::Exitoso) << interfaz.Errores().join("\n").toStdString();
  EXPECT_EQ(dialogos->Textos(), QStringList{"El Proceso ha Terminado Exitósamente"});
  const QString dividendo = Formatea_Numero(100 * Dolar().toDouble(), "############.##");
  EXPECT_EQ(Destino(), QStringList({"001|ACCION|20250303|B001|REF123|" + dividendo,
                                    "001|CT|20250303|B001|REF123|-1000000", "001|FCI|20250303|B001|REF123|500000",
                                    "001|FCIT+1|20250303|||400000", "001|MM|20250303|||700000",
                                    "001|RF LOC|20250303|B001|REF123|25000", "001|VT|20250303|B001|REF123|500000"}));
  // The staging rows stay as the record of the transfer.
  EXPECT_EQ(Etapa(),
            QStringList({"CPA|100|0||CT|2025-03-03|CLP|-1000000.0", "CPA|100|1|BTP|RF LOC|2025-03-03|CLP|25000.0",
                         "CPA|300|1|FMM|MM|2025-03-03|CLP|700000.0", "CPA|301|1|FCIT|FCIT+1|2025-03-03|CLP|400000.0",
                         "DIVIDENDO|77|0|ACCION|ACCION|2025-03-03|USD|100.0", "VTA|200|0||VT|2025-03-03|CLP|500000.0",
                         "VTA|201|0||FCI|2025-03-03|CLP|300000.0", "VTA|202|0||FCI|2025-03-03|CLP|200000.0"}));
  EXPECT_EQ(Valor("SELECT COUNT(DISTINCT Fecha_Hora_Traspaso) || Login_Usuario FROM KX_REPORTE_TESORERIA"), "1prueba");
  // The target's text compares as the main database's: trailing blanks never count.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM REPTES.INGRESOS_ZEV WHERE Bukrs = '001  ' AND ID = 'CT '"), "1");
  // The parameters of the run are kept.
  const TInterfaz_Reporte_Tesoreria::TUltimos u = interfaz.Lee_Parametros();
  EXPECT_EQ(u.sFecha, "03/03/2025");
  EXPECT_EQ(u.sMoneda, "CLP");
  EXPECT_FALSE(u.bProyeccion);
  EXPECT_EQ(u.sDias, "0");
}

// Each failing check: its message, the target of the previous run kept, no staging row left.
TEST_F(PruebaInterfazReporte, ChequeosFallidosNoTocanElDestino) {
  Flujo("CPA", "100", "2025-03-03", 1000000);
  ASSERT_EQ(Corre(Parametros(kDia)), TResultado_Interfaz::Exitoso);
  const QStringList previo = Destino();
  ASSERT_EQ(previo, QStringList{"001|CT|20250303|B001|REF123|-1000000"});
  struct TCaso {
    const char* nombre;
    std::function<void(PruebaInterfazReporte&)> planta;
    QString mensaje;
  };
  const TCaso casos[] = {
      {"vencimiento sin clasificación",
       [](PruebaInterfazReporte& p) {
         p.Item("CPA", 150, 1, "SINCLAS");
         p.Flujo("VCTO", "901", "2025-03-03", 10, "CLP", "123", "BCH", "TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD",
                 "'CPA', 150, 1");
       },
       "Interfaz Reporte Tesoreria:  : Transacción : CPA 150-1, No se encontro Clasificacion 'CLAREPTES' para "
       "Instrumento SINCLAS."},
      {"venta sin cuenta",
       [](PruebaInterfazReporte& p) {
         p.Item("VTA", 210, 1, "BTP");
         p.Flujo("VTA", "210", "2025-03-03", 10, "CLP", "999");
       },
       "Interfaz Reporte Tesoreria:  : Transacción : VTA 210-0, sin cuenta banco."},
      {"banco sin equivalencia",
       [](PruebaInterfazReporte& p) {
         p.Ejecuta(
             "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, "
             "Referencia) VALUES ('001', 'BCO', 'BSIN', '55', '2020-01-01 00:00:00.000', 'REF55')");
         p.Flujo("CPA", "101", "2025-03-03", 10, "CLP", "55", "BSIN");
       },
       "Interfaz Reporte Tesoreria:  : No existe equivalencia para codigo banco BSIN"},
      {"paridad faltante",
       [](PruebaInterfazReporte& p) {
         p.Ejecuta(
             "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, "
             "Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) SELECT 'ARS', Tipo_Moneda, 'Peso', "
             "Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon FROM KX_SYS_MONEDAS "
             "WHERE Cod_Moneda = 'USD'");
         p.Flujo("CPA", "102", "2025-03-03", 10, "ARS");
       },
       QString()},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ejecuta({"DELETE FROM KX_TES_EGRING WHERE FOLIO_INTERNO <> '100'", "DELETE FROM KX_REPORTE_TESORERIA"});
    c.planta(*this);
    dialogos->mensajes.clear();
    EXPECT_EQ(Corre(Parametros(kDia)), TResultado_Interfaz::Con_Errores);
    EXPECT_EQ(dialogos->Textos(), QStringList{"El Proceso ha Terminado con Errores"});
    ASSERT_EQ(interfaz.Errores().size(), 1) << interfaz.Errores().join("\n").toStdString();
    if (c.mensaje.isEmpty())
      EXPECT_TRUE(interfaz.Errores()[0].contains("ARS")) << interfaz.Errores()[0].toStdString();
    else
      EXPECT_EQ(interfaz.Errores()[0], c.mensaje);
    EXPECT_EQ(Destino(), previo);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_REPORTE_TESORERIA"), "0");
  }
}

// A failing insert into the target rolls back its deletion too; the staging rows go.
TEST_F(PruebaInterfazReporte, InsercionFallidaDeshaceElDestino) {
  Flujo("CPA", "100", "2025-03-03", 1000000);
  ASSERT_EQ(Corre(Parametros(kDia)), TResultado_Interfaz::Exitoso);
  Flujo("VTA", "200", "2025-03-03", 5);
  Item("VTA", 200, 1, "BTP");
  Ejecuta(
      "CREATE TRIGGER REPTES.falla BEFORE INSERT ON INGRESOS_ZEV WHEN NEW.ID = 'VT' BEGIN "
      "SELECT RAISE(ABORT, 'rechazada'); END");
  dialogos->mensajes.clear();
  EXPECT_EQ(Corre(Parametros(kDia)), TResultado_Interfaz::Error_Base_Datos);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Textos()[0].contains("rechazada")) << dialogos->Textos()[0].toStdString();
  EXPECT_EQ(Destino(), QStringList{"001|CT|20250303|B001|REF123|-1000000"});
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_REPORTE_TESORERIA WHERE Fecha_Hora_Traspaso = (SELECT "
                  "MAX(Fecha_Hora_Traspaso) FROM KX_REPORTE_TESORERIA)"),
            "1");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
}

// The qualifier reaches SQL only as one to three checked names, each quoted.
TEST_F(PruebaInterfazReporte, CalificadorDeLaBaseDeReportes) {
  struct TCaso {
    const char* valor;
    const char* driver;
    const char* esperado;  // nullptr: refused
  } casos[] = {
      {"REPTES.", "LOCAL", "\"REPTES\"."},
      {"DB..", "MSSQL", "[DB].."},
      {"DB.dbo.", "MSSQL", "[DB].[dbo]."},
      {"SRV.DB.dbo.", "MSSQL", "[SRV].[DB].[dbo]."},
      // Oracle keeps unquoted names upper-cased, and a quoted name is matched in its case; it names
      // another schema's table as "schema.table", and nothing before the schema.
      {"reptes.", "ORACLE", "\"REPTES\"."},
      {"Teso.Ingresos.", "ORACLE", nullptr},
      {"DB..", "ORACLE", nullptr},
      {"SRV.DB.dbo.", "ORACLE", nullptr},
      {"DB.dbo.", "LOCAL", nullptr},
      {"x;DROP TABLE y;", "MSSQL", nullptr},
      {"REPTES", "LOCAL", nullptr},
      {".", "MSSQL", nullptr},
      {"a.b.c.d.", "MSSQL", nullptr},
      {"DB].[x.", "MSSQL", nullptr},
      {"", "LOCAL", nullptr},
  };
  for (const TCaso& c : casos) {
    QString q;
    const bool ok = TInterfaz_Reporte_Tesoreria::Califica_Base(c.valor, c.driver, q);
    EXPECT_EQ(ok, c.esperado != nullptr) << c.valor << " " << c.driver;
    if (c.esperado) {
      EXPECT_EQ(q, QString::fromUtf8(c.esperado)) << c.valor;
    }
  }
  // A refused value stops the run with the warning; nothing is written.
  Flujo("CPA", "100", "2025-03-03", 1000000);
  Ejecuta("UPDATE KX_SYS_PARAM_PROCESO SET Valor = 'x;DROP TABLE y;' WHERE Proceso = 'INTERTESO'");
  EXPECT_EQ(interfaz.Verifica(Parametros(kDia)), TCampo_Interfaz::Cerrar);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Advertencia);
  EXPECT_EQ(dialogos->Textos()[0],
            "No se encontró definicion Base de datos Interfaz Tesoreria, Verifique en Parámetros de Procesos\n"
            "(\"INTERTESO\",\"BASE_TESO\")\nSe aborta ejecución del proceso");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_REPORTE_TESORERIA"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'REPTES'"), "0");
  // On Oracle a SQL Server qualifier is named in its own box, before any statement reaches it.
  Ejecuta("UPDATE KX_SYS_PARAM_PROCESO SET Valor = 'DB.dbo.' WHERE Proceso = 'INTERTESO'");
  sDriver = "ORACLE";
  EXPECT_EQ(interfaz.Verifica(Parametros(kDia)), TCampo_Interfaz::Cerrar);
  sDriver = "LOCAL";
  ASSERT_EQ(dialogos->mensajes.size(), 2);
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Advertencia);
  EXPECT_EQ(dialogos->Textos()[1],
            "La definición Base de datos Interfaz Tesoreria (\"INTERTESO\",\"BASE_TESO\") \"DB.dbo.\" no sirve en "
            "Oracle: debe ser el nombre de un esquema seguido de un punto (ESQUEMA.)\nSe aborta ejecución del proceso");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_REPORTE_TESORERIA"), "0");
}

// Checks 1 to 3 in order, each with its box and field.
TEST_F(PruebaInterfazReporte, ChequeosDeLosCampos) {
  TParametros_Interfaz p = Parametros(TFecha());
  EXPECT_EQ(interfaz.Verifica(p), TCampo_Interfaz::Fecha);
  p.dFecha = kDia;
  p.sMoneda = " ";
  EXPECT_EQ(interfaz.Verifica(p), TCampo_Interfaz::Moneda);
  p.sMoneda = "CLP";
  p.bProyeccion = true;
  EXPECT_EQ(interfaz.Verifica(p), TCampo_Interfaz::Dias);
  EXPECT_EQ(dialogos->Textos(), QStringList({"Seleccione Fecha Traspaso", "Seleccione Moneda Presentación ",
                                             "Debe ingresar Dias Proyeccion."}));
  EXPECT_EQ(dialogos->Ultimo().tipo, TTipoDialogo::Error);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Interfaz Reporte Tesoreria");
}

// Without "TRANSAC" equivalences a purchase is left out and reported nowhere, while a sale of an
// "FCI" instrument is still staged as "FCI". A run without the projection leaves the work
// tables of the projection alone.
TEST_F(PruebaInterfazReporte, SinEquivalenciaDeTransaccionYSinProyeccion) {
  Ejecuta({"DELETE FROM KX_SYS_EQUIVALEN WHERE Codigo_Objeto = 'TRANSAC'",
           QStringLiteral("INSERT INTO KX_TEMP_OMD_DET_RF (PID, FECHA_CREACION) VALUES (%1, '2025-03-03 00:00:00.000')")
               .arg(iClave_Ejecucion),
           QStringLiteral("INSERT INTO KX_TEMP_VENCIMIENTOS_RES2 (Pid, Fecha_Creacion) VALUES (%1, "
                          "'2025-03-03 00:00:00.000')")
               .arg(iClave_Ejecucion)});
  Planta_Dia();
  EXPECT_EQ(Corre(Parametros(kDia)), TResultado_Interfaz::Exitoso) << interfaz.Errores().join("\n").toStdString();
  EXPECT_TRUE(interfaz.Errores().isEmpty());
  const QStringList destino = Destino();
  EXPECT_EQ(destino.filter("|CT|").size(), 0);
  EXPECT_EQ(destino.filter("|VT|").size(), 0);
  EXPECT_TRUE(destino.contains("001|FCI|20250303|B001|REF123|500000")) << destino.join("\n").toStdString();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_OMD_DET_RF"), "1");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_VENCIMIENTOS_RES2"), "1");
}

}  // namespace
