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

// A write changes the key it writes and nothing else: the other lines keep their bytes (the
// five bytes that the ANSI code page leaves unassigned, blanks, comments, unreadable UTF-16)
// and their line breaks; new lines take the file's first line break.
TEST(ArchivoIni, EscrituraConservaLosBytesDeLoQueNoCambia) {
  const QByteArray indefinidos("\x81\x8D\x8F\x90\x9D", 5);
  auto utf16 = [](const QString& t) { return QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(t)); };
  struct Caso {
    const char* nombre;
    QByteArray antes;
    const char* seccion;
    const char* clave;
    QString valor;
    QByteArray despues;
  };
  const Caso casos[] = {
      {"bytes sin asignar en ANSI", "; c" + indefinidos + "\r\n[General]\r\nA=" + indefinidos + "\xE9\x80\r\nB=1\r\n",
       "General", "B", "2", "; c" + indefinidos + "\r\n[General]\r\nA=" + indefinidos + "\xE9\x80\r\nB=2\r\n"},
      {"un valor escrito con esos caracteres", "; \xE9\r\n[General]\r\nB=1\r\n", "General", "B",
       QString::fromUtf16(u"\u0081\u008D\u00E9"), "; \xE9\r\n[General]\r\nB=\x81\x8D\xE9\r\n"},
      {"blancos y comentarios", "  [ General ]  \r\n  A =  x  ;nota\r\n\r\n;fin\r\n", "general", "B", "2",
       "  [ General ]  \r\n  A =  x  ;nota\r\nB=2\r\n\r\n;fin\r\n"},
      {"saltos de linea LF", "[General]\nA=1\nB=1\n", "General", "C", "3", "[General]\nA=1\nB=1\nC=3\n"},
      {"ultima linea sin salto", "[General]\r\nA=1", "Otra", "C", "3", "[General]\r\nA=1\r\n[Otra]\r\nC=3\r\n"},
      {"UTF-16 con un sustituto suelto",
       "\xFF\xFE" + utf16(";") + QByteArray("\x00\xD8", 2) + utf16("\r\n[General]\r\nB=1\r\n"), "General", "B", "2",
       "\xFF\xFE" + utf16(";") + QByteArray("\x00\xD8", 2) + utf16("\r\n[General]\r\nB=2\r\n")},
  };
  for (const Caso& c : casos) {
    QTemporaryDir dir;
    const QString ruta = Escribe(dir, c.antes);
    TArchivoIni ini(ruta);
    ASSERT_TRUE(ini.Escribe_Texto(c.seccion, c.clave, c.valor)) << c.nombre;
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(' '), c.despues.toHex(' ')) << c.nombre;
    EXPECT_EQ(TArchivoIni(ruta).Lee_Texto(c.seccion, c.clave), c.valor) << c.nombre;
  }
}

// What would not read back as written is refused with its reason: the file, the reads and the
// keys around stay as they were. Blanks inside a key and a quote or "]" in a value read back.
TEST(ArchivoIni, LoQueNoSeLeeDeVueltaSeRechaza) {
  const QByteArray antes = "[General]\r\nA=1\r\n";
  struct Caso {
    const char* nombre;
    QString seccion, clave, valor;
    const char* motivo;  // empty: written and read back
  };
  const Caso casos[] = {
      {"valor con salto de linea", "General", "B", "x\nC=2",
       "la clave \"B\" no se puede escribir: su valor lleva un salto de línea"},
      {"valor con retorno", "General", "B", "x\r",
       "la clave \"B\" no se puede escribir: su valor lleva un salto de línea"},
      {"clave con blancos alrededor", "General", " B ", "2",
       "la clave \" B \" no se puede escribir: tiene blancos al comienzo o al final"},
      {"clave con igual", "General", "B=C", "2", "la clave \"B=C\" no se puede escribir: lleva \"=\""},
      {"clave vacia", "General", "", "2", "la clave \"\" no se puede escribir: no tiene nombre"},
      {"clave de comentario", "General", ";B", "2", "la clave \";B\" no se puede escribir: comienza con \";\""},
      {"clave con salto", "General", "B\nC", "2", "la clave \"B\nC\" no se puede escribir: lleva un salto de línea"},
      {"seccion con corchete", "Gen]eral", "B", "2", "la sección \"Gen]eral\" no se puede escribir: lleva \"]\""},
      {"seccion con blancos", " General", "B", "2",
       "la sección \" General\" no se puede escribir: tiene blancos al comienzo o al final"},
      {"valor con blancos alrededor", "General", "B", "C:\\Carpeta ",
       "la clave \"B\" no se puede escribir: su valor tiene blancos al comienzo o al final"},
      {"valor con tabulador al comienzo", "General", "B", "\tx",
       "la clave \"B\" no se puede escribir: su valor tiene blancos al comienzo o al final"},
      {"valor entre comillas dobles", "General", "B", "\"x\"",
       "la clave \"B\" no se puede escribir: su valor va entre comillas"},
      {"valor entre comillas simples", "General", "B", "'x y'",
       "la clave \"B\" no se puede escribir: su valor va entre comillas"},
      {"valor de dos comillas", "General", "B", "\"\"",
       "la clave \"B\" no se puede escribir: su valor va entre comillas"},
      {"blancos dentro de la clave", "General", "Dir App", "C:\\Archivos de programa", ""},
      {"una comilla sola o distintas", "General", "B", "\"x'", ""},
      {"valor con corchete y comillas", "General", "B", "a]b \"c\"", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QTemporaryDir dir;
    const QString ruta = Escribe(dir, antes);
    TArchivoIni ini(ruta);
    const bool escrito = ini.Escribe_Texto(c.seccion, c.clave, c.valor);
    EXPECT_EQ(escrito, !*c.motivo);
    if (*c.motivo) {
      EXPECT_EQ(ini.Error_Escritura(), "No se pudo escribir el archivo " + ruta + ": " + QString::fromUtf8(c.motivo));
      EXPECT_FALSE(ini.Reemplaza_Seccion(c.seccion, {{"A", "1"}, {c.clave, c.valor}}));
      QFile f(ruta);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), antes);
      EXPECT_EQ(ini.Claves_Seccion("General"), QStringList{"A"});
    } else {
      EXPECT_EQ(TArchivoIni(ruta).Lee_Texto(c.seccion, c.clave), c.valor);
      EXPECT_EQ(TArchivoIni(ruta).Lee_Texto("General", "A"), "1");
    }
  }
}

// A file of plain ASCII (the shipped SysZev.ini) is the Windows profile's, in its code page: a
// value the code page cannot hold is refused, one it holds is written in it.
TEST(ArchivoIni, UnArchivoSoloAsciiEsDeLaPaginaDeCodigos) {
  QTemporaryDir dir;
  const QByteArray antes = "[General]\r\nPais=Chile\r\n";
  const QString ruta = Escribe(dir, antes);
  TArchivoIni ini(ruta);
  EXPECT_FALSE(ini.Escribe_Texto("General", "Dir", "C:\\Έγγραφα"));
  EXPECT_TRUE(ini.Error_Escritura().contains("un archivo ANSI (Windows-1252) no puede guardar"))
      << ini.Error_Escritura().toStdString();
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), antes);
  f.close();
  ASSERT_TRUE(ini.Escribe_Texto("General", "Ciudad", "Concepción"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains(A_Texto_Ansi("Ciudad=Concepción")));
  EXPECT_EQ(TArchivoIni(ruta).Lee_Texto("General", "Ciudad"), "Concepción");
}

// A character the file's encoding cannot hold would come back as "?": an ANSI (Windows-1252)
// file refuses it, naming it, and stays as it was; a UTF-8 or UTF-16 file takes it. What the
// code page holds (its 0x80..0x9F block and the bytes it leaves unassigned too) is written.
TEST(ArchivoIni, LoQueLaCodificacionNoGuardaSeRechaza) {
  const QString antes = "[General]\r\nPais=Perú\r\n";
  auto utf16 = [](const QString& t) {
    return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(t));
  };
  const QString griego = QString::fromUtf8("C:\\Έγγραφα\\ZEV");
  const QString suelto = QString(QChar(0xD800)) + "x";  // a lone surrogate
  struct Caso {
    const char* nombre;
    QByteArray contenido;
    QString seccion, clave, valor;
    QString motivo;  // empty: written and read back
  };
  const QString ansi = " no puede guardar";
  const Caso casos[] = {
      {"omega en ANSI", A_Texto_Ansi(antes), "General", "B", "Ω",
       "la clave \"B\" no se puede escribir: su valor lleva \"Ω\", que un archivo ANSI (Windows-1252)" + ansi},
      {"carpeta griega en ANSI", A_Texto_Ansi(antes), "General", "Dir", griego,
       "la clave \"Dir\" no se puede escribir: su valor lleva \"Έ\", que un archivo ANSI (Windows-1252)" + ansi},
      {"polaco en ANSI", A_Texto_Ansi(antes), "General", "Ciudad", "Łódź",
       "la clave \"Ciudad\" no se puede escribir: su valor lleva \"Ł\", que un archivo ANSI (Windows-1252)" + ansi},
      {"chino en ANSI", A_Texto_Ansi(antes), "General", "Ciudad", "北京",
       "la clave \"Ciudad\" no se puede escribir: su valor lleva \"北\", que un archivo ANSI (Windows-1252)" + ansi},
      {"clave en ANSI", A_Texto_Ansi(antes), "General", "Año_Ω", "1",
       "la clave \"Año_Ω\" no se puede escribir: lleva \"Ω\", que un archivo ANSI (Windows-1252)" + ansi},
      {"seccion en ANSI", A_Texto_Ansi(antes), "Ωmega", "B", "1",
       "la sección \"Ωmega\" no se puede escribir: lleva \"Ω\", que un archivo ANSI (Windows-1252)" + ansi},
      {"sustituto suelto en UTF-8", antes.toUtf8(), "General", "B", suelto,
       "la clave \"B\" no se puede escribir: su valor lleva \"" + QString(QChar(0xD800)) + "\", que un archivo UTF-8" +
           ansi},
      {"lo que el codigo de pagina tiene",
       A_Texto_Ansi(antes),
       "General",
       "B",
       QString::fromUtf8("Perú € Œuvre – ÿ") + QChar(0x81),
       {}},
      {"griego y chino en UTF-8", antes.toUtf8(), "General", "Dir", griego + "北京", {}},
      {"griego y chino en UTF-16", utf16(antes), "General", "Dir", griego + "北京", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QTemporaryDir dir;
    const QString ruta = Escribe(dir, c.contenido);
    TArchivoIni ini(ruta);
    EXPECT_EQ(ini.Lee_Texto("General", "Pais"), "Perú");
    const bool escrito = ini.Escribe_Texto(c.seccion, c.clave, c.valor);
    EXPECT_EQ(escrito, c.motivo.isEmpty());
    if (c.motivo.isEmpty()) {
      const TArchivoIni relee(ruta);
      EXPECT_EQ(relee.Lee_Texto(c.seccion, c.clave), c.valor);
      EXPECT_EQ(relee.Lee_Texto("General", "Pais"), "Perú");
      continue;
    }
    EXPECT_EQ(ini.Error_Escritura(), "No se pudo escribir el archivo " + ruta + ": " + c.motivo);
    EXPECT_FALSE(ini.Reemplaza_Seccion(c.seccion, {{"A", "1"}, {c.clave, c.valor}}));
    EXPECT_EQ(ini.Error_Escritura(), "No se pudo escribir el archivo " + ruta + ": " + c.motivo);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.contenido);
    EXPECT_EQ(ini.Lee_Texto(c.seccion, c.clave, "sin"), "sin");
  }
}

// Reading every key of a big section looks at each line a bounded number of times, and a
// write keeps every key where it is found.
TEST(ArchivoIni, LeerTodaUnaSeccionGrandeEsLineal) {
  constexpr int n = 40000;
  QByteArray contenido = "[Antes]\r\nX=0\r\n[Parametros Empresa 001]\r\n";
  for (int i = 0; i < n; ++i) contenido += "Empresa" + QByteArray::number(i) + "=E" + QByteArray::number(i) + "\r\n";
  contenido += "Empresa0=repetida\r\n[Despues]\r\nY=1\r\n";
  QTemporaryDir dir;
  TArchivoIni ini(Escribe(dir, contenido));
  const QStringList claves = ini.Claves_Seccion("PARAMETROS EMPRESA 001");
  ASSERT_EQ(claves.size(), n + 1);
  int distintos = 0;
  for (int i = 0; i < n; ++i)
    distintos += ini.Lee_Texto("Parametros Empresa 001", claves[i]) == "E" + QString::number(i);
  EXPECT_EQ(distintos, n);
  // A repeated key reads as its first line.
  EXPECT_EQ(ini.Lee_Texto("parametros empresa 001", "EMPRESA0"), "E0");
  EXPECT_LE(ini.Lineas_Examinadas(), std::size_t(3) * (n + 8));

  ASSERT_TRUE(ini.Escribe_Texto("Antes", "Z", "2"));
  EXPECT_EQ(ini.Lee_Texto("Antes", "Z"), "2");
  EXPECT_EQ(ini.Lee_Texto("Parametros Empresa 001", "Empresa39999"), "E39999");
  EXPECT_EQ(ini.Lee_Texto("Despues", "Y"), "1");
  EXPECT_TRUE(ini.Existe_Seccion("despues"));
  EXPECT_FALSE(ini.Existe_Seccion("Empresa0"));
}
