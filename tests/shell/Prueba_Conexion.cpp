/*
 * Checks how the connection settings turn into driver parameters and an ODBC string, and what the
 * user sees when connecting succeeds or fails. The settings are globals: a test fills them,
 * Arma_Parametros_Conexion copies them into the parameters and driver links, and
 * Cadena_Conexion_ODBC builds its text from those. Conecta_Servidor and Reglas_Tipos_Datos work on
 * the object behind the global dmBaseDatos, so tests that call them on their own object point it
 * there first and clear it afterwards. The last tests run on an open test database instead.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Drivers.h"
#include "Esquema.h"
#include "Inicio.h"

namespace {

// Resets the globals before and after each test, so no setting leaks into another one. sDriver is
// left for the test to choose, because the set of parameters depends on it.
class PruebaParametrosConexion : public ::testing::Test {
 protected:
  void SetUp() override {
    Restablece_Variables_Globales();
    sBasedatos = "BD_TES";
    sLogin_Servidor = "usr";
    sPasswd_servidor = "secreta";
    sServidor = "SRV01";
    sAutentificacion = "Yes";
  }
  void TearDown() override { Restablece_Variables_Globales(); }
  TdmBaseDatos base;
};

TEST_F(PruebaParametrosConexion, SQLServerConPuerto) {
  sDriver = "MSSQL";
  sPuertoId = "1433";
  base.Arma_Parametros_Conexion();
  // The whole list is compared, so the order of the parameters counts as well. SQL Server takes
  // the port behind a comma in the server name: SRV01 and 1433 give SRV01,1433.
  EXPECT_EQ(base.Params,
            (QStringList{"DataBase=BD_TES", "USER_NAME=usr", "PASSWORD=secreta", "OSAuthent=Yes", "SERVER=SRV01,1433",
                         "ApplicationName= Client/Server", "DriverID=MSSQL", "Encrypt=No"}));
  EXPECT_EQ(base.DriverName, "MSSQL");
  // Neither VendorId nor OdbcDriver: the link keeps its defaults, no MARS option.
  EXPECT_EQ(base.FDPhysMSSQLDriverLink1.ODBCDriver, "");
  EXPECT_EQ(base.FDPhysMSSQLDriverLink1.ODBCAdvanced, "");
}

// Without a port there must be no comma left hanging behind the server name.
TEST_F(PruebaParametrosConexion, SinPuertoElServidorSolo) {
  sDriver = "LOCAL";
  base.Arma_Parametros_Conexion();
  EXPECT_EQ(base.Parametro("SERVER"), "SRV01");
  EXPECT_EQ(base.Parametro("DriverID"), "LOCAL");
}

// Oracle is reached through the database name alone, so SERVER, ApplicationName and Encrypt are
// absent. The driver is called "Ora" in the parameters although the setting says ORACLE.
TEST_F(PruebaParametrosConexion, OracleSinLineaServer) {
  sDriver = "ORACLE";
  sVendorId = "oci.so";
  base.Arma_Parametros_Conexion();
  EXPECT_EQ(base.Params, (QStringList{"DataBase=BD_TES", "USER_NAME=usr", "PASSWORD=secreta", "OSAuthent=Yes",
                                      "AuthMode=Normal", "DriverID=Ora"}));
  EXPECT_EQ(base.DriverName, "Ora");
  EXPECT_EQ(base.FDPhysOracleDriverLink1.VendorLib, "oci.so");
  EXPECT_TRUE(base.Cadena_Conexion_ODBC(true).startsWith("DRIVER={Oracle};DBQ=BD_TES"));
}

TEST_F(PruebaParametrosConexion, EnlaceSQLServer) {
  struct Caso {
    QString vendor, odbc;
    QString lib_esperada, odbc_esperado;
  };
  // An ODBC driver name wins over the vendor library, which is then left empty; the library alone
  // brings in "SQL Native Client". All cases share one object, so the third also shows that the
  // library set by the second is cleared.
  const Caso casos[] = {{"sqlncli.dll", "FreeTDS", "", "FreeTDS"},
                        {"sqlncli.dll", "", "sqlncli.dll", "SQL Native Client"},
                        {"", "ODBC Driver 18 for SQL Server", "", "ODBC Driver 18 for SQL Server"}};
  for (const Caso& c : casos) {
    sDriver = "MSSQL";
    sVendorId = c.vendor;
    sOdbcDriver = c.odbc;
    base.Arma_Parametros_Conexion();
    EXPECT_EQ(base.FDPhysMSSQLDriverLink1.VendorLib, c.lib_esperada);
    EXPECT_EQ(base.FDPhysMSSQLDriverLink1.ODBCDriver, c.odbc_esperado);
    EXPECT_EQ(base.FDPhysMSSQLDriverLink1.ODBCAdvanced, "MARS_Connection=yes;Regional=yes");
  }
}

TEST_F(PruebaParametrosConexion, CadenaODBCDeFreeTDS) {
  sDriver = "MSSQL";
  sPuertoId = "1433";
  sAutentificacion = "";
  sOdbcDriver = "FreeTDS";
  base.Arma_Parametros_Conexion();
  EXPECT_EQ(base.Cadena_Conexion_ODBC(false),
            "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=BD_TES;UID=usr;PWD=secreta;APP={ Client/Server};"
            "Encrypt=No;MARS_Connection=yes;Regional=yes");
  // The argument true asks for the form fit to be shown, in which the password does not appear.
  EXPECT_FALSE(base.Cadena_Conexion_ODBC(true).contains("secreta"));
}

// An unknown driver and a file that can't be opened end the same way: one general box and one exit
// request each. The password must be gone from the global, the parameters and the report.
TEST_F(PruebaParametrosConexion, FalloDeConexionTerminaLaEjecucionSinMostrarLaClave) {
  TDialogosPrueba dialogos;
  TSalidaPrueba salida;
  dmBaseDatos = &base;
  for (const QString driver : {"SYBASE", "LOCAL"}) {
    sDriver = driver;
    // Set again on each pass because connecting wipes it, even when it fails.
    sPasswd_servidor = "secreta";
    sBasedatos = "/no/existe/carpeta/bd.db";
    EXPECT_FALSE(Conecta_Servidor());
  }
  // The pointer is cleared here so that it does not outlive the fixture's object.
  dmBaseDatos = nullptr;
  EXPECT_EQ(salida.veces, 2);
  ASSERT_EQ(dialogos.mensajes.size(), 2);
  EXPECT_EQ(dialogos.Ultimo().texto, "¡Error en Conexión a Servidor!");
  EXPECT_EQ(dialogos.Ultimo().titulo, "Modulo Tesoreria");
  ASSERT_EQ(dialogos.Ultimo().botones.size(), 1);
  EXPECT_EQ(dialogos.Ultimo().botones[0].caption, "Aceptar");
  EXPECT_EQ(sPasswd_servidor, "");
  EXPECT_EQ(base.Parametro("PASSWORD"), "");
  EXPECT_FALSE(base.Informe_Conexion().contains("secreta"));
}

TEST_F(PruebaParametrosConexion, FalloLocalMuestraLaCausaComoDetalle) {
  QTemporaryDir dir;
  QFile basura(dir.filePath("basura.db"));
  ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
  // The file exists but its content is no SQLite header, which separates this cause from the
  // missing file.
  basura.write(QByteArray(4096, 'x'));
  basura.close();
  const struct {
    QString archivo, causa;
  } casos[] = {{dir.filePath("no_existe.db"), "No existe el archivo de base de datos: " + dir.filePath("no_existe.db")},
               {dir.filePath("basura.db"), "El archivo no es una base de datos: " + dir.filePath("basura.db")}};
  for (const auto& c : casos) {
    TDialogosPrueba dialogos;
    TSalidaPrueba salida;
    dmBaseDatos = &base;
    sDriver = "LOCAL";
    sBasedatos = c.archivo;
    EXPECT_FALSE(Conecta_Servidor());
    dmBaseDatos = nullptr;
    ASSERT_EQ(dialogos.mensajes.size(), 1);
    EXPECT_EQ(dialogos.Ultimo().texto, "¡Error en Conexión a Servidor!");
    // The box keeps its general text, and the cause with the file's path goes into the details.
    EXPECT_EQ(dialogos.Ultimo().detalle, c.causa);
    EXPECT_EQ(salida.veces, 1);
  }
}

// A database refused for its schema says why in the box itself, not behind the details.
TEST_F(PruebaParametrosConexion, UnaBaseRechazadaPorSuEsquemaLoDiceEnElCuadro) {
  QTemporaryDir dir;
  // One above the current version, computed so that the case still holds when the schema moves on.
  const QString posterior = QString::number(Version_Esquema_Actual() + 1);
  ASSERT_TRUE(
      Crea_Base_Prueba(dir.filePath("posterior.db"), {"UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = " + posterior}));
  // This database records no version, so it is judged by its tables. With one dropped it matches
  // no known form, and the message must name the missing table.
  ASSERT_TRUE(Crea_Base_Anterior(dir.filePath("desarrollo.db"), false, {"DROP TABLE KX_XRT_COD_FLUJOS"}));
  const struct {
    QString archivo, texto;
  } casos[] = {
      {dir.filePath("posterior.db"), "La base de datos tiene la versión " + posterior +
                                         " del esquema, posterior a la " + QString::number(Version_Esquema_Actual()) +
                                         " de este programa: debe abrirse con un programa más reciente."},
      {dir.filePath("desarrollo.db"),
       "La base de datos no registra la versión de su esquema y no tiene la forma de ninguna versión de este "
       "programa: le faltan KX_XRT_COD_FLUJOS. No se modificó; debe completarse según db/schema.sql antes de "
       "abrirla."}};
  for (const auto& c : casos) {
    TDialogosPrueba dialogos;
    TSalidaPrueba salida;
    dmBaseDatos = &base;
    sDriver = "LOCAL";
    sBasedatos = c.archivo;
    EXPECT_FALSE(Conecta_Servidor());
    dmBaseDatos = nullptr;
    ASSERT_EQ(dialogos.mensajes.size(), 1);
    EXPECT_EQ(dialogos.Ultimo().texto, c.texto);
    EXPECT_EQ(dialogos.Ultimo().detalle, "");
    EXPECT_EQ(dialogos.Ultimo().titulo, "Modulo Tesoreria");
    EXPECT_EQ(salida.veces, 1);
  }
}

// The password is forgotten after a successful connection too, not only after a failed one. The
// journal mode is asked over the connection that was just opened.
TEST_F(PruebaParametrosConexion, LocalAbreEnModoWALYOlvidaLaClave) {
  QTemporaryDir dir;
  ASSERT_TRUE(Crea_Base_Prueba(dir.filePath("bd.db"), {}));
  TDialogosPrueba dialogos;
  dmBaseDatos = &base;
  sDriver = "LOCAL";
  sBasedatos = dir.filePath("bd.db");
  EXPECT_TRUE(Conecta_Servidor());
  dmBaseDatos = nullptr;
  QSqlQuery q(base.Conexion_BaseDatos());
  ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
  EXPECT_EQ(q.value(0).toString(), "wal");
  EXPECT_TRUE(dialogos.mensajes.isEmpty());
  EXPECT_EQ(sPasswd_servidor, "");
  EXPECT_FALSE(base.Params.join("\n").contains("secreta"));
}

// The second call must replace the four Oracle rules and not add to them: exactly one rule is
// left, and the text-as-double setting is off again.
TEST_F(PruebaParametrosConexion, ReglasDeTiposPorDriver) {
  dmBaseDatos = &base;
  sDriver = "ORACLE";
  Reglas_Tipos_Datos();
  EXPECT_TRUE(base.OwnMapRules);
  EXPECT_EQ(base.MapRules.size(), 4);
  EXPECT_TRUE(base.Entrega_Texto_Como_Doble());
  sDriver = "MSSQL";
  Reglas_Tipos_Datos();
  EXPECT_EQ(base.MapRules, (QList<TReglaTipo>{{TTipoDato::FechaHoraSello, TTipoDato::FechaHora}}));
  EXPECT_FALSE(base.Entrega_Texto_Como_Doble());
  dmBaseDatos = nullptr;
}

class PruebaConexionAbierta : public TPruebaBaseDatos {};

// The Oracle rules allow text to be delivered as a double, yet the value has to stay a string: as
// a number, '001' would lose its zeros. AsFloat still converts '12.5' when asked.
TEST_F(PruebaConexionAbierta, TextoAnchoDeOracleSigueSiendoTexto) {
  sDriver = "ORACLE";
  Reglas_Tipos_Datos();
  TQuery q;
  q.SQL.Add("SELECT '12.5' AS X, '001' AS C");
  q.Open();
  EXPECT_EQ(q.FieldByName("X").Value().metaType().id(), QMetaType::QString);
  EXPECT_DOUBLE_EQ(q.FieldByName("X").AsFloat(), 12.5);
  EXPECT_EQ(q.FieldByName("C").AsString(), "001");
}

TEST_F(PruebaConexionAbierta, VistaDeDriversSinClaveYConActiveDirectory) {
  QFile f(sArchivo_Ini);
  f.open(QIODevice::WriteOnly);
  f.write("[General]\nActiveDirectory=SI\nPathLoginAD=LDAP://dc.grupo.local\n");
  // Closed before the view is built, so that the settings are on disk when they are read.
  f.close();
  const QString texto = Texto_Vista_Drivers();
  EXPECT_TRUE(texto.contains("DriverID=LOCAL"));
  // Even the parameter's name must be missing, not just its value.
  EXPECT_FALSE(texto.contains("PASSWORD"));
  const QString raya(39, '=');
  EXPECT_TRUE(texto.contains(raya + "\nConexión Active Directory\nPathLoginAD: LDAP://dc.grupo.local\n" + raya));
  EXPECT_TRUE(texto.contains("\nCarpeta Compilacion: "));
  EXPECT_TRUE(texto.contains("\nCompilado por      : "));
}

}  // namespace
