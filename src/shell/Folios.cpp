#include "Folios.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cerrno>
#include <memory>

#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "Escritura_Archivo.h"
#include "Mensajes.h"
#include "Transaccion.h"

namespace {
const QString kConexion = QStringLiteral("ZEVSERVER");

// The counter's statements, one per routine, each prepared once while its connection lives.
struct TConsultas_Folio {
  TQuery Qry_Definicion_Folio{kConexion, QStringLiteral("Qry_Definicion_Folio")};
  TQuery Qry_Incrementa_Folio{kConexion, QStringLiteral("Qry_Incrementa_Folio")};
  TQuery Qry_Lee_Folio{kConexion, QStringLiteral("Qry_Lee_Folio")};
  TQuery Qry_Reserva_Folios{kConexion, QStringLiteral("Qry_Reserva_Folios")};
  TQuery Qry_Devuelve_Folios{kConexion, QStringLiteral("Qry_Devuelve_Folios")};
};

std::unique_ptr<TConsultas_Folio> g_consultas;
QPointer<QSqlDriver> g_driver;

// The statements of the open connection: a connection opened again gets new ones, and they
// are released with the driver that prepared them.
TConsultas_Folio& Consultas_Folio() {
  const QSqlDatabase db = QSqlDatabase::database(kConexion, false);
  QSqlDriver* driver = db.isValid() ? db.driver() : nullptr;
  if (!g_consultas || !driver || g_driver.data() != driver) {
    g_consultas = std::make_unique<TConsultas_Folio>();
    g_driver = driver;
    if (driver) QObject::connect(driver, &QObject::destroyed, [] { g_consultas.reset(); });
  }
  return *g_consultas;
}

const QString kClave = QStringLiteral(
    "WHERE Codigo_Identidad = :Codigo_Identidad AND Codigo_Transaccion = :Codigo_Transaccion\n"
    "AND Inter_Preim = :Inter_Preim AND Codigo_Entidad = :Codigo_Entidad");

// The key of a definition, bound on every statement of the counter.
// Binds the key and the date of the valid definition.
void Liga_Clave(TQuery& q, const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                const QString& sTipo, TFecha dFecha) {
  q.ParamByName(QStringLiteral("Codigo_Identidad")).AsString(sEmpresa);
  q.ParamByName(QStringLiteral("Codigo_Transaccion")).AsString(sTransaccion);
  q.ParamByName(QStringLiteral("Inter_Preim")).AsString(sTipo);
  q.ParamByName(QStringLiteral("Codigo_Entidad")).AsString(sEntidad);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha.Solo_Fecha());
}

QString Identifica(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                   const QString& sTipo) {
  return sEmpresa + QStringLiteral(" - ") + sTransaccion + QStringLiteral(" - ") + sTipo + QStringLiteral(" - ") +
         sEntidad;
}

// The valid definition of the key on :Fecha: the latest start among those valid.
const QString kDefinicion_Vigente = QStringLiteral(
    "AND Fecha_Desde = (SELECT MAX(v.Fecha_Desde) FROM KX_SYS_FOLIOS_DET v\n"
    "  WHERE v.Codigo_Identidad = :Codigo_Identidad AND v.Codigo_Transaccion = :Codigo_Transaccion\n"
    "  AND v.Inter_Preim = :Inter_Preim AND v.Codigo_Entidad = :Codigo_Entidad\n"
    "  AND v.Fecha_Desde <= :Fecha AND (v.Fecha_Hasta IS NULL OR v.Fecha_Hasta >= :Fecha))");

// Adds 1 to the counter of the valid definition, within its range; the rows changed.
int Incrementa_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                     const QString& sTipo, TFecha dFecha) {
  TQuery& q = Consultas_Folio().Qry_Incrementa_Folio;
  if (q.SQL.Vacio()) {
    // The range limit is part of the update: a copy that finds the counter past
    // Folio_Hasta changes nothing, however many copies run at once.
    q.SQL.Add(
        QStringLiteral("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = Folio_Actual + 1\n") + kClave +
        QStringLiteral("\nAND Folio_Actual IS NOT NULL AND (Folio_Hasta IS NULL OR Folio_Actual <= Folio_Hasta)\n") +
        kDefinicion_Vigente);
  }
  Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo, dFecha);
  return q.ExecSQL();
}

qint64 Lee_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                 TFecha dFecha) {
  TQuery& q = Consultas_Folio().Qry_Lee_Folio;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET\n") + kClave + QLatin1Char('\n') +
              kDefinicion_Vigente);
  }
  Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo, dFecha);
  q.Open();
  const qint64 iActual = q.FieldByName(QStringLiteral("Folio_Actual")).AsLargeInt();
  q.Close();
  return iActual;
}

// Shows the refusal's box while no transaction is open; inside one the caller has the text.
void Rechazo_Folio(const QString& sMotivo) {
  if (!(dmBaseDatos && dmBaseDatos->En_Transaccion())) Muestra_Motivo_Folio(sMotivo);
}
}  // namespace

void Muestra_Motivo_Folio(const QString& sMotivo) {
  if (sMotivo.isEmpty()) return;
  Mensaje_Opciones(sMotivo, QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
}

void Verifica_Definicion_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, TFecha dFecha, qint64& iFolio, bool& bOk, QString& sMotivo) {
  bOk = true;
  iFolio = 0;
  sMotivo.clear();
  TQuery& q = Consultas_Folio().Qry_Definicion_Folio;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Folio_Actual, Folio_Hasta FROM KX_SYS_FOLIOS_DET\n") + kClave + QLatin1Char('\n') +
              kDefinicion_Vigente);
  }
  Liga_Clave(q, sEmpresa, sEntidad, sTransaccion, sTipo, dFecha);
  q.Open();
  const TCampo actual = q.FieldByName(QStringLiteral("Folio_Actual"));
  const TCampo hasta = q.FieldByName(QStringLiteral("Folio_Hasta"));
  q.Close();
  if (actual.IsNull()) {
    bOk = false;
    return;
  }
  if (!hasta.IsNull() && actual.AsLargeInt() > hasta.AsLargeInt()) {
    sMotivo = QStringLiteral("No se encontró definición vigente para folio\nPara: ") +
              Identifica(sEmpresa, sEntidad, sTransaccion, sTipo) +
              QStringLiteral("\nFolio supero rango definido\nAvise al administrador del sistema");
    Rechazo_Folio(sMotivo);
    bOk = false;
    return;
  }
  iFolio = actual.AsLargeInt();
}

void Verifica_Definicion_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, TFecha dFecha, qint64& iFolio, bool& bOk) {
  QString sMotivo;
  Verifica_Definicion_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha, iFolio, bOk, sMotivo);
}

void Obtiene_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                   TFecha dFecha, qint64& iFolio, bool& bOk, QString& sMotivo) {
  bOk = true;
  iFolio = 0;
  sMotivo.clear();
  QString sError;
  const bool bTerminado = Reintenta(
      [&] {
        // The increment is the routine's first statement, before any reading: it takes the
        // write lock at once, so a busy counter is waited for by the connection, and inside a
        // caller's transaction it never has to turn a reading snapshot into a writer.
        TTransaccion transaccion;
        if (Incrementa_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha) == 0) {
          // No valid definition, a null counter, or one past its range (another copy may have
          // taken the last folio): the check tells which, with its text for the range.
          transaccion.Deshacer();
          qint64 iActual = 0;
          Verifica_Definicion_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha, iActual, bOk, sMotivo);
          bOk = false;
          return true;
        }
        // Still inside the update's transaction: no other copy can have moved the counter.
        const qint64 iNuevo = Lee_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha);
        if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
        iFolio = iNuevo - 1;
        return true;
      },
      sError);
  if (bTerminado) return;
  const int intentos = qMax(1, iIntentos_Folio);
  sMotivo = QStringLiteral("No se pudo obtener folio\nPara: ") + Identifica(sEmpresa, sEntidad, sTransaccion, sTipo) +
            QStringLiteral("\nEl contador de folios sigue bloqueado después de ") + QString::number(intentos) +
            QStringLiteral(" intentos\n") + sError +
            QStringLiteral("\nIntente nuevamente o avise al administrador del sistema");
  Rechazo_Folio(sMotivo);
  bOk = false;
}

void Obtiene_Folio(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion, const QString& sTipo,
                   TFecha dFecha, qint64& iFolio, bool& bOk) {
  QString sMotivo;
  Obtiene_Folio(sEmpresa, sEntidad, sTransaccion, sTipo, dFecha, iFolio, bOk, sMotivo);
}

TBloque_Folios::TBloque_Folios(const QString& sEmpresa, const QString& sEntidad, const QString& sTransaccion,
                               const QString& sTipo, int iTamano)
    : empresa_(sEmpresa), entidad_(sEntidad), transaccion_(sTransaccion), tipo_(sTipo), tamano_(qMax(1, iTamano)) {}

bool TBloque_Folios::Reserva(TFecha dFecha) {
  TQuery& q = Consultas_Folio().Qry_Reserva_Folios;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = Folio_Actual + :Cantidad\n") + kClave +
              QStringLiteral("\nAND Folio_Actual IS NOT NULL AND (Folio_Hasta IS NULL OR Folio_Actual + :Cantidad - 1 "
                             "<= Folio_Hasta)\n") +
              kDefinicion_Vigente);
  }
  Liga_Clave(q, empresa_, entidad_, transaccion_, tipo_, dFecha);
  q.ParamByName(QStringLiteral("Cantidad")).AsInteger(tamano_);
  if (q.ExecSQL() != 1) return false;
  // The update holds the counter's lock until the caller's transaction ends.
  fin_ = Lee_Folio(empresa_, entidad_, transaccion_, tipo_, dFecha);
  siguiente_ = fin_ - tamano_;
  fecha_ = dFecha.Solo_Fecha();
  return true;
}

bool TBloque_Folios::Siguiente(TFecha dFecha, qint64& iFolio) {
  if (siguiente_ < fin_ && dFecha.Solo_Fecha() != fecha_) Devuelve();
  if (siguiente_ >= fin_) {
    if (sin_bloque_) return false;
    bool bReservado = false;
    try {
      TTransaccion transaccion;
      bReservado = Reserva(dFecha);
      if (!transaccion.Confirmar()) bReservado = false;
    } catch (const EErrorBaseDatos&) {
      if (dmBaseDatos && dmBaseDatos->Transaccion_Perdida()) throw;
      bReservado = false;
    }
    if (!bReservado) {
      siguiente_ = fin_ = 0;
      sin_bloque_ = true;
      return false;
    }
  }
  iFolio = siguiente_;
  return true;
}

void TBloque_Folios::Devuelve() {
  if (siguiente_ < fin_) {
    TQuery& q = Consultas_Folio().Qry_Devuelve_Folios;
    if (q.SQL.Vacio()) {
      q.SQL.Add(QStringLiteral("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = :Siguiente\n") + kClave +
                QStringLiteral("\nAND Folio_Actual = :Fin\n") + kDefinicion_Vigente);
    }
    Liga_Clave(q, empresa_, entidad_, transaccion_, tipo_, fecha_);
    q.ParamByName(QStringLiteral("Siguiente")).AsInteger(siguiente_);
    q.ParamByName(QStringLiteral("Fin")).AsInteger(fin_);
    q.ExecSQL();
  }
  Olvida();
}

void TBloque_Folios::Olvida() {
  siguiente_ = fin_ = 0;
  sin_bloque_ = false;
}

namespace {
// An exclusive lock on a file beside the counter, held while the counter is read and written:
// the counter file itself is replaced by each write, so a lock on it would not hold.
class TCerrojo_Contador {
 public:
  explicit TCerrojo_Contador(const QString& archivo) {
    fd_ = ::open(QFile::encodeName(archivo + QStringLiteral(".lck")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    int r;
    while ((r = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~TCerrojo_Contador() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
  }
  TCerrojo_Contador(const TCerrojo_Contador&) = delete;
  TCerrojo_Contador& operator=(const TCerrojo_Contador&) = delete;
  bool Tomado() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
}  // namespace

void Siguiente_Correlativo_Archivo(QString& sTexto, const QString& sNombre_Contador, bool& bOk) {
  bOk = true;
  QString sDirectorio;
  Directorio_Temporal(sDirectorio);
  const QString archivo = QDir(sDirectorio).filePath(sNombre_Contador + QStringLiteral(".dat"));
  qint64 numero = 0;
  // Copies of the program on this workstation share the file: one reads and writes at a time.
  const TCerrojo_Contador cerrojo(archivo);
  if (!cerrojo.Tomado()) {
    bOk = false;
  } else if (QFile::exists(archivo)) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      bOk = false;
    } else {
      const QString linea = QString::fromLatin1(f.readLine()).trimmed();
      f.close();
      bool convertido = false;
      const qint64 leido = linea.toLongLong(&convertido);
      if (!convertido) {
        bOk = false;
      } else {
        numero = leido + 1;
        bOk = Escribe_Archivo(archivo, QByteArray::number(numero) + '\n');
      }
    }
  } else {
    numero = 1;
    bOk = Escribe_Archivo(archivo, "1\n");
  }
  sTexto = sTexto.trimmed() + QString::number(numero).trimmed();
}
