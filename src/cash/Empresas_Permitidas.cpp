/*
 * Works out which companies a user may consult and turns that list into a parameterised SQL
 * filter. Empresas_Permitidas starts from the user's globals and, when the transaction test
 * passes, lets Empresas_Consolidado widen the list by the profile's CONSOLIDA level. A query then
 * takes the text of Condicion_Empresas, built with the list's size, before Liga_Empresas binds the
 * same list, as both number the parameters from zero.
 */
#include "Empresas_Permitidas.h"

#include "Consulta.h"
#include "DM_Global_Var.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"

namespace {
const QString kCaption_Consolidado = QStringLiteral(" Informe Consolidado");

// Codes are trimmed before the duplicate test, so "01 " and "01" give one entry, in the query's
// order.
QStringList Primera_Columna(TQuery& q) {
  QStringList lista;
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const QString codigo = q.Fields(0).AsString().trimmed();
    if (!lista.contains(codigo)) lista << codigo;
  }
  q.Close();
  return lista;
}

bool Tiene_Carteras(const QString& sEmpresa) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Cod_Empresa FROM KX_FIN_CARTERAS WHERE Cod_Empresa = :Empresa"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
  return !Primera_Columna(q).isEmpty();
}
}  // namespace

// A refusal shows its message and returns an empty list with bOk false.
QStringList Empresas_Consolidado(const QString& sEmpresa, const QString& sPerfil, bool& bOk) {
  bOk = true;
  const QString empresa = sEmpresa.trimmed();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT CONSOLIDA FROM KX_SYS_PERFIL WHERE COD_PERFIL = :Perfil"));
  q.ParamByName(QStringLiteral("Perfil")).AsString(sPerfil);
  q.Open();
  const bool con_perfil = !q.IsEmpty();
  const QString nivel = q.FieldByName(QStringLiteral("CONSOLIDA")).AsString().trimmed();
  q.Close();

  QStringList lista;
  // A profile without a row is treated as level EMPRESA.
  if (!con_perfil || nivel == QLatin1String("EMPRESA")) {
    if (Tiene_Carteras(empresa)) lista << empresa;
  } else if (nivel == QLatin1String("HOLDING")) {
    TQuery h;
    h.SQL.Add(QStringLiteral("SELECT DISTINCT h.Codigo_Empresa FROM KX_SYS_DEF_HOLDING h"));
    h.SQL.Add(QStringLiteral("WHERE h.Codigo_Holding IN (SELECT Codigo_Holding FROM KX_SYS_DEF_HOLDING"));
    h.SQL.Add(QStringLiteral("                           WHERE Codigo_Empresa = :Empresa)"));
    h.SQL.Add(QStringLiteral("AND EXISTS (SELECT 1 FROM KX_FIN_CARTERAS c WHERE c.Cod_Empresa = h.Codigo_Empresa)"));
    h.SQL.Add(QStringLiteral("ORDER BY h.Codigo_Empresa"));
    h.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
    TQuery e;
    e.SQL.Add(QStringLiteral("SELECT Codigo_Holding FROM KX_SYS_DEF_HOLDING WHERE Codigo_Empresa = :Empresa"));
    e.ParamByName(QStringLiteral("Empresa")).AsString(empresa);
    e.Open();
    const bool en_holding = !e.IsEmpty();
    e.Close();
    // Membership is tested apart from h, which can also come back empty when no company of the
    // holding has portfolios; that case is no error.
    if (!en_holding) {
      Mensaje_Opciones(QStringLiteral("Empresa ") + empresa + QStringLiteral(" no pertenece a ningun holding"),
                       kCaption_Consolidado, TTipoDialogo::Advertencia, {TBoton::Aceptar});
      bOk = false;
      return {};
    }
    lista = Primera_Columna(h);
  } else if (nivel == QLatin1String("MULTIEMP")) {
    TQuery m;
    m.SQL.Add(QStringLiteral("SELECT DISTINCT Cod_Empresa FROM KX_FIN_CARTERAS ORDER BY Cod_Empresa"));
    lista = Primera_Columna(m);
  } else {
    Mensaje_Opciones(QStringLiteral("No se ha definido nivel de consolidación para este perfil de usuario "),
                     kCaption_Consolidado, TTipoDialogo::Advertencia, {TBoton::Aceptar});
    bOk = false;
    return {};
  }
  // Without portfolios the user's own company still stands, so a list returned with bOk true has
  // at least one entry.
  if (lista.isEmpty()) lista << empresa;
  return lista;
}

QStringList Empresas_Permitidas() {
  if (!Transaccion_Implica(sempresa_usuario, QStringLiteral("ING_HOLDIN"))) return {sempresa_usuario.trimmed()};
  bool bOk = false;
  // bOk is not passed on: a refused level reaches the caller as an empty list.
  return Empresas_Consolidado(sempresa_usuario, sperfil_usuario, bOk);
}

QString Condicion_Empresas(const QString& sColumna, int iEmpresas) {
  // An empty list must match no row, and IN () is not standard SQL. With two companies the result
  // is "column IN (:Empresa0, :Empresa1)".
  if (iEmpresas <= 0) return QStringLiteral("1 = 0");
  QStringList marcas;
  for (int i = 0; i < iEmpresas; ++i) marcas << QStringLiteral(":Empresa") + QString::number(i);
  return sColumna + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void Liga_Empresas(TQuery& q, const QStringList& empresas) {
  for (int i = 0; i < empresas.size(); ++i)
    q.ParamByName(QStringLiteral("Empresa") + QString::number(i)).AsString(empresas[i]);
}
