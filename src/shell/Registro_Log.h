#pragma once
// Audit log: one event row in KX_SYS_LOG (who, from which workstation, when) and its field
// and value rows in KX_SYS_LOG_DET.
#include <QList>
#include <QString>
#include <array>

#include "Fecha.h"

// One detail item that a caller fills before Graba_Registro_Log.
struct TRegArrayLog {
  double Pid = 0;
  TFecha Fecha_hora;
  int Item = 0;
  QString Campo;
  QString Valor;
};

// Items numbered from 1 (element 0 unused). The list ends at the first item whose Campo is
// blank: the caller clears the Campo of the item after its last one.
inline constexpr int iMaximo_Items_Log = 1000;
using TArrayLog = std::array<TRegArrayLog, iMaximo_Items_Log + 1>;
extern TArrayLog RegArrayLog;
// Clears every item.
void Limpia_RegArrayLog();

// Writes the event of fPid_Log, dFecha_Hora_Log, sProceso_Log and sEvento_Log with the items
// of RegArrayLog, then "Modulo y Fecha Archivo" (when the front-office executable exists and
// item 1 is filled) and "Empresa". Every row of the event carries its key (Pid, Fecha_hora);
// when the run already has an event at or after that time, the event is written just after
// it instead, and dFecha_Hora_Log becomes the time written. The rows go through TTransaccion
// whatever the flag: inside a caller's transaction they join it, otherwise the event commits
// as a whole. A database error is shown in the "Error SQL" box and answers false; inside a
// caller's transaction it raises instead, and the caller rolls back and shows it.
bool Graba_Registro_Log(bool bTransaccion_Propia);

// The header of an event as written; Proceso and Evento are cut to their columns' widths.
struct TEvento_Log {
  double Pid = 0;
  TFecha Fecha_hora;
  QString Proceso;
  QString Usuario_ZEV;
  QString Perfil_ZEV;
  QString Usuario_WIN;
  QString Nombre_MAQ;
  QString Direccion_IP;
  QString MAC;
  QString Tipo = QStringLiteral("P");
  QString Evento;
};

struct TDetalle_Log {
  QString Campo;
  QString Valor;
};

// The user's login and profile (trimmed) and the workstation information (Lee_Info_Equipo,
// whatever it answered) into the event.
void Completa_Usuario_Estacion(TEvento_Log& evento);

// Inserts the header and the detail rows (Item 1, 2, ...) through TTransaccion, each under
// the event's key. The time is the event's, moved just after the run's latest event when that
// one is not earlier, so that no two events of a run share a key. Returns the time written;
// raises EErrorBaseDatos (the caller's transaction, if any, stays open for the caller to end).
TFecha Inserta_Evento_Log(const TEvento_Log& evento, const QList<TDetalle_Log>& detalle);
