/*
 * Hands a file to xdg-email, looked up again in each call; a true answer means the program
 * started, not that a message was sent.
 */
#include "Correo.h"

#include <QProcess>
#include <QStandardPaths>

namespace Plataforma {
namespace {
QString Programa_Correo() { return QStandardPaths::findExecutable(QStringLiteral("xdg-email")); }
}  // namespace

bool Programa_Correo_Disponible() { return !Programa_Correo().isEmpty(); }

bool Envia_Correo_Con_Adjunto(const QString& archivo, const QString& asunto) {
  const QString programa = Programa_Correo();
  if (programa.isEmpty()) return false;
  QStringList argumentos;
  // A blank subject is left out along with its option.
  if (!asunto.trimmed().isEmpty()) argumentos << QStringLiteral("--subject") << asunto;
  argumentos << QStringLiteral("--attach") << archivo;
  return QProcess::startDetached(programa, argumentos);
}

}  // namespace Plataforma
