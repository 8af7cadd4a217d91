#include <QApplication>

#include "Aplicacion.h"
#include "Credenciales.h"
#include "DM_Comun.h"
#include "Dialogos_Qt.h"
#include "Formato.h"
#include "Tesoreria_ZEV.h"

int main(int argc, char* argv[]) {
  TAplicacion app(argc, argv, Muestra_Error_SQL);
  Fija_Numeros_C_Biblioteca();
  Establece_Idioma_Programa();
  TDialogosQt dialogos;
  Establece_Dialogos(&dialogos);
  const QStringList argumentos = QApplication::arguments();
  Oculta_Clave_Linea_Comando(argc, argv);
  return Tesoreria_ZEV(argumentos);
}
