/*
 * Tests program start-up: reading the command line, the configuration and development files and
 * the workbook folder, then the whole Secuencia_Inicio when it stops early. The readers leave
 * their results in global variables, so the fixture resets these around each of its tests and
 * keeps its files in a temporary folder. Message boxes and exit requests go to recorders that the
 * tests inspect. The last part follows the password, which must disappear from the settings, the
 * connection parameters and the process's own arguments.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "Credenciales.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos_Prueba.h"
#include "Inicio.h"
#include "Plataforma.h"

namespace {

class PruebaInicio : public ::testing::Test {
 protected:
  // Pointing sArchivo_Desarrollo into the temporary folder keeps a development file on the machine
  // from changing the results. The file doesn't exist until a test writes it.
  void SetUp() override {
    Restablece_Variables_Globales();
    sArchivo_Desarrollo = dir.filePath("desarrollo.ini");
  }
  void TearDown() override { Restablece_Variables_Globales(); }

  // Writes the text as UTF-8 and returns the full path. An existing file of that name is
  // truncated, which lets loops reuse "SysZev.ini" with new contents on each pass. The file closes
  // on return, so the reader finds it complete.
  QString Archivo(const QString& nombre, const QString& contenido) {
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido.toUtf8());
    return ruta;
  }

  // A full argument list in which the index is the parameter number, with the program name at 0.
  // Tests replace entries by index: 3 is the database, 12 the driver, 16 the item. Login and
  // password go through Invierte_Caracteres because the reader is expected to turn them back into
  // plain text.
  QStringList Argumentos(const QString& item = "1") {
    return {"tesoreria",
            Invierte_Caracteres("usuario_bd"),
            Invierte_Caracteres("Clave.2026"),
            "BD_TES",
            "SRV01",
            "TNS",
            "ORCL",
            "ADM",
            "001",
            "ID001",
            "Ana Pérez",
            "TESORERO",
            "MSSQL",
            "aperez",
            "NODO",
            "ENT01",
            item,
            "CL",
            dir.filePath("SysZev.ini"),
            "PRODUCCION"};
  }

  QTemporaryDir dir;
  TDialogosPrueba dialogos;
  TSalidaPrueba salida;
};

TEST_F(PruebaInicio, LeeLosDiecinueveParametros) {
  QString error;
  ASSERT_TRUE(Lee_Parametros_Linea_Comando(Argumentos(), error));
  // Eighteen text parameters are compared through pointers to their globals; the nineteenth,
  // number 16, is numeric and is checked after the loop.
  const std::pair<const QString*, QString> esperados[] = {{&sLogin_Servidor, "usuario_bd"},
                                                          {&sPasswd_servidor, "Clave.2026"},
                                                          {&sBasedatos, "BD_TES"},
                                                          {&sServidor, "SRV01"},
                                                          {&sTipo_Conexion_Oracle, "TNS"},
                                                          {&sInstancia_Oracle, "ORCL"},
                                                          {&sPrivilegio_Usuario, "ADM"},
                                                          {&sempresa_usuario, "001"},
                                                          {&sidentidad_usuario, "ID001"},
                                                          {&snombre_usuario, "Ana Pérez"},
                                                          {&sperfil_usuario, "TESORERO"},
                                                          {&sDriver, "MSSQL"},
                                                          {&sLogin_sistema, "aperez"},
                                                          {&sNodo_Funcional, "NODO"},
                                                          {&sEntidad_Fisica, "ENT01"},
                                                          {&sDiv_Geo_Usuario, "CL"},
                                                          {&sArchivo_Ini, dir.filePath("SysZev.ini")},
                                                          {&sIdentifica_Instancia, "PRODUCCION"}};
  for (const auto& [variable, valor] : esperados) EXPECT_EQ(*variable, valor);
  EXPECT_DOUBLE_EQ(fItem_Dir_Usuario, 1);
}

TEST_F(PruebaInicio, ParametroDieciseis) {
  struct Caso {
    QString texto;
    bool ok;
    double valor;
  };
  // Texts the number parsers take for a value that is not a number are refused too.
  const Caso casos[] = {{"", true, 0},       {"3", true, 3},     {"2.5", true, 2.5},     {"-4", true, -4},
                        {"abc", false, 0},   {"nan", false, 0},  {"NaN", false, 0},      {"inf", false, 0},
                        {"-inf", false, 0},  {"+inf", false, 0}, {"infinity", false, 0}, {"-Infinity", false, 0},
                        {"1e999", false, 0}, {" inf ", false, 0}};
  for (const Caso& c : casos) {
    QString error;
    // 99 is in no row, so the empty text passes only if the reader really writes 0 and doesn't
    // keep the earlier value.
    fItem_Dir_Usuario = 99;
    EXPECT_EQ(Lee_Parametros_Linea_Comando(Argumentos(c.texto), error), c.ok) << c.texto.toStdString();
    if (c.ok) {
      EXPECT_DOUBLE_EQ(fItem_Dir_Usuario, c.valor);
    } else {
      // The message quotes the text exactly as given, blanks included, as " inf " shows.
      EXPECT_EQ(error, "'" + c.texto + "' no es un valor numérico válido (parámetro 16)");
      // A refused text must not leave a NaN or an infinity behind in the global; which finite
      // value remains is not fixed here.
      EXPECT_TRUE(std::isfinite(fItem_Dir_Usuario)) << c.texto.toStdString();
    }
  }
}

// Parameter 16 is read with the program's decimal separator only: a thousands separator is
// refused, never taken for grouping, and the other mark is no decimal separator.
TEST_F(PruebaInicio, ParametroDieciseisSinSeparadorDeMiles) {
  struct Caso {
    QLocale::Language idioma;
    QLocale::Territory pais;
    QString texto;
    bool ok;
    double valor;
  };
  // The same text changes meaning with the locale: "1,000" is 1 for Chile, where the comma is the
  // decimal mark, and is refused for the United States, where it would be grouping. Blanks around
  // a number are accepted.
  const Caso casos[] = {
      {QLocale::Spanish, QLocale::Chile, "1.000", false, 0},
      {QLocale::Spanish, QLocale::Chile, "1.5", false, 0},
      {QLocale::Spanish, QLocale::Chile, "1,5", true, 1.5},
      {QLocale::Spanish, QLocale::Chile, "1,000", true, 1},
      {QLocale::Spanish, QLocale::Chile, "-2", true, -2},
      {QLocale::Spanish, QLocale::Chile, "1.000,5", false, 0},
      {QLocale::English, QLocale::UnitedStates, "1,000", false, 0},
      {QLocale::English, QLocale::UnitedStates, "1,5", false, 0},
      {QLocale::English, QLocale::UnitedStates, "2.5", true, 2.5},
      {QLocale::English, QLocale::UnitedStates, "1,000.5", false, 0},
      {QLocale::English, QLocale::UnitedStates, " 3 ", true, 3},
  };
  // A default-constructed QLocale takes the current default. It is kept because setDefault below
  // acts on the whole process and would otherwise affect later tests.
  const QLocale anterior;
  for (const Caso& c : casos) {
    QLocale::setDefault(QLocale(c.idioma, c.pais));
    QString error;
    fItem_Dir_Usuario = 99;
    const bool ok = Lee_Parametros_Linea_Comando(Argumentos(c.texto), error);
    EXPECT_EQ(ok, c.ok) << c.texto.toStdString() << " en " << QLocale().name().toStdString();
    // No value is checked for a refused text, since the caller gets false and the number has no
    // meaning.
    if (c.ok) EXPECT_DOUBLE_EQ(fItem_Dir_Usuario, c.valor) << c.texto.toStdString();
  }
  QLocale::setDefault(anterior);
}

TEST_F(PruebaInicio, ParametrosAusentesLeenVacios) {
  QString error;
  // Just parameter 1 is present. The missing ones must read as empty text instead of failing, and
  // an empty parameter 16 counts as 0.
  ASSERT_TRUE(Lee_Parametros_Linea_Comando({"tesoreria", "x"}, error));
  EXPECT_EQ(sBasedatos, "");
  EXPECT_EQ(sIdentifica_Instancia, "");
  EXPECT_DOUBLE_EQ(fItem_Dir_Usuario, 0);
}

TEST_F(PruebaInicio, ArchivoDeConfiguracion) {
  struct Caso {
    QString autentificacion;
    QString esperado;
  };
  // "si" becomes "Yes" in each capitalisation tried, while "NO" and the empty text stay as
  // written.
  for (const Caso& c : {Caso{"si", "Yes"}, Caso{"SI", "Yes"}, Caso{"Si", "Yes"}, Caso{"NO", "NO"}, Caso{"", ""}}) {
    sArchivo_Ini = Archivo(
        "SysZev.ini", "[General]\nAutentificacion=" + c.autentificacion + "\nVendorId=libtds\nPuertoId=1433\nTEST=1\n");
    Lee_Archivo_Configuracion();
    EXPECT_EQ(sAutentificacion, c.esperado);
  }
  // These values come from the file of the last pass. It names no style, so "Windows" is the value
  // expected without one.
  EXPECT_EQ(sVendorId, "libtds");
  EXPECT_EQ(sPuertoId, "1433");
  EXPECT_TRUE(bTest);
  EXPECT_EQ(sStylesActual, "Windows");
  // bTest was true a moment ago, so this shows that reading a missing file clears the earlier
  // setting and doesn't keep it.
  sArchivo_Ini = dir.filePath("no-existe.ini");
  Lee_Archivo_Configuracion();
  EXPECT_FALSE(bTest);
  EXPECT_EQ(sAutentificacion, "");
}

TEST_F(PruebaInicio, SinArchivoDeDesarrolloNoHayModoDesarrollo) {
  // A driver set beforehand must survive, because without the file nothing may be replaced by
  // development defaults.
  sDriver = "MSSQL";
  EXPECT_FALSE(Lee_Archivo_Desarrollo());
  EXPECT_FALSE(bDesarrollo);
  EXPECT_EQ(sDebug, "");
  EXPECT_EQ(sDriver, "MSSQL");
  EXPECT_TRUE(dialogos.mensajes.isEmpty());
}

TEST_F(PruebaInicio, SelectorDeDepuracionSiempreSeLee) {
  // With desarrollo=N the function returns false, yet the [DEBUGGER] section still takes effect.
  Archivo("desarrollo.ini", "[DEBUGGER]\nDebug=VALACUM\n[conexion]\ndesarrollo=N\n");
  EXPECT_FALSE(Lee_Archivo_Desarrollo());
  EXPECT_EQ(sDebug, "VALACUM");
}

TEST_F(PruebaInicio, ModoDesarrolloTomaElPerfilActivo) {
  // The active profile wins over [conexion], and [conexion] fills what the profile lacks.
  // PasswdIni is in both, so "clave_perfil" is expected; LoginIni is just in [conexion], so
  // "login_conexion" is. The lower-case "s" also turns the mode on.
  Archivo("desarrollo.ini",
          "[conexion]\ndesarrollo=s\nActivo=PRUEBAS\nLoginIni=login_conexion\nPasswdIni=clave_conexion\n"
          "[PRUEBAS]\nPasswdIni=clave_perfil\nBaseDatos=BD_DES\nServidor=DESA01\nAutentificacion=si\n"
          "Archivo_Ini=" +
              dir.filePath("Perfil.ini") + "\n");
  // Both globals get a value first, to show that development mode replaces what the command line
  // had set.
  sArchivo_Ini = dir.filePath("SysZev.ini");
  sDriver = "MSSQL";
  EXPECT_TRUE(Lee_Archivo_Desarrollo());
  EXPECT_TRUE(bDesarrollo);
  EXPECT_EQ(sLogin_Servidor, "login_conexion");
  EXPECT_EQ(sPasswd_servidor, "clave_perfil");
  EXPECT_EQ(sDriver, "ORACLE");  // neither the profile nor [conexion] names one
  EXPECT_DOUBLE_EQ(fItem_Dir_Usuario, 1);
  EXPECT_EQ(sBasedatos, "BD_DES");
  EXPECT_EQ(sServidor, "DESA01");
  EXPECT_EQ(sAutentificacion, "Yes");
  EXPECT_EQ(sperfil_usuario, "SUP");
  EXPECT_EQ(sDiv_Geo_Usuario, "BB");
  EXPECT_EQ(sPrivilegio_Usuario, "SUP");
  EXPECT_EQ(sempresa_usuario, TDefectos_Desarrollo::Empresa());
  EXPECT_EQ(sArchivo_Ini, dir.filePath("Perfil.ini"));
  // ASSERT, because Ultimo() below needs a recorded message.
  ASSERT_EQ(dialogos.mensajes.size(), 1);
  EXPECT_EQ(dialogos.Ultimo().texto, "USER NAME=login_conexion");
  EXPECT_EQ(dialogos.Ultimo().titulo, "Desarrollo");
  EXPECT_EQ(dialogos.Ultimo().tipo, TTipoDialogo::Advertencia);
}

TEST_F(PruebaInicio, PerfilSinArchivoIniTomaElNombrePorDefecto) {
  // With no active profile the driver comes from [conexion]. Without Archivo_Ini the name falls
  // back to plain "SysZev.ini", with no folder.
  Archivo("desarrollo.ini", "[conexion]\ndesarrollo=S\nDriver=MSSQL\n");
  Lee_Archivo_Desarrollo();
  EXPECT_EQ(sDriver, "MSSQL");
  EXPECT_EQ(sArchivo_Ini, "SysZev.ini");
  EXPECT_EQ(sLogin_sistema, TDefectos_Desarrollo::Login());
}

TEST_F(PruebaInicio, ConfiguracionExcel) {
  const QString carpeta = dir.filePath("excel");
  QDir().mkpath(carpeta);
  struct Caso {
    QString dir_excel, extension, tipo;
    QString dir_esperado, extension_esperada;
    bool libxl;
    int avisos;
  };
  const QString temporal = Plataforma::Directorio_Temporal();
  // The temporary folder is expected in two situations: with no folder configured, silently, and
  // with one that can't be written to, after one warning. An empty extension becomes "XLS".
  const Caso casos[] = {
      {carpeta + "/", "xlsx", "", carpeta + "/", "xlsx", true, 0},
      // Without the trailing separator the probe lands next to the folder, as a prefix.
      {carpeta, "", "HTML", carpeta, "XLS", true, 0},
      {"", "", "HTLM", temporal, "XLS", false, 0},
      {dir.filePath("no/existe/"), "", "", temporal, "XLS", true, 1},
  };
  for (const Caso& c : casos) {
    // A new recorder for each pass, so the count compared with avisos holds that row's messages
    // alone.
    TDialogosPrueba d;
    sArchivo_Ini = Archivo("SysZev.ini", "[Excel]\nDirExcel=" + c.dir_excel + "\nExtencion=" + c.extension +
                                             "\nTipoArchivo=" + c.tipo + "\n");
    Lee_Configuracion_Excel();
    EXPECT_EQ(sDirExcel, c.dir_esperado) << c.dir_excel.toStdString();
    EXPECT_EQ(sExtencion, c.extension_esperada);
    EXPECT_EQ(bUsa_LibXL, c.libxl);
    EXPECT_EQ(sDesplegar, "SI");
    ASSERT_EQ(d.mensajes.size(), c.avisos);
    if (c.avisos) {
      EXPECT_EQ(d.Ultimo().titulo, "Directorio Excel");
      EXPECT_EQ(d.Ultimo().texto,
                "Directorio no existe o no tiene permiso de Escritura, se asigna Directorio Temporal");
    }
  }
  // The probe file must be gone from both places it could land: inside the folder, and beside it
  // as "excelprueba.txt" when the separator is missing.
  EXPECT_FALSE(QFile::exists(carpeta + "/prueba.txt"));
  EXPECT_FALSE(QFile::exists(carpeta + "prueba.txt"));
}

TEST_F(PruebaInicio, ModoTestMuestraSusAvisosSinLaClave) {
  Archivo("SysZev.ini", "[General]\nTEST=1\n");
  TdmBaseDatos base;
  // The global points at a local object, so it is set back to nullptr before the object dies, and
  // before any ASSERT that could leave the test early.
  dmBaseDatos = &base;
  QStringList args = Argumentos();
  // An unknown driver makes the sequence stop at the connection, after the test-mode notices have
  // been shown, so no server is needed.
  args[12] = "DRIVER_INEXISTENTE";
  TAcciones_Inicio acciones;
  acciones.sCaption = "Tesorería";
  QString titulo;
  // Captures the window title, which is expected to be the caption, "ZEV-i" and the instance name
  // from parameter 19.
  acciones.Fija_Titulo = [&](const QString& t) { titulo = t; };
  EXPECT_FALSE(Secuencia_Inicio(args, acciones));
  dmBaseDatos = nullptr;
  const QStringList textos = dialogos.Textos();
  ASSERT_EQ(textos.size(), 4);
  EXPECT_EQ(textos[0], "Ejecutando versión en Test");
  EXPECT_EQ(textos[1], "Ejecutando versión en Test. Directorio temporal: " + Plataforma::Directorio_Temporal());
  // The login line is followed directly by the database line, so no password line may stand
  // between them.
  EXPECT_TRUE(textos[2].startsWith("sLogin_Servidor       :=usuario_bd\nsBasedatos            :=BD_TES\n"));
  EXPECT_TRUE(textos[2].endsWith("sIdentifica_Instancia :=PRODUCCION"));
  EXPECT_FALSE(textos[2].contains("Clave.2026"));
  EXPECT_EQ(dialogos.mensajes[2].titulo, "Tesorería");
  EXPECT_EQ(titulo, "Tesorería ZEV-i PRODUCCION");
  EXPECT_EQ(textos[3], "¡Error en Conexión a Servidor!");
  EXPECT_EQ(salida.veces, 1);
}

TEST_F(PruebaInicio, ParametroDieciseisNoNumericoTerminaLaEjecucion) {
  TdmBaseDatos base;
  dmBaseDatos = &base;
  // An empty TAcciones_Inicio must be accepted here, as the run ends at the bad parameter with one
  // message and one exit request.
  EXPECT_FALSE(Secuencia_Inicio(Argumentos("x1"), TAcciones_Inicio{}));
  dmBaseDatos = nullptr;
  EXPECT_EQ(salida.veces, 1);
  ASSERT_EQ(dialogos.mensajes.size(), 1);
  EXPECT_TRUE(dialogos.Ultimo().texto.contains("x1"));
}

// However start-up stops, the plain password is gone from the run settings and from the
// connection's parameters.
TEST_F(PruebaInicio, LaClaveNoQuedaEnMemoriaCuandoElInicioSeDetiene) {
  struct Caso {
    const char* nombre;
    int indice;
    QString valor;
  };
  // Each row replaces one argument to stop start-up at a different cause: a refused parameter, an
  // unknown driver and a local database that isn't there. The password must be cleared on all
  // three paths.
  const Caso casos[] = {
      {"parámetro 16 no numérico", 16, "inf"},
      {"driver desconocido", 12, "DRIVER_INEXISTENTE"},
      {"base local inexistente", 12, "LOCAL"},
  };
  for (const Caso& c : casos) {
    TDialogosPrueba d;
    TdmBaseDatos base;
    dmBaseDatos = &base;
    QStringList args = Argumentos();
    args[c.indice] = c.valor;
    // Gives the LOCAL row a database file that doesn't exist.
    args[3] = dir.filePath("no_existe.db");
    EXPECT_FALSE(Secuencia_Inicio(args, TAcciones_Inicio{})) << c.nombre;
    dmBaseDatos = nullptr;
    EXPECT_TRUE(sPasswd_servidor.isEmpty()) << c.nombre;
    // Params is joined into one text so the password is found in whichever entry it might remain.
    EXPECT_FALSE(base.Params.join('\n').contains("Clave.2026")) << c.nombre;
    for (const QString& t : d.Textos()) EXPECT_FALSE(t.contains("Clave.2026")) << c.nombre;
  }
}

// The password given on the command line is blanked in the process's own arguments, so the
// process listing no longer shows it; the other arguments stay.
TEST(ClaveLineaComando, NoQuedaEnLaLineaDeComandoDelProceso) {
  // The password travels in its transformed form, as start-up expects it. Both that form and a
  // piece of the plain text are searched for later.
  const QString clave = Invierte_Caracteres("Clave.Secreta-2026");
  QProcess programa;
  programa.start(TOMA_FOLIOS_EXE, {"--linea-comando", clave, "BD_TES"});
  ASSERT_TRUE(programa.waitForStarted(10000));
  // Waits until a whole line has arrived, not just some bytes. The loop also ends when a wait of
  // 10 seconds brings nothing, and the check below then fails.
  while (!programa.canReadLine() && programa.waitForReadyRead(10000)) {
  }
  // "listo" is the signal to look at the arguments; reading them earlier would race with the
  // child's own start-up.
  ASSERT_EQ(programa.readLine().trimmed(), "listo");
  // On Linux this file shows the arguments of the running process, so the child has to stay alive
  // until it has been read.
  QFile f(QStringLiteral("/proc/%1/cmdline").arg(programa.processId()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray linea = f.readAll();
  EXPECT_FALSE(linea.contains(clave.toUtf8())) << linea.toStdString();
  EXPECT_FALSE(linea.contains("Secreta"));
  // These also prove that the read returned something: an empty result would satisfy the two
  // negative checks above.
  EXPECT_TRUE(linea.contains("--linea-comando"));
  EXPECT_TRUE(linea.contains("BD_TES"));
  // The child is told to finish once its arguments have been read, and a clean exit is part of the
  // test.
  programa.write("fin\n");
  ASSERT_TRUE(programa.waitForFinished(10000));
  EXPECT_EQ(programa.exitCode(), 0);
}

// The writable test of the workbook folder leaves the user's own files alone.
TEST_F(PruebaInicio, LaPruebaDeEscrituraNoTocaArchivosDelUsuario) {
  // The trailing separator matters: it makes the probe land inside the folder, next to the user's
  // files, and not beside it.
  const QString carpeta = dir.filePath("libros") + "/";
  QDir().mkpath(carpeta);
  // The files exist before the probe runs, so a probe that reused either name would overwrite or
  // delete it. Each closes at the end of its pass, so the text is on disk by then.
  for (const QString& nombre : {QString("prueba.txt"), QString("prueba_000000.tmp")}) {
    QFile f(carpeta + nombre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("del usuario");
  }
  sArchivo_Ini = Archivo("SysZev.ini", "[Excel]\nDirExcel=" + carpeta + "\n");
  Lee_Configuracion_Excel();
  EXPECT_EQ(sDirExcel, carpeta);
  EXPECT_TRUE(dialogos.mensajes.isEmpty());
  QDir d(carpeta);
  // The exact list shows that nothing was deleted and that the probe's own file was removed. The
  // contents are read next because a truncated file would still be listed.
  EXPECT_EQ(d.entryList(QDir::Files, QDir::Name), QStringList({"prueba.txt", "prueba_000000.tmp"}));
  for (const QString& nombre : d.entryList(QDir::Files)) {
    QFile f(carpeta + nombre);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "del usuario") << nombre.toStdString();
  }
}

}  // namespace
