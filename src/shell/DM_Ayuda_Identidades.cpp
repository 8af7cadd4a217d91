/*
 * Answers whether an identity is stored with a given kind, through one query object whose SQL is
 * written once and then only gets new parameters.
 */
#include "DM_Ayuda_Identidades.h"

#include "Busqueda.h"
#include "Instancia.h"

TdmAyuda_Identidades* dmAyuda_Identidades = nullptr;

bool Existe_Identidad(const QString& sIdentidad, const QString& sJuridico_Natural) {
  if (sIdentidad.trimmed().isEmpty()) return false;
  TQuery& q = Instancia(dmAyuda_Identidades).Qry_Existe_Identidad;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Identidad FROM KX_SYS_IDENTIDAD"));
    q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Juridico_Natural = :Juridico"));
  }
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.ParamByName(QStringLiteral("Juridico")).AsString(sJuridico_Natural);
  q.Open();
  // The code is compared again here, so a looser match by the database, such as one ignoring case,
  // does not count.
  const bool existe =
      !q.IsEmpty() && q.FieldByName(QStringLiteral("Codigo_Identidad")).AsString().trimmed() == sIdentidad.trimmed();
  q.Close();
  Cursor_Por_Defecto();
  return existe;
}
