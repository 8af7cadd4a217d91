#include <QApplication>

#include "Aplicacion.h"
#include "Credenciales.h"
#include "DM_Comun.h"
#include "Dialogos_Qt.h"
#include "Formato.h"
#include "Memoria_Proceso.h"
#include "Tesoreria_ZEV.h"

int main(int argc, char* argv[]) {
  // The heap policy of the whole run: up to 64 MiB of free heap kept and blocks of up to 32 MiB
  // served from it, so that a result read whole and freed is not faulted in again page by page by
  // the next read. A preview or an export gives its memory back when it ends (Memoria_Proceso.h).
  Fija_Politica_Memoria();
  TAplicacion app(argc, argv, Muestra_Error_SQL);
  Fija_Numeros_C_Biblioteca();
  Establece_Idioma_Programa();
  TDialogosQt dialogos;
  Establece_Dialogos(&dialogos);
  const QStringList argumentos = QApplication::arguments();
  Oculta_Clave_Linea_Comando(argc, argv);
  return Tesoreria_ZEV(argumentos);
}
