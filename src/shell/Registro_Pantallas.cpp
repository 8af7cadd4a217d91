/*
 * Keeps two process-wide registrations: a table of screen factories keyed by lower-cased component
 * name, and a single opener for treasury movements. Subsystems must register before the menu asks,
 * since a lookup only reads what is there and answers an empty function otherwise.
 */
#include "Registro_Pantallas.h"

#include <QHash>

namespace {
struct TPantalla_Registrada {
  QString sComponente;
  TFabrica_Pantalla fabrica;
};
// Built on the first call, so a registration made during static initialisation of another source
// finds the table ready.
QHash<QString, TPantalla_Registrada>& Fabricas() {
  static QHash<QString, TPantalla_Registrada> fabricas;
  return fabricas;
}
TAbre_Movimiento& Abre_Movimiento_Actual() {
  static TAbre_Movimiento abre;
  return abre;
}
}  // namespace

void Registra_Pantalla(const QString& sComponente, TFabrica_Pantalla fabrica) {
  // The lower-cased name is only the key; the name as given is kept in the entry for
  // Pantallas_Registradas. "FrmX" and "FRMX" therefore replace each other.
  const QString clave = sComponente.toLower();
  if (fabrica)
    Fabricas().insert(clave, {sComponente, std::move(fabrica)});
  else
    Fabricas().remove(clave);
}

TFabrica_Pantalla Fabrica_Pantalla(const QString& sComponente) {
  // A missing key yields a default entry, whose factory is empty; the caller must test it before
  // calling it.
  return Fabricas().value(sComponente.toLower()).fabrica;
}

QStringList Pantallas_Registradas() {
  QStringList nombres;
  for (const TPantalla_Registrada& p : std::as_const(Fabricas())) nombres << p.sComponente;
  nombres.sort(Qt::CaseInsensitive);
  return nombres;
}

void Registra_Abre_Movimiento(TAbre_Movimiento abre) { Abre_Movimiento_Actual() = std::move(abre); }

TAbre_Movimiento Abre_Movimiento_Registrado() { return Abre_Movimiento_Actual(); }

QString Texto_Pantalla_No_Disponible(const QString& sOpcion) {
  return QStringLiteral("La pantalla \"") + sOpcion + QStringLiteral("\" aún no está disponible.");
}
