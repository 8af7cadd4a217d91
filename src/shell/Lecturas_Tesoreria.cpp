/*
 * Answers single questions about classifications, code equivalences, due movements, identities and
 * contacts with parameterised SELECTs. Each reader builds its text, binds the values by name,
 * opens the query, copies what it needs and closes it before returning. Obtener_Rut_Identidad and
 * Confirmado_Por_CtaCte turn database errors into a false result; the other readers let them reach
 * the caller. Leer_Contacto and Medio_Contacto work as a pair: the item number found by the first
 * selects the contact in the second.
 */
#include "Lecturas_Tesoreria.h"

#include "Busqueda.h"
#include "Consulta.h"

// Each reader runs on a local query of its own, so none disturbs a caller's open result.
namespace {
// Validity on a given day, both ends included, with a null end meaning still open. It starts with
// AND, so it must follow an existing condition, and the query that uses it must bind :Fecha.
const QString kVigente = QStringLiteral("AND Fecha_Desde <= :Fecha AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)");
}  // namespace

// Takes the node directly; Determina_Descripcion_nodo instead finds it through the classification
// assigned to an element.
QString Busca_Descripcion_Clasificacion(const QString& sCodigo_Clasificacion, int iNodo) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DESCRIPCION_NODO FROM KX_SYS_EST_CLA"));
  q.SQL.Add(QStringLiteral("WHERE NODO = :Nodo AND CODIGO_OBJETO = :Codigo"));
  q.ParamByName(QStringLiteral("Nodo")).AsInteger(iNodo);
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo_Clasificacion);
  q.Open();
  const QString d = q.FieldByName(QStringLiteral("DESCRIPCION_NODO")).AsString();
  q.Close();
  return d;
}

bool Determina_Descripcion_nodo(const QString& sObjeto, const QString& sElemento, const QString& sCodigo_Clasificacion,
                                QString& sDescripcion) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT e.DESCRIPCION_NODO FROM KX_SYS_CLASIF_OBJ o, KX_SYS_EST_CLA e"));
  q.SQL.Add(QStringLiteral("WHERE o.OBJETO = :Objeto AND o.CODIGO_CLASIF = :Clasificacion AND o.ELEMENTO = :Elemento"));
  // The code and the node are both needed in the join: the description is looked up by the pair,
  // as in Busca_Descripcion_Clasificacion.
  q.SQL.Add(QStringLiteral("AND e.CODIGO_OBJETO = o.CODIGO_CLASIF AND e.NODO = o.NODO"));
  q.ParamByName(QStringLiteral("Objeto")).AsString(sObjeto);
  q.ParamByName(QStringLiteral("Clasificacion")).AsString(sCodigo_Clasificacion);
  q.ParamByName(QStringLiteral("Elemento")).AsString(sElemento);
  q.Open();
  // The field is held in a local so that its null state can still be tested after Close. A null
  // description answers false, even if the element has a node.
  const TCampo d = q.FieldByName(QStringLiteral("DESCRIPCION_NODO"));
  q.Close();
  sDescripcion = d.AsString();
  return !d.IsNull();
}

QString Obtener_Codigo_Equivalente(const QString& sProceso, const QString& sObjeto, const QString& sCodigo_Sistema,
                                   TFecha dFecha) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT e.Codigo_Equiv FROM KX_SYS_EQUIVALEN e"));
  q.SQL.Add(QStringLiteral("WHERE e.Codigo_Proceso = :Proceso AND e.Codigo_Objeto = :Objeto"));
  q.SQL.Add(QStringLiteral("AND e.Codigo_Sistema = :Codigo AND e.Fecha_Desde <= :Fecha"));
  q.SQL.Add(QStringLiteral("AND (e.Fecha_Hasta IS NULL OR e.Fecha_Hasta >= :Fecha)"));
  // Among overlapping rows the one that started last wins: with open rows from day 10 and day 20,
  // day 25 takes the second and day 15 the first. The subquery repeats the end-date test for a
  // reason. If the second row ended on day 22, an unfiltered MAX would still pick day 20 for day
  // 25, the outer test would reject it, and the row from day 10 would be missed.
  q.SQL.Add(QStringLiteral("AND e.Fecha_Desde = (SELECT MAX(x.Fecha_Desde) FROM KX_SYS_EQUIVALEN x"));
  q.SQL.Add(QStringLiteral("  WHERE x.Codigo_Proceso = e.Codigo_Proceso AND x.Codigo_Objeto = e.Codigo_Objeto"));
  q.SQL.Add(QStringLiteral("  AND x.Codigo_Sistema = e.Codigo_Sistema AND x.Fecha_Desde <= :Fecha"));
  q.SQL.Add(QStringLiteral("  AND (x.Fecha_Hasta IS NULL OR x.Fecha_Hasta >= :Fecha))"));
  q.ParamByName(QStringLiteral("Proceso")).AsString(sProceso);
  q.ParamByName(QStringLiteral("Objeto")).AsString(sObjeto);
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo_Sistema);
  // One binding by name serves the four places where :Fecha appears, in the outer query and in the
  // subquery.
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  const QString equivalente = q.FieldByName(QStringLiteral("Codigo_Equiv")).AsString();
  q.Close();
  return equivalente;
}

bool Vencimiento_Con_Diferencia(const QString& sEmpresa, const QString& sTransaccion_Omd, double fFolio_Omd,
                                int iItem_Omd, int iNro_Cupon, TFecha dFecha) {
  TQuery q;
  // COUNT(*) without grouping gives one row even when nothing matches, so the field can be read
  // without an IsEmpty test.
  q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS Cantidad FROM KX_TES_EGRING"));
  q.SQL.Add(QStringLiteral("WHERE Transaccion = 'VCTO' AND FOLIO_INTERNO_OMD = :Folio AND ITEM_OMD = :Item"));
  q.SQL.Add(QStringLiteral("AND NRO_CUPON = :Cupon AND TRANSACCION_OMD = :Transaccion AND Empresa = :Empresa"));
  q.SQL.Add(QStringLiteral("AND Fecha_Mov = :Fecha"));
  // A due movement counts as different when it is unpaid, was paid on another day or was paid for
  // another amount. The parentheses keep the OR from escaping the key conditions above.
  q.SQL.Add(
      QStringLiteral("AND (Fecha_Pago IS NULL OR Fecha_Pago <> Fecha_Mov OR MONTO_UM_PAGADO <> MONTO_UM_MOVIMIENTO)"));
  q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio_Omd);
  q.ParamByName(QStringLiteral("Item")).AsInteger(iItem_Omd);
  q.ParamByName(QStringLiteral("Cupon")).AsInteger(iNro_Cupon);
  q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion_Omd);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  // Fecha_Mov is compared for equality, so the time of day is removed first; otherwise a movement
  // stored without a time would not match.
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha.Solo_Fecha());
  q.Open();
  const bool hay = q.FieldByName(QStringLiteral("Cantidad")).AsInteger() > 0;
  q.Close();
  return hay;
}

void Obtener_Rut_Identidad(const QString& sIdentidad, double& fRut, QString& sDigito, QString& sRazon_Social,
                           bool& bOk) {
  // The outputs are reset before the query, so a failure leaves no values from an earlier call.
  bOk = true;
  fRut = 0;
  sDigito.clear();
  sRazon_Social.clear();
  TQuery q;
  try {
    q.SQL.Add(QStringLiteral("SELECT codigo_identidad, razon_social_pat, credencial FROM KX_SYS_IDENTIDAD"));
    q.SQL.Add(QStringLiteral("WHERE codigo_identidad = :Identidad"));
    q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad);
    q.Open();
    if (q.IsEmpty()) {
      q.Close();
      bOk = false;
      return;
    }
    sRazon_Social = q.FieldByName(QStringLiteral("razon_social_pat")).AsString();
    const QString credencial = q.FieldByName(QStringLiteral("credencial")).AsString().trimmed();
    q.Close();
    const int guion = credencial.indexOf(QLatin1Char('-'));
    bool convertido = false;
    // Without a hyphen nothing is converted and convertido stays false, so "123" is refused just
    // like "-K" or "AB-1". "123-K" gives 123 here and "K" below. On a refusal sRazon_Social keeps
    // the name already read.
    const double numero = guion >= 0 ? credencial.left(guion).trimmed().toDouble(&convertido) : 0.0;
    if (!convertido) {
      fRut = 0;
      bOk = false;
      return;
    }
    fRut = numero;
    sDigito = credencial.mid(guion + 1, 1);
  } catch (const EErrorBaseDatos&) {
    // The error is not shown or passed on: the caller sees the same false bOk as for an unknown
    // identity.
    q.Close();
    bOk = false;
  }
}

bool Confirmado_Por_CtaCte(const QString& sEmpresa, const QString& sTransaccion, double fFolio, QString& sNombre) {
  sNombre.clear();
  TQuery q;
  try {
    q.SQL.Add(QStringLiteral("SELECT CONFIRMADO_POR FROM KX_TES_CTACTE"));
    q.SQL.Add(
        QStringLiteral("WHERE FOLIO_INTERNO_OMD = :Folio AND TRANSACCION_OMD = :Transaccion AND EMPRESA = :Empresa"));
    // Empty names are skipped here: Oracle stores '' as NULL, so "<> ''" would match nothing.
    q.SQL.Add(QStringLiteral("AND CONFIRMADO_POR IS NOT NULL"));
    q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
    q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    q.Open();
    QString nombre;
    // Stops at the first name that is not blank, since the SQL removes nulls but not names made of
    // spaces. The query has no ORDER BY, so with several names the server's row order decides
    // which one is returned.
    for (q.First(); !q.Eof() && nombre.trimmed().isEmpty(); q.Next())
      nombre = q.FieldByName(QStringLiteral("CONFIRMADO_POR")).AsString();
    q.Close();
    if (nombre.trimmed().isEmpty()) return false;
    // Trimming serves only the test; the name is returned as stored.
    sNombre = nombre;
    return true;
  } catch (const EErrorBaseDatos&) {
    q.Close();
    return false;
  }
}

// Returns the valid contact with the lowest Item. With no match sNombre is empty while iContacto
// and sCargo keep the caller's values, so sNombre must be checked before using them.
void Leer_Contacto(const QString& sIdentidad, double fItem_Dir, TFecha dFecha, const QString& sTipo_Contacto,
                   int iSaltar, QString& sNombre, int& iContacto, QString& sCargo) {
  sNombre.clear();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT CONTACTO, Cargo, Item FROM KX_SYS_ID_CONTACTO"));
  q.SQL.Add(QStringLiteral("WHERE Codigo_identidad = :Identidad AND Item_Dir = :Item_Dir"));
  q.SQL.Add(QStringLiteral("AND Tipo_Contacto = :Tipo"));
  q.SQL.Add(kVigente);
  // An iSaltar of 0 skips nobody; with items 1 and 2, passing 1 gives the second contact. The
  // clause and its parameter depend on the same test and must change together, or a parameter
  // would be bound that the SQL does not contain.
  if (iSaltar != 0) q.SQL.Add(QStringLiteral("AND Item <> :Saltar"));
  q.SQL.Add(QStringLiteral("ORDER BY Item"));
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad);
  q.ParamByName(QStringLiteral("Item_Dir")).AsFloat(fItem_Dir);
  q.ParamByName(QStringLiteral("Tipo")).AsString(sTipo_Contacto);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  if (iSaltar != 0) q.ParamByName(QStringLiteral("Saltar")).AsInteger(iSaltar);
  q.Open();
  if (!q.IsEmpty()) {
    sNombre = q.FieldByName(QStringLiteral("CONTACTO")).AsString();
    sCargo = q.FieldByName(QStringLiteral("Cargo")).AsString();
    iContacto = q.FieldByName(QStringLiteral("Item")).AsInteger();
  }
  q.Close();
  Cursor_Por_Defecto();
}

// iContacto is the Item that Leer_Contacto returns, and the identity and address item must be the
// same as in that call, because the three together identify the contact.
QString Medio_Contacto(const QString& sIdentidad, double fItem_Dir, int iContacto, TFecha dFecha,
                       const QString& sMedio) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DESCRIPCION FROM KX_SYS_ID_CON_MEDIO"));
  q.SQL.Add(QStringLiteral("WHERE Codigo_identidad = :Identidad AND Item_Dir = :Item_Dir"));
  q.SQL.Add(QStringLiteral("AND Item_Contacto = :Contacto AND Medio = :Medio"));
  q.SQL.Add(kVigente);
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad);
  q.ParamByName(QStringLiteral("Item_Dir")).AsFloat(fItem_Dir);
  q.ParamByName(QStringLiteral("Contacto")).AsInteger(iContacto);
  q.ParamByName(QStringLiteral("Medio")).AsString(sMedio);
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
  q.Open();
  // Only the current row is read after Open; with several valid rows for the same medium, no ORDER
  // BY fixes which one that is.
  const QString d = q.FieldByName(QStringLiteral("DESCRIPCION")).AsString();
  q.Close();
  Cursor_Por_Defecto();
  return d;
}
