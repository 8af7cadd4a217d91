/*
 * Checks the ODBC connection string built by TdmBaseDatos and the errors it gives when a local
 * database cannot be opened. The string test fills global settings, calls Arma_Parametros_Conexion
 * and reads Cadena_Conexion_ODBC back with a separate parser, so a setting that breaks out of its
 * value shows up as a changed or extra key. Those settings outlive a test, so the fixture resets
 * them before and after, and the loop resets them before each case. The local test works on files
 * in a temporary directory and compares whole messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"

namespace {

// Reads a connection string as ODBC does: "keyword=value" pairs split at ";", a value between
// braces taken whole with "}}" standing for "}".
QList<QPair<QString, QString>> Lee_Cadena_ODBC(const QString& s, bool* ok) {
  QList<QPair<QString, QString>> pares;
  *ok = true;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const qsizetype igual = s.indexOf('=', i);
    // Text left over without "=" makes the string malformed; the pairs read so far are still
    // returned, so callers must check ok first.
    if (igual < 0) {
      *ok = false;
      break;
    }
    const QString clave = s.mid(i, igual - i);
    QString valor;
    i = igual + 1;
    if (i < n && s[i] == '{') {
      ++i;
      bool cerrada = false;
      while (i < n) {
        if (s[i] == '}') {
          // The doubled brace has to be tested before the closing one: {a}}b} reads as a}b, where
          // the other order would end the value at a.
          if (i + 1 < n && s[i + 1] == '}') {
            valor += '}';
            i += 2;
            continue;
          }
          ++i;
          cerrada = true;
          break;
        }
        valor += s[i++];
      }
      // After the closing brace only ";" or the end of the string may follow.
      if (!cerrada || (i < n && s[i] != ';')) *ok = false;
    } else {
      const qsizetype fin = s.indexOf(';', i);
      valor = s.mid(i, fin < 0 ? -1 : fin - i);
      i = fin < 0 ? n : fin;
    }
    pares << qMakePair(clave, valor);
    if (i < n) ++i;  // the ";"
  }
  return pares;
}

class PruebaCadenaODBC : public ::testing::Test {
 protected:
  void SetUp() override { Restablece_Variables_Globales(); }
  void TearDown() override { Restablece_Variables_Globales(); }
  TdmBaseDatos base;
};

TEST_F(PruebaCadenaODBC, NingunValorAgregaNiCambiaClaves) {
  // Each text is appended to a plain prefix. Unquoted, "a;UID=sa" would end its value early and
  // add a second UID.
  const QString hostiles[] = {"normal", "a;UID=sa", "{x}", "a}b", "}", "{", "p;w{d}=;", " lado ", "x}};PWD=1"};
  for (const QString& h : hostiles) {
    SCOPED_TRACE(h.toStdString());
    for (const QString driver : {"FreeTDS", "ODBC Driver 18 for SQL Server"}) {
      Restablece_Variables_Globales();
      sDriver = "MSSQL";
      sServidor = "srv" + h;
      sPuertoId = "14" + h;
      sBasedatos = "bd" + h;
      sLogin_Servidor = "usr" + h;
      sPasswd_servidor = "clave" + h;
      sAutentificacion = "";
      sOdbcDriver = driver + h;
      base.Arma_Parametros_Conexion();
      bool ok = false;
      const auto pares = Lee_Cadena_ODBC(base.Cadena_Conexion_ODBC(false), &ok);
      ASSERT_TRUE(ok) << base.Cadena_Conexion_ODBC(false).toStdString();
      QStringList claves;
      QHash<QString, QString> valores;
      for (const auto& [clave, valor] : pares) {
        claves << clave;
        valores.insert(clave, valor);
      }
      const bool freetds = driver == "FreeTDS";
      QStringList esperadas{"DRIVER", "SERVER"};
      if (freetds) esperadas << "PORT";
      esperadas << "DATABASE"
                << "UID"
                << "PWD"
                << "APP"
                << "Encrypt"
                << "MARS_Connection"
                << "Regional";
      // Compared as an ordered list because the hash keeps one value per key and would hide a
      // repeated one.
      EXPECT_EQ(claves, esperadas);
      EXPECT_EQ(valores["DRIVER"], driver + h);
      if (freetds) {
        // The port is what follows the first comma.
        EXPECT_EQ(valores["SERVER"], "srv" + h.section(',', 0, 0));
        EXPECT_EQ(valores["PORT"], "14" + h);
      } else {
        // Without a PORT key, server and port share one value: for "{x}" it is "srv{x},14{x}".
        EXPECT_EQ(valores["SERVER"], "srv" + h + ",14" + h);
      }
      EXPECT_EQ(valores["DATABASE"], "bd" + h);
      EXPECT_EQ(valores["UID"], "usr" + h);
      EXPECT_EQ(valores["PWD"], "clave" + h);
      EXPECT_EQ(valores["APP"], " Client/Server");
    }
    // Oracle.
    Restablece_Variables_Globales();
    sDriver = "ORACLE";
    sBasedatos = "bd" + h;
    sLogin_Servidor = "usr" + h;
    sPasswd_servidor = "clave" + h;
    sAutentificacion = "";
    sOdbcDriver = "Oracle" + h;
    base.Arma_Parametros_Conexion();
    bool ok = false;
    const auto pares = Lee_Cadena_ODBC(base.Cadena_Conexion_ODBC(false), &ok);
    ASSERT_TRUE(ok);
    // Fatal, since the lines below index four pairs.
    ASSERT_EQ(pares.size(), 4);
    EXPECT_EQ(pares[0], qMakePair(QString("DRIVER"), "Oracle" + h));
    EXPECT_EQ(pares[1], qMakePair(QString("DBQ"), "bd" + h));
    EXPECT_EQ(pares[2], qMakePair(QString("UID"), "usr" + h));
    EXPECT_EQ(pares[3], qMakePair(QString("PWD"), "clave" + h));
  }
}

TEST(Conexion, LaCausaDeUnFalloLocal) {
  QTemporaryDir dir;
  TdmBaseDatos base;
  QString error;
  EXPECT_FALSE(base.Abre_Local(dir.filePath("falta.db"), &error));
  EXPECT_EQ(error, "No existe el archivo de base de datos: " + dir.filePath("falta.db"));
  // A directory exists as a path but gets the same message as a missing file.
  EXPECT_FALSE(base.Abre_Local(dir.path(), &error));
  EXPECT_EQ(error, "No existe el archivo de base de datos: " + dir.path());

  QFile basura(dir.filePath("basura.db"));
  ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
  // The file exists and has content, but 4096 "x" bytes carry no SQLite header, so this reaches a
  // different error from the missing file.
  basura.write(QByteArray(4096, 'x'));
  basura.close();
  EXPECT_FALSE(base.Abre_Local(basura.fileName(), &error));
  EXPECT_EQ(error, "El archivo no es una base de datos: " + basura.fileName());
  EXPECT_FALSE(base.Conectado());

  const QString archivo = dir.filePath("solo_lectura.db");
  ASSERT_TRUE(Crea_Base_Prueba(archivo, {}));
  // Permission bits do not stop root from writing, so the last case could not fail as expected;
  // the checks above have already run.
  if (geteuid() == 0) GTEST_SKIP() << "root writes any file: no read-only case";
  QFile::setPermissions(archivo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_FALSE(base.Abre_Local(archivo, &error));
  EXPECT_EQ(error, "El archivo de base de datos es de solo lectura: " + archivo);
}

}  // namespace
