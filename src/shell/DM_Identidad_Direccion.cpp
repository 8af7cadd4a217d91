/*
 * Reads identities and their addresses: names and credential, the name, address and location lines
 * of a report, and the address item that applies to an identity. Each function takes its own query
 * from the shared module object, writes its text on first use, and then binds, opens, reads and
 * closes. Places are resolved by the geographic functions of DM_Paises, which supply a division's
 * description and its parent. Identity codes are trimmed before they are bound, so callers may
 * pass padded ones.
 */
#include "DM_Identidad_Direccion.h"

#include "DM_Paises.h"
#include "Instancia.h"

TdmIdentidad_Direccion* dmIdentidad_Direccion = nullptr;

namespace {
TdmIdentidad_Direccion& Modulo() { return Instancia(dmIdentidad_Direccion); }

bool Vacio_O_Blanco(const QString& s) { return s.isEmpty() || s == QLatin1String(" "); }
}  // namespace

void Leer_Identidad(const QString& sIdentidad, const QString& sJuridico_Natural, QString& sRazon_Social,
                    QString& sNombre_Fantasia, QString& sNombres, QString& sCredencial, bool& bEncontrado) {
  sRazon_Social.clear();
  sNombre_Fantasia.clear();
  sNombres.clear();
  sCredencial.clear();
  bEncontrado = false;
  if (Vacio_O_Blanco(sIdentidad)) return;
  // A single space drops the condition on Juridico_Natural. Each form has its own query object
  // because the text is written once and only one form has the :Juridico parameter.
  const bool con_juridico = sJuridico_Natural != QLatin1String(" ");
  TQuery& q = con_juridico ? Modulo().Qry_Leer_Identidad_Juridico : Modulo().Qry_Leer_Identidad;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Identidad, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres, Credencial"));
    q.SQL.Add(QStringLiteral("FROM KX_SYS_IDENTIDAD WHERE Codigo_Identidad = :Identidad"));
    if (con_juridico) q.SQL.Add(QStringLiteral("AND Juridico_Natural = :Juridico"));
  }
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  if (con_juridico) q.ParamByName(QStringLiteral("Juridico")).AsString(sJuridico_Natural.trimmed());
  q.Open();
  // The outputs are filled only when the code read equals the one asked for, both trimmed;
  // otherwise they stay empty as cleared above.
  if (q.FieldByName(QStringLiteral("Codigo_Identidad")).AsString().trimmed() == sIdentidad.trimmed()) {
    sRazon_Social = q.FieldByName(QStringLiteral("Razon_Social_Pat")).AsString();
    sNombre_Fantasia = q.FieldByName(QStringLiteral("Nombre_Fanta_Mat")).AsString();
    sNombres = q.FieldByName(QStringLiteral("Nombres")).AsString();
    sCredencial = q.FieldByName(QStringLiteral("Credencial")).AsString();
    bEncontrado = true;
  }
  q.Close();
}

// Fills the lines in order and stops at the first one it cannot resolve. With bOk false the lines
// already found remain: an unknown address item leaves the name filled and the address and
// location empty.
void Leer_Identidad_Direccion(const QString& sIdentidad, double fItem_Dir, QString& sRazon_Social, QString& sDireccion,
                              QString& sUbicacion, bool& bOk) {
  sRazon_Social.clear();
  sDireccion.clear();
  sUbicacion.clear();
  bOk = true;
  TQuery& q = Modulo().Qry_Razon_Social_Direccion;
  if (q.SQL.Vacio())
    q.SQL.Add(QStringLiteral("SELECT Razon_Social_Pat FROM KX_SYS_IDENTIDAD WHERE Codigo_Identidad = :Identidad"));
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.Open();
  // A copy of the field is kept so that the query is closed before the null test, and the early
  // return leaves nothing open.
  const TCampo razon = q.FieldByName(QStringLiteral("Razon_Social_Pat"));
  q.Close();
  if (razon.IsNull()) {
    bOk = false;
    return;
  }
  sRazon_Social = razon.AsString();

  TQuery& d = Modulo().Qry_Leer_Identidad_Direccion;
  if (d.SQL.Vacio()) {
    d.SQL.Add(QStringLiteral("SELECT Descripcion, Codigo_Geo FROM KX_SYS_ID_DIR"));
    d.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Item_Dir = :Item"));
  }
  d.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  d.ParamByName(QStringLiteral("Item")).AsFloat(fItem_Dir);
  d.Open();
  const TCampo descripcion = d.FieldByName(QStringLiteral("Descripcion"));
  const QString sCodigo_Geo = d.FieldByName(QStringLiteral("Codigo_Geo")).AsString();
  d.Close();
  if (descripcion.IsNull()) {
    bOk = false;
    return;
  }
  sDireccion = descripcion.AsString();

  QString sDivision;
  bool bEncontrado = false;
  Leer_Descripcion_Geo(sCodigo_Geo, sDivision, bEncontrado);
  if (!bEncontrado) {
    bOk = false;
    return;
  }
  // The division alone is stored first, so it remains as the location when the parent cannot be
  // found.
  sUbicacion = sDivision;
  // Division_Geografica_Padre overwrites its argument with the parent's code, hence the copy. A
  // division at the top has no parent, so the function ends there with bOk false.
  QString sPadre = sCodigo_Geo;
  if (!Division_Geografica_Padre(sPadre)) {
    bOk = false;
    return;
  }
  QString sDescripcion_Padre;
  Leer_Descripcion_Geo(sPadre, sDescripcion_Padre, bEncontrado);
  if (!bEncontrado) {
    bOk = false;
    return;
  }
  // Both parts are trimmed before joining: "Santiago  " and "Chile" give "Santiago - Chile".
  sUbicacion = sDivision.trimmed() + QStringLiteral(" - ") + sDescripcion_Padre.trimmed();
}

double Direccion_Default_Identidad(const QString& sIdentidad, TFecha dFecha) {
  TQuery& q = Modulo().Qry_Direccion_Default_Identidad;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Item_Dir FROM KX_SYS_ID_DIR"));
    q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Fecha_Desde <= :Fecha"));
    q.SQL.Add(QStringLiteral("AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"));
    // Only the first row is read, so this order is what makes the result the lowest item: with
    // items 3 and 5 both valid, 3 is returned.
    q.SQL.Add(QStringLiteral("ORDER BY Item_Dir"));
  }
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const double item = q.FieldByName(QStringLiteral("Item_Dir")).AsFloat();
  q.Close();
  return item;
}

// The date plays no part in the search for the root node; it matters only when the default item
// has to be used.
double Direccion_Principal_Identidad(const QString& sIdentidad, TFecha dFecha) {
  TQuery& q = Modulo().Qry_Direccion_Principal_Identidad;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Item_Direccion FROM KX_SYS_ID_ESTGERD"));
    // The root is recognised as the node that is its own parent.
    q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Nodo_Padre = Codigo_Nodo"));
  }
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.Open();
  const double item = q.FieldByName(QStringLiteral("Item_Direccion")).AsFloat();
  q.Close();
  // Item 0 means that no address was obtained from the structure, so 0 cannot serve as a real item
  // number here.
  if (item != 0) return item;
  return Direccion_Default_Identidad(sIdentidad, dFecha);
}

QString Codigo_Geo_Direccion(const QString& sIdentidad, double fItem_Dir) {
  TQuery& q = Modulo().Qry_Codigo_Geo_Direccion;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Geo FROM KX_SYS_ID_DIR"));
    q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Item_Dir = :Item"));
  }
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.ParamByName(QStringLiteral("Item")).AsFloat(fItem_Dir);
  q.Open();
  // Returned as stored, without trimming; the geographic functions trim the codes they receive.
  const QString codigo = q.FieldByName(QStringLiteral("Codigo_Geo")).AsString();
  q.Close();
  return codigo;
}
