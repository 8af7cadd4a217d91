// A running copy that takes folios: opens the database file, says "listo", waits for a line
// on its input, takes the folios asked for and writes one line per call (the folio, or "-"
// when none was taken), then "fin".
// Arguments: database file, company, transaction, kind, number of calls.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Folios.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 6) return 2;
  TdmBaseDatos base;
  dmBaseDatos = &base;
  QString error;
  if (!base.Abre_Local(args[1], &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 3;
  }
  TDataModule_Comun comun;
  DataModule_Comun = &comun;
  sDriver = QStringLiteral("LOCAL");
  const int llamadas = args[5].toInt();

  QTextStream salida(stdout);
  salida << "listo\n";
  salida.flush();
  char linea[16];
  if (!std::fgets(linea, sizeof linea, stdin)) return 4;

  const TFecha fecha = TFecha::Hoy();
  for (int i = 0; i < llamadas; ++i) {
    qint64 folio = 0;
    bool ok = false;
    Obtiene_Folio(args[2], QStringLiteral(" "), args[3], args[4], fecha, folio, ok);
    salida << (ok ? QString::number(folio) : QStringLiteral("-")) << '\n';
  }
  salida << "fin\n";
  salida.flush();
  DataModule_Comun = nullptr;
  dmBaseDatos = nullptr;
  return 0;
}
