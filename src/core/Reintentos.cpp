/*
 * Repeats a failed try with a wait between tries, and stops early when the error says the database
 * is held. Error_Base_Ocupada puts its own code on the first error and Es_Base_Ocupada looks for
 * it there, which is how Reintenta tells that case from other failures.
 */
#include "Reintentos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "DM_Base_Datos.h"
#include "Error_Base_Datos.h"

int iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
int iIntentos_Folio = iIntentos_Folio_Por_Defecto;
int iEspera_Ocupada = iEspera_Ocupada_Por_Defecto;

namespace {
const QString kCodigo_Ocupada = QStringLiteral("OCUPADA");
}

void Espera(int iMilisegundos) {
  // While a transaction is open no other screen's work may run and join it: only sleep.
  if (dmBaseDatos && dmBaseDatos->En_Transaccion()) {
    if (iMilisegundos > 0) QThread::msleep(static_cast<unsigned long>(iMilisegundos));
    return;
  }
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < iMilisegundos) {
    // Handlers run inside this call, so the wait can outlast the time asked.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
}

EErrorBaseDatos Error_Base_Ocupada(int iIntentos) {
  return EErrorBaseDatos(QList<TErrorServidor>{
      {QStringLiteral("La base de datos está ocupada por otro proceso: no se pudo iniciar la transacción después de ") +
           QString::number(iIntentos) + QStringLiteral(" intentos"),
       kCodigo_Ocupada}});
}

bool Es_Base_Ocupada(const EErrorBaseDatos& e) {
  return !e.Errors().isEmpty() && e.Errors().constFirst().Codigo == kCodigo_Ocupada;
}

bool Reintenta(const std::function<bool()>& intento, QString& sError) {
  // A setting of zero or less still gives one try.
  const int intentos = qMax(1, iIntentos_Folio);
  for (int i = 1; i <= intentos; ++i) {
    try {
      if (intento()) return true;
    } catch (const EErrorBaseDatos& e) {
      sError = e.Mensaje();
      if (Es_Base_Ocupada(e)) return false;
    }
    // No wait follows the last try: 15 tries at 2000 ms wait 14 times, 28 s.
    if (i < intentos) Espera(iEspera_Reintento_Folio);
  }
  return false;
}
