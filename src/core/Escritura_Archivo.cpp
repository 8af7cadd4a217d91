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

// The file a path names: a link is written through, as the old file would be.
QString Destino_Real(const QString& sRuta) {
  const QFileInfo info(sRuta);
  if (info.isSymLink()) {
    const QString destino = info.symLinkTarget();
    if (!destino.isEmpty()) return destino;
  }
  return info.absoluteFilePath();
}

void Sincroniza_Carpeta(const QString& sCarpeta) {
  const int fd = ::open(QFile::encodeName(sCarpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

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
  const QFileInfo destino(Destino_Real(ruta_));
  if (destino.isDir()) return Falla(QStringLiteral("es una carpeta"));
  // A name no one else takes: created here or not at all.
  for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
    temporal_ = destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QLatin1Char('.') +
                QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 36);
    fd_ = ::open(QFile::encodeName(temporal_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      const int error = errno;
      temporal_.clear();
      return Falla(Texto_Errno(error));
    }
  }
  if (fd_ < 0) {
    temporal_.clear();
    return Falla(Texto_Errno(EEXIST));
  }
  struct stat anterior {};
  if (::stat(QFile::encodeName(destino.absoluteFilePath()).constData(), &anterior) == 0)
    ::fchmod(fd_, anterior.st_mode & 07777);
  return true;
}

bool TEscritor_Archivo::Escribe(const QByteArray& bytes) { return Escribe(bytes.constData(), bytes.size()); }

bool TEscritor_Archivo::Escribe(const char* datos, qint64 largo) {
  if (Fallido()) return false;
  if (fd_ < 0 && !Abre()) return false;
  while (largo > 0) {
    const ssize_t n = ::write(fd_, datos, static_cast<size_t>(largo));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Falla(Texto_Errno(errno));
    }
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
  if (::fsync(fd_) != 0) return Falla(Texto_Errno(errno));
  const int cerrado = ::close(fd_);
  fd_ = -1;
  if (cerrado != 0) return Falla(Texto_Errno(errno));
  const QString destino = Destino_Real(ruta_);
  if (::rename(QFile::encodeName(temporal_).constData(), QFile::encodeName(destino).constData()) != 0)
    return Falla(Texto_Errno(errno));
  temporal_.clear();
  confirmado_ = true;
  Sincroniza_Carpeta(QFileInfo(destino).absolutePath());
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
    bool bSufijo = !sSufijo.isEmpty() && sSufijo.size() <= 5;
    for (const QChar c : sSufijo)
      bSufijo = bSufijo &&
                ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')));
    if (bSufijo && QFile::remove(carpeta.filePath(sNombre))) ++iBorrados;
  }
  return iBorrados;
}
