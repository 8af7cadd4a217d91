#include "Carpeta_XRT.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "DM_Base_Datos.h"
#include "Dialecto_SQL.h"
#include "Escritura_Archivo.h"
#include "Linea_XRT.h"

namespace {

const QString kTabla_Identidad = QStringLiteral("KX_SYS_IDENTIDAD_BASE");
const QString kFin_Pendiente = QStringLiteral(".pendiente");
const QString kBloqueo = QStringLiteral(".XRT.bloqueo");
const QString kPunto_Identidad = QStringLiteral("IDENTIDAD_BASE");

QString Causa_Sistema(int iError) { return QString::fromLocal8Bit(std::strerror(iError)); }

bool Es_Identificador(const QString& s) {
  if (s.isEmpty() || s.size() > 32) return false;
  for (const QChar c : s)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
      return false;
  return true;
}

bool Son_Digitos(const QString& s) {
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return !s.isEmpty();
}

}  // namespace

QStringList Sentencias_Identidad_Base(const TDialectoSQL& d) {
  return {QStringLiteral("UPDATE ") + kTabla_Identidad +
              QStringLiteral(" SET IDENTIFICADOR = IDENTIFICADOR WHERE CLAVE = 1"),
          QStringLiteral("SELECT IDENTIFICADOR, ORIGEN, LUGAR FROM ") + d.Tabla_Verificada(kTabla_Identidad) +
              QStringLiteral(" WHERE CLAVE = 1")};
}

QString Origen_Archivo_SQLite(const QString& sArchivo) {
  struct stat e = {};
  if (::stat(QFile::encodeName(sArchivo).constData(), &e) != 0) return QStringLiteral("sqlite:") + sArchivo;
  QString s = QStringLiteral("sqlite:") + QString::number(static_cast<qulonglong>(e.st_ino));
  const QDateTime dNacido = QFileInfo(sArchivo).birthTime();
  if (dNacido.isValid()) s += QLatin1Char(':') + QString::number(dNacido.toMSecsSinceEpoch());
  return s;
}

namespace {

const QString kLugar_SQLite = QStringLiteral("sqlite:");

bool Es_Local() { return Dialecto().Tipo() == QLatin1String("LOCAL"); }

QString Archivo_Base() { return dmBaseDatos->Conexion_BaseDatos().databaseName(); }

// The origin and the place of a server's database, in one row: the server (its name, which the
// server always gives, before the variable that may be null), the database (or the container and
// schema), and for the origin what tells a restore or a clone apart.
QStringList Lee_Servidor() {
  TQuery q;
  if (Dialecto().Tipo() == QLatin1String("ORACLE"))
    // A pluggable database cloned into the same container has another container name.
    q.SQL.Add(QStringLiteral(
        "SELECT 'oracle:' || SYS_CONTEXT('USERENV', 'DB_UNIQUE_NAME') || ':' || SYS_CONTEXT('USERENV', 'CON_NAME') || "
        "':' || SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') AS ORIGEN, 'oracle:' || SYS_CONTEXT('USERENV', "
        "'DB_UNIQUE_NAME') || ':' || SYS_CONTEXT('USERENV', 'CON_NAME') || ':' || SYS_CONTEXT('USERENV', "
        "'CURRENT_SCHEMA') AS LUGAR FROM DUAL"));
  else
    // The database the connection is on is always in sys.databases.
    q.SQL.Add(QStringLiteral(
        "SELECT 'mssql:' + COALESCE(CAST(SERVERPROPERTY('ServerName') AS VARCHAR(128)), @@SERVERNAME, '') + ':' + "
        "DB_NAME() + ':' + COALESCE(CONVERT(VARCHAR(23), (SELECT create_date FROM sys.databases WHERE database_id = "
        "DB_ID()), 121), CAST(DB_ID() AS VARCHAR(10))) AS ORIGEN, 'mssql:' + "
        "COALESCE(CAST(SERVERPROPERTY('ServerName') AS VARCHAR(128)), @@SERVERNAME, '') + ':' + DB_NAME() AS LUGAR"));
  q.Open();
  QStringList l{QString(), QString()};
  if (!q.IsEmpty()) l = {q.Fields(0).AsString().trimmed(), q.Fields(1).AsString().trimmed()};
  q.Close();
  return l;
}

// What the database file at sArchivo says of its identity: its identifier, when it holds it for
// that place (drawn there, or restored there and not yet opened). Empty when it is no such database.
QString Identidad_Viva_En(const QString& sArchivo) {
  const QString sConexion = QStringLiteral("IDENTIDAD_LUGAR_ANTERIOR");
  QString sIdentificador;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sConexion);
    db.setDatabaseName(sArchivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(QStringLiteral("SELECT IDENTIFICADOR, LUGAR FROM KX_SYS_IDENTIDAD_BASE WHERE CLAVE = 1")) &&
          q.next() &&
          q.value(1).toString().trimmed() == (kLugar_SQLite + QFileInfo(sArchivo).canonicalFilePath()).left(250))
        sIdentificador = q.value(0).toString().trimmed();
    }
  }
  QSqlDatabase::removeDatabase(sConexion);
  return sIdentificador;
}

}  // namespace

QString Origen_Base_XRT() { return Es_Local() ? Origen_Archivo_SQLite(Archivo_Base()) : Lee_Servidor().value(0); }

QString Lugar_Base_XRT() {
  if (!Es_Local()) return Lee_Servidor().value(1);
  const QFileInfo f(Archivo_Base());
  return kLugar_SQLite + (f.exists() ? f.canonicalFilePath() : f.absoluteFilePath());
}

bool Misma_Base_En_Otro_Origen(const QString& sLugar_Drawn, const QString& sLugar, const QString& sIdentificador) {
  if (sLugar_Drawn.isEmpty()) return false;
  // Restored in its place (from a backup), or a server's database restored or made again there.
  if (sLugar_Drawn == sLugar) return true;
  // A file moved to another disk leaves none in its old place; a copy leaves its source there,
  // which still holds the identity it drew.
  if (!sLugar_Drawn.startsWith(kLugar_SQLite) || !sLugar.startsWith(kLugar_SQLite)) return false;
  const QString sAnterior = sLugar_Drawn.mid(kLugar_SQLite.size());
  return !QFileInfo::exists(sAnterior) || Identidad_Viva_En(sAnterior) != sIdentificador;
}

void TIdentidad_Base_XRT::Libera_Punto() {
  // SQL Server's savepoints have no release.
  if (!Qry_Libera.SQL.Text().trimmed().isEmpty()) Qry_Libera.ExecSQL();
}

QString TIdentidad_Base_XRT::Lee() {
  if (Qry_Lee.SQL.Vacio()) {
    const TDialectoSQL& d = Dialecto();
    const QStringList s = Sentencias_Identidad_Base(d);
    Qry_Bloquea.SQL.Add(s[0]);
    Qry_Lee.SQL.Add(s[1]);
    Qry_Inserta.SQL.Add(
        QStringLiteral("INSERT INTO ") + kTabla_Identidad +
        QStringLiteral(" (CLAVE, IDENTIFICADOR, ORIGEN, LUGAR) VALUES (1, :Identificador, :Origen, :Lugar)"));
    Qry_Cambia.SQL.Add(
        QStringLiteral("UPDATE ") + kTabla_Identidad +
        QStringLiteral(" SET IDENTIFICADOR = :Identificador, ORIGEN = :Origen, LUGAR = :Lugar WHERE CLAVE = 1"));
    Qry_Marca.SQL.Add(d.Marca_Punto(kPunto_Identidad));
    Qry_Vuelve.SQL.Add(d.Vuelve_A_Punto(kPunto_Identidad));
    Qry_Libera.SQL.Add(d.Libera_Punto(kPunto_Identidad));
  }
  // Within the columns' width.
  const QString sOrigen = Origen_Base_XRT().left(250);
  const QString sLugar = Lugar_Base_XRT().left(250);
  for (int iIntento = 0;; ++iIntento) {
    Qry_Bloquea.ExecSQL();
    Qry_Lee.Open();
    const bool bFila = !Qry_Lee.IsEmpty();
    const QString sBase = bFila ? Qry_Lee.Fields(0).AsString().trimmed() : QString();
    const QString sOrigen_Fila = bFila ? Qry_Lee.Fields(1).AsString().trimmed() : QString();
    const QString sLugar_Fila = bFila ? Qry_Lee.Fields(2).AsString().trimmed() : QString();
    Qry_Lee.Close();
    const bool bMisma =
        !sBase.isEmpty() && (sOrigen_Fila == sOrigen || Misma_Base_En_Otro_Origen(sLugar_Fila, sLugar, sBase));
    if (bMisma && sOrigen_Fila == sOrigen && sLugar_Fila == sLugar) return sBase;
    // Never drawn here, or drawn on the database this one was copied from; the same database
    // restored or moved keeps its identifier and takes its new origin and place.
    const QString sNueva =
        bMisma ? sBase
               : QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    TQuery& q = bFila ? Qry_Cambia : Qry_Inserta;
    q.ParamByName(QStringLiteral("Identificador")).AsString(sNueva);
    q.ParamByName(QStringLiteral("Origen")).AsString(sOrigen);
    q.ParamByName(QStringLiteral("Lugar")).AsString(sLugar);
    if (bFila) {
      q.ExecSQL();
      return sNueva;
    }
    // Another copy may have stored the first row since it was read: the insert then fails on its
    // key, is undone alone and that row is read.
    Qry_Marca.ExecSQL();
    try {
      q.ExecSQL();
    } catch (const EErrorBaseDatos&) {
      Qry_Vuelve.ExecSQL();
      Libera_Punto();
      if (iIntento > 0) throw;
      continue;
    }
    Libera_Punto();
    return sNueva;
  }
}

bool TBloqueo_Carpeta_XRT::Toma(const QDir& carpeta, QString& sError, int iEspera_ms) {
  Libera();
  ruta_ = carpeta.filePath(kBloqueo);
  const QByteArray sRuta = QFile::encodeName(ruta_);
  QElapsedTimer reloj;
  reloj.start();
  auto falla = [&](int iError) {
    sError = QStringLiteral("No se pudo bloquear la carpeta ") + QDir::toNativeSeparators(carpeta.path()) +
             QStringLiteral(": ") + Causa_Sistema(iError);
    return false;
  };
  for (;;) {
    // Never through a link planted under the lock's name.
    int fd = ::open(sRuta.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The file another user made may be ours to read only: a lock holds on it all the same.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
      fd = ::open(sRuta.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int iError = errno;
      // A missing folder gets no file either: the write that fails says why.
      if (iError == ENOENT) return true;
      return falla(iError);
    }
    bool bTomado = false;
    for (;;) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        bTomado = true;
        break;
      }
      const int iError = errno;
      if (iError == EINTR) continue;
      if (iError != EWOULDBLOCK || reloj.elapsed() > iEspera_ms) {
        ::close(fd);
        if (iError != EWOULDBLOCK) return falla(iError);
        sError =
            QStringLiteral("La carpeta ") + QDir::toNativeSeparators(carpeta.path()) +
            QStringLiteral(" está en uso por otra generación o anulación XRT. Vuelva a intentarlo cuando termine.");
        return false;
      }
      QThread::msleep(10);
    }
    // The holder before removed the file it locked: the lock counts only on the file the folder
    // now has under that name.
    struct stat abierto = {};
    struct stat nombrado = {};
    if (bTomado && ::fstat(fd, &abierto) == 0 && ::lstat(sRuta.constData(), &nombrado) == 0 &&
        abierto.st_ino == nombrado.st_ino && abierto.st_dev == nombrado.st_dev) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
}

void TBloqueo_Carpeta_XRT::Libera() {
  if (fd_ < 0) return;
  ::unlink(QFile::encodeName(ruta_).constData());
  ::close(fd_);
  fd_ = -1;
}

bool Crea_Pendiente_XRT(const QString& sPendiente, QString& sCausa) {
  const int fd = ::open(QFile::encodeName(sPendiente).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    sCausa = Causa_Sistema(errno);
    return false;
  }
  ::close(fd);
  return true;
}

QString Nombre_Pendiente_XRT(const QString& sArchivo, TFecha dFecha, const QString& sBase) {
  return sArchivo + QLatin1Char('.') + dFecha.A_QDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('.') +
         sBase + kFin_Pendiente;
}

bool Lee_Nombre_Pendiente(const QString& sNombre, TPendiente_XRT& p) {
  if (!sNombre.endsWith(kFin_Pendiente)) return false;
  QString sResto = sNombre.chopped(kFin_Pendiente.size());
  // The database's identifier, where the name has one: the part after the date.
  p.sBase.clear();
  const qsizetype iPunto = sResto.lastIndexOf(QLatin1Char('.'));
  if (iPunto < 0) return false;
  const QString sUltima = sResto.mid(iPunto + 1);
  if (!(sUltima.size() == 8 && Son_Digitos(sUltima))) {
    if (!Es_Identificador(sUltima)) return false;
    p.sBase = sUltima;
    sResto.truncate(iPunto);
  }
  if (sResto.size() < 9 + 11 || sResto.at(sResto.size() - 9) != QLatin1Char('.')) return false;
  const QDate d = QDate::fromString(sResto.right(8), QStringLiteral("yyyyMMdd"));
  if (!d.isValid()) return false;
  p.sArchivo = sResto.left(sResto.size() - 9);
  bool bNumero = false;
  p.iVersion = p.sArchivo.mid(7, p.sArchivo.size() - 7 - 4).toInt(&bNumero);
  p.dFecha = TFecha::Desde(d);
  return bNumero && p.iVersion > 0 && Nombre_Archivo_XRT(p.dFecha, p.iVersion) == p.sArchivo;
}

bool Nombre_Tomado_XRT(const QDir& carpeta, const QString& sArchivo) {
  if (!carpeta
           .entryList({sArchivo + QStringLiteral(".*") + kFin_Pendiente,
                       QLatin1Char('.') + sArchivo + QStringLiteral(".*") + kFin_Pendiente + QStringLiteral(".*")},
                      QDir::Files | QDir::Hidden | QDir::System)
           .isEmpty())
    return true;
  return QFile::exists(carpeta.filePath(sArchivo));
}

bool Pon_En_Su_Lugar_XRT(const QString& sPendiente, const QString& sRuta, QString& sError) {
  QFile pendiente(sPendiente);
  if (pendiente.rename(sRuta)) return true;
  if (!QFile::exists(sPendiente) && QFile::exists(sRuta)) return true;
  if (QFile::exists(sRuta))
    sError = QStringLiteral("El archivo pendiente ") + QDir::toNativeSeparators(sPendiente) +
             QStringLiteral(" no puede tomar su nombre: ya existe el archivo ") + QDir::toNativeSeparators(sRuta) +
             QStringLiteral(". Mueva o cambie de nombre el archivo existente y vuelva a generar.");
  else
    sError = Mensaje_Escritura_Fallida(sRuta, pendiente.errorString());
  return false;
}
