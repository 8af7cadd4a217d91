/*
 * Reads portfolios from KX_FIN_CARTERAS by code: one function returns the descriptive data,
 * optionally limited to a company, and another returns the owning company. Their queries stay in
 * the module object and get their SQL on first use. A small text helper at the end needs no
 * database.
 */
#include "DM_Carteras.h"

#include "Instancia.h"
#include "Rutinas_Texto.h"

TdmCarteras* dmCarteras = nullptr;

void Leer_Cartera(const QString& sEmpresa, const QString& sCartera, QString& sDescripcion, QString& sEntidad_Cliente,
                  QString& sMoneda, QString& sProrrateo, bool& bEncontrado) {
  // When nothing is found the description is one space, not empty text, while the client, currency
  // and proration outputs keep the caller's values.
  sDescripcion = QStringLiteral(" ");
  bEncontrado = false;
  // A blank code names no portfolio (on Oracle a blank bound is NULL: the key finds none either).
  if (sCartera.trimmed().isEmpty()) return;
  const bool con_empresa = !sEmpresa.trimmed().isEmpty();
  TdmCarteras& m = Instancia(dmCarteras);
  // The two statements differ by the company condition and each text is written only once, so each
  // form needs its own query object.
  TQuery& q = con_empresa ? m.Qry_Leer_Cartera_Empresa : m.Qry_Leer_Cartera;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Descripcion, cod_ent_cli, Moneda_Cartera, Cod_Empresa, prorrateo_valores"));
    q.SQL.Add(QStringLiteral("FROM KX_FIN_CARTERAS WHERE Cod_Cartera = :Cartera"));
    if (con_empresa) q.SQL.Add(QStringLiteral("AND Cod_Empresa = :Empresa"));
  }
  q.ParamByName(QStringLiteral("Cartera")).AsString(sCartera.trimmed());
  if (con_empresa) q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  q.Open();
  const TCampo descripcion = q.FieldByName(QStringLiteral("Descripcion"));
  if (!descripcion.IsNull()) {
    sDescripcion = descripcion.AsString();
    sEntidad_Cliente = q.FieldByName(QStringLiteral("cod_ent_cli")).AsString();
    sMoneda = q.FieldByName(QStringLiteral("Moneda_Cartera")).AsString();
    sProrrateo = q.FieldByName(QStringLiteral("prorrateo_valores")).AsString();
    bEncontrado = true;
  }
  q.Close();
}

// There is no found flag: for a blank or unknown code sEmpresa is left as it was, so a caller that
// must notice this has to clear it first.
void Empresa_Cartera(const QString& sCartera, QString& sEmpresa) {
  if (sCartera.trimmed().isEmpty()) return;
  TQuery& q = Instancia(dmCarteras).Qry_Empresa_Cartera;
  if (q.SQL.Vacio()) q.SQL.Add(QStringLiteral("SELECT Cod_Empresa FROM KX_FIN_CARTERAS WHERE Cod_Cartera = :Cartera"));
  q.ParamByName(QStringLiteral("Cartera")).AsString(sCartera.trimmed());
  q.Open();
  const TCampo empresa = q.FieldByName(QStringLiteral("Cod_Empresa"));
  if (!empresa.IsNull()) sEmpresa = empresa.AsString();
  q.Close();
}

QString Cambia_Caracter(const QString& sTexto, const QString& sCaracter, const QString& sReemplazo) {
  return Reemplaza_Caracter(sTexto, sCaracter, sReemplazo);
}
