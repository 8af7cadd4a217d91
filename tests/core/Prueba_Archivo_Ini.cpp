#include <gtest/gtest.h>

#include <QFile>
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
