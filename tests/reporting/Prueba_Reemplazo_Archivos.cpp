// What a written file looks like afterwards, for the checked writer and the workbooks alike: a new
// file has 0666 less the umask, a replaced file keeps its mode, owner and group, and a chain of
// links is written through to the file it leads to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "Carpeta_Llena.h"
#include "Escritura_Archivo.h"
#include "Genera_Archivos.h"
#include "Libro_Xlsx.h"

namespace {

QByteArray Lee(const QString& ruta) {
  QFile f(ruta);
  // The marker text keeps a file that cannot be opened apart from one that is empty, so a missing
  // file shows up in the comparison.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Crea(const QString& ruta, const QByteArray& contenido, mode_t modo) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(contenido), contenido.size());
  f.close();
  // chmod sets the exact mode, which the umask would otherwise cut when the file is created. The
  // ASSERT macros leave this helper alone and do not stop the test that called it.
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0);
}

struct stat Estado(const QString& ruta) {
  struct stat st {};
  // lstat describes the link itself and not its target, so the tests can tell whether a link is
  // still a link.
  EXPECT_EQ(::lstat(QFile::encodeName(ruta).constData(), &st), 0) << ruta.toStdString();
  return st;
}

QStringList Archivos(const QString& carpeta) {
  // Hidden shows temporary files whose names start with a dot, and System shows links that lead
  // nowhere, such as those of a loop. Without them leftovers or the loop itself would be missing
  // from the list.
  return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The umask of a test, put back when it ends.
class TMascara {
 public:
  // umask sets the new mask and returns the old one in the same call. It holds for the whole
  // process, so the destructor must put it back for the tests that follow.
  explicit TMascara(mode_t m) : anterior_(::umask(m)) {}
  ~TMascara() { ::umask(anterior_); }

 private:
  mode_t anterior_;
};

// Pairs a way of writing with a way to recognise its result, so both writers go through the same
// cases.
struct TEscritor {
  const char* nombre;
  std::function<void(const QString&)> escribe;  // fails the test when the write fails
  std::function<bool(const QByteArray&)> es_lo_escrito;
};

const QByteArray kTexto = "contenido nuevo\r\n";

// The order matters, as the full disk test takes the workbook writer by its index 1. The text is
// compared byte by byte, while a workbook is recognised by the signature of a zip file, which is
// what an xlsx file is.
std::vector<TEscritor> Escritores() {
  return {
      {"escritor comprobado",
       [](const QString& ruta) {
         QString error;
         EXPECT_TRUE(Escribe_Archivo(ruta, kTexto, &error)) << error.toStdString();
       },
       [](const QByteArray& b) { return b == kTexto; }},
      {"libro",
       [](const QString& ruta) {
         try {
           TLibro libro(ruta);
           Verifica_Libro(worksheet_write_string(libro.Agrega_Hoja("Hoja"), 0, 0, "celda", nullptr));
           libro.Cierra();
         } catch (const EErrorExporta& e) {
           ADD_FAILURE() << e.what();
         }
       },
       [](const QByteArray& b) { return b.startsWith("PK\x03\x04"); }},
  };
}

}  // namespace

TEST(Reemplazo_Archivos, Modo_Dueno_Y_Enlaces_Del_Archivo_Escrito) {
  // With this mask a new file gets 0666 without the bits of 027, which is 0640. The modes of the
  // replaced files differ from 0640, so a file created anew in their place would be noticed.
  const TMascara mascara(027);
  const bool root = ::geteuid() == 0;
  struct Caso {
    const char* nombre;
    // Prepares the folder; returns the path written and the real file behind it.
    std::function<QPair<QString, QString>(const QString&)> prepara;
    mode_t modo;
    uid_t dueno;  // -1: the test's own
    gid_t grupo;
  };
  const uid_t yo = ::geteuid();
  const gid_t mi_grupo = ::getegid();
  const std::vector<Caso> casos{
      {"archivo nuevo", [](const QString& d) { return qMakePair(d + "/nuevo.out", d + "/nuevo.out"); }, 0640, yo,
       mi_grupo},
      {"archivo anterior 0644",
       [](const QString& d) {
         Crea(d + "/anterior.out", "antiguo", 0644);
         return qMakePair(d + "/anterior.out", d + "/anterior.out");
       },
       0644, yo, mi_grupo},
      {"archivo anterior de otro dueño",
       [root](const QString& d) {
         Crea(d + "/ajeno.out", "antiguo", 0604);
         // Giving a file to another user needs root. For other users the case still runs, with
         // their own user and group expected, and checks the mode 0604.
         if (root) EXPECT_EQ(::chown(QFile::encodeName(d + "/ajeno.out").constData(), 4321, 4322), 0);
         return qMakePair(d + "/ajeno.out", d + "/ajeno.out");
       },
       0604, root ? uid_t(4321) : yo, root ? gid_t(4322) : mi_grupo},
      {"cadena de enlaces",
       [](const QString& d) {
         QDir(d).mkdir("real");
         Crea(d + "/real/destino.out", "antiguo", 0600);
         // primero -> segundo (relative) -> real/destino.out
         EXPECT_TRUE(QFile::link("real/destino.out", d + "/segundo.out"));
         // A relative link is resolved from the folder that holds it, so primero leads to segundo
         // in the same folder and from there to real/destino.out.
         EXPECT_EQ(::symlink("segundo.out", QFile::encodeName(d + "/primero.out").constData()), 0);
         return qMakePair(d + "/primero.out", d + "/real/destino.out");
       },
       0600, yo, mi_grupo},
  };
  for (const TEscritor& e : Escritores())
    for (const Caso& c : casos) {
      SCOPED_TRACE(testing::Message() << e.nombre << ", " << c.nombre);
      // A new folder for each pair of writer and case, so files left by one pair cannot appear in
      // the listing of the next.
      QTemporaryDir dir;
      const auto [ruta, real] = c.prepara(dir.path());
      e.escribe(ruta);
      EXPECT_TRUE(e.es_lo_escrito(Lee(real)));
      const struct stat st = Estado(real);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      // The mask 07777 keeps the permission bits and also setuid, setgid and sticky, leaving out
      // the file type.
      EXPECT_EQ(st.st_mode & 07777, c.modo);
      EXPECT_EQ(st.st_uid, c.dueno);
      EXPECT_EQ(st.st_gid, c.grupo);
      if (ruta != real) {
        // Both links must still be links after the write: replacing the first one with a regular
        // file would leave the real file with its old content.
        EXPECT_TRUE(S_ISLNK(Estado(ruta).st_mode));
        EXPECT_TRUE(S_ISLNK(Estado(dir.path() + "/segundo.out").st_mode));
        EXPECT_EQ(Archivos(dir.path() + "/real"), QStringList{"destino.out"});
      } else {
        EXPECT_EQ(Archivos(dir.path()), QStringList{QFileInfo(ruta).fileName()});
      }
    }
}

// A loop of links, or a link to itself, cannot be followed: both writers refuse it with the
// system's cause and leave the links as they were, with nothing beside them.
TEST(Reemplazo_Archivos, Un_Bucle_De_Enlaces_Se_Rechaza_Con_La_Causa_Del_Sistema) {
  const QString causa = QString::fromLocal8Bit(std::strerror(ELOOP));
  for (const bool bLibro : {false, true})
    for (const bool bA_Si_Mismo : {false, true}) {
      SCOPED_TRACE(testing::Message() << (bLibro ? "libro" : "escritor comprobado") << ", "
                                      << (bA_Si_Mismo ? "enlace a sí mismo" : "dos enlaces"));
      QTemporaryDir dir;
      const QString ruta = dir.filePath("bucle.out");
      if (bA_Si_Mismo) {
        ASSERT_EQ(::symlink("bucle.out", QFile::encodeName(ruta).constData()), 0);
      } else {
        ASSERT_EQ(::symlink("otro.out", QFile::encodeName(ruta).constData()), 0);
        ASSERT_EQ(::symlink("bucle.out", QFile::encodeName(dir.filePath("otro.out")).constData()), 0);
      }
      QString error;
      if (bLibro) {
        // The constructor and Cierra are both inside the try, so the refusal may come from either.
        // If neither throws, error stays empty and the comparison below fails.
        try {
          TLibro libro(ruta);
          libro.Cierra();
        } catch (const EErrorExporta& e) {
          error = e.Mensaje();
        }
      } else {
        EXPECT_FALSE(Escribe_Archivo(ruta, kTexto, &error));
      }
      // Both writers must give the same message for the same path and cause, so the expected text
      // is built once with the shared function.
      EXPECT_EQ(error, Mensaje_Escritura_Fallida(ruta, causa));
      EXPECT_TRUE(S_ISLNK(Estado(ruta).st_mode));
      EXPECT_EQ(Archivos(dir.path()), bA_Si_Mismo ? QStringList{"bucle.out"} : (QStringList{"bucle.out", "otro.out"}));
      if (!bA_Si_Mismo) EXPECT_TRUE(S_ISLNK(Estado(dir.filePath("otro.out")).st_mode));
    }
}

// A workbook on a full disk names the file and the system's cause; the old workbook stays.
TEST(Reemplazo_Archivos, Un_Libro_En_Un_Disco_Lleno_Nombra_El_Archivo_Y_La_Causa) {
  QTemporaryDir dir;
  TCarpeta_Llena lleno(dir.filePath("lleno"));
  QString motivo;
  if (!lleno.Monta(&motivo)) GTEST_SKIP() << motivo.toStdString();
  const QString ruta = lleno.Ruta() + "/libro.xlsx";
  // Writes a good workbook while there is room. Its bytes are kept and must be the same after the
  // failed attempt.
  Escritores()[1].escribe(ruta);
  const QByteArray antes = Lee(ruta);
  ASSERT_TRUE(antes.startsWith("PK"));
  lleno.Llena();
  QString error;
  // A shortage of space may show while rows are added or when the book is closed, so the whole
  // sequence is inside the try.
  try {
    TLibro libro(ruta);
    lxw_worksheet* hoja = libro.Agrega_Hoja("Hoja");
    for (int f = 0; f < 2000; ++f)
      Verifica_Libro(worksheet_write_number(hoja, static_cast<lxw_row_t>(f), 0, f * 1.5, nullptr));
    libro.Cierra();
  } catch (const EErrorExporta& e) {
    error = e.Mensaje();
  }
  EXPECT_EQ(error, Mensaje_Escritura_Fallida(ruta, QString::fromLocal8Bit(std::strerror(ENOSPC))));
  EXPECT_EQ(Lee(ruta), antes);
  EXPECT_EQ(Archivos(lleno.Ruta()), (QStringList{"libro.xlsx", "relleno"}));
}
