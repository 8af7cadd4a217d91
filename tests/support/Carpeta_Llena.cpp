/*
 * Mounts a small tmpfs on a folder, fills it through a single filler file and frees it by deleting
 * that file. montada_ is set only once the mount succeeds; without it Llena does nothing, so it
 * cannot fill the real disk.
 */
#include "Carpeta_Llena.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {
QString Relleno(const QString& ruta) { return ruta + QStringLiteral("/relleno"); }
}  // namespace

TCarpeta_Llena::~TCarpeta_Llena() {
  // MNT_DETACH lets the unmount succeed even while a file there is still open.
  if (montada_) ::umount2(QFile::encodeName(ruta_).constData(), MNT_DETACH);
}

bool TCarpeta_Llena::Monta(QString* sMotivo) {
  QDir().mkpath(ruta_);
  if (::mount("tmpfs", QFile::encodeName(ruta_).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    if (sMotivo)
      *sMotivo = QStringLiteral("no se pudo montar un sistema de archivos pequeño: ") +
                 QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  montada_ = true;
  return true;
}

void TCarpeta_Llena::Llena() {
  if (!montada_) return;
  // O_APPEND makes a repeated call extend the filler instead of rewriting its start.
  const int fd = ::open(QFile::encodeName(Relleno(ruta_)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd < 0) return;
  char bloque[4096];
  std::memset(bloque, 'x', sizeof bloque);
  // Pages first, then the bytes of the last page.
  for (size_t largo : {sizeof bloque, size_t{1}})
    while (::write(fd, bloque, largo) > 0) {
    }
  ::close(fd);
}

void TCarpeta_Llena::Vacia() { QFile::remove(Relleno(ruta_)); }
