#include "Registro_Pantallas.h"

#include <QHash>

namespace {
QHash<QString, TFabrica_Pantalla>& Fabricas() {
  static QHash<QString, TFabrica_Pantalla> fabricas;
  return fabricas;
}
TAbre_Movimiento& Abre_Movimiento_Actual() {
  static TAbre_Movimiento abre;
  return abre;
}
}  // namespace

void Registra_Pantalla(const QString& sComponente, TFabrica_Pantalla fabrica) {
  const QString clave = sComponente.toLower();
  if (fabrica)
    Fabricas().insert(clave, std::move(fabrica));
  else
    Fabricas().remove(clave);
}

TFabrica_Pantalla Fabrica_Pantalla(const QString& sComponente) { return Fabricas().value(sComponente.toLower()); }

void Registra_Abre_Movimiento(TAbre_Movimiento abre) { Abre_Movimiento_Actual() = std::move(abre); }

TAbre_Movimiento Abre_Movimiento_Registrado() { return Abre_Movimiento_Actual(); }

QString Texto_Pantalla_No_Disponible(const QString& sOpcion) {
  return QStringLiteral("La pantalla \"") + sOpcion + QStringLiteral("\" aún no está disponible.");
}
