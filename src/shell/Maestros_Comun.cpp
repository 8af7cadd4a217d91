/*
 * Looks up small master data for other routines: the national currency, the country of a currency
 * and the parent of an address item. Pais_Moneda and Nodo_Padre_Direccion reuse queries held by
 * Comun(), writing the SQL on the first call and only binding parameters afterwards. Failures are
 * told in two ways: Pais_Moneda hands a title and a text back to its caller, while moneda_nacional
 * and Nodo_Padre_Direccion show a box themselves.
 */
#include "Maestros_Comun.h"

#include "DM_Comun.h"
#include "Mensajes.h"

namespace {
// Fifteen significant digits keep a long item number readable: 1234567 prints as such, where the
// default six would give 1.23457e+06.
void Error_Estructura(const QString& sIdentidad, double fItem_Dir, const QString& sCausa) {
  Mensaje_Opciones(QStringLiteral("Se detecto un error en definición de estructura jerárquica\nPara: ") + sIdentidad +
                       QStringLiteral(" Direccion : ") + QString::number(fItem_Dir, 'g', 15) + QLatin1Char('\n') +
                       sCausa + QStringLiteral("\nAvise al administrador del sistema"),
                   QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
}
}  // namespace

double Divide(double fDividendo, double fDivisor) { return fDivisor == 0 ? 0.0 : fDividendo / fDivisor; }

void moneda_nacional(QString& sMoneda) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT m.Cod_Moneda FROM KX_SYS_MONEDAS m, KX_SYS_PAIS p"));
  q.SQL.Add(QStringLiteral("WHERE m.Nacion_Moneda = p.cod_pais AND p.nacion_pais = 'N' AND m.tipo_moneda = 'M'"));
  q.Open();
  sMoneda = q.FieldByName(QStringLiteral("Cod_Moneda")).AsString();
  q.Close();
  // One test covers both a search without a usable row and a currency whose code is blank.
  if (sMoneda.trimmed().isEmpty()) {
    Mensaje_Opciones(QStringLiteral("No se encontro definición de moneda nacional"), QStringLiteral("Moneda Nacional"),
                     TTipoDialogo::Error, {TBoton::Aceptar});
    sMoneda = QStringLiteral("NO DISPONIBLE");
  }
}

void Pais_Moneda(const QString& sCodigo, QString& sPais, QString& sTitulo, QString& sMensaje, bool& bOk) {
  TQuery& q = Comun().Qry_Pais_Moneda;
  if (q.SQL.Vacio()) q.SQL.Add(QStringLiteral("SELECT Nacion_Moneda FROM KX_SYS_MONEDAS WHERE Cod_Moneda = :Codigo"));
  q.ParamByName(QStringLiteral("Codigo")).AsString(sCodigo.trimmed());
  q.Open();
  const TCampo pais = q.FieldByName(QStringLiteral("Nacion_Moneda"));
  q.Close();
  // A null country stands for an unknown code as well as for a currency without a country. sPais
  // then keeps the caller's value; on success the title and message are the ones left alone.
  if (pais.IsNull()) {
    sTitulo = QStringLiteral("Busca país Moneda / Tasa / Indice");
    sMensaje = QStringLiteral("Error en definición de país para: ") + sCodigo.trimmed() + QLatin1Char('.');
    bOk = false;
    return;
  }
  sPais = pais.AsString();
  bOk = true;
}

// Climbs one level: the item gives its parent node, and that node gives the parent's item. With
// item 5 on node B under node A, and item 2 on node A, fItem_Dir goes from 5 to 2. It is written
// only on the last line, so each failure leaves it as it came.
void Nodo_Padre_Direccion(const QString& sIdentidad, double& fItem_Dir, bool& bOk) {
  bOk = true;
  TQuery& q = Comun().Qry_Nodo_Direccion;
  if (q.SQL.Vacio()) {
    q.SQL.Add(QStringLiteral("SELECT Codigo_Nodo, Nodo_Padre FROM KX_SYS_ID_ESTGERD"));
    q.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Item_Direccion = :Item"));
  }
  q.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  q.ParamByName(QStringLiteral("Item")).AsFloat(fItem_Dir);
  q.Open();
  const TCampo nodo = q.FieldByName(QStringLiteral("Codigo_Nodo"));
  const TCampo padre = q.FieldByName(QStringLiteral("Nodo_Padre"));
  q.Close();
  if (padre.IsNull()) {
    Error_Estructura(sIdentidad, fItem_Dir, QStringLiteral("Dirección no existe"));
    bOk = false;
    return;
  }
  // A root is its own parent. It ends the climb with bOk false but no box, since reaching it is no
  // error; both sides are trimmed so that padding cannot hide the match.
  if (padre.AsString().trimmed() == nodo.AsString().trimmed()) {
    bOk = false;
    return;
  }
  TQuery& p = Comun().Qry_Item_Nodo_Direccion;
  if (p.SQL.Vacio()) {
    p.SQL.Add(QStringLiteral("SELECT Item_Direccion FROM KX_SYS_ID_ESTGERD"));
    p.SQL.Add(QStringLiteral("WHERE Codigo_Identidad = :Identidad AND Codigo_Nodo = :Nodo"));
  }
  p.ParamByName(QStringLiteral("Identidad")).AsString(sIdentidad.trimmed());
  p.ParamByName(QStringLiteral("Nodo")).Value(padre.Value());
  p.Open();
  const TCampo item = p.FieldByName(QStringLiteral("Item_Direccion"));
  p.Close();
  if (item.IsNull()) {
    Error_Estructura(sIdentidad, fItem_Dir, QStringLiteral("Nodo padre no existe"));
    bOk = false;
    return;
  }
  fItem_Dir = item.AsFloat();
}

void Califica_Tabla(QString& sTabla, bool& bOk) {
  (void)sTabla;
  bOk = true;
}
