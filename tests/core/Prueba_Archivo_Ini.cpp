#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "Archivo_Ini.h"
#include "Texto_Ansi.h"

namespace {
QString Escribe(const QTemporaryDir& dir, const QByteArray& contenido) {
  const QString ruta = dir.filePath("prueba.ini");
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write(contenido);
  return ruta;
}
}  // namespace

TEST(ArchivoIni, SemanticaDePerfilDeWindows) {
  QTemporaryDir dir;
  const TArchivoIni ini(Escribe(dir,
                                "; comentario\r\n"
                                "[General]\r\n"
                                "  VendorId = libsybdb.so  \r\n"
                                "TEST=1\r\n"
                                "Citado=\"  con blancos  \"\r\n"
                                "Vacio=\r\n"
                                "[excel]\r\n"
                                "DirExcel=/tmp/x/\r\n"));
  EXPECT_TRUE(ini.Existe());
  EXPECT_EQ(ini.Lee_Texto("general", "vendorid"), "libsybdb.so");
  EXPECT_EQ(ini.Lee_Texto("GENERAL", "TEST", "0"), "1");
  EXPECT_EQ(ini.Lee_Texto("General", "Citado"), "  con blancos  ");
  EXPECT_EQ(ini.Lee_Texto("General", "Vacio", "defecto"), "");
  EXPECT_EQ(ini.Lee_Texto("General", "Falta", "defecto"), "defecto");
  EXPECT_EQ(ini.Lee_Texto("Excel", "DirExcel"), "/tmp/x/");
  EXPECT_EQ(ini.Lee_Texto("NoHay", "DirExcel", "d"), "d");
  EXPECT_EQ(ini.Lee_Entero("General", "TEST", 7), 1);
  EXPECT_EQ(ini.Lee_Entero("General", "VendorId", 7), 7);
  EXPECT_TRUE(ini.Existe_Seccion("EXCEL"));
}

TEST(ArchivoIni, ArchivoInexistenteLeeTodoPorDefecto) {
  const TArchivoIni ini("/no/existe/archivo.ini");
  EXPECT_FALSE(ini.Existe());
  EXPECT_EQ(ini.Lee_Texto("General", "TEST", "0"), "0");
  EXPECT_EQ(ini.Lee_Entero("conexion", "Item_Dir_Usuario", 1), 1);
}

TEST(ArchivoIni, EscrituraConservaElRestoYLaCodificacion) {
  QTemporaryDir dir;
  const QString ruta = Escribe(dir, A_Texto_Ansi("[intl]\r\nsDecimal=,\r\nsCountry=Perú\r\n[otra]\r\nx=1\r\n"));
  TArchivoIni ini(ruta);
  ASSERT_TRUE(ini.Escribe_Texto("INTL", "sDecimal", "."));
  ASSERT_TRUE(ini.Escribe_Texto("intl", "sDecimalOld", ","));
  ASSERT_TRUE(ini.Escribe_Texto("nueva", "clave", "v"));
  QFile f(ruta);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), A_Texto_Ansi("[intl]\r\nsDecimal=.\r\nsCountry=Perú\r\nsDecimalOld=,\r\n[otra]\r\nx=1\r\n"
                                      "[nueva]\r\nclave=v\r\n"));
  const TArchivoIni relee(ruta);
  EXPECT_EQ(relee.Lee_Texto("intl", "sCountry"), "Perú");
}

// Files as Windows editors save them: UTF-16 with its byte-order mark (either order) and
// UTF-8 with one. They are read, and a write keeps the file's encoding and mark.
TEST(ArchivoIni, CodificacionesConMarcaSeLeenYSeConservan) {
  const QString antes = "[General]\r\nDirApp=C:\\Año\\ZEV\r\nTEST=1\r\n";
  const QString despues = "[General]\r\nDirApp=C:\\Año\\ZEV\r\nTEST=0\r\nPais=Perú\r\n";
  struct Caso {
    const char* nombre;
    QByteArray (*codifica)(const QString&);
  };
  const Caso casos[] = {
      {"UTF-16 LE",
       [](const QString& t) {
         return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(t));
       }},
      {"UTF-16 BE",
       [](const QString& t) {
         return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(t));
       }},
      {"UTF-8 con marca", [](const QString& t) { return QByteArray("\xEF\xBB\xBF") + t.toUtf8(); }},
  };
  for (const Caso& c : casos) {
    QTemporaryDir dir;
    const QString ruta = Escribe(dir, c.codifica(antes));
    TArchivoIni ini(ruta);
    EXPECT_EQ(ini.Lee_Texto("general", "dirapp"), "C:\\Año\\ZEV") << c.nombre;
    EXPECT_EQ(ini.Lee_Texto("General", "TEST", "x"), "1") << c.nombre;
    EXPECT_EQ(ini.Claves_Seccion("General"), QStringList({"DirApp", "TEST"})) << c.nombre;
    ASSERT_TRUE(ini.Escribe_Texto("General", "TEST", "0"));
    ASSERT_TRUE(ini.Escribe_Texto("General", "Pais", "Perú"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.codifica(despues)) << c.nombre;
    EXPECT_EQ(TArchivoIni(ruta).Lee_Texto("GENERAL", "Pais"), "Perú") << c.nombre;
  }
}
