#include "DM_Ayuda_Identidades.h"

#include "Instancia.h"

#include "Busqueda.h"

TdmAyuda_Identidades* dmAyuda_Identidades = nullptr;

namespace {
TQuery& Consulta() { return Instancia(dmAyuda_Identidades).QRY_General; }
}  // namespace

bool Existe_Identidad(const QString& sIdentidad, const QString& sJuridico_Natural) {
  if (sIdentidad.trimmed().isEmpty()) return false;
  TQuery& q = Consulta();
  q.SQL.Clear();
  q.SQL.Add(QStringLiteral("SELECT Codigo_Identidad FROM KX_SYS_IDENTIDAD"));
  q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Juridico_Natural = :Juridico"));
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.ParamByName(QStringLiteral("Juridico")).AsString(sJuridico_Natural);
  q.Open();
  const bool existe =
      !q.IsEmpty() && q.FieldByName(QStringLiteral("Codigo_Identidad")).AsString().trimmed() == sIdentidad.trimmed();
  q.Close();
  Cursor_Por_Defecto();
  return existe;
}
