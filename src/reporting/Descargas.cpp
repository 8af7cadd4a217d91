/*
 * Writes the audit event of a download and keeps its title in two globals, which the next call
 * compares with its own. They change only after the insert has succeeded, so a title whose insert
 * failed is tried again.
 */
#include "Descargas.h"

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Registro_Log.h"
#include "Rutinas_Texto.h"

bool bDescarga_Registrada = false;
QString sTitulo_Descarga;

void Restablece_Descargas() {
  bDescarga_Registrada = false;
  sTitulo_Descarga.clear();
}

// Only the last title is remembered: the calls A, A, B, A write three events, the second being the
// repeat.
bool Registra_Descarga(const QString& sTitulo, int iRegistros, bool /*bTransaccion*/) {
  const QString titulo = Quita_Acentos(Nombre_Archivo_Valido(sTitulo));
  const QString evento = titulo.left(100);
  // A repeat asks neither the server nor the workstation anything.
  if (bDescarga_Registrada && evento == sTitulo_Descarga) return true;
  try {
    TEvento_Log cabecera;
    cabecera.Pid = iClave_Ejecucion;
    cabecera.Fecha_hora = Obtiene_Fecha_Servidor();
    cabecera.Proceso = QStringLiteral("ZEV - DESCARGAS DE DATOS");
    cabecera.Evento = evento;
    Completa_Usuario_Estacion(cabecera);
    Inserta_Evento_Log(cabecera,
                       {{titulo.left(60), QStringLiteral("Registros Descargados: ") + QString::number(iRegistros)}});
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  bDescarga_Registrada = true;
  sTitulo_Descarga = evento;
  return true;
}
