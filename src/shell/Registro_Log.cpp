/*
 * Writes one audit event as a header row plus numbered detail rows that share one key.
 * Graba_Registro_Log gathers the event from the log globals and RegArrayLog,
 * Completa_Usuario_Estacion adds the user and workstation, and Inserta_Evento_Log settles the time
 * and inserts everything in one transaction. The time is fixed before the first insert because
 * every row repeats it. The globals and the array must be filled before the call, and
 * dFecha_Hora_Log holds the stored time after a successful one.
 */
#include "Registro_Log.h"

#include <QDateTime>
#include <cmath>

#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Info_Equipo.h"
#include "Transaccion.h"

TArrayLog RegArrayLog;

namespace {
// TFecha counts in days: times this gives milliseconds, divided by this gives days again.
constexpr double kMs_Dia = 86400000.0;
// Two events of a run lie at least this far apart: more than the 1/300 s step of SQL Server's
// DATETIME, so that the stored times differ too.
constexpr qint64 kSeparacion_Ms = 10;

// Rounds rather than truncates, because a day fraction is seldom exact in binary and a value a
// hair under a millisecond would otherwise fall to the one before. Half a day gives 43200000.
qint64 Milisegundos(TFecha f) { return std::llround(f.Dias() * kMs_Dia); }

// Keeps the proposed time unless the run's latest stored event is less than kSeparacion_Ms before
// it, or later than it. With the latest at millisecond 1000, a proposal of 1004 becomes 1010,
// while 1010 and above stay as proposed.
TFecha Hora_Libre(double fPid, TFecha propuesta) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT MAX(Fecha_hora) AS Ultima FROM KX_SYS_LOG WHERE Pid = :Pid"));
  q.ParamByName(QStringLiteral("Pid")).AsFloat(fPid);
  q.Open();
  const TCampo ultima = q.FieldByName(QStringLiteral("Ultima"));
  // MAX over no rows still answers one row, holding NULL: the first event of a run keeps its own
  // time.
  if (ultima.IsNull()) return propuesta;
  const qint64 minimo = Milisegundos(ultima.AsDateTime()) + kSeparacion_Ms;
  if (Milisegundos(propuesta) >= minimo) return propuesta;
  return TFecha(static_cast<double>(minimo) / kMs_Dia);
}
// "dd/MM/yyyy HH:mm" in local time of a file's date (Plataforma::Sello_Fecha_Archivo).
QString Texto_Fecha_Archivo(qint64 iSegundos) {
  return QDateTime::fromSecsSinceEpoch(iSegundos).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
}  // namespace

void Limpia_RegArrayLog() { RegArrayLog.fill(TRegArrayLog{}); }

void Completa_Usuario_Estacion(TEvento_Log& evento) {
  evento.Usuario_ZEV = sLogin_sistema.trimmed();
  evento.Perfil_ZEV = sperfil_usuario.trimmed();
  // Whatever could not be read is written with its fallback.
  Lee_Info_Equipo(evento.Nombre_MAQ, evento.Usuario_WIN, evento.Direccion_IP, evento.MAC);
}

TFecha Inserta_Evento_Log(const TEvento_Log& evento, const QList<TDetalle_Log>& detalle) {
  TTransaccion transaccion;
  // Settled once, before any insert: the header and each detail row must be stored with the same
  // value or the details lose their header.
  const TFecha fecha_hora = Hora_Libre(evento.Pid, evento.Fecha_hora);

  TQuery cabecera;
  cabecera.SQL.Add(QStringLiteral("INSERT INTO KX_SYS_LOG (Pid, Fecha_hora, Proceso, Usuario_ZEV, Perfil_ZEV,"));
  cabecera.SQL.Add(QStringLiteral("  Usuario_WIN, Nombre_MAQ, Direccion_IP, MAC, Tipo, Evento)"));
  cabecera.SQL.Add(QStringLiteral("VALUES (:Pid, :Fecha_hora, :Proceso, :Usuario_ZEV, :Perfil_ZEV,"));
  cabecera.SQL.Add(QStringLiteral("  :Usuario_WIN, :Nombre_MAQ, :Direccion_IP, :MAC, :Tipo, :Evento)"));
  cabecera.ParamByName(QStringLiteral("Pid")).AsFloat(evento.Pid);
  cabecera.ParamByName(QStringLiteral("Fecha_hora")).AsDateTime(fecha_hora);
  cabecera.ParamByName(QStringLiteral("Proceso")).AsString(evento.Proceso.left(50));
  cabecera.ParamByName(QStringLiteral("Usuario_ZEV")).AsString(evento.Usuario_ZEV);
  cabecera.ParamByName(QStringLiteral("Perfil_ZEV")).AsString(evento.Perfil_ZEV);
  cabecera.ParamByName(QStringLiteral("Usuario_WIN")).AsString(evento.Usuario_WIN);
  cabecera.ParamByName(QStringLiteral("Nombre_MAQ")).AsString(evento.Nombre_MAQ);
  cabecera.ParamByName(QStringLiteral("Direccion_IP")).AsString(evento.Direccion_IP);
  cabecera.ParamByName(QStringLiteral("MAC")).AsString(evento.MAC);
  cabecera.ParamByName(QStringLiteral("Tipo")).AsString(evento.Tipo);
  // No event text is written as an empty text, not as NULL.
  const QString sEvento = evento.Evento.left(100);
  cabecera.ParamByName(QStringLiteral("Evento")).AsString(sEvento.isNull() ? QStringLiteral("") : sEvento);
  cabecera.ExecSQL();

  TQuery linea;
  linea.SQL.Add(QStringLiteral("INSERT INTO KX_SYS_LOG_DET (Pid, Fecha_hora, Item, Campo, Valor)"));
  linea.SQL.Add(QStringLiteral("VALUES (:Pid, :Fecha_hora, :Item, :Campo, :Valor)"));
  int item = 0;
  // The same statement runs once per item with every parameter set again; the counter is raised
  // before use, so Item starts at 1. An empty list writes the header alone.
  for (const TDetalle_Log& d : detalle) {
    linea.ParamByName(QStringLiteral("Pid")).AsFloat(evento.Pid);
    linea.ParamByName(QStringLiteral("Fecha_hora")).AsDateTime(fecha_hora);
    linea.ParamByName(QStringLiteral("Item")).AsInteger(++item);
    linea.ParamByName(QStringLiteral("Campo")).AsString(d.Campo.left(60));
    linea.ParamByName(QStringLiteral("Valor")).AsString(d.Valor);
    linea.ExecSQL();
  }
  // Without this test the function would return a time for rows that were never committed.
  if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
  return fecha_hora;
}

bool Graba_Registro_Log(bool /*bTransaccion_Propia*/) {
  TEvento_Log evento;
  evento.Pid = fPid_Log;
  evento.Fecha_hora = dFecha_Hora_Log;
  // Trimmed before the cut, so that leading blanks do not use up the width of the column.
  evento.Proceso = sProceso_Log.trimmed().left(50);
  evento.Evento = sEvento_Log.trimmed().left(100);
  Completa_Usuario_Estacion(evento);

  QList<TDetalle_Log> detalle;
  // Stops at the first blank Campo, so items left behind it by an earlier event are not written. A
  // full array ends at item 1000.
  for (int i = 1; i <= iMaximo_Items_Log; ++i) {
    const TRegArrayLog& r = RegArrayLog[i];
    if (r.Campo.trimmed().isEmpty()) break;
    detalle.append({r.Campo, r.Valor});
  }
  // Tested before "Empresa" is appended: after that line the list is never empty and the condition
  // on the caller's items would lose its meaning.
  if (iFecha_Archivo_Front >= 0 && !sArchivo_Front.trimmed().isEmpty() && !detalle.isEmpty())
    detalle.append({QStringLiteral("Modulo y Fecha Archivo"),
                    sArchivo_Front + QLatin1Char(' ') + Texto_Fecha_Archivo(iFecha_Archivo_Front)});
  detalle.append({QStringLiteral("Empresa"), sempresa_usuario});

  try {
    // The global changes only when the insert returns; after an error it still holds the time that
    // was proposed.
    dFecha_Hora_Log = Inserta_Evento_Log(evento, detalle);
    return true;
  } catch (const EErrorBaseDatos& e) {
    // No box while the caller's transaction holds the database: it rolls back and shows it.
    if (dmBaseDatos && dmBaseDatos->En_Transaccion()) throw;
    Muestra_Error_SQL(e);
    return false;
  }
}
