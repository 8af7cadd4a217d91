/*
 * Answers questions about the host, the user's locale and the file system through Qt and /proc.
 * What cannot be found out comes back as a plain value, such as an empty text, 0, false or -1, and
 * not as an error. The only state kept between calls is the folder that Directorio_Windows works
 * out and Establece_Directorio_Windows replaces.
 */
#include "Plataforma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QtGlobal>
#include <algorithm>

namespace Plataforma {
namespace {
QString& Carpeta_Windows() {
  static QString carpeta;
  return carpeta;
}

// The first character of the pattern that is not a letter: "dd.MM.yy" gives ".", and a pattern of
// letters alone gives "/".
QString Separador_Fecha(const QString& patron) {
  for (QChar c : patron)
    if (!c.isLetter()) return QString(c);
  return QStringLiteral("/");
}
}  // namespace

QString Directorio_Windows() {
  // Worked out once and kept. Setting an empty folder brings the default back, since empty stands
  // for not yet set.
  if (Carpeta_Windows().isEmpty()) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    Carpeta_Windows() = QDir(base).filePath(QStringLiteral("tesoreria/windows"));
  }
  return Carpeta_Windows();
}

void Establece_Directorio_Windows(const QString& carpeta) { Carpeta_Windows() = carpeta; }

QString Directorio_Temporal() {
  QString ruta = QDir::tempPath();
  if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
  return ruta;
}

bool Admite_Escritura(const QString& prefijo) {
  QTemporaryFile archivo(prefijo + QStringLiteral("prueba_XXXXXX.tmp"));
  return archivo.open();
}

// An index out of range or a null argument changes nothing. The text is overwritten up to its
// terminator, so the argument reads as empty afterwards.
void Oculta_Argumento(int argc, char** argv, int indice) {
  if (!argv || indice < 0 || indice >= argc || !argv[indice]) return;
  // Volatile: the stores must reach the memory the system lists.
  volatile char* c = argv[indice];
  while (*c != '\0') *c++ = '\0';
}

QString Info_Regional(int item) {
  const QLocale loc = QLocale::system();
  switch (item) {
    case LOCALE_SDECIMAL: return loc.decimalPoint();
    case LOCALE_STHOUSAND: return loc.groupSeparator();
    case LOCALE_SSHORTDATE: return loc.dateFormat(QLocale::ShortFormat);
    case LOCALE_SLONGDATE: return loc.dateFormat(QLocale::LongFormat);
    case LOCALE_SDATE: return Separador_Fecha(loc.dateFormat(QLocale::ShortFormat));
    case LOCALE_STIME: return QStringLiteral(":");
    case LOCALE_SCURRENCY: return loc.currencySymbol();
    default: return {};
  }
}

QString Nombre_Computador() { return QSysInfo::machineHostName(); }

QString Nombre_Usuario_Sistema() {
  QString nombre = qEnvironmentVariable("USER");
  if (nombre.isEmpty()) nombre = qEnvironmentVariable("USERNAME");
  return nombre;
}

quint64 Memoria_Fisica_Total() {
  // A file of /proc tells no size, so atEnd() holds from the start: read it whole.
  QFile f(QStringLiteral("/proc/meminfo"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& linea : f.readAll().split('\n')) {
    if (!linea.startsWith("MemTotal:")) continue;
    // simplified() folds the run of blanks after the label, so "MemTotal:   2048 kB" splits into
    // three parts and gives 2048 * 1024 = 2097152 bytes.
    const QList<QByteArray> partes = linea.simplified().split(' ');
    return partes.size() >= 2 ? partes[1].toULongLong() * 1024ULL : 0;
  }
  return 0;
}

}  // namespace Plataforma

namespace Plataforma {
qint64 Sello_Fecha_Archivo(const QString& sArchivo) {
  const QFileInfo info(sArchivo);
  if (sArchivo.isEmpty() || !info.isFile()) return -1;
  // A time before 1970 is raised to 0, which keeps -1 for a path that is empty or names no file.
  return std::max<qint64>(0, info.lastModified().toSecsSinceEpoch());
}
}  // namespace Plataforma
