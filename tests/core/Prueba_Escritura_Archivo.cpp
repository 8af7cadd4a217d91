// The checked writer: a file counts as written only when it is whole on disk; a failed write
// keeps the old file, leaves no temporary behind and names its cause.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "Archivo_Ini.h"
#include "Carpeta_Llena.h"
#include "Escritura_Archivo.h"

namespace {

QByteArray Lee(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Crea(const QString& ruta, const QByteArray& contenido) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(contenido), contenido.size());
}

QStringList Archivos(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Writes the bytes in pieces of at most `pieza`, through the whole writer.
bool Escribe_En_Piezas(const QString& ruta, const QByteArray& bytes, qsizetype pieza, QString& causa) {
  TEscritor_Archivo e(ruta);
  bool ok = e.Abre();
  for (qsizetype i = 0; ok && i < bytes.size(); i += pieza) ok = e.Escribe(bytes.mid(i, pieza));
  ok = ok && e.Confirma();
  causa = e.Causa();
  EXPECT_EQ(ok, !e.Fallido());
  return ok;
}

// Sizes under and over the 16 KB a buffered writer keeps before its first write.
const qsizetype kTamanos[] = {1, 300, 16 * 1024 - 1, 200 * 1024};

}  // namespace

TEST(Escritura_Archivo, Reemplaza_El_Archivo_Entero_Y_No_Deja_Temporal) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("salida.txt");
  Crea(ruta, "antiguo");
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
  for (qsizetype n : kTamanos) {
    SCOPED_TRACE(n);
    const QByteArray bytes(n, 'a');
    QString causa;
    ASSERT_TRUE(Escribe_En_Piezas(ruta, bytes, 4096, causa)) << causa.toStdString();
    EXPECT_EQ(Lee(ruta), bytes);
    EXPECT_EQ(Archivos(dir.path()), QStringList{"salida.txt"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions
  }
  // A new file, and an empty one.
  const QString nuevo = dir.filePath("nuevo.txt");
  ASSERT_TRUE(Escribe_Archivo(nuevo, QByteArray()));
  EXPECT_EQ(Lee(nuevo), QByteArray());
}

TEST(Escritura_Archivo, Sin_Confirmar_O_Donde_No_Se_Puede_Nada_Cambia) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("salida.txt");
  Crea(ruta, "antiguo");
  {
    TEscritor_Archivo e(ruta);
    ASSERT_TRUE(e.Abre());
    ASSERT_TRUE(e.Escribe("nuevo"));
    EXPECT_EQ(Archivos(dir.path()).size(), 2);  // the temporary, beside the target
  }
  EXPECT_EQ(Lee(ruta), QByteArray("antiguo"));
  EXPECT_EQ(Archivos(dir.path()), QStringList{"salida.txt"});

  // A missing folder and a folder as target fail with their cause; nothing is created.
  QString error;
  EXPECT_FALSE(Escribe_Archivo(dir.filePath("no/existe.txt"), "x", &error));
  EXPECT_TRUE(error.startsWith("No se pudo escribir el archivo " + dir.filePath("no/existe.txt") + ": "))
      << error.toStdString();
  EXPECT_GT(error.size(), QString("No se pudo escribir el archivo " + dir.filePath("no/existe.txt") + ": ").size());
  QDir(dir.path()).mkdir("carpeta");
  EXPECT_FALSE(Escribe_Archivo(dir.filePath("carpeta"), "x", &error));
  EXPECT_EQ(Archivos(dir.path()), QStringList{"salida.txt"});
}

// On a full file system every size fails, streamed or whole: the old file stays byte for byte.
TEST(Escritura_Archivo, En_Un_Disco_Lleno_Falla_Y_Conserva_El_Archivo) {
  QTemporaryDir dir;
  TCarpeta_Llena lleno(dir.filePath("lleno"));
  QString motivo;
  if (!lleno.Monta(&motivo)) GTEST_SKIP() << motivo.toStdString();
  const QString ruta = lleno.Ruta() + "/salida.txt";
  Crea(ruta, "antiguo");
  lleno.Llena();
  for (qsizetype n : kTamanos)
    for (qsizetype pieza : {qsizetype{512}, n}) {
      SCOPED_TRACE(testing::Message() << n << " en piezas de " << pieza);
      QString causa;
      EXPECT_FALSE(Escribe_En_Piezas(ruta, QByteArray(n, 'b'), pieza, causa));
      EXPECT_EQ(causa, QString::fromLocal8Bit(std::strerror(ENOSPC)));
      EXPECT_EQ(Lee(ruta), QByteArray("antiguo"));
      EXPECT_EQ(Archivos(lleno.Ruta()), (QStringList{"relleno", "salida.txt"}));
    }
  // With room again the same write goes through.
  lleno.Vacia();
  ASSERT_TRUE(Escribe_Archivo(ruta, "nuevo"));
  EXPECT_EQ(Lee(ruta), QByteArray("nuevo"));
}

// Without the right to mount: a write refused by the file-size limit fails the same way.
TEST(Escritura_Archivo, Una_Escritura_Rechazada_Por_El_Sistema_Falla_Y_Conserva_El_Archivo) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("salida.txt");
  Crea(ruta, "antiguo");
  rlimit previo{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previo), 0);
  const auto senal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = previo;
  limite.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  QString causa;
  const bool ok = Escribe_En_Piezas(ruta, QByteArray(300, 'c'), 300, causa);
  ::setrlimit(RLIMIT_FSIZE, &previo);
  std::signal(SIGXFSZ, senal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(causa, QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(Lee(ruta), QByteArray("antiguo"));
  EXPECT_EQ(Archivos(dir.path()), QStringList{"salida.txt"});
}

// A key written on a full disk: the settings file keeps every byte, the write says it failed
// and why, and the object reads what the file holds.
TEST(Escritura_Archivo, Una_Clave_En_Un_Disco_Lleno_Conserva_El_Archivo_De_Configuracion) {
  QTemporaryDir dir;
  TCarpeta_Llena lleno(dir.filePath("lleno"));
  QString motivo;
  if (!lleno.Monta(&motivo)) GTEST_SKIP() << motivo.toStdString();
  const QString ruta = lleno.Ruta() + "/SysZev.ini";
  const QByteArray antes = "[General]\r\nBaseDatos=/datos/zev.db\r\n[XRT]\r\nCarpeta=/xrt\r\n";
  Crea(ruta, antes);
  lleno.Llena();
  TArchivoIni ini(ruta);
  EXPECT_FALSE(ini.Escribe_Texto("XRT", "Carpeta", "/otra"));
  EXPECT_TRUE(ini.Error_Escritura().startsWith("No se pudo escribir el archivo " + ruta + ": "));
  EXPECT_FALSE(ini.Reemplaza_Seccion("XRT", {}));
  EXPECT_EQ(Lee(ruta), antes);
  EXPECT_EQ(ini.Lee_Texto("XRT", "Carpeta"), "/xrt");
  EXPECT_EQ(TArchivoIni(ruta).Lee_Texto("General", "BaseDatos"), "/datos/zev.db");
}
