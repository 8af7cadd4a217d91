#include <QApplication>

#include "Credenciales.h"
#include "Dialogos_Qt.h"
#include "Tesoreria_ZEV.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  TDialogosQt dialogos;
  Establece_Dialogos(&dialogos);
  const QStringList argumentos = QApplication::arguments();
  Oculta_Clave_Linea_Comando(argc, argv);
  return Tesoreria_ZEV(argumentos);
}
