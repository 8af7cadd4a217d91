/*
 * Replaces a file by way of a temporary: TEscritor_Archivo resolves the links of the path, creates
 * a temporary in the target's folder, fills it and renames it over the target. Abre, Escribe and
 * Confirma run in that order, though the last two open the temporary themselves when it is not yet
 * open. The object's state is the descriptor, the temporary's name and the first cause of failure;
 * once that cause is set the three refuse to work. The free functions do the system calls and
 * report causes as text.
 */
#include "Escritura_Archivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace {

QString Texto_Errno(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The new name lives in the folder's own data, so the folder is synced for the rename to survive a
// power cut. Failures are ignored because the rename has already happened by then.
void Sincroniza_Carpeta(const QString& sCarpeta) {
  const int fd = ::open(QFile::encodeName(sCarpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The old file's owner and group where the system lets this user give them (else its group
// alone, else neither), then its mode: a change of owner clears the set-id bits.
bool Iguala_Atributos(int fd, const QString& sDestino, QString& sCausa) {
  struct stat anterior {};
  if (::stat(QFile::encodeName(sDestino).constData(), &anterior) != 0) return true;  // a new file
  struct stat propio {};
  if (::fstat(fd, &propio) != 0) {
    sCausa = Texto_Errno(errno);
    return false;
  }
  if (propio.st_uid != anterior.st_uid || propio.st_gid != anterior.st_gid) {
    if (::fchown(fd, anterior.st_uid, anterior.st_gid) != 0) {
      if (errno != EPERM) {
        sCausa = Texto_Errno(errno);
        return false;
      }
      // An owner of -1 leaves the owner as it is; a second EPERM is accepted and the temporary
      // keeps the group it was created with.
      if (::fchown(fd, static_cast<uid_t>(-1), anterior.st_gid) != 0 && errno != EPERM) {
        sCausa = Texto_Errno(errno);
        return false;
      }
    }
  }
  // The mask drops the file-type bits of st_mode: 0100640 gives 0640.
  if (::fchmod(fd, anterior.st_mode & 07777) != 0) {
    sCausa = Texto_Errno(errno);
    return false;
  }
  return true;
}

}  // namespace

QString Archivo_Real(const QString& sRuta) {
  QString ruta = QFileInfo(sRuta).absoluteFilePath();
  // A chain of links, each resolved from where it stands; a loop ends on a link, which the
  // writers then refuse with the system's cause.
  for (int salto = 0; salto < 40; ++salto) {
    const QFileInfo info(ruta);
    if (!info.isSymLink()) break;
    const QString destino = info.symLinkTarget();
    if (destino.isEmpty()) break;
    ruta = destino;
  }
  // canonicalFilePath is empty when the file does not exist yet, so the path then stands as
  // resolved so far.
  const QString canonica = QFileInfo(ruta).canonicalFilePath();
  return canonica.isEmpty() ? ruta : canonica;
}

int Crea_Temporal(const QString& sDestino, QString& sTemporal, QString& sCausa) {
  const QFileInfo destino(sDestino);
  // A path the system cannot follow (a loop of links) is refused with its cause: the rename
  // would replace the link itself with a file.
  struct stat st {};
  if (::stat(QFile::encodeName(destino.absoluteFilePath()).constData(), &st) != 0 && errno != ENOENT) {
    sCausa = Texto_Errno(errno);
    sTemporal.clear();
    return -1;
  }
  int fd = -1;
  // A name no one else takes: created here or not at all.
  for (int intento = 0; intento < 100 && fd < 0; ++intento) {
    // The random part is at most 0xFFFFFF, five digits in base 36 (9zldr), which is the limit
    // Borra_Temporales_Escritura relies on. Using the target's folder keeps the rename within one
    // file system.
    sTemporal = destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QLatin1Char('.') +
                QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
    fd = ::open(QFile::encodeName(sTemporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      sCausa = Texto_Errno(errno);
      sTemporal.clear();
      return -1;
    }
  }
  if (fd < 0) {
    sCausa = Texto_Errno(EEXIST);
    sTemporal.clear();
    return -1;
  }
  if (!Iguala_Atributos(fd, destino.absoluteFilePath(), sCausa)) {
    ::close(fd);
    ::unlink(QFile::encodeName(sTemporal).constData());
    sTemporal.clear();
    return -1;
  }
  return fd;
}

bool Sincroniza_Y_Renombra(int fd, const QString& sTemporal, const QString& sDestino, QString& sCausa) {
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd) != 0) {
    sCausa = Texto_Errno(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    sCausa = Texto_Errno(errno);
    return false;
  }
  if (::rename(QFile::encodeName(sTemporal).constData(), QFile::encodeName(sDestino).constData()) != 0) {
    sCausa = Texto_Errno(errno);
    return false;
  }
  Sincroniza_Carpeta(QFileInfo(sDestino).absolutePath());
  return true;
}

QString Mensaje_Escritura_Fallida(const QString& sRuta, const QString& sCausa) {
  return QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(sRuta) + QStringLiteral(": ") +
         sCausa;
}

TEscritor_Archivo::TEscritor_Archivo(const QString& sRuta) : ruta_(sRuta) {}

TEscritor_Archivo::~TEscritor_Archivo() {
  if (!confirmado_) Descarta();
}

QString TEscritor_Archivo::Mensaje() const { return Mensaje_Escritura_Fallida(ruta_, causa_); }

bool TEscritor_Archivo::Falla(const QString& sCausa) {
  // The first cause wins. It must not be empty, because Fallido tells a failure by a non-empty
  // cause.
  if (causa_.isEmpty()) causa_ = sCausa.isEmpty() ? QStringLiteral("error desconocido") : sCausa;
  Descarta();
  return false;
}

void TEscritor_Archivo::Cierra_Temporal() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TEscritor_Archivo::Abre() {
  if (Fallido()) return false;
  if (fd_ >= 0) return true;
  if (ruta_.isEmpty()) return Falla(QStringLiteral("no se indicó el archivo"));
  destino_ = Archivo_Real(ruta_);
  if (QFileInfo(destino_).isDir()) return Falla(QStringLiteral("es una carpeta"));
  QString causa;
  fd_ = Crea_Temporal(destino_, temporal_, causa);
  if (fd_ < 0) return Falla(causa);
  return true;
}

bool TEscritor_Archivo::Escribe(const QByteArray& bytes) { return Escribe(bytes.constData(), bytes.size()); }

bool TEscritor_Archivo::Escribe(const char* datos, qint64 largo) {
  if (Fallido()) return false;
  if (fd_ < 0 && !Abre()) return false;
  while (largo > 0) {
    // write may take fewer bytes than asked, so the loop moves on by what was taken: 10 bytes with
    // 4 taken leaves 6.
    const ssize_t n = ::write(fd_, datos, static_cast<size_t>(largo));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Falla(Texto_Errno(errno));
    }
    // Zero bytes taken would loop forever, so it counts as a full disk.
    if (n == 0) return Falla(Texto_Errno(ENOSPC));
    datos += n;
    largo -= n;
  }
  return true;
}

bool TEscritor_Archivo::Confirma() {
  if (Fallido()) return false;
  if (confirmado_) return true;
  if (fd_ < 0 && !Abre()) return false;
  // The descriptor is given up first: Sincroniza_Y_Renombra closes it even on failure, and closing
  // the same number again through Falla could hit a file opened since.
  const int fd = fd_;
  fd_ = -1;
  QString causa;
  if (!Sincroniza_Y_Renombra(fd, temporal_, destino_, causa)) return Falla(causa);
  temporal_.clear();
  confirmado_ = true;
  return true;
}

void TEscritor_Archivo::Descarta() {
  Cierra_Temporal();
  if (!temporal_.isEmpty()) ::unlink(QFile::encodeName(temporal_).constData());
  temporal_.clear();
}

bool Escribe_Archivo(const QString& sRuta, const QByteArray& bytes, QString* sError) {
  TEscritor_Archivo escritor(sRuta);
  const bool ok = escritor.Abre() && escritor.Escribe(bytes) && escritor.Confirma();
  if (!ok && sError) *sError = escritor.Mensaje();
  return ok;
}

int Borra_Temporales_Escritura(const QString& sRuta) {
  const QFileInfo info(sRuta);
  const QDir carpeta = info.absoluteDir();
  const QString sPrefijo = QStringLiteral(".") + info.fileName() + QLatin1Char('.');
  int iBorrados = 0;
  for (const QString& sNombre : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!sNombre.startsWith(sPrefijo)) continue;
    // The suffix Abre draws: a number in base 36, at most five characters.
    const QString sSufijo = sNombre.mid(sPrefijo.size());
    // Length and characters are both checked so that a neighbour such as .a.txt.backup1 is left
    // alone.
    bool bSufijo = !sSufijo.isEmpty() && sSufijo.size() <= 5;
    for (const QChar c : sSufijo)
      bSufijo = bSufijo &&
                ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')));
    if (bSufijo && QFile::remove(carpeta.filePath(sNombre))) ++iBorrados;
  }
  return iBorrados;
}
