/*
 * Starts a detached desktop program for a file, unless a replacement function is set, which then
 * takes every call.
 */
#include "Abre_Archivo.h"

#include <QProcess>
#include <QStandardPaths>

namespace Plataforma {
namespace {

TAbre_Archivo& Reemplazo() {
  static TAbre_Archivo abre;
  return abre;
}

// Looking for the program first lets a missing LibreOffice fall through to xdg-open in
// Abre_Archivo.
bool Inicia(const QString& programa, const QStringList& argumentos) {
  if (QStandardPaths::findExecutable(programa).isEmpty()) return false;
  return QProcess::startDetached(programa, argumentos);
}

}  // namespace

bool Abre_Archivo(const QString& sArchivo, bool bHoja_Calculo) {
  if (Reemplazo()) return Reemplazo()(sArchivo, bHoja_Calculo);
  if (bHoja_Calculo && Inicia(QStringLiteral("libreoffice"), {QStringLiteral("--calc"), sArchivo})) return true;
  return Inicia(QStringLiteral("xdg-open"), {sArchivo});
}

void Establece_Abre_Archivo(TAbre_Archivo abre) { Reemplazo() = std::move(abre); }

}  // namespace Plataforma
