/*
 * Finds and checks the accounts that a company holds at custodians, from KX_SYS_ID_CTA and limited
 * to those in force on a date. Ayuda_Custodio and Ayuda_Cuentas load rows into a search table of
 * the shared module, let the user pick one and copy the choice into the caller's variables. The
 * other functions answer without a search box: the data of an account, whether one exists, or its
 * number. Datos_Cuenta and Valida_Custodio reuse module queries whose text is set once; the rest
 * build their own, because conditions on currency or portfolio come and go.
 */
#include "DM_Ayuda_Custodios.h"

#include <algorithm>

#include "Instancia.h"

TdmAyuda_Custodios* dmAyuda_Custodios = nullptr;

// Sets up the visible columns (field, width, title) of the two search tables. The names must match
// those that Ayuda_Custodio and Ayuda_Cuentas pass to Define_Campos.
TdmAyuda_Custodios::TdmAyuda_Custodios() {
  Search_Tipo.Nombre = QStringLiteral("Search_Tipo");
  Search_Tipo.Columnas = {{QStringLiteral("Codigo_Identidad"), 12, QStringLiteral("Código")},
                          {QStringLiteral("Razon_Social"), 35, QStringLiteral("Razón Social")}};
  Search_Cuentas.Nombre = QStringLiteral("Search_Cuentas");
  // Id_cuenta_rel and Nro_cta_rel are fields of this table but not columns, so they come back with
  // the choice without being displayed.
  Search_Cuentas.Columnas = {{QStringLiteral("Nro_Cuenta"), 25, QStringLiteral("Cuenta")},
                             {QStringLiteral("Descripcion"), 25, QStringLiteral("Descripción")},
                             {QStringLiteral("Moneda"), 15, QStringLiteral("Moneda")}};
}

namespace {
TdmAyuda_Custodios& Modulo() { return Instancia(dmAyuda_Custodios); }

// Both ends are included and a null Fecha_Hasta means no end: an account from 1 January to 31
// March is in force on 31 March but not on 1 April. The text needs the alias c for KX_SYS_ID_CTA
// and a binding for :Fecha.
const QString kVigente =
    QStringLiteral("AND c.Fecha_Desde <= :Fecha AND (c.Fecha_Hasta IS NULL OR c.Fecha_Hasta >= :Fecha)");
// Ties the portfolio to the very same account row, Fecha_Desde included, so a portfolio linked to
// another period of the account does not count. EXISTS keeps the account from being repeated.
const QString kCartera = QStringLiteral(
    "AND EXISTS (SELECT 1 FROM KX_SYS_ID_CTA_CARTERA cc WHERE cc.Codigo_Identidad = c.Codigo_Identidad"
    " AND cc.Tipo_Cuenta = c.Tipo_Cuenta AND cc.Identidad_Cta = c.Identidad_cta AND cc.Fecha_Desde = c.Fecha_Desde"
    " AND cc.Nro_Cuenta = c.Nro_Cuenta AND cc.Cartera = :Cartera)");

// One account of a company at a holder, in force on the date.
void Agrega_Filtro_Cuenta(TQuery& q) {
  // Goes with Filtra_Cuenta, which binds every parameter named here; a change to one needs the
  // other.
  q.SQL.Add(QStringLiteral("WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = :Tipo_Cuenta"));
  q.SQL.Add(QStringLiteral("AND c.Identidad_cta = :Custodio AND c.Nro_Cuenta = :Nro_Cuenta"));
  q.SQL.Add(kVigente);
}

void Filtra_Cuenta(TQuery& q, const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCustodio,
                   const QString& sNro_Cuenta, TFecha dFecha) {
  // Codes are bound without surrounding blanks. The SQL must already be in place, as the
  // parameters are looked up by name.
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Tipo_Cuenta")).AsString(sTipo_Cuenta.trimmed());
  q.ParamByName(QStringLiteral("Custodio")).AsString(sCustodio.trimmed());
  q.ParamByName(QStringLiteral("Nro_Cuenta")).AsString(sNro_Cuenta.trimmed());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
}

// A text cut to the width of its memory-table field.
QVariant Corta(const QVariant& valor, int ancho) {
  // Null becomes an empty text, so the search tables hold text in every cell.
  if (valor.isNull()) return QString();
  return valor.toString().left(ancho);
}
}  // namespace

// sCustodio is the suggestion on entry and the choice on exit; it changes only when the user
// accepts a row. The result is true only in that case.
bool Ayuda_Custodio(const QString& sEmpresa, const QString& sMoneda, const QString& sTipo_Cuenta, QString& sCustodio,
                    TFecha dFecha) {
  bool bEncontrado = false;
  TdmAyuda_Custodios& m = Modulo();
  TBusqueda& t = m.Search_Tipo;
  // Must come before the rows are added, as Agrega_Fila gives its values by position in this
  // order.
  t.Define_Campos({QStringLiteral("Codigo_Identidad"), QStringLiteral("Razon_Social")});
  // A blank currency drops the condition, and its parameter with it, so the clause and the binding
  // below test the same flag.
  const bool con_moneda = !sMoneda.trimmed().isEmpty();
  TQuery q;
  // A custodian with several accounts would otherwise give one row for each of them.
  q.SQL.Add(QStringLiteral("SELECT DISTINCT c.Identidad_cta, i.Razon_Social_Pat"));
  q.SQL.Add(
      QStringLiteral("FROM KX_SYS_ID_CTA c INNER JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = c.Identidad_cta"));
  q.SQL.Add(QStringLiteral("WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = :Tipo_Cuenta"));
  if (con_moneda) q.SQL.Add(QStringLiteral("AND c.Moneda = :Moneda"));
  q.SQL.Add(kVigente);
  q.SQL.Add(QStringLiteral("ORDER BY c.Identidad_cta"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Tipo_Cuenta")).AsString(sTipo_Cuenta.trimmed());
  if (con_moneda) q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  QStringList vistos;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString codigo = Corta(q.FieldByName(QStringLiteral("Identidad_cta")).Value(), 10).toString();
    // DISTINCT compares whole codes, but the table holds ten characters: ABCDEFGHIJ1 and
    // ABCDEFGHIJ2 both become ABCDEFGHIJ, and only the first is added.
    if (vistos.contains(codigo.trimmed())) continue;  // the code is the table's primary key
    vistos << codigo.trimmed();
    t.Agrega_Fila({codigo, Corta(q.FieldByName(QStringLiteral("Razon_Social_Pat")).Value(), 35)});
  }
  q.Close();
  bEncontrado = !t.IsEmpty();
  t.Posiciona(QStringLiteral("Codigo_Identidad"), sCustodio);
  t.Caption = sTipo_Cuenta + QStringLiteral(" para: ") + sEmpresa;
  if (con_moneda) t.Caption += QStringLiteral(" en moneda ") + sMoneda;
  // The box opens even when there are no rows, as Ejecutar is evaluated first; accepting an empty
  // table still counts as nothing found.
  if (t.Ejecutar() && bEncontrado)
    sCustodio = t.Texto(QStringLiteral("Codigo_Identidad"));
  else
    bEncontrado = false;
  Cursor_Por_Defecto();
  // The table belongs to the shared module, so its rows must go before the next call fills it. The
  // choice has been copied out by then.
  t.Limpia();
  return bEncontrado;
}

// sMoneda works both ways: on entry it limits the accounts, unless blank, and on acceptance it
// takes the currency of the chosen one. sNro_Cuenta is likewise the suggestion and then the
// choice.
bool Ayuda_Cuentas(const QString& sTipo_Cuenta, const QString& sEmpresa, const QString& sCartera,
                   const QString& sCustodio, QString& sNro_Cuenta, QString& sMoneda, TFecha dFecha,
                   QString& sId_Cuenta_Rel, QString& sNro_Cta_Rel) {
  bool bEncontrado = false;
  TdmAyuda_Custodios& m = Modulo();
  TBusqueda& t = m.Search_Cuentas;
  // The order here is the order of the values in Agrega_Fila below. It differs from the SELECT,
  // which is read by name.
  t.Define_Campos({QStringLiteral("Nro_Cuenta"), QStringLiteral("Id_cuenta_rel"), QStringLiteral("Nro_cta_rel"),
                   QStringLiteral("Descripcion"), QStringLiteral("Moneda")});
  const bool con_moneda = !sMoneda.trimmed().isEmpty();
  const bool con_cartera = !sCartera.trimmed().isEmpty();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT c.Nro_Cuenta, c.Descripcion, c.Moneda, c.Id_cuenta_rel, c.Nro_cta_rel"));
  q.SQL.Add(
      QStringLiteral("FROM KX_SYS_ID_CTA c INNER JOIN KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = c.Identidad_cta"));
  q.SQL.Add(QStringLiteral("WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = :Tipo_Cuenta"));
  q.SQL.Add(QStringLiteral("AND c.Identidad_cta = :Custodio"));
  if (con_moneda) q.SQL.Add(QStringLiteral("AND c.Moneda = :Moneda"));
  // With a portfolio only the accounts linked to it are offered; without one, all those of the
  // custodian are.
  if (con_cartera) q.SQL.Add(kCartera);
  q.SQL.Add(kVigente);
  q.SQL.Add(QStringLiteral("ORDER BY c.Nro_Cuenta, c.Id_cuenta_rel, c.Nro_cta_rel"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Tipo_Cuenta")).AsString(sTipo_Cuenta.trimmed());
  q.ParamByName(QStringLiteral("Custodio")).AsString(sCustodio.trimmed());
  if (con_moneda) q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  if (con_cartera) q.ParamByName(QStringLiteral("Cartera")).AsString(sCartera.trimmed());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    t.Agrega_Fila({Corta(q.FieldByName(QStringLiteral("Nro_Cuenta")).Value(), 30),
                   Corta(q.FieldByName(QStringLiteral("Id_cuenta_rel")).Value(), 10),
                   Corta(q.FieldByName(QStringLiteral("Nro_cta_rel")).Value(), 30),
                   // The account's whole description (its column holds sixty), never cut in sight.
                   Corta(q.FieldByName(QStringLiteral("Descripcion")).Value(), 60),
                   Corta(q.FieldByName(QStringLiteral("Moneda")).Value(), 15)});
  q.Close();
  bEncontrado = !t.IsEmpty();
  // Uses the number the caller brought in, so it must run before the choice overwrites it.
  t.Posiciona(QStringLiteral("Nro_Cuenta"), sNro_Cuenta);
  t.Caption = QStringLiteral("Cuentas para: ") + sEmpresa;
  // Cleared before the box opens, so a cancelled search leaves the related account blank, while
  // sNro_Cuenta and sMoneda keep their values.
  sId_Cuenta_Rel.clear();
  sNro_Cta_Rel.clear();
  if (t.Ejecutar() && bEncontrado) {
    sMoneda = t.Texto(QStringLiteral("Moneda"));
    sNro_Cuenta = t.Texto(QStringLiteral("Nro_Cuenta"));
    sId_Cuenta_Rel = t.Texto(QStringLiteral("Id_cuenta_rel"));
    sNro_Cta_Rel = t.Texto(QStringLiteral("Nro_cta_rel"));
  } else {
    bEncontrado = false;
  }
  Cursor_Por_Defecto();
  t.Limpia();
  return bEncontrado;
}

void Datos_Cuenta(const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCustodio,
                  const QString& sNro_Cuenta, TFecha dFecha, QString& sMoneda, QString& sTipo_Codigo_Transferencia,
                  QString& sCodigo_Transferencia, QString& sReferencia, QString& sId_Cuenta_Rel,
                  QString& sNro_Cta_Rel) {
  // The outputs are cleared first, so an account that is not found leaves blanks and not the data
  // of an earlier call.
  sMoneda.clear();
  sTipo_Codigo_Transferencia.clear();
  sCodigo_Transferencia.clear();
  sReferencia.clear();
  sId_Cuenta_Rel.clear();
  sNro_Cta_Rel.clear();
  TQuery& q = Modulo().Qry_Datos_Cuenta;
  // The conditions are the same for every call, so the text is built once and only the values
  // change.
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT c.Moneda, c.Tipo_Codigo_Transferencia, c.Codigo_Transferencia, c.Referencia,"));
    q.SQL.Add(QStringLiteral("c.Id_Cuenta_Rel, c.Nro_Cta_Rel FROM KX_SYS_ID_CTA c"));
    Agrega_Filtro_Cuenta(q);
  }
  Filtra_Cuenta(q, sEmpresa, sTipo_Cuenta, sCustodio, sNro_Cuenta, dFecha);
  q.Open();
  // Only the first row is read, even if more than one period of the account covers the date.
  if (!q.IsEmpty()) {
    sMoneda = q.FieldByName(QStringLiteral("Moneda")).AsString();
    sTipo_Codigo_Transferencia = q.FieldByName(QStringLiteral("Tipo_Codigo_Transferencia")).AsString();
    sCodigo_Transferencia = q.FieldByName(QStringLiteral("Codigo_Transferencia")).AsString();
    sReferencia = q.FieldByName(QStringLiteral("Referencia")).AsString();
    sId_Cuenta_Rel = q.FieldByName(QStringLiteral("Id_Cuenta_Rel")).AsString();
    sNro_Cta_Rel = q.FieldByName(QStringLiteral("Nro_Cta_Rel")).AsString();
  }
  q.Close();
  Cursor_Por_Defecto();
}

// Checks that the account exists at the custodian and is in force on the date. A database error is
// not caught here and reaches the caller.
bool Valida_Custodio(const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCustodio,
                     const QString& sNro_Cuenta, TFecha dFecha) {
  TQuery& q = Modulo().Qry_Valida_Custodio;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT c.Identidad_cta FROM KX_SYS_ID_CTA c"));
    Agrega_Filtro_Cuenta(q);
  }
  Filtra_Cuenta(q, sEmpresa, sTipo_Cuenta, sCustodio, sNro_Cuenta, dFecha);
  q.Open();
  // A matching row has Identidad_cta equal to the custodian asked for, so a null field means that
  // no row was found.
  const bool valida = !q.FieldByName(QStringLiteral("Identidad_cta")).IsNull();
  q.Close();
  Cursor_Por_Defecto();
  return valida;
}

// Asks whether the custodian has some account of this type in force, whatever its number, and in
// the given currency unless that is blank.
bool Valida_Custodio_Moneda(const QString& sEmpresa, const QString& sMoneda, const QString& sCustodio,
                            const QString& sTipo_Cuenta, TFecha dFecha) {
  TQuery q;
  const bool con_moneda = !sMoneda.trimmed().isEmpty();
  try {
    q.SQL.Add(QStringLiteral("SELECT c.Identidad_cta FROM KX_SYS_ID_CTA c"));
    q.SQL.Add(QStringLiteral("WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = :Tipo_Cuenta"));
    q.SQL.Add(QStringLiteral("AND c.Identidad_cta = :Custodio"));
    if (con_moneda) q.SQL.Add(QStringLiteral("AND c.Moneda = :Moneda"));
    q.SQL.Add(kVigente);
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
    q.ParamByName(QStringLiteral("Tipo_Cuenta")).AsString(sTipo_Cuenta.trimmed());
    q.ParamByName(QStringLiteral("Custodio")).AsString(sCustodio.trimmed());
    if (con_moneda) q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
    q.Open();
    const bool valida = !q.FieldByName(QStringLiteral("Identidad_cta")).IsNull();
    q.Close();
    return valida;
  } catch (const EErrorBaseDatos&) {
    q.Close();
    // An error counts as "not valid" and is not shown, so the caller cannot tell it from a
    // custodian without an account.
    return false;
  }
}

// Gives the number of the first account returned for the custodian and currency. The query sets no
// order, so callers should not count on a particular one when several match.
QString Obtiene_Nro_Cuenta(const QString& sEmpresa, const QString& sTipo_Cuenta, const QString& sCartera,
                           const QString& sCustodio, const QString& sMoneda, TFecha dFecha) {
  const bool con_cartera = !sCartera.trimmed().isEmpty();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT c.Nro_cuenta FROM KX_SYS_ID_CTA c"));
  q.SQL.Add(QStringLiteral("WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = :Tipo_Cuenta"));
  // The currency is a fixed condition here: unlike in Ayuda_Cuentas, a blank one does not widen
  // the search.
  q.SQL.Add(QStringLiteral("AND c.Identidad_cta = :Custodio AND c.Moneda = :Moneda"));
  // The portfolio stays optional; its clause and its binding below depend on the same flag.
  if (con_cartera) q.SQL.Add(kCartera);
  q.SQL.Add(kVigente);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Tipo_Cuenta")).AsString(sTipo_Cuenta.trimmed());
  q.ParamByName(QStringLiteral("Custodio")).AsString(sCustodio.trimmed());
  q.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda.trimmed());
  if (con_cartera) q.ParamByName(QStringLiteral("Cartera")).AsString(sCartera.trimmed());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const QString numero = q.FieldByName(QStringLiteral("Nro_cuenta")).AsString();
  q.Close();
  return numero;
}
