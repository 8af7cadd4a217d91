/*
 * Offers a list of companies in a search dialog and hands back the code and name of the chosen
 * one. A first query finds the holding code of the given company, and that result decides which
 * second query fills the dialog. The dialog belongs to a module object reached through Instancia,
 * while both queries are local to the call.
 */
#include "DM_Ayuda_Empresas_Holding.h"

#include "Instancia.h"

TdmAyuda_Emp_Holding* dmAyuda_Emp_Holding = nullptr;

TdmAyuda_Emp_Holding::TdmAyuda_Emp_Holding() {
  Search_Holding.Nombre = QStringLiteral("Search_Holding");
  Search_Holding.Caption = QStringLiteral("Search");
  Search_Holding.Columnas = {{QStringLiteral("Codigo_Identidad"), 12, QStringLiteral("Codigo")},
                             {QStringLiteral("Razon_Social_Pat"), 50, QStringLiteral("Razon")}};
}

namespace {
TdmAyuda_Emp_Holding& Modulo() { return Instancia(dmAyuda_Emp_Holding); }
}  // namespace

void Busca_Empresa_Holding(const QString& sEmpresa, QString& sCodigo, QString& sNombre, bool& bFlag) {
  // Set before the dialog runs and not touched again, so it says nothing about the choice: after a
  // cancel sCodigo and sNombre simply keep the caller's values.
  bFlag = true;
  TdmAyuda_Emp_Holding& m = Modulo();
  TQuery h;
  h.SQL.Add(QStringLiteral("SELECT Codigo_Holding FROM KX_SYS_DEF_HOLDING WHERE Codigo_Empresa = :Empresa"));
  h.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  h.Open();
  const QString holding = h.FieldByName(QStringLiteral("Codigo_Holding")).AsString().trimmed();
  h.Close();
  TQuery q;
  if (!holding.isEmpty()) {
    q.SQL.Add(QStringLiteral("SELECT i.Codigo_Identidad, i.Razon_Social_Pat"));
    q.SQL.Add(QStringLiteral(
        "FROM KX_SYS_DEF_HOLDING h INNER JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = h.Codigo_Empresa"));
    // The holding's rows include the one that led here, so the starting company is listed too if
    // it has a row in KX_SYS_IDENTIDAD; the inner join drops members without one.
    q.SQL.Add(QStringLiteral("WHERE h.Codigo_Holding = :Holding ORDER BY i.Codigo_Identidad"));
    q.ParamByName(QStringLiteral("Holding")).AsString(holding);
  } else {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Identidad, Razon_Social_Pat FROM KX_SYS_IDENTIDAD"));
    q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Empresa"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  }
  q.Open();
  m.Search_Holding.Carga(q);
  q.Close();
  m.Search_Holding.Posiciona(QStringLiteral("Codigo_Identidad"), sCodigo);
  if (m.Search_Holding.Ejecutar()) {
    sCodigo = m.Search_Holding.Texto(QStringLiteral("Codigo_Identidad"));
    sNombre = m.Search_Holding.Texto(QStringLiteral("Razon_Social_Pat"));
  }
  Cursor_Por_Defecto();
  m.Search_Holding.Limpia();
}
