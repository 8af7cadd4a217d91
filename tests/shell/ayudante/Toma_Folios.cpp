// A running copy that takes folios: opens the database file, says "listo", waits for a line
// on its input, takes the folios asked for and writes one line per call (the folio, or "-"
// when none was taken), then "fin".
// Arguments: database file, company, transaction, kind, number of calls.
// With "--retiene" first, it takes one folio inside a save transaction that it keeps open
// (the counter held) for the milliseconds given after the kind: it writes the folio and
// "listo" once it holds the counter, and "fin" after it commits.
// With "--linea-comando" first, it is a program given a password where the program takes it:
// it blanks it as the program does, says "listo" and waits for a line before it ends.
// With "--correlativo" first, it takes numbers of the counter file named next (in TMPDIR) instead:
// says "listo", waits for a line, writes one line per call (the number, or "-" when it failed),
// then "fin". Arguments: counter name, number of calls.
#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <cstdio>

#include "Credenciales.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Folios.h"
#include "Transaccion.h"

namespace {
int Retiene_Contador(const QStringList& args) {
  const int espera = args[6].toInt();
  QTextStream salida(stdout);
  TTransaccion transaccion;
  qint64 folio = 0;
  bool ok = false;
  Obtiene_Folio(args[3], QStringLiteral(" "), args[4], args[5], TFecha::Hoy(), folio, ok);
  if (!ok) return 5;
  salida << folio << "\nlisto\n";
  salida.flush();
  QThread::msleep(static_cast<unsigned long>(espera));
  if (!transaccion.Confirmar()) return 6;
  salida << "fin\n";
  salida.flush();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.value(1) == QLatin1String("--linea-comando")) {
    Oculta_Clave_Linea_Comando(argc, argv);
    std::printf("listo\n");
    std::fflush(stdout);
    char linea[16];
    return std::fgets(linea, sizeof linea, stdin) ? 0 : 4;
  }
  if (args.value(1) == QLatin1String("--correlativo")) {
    if (args.size() < 4) return 2;
    QTextStream salida(stdout);
    salida << "listo\n";
    salida.flush();
    char linea[16];
    if (!std::fgets(linea, sizeof linea, stdin)) return 4;
    for (int i = 0, n = args[3].toInt(); i < n; ++i) {
      QString texto;
      bool ok = false;
      Siguiente_Correlativo_Archivo(texto, args[2], ok);
      salida << (ok ? texto : QStringLiteral("-")) << '\n';
    }
    salida << "fin\n";
    salida.flush();
    return 0;
  }
  const bool retiene = args.value(1) == QLatin1String("--retiene");
  if (args.size() < (retiene ? 7 : 6)) return 2;
  TdmBaseDatos base;
  dmBaseDatos = &base;
  QString error;
  if (!base.Abre_Local(args[retiene ? 2 : 1], &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 3;
  }
  TDataModule_Comun comun;
  DataModule_Comun = &comun;
  sDriver = QStringLiteral("LOCAL");
  if (retiene) {
    const int r = Retiene_Contador(args);
    DataModule_Comun = nullptr;
    dmBaseDatos = nullptr;
    return r;
  }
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
