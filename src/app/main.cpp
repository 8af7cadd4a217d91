#include <QApplication>

#include "Dialogos_Qt.h"
#include "Tesoreria_ZEV.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  TDialogosQt dialogos;
  Establece_Dialogos(&dialogos);
  return Tesoreria_ZEV(QApplication::arguments());
}
